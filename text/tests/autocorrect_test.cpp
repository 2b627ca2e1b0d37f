// Auto-correct of the word before the caret with the default list and options: what goes to the key buffer and
// which word is selected, for the replacement, the capital at a sentence start and two initial capitals.
#include "edit_fixture.h"

#include "prefs/prefs.h"
#include "text/tcmove.h"

#include <cstring>

using namespace txt_test;

class AutoCorrect : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        prf_InitPrefList(&ad_->ad_Prefs.dp_ACList);
        prf_defACPrefs(&ad_->ad_Prefs.dp_ACFlags, &ad_->ad_Prefs.dp_ACList);
    }
    void TearDown() override {
        if (ad_) prf_FreePrefList(&ad_->ad_Prefs.dp_ACList);
        EditFixture::TearDown();
    }
    struct ACEntry *Entry(int i) {
        struct MinNode *n = ad_->ad_Prefs.dp_ACList.pl_List.mlh_Head;
        while (i--) n = n->mln_Succ;
        return reinterpret_cast<struct ACEntry *>(reinterpret_cast<struct Node *>(n)->ln_Name);
    }
    // the caret at the end of a paragraph of the given runs; the keys written, "" for none
    std::string Correct(const std::vector<TRun> &runs, LONG *selFrom = nullptr) {
        Prepare();
        AddPara(te_, runs);
        Layout();
        Caret(0, TP_CHARS(Paras(te_)[0]));
        UBYTE buf[TAC_KEYBUF];
        std::memset(buf, 0xEE, sizeof buf);
        UWORD count = 0xFFFF;
        const LONG n = tac_AutoCorrect(ad_, te_, buf, &count);
        if (selFrom) *selFrom = te_->te_CaretMode == TCM_SELECT ? te_->te_CaretFrom.DataOff : -1;
        if (!n) {
            EXPECT_EQ(count, 0xFFFF);
            EXPECT_EQ(te_->te_CaretMode, TCM_INSERT);
            return "";
        }
        EXPECT_EQ(LONG(count), n);
        EXPECT_EQ(te_->te_CaretMode, TCM_SELECT);
        EXPECT_EQ(te_->te_ActiveEnd, 1);
        EXPECT_EQ(te_->te_CaretTo.DataOff, TP_CHARS(Paras(te_)[0]));
        EXPECT_EQ(Check(), 0);
        return std::string(reinterpret_cast<const char *>(buf), size_t(n));
    }
};

TEST_F(AutoCorrect, DefaultsFireAtTheWordEndOnly) {
    const std::string a33 = "AB" + std::string(31, 'c'), a32 = "AB" + std::string(30, 'c');
    struct Case {
        const char *what;
        std::vector<TRun> runs;
        std::string keys;
        LONG from;   // start of the selected word
    } cases[] = {
        {"replaced and capitalised at the paragraph start", {{"teh"}}, "The", 0},
        {"replaced in a sentence", {{"so teh"}}, "the", 3},
        {"the comma belongs to the word", {{"so teh,"}}, "", -1},
        {"a blank before the caret", {{"so teh "}}, "", -1},
        {"another default", {{"so adn"}}, "and", 3},
        {"i after a full stop", {{"end.  i"}}, "I", 6},
        {"THe becomes The", {{"so THe"}}, "The", 3},
        {"TH stays", {{"so TH"}}, "", -1},
        {"THE stays", {{"so THE"}}, "", -1},
        {"TH and a digit stay", {{"so TH1"}}, "", -1},
        {"tHe mid-sentence stays", {{"so tHe"}}, "", -1},
        {"tHe at a sentence start", {{"Go! tHe"}}, "The", 4},
        {"blanks back to the run start are no sentence start", {{"  teh"}}, "the", 2},
        {"a word begun in the previous run", {{"so te", 24}, {"h"}}, "", -1},
        {"a word in a run of its own", {{"so ", 24}, {"teh"}}, "", -1},
        {"32 characters are corrected", {{a32}}, "Ab" + std::string(30, 'c'), 0},
        {"33 characters are not", {{a33}}, "", -1},
        {"no word at all", {{""}}, "", -1},
    };
    for (const Case &c : cases) {
        LONG from = -2;
        EXPECT_EQ(Correct(c.runs, &from), c.keys) << c.what;
        EXPECT_EQ(from, c.from) << c.what;
    }
    ad_->ad_Prefs.dp_ACFlags = 0;
    EXPECT_EQ(Correct({{"teh"}}), "");
    ad_->ad_Prefs.dp_ACFlags = TAC_REPLACE;
    EXPECT_EQ(Correct({{"teh"}}), "the");
    EXPECT_EQ(Check(), 0);
}

TEST_F(AutoCorrect, ListLookup) {
    char buf[TAC_KEYBUF];
    // entries read from a file need not be terminated: both strings count as 31 characters
    std::memset(Entry(0)->ac_Word, 'a', sizeof Entry(0)->ac_Word);
    std::memset(Entry(0)->ac_Replacement, 'b', sizeof Entry(0)->ac_Replacement);
    const std::string a31(31, 'a');
    EXPECT_EQ(tac_FindReplacement(ad_, a31.c_str(), 31, buf), 31);
    EXPECT_EQ(std::string(buf), std::string(31, 'b'));
    EXPECT_EQ(Correct({{"so " + a31}}), std::string(31, 'b'));
    // an empty replacement is no entry; the capital rules still apply
    std::strcpy(Entry(7)->ac_Replacement, "");
    EXPECT_EQ(tac_FindReplacement(ad_, "teh", 3, buf), 0);
    EXPECT_EQ(Correct({{"teh"}}), "Teh");
    // the walk stops at the first entry sorting after the word
    std::strcpy(Entry(7)->ac_Word, "abc");
    std::strcpy(Entry(7)->ac_Replacement, "xyz");
    EXPECT_EQ(tac_FindReplacement(ad_, "abc", 3, buf), 0);
    // case is folded; the shorter word sorts first
    EXPECT_EQ(tac_CompareWord("TEH", "teh", 3, 3), 0);
    EXPECT_LT(tac_CompareWord("te", "teh", 2, 3), 0);
    EXPECT_GT(tac_CompareWord("teh,", "teh", 4, 3), 0);
    EXPECT_EQ(tac_FindReplacement(ad_, "INCL", 4, buf), 7);
    EXPECT_STREQ(buf, "include");
}
