// The section tab strip of a real document window, as a person uses it: a click on a section tab shows that
// section, a click on a page tab scrolls the view to that page, and after a resize both rows stand drawn
// inside the new box. What is seen is checked on the screen against the Workbench colours.
#include "appfixture/program.h"
#include "appfixture/tabstrip.h"
#include "../../../app/tests/program_helpers.h"

#include "app/window.h"
#include "sections/ptab.h"
#include "sections/section.h"
#include "text/te.h"

#include "plat/display.h"
#include "plat/intuition.h"
#include "plat/reqscript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The Workbench screen's colours of the window's background, shine and shadow pens.
constexpr ULONG kBack = 0xAAAAAA, kShine = 0xFFFFFF, kShadow = 0x000000;

class StripProgram : public sb_test::ProgramFixture {
protected:
    struct WinContext *Open() {
        Start({"-W"});
        EXPECT_TRUE(WaitForWindows(1));
        if (Windows().empty()) return nullptr;
        rt_test::Settle();
        return Windows()[0];
    }
    static struct CTAppData *Data(struct WinContext *wc) { return static_cast<struct CTAppData *>(wc->wc_Data); }
    static const struct PageTabs *Tabs(struct WinContext *wc) { return sb_test::TabStrip(Data(wc)); }
    // The window's edit box is the strip's text view, side for side.
    static void ExpectEditBoxIsView(const struct CTAppData *ad, const struct PageTabs *t) {
        const struct WinBox view = sb_test::StripView(t), &edit = ad->ad_Layout.dl_EditBox;
        EXPECT_EQ(edit.wb_Left, view.wb_Left);
        EXPECT_EQ(edit.wb_Top, view.wb_Top);
        EXPECT_EQ(edit.wb_Right, view.wb_Right);
        EXPECT_EQ(edit.wb_Bottom, view.wb_Bottom);
    }
    // A window pixel as the screen shows it.
    static ULONG Seen(struct WinContext *wc, LONG x, LONG y) {
        struct Window *w = wc->wc_Window;
        return rt_test::ScreenPixel(w->WScreen, w->LeftEdge + x, w->TopEdge + y) & 0xFFFFFF;
    }
    static LONG Mid(const struct WinBox &b) { return (b.wb_Left + b.wb_Right) / 2; }
    // The strip counts the pages on a tick. A window gets one tick at a time: while a tick of the input
    // server's own clock waits behind keys not handled yet, a tick given now is dropped, and the waiting one
    // counts only the lines typed before it. Ticked once the typing is handled, the strip counts every line.
    static void AllTypedThenTick(int n = 1) {
        rt_test::Settle();
        rt_test::Tick(n);
        rt_test::Settle();
    }
    static void Click(struct WinContext *wc, const struct WinBox &b) {
        rt_test::ClickIn(wc->wc_Window, Mid(b), (b.wb_Top + b.wb_Bottom) / 2);
        rt_test::Settle();
    }
    // The place of the section tab standing for a section, -1 when none shows it.
    static int SectionTab(const struct PageTabs *t, WORD section) {
        for (int i = 0; i < t->pt_SectionTabsShown; i++)
            if (!t->pt_SectionTabs[i].stn_Plus && t->pt_SectionTabs[i].stn_Section == section) return i;
        return -1;
    }
    static int PageTab(const struct PageTabs *t, WORD page) {
        for (int i = 0; i < t->pt_TabsShown; i++)
            if (t->pt_PageTabs[i].ptn_Page == page) return i;
        return -1;
    }
    // Dark pixels in the text view (the text's ink), on the screen composed once.
    static int Ink(struct WinContext *wc, const struct te *te) {
        struct Window *w = wc->wc_Window;
        struct Screen *s = w->WScreen;
        std::vector<ULONG> px(size_t(s->Width) * size_t(s->Height));
        if (!rt_ComposeScreen(s, px.data(), ULONG(s->Width) * 4)) return -1;
        int n = 0;
        for (LONG y = w->TopEdge + te->teRect[1]; y <= w->TopEdge + te->teRect[3] && y < s->Height; y++)
            for (LONG x = w->LeftEdge + te->teRect[0]; x <= w->LeftEdge + te->teRect[2] && x < s->Width; x++)
                n += (px[size_t(y * s->Width + x)] & 0xFFFFFF) == 0;
        return n;
    }
};

TEST_F(StripProgram, ASectionTabShowsItsSection) {
    struct WinContext *wc = Open();
    ASSERT_NE(wc, nullptr);
    struct CTAppData *ad = Data(wc);
    const struct PageTabs *t = Tabs(wc);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(rt_test::TypeText("The first section's words"));
    rt_test::Settle();   // the typing relabels Undo: a press while the strip is away opens no menu
    const struct Section *typed = ad->ad_CurSection;
    ASSERT_TRUE(rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>("answer modal \"Create Section\"\n  set 4 \"Second\"\n  ok\nend\n")));
    ASSERT_TRUE(rt_test::PickMenu(wc->wc_Window, 3, 0));   // Section / Create...
    rt_test::Settle();
    ASSERT_EQ(rt_ReqScriptPending(), 0u);
    const WORD second = ad->ad_CurSectionIndex;
    ASSERT_EQ(sb_test::BodyText(ad), "");
    WORD index = 0;   // the typed section's place in the list (the new one may stand before it)
    for (struct Node *n = ad->ad_Sections.lh_Head; n->ln_Succ && n != &typed->sec_Node; n = n->ln_Succ) index++;
    ASSERT_NE(index, second);
    const int first = SectionTab(t, index), now = SectionTab(t, second);
    ASSERT_GE(first, 0);
    ASSERT_GE(now, 0);
    const struct WinBox f = t->pt_FrameBox;
    // the new section's tab is the one open towards the page frame
    EXPECT_EQ(Seen(wc, Mid(t->pt_SectionTabs[now].stn_Box), f.wb_Bottom), kBack);
    EXPECT_EQ(Seen(wc, Mid(t->pt_SectionTabs[first].stn_Box), f.wb_Bottom), kShadow);

    Click(wc, t->pt_SectionTabs[first].stn_Box);
    EXPECT_EQ(ad->ad_CurSectionIndex, index);
    EXPECT_EQ(ad->ad_CurSection, typed);
    EXPECT_EQ(sb_test::BodyText(ad), "The first section's words");
    EXPECT_GT(Ink(wc, ad->ad_CurTE), 20) << "the first section's text is drawn";
    EXPECT_EQ(Seen(wc, Mid(t->pt_SectionTabs[first].stn_Box), f.wb_Bottom), kBack);
    EXPECT_EQ(Seen(wc, Mid(t->pt_SectionTabs[now].stn_Box), f.wb_Bottom), kShadow);
    EXPECT_FALSE(sb_test::StaysBusy(ad));
    AnswerEasy("Save changes made to document?", 1);   // No
    EXPECT_EQ(End(), 0);
}

TEST_F(StripProgram, APageTabScrollsToItsPage) {
    struct WinContext *wc = Open();
    ASSERT_NE(wc, nullptr);
    struct CTAppData *ad = Data(wc);
    const struct PageTabs *t = Tabs(wc);
    ASSERT_NE(t, nullptr);
    // enough lines for three pages; the caret stays on the last page, the view goes back to the first
    ASSERT_TRUE(rt_test::TypeText(std::string(130, '\n').c_str()));
    AllTypedThenTick();
    struct te *te = ad->ad_CurTE;
    ASSERT_GE(t->pt_PageCount, 3);
    // the third page, then the first: each click scrolls the view's top to the tab's page and opens its tab
    for (const WORD page : {2, 0}) {
        SCOPED_TRACE(page);
        const int tab = PageTab(t, page), other = PageTab(t, page == 0 ? 2 : 0);
        ASSERT_GE(tab, 0);
        ASSERT_GE(other, 0);
        Click(wc, t->pt_PageTabs[tab].ptn_Box);
        rt_test::Tick();
        rt_test::Settle();
        EXPECT_EQ(t->pt_CurrentPage, page);
        EXPECT_EQ(t->pt_CurPageTab, tab);
        EXPECT_EQ(*te->teTopValPtr / te->tePageHtSPix, page) << "the view's top is on the tab's page";
        const struct WinBox f = t->pt_FrameBox;
        EXPECT_EQ(Seen(wc, Mid(t->pt_PageTabs[tab].ptn_Box), f.wb_Top), kBack);      // open towards the frame
        EXPECT_EQ(Seen(wc, Mid(t->pt_PageTabs[other].ptn_Box), f.wb_Top), kShine);   // closed
        EXPECT_FALSE(sb_test::StaysBusy(ad));
    }
    AnswerEasy("Save changes made to document?", 1);
    EXPECT_EQ(End(), 0);
}

// Smaller, then larger than at first: each time the strip is handed the new edit area, and its frame, its page
// row and its section row stand drawn inside it, with the background around them.
TEST_F(StripProgram, BothRowsAreDrawnInsideTheNewBox) {
    struct WinContext *wc = Open();
    ASSERT_NE(wc, nullptr);
    struct CTAppData *ad = Data(wc);
    const struct PageTabs *t = Tabs(wc);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->pt_Shows, PTAB_SHOW_PAGES | PTAB_SHOW_SECTIONS);
    struct Window *w = wc->wc_Window;
    for (const WORD d : {-150, 100}) {
        SCOPED_TRACE(d);
        ChangeWindowBox(w, w->LeftEdge, w->TopEdge, WORD(w->Width + d), WORD(w->Height + d));
        rt_test::Settle();
        const struct WinBox box = t->pt_Box, f = t->pt_FrameBox;
        ExpectEditBoxIsView(ad, t);
        EXPECT_LE(box.wb_Right, w->Width - w->BorderRight - 1);
        EXPECT_LE(box.wb_Bottom, w->Height - w->BorderBottom - 1);
        ASSERT_GE(t->pt_TabsShown, 1);
        ASSERT_GE(t->pt_SectionTabsShown, 1);
        const struct WinBox page = t->pt_PageTabs[0].ptn_Box, section = t->pt_SectionTabs[0].stn_Box;
        EXPECT_GE(page.wb_Top, box.wb_Top);
        EXPECT_LE(section.wb_Bottom, box.wb_Bottom);
        // the frame's edges, the highlighted tabs open towards it, their outlines
        EXPECT_EQ(Seen(wc, f.wb_Left, f.wb_Top + 20), kShine);
        EXPECT_EQ(Seen(wc, f.wb_Right, f.wb_Top + 20), kShadow);
        EXPECT_EQ(Seen(wc, Mid(page), f.wb_Top), kBack);
        EXPECT_EQ(Seen(wc, Mid(page), page.wb_Top), kShine);
        EXPECT_EQ(Seen(wc, Mid(section), f.wb_Bottom), kBack);
        EXPECT_EQ(Seen(wc, Mid(section), section.wb_Bottom), kShadow);
        EXPECT_EQ(Seen(wc, section.wb_Left, section.wb_Top + 3), kShine);
        // the background right of the frame and between the section row and the box's bottom
        EXPECT_EQ(Seen(wc, f.wb_Right + 3, f.wb_Top + 20), kBack);
        EXPECT_EQ(Seen(wc, section.wb_Right + 20, section.wb_Top + 3), kBack);
        EXPECT_EQ(ad->ad_Banded, 0);
    }
    EXPECT_EQ(End(), 0);
}

// The window cannot be made smaller than leaves the strip the room ptab_Size asks for: made as small as it
// goes, the strip's box is at least that, and both rows still show a tab around a view.
TEST_F(StripProgram, TheSmallestWindowLeavesTheStripItsRoom) {
    struct WinContext *wc = Open();
    ASSERT_NE(wc, nullptr);
    struct CTAppData *ad = Data(wc);
    const struct PageTabs *t = Tabs(wc);
    ASSERT_NE(t, nullptr);
    struct Window *w = wc->wc_Window;
    WORD tabW = 0, tabH = 0;
    ptab_Size(wc, &tabW, &tabH);
    ChangeWindowBox(w, w->LeftEdge, w->TopEdge, 10, 10);
    rt_test::Settle();
    EXPECT_EQ(w->Width, w->MinWidth);
    EXPECT_EQ(w->Height, w->MinHeight);
    EXPECT_GE(t->pt_Box.wb_Right - t->pt_Box.wb_Left + 1, tabW);
    EXPECT_GE(t->pt_Box.wb_Bottom - t->pt_Box.wb_Top + 1, tabH);
    EXPECT_GE(t->pt_TabsShown, 1);
    EXPECT_GE(t->pt_SectionTabsShown, 1);
    ExpectEditBoxIsView(ad, t);
    const struct WinBox &edit = ad->ad_Layout.dl_EditBox;
    EXPECT_GT(edit.wb_Right, edit.wb_Left);
    EXPECT_GT(edit.wb_Bottom, edit.wb_Top);
    EXPECT_EQ(End(), 0);
}

// More pages than one row of tabs holds bring a second row, which moves the view down: at the next tick the
// window lays itself out again, so the text view is the strip's new view and the front row stands above it.
TEST_F(StripProgram, ASecondRowOfPageTabsMovesTheTextView) {
    struct WinContext *wc = Open();
    ASSERT_NE(wc, nullptr);
    struct CTAppData *ad = Data(wc);
    const struct PageTabs *t = Tabs(wc);
    ASSERT_NE(t, nullptr);
    struct Window *w = wc->wc_Window;
    ChangeWindowBox(w, w->LeftEdge, w->TopEdge, 10, 10);   // the smallest window: two tabs to a row
    rt_test::Settle();
    ASSERT_EQ(t->pt_TabsPerRow, 2);
    ASSERT_EQ(t->pt_RowsShown, 1);
    const WORD oneRowTop = ad->ad_Layout.dl_EditBox.wb_Top;
    ASSERT_TRUE(rt_test::TypeText(std::string(130, '\n').c_str()));   // three pages
    AllTypedThenTick(2);
    ASSERT_GE(t->pt_PageCount, 3);
    ASSERT_EQ(t->pt_RowsShown, 2);
    const struct WinBox view = sb_test::StripView(t), &edit = ad->ad_Layout.dl_EditBox;
    EXPECT_EQ(edit.wb_Top, view.wb_Top);
    EXPECT_EQ(edit.wb_Bottom, view.wb_Bottom);
    EXPECT_EQ(edit.wb_Top, oneRowTop + t->pt_RowH);
    EXPECT_EQ(ad->ad_CurTE->teRect[1], edit.wb_Top);
    EXPECT_EQ(ad->ad_CurTE->teRect[3], edit.wb_Bottom);
    // the front row's tabs are drawn, not covered by the text's paper
    const struct WinBox front = t->pt_PageTabs[0].ptn_Box;
    ASSERT_EQ(t->pt_PageTabs[0].ptn_Row, 0);
    EXPECT_EQ(Seen(wc, front.wb_Right, front.wb_Bottom - 2), kShadow);
    EXPECT_EQ(Seen(wc, front.wb_Left + 3, front.wb_Bottom - 1), kBack);
    AnswerEasy("Save changes made to document?", 1);
    EXPECT_EQ(End(), 0);
}

} // namespace
