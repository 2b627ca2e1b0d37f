// Marking the fonts a document uses: the sign of each table entry's id, over every section's three texts.
#include "fileio/fontmarks.h"

#include "text_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class FontMarks : public txt_test::TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        // the table holds ids 0 to 4
        for (UWORD id = 1; id <= 4; ++id) {
            struct FontName f;
            std::memset(&f, 0, sizeof f);
            std::snprintf(f.fn_Name, sizeof f.fn_Name, "Font%u.font", unsigned(id));
            f.fn_ID = id;
            AppendDataStream(&ad_->ad_DocFonts, &f, sizeof f);
        }
        ad_->ad_DocFontCount = 5;
        std::memset(&sec_, 0, sizeof sec_);
        std::memset(&sec2_, 0, sizeof sec2_);
        AddTail(&ad_->ad_Sections, &sec_.sec_Node);
        AddTail(&ad_->ad_Sections, &sec2_.sec_Node);
    }
    std::vector<WORD> Ids() {
        std::vector<WORD> v;
        auto *f = reinterpret_cast<const struct FontName *>(ad_->ad_DocFonts.Data);
        for (ULONG i = 0; i < ad_->ad_DocFonts.DataLength / sizeof(struct FontName); ++i) v.push_back(WORD(f[i].fn_ID));
        return v;
    }
    struct Section sec2_;
};

// Text in fonts 2 (two runs running on) and 4 (a master page of a second section) marks those two; id 0 counts
// as used whatever; a font id the table lacks marks nothing; the reset gives every id back.
TEST_F(FontMarks, UsedFontsOfEverySection) {
    struct te *body = MakeTE();
    AddPara(body, {txt_test::TRun{"ab", 20, TAM_TEXT, 0, 2}, txt_test::TRun{"cd", 20, TAM_TEXT, 0, 2}});
    AddPara(body, {txt_test::TRun{"ef", 20, TAM_TEXT, 0, 9}});
    struct te *master = MakeTE();
    AddPara(master, {txt_test::TRun{"gh", 20, TAM_TEXT, 0, 4}});
    sec_.sec_main = body;
    sec2_.sec_lmast = master;
    EXPECT_EQ(vlio_MarkUsedFonts(ad_), 3);
    EXPECT_EQ(Ids(), (std::vector<WORD>{0, -1, 2, -3, 4}));
    EXPECT_EQ(vlio_CountUsedFonts(ad_), 3);
    vlio_MarkFont(ad_, 3);   // a writer marks one more
    EXPECT_EQ(Ids(), (std::vector<WORD>{0, -1, 2, 3, 4}));
    vlio_ResetFontMarks(ad_);
    EXPECT_EQ(Ids(), (std::vector<WORD>{0, 1, 2, 3, 4}));
    // a second marking starts from a clean table
    sec_.sec_main = nullptr;
    EXPECT_EQ(vlio_MarkUsedFonts(ad_), 2);
    EXPECT_EQ(Ids(), (std::vector<WORD>{0, -1, -2, -3, 4}));
    vlio_ResetFontMarks(ad_);
    EXPECT_EQ(vlio_CountUsedFonts(ad_), 5);
}

} // namespace
