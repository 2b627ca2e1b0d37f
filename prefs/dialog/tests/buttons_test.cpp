// The Buttons page: drags between its panels, kind changes by node size, the field and Select..., Cancel;
// the icon cells' pixels and the pens.
#include "dlg_fixture.h"

#include "app/dispatch.h"
#include "app/menus.h"
#include "fileio/filereq.h"
#include "prefs/buttonspage.h"

#include "plat/graphics.h"
#include "plat/intuition.h"

#include <filesystem>

using namespace pfd_test;

namespace {

// Object ids (slot + 2)
const int kCount = 180;   // more icons than the default-command table

struct Button {
    LONG icon, flags;
    UBYTE kind;
    UWORD command;
    std::string data;
    ULONG size;
};

class Buttons : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        pixels_.assign(size_t(kCount) * 8, 0);
        for (int i = 0; i < kCount; i++) pixels_[size_t(i) * 8 + 3] = 0xFF00;   // a bar on row 3
        palette_ = {0x80000001u};
        struct IconImageSet &im = shared_->as_ButtonImages;
        im.ImgWords = 1, im.ImgWidth = 16, im.ImgHeight = 8, im.ImgPlanes = 1, im.ImgCount = kCount;
        im.ImgPixels = pixels_.data();
        im.ImgPalette = palette_.data();
        SetUp0();
    }
    // strip 1: three menu buttons with icons 0..2 (icon 1 with extra space) and a script; strip 2: one
    void SetUp0() {
        Strip(0, {{0, 0, UA_MENU, CMD_NEW, "", 16}, {1, 1, UA_MENU, CMD_OPEN, "", 16}, {2, 0, UA_MENU, CMD_SAVE, "", 16},
                  {3, 0, UA_AREXXSCRIPT, 0, "Home:a.rexx", 232}});
        Strip(1, {{9, 0, UA_MENU, CMD_PRINT, "", 16}});
    }
    void TearDown() override {
        bsp_SetNodeSeam(nullptr);
        freq_FreeAslRequest(&wc_);   // the window's file request, made by Select...
        std::memset(&shared_->as_ButtonImages, 0, sizeof shared_->as_ButtonImages);
        DialogFixture::TearDown();
    }

    struct ButtonStrip *StripAt(int index) {
        struct MinNode *n = ad_->ad_Prefs.dp_ButtonStrips.pl_List.mlh_Head;
        for (int i = 0; i < index; i++) n = n->mln_Succ;
        return reinterpret_cast<struct ButtonStrip *>(reinterpret_cast<struct Node *>(n)->ln_Name);
    }
    void Strip(int index, const std::vector<Button> &buttons) {
        struct ButtonStrip *s = StripAt(index);
        while (struct Node *n = RemHead(reinterpret_cast<struct List *>(&s->bs_Buttons.pl_List))) FreeNode(n);
        s->bs_Buttons.pl_Count = 0;
        for (const Button &b : buttons) {
            struct Node *n = AllocNode(b.size);
            auto *p = reinterpret_cast<struct StripButton *>(n->ln_Name);
            p->sb_Icon = b.icon;
            p->sb_Flags = b.flags;
            p->sb_Action.ua_Kind = b.kind;
            p->sb_Action.ua_Command = b.command;
            if (b.size > 16) std::strcpy(reinterpret_cast<char *>(p->sb_Action.ua_Data), b.data.c_str());
            AddTail(reinterpret_cast<struct List *>(&s->bs_Buttons.pl_List), n);
            s->bs_Buttons.pl_Count++;
        }
    }
    std::vector<Button> Read(int index) {
        std::vector<Button> out;
        struct ButtonStrip *s = StripAt(index);
        size_t nodes = 0;
        for (struct MinNode *m = s->bs_Buttons.pl_List.mlh_Head; m->mln_Succ; m = m->mln_Succ, nodes++) {
            auto *n = reinterpret_cast<struct Node *>(m);
            auto *p = reinterpret_cast<const struct StripButton *>(n->ln_Name);
            const ULONG size = SHELLNODE_PAYLOAD_SIZE(n);
            out.push_back({p->sb_Icon, p->sb_Flags, p->sb_Action.ua_Kind, p->sb_Action.ua_Command,
                           size > 16 ? reinterpret_cast<const char *>(p->sb_Action.ua_Data) : "", size});
        }
        EXPECT_EQ(s->bs_Buttons.pl_Count, nodes) << "the count is the number of nodes";
        return out;
    }
    std::vector<LONG> Icons(int index) {
        std::vector<LONG> out;
        for (const Button &b : Read(index)) out.push_back(b.icon);
        return out;
    }
    // Every byte of every button of every strip, with its node size.
    std::string Bytes() {
        std::string out;
        for (struct MinNode *s = ad_->ad_Prefs.dp_ButtonStrips.pl_List.mlh_Head; s->mln_Succ; s = s->mln_Succ) {
            auto *strip = reinterpret_cast<struct ButtonStrip *>(reinterpret_cast<struct Node *>(s)->ln_Name);
            out += std::string(reinterpret_cast<const char *>(strip), offsetof(struct ButtonStrip, bs_Buttons)) + "|";
            for (struct MinNode *m = strip->bs_Buttons.pl_List.mlh_Head; m->mln_Succ; m = m->mln_Succ) {
                auto *n = reinterpret_cast<struct Node *>(m);
                out += std::to_string(SHELLNODE_PAYLOAD_SIZE(n)) + ":" +
                       std::string(n->ln_Name, SHELLNODE_PAYLOAD_SIZE(n)) + ";";
            }
        }
        return out;
    }
    WORD RunPage(const std::string &steps, const std::string &after = "") {
        Script("answer modal \"View Preferences\"\n" + steps + after);
        return pfd_DoPrefs(&wc_, CMD_BUTTONSTRIPPREFS, 0);
    }
    static std::string Name(WORD command) { return str(CommandNames[command]); }

    std::vector<UWORD> pixels_;
    std::vector<ULONG> palette_;
};

const char *kOk = "  press 2 3\n";   // Use

// Dropping an icon adds a 16-byte menu button with the icon's default command before the row it lands on,
// past the last row at the end, outside the strip nothing; it becomes the selection.
TEST_F(Buttons, IconDrops) {
    struct Case {
        const char *steps;
        std::vector<LONG> icons;
        WORD command;   // of the new button
        int at;
    };
    const Case cases[] = {
        {"  panel 5 drag 8 to 3 1\n  expect 6 value 2\n  expect 6 enabled\n", {0, 8, 1, 2, 3}, CMD_BULLET, 1},
        {"  panel 5 drag 15 to 3 6\n", {0, 1, 2, 3, 15}, CMD_ZOOMNORMAL, 4},
        {"  panel 5 drag 12 to 3 0\n  expect 7 text \"\"\n", {12, 0, 1, 2, 3}, 0, 0},
        {"  panel 5 drag 178 to 3 4\n", {0, 1, 2, 3, 178}, 0, 4},   // past the table: no command
        {"  panel 5 drag 4 to 3 out\n  expect 11 disabled\n", {0, 1, 2, 3}, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.steps);
        SetUp0();
        EXPECT_EQ(RunPage(c.steps + std::string(kOk)), 3);
        EXPECT_EQ(Icons(0), c.icons);
        if (c.at < 0) continue;
        const Button b = Read(0)[size_t(c.at)];
        EXPECT_EQ(b.size, 16u);
        EXPECT_EQ(b.kind, UA_MENU);
        EXPECT_EQ(b.command, UWORD(c.command));
        EXPECT_EQ(b.flags, 0);
    }
    // a selected new button shows its command's name in the field
    SetUp0();
    EXPECT_EQ(RunPage("  panel 5 drag 8 to 3 0\n  expect 7 text \"" + Name(CMD_BULLET) + "\"\n" + kOk), 3);
}

// Within the strip: down lands before the row dropped on (one row up), up takes that row; out deletes at
// once; a release on the pressed row selects it.
TEST_F(Buttons, StripDrags) {
    struct Case {
        std::string steps;
        std::vector<LONG> icons;
    };
    const std::string open = Name(CMD_OPEN);
    const Case cases[] = {
        {"  panel 3 drag 0 to 3 3\n  expect 3 value 2\n  expect 6 enabled\n", {1, 2, 0, 3}},
        {"  panel 3 drag 3 to 3 0\n  expect 3 value 0\n  expect 6 value 0\n", {3, 0, 1, 2}},
        {"  panel 3 drag 1 to 3 out\n  expect 11 disabled\n  expect 3 rows 3\n", {0, 2, 3}},
        {"  panel 3 drag 1 to 3 1\n  expect 6 enabled\n  expect 10 value 1\n  expect 7 text \"" + open + "\"\n",
         {0, 1, 2, 3}},
        {"  panel 3 drag 3 to 3 3\n  expect 6 value 0\n  expect 7 text \"Home:a.rexx\"\n", {0, 1, 2, 3}},
        {"  panel 3 drag 0 to 3 6\n", {0, 1, 2, 3}},   // a free place of the panel: no row, nothing moves
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.steps);
        SetUp0();
        EXPECT_EQ(RunPage(c.steps + std::string(kOk)), 3);
        EXPECT_EQ(Icons(0), c.icons);
    }
}

// A menu button changed to each other kind gets a 232-byte node with its icon and extra space, command 0;
// back to Menu a 16-byte node. Type Specs takes the document's default character settings.
TEST_F(Buttons, KindChangesBySize) {
    for (UBYTE kind : {UA_AREXXSCRIPT, UA_TEXTCLIP, UA_AREXXCMD, UA_TYPESPECS}) {
        SCOPED_TRACE(int(kind));
        SetUp0();
        const std::string to = "  choose 6 " + std::to_string(kind) + "\n";
        EXPECT_EQ(RunPage("  panel 3 drag 1 to 3 1\n" + to + "  expect 7 text \"\"\n" + kOk), 3);
        Button b = Read(0)[1];
        EXPECT_EQ(b.size, 232u);
        EXPECT_EQ(b.kind, kind);
        EXPECT_EQ(b.icon, 1);
        EXPECT_EQ(b.flags, 1);
        EXPECT_EQ(b.command, 0);
        auto *p = reinterpret_cast<const struct StripButton *>(
            reinterpret_cast<struct Node *>(StripAt(0)->bs_Buttons.pl_List.mlh_Head->mln_Succ)->ln_Name);
        if (kind == UA_TYPESPECS) {
            EXPECT_EQ(std::memcmp(p->sb_Action.ua_Data, &ad_->ad_Prefs.dp_TypePrefs, sizeof(struct TypePrefs)), 0);
            EXPECT_EQ(p->sb_Action.ua_Flags, 1);
        } else {
            EXPECT_EQ(p->sb_Action.ua_Flags, 0);
        }
        EXPECT_EQ(RunPage("  panel 3 drag 1 to 3 1\n  choose 6 2\n" + std::string(kOk)), 3);
        b = Read(0)[1];
        EXPECT_EQ(b.size, 16u);
        EXPECT_EQ(b.kind, UA_MENU);
        EXPECT_EQ(b.icon, 1);
        EXPECT_EQ(b.flags, 1);
        EXPECT_EQ(b.command, 0);
    }
    // between two 232-byte kinds the node stays and its data is emptied
    SetUp0();
    const struct Node *before = reinterpret_cast<struct Node *>(StripAt(0)->bs_Buttons.pl_List.mlh_TailPred);
    EXPECT_EQ(RunPage("  panel 3 drag 3 to 3 3\n  choose 6 3\n" + std::string(kOk)), 3);
    EXPECT_EQ(reinterpret_cast<struct Node *>(StripAt(0)->bs_Buttons.pl_List.mlh_TailPred), before);
    EXPECT_EQ(Read(0)[3].kind, UA_AREXXCMD);
    EXPECT_EQ(Read(0)[3].data, "");
}

// No memory for the replacement node: the kind stays, and the message comes at the next attention event.
TEST_F(Buttons, FailedReplacementKeepsTheKind) {
    bsp_SetNodeSeam([](ULONG) -> struct Node * { return nullptr; });
    const std::string message = "answer easy \"Not enough memory!\"\n  button 0\n";
    EXPECT_EQ(RunPage("  panel 3 drag 0 to 3 0\n  choose 6 0\n  expect 6 value 2\n" + std::string(kOk), message), 3);
    EXPECT_EQ(Read(0)[0].kind, UA_MENU);
    EXPECT_EQ(Read(0)[0].size, 16u);
    EXPECT_EQ(Calls().Count("ctm_NotEnufMemMsg"), 1u);
    // a new button from an icon fails the same way
    EXPECT_EQ(RunPage("  panel 5 drag 7 to 3 0\n" + std::string(kOk), message), 3);
    EXPECT_EQ(Icons(0), (std::vector<LONG>{0, 1, 2, 3}));
    EXPECT_EQ(Calls().Count("ctm_NotEnufMemMsg"), 2u);
}

// Return in the field stores the text only for a Command button; the field stays active.
TEST_F(Buttons, ReturnInTheField) {
    EXPECT_EQ(RunPage("  panel 3 drag 3 to 3 3\n  set 7 \"Home:b.rexx\"\n  return\n  expect 7 focus\n" + std::string(kOk)), 3);
    EXPECT_EQ(Read(0)[3].data, "Home:a.rexx");
    EXPECT_EQ(RunPage("  panel 3 drag 3 to 3 3\n  choose 6 3\n  set 7 \"Beep\"\n  return\n" + std::string(kOk)), 3);
    EXPECT_EQ(Read(0)[3].data, "Beep");
}

// Another strip clears the selection, shows its buttons and disables the editing group.
TEST_F(Buttons, AnotherStrip) {
    EXPECT_EQ(RunPage("  panel 3 drag 1 to 3 1\n  expect 6 enabled\n  choose 4 1\n  expect 6 disabled\n  expect 11 disabled\n"
                      "  expect 7 text \"\"\n  expect 3 rows 1\n  panel 5 drag 5 to 3 0\n" + std::string(kOk)), 3);
    EXPECT_EQ(Icons(1), (std::vector<LONG>{5, 9}));
    EXPECT_EQ(Icons(0), (std::vector<LONG>{0, 1, 2, 3}));
}

// Select... for a script or a clip: the chosen path is stored and shown; one longer than a button holds is
// refused with a beep, nothing stored. The choosers of kinds 2 and 3 get the current command and name.
TEST_F(Buttons, SelectChoosesAFile) {
    std::filesystem::create_directories(HomeDir() + "/macros");
    EXPECT_EQ(RunPage("  panel 3 drag 3 to 3 3\n  press 8 0\n  expect 7 text \"Home:macros/go.rexx\"\n" + std::string(kOk),
                      "answer file \"\"\n  file \"Home:macros/go.rexx\"\nend\n"), 3);
    EXPECT_EQ(Read(0)[3].data, "Home:macros/go.rexx");
    std::string deep = "Home:";
    std::string host = HomeDir();
    for (int i = 0; i < 6; i++) {   // a drawer of at most 127 characters, the requester's own limit
        deep += std::string(18, char('a' + i)) + "/";
        host += "/" + std::string(18, char('a' + i));
    }
    std::filesystem::create_directories(host);
    const std::string file = deep + std::string(50, 'f') + ".clip";
    ASSERT_GT(file.size(), size_t(BSP_DATAMAX));
    EXPECT_EQ(RunPage("  panel 3 drag 3 to 3 3\n  choose 6 1\n  press 8 0\n  expect beeps 1\n  expect 7 text \"\"\n"
                      "  expect 7 focus\n" + std::string(kOk),
                      "answer file \"\"\n  file \"" + file + "\"\nend\n"), 3);
    EXPECT_EQ(Read(0)[3].kind, UA_TEXTCLIP);
    EXPECT_EQ(Read(0)[3].data, "");
    // Type Specs: the requester opens on the button's format; cancelled, the settings stay
    EXPECT_EQ(RunPage("  panel 3 drag 0 to 3 0\n  choose 6 4\n  press 8 0\n" + std::string(kOk),
                      "answer modal \"Type Specs\"\n  cancel\nend\n"), 3);
}

// Select... for a Menu button and a Command button: the nested chooser's answer is stored and shown; a
// cancelled chooser changes nothing and the field is active again.
class ButtonsChoosers : public Buttons {
protected:
    void PrepareSysroot() override {
        const std::string link = ProgDir() + "/Libs/sbmacro.library";
        std::filesystem::remove(link);
        std::filesystem::create_symlink(std::string(SB_PROGDIR) + "/Libs/macronames.library", link);
    }
    void SetUp() override {
        Buttons::SetUp();
        std::strcpy(app_.sa_LibsPath, "PROGDIR:Libs/");
    }
    void TearDown() override {
        if (ad_->ad_MenuHandle) FreeMenuStrip(ad_->ad_MenuHandle);
        ad_->ad_MenuHandle = nullptr;
        Buttons::TearDown();
    }
};

#define CMD(n) reinterpret_cast<APTR>(IPTR(n))

TEST_F(ButtonsChoosers, SelectRunsTheChoosers) {
    const struct NewMenu strip[] = {
        {NM_TITLE, "Project", nullptr, 0, 0, nullptr}, {NM_ITEM, "New", nullptr, 0, 0, CMD(CMD_NEW)},
        {NM_ITEM, "Open", nullptr, 0, 0, CMD(CMD_OPEN)}, {NM_ITEM, "Save", nullptr, 0, 0, CMD(CMD_SAVE)},
        {NM_END, nullptr, nullptr, 0, 0, nullptr},
    };
    ad_->ad_MenuHandle = CreateMenuStrip(nullptr, strip, nullptr);
    ASSERT_NE(ad_->ad_MenuHandle, nullptr);
    // the Menu button of CMD_OPEN: preselected at row 1, row 2 chosen
    EXPECT_EQ(RunPage("  panel 3 drag 1 to 3 1\n  press 8 0\n  expect 7 text \"" + Name(CMD_SAVE) + "\"\n" + kOk,
                      "answer list \"Select Menu Command\"\n  expect 4 value 1\n  row 2\n"), 3);
    EXPECT_EQ(Read(0)[1].command, CMD_SAVE);
    EXPECT_EQ(Read(0)[1].size, 16u);
    EXPECT_EQ(RunPage("  panel 3 drag 1 to 3 1\n  press 8 0\n  expect 7 focus\n  expect 7 text \"" + Name(CMD_SAVE) + "\"\n" + kOk,
                      "answer list \"Select Menu Command\"\n  press cancel\n"), 3);
    EXPECT_EQ(Read(0)[1].command, CMD_SAVE);
    // a Command button: the field's text preselects its name ignoring case; the choice is the data
    EXPECT_EQ(RunPage("  panel 3 drag 3 to 3 3\n  choose 6 3\n  set 7 \"bold\"\n  press 8 0\n"
                      "  expect 7 text \"GETAUTOCORRECTLIST\"\n" + std::string(kOk),
                      "answer list \"Select String Command\"\n  expect 4 value 1\n  row 3\n"), 3);
    EXPECT_EQ(Read(0)[3].kind, UA_AREXXCMD);
    EXPECT_EQ(Read(0)[3].data, "GETAUTOCORRECTLIST");
    EXPECT_EQ(RunPage("  panel 3 drag 3 to 3 3\n  press 8 0\n  expect 7 focus\n" + std::string(kOk),
                      "answer list \"Select String Command\"\n  press cancel\n"), 3);
    EXPECT_EQ(Read(0)[3].data, "GETAUTOCORRECTLIST");
}

// Cancel puts the strips back byte for byte and has the tool strip laid out again; OK announces a change.
TEST_F(Buttons, CancelRestores) {
    const std::string before = Bytes();
    EXPECT_EQ(RunPage("  panel 3 drag 0 to 3 out\n  panel 5 drag 8 to 3 0\n  panel 3 drag 2 to 3 0\n  choose 6 0\n"
                      "  toggle 10 0 on\n  choose 4 1\n  panel 3 drag 0 to 3 out\n  press cancel\n"),
              PFD_CANCEL);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(Parts(), (std::vector<WORD>{PP_STRIPS}));
    Calls().Clear();
    EXPECT_EQ(RunPage("  panel 3 drag 0 to 3 out\n" + std::string(kOk)), 3);
    EXPECT_EQ(Parts(), (std::vector<WORD>{PP_STRIPS}));
    Calls().Clear();
    EXPECT_EQ(RunPage(kOk), 3);
    EXPECT_TRUE(Parts().empty());
}

// A press on a button shows its icon in the icon panel, scrolled to the middle when it was out of sight.
TEST_F(Buttons, PressShowsTheIcon) {
    Strip(0, {{150, 0, UA_MENU, CMD_NEW, "", 16}, {2, 0, UA_MENU, CMD_SAVE, "", 16}});
    EXPECT_EQ(RunPage("  panel 3 press 0\n  dump\n  panel 3 press 1\n  expect 5 value 2\n" + std::string(kOk)), 3);
    EXPECT_NE(DumpOf(5).find("top 146 sel 150"), std::string::npos) << DumpOf(5);   // 150 - 9 rows / 2
}

// The page as the third tab of View Preferences works the same.
TEST_F(Buttons, InTheViewGroup) {
    g_look = [](struct TabbedPages *tp) { tp->tpg_Current = 2; };
    Script("answer modal \"View Preferences\"\n  panel 5 drag 8 to 3 0\n  panel 3 drag 4 to 3 out\n  press 2 3\n");
    EXPECT_EQ(pfd_DoPrefs(&wc_, CMD_DISPLAYPREFS, 0), 3);
    EXPECT_EQ(Icons(0), (std::vector<LONG>{8, 0, 1, 2}));
}

// Without memory for the page state the dialog is not built.
TEST_F(Buttons, NoStateNoDialog) {
    pfd_SetAllocSeam([](struct WinContext *, IPTR) -> APTR { return nullptr; });
    EXPECT_EQ(pfd_DoPrefs(&wc_, CMD_BUTTONSTRIPPREFS, 0), PFD_CANCEL);
}

TEST(ButtonsTable, DefaultCommands) {
    const std::pair<LONG, UWORD> cases[] = {{0, CMD_NEW},          {7, CMD_CLEAR},   {8, CMD_BULLET},
                                            {12, 0},               {15, CMD_ZOOMNORMAL}, {24, CMD_DELETEFILE},
                                            {64, CMD_CREATEENDNOTES}, {105, CMD_ROTATEBY5}, {111, CMD_INSERTPAGEBREAK},
                                            {165, CMD_UNGROUP},    {173, CMD_EDITBIBLIOGRAPHY}, {175, 0},
                                            {176, 0},              {500, 0},         {-1, 0}};
    for (const auto &c : cases) EXPECT_EQ(bsp_DefaultCommand(c.first), c.second) << c.first;
    EXPECT_EQ(bsp_KindSize(UA_MENU), 16u);
    for (UBYTE k : {UA_AREXXSCRIPT, UA_TEXTCLIP, UA_AREXXCMD, UA_TYPESPECS}) EXPECT_EQ(bsp_KindSize(k), 232u);
}

} // namespace
