// Settings-changed dispatch: which parts have a handler, what the dispatch does around one, and the User menu
// rebuilt for a changed macro list.
#include "window_fixture.h"

#include "app/update.h"
#include "app/menus.h"
#include "app/loc.h"
#include "prefs/area.h"
#include "plat/intuition.h"

#include <gtest/gtest.h>

#include <set>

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
    const struct {
        WORD part;
        const char *handler;
    } rows[] = {{PP_PAGE, "upd_PgePrefs"},       {PP_STRIPS, "upd_ToolStrip"},    {PP_TOOLWINDOWS, "upd_ToolWindows"},
                {PP_TABLE, "upd_TablePrefs"},   {PP_FRAME, "upd_StoryPrefs"}};
    for (const auto &row : rows) {
        Calls().Clear();
        ad_->ad_Busy = 0x80;
        struct UpdRecord r = {{IPTR(row.part), 177, 2, 3, 4, 5}};
        upd_Dispatch(&wc_, row.part, 0, &r);
        ASSERT_EQ(Calls().Count(row.handler), 1u) << row.handler;
        EXPECT_EQ(Calls().Of(row.handler)[0].args[1], 177u);
        EXPECT_EQ(Calls().Of(row.handler)[0].args[2], 3u);
        EXPECT_EQ(ad_->ad_Busy, 0x80);
    }
    // the speller settings need no update of the window
    upd_Dispatch(&wc_, PP_SPELL, 0, nullptr);
    EXPECT_EQ(ad_->ad_Busy, 0x80);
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
