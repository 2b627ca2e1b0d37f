// Mouse input in a text: the edit gadget's events as the view hands them over (synthetic messages on a window
// of a 16-colour screen, the clock frozen for double clicks), the caret, selections, drags, the drop and the
// pointer's colour register.
#include "draw_fixture.h"
#include "../fuzz/editseq.h"

#include "text/edit.h"
#include "text/mouse.h"
#include "text/undo.h"
#include "app/handlers.h"

#include <gtest/gtest.h>

namespace txt_test {
namespace {

// the square font at 20 points: 10 pixels a character; the first line's characters start at x 72, rows 72..95
constexpr LONG kLeft = 72;
LONG X(LONG ch) { return kLeft + 10 * ch + 2; }
LONG Y(int line) { return 84 + 24 * line; }

class Mouse : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        rt_test::Clock::Freeze({2026, 12, 21, 9, 30});
        ASSERT_TRUE(ModifyIDCMP(window_, IDCMP_GADGETUP | IDCMP_GADGETDOWN));
        und_Init(&wc_, ad_);
        in_ = {ad_, &ad_->ad_MouseState, nullptr};
    }
    void TearDown() override {
        und_Free(ad_, 0);
        DrawFixture::TearDown();
    }
    // the characters of every CHRS chunk on clipboard unit 0
    static std::string ClipChars() {
        std::string clip, out;
        BPTR f = Open(reinterpret_cast<CONST_STRPTR>("CLIPS:0"), MODE_OLDFILE);
        if (!f) return out;
        char buf[512];
        LONG n;
        while ((n = Read(f, buf, sizeof buf)) > 0) clip.append(buf, size_t(n));
        Close(f);
        for (size_t i = 12; i + 8 <= clip.size();) {
            const auto *b = reinterpret_cast<const unsigned char *>(clip.data() + i + 4);
            const size_t len = size_t(b[0]) << 24 | size_t(b[1]) << 16 | size_t(b[2]) << 8 | b[3];
            if (clip.compare(i, 4, "CHRS") == 0) out += clip.substr(i + 8, len);
            i += 8 + len + (len & 1);
        }
        return out;
    }
    struct te *Doc(std::initializer_list<const char *> texts) {
        te_ = MakeTE();
        MakeCurrent(te_);
        for (const char *t : texts) AddText(te_, t);
        Shown(te_);
        Caret(0, 0);
        tcr_ToggleCaret(te_);
        return te_;
    }
    void Caret(int para, LONG off) {
        struct TextCaret *c = &te_->te_CaretFrom;
        c->Para = Paras(te_)[size_t(para)];
        c->DataOff = off;
        c->Attr = tmv_AttrIndexAt(c->Para, off);
        c->Line = nullptr;
        struct TextLine *h = nullptr;
        te_FindCaretLine(te_, c, &h, 0);
        te_->te_CaretTo = *c;
        te_->te_CaretMode = TCM_INSERT;
        tcr_UpdateCaretXY(te_);
    }
    LONG Send(ULONG cls, LONG x, LONG y, UWORD qual = 0) {
        struct IntuiMessage m{};
        m.Class = cls;
        m.Code = cls == IDCMP_MOUSEBUTTONS ? SELECTUP : 0;
        m.Qualifier = qual;
        m.MouseX = WORD(x);
        m.MouseY = WORD(y);
        m.IDCMPWindow = window_;
        CurrentTime(&m.Seconds, &m.Micros);
        return tms_HandleInput(&in_, &m);
    }
    void Press(LONG x, LONG y, UWORD qual = 0) { EXPECT_EQ(Send(IDCMP_GADGETDOWN, x, y, qual), -2); }
    void Move(LONG x, LONG y) { Send(IDCMP_MOUSEMOVE, x, y); }
    void Release(LONG x, LONG y) { Send(IDCMP_GADGETUP, x, y); }
    void Click(LONG x, LONG y) {
        Press(x, y);
        Release(x, y);
        rt_test::Clock::Advance(0, 100000);
    }
    LONG From() const { return te_->te_CaretFrom.DataOff; }
    LONG To() const { return te_->te_CaretTo.DataOff; }
    // the window shows what a fresh redraw of the view shows (with the insertion line, when there is one)
    void LooksFresh(const char *what) {
        const std::vector<ULONG> got = Area(0, 0, 599, 200);
        tdr_UpdateRect(te_, te_->teRect, TDM_NORMAL);
        if (te_->te_CaretMode == TCM_INSERT) tcr_DrawInsertCaret(te_, &te_->te_CaretFrom);
        EXPECT_TRUE(got == Area(0, 0, 599, 200)) << what;
    }
    struct MouseInputState &State() { return ad_->ad_MouseState; }
    std::string Dump() { return edit_seq::ParaDump(te_); }
    std::string Text0() {
        struct TextPara *p = Paras(te_)[0];
        return std::string(reinterpret_cast<const char *>(TP_TEXT(p)), size_t(TP_CHARS(p)));
    }

    struct EditInput in_{};
    struct te *te_ = nullptr;
};

TEST_F(Mouse, APressPlacesTheCaretADragSelectsAndTheReleaseSettles) {
    Doc({"one two three four"});
    const ULONG idcmp = window_->IDCMPFlags;
    // a press on plain text: an insertion line, a zero-width selection; moves are asked for
    Press(X(4), Y(0));
    EXPECT_EQ(From(), 4);
    EXPECT_EQ(To(), 4);
    EXPECT_TRUE(te_->te_Flags & TEF_MOUSELINE);
    EXPECT_TRUE(window_->IDCMPFlags & IDCMP_MOUSEMOVE);
    EXPECT_TRUE(State().mis_Flags & MIS_HELD);
    // two characters right: a two-character highlight, the line gone; only the difference is drawn
    Move(X(5), Y(0));
    EXPECT_FALSE(te_->te_Flags & TEF_MOUSELINE);
    const std::vector<ULONG> before = Area(0, 0, 599, 200);
    Move(X(6), Y(0));
    EXPECT_EQ(To(), 6);
    {
        // the step complements the sixth character's cell alone, and the view is what a fresh redraw shows
        const std::vector<ULONG> after = Area(0, 0, 599, 200);
        LONG lo = 600, hi = -1;
        for (size_t i = 0; i < after.size(); ++i)
            if (after[i] != before[i]) {
                lo = std::min(lo, LONG(i % 600));
                hi = std::max(hi, LONG(i % 600));
            }
        EXPECT_EQ(lo, kLeft + 50);
        EXPECT_EQ(hi, kLeft + 59);
        LooksFresh("a drag step");
    }
    Release(X(6), Y(0));
    EXPECT_EQ(te_->te_CaretMode, TCM_SELECT);
    EXPECT_EQ(From(), 4);
    EXPECT_EQ(To(), 6);
    EXPECT_EQ(te_->te_ActiveEnd, 1);
    EXPECT_EQ(window_->IDCMPFlags, idcmp);
    EXPECT_FALSE(State().mis_Flags & MIS_HELD);
    LooksFresh("after a drag to the right");
    EXPECT_EQ(Check(), 0);

    // right to left: the ends are exchanged at the release
    rt_test::Clock::Advance(2);
    Press(X(12), Y(0));
    Move(X(9), Y(0));
    Release(X(9), Y(0));
    EXPECT_EQ(From(), 9);
    EXPECT_EQ(To(), 12);
    EXPECT_EQ(te_->te_ActiveEnd, 2);
    LooksFresh("after a drag to the left");

    // a release where the press was: an insertion point
    rt_test::Clock::Advance(2);
    Press(X(2), Y(0));
    Release(X(2), Y(0));
    EXPECT_EQ(te_->te_CaretMode, TCM_INSERT);
    EXPECT_EQ(From(), 2);
    LooksFresh("after a click");
    EXPECT_EQ(Check(), 0);
}

TEST_F(Mouse, APressInADateFieldSelectsTheField) {
    te_ = MakeTE();
    MakeCurrent(te_);
    AddPara(te_, {TRun{"on "}, TRun{"12.3.26", 20, TAM_DATE}, TRun{" at"}});
    Shown(te_);
    Caret(0, 0);
    tcr_ToggleCaret(te_);
    Press(X(5), Y(0));
    EXPECT_EQ(te_->te_CaretMode, TCM_SELECT);
    EXPECT_EQ(From(), 3);
    EXPECT_EQ(To(), 10);
    Release(X(5), Y(0));
    EXPECT_EQ(te_->te_CaretMode, TCM_SELECT);
    EXPECT_EQ(From(), 3);
    EXPECT_EQ(To(), 10);
    LooksFresh("a selected field");
    EXPECT_EQ(Check(), 0);
}

// Repeated clicks at one place: word (with its blank), sentence, paragraph, and the word again; a second
// click elsewhere is a single click; a drag after a double click extends by words.
TEST_F(Mouse, TheClickCycleAndADragByWords) {
    Doc({"Alpha beta gamma. Delta epsilon zeta."});
    struct {
        LONG from, to;
    } const cycle[] = {{6, 11}, {0, 18}, {0, 37}, {6, 11}};
    Click(X(7), Y(0));
    EXPECT_EQ(te_->te_CaretMode, TCM_INSERT);
    for (const auto &c : cycle) {
        Click(X(7), Y(0));
        EXPECT_EQ(te_->te_CaretMode, TCM_SELECT);
        EXPECT_EQ(From(), c.from);
        EXPECT_EQ(To(), c.to);
    }
    Click(X(25), Y(0));   // elsewhere: a single click
    EXPECT_EQ(te_->te_CaretMode, TCM_INSERT);
    EXPECT_EQ(From(), 25);
    LooksFresh("after the cycle");

    rt_test::Clock::Advance(2);
    Click(X(7), Y(0));
    Press(X(7), Y(0));    // the double click, held
    Move(X(20), Y(0));    // into "Delta": the selection grows by the whole word
    Release(X(20), Y(0));
    EXPECT_EQ(From(), 6);
    EXPECT_EQ(To(), 24);
    EXPECT_EQ(Check(), 0);
}

// Edge speeds: the vertical one is the pixels outside the view, at most 8; the horizontal one 8 times the
// pixels outside, at most 128; the coordinate is clamped into the view.
TEST_F(Mouse, EdgeSpeeds) {
    struct {
        LONG v, speed, clamped;
        LONG shift, limit;
    } const cases[] = {{403, 3, 400, 0, 8}, {440, 8, 400, 0, 8}, {-2, -2, 0, 0, 8},  {605, 40, 600, 3, 128},
                       {620, 128, 600, 3, 128}, {-1, -8, 0, 3, 128}, {200, 0, 200, 0, 8}};
    for (const auto &c : cases) {
        LONG v = c.v;
        EXPECT_EQ(tms_EdgeSpeed(&v, 0, c.shift ? 600 : 400, c.shift, c.limit), c.speed) << c.v;
        EXPECT_EQ(v, c.clamped) << c.v;
    }
}

// Ticks are asked for while the pointer is outside the view and given up at the first tick with both speeds
// 0; scrolling stops at the range's ends; a story te never scrolls.
TEST_F(Mouse, AutoScrollAsksForTicksOnlyWhileNeeded) {
    Doc({"one two three"});
    *te_->teTotHtPtr = 2000;
    Press(X(2), Y(0));
    Move(X(2), 410);   // 10 below the view
    EXPECT_TRUE(window_->IDCMPFlags & IDCMP_INTUITICKS);
    EXPECT_EQ(State().mis_ScrollY, 8);
    Calls().Clear();
    Send(IDCMP_INTUITICKS, X(2), 410);
    EXPECT_EQ(Calls().Count("vs_ScrollBy"), 1u);
    Move(X(2), Y(0));   // back inside: both speeds 0, the next tick gives the ticks up
    Send(IDCMP_INTUITICKS, X(2), Y(0));
    EXPECT_FALSE(window_->IDCMPFlags & IDCMP_INTUITICKS);
    EXPECT_FALSE(State().mis_Flags & MIS_TICKS);
    // above the top of the text: scrolling stops there at once (the view back at the top, where the tick
    // above had moved it down)
    *te_->teTopValPtr = 0;
    Move(X(2), -5);
    Calls().Clear();
    Send(IDCMP_INTUITICKS, X(2), -5);
    EXPECT_EQ(Calls().Count("vs_ScrollBy"), 0u);
    EXPECT_EQ(State().mis_ScrollY, 0);
    Release(X(2), Y(0));

    // a story te: no speeds at all
    te_->te_Flags |= TEF_STORY;
    Press(X(2), Y(0));
    Move(X(2), 450);
    EXPECT_EQ(State().mis_ScrollY, 0);
    EXPECT_FALSE(window_->IDCMPFlags & IDCMP_INTUITICKS);
    Release(X(2), Y(0));
    te_->te_Flags &= ~ULONG(TEF_STORY);
}

// Drag and drop: a drop inside the selection leaves an insertion point there and moves nothing; a drop
// elsewhere moves the text through the clipboard (which keeps it), selects it, and is one undo step that undo
// and redo take back and repeat byte for byte. With the option off a press in the selection selects anew.
TEST_F(Mouse, DragAndDropOfTheSelection) {
    Doc({"one two three four"});
    ad_->ad_CurTE = te_;
    struct DocPrefs *doc = &ad_->ad_Prefs.dp_DocPrefs;
    doc->dp_Options = UWORD(doc->dp_Options | DOCOPT_DRAGDROP);
    auto select = [&](LONG a, LONG b) {
        Press(X(a), Y(0));
        Move(X(b), Y(0));
        Release(X(b), Y(0));
        rt_test::Clock::Advance(2);
        ASSERT_EQ(te_->te_CaretMode, TCM_SELECT);
    };
    select(4, 7);   // "two"
    const std::string before = Dump();
    Press(X(5), Y(0));
    EXPECT_EQ(State().mis_ClickKind, MCK_DRAG);
    Move(X(6), Y(0));
    Release(X(6), Y(0));
    EXPECT_EQ(te_->te_CaretMode, TCM_INSERT);
    EXPECT_EQ(From(), 6);
    EXPECT_EQ(Dump(), before);
    LooksFresh("a drop inside the selection");

    rt_test::Clock::Advance(2);
    select(4, 8);   // "two "
    Press(X(5), Y(0));
    Move(X(17), Y(0));
    Release(X(18), Y(0));   // after "four"
    EXPECT_EQ(Text0(), "one three fourtwo ");
    EXPECT_EQ(te_->te_CaretMode, TCM_SELECT);
    EXPECT_EQ(From(), 14);
    EXPECT_EQ(To(), 18);
    EXPECT_EQ(ClipChars(), "two ");
    EXPECT_EQ(ad_->ad_Undo.uc_Action, UA_EDITING);
    const std::string moved = Dump();
    EXPECT_EQ(Check(), 0);
    und_UndoRedo(ad_);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Check(), 0);
    und_UndoRedo(ad_);
    EXPECT_EQ(Dump(), moved);
    EXPECT_EQ(Check(), 0);

    // backwards: "three " before "one"; undo and redo again byte for byte
    und_UndoRedo(ad_);
    rt_test::Clock::Advance(2);
    Caret(0, 0);
    select(8, 14);
    Press(X(9), Y(0));
    Move(X(0), Y(0));
    Release(X(0), Y(0));
    EXPECT_EQ(Text0(), "three one two four");
    const std::string back = Dump();
    und_UndoRedo(ad_);
    EXPECT_EQ(Dump(), before);
    und_UndoRedo(ad_);
    EXPECT_EQ(Dump(), back);
    EXPECT_EQ(Check(), 0);

    // the option off: a press inside the selection is a new press
    doc->dp_Options = UWORD(doc->dp_Options & ~DOCOPT_DRAGDROP);
    rt_test::Clock::Advance(2);
    Caret(0, 0);
    select(4, 8);
    Press(X(5), Y(0));
    EXPECT_EQ(State().mis_ClickKind, MCK_TEXT);
    Release(X(5), Y(0));
    EXPECT_EQ(te_->te_CaretMode, TCM_INSERT);
    EXPECT_EQ(From(), 5);
}

// The current tool decides the click: any tool but the text tool (0) makes a tool click; the palette's
// drawing tool (command 56) does not.
TEST_F(Mouse, TheCurrentToolDecidesTheClickKind) {
    Doc({"one two three four"});
    const struct {
        WORD current, drawTool;
        UBYTE kind;
    } cases[] = {{0, 2, MCK_TEXT}, {1, 0, MCK_TOOL}, {7, 0, MCK_TOOL}};
    for (const auto &c : cases) {
        ad_->ad_ObjectMode = c.current;
        ad_->ad_DrawTool = c.drawTool;
        Press(X(5), Y(0));
        EXPECT_EQ(State().mis_ClickKind, c.kind) << c.current;
        Release(X(5), Y(0));
        rt_test::Clock::Advance(1);
    }
}

// The window losing the input during a text drag ends it without moving anything.
TEST_F(Mouse, LosingTheWindowDuringADragMovesNothing) {
    Doc({"one two three four"});
    ad_->ad_CurTE = te_;
    struct DocPrefs *doc = &ad_->ad_Prefs.dp_DocPrefs;
    doc->dp_Options = UWORD(doc->dp_Options | DOCOPT_DRAGDROP);
    Press(X(4), Y(0));
    Move(X(7), Y(0));
    Release(X(7), Y(0));
    rt_test::Clock::Advance(2);
    const std::string before = Dump();
    const ULONG idcmp = window_->IDCMPFlags;
    Press(X(5), Y(0));
    Move(X(15), Y(0));
    Send(IDCMP_INACTIVEWINDOW, X(15), Y(0));
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(te_->te_CaretMode, TCM_SELECT);
    EXPECT_EQ(From(), 4);
    EXPECT_EQ(To(), 7);
    EXPECT_EQ(window_->IDCMPFlags, idcmp);
    EXPECT_FALSE(State().mis_Flags & MIS_HELD);
    LooksFresh("a drag given up");
}

// Register 18 shows the text's colour while a text press is held and gets the pointer's own back at the
// release; a run of colour 16 (no palette entry) gives black, never a read past the palette.
TEST_F(Mouse, ThePointerColourFollowsTheTextWhileAPressIsHeld) {
    te_ = MakeTE();
    MakeCurrent(te_);
    AddPara(te_, {TRun{"red"}, TRun{"none"}});
    TA_ARRAY(Paras(te_)[0])[0].Color = 1;
    TA_ARRAY(Paras(te_)[0])[1].Color = 16;
    Shown(te_);
    Caret(0, 0);
    ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[1].ce_RGB = 0x00FF0000;
    struct ColorMap *cm = screen_->ViewPort.ColorMap;
    SetRGB4(&screen_->ViewPort, 18, 0x1, 0x2, 0x3);
    Press(X(1), Y(0));
    EXPECT_EQ(GetRGB4(cm, 18) & 0xFFF, 0xF00u);
    Move(X(5), Y(0));   // onto the colour-16 run
    EXPECT_EQ(GetRGB4(cm, 18) & 0xFFF, 0x000u);
    Release(X(5), Y(0));
    EXPECT_EQ(GetRGB4(cm, 18) & 0xFFF, 0x123u);
}

// Control+press below the body text's last line asks for a new text frame at the press's height; in a story
// Control is ignored.
TEST_F(Mouse, ControlBesideTheBodyTextMakesATextFrame) {
    Doc({"one"});
    Calls().Clear();
    Press(X(1), 300, 0x08);
    ASSERT_EQ(Calls().Count("stg_NewFlow"), 1u);
    EXPECT_EQ(LONG(Calls().Of("stg_NewFlow")[0].args[1]), tei_PixelToDocY(te_, 300 - te_->teRect[1]));
    EXPECT_FALSE(State().mis_Flags & MIS_HELD);
    te_->te_Flags |= TEF_STORY;
    Calls().Clear();
    Press(X(1), 300, 0x08);
    EXPECT_EQ(Calls().Count("stg_NewFlow"), 0u);
    Release(X(1), 300);
    te_->te_Flags &= ~ULONG(TEF_STORY);
}

// The route: the window's handler passes the edit gadget's press, and while it is held the moves and the
// release, to the text (answering -1); a press on another gadget or a move without a press goes on.
TEST_F(Mouse, TheRouteTakesTheEditGadgetsEvents) {
    Doc({"one two three"});
    ad_->ad_Handlers = hl_NewList(&wc_);
    ASSERT_NE(ad_->ad_Handlers, nullptr);
    ASSERT_EQ(tms_AddEditHandler(&wc_), 1);
    struct Edit {
        struct Gadget gadget;
        struct EditGadgetExt ext;
    } edit{}, other{};
    static_assert(offsetof(Edit, ext) == sizeof(struct Gadget), "the extension follows the gadget");
    edit.ext = {&wc_, nullptr, EDITGADGET_KIND, 0};
    other.ext = {&wc_, nullptr, 3, 0};
    auto dispatch = [&](ULONG cls, LONG x, APTR gadget) {
        struct IntuiMessage m{};
        m.Class = cls;
        m.MouseX = WORD(x);
        m.MouseY = WORD(Y(0));
        m.IAddress = gadget;
        m.IDCMPWindow = window_;
        CurrentTime(&m.Seconds, &m.Micros);
        struct WinEvent ev{};
        ev.we_Type = WEV_IDCMP;
        ev.we_Message = &m;
        LONG result = 0;
        return hl_DispatchEvent(&wc_, &ev, &result);
    };
    EXPECT_EQ(dispatch(IDCMP_GADGETDOWN, X(6), &other), 0);
    EXPECT_EQ(dispatch(IDCMP_MOUSEMOVE, X(6), nullptr), 0);
    EXPECT_EQ(From(), 0);
    EXPECT_EQ(dispatch(IDCMP_GADGETDOWN, X(6), &edit), -1);
    EXPECT_EQ(From(), 6);
    EXPECT_EQ(dispatch(IDCMP_MOUSEMOVE, X(8), nullptr), -1);
    EXPECT_EQ(dispatch(IDCMP_GADGETUP, X(8), &edit), -1);
    EXPECT_EQ(To(), 8);
    EXPECT_EQ(dispatch(IDCMP_MOUSEMOVE, X(9), nullptr), 0);   // released: moves go on
    hl_FreeList(&wc_, ad_->ad_Handlers);   // the handler frees itself
    ad_->ad_Handlers = nullptr;
}

// The re-wrap after an object moved: from which line it re-fits, seen in the first line it fits (each line
// fitted asks the page's objects for its span).
TEST_F(Mouse, RewrapBandStartsWhereTheObjectCanReachTheText) {
    auto firstFitted = [&]() -> LONG {
        auto v = Calls().Of("gob_app_WrapSpan");
        return v.empty() ? -1 : LONG(v[0].args[1]);
    };
    Geometry g;
    g.pageHeight = 2880;   // six lines a column
    for (WORD columns : {WORD(1), WORD(2)}) {
        SCOPED_TRACE(columns);
        g.columns = columns;
        tes_.clear();
        te_ = MakeTE(g);
        MakeCurrent(te_, g);
        for (int i = 0; i < 12; ++i) AddText(te_, "a line");
        Shown(te_);
        Caret(0, 0);
        const auto lines = Lines(te_);
        const LONG colRight = te_->te_ColRight[0];
        // an object over the third line, inside the column: from that line
        Calls().Clear();
        tms_RewrapBand(te_, lines[2]->tlYOff + 10, lines[3]->tlYOff, 0, 1000);
        EXPECT_EQ(firstFitted(), lines[2]->tlYOff);
        if (columns == 1) {
            // right of the column: nothing on its page, from the next page's first line (which is fitted from
            // the place after the line before it)
            Calls().Clear();
            tms_RewrapBand(te_, lines[2]->tlYOff + 10, lines[3]->tlYOff, 0, colRight + 100);
            ASSERT_GT(lines[6]->tlYOff, g.pageHeight);
            EXPECT_EQ(firstFitted(), lines[5]->tlYOff + lines[5]->tlLineHt);
        } else {
            // below the first column's last line: from that line, where the second column begins
            Calls().Clear();
            tms_RewrapBand(te_, lines[5]->tlYOff + lines[5]->tlLineHt + 10, 2100, 0, 1000);
            EXPECT_EQ(firstFitted(), lines[5]->tlYOff);
        }
        EXPECT_EQ(Check(), 0);
        tei_Dispose(te_);
        tes_.clear();
    }
    te_ = nullptr;
}

} // namespace
} // namespace txt_test
