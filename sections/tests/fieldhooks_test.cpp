// The page-number flag of a text edit and the hooks of section text edits.
#include "../../text/tests/text_fixture.h"

#include "sections/sections.h"
#include "app/window.h"

namespace {

class FieldHooks : public txt_test::TextFixture {};

TEST_F(FieldHooks, APageNumberRunAnywhereSetsTheFlag) {
    struct {
        const char *what;
        int paraWithField;   // -1 none
        UBYTE before;
    } const cases[] = {{"no field, flag set before", -1, 1}, {"in the first paragraph", 0, 0}, {"in the last", 2, 0}};
    for (const auto &c : cases) {
        struct te *te = MakeTE();
        for (int i = 0; i < 3; ++i) {
            std::vector<txt_test::TRun> runs = {{"page ", 20, TAM_TEXT}};
            if (i == c.paraWithField) runs.push_back({"1", 20, TAM_PAGE});
            runs.push_back({" date", 20, TAM_DATE});
            AddPara(te, runs);
        }
        te->te_HasPageField = c.before;
        dtf_HasPageNumberField(te);
        EXPECT_EQ(te->te_HasPageField, c.paraWithField >= 0 ? 1 : 0) << c.what;
    }
    dtf_HasPageNumberField(nullptr);   // nothing to look at: nothing happens
}

// A caret move forgets the pending attributes, makes the caret's paragraph the current one, lets the status
// display follow the caret again and starts the tab strip, the status line and the background speller; in a
// story the caret's frame becomes the current one.
TEST_F(FieldHooks, TheCaretHook) {
    struct te *te = MakeTE();
    AddText(te, "one");
    AddText(te, "two");
    ASSERT_TRUE(tei_Relayout(te));
    ad_->ad_CurTE = te;
    struct TextPara *second = reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_Head->mln_Succ);
    te->te_CaretFrom.Para = second;
    te->te_CaretFrom.Line = reinterpret_cast<struct TextLine *>(te->te_Lines.mlh_TailPred);
    te->te_PendingPtr = &te->te_Pending;
    ad_->ad_ViewScrolled = 1;
    Calls().Clear();
    dtf_CaretHook(&wc_, te);
    EXPECT_EQ(te->te_PendingPtr, nullptr);
    EXPECT_EQ(ad_->ad_CurPara, second);
    EXPECT_EQ(ad_->ad_ViewScrolled, 0);
    for (const char *called : {"ptab_Relayout", "sp_StartAtCaret"})
        EXPECT_EQ(Calls().Count(called), 1u) << called;
    EXPECT_EQ(Calls().Count("stg_SetFrame"), 0u);
    te->te_Flags |= TEF_STORY;
    te->te_CaretFrom.Line->tlFrame = 3;
    Calls().Clear();
    dtf_CaretHook(&wc_, te);
    ASSERT_EQ(Calls().Count("stg_SetFrame"), 1u);
    EXPECT_EQ(Calls().Of("stg_SetFrame")[0].args[1], 3u);
    te->te_Flags &= ~TEF_STORY;
}

// An edit marks the document modified and takes the edited mark off the caret's paragraph.
TEST_F(FieldHooks, TheEditHook) {
    struct te *te = MakeTE();
    struct TextPara *p = AddText(te, "one", TPF_EDITED | TPF_LEFT);
    te->te_CaretFrom.Para = p;
    ad_->ad_ViewScrolled = 1;
    dtf_EditHook(&wc_, te);
    EXPECT_EQ(p->tpFlags, TPF_LEFT);
    EXPECT_EQ(ad_->ad_ViewScrolled, 0);
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_MODIFIED);
}

} // namespace
