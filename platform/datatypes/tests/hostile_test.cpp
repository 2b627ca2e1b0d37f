// Damaged, truncated and hostile pictures: NULL from NewDTObjectA (or a failed layout), quickly and without
// allocating past the limits; the sanitizers watch every read.
#include "dt_fixture.h"

#include <png.h>

#include <chrono>
#include <cstring>

namespace {

using dt_test::DtFixture;
using dt_test::Source;

// Feeds damaged pictures to the picture class and expects a refusal. Small valid files come from
// the writers, and the byte helpers here overwrite fields at known or searched offsets, so each
// case reaches the parser behind an otherwise plausible header. One test runs the collected cases
// from memory and from a file under a time limit; the other cuts good pictures at each shorter
// length and reads back whatever still opens.
void be32(dtw::Bytes &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (24 - 8 * i));
}
// Low byte first, as BMP stores its fields: 20000 is 0x4E20 and goes in as 20 4E 00 00.
void le32(dtw::Bytes &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
// Offset of the first match. It compares with memcmp, so an id may hold zero bytes, and n must not
// exceed the literal's length. Most callers index with the result unchecked, so the id has to be
// present in what the writer made.
size_t find(const dtw::Bytes &b, const char *id, size_t n = 4) {
    for (size_t i = 0; i + n <= b.size(); ++i)
        if (std::memcmp(b.data() + i, id, n) == 0) return i;
    return std::string::npos;
}

// A row of 40 pixels is 5 bytes per plane, padded to an even 6. The BODY cases below depend on
// that 6 and on the 6 rows.
dtw::Bytes smallIlbm(bool packed, int planes = 4) {
    dtw::IlbmSpec s;
    s.width = 40, s.height = 6, s.planes = planes, s.packed = packed;
    s.palette.assign(16, 0x123456);
    s.values.assign(40 * 6, 5);
    return dtw::Ilbm(s);
}
dtw::Bytes smallBmp(int bits, bool rle = false) {
    dtw::BmpSpec s;
    s.width = 30, s.height = 5, s.bits = bits, s.rle = rle;
    if (bits <= 8) {
        // The palette stops at 16 entries even for 8 bits (1 << 4), which leaves room for the case
        // that claims 256. The 150 pixels are 30 x 5.
        s.palette.assign(1u << (bits > 4 ? 4 : bits), 0xABCDEF);
        s.index.assign(150, 1);
    } else {
        s.argb.assign(150, 0xFF102030);
    }
    return dtw::Bmp(s);
}
dtw::Bytes smallPng() {
    dtw::PngSpec s{30, 20, PNG_COLOR_TYPE_RGB, 8};
    s.samples.assign(600, 0x336699);
    return dtw::Png(s);
}

struct Hostile {
    std::string name;
    dtw::Bytes bytes;
};

// Each case starts from freshly written bytes or a literal, so damage done for one never leaks
// into another. The name is what identifies a case when an expectation fails.
std::vector<Hostile> hostiles() {
    std::vector<Hostile> out;
    auto add = [&](std::string n, dtw::Bytes b) { out.push_back({std::move(n), std::move(b)}); };
    // huge declared sizes, in files of a few hundred bytes
    {
        dtw::Bytes b = smallPng();
        // Offset 16 is past the 8-byte signature and the chunk's 4-byte length and 4-byte type.
        be32(b, 16, 100000);   // IHDR width (the CRC no longer matches either)
        add("png 100000 wide", b);
        dtw::Bytes j = dtw::Jpeg(16, 16, std::vector<uint32_t>(256, 0x808080), 3);
        // After the two marker bytes come a 2-byte length and a precision byte, so height sits at
        // +5 and width at +7, high byte first.
        const size_t sof = find(j, "\xFF\xC0", 2);
        if (sof != std::string::npos) j[sof + 5] = 0xFF, j[sof + 6] = 0xFF, j[sof + 7] = 0xFF, j[sof + 8] = 0xFF;
        add("jpeg 65535 x 65535", j);
        dtw::GifSpec g{16, 16, std::vector<uint32_t>(4, 0), std::vector<uint8_t>(256, 1)};
        dtw::Bytes gb = dtw::Gif(g);
        // The image separator 0x2C followed by zero position bytes; matching four bytes makes a
        // stray 0x2C less likely to be taken for it. Width is at +5 and height at +7, low byte
        // first.
        const size_t desc = find(gb, "\x2C\x00\x00\x00");
        gb[desc + 5] = 0xFF, gb[desc + 6] = 0x7F, gb[desc + 7] = 0xFF, gb[desc + 8] = 0x7F;   // 32767 x 32767
        add("gif 32767 x 32767", gb);
        dtw::Bytes bm = smallBmp(24);
        // Width is at 18 and height at 22: the 14-byte file header, then the 4-byte header size.
        le32(bm, 18, 20000), le32(bm, 22, 20000);
        add("bmp 20000 x 20000", bm);
        dtw::Bytes bm2 = smallBmp(24);
        le32(bm2, 18, 16384), le32(bm2, 22, 16384);   // within the sides, 1 GiB of pixels
        add("bmp 16384 x 16384 deep", bm2);
        // The header is the entire file: 16384 x 16384 x 3 declares 768 MiB of samples and none
        // follow.
        std::string huge = "P6\n16384 16384\n255\n";
        add("pnm 16384 x 16384 colour", dtw::Bytes(huge.begin(), huge.end()));
        std::string text = "P2\n16000 16000\n255\n1 2 3\n";
        add("pnm text raster short of its size", dtw::Bytes(text.begin(), text.end()));
        // within the limits, but far more picture than the data could make: refused before it is made
        dtw::Bytes rle = smallBmp(8, true);
        le32(rle, 18, 16000), le32(rle, 22, 16000);
        add("bmp rle 16000 x 16000 in a few bytes", rle);
        dtw::GifSpec g2{16, 16, std::vector<uint32_t>(4, 0), std::vector<uint8_t>(256, 1)};
        dtw::Bytes gb2 = dtw::Gif(g2);
        const size_t desc2 = find(gb2, "\x2C\x00\x00\x00");
        gb2[desc2 + 5] = 0x00, gb2[desc2 + 6] = 0x40, gb2[desc2 + 7] = 0x00, gb2[desc2 + 8] = 0x40;   // 16384 x 16384
        add("gif 16384 x 16384 in a few bytes", gb2);
        dtw::Bytes il = smallIlbm(true);
        // Adding 8 skips the chunk's id and length. Width and height are the first two 16-bit
        // words of BMHD.
        const size_t bmhd = find(il, "BMHD") + 8;
        il[bmhd] = 0xFF, il[bmhd + 1] = 0xFF, il[bmhd + 2] = 0xFF, il[bmhd + 3] = 0xFF;
        add("ilbm 65535 x 65535", il);
    }
    // truncated files
    for (size_t keep : {size_t(8), size_t(40), size_t(200)}) {
        dtw::Bytes b = smallPng();
        // At least 20 bytes always go, so a keep larger than the file still cuts into it: the
        // closing IEND chunk takes 12 bytes, and 8 more are lost before it.
        b.resize(std::min(keep, b.size() - 20));
        add("png cut at " + std::to_string(b.size()), b);
    }
    {
        dtw::Bytes j = dtw::Jpeg(64, 64, std::vector<uint32_t>(4096, 0x4080C0), 3);
        j.resize(j.size() / 2);
        add("jpeg cut in half", j);
        dtw::GifSpec g{16, 16, std::vector<uint32_t>(4, 0), std::vector<uint8_t>(256, 1)};
        dtw::Bytes gb = dtw::Gif(g);
        gb.resize(gb.size() - 8);
        add("gif cut in its image", gb);
        dtw::Bytes bm = smallBmp(24);
        // A 30-pixel row is 90 bytes padded to 92, so losing 10 removes the 2 padding bytes and 8
        // bytes of real pixels.
        bm.resize(bm.size() - 10);
        add("bmp short of its last row", bm);
        dtw::Bytes rle = smallBmp(8, true);
        rle.resize(rle.size() - 4);
        add("bmp rle without its end", rle);
        dtw::Bytes pn = dtw::Pnm(5, 10, 10, 255, std::vector<uint32_t>(100, 7));
        pn.resize(pn.size() - 1);
        add("pnm short of one byte", pn);
        dtw::Bytes pn16 = dtw::Pnm(5, 10, 10, 65535, std::vector<uint32_t>(100, 7));
        // A maxval above 255 takes two bytes per sample, so this leaves the last sample half
        // there.
        pn16.resize(pn16.size() - 1);
        add("pnm 16-bit short of one byte", pn16);
        // A 2 x 1 picture with maxval 15 whose second sample is 16. The lambda lets begin and end
        // come from the same string.
        add("pnm text value over maxval", [] { std::string s = "P2 2 1 15 3 16"; return dtw::Bytes(s.begin(), s.end()); }());
    }
    // BMP offsets and palettes
    {
        dtw::Bytes b = smallBmp(8);
        // The field at 10 says where the pixels start. The value is so near the signed 32-bit
        // maximum that adding a row's size to it in a signed int would overflow.
        le32(b, 10, 0x7FFFFFF0);
        add("bmp pixel offset past the end", b);
        dtw::Bytes p = smallBmp(8);
        le32(p, 46, 256);   // 256 colours claimed, 16 in the file
        // After the 54 header bytes only 100 remain, which is 25 palette entries of 4 bytes, where
        // 256 would need 1024.
        p.resize(14 + 40 + 100);
        add("bmp palette larger than the file", p);
        dtw::Bytes p2 = smallBmp(4);
        le32(p2, 46, 17);   // more colours than 4 bits index
        add("bmp palette over its bits", p2);
        dtw::Bytes hs = smallBmp(8);
        le32(hs, 14, 0x7FFFFFFF);
        add("bmp header size past the end", hs);
        // an RLE8 run crossing the row: 40 pixels of a 30-pixel row
        dtw::Bytes r = smallBmp(8, true);
        // The two low bytes of the pixel offset are enough, as headers and a 16-colour palette
        // stay far below 65536. The first byte found there is a run's count.
        const size_t at = r[10] | r[11] << 8;
        r[at] = 40;
        add("bmp rle run over the row", r);
        dtw::Bytes d = smallBmp(8, true);
        const size_t at2 = d[10] | d[11] << 8;
        // 0, 2 is the delta escape, followed by the steps right and up. Inserted ahead of the
        // first run, it moves 200 each way from the origin of a 30 x 5 picture.
        d.insert(d.begin() + long(at2), {0, 2, 200, 200});   // a delta out of the picture
        add("bmp rle delta out of the picture", d);
        dtw::Bytes bits = smallBmp(8);
        bits[28] = 7;
        add("bmp 7 bits per pixel", bits);
    }
    // ILBM chunks, runs and planes
    {
        dtw::Bytes b = smallIlbm(true);
        const size_t body = find(b, "BODY");
        // The first control byte of the body. Negative n repeats the next byte 1 - n times, so
        // -100 gives 101; a positive n, used below, copies n + 1 literal bytes.
        b[body + 8] = uint8_t(-100);   // a run of 101 bytes in a 6-byte row
        add("ilbm byterun1 run over the row", b);
        dtw::Bytes lit = smallIlbm(true);
        lit[find(lit, "BODY") + 8] = 100;   // 101 literal bytes in a 6-byte row
        add("ilbm byterun1 literal over the row", lit);
        dtw::Bytes shortBody = smallIlbm(false);
        const size_t sb = find(shortBody, "BODY");
        be32(shortBody, sb + 4, 40);   // 40 bytes of 6 rows x 4 planes x 6 bytes
        shortBody.resize(sb + 8 + 40);
        // The FORM length counts everything after its first 8 bytes. Setting it right keeps the
        // container consistent, so only the BODY's 40 bytes against the 144 needed can cause the
        // refusal.
        be32(shortBody, 4, uint32_t(shortBody.size() - 8));
        add("ilbm body short of rows", shortBody);
        dtw::Bytes packedShort = smallIlbm(true);
        // Here the lengths are left alone, so FORM and BODY both promise more than the block
        // holds.
        packedShort.resize(packedShort.size() - 6);
        add("ilbm packed body cut", packedShort);
        for (int planes : {0, 9, 12, 32}) {
            dtw::Bytes p = smallIlbm(false);
            // The plane count is byte 8 of BMHD, after width, height and the two position words.
            // The body still holds 4 planes.
            p[find(p, "BMHD") + 8 + 8] = uint8_t(planes);
            add("ilbm " + std::to_string(planes) + " planes", p);
        }
        dtw::Bytes ham = smallIlbm(false, 5);
        // A CAMG chunk of 4 bytes with 0x0800, the HAM view mode bit. It goes in before BODY, and
        // the FORM length is then renewed to cover the added 12 bytes.
        dtw::Bytes camg = {'C', 'A', 'M', 'G', 0, 0, 0, 4, 0, 0, 0x08, 0};
        const size_t body2 = find(ham, "BODY");
        ham.insert(ham.begin() + long(body2), camg.begin(), camg.end());
        be32(ham, 4, uint32_t(ham.size() - 8));
        add("ilbm ham with 5 planes", ham);
        dtw::Bytes chunk = smallIlbm(false);
        be32(chunk, find(chunk, "CMAP") + 4, 0x7FFFFFF0);
        add("ilbm chunk past the form", chunk);
        dtw::Bytes noBody = smallIlbm(false);
        noBody.resize(find(noBody, "BODY"));
        add("ilbm without a body", noBody);
        dtw::Bytes comp = smallIlbm(false);
        // Byte 10 of BMHD is the compression: 0 is none and 1 is ByteRun1, so 2 names neither.
        comp[find(comp, "BMHD") + 8 + 10] = 2;
        add("ilbm compression 2", comp);
    }
    add("nothing known", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!', '!', '!', '!', '!'});
    // The first letter of a PNM signature with nothing after it, so recognising the type must not
    // read a second byte.
    add("one byte", {'P'});
    return out;
}

class Hostiles : public DtFixture {};

TEST_F(Hostiles, AreRefusedQuicklyFromFilesAndMemory) {
    for (const Hostile &c : hostiles()) {
        for (Source src : {Source::Memory, Source::File}) {
            const auto start = std::chrono::steady_clock::now();
            Object *o = Make(src, c.bytes);
            // A refusal may come at either stage: no object at all, or an object whose layout
            // fails. Layout is only reached with an object.
            const bool laidOut = o && Layout(o);
            EXPECT_FALSE(laidOut) << c.name << (src == Source::File ? " (file)" : " (memory)");
            // Reached with a null object too whenever creation was refused, so the test relies on
            // null being accepted. The time measured includes this call and, for a file, writing
            // it.
            DisposeDTObject(o);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            EXPECT_LT(ms, 2000.0) << c.name;   // nothing walks a declared size it does not have
        }
    }
}

// The block is read where it lies and never past its size: every prefix of real pictures, each in a block of
// exactly its length, is refused or read whole.
TEST_F(Hostiles, EveryPrefixOfAPictureStaysInsideItsBlock) {
    const dtw::Bytes pictures[] = {smallPng(), smallIlbm(true), smallBmp(8, true), smallBmp(24),
                                   dtw::Jpeg(8, 8, std::vector<uint32_t>(64, 0x102030), 3),
                                   dtw::Gif({8, 8, std::vector<uint32_t>(4, 0), std::vector<uint8_t>(64, 2)}),
                                   dtw::Pnm(3, 2, 2, 255, std::vector<uint32_t>(12, 9))};
    // Stops one byte short of the full length, so the complete picture itself is not among the
    // cuts.
    for (const dtw::Bytes &full : pictures)
        for (size_t n = 1; n < full.size(); ++n) {
            // Copying, instead of passing a smaller size over the full picture, puts the end of
            // the data at the end of the heap block, where a sanitizer can see a read one byte too
            // far.
            dtw::Bytes cut(full.begin(), full.begin() + long(n));   // an allocation of exactly n bytes
            Object *o = Make(Source::Memory, cut);
            // Both outcomes are accepted, since a cut may lose only bytes the decoder can do
            // without. If an object exists, its own nominal size must be readable in full, here
            // without a Layout call first.
            if (o) {
                std::vector<uint32_t> rows;
                IPTR w = 0, h = 0;
                const struct TagItem t[] = {{DTA_NominalHoriz, IPTR(&w)}, {DTA_NominalVert, IPTR(&h)}, {TAG_DONE, 0}};
                GetDTAttrsA(o, t);
                EXPECT_TRUE(Rows(o, uint32_t(w), uint32_t(h), rows));
            }
            DisposeDTObject(o);
        }
}

} // namespace
