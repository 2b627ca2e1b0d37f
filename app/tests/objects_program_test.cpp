// The object layer in the running program: every window has its render context and holder, the tools
// palette's command 57 sets the current tool and the render context's tool flags, and a zoom reaches the
// render context's resolution.
#include "appfixture/program.h"
#include "program_helpers.h"
#include "testkit/input.h"

#include "app/winproc.h"

#include "app/dispatch.h"
#include "app/window.h"
#include "graphics/render.h"
#include "objects/drag.h"
#include "objects/docobject.h"
#include "objects/holder.h"
#include "objects/rcontext.h"
#include "objects/registry.h"
#include "sections/section.h"
#include "text/tdraw.h"
#include "text/te.h"
#include "plat/calllog.h"
#include "plat/dos.h"
#include "plat/keymap.h"

#include "plat/stubs/qvshell.h"
#include "testkit/fixture.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

class ProgramObjects : public sb_test::ProgramFixture {
protected:
    // Starts the program and types "one two"; the point of the caret between "on" and "e", in the window.
    void StartTyped(struct WinContext **wc, struct te **te, LONG *x, LONG *y) {
        Start({"-W"});
        ASSERT_TRUE(WaitForWindows(1));
        *wc = Windows()[0];
        auto *ad = static_cast<struct CTAppData *>((*wc)->wc_Data);
        rt_test::Settle();
        ASSERT_TRUE(rt_test::TypeText("one two"));
        rt_test::Settle();
        *te = ad->ad_CurTE;
        ASSERT_NE(*te, nullptr);
        struct TextCaret c{};
        c.Para = reinterpret_cast<struct TextPara *>((*te)->te_Paras.mlh_Head);
        c.DataOff = 2;
        struct TextLine *hint = nullptr;
        te_FindCaretLine(*te, &c, &hint, 0);
        LONG top = 0, bottom = 0;
        tcr_CaretToPoint(*te, &c, x, &top, &bottom);
        *y = (top + bottom) / 2;
    }
    // A command as the tools palette's process sends it; it runs at the window's attention.
    void send(struct WinContext *wc, ULONG command, IPTR a1 = 0) {
        sb_test::SendWindowCommand(wc, command, a1);
        rt_test::Settle();
    }
};

TEST_F(ProgramObjects, TheWindowsObjectLayerFollowsToolAndZoom) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    EXPECT_NE(gob_Classes[GOB_DOCOBJECT], nullptr);
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    struct RenderContext *rc = ad->ad_Render;
    ASSERT_NE(rc, nullptr);
    auto *holder = static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder);
    ASSERT_NE(holder, nullptr);
    // the body's view is the one top-level object, active: its members are the list being worked on
    APTR view = ht_Lookup(holder->doh_view_ht, DOB_PAGECODE(ad->ad_CurSection->sec_Type,
                                                            ad->ad_CurSection->sec_Number, DOB_LAYER_BODY));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(reinterpret_cast<struct MinNode *>(view), holder->doh_top_object_list.mlh_Head);
    EXPECT_EQ(holder->doh_currentlist, reinterpret_cast<struct MinList *>(dob_Get(view, GRPA_Members)));
    ASSERT_NE(rc->rc_DragState, nullptr);
    EXPECT_EQ(rc->rc_Flags & (RC_POINTERTOOL | RC_CROPTOOL), 0u);   // the text tool
    const struct {
        IPTR tool;
        ULONG flags;
    } tools[] = {{1, RC_POINTERTOOL}, {9, RC_CROPTOOL}, {3, 0}, {0, 0}};
    for (const auto &t : tools) {
        send(wc, CMD_TOOLMODE, t.tool);
        EXPECT_EQ(ad->ad_ObjectMode, WORD(t.tool));
        EXPECT_EQ(rc->rc_Flags & (RC_POINTERTOOL | RC_CROPTOOL), t.flags) << t.tool;
    }
    const WORD dpi = rc->rc_XRes;
    send(wc, CMD_VIEW, 2 * ad->ad_Prefs.dp_DispPrefs.dsp_Zoom);
    EXPECT_EQ(ad->ad_Render, rc);
    EXPECT_NEAR(rc->rc_XRes, 2 * dpi, 1);
    EXPECT_EQ(rc->rc_Interp.pip_XDpi, UWORD(rc->rc_XRes));
    EXPECT_EQ(End(), 0);
    for (struct ShellClass *cl : gob_Classes) EXPECT_EQ(cl, nullptr);
}

// A press in the text goes through the layer's view: with the pointer tool it tests every object under the
// pointer and the ruler guides, with the text tool only story frames (no guide); with the text tool nothing is
// hit, so the text takes the press.
TEST_F(ProgramObjects, APressAsksForObjectsBeforeTheText) {
    rt_test::Clock::Freeze({2026, 12, 27, 8, 0});   // presses two seconds apart: never a double click
    struct WinContext *wc = nullptr;
    struct te *te = nullptr;
    LONG x = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(StartTyped(&wc, &te, &x, &y));
    static std::mutex lock;
    static std::vector<std::string> asked;
    rt_SetCallLog(
        [](const char *callee, ULONG, IPTR, IPTR, IPTR, void *) {
            const std::string name(callee);
            if (name == "sg_HitGuide") {
                std::lock_guard<std::mutex> g(lock);
                asked.push_back(name);
            }
        },
        nullptr);
    const struct {
        IPTR tool;
        const char *asks;
    } tools[] = {{1, "sg_HitGuide"}, {0, nullptr}};
    for (const auto &t : tools) {
        send(wc, CMD_TOOLMODE, t.tool);
        {
            std::lock_guard<std::mutex> g(lock);
            asked.clear();
        }
        rt_test::ClickIn(wc->wc_Window, x + 1, y);
        rt_test::Settle();
        rt_test::Clock::Advance(2);
        std::lock_guard<std::mutex> g(lock);
        EXPECT_EQ(asked, t.asks ? std::vector<std::string>{t.asks} : std::vector<std::string>{}) << t.tool;
    }
    rt_SetCallLog(nullptr, nullptr);
    EXPECT_EQ(te->te_CaretFrom.DataOff, 2);   // the text took the last press
    EXPECT_EQ(End(), 0);
}

// Click zoom: right Alt zooms in a step, with right Shift out a step (steps of 25, 50, 100, 200 and 400 per
// cent), about the pointer; at either end nothing changes. The click is at the centre of the text view, which
// the tab strip keeps at the page's size.
TEST_F(ProgramObjects, ZoomClicksStepThroughTheZooms) {
    rt_test::Clock::Freeze({2026, 12, 27, 8, 0});
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    rt_test::Settle();
    const struct {
        WORD before;
        bool out;
        WORD after;
    } cases[] = {{20, false, 40}, {80, false, 80}, {20, true, 10}, {5, true, 5}, {100, true, 40}, {7, false, 10}};
    for (const auto &c : cases) {
        send(wc, CMD_VIEW, IPTR(c.before));
        ASSERT_EQ(ad->ad_Zoom, c.before);
        const struct WinBox &view = ad->ad_Layout.dl_EditBox;
        const LONG x = (view.wb_Left + view.wb_Right) / 2, y = (view.wb_Top + view.wb_Bottom) / 2;
        const UWORD qual = UWORD(IEQUALIFIER_RALT | (c.out ? IEQUALIFIER_RSHIFT : 0));
        rt_test::KeyDown(0x65, IEQUALIFIER_RALT);
        if (c.out) rt_test::KeyDown(0x61, qual);
        rt_test::ClickIn(wc->wc_Window, x, y);
        if (c.out) rt_test::KeyUp(0x61, qual);
        rt_test::KeyUp(0x65, IEQUALIFIER_RALT);
        rt_test::Settle();
        rt_test::Clock::Advance(2);
        EXPECT_EQ(ad->ad_Zoom, c.after) << c.before << (c.out ? " out" : " in");
        if (c.after != c.before) {
            EXPECT_EQ(ad->ad_ZoomAnchor[0], x);
            EXPECT_EQ(ad->ad_ZoomAnchor[1], y);
        }
    }
    EXPECT_EQ(End(), 0);
}

// Right Amiga and a press start a hand drag, not a text click: the caret stays where typing left it, and after
// the release a plain press reaches the text again.
TEST_F(ProgramObjects, AHandDragTakesThePressFromTheText) {
    rt_test::Clock::Freeze({2026, 12, 27, 8, 0});
    struct WinContext *wc = nullptr;
    struct te *te = nullptr;
    LONG x = 0, y = 0;
    ASSERT_NO_FATAL_FAILURE(StartTyped(&wc, &te, &x, &y));
    rt_test::KeyDown(0x67, IEQUALIFIER_RCOMMAND);
    rt_test::ClickIn(wc->wc_Window, x + 1, y);
    rt_test::KeyUp(0x67, IEQUALIFIER_RCOMMAND);
    rt_test::Settle();
    EXPECT_EQ(te->te_CaretFrom.DataOff, 7);
    rt_test::Clock::Advance(2);
    rt_test::ClickIn(wc->wc_Window, x + 1, y);
    rt_test::Settle();
    EXPECT_EQ(te->te_CaretFrom.DataOff, 2);
    EXPECT_EQ(End(), 0);
}

// The text tool with the left Alt key held drags a rectangle over the text: the numbers of the lines under it
// are summed onto the clipboard.
TEST_F(ProgramObjects, AnAltDragOverNumbersLeavesTheirSum) {
    rt_test::Clock::Freeze({2026, 12, 28, 9, 0});
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    rt_test::Settle();
    ASSERT_TRUE(rt_test::TypeText("10\n20\n40"));
    rt_test::Settle();
    struct te *te = ad->ad_CurTE;
    ASSERT_NE(te, nullptr);
    send(wc, CMD_TOOLMODE, 0);
    auto *first = reinterpret_cast<struct TextLine *>(te->te_Lines.mlh_Head);
    auto *second = reinterpret_cast<struct TextLine *>(first->tl_Node.mln_Succ);
    ASSERT_NE(second->tl_Node.mln_Succ, nullptr);
    struct TextCaret c{};
    c.Para = first->tlPara;
    struct TextLine *hint = nullptr;
    te_FindCaretLine(te, &c, &hint, 0);
    LONG x = 0, top = 0, bottom = 0;
    tcr_CaretToPoint(te, &c, &x, &top, &bottom);
    struct Window *w = wc->wc_Window;
    const LONG lineHeight = bottom - top;
    rt_test::KeyDown(0x64, IEQUALIFIER_LALT);
    rt_test::Drag(w->LeftEdge + x - 4, w->TopEdge + top + 1, w->LeftEdge + x + 60, w->TopEdge + top + 2 * lineHeight - 2);
    rt_test::KeyUp(0x64, IEQUALIFIER_LALT);
    rt_test::Settle();
    std::string clip;
    BPTR f = Open(reinterpret_cast<CONST_STRPTR>("CLIPS:0"), MODE_OLDFILE);
    ASSERT_TRUE(f);
    char buf[256];
    LONG n;
    while ((n = Read(f, buf, sizeof buf)) > 0) clip.append(buf, size_t(n));
    Close(f);
    EXPECT_NE(clip.find("CHRS"), std::string::npos);
    EXPECT_EQ(clip.substr(clip.find("CHRS") + 8, 2), "30") << "10 and 20, not the third line";
    EXPECT_EQ(End(), 0);
}

} // namespace
