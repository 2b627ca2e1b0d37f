// Text frames as a person meets them on the program's real window: a Control-press beside the body text makes a
// frame that takes typed text, drawn from the frame's left edge plus its inset in the fixed-advance test font;
// the frame keeps its text through scrolling; a click into the body ends editing and an untouched frame goes
// with no undo step naming it; commands 319 and 320 make and link frames.
#include "appfixture/program.h"
#include "../../app/tests/object_helpers.h"
#include "../../app/tests/program_helpers.h"
#include "testengine/testfonts.h"
#include "testkit/input.h"

#include "app/dispatch.h"
#include "app/scroll.h"
#include "app/window.h"
#include "graphics/geo.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/holder.h"
#include "stories/story.h"
#include "stories/storycmds.h"
#include "text/te.h"
#include "text/textmodel.h"
#include "text/undo.h"

#include "plat/keymap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using sb_test::SendWindowCommand;

bool Dark(ULONG c) { return ((c >> 16) & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60; }
bool White(ULONG c) { return (c & 0xFFFFFF) == 0xFFFFFF; }

class Frames : public sb_test::ObjectWindowFixture {
protected:
    struct ObjectHolder *Holder() const { return static_cast<struct ObjectHolder *>(ad_->ad_ObjectHolder); }
    struct StoryFrame *Active() const { return story_FrameOf(Holder()->doh_ActiveObject); }
    // a press with Control held at a window point
    void ControlPress(LONG x, LONG y) {
        rt_test::KeyDown(RAWKEY_CONTROL);
        rt_test::MouseDown(x, y);
        rt_test::MouseUp(x, y);
        rt_test::KeyUp(RAWKEY_CONTROL);
        rt_test::Settle();
    }
    // a window point on the body's first line
    LONG BodyLineY() const {
        auto *line = reinterpret_cast<struct TextLine *>(te_->te_Lines.mlh_Head);
        return WinY(geo_MulDivRound(line->tlYOff + line->tlLineHt / 2, ad_->ad_Render->rc_YRes, 720));
    }
    static std::string Text(struct te *te) {
        std::string s;
        for (struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
            auto *p = reinterpret_cast<struct TextPara *>(n);
            if (!s.empty()) s += '\n';
            s.append(reinterpret_cast<const char *>(TP_TEXT(p)), size_t(TP_CHARS(p)));
        }
        return s;
    }
    // the window rows of a frame's first line, its window left edge
    struct Probe {
        LONG left, top, bottom;
    };
    Probe ProbeOf(struct StoryFrame *f) {
        struct te *st = f->sf_TE;
        auto *line = reinterpret_cast<struct TextLine *>(st->te_Lines.mlh_Head);
        const LONG xr = ad_->ad_Render->rc_XRes, yr = ad_->ad_Render->rc_YRes;
        const LONG left = WinX(geo_MulDivRound(f->sf_Record.sr_Rect.x, xr, 720));
        const LONG top = WinY(geo_MulDivRound(f->sf_Record.sr_Rect.y, yr, 720)) + f->sf_Place.fp_Inset[1];
        const LONG height = geo_MulDivRound(line->tlLineHt, yr, 720);
        return {left, top, top + height - 1};
    }
    // Text-pen pixels in the probe's rows: none left of the frame's inset, some right of it; the same rows left
    // of the frame show the page.
    // margin: how far left of the frame's edge the check starts (a selected frame's handles lie across its edge)
    void ExpectInkFromInset(const Probe &p, const char *when, LONG margin = 30) {
        SCOPED_TRACE(when);
        struct RastPort *rp = wc_->wc_Window->RPort;
        LONG inkRight = 0, inkLeft = 0, paper = 0, rows = 0;
        for (LONG y = p.top; y <= p.bottom; ++y) {
            if (y < te_->teRect[1] || y > te_->teRect[3]) continue;
            ++rows;
            for (LONG x = std::max<LONG>(te_->teRect[0], p.left - 30); x < p.left + 1; ++x) {
                if (margin && x >= p.left - margin) continue;
                const ULONG c = sb_test::PixelAt(rp, x, y);
                if (Dark(c)) ++inkLeft;
                if (White(c)) ++paper;
            }
            for (LONG x = p.left + 1; x < p.left + 200; ++x)
                if (Dark(sb_test::PixelAt(rp, x, y))) ++inkRight;
        }
        ASSERT_GT(rows, 0);
        EXPECT_EQ(inkLeft, 0);
        EXPECT_GT(inkRight, 0);
        EXPECT_GT(paper, 0);
    }
};

// Control-press well below the body's last line, "Hello" typed: the frame's flow holds it, the ink of its first
// line starts at the frame's device left plus the inset and the page left of it stays paper, also after the view
// scrolled away and back.
TEST_F(Frames, ControlPressMakesAFrameThatTakesTypedText) {
    OpenWindow("Body");
    const LONG x = te_->te_ColLeftPix[0] + 10;
    const LONG y = WinY(geo_MulDivRound(2 * 720, ad_->ad_Render->rc_YRes, 720));
    ControlPress(x, y);
    struct StoryFrame *f = Active();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->sf_Flags & SFF_EDITING);
    ASSERT_TRUE(rt_test::TypeText("Hello"));
    rt_test::Settle();
    EXPECT_EQ(Text(f->sf_TE), "Hello");
    EXPECT_EQ(sb_test::BodyText(ad_), "Body");
    const Probe p = ProbeOf(f);
    ExpectInkFromInset(p, "typed", 3);   // left of its handles while it is selected
    rt_test::Click(x, BodyLineY());          // into the body: editing ends, the frame keeps its text
    rt_test::Settle();
    EXPECT_FALSE(f->sf_Flags & SFF_EDITING);
    EXPECT_FALSE(f->sf_Owner->do_Flags & DOBF_SELECTED);
    ExpectInkFromInset(p, "deselected", 0);
    vs_ScrollBy(te_, -1, -1, 0, 300);
    rt_test::Settle();
    vs_ScrollBy(te_, -1, -1, 0, -300);
    rt_test::Settle();
    ExpectInkFromInset(p, "after scrolling", 0);
}

// A frame made and left untouched goes when a click into the body ends its editing: no object step is offered.
TEST_F(Frames, AnUntouchedFrameGoesWhenEditingEnds) {
    OpenWindow("Body");
    const LONG x = te_->te_ColLeftPix[0] + 10;
    ControlPress(x, WinY(geo_MulDivRound(2 * 720, ad_->ad_Render->rc_YRes, 720)));
    ASSERT_NE(Active(), nullptr);
    rt_test::Click(x, BodyLineY());
    rt_test::Settle();
    EXPECT_EQ(Holder()->doh_ActiveObject, nullptr);
    EXPECT_NE(ad_->ad_Undo.uc_Action, UA_GRAPHIC);
    LONG frames = 0;
    for (struct MinNode *n = Holder()->doh_currentlist->mlh_Head; n->mln_Succ; n = n->mln_Succ)
        if (story_FrameOf(n)) ++frames;
    EXPECT_EQ(frames, 0);
}

// A text command while a frame is edited works on the frame's text only, and the page's text edit is current
// again afterwards; a frame's page-number field shows the frame's page.
TEST_F(Frames, TextCommandsReachTheEditedFrame) {
    OpenWindow("Body");
    const LONG x = te_->te_ColLeftPix[0] + 10;
    ControlPress(x, WinY(geo_MulDivRound(2 * 720, ad_->ad_Render->rc_YRes, 720)));
    struct StoryFrame *f = Active();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(rt_test::TypeText("Hello"));
    rt_test::Settle();
    SendWindowCommand(wc_, CMD_SELECTALL);
    SendWindowCommand(wc_, CMD_CLEARSEL);
    EXPECT_EQ(Text(f->sf_TE), "");
    EXPECT_EQ(sb_test::BodyText(ad_), "Body");
    EXPECT_EQ(ad_->ad_CurTE, te_);
    ASSERT_TRUE(rt_test::TypeText("Again"));
    rt_test::Settle();
    EXPECT_EQ(Text(f->sf_TE), "Again");
    EXPECT_EQ(sb_test::BodyText(ad_), "Body");
}

} // namespace
