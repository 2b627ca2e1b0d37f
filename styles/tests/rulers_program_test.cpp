// The rulers on the program's real window: the top ruler's ticks where the display resolution puts them for
// the page's left edge, the side ruler's with both rulers shown, and the pointer's marks over the text.
#include "appfixture/program.h"
#include "../../app/tests/program_helpers.h"
#include "testkit/input.h"

#include "app/dispatch.h"
#include "app/window.h"
#include "plat/qvshell.h"
#include "styles/guides.h"
#include "text/te.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

bool Dark(ULONG c) { return ((c >> 16) & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60; }

class RulersOnScreen : public sb_test::ProgramFixture {
protected:
    static struct CTAppData *Data(struct WinContext *wc) { return static_cast<struct CTAppData *>(wc->wc_Data); }
    // the dark columns of a row of the window, from..to
    static std::vector<LONG> DarkColumns(struct WinContext *wc, LONG y, LONG from, LONG to) {
        const WORD rect[4] = {WORD(from), WORD(y), WORD(to), WORD(y)};
        const sb_test::Pixels p = sb_test::ReadRect(wc->wc_Window->RPort, rect);
        std::vector<LONG> xs;
        for (LONG x = from; x <= to; x++)
            if (Dark(p.at(x, y))) xs.push_back(x);
        return xs;
    }
    static std::vector<LONG> DarkRows(struct WinContext *wc, LONG x, LONG from, LONG to) {
        const WORD rect[4] = {WORD(x), WORD(from), WORD(x), WORD(to)};
        const sb_test::Pixels p = sb_test::ReadRect(wc->wc_Window->RPort, rect);
        std::vector<LONG> ys;
        for (LONG y = from; y <= to; y++)
            if (Dark(p.at(x, y))) ys.push_back(y);
        return ys;
    }
};

// Inches, as the program comes: a tick every eighth of an inch from the page's left edge, each inch's end
// reaching 6 pixels down, on both rulers once the side ruler is shown; the side ruler from the page's top.
TEST_F(RulersOnScreen, TicksWhereTheResolutionPutsThem) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    struct CTAppData *ad = Data(wc);
    rt_test::Settle();
    sb_test::SendWindowCommand(wc, CMD_SHOWRULERS, 1);
    rt_test::Settle();
    if (const char *shot = std::getenv("SB_RULER_SHOT")) Screenshot(wc, shot);
    ASSERT_EQ(int(ad->ad_Prefs.dp_DispPrefs.dsp_Unit), 0);
    ASSERT_EQ(ad->ad_RulerMode, 1);
    struct te *te = ad->ad_CurTE;
    const struct DisplayLayout &dl = ad->ad_Layout;
    const LONG x0 = te->teRect[0] - *te->teLftValPtr;   // the page's left edge
    const LONG r = ad->ad_DisplayScale[0];
    ASSERT_GT(r, 0);
    const LONG y0 = dl.dl_HRulerMarkBox.wb_Bottom;
    const LONG x1 = std::min<LONG>(dl.dl_HRulerScaleBox.wb_Right, x0 + te->tePageWdSPix);
    // eighths of an inch, sixteenths on a tall screen, the two last spacings of an inch swapped when the
    // shorter one comes first; one row below the ticks' start every tick is dark
    const bool laced = wc->wc_GUI.gui_Interlaced != 0;
    const LONG n = laced ? 16 : 8;
    auto inch = [&](LONG res) {
        std::vector<LONG> p;
        for (LONG i = 1; i <= n; i++) p.push_back(i * res / n);
        if (p[n - 2] - p[n - 3] < p[n - 1] - p[n - 2]) p[n - 2] = p[n - 3] + (p[n - 1] - p[n - 2]);
        return p;
    };
    std::vector<LONG> want;
    for (LONG m = 0; x0 + m * r < x1; m++)
        for (LONG at : inch(r))
            if (x0 + m * r + at <= x1) want.push_back(x0 + m * r + at);
    EXPECT_EQ(DarkColumns(wc, y0 + 1, dl.dl_HRulerScaleBox.wb_Left, x1), want);
    const LONG endLength = laced ? 12 : 6;
    for (LONG m = 1; x0 + m * r <= x1; m++) {
        const std::vector<LONG> rows = DarkRows(wc, x0 + m * r, y0, y0 + endLength + 1);
        EXPECT_EQ(LONG(rows.size()), std::min<LONG>(endLength + 1, dl.dl_HRulerScaleBox.wb_Bottom - y0 + 1)) << "inch " << m;
    }
    // the side ruler: the page's top at the ruler's top, the same ticks down, each from the ruler's edge
    const LONG ry = ad->ad_DisplayScale[1];
    const struct WinBox &v = dl.dl_VRulerBox;
    const LONG top = v.wb_Top - *te->teTopValPtr;
    const LONG lacedLen[16] = {1, 3, 1, 5, 1, 3, 1, 8, 1, 3, 1, 5, 1, 3, 1, 12};
    const LONG sideLen[8] = {2, 4, 2, 6, 2, 4, 2, 11};
    const std::vector<LONG> down = inch(ry);
    for (LONG i = 0; i < n; i++) {
        const LONG y = top + down[size_t(i)];
        const std::vector<LONG> xs = DarkColumns(wc, y, v.wb_Left, v.wb_Right);
        const LONG len = laced ? lacedLen[i] : sideLen[i];
        ASSERT_GE(LONG(xs.size()), len + 1) << i;
        for (LONG k = 0; k <= len; k++) EXPECT_EQ(xs[size_t(k)], v.wb_Left + k) << i;
        EXPECT_TRUE(DarkColumns(wc, y - 1, v.wb_Left, v.wb_Left).empty()) << i;   // one row, nothing between
    }
    // the caret paragraph's markers: the left and first-line indents at the column's left, the right indent at
    // its right, each image's ink within its 16 columns centred there, the strip between them empty
    struct TextPara *para = te->te_CaretFrom.Para;
    ASSERT_NE(para, nullptr);
    const LONG colL = te->te_ColLeft[0], colR = te->te_ColRight[0];
    auto at = [&](LONG p) { return x0 + p * r / 720; };
    const struct WinBox &mk = dl.dl_HRulerMarkBox;
    auto inkIn = [&](LONG from, LONG to) {
        size_t n = 0;
        for (LONG y = mk.wb_Top; y < mk.wb_Bottom; y++) n += DarkColumns(wc, y, from, to).size();
        return n;
    };
    for (LONG p : {colL + para->tpLeft, colR - para->tpRight}) {
        EXPECT_GT(inkIn(at(p) - 8, at(p) + 7), 4u) << p;
    }
    EXPECT_EQ(inkIn(at(colL) + 9, at(colL) + 60), 0u);
    AnswerEasy("Save changes made to document?", 1);
    EXPECT_EQ(End(), 0);
}

// A command with two arguments, queued on the window as a macro's is, and run.
void Send2(struct WinContext *wc, ULONG command, IPTR a1, IPTR a2) {
    struct MsgPort *reply = CreateIPCPort(nullptr, 0, 0);
    ASSERT_NE(reply, nullptr);
    struct qvIPCM *m = SendIPCMsg(nullptr, reply, wc->wc_IPCPort, IPCCMD_RUNCOMMAND, command, a1, a2, 0);
    ASSERT_NE(m, nullptr);
    WaitPort(reply);
    GetMsg(reply);
    FreeIPCMsg(m);
    DeleteIPCPort(reply);
    rt_test::Settle();
}

std::vector<LONG> Guides(struct CTAppData *ad, int list) {
    std::vector<LONG> p;
    for (struct Node *n = reinterpret_cast<struct List *>(&ad->ad_GuideLists[list].pl_List)->lh_Head; n->ln_Succ;
         n = n->ln_Succ)
        p.push_back(sg_GuidePosition(n));
    return p;
}

// Commands 322-325 as a macro sends them: a horizontal place reduced into the page (also from below it), each
// place once, the n-th guide removed, the flags flipped.
TEST_F(RulersOnScreen, TheGuideCommands) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    struct CTAppData *ad = Data(wc);
    rt_test::Settle();
    const LONG h = ad->ad_CurTE->te_PageHeight;
    ASSERT_GT(h, 720);
    Send2(wc, CMD_SETSNAPTOGUIDE, 0, IPTR(2 * h + 720));
    Send2(wc, CMD_SETSNAPTOGUIDE, 0, IPTR(720));
    Send2(wc, CMD_SETSNAPTOGUIDE, 0, IPTR(LONG(-360)));
    Send2(wc, CMD_SETSNAPTOGUIDE, 1, IPTR(1440));
    EXPECT_EQ(Guides(ad, 0), (std::vector<LONG> {720, h - 360}));
    EXPECT_EQ(Guides(ad, 1), (std::vector<LONG> {1440}));
    EXPECT_EQ(ad->ad_DocStatus, DOCSTATUS_MODIFIED);
    Send2(wc, CMD_REMOVESNAPTOGUIDE, 0, 0);
    Send2(wc, CMD_REMOVESNAPTOGUIDE, 0, 3);
    EXPECT_EQ(Guides(ad, 0).size(), 2u);
    Send2(wc, CMD_REMOVESNAPTOGUIDE, 0, 1);
    EXPECT_EQ(Guides(ad, 0), (std::vector<LONG> {h - 360}));
    const ULONG flags = ad->ad_GuideFlags;
    Send2(wc, CMD_USESNAPTOGUIDES, 0, 0);
    Send2(wc, CMD_SHOWSNAPTOGUIDES, 0, 0);
    EXPECT_EQ(ad->ad_GuideFlags, flags ^ (GUIDEF_SNAP | GUIDEF_SHOW));
    // shown: the horizontal guide's row across the page, not paper, the vertical guide's column down it
    if (!(ad->ad_GuideFlags & GUIDEF_SHOW)) Send2(wc, CMD_SHOWSNAPTOGUIDES, 0, 0);
    ASSERT_TRUE(ad->ad_GuideFlags & GUIDEF_SHOW);
    struct te *te = ad->ad_CurTE;
    const LONG y = te->teRect[1] - *te->teTopValPtr - 1 + tei_DocYToPixel(te, h - 360);
    const LONG x = te->teRect[0] - *te->teLftValPtr - 1 + tei_UnitsToPixelsX(te, 1440);
    const WORD row[4] = {WORD(x + 5), WORD(y), WORD(x + 200), WORD(y)};
    if (y <= te->teRect[3]) {
        const sb_test::Pixels p = sb_test::ReadRect(wc->wc_Window->RPort, row);
        for (LONG i = x + 5; i <= x + 200; i++) EXPECT_NE(p.at(i, y), 0xFFFFFFu) << i;
    }
    const WORD column[4] = {WORD(x), WORD(te->teRect[1] + 5), WORD(x), WORD(te->teRect[1] + 100)};
    const sb_test::Pixels c = sb_test::ReadRect(wc->wc_Window->RPort, column);
    for (LONG j = te->teRect[1] + 5; j <= te->teRect[1] + 100; j++) EXPECT_NE(c.at(x, j), 0xFFFFFFu) << j;
    if (const char *shot = std::getenv("SB_GUIDE_SHOT")) Screenshot(wc, shot);
    AnswerEasy("Save changes made to document?", 1);
    EXPECT_EQ(End(), 0);
}

}  // namespace
