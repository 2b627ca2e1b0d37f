// What a person sees of the paragraph and page formats on the program's real window: text in the
// fixed-advance test font placed by an indent, centred and hyphenated as the commands say, a page as wide as
// its paper, the saved document's RULE chunks, and the same picture in a fresh window after reopening it.
#include "appfixture/program.h"
#include "../../app/tests/program_helpers.h"
#include "testengine/testfonts.h"
#include "../../fileio/tests/docfile.h"
#include "testkit/input.h"

#include "app/dispatch.h"
#include "app/docstatus.h"
#include "app/window.h"
#include "prefs/records.h"
#include "text/edit.h"
#include "text/tdraw.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/reqscript.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using sb_test::SendWindowCommand;

bool Dark(ULONG c) { return ((c >> 16) & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60; }

class FormatsOnScreen : public sb_test::ProgramFixture {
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
    // The RULE chunks of a saved document: left, right, first, hot zone and flags of each paragraph.
    std::vector<std::vector<LONG>> Rules(const std::string &name) {
        std::ifstream in(HomeDir() + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string b = s.str();
        std::vector<std::vector<LONG>> out;
        auto u16 = [&](size_t at) { return LONG((UBYTE(b[at]) << 8) | UBYTE(b[at + 1])); };
        for (size_t at = b.find("RULE"); at != std::string::npos && at + 18 <= b.size(); at = b.find("RULE", at + 4))
            out.push_back({WORD(u16(at + 8)), WORD(u16(at + 10)), WORD(u16(at + 12)), WORD(u16(at + 14)), u16(at + 16)});
        return out;
    }
};

// "Hello" in the square font (six pixels a letter at 12 points and 72 dpi): indents of 1 inch in the Paragraph
// dialog (Left for the lines after the first, First for the first line: both are measured from the column's
// left) move its ink 72 pixels right; centred, it starts half the free width of the indented column further;
// the saved RULE holds both, and the document reopened in a fresh window shows the same columns.
TEST_F(FormatsOnScreen, IndentAndCentringMoveTheInk) {
    struct WinContext *wc = Open({"-W"});
    ASSERT_NE(wc, nullptr);
    ASSERT_EQ(Data(wc)->ad_DisplayScale[0], 72);
    static const char kFont[] = "SYS:TestFonts/Square.font";
    SendWindowCommand(wc, CMD_FONT, IPTR(kFont));
    ASSERT_TRUE(rt_test::TypeText("Hello"));
    struct TextPara *para = FirstPara(wc);
    const Ink plain = InkOf(wc, para);
    ASSERT_GE(plain.first, 0) << "the text is drawn";
    EXPECT_EQ(plain.last - plain.first + 1, 30) << "five squares of six pixels";

    Script("answer modal \"Paragraph\"\n  set 4.0 \"1\"\n  set 4.2 \"1\"\n  press ok\nend\n");
    SendWindowCommand(wc, CMD_PARAGRAPH);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(para->tpLeft, 720);
    EXPECT_EQ(para->tpFirst, 720);
    const Ink indented = InkOf(wc, para);
    EXPECT_EQ(indented.first, plain.first + 72);
    EXPECT_EQ(indented.last, plain.last + 72);

    SendWindowCommand(wc, CMD_JUSTIFY, 2);
    struct te *te = Data(wc)->ad_CurTE;
    const LONG free = Px(wc, te->te_ColWidth[0] - 720) - 30;
    const Ink centred = InkOf(wc, para);
    EXPECT_NEAR(centred.first, plain.first + 72 + free / 2, 1) << "column " << te->te_ColWidth[0];
    EXPECT_EQ(centred.last - centred.first + 1, 30);

    SaveAs(wc, "para.sb");
    // the body's paragraph among the master pages' (which keep the defaults)
    int found = 0;
    for (const auto &r : Rules("para.sb")) {
        if (r[0] == 0) continue;
        ++found;
        EXPECT_EQ(r[0], 720);
        EXPECT_EQ(r[2], 720);
        EXPECT_EQ(r[4] & (TPF_ALIGNMASK | TPF_SPACEMASK), TPF_CENTER | TPF_SINGLE);
    }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(End(), 0);

    wc = Open({"-W", "Home:para.sb"});
    ASSERT_NE(wc, nullptr);
    CaretToEnd(5);   // as it was after typing: the caret's column is not the text's
    const Ink reopened = InkOf(wc, FirstPara(wc));
    EXPECT_EQ(reopened.first, centred.first);
    EXPECT_EQ(reopened.last, centred.last);
    EXPECT_EQ(End(), 0);
}


// A4 Wide from Page Setup (command 29): the page is 8419 units wide, 841 pixels at 72 dpi (the engine's
// conversion truncates 841.9), all of it in view; the saved document reopened shows the same page.
TEST_F(FormatsOnScreen, PageSetupGivesThePaperItsWidth) {
    struct WinContext *wc = Open({"-W"});
    ASSERT_NE(wc, nullptr);
    const Ink letter = PaperOf(wc);
    EXPECT_EQ(letter.last - letter.first + 1, 612) << "US Letter, 8.5 inches";
    // A4, turned, for a laser printer: the margins are its wide entry (its tall one turned)
    Script("answer modal \"Page Setup\"\n  choose 3 2\n  choose 5 1\n  choose 11 0\n  press ok\nend\n");
    SendWindowCommand(wc, CMD_PAGESETUP);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    const struct PgePrefs &pg = Data(wc)->ad_Prefs.dp_PgePrefs;
    EXPECT_EQ(pg.pg_Width, 8419);
    EXPECT_EQ(pg.pg_Height, 5953);
    EXPECT_EQ(pg.pg_PrinterKind, PRTKIND_LASER);
    const struct MarginSet tall = pg.pg_Presets[PRTKIND_LASER], wide = pg.pg_Presets[PRTKIND_LASER + 5];
    EXPECT_EQ(pg.pg_Margins.ms_Left, tall.ms_Top);
    EXPECT_EQ(pg.pg_Margins.ms_Top, tall.ms_Right);
    EXPECT_EQ(std::memcmp(&pg.pg_Margins, &wide, sizeof wide), 0);
    const Ink a4 = PaperOf(wc);
    EXPECT_EQ(a4.first, letter.first);
    EXPECT_EQ(a4.last - a4.first + 1, 841);
    EXPECT_EQ(*Data(wc)->ad_CurTE->teLftValPtr, 0);
    EXPECT_EQ(Data(wc)->ad_DocStatus, DOCSTATUS_MODIFIED);
    SaveAs(wc, "wide.sb");
    EXPECT_EQ(End(), 0);

    wc = Open({"-W", "Home:wide.sb"});
    ASSERT_NE(wc, nullptr);
    EXPECT_EQ(Data(wc)->ad_Prefs.dp_PgePrefs.pg_Orientation, 1);
    const Ink reopened = PaperOf(wc);
    EXPECT_EQ(reopened.first, a4.first);
    EXPECT_EQ(reopened.last, a4.last);
    EXPECT_EQ(End(), 0);
}

// Hyphenation › Off (command 68) lays the paragraph out again at once: the first line no longer ends in the
// hyphenated head of the long word; full alignment and double spacing (66, 67) go with it into the saved RULE,
// and the reopened document breaks its lines as the window did.
TEST_F(FormatsOnScreen, HyphenationOffReflowsAtOnce) {
    struct WinContext *wc = Open({"-W"});
    ASSERT_NE(wc, nullptr);
    static const char kFont[] = "SYS:TestFonts/Square.font";
    SendWindowCommand(wc, CMD_FONT, IPTR(kFont));
    // twelve words of five characters, then one of twenty: 78 characters fit a line of the 6.5-inch column
    ASSERT_TRUE(rt_test::TypeText("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll internationalization and"));
    const Ink first = InkOfLine(wc, LineAt(wc, 0));
    ASSERT_GE(first.first, 0);
    ASSERT_GT(LineAt(wc, 0)->tlHyChrs, 2) << "the long word is hyphenated onto the first line";
    // its head and the hyphen stand after the sixty characters of the twelve words
    EXPECT_EQ(first.last - first.first + 1, (60 + LineAt(wc, 0)->tlHyChrs + 1) * 6);

    SendWindowCommand(wc, CMD_HYPHEN, 0);
    EXPECT_EQ(LineAt(wc, 0)->tlHyChrs, 0);
    const Ink off = InkOfLine(wc, LineAt(wc, 0));
    EXPECT_EQ(off.first, first.first);
    EXPECT_EQ(off.last - off.first + 1, 59 * 6) << "up to the last letter of \"llll\"";
    const Ink next = InkOfLine(wc, LineAt(wc, 1));
    EXPECT_EQ(next.first, first.first) << "the long word starts the second line";

    SendWindowCommand(wc, CMD_JUSTIFY, 3);
    SendWindowCommand(wc, CMD_SPACING, 2);
    SaveAs(wc, "hyph.sb");
    int found = 0;
    for (const auto &r : Rules("hyph.sb")) {
        if ((r[4] & TPF_ALIGNMASK) != TPF_JUSTIFY) continue;
        ++found;
        EXPECT_EQ(r[4] & (TPF_SPACEMASK | TPF_HYPHEN), TPF_DOUBLE);
    }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(End(), 0);

    wc = Open({"-W", "Home:hyph.sb"});
    ASSERT_NE(wc, nullptr);
    EXPECT_EQ(LineAt(wc, 0)->tlHyChrs, 0);
    EXPECT_EQ(LineAt(wc, 0)->tlBytes, 60);
    EXPECT_EQ(End(), 0);
}

// Paragraph (command 183) over a selection of three paragraphs: what the dialog edits (indents, hot zone,
// alignment, spacing, hyphenation) goes to all three, while each keeps its own tab stops, in the window and in
// the saved RULE and TABS chunks.
TEST_F(FormatsOnScreen, TheParagraphDialogSpreadsWhatItEdits) {
    using namespace doc_test;
    auto para = [](const std::string &text, const Chunk &rule, const std::vector<Chunk> &tabs) {
        Chunks c{rule};
        c.insert(c.end(), tabs.begin(), tabs.end());
        doc_test::Run run;
        run.text = text;
        c.push_back(Attr(run));
        c.push_back(Chrs(text));
        return c;
    };
    const Bytes file = Form(doc_test::Join({Chunks{Dinf(), Fdta("Vera Sans.font", 0, "FONTS:"), Shd1(5, 0, "Three"), Marker("TBDY")},
                                  para("one", Rule(0, 0, 0, 0x0201), std::vector<Chunk>{Tabs(1, 720)}),
                                  para("two", Rule(180, 0, 90, 0x8202), std::vector<Chunk>{Tabs(2, 1440), Tabs(4, 2160)}),
                                  para("three", Rule(0, 0, 0, 0x0201), std::vector<Chunk>{})}));
    WriteFile(HomeDir() + "/three.sb", std::string(file.begin(), file.end()));
    struct WinContext *wc = Open({"-W", "Home:three.sb"});
    ASSERT_NE(wc, nullptr);
    SendWindowCommand(wc, CMD_SELECTALL);
    Script("answer modal \"Paragraph\"\n  set 4.0 \"0.5\"\n  set 4.1 \"0.25\"\n  set 4.2 \"0.125\"\n  choose 5 2\n"
           "  choose 6 2\n  choose 7 1\n  set 8 \"0.5\"\n  choose 7 0\n  press ok\nend\n");
    SendWindowCommand(wc, CMD_PARAGRAPH);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    const std::vector<LONG> stops = {1, 2, 0};
    int i = 0;
    for (struct MinNode *n = Data(wc)->ad_CurTE->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ, i++) {
        SCOPED_TRACE(i);
        auto *p = reinterpret_cast<struct TextPara *>(n);
        EXPECT_EQ(p->tpLeft, 360);
        EXPECT_EQ(p->tpRight, 180);
        EXPECT_EQ(p->tpFirst, 90);
        EXPECT_EQ(p->tpHotZone, 360);
        EXPECT_EQ(p->tpFlags & (TPF_ALIGNMASK | TPF_SPACEMASK | TPF_HYPHEN), TPF_CENTER | TPF_DOUBLE);
        ASSERT_LT(i, 3);
        EXPECT_EQ(TS_COUNT(p), stops[size_t(i)]);
    }
    EXPECT_EQ(i, 3);
    SaveAs(wc, "spread.sb");
    std::ifstream in(HomeDir() + "/spread.sb", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string b = bytes.str();
    int indented = 0;
    for (const auto &r : Rules("spread.sb"))
        if (r[0] == 360) {
            ++indented;
            EXPECT_EQ(r[1], 180);
            EXPECT_EQ(r[4] & (TPF_ALIGNMASK | TPF_SPACEMASK | TPF_HYPHEN), TPF_CENTER | TPF_DOUBLE);
        }
    EXPECT_EQ(indented, 3);
    // the stops as they were, in order: left 720 after the first RULE, right 1440 and centre 2160 after the second
    std::string tabs;
    for (size_t at = b.find("RULE"); at != std::string::npos; at = b.find_first_of("RT", at + 4)) {
        if (b.compare(at, 4, "RULE") == 0) tabs += "|";
        else if (b.compare(at, 4, "TABS") == 0)
            tabs += std::to_string((UBYTE(b[at + 8]) << 8) | UBYTE(b[at + 9])) + "@" +
                    std::to_string((UBYTE(b[at + 14]) << 8) | UBYTE(b[at + 15])) + " ";
        else continue;
    }
    EXPECT_NE(tabs.find("|1@720 |2@1440 4@2160 |"), std::string::npos) << tabs;
    EXPECT_EQ(End(), 0);
}

} // namespace
