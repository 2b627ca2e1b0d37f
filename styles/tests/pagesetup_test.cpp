// The Page Setup dialog by scripted answers: standard and custom sizes with the orientation, the margin
// table per printer kind and orientation, the limits (on OK and at the next event after a field is left)
// and Cancel.
#include "req_fixture.h"

#include "styles/formats.h"

#include "prefs/prefs.h"
#include "prefs/records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// ids: 3 paper, 4 width (.0) and height (.1), 5 orientation, 6 pages, 8 left (.0) and right (.1), 9 top (.0)
// and bottom (.1), 11 printer kind
class PageSetup : public req_test::ReqFixture {
protected:
    void SetUp() override {
        ReqFixture::SetUp();
        prf_defPgePrefs(&pg(), nullptr, nullptr);   // US Letter, printer kind Other
    }
    struct PgePrefs &pg() { return ad_->ad_Prefs.dp_PgePrefs; }
    LONG Run(const std::string &steps) {
        Script("answer modal \"Page Setup\"\n" + steps + "end\n");
        return pgs_DoPageSetup(&wc_);
    }
    static std::string Margins(const struct MarginSet &m) {
        return std::to_string(m.ms_Top) + " " + std::to_string(m.ms_Bottom) + " " + std::to_string(m.ms_Left) + " " +
               std::to_string(m.ms_Right);
    }
};

// A4 shows its size with Dimensions ghosted, turned when Wide; OK stores the page turned, the choices and the
// margins shown.
TEST_F(PageSetup, AStandardSizeAndTheOrientation) {
    EXPECT_EQ(Run("  choose 3 2\n  expect 4 disabled\n  expect 4.0 text \"8.2681\"\n  expect 4.1 text \"11.6931\"\n"
                  "  choose 5 1\n  expect 4.0 text \"11.6931\"\n  expect 4.1 text \"8.2681\"\n  choose 6 1\n"
                  "  press ok\n"),
              0);
    EXPECT_EQ(pg().pg_Paper, PAPER_A4);
    EXPECT_EQ(pg().pg_Orientation, 1);
    EXPECT_EQ(pg().pg_Width, 8419);
    EXPECT_EQ(pg().pg_Height, 5953);
    EXPECT_EQ(pg().pg_Pages, 1);
    EXPECT_EQ(pg().pg_PrinterKind, PRTKIND_OTHER);
}

// Custom offers the size the document had, editable; turning the page exchanges it and Custom remembers it so.
TEST_F(PageSetup, TheCustomSizeIsRemembered) {
    pg().pg_Paper = PAPER_CUSTOM;
    pg().pg_Width = 5000;
    pg().pg_Height = 9000;
    EXPECT_EQ(Run("  expect 4 enabled\n  choose 3 0\n  expect 4 disabled\n  choose 3 4\n  expect 4 enabled\n"
                  "  expect 4.0 text \"6.9444\"\n  expect 4.1 text \"12.5\"\n  choose 5 1\n  choose 3 1\n"
                  "  choose 3 4\n  expect 4.0 text \"12.5\"\n  expect 4.1 text \"6.9444\"\n  set 4.1 \"7\"\n  press ok\n"),
              0);
    EXPECT_EQ(pg().pg_Paper, PAPER_CUSTOM);
    EXPECT_EQ(pg().pg_Width, 9000);
    EXPECT_EQ(pg().pg_Height, 5040);
}

// Margins typed for Laser tall come back after DeskJet; the Laser wide entry holds them turned; what OK stores
// is the entry shown, and the whole table.
TEST_F(PageSetup, MarginsPerPrinterAndOrientation) {
    EXPECT_EQ(Run("  choose 11 0\n  expect 9.0 text \"0.625\"\n  set 8.0 \"0.1\"\n  set 8.1 \"0.2\"\n  set 9.0 \"0.3\"\n"
                  "  set 9.1 \"0.4\"\n  choose 11 1\n  expect 9.0 text \"0.1875\"\n  expect 9.1 text \"0.375\"\n"
                  "  choose 11 0\n  expect 8.0 text \"0.1\"\n  expect 9.1 text \"0.4\"\n  choose 5 1\n"
                  "  expect 8.0 text \"0.3\"\n  expect 8.1 text \"0.4\"\n  expect 9.0 text \"0.2\"\n"
                  "  expect 9.1 text \"0.1\"\n  press ok\n"),
              0);
    EXPECT_EQ(Margins(pg().pg_Presets[PRTKIND_LASER]), "216 288 72 144");
    EXPECT_EQ(Margins(pg().pg_Presets[PRTKIND_LASER + 5]), "144 72 216 288");
    EXPECT_EQ(Margins(pg().pg_Margins), "144 72 216 288");
    EXPECT_EQ(pg().pg_PrinterKind, PRTKIND_LASER);
    EXPECT_EQ(Margins(pg().pg_Presets[PRTKIND_DESKJET]), "135 270 180 180");   // shown, not changed
}

// The limits on OK: each refusal keeps the dialog open with the field active and PgePrefs as it was; the
// amounts at the limits are taken.
TEST_F(PageSetup, LimitsOnOk) {
    struct Case {
        const char *field, *typed, *reason;
    } cases[] = {
        {"4.0", "2.9986", "Amount is too small."},   // 2159
        {"4.0", "17.0014", "Amount is too large."},  // 12241
        {"4.1", "0.99", "Amount is too small."},
        {"4.1", "45.52", "Amount is too large."},    // past what the record holds
        {"9.0", "1.0014", "Amount is too large."},   // 721
        {"8.1", "-0.1", "Amount is too small."},
    };
    pg().pg_Paper = PAPER_CUSTOM;
    const struct PgePrefs before = pg();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        Debug().Clear();
        EXPECT_EQ(Run("  set " + std::string(c.field) + " \"" + c.typed + "\"\n  press ok\n  expect " +
                      std::string(c.field).substr(0, 1) + " focus\n  press cancel\nend\n" +
                      "answer message \"\"\n  dump\n  button 0\n"),
                  -1);
        EXPECT_NE(Dump().find(c.reason), std::string::npos) << Dump();
        EXPECT_EQ(std::memcmp(&pg(), &before, sizeof before), 0);
    }
    EXPECT_EQ(Run("  set 4.0 \"3\"\n  set 4.1 \"44.4444\"\n  set 9.0 \"1\"\n  set 8.0 \"0\"\n  press ok\n"), 0);
    EXPECT_EQ(pg().pg_Width, 2160);
    EXPECT_EQ(pg().pg_Height, 32000);
    EXPECT_EQ(pg().pg_Margins.ms_Top, 720);
    EXPECT_EQ(pg().pg_Margins.ms_Left, 0);
}

// Leaving a field with a bad value: the message comes with the next event and the field is active again; a
// width typed wrong counts only for a custom size.
TEST_F(PageSetup, ABadFieldIsReportedAtTheNextEvent) {
    pg().pg_Paper = PAPER_CUSTOM;
    EXPECT_EQ(Run("  set 9.1 \"2\"\n  tab\n  expect 9 focus\n  set 9.1 \"1\"\n  press ok\nend\n"
                  "answer message \"\"\n  dump\n  button 0\n"),
              0);
    EXPECT_NE(Dump().find("Amount is too large."), std::string::npos) << Dump();
    EXPECT_EQ(pg().pg_Margins.ms_Bottom, 720);
}

// Cancel after every kind of change leaves every byte of the page settings, the margin table too.
TEST_F(PageSetup, CancelKeepsEverything) {
    const struct PgePrefs before = pg();
    EXPECT_EQ(Run("  choose 3 4\n  set 4.0 \"10\"\n  choose 5 1\n  choose 6 1\n  choose 11 2\n  set 9.0 \"0.5\"\n"
                  "  choose 11 3\n  press cancel\n"),
              -1);
    EXPECT_EQ(std::memcmp(&pg(), &before, sizeof before), 0);
}

// Kinds beyond the lists (a damaged document) open as Custom and Other, and OK stores those.
TEST_F(PageSetup, KindsBeyondTheListsOpenAsCustomAndOther) {
    pg().pg_Paper = 9;
    pg().pg_PrinterKind = 7;
    pg().pg_Width = 4000;
    EXPECT_EQ(Run("  expect 3 value 4\n  expect 4 enabled\n  expect 4.0 text \"5.5556\"\n  expect 11 value 4\n"
                  "  press ok\n"),
              0);
    EXPECT_EQ(pg().pg_Paper, PAPER_CUSTOM);
    EXPECT_EQ(pg().pg_PrinterKind, PRTKIND_OTHER);
    EXPECT_EQ(pg().pg_Width, 4000);
}

} // namespace
