// The drawing tools as a person uses them in the running program: a tool chosen in the tools palette, a drag
// on the page, and the Object Settings dialog on what was drawn.
#include "appfixture/program.h"
#include "../../app/tests/program_helpers.h"
#include "../../sections/dialogs/tests/tabscript.h"
#include "tabbed_window.h"

#include "app/dispatch.h"
#include "app/shared.h"
#include "app/window.h"
#include "graphics/render.h"
#include "gui/toolwin.h"
#include "objects/docobject.h"
#include "objects/holder.h"
#include "objects/select.h"
#include "text/te.h"

#include "plat/reqscript.h"
#include "plat/stubs/qvshell.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using secdlg_test::g_tabbed;
using secdlg_test::g_tabs;
using sb_test::PixelAt;

// Waits (real time) until the condition holds; false after five seconds.
template <typename F> bool WaitFor(F done) {
    for (int i = 0; i < 1000; i++) {
        if (done()) return true;
        rt_WaitTimeout(0, 5000);
    }
    return done();
}

// Slots of the Lines page as the scripts name them (id = slot + 2).
const char *const kWeight = "6", *const kColour = "7";

class ObjectToolsProgram : public obdlg_test::TabbedObjectWindow {
protected:
    void Begin() { OpenWindow(nullptr); }
    void Send(ULONG command, IPTR a1 = 0) {
        sb_test::SendWindowCommand(wc_, command, a1);
        rt_test::Settle();
    }
    // a drag between two device points of the document, as the mouse makes it on the screen
    void DragOnPage(LONG x0, LONG y0, LONG x1, LONG y1) {
        struct Window *w = wc_->wc_Window;
        rt_test::Drag(w->LeftEdge + WinX(x0), w->TopEdge + WinY(y0), w->LeftEdge + WinX(x1), w->TopEdge + WinY(y1));
        rt_test::Settle();
    }
    struct DocObject *Active() const {
        auto *h = static_cast<struct ObjectHolder *>(ad_->ad_ObjectHolder);
        return h ? h->doh_ActiveObject : nullptr;
    }
    ULONG Seen(LONG devX, LONG devY) const { return PixelAt(wc_->wc_Window->RPort, WinX(devX), WinY(devY)); }
    ULONG Pen(LONG colour) const { return rc_ColourRGB(ad_->ad_Render, colour); }
    static LONG Attr(struct DocObject *o, ULONG tag) { return LONG(dob_Get(o, tag)); }

    // The tools palette's item of a command and argument, the palette open.
    struct ToolItem *PaletteItem(LONG command, IPTR arg) {
        auto *shared = static_cast<struct AppShared *>(App()->sa_Shared);
        struct ToolWinServer *s = shared ? shared->as_ToolWinServer : nullptr;
        if (!s) return nullptr;
        struct ToolItem *found = nullptr;
        ObtainSemaphore(&s->tws_Lock);
        for (struct Node *n = s->tws_Windows.lh_Head; n && n->ln_Succ; n = n->ln_Succ) {
            auto *tw = reinterpret_cast<struct ToolWindow *>(n);
            if (tw->tw_Id != TOOLWIN_TOOLS) continue;
            for (struct Node *i = tw->tw_Items.lh_Head; i->ln_Succ; i = i->ln_Succ) {
                auto *item = reinterpret_cast<struct ToolItem *>(i);
                if (item->ti_Command == command && item->ti_Args[0] == arg && item->ti_Gadget) found = item;
            }
        }
        ReleaseSemaphore(&s->tws_Lock);
        return found;
    }
    // The ink of an item's picture (black) inside its button's bevel, as rows of '#' and '.'.
    static std::vector<std::string> Picture(const struct ToolItem *item) {
        const struct Gadget *g = item->ti_Gadget;
        struct RastPort *rp = item->ti_Window->tw_Window->RPort;
        std::vector<std::string> rows;
        for (LONG y = g->TopEdge + 2; y < g->TopEdge + g->Height - 2; ++y) {
            std::string row;
            for (LONG x = g->LeftEdge + 2; x < g->LeftEdge + g->Width - 2; ++x) row += PixelAt(rp, x, y) == 0 ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }
    void ClickItem(const struct ToolItem *item) {
        const struct Window *w = item->ti_Window->tw_Window;
        const struct Gadget *g = item->ti_Gadget;
        rt_test::Click(w->LeftEdge + g->LeftEdge + g->Width / 2, w->TopEdge + g->TopEdge + g->Height / 2);
    }
};

// True when the ink of a picture is the outline of a rectangle: its bounding box's edges all ink, nothing inside.
bool IsBoxOutline(const std::vector<std::string> &rows) {
    LONG left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    for (LONG y = 0; y < LONG(rows.size()); ++y)
        for (LONG x = 0; x < LONG(rows[size_t(y)].size()); ++x)
            if (rows[size_t(y)][size_t(x)] == '#') {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right - left < 4 || bottom - top < 4) return false;
    for (LONG y = top; y <= bottom; ++y)
        for (LONG x = left; x <= right; ++x) {
            const bool edge = x == left || x == right || y == top || y == bottom;
            if ((rows[size_t(y)][size_t(x)] == '#') != edge) return false;
        }
    return true;
}

std::string Joined(const std::vector<std::string> &rows) {
    std::string out;
    for (const std::string &r : rows) out += r + "\n";
    return out;
}

// A line drawn with the line tool takes the document's line defaults (1 point); the Lines page shows that
// weight with the colour list on. A 2-point weight chosen there and Used thickens the line on the page, and
// Undo brings back the thin one.
TEST_F(ObjectToolsProgram, ALineDrawnWithTheToolShowsItsWeightAndTakesANewOne) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    Send(CMD_TOOLMODE, 2);   // the line tool, held to 45-degree steps
    const LONG x0 = 100, y = 120, x1 = 300;
    DragOnPage(x0, y, x1, y);
    struct DocObject *line = Active();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(Attr(line, DOBA_Type), OT_LINE);
    EXPECT_EQ(Attr(line, DOBA_LineWeight), 10);
    auto thickness = [&] {   // ink rows across the line's middle
        LONG n = 0;
        for (LONG dy = -6; dy <= 6; ++dy) n += Seen((x0 + x1) / 2, line->do_DevRect.y + line->do_DevRect.h / 2 + dy) == Pen(0);
        return n;
    };
    const LONG thin = thickness();
    ASSERT_GE(thin, 1) << "the line is on the page";

    g_tabbed = std::string("answer modal \"Object Settings\"\n") + "  expect " + kWeight + " value 3\n  expect " +
               kColour + " enabled\n  choose " + kWeight + " 4\n  press 2 1\n";
    Send(CMD_OBJECTOPTIONS);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(g_tabs, (std::vector<std::string>{"Lines", "Position"}));
    EXPECT_EQ(Attr(line, DOBA_LineWeight), 20);
    EXPECT_GT(thickness(), thin) << "drawn at 2 points";

    Send(CMD_UNDO);
    EXPECT_EQ(Attr(line, DOBA_LineWeight), 10);
    EXPECT_EQ(thickness(), thin);
    EXPECT_EQ(End(), 0);
}

// The palette's rectangle tool: its button shows a box, a click chooses it, and a drag on the page draws a box
// in the document's box defaults (a black border round the fill colour 7).
TEST_F(ObjectToolsProgram, ThePalettesBoxToolDrawsABox) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    Send(254);   // Display > Palette Windows > Tools
    ASSERT_TRUE(WaitFor([&] { return PaletteItem(CMD_TOOLMODE, 4) != nullptr; }));
    rt_test::Settle();
    struct ToolItem *boxTool = PaletteItem(CMD_TOOLMODE, 4);
    const std::vector<std::string> picture = Picture(boxTool);
    EXPECT_TRUE(IsBoxOutline(picture)) << Joined(picture);
    EXPECT_FALSE(IsBoxOutline(Picture(PaletteItem(CMD_TOOLMODE, 3)))) << "the free line's button";

    ClickItem(boxTool);
    ASSERT_TRUE(WaitFor([&] { return ad_->ad_ObjectMode == 4; }));
    rt_test::Settle();
    DragOnPage(80, 100, 240, 200);
    struct DocObject *box = Active();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Attr(box, DOBA_Type), OT_BOX);
    const struct Rect32 d = box->do_DevRect;
    EXPECT_NEAR(d.w, 160, 4) << "the drag and the border";
    EXPECT_NEAR(d.h, 100, 4);
    const LONG cx = d.x + d.w / 2, cy = d.y + d.h / 2;
    EXPECT_EQ(Seen(cx, cy), Pen(7)) << "the fill";
    EXPECT_EQ(Seen(cx, d.y), Pen(0)) << "the top border";
    EXPECT_EQ(Seen(cx, d.y + d.h - 1), Pen(0)) << "the bottom border";
    EXPECT_EQ(Seen(d.x, cy), Pen(0)) << "the left border";
    EXPECT_EQ(Seen(d.x + d.w - 1, cy), Pen(0)) << "the right border";
    EXPECT_EQ(Seen(cx, d.y + d.h + 3), 0xFFFFFFu) << "the paper below";

    // its page shows the fill colour 7 selected among the rows the fill colour list shows
    g_tabbed = "answer modal \"Object Settings\"\n  dump\n  press 2 2\n";
    Send(CMD_OBJECTOPTIONS);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    std::string fill;
    for (const std::string &l : Debug().Lines())
        if (l.find(" 11 list ") != std::string::npos) fill = l;
    EXPECT_NE(fill.find(" sel 7"), std::string::npos) << fill;
    const size_t at = fill.find(" top ");
    ASSERT_NE(at, std::string::npos) << fill;
    const long top = std::stol(fill.substr(at + 5));
    EXPECT_TRUE(top <= 7 && 7 < top + 6) << fill;
    EXPECT_EQ(End(), 0);
}

// A text block made from the palette's text-block button (no selection: its content asked for on the Text Blocks
// page), then its content changed through Object Settings and Used: Undo brings the first text back, Redo the
// new one.
TEST_F(ObjectToolsProgram, UndoBringsBackATextBlocksText) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    auto *h = static_cast<struct ObjectHolder *>(ad_->ad_ObjectHolder);
    ASSERT_TRUE(rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>("answer modal \"Object Settings\"\n  set 3 \"Hello block\"\n  press 2 1\n")));
    Send(CMD_MAKETEXTBLOCK);
    ASSERT_EQ(rt_ReqScriptPending(), 0u);
    auto *block = reinterpret_cast<struct DocObject *>(h->doh_currentlist->mlh_TailPred);
    ASSERT_NE(block->do_Link.mln_Pred, nullptr) << "a block was made";
    auto text = [&] {
        const auto *t = reinterpret_cast<const char *>(dob_Get(block, TXBA_Text));
        return std::string(t ? t : "<none>");
    };
    ASSERT_EQ(text(), "Hello block");
    const LONG wide = block->do_DevRect.w;
    gob_app_SelectObject(ad_, block, SEL_HANDLES);
    rt_test::Settle();

    g_tabbed = "answer modal \"Object Settings\"\n  set 3 \"Hi\"\n  press 2 1\n";
    Send(CMD_OBJECTOPTIONS);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(g_tabs, (std::vector<std::string>{"Text Blocks"}));
    EXPECT_EQ(text(), "Hi");
    EXPECT_LT(block->do_DevRect.w, wide) << "measured from the new text";
    EXPECT_STREQ(reinterpret_cast<const char *>(ad_->ad_Undo.uc_Label), "Undo Graphic");

    Send(CMD_UNDO);
    EXPECT_EQ(text(), "Hello block");
    EXPECT_EQ(block->do_DevRect.w, wide);
    Send(CMD_UNDO);   // redo
    EXPECT_EQ(text(), "Hi");
    EXPECT_EQ(End(), 0);
}

} // namespace
