// The section tests' fixture: a document whose section list starts empty, with letter-size pages at 72 dots an
// inch, half-inch margins and one column in every section type; every section goes again afterwards.
#pragma once

#include "../../text/tests/text_fixture.h"

#include "sections/sections.h"
#include "app/window.h"

#include <string>

namespace sect_test {

class SectionFixture : public txt_test::TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        sect_InitList(ad_);
        ad_->ad_Prefs.dp_PgePrefs.pg_Width = 6120;
        ad_->ad_Prefs.dp_PgePrefs.pg_Height = 7920;
        ad_->ad_DisplayScale[0] = ad_->ad_DisplayScale[1] = 72;
        for (struct SectionPrefs &sp : ad_->ad_Prefs.dp_SectPrefs.sp_Sect) {
            sp.se_Top = sp.se_Bottom = sp.se_Inside = sp.se_Outside = 720;
            sp.se_Columns = 1;
        }
    }
    void TearDown() override {
        sect_Delete(ad_, SECTDEL_ALL, nullptr);
        TextFixture::TearDown();
    }
    // every paragraph's text of a text edit, each in brackets
    static std::string Texts(struct te *te) {
        std::string s;
        for (struct TextPara *p : Paras(te))
            s += "[" + std::string(reinterpret_cast<const char *>(TP_TEXT(p)), size_t(TP_CHARS(p))) + "]";
        return s;
    }
};

} // namespace sect_test
