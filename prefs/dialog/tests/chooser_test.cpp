// The Text Colour chooser: the first selection, clicks and double clicks on the frozen clock, Cancel, the
// copies of the names, and command 106.
#include "dlg_fixture.h"

#include "objects/colours.h"

#include "plat/intuition.h"

using namespace pfd_test;

namespace {

std::vector<std::pair<LONG, ULONG>> g_pens;
std::vector<LONG> g_shapes;
void recordPen(struct ViewPort *, LONG pen, ULONG rgb) { g_pens.push_back({pen, rgb}); }
void recordPointer(struct WinContext *, LONG shape) { g_shapes.push_back(shape); }

class Chooser : public DialogFixture {
protected:
    void PrepareSysroot() override { ::setenv("SCRIBORA_WBMODE", "640x480x8", 1); }
    void SetUp() override {
        DialogFixture::SetUp();
        for (int i = 0; i < 16; i++) {
            struct ColorEntry &e = ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[i];
            e.ce_RGB = ULONG(0x000010 * (i + 1));
            std::snprintf(e.ce_Name, sizeof e.ce_Name, "Colour %d", i);
        }
        std::strcpy(ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[5].ce_Name, "Blue");
        ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[5].ce_RGB = 0x0000FF;
        const struct TagItem wt[] = {{WA_Left, 10}, {WA_Top, 10}, {WA_InnerWidth, 300}, {WA_InnerHeight, 200}, {TAG_DONE, 0}};
        window_ = OpenWindowTagList(nullptr, wt);
        ASSERT_NE(window_, nullptr);
        wc_.wc_Window = window_;
        rt_test::Clock::Freeze({2026, 3, 1, 10, 0, 0});
        g_pens.clear();
        g_shapes.clear();
        clr_SetSeams(recordPen, recordPointer);
    }
    void TearDown() override {
        clr_SetSeams(nullptr, nullptr);
        rt_test::Clock::Thaw();
        if (window_) CloseWindow(window_);
        ::unsetenv("SCRIBORA_WBMODE");
        DialogFixture::TearDown();
    }
    LONG Choose(UWORD *colour, const std::string &steps) {
        Script("answer modal \"Select Color\"\n" + steps);
        return clr_ChooseTextColor(&wc_, colour);
    }
    ULONG Pen17() { return GetPaletteColor(&window_->WScreen->ViewPort, 17); }
    bool Pen17Was(ULONG rgb) {
        for (auto &p : g_pens)
            if (p.first == 17 && p.second == rgb) return true;
        return false;
    }
    struct Window *window_ = nullptr;
};

// Opening with index 5 selects Blue and paints the bar; Cancel leaves the colour and gives pen 17 back.
TEST_F(Chooser, OpensOnTheCaretsColourAndCancels) {
    const ULONG saved = Pen17();
    UWORD colour = 5;
    EXPECT_EQ(Choose(&colour, "  expect 3 value 5\n  press cancel\n"), -1);
    EXPECT_EQ(colour, 5);
    EXPECT_TRUE(Pen17Was(0x0000FF));
    EXPECT_EQ(Pen17(), saved);
    ASSERT_FALSE(g_shapes.empty());
    EXPECT_EQ(g_shapes.front(), 4);
    EXPECT_EQ(g_shapes.back(), 0);
}

// One click moves the selection and the bar, the requester stays; a double click closes with that entry.
TEST_F(Chooser, ClickAndDoubleClick) {
    UWORD colour = 5;
    EXPECT_EQ(Choose(&colour, "  click 3 2\n  expect open\n  expect 3 value 2\n  double 3 7\n"), 0);
    EXPECT_EQ(colour, 7);
    EXPECT_TRUE(Pen17Was(0x000030));
    EXPECT_TRUE(Pen17Was(0x000080));
    colour = 1;
    EXPECT_EQ(Choose(&colour, "  click 3 9\n  press ok\n"), 0);
    EXPECT_EQ(colour, 9);
}

// An index outside the palette (a run may carry 16) selects nothing and changes no pen; OK without a
// selection ends as Cancel.
TEST_F(Chooser, NoSelection) {
    UWORD colour = 16;
    EXPECT_EQ(Choose(&colour, "  expect 3 value -1\n  press ok\n"), -1);
    EXPECT_EQ(colour, 16);
    for (auto &p : g_pens) EXPECT_NE(p.second, 0u) << "no palette entry 16 was read";
    EXPECT_EQ(g_pens.size(), 1u);   // only the saved pen 17 given back
}

// The names are copies: a palette changed afterwards leaves the list as it was; names read from a file
// without their end are bounded to 15 characters.
TEST_F(Chooser, NamesAreBoundedCopies) {
    struct ColorEntry palette[16];
    std::memset(palette, 0, sizeof palette);
    std::memset(palette[0].ce_Name, 'x', sizeof palette[0].ce_Name);
    std::strcpy(palette[1].ce_Name, "Red");
    struct List list;
    ASSERT_TRUE(obprf_BuildColourNameList(&list, palette));
    std::strcpy(palette[1].ce_Name, "Changed");
    int n = 0;
    for (struct Node *node = list.lh_Head; node->ln_Succ; node = node->ln_Succ, n++) {
        if (n == 0) {
            EXPECT_EQ(std::string(node->ln_Name), std::string(15, 'x'));
        }
        if (n == 1) {
            EXPECT_STREQ(node->ln_Name, "Red");
        }
    }
    EXPECT_EQ(n, 16);
    FreeNodeList(&list);
}

} // namespace
