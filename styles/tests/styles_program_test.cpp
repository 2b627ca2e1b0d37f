// What a person sees of the paragraph styles on the program's real window: "Indented Body" (factory style 7,
// a first-line indent of 240 units) moves the first line's ink 24 pixels right at 72 dpi, by its function key
// (Shift-F8), by command 164 and by the Apply Style list (291); Return hands on a style's next style; the saved
// RULE chunks carry the styles, and the document reopened in a fresh window draws the same columns.
#include "appfixture/program.h"
#include "../../app/tests/program_helpers.h"
#include "testengine/testfonts.h"
#include "testkit/input.h"

#include "app/dispatch.h"
#include "app/window.h"
#include "prefs/records.h"
#include "styles/styles.h"
#include "text/edit.h"
#include "text/tdraw.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/reqscript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using sb_test::SendWindowCommand;

bool Dark(ULONG c) { return ((c >> 16) & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60; }

class StylesOnScreen : public sb_test::ProgramFixture {
protected:
    void PrepareSysroot() override {
        ProgramFixture::PrepareSysroot();
        gf_test::WriteSquareFont(SysDir() + "/TestFonts", "Square");
    }
    void Script(const std::string &text) { ASSERT_TRUE(rt_ReqScriptLoad(text.c_str())); }

    struct WinContext *Open(const std::vector<std::string> &args) {
        Start(args);
        if (!WaitForWindows(1)) return nullptr;
        rt_test::Settle();
        return Windows()[0];
    }
    static struct CTAppData *Data(struct WinContext *wc) { return static_cast<struct CTAppData *>(wc->wc_Data); }

    // The ink of a paragraph's first line on the window: its first and last dark column (-1 when none).
    struct Ink {
        LONG first = -1, last = -1;
    };
    static Ink InkOf(struct WinContext *wc, struct TextPara *para) {
        struct te *te = Data(wc)->ad_CurTE;
        for (struct MinNode *n = te->te_Lines.mlh_Head; n->mln_Succ; n = n->mln_Succ)
            if (reinterpret_cast<struct TextLine *>(n)->tlPara == para) return InkOfLine(wc, reinterpret_cast<struct TextLine *>(n));
        return Ink {};
    }
    static Ink InkOfLine(struct WinContext *wc, struct TextLine *line) {
        rt_test::Settle();
        Ink ink;
        struct te *te = Data(wc)->ad_CurTE;
        if (!line) return ink;
        LONG left = 0, right = 0, top = 0, bottom = 0;
        tcr_LineExtent(te, line, &left, &right, &top, &bottom);
        const sb_test::Pixels seen = sb_test::ReadRect(wc->wc_Window->RPort, te->teRect);
        for (LONG y = std::max<LONG>(top, te->teRect[1]); y <= std::min<LONG>(bottom, te->teRect[3]); ++y)
            for (LONG x = te->teRect[0]; x <= te->teRect[2]; ++x) {
                if (!Dark(seen.at(x, y))) continue;
                if (te->te_CaretMode == TCM_INSERT && x == te->te_CaretFrom.cx) continue;   // the caret's line
                if (ink.first < 0 || x < ink.first) ink.first = x;
                if (x > ink.last) ink.last = x;
            }
        return ink;
    }
    static void CaretToEnd(int chars) {
        for (int i = 0; i < chars; i++) {
            rt_test::KeyDown(0x4E);   // cursor right
            rt_test::KeyUp(0x4E);
        }
        rt_test::Settle();
    }
    // The paper's columns on the row through the middle of the view: its first and last white pixel from the
    // page's left edge on.
    static Ink PaperOf(struct WinContext *wc) {
        rt_test::Tick(2);   // the tab strip moves the view at the window's next tick
        rt_test::Settle();
        struct te *te = Data(wc)->ad_CurTE;
        const LONG y = (te->teRect[1] + te->teRect[3]) / 2;
        Ink paper;
        for (LONG x = 0; x < wc->wc_Window->Width; x++) {
            const bool white = (sb_test::PixelAt(wc->wc_Window->RPort, x, y) & 0xFFFFFF) == 0xFFFFFF;
            if (x >= te->teRect[0] && white && paper.first < 0) paper.first = x;
            if (paper.first >= 0 && !white) break;
            if (white) paper.last = x;
        }
        return paper;
    }
    static struct TextLine *LineAt(struct WinContext *wc, int index) {
        struct te *te = Data(wc)->ad_CurTE;
        int i = 0;
        for (struct MinNode *n = te->te_Lines.mlh_Head; n->mln_Succ; n = n->mln_Succ, i++)
            if (i == index) return reinterpret_cast<struct TextLine *>(n);
        return nullptr;
    }
    static struct TextPara *FirstPara(struct WinContext *wc) {
        return reinterpret_cast<struct TextPara *>(Data(wc)->ad_CurTE->te_Paras.mlh_Head);
    }
    // pixels at the window's resolution of a length in 1/720 inch
    static LONG Px(struct WinContext *wc, LONG units) { return units * Data(wc)->ad_DisplayScale[0] / 720; }

    void SaveAs(struct WinContext *wc, const std::string &name) {
        Script("answer file \"Save a document\"\n  file \"Home:" + name + "\"\nend\n");
        SendWindowCommand(wc, CMD_SAVEAS);
        EXPECT_EQ(rt_ReqScriptPending(), 0u);
    }
    // The RULE chunks of a saved document: left, right, first, hot zone, flags and style of each paragraph.
    std::vector<std::vector<LONG>> Rules(const std::string &name) {
        std::ifstream in(HomeDir() + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string b = s.str();
        std::vector<std::vector<LONG>> out;
        auto u16 = [&](size_t at) { return LONG((UBYTE(b[at]) << 8) | UBYTE(b[at + 1])); };
        for (size_t at = b.find("RULE"); at != std::string::npos && at + 18 <= b.size(); at = b.find("RULE", at + 4))
            out.push_back({WORD(u16(at + 8)), WORD(u16(at + 10)), WORD(u16(at + 12)), WORD(u16(at + 14)), u16(at + 16),
                           LONG(UBYTE(b[at + 19]))});
        return out;
    }
};

// The factory lists: style 7 sits seventh in the main list and carries Shift-F8 (slot 27).
TEST_F(StylesOnScreen, IndentedBodyMovesTheFirstLineBy24Pixels) {
    struct WinContext *wc = Open({"-W"});
    ASSERT_NE(wc, nullptr);
    ASSERT_EQ(Data(wc)->ad_DisplayScale[0], 72);
    ASSERT_TRUE(rt_test::TypeText("Hello"));
    struct TextPara *para = FirstPara(wc);
    const Ink plain = InkOf(wc, para);
    ASSERT_GE(plain.first, 0) << "the text is drawn";

    {
        struct NewStyle *s7 = sty_FindInList(&Data(wc)->ad_Prefs.dp_StylePrefs, 7, STYFIND_NUMBER);
        ASSERT_NE(s7, nullptr);
        EXPECT_EQ(WORD(s7->ns_FKey), 27);
        EXPECT_EQ(Data(wc)->ad_FKeyTable[28], 3);
    }
    rt_test::KeyDown(0x60);   // Shift-F8
    rt_test::KeyDown(0x57);
    rt_test::KeyUp(0x57);
    rt_test::KeyUp(0x60);
    rt_test::Settle();
    EXPECT_EQ(para->tpStyleId, 7);
    EXPECT_EQ(para->tpFirst, 240);
    const Ink keyed = InkOf(wc, para);
    EXPECT_EQ(keyed.first, plain.first + 24);
    EXPECT_EQ(keyed.last - keyed.first, plain.last - plain.first);

    // no style: the number goes, the look stays; 164 with the seventh style puts it back
    SendWindowCommand(wc, CMD_APPLYSTYLE, 0);
    EXPECT_EQ(para->tpStyleId, 0);
    EXPECT_EQ(InkOf(wc, para).first, plain.first + 24);
    Script("answer list \"Apply Style\"\n  row 6\nend\n");   // "Body": no indent
    SendWindowCommand(wc, CMD_APPLYSTYLEDIALOG);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(para->tpStyleId, 6);
    EXPECT_EQ(InkOf(wc, para).first, plain.first);
    SendWindowCommand(wc, CMD_APPLYSTYLE, 7);
    EXPECT_EQ(para->tpStyleId, 7);
    EXPECT_EQ(InkOf(wc, para).first, plain.first + 24);
    Script("answer list \"Apply Style\"\n  cancel\nend\n");
    SendWindowCommand(wc, CMD_APPLYSTYLEDIALOG);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(para->tpStyleId, 7);

    // Return in "Indented Body" naming "Body" (number 6, coded 7) as its next style
    struct NewStyle *indented = sty_FindInList(&Data(wc)->ad_Prefs.dp_StylePrefs, 7, STYFIND_NUMBER);
    ASSERT_NE(indented, nullptr);
    indented->ns_Next = 7;
    rt_test::KeyDown(0x44);   // Return
    rt_test::KeyUp(0x44);
    rt_test::Settle();
    ASSERT_TRUE(rt_test::TypeText("World"));
    rt_test::Settle();
    struct TextPara *second = reinterpret_cast<struct TextPara *>(para->tp_Node.mln_Succ);
    ASSERT_NE(second->tp_Node.mln_Succ, nullptr);
    EXPECT_EQ(second->tpStyleId, 6);
    EXPECT_EQ(second->tpFirst, 0);
    EXPECT_EQ(InkOf(wc, second).first, plain.first);
    EXPECT_EQ(InkOf(wc, para).first, plain.first + 24);

    SaveAs(wc, "styled.sb");
    std::vector<std::vector<LONG>> body;
    for (const auto &r : Rules("styled.sb"))
        if (r[5] != 0) body.push_back(r);
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[0][2], 240);
    EXPECT_EQ(body[0][5], 7);
    EXPECT_EQ(body[1][2], 0);
    EXPECT_EQ(body[1][5], 6);
    EXPECT_EQ(End(), 0);

    wc = Open({"-W", "Home:styled.sb"});
    ASSERT_NE(wc, nullptr);
    CaretToEnd(12);   // the caret off the first line
    struct TextPara *again = FirstPara(wc);
    EXPECT_EQ(again->tpStyleId, 7);
    EXPECT_EQ(InkOf(wc, again).first, plain.first + 24);
    EXPECT_EQ(InkOf(wc, reinterpret_cast<struct TextPara *>(again->tp_Node.mln_Succ)).first, plain.first);
    EXPECT_EQ(End(), 0);
}

} // namespace
