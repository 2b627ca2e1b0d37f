// The typing loop through the test kit: keys typed into a headless window, gathered from its port by the
// loop, inserted at the caret in batches; the fast path's drawing observed through the line trace.
#include "draw_fixture.h"

#include "objects/holder.h"
#include "text/attrs.h"
#include "text/edit.h"
#include "text/typing.h"
#include "text/undo.h"
#include "styles/guides.h"
#include "plat/stubs/qvshell.h"
#include "plat/keymap.h"

#include "objects/holder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace txt_test {
namespace {

// The lines drawn, in order.
struct Drawn {
    std::vector<struct TextLine *> lines;
    struct TELineTrace trace{&Drawn::Note, this};
    static void Note(void *data, struct te *, struct TextLine *line) {
        static_cast<Drawn *>(data)->lines.push_back(line);
    }
};

class Typing : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        ASSERT_TRUE(ModifyIDCMP(window_, IDCMP_RAWKEY | IDCMP_MOUSEBUTTONS));
        ActivateWindow(window_);
        und_Init(&wc_, ad_);
    }
    void TearDown() override {
        if (te_) tdr_SetLineTrace(te_, nullptr);
        und_Free(ad_, 0);
        DrawFixture::TearDown();
    }
    // The pixels of the view (left, top, right, bottom) that differ from a redraw of the whole view (and the
    // caret, in insert mode), and the window row of the first of them.
    struct RedrawDiff {
        size_t bad = 0, row = 0;
    };
    RedrawDiff Redrawn(const WORD *view) {
        const std::vector<ULONG> got = Area(view[0], view[1], view[2], view[3]);
        tdr_UpdateRect(te_, te_->teRect, TDM_NORMAL);
        if (te_->te_CaretMode == TCM_INSERT) tg_DrawCaretLine(te_);
        const std::vector<ULONG> want = Area(view[0], view[1], view[2], view[3]);
        RedrawDiff d;
        size_t first = got.size();
        for (size_t i = 0; i < got.size(); ++i)
            if (got[i] != want[i]) {
                ++d.bad;
                first = std::min(first, i);
            }
        d.row = first / size_t(view[2] - view[0] + 1) + size_t(view[1]);
        return d;
    }
    struct te *Doc(std::initializer_list<const char *> texts, UWORD flags = TPF_LEFT | TPF_SINGLE,
                   UWORD size = 20, const Geometry &g = Geometry(), UWORD font = 0) {
        if (te_) tdr_SetLineTrace(te_, nullptr);
        te_ = MakeTE(g, flags);
        MakeCurrent(te_, g);
        for (const char *t : texts) AddPara(te_, {TRun{t, size, TAM_TEXT, 0, font}}, flags);
        Shown(te_);
        return te_;
    }
    void Place(struct TextCaret *c, int para, LONG off) {
        c->Para = Paras(te_)[size_t(para)];
        c->DataOff = off;
        c->Attr = tmv_AttrIndexAt(c->Para, off);
        c->Line = nullptr;
        struct TextLine *h = nullptr;
        te_FindCaretLine(te_, c, &h, 0);
    }
    void Caret(int para, LONG off) {
        Place(&te_->te_CaretFrom, para, off);
        te_->te_CaretTo = te_->te_CaretFrom;
        te_->te_CaretMode = TCM_INSERT;
        tcr_UpdateCaretXY(te_);
    }
    void Select(int p1, LONG o1, int p2, LONG o2) {
        Place(&te_->te_CaretFrom, p1, o1);
        Place(&te_->te_CaretTo, p2, o2);
        te_->te_CaretMode = TCM_SELECT;
    }
    // types through the input server, then lets the loop take what queued up
    LONG Type(const char *text) {
        EXPECT_TRUE(rt_test::TypeText(text));
        rt_test::Settle();
        return te_KeyInput(&wc_, te_, nullptr);
    }
    static std::string Text(struct TextPara *p) {
        return std::string(reinterpret_cast<const char *>(TP_TEXT(p)), size_t(TP_CHARS(p)));
    }
    std::string Text0() { return Text(Paras(te_)[0]); }
    // the words handed to the speller since the call log was cleared
    std::vector<std::string> LookedUp() {
        std::vector<std::string> words;
        for (const rt_test::Call &c : Calls().Of("sc_isword")) words.push_back(c.text[0]);
        return words;
    }
    static std::string Runs(struct TextPara *p) {
        std::string s;
        for (LONG i = 0; i < TA_COUNT(p); ++i) {
            const struct TextAttr *a = &TA_ARRAY(p)[i];
            if (i) s += ' ';
            s += std::to_string(a->Len) + ':' + std::to_string(a->Mode);
            if (a->FSize != 20) s += '/' + std::to_string(a->FSize);
        }
        return s;
    }
    std::vector<ULONG> QueuedClasses() {
        std::vector<ULONG> v;
        Forbid();
        for (struct Node *n = window_->UserPort->mp_MsgList.lh_Head; n->ln_Succ; n = n->ln_Succ)
            v.push_back(reinterpret_cast<struct IntuiMessage *>(n)->Class);
        Permit();
        return v;
    }
    // one batch through the fast path's entry, as the loop gives it
    LONG Batch(const char *chars) {
        drawn_.lines.clear();
        wc_.wc_KeyCount = UWORD(std::strlen(chars));
        std::memcpy(wc_.wc_KeyBuf, chars, wc_.wc_KeyCount);
        return tg_GrowKeys(te_);
    }
    // a key waits at the window: redraws that may stop do
    void KeyWaiting() {
        StripWindowMsgs(window_, 0xFFFFFFFFu);
        ASSERT_TRUE(rt_test::TypeText("q"));
        rt_test::Settle();
        ASSERT_EQ(te_KeysPending(&wc_), 1);
        tdr_SetLineTrace(te_, &drawn_.trace);
    }
    struct te *te_ = nullptr;
    Drawn drawn_;
};

TEST_F(Typing, KeysGoInAtTheCaretWithThePendingAttributesAsOneUndoStep) {
    Doc({"one two"});
    Caret(0, 3);
    te_->te_Pending = TA_ARRAY(Paras(te_)[0])[0];
    te_->te_Pending.FSize = 24;
    te_->te_PendingPtr = &te_->te_Pending;
    EXPECT_EQ(Type("xY"), 1);
    EXPECT_EQ(Text0(), "onexY two");
    EXPECT_EQ(Runs(Paras(te_)[0]), "3:0 2:0/24 4:0");
    EXPECT_EQ(te_->te_PendingPtr, nullptr);
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 5);
    EXPECT_EQ(Check(), 0);
    // a second burst at the caret continues the step: one undo takes both away
    EXPECT_EQ(Type("z"), 1);
    EXPECT_EQ(Text0(), "onexYz two");
    und_UndoRedo(ad_);
    EXPECT_EQ(Text0(), "one two");
    EXPECT_EQ(Check(), 0);
    und_UndoRedo(ad_);
    EXPECT_EQ(Text0(), "onexYz two");
    EXPECT_EQ(Check(), 0);
}

TEST_F(Typing, TypingReplacesTheSelection) {
    Doc({"one two", "three"});
    Select(0, 4, 1, 2);
    EXPECT_EQ(Type("ab"), 1);
    ASSERT_EQ(Paras(te_).size(), 1u);
    EXPECT_EQ(Text0(), "one abree");
    EXPECT_EQ(te_->te_CaretMode, TCM_INSERT);
    EXPECT_EQ(Check(), 0);
    und_UndoRedo(ad_);
    ASSERT_EQ(Paras(te_).size(), 2u);
    EXPECT_EQ(Text0(), "one two");
    EXPECT_EQ(Text(Paras(te_)[1]), "three");
    EXPECT_EQ(Check(), 0);
}

// Forty keys typed ahead are two batches (32, then 8); a Tab ends the batch before it and goes in alone.
TEST_F(Typing, TypeAheadIsInsertedInBatches) {
    Doc({""});
    Caret(0, 0);
    Debug().Clear();
    EXPECT_EQ(Type("abcdefghijklmnopqrstuvwxyzabcdefghijklmn"), 1);
    EXPECT_EQ(Text0(), "abcdefghijklmnopqrstuvwxyzabcdefghijklmn");
    EXPECT_EQ(Debug().Count("DCSTATE_GROWKEYS"), 2u);
    EXPECT_EQ(Check(), 0);
    Debug().Clear();
    EXPECT_EQ(Type("ab\tcd"), 1);
    EXPECT_EQ(Debug().Count("DCSTATE_GROWKEYS"), 3u);
    EXPECT_EQ(Text0().substr(40), "ab\tcd");
    EXPECT_EQ(Check(), 0);
}

// A click between the keys is not a key: the keys before it go in, the click and the keys typed after it stay
// queued, in their order, for the window's loop (they belong where the click puts the caret).
TEST_F(Typing, KeysTypedAfterAClickWaitForIt) {
    Doc({"one"});
    Caret(0, 3);
    rt_test::Settle();
    StripWindowMsgs(window_, 0xFFFFFFFFu);
    ASSERT_TRUE(rt_test::TypeText("ab"));
    rt_test::ClickIn(window_, 300, 300);
    ASSERT_TRUE(rt_test::TypeText("c"));
    rt_test::Settle();
    EXPECT_EQ(te_KeyInput(&wc_, te_, nullptr), 1);
    EXPECT_EQ(Text0(), "oneab");
    std::vector<ULONG> queued;
    for (ULONG c : QueuedClasses())
        if (queued.empty() || queued.back() != c) queued.push_back(c);
    EXPECT_EQ(queued, (std::vector<ULONG> {IDCMP_MOUSEBUTTONS, IDCMP_RAWKEY}));
    EXPECT_EQ(Check(), 0);
    StripWindowMsgs(window_, 0xFFFFFFFFu);
}

// Control and a key held with it, typed ahead behind text, are no text: what came before is inserted, and they
// go back to the window's queue with the keys behind them, in order, for the window's zoom keys.
TEST_F(Typing, ControlKeysTypedAheadGoBackToTheWindow) {
    Doc({"one"});
    Caret(0, 3);
    rt_test::Settle();
    StripWindowMsgs(window_, 0xFFFFFFFFu);
    ASSERT_TRUE(rt_test::TypeText("ab"));
    rt_test::KeyDown(0x63);   // Control
    rt_test::KeyDown(0x5E);   // keypad +
    rt_test::KeyUp(0x5E);
    rt_test::KeyUp(0x63);
    ASSERT_TRUE(rt_test::TypeText("c"));
    rt_test::Settle();
    EXPECT_EQ(te_KeyInput(&wc_, te_, nullptr), 1);
    EXPECT_EQ(Text0(), "oneab");
    std::vector<UWORD> codes;
    std::vector<UWORD> control;
    Forbid();
    for (struct Node *n = window_->UserPort->mp_MsgList.lh_Head; n->ln_Succ; n = n->ln_Succ) {
        auto *im = reinterpret_cast<struct IntuiMessage *>(n);
        codes.push_back(im->Code);
        control.push_back(UWORD(im->Qualifier & IEQUALIFIER_CONTROL));
    }
    Permit();
    ASSERT_EQ(codes.size(), 6u);
    EXPECT_EQ(std::vector<UWORD>(codes.begin(), codes.begin() + 4), (std::vector<UWORD>{0x63, 0x5E, 0xDE, 0xE3}));
    EXPECT_EQ(control[1], UWORD(IEQUALIFIER_CONTROL));   // the "+" still carries its Control
    EXPECT_EQ(codes[5], UWORD(codes[4] | 0x80));  // then "c" pressed and released
    EXPECT_EQ(Check(), 0);
    StripWindowMsgs(window_, 0xFFFFFFFFu);
}

// With a key waiting, redraws that may stop do: the fast path draws the typed characters at the caret and
// no line (the line is brought up to date with the next batch); the full path draws the caret's line.
TEST_F(Typing, FastPathForAPlainCharacterInsideALineFullPathOtherwise) {
    Doc({"one two three", "four"});
    KeyWaiting();
    Caret(0, 3);
    const LONG x = te_->te_CaretFrom.cx, y1 = te_->te_CaretFrom.cy1, y2 = te_->te_CaretFrom.cy2;
    EXPECT_EQ(InkColumns(y1, y2, x + 2, x + 7).first, -1);   // the space after "one"
    ASSERT_EQ(Batch("x"), 0);
    EXPECT_EQ(Text0(), "onex two three");
    EXPECT_TRUE(drawn_.lines.empty());
    EXPECT_NE(InkColumns(y1, y2, x + 2, x + 7).first, -1);   // the x drawn where the space was
    EXPECT_EQ(te_->cvals.cvDrawKind, 0);
    EXPECT_EQ(Check(), 0);

    // a centred paragraph: the line is drawn
    Paras(te_)[0]->tpFlags = UWORD((Paras(te_)[0]->tpFlags & ~TPF_ALIGNMASK) | TPF_CENTER);
    Caret(0, 4);
    ASSERT_EQ(Batch("y"), 0);
    EXPECT_EQ(drawn_.lines, (std::vector<struct TextLine *>{Lines(te_)[0]}));
    EXPECT_EQ(Check(), 0);
    StripWindowMsgs(window_, 0xFFFFFFFFu);
}

TEST_F(Typing, TheLineThatRewrapsTakesTheFullPath) {
    // 46 characters fill a line of the square font at 20 points
    Doc({"aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd ee"});
    ASSERT_EQ(Lines(te_).size(), 1u);
    KeyWaiting();
    Caret(0, 46);
    ASSERT_EQ(Batch("e"), 0);
    ASSERT_EQ(Lines(te_).size(), 2u);   // "eee" went to a line of its own
    EXPECT_EQ(te_->te_CaretFrom.Line, Lines(te_)[1]);
    EXPECT_EQ(drawn_.lines, (std::vector<struct TextLine *>{Lines(te_)[0]}));   // re-fitted and drawn whole
    EXPECT_EQ(Check(), 0);
    StripWindowMsgs(window_, 0xFFFFFFFFu);
}

// After every key the window shows what a full redraw of the view shows: the redraw after an edit draws the
// lines the re-fit changed, and below them only where something can differ (lines moved, the text's end,
// an earlier redraw left off for waiting keys). At 12 points a line is 14.4 pixels high, so neighbouring
// lines share a row, and the ascenders of a real font put ink into the row a line shares with the one above
// it, which drawing that one must keep.
struct RedrawCase {
    const char *what;
    UWORD size;
    WORD pageWidth;   // the first paragraph has two lines, the third ends near the right edge
    UWORD font;
    bool holder;      // the window has an object holder
};
class TypingRedraws : public Typing, public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(TypingRedraws, TheWindowAfterEachKeyEqualsAFullRedraw) {
    struct FontName vera;
    std::memset(&vera, 0, sizeof(vera));
    std::strcpy(vera.fn_Name, "Vera Sans.font");
    std::strcpy(vera.fn_Path, "FONTS:");
    ASSERT_TRUE(ctf_AddDocFont(&wc_, &vera));
    const RedrawCase &sz = GetParam();
    static struct ObjectHolder holder;   // an empty holder: the typing path asks the objects about rows only
    ad_->ad_ObjectHolder = sz.holder ? &holder : nullptr;
    Geometry g;
    g.pageWidth = sz.pageWidth;
    // the first paragraph has two lines and room in its last
    Doc({"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jj kkkk llll mmmm", "second paragraph here",
         "third one, with a line that ends near the right edge of the column xx", "fourth", "fifth"},
        TPF_LEFT | TPF_SINGLE, sz.size, g, sz.font);
    ASSERT_EQ(Lines(te_).size(), 7u) << sz.what;
    const WORD view[4] = {te_->teRect[0], te_->teRect[1], te_->teRect[2], te_->teRect[3]};
    auto same = [&](const char *what) {
        const RedrawDiff d = Redrawn(view);
        EXPECT_EQ(d.bad, 0u) << sz.what << ", " << what << ", first at row " << d.row;
        EXPECT_EQ(Check(), 0) << sz.what << ", " << what;
    };
    auto press = [&](UWORD code) {
        rt_test::KeyDown(code);
        rt_test::KeyUp(code);
        rt_test::Settle();
        te_KeyInput(&wc_, te_, nullptr);
    };
    struct Key {
        const char *what;
        int para;
        LONG off;            // -1: the paragraph's end; -2: before the first line's last character
        const char *typed;   // else a raw key, pressed `times` times
        UWORD code;
        int times;
        int lineChange;      // of the text's line count
    };
    const Key keys[] = {
        {"a key in the middle of a line", 0, 7, "x", 0, 0, 0},
        {"a key in the middle of a second line", 2, 60, "x", 0, 0, 0},
        {"a key that re-wraps a line end", 0, -2, "q", 0, 0, 0},
        {"keys that give the paragraph a line", 0, -1, " nnnn oooo pppp qqqq rrrr ssss", 0, 0, 1},
        {"Backspaces that take the line away again", 0, -1, nullptr, 0x41, 8, -1},
        {"Backspace", 1, 6, nullptr, 0x41, 1, 0},
        {"Delete", 1, 2, nullptr, 0x46, 1, 0},
        {"Delete joining two paragraphs", 1, -1, nullptr, 0x46, 1, 0},
        {"Return", 0, 10, nullptr, 0x44, 1, 1},
        {"a key in the last paragraph", 4, 5, "z", 0, 0, 0},
    };
    Caret(0, 0);
    tg_DrawCaretLine(te_);   // the insertion line shows
    for (const Key &k : keys) {
        // a click elsewhere: the insertion line goes there
        tg_DrawCaretLine(te_);
        const LONG off = k.off == -1   ? TP_CHARS(Paras(te_)[size_t(k.para)])
                         : k.off == -2 ? Lines(te_)[0]->tlBytes - 1
                                       : k.off;
        Caret(k.para, off);
        tg_DrawCaretLine(te_);
        const size_t lines = Lines(te_).size();
        if (k.typed) {
            Type(k.typed);
        } else {
            for (int i = 0; i < k.times; ++i) press(k.code);
        }
        if (k.lineChange) {
            EXPECT_EQ(long(Lines(te_).size()) - long(lines), k.lineChange) << sz.what << ", " << k.what;
        }
        same(k.what);
    }
    // a redraw stopped by waiting keys leaves the view stale; the next key makes it good
    tg_DrawCaretLine(te_);
    Caret(2, 10);
    tg_DrawCaretLine(te_);
    KeyWaiting();
    ASSERT_EQ(Batch("w"), 0);
    EXPECT_TRUE(te_->te_ViewStale);
    StripWindowMsgs(window_, 0xFFFFFFFFu);
    tdr_SetLineTrace(te_, nullptr);
    Type("v");
    EXPECT_FALSE(te_->te_ViewStale);
    same("a key after a redraw left off");

    ad_->ad_ObjectHolder = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Sizes, TypingRedraws,
                         ::testing::Values(RedrawCase {"20 points", 20, 6120, 0, false},
                                           RedrawCase {"12 points", 12, 4240, 1, false},
                                           RedrawCase {"12 points, a window with objects", 12, 4240, 1, true}));

// A key that gives a paragraph a line, and Backspaces that take it away again, move the lines below on screen
// rather than drawing them: with a line height that is no whole number of pixels, guide boxes shown and the
// lines crossing a page's end, the window equals a full redraw, and of the lines below only those that come
// into the view are drawn. A window that holds objects moves them too when none meets the rows that move.
struct MoveCase {
    const char *what;
    UBYTE guides;
    UWORD size;    // 12: lines of 14.4 pixels; 20: 24 pixels
    bool holder;   // the window has an object holder
    bool ruler = false;   // ruler guides shown: one across the moving rows of every page, one down the page
};
class TypingMoves : public Typing, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(TypingMoves, TheLinesBelowMoveOnScreen) {
    Geometry g;
    g.pageHeight = 2880;   // 288 pixels: the view shows the end of the first page and the second
    g.top = g.bottom = 360;
    const UWORD flags = TPF_LEFT | TPF_SINGLE;
    const MoveCase &c = GetParam();
    static struct ObjectHolder holder;   // an empty holder: the typing path asks the objects about rows only
    ad_->ad_ObjectHolder = c.holder ? &holder : nullptr;
    for (struct PrefList &l : ad_->ad_GuideLists) NewList(reinterpret_cast<struct List *>(&l.pl_List));
    if (c.ruler) {
        ad_->ad_GuideFlags |= GUIDEF_SHOW;
        sg_InsertGuide(&ad_->ad_GuideLists[0], 1100, nullptr);
        sg_InsertGuide(&ad_->ad_GuideLists[1], 1440, nullptr);
    }
    struct GuidesGone {
        struct CTAppData *ad;
        ~GuidesGone() {
            ad->ad_GuideFlags &= ~ULONG(GUIDEF_SHOW);
            for (struct PrefList &l : ad->ad_GuideLists) {
                FreeNodeList(reinterpret_cast<struct List *>(&l.pl_List));
                l.pl_Count = 0;
            }
        }
    } gone {ad_};
    if (te_) tdr_SetLineTrace(te_, nullptr);
    te_ = MakeTE(g, flags);
    MakeCurrent(te_, g);
    ad_->ad_GuideBoxes = c.guides;
    AddText(te_, "aaaa bbbb cccc dddd", flags, c.size);
    for (int i = 0; i < 40; ++i) AddText(te_, "line " + std::to_string(i), flags, c.size);
    Shown(te_);
    const WORD view[4] = {te_->teRect[0], te_->teRect[1], te_->teRect[2], te_->teRect[3]};
    auto same = [&](const std::string &what) {
        const RedrawDiff d = Redrawn(view);
        EXPECT_EQ(d.bad, 0u) << what << ", first at row " << d.row;
        EXPECT_EQ(Check(), 0) << what;
    };
    struct TextPara *p0 = Paras(te_)[0];
    int added = 0, removed = 0;
    Caret(0, TP_CHARS(p0));
    tg_DrawCaretLine(te_);
    for (int i = 0; i < 5; ++i) {
        tg_DrawCaretLine(te_);
        Caret(0, TP_CHARS(p0));
        tg_DrawCaretLine(te_);
        const size_t lines = Lines(te_).size();
        drawn_.lines.clear();
        tdr_SetLineTrace(te_, &drawn_.trace);
        Type(" wwww xxxx yyyy zzzz wwww xxxx yyyy zzzz");
        tdr_SetLineTrace(te_, nullptr);
        if (Lines(te_).size() == lines) continue;
        ++added;
        same(std::string(c.what) + ", key " + std::to_string(i));
        size_t below = 0;
        for (struct TextLine *l : drawn_.lines) below += l->tlPara != p0;
        // of the lines below only those that came into the view from beneath it (a page's end apart)
        // and, with ruler guides shown, those whose old or new rows meet a guide's row on the two pages shown
        EXPECT_LE(below, c.ruler ? 3u + 4u : 3u) << c.what << ", key " << i;
    }
    EXPECT_GE(added, 2) << c.what;
    // Backspaces at the paragraph's end: its lines go one by one, the lines below move up
    while (TP_CHARS(p0) > 19) {
        tg_DrawCaretLine(te_);
        Caret(0, TP_CHARS(p0));
        tg_DrawCaretLine(te_);
        const size_t lines = Lines(te_).size();
        tg_ShrinkPara(te_, 0);
        if (Lines(te_).size() == lines) continue;
        ++removed;
        same(std::string(c.what) + ", Backspace at " + std::to_string(TP_CHARS(p0)));
    }
    EXPECT_GE(removed, 2) << c.what;
    same(std::string(c.what) + ", after the Backspaces");

    ad_->ad_ObjectHolder = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Cases, TypingMoves,
                         ::testing::Values(MoveCase {"guides, 12 points", 0xF, 12, false},
                                           MoveCase {"no guides, 20 points", 0, 20, false},
                                           MoveCase {"a window with objects, 20 points", 0, 20, true},
                                           MoveCase {"ruler guides shown, 12 points", 0, 12, false, true},
                                           MoveCase {"ruler guides shown, 20 points", 0, 20, false, true}));

TEST_F(Typing, BackspaceAndReturnKeys) {
    Doc({"one", "two"});
    Caret(1, 3);
    rt_test::KeyDown(0x41);
    rt_test::KeyUp(0x41);
    rt_test::Settle();
    EXPECT_EQ(te_KeyInput(&wc_, te_, nullptr), 1);
    EXPECT_EQ(Text(Paras(te_)[1]), "tw");
    EXPECT_EQ(Check(), 0);
    Caret(1, 0);
    rt_test::KeyDown(0x41);
    rt_test::KeyUp(0x41);
    rt_test::Settle();
    EXPECT_EQ(te_KeyInput(&wc_, te_, nullptr), 1);
    ASSERT_EQ(Paras(te_).size(), 1u);
    EXPECT_EQ(Text0(), "onetw");
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 3);
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(Type("\n"), 1);
    ASSERT_EQ(Paras(te_).size(), 2u);
    EXPECT_EQ(Text0(), "one");
    EXPECT_EQ(Text(Paras(te_)[1]), "tw");
    EXPECT_EQ(Check(), 0);
}

TEST_F(Typing, DeleteEscapeAndKeysWithoutText) {
    Doc({"one", "two"});
    Caret(0, 1);
    auto press = [&](UWORD code) {
        rt_test::KeyDown(code);
        rt_test::KeyUp(code);
    };
    press(0x46);   // Delete: the character right of the caret
    rt_test::Settle();
    EXPECT_EQ(te_KeyInput(&wc_, te_, nullptr), 1);
    EXPECT_EQ(Text0(), "oe");
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 1);
    EXPECT_EQ(Check(), 0);
    Caret(0, 2);
    press(0x46);   // at a paragraph's end: the next one joins
    rt_test::Settle();
    EXPECT_EQ(te_KeyInput(&wc_, te_, nullptr), 1);
    ASSERT_EQ(Paras(te_).size(), 1u);
    EXPECT_EQ(Text0(), "oetwo");
    EXPECT_EQ(Check(), 0);

    // Escape with characters pending inserts them first, then beeps; F1 and Help are no text: they go back to
    // the window's queue, in order, for its own key handling
    const ULONG beeps = rt_BeepCount(screen_);
    ASSERT_TRUE(rt_test::TypeText("ab"));
    press(0x45);
    press(0x50);
    press(0x5F);
    rt_test::Settle();
    EXPECT_EQ(te_KeyInput(&wc_, te_, nullptr), 1);
    EXPECT_EQ(Text0(), "oeabtwo");
    EXPECT_EQ(rt_BeepCount(screen_), beeps + 1);
    std::vector<UWORD> codes;
    Forbid();
    for (struct Node *n = window_->UserPort->mp_MsgList.lh_Head; n->ln_Succ; n = n->ln_Succ)
        codes.push_back(reinterpret_cast<struct IntuiMessage *>(n)->Code);
    Permit();
    EXPECT_EQ(codes, (std::vector<UWORD>{0x50, 0xD0, 0x5F, 0xDF}));   // every other key taken was replied
    EXPECT_EQ(Check(), 0);
}

// Control with a letter (or Tab) is never text: at the caret and over a selection the text, the undo step and
// the answer (nothing changed) stay as they were. Control with the cursor keys and Return still edit.
TEST_F(Typing, ControlWithALetterTypesNothing) {
    struct Case {
        const char *what;
        UWORD raw;
        bool select;
        const char *text;   // the paragraphs after the key, "|" between them
        LONG caret;         // the caret's offset after it (at the caret cases)
    } cases[] = {
        {"Control-B at the caret", 0x35, false, "one two three", 8},
        {"Control-B over a selection", 0x35, true, "one two three", -1},
        {"Control-A", 0x20, false, "one two three", 8},
        {"Control-Z over a selection", 0x31, true, "one two three", -1},
        {"Control-M (a carriage return's code)", 0x37, false, "one two three", 8},
        {"Control-I (a tab's code)", 0x17, true, "one two three", -1},
        {"Control-H (a backspace's code)", 0x25, false, "one two three", 8},
        {"Control-Tab", 0x42, false, "one two three", 8},
        {"Control-Left: a word back", 0x4F, false, "one two three", 4},
        {"Control-Right: a word on", 0x4E, false, "one two three", 13},
        {"Control-Return: a new paragraph", 0x44, false, "one two |three", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Doc({"one two three"});
        if (c.select) Select(0, 4, 0, 7);
        else Caret(0, 8);
        und_Flush(ad_);
        const struct UndoCtx before = ad_->ad_Undo;
        StripWindowMsgs(window_, 0xFFFFFFFFu);
        rt_test::KeyDown(RAWKEY_CONTROL);
        rt_test::KeyDown(c.raw, IEQUALIFIER_CONTROL);
        rt_test::Settle();
        // the window's loop hands the key over as it came; the Control press itself is no text
        struct IntuiMessage *im = nullptr;
        while (auto *m = reinterpret_cast<struct IntuiMessage *>(GetMsg(window_->UserPort))) {
            if (m->Class == IDCMP_RAWKEY && m->Code == c.raw) im = m;
            else ReplyMsg(&m->ExecMessage);
        }
        ASSERT_NE(im, nullptr);
        const bool edits = c.raw == 0x44;
        EXPECT_EQ(te_KeyInput(&wc_, te_, im), edits ? 1 : 0);
        ReplyMsg(&im->ExecMessage);
        rt_test::KeyUp(c.raw, IEQUALIFIER_CONTROL);
        rt_test::KeyUp(RAWKEY_CONTROL);
        rt_test::Settle();
        StripWindowMsgs(window_, 0xFFFFFFFFu);
        std::string text;
        for (struct TextPara *p : Paras(te_)) text += (text.empty() ? "" : "|") + Text(p);
        EXPECT_EQ(text, c.text);
        if (c.caret >= 0) EXPECT_EQ(te_->te_CaretFrom.DataOff, c.caret);
        else EXPECT_EQ(te_->te_CaretMode, TCM_SELECT);
        if (!edits) {
            EXPECT_EQ(ad_->ad_Undo.uc_State, before.uc_State);
            EXPECT_EQ(ad_->ad_Undo.uc_Action, before.uc_Action);
            EXPECT_EQ(ad_->ad_Undo.uc_Label, before.uc_Label);
            EXPECT_EQ(ad_->ad_Undo.uc_Enabled, before.uc_Enabled);
        }
        EXPECT_EQ(Check(), 0);
    }
}

// Backspace with a selection deletes only the selection; Backspace after a field deletes the whole field.
TEST_F(Typing, BackspaceDeletesTheSelectionOrAWholeField) {
    te_ = MakeTE();
    MakeCurrent(te_);
    AddPara(te_, {TRun{"ab"}, TRun{"12", 20, TAM_PAGE}, TRun{"cd"}});
    Shown(te_);
    Select(0, 0, 0, 1);
    rt_test::KeyDown(0x41);
    rt_test::KeyUp(0x41);
    rt_test::Settle();
    EXPECT_EQ(te_KeyInput(&wc_, te_, nullptr), 1);
    EXPECT_EQ(Text0(), "b12cd");
    EXPECT_EQ(Check(), 0);
    Caret(0, 3);
    rt_test::KeyDown(0x41);
    rt_test::KeyUp(0x41);
    rt_test::Settle();
    EXPECT_EQ(te_KeyInput(&wc_, te_, nullptr), 1);
    EXPECT_EQ(Text0(), "bcd");
    EXPECT_EQ(Check(), 0);
}

// With type-and-spell on, Return looks up the word it finishes, and a batch looks up every word a separator
// ends in it (the first separator also ends the word typed before the batch); with the option off nothing is
// looked up.
TEST_F(Typing, TypeAndSpellLooksUpFinishedWords) {
    Doc({"one two"});
    struct DocPrefs *doc = &ad_->ad_Prefs.dp_DocPrefs;   // packed: no reference to the field
    doc->dp_Options = UWORD(doc->dp_Options & ~DOCOPT_SPELLTYPE);
    Caret(0, 7);
    Calls().Clear();
    EXPECT_EQ(Type("\n"), 1);
    EXPECT_EQ(Calls().Count("sc_isword"), 0u);
    doc->dp_Options = UWORD(doc->dp_Options | DOCOPT_SPELLTYPE);
    Caret(0, 7);
    Calls().Clear();
    EXPECT_EQ(Type("\n"), 1);
    EXPECT_EQ(LookedUp(), std::vector<std::string>{"two"});
    ASSERT_EQ(Paras(te_).size(), 3u);
    EXPECT_EQ(Check(), 0);
    struct {
        const char *typed;
        std::vector<std::string> words;
    } const cases[] = {{"abc", {}}, {"abc ", {"abcabc"}}, {"ab cd, ef", {"ab", "cd"}}, {"  ", {"ef"}}};
    for (const auto &k : cases) {
        Caret(2, TP_CHARS(Paras(te_)[2]));
        Calls().Clear();
        EXPECT_EQ(Type(k.typed), 1);
        EXPECT_EQ(LookedUp(), k.words) << k.typed;
    }
    EXPECT_EQ(Check(), 0);
}

TEST_F(Typing, WordHasLettersTable) {
    struct {
        const char *word;
        WORD has;
    } const cases[] = {{"word", 1}, {"Word", 1}, {"ABC", 0}, {"R2D2", 0}, {"abc1", 0}, {"", 0}, {"it's", 1}, {"-", 0}};
    for (const auto &k : cases)
        EXPECT_EQ(tg_WordHasLetters(reinterpret_cast<CONST_STRPTR>(k.word), LONG(strlen(k.word))), k.has) << k.word;
}

} // namespace
} // namespace txt_test
