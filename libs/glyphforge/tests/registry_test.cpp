// The library frame, typefaces, shared size instances, key words and driver plug-ins.
#include "gf_test.h"

#include <cstdio>

struct Library *GlyphForgeBase = nullptr;

namespace gf_test {
namespace {

constexpr const char *kLong31 = "SYS:TestFonts/ABCDEFGHIJKLMNOPQRSTUVWXYZ.font";    // file part 31 characters
constexpr const char *kLong32 = "SYS:TestFonts/ABCDEFGHIJKLMNOPQRSTUVWXYZA.font";   // 32

class Registry : public GlyphForgeTest {
protected:
    void PrepareFonts() override {
        WriteSquareFont(FontDir(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        WriteSquareFont(FontDir(), "ABCDEFGHIJKLMNOPQRSTUVWXYZA");
    }
};

TEST_F(Registry, OpensByNameWithItsVersion) {
    EXPECT_EQ(GlyphForgeBase->lib_Version, GLYPHFORGE_VERSION);
    EXPECT_STREQ(GlyphForgeBase->lib_Node.ln_Name, "glyphforge.library");
    EXPECT_EQ(OpenLibrary(GLYPHFORGE_NAME, 41), nullptr);
}

TEST_F(Registry, FileNamesThatDifferInDirectoryOrCaseShareATypeface) {
    struct SizedFont *a = Open(kSquare);
    ASSERT_NE(a, nullptr);
    // no such directory: the typeface is found by its key before any file is opened
    struct SizedFont *b = Open("Work:Elsewhere/square.FONT", 100);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->sf_Typeface, b->sf_Typeface);
    EXPECT_STREQ(a->sf_Typeface->ty_Key, "SQUARE.FONT");
    EXPECT_EQ(a->sf_Typeface->ty_OpenCount, 2);
    EXPECT_EQ(Typefaces(), 1);
    CloseSizedFont(a);
    EXPECT_EQ(FontCharWidth(b, 'x'), 50);   // still usable
    CloseSizedFont(b);
    EXPECT_EQ(Typefaces(), 0);
}

TEST_F(Registry, KeyOf32CharactersIsRefused) {
    struct SizedFont *ok = Open(kLong31);
    ASSERT_NE(ok, nullptr);
    CloseSizedFont(ok);
    EXPECT_EQ(Open(kLong32), nullptr);
    EXPECT_EQ(Typefaces(), 0);
}

TEST_F(Registry, InstancesAreSharedOnlyForTheSameKey) {
    struct SizedFont *first = Open(kSquare, 120, 100, 0);
    ASSERT_NE(first, nullptr);
    struct Case {
        const char *what;
        WORD size, width, angle, slant;
        struct OutputSpec spec;
        bool same;
    } cases[] = {
        {"same arguments", 120, 100, 0, 0, kScreen, true},
        {"slant (engine fonts ignore it)", 120, 100, 0, 15, kScreen, true},
        {"angle", 120, 100, 90, 0, kScreen, false},
        {"size", 140, 100, 0, 0, kScreen, false},
        {"width", 120, 50, 0, 0, kScreen, false},
        {"resolution", 120, 100, 0, 0, {3000, 3000}, false},
        // the same kx and ky as the first, from another width and resolution: advances differ, so no sharing
        {"width and resolution giving the same key words", 120, 50, 0, 0, {1440, 720}, false},
    };
    for (const Case &c : cases) {
        struct SizedFont *sf = Open(kSquare, c.size, c.width, c.angle, c.spec, c.slant);
        ASSERT_NE(sf, nullptr) << c.what;
        EXPECT_EQ(sf == first, c.same) << c.what;
        CloseSizedFont(sf);
    }
    EXPECT_EQ(first->sf_OpenCount, 1);
    EXPECT_EQ(first->sf_Typeface->ty_OpenCount, 1);
    // the last two differ only in width: each instance keeps its own advances
    struct SizedFont *half = Open(kSquare, 120, 50, 0, {1440, 720});
    EXPECT_EQ(FontCharWidth(half, 'x'), 30);
    EXPECT_EQ(FontCharWidth(first, 'x'), 60);
    CloseSizedFont(half);
    CloseSizedFont(first);
    EXPECT_EQ(Typefaces(), 0);
}

TEST_F(Registry, SharedInstanceLivesUntilItsLastClose) {
    struct SizedFont *a = Open(kSquare);
    struct SizedFont *b = Open(kSquare);
    ASSERT_EQ(a, b);
    EXPECT_EQ(a->sf_OpenCount, 2);
    CloseSizedFont(a);
    EXPECT_EQ(FontCharWidth(b, 'A'), 60);
    CloseSizedFont(b);
    EXPECT_EQ(Typefaces(), 0);
    CloseSizedFont(nullptr);   // harmless
}

TEST_F(Registry, EngineKeyWordsCarryTheEffectiveResolutions) {
    struct Case {
        struct OutputSpec spec;
        WORD width;
        LONG k0, k2, k3;
    } cases[] = {
        {{720, 720}, 100, 72, (72 << 16) | 72, 72},
        {{720, 720}, 50, 36, (36 << 16) | 72, 72},
        {{3000, 3000}, 100, 300, (300 << 16) | 300, 300},
        {{724, 726}, 100, 72, (72 << 16) | 73, 73},   // rounded to whole dots per inch
    };
    for (const Case &c : cases) {
        struct SizedFont *sf = Open(kSquare, 120, c.width, 0, c.spec);
        ASSERT_NE(sf, nullptr);
        EXPECT_EQ(sf->sf_Keys[0], c.k0);
        EXPECT_EQ(sf->sf_Keys[1], 0);
        EXPECT_EQ(sf->sf_Keys[2], c.k2);
        EXPECT_EQ(sf->sf_Keys[3], c.k3);
        EXPECT_EQ(sf->sf_Spec.os_XRes, c.spec.os_XRes);
        CloseSizedFont(sf);
    }
}

TEST_F(Registry, DriverIsRegisteredOnceAndDescribesItsFonts) {
    struct FontDriverNode *d = AddFontDriver("PROGDIR:Libs/gftestdriver");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(AddFontDriver("PROGDIR:Libs/gftestdriver"), d);
    EXPECT_STREQ(d->fd_Node.ln_Name, "PROGDIR:Libs/gftestdriver");

    // the driver claims ".gtd" paths; others still go to the engine
    struct SizedFont *sf = Open("Fonts:Any/Roman.gtd", 120);
    ASSERT_NE(sf, nullptr);
    struct Library *td = OpenLibrary(GF_TESTDRIVER_NAME, 0);
    ASSERT_NE(td, nullptr);
    EXPECT_EQ(TD_OpenFonts(td), 1);
    EXPECT_EQ(sf->sf_Typeface->ty_FontInfo->fi_Owner, td);
    EXPECT_STREQ(GetFontInfoMember(sf, 0), GF_TESTDRIVER_TEXT "0");
    EXPECT_STREQ(GetFontInfoMember(sf, 6), GF_TESTDRIVER_TEXT "6");
    EXPECT_STREQ(GetFontInfoMember(sf, GF_INFO_PSNAME), GF_TESTDRIVER_PSNAME);
    EXPECT_EQ(GetFontInfoMember(sf, 7), nullptr);
    EXPECT_EQ(FontUnderlinePos(sf), 120 * GF_TESTDRIVER_ULPOS / 1000);
    // driver fonts have no glyphs and no widths here
    EXPECT_EQ(FontCharWidth(sf, 'A'), 0);
    EXPECT_EQ(FontTextWidth(sf, "ABC", 3, 0), 0);
    EXPECT_EQ(FontTextWidth(sf, "ABC", 3, 5), 15);
    // driver key words: MD(128, size, res, cos, width; 28125, 2048, 100) and the slant/sine terms
    EXPECT_EQ(sf->sf_Keys[0], 393);
    EXPECT_EQ(sf->sf_Keys[1], 0);
    EXPECT_EQ(sf->sf_Keys[2], 0);
    EXPECT_EQ(sf->sf_Keys[3], 393);
    struct SizedFont *slanted = Open("Fonts:Any/Roman.gtd", 120, 100, 0, kScreen, 10);
    EXPECT_NE(slanted, sf);   // the slant counts for driver fonts
    EXPECT_EQ(slanted->sf_Keys[1], 393);
    CloseSizedFont(slanted);

    const LONG asked = TD_Attempts(td);
    struct SizedFont *engine = Open(kSquare);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->sf_Typeface->ty_FontInfo->fi_Owner, GF_OWNER_ENGINE);
    EXPECT_EQ(TD_Attempts(td) - asked, 1);   // registered twice, asked once
    CloseSizedFont(engine);
    CloseSizedFont(sf);
    EXPECT_EQ(TD_OpenFonts(td), 0);
    EXPECT_EQ(td->lib_OpenCnt, 1);   // only ours: glyphforge closed the driver with its last font
    CloseLibrary(td);
}

TEST_F(Registry, DriversAreAskedInOrderPastManyThatDoNotOpen) {
    char path[64];
    for (int i = 0; i < 19; ++i) {   // more than one batch of the list walk, ending inside the third
        std::snprintf(path, sizeof path, "PROGDIR:Libs/nosuchdriver%d", i);
        ASSERT_NE(AddFontDriver(path), nullptr);
    }
    ASSERT_NE(AddFontDriver("PROGDIR:Libs/gftestdriver"), nullptr);
    struct SizedFont *sf = Open("Fonts:Any/Roman.gtd", 120);
    ASSERT_NE(sf, nullptr);
    EXPECT_STREQ(GetFontInfoMember(sf, GF_INFO_PSNAME), GF_TESTDRIVER_PSNAME);
    CloseSizedFont(sf);
    struct SizedFont *engine = Open(kSquare);   // asked of every driver, then the engine
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->sf_Typeface->ty_FontInfo->fi_Owner, GF_OWNER_ENGINE);
    CloseSizedFont(engine);
}

TEST_F(Registry, ProgramDriverClaimsNothing) {
    ASSERT_NE(AddFontDriver("PROGDIR:Libs/glyphfeeder"), nullptr);
    struct SizedFont *sf = Open(kSquare);
    ASSERT_NE(sf, nullptr);
    EXPECT_EQ(sf->sf_Typeface->ty_FontInfo->fi_Owner, GF_OWNER_ENGINE);
    struct Library *feeder = OpenLibrary("glyphfeeder.library", 0);
    ASSERT_NE(feeder, nullptr);
    EXPECT_EQ(feeder->lib_OpenCnt, 1);   // tried and closed again
    CloseLibrary(feeder);
    CloseSizedFont(sf);
}

TEST_F(Registry, ExpungeWaitsForTheLastClose) {
    ASSERT_NE(AddFontDriver("PROGDIR:Libs/gftestdriver"), nullptr);
    RemLibrary(GlyphForgeBase);   // refused while open
    Forbid();
    EXPECT_NE(FindName(&SysBase->LibList, GLYPHFORGE_NAME), nullptr);
    Permit();
    struct SizedFont *sf = Open(kSquare);
    EXPECT_NE(sf, nullptr) << "still working";
    CloseSizedFont(sf);
    CloseLibrary(GlyphForgeBase);   // the delayed expunge runs now
    GlyphForgeBase = nullptr;
    Forbid();
    EXPECT_EQ(FindName(&SysBase->LibList, GLYPHFORGE_NAME), nullptr);
    Permit();
    GlyphForgeBase = OpenLibrary(GLYPHFORGE_NAME, 39);   // a fresh load: no drivers any more
    ASSERT_NE(GlyphForgeBase, nullptr);
    EXPECT_TRUE(IsListEmpty(&Base()->gfb_Drivers));
}

} // namespace
} // namespace gf_test
