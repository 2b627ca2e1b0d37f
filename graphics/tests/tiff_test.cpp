// The TIFF reader on small files written here with known pixels: byte orders and where values sit, strips with
// and without their counts, the three compressions and the predictor, rows into planes for grey, palette and
// RGB, masks, and hostile files that must be refused (or decoded safely) quickly, leaving nothing behind.
#include "tiff_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>

namespace {

using namespace tiff_test;

class Tiff : public TiffFixture {};

// 8-bit grey samples of a w x h image, row by row.
Bytes Ramp(uint32_t w, uint32_t h, uint32_t seed = 1) {
    // The bytes are pseudo-random rather than rising. The seed alone decides them, so equal
    // arguments give equal images.
    Bytes b;
    std::mt19937 g(seed);
    for (uint32_t i = 0; i < w * h; ++i) b.push_back(uint8_t(g()));
    return b;
}

// 9-bit LZW codes, most significant bit first.
Bytes Codes(std::vector<int> codes) {
    // The width stays at 9 bits, which is enough for the short streams here. {258, 257} is 18 bits
    // and becomes 0x81 0x40 0x40, the last byte filled with zeros. Only the low n bits of acc
    // matter, so what shifts out of its top does no harm.
    Bytes out;
    uint32_t acc = 0, n = 0;
    for (int c : codes) {
        acc = acc << 9 | uint32_t(c);
        n += 9;
        while (n >= 8) out.push_back(uint8_t(acc >> (n - 8))), n -= 8;
    }
    if (n) out.push_back(uint8_t(acc << (8 - n)));
    return out;
}

// Brings bytes to the type that All() returns, so that whole images compare in one step.
std::vector<UWORD> Widen(const Bytes &b) { return std::vector<UWORD>(b.begin(), b.end()); }

// Rows first..first + n - 1 of a w-byte-per-row image.
Bytes Rows(const Bytes &img, uint32_t w, uint32_t first, uint32_t n) {
    // Nothing is clamped: rows first to first + n - 1 must exist, so callers shorten the last
    // strip themselves.
    return Bytes(img.begin() + ptrdiff_t(first * w), img.begin() + ptrdiff_t((first + n) * w));
}

Bytes PackBitsLiteral(const Bytes &row) {   // literal runs only, a -128 no-op between them
    // A PackBits header byte of n - 1 announces n literal bytes, and runs of 100 stay below the
    // limit of 128. A 37-byte row becomes 36, its 37 bytes and 0x80, 39 bytes in all.
    Bytes out;
    for (size_t at = 0; at < row.size(); at += 100) {
        const size_t n = std::min<size_t>(100, row.size() - at);
        out.push_back(uint8_t(n - 1));
        out.insert(out.end(), row.begin() + ptrdiff_t(at), row.begin() + ptrdiff_t(at + n));
        out.push_back(0x80);
    }
    return out;
}

TEST_F(Tiff, ByteOrderAndWhereTheStripOffsetsSit) {
    const Bytes img = Ramp(5, 4);
    // An entry has four bytes for its value. One LONG or two SHORTs sit there directly, while four
    // SHORTs or LONGs lie elsewhere and the field holds their offset. A big-endian SHORT takes the
    // first two bytes of the field, so reading the field as one LONG would give the wrong number.
    struct Case {
        const char *name;
        bool be;
        uint16_t offsetType;
        uint32_t rowsPerStrip;   // 0: left out (one strip)
        bool counts;
    } cases[] = {
        {"II one LONG in the entry", false, kLong, 0, true},
        {"MM one LONG in the entry", true, kLong, 0, true},
        {"MM two SHORTs in the entry", true, kShort, 2, true},
        {"II two SHORTs in the entry", false, kShort, 2, true},
        {"MM four SHORTs out of line", true, kShort, 1, true},
        {"MM four LONGs out of line", true, kLong, 1, true},
        {"II four LONGs out of line", false, kLong, 1, true},
        {"MM one strip without counts: to the end", true, kLong, 0, false},
        {"II strips without counts: to the next offset", false, kLong, 1, false},
        {"MM RowsPerStrip above the height", true, kLong, 1000, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The height caps the number used to cut the strips, so 1000 yields one strip of four
        // rows. The directory below still gets the uncapped 1000.
        const uint32_t rps = c.rowsPerStrip ? std::min<uint32_t>(c.rowsPerStrip, 4) : 4;
        std::vector<Bytes> strips;
        for (uint32_t y = 0; y < 4; y += rps) strips.push_back(Rows(img, 5, y, std::min(rps, 4 - y)));
        Dir d = ImageDir(5, 4, {8}, 1, 1, c.rowsPerStrip, strips);
        d.offsetType = c.offsetType;
        d.byteCounts = c.counts;
        ASSERT_EQ(Decode(Writer(c.be).Build({d})), 0);
        EXPECT_EQ(pic_.pi_Depth, 8);
        EXPECT_EQ(All(), Widen(img));
    }
}

TEST_F(Tiff, CompressionsAndThePredictor) {
    const uint32_t w = 37, h = 11;
    const Bytes img = Ramp(w, h, 7);
    Bytes diffs = img;   // predictor 2: each byte minus its left neighbour in the row
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = w - 1; x > 0; --x) diffs[y * w + x] = uint8_t(img[y * w + x] - img[y * w + x - 1]);
    // Each row is packed by itself, since PackBits runs do not cross from one row into the next.
    Bytes packed;
    for (uint32_t y = 0; y < h; ++y) {
        const Bytes p = PackBitsLiteral(Rows(img, w, y, 1));
        packed.insert(packed.end(), p.begin(), p.end());
    }
    Bytes runs;   // runs of repeats: 1 - n copies
    Bytes flat(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y) {
        std::memset(&flat[y * w], int(y * 20), w);
        // One pair fills a row: 37 copies need the header 1 - 37 = -36, stored as 220. The largest
        // value, 10 * 20 = 200, still fits a byte.
        runs.insert(runs.end(), {uint8_t(-(int(w) - 1)), uint8_t(y * 20)});
    }
    struct Case {
        const char *name;
        uint16_t compression;
        Bytes strip;
        // The expected image is separate from the strip: the predictor case stores diffs but must
        // give img, and the repeats must give flat.
        const Bytes *want;
        bool predictor;
    } cases[] = {
        {"LZW", 5, Lzw(img), &img, false},
        {"LZW with the predictor: a running sum per row", 5, Lzw(diffs), &img, true},
        {"LZW in the old bit order", 5, Lzw(img, true, true), &img, false},
        {"PackBits literals and -128 that gives nothing", 32773, packed, &img, false},
        {"PackBits repeats", 32773, runs, &flat, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Dir d = ImageDir(w, h, {8}, c.compression, 1, 0, {c.strip});
        // Tag 317 is the predictor, and 2 means horizontal differences. The sums wrap as bytes: a
        // 3 after a 250 is stored as 9, and 250 + 9 comes back to 3.
        if (c.predictor) d.entries.push_back({317, kShort, {2}});
        ASSERT_EQ(Decode(Writer(false).Build({d})), 0);
        EXPECT_EQ(All(), Widen(*c.want));
    }
}

TEST_F(Tiff, LzwWhoseTableFillsWithoutClearKeepsTwelveBitCodes) {
    // TIFF LZW codes grow to 12 bits at most, which is 4096 codes, 258 of them taken by the byte
    // values, Clear and the end code. Without a Clear, each code after the first adds an entry, so
    // fewer than 4000 codes use up the rest.
    const uint32_t w = 300, h = 200;   // 60000 random bytes fill the table many times over
    const Bytes img = Ramp(w, h, 3);
    for (bool old : {false, true}) {
        SCOPED_TRACE(old ? "old order" : "new order");
        ASSERT_EQ(Decode(Writer(true).Build({ImageDir(w, h, {8}, 5, 1, 0, {Lzw(img, false, old)})})), 0);
        EXPECT_EQ(All(), Widen(img));
        ASSERT_EQ(Decode(Writer(true).Build({ImageDir(w, h, {8}, 5, 1, 0, {Lzw(img, true, old)})})), 0);
        EXPECT_EQ(All(), Widen(img));
    }
    // strips of LZW, each starting again
    std::vector<Bytes> strips;
    // 200 rows give strips of 64, 64, 64 and 8. Each call to Lzw is a stream of its own, so a
    // decoder that carried its table or code width over from the strip before would fail from the
    // second strip on.
    for (uint32_t y = 0; y < h; y += 64) strips.push_back(Lzw(Rows(img, w, y, std::min(64u, h - y))));
    ASSERT_EQ(Decode(Writer(false).Build({ImageDir(w, h, {8}, 5, 1, 64, strips)})), 0);
    EXPECT_EQ(All(), Widen(img));
}

TEST_F(Tiff, GreyAndPaletteDepthsAndTheirColours) {
    // 1, 2, 4 and 16 bits: plane values equal the samples; colours from the ramp or the colour map
    const uint32_t w = 19, h = 3;
    for (uint32_t bits : {1u, 2u, 4u, 16u}) {
        SCOPED_TRACE(bits);
        std::vector<UWORD> want;
        // The multiplication wraps at 32 bits and the mask keeps the sample's depth, giving
        // scattered but repeatable values.
        for (uint32_t i = 0; i < w * h; ++i) want.push_back(UWORD((i * 2654435761u >> 7) & ((1u << bits) - 1)));
        for (bool be : {false, true}) {
            Bytes data;   // rows packed to a byte, samples most significant bit first (16-bit: in the file's order)
            for (uint32_t y = 0; y < h; ++y) {
                uint32_t acc = 0, n = 0;
                for (uint32_t x = 0; x < w; ++x) {
                    const uint32_t v = want[y * w + x];
                    // 16-bit samples are the only ones the file's byte order touches. They skip
                    // the packing, so n stays 0 and no filler byte follows the row.
                    if (bits == 16) {
                        data.push_back(be ? uint8_t(v >> 8) : uint8_t(v));
                        data.push_back(be ? uint8_t(v) : uint8_t(v >> 8));
                        continue;
                    }
                    acc = acc << bits | v;
                    n += bits;
                    // 1, 2 and 4 all divide 8, so n meets 8 exactly.
                    if (n == 8) data.push_back(uint8_t(acc)), acc = 0, n = 0;
                }
                // Each row starts on a new byte. 19 samples of 2 bits are 38 bits, so the fifth
                // byte holds 6 bits of data and 2 of padding, which must not show up as pixels.
                if (n) data.push_back(uint8_t(acc << (8 - n)));
            }
            ASSERT_EQ(Decode(Writer(be).Build({ImageDir(w, h, {bits}, 1, 0, 0, {data})})), 0);
            EXPECT_EQ(pic_.pi_Depth, bits);
            EXPECT_EQ(All(), want);
            // WhiteIsZero: 0 is white
            ASSERT_EQ(pic_.pi_PaletteCount, 1u << bits);
            EXPECT_EQ(pic_.pi_Palette[0].pc_RGB, 0xFFFFFFu);
            // The highest sample, 65535 at 16 bits, is the black end of the ramp, so the ramp has
            // to span the full depth.
            EXPECT_EQ(pic_.pi_Palette[(1u << bits) - 1].pc_RGB, 0u);
        }
    }
    // a 4-bit palette: the high bytes of the colour map's three thirds
    std::vector<uint32_t> map;
    for (int c = 0; c < 3; ++c)
        for (uint32_t k = 0; k < 16; ++k) map.push_back((c == 0 ? k * 16 : c == 1 ? 255 - k : k * 7) * 257);
    // The single byte 0x1F holds two 4-bit samples, 1 and 15, the high nibble first.
    Dir d = ImageDir(2, 1, {4}, 1, 3, 0, {{0x1F}});
    d.entries.push_back({320, kShort, map});
    ASSERT_EQ(Decode(Writer(true).Build({d})), 0);
    EXPECT_EQ(All(), (std::vector<UWORD>{1, 15}));
    ASSERT_EQ(pic_.pi_PaletteCount, 16u);
    // Entry 1 has red 1 * 16 = 0x10, green 255 - 1 = 0xFE and blue 1 * 7 = 0x07. The factor 257
    // puts the same byte in both halves of a 16-bit map value, so 0x10 is stored as 0x1010.
    EXPECT_EQ(pic_.pi_Palette[1].pc_RGB, 0x10FE07u);
    EXPECT_EQ(pic_.pi_Palette[15].pc_RGB, 0xF0F069u);
    EXPECT_FALSE(pic_.pi_Flags & PICF_TRUECOLOUR);
}

TEST_F(Tiff, RgbGivesTwelvePlanesOfTopNibbles) {
    struct Case {
        const char *name;
        // One count per sample of a pixel. Each of the first three gives four planes, red the
        // highest: 0xAB, 0xCD, 0xEF become 0xACE. A fourth sample only widens the step to the next
        // pixel.
        std::vector<uint32_t> bits;
        uint16_t planar;
        std::vector<Bytes> strips;
        std::vector<UWORD> want;
    } cases[] = {
        {"8-bit chunky", {8, 8, 8}, 1, {{0xAB, 0xCD, 0xEF, 0x12, 0x34, 0x56}}, {0xACE, 0x135}},
        {"8-bit with an extra sample: the stride is four samples", {8, 8, 8, 8}, 1,
         {{0xAB, 0xCD, 0xEF, 0x99, 0x12, 0x34, 0x56, 0x77}}, {0xACE, 0x135}},
        {"8-bit separate planes", {8, 8, 8}, 2, {{0xAB, 0x12}, {0xCD, 0x34}, {0xEF, 0x56}}, {0xACE, 0x135}},
        // 2 bits a channel: 10 01 11 | 01 10 00 -> each repeated from the top: 1010 0101 1111, 0101 1010 0000
        {"2-bit channels repeat their bits", {2, 2, 2}, 1, {{0x9D, 0x80}}, {0xA5F, 0x5A0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Dir d = ImageDir(2, 1, c.bits, 1, 2, 0, c.strips);
        // Tag 284 with the value 2 says that each channel has strips of its own, so the three
        // strips of that case are red, green and blue rather than three groups of rows.
        if (c.planar == 2) d.entries.push_back({284, kShort, {2}});
        ASSERT_EQ(Decode(Writer(true).Build({d})), 0);
        EXPECT_EQ(pic_.pi_Depth, 12);
        EXPECT_TRUE(pic_.pi_Flags & PICF_TRUECOLOUR);
        EXPECT_EQ(All(), c.want);
        ASSERT_NE(pic_.pi_Header, nullptr);
        EXPECT_EQ(pic_.pi_Header->bmh_Masking, mskHasTransparentColor);
        // White is the transparent colour when there is no mask. In twelve planes it is all ones.
        EXPECT_EQ(pic_.pi_Header->bmh_Transparent, 0xFFF) << "white";
    }
}

TEST_F(Tiff, MaskDirectoryOfTheSameSizeFillsTheMaskPlane) {
    const Bytes img = Ramp(10, 2);
    Dir image = ImageDir(10, 2, {8}, 1, 1, 0, {img});
    // PackBits again: the 1 announces two literal bytes for each row. 0xA5 0xC0 is 1010010111 and
    // six padding bits, and 0x0F 0xFF is 0000111111 with its padding set, which must not matter.
    Dir mask = ImageDir(10, 2, {1}, 32773, 4, 0, {{1, 0xA5, 0xC0, 1, 0x0F, 0xFF}});
    // Tag 254 is the subfile type, and its value 4 marks a transparency mask, in line with
    // photometric 4 above.
    mask.entries.push_back({254, kLong, {4}});
    ASSERT_EQ(Decode(Writer(false).Build({image, mask})), 0);
    ASSERT_TRUE(obm_HasMask(pic_.pi_Bitmap));
    EXPECT_EQ(All(), Widen(img));
    const char *rows[2] = {"1010010111", "0000111111"};
    for (LONG y = 0; y < 2; ++y)
        for (LONG x = 0; x < 10; ++x) EXPECT_EQ(MaskBit(x, y), rows[y][x] == '1') << x << "," << y;
    EXPECT_EQ(pic_.pi_Header->bmh_Masking, mskHasMask);
    // the mask first, the image second: the same choice
    ASSERT_EQ(Decode(Writer(true).Build({mask, image})), 0);
    EXPECT_TRUE(obm_HasMask(pic_.pi_Bitmap));
    // a mask of another size is ignored: the transparent colour stands
    Dir other = ImageDir(9, 2, {1}, 1, 4, 0, {{0xFF, 0x80, 0xFF, 0x80}});
    other.entries.push_back({254, kLong, {4}});
    ASSERT_EQ(Decode(Writer(false).Build({image, other})), 0);
    EXPECT_FALSE(obm_HasMask(pic_.pi_Bitmap));
    EXPECT_EQ(pic_.pi_Header->bmh_Masking, mskHasTransparentColor);
    // The image is BlackIsZero with 8 bits, so white is 255, where the RGB case has 0xFFF.
    EXPECT_EQ(pic_.pi_Header->bmh_Transparent, 255);
}

TEST_F(Tiff, ResolutionGivesTheHeaderAspects) {
    Dir d = ImageDir(4, 2, {1}, 1, 1, 0, {{0, 0}});
    // A rational is a numerator and a denominator: 600 / 2 is 300 dpi, and the byte in the header
    // keeps 300 - 256 = 44.
    d.entries.push_back({282, kRational, {600, 2}});
    d.entries.push_back({283, kRational, {150, 1}});
    ASSERT_EQ(Decode(Writer(true).Build({d})), 0);
    EXPECT_EQ(pic_.pi_Header->bmh_XAspect, 44) << "300 cut to a byte";
    EXPECT_EQ(pic_.pi_Header->bmh_YAspect, 150);
    EXPECT_EQ(pic_.pi_Header->bmh_PageWidth, 640);
    EXPECT_EQ(pic_.pi_Header->bmh_PageHeight, 400);
    // The entry second from the end is the horizontal resolution pushed above. Replacing it in
    // place keeps the tags in ascending order and leaves the vertical one untouched.
    d.entries[d.entries.size() - 2] = {282, kRational, {600, 0}};
    ASSERT_EQ(Decode(Writer(false).Build({d})), 0);
    EXPECT_EQ(pic_.pi_Header->bmh_XAspect, 72) << "a denominator of 0 is 72 dpi";
}

// Each hostile file is refused (or decoded safely), at once.
TEST_F(Tiff, HostileFilesAreRefusedOrDecodedSafely) {
    const Bytes row4 = {1, 2, 3, 4};
    // Extra entries are appended and replace nothing in the directory. With rps 0 the RowsPerStrip
    // entry is left out, so a test can supply its own through extra.
    auto grey = [&](std::vector<Entry> extra, std::vector<Bytes> strips, uint32_t w = 4, uint32_t h = 1,
                    uint32_t rps = 0) {
        Dir d = ImageDir(w, h, {8}, 1, 1, rps, strips);
        for (const Entry &e : extra) d.entries.push_back(e);
        return d;
    };
    Bytes loop = Writer(false).Build({grey({}, {row4})});
    // This relies on Build ending the file with the directory's next offset, and on bytes 4 to 7
    // of the header holding the offset of the first directory. Both are in the file's byte order,
    // so a plain copy will do.
    std::memcpy(&loop[loop.size() - 4], &loop[4], 4);   // the next directory is this one again
    Dir twoRows = grey({}, {row4}, 4, 2, 1);   // two strips wanted, one there
    Dir down = grey({}, {row4, row4}, 4, 2, 1);
    down.byteCounts = false;
    Bytes downBytes = Writer(false).Build({down});
    // the two strip offsets swapped: the first strip's size runs backwards
    for (size_t i = 8; i + 12 <= downBytes.size(); i += 2) {
        if (downBytes[i] == 0x11 && downBytes[i + 1] == 0x01 && downBytes[i + 2] == 4) {   // tag 273, LONG
            // A directory entry is tag, type, count and value in 12 bytes, so the value starts at
            // i + 8. Two LONGs do not fit there, and the field holds the offset of the array. Its
            // low two bytes are enough in a file this small.
            uint32_t at = downBytes[i + 8] | downBytes[i + 9] << 8;
            std::swap_ranges(&downBytes[at], &downBytes[at + 4], &downBytes[at + 4]);
            break;
        }
    }
    std::vector<uint32_t> bigMap(3 * 300, 0xFFFF);   // 300 colours for a 4-bit image
    Dir palette = ImageDir(2, 1, {4}, 1, 3, 0, {{0x12}});
    palette.entries.push_back({320, kShort, bigMap});
    Dir lzwNoClear = grey({}, {Codes({258, 257})});   // a table code first, with no Clear before it
    // entries[3] is the compression entry in the order ImageDir builds them, and 5 is LZW. The
    // codes are written by hand because an encoder would not produce such a stream.
    lzwNoClear.entries[3].values = {5};
    Dir lzwAfterClear = grey({}, {Codes({256, 258, 257})});
    lzwAfterClear.entries[3].values = {5};
    // The first code after Clear adds no entry, so when the second is read the next free code is
    // 258. A code equal to the next one is still legal in LZW, which makes 258 the highest allowed
    // here and 260 impossible.
    Dir lzwAhead = grey({}, {Codes({256, 1, 260, 257})});   // 260 above the next code, 258
    lzwAhead.entries[3].values = {5};
    Dir pastEnd = grey({{279, kLong, {1000}}}, {row4});
    // Keeps the writer from adding its own counts, so the strip size of 1000 in extra is the only
    // one, far beyond the four bytes stored.
    pastEnd.byteCounts = false;

    struct Case {
        const char *name;
        // The wrapping count is 0x80000001 SHORTs: doubled it is 0x100000002, which cut to 32 bits
        // looks like a harmless 2 bytes. The huge grey image would need 60000 * 60000 = 3600000000
        // bytes, more than a signed 32-bit number holds.
        Bytes file;
        // What tiff_Open returns: 0 for a decoded picture, -1 when the header itself is not usable
        // (wrong magic, too short, no directory offset), and 1 when the failure comes later, in
        // the directory or the data.
        LONG want;
    } cases[] = {
        {"RowsPerStrip 0: one row a strip", Writer(false).Build({grey({{278, kLong, {0}}}, {row4, row4}, 4, 2)}), 0},
        {"RowsPerStrip 0xFFFFFFFF: one strip", Writer(true).Build({grey({{278, kLong, {0xFFFFFFFF}}}, {row4})}), 0},
        {"a strip past the offsets' count", Writer(false).Build({twoRows}), 1},
        {"strip offsets going down without counts", downBytes, 1},
        {"a colour map longer than the depth", Writer(true).Build({palette}), 0},
        {"24-bit grey", Writer(false).Build({ImageDir(1, 1, {24}, 1, 1, 0, {{1, 2, 3}})}), 1},
        {"a directory chain that points back", loop, 0},
        {"LZW: a table code before any Clear", Writer(false).Build({lzwNoClear}), 1},
        {"LZW: a table code right after Clear", Writer(false).Build({lzwAfterClear}), 1},
        {"LZW: a code above the next code", Writer(false).Build({lzwAhead}), 1},
        {"a colour map outside the file",
         Writer(false).Build({grey({{262, kShort, {3}}, {320, kShort, {0}, 4800}}, {row4})}), 1},
        {"a count whose size wraps 32 bits",
         Writer(false).Build({grey({{262, kShort, {3}}, {320, kShort, {8}, 0x80000001}}, {row4})}), 1},
        {"a huge image in a small file", Writer(false).Build({grey({}, {row4}, 60000, 60000)}), 1},
        {"a huge LZW image in a small file",
         Writer(false).Build({ImageDir(65535, 65535, {8, 8, 8}, 5, 2, 0, {Lzw(row4)})}), 1},
        {"a strip count past the end", Writer(false).Build({pastEnd}), 1},
        {"no strips (tiles)", Writer(false).Build({grey({{322, kLong, {16}}, {323, kLong, {16}}}, {})}), 1},
        {"Deflate", Writer(false).Build({ImageDir(4, 1, {8}, 8, 1, 0, {row4})}), 1},
        {"JPEG", Writer(false).Build({ImageDir(4, 1, {8}, 7, 1, 0, {row4})}), 1},
        {"CCITT", Writer(false).Build({ImageDir(4, 1, {1}, 3, 0, 0, {row4})}), 1},
        {"YCbCr", Writer(false).Build({ImageDir(4, 1, {8, 8, 8}, 1, 6, 0, {Bytes(12, 0)})}), 1},
        {"CMYK", Writer(false).Build({ImageDir(1, 1, {8, 8, 8, 8}, 1, 5, 0, {Bytes(4, 0)})}), 1},
        {"a palette without its colour map", Writer(false).Build({ImageDir(2, 1, {4}, 1, 3, 0, {{0x12}})}), 1},
        {"BigTIFF", {'I', 'I', 43, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1},
        {"not TIFF", {'I', 'M', 42, 0, 8, 0, 0, 0}, -1},
        {"a header only", {'M', 'M', 0, 42}, -1},
        {"no directory", {'I', 'I', 42, 0, 0, 0, 0, 0}, -1},
        {"a directory past the end", {'I', 'I', 42, 0, 0xF0, 0, 0, 0}, 1},
        {"entries past the end", {'I', 'I', 42, 0, 8, 0, 0, 0, 0xFF, 0x7F, 0, 1, 3, 0}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The time limit is part of the test: a looping directory chain or a claimed 65535 x 65535
        // image must not cost work in proportion to what the file claims.
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(Decode(c.file), c.want);
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
        if (c.want != 0) {
            EXPECT_EQ(pic_.pi_Bitmap, nullptr);
        }
    }
    // Decoded again because the loop has left the result of its last case in pic_.
    ASSERT_EQ(Decode(Writer(true).Build({palette})), 0);
    EXPECT_EQ(pic_.pi_PaletteCount, 16u) << "no more colours than the depth has";
}

TEST_F(Tiff, TruncatedAndCutFilesNeverReadPastTheirBytes) {
    const Bytes img = Ramp(23, 9, 5);
    // Nine rows in strips of 4, 4 and 1, with LZW and the predictor together, so cuts can fall in
    // compressed data, in the arrays out of line and in the directory.
    Dir lzw = ImageDir(23, 9, {8}, 5, 1, 4, {Lzw(Rows(img, 23, 0, 4)), Lzw(Rows(img, 23, 4, 4)), Lzw(Rows(img, 23, 8, 1))});
    lzw.entries.push_back({317, kShort, {2}});
    const Bytes whole = Writer(true).Build({lzw});
    for (size_t n = 0; n < whole.size(); ++n) {
        // the cut copy in a block of its own size: the sanitizer sees any read past it
        const LONG r = Decode(Bytes(whole.begin(), whole.begin() + ptrdiff_t(n)));
        // The last four bytes are the offset of the next directory. Losing some or all of them
        // still leaves a full directory, while any shorter cut reaches into the directory itself,
        // because Build puts it at the end.
        if (n + 4 >= whole.size()) {
            EXPECT_EQ(r, 0) << "only the next offset cut: the directory stands";
        } else {
            EXPECT_NE(r, 0) << n;
        }
    }
    EXPECT_EQ(Decode(whole), 0);
}

TEST_F(Tiff, AnAllocationThatFailsAnywhereLeavesNothing) {
    const Bytes img = Ramp(16, 4);
    // Two LZW strips, a colour map and a mask directory together, so that a failure can strike in
    // many different stages of one decode.
    Dir d = ImageDir(16, 4, {8}, 5, 3, 2, {Lzw(Rows(img, 16, 0, 2)), Lzw(Rows(img, 16, 2, 2))});
    std::vector<uint32_t> map(768, 0x1234);
    d.entries.push_back({320, kShort, map});
    Dir mask = ImageDir(16, 4, {1}, 1, 4, 0, {Bytes(8, 0xF0)});
    mask.entries.push_back({254, kLong, {4}});
    const Bytes file = Writer(false).Build({d, mask});
    ASSERT_EQ(Decode(file), 0);
    for (ULONG n = 1; n < 40; ++n) {
        // The previous picture goes before the failure is armed, so the run starts from an empty
        // pool.
        Drop();
        rc_.rc_FailAlloc = n;
        const LONG r = Decode(file);
        rc_.rc_FailAlloc = 0;
        // 99 is the fixture's own answer when not even the reader could be made. 0 is allowed
        // because n may lie beyond the last allocation of the decode.
        EXPECT_TRUE(r == 0 || r == 1 || r == 99) << n;
        if (r != 0) {
            EXPECT_EQ(pic_.pi_Bitmap, nullptr);
        }
        Drop();
        // Drop frees only what the picture still holds, so a block that a failed decode left
        // behind elsewhere would be counted here.
        EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&rc_.rc_Pool), IPTR(0)) << n;
    }
}

} // namespace
