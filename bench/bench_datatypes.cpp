// The picture class against the libraries it stands on, on 4000 x 3000 pictures made at start: a PNG and a JPEG
// decoded through NewDTObjectA and DTM_PROCLAYOUT in the file's own colours (a memory source) against the same
// bytes decoded directly with libpng and libjpeg into ARGB rows; an 8-plane ByteRun1 ILBM into its planar bitmap
// against netpbm's ilbmtoppm on the same file (a child process: wall time for both).
// Goals for the report (ratios ours / reference from the same run, printed at the end): at most 1.15 for PNG and
// JPEG, at most 1 for the ILBM. Runs in a runtime directory of its own.
#include "benchkit.h"
#include "writers.h"

#include "plat/boot.h"
#include "plat/datatypes.h"
#include "plat/exec.h"

#include <benchmark/benchmark.h>

#include <png.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kW = 4000, kH = 3000;

struct World {
    std::string dir, ilbmPath;
    dtw::Bytes png, jpeg, ilbm;
    World() {
        char tmpl[] = "/tmp/sbbench-dt-XXXXXX";
        dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        setenv("TMPDIR", dir.c_str(), 1);
        rt_Boot(0, nullptr);
        // a photograph-like picture: smooth areas with some grain
        std::vector<uint32_t> px(size_t(kW) * kH);
        uint32_t seed = 1;
        for (uint32_t y = 0; y < kH; ++y)
            for (uint32_t x = 0; x < kW; ++x) {
                seed = seed * 1103515245 + 12345;
                const uint32_t n = (seed >> 16) & 15;
                px[size_t(y) * kW + x] = 0xFF000000u | ((x / 16 + n) & 255) << 16 | ((y / 12 + n) & 255) << 8 | (((x + y) / 28) & 255);
            }
        dtw::PngSpec s(kW, kH, PNG_COLOR_TYPE_RGB, 8);
        s.samples = px;
        png = dtw::Png(s);
        jpeg = dtw::Jpeg(kW, kH, px, 3, 90);
        dtw::IlbmSpec il;
        il.width = kW, il.height = kH, il.planes = 8;
        for (uint32_t i = 0; i < 256; ++i) il.palette.push_back(i * 0x010101);
        il.values.resize(px.size());
        for (size_t i = 0; i < px.size(); ++i) il.values[i] = (px[i] >> 8) & 255;
        ilbm = dtw::Ilbm(il);
        ilbmPath = dir + "/picture.iff";
        dtw::WriteFile(ilbmPath, ilbm);
    }
    ~World() {
        rt_Shutdown();
        std::remove(ilbmPath.c_str());
        rmdir(dir.c_str());
    }
};

World &world() {
    static World w;
    return w;
}

void ours(benchmark::State &st, const dtw::Bytes *bytes) {
    for (auto _ : st) {
        const struct TagItem tags[] = {{DTA_SourceType, DTST_MEMORY}, {DTA_SourceAddress, IPTR(bytes->data())},
                                       {DTA_SourceSize, IPTR(bytes->size())}, {DTA_GroupID, GID_PICTURE},
                                       {PDTA_Remap, FALSE}, {TAG_DONE, 0}};
        Object *o = NewDTObjectA(nullptr, tags);
        struct gpLayout m = {DTM_PROCLAYOUT, nullptr, 1};
        if (!o || !DoDTMethodA(o, nullptr, nullptr, reinterpret_cast<Msg>(&m))) st.SkipWithError("not decoded");
        DisposeDTObject(o);
    }
}

struct PngSrc {
    const dtw::Bytes *b;
    size_t at;
};

void referencePng(benchmark::State &st) {
    const dtw::Bytes &b = world().png;
    for (auto _ : st) {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        PngSrc src = {&b, 0};
        png_set_read_fn(png, &src, [](png_structp p, png_bytep out, png_size_t n) {
            auto *s = static_cast<PngSrc *>(png_get_io_ptr(p));
            std::memcpy(out, s->b->data() + s->at, n);
            s->at += n;
        });
        png_read_info(png, info);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(png);
        png_read_update_info(png, info);
        std::vector<uint32_t> px(size_t(kW) * kH);
        std::vector<png_bytep> rows(kH);
        for (uint32_t y = 0; y < kH; ++y) rows[y] = reinterpret_cast<png_bytep>(px.data() + size_t(y) * kW);
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(px.data());
    }
}

void referenceJpeg(benchmark::State &st) {
    const dtw::Bytes &b = world().jpeg;
    for (auto _ : st) {
        jpeg_decompress_struct c;
        jpeg_error_mgr err;
        c.err = jpeg_std_error(&err);
        jpeg_create_decompress(&c);
        jpeg_mem_src(&c, b.data(), b.size());
        jpeg_read_header(&c, TRUE);
        c.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&c);
        std::vector<uint32_t> px(size_t(kW) * kH);
        while (c.output_scanline < kH) {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(px.data() + size_t(c.output_scanline) * kW);
            jpeg_read_scanlines(&c, &row, 1);
        }
        jpeg_finish_decompress(&c);
        jpeg_destroy_decompress(&c);
        benchmark::DoNotOptimize(px.data());
    }
}

void referenceIlbm(benchmark::State &st) {
    const std::string cmd = "ilbmtoppm '" + world().ilbmPath + "' >/dev/null 2>&1";
    for (auto _ : st)
        if (std::system(cmd.c_str()) != 0) st.SkipWithError("ilbmtoppm failed (netpbm is installed by scripts/bootstrap)");
}

} // namespace

int main(int argc, char **argv) {
    World &w = world();
    benchmark::RegisterBenchmark("ours/png", ours, &w.png)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("reference/png", referencePng)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ours/jpeg", ours, &w.jpeg)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("reference/jpeg", referenceJpeg)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ours/ilbm", ours, &w.ilbm)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("reference/ilbm", referenceIlbm)->Unit(benchmark::kMillisecond)->UseRealTime();
    // CPU time for the decoders in this process; wall time where a child runs
    sb_bench::RatioAtMost("ours/png", "reference/png", "cpu_ms", 1.15);
    sb_bench::RatioAtMost("ours/jpeg", "reference/jpeg", "cpu_ms", 1.15);
    sb_bench::RatioAtMost("ours/ilbm", "reference/ilbm", "real_ms", 1.0);
    return sb_bench::Run(argc, argv);
}
