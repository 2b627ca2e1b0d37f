// Writes the loader's fuzz seeds into the folder given: small well-formed icon image files.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Builds four small icon images in memory, each a big-endian header, a pixel block and one palette
// entry per plane, and writes each to its own file in the folder given as the only argument.
void put32(std::vector<uint8_t> &b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}

std::vector<uint8_t> file(uint32_t count, uint32_t words, uint32_t width, uint32_t height, uint32_t planes) {
    std::vector<uint8_t> b;
    for (uint32_t v : {count, words, width, height, planes}) put32(b, v);
    // Each picture row takes words 16-bit words per plane, so "two-pictures" gets 2 * 1 * 2 * 2 *
    // 2 = 16 bytes.
    for (uint32_t i = 0; i < count * words * height * planes * 2; i++) b.push_back(uint8_t(i * 37));
    // Odd entries have the top bit set: entry 1 is 0x80000001, entry 2 is 0x00204060.
    for (uint32_t p = 0; p < planes; p++) put32(b, p & 1 ? 0x80000000u | p : 0x00102030u * p);
    return b;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) return 2;
    const std::string dir = argv[1];
    struct Seed {
        const char *name;
        std::vector<uint8_t> bytes;
    } seeds[] = {
        {"two-pictures", file(2, 1, 16, 2, 2)},
        {"buttons", file(3, 2, 20, 4, 7)},
        {"one-plane", file(4, 1, 9, 3, 1)},
        {"eight-planes", file(1, 1, 1, 1, 8)},
    };
    seeds[1].bytes.insert(seeds[1].bytes.end(), {0xDE, 0xAD});   // bytes after the palette
    for (auto &s : seeds) {
        std::ofstream out(dir + "/" + s.name, std::ios::binary);
        out.write(reinterpret_cast<const char *>(s.bytes.data()), std::streamsize(s.bytes.size()));
        if (!out) return 1;
    }
    return 0;
}
