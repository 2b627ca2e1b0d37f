// The TIFF reader against files it did not write: variants made in the run by the TIFF tools from files written
// here, and the real files of ../shared/external, each decoded by us and by the TIFF library (the tests' oracle,
// never the program's) to the same samples. Files outside what we read are refused; where we differ from the
// library on purpose (16-bit samples with the predictor) a case pins our result.
#include "tiff_fixture.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <random>
#include <string>

namespace {

using namespace tiff_test;

// A file that cannot be opened gives empty Bytes, because the iterators of a failed stream meet at
// once. A missing file therefore shows up as a failed decode in the caller, not here.
Bytes Slurp(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

void Spit(const std::string &path, const Bytes &b) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
}

// SB_EXTERNAL_DIR wins and is returned unchecked. Otherwise a candidate counts only if its
// README.md can be opened. An empty result means no directory was found, and the callers skip
// their test on it.
std::string ExternalDir() {
    if (const char *e = std::getenv("SB_EXTERNAL_DIR")) return e;
    for (const char *up : {"/../shared/external", "/../../shared/external"}) {
        const std::string d = std::string(SB_SOURCE_DIR) + up;
        if (std::ifstream(d + "/README.md").good()) return d;
    }
    return "";
}

// What the library reads: the plane values we should give (samples; RGB as top nibbles), or why not.
struct Oracle {
    // opened also turns false when a scanline fails to read, so a damaged file counts as one we
    // must refuse. values stays empty unless the file is in the set, not pinned and read to its
    // end.
    bool opened = false, inSet = false, pinned = false;
    uint32_t w = 0, h = 0;
    std::vector<UWORD> values;
};

// Samples narrower than 16 bits are gathered bit by bit, the most significant first, so they may
// straddle bytes. With 4 bits and index 3 the positions are 12 to 15, the low nibble of row[1].
// Positions are 64-bit so that index times bits cannot wrap.
uint32_t SampleAt(const std::vector<uint8_t> &row, uint32_t index, uint32_t bits) {
    if (bits == 16) {
        uint16_t v;
        std::memcpy(&v, &row[size_t(index) * 2], 2);   // the library gives host order
        return v;
    }
    uint32_t v = 0;
    for (uint32_t b = 0; b < bits; ++b) {
        const uint64_t pos = uint64_t(index) * bits + b;
        v = v << 1 | ((row[size_t(pos >> 3)] >> (7 - (pos & 7))) & 1);
    }
    return v;
}

// Gives the top four bits of a sample. A narrower sample repeats its bits from the top: the 2-bit
// value 10 becomes 1010, and a single 1 becomes 1111, so full intensity stays full. The 8-bit
// value 0xAB gives 0xA.
uint32_t Nibble(uint32_t v, uint32_t bits) {
    if (bits >= 4) return v >> (bits - 4);
    uint32_t out = 0;
    for (uint32_t k = 0; k < 4; ++k) out = out << 1 | ((v >> (bits - 1 - k % bits)) & 1);
    return out;
}

Oracle Ask(const std::string &path) {
    Oracle o;
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(nullptr);
    TIFF *t = TIFFOpen(path.c_str(), "r");
    if (!t) return o;
    o.opened = true;
    // TIFFGetField leaves its variable alone when a tag is absent, so these starting values serve
    // as the defaults, for photo above all, which is read without the Defaulted form.
    uint16_t bps = 1, spp = 1, planar = 1, photo = 0, comp = 1, pred = 1, format = 1;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &o.w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &o.h);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photo);
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &comp);
    TIFFGetFieldDefaulted(t, TIFFTAG_PREDICTOR, &pred);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &format);
    // Three or more samples are taken as RGB whatever the photometric tag says. Together with the
    // test for spp below, this leaves out files tagged RGB that have fewer than three samples.
    const bool rgb = spp >= 3 || photo == 2;
    // The set is classic TIFF in strips, with compression none (1), LZW (5) or PackBits (32773),
    // photometric 0 to 3 (grey either way, RGB, palette), 1 to 16 bits a sample, and no floating
    // point (format 3).
    o.inSet = !TIFFIsTiled(t) && !TIFFIsBigTIFF(t) && (comp == 1 || comp == 5 || comp == 32773) && photo <= 3 &&
              bps >= 1 && bps <= 16 && (!rgb || spp >= 3) && format != 3;
    o.pinned = pred == 2 && bps != 8;   // the library undoes it, we keep the differences
    if (!o.inSet || o.pinned) {
        TIFFClose(t);
        return o;
    }
    const tmsize_t line = TIFFScanlineSize(t);
    std::vector<uint8_t> buf(size_t(line) + 8);
    o.values.assign(size_t(o.w) * o.h, 0);
    // With separate planes only the first three are read for RGB and only the first otherwise, so
    // extra samples such as alpha never reach the values.
    const uint32_t planes = planar == 2 ? (rgb ? 3 : 1) : 1;
    for (uint32_t p = 0; p < planes; ++p)
        for (uint32_t y = 0; y < o.h; ++y) {
            if (TIFFReadScanline(t, buf.data(), y, uint16_t(p)) < 0) {
                o.opened = false;
                TIFFClose(t);
                return o;
            }
            for (uint32_t x = 0; x < o.w; ++x) {
                // Separate planes visit each pixel three times and OR one nibble in per pass,
                // which is why values must start as zeros. Red lands in bits 8 to 11, green in 4
                // to 7, blue in 0 to 3.
                UWORD &v = o.values[size_t(y) * o.w + x];
                if (!rgb) {
                    // In chunky data the samples of a pixel lie side by side, so x * spp steps
                    // over any extra ones. In separate planes a row holds one sample a pixel.
                    v = UWORD(SampleAt(buf, planar == 2 ? x : x * spp, bps));
                } else if (planar == 2) {
                    v = UWORD(v | Nibble(SampleAt(buf, x, bps), bps) << (4 * (2 - p)));
                } else {
                    for (uint32_t c = 0; c < 3; ++c)
                        v = UWORD(v | Nibble(SampleAt(buf, x * spp + c, bps), bps) << (4 * (2 - c)));
                }
            }
        }
    TIFFClose(t);
    return o;
}

class TiffOracle : public TiffFixture {
protected:
    // Ours and the library's on one file: the same samples, or both refusing what is outside the set.
    void Compare(const std::string &path, const std::string &label) {
        SCOPED_TRACE(label);
        const Oracle o = Ask(path);
        const LONG r = Decode(Slurp(path));
        // This test comes before the pinned one, so a file with an odd predictor that also lies
        // outside the set must still be refused.
        if (!o.opened || !o.inSet) {
            EXPECT_NE(r, 0) << "outside what we read: refused";
            return;
        }
        // A pinned file is decoded, but neither its result nor its pixels are checked here, and it
        // does not add to compared_.
        if (o.pinned) return;
        // A failed ASSERT leaves only this function, so the caller's loop goes on with its next
        // file.
        ASSERT_EQ(r, 0);
        ASSERT_EQ(pic_.pi_PixelWidth, o.w);
        ASSERT_EQ(pic_.pi_PixelHeight, o.h);
        const std::vector<UWORD> ours = All();
        size_t bad = 0, first = 0;
        // bad counts every mismatch, while the post-increment lets first be set only by the
        // earliest one. The message below is built only on a failure, when first is a real index.
        for (size_t i = 0; i < ours.size(); ++i)
            if (ours[i] != o.values[i] && !bad++) first = i;
        EXPECT_EQ(bad, 0u) << "first at pixel " << first << ": ours " << ours[first] << ", theirs " << o.values[first];
        ++compared_;
    }
    int compared_ = 0;
};

// Returns an empty string on success and the command itself on failure, so comparing the result
// with "" prints what went wrong.
std::string Shell(const std::string &cmd) {
    return std::system((cmd + " 2>/dev/null").c_str()) == 0 ? "" : "failed: " + cmd;
}

TEST_F(TiffOracle, VariantsMadeByTheToolsDecodeAsTheLibraryReadsThem) {
    if (std::system("command -v tiffcp >/dev/null 2>&1") != 0) GTEST_SKIP() << "tiffcp is not installed";
    const std::string dir = TmpDir();
    // The fixed seed gives the same files on every run, so a failure can be repeated.
    std::mt19937 g(11);
    auto random = [&](size_t n) {
        Bytes b(n);
        for (auto &v : b) v = uint8_t(g() % 7 < 3 ? 40 : g());   // runs and noise, for every compression
        return b;
    };
    // Odd sizes on purpose of the checks: 37 pixels leave padding bits at 1 and 4 bits a sample (5
    // and 19 bytes a row), and 29 rows leave a short last strip, such as 4 rows after five strips
    // of 5.
    const uint32_t w = 37, h = 29;
    std::vector<uint32_t> map;
    for (uint32_t i = 0; i < 3 * 256; ++i) map.push_back(uint32_t(g()) & 0xFFFF);
    auto palette = [&](uint32_t bits) {
        Dir d = ImageDir(w, h, {bits}, 1, 3, 0, {random((w * bits + 7) / 8 * h)});
        std::vector<uint32_t> m;
        // A TIFF colour map holds all reds, then all greens, then all blues. Each third takes its
        // first 1 << bits entries from map: 16 each for 4 bits, 48 in all.
        for (int c = 0; c < 3; ++c) m.insert(m.end(), map.begin() + c * 256, map.begin() + c * 256 + (1 << bits));
        d.entries.push_back({320, kShort, m});
        return d;
    };
    const struct {
        const char *name;
        Dir dir;
        bool predictor;
    } bases[] = {
        {"grey8", ImageDir(w, h, {8}, 1, 1, 0, {random(w * h)}), true},
        {"white8", ImageDir(w, h, {8}, 1, 0, 0, {random(w * h)}), true},
        {"grey1", ImageDir(w, h, {1}, 1, 0, 0, {random((w + 7) / 8 * h)}), false},
        {"grey4", ImageDir(w, h, {4}, 1, 1, 0, {random((w * 4 + 7) / 8 * h)}), false},
        {"grey16", ImageDir(w, h, {16}, 1, 1, 0, {random(w * h * 2)}), false},
        {"palette4", palette(4), false},
        {"palette8", palette(8), true},
        {"rgb8", ImageDir(w, h, {8, 8, 8}, 1, 2, 0, {random(w * h * 3)}), true},
    };
    for (const auto &b : bases) {
        const std::string base = dir + "/" + b.name + ".tif";
        Spit(base, Writer(false).Build({b.dir}));
        std::vector<std::string> options = {"-c none", "-c lzw", "-c packbits", "-c lzw -r 5", "-c packbits -r 3",
                                            "-c none -r 1"};
        // The predictor is tried only on 8-bit samples. For other depths Ask would pin the file
        // and nothing would be compared.
        if (b.predictor) options.insert(options.end(), {"-c lzw:2", "-c lzw:2 -r 4"});
        if (std::string(b.name) == "rgb8") options.insert(options.end(), {"-p separate -c lzw", "-p separate -c none -r 7"});
        int n = 0;
        for (const std::string &opt : options)
            for (const char *order : {"-B", "-L"}) {
                const std::string out = dir + "/" + b.name + "-" + std::to_string(n++) + ".tif";
                ASSERT_EQ(Shell("tiffcp " + std::string(order) + " " + opt + " " + base + " " + out), "");
                Compare(out, std::string(b.name) + " " + order + " " + opt);
            }
    }
    // Eight bases with 6 options, 2 more for each of the four predictor bases and 2 more for rgb8
    // make 58, or 116 with both byte orders. The bound catches a run where most files fell out as
    // refused or pinned.
    EXPECT_GT(compared_, 100);
    // outside the set: refused
    for (const char *opt : {"-c zip", "-t -c none", "-8 -c none"}) {
        const std::string out = dir + "/out.tif";
        // An option the installed tiffcp cannot carry out is passed over, since there is no file
        // to refuse.
        if (!Shell("tiffcp " + std::string(opt) + " " + dir + "/grey8.tif " + out).empty()) continue;
        SCOPED_TRACE(opt);
        EXPECT_NE(Decode(Slurp(out)), 0);
    }
    // 16 bits with the predictor: our rows keep their differences
    const std::string pred16 = dir + "/p16.tif";
    ASSERT_EQ(Shell("tiffcp -c lzw:2 " + dir + "/grey16.tif " + pred16), "");
    ASSERT_EQ(Decode(Slurp(pred16)), 0);
    const Oracle plain = Ask(dir + "/grey16.tif");
    const std::vector<UWORD> ours = All();
    for (uint32_t y = 0; y < h; ++y) {
        EXPECT_EQ(ours[y * w], plain.values[y * w]) << "the first sample of a row stands";
        // The difference wraps at 16 bits: a 5 after a 10 is kept as 65531.
        EXPECT_EQ(ours[y * w + 1], UWORD(plain.values[y * w + 1] - plain.values[y * w])) << "then differences";
    }
}

TEST_F(TiffOracle, RealFilesDecodeAsTheLibraryReadsThemOrAreRefused) {
    const std::string ext = ExternalDir();
    if (ext.empty()) GTEST_SKIP() << "../shared/external is not there: real TIFF files not checked";
    int files = 0;
    for (const char *sub : {"/tiff-image-tiff/tests/images", "/tiff-image-tiff/tests/images/seq",
                            "/tiff-image-tiff/tests/libtiffpic", "/tiff-image-tiff/tests/libtiffpic/depth"}) {
        const std::string d = ext + sub;
        DIR *dp = opendir(d.c_str());
        if (!dp) continue;
        std::vector<std::string> names;
        while (struct dirent *e = readdir(dp)) {
            const std::string n = e->d_name;
            // The length test comes first so that size() - 5 cannot go below zero for a short
            // name.
            if (n.size() > 4 && (n.substr(n.size() - 4) == ".tif" || n.substr(n.size() - 5) == ".tiff"))
                names.push_back(n);
        }
        closedir(dp);
        // readdir promises no order, so sorting keeps runs and their messages alike.
        std::sort(names.begin(), names.end());
        for (const std::string &n : names) {
            if (n.find("multipage") != std::string::npos) continue;   // pinned below: its last page
            Compare(d + "/" + n, n);
            ++files;
        }
    }
    // A missing subdirectory is skipped silently above, so these two bounds are what notices a
    // collection that is largely absent or compared too rarely.
    EXPECT_GT(files, 100);
    EXPECT_GT(compared_, 40);
    // pages are full-resolution images, and a later one of a class replaces an earlier one: the last page
    ASSERT_EQ(Decode(Slurp(ext + "/tiff-image-tiff/tests/images/seq/seq-1c-8b-multipage-adeefdcc.tiff")), 0);
    const std::vector<UWORD> page = All();
    for (size_t i = 0; i < page.size(); ++i) ASSERT_EQ(page[i], (i + 100) % 256) << i;
}

TEST_F(TiffOracle, RealFilesMatchTheirReferencePixels) {
    const std::string ext = ExternalDir();
    if (ext.empty()) GTEST_SKIP() << "../shared/external is not there: real TIFF files not checked";
    const std::string d = ext + "/tiff-image-tiff/tests/images/";
    // a binary PNM: its raster after the header's width, height (and maximum)
    auto raster = [](const Bytes &pnm, int fields) {
        // Starts behind the two-byte magic and skips blanks and comments before each number. In
        // "P5\n4 2\n255\n" with three fields, at ends on the last newline, index 10. Exactly one
        // blank follows the header, so the raster begins at 11.
        size_t at = 2;
        for (int f = 0; f < fields; ++f) {
            while (at < pnm.size() && (std::isspace(pnm[at]) || pnm[at] == '#')) {
                if (pnm[at] == '#')
                    while (at < pnm.size() && pnm[at] != '\n') ++at;
                else ++at;
            }
            while (at < pnm.size() && std::isdigit(pnm[at])) ++at;
        }
        return Bytes(pnm.begin() + ptrdiff_t(at + 1), pnm.end());
    };
    ASSERT_EQ(Decode(Slurp(d + "minisblack-1c-8b.tiff")), 0);
    const Bytes pgm = raster(Slurp(d + "minisblack-1c-8b.pgm"), 3);
    EXPECT_EQ(All(), std::vector<UWORD>(pgm.begin(), pgm.end()));
    ASSERT_EQ(Decode(Slurp(d + "rgb-3c-8b.tiff")), 0);
    const Bytes ppm = raster(Slurp(d + "rgb-3c-8b.ppm"), 3);
    std::vector<UWORD> want;
    for (size_t i = 0; i + 2 < ppm.size(); i += 3)
        want.push_back(UWORD((ppm[i] >> 4) << 8 | (ppm[i + 1] >> 4) << 4 | ppm[i + 2] >> 4));
    EXPECT_EQ(All(), want);
    ASSERT_EQ(Decode(Slurp(d + "miniswhite-1c-1b.tiff")), 0);
    const Bytes pbm = raster(Slurp(d + "miniswhite-1c-1b.pbm"), 2);
    // PBM rows are padded to whole bytes, and there a 1 is black, as in a WhiteIsZero TIFF, so the
    // bits compare without inversion.
    const uint32_t w = pic_.pi_PixelWidth, bpr = (w + 7) / 8;
    for (LONG y = 0; y < pic_.pi_PixelHeight; ++y) {
        const std::vector<UWORD> row = Row(y);
        for (uint32_t x = 0; x < w; ++x)
            ASSERT_EQ(row[x], (pbm[size_t(y) * bpr + x / 8] >> (7 - x % 8)) & 1) << x << "," << y;
    }
    EXPECT_EQ(pic_.pi_Palette[1].pc_RGB, 0u) << "WhiteIsZero: 1 is black";
    // the seq set's formula: grey 8-bit value(i) = i mod 256 in every compression and byte order
    for (const char *n : {"bigendian", "lzw", "lzw-hpredict", "packbits", "multistrip"}) {
        SCOPED_TRACE(n);
        ASSERT_EQ(Decode(Slurp(d + "seq/seq-1c-8b-" + n + "-20f3db0c.tiff")), 0);
        std::vector<UWORD> ramp(256);
        for (int i = 0; i < 256; ++i) ramp[size_t(i)] = UWORD(i);
        EXPECT_EQ(All(), ramp);
    }
}

} // namespace
