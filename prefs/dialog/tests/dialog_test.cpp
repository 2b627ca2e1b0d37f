// The dialog of each command, its backup and what each button does with the changes.
#include "dlg_fixture.h"
#include "testkit/filefault.h"

#include "app/dispatch.h"
#include "app/docstatus.h"
#include "gui/strip.h"
#include "plat/dos.h"

#include <functional>

using namespace pfd_test;

namespace {

// Adds nothing to the fixture; it only gives these tests their own suite name. Googletest builds a
// new object for each test, so SetUp fills the settings with the defaults again and no test sees
// what another one changed.
class Dialog : public DialogFixture {};

// What the run hook copies out of the page group while the dialog exists, for checking after it
// has closed. The start value -9 is no expected value in the table, so a hook that did not run
// fails the comparisons.
struct Look {
    std::string title;
    std::vector<std::string> tabs;
    WORD start = -9, style = -9, flag = -9, row = -9;
};

// Title, tabs, first page, buttons and tab row of every command that reaches the dialog.
TEST_F(Dialog, CommandTable) {
    struct Case {
        WORD command;
        const char *title;
        std::vector<std::string> tabs;
        WORD style, flag, row;
        const char *first;   // what the page shown first holds ("display" for an empty page)
    };
    // The tab row length belongs to the command, not to the title: "View Preferences" has 4 with
    // all its pages but 3 when only Buttons is shown. Style and default button do go with the
    // title here, 12 and 0 for "Tool Preferences", 11 and 1 for the others.
    const Case cases[] = {
        {CMD_PREFERENCES, "Project Preferences", {"General", "Startup", "ASCII", "Colors", "Fonts", "RTF"}, 11, 1, 7, "label \"Decimal\""},
        {CMD_DISPLAYPREFS, "View Preferences", {"Rulers", "Borders", "Buttons", "Display"}, 11, 1, 4, "label \"Rulers Wanted\""},
        {CMD_VIEWOPTIONS, "View Preferences", {"Rulers", "Borders", "Buttons", "Display"}, 11, 1, 4, "label \"Rulers Wanted\""},
        {CMD_ASCIIPREFS, "Project Preferences", {"ASCII"}, 11, 1, 7, "label \"Input (Open) Options\""},
        {CMD_STARTUPPREFS, "Project Preferences", {"Startup"}, 11, 1, 7, "label \"Screen Type\""},
        {CMD_COLORPREFS, "Project Preferences", {"Colors"}, 11, 1, 7, "label \"Document\""},
        {CMD_SCREENCOLORPREFS, "Project Preferences", {"Colors"}, 11, 1, 7, "label \"Document\""},
        {CMD_USERMENUPREFS, "User Preferences", {"Menu"}, 11, 1, 3, "label \"Menu Items\""},
        {CMD_BUTTONSTRIPPREFS, "View Preferences", {"Buttons"}, 11, 1, 3, "label \"Commands\""},
        {CMD_HYPHENATIONPREFS, "Tool Preferences", {"Hyphenation"}, 12, 0, 2, "label \"Hyphenation\""},
        {CMD_AUTOCORRECTPREFS, "Tool Preferences", {"AutoCorrect"}, 12, 0, 2, "\"Replace words as you type.\""},
        {CMD_FONTMAPPREFS, "Project Preferences", {"RTF"}, 11, 1, 7, "label \"RTF Font\""},
        {CMD_TOOLPREFS, "Tool Preferences", {"Hyphenation", "AutoCorrect"}, 12, 0, 2, "label \"Hyphenation\""},
        {CMD_SPELLERPREFS, "Project Preferences", {"General"}, 11, 1, 7, "label \"Decimal\""},
        {CMD_DOCITEMPREFS, "Project Preferences", {"General"}, 11, 1, 7, "label \"Decimal\""},
        {CMD_DOCSAVEPREFS, "Project Preferences", {"General"}, 11, 1, 7, "label \"Decimal\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        Look look;
        // The fixture's run seam calls this just before the modal loop starts. It captures this
        // pass's look by reference, so it has to be set again for each command; the fixture's
        // TearDown drops the last one.
        g_look = [&](struct TabbedPages *tp) {
            look.title = str(GetTableString(tp->tpg_Desc.rd_StringTable, tp->tpg_Desc.rd_Section, tp->tpg_Desc.rd_TitleIndex));
            // The titles of a group stand one after the other in the string table: with
            // tpg_FirstTitle at n, tab 2 is text n + 2.
            for (WORD i = 0; i < tp->tpg_Count; i++)
                look.tabs.push_back(str(GetTableString(tp->tpg_TitleTable, tp->tpg_TitleSection, tp->tpg_FirstTitle + i)));
            look.start = tp->tpg_Current;
            look.style = tp->tpg_ButtonStyle;
            look.flag = tp->tpg_DefaultButton;
            look.row = tp->tpg_TabsPerRow;
        };
        Debug().Clear();
        // The dump has to come before the cancel, as it describes the objects of the open dialog.
        // The answer names the expected title, and -1 is the result of cancelling.
        EXPECT_EQ(Run(c.command, "  dump\n  press cancel\n", c.title), -1);
        bool shown = false;
        // The page's text may be on any line of the dump, so one line that contains it is enough.
        for (const std::string &l : DumpLines()) shown = shown || l.find(c.first) != std::string::npos;
        EXPECT_TRUE(shown) << c.first;
        EXPECT_EQ(look.title, c.title);
        EXPECT_EQ(look.tabs, c.tabs);
        EXPECT_EQ(look.start, 0);
        EXPECT_EQ(look.style, c.style);
        EXPECT_EQ(look.flag, c.flag);
        EXPECT_EQ(look.row, c.row);
        EXPECT_TRUE(Debug().Contains(std::string("[REQ] modal \"") + c.title + "\""));
    }
}

// Confirming without a change dispatches nothing and leaves the document's status; every button result.
TEST_F(Dialog, NothingChangedNothingDispatched) {
    ad_->ad_Prefs.dp_DocPrefs.dp_Options |= DOCOPT_SYSFREQ;   // leaving the General page always sets it
    // The buttons differ in their result, 0 for ok and 3 for "press 2 3", but both confirm. The
    // second pass runs on the settings the first one left, so it also shows that confirming once
    // did not alter them.
    for (const char *button : {"press ok", "press 2 3"}) {
        Calls().Clear();
        const WORD r = Run(CMD_PREFERENCES, std::string("  ") + button + "\n");
        EXPECT_EQ(r, std::string(button) == "press ok" ? 0 : 3);
        EXPECT_TRUE(Parts().empty()) << button;
        EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_LOADED);
    }
}

// Another dialog of the same kind opens and closes while one is on the screen (each window's dialog is modal
// only to its window): the first one's list rows are still its own, drawn from its own page, never from the
// dialog that has gone (the sanitizers report a read of it).
struct Nested {
    // The opened hook has no parameter for a test's own data, so the steps, the command and the
    // window context reach it through these statics. The test sets them before each run.
    static inline std::string outer;   // the first dialog's steps
    static inline WORD command = 0;
    static inline struct WinContext *window = nullptr;
    static void opened(struct WinContext *, struct TabbedPages *) {
        // Taken out first, because the dialog started below opens its pages too and would
        // otherwise enter this hook again, without end.
        tpg_SetOpenedSeam(nullptr);
        rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>("answer modal \"\"\n  press cancel\n"));
        pfd_DoPrefs(window, command, 0);
        // Loaded only when the inner dialog has returned. Both answers have an empty title, so if
        // the outer steps were waiting earlier, the inner dialog could take them.
        rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>(outer.c_str()));
    }
};

TEST_F(Dialog, ADialogClosedMeanwhileLeavesTheOthersListAlone) {
    struct PrefList &fonts = ad_->ad_Prefs.dp_RTFFontPrefs;
    // The entry's data is reached through ln_Name, and prf_NewNodeSize works out the node size for
    // it from the list. Without this entry the font map list would be empty and "click 3 0" would
    // have no row to select.
    struct Node *n = AllocNode(prf_NewNodeSize(&fonts, sizeof(struct RTFFontEntry)));
    ASSERT_NE(n, nullptr);
    auto *e = reinterpret_cast<struct RTFFontEntry *>(n->ln_Name);
    std::strcpy(e->rf_RTFName, "Arial");
    std::strcpy(e->rf_Font.fn_Name, "Vera Sans.font");
    AddTail(reinterpret_cast<struct List *>(&fonts.pl_List), n);
    // The count is kept apart from the links, so it must be raised by hand with each AddTail. The
    // fixture frees the node with the list.
    fonts.pl_Count++;
    const struct {
        WORD command;
        const char *steps;
    } cases[] = {
        {CMD_AUTOCORRECTPREFS, "  click 6 1\n  expect 4 text \"don;t\"\n"},
        {CMD_FONTMAPPREFS, "  click 3 0\n  expect 5 text \"Arial\"\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        Debug().Clear();
        Nested::outer = std::string("answer modal \"\"\n") + c.steps + "  dump\n  press cancel\n";
        Nested::command = c.command;
        Nested::window = &wc_;
        // Set for each case, since the hook removes itself when it is called. pfd_DoPrefs is
        // called directly and not through Run, because the hook loads the script for both dialogs.
        tpg_SetOpenedSeam(Nested::opened);
        EXPECT_EQ(pfd_DoPrefs(&wc_, c.command, 0), PFD_CANCEL);
        tpg_SetOpenedSeam(nullptr);
        EXPECT_FALSE(Debug().Contains("[REQ] failed"));
        // One line for the outer dialog and one for the inner. A count of 1 would mean the nested
        // dialog never ran and the case had tested nothing.
        EXPECT_EQ(Debug().Count("[REQ] modal"), 2u);
    }
}

} // namespace

namespace {

// One edit and its expected outcome. The function gets the document's data and the backup, because
// tool window places and screen colours are edited in copies inside the backup, while the other
// settings are edited in place. parts is compared in order, and modified tells whether the
// document must be marked.
struct Change {
    const char *what;
    PrefMask mask;
    std::function<void(struct CTAppData *, struct PrefsBackup *)> change;
    std::vector<WORD> parts;
    bool modified;
};

// Makes a list differ from its backup by one node. It serves the font, RTF font and auto-correct
// lists as well as the macros. The node belongs to the list from here on and goes when the list is
// freed.
void addMacro(struct PrefList *l) {
    struct Node *n = AllocNode(226);
    AddTail(reinterpret_cast<struct List *>(&l->pl_List), n);
    l->pl_Count++;
}

// Confirming dispatches exactly the changed parts; placements and screen colours alone leave the document
// unmarked, and the key table alone is not compared.
TEST_F(Dialog, ApplyDispatchesTheChangedParts) {
    // An empty parts list does not mean an unmarked document: ascii, start, docsave and the
    // auto-correct cases dispatch nothing but still mark it. The last case changes hyphenation
    // under PFM_DOC, so the change is not looked at.
    const Change cases[] = {
        {"doc", PFM_DOC, [](auto *ad, auto *) { ad->ad_Prefs.dp_DocPrefs.dp_TabInterval += 90; }, {PP_DOC}, true},
        {"disp", PFM_DISP, [](auto *ad, auto *) { ad->ad_Prefs.dp_DispPrefs.dsp_Rulers ^= 1; }, {PP_DISPLAY}, true},
        {"places", PFM_DISP, [](auto *, auto *b) { b->placesEdit.pal_Place[1].pl_Flags ^= 1; }, {PP_TOOLWINDOWS}, false},
        {"screen", PFM_COLORS, [](auto *, auto *b) { b->screenEdit.sc_Pen[2] = 0x123456; }, {PP_SCREENCOLORS}, false},
        {"screen+palette", PFM_COLORS, [](auto *ad, auto *b) {
             // Two changes under one mask: the screen colours must be dispatched before the
             // palette, and the palette change alone is what marks the document.
             b->screenEdit.sc_Pen[0] = 0x654321;
             ad->ad_Prefs.dp_ColorPrefs.cp_Colors[3].ce_RGB = 0x010203;
         }, {PP_SCREENCOLORS, PP_COLORS}, true},
        {"ascii", PFM_ASCII, [](auto *ad, auto *) { ad->ad_Prefs.dp_AsciiPrefs.ap_BlankLineOut ^= 2; }, {}, true},
        {"start", PFM_START, [](auto *ad, auto *) { ad->ad_Prefs.dp_StartPrefs.st_Depth++; }, {}, true},
        {"docsave", PFM_DOCSAVE, [](auto *ad, auto *) { ad->ad_Prefs.dp_DocSavePrefs.ds_Long1++; }, {}, true},
        {"spell", PFM_SPELL, [](auto *ad, auto *) { ad->ad_Prefs.dp_SplPrefs.sp_Words[0]++; }, {PP_SPELL}, true},
        {"hyph", PFM_HYPH, [](auto *ad, auto *) { ad->ad_Prefs.dp_HyPrefs.hy_On ^= 1; }, {PP_HYPH}, true},
        {"strips", PFM_BUTTONS, [](auto *ad, auto *) { bst_FreeStrips(&ad->ad_Prefs.dp_ButtonStrips); }, {PP_STRIPS}, true},
        {"macros", PFM_USERMENU, [](auto *ad, auto *) { addMacro(&ad->ad_Prefs.dp_MacroPrefs); }, {PP_MACROS}, true},
        {"fkeys only", PFM_USERMENU, [](auto *ad, auto *) { ad->ad_FKeyTable[5] = 1; }, {}, false},
        {"fonts", PFM_FONTS, [](auto *ad, auto *) { addMacro(&ad->ad_Prefs.dp_FontPrefs); }, {PP_FONTS}, true},
        {"fontmap", PFM_FONTMAP, [](auto *ad, auto *) { addMacro(&ad->ad_Prefs.dp_RTFFontPrefs); }, {PP_RTFFONTS}, true},
        {"ac flags", PFM_AUTOCORRECT, [](auto *ad, auto *) { ad->ad_Prefs.dp_ACFlags ^= 4; }, {}, true},
        {"ac words", PFM_AUTOCORRECT, [](auto *ad, auto *) { addMacro(&ad->ad_Prefs.dp_ACList); }, {}, true},
        {"outside the mask", PFM_DOC, [](auto *ad, auto *) { ad->ad_Prefs.dp_HyPrefs.hy_On ^= 1; }, {}, false},
    };
    for (const Change &c : cases) {
        SCOPED_TRACE(c.what);
        // The status is reset because an earlier case may have left it modified. The settings
        // themselves carry over from case to case; that does no harm, since each backup is taken
        // afresh and only what changes after it counts.
        ad_->ad_DocStatus = DOCSTATUS_LOADED;
        struct PrefsBackup b;
        std::memset(&b, 0, sizeof b);
        ASSERT_TRUE(pfd_Backup(&wc_, &b, c.mask));
        c.change(ad_.get(), &b);
        Calls().Clear();
        pfd_Apply(&wc_, &b, c.mask);
        EXPECT_EQ(Parts(), c.parts);
        EXPECT_EQ(ad_->ad_DocStatus, c.modified ? DOCSTATUS_MODIFIED : DOCSTATUS_LOADED);
        // the edited copies reach the application's
        if (std::string(c.what) == "places") {
            EXPECT_EQ(UBYTE(shared_->as_Prefs.as_PalettePrefs.pal_Place[1].pl_Flags), UBYTE(b.placesEdit.pal_Place[1].pl_Flags));
        }
        if (std::string(c.what) == "screen") {
            EXPECT_EQ(ULONG(shared_->as_Prefs.as_ScreenColors.sc_Pen[2]), 0x123456u);
        }
        pfd_FreeBackup(&wc_, &b, c.mask);
        // This case emptied the strips, so the defaults are put back for whatever follows.
        if (std::string(c.what) == "strips") bst_DefaultStrips(&ad_->ad_Prefs.dp_ButtonStrips);
    }
}

// Cancel puts every record and list back byte for byte; only the strips are announced again.
TEST_F(Dialog, RestorePutsEverythingBack) {
    const PrefMask all = 0x3BFF;
    // A plain structure copy: it holds the flat records, but its lists still point to the live
    // nodes. That is why the auto-correct list and the strips get real copies below, which outlive
    // the freeing of the originals.
    const struct CTAppData before = *ad_;
    const struct PrefArea shared = shared_->as_Prefs;
    struct PrefList ac, strips;
    std::memset(&ac, 0, sizeof ac);
    std::memset(&strips, 0, sizeof strips);
    ASSERT_EQ(prf_CopyListHdrs(&ad_->ad_Prefs.dp_ACList, &ac), 0);
    ASSERT_EQ(bst_CopyStrips(&ad_->ad_Prefs.dp_ButtonStrips, &strips), 0);
    struct PrefsBackup b;
    std::memset(&b, 0, sizeof b);
    ASSERT_TRUE(pfd_Backup(&wc_, &b, all));
    struct DocPrefsArea &d = ad_->ad_Prefs;
    d.dp_DocPrefs.dp_Options = 0;
    d.dp_DispPrefs.dsp_Zoom = 7;
    d.dp_AsciiPrefs.ap_NewLinePara = 9;
    d.dp_SplPrefs.sp_Language[0] = 'x';
    d.dp_HyPrefs.hy_Method = 3;
    d.dp_DocSavePrefs.ds_Bytes[0] = 5;
    d.dp_StartPrefs.st_ModeID = 77;
    d.dp_ColorPrefs.cp_Colors[0].ce_RGB = 0xABCDEF;
    d.dp_ACFlags = 0;
    ad_->ad_FKeyTable[3] = 3;
    prf_FreePrefList(&d.dp_ACList);
    bst_FreeStrips(&d.dp_ButtonStrips);
    addMacro(&d.dp_MacroPrefs);
    addMacro(&d.dp_FontPrefs);
    addMacro(&d.dp_RTFFontPrefs);
    // Edited in the backup only, so the application's own places must come out unchanged.
    b.placesEdit.pal_Place[0].pl_Left = 99;
    b.screenEdit.sc_Pen[1] = 0x111111;
    shared_->as_Prefs.as_ScreenColors.sc_Pen[1] = 0x111111;   // as a page shows it while it edits
    Calls().Clear();
    pfd_Restore(&wc_, &b, all);
    pfd_FreeBackup(&wc_, &b, all);
    EXPECT_EQ(Parts(), std::vector<WORD>{PP_STRIPS});
    EXPECT_EQ(std::memcmp(&d.dp_DocPrefs, &before.ad_Prefs.dp_DocPrefs, sizeof d.dp_DocPrefs), 0);
    EXPECT_EQ(std::memcmp(&d.dp_DispPrefs, &before.ad_Prefs.dp_DispPrefs, sizeof d.dp_DispPrefs), 0);
    EXPECT_EQ(std::memcmp(&d.dp_AsciiPrefs, &before.ad_Prefs.dp_AsciiPrefs, sizeof d.dp_AsciiPrefs), 0);
    EXPECT_EQ(std::memcmp(&d.dp_SplPrefs, &before.ad_Prefs.dp_SplPrefs, sizeof d.dp_SplPrefs), 0);
    EXPECT_EQ(std::memcmp(&d.dp_HyPrefs, &before.ad_Prefs.dp_HyPrefs, sizeof d.dp_HyPrefs), 0);
    EXPECT_EQ(std::memcmp(&d.dp_DocSavePrefs, &before.ad_Prefs.dp_DocSavePrefs, sizeof d.dp_DocSavePrefs), 0);
    EXPECT_EQ(std::memcmp(&d.dp_StartPrefs, &before.ad_Prefs.dp_StartPrefs, sizeof d.dp_StartPrefs), 0);
    EXPECT_EQ(std::memcmp(&d.dp_ColorPrefs, &before.ad_Prefs.dp_ColorPrefs, sizeof d.dp_ColorPrefs), 0);
    EXPECT_EQ(std::memcmp(ad_->ad_FKeyTable, before.ad_FKeyTable, sizeof before.ad_FKeyTable), 0);
    EXPECT_EQ(d.dp_ACFlags, before.ad_Prefs.dp_ACFlags);
    EXPECT_TRUE(prf_IsEqualLists(&d.dp_ACList, &ac));
    EXPECT_EQ(bst_StripsEqual(&d.dp_ButtonStrips, &strips), 1);
    // The list was empty before the backup and got one node after it, so 0 shows that the node was
    // taken out again.
    EXPECT_EQ(d.dp_MacroPrefs.pl_Count, 0);
    EXPECT_EQ(d.dp_FontPrefs.pl_Count, 0);
    EXPECT_EQ(d.dp_RTFFontPrefs.pl_Count, 0);
    EXPECT_TRUE(prf_IsListSane(&d.dp_MacroPrefs));
    EXPECT_EQ(std::memcmp(&shared_->as_Prefs.as_PalettePrefs, &shared.as_PalettePrefs, sizeof shared.as_PalettePrefs), 0);
    EXPECT_EQ(std::memcmp(&shared_->as_Prefs.as_ScreenColors, &shared.as_ScreenColors, sizeof shared.as_ScreenColors), 0);
    prf_FreePrefList(&ac);
    bst_FreeStrips(&strips);
}

// Cancel while the window shows its strip: the strip is laid out on the restored buttons before the edited
// ones go, so no entry of it is left on a freed button.
TEST_F(Dialog, RestoreLeavesTheStripOnTheRestoredButtons) {
    bst_LayoutStrip(&wc_, ad_.get());
    ASSERT_NE(ad_->ad_Strip.ss_Panel, nullptr);
    struct PrefsBackup b;
    std::memset(&b, 0, sizeof b);
    ASSERT_TRUE(pfd_Backup(&wc_, &b, PFM_BUTTONS));
    pfd_Restore(&wc_, &b, PFM_BUTTONS);
    pfd_FreeBackup(&wc_, &b, PFM_BUTTONS);
    const struct ButtonPanel *panel = ad_->ad_Strip.ss_Panel;
    ASSERT_NE(panel, nullptr);
    const struct ButtonStrip *shown = nullptr;
    // Exec list walk: the loop ends at the tail marker, whose ln_Succ is null, and so also copes
    // with an empty list.
    for (auto *n = reinterpret_cast<const struct Node *>(ad_->ad_Prefs.dp_ButtonStrips.pl_List.mlh_Head); n->ln_Succ; n = n->ln_Succ)
        if (reinterpret_cast<const struct ButtonStrip *>(n->ln_Name)->bs_Id == ad_->ad_Strip.ss_Shown)
            shown = reinterpret_cast<const struct ButtonStrip *>(n->ln_Name);
    ASSERT_NE(shown, nullptr);
    std::vector<const void *> buttons;
    for (auto *n = reinterpret_cast<const struct Node *>(shown->bs_Buttons.pl_List.mlh_Head); n && n->ln_Succ; n = n->ln_Succ)
        buttons.push_back(n->ln_Name);
    std::vector<const void *> entries;
    for (ULONG i = 0; i < panel->pnl_Count; i++) {
        const struct PanelEntry &e = panel->pnl_Entries[i];
        if (e.pe_Kind == PEK_END) continue;
        entries.push_back(e.pe_UserData);
        // Reads through the entry's pointer, so an entry left on a freed button would be caught
        // here by the sanitizers.
        EXPECT_EQ(e.pe_Value, ULONG(static_cast<const struct StripButton *>(e.pe_UserData)->sb_Icon)) << i;
    }
    ASSERT_FALSE(buttons.empty());
    // Compares addresses in order, not contents: equal buttons at other addresses would fail. The
    // check above keeps two empty lists from passing as a match.
    EXPECT_EQ(entries, buttons);
    bst_FreeStrip(&wc_, ad_.get());
}

// Save copies the parts of the mask in their fixed order, then writes the file once to ENV: and ENVARC:.
// A Save whose file cannot be written (a write-protected disk) keeps the settings in use and says so.
TEST_F(Dialog, AFailedSaveTellsTheUser) {
    const PrefMask all = 0x3BFF;
    struct PrefsBackup b;
    std::memset(&b, 0, sizeof b);
    ASSERT_TRUE(pfd_Backup(&wc_, &b, all));
    ad_->ad_Prefs.dp_DocPrefs.dp_TabInterval = 1234;
    Debug().Clear();
    Script("answer message \"\"\n  dump\n  button 0\n");
    // The fault is set just before the save and cleared right after it, so that no other file
    // operation of the test meets it. The script is loaded earlier because the message waits for
    // its answer inside the save.
    rt_test::FileFault::FailNewFile(1);
    pfd_SaveDefaults(&wc_, &b, all);
    rt_test::FileFault::Clear();
    pfd_FreeBackup(&wc_, &b, all);
    EXPECT_TRUE(Debug().Contains("Could not save the preferences."));
    EXPECT_TRUE(Debug().Contains("Disk may be write protected or not available."));
    EXPECT_EQ(WORD(shared_->as_Prefs.as_DocPrefs.dp_TabInterval), 1234);
}

TEST_F(Dialog, SaveDefaultsOrderAndFile) {
    const PrefMask all = 0x3BFF;
    struct PrefsBackup b;
    std::memset(&b, 0, sizeof b);
    ASSERT_TRUE(pfd_Backup(&wc_, &b, all));
    ad_->ad_Prefs.dp_DocPrefs.dp_TabInterval = 1234;
    // Saving takes the screen colours from the edited copy in the backup to as_SColPrefs, whereas
    // applying puts them in as_ScreenColors.
    b.screenEdit.sc_Pen[3] = 0x0A0B0C;
    Debug().Clear();
    pfd_SaveDefaults(&wc_, &b, all);
    pfd_FreeBackup(&wc_, &b, all);
    std::vector<int> order;
    for (const std::string &l : Debug().Lines()) {
        const size_t at = l.find("prf_CopyPrefsToShared(part ");
        // 27 is the length of the searched text, so the number starts there; for "part 30"
        // std::stoi reads 30 and stops at the first character that is no digit.
        if (at != std::string::npos) order.push_back(std::stoi(l.substr(at + 27)));
    }
    EXPECT_EQ(order, (std::vector<int>{1, 6, 2, 8, 9, 30, 0, 11, 17, 35, 18, 43, 44, 41}));
    EXPECT_EQ(WORD(shared_->as_Prefs.as_DocPrefs.dp_TabInterval), 1234);
    EXPECT_EQ(ULONG(shared_->as_Prefs.as_SColPrefs.sc_Pen[3]), 0x0A0B0Cu);
    EXPECT_EQ(Debug().Count("prf_SavePrefsToFile"), 1u);
    for (const char *dir : {"ENV:", "ENVARC:"}) {
        BPTR lock = Lock(reinterpret_cast<CONST_STRPTR>((std::string(dir) + PRF_FILENAME).c_str()), ACCESS_READ);
        EXPECT_NE(lock, BPTR(0)) << dir;
        if (lock) UnLock(lock);
        // Each file is read into a new, preset settings area, so the 1234 found there comes from
        // the file and not from the settings in use.
        auto back = std::make_unique<AppShared>();
        std::memset(back.get(), 0, sizeof(AppShared));
        prf_PresetPrefs(back.get());
        EXPECT_EQ(prf_OpenPrefsFile(back.get(), nullptr, reinterpret_cast<CONST_STRPTR>((std::string(dir) + PRF_FILENAME).c_str()),
                                    PRF_FLAG_USER | PRF_FLAG_STYLES), 0) << dir;
        EXPECT_EQ(WORD(back->as_Prefs.as_DocPrefs.dp_TabInterval), 1234) << dir;
        prf_FreePrefs(back.get());
    }
}

} // namespace
