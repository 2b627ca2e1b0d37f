// The test tree's stand-in for libFuzzer's driver: every file of the directories given runs through the fuzz
// target once (with --cuts, every prefix of it too). LLVMFuzzerInitialize runs first when the target has one.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

int main(int argc, char **argv) {
    if (LLVMFuzzerInitialize && LLVMFuzzerInitialize(&argc, &argv) != 0) {
        std::fprintf(stderr, "LLVMFuzzerInitialize failed\n");
        return 1;
    }
    bool cuts = false;
    size_t files = 0, runs = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cuts") == 0) {
            cuts = true;
            continue;
        }
        std::error_code ec;
        if (!std::filesystem::is_directory(argv[i], ec)) continue;   // a crash folder with nothing in it yet
        std::vector<std::filesystem::path> paths;
        for (const auto &e : std::filesystem::directory_iterator(argv[i]))
            if (e.is_regular_file() && e.path().filename().string()[0] != '.' && e.path().extension() != ".md")
                paths.push_back(e.path());
        std::sort(paths.begin(), paths.end());   // the same order on every run
        for (const auto &p : paths) {
            std::ifstream in(p, std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::fprintf(stderr, "%s\n", p.c_str());   // the last name printed is the input that failed
            // an input of exactly its size, so that a read past the end shows
            for (size_t n = cuts ? 0 : bytes.size(); n <= bytes.size(); ++n, ++runs) {
                std::unique_ptr<uint8_t[]> copy(new uint8_t[n ? n : 1]);
                if (n) std::memcpy(copy.get(), bytes.data(), n);
                LLVMFuzzerTestOneInput(copy.get(), n);
            }
            ++files;
        }
    }
    std::printf("%zu inputs, %zu runs\n", files, runs);
    return files ? 0 : 1;
}
