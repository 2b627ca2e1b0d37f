// Writes the fuzz seeds into the directory given as the argument.
#include "fuzz/seeds.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

int main(int argc, char **argv) {
    if (argc != 2) return 2;
    mkdir(argv[1], 0755);
    for (auto &[name, bytes] : ifftest::fuzzSeeds()) {
        std::string path = std::string(argv[1]) + "/" + name;
        FILE *f = std::fopen(path.c_str(), "wb");
        if (!f) return 1;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return 0;
}
