// The User Menu page: items added, edited, moved and removed through scripted input, the function-key table
// kept in step, the messages of refused entries, pending edits, Select..., and the User menu rebuilt by OK.
#include "dlg_fixture.h"

#include "app/dispatch.h"
#include "app/fkeys.h"
#include "app/menus.h"
#include "fileio/filereq.h"
#include "prefs/cmdchooser.h"
#include "prefs/usermenupage.h"

#include "plat/intuition.h"

#include <filesystem>

using namespace pfd_test;

namespace {

// ids: 3 items, 4 New/Remove/Accept/Undo, 5 keys, 6 position, 7 name, 8 type, 9 path, 10 Select...
const char *kUse = "  press 2 3\n";
const char *kAccept = "  press 4 2\n";

std::string errorAnswer() { return "answer message \"\"\n  dump\n  button 0\n"; }

struct Node *g_refuse(ULONG) { return nullptr; }

class UserMenu : public DialogFixture {
protected:
    void PrepareSysroot() override {
        const std::string link = ProgDir() + "/Libs/sbmacro.library";
        std::filesystem::remove(link);
        std::filesystem::create_symlink(std::string(SB_PROGDIR) + "/Libs/macronames.library", link);
    }
    void SetUp() override {
        DialogFixture::SetUp();
        std::strcpy(app_.sa_LibsPath, "PROGDIR:Libs/");
    }
    void TearDown() override {
        ump_SetNodeSeam(nullptr);
        freq_FreeAslRequest(&wc_);
        if (handle_) FreeMenuStrip(handle_);
        ad_->ad_MenuHandle = nullptr;
        DialogFixture::TearDown();
    }
    WORD RunPage(const std::string &steps, const std::string &more = "") {
        Script("answer modal \"\"\n" + steps + more);
        return pfd_DoPrefs(&wc_, CMD_USERMENUPREFS, 0);
    }
    struct List *List() { return reinterpret_cast<struct List *>(&ad_->ad_Prefs.dp_MacroPrefs.pl_List); }
    struct Node *Add(const char *name, UBYTE type = UMT_AREXX, const char *data = "S:x.rexx", WORD fkey = -1) {
        struct Node *n = AllocNode(sizeof(struct UserMenuItem));
        auto *it = Item(n);
        it->umi_Type = type;
        it->umi_Command = -1;
        it->umi_FKey = fkey;
        std::strcpy(reinterpret_cast<char *>(it->umi_Data), data);
        std::strcpy(it->umi_Name, name);
        AddTail(List(), n);
        ad_->ad_Prefs.dp_MacroPrefs.pl_Count++;
        if (fkey >= 0) ad_->ad_FKeyTable[fkey + 1] = 1;
        return n;
    }
    static struct UserMenuItem *Item(struct Node *n) { return reinterpret_cast<struct UserMenuItem *>(n->ln_Name); }
    std::vector<struct Node *> Nodes() {
        std::vector<struct Node *> out;
        for (struct Node *n = List()->lh_Head; n->ln_Succ; n = n->ln_Succ) out.push_back(n);
        return out;
    }
    std::string Names() {
        std::string out;
        for (struct Node *n : Nodes()) out += std::string(out.empty() ? "" : ",") + Item(n)->umi_Name;
        return out;
    }
    WORD Count() { return WORD(ad_->ad_Prefs.dp_MacroPrefs.pl_Count); }
    // The lines of the message requester the last dump showed.
    std::string Message() {
        std::string out;
        for (const std::string &l : DumpLines())
            if (l.find(" display ") != std::string::npos || l.find("text ") != std::string::npos) out += l + "\n";
        return out;
    }
    struct MenuHandle *handle_ = nullptr;
};

// Accepting another key frees the old slot and takes the new one; the keys of other items and of styles are
// never offered, the item's own always is; Remove frees the slot.
TEST_F(UserMenu, TheKeyTableFollowsAcceptAndRemove) {
    Add("Letter", UMT_AREXX, "S:letter.rexx", 0);   // F1: slot 1
    Add("Memo", UMT_AREXX, "S:memo.rexx", 4);       // F5: slot 5
    ad_->ad_FKeyTable[3] = 3;                        // F3 is a style's
    // offered: None, F1 (its own), F2, F4, F6, ... : 81 - 2 entries; F6 is row 4
    EXPECT_EQ(RunPage("  click 3 0\n  expect 5 rows 79\n  expect 5 value 1\n  click 5 4\n" + std::string(kAccept) +
                      kUse),
              3);
    const std::vector<struct Node *> nodes = Nodes();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(Item(nodes[0])->umi_FKey, 5);
    const UBYTE *t = ad_->ad_FKeyTable;
    EXPECT_EQ(t[1], 0);
    EXPECT_EQ(t[3], 3);
    EXPECT_EQ(t[5], 1);
    EXPECT_EQ(t[6], 1);
    EXPECT_EQ(Parts(), std::vector<WORD>{PP_MACROS});
    // Memo, F5: its own key and F1 (free again) are offered; F6 is Letter's now
    EXPECT_EQ(RunPage("  click 3 1\n  expect 5 rows 79\n  expect 5 value 4\n  press 4 1\n  expect 3 rows 1\n" +
                      std::string(kUse)),
              3);
    EXPECT_EQ(Names(), "Letter");
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(t[5], 0);
    EXPECT_EQ(t[6], 1);
    EXPECT_EQ(t[3], 3);
}

// The entered position moves the payloads around the nodes: nodes keep their places in the list.
TEST_F(UserMenu, ThePositionMovesThePayload) {
    struct Case {
        int row;
        const char *position, *names;
    } cases[] = {
        {3, "1", "D,A,B,C,E"},   // up to the top
        {1, "4", "A,C,D,B,E"},   // down
        {3, "9", "A,B,C,E,D"},   // past the end: last
        {0, "1", "A,B,C,D,E"},   // where it is
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        prf_FreePrefList(&ad_->ad_Prefs.dp_MacroPrefs);
        for (const char *n : {"A", "B", "C", "D", "E"}) Add(n);
        const std::vector<struct Node *> before = Nodes();
        EXPECT_EQ(RunPage("  click 3 " + std::to_string(c.row) + "\n  set 6 \"" + c.position + "\"\n  return\n" +
                          kAccept + kUse),
                  3);
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(Nodes(), before);
        EXPECT_EQ(Count(), 5);
    }
}

// Refused entries: the message, the field active again, nothing stored.
TEST_F(UserMenu, RefusedEntriesStoreNothing) {
    Add("Letter");
    struct Case {
        const char *steps;
        const char *text;
        int focus;
    } cases[] = {
        {"  click 3 0\n  set 7 \"\"\n  choose 8 1\n", "You must enter something.", 7},
        {"  click 3 0\n  set 9 \"\"\n  choose 8 1\n", "You must enter something.", 9},
        {"  click 3 0\n  set 6 \"0\"\n  choose 8 1\n", "Amount is too small.", 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.steps);
        Debug().Clear();
        EXPECT_EQ(RunPage(std::string(c.steps) + kAccept + "  expect " + std::to_string(c.focus) + " focus\n" +
                              "  press cancel\n",
                          errorAnswer()),
                  -1);
        const std::string shown = Message();
        EXPECT_NE(shown.find(c.text), std::string::npos) << shown;
        EXPECT_EQ(Names(), "Letter");
        EXPECT_EQ(Item(Nodes()[0])->umi_Type, UMT_AREXX);
    }
    // Return in an empty field: the message and the field stays; no change is offered
    EXPECT_EQ(RunPage("  click 3 0\n  set 7 \"\"\n  return\n  expect 7 focus\n  expect 4 labels \"New\" \"Remove\" "
                      "\"Accept\" \"Undo\"\n  dump\n  press cancel\n",
                      errorAnswer()),
              -1);
    EXPECT_NE(DumpOf(4).find("-\"Accept\""), std::string::npos) << DumpOf(4);
    // no memory for a new item: "Could not add item.", the list unchanged
    ump_SetNodeSeam(g_refuse);
    Debug().Clear();
    EXPECT_EQ(RunPage("  press 4 0\n  set 7 \"Memo\"\n  set 9 \"S:memo\"\n  choose 8 1\n" + std::string(kAccept) +
                          "  expect 7 focus\n  press cancel\n",
                      errorAnswer()),
              -1);
    EXPECT_NE(Message().find("Could not add item."), std::string::npos) << Message();
    EXPECT_EQ(Names(), "Letter");
    EXPECT_EQ(Count(), 1);
}

// Return walks name, path, position, name; each entered field offers Accept and Undo.
TEST_F(UserMenu, ReturnWalksTheFields) {
    Add("Letter");
    EXPECT_EQ(RunPage("  click 3 0\n  expect 7 focus\n  expect 4 labels \"New\" \"Remove\" \"Accept\" \"Undo\"\n"
                      "  set 7 \"Letters\"\n  return\n  expect 9 focus\n  return\n  expect 6 focus\n  return\n"
                      "  expect 7 focus\n  expect open\n  dump\n  press 4 3\n  expect 7 text \"Letter\"\n" +
                      std::string(kUse)),
              3);
    EXPECT_NE(DumpOf(4).find(" \"Accept\" \"Undo\""), std::string::npos) << DumpOf(4);
    EXPECT_EQ(Names(), "Letter");   // Undo put it back
}

// Selecting another row or leaving the page stores pending edits; a refusal keeps the selection and the page.
TEST_F(UserMenu, PendingEditsAreAcceptedFirst) {
    Add("A");
    Add("B");
    EXPECT_EQ(RunPage("  click 3 0\n  set 7 \"Alpha\"\n  return\n  click 3 1\n  expect 7 text \"B\"\n"
                      "  set 7 \"Beta\"\n  return\n" + std::string(kUse)),
              3);
    EXPECT_EQ(Names(), "Alpha,Beta");
    // a new item entered and not accepted is stored by the next selection too
    EXPECT_EQ(RunPage("  press 4 0\n  set 7 \"Gamma\"\n  set 9 \"S:g\"\n  return\n  click 3 0\n  expect 7 text \"Alpha\"\n" +
                      std::string(kUse)),
              3);
    EXPECT_EQ(Names(), "Alpha,Beta,Gamma");
    EXPECT_EQ(Count(), 3);
    // an item moved by the pending edit: the row clicked still names the item clicked
    EXPECT_EQ(RunPage("  click 3 2\n  set 6 \"1\"\n  return\n  click 3 0\n  expect 7 text \"Alpha\"\n  expect 3 value 1\n" +
                      std::string(kUse)),
              3);
    EXPECT_EQ(Names(), "Gamma,Alpha,Beta");
    prf_FreePrefList(&ad_->ad_Prefs.dp_MacroPrefs);
    Add("Alpha");
    Add("Beta");
    Add("Gamma");
    // an empty name refuses: the selection stays, Use keeps the page, Cancel ends it
    EXPECT_EQ(RunPage("  click 3 1\n  set 7 \"\"\n  choose 8 3\n  click 3 2\n  expect 3 value 1\n" + std::string(kUse) +
                          "  expect open\n  press cancel\n",
                      errorAnswer() + errorAnswer()),
              -1);
    EXPECT_EQ(Names(), "Alpha,Beta,Gamma");
}

// A new item: its node is appended on the first Accept with the blank item's command; kind 4 needs no path
// and takes the document's character settings.
TEST_F(UserMenu, NewItemsAndCharacterSettings) {
    // Type Specs opens on the document's default format, in record mode: the size typed is the item's (the
    // default font's path is the empty one of the font check)
    prf_defTypePrefs(&ad_->ad_Prefs.dp_TypePrefs);
    EXPECT_EQ(RunPage("  press 4 0\n  expect 6 text \"1\"\n  set 7 \"Big\"\n  choose 8 4\n  press 10 0\n" +
                          std::string(kAccept) + "  expect 3 rows 1\n" + kUse,
                      "answer modal \"Type Specs\"\n  expect 3 hidden\n  set 7.0 \"24\"\n  ok\nend\n"),
              3);
    struct TypePrefs want = ad_->ad_Prefs.dp_TypePrefs;
    want.tp_Size = 24;
    std::memset(want.tp_Font.fn_Path, 0, sizeof want.tp_Font.fn_Path);
    ASSERT_EQ(Count(), 1);
    struct UserMenuItem *it = Item(Nodes()[0]);
    EXPECT_EQ(it->umi_Type, UMT_TYPESPECS);
    EXPECT_EQ(it->umi_Flags, UMF_TYPEPREFS);
    EXPECT_EQ(it->umi_Command, -1);
    EXPECT_EQ(it->umi_FKey, -1);
    EXPECT_STREQ(it->umi_Name, "Big");
    EXPECT_EQ(std::memcmp(it->umi_Data, &want, sizeof(struct TypePrefs)), 0);
    // the same item made a script: the data is a path again, the flag goes
    EXPECT_EQ(RunPage("  click 3 0\n  choose 8 0\n  set 9 \"S:big.rexx\"\n  return\n" + std::string(kAccept) + kUse), 3);
    it = Item(Nodes()[0]);
    EXPECT_EQ(it->umi_Type, UMT_AREXX);
    EXPECT_EQ(it->umi_Flags, 0);
    EXPECT_STREQ(reinterpret_cast<const char *>(it->umi_Data), "S:big.rexx");
}

#define CMD(n) reinterpret_cast<APTR>(IPTR(n))
const struct NewMenu kStrip[] = {
    {NM_TITLE, "Project", nullptr, 0, 0, nullptr},
    {NM_ITEM, "New", nullptr, 0, 0, CMD(1)},
    {NM_ITEM, "Open", nullptr, 0, 0, CMD(2)},
    {NM_END, nullptr, nullptr, 0, 0, nullptr},
};

// Select... for a menu command: the chooser over the window's strip; the command and its name are stored.
// For a macro command the library's names; for a script the file requester's path, refused when the field
// cannot hold it whole.
TEST_F(UserMenu, SelectFillsThePath) {
    handle_ = CreateMenuStrip(nullptr, kStrip, nullptr);
    ASSERT_NE(handle_, nullptr);
    ad_->ad_MenuHandle = handle_;
    EXPECT_EQ(RunPage("  press 4 0\n  set 7 \"Open it\"\n  press 10 0\n  expect 9 text \"" +
                          std::string(reinterpret_cast<const char *>(CommandNames[2])) + "\"\n  expect 6 focus\n" +
                          kAccept + kUse,
                      "answer list \"Select Menu Command\"\n  row 1\n"),
              3);
    ASSERT_EQ(Count(), 1);
    struct UserMenuItem *it = Item(Nodes()[0]);
    EXPECT_EQ(it->umi_Type, UMT_MENU);
    EXPECT_EQ(it->umi_Command, 2);
    EXPECT_STREQ(reinterpret_cast<const char *>(it->umi_Data), reinterpret_cast<const char *>(CommandNames[2]));

    // a macro command: the path field is the current name, preselected ignoring case
    EXPECT_EQ(RunPage("  click 3 0\n  choose 8 3\n  set 9 \"italic\"\n  press 10 0\n  expect 9 text \"ITALIC\"\n" +
                          std::string(kAccept) + kUse,
                      "answer list \"Select String Command\"\n  expect 4 value 4\n  press ok\n"),
              3);
    it = Item(Nodes()[0]);
    EXPECT_EQ(it->umi_Type, UMT_COMMAND);
    EXPECT_STREQ(reinterpret_cast<const char *>(it->umi_Data), "ITALIC");

    const std::string longPath = "RAM:" + std::string(130, 'x') + ".rexx";
    EXPECT_EQ(RunPage(std::string("  click 3 0\n  choose 8 0\n  press 10 0\n  expect 9 text \"ITALIC\"\n  press 10 0\n") +
                          "  expect 9 text \"RAM Disk:short.rexx\"\n" + kAccept + kUse,
                      "answer file \"\"\n  file \"" + longPath + "\"\nanswer file \"\"\n  file \"RAM:short.rexx\"\n"),
              3);
    it = Item(Nodes()[0]);
    EXPECT_EQ(it->umi_Type, UMT_AREXX);
    EXPECT_STREQ(reinterpret_cast<const char *>(it->umi_Data), "RAM Disk:short.rexx");
}

// OK reports the list's part, whose update puts the items into the User menu with their keys.
TEST_F(UserMenu, OkRebuildsTheUserMenu) {
    struct Window window = {};
    wc_.wc_Window = &window;
    auto table = std::make_unique<MenuTableBuf>();
    mnu_FillMenuTable(shared_.get(), table.get());
    handle_ = CreateMenuStrip(&wc_, table->mt_Entries, nullptr);
    ASSERT_NE(handle_, nullptr);
    ad_->ad_MenuHandle = handle_;
    SetMenuStrip(&window, handle_->mh_Strip);
    EXPECT_EQ(RunPage("  press 4 0\n  set 7 \"Letterhead\"\n  set 9 \"S:letter.rexx\"\n  choose 8 0\n  click 5 2\n" +
                      std::string(kAccept) + kUse),
              3);
    struct MenuItem *mi = ItemAddress(window.MenuStrip, FULLMENUNUM(8, 2, NOSUB));
    ASSERT_NE(mi, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char *>(static_cast<struct IntuiText *>(mi->ItemFill)->IText), "Letterhead");
    EXPECT_EQ(ULONG(IPTR(GTMENUITEM_USERDATA(mi))), ULONG(CMD_USERMENUITEM));
    auto *key = static_cast<struct IntuiText *>(mi->ItemFill)->NextText;   // the key's label beside it
    ASSERT_NE(key, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char *>(key->IText), "F2");
    EXPECT_EQ(ad_->ad_FKeyTable[2], 1);
    ClearMenuStrip(&window);
    wc_.wc_Window = nullptr;
}

} // namespace
