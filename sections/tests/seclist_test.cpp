// The section list: making, finding, selecting and deleting sections, with the counts and the current
// section's text edits the window reads.
#include "../../text/tests/text_fixture.h"

#include "sections/sections.h"
#include "app/window.h"
#include "prefs/records.h"

#include <string>

namespace {

// Each test starts from an empty section list on the fixture's document and drives it through the
// sect_ calls, then reads the results back from the document record. Creating a section makes it
// current, so later steps depend on which one was made last. Two tests follow the counts and the
// current section through creation, selection and deletion; the last calls the text hooks
// directly, with no section made.
class SectionList : public txt_test::TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        sect_InitList(ad_);
    }
    void TearDown() override {
        // The sections go first, while the document they hang on is still set up by the base
        // fixture.
        sect_Delete(ad_, SECTDEL_ALL, nullptr);
        TextFixture::TearDown();
    }
};

TEST_F(SectionList, AMainSectionIsMadeOnceNamedAndCurrentWithCountsKept) {
    // Set before the section is made, because a null settings argument takes the document's values
    // for that type.
    ad_->ad_Prefs.dp_SectPrefs.sp_Sect[SECT_MAIN].se_Columns = 2;
    struct Section *main0 = sect_Create(&wc_, SECT_MAIN, 0, nullptr, nullptr);
    ASSERT_NE(main0, nullptr);
    EXPECT_EQ(std::string(main0->sec_Name), "Main");
    EXPECT_EQ(main0->sec_Prefs.se_Columns, 2);   // the document's defaults for the type
    EXPECT_EQ(ad_->ad_CurSection, main0);
    EXPECT_EQ(ad_->ad_TextEdits[0], main0->sec_main);
    EXPECT_EQ(ad_->ad_TextEdits[1], main0->sec_rmast);
    EXPECT_EQ(ad_->ad_TextEdits[2], main0->sec_lmast);
    // the same type and number again: the section there, nothing new
    EXPECT_EQ(sect_Create(&wc_, SECT_MAIN, 0, nullptr, nullptr), main0);
    EXPECT_EQ(ad_->ad_SectionCount, 1);
    EXPECT_EQ(ad_->ad_TextSectionCount, 1);

    struct SectionPrefs preset = {};
    preset.se_Columns = 3;
    struct Section *notes = sect_Create(&wc_, SECT_ENDNOTE, 0, &preset, "Notes of mine");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->sec_Prefs.se_Columns, 3);
    EXPECT_EQ(std::string(notes->sec_Name), "Notes of mine");
    EXPECT_EQ(ad_->ad_SectionCount, 2);
    EXPECT_EQ(ad_->ad_TextSectionCount, 1);   // only main text counts there
    EXPECT_EQ(ad_->ad_CurSection, notes);
    // With -1 for type and number any section matches, so the position alone decides: 1 is the
    // second section, 2 is past the end.
    EXPECT_EQ(sect_Find(ad_, -1, -1, 1, nullptr, nullptr), notes);
    EXPECT_EQ(sect_Find(ad_, -1, -1, 2, nullptr, nullptr), nullptr);
    EXPECT_EQ(sect_Select(ad_, SECT_MAIN, 0, nullptr, -1), main0);
    EXPECT_EQ(ad_->ad_CurSection, main0);
    EXPECT_EQ(sect_Select(ad_, SECT_INDEX, 0, nullptr, -1), nullptr);
    EXPECT_EQ(ad_->ad_CurSection, main0);   // nothing there: nothing changes
}

TEST_F(SectionList, NoSectionOfATypeOutsideTheListAndDeletingTheCurrentLeavesNoneCurrent) {
    EXPECT_EQ(sect_Create(&wc_, 9, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(sect_Create(&wc_, -1, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(ad_->ad_SectionCount, 0);
    struct Section *a = sect_Create(&wc_, SECT_MAIN, 0, nullptr, nullptr);
    struct Section *b = sect_Create(&wc_, SECT_MAIN, 1, nullptr, nullptr);
    ASSERT_TRUE(a && b);
    // Set by hand to the body about to be deleted, so the null expected below shows that the
    // deletion cleared it.
    ad_->ad_CurTE = b->sec_main;
    // b was made last and is therefore current; a stays in the list but is not selected in its
    // place.
    sect_Delete(ad_, SECTDEL_ONE, b);
    EXPECT_EQ(ad_->ad_CurSection, nullptr);
    for (struct te *te : ad_->ad_TextEdits) EXPECT_EQ(te, nullptr);
    EXPECT_EQ(ad_->ad_CurTE, nullptr);
    EXPECT_EQ(ad_->ad_SectionCount, 1);
    EXPECT_EQ(ad_->ad_TextSectionCount, 1);
    EXPECT_EQ(sect_Find(ad_, SECT_MAIN, -1, -1, nullptr, nullptr), a);
    sect_Delete(ad_, SECTDEL_ALL, nullptr);
    EXPECT_EQ(ad_->ad_SectionCount, 0);
    EXPECT_EQ(sect_Find(ad_, -1, -1, 0, nullptr, nullptr), nullptr);
}

TEST_F(SectionList, TheHooksFollowTheCaretAgainAndAnEditMarksTheDocument) {
    ad_->ad_ViewScrolled = 1;
    // The caret hook runs first, while the status is still 0, so the modified mark below can only
    // come from the edit hook.
    dtf_CaretHook(&wc_, nullptr);
    EXPECT_EQ(ad_->ad_ViewScrolled, 0);
    EXPECT_EQ(ad_->ad_DocStatus, 0);
    ad_->ad_ViewScrolled = 1;
    dtf_EditHook(&wc_, nullptr);
    EXPECT_EQ(ad_->ad_ViewScrolled, 0);
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_MODIFIED);
}

} // namespace
