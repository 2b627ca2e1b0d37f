// diskfont: outline fonts rendered as bitmap TextFonts, topaz without files, refused non-fonts, the lists.
#include "plat/diskfont.h"
#include "plat/dos.h"
#include "plat/fontengine.h"
#include "plat/fontglyphs.h"
#include "testkit/fixture.h"

#include "diskfont/fontfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace rt::diskfont {
int TopazRenders();
long GlyphsRendered();
}

namespace {

// Ink rows of character c in a TextFont: first and last row with a set bit (-1 when blank).
struct Ink {
    // The width comes from the glyph's location entry, so it can include blank columns.
    int top = -1, bottom = -1, width = 0;
};

// Measures the rendered bitmap directly. The rt_FontGlyphs call comes first because a location
// entry may still be RT_GLYPH_UNBUILT, which would be misread as an offset and width. The
// character must lie within the font's range, as the index is not checked.
Ink InkOf(const TextFont *tf, UBYTE c) {
    rt_FontGlyphs(const_cast<TextFont *>(tf));
    const auto *loc = static_cast<const ULONG *>(tf->tf_CharLoc);
    const ULONG l = loc[c - tf->tf_LoChar];
    // An entry holds the bit offset in its high half and the width in its low half. 0x00120007
    // means offset 18 and width 7, so the first pixel is in byte 2 under mask 0x20.
    const int off = int(l >> 16), w = int(l & 0xFFFF);
    const auto *data = static_cast<const UBYTE *>(tf->tf_CharData);
    Ink ink;
    ink.width = w;
    for (int y = 0; y < tf->tf_YSize; ++y)
        for (int x = 0; x < w; ++x)
            if (data[y * tf->tf_Modulo + (off + x) / 8] & (0x80 >> ((off + x) % 8))) {
                // Rows are scanned downwards, so the first hit fixes top and the last hit leaves
                // bottom.
                if (ink.top < 0) ink.top = y;
                ink.bottom = y;
            }
    return ink;
}

class Diskfont : public rt_test::SysrootFixture {};

TEST_F(Diskfont, ScreenFont13FromProgdirFitsItsRows) {
    FontAttr ta{const_cast<STRPTR>("QVScrFont.font"), 13, FS_NORMAL, FPF_DISKFONT | FPF_DESIGNED};
    TextFont *tf = rt_OpenFontInDir("PROGDIR:Fonts/", &ta);
    ASSERT_NE(tf, nullptr);
    EXPECT_EQ(tf->tf_YSize, 13);
    EXPECT_STREQ(tf->tf_Message.mn_Node.ln_Name, "QVScrFont.font");
    EXPECT_TRUE(tf->tf_Flags & FPF_PROPORTIONAL);
    EXPECT_EQ(tf->tf_LoChar, 32);
    EXPECT_EQ(tf->tf_HiChar, 255);
    // DejaVu Sans: ascender 1901, descender 483 of 2048 → 10 rows above the baseline, 3 below
    EXPECT_EQ(tf->tf_Baseline, 9);
    const Ink E = InkOf(tf, 'E'), Eacute = InkOf(tf, 0xC9), g = InkOf(tf, 'g'), x = InkOf(tf, 'x');
    EXPECT_EQ(E.bottom, tf->tf_Baseline);          // capitals stand on the baseline row
    EXPECT_EQ(x.bottom, tf->tf_Baseline);
    EXPECT_GT(g.bottom, tf->tf_Baseline + 1);      // the descender goes below it...
    EXPECT_LT(g.bottom, 13);
    EXPECT_GE(Eacute.top, 0);                      // ...and the accent above the capital, both inside
    // The accent must start at least two rows above the plain capital: with E starting at row 3,
    // row 1 or higher.
    EXPECT_LT(Eacute.top, E.top - 1);
    EXPECT_FALSE(Debug().Contains("outside the rows"));   // no glyph lost pixels to the rows
    const auto *space = static_cast<const WORD *>(tf->tf_CharSpace);
    EXPECT_GT(space['m' - 32], space['i' - 32]);   // proportional advances
    // cached: the same font again, counted
    TextFont *again = rt_OpenFontInDir("PROGDIR:Fonts", &ta);
    // The directory is spelled without its final slash this time, so the cache has to match the
    // font despite the different spelling.
    EXPECT_EQ(again, tf);
    EXPECT_EQ(tf->tf_Accessors, 2);
}

TEST_F(Diskfont, SizesAndStylesAreSeparateFonts) {
    FontAttr plain{const_cast<STRPTR>("Vera Sans.font"), 12, FS_NORMAL, 0};
    FontAttr bold{const_cast<STRPTR>("Vera Sans.font"), 12, FSF_BOLD, 0};
    FontAttr big{const_cast<STRPTR>("Vera Sans.font"), 24, FS_NORMAL, 0};
    TextFont *p = OpenDiskFont(&plain), *b = OpenDiskFont(&bold), *l = OpenDiskFont(&big);
    ASSERT_TRUE(p && b && l);
    EXPECT_NE(p, b);
    EXPECT_NE(p, l);
    EXPECT_EQ(b->tf_Style & FSF_BOLD, FSF_BOLD);
    EXPECT_EQ(l->tf_YSize, 24);
    EXPECT_GT(InkOf(l, 'H').bottom - InkOf(l, 'H').top, InkOf(p, 'H').bottom - InkOf(p, 'H').top);
    EXPECT_GE(InkOf(b, 'l').width, InkOf(p, 'l').width + 1);   // bold stems are wider
    // Asked for again after the bold and the large font were opened, the plain one must still be
    // the same object.
    EXPECT_EQ(OpenDiskFont(&plain), p);
    // tiny and large sizes open with every glyph inside the rows
    for (UWORD size : {1, 2, 3, 5, 9, 100}) {
        FontAttr ruler{const_cast<STRPTR>("PROGDIR:Fonts/QVRuler.font"), size, FS_NORMAL, 0};
        TextFont *tf = OpenDiskFont(&ruler);
        ASSERT_NE(tf, nullptr) << size;
        EXPECT_EQ(tf->tf_YSize, size);
        // For size 1 this leaves row 0 as the only possible baseline.
        EXPECT_LT(tf->tf_Baseline, size);
        // Opening alone renders no glyphs, so this call is what gives the message check after the
        // loop something to cover.
        rt_FontGlyphs(tf);
        EXPECT_NE(tf->tf_CharLoc, nullptr) << size;
    }
    EXPECT_FALSE(Debug().Contains("outside the rows"));
    FontAttr huge{const_cast<STRPTR>("Vera Sans.font"), 5000, FS_NORMAL, 0};
    EXPECT_EQ(OpenDiskFont(&huge), nullptr);
}

TEST_F(Diskfont, FilesThatAreNoFontsAreRefused) {
    const std::string dir = TmpDir() + "/fonts";
    std::filesystem::create_directories(dir);
    auto write = [&](const std::string &name, const std::string &bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    };
    write("Text.font", "this is a text file\n");
    // The single entry has its full 260 bytes, so the length checks pass and only the id, 0x0F00
    // instead of 0x0F03, can refuse it. The explicit lengths here and below are needed because the
    // texts contain NUL bytes.
    write("Bitmap.font", std::string("\x0F\x00\x00\x01", 4) + std::string(260, 'x'));
    // Two bytes are fewer than the 4-byte header, although the id itself would be right.
    write("Short.font", std::string("\x0F\x03", 2));
    // ParseFontFile accepts this header with no entries, so the refusal has to come from the tag
    // file step.
    write("NoTags.font", std::string("\x0F\x03\x00\x00", 4));                      // and no .otag beside it
    write("BadTags.font", std::string("\x0F\x03\x00\x00", 4));
    // The identification value 0x10 matches the 16 bytes and a TAG_DONE pair follows, so ParseOTag
    // gets as far as its last test and fails on the empty engine name.
    write("BadTags.otag", std::string("\x80\x00\x10\x01\x00\x00\x00\x10\x00\x00\x00\x00\x00\x00\x00\x00", 16));   // no engine
    write("Junk.font", std::string("\x0F\x03\x00\x00", 4));
    {
        std::ifstream in(SysDir() + "/Fonts/Vera Sans.otag", std::ios::binary);
        std::string otag((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Guards the test itself: if the file could not be read, an empty Junk.otag would be
        // refused for the wrong reason.
        ASSERT_GT(otag.size(), 40u);
        write("Junk.otag", otag.substr(0, otag.size() - 3));   // OT_FileIdent no longer matches the size
    }
    char platformDir[512];
    // The fonts were written through a host path, while rt_OpenFontInDir is given platform
    // directory names.
    ASSERT_TRUE(rt_PlatformPath(dir.c_str(), platformDir, sizeof platformDir));
    for (const char *name : {"Text.font", "Bitmap.font", "Short.font", "NoTags.font", "BadTags.font", "Junk.font",
                             "Missing.font"}) {
        FontAttr ta{const_cast<STRPTR>(name), 12, FS_NORMAL, 0};
        EXPECT_EQ(rt_OpenFontInDir(platformDir, &ta), nullptr) << name;
    }
    FontAttr none{nullptr, 12, 0, 0};
    EXPECT_EQ(OpenDiskFont(&none), nullptr);
    EXPECT_EQ(OpenDiskFont(nullptr), nullptr);
}

TEST_F(Diskfont, ListsOfFonts) {
    std::vector<char> buf(64 * 1024);
    ASSERT_EQ(AvailFonts(buf.data(), LONG(buf.size()), AFF_DISK), 0);
    auto *head = reinterpret_cast<AvailFontsHeader *>(buf.data());
    auto *af = reinterpret_cast<struct AvailFonts *>(head + 1);
    int veraSizes = 0;
    for (int i = 0; i < head->afh_NumEntries; ++i)
        if (std::string(af[i].af_Attr.ta_Name) == "Vera Sans.font") {
            EXPECT_EQ(af[i].af_Type, AFF_DISK);
            ++veraSizes;
        }
    // The file lists the sizes 8, 10, 12, 14, 18 and 24, and AvailFonts makes one item of each.
    EXPECT_EQ(veraSizes, 6);
    // With too small a buffer the result is the positive number of bytes missing, so it must not
    // be taken for a failure code of zero or less.
    EXPECT_GT(AvailFonts(buf.data(), 16, AFF_DISK), 0);   // the bytes missing

    BPTR lock = Lock("FONTS:", SHARED_LOCK);
    ASSERT_NE(lock, BPTR(0));
    FontContentsHeader *fch = NewFontContents(lock, "Vera Sans Bold.font");
    ASSERT_NE(fch, nullptr);
    EXPECT_EQ(fch->fch_FileID, OFCH_ID);
    ASSERT_EQ(fch->fch_NumEntries, 6);
    auto *fc = reinterpret_cast<FontContents *>(fch + 1);
    // Here the name is the entry's own "Name/size", unlike the file name that AvailFonts reports.
    EXPECT_STREQ(fc[0].fc_FileName, "Vera Sans Bold/8");
    EXPECT_EQ(fc[5].fc_YSize, 24);
    DisposeFontContents(fch);
    // This name has no separator and passes the name check; a tag file does not start with the
    // outline id, so ParseFontFile refuses it.
    EXPECT_EQ(NewFontContents(lock, "Vera Sans Bold.otag"), nullptr);
    // The slash alone refuses this one, before the disk is looked at.
    EXPECT_EQ(NewFontContents(lock, "../etc/passwd"), nullptr);
    UnLock(lock);
}

// Through graphics: OpenFont finds opened disk fonts and reaches topaz; Text draws them on the baseline.
TEST_F(Diskfont, GraphicsOpensAndDrawsTheFonts) {
    FontAttr scr{const_cast<STRPTR>("QVScrFont.font"), 13, FS_NORMAL, FPF_DISKFONT | FPF_DESIGNED};
    EXPECT_EQ(OpenFont(&scr), nullptr);                  // not yet opened from disk
    TextFont *tf = rt_OpenFontInDir("PROGDIR:Fonts/", &scr);
    ASSERT_NE(tf, nullptr);
    EXPECT_EQ(OpenFont(&scr), tf);                       // a screen's font attribute now finds it
    FontAttr topaz{const_cast<STRPTR>("topaz.font"), 8, FS_NORMAL, FPF_ROMFONT};
    TextFont *tp = OpenFont(&topaz);
    ASSERT_NE(tp, nullptr);
    // Both ways of opening must give one shared topaz. Each open is counted, which is why tp is
    // closed twice at the end, as tf is.
    EXPECT_EQ(tp, OpenDiskFont(&topaz));
    EXPECT_EQ(rt::diskfont::TopazRenders(), 1);

    BitMap *bm = AllocBitMap(200, 20, 1, BMF_CLEAR, nullptr);
    ASSERT_NE(bm, nullptr);
    RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = bm;
    SetFont(&rp, tf);
    SetAPen(&rp, 1);
    // Text takes the pen's y as the baseline row. Row 15 of 20 leaves four rows below it for
    // descenders.
    Move(&rp, 2, 15);
    Text(&rp, "Hello", 5);
    const auto *space = static_cast<const WORD *>(tf->tf_CharSpace);
    int advance = 0;
    // The advance table starts at the font's first character, 32, so a character's index is its
    // code less 32.
    for (char c : std::string("Hello")) advance += space[c - 32];
    EXPECT_EQ(TextLength(&rp, "Hello", 5), advance);
    // Drawing moves the pen by the same advances that TextLength adds up.
    EXPECT_EQ(rp.cp_x, 2 + advance);
    // Both start values lie outside rows 0 to 19, so the first pixel found replaces them and a
    // blank bitmap fails the checks below.
    int top = 99, bottom = -1;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x)
            if (ReadPixel(&rp, x, y) == 1) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_EQ(bottom, 15);                            // "Hello" stands on the pen's row
    // Row 0 of the font lands at 15 less the baseline: with baseline 9 that is row 6, and the ink
    // of "l" starts its own top rows further down.
    EXPECT_EQ(top, 15 - tf->tf_Baseline + InkOf(tf, 'l').top);   // "l" is the tallest letter
    DeinitRastPort(&rp);
    FreeBitMap(bm);
    CloseFont(tp);
    CloseFont(tp);
    CloseFont(tf);
    CloseFont(tf);
}

// A font opens with its rows and baseline; each glyph is rendered once, when graphics first meets it (two
// tasks measuring at once included): a font never drawn with renders none.
TEST_F(Diskfont, GlyphsAreRenderedOnFirstUse) {
    FontAttr ruler{const_cast<STRPTR>("QVRuler.font"), 9, FS_NORMAL, FPF_DISKFONT | FPF_DESIGNED};
    FontAttr scr{const_cast<STRPTR>("QVScrFont.font"), 8, FS_NORMAL, FPF_DISKFONT | FPF_DESIGNED};
    RastPort first;
    InitRastPort(&first);   // the default font (topaz) is drawn with from here on
    DeinitRastPort(&first);
    // The counter is a running total, so the test compares differences. It is read after the
    // InitRastPort above so that work on the default font is not counted here.
    const long before = rt::diskfont::GlyphsRendered();
    TextFont *tf = rt_OpenFontInDir("PROGDIR:Fonts/", &ruler);
    TextFont *unused = rt_OpenFontInDir("PROGDIR:Fonts/", &scr);
    ASSERT_TRUE(tf && unused);
    EXPECT_EQ(tf->tf_YSize, 9);
    EXPECT_GT(tf->tf_Baseline, 0);
    // Opening two fonts must leave the total unchanged, although rows and baseline are already
    // known.
    EXPECT_EQ(rt::diskfont::GlyphsRendered(), before);
    auto entry = [](const TextFont *f, UBYTE c) { return static_cast<const ULONG *>(f->tf_CharLoc)[c - f->tf_LoChar]; };
    ASSERT_NE(tf->tf_CharLoc, nullptr);
    EXPECT_EQ(entry(tf, 'R'), RT_GLYPH_UNBUILT);

    WORD widths[2] = {0, 0};
    // Each thread has its own RastPort and writes its own element of widths; the font is the only
    // thing they share, and its glyph building is what is being tested.
    auto measure = [tf, &widths](int i) {
        RastPort rp;
        InitRastPort(&rp);
        SetFont(&rp, tf);
        widths[i] = TextLength(&rp, "Ruler 12", 8);
        DeinitRastPort(&rp);
    };
    std::thread other(measure, 1);
    measure(0);
    // The join must come before the reads below, or widths[1] could be read while the other thread
    // writes it.
    other.join();
    EXPECT_GT(widths[0], 20);
    EXPECT_EQ(widths[0], widths[1]);
    // Sixteen characters were measured, eight by each thread, but the total may grow by only
    // eight.
    EXPECT_EQ(rt::diskfont::GlyphsRendered(), before + 8);   // R u l e r, the space, 1 and 2: once each
    EXPECT_NE(entry(tf, 'R'), RT_GLYPH_UNBUILT);
    EXPECT_EQ(entry(tf, 'x'), RT_GLYPH_UNBUILT);
    // The counter is an int because a UBYTE would wrap from 255 to 0 and the loop would not end.
    for (int c = ' '; c <= 255; ++c) EXPECT_EQ(entry(unused, UBYTE(c)), RT_GLYPH_UNBUILT) << c;

    // the same widths as when the whole font is rendered at once
    const auto *space = static_cast<const WORD *>(tf->tf_CharSpace);
    WORD sum = 0;
    // Builds the remaining glyphs. The space pointer was taken before this call and is used after
    // it, so the advance table has to stay in place.
    rt_FontGlyphs(tf);
    for (char c : std::string("Ruler 12")) sum = WORD(sum + space[UBYTE(c) - 32]);
    EXPECT_EQ(sum, widths[0]);
    EXPECT_GT(tf->tf_XSize, 0);
    CloseFont(unused);
    CloseFont(tf);
}

// What mkfontfiles wrote for the program's fonts.
TEST_F(Diskfont, TagFilesOfTheSysroot) {
    auto read = [](const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // A space of 0 means that the width is not checked for that row. For Vera Sans, 651 × 8192 /
    // 2048 = 2604.
    const struct { std::string dir, name, file; unsigned space; std::vector<unsigned> sizes; } table[] = {
        {SysDir() + "/Fonts", "Vera Sans", "Vera.ttf", 2604, {8, 10, 12, 14, 18, 24}},   // 651/2048 em x 8192
        {SysDir() + "/Fonts", "Vera Serif Bold", "VeraSeBd.ttf", 0, {8, 10, 12, 14, 18, 24}},
        {SysDir() + "/Fonts", "Vera Sans Mono Bold Italic", "VeraMoBI.ttf", 0, {8, 10, 12, 14, 18, 24}},
        {SysDir() + "/Fonts", "DejaVu Sans Condensed Bold Italic", "DejaVuSansCondensed-BoldOblique.ttf", 0, {8, 10, 12, 14, 18, 24}},
        {ProgDir() + "/Fonts", "QVScrFont", "DejaVuSans.ttf", 0, {8, 13}},
        {ProgDir() + "/Fonts", "QVRuler", "DejaVuSansCondensed.ttf", 0, {5, 9}},
    };
    for (const auto &t : table) {
        SCOPED_TRACE(t.name);
        const auto font = read(t.dir + "/" + t.name + ".font"), otag = read(t.dir + "/" + t.name + ".otag");
        rt::diskfont::FontFile ff;
        ASSERT_TRUE(rt::diskfont::ParseFontFile(font.data(), font.size(), ff));
        ASSERT_EQ(ff.entries.size(), t.sizes.size());
        EXPECT_EQ(ff.entries[0].name, t.name + "/" + std::to_string(t.sizes[0]));
        rt::diskfont::OTag ot;
        ASSERT_TRUE(rt::diskfont::ParseOTag(otag.data(), otag.size(), ot));
        EXPECT_EQ(ot.engine, "ftengine");
        // Only the file name is compared, since the absolute directory depends on where the tests
        // run.
        EXPECT_EQ(std::filesystem::path(ot.fontFile).filename(), t.file);
        EXPECT_TRUE(std::filesystem::path(ot.fontFile).is_absolute());
        EXPECT_EQ(ot.sizes, t.sizes);
        if (t.space) {
            EXPECT_EQ(ot.spaceWidth, t.space);
        }
        // The flag must be set for the names containing "Mono" and clear for the others.
        EXPECT_EQ(ot.fixed, t.name.find("Mono") != std::string::npos);
    }
}

// A sysroot without any font files: topaz still opens, rendered once on first use.
class DiskfontNoFiles : public rt_test::SysrootFixture {
    void PrepareSysroot() override {
        for (const std::string &d : {SysDir() + "/Fonts", ProgDir() + "/Fonts"}) {
            // Plain remove takes away a link itself or an empty directory and throws on one that
            // still has files, so fonts behind a link are left alone.
            std::filesystem::remove(d);
            std::filesystem::create_directory(d);
        }
    }
};

TEST_F(DiskfontNoFiles, Topaz8OpensWithoutAnyFontFile) {
    // Has to be checked before any font is opened, since the first use of topaz raises the count.
    EXPECT_EQ(rt::diskfont::TopazRenders(), 0);   // nothing rendered at boot
    FontAttr vera{const_cast<STRPTR>("Vera Sans.font"), 12, 0, 0};
    EXPECT_EQ(OpenDiskFont(&vera), nullptr);       // the sysroot really has no font files
    FontAttr ta{const_cast<STRPTR>("topaz.font"), 8, FS_NORMAL, FPF_ROMFONT | FPF_DESIGNED};
    TextFont *tf = OpenDiskFont(&ta);
    ASSERT_NE(tf, nullptr);
    EXPECT_EQ(tf->tf_YSize, 8);
    EXPECT_TRUE(tf->tf_Flags & FPF_ROMFONT);
    EXPECT_FALSE(tf->tf_Flags & FPF_PROPORTIONAL);
    rt_FontGlyphs(tf);
    // Read after rt_FontGlyphs, so a null table means that the font has none and not that it is
    // still to be built.
    EXPECT_EQ(tf->tf_CharSpace, nullptr);          // a fixed font: one cell per glyph
    EXPECT_GT(tf->tf_XSize, 2);
    EXPECT_GE(InkOf(tf, 'A').top, 0);
    EXPECT_EQ(InkOf(tf, 'A').bottom, tf->tf_Baseline);
    FontAttr upper{const_cast<STRPTR>("TOPAZ.font"), 8, FS_NORMAL, 0};
    // Neither the capitals in the name nor the null directory may lead to a second topaz.
    EXPECT_EQ(rt_OpenFontInDir(nullptr, &upper), tf);
    // Still one rendering after two opens and all the measuring above.
    EXPECT_EQ(rt::diskfont::TopazRenders(), 1);
}

} // namespace
