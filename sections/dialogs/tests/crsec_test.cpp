// Create Section through scripted answers: the rows by the document's sections, the request for each
// placement, the empty title, the double click, and Cancel putting back what Settings... saved.
#include "../../../prefs/dialog/tests/dlg_fixture.h"
#include "../../tests/nodefailure.h"

#include "../secdlgint.h"
#include "tabscript.h"

#include "app/stddir.h"
#include "sections/secdlg.h"
#include "sections/sections.h"

#include "plat/dos.h"

#include <vector>

using namespace pfd_test;

namespace {

using namespace secdlg_test;

class CreateSection : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        sect_InitList(ad_.get());
        std::memset(fake_, 0, sizeof fake_);
        // the settings dialog Settings... opens edits the application's page and section defaults
        ad_->ad_Prefs.dp_PgePrefs = shared_->as_Prefs.as_PgePrefs;
        ad_->ad_Prefs.dp_SectPrefs = shared_->as_Prefs.as_SectPrefs;
        g_tabbed.clear();
        tpg_SetOpenedSeam(loadTabbed);
        rt_test::Clock::Freeze({2026, 3, 1, 10, 0, 0});
    }
    void TearDown() override {
        rt_test::Clock::Thaw();
        tpg_SetOpenedSeam(nullptr);
        DialogFixture::TearDown();
    }
    // A section of a type in the list, enough for the rows to see it.
    void Have(int i, UBYTE type) {
        fake_[i].sec_Type = type;
        AddTail(&ad_->ad_Sections, &fake_[i].sec_Node);
    }
    LONG Run(const std::string &steps, struct SectionRequest *r) {
        std::memset(r, 0x55, sizeof *r);
        Script("answer modal \"Create Section\"\n" + steps);
        return crsec_CreateSectionDialog(&wc_, r);
    }
    struct Section fake_[2];
};

TEST_F(CreateSection, RowsLeaveOutTitlePageAndPrefaceTheDocumentHas) {
    struct SectionRequest r;
    EXPECT_EQ(Run("  expect 3 rows 9\n  expect 4 text \"\"\n  click 3 4\n  expect 4 text \"Table of Contents\"\n"
                  "  press ok\n", &r), 0);
    EXPECT_EQ(r.sr_Type, SECT_TOC);
    Have(0, SECT_TITLE);
    EXPECT_EQ(Run("  expect 3 rows 8\n  click 3 3\n  expect 4 text \"Table of Contents\"\n  press ok\n", &r), 0);
    EXPECT_EQ(r.sr_Type, SECT_TOC);
    EXPECT_EQ(r.sr_Placement, -1);
    EXPECT_STREQ(r.sr_Name, "Table of Contents");
    Have(1, SECT_PREFACE);
    EXPECT_EQ(Run("  expect 3 rows 7\n  click 3 2\n  press ok\n", &r), 0);
    EXPECT_EQ(r.sr_Type, SECT_TOC);
}

// The placement is the cycle's for the Main row only; other rows disable the cycle and place at the end.
TEST_F(CreateSection, PlacementByRowAndCycle) {
    const struct {
        const char *steps;
        UBYTE type;
        WORD placement;
        const char *name;
    } cases[] = {
        {"  set 4 \"Mine\"\n  press ok\n", SECT_MAIN, 0, "Mine"},
        {"  choose 5 1\n  set 4 \"Later\"\n  press ok\n", SECT_MAIN, 1, "Later"},
        {"  choose 5 1\n  click 3 8\n  expect 5 disabled\n  set 4 \"Terms\"\n  press ok\n", SECT_INDEX, -1, "Terms"},
        {"  click 3 8\n  click 3 0\n  expect 5 enabled\n  expect 4 text \"Main\"\n  press ok\n", SECT_MAIN, 0, "Main"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.steps);
        struct SectionRequest r;
        EXPECT_EQ(Run(c.steps, &r), 0);
        EXPECT_EQ(r.sr_Type, c.type);
        EXPECT_EQ(r.sr_Placement, c.placement);
        EXPECT_STREQ(r.sr_Name, c.name);
    }
}

TEST_F(CreateSection, AnEmptyTitleIsRefusedAndTheCursorGoesBack) {
    struct SectionRequest r;
    Script("answer modal \"Create Section\"\n  press ok\n  expect open\n  expect 4 focus\n  set 4 \"Late\"\n  press ok\n"
           "answer message \"\"\n  dump\n  button 0\n");
    EXPECT_EQ(crsec_CreateSectionDialog(&wc_, &r), 0);
    EXPECT_STREQ(r.sr_Name, "Late");
    std::string shown;
    for (const std::string &l : DumpLines()) shown += l + "\n";
    EXPECT_NE(shown.find("You must enter something."), std::string::npos) << shown;
}

// Two clicks on a row in the double-click time end the requester with that row's label as the name.
TEST_F(CreateSection, DoubleClickCreatesWithTheRowsLabel) {
    struct SectionRequest r;
    EXPECT_EQ(Run("  double 3 6\n", &r), 0);
    EXPECT_EQ(r.sr_Type, SECT_ENDNOTE);
    EXPECT_STREQ(r.sr_Name, "Endnotes");
    EXPECT_EQ(r.sr_Placement, -1);
}

TEST_F(CreateSection, SettingsOpensTheTypesDialogAndCancelPutsEverythingBack) {
    ASSERT_EQ(prf_SavePrefsToFile(shared_.get()), 0);
    const Bytes fileBefore = slurp("ENVARC:Scribora.prefs");
    ASSERT_FALSE(fileBefore.empty());
    ad_->ad_Prefs.dp_PgePrefs.pg_Width = 6120;
    const struct DocPrefsArea docBefore = ad_->ad_Prefs;
    const struct PrefArea appBefore = shared_->as_Prefs;
    struct SectionRequest r;
    // the settings dialog of the type: four columns and a first page number, saved as the defaults
    g_tabbed = "answer modal \"Bibliography Section\"\n  choose 8 3\n  tab 1\n  set 6 \"4\"\n  press ok\n";
    EXPECT_EQ(Run("  click 3 7\n  press 6 0\n  expect open\n  expect 4 focus\n  press cancel\n", &r), -1);
    EXPECT_EQ(g_tabs, (std::vector<std::string>{"Layout", "Page Numbers", "Options"}));
    // what the nested dialog saved was put back, and the file written again
    EXPECT_EQ(Debug().Count("prf_SavePrefsToFile"), 2u);
    EXPECT_EQ(std::memcmp(&ad_->ad_Prefs, &docBefore, sizeof docBefore), 0);
    EXPECT_EQ(std::memcmp(&shared_->as_Prefs.as_SectPrefs, &appBefore.as_SectPrefs, sizeof appBefore.as_SectPrefs), 0);
    EXPECT_EQ(std::memcmp(&shared_->as_Prefs.as_PgePrefs, &appBefore.as_PgePrefs, sizeof appBefore.as_PgePrefs), 0);
    EXPECT_EQ(slurp("ENVARC:Scribora.prefs"), fileBefore);
    EXPECT_TRUE(Parts().empty());
}

// OK after Settings... keeps the new defaults and lays the page out again.
TEST_F(CreateSection, OkAfterSettingsKeepsTheDefaultsAndUpdatesThePage) {
    // the current section is not the one the settings are for: it is left alone, and there is no name page
    Have(0, SECT_MAIN);
    std::strcpy(fake_[0].sec_Name, "Current");
    ad_->ad_CurSection = &fake_[0];
    struct Section current;
    std::memcpy(&current, &fake_[0], sizeof current);
    struct SectionRequest r;
    g_tabbed = "answer modal \"Main Sections\"\n  choose 8 3\n  tab 1\n  set 6 \"4\"\n  press ok\n";
    EXPECT_EQ(Run("  press 6 0\n  set 4 \"Two\"\n  press ok\n", &r), 0);
    EXPECT_EQ(g_tabs, (std::vector<std::string>{"Layout", "Page Numbers"}));
    EXPECT_STREQ(fake_[0].sec_Name, "Current");
    EXPECT_EQ(+fake_[0].sec_Prefs.se_Columns, +current.sec_Prefs.se_Columns);   // its page numbers are laid out again
    const int docColumns = ad_->ad_Prefs.dp_SectPrefs.sp_Sect[SECT_MAIN].se_Columns;
    const int appColumns = shared_->as_Prefs.as_SectPrefs.sp_Sect[SECT_MAIN].se_Columns;
    EXPECT_EQ(docColumns, 4);
    EXPECT_EQ(appColumns, 4);
    EXPECT_EQ(Parts(), std::vector<WORD>{PP_PAGE});
}


// Rows that cannot be made: nothing shown (no answer is asked for), the command ends with 0.
TEST_F(CreateSection, RowsThatCannotBeMadeShowNothing) {
    struct SectionRequest r;
    std::memset(&r, 0x55, sizeof r);
    sect_test::NodeFailure failing(3);
    EXPECT_EQ(crsec_CreateSectionDialog(&wc_, &r), 0);
    EXPECT_EQ(r.sr_Type, 0x55);
    EXPECT_FALSE(Debug().Contains("[REQ] modal"));
}

// Only records this run saved, and only while they still hold what it saved, are put back: another
// window's saves stay.
TEST_F(CreateSection, CancelKeepsWhatAnotherWindowSaved) {
    struct PrefArea &a = shared_->as_Prefs;
    const struct PrefArea start = a;
    secdlg::AppSaves saves;
    std::memset(&saves, 0, sizeof saves);
    secdlg::BeforeNestedSave(&app_, &saves);
    a.as_SectPrefs.sp_Sect[SECT_TOC].se_Top = 111;     // this run's save
    a.as_PgePrefs.pg_Width = 5000;
    secdlg::AfterNestedSave(&app_, &saves);
    a.as_TOCPrefs.tc_Flags ^= 0xF0;                    // another window's save of a record this run never saved
    a.as_PgePrefs.pg_Width = 5500;                     // and of one this run saved before
    const struct PrefArea other = a;
    EXPECT_TRUE(secdlg::PutBackNestedSaves(&app_, &saves));
    EXPECT_EQ(std::memcmp(&a.as_SectPrefs, &start.as_SectPrefs, sizeof start.as_SectPrefs), 0);
    EXPECT_EQ(std::memcmp(&a.as_TOCPrefs, &other.as_TOCPrefs, sizeof other.as_TOCPrefs), 0);
    const int width = a.as_PgePrefs.pg_Width;
    EXPECT_EQ(width, 5500);
    // nothing saved in this run: nothing put back, no file written
    secdlg::AppSaves none;
    std::memset(&none, 0, sizeof none);
    EXPECT_FALSE(secdlg::PutBackNestedSaves(&app_, &none));
}

} // namespace
