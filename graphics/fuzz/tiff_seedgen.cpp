// Seeds of the tiff fuzz target: small files of the tests' writer (each byte order, compression and layout, a
// mask, and the hostile shapes the tests refuse), the TIFF tools' variants of one of them when the tools are
// installed, and the small real files of ../shared/external when it is there (copied into the build's seed
// folder only).
#include "../tests/tiff_writer.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>

using namespace tiff_test;

namespace {

// Writes numbered TIFF seeds into the folder given as the first argument. The writer's set is made
// once for each byte order, 16 files a time, so w0 to w15 and w16 to w31; the real files that are
// found continue the count. The conversions by tiffcp start from w0 and so must come after the
// writer's loop.
std::string g_dir;
int g_n = 0;

void put(const Bytes &b) {
    const std::string path = g_dir + "/w" + std::to_string(g_n++) + ".tif";
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
}

// A repeatable pattern that changes from byte to byte and wraps at 256: byte 5 is 35 + 1 = 36,
// byte 40 is 288 - 256 = 32.
Bytes ramp(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 7 + i / 5);
    return b;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    g_dir = argv[1];
    for (bool be : {false, true}) {
        Writer w(be);
        put(w.Build({ImageDir(8, 4, {8}, 1, 1, 0, {ramp(32)})}));
        put(w.Build({ImageDir(8, 4, {8}, 1, 1, 2, {ramp(16), ramp(16)})}));
        // Tag 317 with value 2 asks the reader to add up neighbouring pixels after the LZW step.
        // The ramp was not differenced beforehand, so the picture differs from the ramp but is
        // still valid.
        Dir lzw = ImageDir(16, 4, {8}, 5, 1, 0, {Lzw(ramp(64))});
        lzw.entries.push_back({317, kShort, {2}});
        put(w.Build({lzw}));
        put(w.Build({ImageDir(16, 4, {8}, 5, 1, 0, {Lzw(ramp(64), true, true)})}));
        // PackBits rows of 16 pixels: 15 announces 16 literal bytes, 0x80 does nothing, and 0xF1
        // (-15) repeats the 9 sixteen times.
        put(w.Build({ImageDir(16, 2, {8}, 32773, 0, 0, {{15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                                         0x80, 0xF1, 9}})}));
        put(w.Build({ImageDir(4, 2, {8, 8, 8}, 1, 2, 0, {ramp(24)})}));
        // Tag 284 with value 2 stores the colours apart, so each strip holds one component of the
        // 4 x 2 pixels, 8 bytes.
        Dir planar = ImageDir(4, 2, {8, 8, 8}, 1, 2, 0, {ramp(8), ramp(8), ramp(8)});
        planar.entries.push_back({284, kShort, {2}});
        put(w.Build({planar}));
        put(w.Build({ImageDir(4, 2, {8, 8, 8, 8}, 5, 2, 0, {Lzw(ramp(32))})}));
        // Rows are padded to whole bytes: 9 one-bit pixels take 2 bytes, so 3 rows take 6.
        put(w.Build({ImageDir(9, 3, {1}, 1, 0, 0, {ramp(6)})}));
        put(w.Build({ImageDir(5, 3, {4}, 1, 1, 0, {ramp(9)})}));
        put(w.Build({ImageDir(5, 3, {16}, 1, 1, 0, {ramp(30)})}));
        Dir pal = ImageDir(4, 2, {4}, 1, 3, 0, {ramp(4)});
        // 16 colours of three components make 48 entries, and the largest, 47000, fits the 16-bit
        // type.
        std::vector<uint32_t> map;
        for (uint32_t i = 0; i < 48; ++i) map.push_back(i * 1000);
        pal.entries.push_back({320, kShort, map});
        pal.entries.push_back({282, kRational, {300, 1}});
        // A resolution with a zero denominator, which a reader must not divide by.
        pal.entries.push_back({283, kRational, {300, 0}});
        put(w.Build({pal}));
        Dir image = ImageDir(10, 2, {8}, 1, 1, 0, {ramp(20)});
        // The mask's rows are 10 bits, so 2 bytes each, both packed as literals. Tag 254 with
        // value 4 marks the directory as a transparency mask.
        Dir mask = ImageDir(10, 2, {1}, 32773, 4, 0, {{1, 0xA5, 0xC0, 1, 0x0F, 0xFF}});
        mask.entries.push_back({254, kLong, {4}});
        put(w.Build({image, mask}));
        // Without byte counts the reader has to work out the length of the four strips by itself.
        Dir nocounts = ImageDir(8, 4, {8}, 1, 1, 1, {ramp(8), ramp(8), ramp(8), ramp(8)});
        nocounts.byteCounts = false;
        nocounts.offsetType = kShort;
        put(w.Build({nocounts}));
        Dir loop = ImageDir(8, 1, {8}, 1, 1, 0, {ramp(8)});
        loop.nextOverride = 16;
        put(w.Build({loop}));
        // Claims 3,600,000,000 pixels, more than a signed 32-bit size holds, with only 64 bytes of
        // data behind them.
        put(w.Build({ImageDir(60000, 60000, {8}, 5, 1, 0xFFFFFFFF, {Lzw(ramp(64))})}));
    }
    if (std::system("command -v tiffcp >/dev/null 2>&1") == 0) {
        const std::string base = g_dir + "/w0.tif";
        int k = 0;
        for (const char *opt : {"-c lzw -B", "-c lzw:2 -r 1", "-c packbits -B -r 3", "-c none -L -r 2"}) {
            const std::string cmd = "tiffcp " + std::string(opt) + " " + base + " " + g_dir + "/t" +
                                    std::to_string(k++) + ".tif 2>/dev/null";
            // A failed conversion is only reported, since the seeds written so far are enough to
            // go on with.
            if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "seedgen: %s failed\n", cmd.c_str());
        }
    }
    // the small real files, when the folder is there
    for (const char *up : {"/../shared/external", "/../../shared/external"}) {
        const std::string d = std::string(SB_SOURCE_DIR) + up + "/tiff-image-tiff/tests/images/seq";
        DIR *dp = opendir(d.c_str());
        if (!dp) continue;
        while (struct dirent *e = readdir(dp)) {
            const std::string n = e->d_name;
            // The length is tested first because size() - 5 would wrap round for a shorter name.
            if (n.size() < 5 || n.substr(n.size() - 5) != ".tiff") continue;
            std::ifstream in(d + "/" + n, std::ios::binary);
            const Bytes b((std::istreambuf_iterator<char>(in)), {});
            if (b.size() <= 4096) put(b);
        }
        closedir(dp);
        // The first folder that opens is the only one used.
        break;
    }
    return 0;
}
