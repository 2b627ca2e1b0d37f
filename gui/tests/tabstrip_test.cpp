// The tab strip in a requester of the engine: tabs for the filled slots only, the width rule, parked pages,
// clicks at the tabs' centres through scripted answers and a refusing change callback.
#include "gui/tabpages.h"
#include "prefs/tests/shell_fixture.h"

#include "plat/reqscript.h"
#include "plat/stubs/qvshell.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

CONST_STRPTR const kStrings[] = {"S", "Strip", "One", "Two", "Three", nullptr};
CONST_STRPTR const kLong[] = {"S", "Strip", "A rather long title", "Another long title", "x", nullptr};
CONST_STRPTR const kPageText[] = {"T", "A page of some width", "P2", "A third page", nullptr};

// The page object is the dialog's own record here: the engine knows only the pages.
struct FakeObject {
    // room where the engine keeps its own data before an object's record (none here), the record, its slots
    alignas(16) UBYTE block[4096 + sizeof(struct RequesterObject) + 4 * sizeof(struct GadgetSlot)];
    struct RequesterObject *obj() { return reinterpret_cast<struct RequesterObject *>(block + 4096); }
};

struct Strip {
    struct TabStrip ts;
    FakeObject page;
    WORD slots[3] = {1, -1, 3};   // group slots of the pages, -1 an empty slot
    WORD allow = 1;
    std::string log;
    std::string script;
    struct RequesterObject *pages[4] = {};
    LONG at[4][2] = {};   // page places right after the layout
    struct Seen {
        LONG left = 0, top = 0, width = 0;
        ULONG id = 0;
    } end[3];   // the pages as the requester closed (they go with it)
};
Strip *g_strip = nullptr;

std::string centre(const struct TabStrip &ts, int k) {
    const struct TabStripTab &t = ts.ts_Tabs[k];
    return std::to_string((t.tt_Left + t.tt_Right) / 2) + " " + std::to_string((t.tt_Top + t.tt_Bottom) / 2);
}

std::string fill(const std::string &s, const struct TabStrip &ts) {
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] == '$' && i + 1 < s.size()) out += centre(ts, s[++i] - '0');
        else out += s[i];
    }
    return out;
}

UWORD init(struct WinContext *req, struct RequesterLayout *layout, APTR) {
    struct ObjectGroup *g = CreateObjectGroup(req, 0, 4);
    if (!g) return 0;
    struct TemplateEntry t[4];
    std::memset(t, 0, sizeof t);
    t[0].te_Kind = OBJK_PLACEHOLDER;
    for (int i = 1; i < 4; i++) {
        t[i].te_Kind = OBJK_DISPLAY;
        t[i].te_W1 = 1;
        t[i].te_W2 = 1;
        t[i].te_W3 = WORD(i - 1);
        t[i].te_W4 = t[i].te_W6 = -1;
        t[i].te_Value = -1;
        t[i].te_Aux1 = t[i].te_Aux2 = -1;
    }
    if (!CreateGroupObjects(g, 1, t, kPageText, "T", nullptr)) return 0;
    if (!FinishRequesterLayout(req, layout, nullptr)) return 0;
    Strip &s = *g_strip;
    std::memset(&s.page, 0, sizeof s.page);
    struct RequesterObject *po = s.page.obj();
    po->ro_Left = 10;
    po->ro_Top = 20;
    struct GadgetSlot *slot = po->ro_Gadgets;
    for (int i = 0; i < 3; i++)
        if (s.slots[i] >= 0) {
            s.pages[i] = g->og_Objects[s.slots[i]];
            slot[i].gs_Element = s.pages[i];
            slot[i].gs_Flags = GSF_SUBOBJECT;
        }
    s.ts.ts_Slots = 3;
    tpc_Layout(req, g, po, &s.ts);
    for (int i = 0; i < 3; i++)
        if (s.pages[i]) s.at[i][0] = s.pages[i]->ro_Left, s.at[i][1] = s.pages[i]->ro_Top;
    return 1;
}

UWORD closing(struct EndCheckMsg *) {
    for (int i = 0; i < 3; i++)
        if (struct RequesterObject *o = g_strip->pages[i]) g_strip->end[i] = {o->ro_Left, o->ro_Top, o->ro_Width, o->ro_Id};
    return 0;
}

void refresh(struct WinContext *) { tpc_Draw(&g_strip->ts); }

void opened(struct WinContext *) {
    if (!g_strip->script.empty()) rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>(fill(g_strip->script, g_strip->ts).c_str()));
}

UWORD openedInit(struct WinContext *req, struct RequesterLayout *layout, APTR data) {
    const UWORD ok = init(req, layout, data);
    req->wc_GUI.gui_OpenedHook = reinterpret_cast<APTR>(opened);
    req->wc_GUI.gui_EndHook = nullptr;   // the description's end hook is then called on every way out
    return ok;
}

IPTR event(struct Hook *, APTR object, APTR message) {
    auto *req = static_cast<struct WinContext *>(object);
    auto *ev = static_cast<struct WinEvent *>(message);
    if (ev->we_Type == WEV_IDCMP) {
        auto *im = static_cast<struct IntuiMessage *>(ev->we_Message);
        if (im->Class == IDCMP_MOUSEBUTTONS && tpc_HandleClick(req, im, &g_strip->ts) == 0) return 1;
        return DefaultRequesterEvent(req, ev);
    }
    return 0;
}

WORD change(struct WinContext *, struct TabStrip *, WORD id) {
    g_strip->log += "c" + std::to_string(id) + " ";
    return g_strip->allow;
}

class TabStripTest : public ShellFixture {
protected:
    Strip s;
    void SetUp() override {
        ShellFixture::SetUp();
        std::memset(&s.ts, 0, sizeof s.ts);
        s.ts.ts_TitleTable = kStrings;
        s.ts.ts_TitleSection = "S";
        s.ts.ts_FirstTitle = 1;
        s.ts.ts_Change = change;
        g_strip = &s;
    }
    void TearDown() override {
        g_strip = nullptr;
        ShellFixture::TearDown();
    }
    UWORD run(const std::string &steps) {
        s.script = "answer modal \"Strip\"\n" + steps;
        struct RequesterDesc d;
        std::memset(&d, 0, sizeof d);
        d.rd_StringTable = kStrings;
        d.rd_Section = "S";
        d.rd_EventEntry = reinterpret_cast<HOOKFUNC>(rt_HookEntry);
        d.rd_EventSubEntry = event;
        d.rd_InitHook = reinterpret_cast<APTR>(openedInit);
        d.rd_RefreshHook = reinterpret_cast<APTR>(refresh);
        d.rd_EndHook = reinterpret_cast<APTR>(closing);
        d.rd_DataSize = 16;
        return DoModalRequester(nullptr, &d);
    }
};

// Three slots, the second empty: two tabs; the width rule; the second page parked, then brought back.
TEST_F(TabStripTest, TabsForFilledSlotsAndParkedPages) {
    EXPECT_EQ(run("  mouse $1\n  esc\n"), REQ_CANCEL);
    const struct TabStrip &ts = s.ts;
    ASSERT_EQ(ts.ts_Count, 2);
        EXPECT_EQ(ts.ts_Tabs[1].tt_Id, s.end[2].id);
    EXPECT_EQ(ts.ts_Tabs[0].tt_Id, s.end[0].id);
    const LONG widest = std::max(s.end[0].width, s.end[2].width);
    const LONG title = std::max(ts.ts_Tabs[0].tt_TitleWidth, ts.ts_Tabs[1].tt_TitleWidth);
    ASSERT_LT(2 * (title + 8), widest + 16);   // the pages decide here
    EXPECT_EQ(ts.ts_TabWidth, (widest + 16) / 2);
    EXPECT_EQ(ts.ts_RowWidth, widest + 16);
    EXPECT_EQ(ts.ts_Left, 18);
    EXPECT_EQ(ts.ts_Right, ts.ts_Left + ts.ts_RowWidth - 1);
    // the tabs hang under the frame, the last reaching its right edge
    EXPECT_EQ(ts.ts_Tabs[0].tt_Top, ts.ts_Bottom + 1);
    EXPECT_EQ(ts.ts_Tabs[0].tt_Right, ts.ts_Tabs[0].tt_Left + ts.ts_TabWidth - 1);
    EXPECT_EQ(ts.ts_Tabs[1].tt_Right, ts.ts_Right);
    // the layout parked the second page; the click parked the first and brought the second back
    EXPECT_EQ(s.at[2][0], -1000);
    EXPECT_EQ(s.at[2][1], -1000);
    EXPECT_EQ(ts.ts_Current, 1);
    EXPECT_EQ(s.end[0].left, -1000);
    EXPECT_EQ(s.end[0].top, -1000);
    EXPECT_EQ(s.end[2].left, ts.ts_Left + (ts.ts_RowWidth - s.end[2].width) / 2);
    EXPECT_EQ(s.end[2].top, ts.ts_Top + ts.ts_GapAbove);
    EXPECT_EQ(s.log, "c" + std::to_string(s.end[0].id) + " ");
}

TEST_F(TabStripTest, LongTitlesDecideTheTabWidth) {
    s.ts.ts_TitleTable = kLong;
    run("  esc\n");
    const struct TabStrip &ts = s.ts;
    ASSERT_EQ(ts.ts_Count, 2);
    const LONG title = std::max(ts.ts_Tabs[0].tt_TitleWidth, ts.ts_Tabs[1].tt_TitleWidth);
    const LONG widest = std::max(s.end[0].width, s.end[2].width);
    ASSERT_GE(2 * (title + 8), widest + 16);
    EXPECT_EQ(ts.ts_TabWidth, title + 8);
    EXPECT_EQ(ts.ts_RowWidth, 2 * (title + 8));
}

TEST_F(TabStripTest, ClicksThatChangeNothing) {
    // let go on another tab; pressed and let go on the current one; a refusing callback
    EXPECT_EQ(run("  mouse $1 down\n  mouse $0 up\n  mouse $0\n  esc\n"), REQ_CANCEL);
    EXPECT_EQ(s.ts.ts_Current, 0);
    EXPECT_EQ(s.log, "");
    s.allow = 0;
    EXPECT_EQ(run("  mouse $1\n  esc\n"), REQ_CANCEL);
    EXPECT_EQ(s.ts.ts_Current, 0);
    EXPECT_EQ(s.log, "c" + std::to_string(s.end[0].id) + " ");
    EXPECT_EQ(s.end[2].left, -1000);
    EXPECT_EQ(s.end[0].left, s.at[0][0]);
}

TEST_F(TabStripTest, NoTabsLaysOutNothing) {
    s.slots[0] = s.slots[2] = -1;
    EXPECT_EQ(run("  esc\n"), REQ_CANCEL);
    EXPECT_EQ(s.ts.ts_Count, 0);
    EXPECT_EQ(s.ts.ts_TabWidth, 0);
    EXPECT_EQ(s.page.obj()->ro_Width, 0);
}

} // namespace
