// The easy header and page-number dialogs through scripted answers: both masters' paragraphs (flags, runs
// with their modes and sizes, tab stops by kind, leader and place, the characters), the spacers, the
// section and the body, Cancel, a build that runs out of memory, and Save.
#include "../../tests/gen_fixture.h"
#include "../secdlgint.h"

#include "app/dispatch.h"
#include "fileio/initcaret.h"
#include "prefs/prefs.h"
#include "sections/secdlg.h"

#include "plat/dos.h"

#include <string>
#include <vector>

namespace {

using namespace gen_test;

// Easy Page Number ids, then Easy Header/Footer's (the header's part, the footer's six later).
enum { N_INSERT = 3, N_POSITION, N_DEFINE, N_DISPLAY };
enum { H_INSIDE = 3, H_CENTRE, H_OUTSIDE, H_DEFINE, H_TEXT, F_INSIDE = 9, F_CENTRE, F_OUTSIDE, F_DEFINE, F_TEXT };

class EasyDialogs : public GenFixture {
protected:
    void SetUp() override {
        GenFixture::SetUp();
        struct TypePrefs format = {};
        std::strcpy(format.tp_Font.fn_Name, DOCFONT_DEFAULT);
        format.tp_Size = 12;
        prf_defHFPrefs(&format, &ad_->ad_Prefs.dp_HFPrefs);
        prf_defPNPrefs(&format, &ad_->ad_Prefs.dp_PNPrefs);
        secdlg::SetMasterParaFailure(-1);
        ctf_SetCaretStart(tcr_InitCaret);   // as the program places carets
    }
    void TearDown() override {
        ctf_SetCaretStart(nullptr);
        secdlg::SetMasterParaFailure(-1);
        GenFixture::TearDown();
    }
    struct Section *Main() { return Make(SECT_MAIN, 0, {{"body", 0}}); }
    LONG Run(ULONG command, const std::string &steps) {
        const char *title = command == CMD_EASYPAGENUMBER ? "Easy Page Number" : "Easy Header/Footer";
        Script(std::string("answer modal \"") + title + "\"\n" + steps);
        return ezhf_EasyDialog(&wc_, ad_, command);
    }
    // every paragraph of a master: "flags|len:mode:size …|kind/leader@place …|characters" (tabs as '>', a
// page-number field as "#")
    static Expected Master(struct te *te) {
        Expected v;
        for (struct TextPara *p : Paras(te)) {
            std::string runs;
            for (LONG i = 0; i < TA_COUNT(p); ++i) {
                const struct TextAttr &a = TA_ARRAY(p)[i];
                runs += (i ? " " : "") + std::to_string(a.Len) + ":" + std::to_string(a.Mode) + ":" + std::to_string(a.FSize);
            }
            // a page-number field shows "#" until it is drawn on its page
            std::string text;
            LONG at = 0;
            for (LONG i = 0; i < TA_COUNT(p); at += TA_ARRAY(p)[i].Len, ++i)
                text += TA_ARRAY(p)[i].Mode == TAM_PAGE ? std::string("#") : Text(p).substr(size_t(at), size_t(TA_ARRAY(p)[i].Len));
            v.push_back(std::to_string(p->tpFlags) + "|" + runs + "|" + Tabs(p) + "|" + text);
        }
        return v;
    }
    static LONG Width(struct te *te) { return LONG(te->te_PageWidth) - te->te_LeftMargin - te->te_RightMargin; }
    static std::string N(LONG v) { return std::to_string(v); }
};

// The page number in the footer at the right: on a right page a right tab at the text width, a tab and "#";
// on a left page it is outside, at the left, with a left tab at 0 and no tab character. Any header goes;
// the footer is 12 × 12 + 90 high, and the master pages show as chosen.
TEST_F(EasyDialogs, PageNumberInTheFooterOnTheRight) {
    struct Section *sec = Main();
    ad_->ad_Prefs.dp_HFPrefs.hf_Header.hf_Items[0] = 3;   // an older header is cleared
    sec->sec_Prefs.se_Header = 300;
    ASSERT_EQ(Run(CMD_EASYPAGENUMBER, "  choose 3 1\n  choose 4 2\n  choose 6 1\n  press 2 1\n"), 1);
    const LONG w = Width(sec->sec_rmast);
    const Expected right = Master(sec->sec_rmast), left = Master(sec->sec_lmast);
    ASSERT_GE(right.size(), 2u);
    ASSERT_EQ(left.size(), right.size());
    EXPECT_EQ(right.front(), "513|0:0:12||");
    EXPECT_EQ(right.back(), "513|1:1:12 1:4:12|2/1@" + N(w) + "|>#");
    EXPECT_EQ(left.front(), "513|0:0:12||");
    EXPECT_EQ(left.back(), "513|1:4:12|1/1@0|#");
    for (size_t i = 1; i + 1 < right.size(); ++i) EXPECT_EQ(right[i].substr(0, 4), "65|0");
    EXPECT_EQ(+sec->sec_Prefs.se_Header, 0);
    EXPECT_EQ(+sec->sec_Prefs.se_Footer, 234);
    EXPECT_EQ(+sec->sec_Prefs.se_FirstPageMode, 1);
    const struct PNPrefs &pn = ad_->ad_Prefs.dp_PNPrefs;
    EXPECT_EQ(+pn.pn_InsertIn, 1);
    EXPECT_EQ(+pn.pn_Position, 2);
    EXPECT_EQ(+pn.pn_Height, 234);
    // the body takes the new bands and the master-page choice
    EXPECT_EQ(sec->sec_main->teHdrMargin, 0);
    EXPECT_EQ(sec->sec_main->teFtrMargin, 234);
    EXPECT_EQ(sec->sec_main->te_FirstPageMode, 1);
}

// The items of a header and a footer: inside, centre and outside mirrored between the pages, each with its
// tab stop; the header of nothing is one empty paragraph; a footer of nothing adds no spacer and no footer.
TEST_F(EasyDialogs, ItemsArePlacedAndMirrored) {
    struct Section *sec = Main();
    ASSERT_EQ(Run(CMD_EASYHEADERFOOTER, "  choose 3 2\n  choose 4 3\n  choose 5 1\n  set 7 \"Report\"\n"
                                        "  choose 9 0\n  choose 10 0\n  choose 11 0\n  press 2 1\n"), 1);
    const LONG w = Width(sec->sec_rmast);
    const std::string tabs = "1/1@0 4/1@" + N(w / 2) + " 2/1@" + N(w);
    const Expected right = Master(sec->sec_rmast), left = Master(sec->sec_lmast);
    ASSERT_EQ(right.size(), 1u);
    ASSERT_EQ(left.size(), 1u);
    // right page: the page number, "Report", the date; left page the other way round
    struct DateTimeRec now = {};
    dtf_GetNow(&now, DTF_DATE);
    char date[DTF_TEXTSIZE];
    dtf_DateText(reinterpret_cast<STRPTR>(date), &now, sec->sec_rmast->te_DateFormat, sec->sec_rmast->te_DateOrder);
    const std::string d = date, dateRun = N(LONG(d.size())) + ":2:12";
    EXPECT_EQ(right[0], "513|1:4:12 1:1:12 6:0:12 1:1:12 " + dateRun + "|" + tabs + "|#>Report>" + d);
    EXPECT_EQ(left[0], "513|" + dateRun + " 1:1:12 6:0:12 1:1:12 1:4:12|" + tabs + "|" + d + ">Report>#");
    EXPECT_EQ(+sec->sec_Prefs.se_Header, 234);
    EXPECT_EQ(+sec->sec_Prefs.se_Footer, 0);
    // a header of nothing: 0 high, one empty paragraph
    ASSERT_EQ(Run(CMD_EASYHEADERFOOTER, "  choose 3 0\n  choose 4 0\n  choose 5 0\n  choose 9 0\n  choose 10 0\n"
                                        "  choose 11 0\n  press 2 1\n"), 1);
    EXPECT_EQ(Master(sec->sec_rmast), (Expected{"513|0:0:12||"}));
    EXPECT_EQ(+sec->sec_Prefs.se_Header, 0);
    EXPECT_EQ(+ad_->ad_Prefs.dp_HFPrefs.hf_Header.hf_Height, 0);
}

// Spacers fill the text area between header and footer in paragraphs of at most 255 points; a remainder too
// small for any text is left out.
TEST_F(EasyDialogs, SpacersFillTheTextArea) {
    const struct {
        LONG area;
        std::vector<int> sizes;
    } cases[] = {
        {9000, {255, 255, 255, 108}},
        {7934, {255, 255, 255}},       // 767 points: the last 2 are left out
        {2814, {255}},
        {264, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.area);
        ad_->ad_Prefs.dp_PgePrefs.pg_Height = WORD(c.area + 1440);
        struct Section *sec = Main();
        struct HFPrefs &hf = ad_->ad_Prefs.dp_HFPrefs;
        hf.hf_Header.hf_Format.tp_Size = 10;
        hf.hf_Footer.hf_Format.tp_Size = 12;
        ASSERT_EQ(Run(CMD_EASYHEADERFOOTER, "  choose 3 3\n  choose 10 2\n  press 2 1\n"), 1);
        const Expected right = Master(sec->sec_rmast), left = Master(sec->sec_lmast);
        ASSERT_EQ(right.size(), c.sizes.size() + 2);
        EXPECT_EQ(left.size(), right.size());
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            EXPECT_EQ(right[i + 1], "65|0:0:" + N(c.sizes[i]) + "||");
            EXPECT_EQ(left[i + 1], right[i + 1]);
        }
        EXPECT_EQ(+sec->sec_Prefs.se_Header, 10 * 12 + 90);
        EXPECT_EQ(+sec->sec_Prefs.se_Footer, 12 * 12 + 90);
        sect_Delete(ad_, SECTDEL_ALL, nullptr);
    }
}

// Cancel, and a build that runs out of memory at any paragraph: both masters as they were (the same
// paragraphs), the records and the section unchanged.
TEST_F(EasyDialogs, CancelAndAFailedBuildChangeNothing) {
    struct Section *sec = Main();
    ASSERT_EQ(Run(CMD_EASYHEADERFOOTER, "  choose 3 1\n  press 2 1\n"), 1);
    const std::vector<struct TextPara *> right = Paras(sec->sec_rmast), left = Paras(sec->sec_lmast);
    const Expected rightText = Master(sec->sec_rmast), leftText = Master(sec->sec_lmast);
    const struct HFPrefs hf = ad_->ad_Prefs.dp_HFPrefs;
    const struct PNPrefs pn = ad_->ad_Prefs.dp_PNPrefs;
    const struct SectionPrefs prefs = sec->sec_Prefs;
    auto unchanged = [&] {
        EXPECT_EQ(Paras(sec->sec_rmast), right);
        EXPECT_EQ(Paras(sec->sec_lmast), left);
        EXPECT_EQ(Master(sec->sec_rmast), rightText);
        EXPECT_EQ(Master(sec->sec_lmast), leftText);
        EXPECT_EQ(std::memcmp(&ad_->ad_Prefs.dp_HFPrefs, &hf, sizeof hf), 0);
        EXPECT_EQ(std::memcmp(&ad_->ad_Prefs.dp_PNPrefs, &pn, sizeof pn), 0);
        EXPECT_EQ(std::memcmp(&sec->sec_Prefs, &prefs, sizeof prefs), 0);
    };
    EXPECT_EQ(Run(CMD_EASYHEADERFOOTER, "  choose 3 2\n  choose 9 1\n  press cancel\n"), -1);
    unchanged();
    EXPECT_EQ(Run(CMD_EASYPAGENUMBER, "  choose 3 0\n  press cancel\n"), -1);
    unchanged();
    for (LONG after : {0, 1, 2, 3, 6}) {
        SCOPED_TRACE(after);
        secdlg::SetMasterParaFailure(after);
        EXPECT_EQ(Run(CMD_EASYPAGENUMBER, "  choose 3 1\n  choose 6 2\n  press 2 1\n"), 1);
        unchanged();
    }
}

// Save keeps the document's record as the application's and writes it into the preferences file.
TEST_F(EasyDialogs, SaveKeepsTheRecordAsTheDefault) {
    Main();
    ASSERT_EQ(Run(CMD_EASYPAGENUMBER, "  choose 4 0\n  press ok\n"), 0);
    EXPECT_EQ(std::memcmp(&shared_->as_Prefs.as_PNPrefs, &ad_->ad_Prefs.dp_PNPrefs, sizeof(struct PNPrefs)), 0);
    EXPECT_EQ(+shared_->as_Prefs.as_PNPrefs.pn_Position, 0);
    ASSERT_EQ(Run(CMD_EASYHEADERFOOTER, "  set 7 \"Kept\"\n  press ok\n"), 0);
    EXPECT_STREQ(shared_->as_Prefs.as_HFPrefs.hf_Header.hf_Text, "Kept");
    BPTR fh = Open("ENVARC:Scribora.prefs", MODE_OLDFILE);
    ASSERT_TRUE(fh);
    std::string file;
    char buf[4096];
    LONG n;
    while ((n = Read(fh, buf, sizeof buf)) > 0) file.append(buf, size_t(n));
    Close(fh);
    EXPECT_NE(file.find("HFDA"), std::string::npos);
    EXPECT_NE(file.find("PNDA"), std::string::npos);
    EXPECT_NE(file.find("Kept"), std::string::npos);
}

} // namespace
