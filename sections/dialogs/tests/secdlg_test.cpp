// The section settings dialog through scripted answers: the pages and records of each type, the Part's
// cases (numbering sides, the name page, columns and gap), Cancel after edits on every page, Save and Use,
// and the checks of the first number, of margins that fill the page and of stored values out of range.
#include "../../../prefs/dialog/tests/dlg_fixture.h"
#include "tabscript.h"

#include "app/docstatus.h"
#include "sections/section.h"
#include "sections/secdlg.h"
#include "sections/sections.h"

#include <string>
#include <vector>

using namespace pfd_test;
using namespace secdlg_test;

namespace {

// Layout page ids, then the Page Numbers page's and the Name page's.
enum { L_TOP = 3, L_BOTTOM, L_INSIDE, L_OUTSIDE, L_COLUMNS = 8, L_GAP, L_HEADER = 11, L_FOOTER, L_DISPLAY = 14 };
enum { N_BY = 3, N_FORMAT, N_PREFIX, N_FIRST, N_SHOW };
enum { NAME_FIELD = 3 };

class SectionSettings : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        struct DocPrefsArea &d = ad_->ad_Prefs;
        const struct PrefArea &a = shared_->as_Prefs;
        d.dp_PgePrefs = a.as_PgePrefs;
        d.dp_SectPrefs = a.as_SectPrefs;
        d.dp_TOCPrefs = a.as_TOCPrefs;
        d.dp_OutlinePrefs = a.as_OutlinePrefs;
        d.dp_ENOPrefs = a.as_ENOPrefs;
        d.dp_BibPrefs = a.as_BibPrefs;
        d.dp_IdxPrefs = a.as_IdxPrefs;
        d.dp_TOIPrefs = a.as_TOIPrefs;
        sect_InitList(ad_.get());
        std::memset(&cur_, 0, sizeof cur_);
        cur_.sec_Type = SECT_MAIN;
        std::strcpy(cur_.sec_Name, "Chapter");
        cur_.sec_Prefs = d.dp_SectPrefs.sp_Sect[SECT_MAIN];
        cur_.sec_Prefs.se_Top = 1440;
        cur_.sec_Prefs.se_FirstPage = 7;
        cur_.sec_Prefs.se_NumberFormat = 3;
        std::strcpy(cur_.sec_Prefs.se_Prefix, "S-");
        AddTail(&ad_->ad_Sections, &cur_.sec_Node);
        ad_->ad_CurSection = &cur_;
        d.dp_PgePrefs.pg_Numbering = 0;
        d.dp_PgePrefs.pg_FirstPage = 3;
        d.dp_PgePrefs.pg_NumberFormat = 1;
        std::strcpy(d.dp_PgePrefs.pg_Prefix, "D-");
        g_tabbed.clear();
        g_tabs.clear();
        tpg_SetOpenedSeam(loadTabbed);
        Calls().Clear();
    }
    void TearDown() override {
        tpg_SetOpenedSeam(nullptr);
        DialogFixture::TearDown();
    }
    // The dialog of a type from the document window, answered by steps (with "tab <n>" lines).
    LONG Run(WORD type, const std::string &steps, const char *title = "Chapter") {
        g_tabbed = "answer modal \"" + std::string(title) + "\"\n" + steps;
        return secdlg_SectionDialog(&wc_, ad_.get(), type, reinterpret_cast<CONST_STRPTR>(title));
    }
    // The answer of the toolkit's error requester.
    static std::string Error() { return "answer message \"\"\n  button 0\n"; }
    struct SectionPrefs &Entry(WORD type) { return ad_->ad_Prefs.dp_SectPrefs.sp_Sect[type]; }
    struct PgePrefs &Page() { return ad_->ad_Prefs.dp_PgePrefs; }
    struct Section cur_;
};

enum { TOC = 1, OUTLINE = 2, ENO = 4, BIB = 8, IDX = 16, TOI = 32 };

// An options page's work while the dialog is open: every options record changed.
void editOptions(struct WinContext *req, struct TabbedPages *tp) {
    loadTabbed(req, tp);
    struct DocPrefsArea &d = com_DocData(req)->ad_Prefs;
    d.dp_TOCPrefs.tc_Flags ^= 0x200;
    d.dp_OutlinePrefs.ol_Indent = WORD(d.dp_OutlinePrefs.ol_Indent + 7);
    d.dp_ENOPrefs.en_Indent += 7;
    d.dp_BibPrefs.bb_Indent = WORD(d.dp_BibPrefs.bb_Indent + 7);
    d.dp_IdxPrefs.ix_Flags ^= 0x200;
    d.dp_TOIPrefs.ti_Flags ^= 0x200;
}

// The options records the document and the application hold alike.
int alike(const struct DocPrefsArea &x, const struct PrefArea &y) {
    return (std::memcmp(&x.dp_TOCPrefs, &y.as_TOCPrefs, sizeof y.as_TOCPrefs) ? 0 : TOC) |
           (std::memcmp(&x.dp_OutlinePrefs, &y.as_OutlinePrefs, sizeof y.as_OutlinePrefs) ? 0 : OUTLINE) |
           (std::memcmp(&x.dp_ENOPrefs, &y.as_ENOPrefs, sizeof y.as_ENOPrefs) ? 0 : ENO) |
           (std::memcmp(&x.dp_BibPrefs, &y.as_BibPrefs, sizeof y.as_BibPrefs) ? 0 : BIB) |
           (std::memcmp(&x.dp_IdxPrefs, &y.as_IdxPrefs, sizeof y.as_IdxPrefs) ? 0 : IDX) |
           (std::memcmp(&x.dp_TOIPrefs, &y.as_TOIPrefs, sizeof y.as_TOIPrefs) ? 0 : TOI);
}

// Per type: the tabs shown; the options records Cancel puts back and Save stores as the application's
// (the others keep what the pages wrote, and the application its own); Save stores the type's entry.
TEST_F(SectionSettings, EachTypeHasItsPagesAndItsRecords) {
    const struct {
        WORD type;
        std::vector<std::string> tabs;
        int records;
    } cases[] = {
        {SECT_OUTLINE, {"Layout", "Page Numbers", "Options", "Name"}, OUTLINE},
        {SECT_TITLE, {"Layout", "Page Numbers", "Name"}, 0},
        {SECT_PREFACE, {"Layout", "Page Numbers", "Name"}, 0},
        {SECT_TOC, {"Layout", "Page Numbers", "Options", "Name"}, TOC},
        {SECT_TOI, {"Layout", "Page Numbers", "Options", "Name"}, TOI},
        {SECT_MAIN, {"Layout", "Page Numbers", "Name"}, 0},
        {SECT_ENDNOTE, {"Layout", "Page Numbers", "Options", "Name"}, ENO},
        {SECT_BIB, {"Layout", "Page Numbers", "Options", "Name"}, BIB},
        {SECT_INDEX, {"Layout", "Page Numbers", "Options", "Name"}, TOC | OUTLINE | ENO | BIB | IDX | TOI},
    };
    struct DocPrefsArea &d = ad_->ad_Prefs;
    struct PrefArea &a = shared_->as_Prefs;
    const struct DocPrefsArea docStart = d;
    const struct PrefArea appStart = a;
    tpg_SetOpenedSeam(editOptions);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        cur_.sec_Type = UBYTE(c.type);
        cur_.sec_Prefs = docStart.dp_SectPrefs.sp_Sect[c.type];
        cur_.sec_Prefs.se_Bottom = 999;
        EXPECT_EQ(Run(c.type, "  press cancel\n"), -1);
        EXPECT_EQ(g_tabs, c.tabs);
        EXPECT_EQ(alike(d, a), c.records);
        d = docStart;
        EXPECT_EQ(Run(c.type, "  press ok\n"), 0);
        EXPECT_EQ(alike(d, a), c.records);
        EXPECT_EQ(+a.as_SectPrefs.sp_Sect[c.type].se_Bottom, 999);
        for (WORD other = 0; other <= SECT_INDEX; other++) {
            if (other == c.type) continue;
            EXPECT_EQ(+a.as_SectPrefs.sp_Sect[other].se_Bottom, +appStart.as_SectPrefs.sp_Sect[other].se_Bottom);
        }
        d = docStart;
        a = appStart;
    }
}

// Opened for the current section and cancelled: the section is as it was, and the type's defaults entry
// holds its settings.
TEST_F(SectionSettings, CancelLeavesTheSectionAndTheEntryHoldsItsSettings) {
    struct Section before;
    std::memcpy(&before, &cur_, sizeof before);
    EXPECT_EQ(Run(SECT_MAIN, "  expect 3 text \"2.0\"\n  press cancel\n"), -1);
    EXPECT_EQ(std::memcmp(&cur_, &before, sizeof before), 0);
    EXPECT_EQ(std::memcmp(&Entry(SECT_MAIN), &cur_.sec_Prefs, sizeof cur_.sec_Prefs), 0);
    EXPECT_TRUE(Parts().empty());
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_LOADED);
}

// By document the page shows the document's numbering; the choice of a side is stored at once, shows the
// section's values and is put back by Cancel.
TEST_F(SectionSettings, NumberingSidesAndTheirValues) {
    EXPECT_EQ(Run(SECT_MAIN, "  tab 1\n  expect 3 value 0\n  expect 4 value 1\n  expect 5 text \"D-\"\n"
                             "  expect 6 text \"3\"\n  choose 3 1\n  expect 4 value 3\n  expect 5 text \"S-\"\n"
                             "  expect 6 text \"7\"\n  press cancel\n"), -1);
    EXPECT_EQ(+Page().pg_Numbering, 0);
    // by section, Use: the section's side is written, the document's is left
    EXPECT_EQ(Run(SECT_MAIN, "  tab 1\n  choose 3 1\n  set 5 \"P\"\n  set 6 \"12\"\n  choose 4 2\n  choose 7 2\n"
                             "  press 2 1\n"), 1);
    EXPECT_EQ(+Page().pg_Numbering, 1);
    EXPECT_EQ(+cur_.sec_Prefs.se_FirstPage, 12);
    EXPECT_STREQ(cur_.sec_Prefs.se_Prefix, "P");
    EXPECT_EQ(+cur_.sec_Prefs.se_NumberFormat, 2);
    EXPECT_EQ(+cur_.sec_Prefs.se_PageText, 2);
    EXPECT_EQ(+Page().pg_FirstPage, 3);
    EXPECT_STREQ(Page().pg_Prefix, "D-");
}

// A new name alone is a change: the section takes it, the pages are numbered again, the document is modified.
// An empty name keeps the dialog open.
TEST_F(SectionSettings, ANameAloneIsAChange) {
    EXPECT_EQ(Run(SECT_MAIN, "  tab 2\n  expect 3 text \"Chapter\"\n  set 3 \"\"\n  press 2 1\n  expect open\n"
                             "  set 3 \"Renamed\"\n  press 2 1\n"), 1);
    EXPECT_STREQ(cur_.sec_Name, "Renamed");
    EXPECT_EQ(Parts(), std::vector<WORD>{PP_PAGE});
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_MODIFIED);
    // nothing changed: nothing dispatched, nothing marked
    Calls().Clear();
    ad_->ad_DocStatus = DOCSTATUS_LOADED;
    EXPECT_EQ(Run(SECT_MAIN, "  press 2 1\n", "Renamed"), 1);
    EXPECT_TRUE(Parts().empty());
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_LOADED);
}

// One column ghosts the gap, whose value is still read and stored.
TEST_F(SectionSettings, OneColumnGhostsTheGapWhichIsStillStored) {
    EXPECT_EQ(Run(SECT_MAIN, "  choose 8 2\n  expect 9 enabled\n  set 9 \"0.5\"\n  choose 8 0\n  expect 9 disabled\n"
                             "  press 2 1\n"), 1);
    EXPECT_EQ(+cur_.sec_Prefs.se_Columns, 1);
    EXPECT_EQ(+cur_.sec_Prefs.se_Gutter, 360);
    EXPECT_EQ(Parts(), std::vector<WORD>{PP_PAGE});
}

// Edits on every page, then Cancel: every record and the section byte for byte as they were.
TEST_F(SectionSettings, CancelAfterEditsOnEveryPagePutsEverythingBack) {
    const struct DocPrefsArea before = ad_->ad_Prefs;
    struct Section section;
    std::memcpy(&section, &cur_, sizeof section);
    EXPECT_EQ(Run(SECT_TOC, "  set 3 \"1.5\"\n  choose 8 3\n  choose 14 2\n  tab 1\n  choose 3 1\n  set 5 \"X\"\n"
                            "  tab 2\n  toggle 3 0 off\n  tab 3\n  set 3 \"Other\"\n  tab 0\n  press cancel\n"), -1);
    // the entry of the type took the section's settings when the dialog opened
    struct DocPrefsArea expected = before;
    expected.dp_SectPrefs.sp_Sect[SECT_TOC] = section.sec_Prefs;
    EXPECT_EQ(std::memcmp(&ad_->ad_Prefs, &expected, sizeof expected), 0);
    EXPECT_EQ(std::memcmp(&cur_, &section, sizeof section), 0);
    EXPECT_TRUE(Parts().empty());
}

// Save keeps the values as the application's and writes the preferences file; Use writes nothing.
TEST_F(SectionSettings, SaveWritesTheDefaultsUseOnlyApplies) {
    ASSERT_EQ(prf_SavePrefsToFile(shared_.get()), 0);
    const Bytes start = slurp("ENVARC:Scribora.prefs");
    EXPECT_EQ(Run(SECT_MAIN, "  set 4 \"2\"\n  press 2 1\n"), 1);
    EXPECT_EQ(+cur_.sec_Prefs.se_Bottom, 1440);
    EXPECT_NE(+shared_->as_Prefs.as_SectPrefs.sp_Sect[SECT_MAIN].se_Bottom, 1440);
    EXPECT_EQ(slurp("ENVARC:Scribora.prefs"), start);
    EXPECT_EQ(Parts(), std::vector<WORD>{PP_PAGE});
    Calls().Clear();
    EXPECT_EQ(Run(SECT_MAIN, "  set 4 \"3\"\n  tab 1\n  set 6 \"9\"\n  press ok\n"), 0);
    EXPECT_EQ(+shared_->as_Prefs.as_SectPrefs.sp_Sect[SECT_MAIN].se_Bottom, 2160);
    EXPECT_EQ(+shared_->as_Prefs.as_PgePrefs.pg_FirstPage, 9);
    const Bytes saved = slurp("ENVARC:Scribora.prefs");
    EXPECT_NE(saved, start);
    // the file holds what the application holds: written again from it, it is the same
    ASSERT_EQ(prf_SavePrefsToFile(shared_.get()), 0);
    EXPECT_EQ(slurp("ENVARC:Scribora.prefs"), saved);
    EXPECT_EQ(Parts(), std::vector<WORD>{PP_PAGE});
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_MODIFIED);
}

// The first number: a plain number from 1 to 32000, else the amount error and the cursor back in the field.
TEST_F(SectionSettings, TheFirstNumberIsFromOneTo32000) {
    const struct {
        const char *typed;
        bool taken;
    } cases[] = {{"70000", false}, {"0", false}, {"32001", false}, {"32000", true}, {"1", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Page().pg_FirstPage = 3;
        std::string steps = std::string("  tab 1\n  set 6 \"") + c.typed + "\"\n  press 2 1\n";
        if (!c.taken) steps += "  expect open\n  expect 6 focus\n  set 6 \"5\"\n  press 2 1\n" + Error();
        EXPECT_EQ(Run(SECT_MAIN, steps), 1);
        EXPECT_EQ(+Page().pg_FirstPage, c.taken ? std::atoi(c.typed) : 5);
    }
}

// Margins that leave no room for text are refused on the last field of the sum that fills the page.
TEST_F(SectionSettings, MarginsThatFillThePageAreRefused) {
    Page().pg_Width = 6120;    // 8.5 inches
    Page().pg_Height = 7920;   // 11 inches
    const struct {
        const char *steps;
        int field;
    } cases[] = {
        {"  set 3 \"4\"\n  set 4 \"4\"\n  set 11 \"2\"\n  set 12 \"1\"\n", L_FOOTER},
        {"  choose 8 0\n  set 5 \"4\"\n  set 6 \"4.5\"\n", L_OUTSIDE},
        {"  choose 8 2\n  set 5 \"3\"\n  set 6 \"3\"\n  set 9 \"1.5\"\n", L_GAP},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.steps);
        cur_.sec_Prefs = shared_->as_Prefs.as_SectPrefs.sp_Sect[SECT_MAIN];
        const struct SectionPrefs before = cur_.sec_Prefs;
        EXPECT_EQ(Run(SECT_MAIN, std::string(c.steps) + "  press 2 1\n  expect open\n  expect " +
                                     std::to_string(c.field) + " focus\n  press cancel\n" + Error()), -1);
        EXPECT_EQ(std::memcmp(&cur_.sec_Prefs, &before, sizeof before), 0);
    }
    // a page with room left is taken
    EXPECT_EQ(Run(SECT_MAIN, "  set 3 \"4\"\n  set 4 \"4\"\n  set 11 \"1\"\n  set 12 \"1\"\n  press 2 1\n"), 1);
    EXPECT_EQ(+cur_.sec_Prefs.se_Footer, 720);
}

// Stored values outside the choices show each control's first choice.
TEST_F(SectionSettings, StoredValuesOutsideTheChoicesShowTheFirst) {
    cur_.sec_Prefs.se_Columns = 9;
    cur_.sec_Prefs.se_FirstPageMode = -3;
    Page().pg_Numbering = 5;
    Page().pg_NumberFormat = 9;
    Page().pg_PageText = 200;
    EXPECT_EQ(Run(SECT_MAIN, "  expect 8 value 0\n  expect 9 disabled\n  expect 14 value 0\n  tab 1\n"
                             "  expect 3 value 0\n  expect 4 value 0\n  expect 7 value 0\n  press cancel\n"), -1);
    EXPECT_EQ(+Page().pg_Numbering, 5);
}

} // namespace
