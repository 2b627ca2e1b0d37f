// Automatic fields and page breaks over laid-out text edits of the test font.
#include "../../text/tests/edit_fixture.h"

#include "sections/fields.h"
#include "sections/datetime.h"
#include "sections/sections.h"
#include "app/window.h"
#include "app/loc.h"
#include "text/edit.h"
#include "text/teda.h"

#include "plat/reqscript.h"
#include "plat/stubs/qvshell.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// the merge field chooser: appends the name, or cancels when it is empty
std::string g_field = "Name";

} // namespace

// The merge field code reaches this by its name, so it has C linkage and stands outside the
// unnamed namespace. Zero means the name is in the stream; -1 covers both a cancel and a stream
// that could not grow.
extern "C" LONG mm_ChooseFieldDialog(struct WinContext *, struct DataStream *stream) {
    if (g_field.empty()) return -1;
    return ExtendDataStream(stream, g_field.data(), ULONG(g_field.size())) ? 0 : -1;
}

namespace {

class Fields : public txt_test::EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        // With format 0, order 0 and the 24-hour clock set below, this moment reads 3/5/05 and
        // 13:07, the texts the tests expect.
        rt_test::Clock::Freeze({2005, 3, 5, 13, 7});
        Prepare();
        ad_->ad_CurTE = te_;
        te_->te_DateFormat = 0;
        te_->te_DateOrder = 0;
        te_->te_Time24 = 1;
        ad_->ad_Prefs.dp_DocPrefs.dp_Formatting = 0;
        // The name is a global that tests change or empty, so it is set again for each one.
        g_field = "Name";
    }
    void TearDown() override {
        rt_test::Clock::Thaw();
        EditFixture::TearDown();
    }
    LONG Insert(WORD kind) { return dtf_InsertSpecial(&wc_, ad_, kind); }
};

TEST_F(Fields, EachKindIntoAnEmptyParagraphMidRunAndOverASelection) {
    const struct {
        WORD kind;
        const char *text;
        int mode;
    } kinds[] = {{1, "3/5/05", TAM_DATE}, {2, "13:07", TAM_TIME}, {3, "#", TAM_PAGE}, {4, "\xABName\xBB", TAM_MERGE}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.kind);
        // The inserts alter the paragraphs, so each kind starts from fresh ones: an empty one, one
        // to split at the caret and one to select in.
        tei_FreeParaList(te_, reinterpret_cast<struct List *>(&te_->te_Paras));
        AddText(te_, "");
        AddText(te_, "abcd");
        AddText(te_, "wxyz");
        Layout();
        const std::string n = std::to_string(std::strlen(k.text));
        const std::string m = std::to_string(k.mode);
        Caret(0, 0);
        EXPECT_EQ(Insert(k.kind), 1);
        EXPECT_EQ(Text(Paras(te_)[0]), k.text);
        EXPECT_EQ(Runs(Paras(te_)[0]), n + ":" + m);   // the only run became the field
        EXPECT_EQ(te_->te_CaretFrom.DataOff, LONG(std::strlen(k.text)));
        Caret(1, 2);
        EXPECT_EQ(Insert(k.kind), 1);
        EXPECT_EQ(Text(Paras(te_)[1]), std::string("ab") + k.text + "cd");
        // For the date this is 2:0, then 6 characters in the date's mode, then 2:0: the run is cut
        // at the caret and both halves stay plain text.
        EXPECT_EQ(Runs(Paras(te_)[1]), "2:0 " + n + ":" + m + " 2:0");
        Select(2, 1, 2, 3);
        EXPECT_EQ(Insert(k.kind), 1);
        EXPECT_EQ(Text(Paras(te_)[2]), std::string("w") + k.text + "z");
        EXPECT_EQ(te_->te_CaretMode, TCM_INSERT);
        EXPECT_EQ(Check(), 0);
    }
}

TEST_F(Fields, TheLocaleOrTheProgramsFormatsByTheFormattingChoice) {
    auto *shared = static_cast<AppShared *>(std::calloc(1, sizeof(AppShared)));
    loc_OpenCatalogs(shared, nullptr);
    loc_OpenLocale(shared, nullptr);
    struct ShellApp app = {};
    app.sa_Shared = shared;
    wc_.wc_App = &app;
    AddText(te_, "");
    Layout();
    Caret(0, 0);
    te_->te_DateFormat = 4;
    ASSERT_EQ(Insert(1), 1);
    const std::string program = Text(Paras(te_)[0]);
    // The literal is cut before the digits because a hex escape takes in every hex digit that
    // follows it; "\xA0" and "5" would otherwise be one escape.
    EXPECT_EQ(program, "Saturday,\xA0March\xA0" "5,\xA0" "2005");
    // the locale's form when the choice is 2
    ad_->ad_Prefs.dp_DocPrefs.dp_Formatting = 2;
    char locale[DTF_TEXTSIZE];
    dtf_LocaleText(shared, reinterpret_cast<STRPTR>(locale), 2);
    ASSERT_NE(locale[0], 0);
    Caret(0, 0);
    ASSERT_EQ(Insert(1), 1);
    // The caret went back to the paragraph's start, so the second date stands in front of the
    // first. The check below makes sure the two forms differ, or this one could not tell which was
    // used.
    EXPECT_EQ(Text(Paras(te_)[0]), locale + program);
    EXPECT_NE(std::string(locale), program);
    EXPECT_EQ(Check(), 0);
    // The context must let go of app, a local of this test, before the shared data behind it is
    // closed and freed.
    wc_.wc_App = nullptr;
    loc_CloseCatalogs(shared);
    std::free(shared);
}

TEST_F(Fields, ACancelledMergeFieldAndMemoryRunningOutPutNothingIn) {
    AddText(te_, "abcd");
    Layout();
    Select(0, 1, 0, 3);
    g_field.clear();
    Calls().Clear();
    EXPECT_EQ(Insert(4), 0);   // cancelled: no message
    EXPECT_EQ(Calls().Count("rq_EasyRequest"), 0u);
    EXPECT_EQ(Text(Paras(te_)[0]), "abcd");
    EXPECT_EQ(te_->te_CaretMode, TCM_SELECT);

    struct rt_ReqAnswer ok = {};
    ok.ra_Kind = RQK_ANY;
    rt_ReqScriptPush(&ok);
    {
        // The braces end the failing allocations with the insert, so the checks after them can
        // allocate again.
        txt_test::NthFailure fail(0);
        EXPECT_EQ(Insert(1), 0);
    }
    // No answer left means the requester did open and used up the one pushed above.
    EXPECT_EQ(rt_ReqScriptPending(), 0u);   // "Not enough memory!"
    EXPECT_EQ(Text(Paras(te_)[0]), "abcd");  // the selection is still there
    EXPECT_EQ(te_->te_CaretMode, TCM_SELECT);
    EXPECT_EQ(Check(), 0);
}

// Commands 26 and 27: every date (time) field, or those of the selection; in the first paragraph a field begun
// before the selection is left alone unless the selection starts the paragraph.
TEST_F(Fields, UpdatingTheDateAndTimeFields) {
    AddPara(te_, {{"d1", 20, TAM_DATE}, {" ", 20, TAM_TEXT}, {"t1", 20, TAM_TIME}, {"d2", 20, TAM_DATE}});
    AddPara(te_, {{"x", 20, TAM_TEXT}, {"d3", 20, TAM_DATE}, {"y", 20, TAM_TEXT}, {"d4", 20, TAM_DATE}});
    Layout();
    Caret(0, 0);
    dtf_UpdateDateFields(te_, TAM_DATE);
    // The first text is the new date, the blank, the untouched t1 and the second date with nothing
    // between; only fields of the mode asked for change.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"3/5/05 t13/5/05", "x3/5/05y3/5/05"}));
    dtf_UpdateDateFields(te_, TAM_TIME);
    EXPECT_EQ(Text(Paras(te_)[0]), "3/5/05 13:073/5/05");

    // A second moment makes the fields updated from here on differ from those left alone.
    rt_test::Clock::Freeze({2006, 7, 8, 9, 10});
    Select(0, 1, 1, 3);   // inside the first date field, up to inside the second paragraph's "y"
    dtf_UpdateDateFields(te_, TAM_DATE);
    // The selection begins at offset 1, inside the first date, which therefore keeps its text,
    // while the date at offset 12 changes. In the second paragraph it ends at offset 3, inside the
    // date that fills 1 to 6, so that one changes and the date after y does not.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"3/5/05 13:077/8/06", "x7/8/06y3/5/05"}));
    Select(0, 0, 0, 2);   // from the paragraph's start: its first field too
    dtf_UpdateDateFields(te_, TAM_DATE);
    EXPECT_EQ(Text(Paras(te_)[0]).substr(0, 6), "7/8/06");
    EXPECT_EQ(Check(), 0);
}

TEST_F(Fields, AMergeFieldGetsAnotherName) {
    AddPara(te_, {{"ab", 20, TAM_TEXT}, {"\xABOld\xBB", 20, TAM_MERGE}, {"c", 20, TAM_TEXT}});
    Layout();
    // Offset 2 is the border between "ab" and the field, and the field is still found there. The
    // caret is not set again, so the later calls rely on it still marking the field after its text
    // has changed length.
    Caret(0, 2);
    dtf_UpdateMergeField(te_, reinterpret_cast<CONST_STRPTR>("Street"));
    EXPECT_EQ(Text(Paras(te_)[0]), "ab\xABStreet\xBB" "c");
    g_field = "City";
    dtf_UpdateMergeField(te_, nullptr);
    EXPECT_EQ(Text(Paras(te_)[0]), "ab\xAB" "City\xBB" "c");
    g_field.clear();
    dtf_UpdateMergeField(te_, nullptr);   // cancelled: nothing changes
    EXPECT_EQ(Text(Paras(te_)[0]), "ab\xAB" "City\xBB" "c");
    EXPECT_EQ(Check(), 0);
}

TEST_F(Fields, APagesNumberInTheMasterPagesFields) {
    AddPara(te_, {{"p. ", 20, TAM_TEXT}, {"#", 20, TAM_PAGE}});
    Layout();
    te_->te_FirstPage = 10;
    ad_->ad_Prefs.dp_PgePrefs.pg_Numbering = 1;
    ad_->ad_Prefs.dp_PgePrefs.pg_PageText = 0;
    sec_.sec_Prefs.se_PageText = 0;
    sec_.sec_Prefs.se_NumberFormat = 0;
    // The number is the first page plus the argument: 10 + 3 gives 13. The field must stay a page
    // field after each call, since the next one replaces the number just written and -1 brings
    // back the "#".
    dtf_PageNumberText(te_, 3);
    EXPECT_EQ(Text(Paras(te_)[0]), "p. 13");
    dtf_PageNumberText(te_, 4);
    EXPECT_EQ(Text(Paras(te_)[0]), "p. 14");
    dtf_PageNumberText(te_, -1);   // while it is edited
    EXPECT_EQ(Text(Paras(te_)[0]), "p. #");
    EXPECT_EQ(Check(), 0);
}

TEST_F(Fields, PageBreaksInTheBodyOnly) {
    AddText(te_, "one two");
    Layout();
    Caret(0, 3);
    ad_->ad_EditPart = EDITPART_LEFT;
    EXPECT_EQ(dtf_InsertPageBreak(&wc_, ad_), 0);
    ad_->ad_EditPart = EDITPART_BODY;
    // A selection is refused even in the body, and neither refusal may split the paragraph.
    Select(0, 0, 0, 2);
    EXPECT_EQ(dtf_InsertPageBreak(&wc_, ad_), 0);
    EXPECT_EQ(Paras(te_).size(), 1u);
    Caret(0, 3);
    EXPECT_EQ(dtf_InsertPageBreak(&wc_, ad_), 1);
    ASSERT_EQ(Paras(te_).size(), 2u);
    // The text is split at the caret, and the break belongs to the paragraph that starts the new
    // page, not to the one before it.
    EXPECT_TRUE(Paras(te_)[1]->tpFlags & TPF_PAGEBREAK);
    EXPECT_FALSE(Paras(te_)[0]->tpFlags & TPF_PAGEBREAK);
    EXPECT_EQ(Check(), 0);

    // taking it away: not where there is none, and then the document stays as it was
    ad_->ad_DocStatus = DOCSTATUS_LOADED;
    Caret(0, 1);
    EXPECT_EQ(dtf_RemovePageBreak(&wc_, ad_), 0);
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_LOADED);
    Caret(1, 0);
    EXPECT_EQ(dtf_RemovePageBreak(&wc_, ad_), 1);
    // Only the flag goes: the paragraph split off by the insert is still there as the second one.
    EXPECT_FALSE(Paras(te_)[1]->tpFlags & TPF_PAGEBREAK);
    EXPECT_EQ(Check(), 0);
}

} // namespace
