// Replays every file of the seed corpus through the fuzz target.
#include <dirent.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The target reports a broken rule by calling abort, so the first failing input ends the whole
// replay and its return value needs no check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv) {
    if (argc < 2) return 2;
    DIR *d = opendir(argv[1]);
    if (!d) return 2;
    int n = 0;
    while (struct dirent *e = readdir(d)) {
        // Leaves out "." and ".." along with hidden files.
        if (e->d_name[0] == '.') continue;
        std::ifstream in(std::string(argv[1]) + "/" + e->d_name, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
        ++n;
    }
    closedir(d);
    std::printf("%d inputs replayed\n", n);
    // An empty corpus gives 1, so a replay that tested nothing does not pass; 2 means no directory
    // could be opened.
    return n > 0 ? 0 : 1;
}
