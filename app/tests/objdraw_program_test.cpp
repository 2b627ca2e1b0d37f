// Objects as a person sees them in the window: a filled box of the body layer at its place behind the text, its
// handles once after every redraw while it is selected, nothing of it after it is deleted, and typing beside it
// leaving the window as a full redraw draws it.
#include "appfixture/program.h"
#include "object_helpers.h"
#include "program_helpers.h"
#include "testkit/input.h"

#include "app/dispatch.h"
#include "app/window.h"
#include "graphics/dbuf.h"
#include "graphics/render.h"
#include "objects/box.h"
#include "objects/docobject.h"
#include "objects/group.h"
#include "objects/layercache.h"
#include "objects/select.h"
#include "sections/section.h"
#include "text/tdraw.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/cybergraphics.h"
#include "plat/graphics.h"
#include "plat/stubs/qvshell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using sb_test::Near;
using sb_test::Pixels;
using sb_test::ReadRect;

class ProgramObjectDrawing : public sb_test::ObjectWindowFixture {
protected:
    void Begin() { OpenWindow("Boxes"); }
    // A filled box of document colour `colour` in the body view, 1/720 inch, drawn at the window's resolution.
    struct DocObject *Box(struct Rect32 r, LONG colour) {
        return sb_test::AddBodyObject(ad_, BOX_CLASS, {{DOBA_Rect, IPTR(&r)}, {DOBA_Filled, 1},
                                                       {DOBA_FillColour, IPTR(colour)}, {DOBA_LineColour, IPTR(colour)},
                                                       {DOBA_LineWeight, 0}});
    }
    // a document colour that is neither paper nor ink, -1 none
    LONG Colour() const { return sb_test::DocColour(ad_); }
    Pixels Seen() const { return ReadRect(wc_->wc_Window->RPort, te_->teRect); }
    void Redraw() {
        rc_RedrawAll(ad_->ad_Render);
        rt_test::Settle();
    }

    // The text engine's own drawing of the whole view off screen (a render context of its own, the window's
    // objects): what a full redraw puts in the window.
    Pixels FullRedraw() {
        struct Window *w = wc_->wc_Window;
        struct BitMap *bm = AllocBitMap(ULONG(w->Width), ULONG(w->Height), GetBitMapAttr(w->RPort->BitMap, BMA_DEPTH),
                                        BMF_CLEAR, w->RPort->BitMap);
        EXPECT_NE(bm, nullptr);
        if (!bm) return {};
        struct RastPort target, drawRP;
        InitRastPort(&target);
        target.BitMap = bm;
        InitRastPort(&drawRP);
        struct RenderContext *windowRC = ad_->ad_Render;
        struct RenderContext rc = *windowRC;   // the same resolution, pens and caches emptied
        rc.rc_DrawRP = &drawRP;
        rc.rc_Buffer = nullptr;
        rc.rc_Cache = nullptr;
        rc.rc_CachedArea = {};
        rc.rc_WrapCache.wsc_Valid = 0;
        rc.rc_LayerCache = nullptr;
        rc.rc_MarkHeld = FALSE;
        rc.rc_MarkPen = -1;
        struct RastPort *windowRP = te_->te_RastPort;
        ad_->ad_Render = &rc;
        te_->te_RastPort = &target;
        tdr_UpdateRect(te_, te_->teRect, TDM_NORMAL);
        te_->te_RastPort = windowRP;
        ad_->ad_Render = windowRC;
        olc_Free(&rc);
        dbuf_Free(&rc);
        rc_ReleaseMarkPen(&rc);
        Pixels p = ReadRect(&target, te_->teRect);
        FreeBitMap(bm);
        return p;
    }
    // pixels that differ, but for the caret's column on its line (drawn on the window only)
    int Differences(const Pixels &a, const Pixels &b, std::string *first) const {
        const struct TextCaret &c = te_->te_CaretFrom;
        int n = 0;
        for (LONG y = a.top; y < a.top + a.height; ++y)
            for (LONG x = a.left; x < a.left + a.width; ++x) {
                if (x == c.cx && y >= c.cy1 && y <= c.cy2) continue;
                if (a.at(x, y) == b.at(x, y)) continue;
                if (n++ == 0 && first) *first = std::to_string(x) + "," + std::to_string(y);
            }
        return n;
    }
};

TEST_F(ProgramObjectDrawing, ABoxShowsBehindTheTextWithItsHandlesOnceAndGoesWhenDeleted) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    const LONG colour = Colour();
    ASSERT_GE(colour, 0) << "a colour that is neither paper nor ink";
    const ULONG rgb = rc_ColourRGB(ad_->ad_Render, colour);
    // one inch square, an inch below the text's first line and an inch from the page's left edge
    struct DocObject *box = Box({720, 1440, 720, 720}, colour);
    ASSERT_NE(box, nullptr);
    Redraw();
    const struct Rect32 d = box->do_DevRect;
    const LONG cx = WinX(d.x + d.w / 2), cy = WinY(d.y + d.h / 2);
    Pixels seen = Seen();
    EXPECT_TRUE(Near(seen.at(cx, cy), rgb)) << std::hex << seen.at(cx, cy) << " for " << rgb;
    EXPECT_EQ(seen.at(WinX(d.x + d.w + 8), cy), 0xFFFFFFu) << "paper beside it";
    const ULONG corner = seen.at(WinX(d.x - 1), WinY(d.y - 1));
    EXPECT_EQ(corner, 0xFFFFFFu) << "no handle while not selected";

    // selected: its handles are drawn, and each redraw draws them once again (never erased by a second drawing)
    gob_app_SelectObject(ad_, box, SEL_HANDLES);
    rt_test::Settle();
    for (int redraw = 0; redraw < 3; ++redraw) {
        SCOPED_TRACE(redraw);
        if (redraw) Redraw();
        seen = Seen();
        EXPECT_EQ(seen.at(WinX(d.x - 1), WinY(d.y - 1)), 0u) << "the top left handle: paper complemented";
        EXPECT_TRUE(Near(seen.at(cx, cy), rgb)) << "the fill between the handles";
    }

    // zoomed in: the box and its handle at their new place, once
    sb_test::SendWindowCommand(wc_, CMD_VIEW, IPTR(2 * ad_->ad_Prefs.dp_DispPrefs.dsp_Zoom));
    rt_test::Settle();
    {
        const struct Rect32 z = box->do_DevRect;
        EXPECT_GT(z.w, d.w) << "drawn at the new resolution";
        const bool shown = z.x - 1 >= *te_->teLftValPtr && WinX(z.x + z.w / 2) <= te_->teRect[2] &&
                           WinY(z.y + z.h / 2) <= te_->teRect[3] && z.y - 1 >= *te_->teTopValPtr;
        EXPECT_TRUE(shown) << "the zoomed box in the view";
        if (shown) {
            seen = Seen();
            EXPECT_TRUE(Near(seen.at(WinX(z.x + z.w / 2), WinY(z.y + z.h / 2)), rgb)) << "the zoomed fill";
            EXPECT_EQ(seen.at(WinX(z.x - 1), WinY(z.y - 1)), 0u) << "the zoomed handle, once";
        }
    }
    sb_test::SendWindowCommand(wc_, CMD_VIEW, IPTR(ad_->ad_Prefs.dp_DispPrefs.dsp_Zoom / 2));
    rt_test::Settle();

    // deleted: never drawn again
    gob_app_DeleteSelection(ad_);
    rt_test::Settle();
    Redraw();
    seen = Seen();
    EXPECT_EQ(seen.at(cx, cy), 0xFFFFFFu) << "paper where the box was";
    EXPECT_EQ(seen.at(WinX(d.x - 1), WinY(d.y - 1)), 0xFFFFFFu) << "no handle left";
    EXPECT_EQ(box->do_Page, DOB_PAGE_DELETED);
    EXPECT_EQ(End(), 0);
}

// Body text runs around a box that asks for it, flows back over its band after the box is deleted (command
// 121), and typing beside it leaves the window as a full redraw of the view draws it.
TEST_F(ProgramObjectDrawing, TextRunsAroundABoxAndBackAfterItsDeletion) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    auto firstLine = [&] { return reinterpret_cast<struct TextLine *>(te_->te_Lines.mlh_Head); };
    const LONG colLeft = te_->te_ColLeft[0];
    ASSERT_EQ(firstLine()->tlXOff, 0);
    // from the page's left edge to an inch into the column, over the first lines
    struct DocObject *box = Box({0, 0, colLeft + 720, 1440}, Colour());
    ASSERT_NE(box, nullptr);
    const struct TagItem wrap[] = {{DOBA_WrapMode, DOBWRAP_LEFT}, {TAG_DONE, 0}};
    SetShellAttrsA(box, wrap);
    rc_RedrawBand(ad_->ad_Render, 0, 1440, 1, 0);
    rt_test::Settle();
    EXPECT_EQ(LONG(firstLine()->tlXOff), 720) << "the line starts right of the box";

    ASSERT_TRUE(rt_test::TypeText(" more"));
    rt_test::Settle();
    EXPECT_EQ(LONG(firstLine()->tlXOff), 720) << "typed text stays beside it";
    const Pixels full = FullRedraw();
    const Pixels seen = Seen();
    std::string first;
    EXPECT_EQ(Differences(seen, full, &first), 0) << first;
    const struct Rect32 d = box->do_DevRect;
    EXPECT_NE(seen.at(WinX(d.x + d.w / 2), WinY(d.y + d.h - 4)), 0xFFFFFFu) << "the box's fill under the text";

    gob_app_SelectObject(ad_, box, SEL_HANDLES);
    rt_test::Settle();
    sb_test::SendWindowCommand(wc_, CMD_DELETEOBJECT);
    rt_test::Settle();
    EXPECT_EQ(box->do_Page, DOB_PAGE_DELETED);
    EXPECT_EQ(firstLine()->tlXOff, 0) << "back over the band the box left";
    EXPECT_EQ(End(), 0);
}

// Typing above an object that does not wrap redraws the lines typing changed and no more, and the lines drawn
// again beside objects (their look under the text kept from the drawing before) leave the window as a full
// redraw draws it.
TEST_F(ProgramObjectDrawing, TypingAboveAnObjectRedrawsWhatChangedAndNoMore) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_TRUE(rt_test::TypeText("\nthe second\nthe third\nthe fourth\nthe fifth"));
    rt_test::Settle();
    for (int up = 0; up < 4; ++up) {   // back to the end of the first line
        rt_test::KeyDown(0x4C);
        rt_test::KeyUp(0x4C);
    }
    rt_test::Settle();
    auto *first = reinterpret_cast<struct TextLine *>(te_->te_Lines.mlh_Head);
    ASSERT_EQ(te_->te_CaretFrom.Line, first);
    struct Lines {
        int drawn = 0;
        static void Count(void *data, struct te *, struct TextLine *) { ++static_cast<Lines *>(data)->drawn; }
    } lines;
    struct TELineTrace trace = {&Lines::Count, &lines};
    auto typed = [&](const char *text) {
        rt_test::Settle();
        lines.drawn = 0;
        tdr_SetLineTrace(te_, &trace);
        EXPECT_TRUE(rt_test::TypeText(text));
        rt_test::Settle();
        tdr_SetLineTrace(te_, nullptr);
        return lines.drawn;
    };
    const int alone = typed("a");
    // a box below the text on the same page, and one beside the first line, right of its text
    const LONG colour = Colour();
    ASSERT_GE(colour, 0);
    ASSERT_NE(Box({720, 2880, 720, 720}, colour), nullptr);
    struct DocObject *beside = Box({te_->te_ColLeft[0] + 2880, first->tlYOff, 1440, first->tlLineHt}, colour);
    ASSERT_NE(beside, nullptr);
    Redraw();
    EXPECT_EQ(typed("b"), alone) << "no more lines drawn with an object below them";
    // words that wrap the first paragraph over new lines, drawn again beside the box; then the box deleted as a
    // user deletes it, and more typed where it was
    bool deleted = false;
    for (const char *more : {" and a few more words to make the first paragraph run over the width of its column",
                             " and on"}) {
        SCOPED_TRACE(more);
        typed(more);
        std::string at;
        EXPECT_EQ(Differences(Seen(), FullRedraw(), &at), 0) << at;
        if (deleted) break;
        gob_app_SelectObject(ad_, beside, SEL_HANDLES);
        rt_test::Settle();
        sb_test::SendWindowCommand(wc_, CMD_DELETEOBJECT);
        rt_test::Settle();
        ASSERT_EQ(beside->do_Page, DOB_PAGE_DELETED);   // it may go with the next step
        deleted = true;
    }
    EXPECT_EQ(End(), 0);
}

} // namespace

// The pointer tool in the running program: a box dragged down with the mouse leaves the band it covered, so
// the text there flows back to the column's edge; Edit's "Undo Graphic" puts the box back (the text runs round
// it again) and the menu offers "Redo Graphic", which moves it once more.
TEST_F(ProgramObjectDrawing, ABoxDraggedWithTheMouseAndUndone) {
    rt_test::Clock::Freeze({2026, 12, 28, 9, 0});
    ASSERT_NO_FATAL_FAILURE(Begin());
    auto firstLine = [&] { return reinterpret_cast<struct TextLine *>(te_->te_Lines.mlh_Head); };
    const LONG colLeft = te_->te_ColLeft[0];
    struct DocObject *box = Box({0, 0, colLeft + 720, 1440}, Colour());
    ASSERT_NE(box, nullptr);
    const struct TagItem wrap[] = {{DOBA_WrapMode, DOBWRAP_LEFT}, {TAG_DONE, 0}};
    SetShellAttrsA(box, wrap);
    rc_RedrawBand(ad_->ad_Render, 0, 1440, 1, 0);
    rt_test::Settle();
    ASSERT_EQ(LONG(firstLine()->tlXOff), 720);
    sb_test::SendWindowCommand(wc_, CMD_TOOLMODE, 1);
    rt_test::Settle();
    const struct Rect32 before = box->do_Rect;
    const struct Rect32 d = box->do_DevRect;
    struct Window *w = wc_->wc_Window;
    const LONG x = w->LeftEdge + WinX(d.x + d.w / 2), y = w->TopEdge + WinY(d.y + d.h / 2);
    const LONG down = d.h + 40;   // well below the first lines
    rt_test::Drag(x, y, x, y + down);
    rt_test::Settle();
    EXPECT_EQ(box->do_Rect.x, before.x);
    EXPECT_GT(box->do_Rect.y, before.y + 1440) << "moved down by the drag";
    EXPECT_EQ(firstLine()->tlXOff, 0) << "the text flows back over the band the box left";
    EXPECT_STREQ(reinterpret_cast<const char *>(ad_->ad_Undo.uc_Label), "Undo Graphic");
    const struct Rect32 after = box->do_Rect;

    rt_test::Clock::Advance(2);
    sb_test::SendWindowCommand(wc_, CMD_UNDO);
    rt_test::Settle();
    EXPECT_EQ(box->do_Rect.y, before.y);
    EXPECT_EQ(LONG(firstLine()->tlXOff), 720) << "round the box again";
    EXPECT_STREQ(reinterpret_cast<const char *>(ad_->ad_Undo.uc_Label), "Redo Graphic");
    sb_test::SendWindowCommand(wc_, CMD_UNDO);
    rt_test::Settle();
    EXPECT_EQ(box->do_Rect.y, after.y);
    EXPECT_EQ(firstLine()->tlXOff, 0);
    EXPECT_EQ(End(), 0);
}
