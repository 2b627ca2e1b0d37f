// The font substitution page: its errors and warning, accepting new and edited entries, the presets of
// command 318, and an import's "Define font" that maps the name through the page.
#include "dlg_fixture.h"

#include "app/bases.h"
#include "glyphforge/glyphforge.h"

#include "app/cmd.h"
#include "app/dispatch.h"
#include "fileio/docfonts.h"
#include "prefs/fontmap.h"
#include "prefs/rtfpage.h"

#include "plat/utility.h"

using namespace pfd_test;

namespace {

const char kUse[] = "  press 2 3\n";   // Use: this document only
// ids: the list 3, the actions 4 (New 0, Accept 1, Delete 2), the RTF name 5, the font 6, Select... 7

class RtfPage : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        GlyphForgeBase = OpenLibrary(GLYPHFORGE_NAME, 39);   // fonts are tried before they are taken
        ASSERT_NE(GlyphForgeBase, nullptr);
    }
    void TearDown() override {
        fmap_SetNodeSeam(nullptr);
        if (GlyphForgeBase) CloseLibrary(GlyphForgeBase);
        GlyphForgeBase = nullptr;
        DialogFixture::TearDown();
    }
    struct PrefList &List() { return ad_->ad_Prefs.dp_RTFFontPrefs; }
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (struct MinNode *n = List().pl_List.mlh_Head; n && n->mln_Succ; n = n->mln_Succ) {
            auto *e = reinterpret_cast<const struct RTFFontEntry *>(reinterpret_cast<struct Node *>(n)->ln_Name);
            out.push_back(std::string(e->rf_RTFName) + "=" + e->rf_Font.fn_Name);
        }
        return out;
    }
    void Put(const char *rtf, const char *font) {
        struct Node *n = AllocNode(prf_NewNodeSize(&List(), sizeof(struct RTFFontEntry)));
        ASSERT_NE(n, nullptr);
        auto *e = reinterpret_cast<struct RTFFontEntry *>(n->ln_Name);
        std::strcpy(e->rf_RTFName, rtf);
        std::strcpy(e->rf_Font.fn_Name, font);
        std::strcpy(e->rf_Font.fn_Path, "FONTS:");
        AddTail(reinterpret_cast<struct List *>(&List().pl_List), n);
        List().pl_Count++;
    }
    // Command 318 with a preset (or none), one scripted answer for the dialog and the answers after it.
    WORD Run318(const struct FontMapPreset *preset, const std::string &steps, const std::string &after = "") {
        Script("answer modal \"\"\n" + steps + after);
        return pfd_DoPrefs(&wc_, CMD_FONTMAPPREFS, IPTR(preset));
    }
    static std::string Font(const std::string &name) { return "answer font \"\"\n  font \"" + name + "\" 12\n"; }
    static std::string Message() { return "answer message \"\"\n  dump\n  button 0\n"; }
};

// Select... takes the font and accepts; the errors refuse the entry and say why, the warning stores it.
TEST_F(RtfPage, ErrorsAndTheWarning) {
    Put("Arial", "Vera Sans.font");
    const struct {
        const char *what, *rtf, *font;   // font "" : none chosen (Accept)
        const char *text;                // "" : nothing shown
        std::vector<std::string> rows;
    } cases[] = {
        {"taken in another case", "arial", "Vera Serif", "RTF Font already assigned.", {"Arial=Vera Sans.font"}},
        {"no RTF name", "", "Vera Serif", "RTF Font is not defined.", {"Arial=Vera Sans.font"}},
        {"no font", "Times", "", "Scribora font is not defined.", {"Arial=Vera Sans.font"}},
        // an error and the warning: the error is what the user is told
        {"taken, and its font too", "ARIAL", "Vera Sans", "RTF Font already assigned.", {"Arial=Vera Sans.font"}},
        {"a font used twice", "Helvetica", "Vera Sans", "Warning! This Scribora font is already assigned.",
         {"Arial=Vera Sans.font", "Helvetica=Vera Sans.font"}},
        {"a new mapping", "Times", "Vera Serif", "",
         {"Arial=Vera Sans.font", "Helvetica=Vera Sans.font", "Times=Vera Serif.font"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Debug().Clear();
        std::string steps = std::string("  set 5 \"") + c.rtf + "\"\n";
        std::string after;
        if (*c.font) {
            steps += "  press 7 0\n";
            after = Font(c.font);
        } else {
            steps += "  press 4 1\n";
        }
        if (*c.text) after += Message();
        EXPECT_EQ(Run318(nullptr, steps + kUse, after), 3);
        if (*c.text) EXPECT_TRUE(Debug().Contains(c.text));
        else EXPECT_FALSE(Debug().Contains("[REQ] message"));
        if (std::string(c.text).rfind("Warning!", 0) != 0) {
            EXPECT_FALSE(Debug().Contains("Warning!"));
        }
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_TRUE(prf_IsListSane(&List()));
    }
}

// An edited entry keeps its own name; Return stores it (and, as the last field's Return, presses Save);
// Accept stores and clears the fields; Delete removes the entry.
TEST_F(RtfPage, EditingAndDeleting) {
    Put("Arial", "Vera Sans.font");
    Put("Times", "Vera Serif.font");
    EXPECT_EQ(Run318(nullptr, "  click 3 0\n  expect 5 text \"Arial\"\n  expect 6 text \"Vera Sans.font\"\n"
                              "  set 5 \"ARIAL\"\n  return\n"),
              PFD_SAVE);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"ARIAL=Vera Sans.font", "Times=Vera Serif.font"}));
    EXPECT_EQ(Run318(nullptr, "  click 3 1\n  set 5 \"Times New Roman\"\n  press 4 1\n  expect 3 value -1\n"
                              "  expect 5 text \"\"\n  expect 6 text \"\"\n  click 3 0\n  press 4 2\n  expect 3 rows 1\n" +
                                  std::string(kUse)),
              3);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Times New Roman=Vera Serif.font"}));
    EXPECT_EQ(List().pl_Count, 1);
    // Cancel puts the list back
    EXPECT_EQ(Run318(nullptr, "  click 3 0\n  press 4 2\n  press cancel\n"), -1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Times New Roman=Vera Serif.font"}));
}

// The presets: an RTF name (at most 47 characters, read only up to its end) or a font; the list is not
// searched for them. No memory for a new node says so and stores nothing.
TEST_F(RtfPage, PresetsAndMemory) {
    Put("Times New Roman", "Vera Serif.font");
    // a name in a block of 8 bytes: copying 48 would read past it
    const std::string longName(60, 'r');
    char *tail = static_cast<char *>(AllocVec(8, MEMF_CLEAR));
    std::strcpy(tail, "Times");
    struct FontMapPreset byName = {FMAP_PRESET_RTFNAME, tail};
    EXPECT_EQ(Run318(&byName, "  expect 5 text \"Times\"\n  expect 3 value -1\n  expect 6 text \"\"\n" + std::string(kUse)), 3);
    FreeVec(tail);
    struct FontMapPreset byLong = {FMAP_PRESET_RTFNAME, const_cast<char *>(longName.c_str())};
    EXPECT_EQ(Run318(&byLong, "  expect 5 text \"" + std::string(47, 'r') + "\"\n" + std::string(kUse)), 3);
    struct FontName f = {};
    std::strcpy(f.fn_Name, "Vera Serif.font");
    std::strcpy(f.fn_Path, "FONTS:");
    struct FontMapPreset byFont = {FMAP_PRESET_FONT, &f};
    fmap_SetNodeSeam([](ULONG) -> struct Node * { return nullptr; });
    Debug().Clear();
    EXPECT_EQ(Run318(&byFont, "  expect 6 text \"Vera Serif.font\"\n  set 5 \"Georgia\"\n  press 4 1\n" + std::string(kUse),
                     Message() /* the warning */ + Message()),
              3);
    EXPECT_TRUE(Debug().Contains("Not enough memory."));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Times New Roman=Vera Serif.font"}));
}

// An import meets an unmapped name: "Define font" runs command 318 with the name, the page maps it, and the
// import's loop then finds the new mapping.
TEST_F(RtfPage, DefineFontMapsTheName) {
    ad_->ad_CmdHook.h_Entry = rt_HookEntry;
    ad_->ad_CmdHook.h_SubEntry = cmd_Dispatch;
    NewList(&ad_->DeferredCmdQueue);
    ASSERT_TRUE(ctf_InitDefaultSans(&wc_));
    Script("answer message \"\"\n  button 0\n"     // the general question: Define font
           "answer message \"\"\n  button 0\n"     // about Garamond: Define font
           "answer modal \"\"\n  expect 5 text \"Garamond\"\n  press 7 0\n  expect 3 rows 1\n" + std::string(kUse) +
           Font("Vera Serif"));
    WORD mode = FMAP_UNDECIDED;
    const UWORD id = ac_ResolveFont(&wc_, reinterpret_cast<CONST_STRPTR>("Garamond"), &mode, 0);
    EXPECT_EQ(mode, FMAP_ASK);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Garamond=Vera Serif.font"}));
    ASSERT_NE(id, 0);
    ASSERT_NE(id, FMAP_CANCEL);
    EXPECT_EQ(ctf_FindFont(ad_.get(), reinterpret_cast<CONST_STRPTR>("Vera Serif.font")), id);
    // the next import finds it without asking
    mode = FMAP_UNDECIDED;
    EXPECT_EQ(ac_ResolveFont(&wc_, reinterpret_cast<CONST_STRPTR>("GARAMOND"), &mode, 0), id);
}

} // namespace
