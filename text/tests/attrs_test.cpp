// Character attribute changes over selections and into the pending attributes.
#include "edit_fixture.h"

using namespace txt_test;

class Attrs : public EditFixture {};

TEST_F(Attrs, MiddleWordSplitsTheRunOnce) {
    Prepare();
    AddText(te_, "one two six");
    Layout();
    Select(0, 4, 0, 7);
    EXPECT_EQ(tat_ChangeSelAttr(te_, TAK_BOLDITAL, 0), 1);
    struct TextPara *p = Paras(te_)[0];
    EXPECT_EQ(Runs(p), "4:0 3:0s8 4:0");
    EXPECT_EQ(te_->te_CaretFrom.Attr, 1);
    EXPECT_EQ(te_->te_CaretTo.Attr, 1);
    EXPECT_EQ(tat_ChangeSelAttr(te_, TAK_BOLDITAL, 0), 1);
    EXPECT_EQ(Runs(p), "4:0 3:0s8 4:0");
    // underline keeps bold; plain clears bold, italic and the line
    EXPECT_EQ(tat_ChangeSelAttr(te_, TAK_LINE, TAS_UNDERLINE), 1);
    EXPECT_EQ(Runs(p), "4:0 3:0s9 4:0");
    EXPECT_EQ(tat_ChangeSelAttr(te_, TAK_BOLDITAL, 4), 1);
    EXPECT_EQ(Runs(p), "4:0 3:0 4:0");
    EXPECT_EQ(Check(), 0);
}

TEST_F(Attrs, SelectionEdgesAtBoundaries) {
    Prepare();
    AddPara(te_, {{"abc"}, {"def"}});
    AddPara(te_, {{"ghi"}, {"jk"}});
    AddText(te_, "lmn");
    Layout();
    // from a run boundary to offset 0 of the next paragraph: no split at either end
    Select(0, 3, 1, 0);
    EXPECT_EQ(tat_ChangeSelAttr(te_, TAK_SIZE, 30), 1);
    auto p = Paras(te_);
    EXPECT_EQ(Runs(p[0]), "3:0 3:0/30");
    EXPECT_EQ(Runs(p[1]), "3:0 2:0");
    // from the very end of a paragraph over the next: no empty run left behind
    Select(1, 5, 2, 1);
    EXPECT_EQ(tat_ChangeSelAttr(te_, TAK_COLOR, 2), 1);
    EXPECT_EQ(Runs(p[1]), "3:0 2:0");
    EXPECT_EQ(Runs(p[2]), "1:0c2 2:0");
    EXPECT_EQ(Check(), 0);
}

TEST_F(Attrs, AcrossParagraphsEveryKind) {
    struct Case {
        WORD kind;
        LONG value;
        const char *mid;   // the selected run of the first paragraph
    };
    const Case cases[] = {
        {TAK_SIZE, 36, "2:0/36"}, {TAK_COLOR, 5, "2:0c5"}, {TAK_LINE, TAS_STRIKE, "2:0s4"},
        {TAK_BOLDITAL, 2, "2:0s16"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        Prepare();
        AddText(te_, "abcd");
        AddText(te_, "efgh");
        AddText(te_, "ijkl");
        Layout();
        Select(0, 2, 2, 2);
        EXPECT_EQ(tat_ChangeSelAttr(te_, c.kind, c.value), 1);
        auto p = Paras(te_);
        EXPECT_EQ(Runs(p[0]), std::string("2:0 ") + c.mid);
        EXPECT_EQ(Runs(p[1]), std::string("4") + (c.mid + 1));
        EXPECT_EQ(Runs(p[2]), std::string(c.mid) + " 2:0");
        EXPECT_EQ(Check(), 0);
        tei_Dispose(te_);
        tes_.clear();
    }
}

TEST_F(Attrs, FieldsOfOneRun) {
    Prepare();
    struct TextAttr r = MakeAttr({"x"});
    struct TextAttr s = r;
    s.FSize = 40;
    s.Color = 7;
    s.ScriptCase = 0x21;
    s.Leading = 44;
    s.Style = TAS_UNDERLINE;
    tat_SetAttrField(te_, TAK_SCRIPT, &r, nullptr, 2, 0);
    tat_SetAttrField(te_, TAK_CASE, &r, nullptr, 1, 0);
    EXPECT_EQ(r.ScriptCase, 0x12);
    tat_SetAttrField(te_, TAK_LEADING, &r, nullptr, 0x1FF, 0);
    EXPECT_EQ(r.Leading, 0xFF);
    tat_SetAttrField(te_, TAK_WIDTH, &r, nullptr, 0x150, 0);
    EXPECT_EQ(r.Width, 0x50);
    tat_SetAttrField(te_, TAK_SOURCE, &r, &s, 0x02 | 0x200 | 0x08, 0);
    EXPECT_EQ(r.FSize, 40);
    EXPECT_EQ(r.Color, 7);
    EXPECT_EQ(r.ScriptCase, 0x11);   // the script nibble only
    EXPECT_EQ(r.Leading, 0xFF);
    tat_SetAttrField(te_, TAK_SOURCE, &r, &s, 0x04 | 0x10, 0);
    EXPECT_EQ(r.Style, TAS_UNDERLINE);
    EXPECT_EQ(r.Leading, 44);
    EXPECT_EQ(tat_StyleVariant(TAS_BOLD | TAS_ITALIC), FONTV_BOLDITALIC);
    EXPECT_EQ(tat_StyleVariant(TAS_ITALIC | TAS_UNDERLINE), FONTV_ITALIC);
}

TEST_F(Attrs, PendingRunSplitsTheCaretRun) {
    Prepare();
    AddText(te_, "abcd");
    Layout();
    Caret(0, 2);
    tat_SetPendingAttr(te_, TAK_SIZE, 24);
    tat_SetPendingAttr(te_, TAK_COLOR, 3);
    EXPECT_EQ(Runs(Paras(te_)[0]), "4:0");   // nothing changes until the insertion
    ASSERT_EQ(tat_InsertPendingRun(te_), 0);
    EXPECT_EQ(Runs(Paras(te_)[0]), "2:0 0:0/24c3 2:0");
    EXPECT_EQ(te_->te_CaretFrom.Attr, 1);
    // at offset 0 the new run goes first; at a run's end right after it
    Caret(0, 0);
    ASSERT_EQ(tat_InsertPendingRun(te_), 0);
    EXPECT_EQ(te_->te_CaretFrom.Attr, 0);
    EXPECT_EQ(Runs(Paras(te_)[0]), "0:0/24c3 2:0 0:0/24c3 2:0");
}
