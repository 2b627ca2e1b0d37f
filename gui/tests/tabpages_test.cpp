// Tabbed-page dialogs on the requester engine: creation, tab sizes and places, drawing, clicks at the tabs'
// centres through scripted answers, leave checks, Cancel, failing builds and the button styles.
#include "gui/tabpages.h"
#include "prefs/tests/shell_fixture.h"

#include "plat/graphics.h"
#include "plat/library.h"
#include "plat/intuition.h"
#include "plat/reqscript.h"
#include "plat/stubs/qvshell.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

CONST_STRPTR const kTitles[] = {"R", "Tabbed", "Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", nullptr};
CONST_STRPTR const kButtons[] = {"B",    "OK",    "Cancel", "Save",  "Use",   "Yes",  "No",    "Select",
                                 "Sel.", "Stop",  "x",      "x",     "x",     "x",    "x",     "x",
                                 "x",    "x",     "x",      "x",     "Save As", "Open", nullptr};
CONST_STRPTR const kLabels[] = {"T", "Page text", nullptr};

// One display per page: slot 0 the button row, slot 1 the page's main object; g_widePage's display is 40
// characters wide.
struct TemplateEntry g_page[2];
struct TemplateEntry g_widePage[2];

void makeTemplate() {
    std::memset(g_page, 0, sizeof g_page);
    g_page[0].te_Kind = OBJK_PLACEHOLDER;
    struct TemplateEntry &d = g_page[1];
    d.te_Kind = OBJK_DISPLAY;
    d.te_W1 = 1;
    d.te_W2 = 1;
    d.te_W3 = 0;
    d.te_W4 = -1;
    d.te_W6 = -1;
    d.te_Value = -1;
    d.te_Aux1 = d.te_Aux2 = -1;
    std::memcpy(g_widePage, g_page, sizeof g_page);
    g_widePage[1].te_W4 = 40;
}

// The buttons of the shown page's row as drawn: the runs of the shine pen along the row's top line.
using Spans = std::vector<std::pair<LONG, LONG>>;
Spans buttonSpans(struct WinContext *req, struct TabbedPages *tp) {
    Spans out;
    const struct TabPage &p = tp->tpg_Pages[tp->tpg_Current];
    if (!p.tp_Group || !req->wc_DrawInfo) return out;
    const LONG shine = req->wc_DrawInfo->pi_StdPens[STDPEN_SHINE];
    const LONG y = p.tp_Group->og_Objects[0]->ro_Top;
    struct Window *w = req->wc_Window;
    for (LONG x = w->BorderLeft; x < w->Width - w->BorderRight; x++) {
        if (ReadPixel(w->RPort, x, y) != shine) continue;
        if (!out.empty() && out.back().second == x - 1) out.back().second = x;
        else out.push_back({x, x});
    }
    return out;
}

struct Probe {
    std::string log;
    WORD refuseLeave = 0;
    WORD failBuild = -1;
    std::string script;   // written when the requester opened, with the tab centres filled in
    std::vector<struct TabEntry> tabs;
    struct TabbedPages at;   // the group's copy as it opened
    std::vector<std::pair<std::string, LONG>> pixels;
    std::vector<LONG> pens;
    std::vector<Spans> rows;   // the drawn button row of each page shown, the opening page first
};
Probe *g_probe = nullptr;

struct TabbedPages *openGroup(struct WinContext *req) { return tpg_OfRequester(req); }

// The script's "$k" becomes the centre of tab k.
std::string fillCentres(const std::string &s, const struct TabbedPages *tp) {
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] == '$' && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '9') {
            const struct TabEntry &t = tp->tpg_Tabs[s[i + 1] - '0'];
            out += std::to_string((t.tb_Left + t.tb_Right) / 2) + " " + std::to_string((t.tb_Top + t.tb_Bottom) / 2);
            i++;
        } else out += s[i];
    }
    return out;
}

void opened(struct WinContext *req) {
    struct TabbedPages *tp = openGroup(req);
    g_probe->at = *tp;
    g_probe->tabs.assign(tp->tpg_Tabs, tp->tpg_Tabs + tp->tpg_Count);
    for (int k = 0; k < 4; k++) g_probe->pens.push_back(req->wc_DrawInfo ? req->wc_DrawInfo->pi_StdPens[k] : k);
    g_probe->rows.push_back(buttonSpans(req, tp));
    if (!g_probe->script.empty()) rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>(fillCentres(g_probe->script, tp).c_str()));
}

WORD pageNo(struct TabPage *p) { return WORD(reinterpret_cast<IPTR>(p->tp_UserData)); }

ULONG build(struct TabPage *p) {
    g_probe->log += "b" + std::to_string(pageNo(p)) + " ";
    if (pageNo(p) == g_probe->failBuild) return 0x10000;   // only the low 16 bits count
    if (pageNo(p) == 0) p->tp_Requester->wc_GUI.gui_OpenedHook = reinterpret_cast<APTR>(opened);
    return 1;
}

void shown(struct TabPage *p) {
    g_probe->log += "s" + std::to_string(pageNo(p)) + " ";
    struct WinContext *req = p->tp_Requester;
    struct TabbedPages *tp = openGroup(req);
    struct RastPort *rp = req->wc_Window->RPort;
    g_probe->tabs.assign(tp->tpg_Tabs, tp->tpg_Tabs + tp->tpg_Count);
    g_probe->at = *tp;
    g_probe->rows.push_back(buttonSpans(req, tp));
    auto px = [&](const char *name, LONG x, LONG y) { g_probe->pixels.push_back({name, ReadPixel(rp, x, y)}); };
    for (WORD i = 0; i < tp->tpg_Count && i < 3; i++) {
        const struct TabEntry &t = tp->tpg_Tabs[i];
        const std::string n = std::to_string(i);
        px(("corner" + n).c_str(), t.tb_Left, t.tb_Top);
        px(("left" + n).c_str(), t.tb_Left, t.tb_Bottom);
        px(("top" + n).c_str(), (t.tb_InnerLeft + t.tb_InnerRight) / 2, t.tb_Top);
        px(("under" + n).c_str(), (t.tb_Left + t.tb_Right) / 2, t.tb_Bottom + 1);
    }
}

void ended(struct TabPage *p) { g_probe->log += "e" + std::to_string(pageNo(p)) + " "; }

WORD leave(struct TabPage *p, struct ObjectGroup *group, LONG value) {
    g_probe->log += "l" + std::to_string(pageNo(p)) + "/" + std::to_string(value) + " ";
    if (group != p->tp_Group) g_probe->log += "wronggroup ";
    return g_probe->refuseLeave;
}

class TabPages : public ShellFixture {
protected:
    struct ShellApp app;
    struct WinContext owner;
    Probe probe;

    void SetUp() override {
        ShellFixture::SetUp();
        std::memset(&app, 0, sizeof app);
        std::memset(&owner, 0, sizeof owner);
        app.sa_AppStrings2 = (STRPTR *)kButtons;   // the shell only reads it
        owner.wc_App = &app;
        InitMemPool(&owner.wc_GUI.gui_Pool);
        makeTemplate();
        g_probe = &probe;
    }
    void TearDown() override {
        g_probe = nullptr;
        FreeMemPool(&owner.wc_GUI.gui_Pool);
        ShellFixture::TearDown();
    }

    struct TabbedPages *make(WORD n, WORD rows, WORD perRow, WORD style = 1) {
        struct TabbedPages *tp = tpg_Create(&owner, n);
        if (!tp) return nullptr;
        tp->tpg_Desc.rd_StringTable = kTitles;
        tp->tpg_Desc.rd_Section = "R";
        tp->tpg_TitleTable = kTitles;
        tp->tpg_TitleSection = "R";
        tp->tpg_FirstTitle = 1;
        tp->tpg_ButtonStyle = style;
        tp->tpg_TabRows = rows;
        tp->tpg_TabsPerRow = perRow;
        tp->tpg_DefaultButton = 1;
        for (WORD i = 0; i < n; i++) {
            struct TabPage *p = &tp->tpg_Pages[i];
            p->tp_Build = build;
            p->tp_Shown = shown;
            p->tp_End = ended;
            p->tp_Leave = leave;
            p->tp_Template = g_page;
            p->tp_Count = 2;
            p->tp_First = 1;
            p->tp_Main = 1;
            p->tp_Labels = kLabels;
            p->tp_UserData = reinterpret_cast<APTR>(IPTR(i));
        }
        return tp;
    }
    UWORD run(struct TabbedPages *tp, const std::string &steps) {
        probe.script = "answer modal \"Tabbed\"\n" + steps;
        return DoModalRequester(&owner, &tp->tpg_Desc);
    }
    LONG pixel(const std::string &name) {
        for (auto &p : probe.pixels)
            if (p.first == name) return p.second;
        return -99;
    }
};

TEST_F(TabPages, NoPagesNoGroup) {
    EXPECT_EQ(tpg_Create(&owner, 0), nullptr);
    EXPECT_EQ(tpg_Create(&owner, -1), nullptr);
    EXPECT_EQ(tpg_Create(nullptr, 2), nullptr);
    struct TabbedPages *tp = tpg_Create(&owner, 3);
    ASSERT_NE(tp, nullptr);
    EXPECT_EQ(tp->tpg_Kind, UQUAD(TPG_KIND));
    EXPECT_EQ(tp->tpg_Pressed, -2);
    EXPECT_EQ(tp->tpg_Desc.rd_UserData, tp);
    EXPECT_EQ(tp->tpg_Desc.rd_DataSize, UQUAD(256));
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(tp->tpg_Tabs[i].tb_Page, &tp->tpg_Pages[i]);
        EXPECT_EQ(tp->tpg_Pages[i].tp_Owner, &owner);
    }
    // a plain requester's block is its own gadget data; a group's is the current page's
    tp->tpg_Pages[0].tp_UserData = &owner;
    EXPECT_EQ(tpg_GetGadget(tp), &owner);
    UQUAD plain[4] = {5, 0, 0, 0};
    EXPECT_EQ(tpg_GetGadget(plain), plain);
    tpg_Free(tp);
    tpg_Free(nullptr);
}

TEST_F(TabPages, RowAndTabWidths) {
    struct Case {
        WORD perRow, title, widest, tab, row;
    };
    const Case cases[] = {
        {7, 40, 300, 52, 364},   // the titles decide
        {7, 40, 400, 59, 416},   // the widest page decides: (400 + 16) / 7
        {3, 30, 200, 72, 216},
        {1, 10, 0, 22, 22},
        {0, 10, 100, 116, 116},  // no tabs per row counts as one
    };
    for (const Case &c : cases) {
        WORD tab = 0;
        EXPECT_EQ(tpg_RowWidth(c.perRow, c.title, c.widest, &tab), c.row) << c.perRow << " " << c.widest;
        EXPECT_EQ(tab, c.tab) << c.perRow << " " << c.widest;
    }
}

// Six pages in three rows of three: rows shifted 8 pixels, the last column reaching the frame's right edge
// plus 8 per row; a click on page 4's tab (row 1, column 1) exchanges it with the front tab of column 1.
TEST_F(TabPages, BackRowTabComesForward) {
    struct TabbedPages *tp = make(6, 3, 3);
    ASSERT_NE(tp, nullptr);
    EXPECT_EQ(run(tp, "  mouse $4\n  press ok\n"), 0);
    ASSERT_EQ(probe.tabs.size(), 6u);
    const struct TabbedPages &at = probe.at;
    const struct TabEntry *t = probe.tabs.data();
    for (int i = 0; i < 6; i++) {
        const int row = i / 3, col = i % 3;
        EXPECT_EQ(t[i].tb_Row, row) << i;
        EXPECT_EQ(t[i].tb_Column, col) << i;
        const WORD bottom = row == 0 ? WORD(at.tpg_Top - 1) : WORD(t[i - 3].tb_Top - 1);
        EXPECT_EQ(t[i].tb_Bottom, bottom) << i;
        EXPECT_EQ(t[i].tb_Left, at.tpg_Left + 8 * row + col * at.tpg_TabWidth) << i;
        if (col == 2) EXPECT_EQ(t[i].tb_Right, at.tpg_Right + 8 * row) << i;
        else EXPECT_EQ(t[i].tb_Right, t[i].tb_Left + at.tpg_TabWidth - 1) << i;
        EXPECT_EQ(t[i].tb_InnerLeft, t[i].tb_Left + 4);
        EXPECT_EQ(t[i].tb_InnerRight, t[i].tb_Right - 4);
    }
    EXPECT_EQ(at.tpg_Right - at.tpg_Left, at.tpg_RowWidth);
    // after the click (the shown callback's view)
    EXPECT_EQ(at.tpg_Current, 4);
    EXPECT_EQ(t[1].tb_Page, &tp->tpg_Pages[4]);
    EXPECT_EQ(t[4].tb_Page, &tp->tpg_Pages[1]);
    EXPECT_EQ(probe.log, "b0 b1 b2 b3 b4 b5 l0/0 s4 l4/0 e0 e1 e2 e3 e4 e5 ");
    tpg_Free(tp);
}

// Pixels of the drawn tabs: cut top corners; the current tab opens into the page, the others sit on the
// frame's line.
TEST_F(TabPages, TabsDrawCutCornersAndTheCurrentOpensIntoThePage) {
    struct TabbedPages *tp = make(3, 1, 3);
    ASSERT_NE(tp, nullptr);
    EXPECT_EQ(run(tp, "  mouse $1\n  esc\n"), REQ_CANCEL);
    ASSERT_EQ(probe.pens.size(), 4u);
    const LONG bg = probe.pens[0], lines = probe.pens[3];
    ASSERT_NE(bg, lines);
    for (int i = 0; i < 3; i++) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(pixel("corner" + n), bg) << i;
        EXPECT_EQ(pixel("left" + n), lines) << i;
        EXPECT_EQ(pixel("top" + n), lines) << i;
    }
    EXPECT_EQ(pixel("under1"), bg);      // current: open
    EXPECT_EQ(pixel("under0"), lines);   // unselected again
    EXPECT_EQ(pixel("under2"), lines);
    tpg_Free(tp);
}

TEST_F(TabPages, ClicksThatChangeNothing) {
    struct TabbedPages *tp = make(3, 1, 3);
    ASSERT_NE(tp, nullptr);
    // pressed on tab 2, let go on tab 1; pressed and let go on the current tab
    EXPECT_EQ(run(tp, "  mouse $2 down\n  mouse $1 up\n  mouse $0\n  press ok\n"), 0);
    EXPECT_EQ(probe.log, "b0 b1 b2 l0/0 e0 e1 e2 ");
    tpg_Free(tp);
}

TEST_F(TabPages, LeaveCheckRefusesSwitchAndEndButNotCancel) {
    struct TabbedPages *tp = make(3, 1, 3);
    ASSERT_NE(tp, nullptr);
    probe.refuseLeave = 1;
    EXPECT_EQ(run(tp, "  mouse $2\n  press ok\n  expect open\n  press cancel\n"), REQ_CANCEL);
    EXPECT_EQ(probe.log, "b0 b1 b2 l0/0 l0/0 e0 e1 e2 ");
    probe.log.clear();
    probe.refuseLeave = 0;
    probe.pens.clear();
    EXPECT_EQ(run(tp, "  mouse $2\n  press cancel\n"), REQ_CANCEL);
    EXPECT_EQ(probe.log, "b0 b1 b2 l0/0 s2 e0 e1 e2 ");
    probe.log.clear();
    EXPECT_EQ(run(tp, "  close\n"), REQ_CANCEL);
    EXPECT_EQ(probe.log, "b0 b1 b2 e0 e1 e2 ");
    tpg_Free(tp);
}

// Style 2's middle button: the leave check sees its index, the dialog ends with it.
TEST_F(TabPages, ButtonStylesAndTheirResults) {
    struct Case {
        WORD style;
        const char *labels;
    };
    const Case cases[] = {
        {1, "buttons \"OK\" \"Cancel\""},
        {2, "buttons \"Save\" \"Use\" \"Cancel\""},
        {6, "buttons \"OK\""},
        {11, "buttons \"Save\" \"Save As\" \"Open\" \"Use\" \"Cancel\""},
        {12, "buttons \"Use\" \"Cancel\""},
        {3, "buttons"},
    };
    for (const Case &c : cases) {
        struct TabbedPages *tp = make(2, 1, 2, c.style);
        ASSERT_NE(tp, nullptr);
        Debug().Clear();
        run(tp, "  dump\n  esc\n");
        bool seen = false;
        for (const std::string &l : Debug().Lines())
            if (l.rfind("  2 row", 0) == 0) {
                const std::string tail = l.substr(l.find("buttons"));
                EXPECT_EQ(tail, c.labels) << c.style;
                seen = true;
            }
        EXPECT_TRUE(seen) << c.style;
        tpg_Free(tp);
    }
    struct TabbedPages *tp = make(2, 1, 2, 2);
    probe.log.clear();
    EXPECT_EQ(run(tp, "  press 2 1\n"), 1);
    EXPECT_EQ(probe.log, "b0 b1 l0/1 e0 e1 ");
    tpg_Free(tp);
}

// Pages of different widths share one row: on every page the buttons sit where the opening page drew them,
// the first at the window's left, the last at its right and the middle one between them with equal gaps.
TEST_F(TabPages, ButtonRowKeepsItsSpreadOnEveryPage) {
    struct Case {
        const char *what;
        bool firstWide;
        WORD style;
    };
    const Case cases[] = {
        {"wide first page", true, 2},
        {"narrow first page", false, 2},
        {"two buttons", true, 1},
    };
    for (const Case &c : cases) {
        struct TabbedPages *tp = make(3, 1, 3, c.style);
        ASSERT_NE(tp, nullptr);
        tp->tpg_Pages[c.firstWide ? 0 : 1].tp_Template = g_widePage;
        probe.rows.clear();
        EXPECT_EQ(run(tp, "  mouse $1\n  mouse $2\n  esc\n"), REQ_CANCEL) << c.what;
        ASSERT_EQ(probe.rows.size(), 3u) << c.what;
        const Spans &first = probe.rows[0];
        const size_t n = c.style == 2 ? 3 : 2;
        std::string drawn;
        for (auto &sp : first) drawn += std::to_string(sp.first) + "-" + std::to_string(sp.second) + " ";
        ASSERT_EQ(first.size(), n) << c.what << ": " << drawn;
        for (size_t k = 1; k < 3; k++) EXPECT_EQ(probe.rows[k], first) << c.what << ", page " << k;
        // the row spans the window's inner width (a button's top line runs from its left to its right edge)
        const struct TabbedPages &at = probe.at;
        const LONG innerLeft = at.tpg_Left - 4, innerRight = innerLeft + at.tpg_RowWidth + 8;
        EXPECT_EQ(first.front().first, innerLeft) << c.what;
        EXPECT_EQ(first.back().second, innerRight - 1) << c.what;
        if (n == 3) {
            const LONG gap1 = first[1].first - first[0].second, gap2 = first[2].first - first[1].second;
            EXPECT_GT(gap1, 8) << c.what;
            EXPECT_LE(std::abs(gap1 - gap2), 1) << c.what;
        }
        tpg_Free(tp);
    }
}

// A seam on the shell's object groups: which groups the pages made are still alive; the nth one fails.
class GroupWatch {
public:
    GroupWatch() {
        self_ = this;
        lib_ = &QvShellBase->qb_Library;
        create_ = SetFunction(lib_, RT_LIB_SLOT_OFFSET(338), RT_LIBFUNC(create));
        dispose_ = SetFunction(lib_, RT_LIB_SLOT_OFFSET(340), RT_LIBFUNC(dispose));
    }
    ~GroupWatch() {
        SetFunction(lib_, RT_LIB_SLOT_OFFSET(338), create_);
        SetFunction(lib_, RT_LIB_SLOT_OFFSET(340), dispose_);
        self_ = nullptr;
    }
    void FailAt(int n) { failAt_ = made_ + n; }
    int Made() const { return made_; }
    size_t Live() const { return live_.size(); }

private:
    using CreateFn = struct ObjectGroup *(*)(struct WinContext *, IPTR, LONG, struct QvShellBase *);
    using DisposeFn = void (*)(struct ObjectGroup *, struct QvShellBase *);
    static struct ObjectGroup *create(struct WinContext *req, IPTR reserved, LONG count, struct QvShellBase *base) {
        if (++self_->made_ == self_->failAt_) return nullptr;
        struct ObjectGroup *g = reinterpret_cast<CreateFn>(self_->create_)(req, reserved, count, base);
        if (g) self_->live_.insert(g);
        return g;
    }
    static void dispose(struct ObjectGroup *g, struct QvShellBase *base) {
        self_->live_.erase(g);
        reinterpret_cast<DisposeFn>(self_->dispose_)(g, base);
    }
    static inline GroupWatch *self_ = nullptr;
    struct Library *lib_;
    APTR create_, dispose_;
    int made_ = 0, failAt_ = 0;
    std::set<struct ObjectGroup *> live_;
};

// A failing build stops the opening: later pages are not built and every group made is disposed of.
TEST_F(TabPages, FailingBuildOpensNothing) {
    struct TabbedPages *tp = make(3, 1, 3);
    ASSERT_NE(tp, nullptr);
    GroupWatch groups;
    probe.failBuild = 1;
    EXPECT_EQ(DoModalRequester(&owner, &tp->tpg_Desc), REQ_CANCEL);
    EXPECT_EQ(probe.log, "b0 b1 ");
    for (int i = 0; i < 3; i++) EXPECT_EQ(tp->tpg_Pages[i].tp_Group, nullptr) << i;
    EXPECT_EQ(groups.Made(), 1);
    EXPECT_EQ(groups.Live(), 0u);
    // a page whose objects cannot be made fails the same way, after every group was made
    probe.failBuild = -1;
    probe.log.clear();
    tp->tpg_Pages[2].tp_Template = nullptr;
    EXPECT_EQ(DoModalRequester(&owner, &tp->tpg_Desc), REQ_CANCEL);
    EXPECT_EQ(probe.log, "b0 b1 b2 ");
    for (int i = 0; i < 3; i++) EXPECT_EQ(tp->tpg_Pages[i].tp_Group, nullptr) << i;
    EXPECT_EQ(groups.Made(), 4);
    EXPECT_EQ(groups.Live(), 0u);
    // and so does a group the shell cannot make
    tp->tpg_Pages[2].tp_Template = g_page;
    probe.log.clear();
    groups.FailAt(3);
    EXPECT_EQ(DoModalRequester(&owner, &tp->tpg_Desc), REQ_CANCEL);
    EXPECT_EQ(probe.log, "b0 b1 b2 ");
    EXPECT_EQ(groups.Live(), 0u);
    tpg_Free(tp);
}

// Rows below 1 and too few rows grow until every page has a tab; a start page outside the group is page 0.
TEST_F(TabPages, RowsGrowAndStartPageFallsBack) {
    struct TabbedPages *tp = make(5, 0, 2);
    ASSERT_NE(tp, nullptr);
    tp->tpg_Current = 3;
    EXPECT_EQ(run(tp, "  press ok\n"), 0);
    EXPECT_EQ(probe.at.tpg_TabRows, 3);
    EXPECT_EQ(probe.tabs.at(4).tb_Row, 2);
    EXPECT_EQ(probe.at.tpg_Current, 3);
    EXPECT_EQ(probe.tabs.at(1).tb_Page, &tp->tpg_Pages[3]);   // brought into the front row
    EXPECT_EQ(probe.log, "b0 b1 b2 b3 b4 l3/0 e0 e1 e2 e3 e4 ");
    tpg_Free(tp);

    tp = make(1, 1, 1);
    tp->tpg_Current = 2;
    probe.log.clear();
    EXPECT_EQ(run(tp, "  press ok\n"), 0);
    EXPECT_EQ(probe.at.tpg_Current, 0);
    EXPECT_EQ(probe.log, "b0 l0/0 e0 ");
    tpg_Free(tp);
}

} // namespace
