// The Paragraph dialog by scripted answers: a format record (a style's or a cell's) and the paragraph at the
// caret, the hyphenation rule, the refused measurements, Set Default and Cancel.
#include "req_fixture.h"

#include "styles/formats.h"

#include "prefs/records.h"
#include "text/edit.h"
#include "text/te.h"
#include "text/textmodel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// ids: 3 Set Default, 4 the indents (fields 0 left, 1 right, 2 first), 5 spacing, 6 alignment, 7 hyphenation
// on, 8 hot zone
class ParaDialog : public req_test::ReqFixture {
protected:
    void SetUp() override {
        ReqFixture::SetUp();
        te_ = std::make_unique<struct te>();
        std::memset(te_.get(), 0, sizeof(struct te));
        std::memset(&para_, 0, sizeof para_);
        te_->te_CaretFrom.Para = te_->te_CaretTo.Para = &para_;
        ad_->ad_CurTE = te_.get();
    }
    LONG Run(const std::string &steps, struct ParPrefs *target) {
        Script("answer modal \"Paragraph\"\n" + steps + "end\n");
        return pf_DoParagraphDialog(&wc_, target);
    }
    std::string Line(const char *id) {
        for (const std::string &l : DumpLines())
            if (l.find(std::string(id) + " ") != std::string::npos && l.find(std::string(id) + " ") < 8) return l;
        return "";
    }
    std::unique_ptr<struct te> te_;
    struct TextPara para_;
};

// A style's format opens as it is (Full, Double, Yes and the hot zone typed), without Set Default; OK writes
// the record; Cancel leaves every byte of it.
TEST_F(ParaDialog, ARecordOpensAsItIsAndOkWritesIt) {
    struct ParPrefs rec = {720, 360, 0, 2, 3, 1, 180, 0};
    EXPECT_EQ(Run("  dump\n  set 4.0 \"0.5\"\n  set 4.2 \"0.25\"\n  choose 5 1\n  choose 6 2\n"
                  "  set 8 \"0.5\"\n  choose 7 0\n  press ok\n", &rec), 0);
    EXPECT_NE(Line("3").find("hidden"), std::string::npos) << Dump();
    EXPECT_NE(Line("4").find("field 0 \"1.0\" max 16 field 1 \"0.5\" max 16 field 2 \"0\""), std::string::npos) << Dump();
    EXPECT_NE(Line("5").find("sel 2"), std::string::npos) << Line("5");
    EXPECT_NE(Line("6").find("sel 3"), std::string::npos) << Line("6");
    EXPECT_NE(Line("7").find("sel 1"), std::string::npos) << Line("7");
    EXPECT_EQ(Line("8").find("disabled"), std::string::npos) << Line("8");
    EXPECT_NE(Line("8").find("field 0 \"0.25\""), std::string::npos) << Line("8");
    const struct ParPrefs want = {360, 360, 180, 1, 2, 0, 360, 0};
    EXPECT_EQ(std::memcmp(&rec, &want, sizeof rec), 0) << rec.pp_Left << " " << rec.pp_First << " " << rec.pp_HotZone;

    const struct ParPrefs kept = rec;
    EXPECT_EQ(Run("  set 4.0 \"2\"\n  choose 6 0\n  press cancel\n", &rec), -1);
    EXPECT_EQ(std::memcmp(&rec, &kept, sizeof rec), 0);
}

// No hyphenation ghosts Hot Zone and Yes brings it back; a bad value typed there is refused on OK all the same,
// as are a negative indent and one past what the format holds. The dialog stays open with the field active.
TEST_F(ParaDialog, RefusedMeasurementsKeepTheDialogOpen) {
    struct ParPrefs rec = {0, 0, 0, 0, 0, 1, 180, 0};
    EXPECT_EQ(Run("  set 8 \"-0.25\"\n  choose 7 0\n  expect 8 disabled\n  press ok\n  choose 7 1\n"
                  "  expect 8 enabled\n  set 8 \"0.25\"\n  choose 7 0\n  press ok\nend\n"
                  "answer message \"\"\n  button 0\n",
                  &rec), 0);
    EXPECT_EQ(rec.pp_Hyphenate, 0);
    EXPECT_EQ(rec.pp_HotZone, 180);
    struct Case {
        const char *field, *typed, *reason;
    } cases[] = {
        {"4.2", "-1", "Amount is too small."},
        {"4.0", "46", "Amount is too large."},      // 33120 units would wrap the 16-bit field
        {"4.1", "45.52", "Amount is too large."},   // 32774
        {"8", "1x", "Invalid Amount."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        Debug().Clear();
        struct ParPrefs r = {0, 0, 0, 0, 0, 1, 180, 0};
        const struct ParPrefs kept = r;
        Script("answer modal \"Paragraph\"\n  set " + std::string(c.field) + " \"" + c.typed + "\"\n  press ok\n" +
               "  expect " + std::string(c.field).substr(0, 1) + " focus\n  press cancel\nend\n" +
               "answer message \"\"\n  dump\n  button 0\nend\n");
        EXPECT_EQ(pf_DoParagraphDialog(&wc_, &r), -1);
        EXPECT_EQ(std::memcmp(&r, &kept, sizeof r), 0);
        EXPECT_NE(Dump().find(c.reason), std::string::npos) << Dump();
    }
    // the largest amount the format holds is taken
    EXPECT_EQ(Run("  set 4.0 \"45.5\"\n  press ok\n", &rec), 0);
    EXPECT_EQ(rec.pp_Left, 32760);
}

// At the caret: the dialog opens from the caret paragraph's format and writes indents and flags into it; only
// with Set Default ticked the document's default format changes as well.
TEST_F(ParaDialog, TheCaretParagraphAndSetDefault) {
    para_.tpLeft = 360;
    para_.tpFlags = TPF_CENTER | TPF_ONEHALF | TPF_PAGEBREAK;
    para_.tpHotZone = 90;
    const struct ParPrefs defaults = {0, 0, 0, 0, 0, 1, 180, 0};
    ad_->ad_Prefs.dp_ParPrefs = defaults;
    EXPECT_EQ(Run("  dump\n  set 4.1 \"1\"\n  choose 6 3\n  press ok\n", nullptr), 0);
    EXPECT_EQ(Line("3").find("hidden"), std::string::npos) << Dump();
    EXPECT_NE(Line("3").find("-\"Set Default\""), std::string::npos) << Line("3");
    EXPECT_NE(Line("5").find("sel 1"), std::string::npos) << Line("5");
    EXPECT_NE(Line("6").find("sel 2"), std::string::npos) << Line("6");
    EXPECT_NE(Line("8").find("disabled"), std::string::npos) << "hyphenation is off: " << Line("8");
    EXPECT_EQ(para_.tpLeft, 360);
    EXPECT_EQ(para_.tpRight, 720);
    EXPECT_EQ(para_.tpFlags, TPF_JUSTIFY | TPF_ONEHALF | TPF_PAGEBREAK);
    EXPECT_EQ(para_.tpHotZone, 90);
    EXPECT_EQ(std::memcmp(&ad_->ad_Prefs.dp_ParPrefs, &defaults, sizeof defaults), 0);

    EXPECT_EQ(Run("  toggle 3 0 on\n  choose 7 1\n  press ok\n", nullptr), 0);
    const struct ParPrefs now = {360, 720, 0, 1, 3, 1, 90, 0};
    EXPECT_EQ(std::memcmp(&ad_->ad_Prefs.dp_ParPrefs, &now, sizeof now), 0);
    EXPECT_EQ(para_.tpFlags, TPF_JUSTIFY | TPF_ONEHALF | TPF_PAGEBREAK | TPF_HYPHEN);

    // Cancel: neither the paragraph nor the defaults
    const struct TextPara before = para_;
    EXPECT_EQ(Run("  toggle 3 0 on\n  set 4.0 \"2\"\n  press cancel\n", nullptr), -1);
    EXPECT_EQ(std::memcmp(&para_, &before, sizeof para_), 0);
    EXPECT_EQ(std::memcmp(&ad_->ad_Prefs.dp_ParPrefs, &now, sizeof now), 0);
}

} // namespace
