// The TIFF reader on 4000 x 3000 pictures made by the TIFF tools from uncompressed files written here: 8-bit grey
// (none, PackBits, LZW with the predictor), 8-bit palette (LZW), RGB chunky (none, LZW with the predictor) and
// 1-bit (PackBits). Ours: the decompression alone into one row buffer (from memory), and the whole load into the
// planar bitmap (tiff_Open). The peer in the same run: the TIFF library in process, TIFFReadEncodedStrip over
// every strip. Goals (ratios of CPU time from the same run): our decompression at most 1.5 x the library's for
// LZW and PackBits and 1.2 x for none; the full load with planes at most 3 x the library's decompression.
#include "benchkit.h"

#include "../graphics/tests/tiff_writer.h"

#include "graphics/picture.h"
#include "graphics/tiff.h"
#include "pixstore/pixstore.h"

#include "plat/boot.h"
#include "plat/exec.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern "C" struct QvShellBase *QvShellBase;
extern "C" struct Library *PixStoreBase;

namespace {

using tiff_test::Bytes;

constexpr uint32_t kW = 4000, kH = 3000;

struct Case {
    const char *name, *base, *options;
    double decodeGoal;
    Bytes bytes;
    std::string path;
};

struct World {
    struct RenderContext rc = {};
    std::vector<Case> cases = {
        {"grey8 none", "grey8", "-c none", 1.2, {}, {}},
        {"grey8 packbits", "grey8", "-c packbits", 1.5, {}, {}},
        {"grey8 lzw predictor", "grey8", "-c lzw:2", 1.5, {}, {}},
        {"palette8 lzw", "palette8", "-c lzw", 1.5, {}, {}},
        {"rgb none", "rgb", "-c none", 1.2, {}, {}},
        {"rgb lzw predictor", "rgb", "-c lzw:2", 1.5, {}, {}},
        {"grey1 packbits", "grey1", "-c packbits", 1.5, {}, {}},
    };
    World() {
        rt_Boot(0, nullptr);
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        PixStoreBase = OpenLibrary(PIXSTORE_NAME, 0);
        if (!QvShellBase || !PixStoreBase) std::abort();
        TIFFSetWarningHandler(nullptr);
        const std::string dir = sb_bench::g_runDir.Root() + "/tmp";
        // a picture with smooth areas, edges and some noise, as scans have
        std::mt19937 g(5);
        auto sample = [&](uint32_t x, uint32_t y, uint32_t c) {
            const uint32_t v = ((x / 40 + y / 30 + c) % 5) * 50 + ((x * y) >> 12) % 7;
            return uint8_t(g() % 16 == 0 ? g() : v);
        };
        Bytes grey, rgb, bits((kW + 7) / 8 * kH);
        for (uint32_t y = 0; y < kH; ++y)
            for (uint32_t x = 0; x < kW; ++x) {
                grey.push_back(sample(x, y, 0));
                for (uint32_t c = 0; c < 3; ++c) rgb.push_back(sample(x, y, c));
                if ((x / 50 + y / 50) & 1) bits[y * ((kW + 7) / 8) + x / 8] |= uint8_t(0x80 >> (x & 7));
            }
        std::vector<uint32_t> map;
        for (uint32_t i = 0; i < 768; ++i) map.push_back((i * 97) & 0xFFFF);
        tiff_test::Dir pal = tiff_test::ImageDir(kW, kH, {8}, 1, 3, 0, {grey});
        pal.entries.push_back({320, tiff_test::kShort, map});
        write(dir + "/grey8.tif", tiff_test::Writer(false).Build({tiff_test::ImageDir(kW, kH, {8}, 1, 1, 0, {grey})}));
        write(dir + "/palette8.tif", tiff_test::Writer(false).Build({pal}));
        write(dir + "/rgb.tif", tiff_test::Writer(false).Build({tiff_test::ImageDir(kW, kH, {8, 8, 8}, 1, 2, 0, {rgb})}));
        write(dir + "/grey1.tif", tiff_test::Writer(false).Build({tiff_test::ImageDir(kW, kH, {1}, 1, 0, 0, {bits})}));
        int n = 0;
        for (Case &c : cases) {
            c.path = dir + "/case" + std::to_string(n++) + ".tif";
            const std::string cmd = std::string("tiffcp -r 16 ") + c.options + " " + dir + "/" + c.base + ".tif " +
                                    c.path;
            if (std::system(cmd.c_str()) != 0) std::abort();
            std::ifstream f(c.path, std::ios::binary);
            c.bytes.assign(std::istreambuf_iterator<char>(f), {});
        }
    }
    static void write(const std::string &path, const Bytes &b) {
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
    }
    struct TiffReader *reader(const Case &c) {
        struct TiffReader *r = tiff_NewReader(&rc);
        r->tr_Flags |= TIFFR_MEMORY;
        r->tr_Memory = c.bytes.data();
        r->tr_MemLength = LONG(c.bytes.size());
        r->tr_Length = ULONG(c.bytes.size());
        return r;
    }
};

World &world() {
    static World w;
    return w;
}

// the header and directories read, then every row decoded into one buffer
void oursDecode(benchmark::State &st, int k) {
    World &w = world();
    const Case &c = w.cases[size_t(k)];
    for (auto _ : st) {
        struct TiffReader *r = w.reader(c);
        UBYTE h[8];
        tiff_Read(r, h, 8);
        r->tr_ByteOrder = UWORD(h[0] << 8 | h[1]);
        r->tr_FirstIfd = ULONG(h[4]) | ULONG(h[5]) << 8 | ULONG(h[6]) << 16 | ULONG(h[7]) << 24;
        if (tiff_ReadIFDs(r) != 0) std::abort();
        struct TiffIfd *d = tiff_ChooseIFD(r, 0);
        if (!d || !tiff_PrepareIFD(r, d, d->tf_Samples >= 3) || !tiff_SetCompression(d, d->tf_Compression))
            std::abort();
        std::vector<UBYTE> row(d->tf_RowBytes);
        for (ULONG y = 0; y < d->tf_Height; ++y)
            if (tiff_ReadRow(d, row.data(), y, 0) < 0) std::abort();
        benchmark::DoNotOptimize(row.data());
        tiff_FreeReader(r);
    }
}

// the whole load: the image built into the planar bitmap
void oursLoad(benchmark::State &st, int k) {
    World &w = world();
    const Case &c = w.cases[size_t(k)];
    for (auto _ : st) {
        struct PictureInstance pic = {};
        pic.pi_Render = &w.rc;
        struct TiffReader *r = w.reader(c);
        if (tiff_Open(&pic, r) != 0) std::abort();
        tiff_FreeReader(r);
        obm_Release(pic.pi_Bitmap);
        if (pic.pi_Palette) rc_Free(&w.rc, pic.pi_Palette, pic.pi_PaletteCount * sizeof(struct PicColour));
    }
}

void library(benchmark::State &st, int k) {
    const Case &c = world().cases[size_t(k)];
    for (auto _ : st) {
        TIFF *t = TIFFOpen(c.path.c_str(), "r");
        if (!t) std::abort();
        std::vector<uint8_t> buf(size_t(TIFFStripSize(t)));
        for (tstrip_t s = 0; s < TIFFNumberOfStrips(t); ++s)
            if (TIFFReadEncodedStrip(t, s, buf.data(), tmsize_t(buf.size())) < 0) std::abort();
        benchmark::DoNotOptimize(buf.data());
        TIFFClose(t);
    }
}

} // namespace

int main(int argc, char **argv) {
    World &w = world();
    for (size_t k = 0; k < w.cases.size(); ++k) {
        const std::string n = w.cases[k].name;
        benchmark::RegisterBenchmark(("ours/decode/" + n).c_str(), oursDecode, int(k))->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ours/load/" + n).c_str(), oursLoad, int(k))->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("library/" + n).c_str(), library, int(k))->Unit(benchmark::kMillisecond);
        sb_bench::RatioAtMost("ours/decode/" + n, "library/" + n, "cpu_ms", w.cases[k].decodeGoal);
        sb_bench::RatioAtMost("ours/load/" + n, "library/" + n, "cpu_ms", 3.0);
    }
    return sb_bench::Run(argc, argv);
}
