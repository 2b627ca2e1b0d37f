// Menu strips from NewMenu tables and the handle operations, and a pick through intuition.
#include "shell_fixture.h"
#include "testkit/fixture.h"
#include "testkit/input.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds menu strips from one shared NewMenu table, edits them through their handle and checks the
// outcome by looking entries up with packed menu numbers. userData turns such a number back into
// the small integer the table attached to the entry, so entries can be told apart without
// comparing texts. Each test creates its own handle and frees it at the end, so an edit in one
// does not show in another. The pick test also lends the strip to a window, which has to let go of
// it before the handle is freed.
class QvShellMenus : public qvs_test::ShellFixture {};

#define CMD(n) reinterpret_cast<APTR>(IPTR(n))

// Numbers follow position, and the bar counts: Quit is item 3 of menu 0, not 2. The fifth column
// is the mutual exclude mask, one bit per item of the menu: 6 on Edit Body names items 1 and 2,
// its two neighbours.
const struct NewMenu kTable[] = {
    {NM_TITLE, "Project", nullptr, 0, 0, nullptr},
    {NM_ITEM, "New", "N", 0, 0, CMD(1)},
    {NM_ITEM, "Open...", "O", 0, 0, CMD(2)},
    {NM_ITEM, NM_BARLABEL, nullptr, 0, 0, nullptr},
    {NM_ITEM, "Quit", "Q", 0, 0, CMD(3)},
    {NM_TITLE, "Edit", nullptr, 0, 0, nullptr},
    {NM_ITEM, "Edit Body", nullptr, CHECKIT, 6, CMD(10)},
    {NM_ITEM, "Edit Right Master", nullptr, CHECKIT, 5, CMD(11)},
    {NM_ITEM, "Edit Left Master", nullptr, CHECKIT, 3, CMD(12)},
    {NM_TITLE, "Style", nullptr, NM_MENUDISABLED, 0, nullptr},
    {NM_ITEM, "Size", nullptr, 0, 0, nullptr},
    {NM_SUB, "10", nullptr, 0, 0, CMD(20)},
    {NM_SUB, "12", nullptr, NM_ITEMDISABLED, 0, CMD(21)},
    {NM_END, nullptr, nullptr, 0, 0, nullptr},
};

// A number without an item gives ~0, which no entry of the table carries, so a failed lookup
// cannot pass for an entry with data 0.
IPTR userData(const struct Menu *strip, ULONG number) {
    struct MenuItem *it = ItemAddress(strip, number);
    return it ? IPTR(GTMENUITEM_USERDATA(it)) : ~IPTR(0);
}

TEST_F(QvShellMenus, AStripFromATableResolvesBackToItsEntries) {
    char topaz[] = "topaz.font";
    struct FontAttr fa = {topaz, 8, 0, 0};
    struct MenuHandle *h = CreateMenuStrip(nullptr, kTable, &fa);
    ASSERT_NE(h, nullptr);
    struct Menu *strip = h->mh_Strip;
    ASSERT_NE(strip, nullptr);
    EXPECT_STREQ(reinterpret_cast<char *>(strip->NextMenu->MenuName), "Edit");
    // The + 1 turns "less than" into "at most": the two titles may touch but not overlap.
    EXPECT_LT(strip->LeftEdge + strip->Width, strip->NextMenu->LeftEdge + 1);
    // Sub-item 21 is disabled and sits in a disabled menu, yet it must still be found by its
    // number.
    const struct { ULONG number; IPTR data; } table[] = {
        {FULLMENUNUM(0, 0, NOSUB), 1},  {FULLMENUNUM(0, 1, NOSUB), 2},  {FULLMENUNUM(0, 3, NOSUB), 3},
        {FULLMENUNUM(1, 2, NOSUB), 12}, {FULLMENUNUM(2, 0, 0), 20},     {FULLMENUNUM(2, 0, 1), 21},
    };
    for (const auto &row : table) EXPECT_EQ(userData(strip, row.number), row.data) << row.number;
    struct MenuItem *open = ItemAddress(strip, FULLMENUNUM(0, 1, NOSUB));
    EXPECT_TRUE(open->Flags & COMMSEQ);
    EXPECT_EQ(open->Command, 'O');
    EXPECT_GT(open->TopEdge, ItemAddress(strip, FULLMENUNUM(0, 0, NOSUB))->TopEdge);
    EXPECT_EQ(ItemAddress(strip, FULLMENUNUM(0, 2, NOSUB))->Flags, 0x00C0);   // the bar: HIGHNONE alone
    EXPECT_FALSE(strip->NextMenu->NextMenu->Flags & MENUENABLED);
    EXPECT_FALSE(ItemAddress(strip, FULLMENUNUM(2, 0, 1))->Flags & ITEMENABLED);
    // With NOITEM the number stands for the menu itself, so the result is compared with a Menu and
    // not with a MenuItem.
    EXPECT_EQ(FindMenuItemByNum(h, FULLMENUNUM(1, NOITEM, NOSUB)), strip->NextMenu);
    EXPECT_EQ(FindMenuItemByNum(h, FULLMENUNUM(1, 1, NOSUB)), ItemAddress(strip, FULLMENUNUM(1, 1, NOSUB)));
    FreeMenuStrip(h);
}

TEST_F(QvShellMenus, EntriesAreInsertedBehindRemovedAndMarked) {
    struct MenuHandle *h = CreateMenuStrip(nullptr, kTable, nullptr);
    ASSERT_NE(h, nullptr);
    const struct NewMenu extra = {NM_ITEM, "Save", "S", 0, 0, CMD(4)};
    // Goes in behind item 1, so the order becomes New, Open..., Save, bar, Quit: Save is item 2
    // and Quit moves from 3 to 4.
    EXPECT_TRUE(AddMenuEntry(h, FULLMENUNUM(0, 1, NOSUB), &extra));
    EXPECT_TRUE(LayoutMenuItems(h, 0));
    EXPECT_EQ(userData(h->mh_Strip, FULLMENUNUM(0, 2, NOSUB)), 4u);
    EXPECT_EQ(userData(h->mh_Strip, FULLMENUNUM(0, 4, NOSUB)), 3u);
    // Removal renumbers the rest at once: Open... is item 0 from here on, Save 1, the bar 2 and
    // Quit 3. The checks below count on that order.
    EXPECT_TRUE(RemoveMenuEntry(h, FULLMENUNUM(0, 0, NOSUB)));
    EXPECT_EQ(userData(h->mh_Strip, FULLMENUNUM(0, 0, NOSUB)), 2u);
    EXPECT_FALSE(AddMenuEntry(h, FULLMENUNUM(0, 40, NOSUB), &extra));   // no such item: nothing changes

    // three check marks, all of them in the mask; the second one set
    SetMenuItemsChecked(h, FULLMENUNUM(1, 0, NOSUB), 3, 0x7, 0x2);
    const bool want[] = {false, true, false};
    for (int i = 0; i < 3; i++)
        EXPECT_EQ((ItemAddress(h->mh_Strip, FULLMENUNUM(1, i, NOSUB))->Flags & CHECKED) != 0, want[i]) << i;
    // only the items in the mask change
    SetMenuItemsEnabled(h, FULLMENUNUM(0, 0, NOSUB), 3, 0x6, 0x0);
    // Mask 0x6 covers items 1 and 2, and the state 0x0 turns them off; bit 0 is clear, so item 0
    // keeps its enabled flag.
    EXPECT_TRUE(ItemAddress(h->mh_Strip, FULLMENUNUM(0, 0, NOSUB))->Flags & ITEMENABLED);
    EXPECT_FALSE(ItemAddress(h->mh_Strip, FULLMENUNUM(0, 1, NOSUB))->Flags & ITEMENABLED);

    // cut the chain behind item 0 and free it
    struct MenuItem *first = ItemAddress(h->mh_Strip, FULLMENUNUM(0, 0, NOSUB));
    FreeMenuItems(h, first->NextItem);
    // FreeMenuItems leaves the caller's link alone. Without this line ItemAddress and
    // FreeMenuStrip would walk on into freed items.
    first->NextItem = nullptr;
    EXPECT_EQ(ItemAddress(h->mh_Strip, FULLMENUNUM(0, 1, NOSUB)), nullptr);
    FreeMenuStrip(h);
}

TEST_F(QvShellMenus, APickCarriesTheEntrysUserData) {
    struct MenuHandle *h = CreateMenuStrip(nullptr, kTable, nullptr);
    ASSERT_NE(h, nullptr);
    struct TagItem tags[] = {{WA_Left, 20}, {WA_Top, 20}, {WA_InnerWidth, 300}, {WA_InnerHeight, 200},
                             {WA_IDCMP, IDCMP_MENUPICK}, {WA_Activate, TRUE}, {TAG_DONE, 0}};
    struct Window *w = OpenWindowTagList(nullptr, tags);
    ASSERT_NE(w, nullptr);
    SetMenuStrip(w, h->mh_Strip);
    ASSERT_TRUE(rt_test::PickMenu(w, 1, 1));
    rt_test::Settle();
    // GetMsg does not wait, so the pick has to be through before this line; hence the Settle
    // above.
    auto *im = reinterpret_cast<struct IntuiMessage *>(GetMsg(w->UserPort));
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(im->Class, ULONG(IDCMP_MENUPICK));
    // Code holds the packed number of the picked item, menu 1 item 1. It is read before ReplyMsg,
    // after which the message belongs to intuition again.
    EXPECT_EQ(userData(h->mh_Strip, im->Code), 11u);
    ReplyMsg(&im->ExecMessage);
    ClearMenuStrip(w);
    CloseWindow(w);
    FreeMenuStrip(h);
}

} // namespace

namespace {

TEST_F(QvShellMenus, AShortcutTextIsCopiedWhole) {
    struct MenuHandle *h = CreateMenuStrip(nullptr, kTable, nullptr);
    ASSERT_NE(h, nullptr);
    char key[] = "Alt Ctrl \xAB F10";
    const struct NewMenu entry = {NM_ITEM, "Macro", key, NM_COMMANDSTRING, 0, CMD(166)};
    ASSERT_TRUE(AddMenuEntry(h, FULLMENUNUM(0, 0, NOSUB), &entry));
    key[0] = 0;   // the caller's buffer may go away
    struct MenuItem *mi = ItemAddress(h->mh_Strip, FULLMENUNUM(0, 1, NOSUB));
    ASSERT_NE(mi, nullptr);
    // Command has room for one character, so a longer shortcut cannot use COMMSEQ. Its text hangs
    // as a second IntuiText behind the label's instead.
    EXPECT_FALSE(mi->Flags & COMMSEQ);
    auto *text = static_cast<struct IntuiText *>(mi->ItemFill);
    ASSERT_NE(text->NextText, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char *>(text->NextText->IText), "Alt Ctrl \xAB F10");
    FreeMenuStrip(h);
}

} // namespace
