// The Colors page: selecting, the sliders, names, Undo, the screen colours, pen 17 and the pointer.
#include "dlg_fixture.h"

#include "app/dispatch.h"
#include "app/docstatus.h"

#include "plat/intuition.h"

using namespace pfd_test;

namespace {

struct PenSet {
    LONG pen;
    ULONG rgb;
};
std::vector<PenSet> g_pens;
std::vector<LONG> g_shapes;
void recordPen(struct ViewPort *, LONG pen, ULONG rgb) { g_pens.push_back({pen, rgb}); }
void recordPointer(struct WinContext *, LONG shape) { g_shapes.push_back(shape); }

class Colors : public DialogFixture {
protected:
    void PrepareSysroot() override { ::setenv("SCRIBORA_WBMODE", "640x480x8", 1); }
    void SetUp() override {
        DialogFixture::SetUp();
        static const struct { ULONG rgb; const char *name; } kPalette[16] = {
            {0x000000, "Black"}, {0xFFFFFF, "White"}, {0xFF0000, "Red"}, {0x00FF00, "Green"}, {0x0000FF, "Blue"},
            {0x808080, "Grey"}, {0x00FFFF, "Cyan"}, {0xFF00FF, "Magenta"}, {0xFFFF00, "Yellow"}, {0x800000, "Maroon"},
            {0x008000, "Forest"}, {0x000080, "Navy"}, {0x808000, "Olive"}, {0x800080, "Purple"}, {0x008080, "Teal"},
            {0xC0C0C0, "Silver"}};
        for (int i = 0; i < 16; i++) {
            struct ColorEntry &e = ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[i];
            e.ce_RGB = kPalette[i].rgb;
            std::memset(e.ce_Name, 0, sizeof e.ce_Name);
            std::strcpy(e.ce_Name, kPalette[i].name);
        }
        for (int i = 0; i < 4; i++) shared_->as_Prefs.as_ScreenColors.sc_Pen[i] = ULONG(0x101010 * (i + 1));
        g_pens.clear();
        g_shapes.clear();
        clr_SetSeams(recordPen, recordPointer);
    }
    void TearDown() override {
        clr_SetSeams(nullptr, nullptr);
        if (window_) CloseWindow(window_);
        if (screen_) CloseScreen(screen_);
        ::unsetenv("SCRIBORA_WBMODE");
        DialogFixture::TearDown();
    }
    // The document window on the desktop (default public) screen, or on a screen of the program's own.
    void OpenWindowOn(bool own) {
        if (own) {
            const struct TagItem st[] = {{SA_Width, 640}, {SA_Height, 480}, {SA_Depth, 8}, {SA_Type, CUSTOMSCREEN},
                                         {TAG_DONE, 0}};
            screen_ = OpenScreenTagList(nullptr, st);
            ASSERT_NE(screen_, nullptr);
        }
        const struct TagItem wt[] = {{WA_Left, 10}, {WA_Top, 10}, {WA_InnerWidth, 300}, {WA_InnerHeight, 200},
                                     {ULONG(own ? WA_CustomScreen : TAG_IGNORE), IPTR(screen_)}, {TAG_DONE, 0}};
        window_ = OpenWindowTagList(nullptr, wt);
        ASSERT_NE(window_, nullptr);
        wc_.wc_Window = window_;
    }
    struct ColorEntry &Entry(int i) { return ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[i]; }
    ULONG Pen(LONG pen) { return GetPaletteColor(&window_->WScreen->ViewPort, pen); }
    ULONG LastPen(LONG pen) {
        for (auto it = g_pens.rbegin(); it != g_pens.rend(); ++it)
            if (it->pen == pen) return it->rgb;
        return 0xFFFFFFFFu;
    }
    bool PenSetTo(LONG pen, ULONG rgb) {
        for (const PenSet &p : g_pens)
            if (p.pen == pen && p.rgb == rgb) return true;
        return false;
    }
    WORD RunColors(const std::string &steps, const std::string &after = "") {
        Script("answer modal \"Project Preferences\"\n" + steps + after);
        return pfd_DoPrefs(&wc_, CMD_COLORPREFS, 0);
    }

    struct Screen *screen_ = nullptr;
    struct Window *window_ = nullptr;
};

const char *kUse = "  press 2 3\n";
std::string errorAnswer() { return "answer message \"\"\n  dump\n  button 0\n"; }

// On the desktop the Screen list is disabled; on the program's own screen it offers the four names.
TEST_F(Colors, ScreenListOnlyOnTheProgramsScreen) {
    OpenWindowOn(false);
    EXPECT_EQ(RunColors("  expect 4 disabled\n  expect 3 enabled\n  expect 14 disabled\n  press cancel\n"), -1);
    CloseWindow(window_);
    window_ = nullptr;
    OpenWindowOn(true);
    EXPECT_EQ(RunColors("  expect 4 enabled\n  expect 4 rows 4\n  press cancel\n"), -1);
}

// Grey shows 8, 8, 8; red to 15 makes FF8888 at once; pen 17 follows; Undo brings colour and name back.
TEST_F(Colors, SlidersNamesAndUndo) {
    OpenWindowOn(true);
    g_look = [](struct TabbedPages *tp) { tp->tpg_DefaultButton = 0; };   // Return only ends the name
    const ULONG saved = Pen(17);
    EXPECT_EQ(RunColors("  click 3 5\n  expect 5 value 8\n  expect 6 value 8\n  expect 7 value 8\n  expect 8 text \"8\"\n"
                        "  expect 11 text \"Grey\"\n  slide 5 15\n  expect 8 text \"15\"\n  set 11 \"Ash\"\n  return\n"
                        "  press 12 0\n  expect 5 value 8\n  expect 11 text \"Grey\"\n  slide 7 0\n" + std::string(kUse)), 3);
    EXPECT_TRUE(PenSetTo(17, 0xFF8888));
    EXPECT_EQ(ULONG(Entry(5).ce_RGB), 0x888800u);   // blue to 0 after the Undo
    EXPECT_STREQ(Entry(5).ce_Name, "Grey");
    EXPECT_EQ(Pen(17), saved);   // given back when the page is left
    EXPECT_EQ(g_shapes.front(), 4);
    EXPECT_EQ(g_shapes.back(), 0);
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_MODIFIED);
}

// Names are compared ignoring case: "blue" is refused for Red, "RED" is stored.
TEST_F(Colors, Renaming) {
    OpenWindowOn(true);
    g_look = [](struct TabbedPages *tp) { tp->tpg_DefaultButton = 0; };
    Debug().Clear();
    EXPECT_EQ(RunColors("  click 3 2\n  set 11 \"blue\"\n  return\n  set 11 \"RED\"\n  return\n" + std::string(kUse),
                        errorAnswer()), 3);
    EXPECT_TRUE(Debug().Contains("Color already defined."));
    EXPECT_STREQ(Entry(2).ce_Name, "RED");
    EXPECT_STREQ(Entry(4).ce_Name, "Blue");
}

// A duplicate name keeps the page on Use; Cancel is never refused and puts the palette back.
TEST_F(Colors, DuplicateNameKeepsThePageButNotCancel) {
    OpenWindowOn(true);
    const struct ColorPrefs before = ad_->ad_Prefs.dp_ColorPrefs;
    const ULONG saved = Pen(17);
    EXPECT_EQ(RunColors("  click 3 2\n  slide 6 3\n  set 11 \"white\"\n" + std::string(kUse) + "  press cancel\n",
                        errorAnswer()), -1);
    EXPECT_EQ(std::memcmp(&ad_->ad_Prefs.dp_ColorPrefs, &before, sizeof before), 0);
    EXPECT_EQ(Pen(17), saved);
    EXPECT_EQ(g_shapes.back(), 0);
}

// A screen colour after a document colour: the Name field disabled, showing its name; the screen pen follows
// the slider; Cancel sets pens 0 to 3 again from the colours in use.
TEST_F(Colors, ScreenColours) {
    OpenWindowOn(true);
    const struct SColPrefs inUse = shared_->as_Prefs.as_ScreenColors;
    EXPECT_EQ(RunColors("  click 3 1\n  click 4 0\n  expect 11 disabled\n  expect 11 text \"Background\"\n"
                        "  expect 3 value -1\n  slide 5 15\n  press cancel\n"), -1);
    EXPECT_TRUE(PenSetTo(0, 0xFF1111));   // the screen showed the edited colour
    for (int i = 0; i < 4; i++) EXPECT_EQ(Pen(i), ULONG(inUse.sc_Pen[i])) << i;
    EXPECT_EQ(std::memcmp(&shared_->as_Prefs.as_ScreenColors, &inUse, sizeof inUse), 0);
    // confirmed: part 17 only, the document stays unmarked
    Calls().Clear();
    EXPECT_EQ(RunColors("  click 4 3\n  slide 7 0\n" + std::string(kUse)), 3);
    EXPECT_EQ(Parts(), std::vector<WORD>{PP_SCREENCOLORS});
    EXPECT_EQ(ULONG(shared_->as_Prefs.as_ScreenColors.sc_Pen[3]), 0x444400u);
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_LOADED);
}

} // namespace
