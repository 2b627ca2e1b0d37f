// Settings-changed dispatch: which parts have a handler, what the dispatch does around one, the table, frame and
// palette updates, and the User menu rebuilt for a changed macro list.
#include "window_fixture.h"

#include "app/update.h"
#include "app/menus.h"
#include "app/loc.h"
#include "graphics/geo.h"
#include "gui/strip.h"
#include "gui/strips.h"
#include "gui/toolwin.h"
#include "prefs/prefs.h"
#include "prefs/area.h"
#include "plat/dos.h"
#include "plat/intuition.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace {

class Update : public win_test::WindowFixture {};

TEST_F(Update, ThirteenPartsHaveAHandlerAndOtherPartsAreIgnored) {
    const std::set<int> handled = {PP_DOC, PP_PAGE, PP_DISPLAY, PP_SPELL, PP_HYPH, PP_COLORS, PP_SCREENCOLORS,
                                   PP_MACROS, PP_STRIPS, PP_TOOLWINDOWS, PP_TABLE, PP_FONTS, PP_FRAME};
    for (int part = -1; part <= UPD_PARTS; part++)
        EXPECT_EQ(upd_Handler(WORD(part)) != nullptr, handled.count(part) == 1) << part;
    // an empty slot or a part outside the table: no handler, the busy byte untouched
    for (WORD part : {WORD(0), WORD(2), WORD(37), WORD(PP_RTFFONTS), WORD(-1), WORD(46), WORD(32000)}) {
        Calls().Clear();
        ad_->ad_Busy = 0x80;
        struct UpdRecord r = {};
        upd_Dispatch(&wc_, part, 1, &r);
        EXPECT_EQ(ad_->ad_Busy, 0x80) << part;
        EXPECT_EQ(Calls().Count("SetBusyPointer"), 0u) << part;
        for (const char *h : {"upd_DocPrefs", "upd_PgePrefs", "upd_DispPrefs", "upd_HyPrefs", "upd_ToolStrip",
                              "upd_ToolWindows", "upd_TablePrefs", "upd_StoryPrefs"})
            EXPECT_EQ(Calls().Count(h), 0u) << part;
    }
}

TEST_F(Update, AHandlerGetsTheWordsAndTheBusyByteComesBack) {
    struct Window window = {};
    wc_.wc_Window = &window;
    struct TablePrefs fresh = {};
    for (WORD busy : {WORD(0), WORD(1)}) {
        Calls().Clear();
        ad_->ad_Busy = 0x80;
        struct UpdRecord r = {{IPTR(PP_TABLE), 0, IPTR(&fresh), 0, 0, 0}};
        upd_Dispatch(&wc_, PP_TABLE, busy, &r);
        ASSERT_EQ(Calls().Count("gob_app_NewTable"), 1u);
        EXPECT_EQ(Calls().Of("gob_app_NewTable")[0].args[0], IPTR(ad_.get()));
        EXPECT_EQ(Calls().Of("gob_app_NewTable")[0].args[1], IPTR(&fresh));
        EXPECT_EQ(ad_->ad_Busy, 0x80);
    }
    wc_.wc_Window = nullptr;
    // the speller settings need no update of the window
    upd_Dispatch(&wc_, PP_SPELL, 0, nullptr);
    EXPECT_EQ(ad_->ad_Busy, 0x80);
}

// Table and frame settings by action: a new table from word 2, the selection's settings from words 3 and 4
// (then the band the change damaged flows again), every other action nothing.
TEST_F(Update, TableAndFrameSettingsByAction) {
    struct TablePrefs table = {};
    struct StoryPrefs story = {};
    struct Rect32 rect = {10, 20, 30, 40};
    const struct {
        WORD part;
        IPTR action;
        const char *call;   // nullptr: nothing happens
        IPTR arg1, arg2;
    } rows[] = {
        {PP_TABLE, 0, "gob_app_NewTable", IPTR(&table), 0},
        {PP_TABLE, 1, nullptr, 0, 0},
        {PP_TABLE, 2, "mft_SetTablePrefs", IPTR(&table), IPTR(&rect)},
        {PP_TABLE, 3, "mft_SetTablePrefs", IPTR(&table), IPTR(&rect)},
        {PP_TABLE, 4, nullptr, 0, 0},
        {PP_FRAME, 0, nullptr, 0, 0},
        {PP_FRAME, 1, nullptr, 0, 0},
        {PP_FRAME, 2, "stg_SetStoryParams", IPTR(&story), IPTR(&rect)},
        {PP_FRAME, 3, "stg_SetStoryParams", IPTR(&story), IPTR(&rect)},
        {PP_FRAME, 4, nullptr, 0, 0},
    };
    for (const auto &row : rows) {
        Calls().Clear();
        const IPTR settings = row.part == PP_TABLE ? IPTR(&table) : IPTR(&story);
        struct UpdRecord r = {{IPTR(row.part), row.action, IPTR(&table), settings, IPTR(&rect), 0}};
        upd_Dispatch(&wc_, row.part, 0, &r);
        const size_t made = Calls().Count("gob_app_NewTable") + Calls().Count("mft_SetTablePrefs") +
                            Calls().Count("stg_SetStoryParams");
        EXPECT_EQ(made, row.call ? 1u : 0u) << row.part << " " << row.action;
        if (!row.call) continue;
        ASSERT_EQ(Calls().Count(row.call), 1u) << row.part << " " << row.action;
        const auto c = Calls().Of(row.call)[0];
        EXPECT_EQ(c.args[0], IPTR(ad_.get()));
        EXPECT_EQ(c.args[1], row.arg1);
        EXPECT_EQ(c.args[2], row.arg2);
    }
}

// A stand-in tool-window process on a process of its own: it notes each request and answers an open with "no
// such palette" (so that nothing is filled) and a close with done.
struct FakeTools {
    struct ToolWinServer server;
    std::vector<std::pair<UWORD, UWORD>> seen;   // command, palette
};
struct FakeStart {
    struct Message msg;
    FakeTools *tools;
};
constexpr UWORD kFakeQuit = 0xFFFF;

void fakeToolsEntry(void) {
    auto *me = reinterpret_cast<struct Process *>(FindTask(nullptr));
    WaitPort(&me->pr_MsgPort);
    auto *start = reinterpret_cast<FakeStart *>(GetMsg(&me->pr_MsgPort));
    FakeTools *t = start->tools;
    struct MsgPort *port = CreateIPCPort(nullptr, 0, 0);
    Forbid();
    t->server.twh_ipcPort = port;
    t->server.tws_Running = 1;
    Permit();
    for (bool quit = false; !quit;) {
        WaitPort(port);
        while (auto *m = reinterpret_cast<struct ToolWinMsg *>(GetMsg(port))) {
            if (m->twm_Command == kFakeQuit) {
                Forbid();
                t->server.tws_Running = 0;
                t->server.twh_ipcPort = nullptr;
                Permit();
                quit = true;
            } else {
                t->seen.push_back({m->twm_Command, m->twm_Id});
            }
            m->twm_Result = m->twm_Command == TOOLCMD_OPEN ? TOOLRES_NOWINDOW : TOOLRES_DONE;
            ReplyMsg(&m->twm_Message);
        }
    }
    DeleteIPCPort(port);
    ReplyMsg(&start->msg);   // the last thing the process does
}

// A palette whose placement flags changed opens or closes by bit 0 of the new flags, even when only bit 1 (the
// position saved) changed; unchanged placements are left alone. Tools, buttons, styles in this order.
TEST_F(Update, ChangedPlacementsOpenOrClosePalettes) {
    FakeTools tools;
    std::memset(&tools.server, 0, sizeof tools.server);
    shared_->as_ToolWinServer = &tools.server;
    struct MsgPort *done = CreateMsgPort();
    FakeStart start = {};
    start.msg.mn_ReplyPort = done;
    start.msg.mn_Length = sizeof start;
    start.tools = &tools;
    struct Process *p = StartProcess("fake tool windows", 0, reinterpret_cast<APTR>(fakeToolsEntry), 0);
    ASSERT_NE(p, nullptr);
    PutMsg(&p->pr_MsgPort, &start.msg);
    for (int i = 0; i < 500 && !tw_ServerPort(shared_.get()); i++) Delay(1);
    ASSERT_NE(tw_ServerPort(shared_.get()), nullptr);
    struct ButtonPanel panel = {};   // the button palette opens only beside a strip panel
    ad_->ad_Strip.ss_Panel = &panel;

    using Seen = std::vector<std::pair<UWORD, UWORD>>;
    const struct {
        UBYTE before[3], after[3];
        Seen seen;
    } rows[] = {
        {{0x1, 0x0, 0x3}, {0x3, 0x2, 0x1}, {{TOOLCMD_OPEN, 201}, {TOOLCMD_CLOSE, 202}, {TOOLCMD_OPEN, 203}}},
        {{0x0, 0x1, 0x0}, {0x1, 0x0, 0x0}, {{TOOLCMD_OPEN, 201}, {TOOLCMD_CLOSE, 202}}},
        {{0x3, 0x1, 0x2}, {0x3, 0x1, 0x2}, {}},
        {{0x3, 0x3, 0x3}, {0x0, 0x0, 0x0}, {{TOOLCMD_CLOSE, 201}, {TOOLCMD_CLOSE, 202}, {TOOLCMD_CLOSE, 203}}},
    };
    for (const auto &row : rows) {
        struct PalettePrefs before = {}, after = {};
        for (int i = 0; i < 3; i++) {
            before.pal_Place[i].pl_Flags = row.before[i];
            after.pal_Place[i].pl_Flags = row.after[i];
            after.pal_Place[i].pl_Left = 40;   // the position alone is no change
        }
        tools.seen.clear();
        struct UpdRecord r = {{0, 0, IPTR(&before), IPTR(&after), 0, 0}};
        upd_Dispatch(&wc_, PP_TOOLWINDOWS, 0, &r);
        EXPECT_EQ(tools.seen, row.seen);
    }

    ad_->ad_Strip.ss_Panel = nullptr;
    struct ToolWinMsg *quit = tw_AllocMsg(&wc_);
    ASSERT_NE(quit, nullptr);
    quit->twm_Command = kFakeQuit;
    tw_DoMsg(&wc_, quit);
    tw_FreeMsg(&wc_, quit);
    WaitPort(done);
    GetMsg(done);
    DeleteMsgPort(done);
    shared_->as_ToolWinServer = nullptr;
}

// Changed button strips: a shown strip is laid out again with its new buttons, or the next strip that has any;
// a strip set handed over takes the document's place; a window that shows no strip gets none.
TEST_F(Update, ChangedStripsLayOutTheShownStripAgain) {
    ButtonStripSet &set = ad_->ad_Prefs.dp_ButtonStrips;
    prf_InitPrefList(&set);
    bst_DefaultStrips(&set);
    ASSERT_GT(set.pl_Count, 2u);   // strips 1 and 2 have buttons
    ad_->ad_Prefs.dp_DispPrefs.dsp_Strip = 1;
    upd_Dispatch(&wc_, PP_STRIPS, 0, nullptr);   // nothing shown: nothing made, the setting kept
    EXPECT_EQ(ad_->ad_Strip.ss_Panel, nullptr);
    EXPECT_EQ(ad_->ad_Prefs.dp_DispPrefs.dsp_Strip, 1);

    bst_ShowStrip(&wc_, ad_.get(), 2);
    ASSERT_NE(ad_->ad_Strip.ss_Panel, nullptr);
    EXPECT_EQ(ad_->ad_Strip.ss_Shown, 2u);
    struct UpdRecord own = {{IPTR(PP_STRIPS), 0, 0, IPTR(&set), 0, 0}};
    upd_Dispatch(&wc_, PP_STRIPS, 0, &own);
    EXPECT_EQ(ad_->ad_Strip.ss_Shown, 2u);
    EXPECT_EQ(ad_->ad_Prefs.dp_DispPrefs.dsp_Strip, 2);

    // a new set whose second strip has no buttons: the next one that has any (round to the first) is shown
    ButtonStripSet fresh;
    prf_InitPrefList(&fresh);
    bst_DefaultStrips(&fresh);
    for (struct MinNode *n = fresh.pl_List.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *strip = reinterpret_cast<struct ButtonStrip *>(reinterpret_cast<struct Node *>(n)->ln_Name);
        if (strip->bs_Id == 2) prf_FreePrefList(&strip->bs_Buttons);
    }
    const ULONG count = fresh.pl_Count;
    struct UpdRecord handed = {{IPTR(PP_STRIPS), 0, 0, IPTR(&fresh), 0, 0}};
    upd_Dispatch(&wc_, PP_STRIPS, 0, &handed);
    EXPECT_EQ(fresh.pl_Count, 0u);
    EXPECT_EQ(set.pl_Count, count);
    EXPECT_EQ(ad_->ad_Strip.ss_Shown, 1u);
    EXPECT_EQ(ad_->ad_Prefs.dp_DispPrefs.dsp_Strip, 1);
    bst_FreeStrip(&wc_, ad_.get());
    bst_FreeStrips(&set);
}

TEST_F(Update, ChangedMacrosRebuildTheUserMenu) {
    loc_OpenCatalogs(shared_.get(), nullptr);
    struct Window window = {};
    wc_.wc_Window = &window;
    MenuTableBuf table;
    mnu_FillMenuTable(shared_.get(), &table);
    ad_->ad_MenuHandle = CreateMenuStrip(&wc_, table.mt_Entries, nullptr);
    ASSERT_NE(ad_->ad_MenuHandle, nullptr);
    SetMenuStrip(&window, ad_->ad_MenuHandle->mh_Strip);
    UserMenuEntry entry = {};
    std::strcpy(entry.ume_Name, "Letterhead");
    entry.ume_KeySlot = 23;
    struct Node node = {};
    node.ln_Name = reinterpret_cast<char *>(&entry);
    auto *list = reinterpret_cast<struct List *>(&ad_->ad_Prefs.dp_MacroPrefs.pl_List);
    NewList(list);
    AddTail(list, &node);
    upd_Dispatch(&wc_, PP_MACROS, 0, nullptr);
    struct MenuItem *mi = ItemAddress(window.MenuStrip, FULLMENUNUM(8, 2, NOSUB));
    ASSERT_NE(mi, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char *>(static_cast<struct IntuiText *>(mi->ItemFill)->IText), "Letterhead");
    EXPECT_EQ(ULONG(IPTR(GTMENUITEM_USERDATA(mi))), 166u);
    ClearMenuStrip(&window);
    FreeMenuStrip(ad_->ad_MenuHandle);
    ad_->ad_MenuHandle = nullptr;
    wc_.wc_Window = nullptr;
    loc_CloseCatalogs(shared_.get());
}

} // namespace
