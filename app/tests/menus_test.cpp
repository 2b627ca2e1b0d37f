// The window's menus: the table the strip is built from, picks through the strip (every row, chains), the
// state rules applied to a real strip, the User menu's items with their function-key labels, relabelling
// with keys queued meanwhile, and a catalog's labels.
#include "window_fixture.h"
#include "testkit/input.h"

#include "app/loc.h"
#include "app/menus.h"
#include "app/winproc.h"
#include "plat/intuition.h"
#include "text/te.h"
#include "text/edit.h"
#include "text/textmodel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

// posix_spawn takes the environment as an argument, so the catalog tool run by TranslatedMenus
// gets this one and sees the same variables as the test.
extern char **environ;

namespace {

// Packs the numbers as Intuition does: menu in the low 5 bits, item in the next 6, sub-item in the
// top 5. N(1, 2) is 1 + (2 << 5) + (31 << 11) = 0xF841, where 31 is NOSUB. Failed checks print
// item numbers in this hex form.
UWORD N(int menu, int item, int sub = NOSUB) { return UWORD(FULLMENUNUM(menu, item, sub)); }

// Fixture for a strip attached to a Window that is just zeroed memory, not an opened window. A
// test that picks clears seen_, passes an event to ctm_DoEvent, calls Attention, and then reads
// the resulting commands from seen_.
class Menus : public win_test::WindowFixture {
protected:
    // The order matters: the base fixture sets up shared_, ad_ and wc_, the catalog must be open
    // before the labels are looked up, and the table must be filled before Build reads it.
    void SetUp() override {
        WindowFixture::SetUp();
        window_ = std::make_unique<struct Window>();
        std::memset(window_.get(), 0, sizeof(struct Window));
        wc_.wc_Window = window_.get();
        loc_OpenCatalogs(shared_.get(), nullptr);   // the built-in texts
        table_ = std::make_unique<MenuTableBuf>();
        mnu_FillMenuTable(shared_.get(), table_.get());
    }
    void TearDown() override {
        // A null handle means that the test has freed its strip already. The strip is detached
        // before it is freed, because the window would otherwise keep a pointer to released
        // memory.
        if (ad_->ad_MenuHandle) {
            ClearMenuStrip(window_.get());
            FreeMenuStrip(ad_->ad_MenuHandle);
        }
        loc_CloseCatalogs(shared_.get());
        WindowFixture::TearDown();
    }
    // Puts the handle in ad_, where the code under test finds it. An earlier handle is
    // overwritten, not freed, so a test that builds in a loop must detach, free and null the old
    // strip first.
    void Build() {
        ad_->ad_MenuHandle = CreateMenuStrip(&wc_, table_->mt_Entries, nullptr);
        ASSERT_NE(ad_->ad_MenuHandle, nullptr);
        SetMenuStrip(window_.get(), ad_->ad_MenuHandle->mh_Strip);
    }
    // A null result counts as neither enabled nor checked in the two helpers below, so a false
    // from them does not by itself show that the item exists.
    struct MenuItem *Item(UWORD n) { return ItemAddress(window_->MenuStrip, n); }
    bool Enabled(UWORD n) { return Item(n) && (Item(n)->Flags & ITEMENABLED); }
    bool Checked(UWORD n) { return Item(n) && (Item(n)->Flags & CHECKED); }
    std::string Label(UWORD n) {
        struct MenuItem *mi = Item(n);
        if (!mi || !mi->ItemFill) return "";
        return reinterpret_cast<const char *>(static_cast<struct IntuiText *>(mi->ItemFill)->IText);
    }
    // A function-key label such as "Alt Ctrl F3" is a second IntuiText chained behind the item's
    // own text. One-letter shortcuts are read from the item's Command field instead, so this
    // helper is for the User menu.
    std::string Key(UWORD n) {
        struct MenuItem *mi = Item(n);
        auto *t = mi && mi->ItemFill ? static_cast<struct IntuiText *>(mi->ItemFill)->NextText : nullptr;
        return t ? reinterpret_cast<const char *>(t->IText) : "";
    }
    std::unique_ptr<struct Window> window_;
    std::unique_ptr<MenuTableBuf> table_;
};

TEST_F(Menus, TheTableHasNineMenusTheirShortcutsMarksAndRadioGroups) {
    const struct NewMenu *e = table_->mt_Entries;
    // The terminator is counted in MNU_TABLE_ENTRIES, so it sits at the last index. The loop below
    // stops one short of it and requires that no NM_END comes earlier, which would cut the strip
    // off there.
    const struct NewMenu &end = e[MNU_TABLE_ENTRIES - 1];
    EXPECT_TRUE(end.nm_Type == NM_END && !end.nm_Label && !end.nm_CommKey && !end.nm_Flags && !end.nm_UserData);
    std::vector<std::string> titles;
    std::string keys;
    std::map<char, IPTR> keyCommands;
    for (int i = 0; i < MNU_TABLE_ENTRIES - 1; i++) {
        ASSERT_NE(e[i].nm_Type, NM_END) << i;
        ASSERT_NE(e[i].nm_Label, nullptr) << i;
        // NM_BARLABEL is a marker value and not a pointer to text, so it has to be ruled out
        // before the label is read as a string.
        if (e[i].nm_Label != NM_BARLABEL) { EXPECT_STRNE(e[i].nm_Label, "") << "entry " << i << " has no text"; }
        if (e[i].nm_Type == NM_TITLE) titles.push_back(e[i].nm_Label);
        if (e[i].nm_CommKey) {
            // The string keeps table order and would show a key used twice; the map holds one
            // command per key and would hide the repeat. Both are compared for that reason.
            keys += e[i].nm_CommKey;
            keyCommands[e[i].nm_CommKey[0]] = IPTR(e[i].nm_UserData);
        }
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Project", "Edit", "View", "Section", "Layout", "Objects", "Tables",
                                                "Tools", "User"}));
    EXPECT_EQ(keys, "NOSWPQZXCVDA@01FRG=T.L3578469" "2JKUY");
    const std::map<char, IPTR> want = {
        {'N', 1},   {'O', 2},   {'S', 3},   {'W', 4},   {'P', 9},   {'Q', 12},  {'Z', 278}, {'X', 15}, {'C', 16},
        {'V', 17},  {'D', 18},  {'A', 19},  {'@', 169}, {'0', 20},  {'1', 21},  {'F', 123}, {'R', 127},
        {'G', 41},  {'=', 61},  {'T', 182}, {'.', 183}, {'L', 39},  {'3', 22},  {'5', 23},  {'7', 24},
        {'8', 25},  {'4', 26},  {'6', 27},  {'9', 28},  {'2', 8},   {'J', 115}, {'K', 116}, {'U', 322},
        {'Y', 323}};
    EXPECT_EQ(keyCommands, want);

    Build();
    EXPECT_EQ(Label(N(1, 0)), "Can't Undo");
    EXPECT_EQ(Label(N(2, 0, 2)), "25 %");
    EXPECT_EQ(Label(N(2, 0, 8)), "400 %");
    // The degree sign is the single Latin-1 byte 0xB0, as the strip's texts are 8-bit and not
    // UTF-8.
    EXPECT_EQ(Label(N(5, 2, 3)), "45\xB0");
    EXPECT_EQ(Label(N(5, 3, 5)), "-5\xB0");
    // None alone starts marked; sub-item k of the languages excludes all but itself
    for (int k = 0; k <= 14; k++) {
        EXPECT_EQ(Checked(N(7, 0, k)), k == 0) << k;
        // Bit n of MutualExclude stands for entry n of the same list. For k = 2 the mask is
        // 0xFFFFFFFB, all bits but bit 2. The casts to ULONG compare 32 bits even where long is
        // wider.
        EXPECT_EQ(ULONG(Item(N(7, 0, k))->MutualExclude), ULONG(~(1UL << k))) << k;
        EXPECT_TRUE(Item(N(7, 0, k))->Flags & CHECKIT);
    }
    // Items 2, 3 and 4 form a radio group with the bits 0x04, 0x08 and 0x10. Each mask names the
    // other two: item 2 has 0x08 + 0x10 = 0x18, item 3 has 0x14, item 4 has 0x0C. Inserting an
    // item above them shifts the bits and the masks must follow.
    EXPECT_EQ(Item(N(2, 2))->MutualExclude, 0x18);
    EXPECT_EQ(Item(N(2, 3))->MutualExclude, 0x14);
    EXPECT_EQ(Item(N(2, 4))->MutualExclude, 0x0C);
    // Items 12 and 13 exclude nothing here, so both marks can be on together, as the verify test
    // expects with both snap flags set.
    EXPECT_EQ(Item(N(5, 12))->MutualExclude, 0);
    EXPECT_TRUE(Item(N(5, 13))->Flags & CHECKIT);
}

TEST_F(Menus, APickQueuesTheRowsCommandAndTitlesBarsAndParentsQueueNothing) {
    Build();
    struct Row {
        UWORD code;
        ULONG command;   // 0: nothing queued
        IPTR arg;
    };
    // N(0, 0) is the parent of N(0, 0, 0) and queues nothing, while its sub-item queues 1. The
    // argument is 0 except for N(4, 7) and N(3, 2), whose commands carry the item numbers 7 and 2.
    const Row rows[] = {
        {N(0, 0, 0), 1, 0},     {N(0, 0, 1), 304, 0},   {N(0, 16), 12, 0},      {N(0, 4), 0, 0},
        {N(0, 0), 0, 0},        {N(1, 0), 278, 0},      {N(1, 17), 326, 0},     {N(2, 0, 0), 31, 0},
        {N(2, 0, 10), 293, 0},  {N(2, 0, 1), 0, 0},     {N(2, 3), 239, 0},      {N(2, 4), 238, 0},
        {N(2, 9), 288, 0},      {N(3, 3), 312, 0},      {N(3, 11), 157, 0},     {N(4, 20, 2), 28, 0},
        {N(4, 19, 3), 25, 0},   {N(4, 18), 39, 0},      {N(4, 7), 184, 7},      {N(5, 2, 9), 229, 0},
        {N(5, 3, 7), 236, 0},   {N(5, 16), 321, 0},     {N(6, 7), 317, 0},      {N(6, 0), 307, 0},
        {N(7, 0, 16), 145, 0},  {N(7, 0, 14), 144, 0},  {N(7, 9), 148, 0},      {N(8, 0, 3), 192, 0},
        {N(8, 0, 0), 167, 0},   {N(3, 2), 54, 2},
    };
    for (const Row &r : rows) {
        seen_.clear();
        struct IntuiMessage im = {};
        im.Class = IDCMP_MENUPICK;
        im.Code = r.code;
        // The event is handed over directly instead of arriving through a message port, so the
        // window needs no UserPort.
        ctm_DoEvent(&wc_, &im);
        Attention();
        if (!r.command) {
            EXPECT_TRUE(seen_.empty()) << std::hex << r.code;
            continue;
        }
        // This must stop the test on failure, because the next two lines index the first element.
        ASSERT_EQ(seen_.size(), 1u) << std::hex << r.code;
        EXPECT_EQ(seen_[0].command, r.command) << std::hex << r.code;
        EXPECT_EQ(seen_[0].a1, r.arg) << std::hex << r.code;
    }
}

// Every row of the table, picked by its number counted from the table (titles, items and sub-items in
// order, bars counting as items): its own command, or nothing for titles, bars and sub-menu parents. Only a
// section removal, a user item and the style definitions carry their item number.
TEST_F(Menus, EveryRowPicksItsOwnCommand) {
    Build();
    const struct NewMenu *e = table_->mt_Entries;
    // The counters start at -1 so that the first row of a kind becomes number 0. A title, item,
    // sub, sub, item sequence at the top of the table counts as menu 0, then 0/0, 0/0/0, 0/0/1 and
    // 0/1.
    int menu = -1, item = -1, sub = -1, picked = 0;
    for (int i = 0; e[i].nm_Type != NM_END; i++) {
        switch (e[i].nm_Type) {
        // The continue goes on with the for loop, so a title is counted but not picked. It resets
        // the item number, as an item resets the sub-item number.
        case NM_TITLE: menu++, item = -1; continue;
        case NM_ITEM: item++, sub = -1; break;
        default: sub++; break;
        }
        // Looking one row ahead stays inside the table, because the loop ends at NM_END and the
        // current row is therefore never the last one.
        const bool parent = e[i].nm_Type == NM_ITEM && e[i + 1].nm_Type == NM_SUB;
        const UWORD code = e[i].nm_Type == NM_SUB ? N(menu, item, sub) : N(menu, item);
        const ULONG command = e[i].nm_Label == NM_BARLABEL || parent ? 0 : ULONG(IPTR(e[i].nm_UserData));
        seen_.clear();
        struct IntuiMessage im = {};
        im.Class = IDCMP_MENUPICK;
        im.Code = code;
        ctm_DoEvent(&wc_, &im);
        Attention();
        if (!command) {
            EXPECT_TRUE(seen_.empty()) << "row " << i << " " << std::hex << code;
            continue;
        }
        picked++;
        ASSERT_EQ(seen_.size(), 1u) << "row " << i << " " << std::hex << code;
        EXPECT_EQ(seen_[0].command, command) << "row " << i;
        const bool numbered = command == 54 || command == 166 || command == 184;
        // A numbered command carries the sub-item number when its row is a sub-item, otherwise the
        // item number. For the row at N(3, 2), command 54, that is 2; commands outside the three
        // numbered ones must carry 0.
        EXPECT_EQ(seen_[0].a1, numbered ? IPTR(sub >= 0 && e[i].nm_Type == NM_SUB ? sub : item) : 0u) << "row " << i;
    }
    // The last menu index is 8 for nine titles. Together with the count below it shows that the
    // walk covered the whole table; a row added with a command of its own changes the count.
    EXPECT_EQ(menu, 8);
    EXPECT_EQ(picked, 134);   // the rows that run a command
}

// Several items in one press queue in pick order; a section removal ends the walk.
TEST_F(Menus, AChainOfPicksQueuesInOrderUntilASectionRemoval) {
    Build();
    struct Case {
        std::vector<UWORD> chain;
        std::vector<ULONG> commands;
    } const cases[] = {
        {{N(1, 2), N(0, 1), N(2, 0, 10)}, {15, 2, 293}},
        {{N(1, 3), N(3, 2), N(0, 1)}, {16, 54}},
    };
    for (const Case &c : cases) {
        // The message names just the first item of a multiple pick. The others are found by
        // following NextSelect from item to item until MENUNULL, so the test links the items by
        // hand. In the second case N(0, 1) is linked after the section removal, yet its command 2
        // must not be queued.
        for (size_t k = 0; k < c.chain.size(); k++)
            Item(c.chain[k])->NextSelect = k + 1 < c.chain.size() ? c.chain[k + 1] : MENUNULL;
        seen_.clear();
        struct IntuiMessage im = {};
        im.Class = IDCMP_MENUPICK;
        im.Code = c.chain[0];
        ctm_DoEvent(&wc_, &im);
        Attention();
        std::vector<ULONG> got;
        for (const auto &s : seen_) got.push_back(s.command);
        EXPECT_EQ(got, c.commands);
        // The strip is kept for the next case, so the links are cleared to keep one chain from
        // running on into another.
        for (UWORD n : c.chain) Item(n)->NextSelect = MENUNULL;
    }
}

// The state a plain body text with one main-text section gives, changed by each case.
MenuState Plain() {
    // Fields not set below are zero: no undo, no selection, edit part 0 and no snap flags. A case
    // therefore differs from this state just by what its change function sets.
    MenuState s = {};
    s.ms_TextTool = TRUE;
    s.ms_HasTE = TRUE;
    s.ms_SectionCount = 1;
    s.ms_TextSectionCount = 1;
    s.ms_SectionType = 5;
    // Section type 5 is judged by this first count: 255 leaves N(4, 8) enabled and 256 disables
    // it. The index case uses type 8 and the second count instead.
    s.ms_StyleCounts[0] = 3;
    s.ms_LeftRightPages = TRUE;
    s.ms_HasArexx = TRUE;
    return s;
}

TEST_F(Menus, TheStateRulesDecideEnablingAndMarks) {
    struct Case {
        const char *name;
        std::function<void(MenuState &)> change;
        // Lists the items that a case is about; an item left out is not checked for that case,
        // apart from the fixed group tested at the end of the loop.
        std::vector<std::pair<UWORD, bool>> enabled;
        std::vector<std::pair<UWORD, bool>> checked;
    };
    const Case cases[] = {
        {"one section", [](MenuState &) {},
         {{N(3, 2), false}, {N(0, 9), true}, {N(0, 8), true}, {N(1, 8), true}, {N(1, 2), false}, {N(1, 0), false},
          {N(4, 18), true}, {N(4, 19, 2), false}, {N(4, 19, 3), true}, {N(4, 20, 2), false}, {N(3, 3), false},
          {N(7, 0), false}, {N(5, 2), false}, {N(5, 15), true}, {N(4, 9), false}},
         {{N(2, 2), true}, {N(2, 3), false}, {N(2, 4), false}}},
        {"two sections, two of main text",
         [](MenuState &s) { s.ms_SectionCount = 2, s.ms_TextSectionCount = 2; },
         {{N(3, 2), true}, {N(0, 9), false}, {N(3, 3), true}}, {}},
        {"left master",
         [](MenuState &s) { s.ms_EditPart = 2; },
         {{N(4, 4), false}, {N(2, 6), false}, {N(0, 8), false}, {N(0, 9), false}, {N(1, 8), false},
          {N(7, 6), false}, {N(7, 7), false}, {N(4, 19, 2), true}, {N(4, 19, 3), false}, {N(4, 18), false}},
         {{N(2, 2), false}, {N(2, 3), true}, {N(2, 4), false}}},
        {"right master", [](MenuState &s) { s.ms_EditPart = 1; }, {}, {{N(2, 2), false}, {N(2, 4), true}}},
        {"an unknown edit part marks none", [](MenuState &s) { s.ms_EditPart = 5; }, {},
         {{N(2, 2), false}, {N(2, 3), false}, {N(2, 4), false}}},
        {"right pages only", [](MenuState &s) { s.ms_LeftRightPages = FALSE; }, {{N(2, 3), false}}, {}},
        {"256 paragraph styles", [](MenuState &s) { s.ms_StyleCounts[0] = 256; }, {{N(4, 8), false}}, {}},
        {"255 paragraph styles", [](MenuState &s) { s.ms_StyleCounts[0] = 255; }, {{N(4, 8), true}}, {}},
        {"an index section counts index styles",
         [](MenuState &s) { s.ms_SectionType = 8, s.ms_StyleCounts[1] = 0; },
         {{N(4, 6), false}, {N(4, 8), false}, {N(3, 9), false}, {N(3, 5), false}}, {}},
        {"a selection of one merge field, over two paragraphs",
         [](MenuState &s) {
             // Measured against the plain state, these flags turn on Undo, Cut and N(4, 20, 2),
             // which were off, and turn off N(4, 18), which was on.
             s.ms_CaretMode = 1, s.ms_SelMergeField = TRUE, s.ms_SelMultiPara = TRUE, s.ms_CanUndo = TRUE;
         },
         {{N(4, 20, 2), true}, {N(4, 18), false}, {N(1, 2), true}, {N(1, 3), true}, {N(1, 5), true},
          {N(7, 8), true}, {N(3, 6), true}, {N(1, 0), true}},
         {}},
        {"a table cell",
         [](MenuState &s) { s.ms_TEFlags = 0x20, s.ms_CaretMode = 1; },
         {{N(7, 4), false}, {N(4, 19, 3), false}, {N(3, 5), false}, {N(3, 6), true}}, {}},
        {"table attribute 10 with a table selection",
         [](MenuState &s) { s.ms_TableAttr10 = TRUE, s.ms_TableSelection = TRUE; },
         {{N(4, 7), false}, {N(4, 2), false}, {N(4, 13), false}, {N(4, 20, 1), false}, {N(4, 4), true},
          {N(1, 6), false}, {N(1, 11), false}},
         {}},
        {"table attribute 10 alone keeps the groups",
         [](MenuState &s) { s.ms_TableAttr10 = TRUE; }, {{N(4, 2), true}, {N(4, 16), true}, {N(4, 6), false}}, {}},
        {"the object tool with a rotatable group-locked object",
         [](MenuState &s) {
             // Kind 3 allows the two rotation items N(5, 2) and N(5, 3), where kind 7 in the next
             // case does not. Snap value 2 marks N(5, 13) and leaves N(5, 12) unmarked; the verify
             // test has 3 mark both.
             s.ms_TextTool = FALSE, s.ms_ActiveKind = 3, s.ms_SelFlag8000 = TRUE, s.ms_SnapFlags = 2;
         },
         {{N(5, 2), true}, {N(5, 3), true}, {N(5, 6), false}, {N(5, 10), true}, {N(1, 2), true}, {N(5, 0), true}},
         {{N(5, 12), false}, {N(5, 13), true}}},
        {"an object of kind 7",
         [](MenuState &s) { s.ms_TextTool = FALSE, s.ms_ActiveKind = 7; },
         {{N(5, 2), false}, {N(5, 3), false}, {N(5, 4), true}, {N(5, 15), false}}, {}},
        {"a table with rows and columns to delete",
         [](MenuState &s) { s.ms_TableActive = TRUE, s.ms_TableAttrC = TRUE; },
         {{N(6, 2), true}, {N(6, 3), true}, {N(6, 4), true}, {N(6, 5), false}}, {}},
        {"no ARexx host, the speller open",
         [](MenuState &s) { s.ms_HasArexx = FALSE, s.ms_SpellerOpen = TRUE; },
         {{N(8, 0, 0), false}, {N(8, 0, 1), false}, {N(8, 0, 3), true}, {N(7, 0), true}}, {}},
    };
    for (const Case &c : cases) {
        // Applying a state changes the flags in the strip itself, so a new strip keeps the result
        // of one case from leaking into the next.
        Build();
        MenuState s = Plain();
        c.change(s);
        MenuStateOut o;
        // The rules work on plain data and the strip is touched in the second call. The output is
        // not initialised here, so mnu_ComputeState has to fill whatever mnu_ApplyState reads.
        mnu_ComputeState(&s, &o);
        mnu_ApplyState(&wc_, &o);
        for (auto [n, on] : c.enabled) EXPECT_EQ(Enabled(n), on) << c.name << " item " << std::hex << n;
        for (auto [n, on] : c.checked) EXPECT_EQ(Checked(n), on) << c.name << " mark " << std::hex << n;
        // never changed
        for (UWORD n : {N(0, 1), N(0, 16), N(1, 4), N(5, 0), N(6, 0), N(6, 7)}) EXPECT_TRUE(Enabled(n)) << c.name;
        ClearMenuStrip(window_.get());
        FreeMenuStrip(ad_->ad_MenuHandle);
        // Nulling the handle keeps TearDown from freeing the strip a second time after the last
        // case.
        ad_->ad_MenuHandle = nullptr;
    }
}

// A selection is a merge field when it runs from the first character of a merge-field run to its end, in one
// paragraph; the end caret may name that run or the next one.
TEST_F(Menus, ASelectionIsAMergeFieldOnlyWhenItIsExactlyOneMergeRun) {
    // The lengths 3, 5 and 2 put the merge run at offsets 3 up to 8, with 8 as the exclusive end.
    // Offset 8 is both the end of run 1 and the start of run 2, which is why a caret there may
    // name either run.
    struct TextAttr runs[3] = {};
    runs[0].Len = 3;
    runs[1].Len = 5;
    runs[1].Mode = TAM_MERGE;
    runs[2].Len = 2;
    struct TextPara para = {}, other = {};
    para.tpAttrs.Data = reinterpret_cast<UBYTE *>(runs);
    // The length is in bytes, not in runs: three runs are 3 * sizeof(struct TextAttr).
    para.tpAttrs.DataLength = sizeof runs;
    auto te = std::make_unique<struct te>();
    std::memset(te.get(), 0, sizeof(struct te));
    struct Case {
        const char *name;
        WORD mode;
        struct TextPara *toPara;
        // The Attr values are run indexes and the from and to values are character offsets. The
        // paragraph has runs 0 to 2, so the last case, with index 3, must be refused without using
        // that entry.
        WORD fromAttr, toAttr;
        LONG from, to;
        WORD merge;
    } const cases[] = {
        {"exactly the field", TCM_SELECT, &para, 1, 1, 3, 8, 1},
        {"the end caret in the next run", TCM_SELECT, &para, 1, 2, 3, 8, 1},
        {"one character more", TCM_SELECT, &para, 1, 2, 3, 9, 0},
        {"one character less", TCM_SELECT, &para, 1, 1, 4, 8, 0},
        {"a plain run", TCM_SELECT, &para, 0, 0, 0, 3, 0},
        {"into another paragraph", TCM_SELECT, &other, 1, 0, 3, 0, 0},
        {"a caret, no selection", 0, &para, 1, 1, 3, 8, 0},
        {"a run past the paragraph's runs", TCM_SELECT, &para, 3, 3, 10, 10, 0},
    };
    for (const Case &c : cases) {
        te->te_CaretMode = c.mode;
        // Both carets are cleared so that no field of the preceding case survives in the reused
        // te.
        te->te_CaretFrom = {};
        te->te_CaretTo = {};
        te->te_CaretFrom.Para = &para;
        te->te_CaretFrom.Attr = c.fromAttr;
        te->te_CaretFrom.DataOff = c.from;
        te->te_CaretTo.Para = c.toPara;
        te->te_CaretTo.Attr = c.toAttr;
        te->te_CaretTo.DataOff = c.to;
        EXPECT_EQ(mnu_SelectionIsMergeField(te.get()), c.merge) << c.name;
    }
    EXPECT_EQ(mnu_SelectionIsMergeField(nullptr), 0);
}

TEST_F(Menus, OnlyAMenuHotVerifyUpdatesTheStrip) {
    Build();
    ad_->ad_CurTE = nullptr;
    ad_->ad_SectionCount = 1;
    struct IntuiMessage im = {};
    im.Class = IDCMP_MENUVERIFY;
    im.Code = MENUCANCEL;
    mnu_UpdateMenus(&wc_, &im);
    // A newly built strip has Undo enabled. Finding it still on shows that the MENUCANCEL code
    // left the strip alone, since an update would have ghosted it.
    EXPECT_TRUE(Enabled(N(1, 0)));
    im.Code = MENUHOT;
    mnu_UpdateMenus(&wc_, &im);
    EXPECT_FALSE(Enabled(N(1, 0)));   // nothing to undo
    EXPECT_FALSE(Enabled(N(1, 2)));   // no text edit, no selection
}

// What a verify round reads from the window: sections, the edited part, the page mode, style counts, snap flags.
TEST_F(Menus, AVerifyReadsTheStateFromTheWindow) {
    struct Case {
        const char *name;
        // Changes the window's own data and not a MenuState, so these cases test the reading step
        // that the rule test above bypasses.
        std::function<void(struct CTAppData &)> change;
        std::vector<std::pair<UWORD, bool>> enabled, checked;
    } const cases[] = {
        {"one section, right pages only", [](struct CTAppData &) {},
         {{N(3, 2), false}, {N(0, 9), true}, {N(2, 3), false}, {N(4, 8), true}, {N(8, 0, 0), false}},
         {{N(2, 2), true}, {N(5, 12), false}}},
        {"two main-text sections",
         [](struct CTAppData &ad) { ad.ad_SectionCount = 2, ad.ad_TextSectionCount = 2; },
         {{N(3, 2), true}, {N(0, 9), false}, {N(3, 3), true}}, {}},
        {"left and right pages, the left master edited",
         [](struct CTAppData &ad) { ad.ad_Prefs.dp_PgePrefs.pg_Pages = 1, ad.ad_EditPart = 2; },
         {{N(2, 3), true}, {N(4, 4), false}, {N(0, 8), false}}, {{N(2, 2), false}, {N(2, 3), true}}},
        {"256 paragraph styles", [](struct CTAppData &ad) { ad.ad_Prefs.dp_StylePrefs.pl_Count = 256; },
         {{N(4, 8), false}, {N(4, 6), true}}, {}},
        {"both snap flags", [](struct CTAppData &ad) { ad.ad_GuideFlags = 3; }, {}, {{N(5, 12), true}, {N(5, 13), true}}},
    };
    for (const Case &c : cases) {
        Build();
        // The window data outlives a case, so the fields that the cases alter are put back to the
        // base values before each change. A case that alters a further field needs a reset here
        // too.
        ad_->ad_SectionCount = 1;
        ad_->ad_TextSectionCount = 1;
        // The value 0 gives right pages only and ghosts N(2, 3); the case that sets 1 enables it.
        ad_->ad_Prefs.dp_PgePrefs.pg_Pages = 0;
        ad_->ad_Prefs.dp_StylePrefs.pl_Count = 3;
        ad_->ad_EditPart = 0;
        ad_->ad_GuideFlags = 0;
        c.change(*ad_);
        struct IntuiMessage im = {};
        im.Class = IDCMP_MENUVERIFY;
        im.Code = MENUHOT;
        mnu_UpdateMenus(&wc_, &im);
        for (auto [n, on] : c.enabled) EXPECT_EQ(Enabled(n), on) << c.name << " item " << std::hex << n;
        for (auto [n, on] : c.checked) EXPECT_EQ(Checked(n), on) << c.name << " mark " << std::hex << n;
        ClearMenuStrip(window_.get());
        FreeMenuStrip(ad_->ad_MenuHandle);
        ad_->ad_MenuHandle = nullptr;
    }
}

TEST_F(Menus, FunctionKeySlotsAndTheirLabels) {
    // A slot is the key's index plus 10 for Alt, 20 for Shift and 40 for Control, with left and
    // right keys treated alike. Key 2 with 0x18 (left Alt and Control) gives 2 + 10 + 40 = 52. Key
    // 9 with 0x3B, both Shifts, Control and both Alts, gives 9 + 70 = 79, the highest slot.
    struct {
        LONG key;
        UWORD qual;
        WORD slot;
    } const offsets[] = {{2, 0, 2}, {2, 0x01, 22}, {2, 0x02, 22}, {2, 0x10 | 0x08, 52}, {2, 0x20 | 0x08, 52},
                         {9, 0x3B, 79}, {0, 0x20, 10}};
    for (auto &o : offsets) EXPECT_EQ(ctm_FKeyOffset(o.key, o.qual), o.slot) << o.key << " " << o.qual;
    // The way back names the left-hand keys: 37 is key 7 plus 30, so Alt and Shift, 0x10 + 0x01.
    // Slot 79 adds Control, 0x08, for 0x19.
    EXPECT_EQ(ctm_GetFKeyOffsetQualifier(37), 0x11);
    EXPECT_EQ(ctm_GetFKeyOffsetQualifier(79), 0x19);
    EXPECT_EQ(ctm_GetFKeyOffsetQualifier(5), 0);

    // Labels count keys from 1: slot 23 is Shift with key index 3 and reads F4. The byte 0xAB is
    // the sign for Shift.
    struct {
        WORD slot;
        const char *label;
    } const labels[] = {{23, "\xAB F4"}, {52, "Alt Ctrl F3"}, {79, "Alt Ctrl \xAB F10"}, {0, "F1"}};
    for (auto &l : labels) {
        struct NewMenu nm = {};
        char buf[MNU_FKEY_LABEL];
        mnu_FormatFKey(&nm, buf, l.slot);
        EXPECT_STREQ(nm.nm_CommKey, l.label) << l.slot;
        EXPECT_TRUE(nm.nm_Flags & NM_COMMANDSTRING);
    }
    struct NewMenu nm = {};
    char buf[MNU_FKEY_LABEL];
    // Slot -1 means no key. The entry starts with a key string and both flags so that the test can
    // see the string and its flag removed while CHECKIT stays.
    nm.nm_Flags = NM_COMMANDSTRING | CHECKIT;
    nm.nm_CommKey = "x";
    mnu_FormatFKey(&nm, buf, -1);
    EXPECT_EQ(nm.nm_CommKey, nullptr);
    EXPECT_EQ(nm.nm_Flags, CHECKIT);
}

TEST_F(Menus, TheUserMenuShowsAtMost61ItemsBehindABar) {
    Build();
    // The list nodes point into these two vectors, which are sized once and not resized, so the
    // addresses hold while the list is used.
    std::vector<UserMenuEntry> entries(70);
    std::vector<struct Node> nodes(70);
    auto fill = [&](int n) {
        auto *list = &ad_->ad_Prefs.dp_MacroPrefs.pl_List;
        // Starting the list afresh just drops the old links. The nodes belong to the vector, so
        // nothing has to be freed.
        NewList(reinterpret_cast<struct List *>(list));
        for (int i = 0; i < n; i++) {
            entries[i] = {};
            std::snprintf(entries[i].ume_Name, sizeof entries[i].ume_Name, "macro %d", i);
            // Entry 0 gets the slot with the longest label, entry 1 has no key, and the modulo
            // keeps the others in the range 0 to 79.
            entries[i].ume_KeySlot = WORD(i == 0 ? 79 : i == 1 ? -1 : i % 80);
            nodes[i] = {};
            nodes[i].ln_Name = reinterpret_cast<char *>(&entries[i]);
            AddTail(reinterpret_cast<struct List *>(list), &nodes[i]);
        }
    };
    auto itemCount = [&] {
        int n = 0;
        for (struct MenuItem *mi = Item(N(8, 0)); mi; mi = mi->NextItem) n++;
        return n;
    };
    fill(0);
    // 0xFFE8 is menu 8 with NOITEM and NOSUB: the low five bits are 8 and the rest are ones. With
    // an empty list the menu keeps one item and gets no bar.
    mnu_SetFKeyItems(&wc_, ad_.get(), 0xFFE8);
    EXPECT_EQ(itemCount(), 1);
    fill(61);
    mnu_SetFKeyItems(&wc_, ad_.get(), 0xFFE8);
    // The first item, the bar and 61 entries make 63 items, numbered 0 to 62. An item number has
    // six bits and 63 means NOITEM, so no further item could be addressed.
    EXPECT_EQ(itemCount(), 2 + 61);
    EXPECT_EQ(Label(N(8, 62)), "macro 60");
    fill(70);
    mnu_SetFKeyItems(&wc_, ad_.get(), 0xFFE8);
    EXPECT_EQ(itemCount(), 2 + 61);
    EXPECT_EQ(Label(N(8, 2)), "macro 0");
    EXPECT_EQ(Key(N(8, 2)), "Alt Ctrl \xAB F10");   // the shell keeps its own copy of the label
    EXPECT_EQ(Key(N(8, 3)), "");
    EXPECT_EQ(Label(N(8, 62)), "macro 60");
    EXPECT_EQ(window_->MenuStrip, ad_->ad_MenuHandle->mh_Strip);   // attached again
    fill(1);
    mnu_SetFKeyItems(&wc_, ad_.get(), 0xFFE8);
    EXPECT_EQ(itemCount(), 3);
    // picking a user item queues 166 with its item number
    struct IntuiMessage im = {};
    im.Class = IDCMP_MENUPICK;
    im.Code = N(8, 2);
    ctm_DoEvent(&wc_, &im);
    Attention();
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].command, 166u);
    // The argument is the position in the menu, not in the list: item 2 is entry 0, after the
    // fixed item and the bar.
    EXPECT_EQ(seen_[0].a1, 2u);
    // another menu is only detached and attached again
    mnu_SetFKeyItems(&wc_, ad_.get(), N(1, NOITEM));
    EXPECT_EQ(itemCount(), 3);
    EXPECT_EQ(window_->MenuStrip, ad_->ad_MenuHandle->mh_Strip);
}

TEST_F(Menus, RelabellingKeepsADisabledUndoDisabledWithItsKey) {
    Build();
    // The item is ghosted first, since the relabelled item has to take over this state from the
    // one it replaces.
    OffMenu(window_.get(), N(1, 0));
    mnu_RelabelItem(&wc_, ad_.get(), reinterpret_cast<CONST_STRPTR>("Undo Typing"), reinterpret_cast<CONST_STRPTR>("Z"),
                    278, 1, 0, NOSUB);
    EXPECT_EQ(Label(N(1, 0)), "Undo Typing");
    EXPECT_FALSE(Enabled(N(1, 0)));
    EXPECT_TRUE(Item(N(1, 0))->Flags & COMMSEQ);
    EXPECT_EQ(Item(N(1, 0))->Command, 'Z');
    // The command travels in the item's user data. A new label without it would leave a pick with
    // no command to queue.
    EXPECT_EQ(ULONG(IPTR(GTMENUITEM_USERDATA(Item(N(1, 0))))), 278u);
    EXPECT_EQ(Label(N(1, 2)), "Cut");   // the item after it is still there
    // a sub-item keeps its check mark and exclusion
    mnu_RelabelItem(&wc_, ad_.get(), reinterpret_cast<CONST_STRPTR>("Danish!"), nullptr, 132, 7, 0, 2);
    EXPECT_EQ(Label(N(7, 0, 2)), "Danish!");
    EXPECT_TRUE(Item(N(7, 0, 2))->Flags & CHECKIT);
    EXPECT_EQ(ULONG(Item(N(7, 0, 2))->MutualExclude), ULONG(~(1UL << 2)));
    // a missing menu changes nothing and leaves the strip attached
    mnu_RelabelItem(&wc_, ad_.get(), reinterpret_cast<CONST_STRPTR>("x"), nullptr, 1, 20, 0, NOSUB);
    EXPECT_EQ(window_->MenuStrip, ad_->ad_MenuHandle->mh_Strip);
}

// Keys typed while the Undo label changes stay queued, in order; only a pick, which could name the replaced
// item, is dropped.
TEST_F(Menus, KeysTypedDuringARelabelStayQueued) {
    const struct TagItem tags[] = {{WA_Left, 40},         {WA_Top, 30},
                                   {WA_InnerWidth, 300},  {WA_InnerHeight, 100},
                                   {WA_IDCMP, IDCMP_RAWKEY | IDCMP_MENUPICK}, {WA_Activate, TRUE},
                                   {TAG_DONE, 0}};
    // Keys and picks have to arrive at a real UserPort here, so this test opens a window and
    // points wc_ at it in place of the zeroed one.
    struct Window *w = OpenWindowTagList(nullptr, tags);
    ASSERT_NE(w, nullptr);
    wc_.wc_Window = w;
    ad_->ad_MenuHandle = CreateMenuStrip(&wc_, table_->mt_Entries, nullptr);
    ASSERT_NE(ad_->ad_MenuHandle, nullptr);
    SetMenuStrip(w, ad_->ad_MenuHandle->mh_Strip);
    ASSERT_TRUE(rt_test::TypeText("ab"));
    ASSERT_TRUE(rt_test::PickMenu(w, 0, 1));
    ASSERT_TRUE(rt_test::TypeText("c"));
    // Waits until the input has been delivered. The messages are then already at the port when the
    // relabelling runs, which is the situation under test.
    rt_test::Settle();
    mnu_RelabelItem(&wc_, ad_.get(), reinterpret_cast<CONST_STRPTR>("Undo Typing"),
                    reinterpret_cast<CONST_STRPTR>("Z"), 278, 1, 0, NOSUB);
    std::string typed;
    bool picked = false;
    while (auto *im = reinterpret_cast<struct IntuiMessage *>(GetMsg(w->UserPort))) {
        picked |= im->Class == IDCMP_MENUPICK;
        char ch[4];
        // Only a raw key that maps to exactly one character is added, so keys without a character
        // leave the text unchanged. All messages are replied to, whatever their class.
        if (im->Class == IDCMP_RAWKEY && MapKeyMsg(im, reinterpret_cast<STRPTR>(ch), sizeof ch) == 1) typed += ch[0];
        ReplyMsg(&im->ExecMessage);
    }
    EXPECT_EQ(typed, "abc");
    EXPECT_FALSE(picked);
    // Item and Label look at window_, so the strip of the opened window is read directly.
    auto *undo = static_cast<struct IntuiText *>(ItemAddress(w->MenuStrip, N(1, 0))->ItemFill);
    EXPECT_STREQ(reinterpret_cast<const char *>(undo->IText), "Undo Typing");
    EXPECT_EQ(w->MenuStrip, ad_->ad_MenuHandle->mh_Strip);
    ClearMenuStrip(w);
    FreeMenuStrip(ad_->ad_MenuHandle);
    // The strip has to go before its window is closed. With the handle null and wc_ pointing at
    // window_ again, TearDown finds nothing of this window left to release.
    ad_->ad_MenuHandle = nullptr;
    CloseWindow(w);
    wc_.wc_Window = window_.get();
}

// A catalog translates the menu labels; the zoom and angle labels and the shortcut keys stay as they are.
class TranslatedMenus : public Menus {
protected:
    // Builds the catalog with the real tool before the test opens it. The file must lie in the
    // Catalogs directory under the language name that the test passes to loc_OpenCatalogs.
    void PrepareSysroot() override {
        namespace fs = std::filesystem;
        const std::string src = Root() + "/menus.txt";
        std::ofstream(src, std::ios::binary) << "779: Projekt\n663: Oeffnen\n285: Dokument\n1221: Massstab\n"
                                                "853: Drehen\n";
        const std::string dir = ProgDir() + "/Catalogs/deutsch";
        fs::create_directories(dir);
        std::vector<std::string> args = {MKCATALOG, "-l", "deutsch", "-v", "1", "-n", "Scribora.catalog", src,
                                         dir + "/Scribora.catalog"};
        // The argument array holds pointers into the strings of args and ends with a null, as
        // posix_spawn requires. Changing args after this loop could leave the pointers dangling.
        std::vector<char *> argv;
        for (std::string &a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid;
        ASSERT_EQ(posix_spawn(&pid, MKCATALOG, nullptr, nullptr, argv.data(), environ), 0);
        int st = 0;
        // The tool runs as a separate process, so its end is awaited before the catalog is used.
        // The exit status has meaning only if the process ended by itself, hence the WIFEXITED
        // test first.
        waitpid(pid, &st, 0);
        ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    }
};

TEST_F(TranslatedMenus, TheCatalogsLabelsReachTheStrip) {
    loc_OpenCatalogs(shared_.get(), reinterpret_cast<CONST_STRPTR>("deutsch"));
    // SetUp filled the table with the built-in texts. Labels are taken over when the table is
    // filled, so it is filled again after the catalog is opened and before the strip is built.
    mnu_FillMenuTable(shared_.get(), table_.get());
    Build();
    EXPECT_STREQ(reinterpret_cast<const char *>(window_->MenuStrip->MenuName), "Projekt");
    const std::pair<UWORD, const char *> labels[] = {
        {N(0, 1), "Oeffnen"}, {N(0, 0, 0), "Dokument"}, {N(2, 0), "Massstab"}, {N(5, 2), "Drehen"},
        {N(0, 2), "Save"},                                   // not in the catalog: the built-in text
        {N(2, 0, 2), "25 %"}, {N(2, 0, 8), "400 %"}, {N(5, 2, 3), "45\xB0"}, {N(5, 3, 5), "-5\xB0"}};
    for (auto [n, text] : labels) EXPECT_EQ(Label(n), text) << std::hex << n;
    // The keys do not follow the translated words: "Dokument" is still reached with N.
    for (auto [n, key] : {std::pair<UWORD, char>{N(0, 1), 'O'}, {N(0, 0, 0), 'N'}, {N(1, 8), '@'}})
        EXPECT_EQ(Item(n)->Command, key) << std::hex << n;
}

} // namespace
