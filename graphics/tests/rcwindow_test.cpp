// The render context's window side on a text edit of the text fixture: coordinates, ruler marks, the busy
// pointer, the redraws, page codes of two sections and the printer's resolution.
#include "draw_fixture.h"

#include "app/window.h"
#include "graphics/render.h"
#include "plat/stubs/qvshell.h"

#include <set>

namespace {

// The fixture gives each test a render context, its window and a document. The tests that need a
// text edit call View first, and the others set up the document's fields themselves.
class RcWindow : public txt_test::DrawFixture {
protected:
    // The two texts give the two lines that the redraw test counts. The text edit is also made
    // current, because the context finds its view through ad_CurTE.
    struct te *View() {
        struct te *te = MakeTE();
        AddText(te, "one");
        AddText(te, "two");
        MakeCurrent(te);
        Shown(te);
        return te;
    }
    // Collects the lines a text edit reports as drawn, and since it is a set, a line drawn twice
    // counts once. The trace holds the address of its own object, so a Lines must not be copied or
    // moved while it is hooked in.
    struct Lines {
        std::set<struct TextLine *> drawn;
        struct TELineTrace trace{&Lines::Note, this};
        static void Note(void *data, struct te *, struct TextLine *line) { static_cast<Lines *>(data)->drawn.insert(line); }
    };
};

// The edges in teRect are inclusive: 30 to 329 is a width of 300 and 50 to 249 a height of 200. At
// 72 dpi the display width of 300 pixels is 300 * 720 / 72 = 3000 document units.
TEST_F(RcWindow, TheViewOfTheCurrentTextEdit) {
    struct te *te = View();
    te->teRect[0] = 30;
    te->teRect[1] = 50;
    te->teRect[2] = 329;
    te->teRect[3] = 249;
    *te->teLftValPtr = 100;
    *te->teTopValPtr = 2000;
    *te->teDspWdPtr = 300;
    rc_.rc_XRes = 72;
    EXPECT_EQ(rc_ScrollX(&rc_), 100);
    EXPECT_EQ(rc_ScrollY(&rc_), 2000);
    EXPECT_EQ(rc_DisplayWidthDoc(&rc_), 3000);
    struct Rect32 vis;
    rc_VisibleRect(&rc_, &vis);
    EXPECT_EQ(vis.x, 100);
    EXPECT_EQ(vis.y, 2000);
    EXPECT_EQ(vis.w, 300);
    EXPECT_EQ(vis.h, 200);
    struct GeoPoint at;
    rc_ViewOrigin(&rc_, &at);
    EXPECT_EQ(at.x, 30);
    EXPECT_EQ(at.y, 50);
    // A window coordinate loses the view's origin and gains the scroll position: 30 gives 30 - 30
    // + 100 = 100 across and 30 - 50 + 2000 = 1980 down. Just the low 16 bits count, with their
    // sign, so 0x10032 acts like 50 and -1 stays -1.
    const struct {
        LONG in, x, y;
    } cases[] = {{30, 100, 1980}, {50, 120, 2000}, {0, 70, 1950}, {0x10032, 120, 2000}, {-1, 69, 1949}};
    for (const auto &c : cases) {
        EXPECT_EQ(rc_WindowToDeviceX(&rc_, c.in), c.x) << c.in;
        EXPECT_EQ(rc_WindowToDeviceY(&rc_, c.in), c.y) << c.in;
    }
    // the caret marks go to the window position of a device point
    Calls().Clear();
    rc_DrawRulerMarks(&rc_, 120, 2010);
    ASSERT_EQ(Calls().Count("rul_DrawCaretMarks"), 1u);
    const auto call = Calls().Of("rul_DrawCaretMarks")[0];
    EXPECT_EQ(call.args[0], IPTR(&wc_));
    // The marks land one pixel before the plain reverse of the mapping above: 49 and 59, not 50
    // and 60.
    EXPECT_EQ(LONG(call.args[1]), 120 + 30 - 101);
    EXPECT_EQ(LONG(call.args[2]), 2010 + 50 - 2001);
    // no text edit, or no render context: a window coordinate is its own
    ad_->ad_CurTE = nullptr;
    // Without a view the value comes back whole, and even the cut to 16 bits is left out, as
    // 0x10005 shows.
    EXPECT_EQ(rc_WindowToDeviceX(&rc_, 77), 77);
    EXPECT_EQ(rc_WindowToDeviceY(&rc_, 0x10005), 0x10005);
    EXPECT_EQ(rc_WindowToDeviceX(nullptr, 12), 12);
    EXPECT_EQ(rc_ScrollY(&rc_), 0);
    rc_DrawRulerMarks(&rc_, 1, 1);
    EXPECT_EQ(Calls().Count("rul_DrawCaretMarks"), 1u);
}

// Both caches must be emptied by each kind of redraw, even when the band is told not to draw
// (which == 2), since later drawing would otherwise use old answers.
TEST_F(RcWindow, RedrawsEmptyBothCaches) {
    struct te *te = View();
    Lines lines;
    tdr_SetLineTrace(te, &lines.trace);
    for (int which = 0; which < 3; which++) {
        rc_.rc_CachedArea = {0, 0, 100, 20};
        rc_.rc_WrapCache.wsc_Valid = 1;
        rc_.rc_WrapCache.wsc_PageCode = 0xDEADBEEF;   // a stale answer: the lines fitted again never get it
        lines.drawn.clear();
        if (which == 0) rc_RedrawAll(&rc_);
        else rc_RedrawBand(&rc_, 0, 100, which == 1, 0);
        EXPECT_EQ(rc_.rc_CachedArea.h, 0) << which;
        // The cache may be valid again here, because lines fitted during the redraw can fill it.
        // So the test looks for the stale page code and not for an empty cache.
        EXPECT_FALSE(rc_.rc_WrapCache.wsc_Valid && rc_.rc_WrapCache.wsc_PageCode == 0xDEADBEEF) << which;
        EXPECT_EQ(lines.drawn.size(), which == 2 ? 0u : 2u) << "redrawn only when asked: " << which;
    }
    // The text edit outlives this function's locals, so the trace is unhooked before lines goes
    // away.
    tdr_SetLineTrace(te, nullptr);
}

TEST_F(RcWindow, TheBusyPointerComesOnce) {
    View();
    wc_.wc_Kind = 1;   // a document window: the pointer shape is remembered in its data
    // The window must ask for both input classes beforehand, or their absence while busy would
    // prove nothing.
    ModifyIDCMP(window_, IDCMP_MOUSEBUTTONS | IDCMP_RAWKEY);
    ad_->ad_PointerShape = 3;
    rc_SetBusy(&rc_, TRUE);
    EXPECT_TRUE(rc_.rc_Flags & RC_BUSY);
    EXPECT_EQ(ad_->ad_PointerShape, -1);
    EXPECT_EQ(window_->IDCMPFlags & (IDCMP_MOUSEBUTTONS | IDCMP_RAWKEY), 0u) << "input held back while busy";
    rc_SetBusy(&rc_, TRUE);   // already shown: not counted twice
    rc_SetBusy(&rc_, FALSE);
    EXPECT_FALSE(rc_.rc_Flags & RC_BUSY);
    // The remembered shape goes to 0 after the busy time, not back to the 3 it had before.
    EXPECT_EQ(ad_->ad_PointerShape, 0);
    EXPECT_EQ(window_->IDCMPFlags & (IDCMP_MOUSEBUTTONS | IDCMP_RAWKEY), ULONG(IDCMP_MOUSEBUTTONS | IDCMP_RAWKEY))
        << "the window takes input again";
    // The call adds a busy pointer of its own and returns how many are now set, so 1 means that
    // none was left. The next line takes it off again.
    EXPECT_EQ(SetBusyPointer(window_), 1u) << "no busy pointer left over";
    ClearBusyPointer(window_);
    rc_SetBusy(&rc_, FALSE);   // not busy: nothing
    EXPECT_EQ(ad_->ad_PointerShape, 0);
}

// A page code is the section's type in the top byte, its number in the 16 bits below, and in the
// low byte 0 for the main text edit, 3 for sec_rmast and 4 for sec_lmast. Type 3 with number
// 0x1234 and sec_lmast gives 0x03123404.
TEST_F(RcWindow, PageCodesOfTwoSections) {
    struct te tes[6] = {};
    struct Section a = {}, b = {};
    a.sec_Type = 5, a.sec_Number = 1;
    b.sec_Type = 3, b.sec_Number = 0x1234;
    a.sec_main = &tes[0], a.sec_rmast = &tes[1], a.sec_lmast = &tes[2];
    b.sec_main = &tes[3], b.sec_rmast = &tes[4], b.sec_lmast = &tes[5];
    AddTail(&ad_->ad_Sections, &a.sec_Node);
    AddTail(&ad_->ad_Sections, &b.sec_Node);
    ad_->ad_CurSection = &a;
    const struct {
        int te;
        ULONG code;
    } cases[] = {{0, 0x05000100}, {1, 0x05000103}, {2, 0x05000104},
                 {3, 0x03123400}, {4, 0x03123403}, {5, 0x03123404}};   // a section that is not current: its own
    for (const auto &c : cases) {
        EXPECT_EQ(rc_PageCodeOfTe(&rc_, &tes[c.te]), c.code) << c.te;
        // With the section handed in, no render context is needed.
        EXPECT_EQ(rc_PageCodeOfSection(nullptr, c.te < 3 ? &a : &b, &tes[c.te]), c.code) << c.te;
    }
    struct te story = {};
    EXPECT_EQ(rc_PageCodeOfTe(&rc_, &story), 0x05000100u) << "a text edit of no section: the current body";
    // The current text edit decides, not the current section: tes[4] belongs to b while a is still
    // current.
    ad_->ad_CurTE = &tes[4];
    EXPECT_EQ(rc_CurrentPage(&rc_), 0x03123403u);
    // The sections and text edits live on the stack, so the document must let go of them before
    // the function returns.
    Remove(&a.sec_Node);
    Remove(&b.sec_Node);
    ad_->ad_CurTE = nullptr;
    ad_->ad_CurSection = nullptr;
}

TEST_F(RcWindow, APrinterThatDoesNotAnswerIs300By300) {
    ad_->ad_Prefs.dp_PrtPrefs.pr_Density = 3;
    // Old calls are dropped, so the count below shows that this call asked the printer once before
    // it settled on 300.
    Calls().Clear();
    rc_InitPrinterDpi(&rc_);
    EXPECT_EQ(rc_.rc_PrinterXRes, 300);
    EXPECT_EQ(rc_.rc_PrinterYRes, 300);
    ASSERT_EQ(Calls().Count("prq_QueryPrinter"), 1u);
    EXPECT_EQ(Calls().Of("prq_QueryPrinter")[0].args[1], 4u) << "the printer number is the density byte + 1";
}

} // namespace
