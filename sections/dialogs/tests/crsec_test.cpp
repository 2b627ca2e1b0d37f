// Create Section through scripted answers: the rows by the document's sections, the request for each
// placement, the empty title, the double click, and Cancel putting back what Settings... saved.
#include "../../../prefs/dialog/tests/dlg_fixture.h"
#include "../../tests/nodefailure.h"

#include "../secdlgint.h"

#include "app/stddir.h"
#include "sections/secdlg.h"
#include "sections/sections.h"

#include "plat/dos.h"

#include <vector>

using namespace pfd_test;

namespace {

// The settings dialog opened from Settings...: it changes the type's defaults in the document and saves them
// as the application's, as its Save does.
struct NestedCall {
    WORD type;
    std::string title;
};
std::vector<NestedCall> g_nested;
bool g_nestedSaves = false;

} // namespace

extern "C" LONG secdlg_SectionDialog(struct WinContext *window, struct CTAppData *ad, WORD type, CONST_STRPTR title) {
    g_nested.push_back({type, title ? reinterpret_cast<const char *>(title) : ""});
    if (!g_nestedSaves || type < 0 || type > 8) return -1;
    ad->ad_Prefs.dp_SectPrefs.sp_Sect[type].se_Columns = 4;
    ad->ad_Prefs.dp_PgePrefs.pg_Width = WORD(ad->ad_Prefs.dp_PgePrefs.pg_Width + 100);
    struct WinContext *doc = com_DocWindow(window);
    auto *shared = static_cast<struct AppShared *>(doc->wc_App->sa_Shared);
    LockShellApp(doc->wc_App);
    shared->as_Prefs.as_SectPrefs = ad->ad_Prefs.dp_SectPrefs;
    shared->as_Prefs.as_PgePrefs = ad->ad_Prefs.dp_PgePrefs;
    UnlockShellApp(doc->wc_App);
    prf_SavePrefsToFile(shared);
    return 0;
}

namespace {

using Bytes = std::vector<UBYTE>;

Bytes slurp(const char *path) {
    Bytes b;
    BPTR fh = Open(path, MODE_OLDFILE);
    if (!fh) return b;
    UBYTE buf[4096];
    LONG n;
    while ((n = Read(fh, buf, sizeof buf)) > 0) b.insert(b.end(), buf, buf + n);
    Close(fh);
    return b;
}

class CreateSection : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        sect_InitList(ad_.get());
        std::memset(fake_, 0, sizeof fake_);
        g_nested.clear();
        g_nestedSaves = false;
        rt_test::Clock::Freeze({2026, 3, 1, 10, 0, 0});
    }
    void TearDown() override {
        rt_test::Clock::Thaw();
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
    g_nestedSaves = true;
    struct SectionRequest r;
    EXPECT_EQ(Run("  click 3 7\n  press 6 0\n  expect open\n  expect 4 focus\n  press cancel\n", &r), -1);
    ASSERT_EQ(g_nested.size(), 1u);
    EXPECT_EQ(g_nested[0].type, SECT_BIB);
    EXPECT_EQ(g_nested[0].title, "Bibliography Section");
    EXPECT_EQ(std::memcmp(&ad_->ad_Prefs, &docBefore, sizeof docBefore), 0);
    EXPECT_EQ(std::memcmp(&shared_->as_Prefs.as_SectPrefs, &appBefore.as_SectPrefs, sizeof appBefore.as_SectPrefs), 0);
    EXPECT_EQ(std::memcmp(&shared_->as_Prefs.as_PgePrefs, &appBefore.as_PgePrefs, sizeof appBefore.as_PgePrefs), 0);
    EXPECT_EQ(slurp("ENVARC:Scribora.prefs"), fileBefore);
    EXPECT_TRUE(Parts().empty());
}

// OK after Settings... keeps the new defaults and lays the page out again.
TEST_F(CreateSection, OkAfterSettingsKeepsTheDefaultsAndUpdatesThePage) {
    g_nestedSaves = true;
    struct SectionRequest r;
    EXPECT_EQ(Run("  press 6 0\n  set 4 \"Two\"\n  press ok\n", &r), 0);
    ASSERT_EQ(g_nested.size(), 1u);
    EXPECT_EQ(g_nested[0].title, "Main Sections");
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
