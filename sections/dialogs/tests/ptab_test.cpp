// The section tab strip: its rows' arithmetic, the section row, cut labels, clicks queuing the go-to commands,
// and its pixels on a small canvas.
#include "../../../prefs/dialog/tests/dlg_fixture.h"

#include "sections/ptab.h"
#include "../ptabint.h"
#include "sections/section.h"
#include "sections/sections.h"
#include "app/cmd.h"
#include "plat/graphics.h"
#include "plat/intuition.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using pfd_test::DialogFixture;

// The expected values read, in order: rows usable, rows needed, tabs per row, tab width, rows
// shown, tabs shown. A box 500 wide offers 488 pixels to one row, and each further row costs 4.
// Five pages on a page 200 wide do not fit one row of three, so a second row leaves 196, and 196 /
// 3 = 65. In the case 80 high, 80 / 4 / 18 = 1 row may be used, so only 8 of the 25 pages get a
// tab.
TEST(PageTabRows, RowsTabsAndWidths) {
    const struct {
        const char *what;
        WORD width, boxW, boxH, rowH, pages;
        struct PageRows want;
    } cases[] = {
        // 400 / 4 / 18 = 5 rows may be used; 488, 484, 480 give 8 a row, 476 gives 7: 28 >= 25
        {"25 pages in 500 x 400", 10000, 500, 400, 18, 25, {5, 4, 7, 68, 4, 25}},
        {"one page", 10000, 500, 400, 18, 1, {5, 1, 8, 61, 1, 1}},
        {"a narrow page", 200, 500, 400, 18, 5, {5, 2, 3, 65, 2, 5}},
        // 68, 64, 60 give one a row, 56 falls below 60: a row a page, 60 wide, as many rows as fit 68 pixels
        {"W falls below 60", 10000, 80, 400, 18, 25, {5, 25, 1, 60, 3, 3}},
        {"no room for a tab", 10000, 40, 30, 18, 4, {0, 4, 1, 60, 1, 0}},
        {"more pages than the rows may hold", 10000, 500, 80, 18, 25, {1, 1, 8, 61, 1, 8}},
        {"a row height of 0 counts as 1", 10000, 500, 400, 0, 25, {100, 4, 7, 68, 4, 25}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        struct PageRows r = {};
        // The result starts zeroed, so a field the call leaves unset reads 0 and fails wherever a
        // case expects another number.
        ptab_PageRows(c.width, c.boxW, c.boxH, c.rowH, c.pages, &r);
        EXPECT_EQ(r.pr_RowsUsable, c.want.pr_RowsUsable);
        EXPECT_EQ(r.pr_Rows, c.want.pr_Rows);
        EXPECT_EQ(r.pr_TabsPerRow, c.want.pr_TabsPerRow);
        EXPECT_EQ(r.pr_TabWidth, c.want.pr_TabWidth);
        EXPECT_EQ(r.pr_RowsShown, c.want.pr_RowsShown);
        EXPECT_EQ(r.pr_TabsShown, c.want.pr_TabsShown);
    }
}

// Both results guard a division. The row height is at least 1 because the row arithmetic divides
// by it, and a page height of 0 or less gives page 0. Otherwise the page is the top divided by the
// height, rounded down: 791 / 792 is still page 0, 792 / 792 is page 1 and 5000 / 792 is page 6. A
// top above the text counts as page 0.
TEST(PageTabRows, RowHeightAndCurrentPageNeverDivideByZero) {
    EXPECT_EQ(ptab_RowHeight(10), 18);
    EXPECT_EQ(ptab_RowHeight(0), 1);
    const struct {
        LONG top, height;
        WORD page;
    } cases[] = {{0, 792, 0}, {791, 792, 0}, {792, 792, 1}, {5000, 792, 6}, {5000, 0, 0}, {5000, -10, 0}, {-5, 792, 0}};
    for (const auto &c : cases) EXPECT_EQ(ptab_CurPage(c.top, c.height), c.page) << c.top << "/" << c.height;
}

// The expected values read: mode, tab width, tabs shown, first section. A widest name of 84 gives
// tabs of 100, and three of them take just three quarters of 400, so they keep that width. With
// 100 the three would pass that mark and share the row, 400 / 3 = 133. Twenty sections exceed the
// 400 / 36 = 11 tabs that fit. One of those is the "+", so sections come in groups of ten: current
// 13 starts the row at 10, current 9 at 0.
TEST(SectionRowLayout, ModesWidthsAndTheFirstTab) {
    const struct {
        const char *what;
        WORD width, count, widest, current;
        struct SectionRow want;
    } cases[] = {
        {"names fit", 400, 3, 84, 0, {0, 100, 3, 0}},
        {"names take over three quarters: widened", 400, 3, 100, 0, {0, 133, 3, 0}},
        {"eight names too wide: short labels", 400, 8, 100, 0, {1, 50, 8, 0}},
        {"exactly as many as fit at 36", 396, 11, 100, 0, {1, 36, 11, 0}},
        {"too many: the + tab, the current among the shown", 400, 20, 100, 13, {2, 36, 11, 10}},
        {"the current in the first group", 400, 20, 100, 9, {2, 36, 11, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        struct SectionRow r = {};
        ptab_SectionRow(c.width, c.count, c.widest, c.current, &r);
        EXPECT_EQ(r.sr_Mode, c.want.sr_Mode);
        EXPECT_EQ(r.sr_TabWidth, c.want.sr_TabWidth);
        EXPECT_EQ(r.sr_Shown, c.want.sr_Shown);
        EXPECT_EQ(r.sr_First, c.want.sr_First);
    }
}

class TabLabels : public rt_test::SysrootFixture {};

TEST_F(TabLabels, CutLabelsAreNeverWiderThanTheRoom) {
    struct RastPort rp;
    InitRastPort(&rp);
    const auto *name = reinterpret_cast<CONST_STRPTR>("Bibliography of the whole work");
    // TextLength takes a character count, so the 30 must match the name's length. The width of the
    // dots is the smallest room in which a cut label can still appear.
    const WORD full = TextLength(&rp, name, 30), dots = TextLength(&rp, reinterpret_cast<CONST_STRPTR>("..."), 3);
    char out[PTAB_LABELSIZE];
    // A room of exactly the full width must leave the name uncut; one pixel less, the first room
    // of the loop below, must cut it.
    ptab_FitLabel(&rp, name, full, out, sizeof out);
    EXPECT_STREQ(out, "Bibliography of the whole work");
    for (WORD room : {WORD(full - 1), WORD(full / 2), WORD(dots + 1), dots}) {
        ptab_FitLabel(&rp, name, room, out, sizeof out);
        const std::string s(out);
        // This has to stop the test before the substr below: with fewer than three characters the
        // unsigned size - 3 would wrap round and substr would throw.
        ASSERT_GE(s.size(), 3u) << room;
        EXPECT_EQ(s.substr(s.size() - 3), "...") << room;
        EXPECT_LE(TextLength(&rp, reinterpret_cast<CONST_STRPTR>(out), ULONG(s.size())), room) << s;
    }
    // "..." alone wider than the room: nothing fits, the label is empty
    ptab_FitLabel(&rp, name, WORD(dots - 1), out, sizeof out);
    EXPECT_STREQ(out, "");
    // A negative room counts as no room and must not be taken for a huge unsigned width.
    ptab_FitLabel(&rp, name, -5, out, sizeof out);
    EXPECT_STREQ(out, "");
    DeinitRastPort(&rp);
}

// A window of 600 x 500 on an 8-bit canvas, with the strip made for it.
class Strip : public DialogFixture {
protected:
    // The base fixture goes first because the lines after it fill in its ad_ and wc_. The window
    // and pens are plain zeroed structs holding just what is set here, so drawing goes to the
    // canvas and no screen is opened.
    void SetUp() override {
        DialogFixture::SetUp();
        sect_InitList(ad_.get());
        InitList(&ad_->DeferredCmdQueue);
        // Have copies a name without its terminator and relies on these zeros to end it.
        std::memset(fake_, 0, sizeof fake_);
        // With the scale of 36 set below, the page becomes 6120 * 36 / 720 = 306 by 7920 * 36 /
        // 720 = 396 pixels, the size the layout test builds on.
        ad_->ad_Prefs.dp_PgePrefs.pg_Width = 6120;
        ad_->ad_Prefs.dp_PgePrefs.pg_Height = 7920;
        ad_->ad_DisplayScale[0] = ad_->ad_DisplayScale[1] = 36;
        ad_->ad_Prefs.dp_DispPrefs.dsp_ClickTabs = PTAB_SHOW_PAGES | PTAB_SHOW_SECTIONS;
        // The cleared canvas holds pen 0 everywhere, and the pens below run from 10 to 17, so a
        // pixel that is not 0 has been drawn.
        bm_ = AllocBitMap(600, 500, 8, BMF_CLEAR, nullptr);
        InitRastPort(&rp_);
        rp_.BitMap = bm_;
        std::memset(&win_, 0, sizeof win_);
        win_.RPort = &rp_;
        std::memset(&pens_, 0, sizeof pens_);
        const UBYTE pens[8] = {10, 11, 12, 13, 14, 15, 16, 17};
        std::memcpy(pens_.pi_StdPens, pens, sizeof pens);
        wc_.wc_Window = &win_;
        wc_.wc_DrawInfo = &pens_;
    }
    // The strip is freed before the base fixture is torn down, since its memory belongs to the
    // window's pool. A test that frees the strip itself must set tabs_ to null, or it would be
    // freed twice here. The raster port is closed before the bitmap it draws on is freed.
    void TearDown() override {
        if (tabs_) ptab_Free(tabs_);
        ad_->ad_PageTabs = nullptr;
        FreeNodeList(&ad_->DeferredCmdQueue);
        DeinitRastPort(&rp_);
        FreeBitMap(bm_);
        DialogFixture::TearDown();
    }
    // Links slot i of fake_ at the end of the section list. The list holds the slot itself, so
    // each slot may be used once per test, i must stay below 8, and slots must be added in rising
    // order for a section's index to equal its slot.
    void Have(int i, UBYTE type, WORD number, const char *name) {
        fake_[i].sec_Type = type;
        fake_[i].sec_Number = number;
        std::memcpy(fake_[i].sec_Name, name, strnlen(name, sizeof fake_[i].sec_Name - 1));
        AddTail(&ad_->ad_Sections, &fake_[i].sec_Node);
    }
    // A title page, Main sections numbered 0 to 4, an index; the third section current; 10 pages shown.
    void Make() {
        // The section numbers count from 0 while the labels count from 1, so the current section,
        // index 2, has number 1 and is labelled "2".
        Have(0, 1, 0, "A title page with a long name");
        for (int i = 0; i < 5; i++) Have(1 + i, 5, WORD(i), "A main section with a long name");
        Have(6, 8, 0, "The index of the whole document");
        ad_->ad_CurSectionIndex = 2;
        tabs_ = ptab_Create(&wc_);
        ASSERT_NE(tabs_, nullptr);
        ad_->ad_PageTabs = tabs_;
        // The page count is set by hand because no text is laid out here to be counted.
        tabs_->pt_PageCount = 10;
        tabs_->pt_CurSection = 2;
        box_ = {0, 0, 599, 499};
        // The box goes in as the whole area, 600 x 500 with inclusive edges, and comes back as the
        // text view inside the frame. From here on box_ is that view.
        ptab_Layout(tabs_, &box_, 0);
    }
    // Gives a point, carried in the left and top of a box; the other two members are unused, and
    // Mouse reads just the first two.
    struct WinBox Center(const struct WinBox &b) const {
        return {WORD((b.wb_Left + b.wb_Right) / 2), WORD((b.wb_Top + b.wb_Bottom) / 2), 0, 0};
    }
    // Hands the message straight to ptab_Click, so the effect of a press or release can be checked
    // as soon as this returns.
    void Mouse(UWORD code, const struct WinBox &at) {
        struct IntuiMessage im = {};
        im.Class = IDCMP_MOUSEBUTTONS;
        im.Code = code;
        im.MouseX = at.wb_Left;
        im.MouseY = at.wb_Top;
        ptab_Click(&wc_, &im);
    }
    // "command a1 a2" of every queued command
    std::string Queue() {
        // A queued node's ln_Name points to its command record, not to text. The walk leaves the
        // queue as it is, so a test that reads it several times must empty it in between.
        std::string s;
        for (struct Node *n = ad_->DeferredCmdQueue.lh_Head; n->ln_Succ; n = n->ln_Succ) {
            const auto *dc = reinterpret_cast<const struct DeferredCmd *>(n->ln_Name);
            s += std::to_string(dc->dc_Msg.cm_Command) + " " + std::to_string(LONG(dc->dc_Msg.cm_Arg1)) + " " +
                 std::to_string(LONG(dc->dc_Msg.cm_Arg2)) + ";";
        }
        return s;
    }
    // Reads a pen number, not a colour, so results are compared with the entries of pens_.
    LONG At(LONG x, LONG y) { return ReadPixel(&rp_, x, y); }

    // Eight slots, all of them used by the test of the "+" tab.
    struct Section fake_[8];
    struct PageTabs *tabs_ = nullptr;
    struct WinBox box_ = {};
    struct BitMap *bm_ = nullptr;
    struct RastPort rp_;
    struct Window win_;
    struct PenInfo pens_;
};

// The record, its two raster ports and its two node arrays come from the window's pool; growing an array
// gives the smaller one back, and freeing the strip gives everything back.
TEST_F(Strip, TheStripLivesInTheWindowsPool) {
    struct MemPool *pool = &wc_.wc_GUI.gui_Pool;
    // The pool may already hold blocks of the window, so the counts below are relative to this
    // one.
    const IPTR before = MEMPOOL_LIVE_BLOCKS(pool);
    for (int i = 0; i < 7; i++) Have(i, 5, WORD(i), "M");
    tabs_ = ptab_Create(&wc_);
    ASSERT_NE(tabs_, nullptr);
    ad_->ad_PageTabs = tabs_;
    EXPECT_EQ(tabs_->pt_Pool, pool);
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(pool), before + 5);
    // These are the sizes of the arrays, not the tabs shown: they start at 1 and 2, so ten pages
    // and seven sections force both to grow.
    EXPECT_EQ(tabs_->pt_PageTabCount, 1);
    EXPECT_EQ(tabs_->pt_SectionTabCount, 2);
    // Kept for comparing addresses only; the layout gives this array back, so it must not be read
    // afterwards.
    const struct PageTabNode *firstPages = tabs_->pt_PageTabs;
    tabs_->pt_PageCount = 10;
    struct WinBox box = {0, 0, 599, 499};
    ptab_Layout(tabs_, &box, 0);
    ASSERT_EQ(tabs_->pt_TabsShown, 10);
    ASSERT_EQ(tabs_->pt_SectionTabsShown, 7);
    EXPECT_NE(tabs_->pt_PageTabs, firstPages);
    EXPECT_GE(tabs_->pt_PageTabCount, 10);
    EXPECT_GE(tabs_->pt_SectionTabCount, 7);
    // If the old arrays were kept as well, the count would be before + 7.
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(pool), before + 5) << "the grown arrays replace the first ones";
    ptab_Free(tabs_);
    tabs_ = nullptr;
    ad_->ad_PageTabs = nullptr;
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(pool), before);
}

TEST_F(Strip, LayoutGivesTheViewInsideTheFrameAndPlacesBothRows) {
    Make();
    const struct WinBox f = tabs_->pt_FrameBox;
    // The view lies 5 pixels inside the frame on each side, which turns the frame of 316 x 406
    // back into the page's 306 x 396.
    EXPECT_EQ(box_.wb_Left, f.wb_Left + 5);
    EXPECT_EQ(box_.wb_Top, f.wb_Top + 5);
    EXPECT_EQ(box_.wb_Right, f.wb_Right - 5);
    EXPECT_EQ(box_.wb_Bottom, f.wb_Bottom - 5);
    EXPECT_EQ(f.wb_Left, 6);
    // the page (306 x 396 at 36 dots an inch) and 10 pixels fit: the frame is that size
    EXPECT_EQ(f.wb_Right - f.wb_Left + 1, 316);
    EXPECT_EQ(f.wb_Bottom - f.wb_Top + 1, 406);
    ASSERT_EQ(tabs_->pt_TabsShown, 10);
    const struct PageTabNode &front = tabs_->pt_PageTabs[0];
    EXPECT_EQ(front.ptn_Box.wb_Bottom, f.wb_Top - 1);   // the front row stands on the frame
    EXPECT_EQ(front.ptn_Box.wb_Left, f.wb_Left);
    // the names are too wide for seven tabs: short labels, the Main numbered 3 showing 4
    EXPECT_EQ(tabs_->pt_LabelMode, 1);
    ASSERT_EQ(tabs_->pt_SectionTabsShown, 7);
    EXPECT_EQ(tabs_->pt_CurSectionTab, 2);
    // The section row hangs directly below the frame, as the front page row stands directly above
    // it.
    EXPECT_EQ(tabs_->pt_SectionTabs[0].stn_Box.wb_Top, f.wb_Bottom + 1);
    // 316 / 7 gives 45, and seven tabs of 45 cover 315 pixels, so the last tab takes the pixel
    // left over.
    EXPECT_EQ(tabs_->pt_SectionTabs[6].stn_Box.wb_Right, f.wb_Right);   // the last reaches the edge
    char label[PTAB_LABELSIZE];
    const char *want[] = {"Title", "1", "2", "3", "4", "5", "Index"};
    for (WORD i = 0; i < 7; i++) {
        ptab_SectionLabel(tabs_, i, label, sizeof label);
        EXPECT_STREQ(label, want[i]) << i;
    }
    // mode 1 lays out again only when the box changed
    struct WinBox same = {0, 0, 599, 499};
    // The 77 is a planted mark: a real layout would overwrite it, so finding it again shows that
    // the tabs were not placed anew.
    tabs_->pt_PageTabs[0].ptn_Box.wb_Left = 77;
    ptab_Layout(tabs_, &same, 1);
    EXPECT_EQ(tabs_->pt_PageTabs[0].ptn_Box.wb_Left, 77);
    // Even when nothing is laid out again, the caller's box must still be turned into the view,
    // here from a left edge of 0 to 11.
    EXPECT_EQ(same.wb_Left, box_.wb_Left);
}

// A click counts when press and release fall on the same tab and that tab is not the current one.
// It then queues command 41 for a page or 43 for a section, with the tab's index as the second
// argument.
TEST_F(Strip, ClicksQueueGoingToAPageOrASection) {
    Make();
    const struct WinBox page3 = Center(tabs_->pt_PageTabs[3].ptn_Box), page0 = Center(tabs_->pt_PageTabs[0].ptn_Box);
    const struct WinBox sect5 = Center(tabs_->pt_SectionTabs[5].stn_Box), sect2 = Center(tabs_->pt_SectionTabs[2].stn_Box);
    // The frame ends at 6 + 316 - 1 = 321, so x = 590 lies well to the right of both rows.
    const struct WinBox outside = {590, 5, 0, 0};
    const struct {
        const char *what;
        struct WinBox press, release;
        std::string queued;
        WORD page, section;
    } cases[] = {
        {"a page tab", page3, page3, "41 1 3;", 3, 2},
        {"the current page's tab", page0, page0, "", 0, 2},
        {"released over another tab", page3, page0, "", 0, 2},
        {"released outside", page3, outside, "", 0, 2},
        {"a section tab", sect5, sect5, "43 1 5;", 0, 5},
        {"the current section's tab", sect2, sect2, "", 0, 2},
        {"a section tab released over a page tab", sect5, page3, "", 0, 2},
        {"pressed outside", outside, outside, "", 0, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A case that goes somewhere changes the current page or section. Both are reset and laid
        // out again so that the points worked out above still lie on their tabs.
        tabs_->pt_CurrentPage = 0;
        tabs_->pt_CurSection = 2;
        struct WinBox box = {0, 0, 599, 499};
        ptab_Layout(tabs_, &box, 0);
        Mouse(SELECTDOWN, c.press);
        // The busy flag is set by a press anywhere, also by the one outside the tabs, and each
        // release has to clear it.
        EXPECT_TRUE(ad_->ad_Busy & ADBUSY_BUSY);
        Mouse(SELECTUP, c.release);
        EXPECT_EQ(Queue(), c.queued);
        // The strip moves its own current page or section at the release, while the queued command
        // has not been run.
        EXPECT_EQ(tabs_->pt_CurrentPage, c.page);
        EXPECT_EQ(tabs_->pt_CurSection, c.section);
        EXPECT_FALSE(ad_->ad_Busy & ADBUSY_BUSY);
        EXPECT_EQ(tabs_->pt_PressedPage, -1);
        EXPECT_EQ(tabs_->pt_PressedSection, -1);
        // Emptied and set up afresh, so that the next case sees its own commands only and TearDown
        // finds a valid list.
        FreeNodeList(&ad_->DeferredCmdQueue);
        InitList(&ad_->DeferredCmdQueue);
    }
}

TEST_F(Strip, ThePlusTabGoesToTheFirstSectionNotShown) {
    for (int i = 0; i < 8; i++) Have(i, 5, WORD(i), "M");
    ad_->ad_CurSectionIndex = 0;
    tabs_ = ptab_Create(&wc_);
    ASSERT_NE(tabs_, nullptr);
    ad_->ad_PageTabs = tabs_;
    // The layout reads the scale, so it can still be changed after the strip is made. 6120 * 8 /
    // 720 = 68, and 10 more make the 78; 78 / 36 leaves two tabs, section 0 and the "+".
    ad_->ad_DisplayScale[0] = 8;   // a frame of 78 pixels: one tab at 36 beside the "+"
    struct WinBox box = {0, 0, 599, 499};
    ptab_Layout(tabs_, &box, 0);
    ASSERT_EQ(tabs_->pt_LabelMode, 2);
    const WORD plus = WORD(tabs_->pt_SectionTabsShown - 1);
    ASSERT_TRUE(tabs_->pt_SectionTabs[plus].stn_Plus);
    char label[PTAB_LABELSIZE];
    ptab_SectionLabel(tabs_, plus, label, sizeof label);
    EXPECT_STREQ(label, "+");
    const WORD next = tabs_->pt_SectionTabs[plus].stn_Section;
    // The row starts at section 0, so the sections before the "+" are as many as its own place,
    // and the first one not shown has that same index.
    EXPECT_EQ(next, plus);
    Mouse(SELECTDOWN, Center(tabs_->pt_SectionTabs[plus].stn_Box));
    Mouse(SELECTUP, Center(tabs_->pt_SectionTabs[plus].stn_Box));
    EXPECT_EQ(Queue(), "43 1 " + std::to_string(next) + ";");
    // the row now shows the section gone to
    EXPECT_EQ(tabs_->pt_CurSection, next);
    // The row has to be laid out again after the click: section 1 had no tab of its own before,
    // and a current section without a tab would give -1.
    ASSERT_GE(tabs_->pt_CurSectionTab, 0);
    EXPECT_EQ(tabs_->pt_SectionTabs[tabs_->pt_CurSectionTab].stn_Section, next);
}

// An inactive window may not get the release, so ptab_Forget must drop both the pressed tab and
// the busy flag that the press had set.
TEST_F(Strip, APressForgottenWhenTheWindowGoesInactive) {
    Make();
    Mouse(SELECTDOWN, Center(tabs_->pt_PageTabs[3].ptn_Box));
    ASSERT_TRUE(ad_->ad_Busy & ADBUSY_BUSY);
    ptab_Forget(&wc_);
    EXPECT_FALSE(ad_->ad_Busy & ADBUSY_BUSY);
    EXPECT_EQ(tabs_->pt_PressedPage, -1);
    // a late release does nothing
    Mouse(SELECTUP, Center(tabs_->pt_PageTabs[3].ptn_Box));
    EXPECT_EQ(Queue(), "");
}

// The two rows mirror each other: page tabs meet the frame's shine edge at the top, section tabs
// its shadow edge at the bottom. The current tab breaks that edge with the background pen, and a
// closed one leaves it whole.
TEST_F(Strip, TheHighlightedTabIsOpenTowardsTheFrameAndAPressedOneFilled) {
    Make();
    ptab_Draw(&wc_);
    // the shell's standard pens of the window, each a pen of its own in the fixture
    const LONG back = pens_.pi_StdPens[STDPEN_BACKGROUND], shine = pens_.pi_StdPens[STDPEN_SHINE];
    const LONG shadow = pens_.pi_StdPens[STDPEN_SHADOW], fill = pens_.pi_StdPens[STDPEN_FILL];
    const struct WinBox f = tabs_->pt_FrameBox;
    const struct WinBox cur = tabs_->pt_PageTabs[0].ptn_Box, other = tabs_->pt_PageTabs[4].ptn_Box;
    const LONG mid = (cur.wb_Left + cur.wb_Right) / 2, otherMid = (other.wb_Left + other.wb_Right) / 2;
    EXPECT_EQ(At(mid, f.wb_Top), back);        // open: the background
    EXPECT_EQ(At(otherMid, f.wb_Top), shine);   // closed: the frame's shine edge
    EXPECT_EQ(At(cur.wb_Left, cur.wb_Bottom), shine);
    EXPECT_EQ(At(cur.wb_Right, cur.wb_Bottom), shadow);
    const struct WinBox sc = tabs_->pt_SectionTabs[2].stn_Box, so = tabs_->pt_SectionTabs[4].stn_Box;
    EXPECT_EQ(At((sc.wb_Left + sc.wb_Right) / 2, f.wb_Bottom), back);
    EXPECT_EQ(At((so.wb_Left + so.wb_Right) / 2, f.wb_Bottom), shadow);
    EXPECT_EQ(At(sc.wb_Left + 3, sc.wb_Top + 2), back);   // the highlighted section tab filled in the background
    Mouse(SELECTDOWN, Center(other));
    // The corner of the inner box is read, not its middle, where the label's text could lie.
    const struct WinBox in = tabs_->pt_PageTabs[4].ptn_Inner;
    EXPECT_EQ(At(in.wb_Left, in.wb_Top), fill);
    // Released outside, the press goes nowhere, but the tab must be redrawn without its fill.
    Mouse(SELECTUP, {590, 5, 0, 0});
    EXPECT_EQ(At(in.wb_Left, in.wb_Top), back);
    // the frame's 3-D edges
    EXPECT_EQ(At(f.wb_Left, f.wb_Top + 50), shine);
    EXPECT_EQ(At(f.wb_Right, f.wb_Top + 50), shadow);
}

// Both rows turned off after the last layout: the window's edit area is the text's again, and neither a
// refresh of the window nor a resize's page rows draw any of the strip over it.
TEST_F(Strip, RowsTurnedOffDrawNothing) {
    // The rows are laid out first and turned off afterwards, so the tab boxes are still there and
    // the drawing calls themselves have to check the setting.
    Make();
    ad_->ad_Prefs.dp_DispPrefs.dsp_ClickTabs = 0;
    ptab_Draw(&wc_);
    EXPECT_EQ(ptab_DrawPages(&wc_, 1), 0);
    LONG drawn = 0;
    // Every third pixel both ways is sampled, and one drawn pixel among them is enough to fail.
    // Make's layout comes before this too, so it must not draw either.
    for (LONG y = 0; y < 500; y += 3)
        for (LONG x = 0; x < 600; x += 3) drawn += At(x, y) != 0;
    EXPECT_EQ(drawn, 0);
}

} // namespace
