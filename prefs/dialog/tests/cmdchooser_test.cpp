// The command choosers: what a menu strip offers (bars, sub-items, the User menu), preselection by number and
// by name, confirming without a selection, Cancel, and the macro library missing.
#include "dlg_fixture.h"

#include "app/cmd.h"
#include "app/menus.h"
#include "prefs/cmdchooser.h"

#include "plat/intuition.h"

#include <filesystem>

using namespace pfd_test;

namespace {

// Carries a command number in the pointer-sized user data field of a NewMenu entry, so CMD(106) is
// the number 106 and not an address to follow.
#define CMD(n) reinterpret_cast<APTR>(IPTR(n))

// Builds a real menu strip from a NewMenu table and runs the chooser on it against scripted
// answers. The handle stays with the fixture because the strip has to live through each Choose
// call and be freed once at the end.
class MenuChooser : public DialogFixture {
protected:
    void TearDown() override {
        if (handle_) FreeMenuStrip(handle_);
        DialogFixture::TearDown();
    }
    // Call it once per test: a second call would overwrite handle_, and TearDown frees just the
    // handle it finds there. Null means the strip could not be made, so callers assert before
    // using it.
    struct Menu *Build(const struct NewMenu *table) {
        handle_ = CreateMenuStrip(nullptr, table, nullptr);
        return handle_ ? handle_->mh_Strip : nullptr;
    }
    // The answer is queued first because the chooser does not return until its requester is
    // closed. The buffer is filled with '#' so that a test can tell an untouched output from a
    // written one, and the final zero keeps it a valid string either way.
    UWORD Choose(struct Menu *strip, UWORD *command, const std::string &steps) {
        Script("answer list \"Select Menu Command\"\n  " + steps + "\n");
        std::memset(out_, '#', sizeof out_);
        out_[sizeof out_ - 1] = 0;
        return ump_SelectMenuCommand(&wc_, strip, command, out_);
    }
    struct MenuHandle *handle_ = nullptr;
    char out_[UMP_CHOICE_SIZE];
};

// Nine menus: a bar, an item with two sub-items (one of them a bar), and a User menu of three items.
const struct NewMenu kStrip[] = {
    {NM_TITLE, "Project", nullptr, 0, 0, nullptr},
    {NM_ITEM, "New", nullptr, 0, 0, CMD(1)},
    {NM_ITEM, NM_BARLABEL, nullptr, 0, 0, nullptr},
    {NM_ITEM, "More", nullptr, 0, 0, CMD(99)},
    {NM_SUB, "Open", nullptr, 0, 0, CMD(2)},
    {NM_SUB, NM_BARLABEL, nullptr, 0, 0, nullptr},
    {NM_SUB, "Save", nullptr, 0, 0, CMD(3)},
    {NM_ITEM, "Print", nullptr, NM_ITEMDISABLED, 0, CMD(9)},
    {NM_TITLE, "1", nullptr, 0, 0, nullptr}, {NM_ITEM, "a", nullptr, 0, 0, CMD(15)},
    {NM_TITLE, "2", nullptr, 0, 0, nullptr}, {NM_ITEM, "b", nullptr, 0, 0, CMD(16)},
    {NM_TITLE, "3", nullptr, 0, 0, nullptr}, {NM_ITEM, "c", nullptr, 0, 0, CMD(17)},
    {NM_TITLE, "4", nullptr, 0, 0, nullptr}, {NM_ITEM, "d", nullptr, 0, 0, CMD(18)},
    {NM_TITLE, "5", nullptr, 0, 0, nullptr}, {NM_ITEM, "e", nullptr, 0, 0, CMD(19)},
    {NM_TITLE, "6", nullptr, 0, 0, nullptr}, {NM_ITEM, "f", nullptr, 0, 0, CMD(106)},
    {NM_TITLE, "7", nullptr, 0, 0, nullptr}, {NM_ITEM, "g", nullptr, 0, 0, CMD(211)},
    {NM_TITLE, "User", nullptr, 0, 0, nullptr},
    {NM_ITEM, "Menu...", nullptr, 0, 0, CMD(192)},
    {NM_ITEM, NM_BARLABEL, nullptr, 0, 0, nullptr},
    {NM_ITEM, "Mine", nullptr, 0, 0, CMD(166)},
    {NM_ITEM, "Yours", nullptr, 0, 0, CMD(166)},
    {NM_END, nullptr, nullptr, 0, 0, nullptr},
};

TEST_F(MenuChooser, OffersTheLeavesOfTheStripAndOnlyTheUserMenusFirstItem) {
    struct Menu *strip = Build(kStrip);
    ASSERT_NE(strip, nullptr);
    // Item 1 of menu 0 is the bar. Its flags are HIGHNONE alone, without ITEMTEXT or ITEMENABLED.
    ASSERT_EQ(ItemAddress(strip, FULLMENUNUM(0, 1, NOSUB))->Flags, 0x00C0);
    // The expected rows in strip order. "More" (99) gives way to its sub-items 2 and 3, the bars
    // drop out, the disabled "Print" (9) stays, and of the User menu 192 is offered but neither
    // 166.
    const UWORD offered[] = {1, 2, 3, 9, 15, 16, 17, 18, 19, 106, 211, 192};
    const LONG rows = LONG(sizeof offered / sizeof offered[0]);
    for (LONG row = 0; row < rows; row++) {
        SCOPED_TRACE(row);
        UWORD command = 0xFFFF;
        const std::string check = row == 0 ? "expect 4 rows " + std::to_string(rows) + "\n  " : "";
        EXPECT_EQ(Choose(strip, &command, check + "row " + std::to_string(row)), 1);
        EXPECT_EQ(command, offered[row]);
        // The output is the command's entry in CommandNames, not the menu label: the item "New"
        // with command 1 yields "New Document".
        EXPECT_STREQ(out_, reinterpret_cast<const char *>(CommandNames[offered[row]]));
    }
}

TEST_F(MenuChooser, PreselectsTheCurrentCommandAndChangesNothingUnlessChosen) {
    struct Menu *strip = Build(kStrip);
    ASSERT_NE(strip, nullptr);
    struct Case {
        UWORD current;
        const char *steps;
        UWORD result, command;
    } cases[] = {
        {3, "expect 4 value 2\n  press ok", 1, 3},        // a sub-item, preselected and confirmed
        {166, "expect 4 value -1\n  none", 0, 166},        // a user item is not offered: nothing preselected
        {0xFFFF, "expect 4 value -1\n  press ok", 0, 0xFFFF},
        {2, "row 0\n", 1, 1},
        {2, "press cancel", 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.steps);
        // The chooser writes through the pointer, so each case gets its own copy. With result 0 it
        // must still hold the starting value, for example 166 after "none".
        UWORD command = c.current;
        EXPECT_EQ(Choose(strip, &command, c.steps), c.result);
        EXPECT_EQ(command, c.command);
        if (!c.result) {
            EXPECT_EQ(out_[0], '#');   // the output is left alone
        }
    }
}

// The program's own strip: Project / New / Document first; the User menu gives the sub-items of its first
// item, never the user items behind it.
TEST_F(MenuChooser, TheProgramsOwnStrip) {
    auto buf = std::make_unique<MenuTableBuf>();
    mnu_FillMenuTable(shared_.get(), buf.get());
    struct Menu *strip = Build(buf->mt_Entries);
    ASSERT_NE(strip, nullptr);
    struct MenuItem *other = ItemAddress(strip, FULLMENUNUM(8, 0, NOSUB));
    ASSERT_NE(other, nullptr);
    const struct NewMenu bar = {NM_ITEM, NM_BARLABEL, nullptr, 0, 0, nullptr};
    const struct NewMenu mine = {NM_ITEM, "Mine", nullptr, 0, 0, CMD(CMD_USERMENUITEM)};
    // The second call addresses item 1, the place the bar takes behind item 0, so the bar has to
    // go in first.
    AddMenuEntry(handle_, FULLMENUNUM(8, 0, NOSUB), &bar);
    AddMenuEntry(handle_, FULLMENUNUM(8, 1, NOSUB), &mine);
    UWORD command = 304;
    EXPECT_EQ(Choose(strip, &command, "expect 4 value 1\n  row 0"), 1);
    EXPECT_EQ(command, 1);
    EXPECT_STREQ(out_, "New Document");
    // the last rows: ARexx Script..., Command..., Menu... of the User menu's first item
    command = 0xFFFF;
    // This run is cancelled and serves just to learn the row count from the dump, which keeps the
    // test independent of the strip's length.
    Script("answer list \"Select Menu Command\"\n  dump\n  cancel\n");
    EXPECT_EQ(ump_SelectMenuCommand(&wc_, strip, &command, out_), 0);
    const std::string line = DumpOf(4);
    const size_t at = line.find(" rows ");
    ASSERT_NE(at, std::string::npos) << line;
    // " rows " is six characters long, so the number starts at at + 6; atol stops at the first
    // character after its digits.
    const LONG rows = std::atol(line.c_str() + at + 6);
    std::vector<UWORD> tail;
    // Choosing a row ends the chooser, so each of the last three rows needs a run of its own. If
    // "Mine" were offered, its command would show up in this tail.
    for (LONG r = rows - 3; r < rows; r++) {
        command = 0;
        ASSERT_EQ(Choose(strip, &command, "row " + std::to_string(r)), 1);
        tail.push_back(command);
    }
    EXPECT_EQ(tail, (std::vector<UWORD>{167, 168, 192}));
}

// Runs the string command chooser with macronames.library linked under the name sbmacro.library in
// the directory that sa_LibsPath names.
class StringChooser : public DialogFixture {
protected:
    void PrepareSysroot() override {
        if (!withLibrary_) return;
        const std::string link = ProgDir() + "/Libs/sbmacro.library";
        // create_symlink fails if the name already exists, so a link left by an earlier test is
        // removed first; removing a missing one is no error.
        std::filesystem::remove(link);
        std::filesystem::create_symlink(std::string(SB_PROGDIR) + "/Libs/macronames.library", link);
    }
    void SetUp() override {
        DialogFixture::SetUp();
        std::strcpy(app_.sa_LibsPath, "PROGDIR:Libs/");
    }
    // Empty steps queue no answer, for runs in which no requester may appear. The text "unchanged"
    // shows afterwards whether the chooser wrote to the output.
    UWORD Choose(const char *current, const std::string &steps) {
        if (!steps.empty()) Script("answer list \"Select String Command\"\n  " + steps + "\n");
        std::strcpy(out_, "unchanged");
        return ump_SelectStringCommand(&wc_, reinterpret_cast<CONST_STRPTR>(current), out_);
    }
    // Forbid keeps other tasks from changing the library list during the search. A result of -1
    // means the library is not in the list, so a test expecting 0 requires it to be loaded and
    // closed by all its users.
    LONG OpenCount() {
        Forbid();
        auto *lib = reinterpret_cast<struct Library *>(FindName(&SysBase->LibList, "sbmacro.library"));
        Permit();
        return lib ? lib->lib_OpenCnt : -1;
    }
    bool withLibrary_ = true;
    char out_[UMP_CHOICE_SIZE];
};

TEST_F(StringChooser, NamesOfTheLibraryPreselectedIgnoringCase) {
    struct Case {
        const char *current, *steps;
        UWORD result;
        const char *out;
    } cases[] = {
        {"bold", "expect 4 rows 5\n  expect 4 value 1\n  press ok", 1, "BOLD"},
        {"Italic", "expect 4 value 4\n  row 3", 1, "GETAUTOCORRECTLIST"},
        {"UNDERLINE", "expect 4 value -1\n  press ok", 1, ""},   // confirmed without a selection
        {"", "row 0", 1, "ACTIVATEWINDOW"},
        {"CENTER", "press cancel", 0, "unchanged"},
    };
    // "bold" finds BOLD at row 1 of 5. "UNDERLINE" matches no row, yet OK still returns 1 with an
    // empty name, unlike the menu chooser, which returns 0 when nothing is selected.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.steps);
        EXPECT_EQ(Choose(c.current, c.steps), c.result);
        EXPECT_STREQ(out_, c.out);
        EXPECT_EQ(OpenCount(), 0);   // closed again after each use
    }
}

class NoMacroLibrary : public StringChooser {
protected:
    // The flag is cleared in the constructor because the test framework calls SetUp only after
    // construction, so PrepareSysroot already sees it and makes no link.
    NoMacroLibrary() { withLibrary_ = false; }
};

TEST_F(NoMacroLibrary, AnswersZeroAndShowsNothing) {
    EXPECT_EQ(Choose("BOLD", ""), 0);   // no answer is queued: a requester would fail the test
    // The untouched output and the 0 tell this failure apart from a confirmed empty choice, which
    // returns 1 and "".
    EXPECT_STREQ(out_, "unchanged");
    EXPECT_FALSE(Debug().Contains("[REQ]"));
}

} // namespace
