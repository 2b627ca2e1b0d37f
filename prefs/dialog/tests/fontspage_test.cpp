// The Fonts page: the fonts it refuses, adding, moving and deleting, and the listed fonts reaching the
// document's font table on confirm.
#include "dlg_fixture.h"

#include "app/bases.h"
#include "glyphforge/glyphforge.h"

#include "app/dispatch.h"
#include "prefs/fontspage.h"

#include <algorithm>
#include <fstream>

using namespace pfd_test;

namespace {

const char kUse[] = "  press 2 3\n";   // Use: this document only
const WORD kFontsPage = 4;

class FontsPage : public DialogFixture {
protected:
    // a font the requester offers whose file is no outline font
    void PrepareSysroot() override {
        DialogFixture::PrepareSysroot();
        std::ofstream(OwnFontsDrawer() + "/Broken.font") << "not a font";
    }
    void SetUp() override {
        DialogFixture::SetUp();
        GlyphForgeBase = OpenLibrary(GLYPHFORGE_NAME, 39);   // fonts are tried before they are taken
        ASSERT_NE(GlyphForgeBase, nullptr);
        std::strcpy(ad_->ad_Prefs.dp_TypePrefs.tp_Font.fn_Name, "Vera Serif.font");
    }
    void TearDown() override {
        fntp_SetNodeSeam(nullptr);
        if (GlyphForgeBase) CloseLibrary(GlyphForgeBase);
        GlyphForgeBase = nullptr;
        DialogFixture::TearDown();
    }
    struct PrefList &List() { return ad_->ad_Prefs.dp_FontPrefs; }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (struct MinNode *n = List().pl_List.mlh_Head; n && n->mln_Succ; n = n->mln_Succ)
            out.push_back(reinterpret_cast<const struct FontName *>(reinterpret_cast<struct Node *>(n)->ln_Name)->fn_Name);
        return out;
    }
    void Put(const char *name) {
        struct Node *n = AllocNode(prf_NewNodeSize(&List(), sizeof(struct FontName)));
        ASSERT_NE(n, nullptr);
        auto *f = reinterpret_cast<struct FontName *>(n->ln_Name);
        std::strcpy(f->fn_Name, name);
        std::strcpy(f->fn_Path, "FONTS:");
        AddTail(reinterpret_cast<struct List *>(&List().pl_List), n);
        List().pl_Count++;
    }
    WORD RunFonts(const std::string &steps, const std::string &after = "") {
        g_look = [](struct TabbedPages *tp) { tp->tpg_Current = kFontsPage; };
        Script("answer modal \"\"\n" + steps + after);
        return pfd_DoPrefs(&wc_, CMD_PREFERENCES, 0);
    }
    static std::string Font(const std::string &name) { return "answer font \"\"\n  font \"" + name + "\" 12\n"; }
    static std::string Message() { return "answer message \"\"\n  dump\n  button 0\n"; }
    std::vector<std::string> DocFonts() {
        std::vector<std::string> out;
        auto *f = reinterpret_cast<const struct FontName *>(ad_->ad_DocFonts.Data);
        for (ULONG i = 0; f && i < ad_->ad_DocFonts.DataLength / sizeof(struct FontName); i++) out.push_back(f[i].fn_Name);
        return out;
    }
};

// What Add... refuses, with the message it shows; the list stays as it was.
TEST_F(FontsPage, RefusedFonts) {
    const struct {
        const char *font;
        bool listed;
        const char *text;
    } cases[] = {
        {"VERA SANS", false, "Vera Sans.font is already automatically preloaded."},
        {"Vera Serif", false, "This font is already preloaded since it is your default font."},   // empty list
        {"Vera Serif", true, "This font is already preloaded since it is your default font."},
        {"Broken", true, "This is not a valid font."},
        {"Vera Sans Mono", true, "This font is already in preload list."},   // listed in another case
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.font);
        prf_FreePrefList(&List());
        if (c.listed) Put("VERA SANS MONO.font");
        const std::vector<std::string> before = Names();
        Debug().Clear();
        EXPECT_EQ(RunFonts("  press 4 0\n" + std::string(kUse), Font(c.font) + Message()), 3);
        EXPECT_TRUE(Debug().Contains(c.text));
        EXPECT_EQ(Names(), before);
    }
}

// A chosen font is appended and selected; a cancelled choice changes nothing; no memory says so.
TEST_F(FontsPage, AddingAFont) {
    Put("Vera Sans Mono.font");
    Debug().Clear();
    EXPECT_EQ(RunFonts("  expect 5 disabled\n  press 4 0\n  press 4 0\n  expect 3 value 1\n  expect 6 text \"2\"\n"
                       "  expect 5 enabled\n" + std::string(kUse),
                       "answer font \"\"\n  cancel\n" + Font("Vera Sans Bold")),
              3);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Vera Sans Mono.font", "Vera Sans Bold.font"}));
    EXPECT_EQ(List().pl_Count, 2);
    EXPECT_TRUE(prf_IsListSane(&List()));
    // confirmed: the listed fonts are in the document's font table
    for (const char *n : {"Vera Sans Mono.font", "Vera Sans Bold.font"})
        EXPECT_NE(std::find(DocFonts().begin(), DocFonts().end(), n), DocFonts().end()) << n;

    fntp_SetNodeSeam([](ULONG) -> struct Node * { return nullptr; });
    Debug().Clear();
    EXPECT_EQ(RunFonts("  press 4 0\n" + std::string(kUse), Font("Vera Sans Italic") + Message()), 3);
    EXPECT_TRUE(Debug().Contains("Not enough memory."));
    EXPECT_EQ(List().pl_Count, 2);
}

// The slider moves the selected font; its last position is the end of the list, the preload order.
TEST_F(FontsPage, MovingAFont) {
    for (const char *n : {"A.font", "B.font", "C.font"}) Put(n);
    EXPECT_EQ(RunFonts("  click 3 0\n  slide 5 2\n  expect 6 text \"3\"\n  expect 3 value 2\n  click 3 1\n  slide 5 0\n" +
                       std::string(kUse)),
              3);
    EXPECT_EQ(Names(), (std::vector<std::string>{"C.font", "B.font", "A.font"}));
    EXPECT_TRUE(prf_IsListSane(&List()));
}

// After Delete nothing is selected: Delete and the position are ghosted. Cancel puts the list back.
TEST_F(FontsPage, DeleteAndCancel) {
    for (const char *n : {"A.font", "B.font", "C.font"}) Put(n);
    Debug().Clear();
    EXPECT_EQ(RunFonts("  click 3 1\n  press 4 1\n  expect 3 value -1\n  expect 3 rows 2\n  expect 5 disabled\n  dump\n" +
                       std::string(kUse)),
              3);
    EXPECT_NE(DumpOf(4).find("-\"Delete\""), std::string::npos) << DumpOf(4);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A.font", "C.font"}));
    EXPECT_EQ(RunFonts("  click 3 0\n  press 4 1\n  press cancel\n"), -1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A.font", "C.font"}));
}

} // namespace
