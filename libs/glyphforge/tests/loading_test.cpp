// Font loading through the tag file and the engine, the glyph request, and the glyph cache.
#include "gf_test.h"

#include <cstring>

namespace gf_test {
namespace {

// PrepareFonts runs from PrepareSysroot, after Square, Half and Gap are written. Most pairs added
// here are spoiled in one respect only, so that a refusal points to a single check in the reader.
class Loading : public GlyphForgeTest {
protected:
    void PrepareFonts() override {
        const std::string d = FontDir();
        WriteFontFiles(d, "BitmapFont", SquareFontTags().Bytes(), 0x0F00);
        // The value of OT_FileIdent has to equal the file's length. These two files state one byte
        // more and one byte less than they hold, so a reader that only tests for "too large" would
        // still let one through.
        WriteFontFiles(d, "IdentOff", SquareFontTags().Bytes(+1));
        WriteFontFiles(d, "IdentShort", SquareFontTags().Bytes(-1));
        {
            // Items are big-endian pairs of a 32-bit tag and 32-bit data, so bytes 0-3 hold the
            // first tag and byte 3 is its low byte.
            std::vector<uint8_t> bytes = SquareFontTags().Bytes();
            bytes[3] = 0x02;   // the first item is no longer OT_FileIdent
            WriteFontFiles(d, "NoIdent", bytes);
        }
        {
            std::vector<uint8_t> bytes = SquareFontTags().Bytes();   // OT_Engine's offset past the end
            const uint32_t bad = uint32_t(bytes.size());
            // Bytes 12-15 are the data of item 1, written high byte first. An offset equal to the
            // file size is the smallest one outside: in a 96-byte file, 95 is the last valid
            // offset and 96 is stored as 00 00 00 60.
            for (int i = 0; i < 4; ++i) bytes[12 + i] = uint8_t(bad >> (24 - 8 * i));
            WriteFontFiles(d, "IndirectOut", bytes);
        }
        {
            std::vector<uint8_t> bytes = SquareFontTags().Bytes();   // engine name runs to the end, unterminated
            bytes.back() = 'x';
            WriteFontFiles(d, "Unterminated", bytes);
        }
        {
            OTagBuilder b;
            // The engine named here exists, so the refusal cannot come from a failed engine
            // lookup.
            b.AddText(OT_Engine, GF_TESTENGINE_OTAG).Add(TAG_MORE, 16);   // would send readers to address 16
            WriteFontFiles(d, "TagMore", b.Bytes());
        }
        WriteFontFiles(d, "NoEngine", OTagBuilder().Add(GF_TE_ADVANCE, 1000).Bytes());
        WriteFontFiles(d, "UnknownEngine", OTagBuilder().AddText(OT_Engine, "nosuchengine").Bytes());
        WriteFontFiles(d, "Empty", {});
        WriteFile(d + "/NoOtag.font", {0x0F, 0x03});
        WriteFile(d + "/OneByte.font", {0x0F});
        // The tag file is sound, so the .font file of one byte, too short for a two-byte header
        // word, is the only reason to refuse.
        WriteFile(d + "/OneByte.otag", SquareFontTags().Bytes());
    }
};

TEST_F(Loading, StyleSuffixChoosesSyntheticStyles) {
    struct Case {
        const char *path;
        IPTR emX, emY, shearSin, shearCos;
        const char *tagPath;
    } cases[] = {
        {"SYS:TestFonts/Square,B", 2048, 512, 0, 65536, "SYS:TestFonts/Square.otag"},
        {"SYS:TestFonts/Square.FONT,i", 0, 0, 22414, 61583, "SYS:TestFonts/Square.otag"},
        {"SYS:TestFonts/Square,x", 2048, 512, 22414, 61583, "SYS:TestFonts/Square.otag"},
        {"SYS:TestFonts/Square,Q", 0, 0, 0, 65536, "SYS:TestFonts/Square.otag"},
        {"SYS:TestFonts/Square", 0, 0, 0, 65536, "SYS:TestFonts/Square.otag"},
    };
    ASSERT_NE(Engine(), nullptr);
    for (const Case &c : cases) {
        // Without this, a value recorded for the previous case could satisfy the checks of this
        // one. The 99 below is not among the expected values, so it cannot pass for a real one.
        TE_Forget(Engine());
        struct SizedFont *sf = Open(c.path);
        ASSERT_NE(sf, nullptr) << c.path;
        EXPECT_EQ(TE_LastTag(OT_EmboldenX, 99, Engine()), c.emX) << c.path;
        EXPECT_EQ(TE_LastTag(OT_EmboldenY, 99, Engine()), c.emY) << c.path;
        EXPECT_EQ(TE_LastTag(OT_ShearSin, 99, Engine()), c.shearSin) << c.path;
        EXPECT_EQ(TE_LastTag(OT_ShearCos, 99, Engine()), c.shearCos) << c.path;
        EXPECT_EQ(TE_LastTag(OT_SetFactor, 99, Engine()), 0x10000u) << c.path;
        EXPECT_STREQ(reinterpret_cast<const char *>(TE_LastTag(OT_OTagPath, 0, Engine())), c.tagPath) << c.path;
        EXPECT_STREQ(GetFontInfoMember(sf, 0), "External font engine font");
        CloseSizedFont(sf);
    }
    // Closing the only instance must also drop its typeface and the engine handle. The handle
    // count can still be read because the fixture keeps its own opening of the engine until
    // TearDown.
    EXPECT_EQ(Typefaces(), 0);
    EXPECT_EQ(TE_Count(GF_TE_COUNT_HANDLES, Engine()), 0);
}

TEST_F(Loading, BadFontFilesGiveNothingAndLeaveNothing) {
    const char *paths[] = {
        "SYS:TestFonts/Missing.font",     "SYS:TestFonts/BitmapFont.font", "SYS:TestFonts/IdentOff.font",
        "SYS:TestFonts/IdentShort.font",  "SYS:TestFonts/NoIdent.font",    "SYS:TestFonts/IndirectOut.font",
        "SYS:TestFonts/Unterminated.font", "SYS:TestFonts/TagMore.font",   "SYS:TestFonts/NoEngine.font",
        "SYS:TestFonts/UnknownEngine.font", "SYS:TestFonts/Empty.font",    "SYS:TestFonts/NoOtag.font",
        "SYS:TestFonts/OneByte.font",     "SYS:TestFonts",                 "A.fon",
        "",
    };
    // Opened up front so that the handle count can be read even after a path that is refused
    // before any engine is needed.
    ASSERT_NE(Engine(), nullptr);
    for (const char *p : paths) {
        EXPECT_EQ(Open(p), nullptr) << p;
        // Checked after each path rather than once at the end, so a leftover typeface or handle is
        // reported with the path that caused it.
        EXPECT_EQ(Typefaces(), 0) << p;
        EXPECT_EQ(TE_Count(GF_TE_COUNT_HANDLES, Engine()), 0) << p;
    }
    // Called directly because the Open helper passes the address of its own spec and so can never
    // hand over a null one.
    EXPECT_EQ(OpenSizedFont(nullptr, 120, 0, &kScreen, 100), nullptr);
    EXPECT_EQ(OpenSizedFont(kSquare, 120, 0, nullptr, 100), nullptr);
    EXPECT_EQ(Typefaces(), 0);
}

// The vertical resolution goes into the point height and the y dpi stays 72. At 300 dpi, size 120
// gives 15.0 * 300 / 72 = 62.5, which is 4096000 in 16.16. The x dpi carries the rest: 72 * (x / y
// resolution) * width / 100, so width 50 gives 36 and 1440 by 720 gives 144.
TEST_F(Loading, GlyphRequestCarriesSizeRotationAndHorizontalScale) {
    ASSERT_NE(Engine(), nullptr);
    struct Case {
        WORD size, width, angle;
        struct OutputSpec spec;
        IPTR pointHeight, dpi, rotSin, rotCos;
    } cases[] = {
        {120, 100, 0, kScreen, 983040, (72u << 16) | 72, 0, 65536},   // 15.0: a 12-point em at 72 dpi
        {120, 50, 0, kScreen, 983040, (36u << 16) | 72, 0, 65536},    // condensed pictures
        {120, 100, 0, {1440, 720}, 983040, (144u << 16) | 72, 0, 65536},
        {120, 100, 0, {3000, 3000}, 4096000, (72u << 16) | 72, 0, 65536},
        {100, 100, 90, kScreen, 819200, (72u << 16) | 72, 65536, 0},
        {100, 100, 30, kScreen, 819200, (72u << 16) | 72, 32768, 56768},
    };
    for (const Case &c : cases) {
        struct SizedFont *sf = Open(kSquare, c.size, c.width, c.angle, c.spec);
        ASSERT_NE(sf, nullptr);
        // Cleared after the open, so the values below come from the request for 'M'. The new
        // instance has no glyphs yet, and measuring the character makes it fetch one.
        TE_Forget(Engine());
        FontCharWidth(sf, 'M');
        EXPECT_EQ(TE_LastTag(OT_PointHeight, 0, Engine()), c.pointHeight) << c.size;
        EXPECT_EQ(TE_LastTag(OT_DeviceDPI, 0, Engine()), c.dpi) << c.width;
        // IPTR can be wider than 32 bits, so only the low half is compared. The angles have the
        // precision of the 2048-based sine table: cos 30 is 1774 there, and 1774 * 32 = 56768,
        // where the exact cosine would give 56756.
        EXPECT_EQ(TE_LastTag(OT_RotateSin, 0, Engine()) & 0xFFFFFFFF, c.rotSin) << c.angle;
        EXPECT_EQ(TE_LastTag(OT_RotateCos, 0, Engine()) & 0xFFFFFFFF, c.rotCos) << c.angle;
        EXPECT_EQ(TE_LastTag(OT_GlyphCode, 0, Engine()), IPTR('M'));
        CloseSizedFont(sf);
    }
}

TEST_F(Loading, CondensedPicturesAreAsNarrowAsTheirAdvances) {
    struct SizedFont *full = Open(kSquare, 120, 100);
    struct SizedFont *half = Open(kSquare, 120, 50);
    ASSERT_NE(full, nullptr);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(FontCharWidth(full, 'A'), 60);
    EXPECT_EQ(FontCharWidth(half, 'A'), 30);
    // The slots are read directly, which works only because the FontCharWidth calls above have
    // filled them. The pictures belong to their instances and must not be used after the closes.
    const struct GlyphImage *a = full->sf_Slots['A'].gs_Glyph, *b = half->sf_Slots['A'].gs_Glyph;
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->gi_Height, 6);
    EXPECT_EQ(b->gi_Height, 6);
    EXPECT_EQ(a->gi_Map8.glm_BlackWidth, 6);   // 6 points at 72 dpi
    EXPECT_EQ(b->gi_Map8.glm_BlackWidth, 3);   // 3 points: no overlap with the next character
    CloseSizedFont(half);
    CloseSizedFont(full);
}

TEST_F(Loading, MissingGlyphIsABlankWithTheSpaceWidth) {
    struct SizedFont *sf = Open("SYS:TestFonts/Gap.font", 120, 100);
    ASSERT_NE(sf, nullptr);
    // The steps are 337920 >> 10 = 330, then 33000 / 800 = 41.25, cut to 41.
    EXPECT_EQ(FontCharWidth(sf, 'Q'), 41);   // ((2816 * 120) >> 10) * 100 / 800
    const struct GlyphImage *gi = sf->sf_Slots['Q'].gs_Glyph;
    ASSERT_NE(gi, nullptr);
    EXPECT_EQ(gi->gi_Width, 1);
    EXPECT_EQ(gi->gi_Height, 1);
    // A blank still has a GlyphImage, so code that reads pixels must test gi_Coverage and not just
    // gs_Glyph.
    EXPECT_EQ(gi->gi_Coverage, nullptr);
    EXPECT_EQ(FontCharWidth(sf, 'R'), 60);
    CloseSizedFont(sf);
}

TEST_F(Loading, GlyphsAreFetchedOnceAndEveryMapIsHandedBack) {
    struct SizedFont *sf = Open(kSquare);
    ASSERT_NE(sf, nullptr);
    ASSERT_NE(Engine(), nullptr);
    const LONG before = TE_Count(GF_TE_COUNT_OBTAINS, Engine());
    EXPECT_EQ(FontTextWidth(sf, "abcabcabc", 9, 0), 540);
    // Nine characters but three different ones, hence three fetches. The later "cab" adds none, as
    // all three are in the cache.
    EXPECT_EQ(TE_Count(GF_TE_COUNT_OBTAINS, Engine()) - before, 3);
    EXPECT_EQ(FontTextWidth(sf, "cab", 3, 0), 180);
    EXPECT_EQ(TE_Count(GF_TE_COUNT_OBTAINS, Engine()) - before, 3);
    EXPECT_EQ(TE_Count(GF_TE_COUNT_MAPS, Engine()), 0);
    for (UBYTE c : {'a', 'b', 'c'}) EXPECT_EQ(sf->sf_Slots[c].gs_LockCount, 0);   // widths unlock
    // No engine map is held any more, yet the pixels are readable, so the cached picture does not
    // depend on the engine's map.
    ASSERT_NE(sf->sf_Slots['a'].gs_Glyph->gi_Coverage, nullptr);
    EXPECT_EQ(sf->sf_Slots['a'].gs_Glyph->gi_Coverage[0], 255);
    CloseSizedFont(sf);
    EXPECT_EQ(TE_Count(GF_TE_COUNT_HANDLES, Engine()), 0);
}

// Tasks measuring with one instance at once: each glyph is stored once, every other copy freed.
struct Measure {
    struct SizedFont *sf;
    struct Task *parent;
    ULONG sig;
    // Zero doubles as "not finished", which works because the real total, 2580, is not zero.
    UWORD width = 0;
};

void MeasureEntry(APTR arg) {
    auto *m = static_cast<Measure *>(arg);
    const UWORD w = FontTextWidth(m->sf, "the quick brown fox jumps over the lazy dog", 43, 0);
    // The parent reads the widths under Forbid too. The result is stored before the signal, so the
    // wake-up finds it in place.
    Forbid();
    m->width = w;
    Permit();
    Signal(m->parent, m->sig);
}

TEST_F(Loading, TasksShareOneInstance) {
    struct SizedFont *sf = Open(kSquare);
    ASSERT_NE(sf, nullptr);
    const BYTE bit = AllocSignal(-1);
    ASSERT_GE(bit, 0);
    // The tasks hold pointers into this array and to sf, so the test must wait for all four
    // results before it closes the font.
    Measure m[4];
    for (Measure &x : m) {
        x.sf = sf;
        x.parent = FindTask(nullptr);
        x.sig = 1UL << bit;
    }
    for (Measure &x : m) ASSERT_NE(rt_CreateProcess("measure", MeasureEntry, &x, 0), nullptr);
    int done = 0;
    while (done < 4) {
        Wait(1UL << bit);
        // Signals do not count: two tasks finishing before the parent runs leave one bit set and
        // cause one wake-up. The finished widths are therefore counted afresh each time.
        done = 0;
        Forbid();
        for (Measure &x : m) done += x.width != 0;
        Permit();
    }
    for (Measure &x : m) EXPECT_EQ(x.width, 43 * 60);
    FreeSignal(bit);
    CloseSizedFont(sf);
    EXPECT_EQ(TE_Count(GF_TE_COUNT_MAPS, Engine()), 0);
}

} // namespace
} // namespace gf_test
