// Automatic fields with the page-number field (the date and time texts come with the sections subsystem).
#include "text_fixture.h"
#include "plat/reqscript.h"
#include "text/edit.h"

using namespace txt_test;

class Fields : public TextFixture {};

TEST_F(Fields, PageFieldRefresh) {
    struct te *te = MakeTE();
    // [text "ab"][page "123"][text "cd"]: the field becomes "#", the text after it follows
    struct TextPara *p = AddPara(te, {{"ab"}, {"123", 20, TAM_PAGE}, {"cd"}});
    te->te_CaretFrom.Para = p;
    te->te_CaretFrom.DataOff = 6;    // in the last run: moves by the difference
    te->te_CaretTo.Para = p;
    te->te_CaretTo.DataOff = 2;      // at the field's start: stays
    te->te_CaretMode = 1;
    tfd_UpdateAllFields(te);
    EXPECT_EQ(te->te_HasPageField, 1);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(TP_TEXT(p)), TP_CHARS(p)), "ab#cd");
    EXPECT_V(TA_ARRAY(p)[1].Len, 1);
    EXPECT_V(TA_ARRAY(p)[2].Len, 2);
    EXPECT_EQ(te->te_CaretFrom.DataOff, 4);
    EXPECT_EQ(te->te_CaretTo.DataOff, 2);
    ASSERT_TRUE(tei_Relayout(te));
    MakeCurrent(te);
    EXPECT_EQ(Check(), 0);
}

TEST_F(Fields, SetFieldTextGrowsAndKeepsLength) {
    struct te *te = MakeTE();
    struct TextPara *p = AddPara(te, {{"ab"}, {"#", 20, TAM_PAGE}, {"cd"}});
    te->te_CaretFrom.Para = p;
    te->te_CaretFrom.DataOff = 4;
    ASSERT_TRUE(tfd_SetFieldText(&wc_, te, p, reinterpret_cast<CONST_STRPTR>("1234"), &TA_ARRAY(p)[1], 2));
    EXPECT_EQ(std::string(reinterpret_cast<char *>(TP_TEXT(p)), TP_CHARS(p)), "ab1234cd");
    EXPECT_EQ(te->te_CaretFrom.DataOff, 7);
    // the same length: nothing moves
    ASSERT_TRUE(tfd_SetFieldText(&wc_, te, p, reinterpret_cast<CONST_STRPTR>("5678"), &TA_ARRAY(p)[1], 2));
    EXPECT_EQ(std::string(reinterpret_cast<char *>(TP_TEXT(p)), TP_CHARS(p)), "ab5678cd");
    EXPECT_EQ(te->te_CaretFrom.DataOff, 7);
}

TEST_F(Fields, ShrinkingFieldClampsCaretsToItsStart) {
    struct te *te = MakeTE();
    struct TextPara *p = AddPara(te, {{"ab"}, {"12345", 20, TAM_PAGE}, {"cd"}});
    te->te_CaretFrom.Para = p;
    te->te_CaretFrom.DataOff = 6;    // inside the field, four past its start
    tfd_UpdateParaFields(&wc_, te, p);
    EXPECT_EQ(te->te_CaretFrom.DataOff, 2);   // never before the run's start
    struct TextPara *q = AddPara(te, {{"12345", 20, TAM_PAGE}});
    te->te_CaretFrom.Para = q;
    te->te_CaretFrom.DataOff = 3;
    tfd_UpdateParaFields(&wc_, te, q);
    EXPECT_EQ(te->te_CaretFrom.DataOff, 0);
}

// A time field at a paragraph's end shrinks from "12:05 AM" to "1:07 PM": both ends of the caret, in either mode,
// move with the replaced text and none is left past the paragraph (the integrity check says so).
TEST_F(Fields, ShrinkingFieldMovesBothCaretEnds) {
    struct Case {
        WORD mode;
        LONG from, to, wantFrom, wantTo;
    } const cases[] = {
        {TCM_INSERT, 25, 25, 24, 24},   // the caret after the field
        {TCM_SELECT, 3, 25, 3, 24},     // a selection to the paragraph's end
        {TCM_SELECT, 17, 25, 17, 24},   // the field selected
        {TCM_INSERT, 21, 21, 20, 20},   // inside the field
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        struct te *te = MakeTE();
        struct TextPara *p = AddPara(te, {{"Meeting starts at"}, {"12:05 AM", 20, TAM_TIME}});
        ASSERT_EQ(TP_CHARS(p), 25);
        te->te_CaretMode = c.mode;
        te->te_CaretFrom.Para = te->te_CaretTo.Para = p;
        te->te_CaretFrom.DataOff = c.from;
        te->te_CaretTo.DataOff = c.to;
        ASSERT_TRUE(tfd_SetFieldText(&wc_, te, p, reinterpret_cast<CONST_STRPTR>("1:07 PM"), &TA_ARRAY(p)[1], 17));
        EXPECT_EQ(std::string(reinterpret_cast<char *>(TP_TEXT(p)), TP_CHARS(p)), "Meeting starts at1:07 PM");
        EXPECT_EQ(te->te_CaretFrom.DataOff, c.wantFrom);
        EXPECT_EQ(te->te_CaretTo.DataOff, c.wantTo);
        ASSERT_TRUE(tei_Relayout(te));
        MakeCurrent(te);
        EXPECT_EQ(Check(), 0);
    }
}

TEST_F(Fields, OtherRunsUntouched) {
    struct te *te = MakeTE();
    struct TextPara *p = AddPara(te, {{"\t", 20, TAM_TAB}, {"\xABname\xBB", 20, TAM_MERGE}, {"7", 20, TAM_NUMBER}});
    const std::string before(reinterpret_cast<char *>(TP_TEXT(p)), TP_CHARS(p));
    tfd_UpdateParaFields(&wc_, te, p);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(TP_TEXT(p)), TP_CHARS(p)), before);
    EXPECT_EQ(te->te_HasPageField, 0);
}

TEST_F(Fields, GrowthFailureChangesNothing) {
    struct te *te = MakeTE();
    struct TextPara *p = AddPara(te, {{"ab"}, {"#", 20, TAM_PAGE}});
    te->te_CaretFrom.Para = p;
    te->te_CaretFrom.DataOff = 3;
    const std::string big(30, '9');
    {
        StreamFailure fail(170);
        Calls().Clear();
        struct rt_ReqAnswer ok {};
        ok.ra_Kind = RQK_EASY;
        rt_ReqScriptPush(&ok);
        EXPECT_FALSE(tfd_SetFieldText(&wc_, te, p, reinterpret_cast<CONST_STRPTR>(big.c_str()), &TA_ARRAY(p)[1], 2));
    }
    // the message is the application's "Not enough memory!" requester
    EXPECT_EQ(Calls().Count("ctm_NotEnufMemMsg"), 1u);
    auto shown = Calls().Of("rq_EasyRequest");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text[2], "APPINITERR");
    EXPECT_EQ(std::string(reinterpret_cast<char *>(TP_TEXT(p)), TP_CHARS(p)), "ab#");
    EXPECT_V(TA_ARRAY(p)[1].Len, 1);
    EXPECT_EQ(te->te_CaretFrom.DataOff, 3);
}
