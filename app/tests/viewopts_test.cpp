// The View menu's options: guide bits and the modified mark, the tool bar's mode, the strip's number and
// edge, and the palettes' open bits.
#include "../../platform/qvshell/tests/shell_fixture.h"

#include "app/viewopts.h"
#include "app/window.h"
#include "app/shared.h"
#include "app/cmd.h"
#include "text/te.h"

#include <memory>
#include <vector>

namespace {

// Runs the View menu's option commands on a bare window and checks both the preference bytes they
// leave and the calls they record. The tests reach the display preferences through dp(), run a
// vopt_ function, then read the fields back and count entries in Calls(). The raw pointers wired
// up in SetUp refer to objects the fixture itself owns, so they stay valid for the whole test.
class ViewOptions : public qvs_test::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        wc_.wc_Data = ad_.get();
        t_->te_RedrawLock = 1;   // nothing drawn
        t_->te_Window = &wc_;
        ad_->ad_CurTE = t_.get();
        // An Exec semaphore has to be initialised before anything can obtain it.
        InitSemaphore(&app_.sa_Lock);
        app_.sa_Shared = shared_.get();
        wc_.wc_App = &app_;
    }
    DispPrefs &dp() { return ad_->ad_Prefs.dp_DispPrefs; }
    WinContext wc_{};
    ShellApp app_{};
    std::unique_ptr<AppShared> shared_ = std::make_unique<AppShared>();
    std::unique_ptr<CTAppData> ad_ = std::make_unique<CTAppData>();
    std::unique_ptr<te> t_ = std::make_unique<te>();
};

TEST_F(ViewOptions, GuideTogglesMarkModifiedOnlyWhenTheyChange) {
    dp().dsp_Guides = 0x02;
    struct Step {
        ULONG command;
        UBYTE guides;
        // The count runs on across the steps, as Calls() is not cleared between them.
        size_t marks;   // ctm_DocStatus so far
    } steps[] = {{261, 0x0A, 1}, {261, 0x02, 2}, {258, 0x03, 3}, {260, 0x07, 4}, {259, 0x05, 5},
                 {262, 0x00, 6}, {262, 0x00, 6}};
    for (const Step &s : steps) {
        vopt_DisplayToggle(&wc_, ad_.get(), s.command);
        EXPECT_EQ(dp().dsp_Guides, s.guides) << s.command;
        EXPECT_EQ(ad_->ad_GuideBoxes, s.guides) << s.command;
        EXPECT_EQ(Calls().Count("ctm_DocStatus"), s.marks) << s.command;
    }
    EXPECT_EQ(LONG(Calls().Of("ctm_DocStatus")[0].args[1]), DOCSTATUS_MODIFIED);
}

TEST_F(ViewOptions, StripNumberAndEdgeThenARelayout) {
    struct Case {
        UBYTE strip, pos;
        ULONG command;
        IPTR a1;
        UBYTE wantStrip, wantPos;
    } cases[] = {
        {1, 0, 246, 0, 4, 1},   // a hidden strip is shown at the top
        {1, 3, 250, 0, 8, 3},   // the edge kept
        {2, 3, 251, 0, 2, 0},   // hidden, number kept
        {2, 0, 60, 1, 2, 2},    // left, top, right, bottom
        {2, 0, 60, 2, 2, 1},
        {2, 0, 60, 3, 2, 3},
        {2, 0, 60, 4, 2, 4},
        {2, 3, 60, 5, 2, 0},
        {2, 3, 60, 0, 2, 0},
    };
    for (const Case &c : cases) {
        dp().dsp_Strip = c.strip, dp().dsp_StripPos = c.pos;
        CommandMsg m{c.command, c.a1, 0, 0};
        Calls().Clear();
        vopt_ViewMode2(&wc_, &m);
        EXPECT_EQ(dp().dsp_Strip, c.wantStrip) << c.command << " " << c.a1;
        EXPECT_EQ(dp().dsp_StripPos, c.wantPos) << c.command << " " << c.a1;
        auto r = Calls().Of("vopt_RelayoutWindow");
        // An assertion that ends the test, because r[0] is read next.
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ((std::vector<LONG>{LONG(r[0].args[1]), LONG(r[0].args[2])}), (std::vector<LONG>{1, 1}));
    }
}

TEST_F(ViewOptions, ToolBarModes) {
    // Commands 263 and 264 store modes 1 and 2 and show the bar; 265 sets both fields to 0.
    struct Case { ULONG command; UBYTE mode, shown; } cases[] = {{263, 1, 1}, {264, 2, 1}, {265, 0, 0}};
    for (const Case &c : cases) {
        CommandMsg m{c.command, 0, 0, 0};
        Calls().Clear();
        vopt_ViewMode(&wc_, &m);
        EXPECT_EQ(dp().dsp_CommandStrip, c.mode) << c.command;
        EXPECT_EQ(dp().dsp_CommandShown, c.shown) << c.command;
        EXPECT_EQ(Calls().Count("vopt_RelayoutWindow"), 1u) << c.command;
    }
}

// The paragraph panel's pop-ups go with the old layout in mode 2 and are laid out and drawn in the new one.
TEST_F(ViewOptions, RelayoutTakesTheParagraphPanelsPopupsOffAndPutsThemBack) {
    struct Case { UBYTE from, to; size_t off, on; } cases[] = {{1, 2, 0, 1}, {2, 2, 1, 1}, {2, 1, 1, 0}, {1, 0, 0, 0}};
    for (const Case &c : cases) {
        dp().dsp_CommandShown = 1, dp().dsp_CommandStrip = c.from;
        // Establishes the old layout. By the second call the preferences already hold the new
        // mode, and clearing the calls in between leaves only the changeover to be counted. Going
        // from 2 to 2 therefore does both halves: one removal, then one layout and draw.
        vopt_RelayoutWindow(&wc_, 0, 0);
        dp().dsp_CommandShown = c.to ? 1 : 0, dp().dsp_CommandStrip = c.to;
        Calls().Clear();
        vopt_RelayoutWindow(&wc_, 0, 0);
        EXPECT_EQ(Calls().Count("bp_DrawPopups"), c.off) << int(c.from) << "->" << int(c.to);
        EXPECT_EQ(Calls().Count("bp_LayoutPanel"), c.on) << int(c.from) << "->" << int(c.to);
        EXPECT_EQ(Calls().Count("bp_DrawVisiblePopups"), c.on) << int(c.from) << "->" << int(c.to);
    }
}

TEST_F(ViewOptions, PaletteOpenBitsKeepTheOtherFlags) {
    PalettePlace *p = shared_->as_Prefs.as_PalettePrefs.pal_Place;
    // A flag other than the open bit is set beforehand: opening turns 0x2 into 0x3, and closing
    // must bring back 0x2, not 0.
    p[1].pl_Flags = 0x2;
    vopt_SetPaletteOpen(&wc_, 1, 1);
    EXPECT_EQ(p[1].pl_Flags, 0x3);
    vopt_SetPaletteOpen(&wc_, 1, 0);
    EXPECT_EQ(p[1].pl_Flags, 0x2);
    vopt_SetPaletteOpen(&wc_, 3, 1);   // no such palette
    EXPECT_EQ(p[3].pl_Flags, 0);
}

}  // namespace
