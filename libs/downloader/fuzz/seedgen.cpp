// Writes the fuzz seeds (fonts of the test writer) into the directory named by the argument.
#include <cstdio>
#include <string>

#include "fuzz_entry.h"

int main(int argc, char **argv) {
    if (argc < 2) return 2;
    int n = 0;
    for (const auto &seed : dl_FuzzSeeds()) {
        std::string path = std::string(argv[1]) + "/seed-" + std::to_string(n++);
        FILE *f = std::fopen(path.c_str(), "wb");
        if (!f) return 1;
        std::fwrite(seed.data(), 1, seed.size(), f);
        std::fclose(f);
    }
    return 0;
}
