// What a person sees of the text they type: the window shows the page in the paper colour and the text as the
// text engine itself draws it off screen for the same view.
#include "appfixture/program.h"
#include "program_helpers.h"
#include "testkit/input.h"

#include "app/dispatch.h"
#include "app/winproc.h"
#include "app/window.h"
#include "graphics/dbuf.h"
#include "objects/layercache.h"
#include "graphics/render.h"
#include "plat/cybergraphics.h"
#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/reqscript.h"
#include "plat/keymap.h"
#include "plat/stubs/qvshell.h"
#include "text/edit.h"
#include "text/tdraw.h"
#include "text/te.h"
#include "text/textmodel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

extern "C" struct Library *IntuitionBase;

namespace {

using sb_test::Pixels;
using sb_test::ReadRect;

bool Dark(ULONG c) { return ((c >> 16) & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60; }

class ProgramRendering : public sb_test::ProgramFixture {
protected:
    // The text engine's own drawing of the te's view, off screen: a bitmap of the window's size and format, a
    // render context of its own, the whole view rectangle drawn once. Runs while the window waits for input.
    static Pixels EngineDrawing(struct WinContext *wc, struct te *te) {
        struct Window *w = wc->wc_Window;
        auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
        struct BitMap *bm = AllocBitMap(ULONG(w->Width), ULONG(w->Height),
                                        GetBitMapAttr(w->RPort->BitMap, BMA_DEPTH), BMF_CLEAR, w->RPort->BitMap);
        EXPECT_NE(bm, nullptr);
        if (!bm) return {};
        struct RastPort target, drawRP;
        InitRastPort(&target);
        target.BitMap = bm;
        InitRastPort(&drawRP);
        struct RenderContext rc {};
        rc.rc_Document = ad;
        rc.rc_Window = wc;
        rc.rc_DrawRP = &drawRP;
        rc.rc_MarkPen = -1;
        rc.rc_XRes = ad->ad_DisplayScale[0];
        rc.rc_YRes = ad->ad_DisplayScale[1];
        struct RenderContext *windowRC = ad->ad_Render;
        struct RastPort *windowRP = te->te_RastPort;
        ad->ad_Render = &rc;
        te->te_RastPort = &target;
        tdr_UpdateRect(te, te->teRect, TDM_NORMAL);
        te->te_RastPort = windowRP;
        ad->ad_Render = windowRC;
        olc_Free(&rc);
        dbuf_Free(&rc);
        rc_ReleaseMarkPen(&rc);
        Pixels p = ReadRect(&target, te->teRect);
        FreeBitMap(bm);
        return p;
    }

    // Window pixels that differ from the reference, but for the caret's line (drawn on the window only).
    static int Differences(const Pixels &window, const Pixels &ref, const struct te *te, std::string *first) {
        const struct TextCaret &c = te->te_CaretFrom;
        int n = 0;
        for (LONG y = window.top; y < window.top + window.height; ++y)
            for (LONG x = window.left; x < window.left + window.width; ++x) {
                if (te->te_CaretMode == 0 && x == c.cx && y >= c.cy1 && y <= c.cy2) continue;
                if (window.at(x, y) == ref.at(x, y)) continue;
                if (n++ == 0 && first) {
                    char b[96];
                    std::snprintf(b, sizeof b, "(%ld, %ld): window %06lx, engine %06lx", long(x), long(y),
                                  static_cast<unsigned long>(window.at(x, y)), static_cast<unsigned long>(ref.at(x, y)));
                    *first = b;
                }
            }
        return n;
    }
};

TEST_F(ProgramRendering, TypedTextIsDrawnAsTheEngineDrawsItOnWhitePaper) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    ASSERT_NE(ad->ad_Render, nullptr) << "the window has its render context";
    struct te *te = ad->ad_CurTE;
    ASSERT_NE(te, nullptr);
    ASSERT_TRUE(rt_test::TypeText("Hello world"));
    rt_test::Settle();

    const Pixels ref = EngineDrawing(wc, te);
    const Pixels seen = ReadRect(wc->wc_Window->RPort, te->teRect);
    ASSERT_EQ(seen.rgb.size(), ref.rgb.size());
    std::string first;
    EXPECT_EQ(Differences(seen, ref, te, &first), 0) << first;

    // absolute: the line holds ink, and left of its first character lies white paper on the screen
    const struct TextLine *line = te->te_CaretFrom.Line;
    ASSERT_NE(line, nullptr);
    LONG top = 0, bottom = 0, left = 0, right = 0;
    tcr_LineExtent(te, const_cast<struct TextLine *>(line), &left, &right, &top, &bottom);
    int ink = 0;
    for (LONG y = top; y <= bottom; ++y)
        for (LONG x = left; x < te->te_CaretFrom.cx; ++x) ink += Dark(seen.at(x, y));
    EXPECT_GT(ink, 20) << "the glyphs of \"Hello world\"";
    struct Window *w = wc->wc_Window;
    const LONG paperX = w->LeftEdge + left - 3, paperY = w->TopEdge + (top + bottom) / 2;
    EXPECT_EQ(rt_test::ScreenPixel(w->WScreen, paperX, paperY) & 0xFFFFFF, 0xFFFFFFu) << "paper, not the screen's grey";
    EXPECT_EQ(End(), 0);
}

// A sentence typed into a new document breaks between words or at a legal hyphenation point: "the" and
// "trial" are never cut (hyphenation is on as a new document comes), and the window shows what the engine draws.
TEST_F(ProgramRendering, ATypedSentenceBreaksOnlyAtLegalPoints) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    struct te *te = ad->ad_CurTE;
    ASSERT_NE(te, nullptr);
    ASSERT_EQ(te->teHyphInit, 1) << "hyphenation is on for a new document";
    const std::string sentence = "This is the first paragraph of the trial. ";



    std::string text = "So ";   // in the test window the old split cut "tri-al" at the line ends
    for (int i = 0; i < 6; ++i) text += sentence;
    ASSERT_TRUE(rt_test::TypeText(text.c_str()));
    rt_test::Settle();

    // the lines as the reader sees them: each one's characters, and a hyphen where its head was split off
    std::vector<std::string> lines;
    for (struct MinNode *n = te->te_Lines.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        const auto *l = reinterpret_cast<const struct TextLine *>(n);
        std::string text(reinterpret_cast<const char *>(TP_TEXT(l->tlPara)) + l->tlDataOff, size_t(l->tlBytes));
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (l->tlHyChrs) text += '-';
        lines.push_back(text);
    }
    std::string joined;
    for (const std::string &l : lines) joined += l + "|";
    ASSERT_GE(lines.size(), 2u) << joined;
    EXPECT_EQ(lines[1].rfind("trial. ", 0), 0u) << "\"trial\" whole on the next line: " << joined;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string &l = lines[i];
        if (l.back() == '-') {
            // a head at a point of the patterns: of the sentence's words only "para-graph" may be split
            EXPECT_TRUE(l.size() >= 5 && l.compare(l.size() - 5, 5, "para-") == 0) << joined;
            EXPECT_EQ(lines[i + 1].rfind("graph", 0), 0u) << joined;
        }
    }

    const Pixels ref = EngineDrawing(wc, te);
    const Pixels seen = ReadRect(wc->wc_Window->RPort, te->teRect);
    ASSERT_EQ(seen.rgb.size(), ref.rgb.size());
    std::string first;
    EXPECT_EQ(Differences(seen, ref, te, &first), 0) << first;
    EXPECT_EQ(End(), 0);
}

// Typing before accented capitals and deleting them: their accents rise above the line's own rows, and the
// window after each step is what the engine draws for the whole view.
TEST_F(ProgramRendering, AccentedCapitalsLeaveNothingBehind) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    struct te *te = ad->ad_CurTE;
    ASSERT_NE(te, nullptr);
    ASSERT_TRUE(rt_test::TypeText("One\n\xc9\xc8\xca\xc0\xc2 \xc5ngstr\xf6m"));
    rt_test::Settle();
    ASSERT_EQ(sb_test::BodyText(ad), "One|\xc9\xc8\xca\xc0\xc2 \xc5ngstr\xf6m");
    const auto press = [](UWORD raw, int times) {
        for (int i = 0; i < times; ++i) {
            rt_test::KeyDown(raw);
            rt_test::KeyUp(raw);
        }
        rt_test::Settle();
    };
    const auto same = [&](const char *step) {
        const Pixels ref = EngineDrawing(wc, te);
        const Pixels seen = ReadRect(wc->wc_Window->RPort, te->teRect);
        ASSERT_EQ(seen.rgb.size(), ref.rgb.size());
        std::string first;
        EXPECT_EQ(Differences(seen, ref, te, &first), 0) << step << ": " << first;
    };
    press(0x4F, 14);   // to the line's start
    ASSERT_TRUE(rt_test::TypeText("xy"));
    rt_test::Settle();
    same("typed before them");
    press(0x4E, 3);    // after the second capital, and back over two of them
    press(0x41, 2);
    same("two deleted");
    ASSERT_TRUE(rt_test::TypeText("\xc9"));
    rt_test::Settle();
    same("one typed");
    EXPECT_EQ(End(), 0);
}

// A paste shows the caret at once, at the end of what came in.
TEST_F(ProgramRendering, TheCaretIsShownAfterAPaste) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    struct te *te = ad->ad_CurTE;
    ASSERT_NE(te, nullptr);
    ASSERT_TRUE(rt_test::TypeText("Hello world"));
    rt_test::Settle();
    for (int i = 0; i < 5; ++i) {   // Shift-Left over "world"
        rt_test::KeyDown(RAWKEY_LSHIFT);
        rt_test::KeyDown(0x4F, IEQUALIFIER_LSHIFT);
        rt_test::KeyUp(0x4F, IEQUALIFIER_LSHIFT);
        rt_test::KeyUp(RAWKEY_LSHIFT);
    }
    rt_test::Settle();
    ASSERT_EQ(te->te_CaretMode, TCM_SELECT);
    const auto amiga = [](const char *key) {
        rt_test::KeyDown(RAWKEY_RAMIGA);
        ASSERT_TRUE(rt_test::TypeText(key));
        rt_test::KeyUp(RAWKEY_RAMIGA);
        rt_test::Settle();
    };
    amiga("c");
    rt_test::KeyDown(RAWKEY_END);   // the caret to the line's end
    rt_test::KeyUp(RAWKEY_END);
    rt_test::Settle();
    amiga("v");
    ASSERT_EQ(sb_test::BodyText(ad), "Hello worldworld");
    ASSERT_EQ(te->te_CaretMode, TCM_INSERT);
    ASSERT_EQ(te->te_CaretFrom.DataOff, 16);

    const Pixels ref = EngineDrawing(wc, te);
    const Pixels seen = ReadRect(wc->wc_Window->RPort, te->teRect);
    std::string first;
    EXPECT_EQ(Differences(seen, ref, te, &first), 0) << first;
    // the caret's column is drawn over its line's rows: no longer the paper the engine leaves there
    const struct TextCaret &c = te->te_CaretFrom;
    int caret = 0, rows = 0;
    for (LONG y = c.cy1; y <= c.cy2; ++y, ++rows) caret += seen.at(c.cx, y) != ref.at(c.cx, y);
    EXPECT_GT(rows, 0);
    EXPECT_EQ(caret, rows) << "the caret is not drawn after the paste";
    EXPECT_EQ(End(), 0);
}

// Editing and zooming leave no old caret or highlight behind: after each step the window is what the engine
// draws for its text, and the page is still paper.
// With the tab strip's options on (as they come), the section code leaves the text's redraw to the strip's
// refresh: after Section › Create the window shows the new, empty section, not the old text.
TEST_F(ProgramRendering, ANewSectionIsShownAtOnce) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    ASSERT_NE(ad->ad_Prefs.dp_DispPrefs.dsp_ClickTabs, 0);
    ASSERT_TRUE(rt_test::TypeText("Hello world"));
    rt_test::Settle();
    struct te *old = ad->ad_CurTE;
    LONG top = 0, bottom = 0, left = 0, right = 0;
    tcr_LineExtent(old, old->te_CaretFrom.Line, &left, &right, &top, &bottom);
    const LONG inkRight = old->te_CaretFrom.cx;
    // the ink of the line's text, but for a caret standing in it (the new section's is at the line's start)
    auto inkOnLine = [&](const Pixels &p, const struct te *caretTE) {
        const struct TextCaret &c = caretTE->te_CaretFrom;
        int ink = 0;
        for (LONG y = top; y <= bottom; ++y)
            for (LONG x = left; x < inkRight; ++x)
                if (!(caretTE->te_CaretMode == 0 && x == c.cx && y >= c.cy1 && y <= c.cy2)) ink += Dark(p.at(x, y));
        return ink;
    };
    ASSERT_GT(inkOnLine(ReadRect(wc->wc_Window->RPort, old->teRect), old), 20);
    ASSERT_TRUE(rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>("answer modal \"Create Section\"\n  set 4 \"Second\"\n  ok\nend\n")));
    ASSERT_TRUE(rt_test::PickMenu(wc->wc_Window, 3, 0));   // Section / Create...
    rt_test::Settle();
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    struct te *te = ad->ad_CurTE;
    ASSERT_NE(te, nullptr);
    const Pixels seen = ReadRect(wc->wc_Window->RPort, te->teRect);
    EXPECT_EQ(inkOnLine(seen, te), 0) << "the old section's text is gone from the window";
    const Pixels ref = EngineDrawing(wc, te);
    std::string first;
    EXPECT_EQ(Differences(seen, ref, te, &first), 0) << first;
    AnswerEasy("Save changes made to document?", 1);   // No
    EXPECT_EQ(End(), 0);
}

TEST_F(ProgramRendering, EditsAndZoomsLeaveNothingOfOldCaretsOrHighlights) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    ASSERT_TRUE(rt_test::TypeText("Hello world"));
    auto amiga = [](const char *key) {
        rt_test::KeyDown(RAWKEY_RAMIGA);
        rt_test::TypeText(key);
        rt_test::KeyUp(RAWKEY_RAMIGA);
    };
    auto control = [](UWORD raw) {
        rt_test::KeyDown(0x63);
        rt_test::KeyDown(raw, IEQUALIFIER_NUMERICPAD);
        rt_test::KeyUp(raw, IEQUALIFIER_NUMERICPAD);
        rt_test::KeyUp(0x63);
    };
    const struct {
        const char *name;
        std::function<void()> step;
        bool zoomed;
    } steps[] = {
        {"Backspace", [] { rt_test::KeyDown(0x41); rt_test::KeyUp(0x41); }, false},
        {"typing again", [] { rt_test::TypeText("d, and more"); }, false},
        {"Undo", [&] { amiga("z"); }, false},
        {"Select All, Backspace", [&] { amiga("a"); rt_test::KeyDown(0x41); rt_test::KeyUp(0x41); }, false},
        {"typing after", [] { rt_test::TypeText("Again"); }, false},
        {"zoom in", [&] { for (int i = 0; i < 4; i++) control(0x5E); }, true},
        {"zoom back", [&] { control(0x0F); }, false},
    };
    const UBYTE standard = ad->ad_Zoom;
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        s.step();
        rt_test::Settle();
        EXPECT_EQ(ad->ad_Zoom != standard, s.zoomed) << int(ad->ad_Zoom);
        struct te *te = ad->ad_CurTE;
        ASSERT_NE(te, nullptr);
        const Pixels ref = EngineDrawing(wc, te);
        const Pixels seen = ReadRect(wc->wc_Window->RPort, te->teRect);
        ASSERT_EQ(seen.rgb.size(), ref.rgb.size());
        std::string first;
        EXPECT_EQ(Differences(seen, ref, te, &first), 0) << first;
    }
    EXPECT_EQ(End(), 0);
}

} // namespace

namespace {

class ProgramPens : public sb_test::ProgramFixture {
protected:
    // Until a closed window's process has left the screen (its teardown ran before).
    bool WaitForOneWindow() const {
        for (int i = 0; i < 1000; ++i) {
            if (Windows().size() == 1) {
                rt_test::Settle();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Whether nobody holds the screen pen: only then can it be had alone.
    static bool PenFree(struct Screen *s, LONG pen) {
        struct ColorMap *cm = s->ViewPort.ColorMap;
        if (ObtainPen(cm, pen, 0, 0, 0, PEN_EXCLUSIVE) < 0) return false;
        ReleasePen(cm, pen);
        return true;
    }
    static void RunCommand(struct WinContext *wc, ULONG command) { sb_test::SendWindowCommand(wc, command); }
};

// Windows on one screen share its pens: closing one gives back only its own hold on the speller-mark pen.
TEST_F(ProgramPens, ClosingAWindowLeavesTheOthersMarkPenHeld) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *first = Windows()[0];
    auto *ad1 = static_cast<struct CTAppData *>(first->wc_Data);
    // The keys pass through the input server to whichever window is active when it hands them on, while the
    // command goes straight to the window: every key taken here before the new window can take them.
    ASSERT_TRUE(rt_test::TypeText("one"));
    ASSERT_EQ(sb_test::BodyText(ad1), "one");
    RunCommand(first, CMD_NEW);
    ASSERT_TRUE(WaitForWindows(2));
    struct WinContext *second = Windows()[0] == first ? Windows()[1] : Windows()[0];
    // the keys go to the active window: the new one, once it has been activated
    for (int i = 0; i < 1000 && reinterpret_cast<struct IntuitionBase *>(IntuitionBase)->ActiveWindow != second->wc_Window; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    rt_test::Settle();
    ASSERT_EQ(reinterpret_cast<struct IntuitionBase *>(IntuitionBase)->ActiveWindow, second->wc_Window);
    ASSERT_TRUE(rt_test::TypeText("two"));
    auto *ad2 = static_cast<struct CTAppData *>(second->wc_Data);
    ASSERT_EQ(sb_test::BodyText(ad2), "two");
    EXPECT_EQ(sb_test::BodyText(ad1), "one");
    ASSERT_NE(ad1->ad_Render, nullptr);
    ASSERT_NE(ad2->ad_Render, nullptr);
    ASSERT_TRUE(ad1->ad_Render->rc_MarkHeld) << "the drawn lines took the mark pen";
    ASSERT_TRUE(ad2->ad_Render->rc_MarkHeld);
    const LONG pen = ad1->ad_Render->rc_MarkPen;
    EXPECT_EQ(ad2->ad_Render->rc_MarkPen, pen) << "one colour, one shared pen";

    AnswerEasy("Save changes made to document?", 1);   // No
    CloseWindow(second);
    ASSERT_TRUE(WaitForOneWindow());
    EXPECT_TRUE(ad1->ad_Render->rc_MarkHeld);
    EXPECT_FALSE(PenFree(first->wc_Window->WScreen, pen)) << "the first window's hold is still there";
    EXPECT_EQ(End(), 0);
}

} // namespace
