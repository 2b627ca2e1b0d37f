// Deleting selections, string and stream insertion with tabs and line ends, and the font remapping of pasted text.
#include "edit_fixture.h"
#include "plat/reqscript.h"
#include "fileio/clipboard.h"
#include "fileio/ftxtread.h"

#include <algorithm>

using namespace txt_test;

class RangeOps : public EditFixture {
protected:
    LONG Insert(const char *s) { return tcb_InsertString(te_, reinterpret_cast<CONST_STRPTR>(s), 1); }
    void Ascii(WORD newLine, WORD blankLine) {
        ad_->ad_Prefs.dp_AsciiPrefs.ap_NewLinePara = newLine;
        ad_->ad_Prefs.dp_AsciiPrefs.ap_BlankLinePara = blankLine;
    }
};

TEST_F(RangeOps, DeleteWholeParagraphTextLeavesOneTextRun) {
    Prepare();
    AddPara(te_, {{"ab"}, {"12/01/26", 20, TAM_DATE}});
    Layout();
    Select(0, 0, 0, 10);
    ASSERT_EQ(tcb_DeleteSel(te_), 0);
    struct TextPara *p = Paras(te_)[0];
    EXPECT_EQ(Text(p), "");
    EXPECT_EQ(Runs(p), "0:0");
    EXPECT_EQ(TA_ARRAY(p)[0].Offset, 0);
    EXPECT_EQ(te_->te_CaretMode, TCM_INSERT);
    EXPECT_EQ(Check(), 0);
}

TEST_F(RangeOps, DeleteAcrossRunsMergesTheMeetingRuns) {
    Prepare();
    AddPara(te_, {{"aaa"}, {"bb", 24}, {"cc", 30}, {"ddd"}});
    AddPara(te_, {{"xxx"}, {"yy", 24}, {"zzz"}});
    Layout();
    Select(0, 3, 0, 7);   // the end of run 0 to the start of run 3
    ASSERT_EQ(tcb_DeleteSel(te_), 0);
    EXPECT_EQ(Text(Paras(te_)[0]), "aaaddd");
    EXPECT_EQ(Runs(Paras(te_)[0]), "6:0");
    // inside one run, and across a run end into the next
    Select(1, 4, 1, 6);
    ASSERT_EQ(tcb_DeleteSel(te_), 0);
    EXPECT_EQ(Runs(Paras(te_)[1]), "3:0 1:0/24 2:0");
    Select(1, 1, 1, 4);
    ASSERT_EQ(tcb_DeleteSel(te_), 0);
    EXPECT_EQ(Text(Paras(te_)[1]), "xzz");
    EXPECT_EQ(Runs(Paras(te_)[1]), "3:0");
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 1);
    EXPECT_EQ(Check(), 0);
}

TEST_F(RangeOps, DeleteAcrossParagraphsJoinsThem) {
    Prepare();
    AddPara(te_, {{"first", 24}});
    AddText(te_, "middle one");
    AddText(te_, "another");
    AddPara(te_, {{"la"}, {"st", 30}});
    Layout();
    Select(0, 2, 3, 3);
    ASSERT_EQ(tcb_DeleteSel(te_), 0);
    auto p = Paras(te_);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"fit"}));
    EXPECT_EQ(Runs(p[0]), "2:0/24 1:0/30");
    EXPECT_EQ(CaretPara(), 0);
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 2);
    EXPECT_EQ(te_->te_CaretTo.DataOff, 2);
    EXPECT_EQ(Check(), 0);
    // two adjacent paragraphs, from the start of the first: the first keeps its place, the second's format
    AddText(te_, "next", TPF_RIGHT);
    Layout();
    Select(0, 0, 1, 2);
    ASSERT_EQ(tcb_DeleteSel(te_), 0);
    p = Paras(te_);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(Text(p[0]), "xt");
    EXPECT_EQ(p[0]->tpFlags, TPF_RIGHT);
    EXPECT_EQ(Check(), 0);
}

TEST_F(RangeOps, CutAndClear) {
    Prepare();
    AddText(te_, "abcdef");
    Layout();
    Select(0, 1, 0, 3);
    EXPECT_EQ(tcb_Cut(te_), 0);   // no clipboard: the copy fails and nothing is cut
    EXPECT_EQ(Text(Paras(te_)[0]), "abcdef");
    EXPECT_EQ(tcb_Clear(te_), 0);
    EXPECT_EQ(Text(Paras(te_)[0]), "adef");
    EXPECT_EQ(tcb_PasteOK(te_), 1);
    EXPECT_EQ(Check(), 0);
}

TEST_F(RangeOps, StringWithTabsBecomesTabRuns) {
    Prepare();
    AddText(te_, "");
    Layout();
    Caret(0, 0);
    ASSERT_EQ(Insert("x\ty"), 0);
    struct TextPara *p = Paras(te_)[0];
    EXPECT_EQ(Text(p), "x\ty");
    EXPECT_EQ(Runs(p), "1:0 1:1 1:0");
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 3);
    EXPECT_EQ(Check(), 0);
}

TEST_F(RangeOps, LineEndRules) {
    struct Case {
        WORD newLine, blankLine;
        const char *in;
        std::vector<std::string> out;
    };
    const Case cases[] = {
        {1, 0, "a\r\nb", {"a", "", "b"}},
        {0, 1, "a\nb", {"a b"}},
        {0, 1, "a \nb", {"a b"}},
        {0, 1, "a\n\nb", {"a", "b"}},
        {0, 1, "a\n", {"a"}},
        {0, 0, "a\nb", {"ab"}},
        {0, 0, "a\rb", {"a", "b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        Prepare();
        AddText(te_, "");
        Layout();
        Caret(0, 0);
        Ascii(c.newLine, c.blankLine);
        ASSERT_EQ(Insert(c.in), 0);
        EXPECT_EQ(Texts(), c.out);
        EXPECT_EQ(CaretPara(), int(c.out.size()) - 1);
        EXPECT_EQ(te_->te_CaretFrom.DataOff, LONG(c.out.back().size()));
        EXPECT_EQ(Check(), 0);
        tei_Dispose(te_);
        tes_.clear();
    }
}

TEST_F(RangeOps, InsertionInsideAFieldGoesAfterIt) {
    Prepare();
    AddPara(te_, {{"ab"}, {"12/01/26", 20, TAM_DATE}, {"cd"}});
    Layout();
    Caret(0, 5);
    ASSERT_EQ(Insert("XY"), 0);
    struct TextPara *p = Paras(te_)[0];
    EXPECT_EQ(Text(p), "ab12/01/26XYcd");
    EXPECT_EQ(Runs(p), "2:0 8:2 2:0 2:0");
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 12);
    EXPECT_EQ(Check(), 0);
}

TEST_F(RangeOps, StringReplacesTheSelectionAndTakesPendingLooks) {
    Prepare();
    AddText(te_, "abcdef");
    Layout();
    Select(0, 1, 0, 5);
    ASSERT_EQ(Insert("Z"), 0);
    EXPECT_EQ(Text(Paras(te_)[0]), "aZf");
    Caret(0, 1);
    tat_SetPendingAttr(te_, TAK_SIZE, 24);
    tat_SetPendingAttr(te_, TAK_COLOR, 3);
    ASSERT_EQ(Insert("pq"), 0);
    EXPECT_EQ(Text(Paras(te_)[0]), "apqZf");
    EXPECT_EQ(Runs(Paras(te_)[0]), "1:0 2:0/24c3 2:0");
    EXPECT_EQ(te_->te_PendingPtr, nullptr);
    EXPECT_EQ(Check(), 0);
}

TEST_F(RangeOps, PendingLooksAfterAFieldLeaveNoEmptyFieldRun) {
    Prepare();
    AddPara(te_, {{"ab"}, {"12/01/26", 20, TAM_DATE}});
    Layout();
    Caret(0, 10);
    tat_SetPendingAttr(te_, TAK_SIZE, 24);
    EXPECT_EQ(te_->te_Pending.Mode, TAM_TEXT);
    ASSERT_EQ(Insert("x"), 0);
    EXPECT_EQ(Runs(Paras(te_)[0]), "2:0 8:2 1:0/24");
    EXPECT_EQ(Check(), 0);
}

TEST_F(RangeOps, PastedFontsAreRemapped) {
    struct te *te = Prepare();
    const UWORD before = ad_->ad_DocFontCount;
    const LONG lastId = reinterpret_cast<struct FontName *>(ad_->ad_DocFonts.Data)[before - 1].fn_ID;
    struct FontName recs[2];
    std::memset(recs, 0, sizeof(recs));
    std::strcpy(recs[0].fn_Name, "SQUARE.font");   // the document's font 0, compared without case
    recs[0].fn_ID = 3;
    std::strcpy(recs[1].fn_Name, "Gothic.font");
    std::strcpy(recs[1].fn_Path, "FONTS:");
    recs[1].fn_ID = 5;
    const UWORD header = 2;
    struct FontRemap *map = tcb_MapFonts(te, &header, recs);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->fr_Count, 6);
    EXPECT_EQ(tcb_MapFontId(te, map, 3), 0);
    const LONG gothic = tcb_MapFontId(te, map, 5);
    EXPECT_EQ(gothic, lastId + 1);
    EXPECT_EQ(ad_->ad_DocFontCount, before + 1);
    EXPECT_TRUE(te->te_FontsChanged);
    struct FontName *added = tf_FindFontName(te, WORD(gothic));
    ASSERT_NE(added, nullptr);
    EXPECT_STREQ(added->fn_Name, "Gothic.font");
    EXPECT_STREQ(added->fn_Path, "FONTS:");
    tcb_FreeFontMap(te, map);
    // a second paste reuses the added font
    map = tcb_MapFonts(te, &header, recs);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(tcb_MapFontId(te, map, 5), gothic);
    EXPECT_EQ(ad_->ad_DocFontCount, before + 1);
    // ids from outside: past the table, negative, or of no pasted record are the default font
    EXPECT_EQ(tcb_MapFontId(te, map, 6), 0);
    EXPECT_EQ(tcb_MapFontId(te, map, 40000), 0);
    EXPECT_EQ(tcb_MapFontId(te, map, -1), 0);
    EXPECT_EQ(tcb_MapFontId(te, map, 4), 0);
    EXPECT_EQ(ad_->ad_DocFontCount, before + 1);
    tcb_FreeFontMap(te, map);
}

// A document table read back out of id order (0, 2, 1): a pasted font takes the id above the largest, never
// the last record's id + 1 (which is 2, the id of a font the text already uses); the table's own next font
// continues above it.
TEST_F(RangeOps, PastedFontIdsNeverCollideInATableOutOfIdOrder) {
    struct te *te = Prepare();
    struct FontName a{}, b{};
    std::strcpy(a.fn_Name, "A.font");
    std::strcpy(b.fn_Name, "B.font");
    ASSERT_TRUE(ctf_AddDocFont(&wc_, &a));
    ASSERT_TRUE(ctf_AddDocFont(&wc_, &b));
    auto *doc = reinterpret_cast<struct FontName *>(ad_->ad_DocFonts.Data);
    std::swap(doc[1], doc[2]);
    ASSERT_EQ(doc[2].fn_ID, 1);
    struct FontName pasted{};
    std::strcpy(pasted.fn_Name, "Gothic.font");
    pasted.fn_ID = 0;
    const UWORD header = 1;
    struct FontRemap *map = tcb_MapFonts(te, &header, &pasted);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(tcb_MapFontId(te, map, 0), 3);
    tcb_FreeFontMap(te, map);
    struct FontName c{};
    std::strcpy(c.fn_Name, "C.font");
    ASSERT_TRUE(ctf_AddDocFont(&wc_, &c));
    EXPECT_EQ(c.fn_ID, 4);
    // every id of the table once
    std::vector<UWORD> ids;
    for (UWORD i = 0; i < ad_->ad_DocFontCount; ++i)
        ids.push_back(reinterpret_cast<struct FontName *>(ad_->ad_DocFonts.Data)[i].fn_ID);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<UWORD>{0, 1, 2, 3, 4}));
}

// A moved bold run in a second font arrives as it was, through the real clipboard, and undo puts it back.
TEST_F(RangeOps, DragMoveKeepsABoldRunInASecondFont) {
    Prepare();
    ad_->ad_CurTE = te_;
    und_Init(&wc_, ad_);
    struct FontName f;
    std::memset(&f, 0, sizeof f);
    std::strcpy(f.fn_Name, "Second.font");
    f.fn_ID = 1;
    AppendDataStream(&ad_->ad_DocFonts, &f, sizeof f);
    struct TextPara *p = AddPara(te_, {{"plain "}, {"bold", 20, TAM_TEXT, 0, 1}, {" end"}});
    TA_ARRAY(p)[1].Style = TAS_BOLD;
    AddText(te_, "target");
    Layout();
    const std::string before = Dump();
    Select(0, 6, 0, 10);
    struct TextCaret target{};
    Place(&target, 1, 3);
    ASSERT_EQ(tcb_DragMove(&wc_, te_, &target), 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"plain  end", "tarboldget"}));
    const struct TextAttr &moved = TA_ARRAY(Paras(te_)[1])[1];
    EXPECT_EQ(moved.Len, 4);
    EXPECT_EQ(moved.FontID, 1);
    EXPECT_EQ(moved.Style, TAS_BOLD);
    EXPECT_EQ(LONG(ad_->ad_DocFonts.DataLength / sizeof(struct FontName)), 2);   // no font added twice
    EXPECT_EQ(Check(), 0);
    und_UndoRedo(ad_);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Check(), 0);
    und_Free(ad_, 0);
}

// Another program writes unit 0 between the move's write and its insertion: the moved text still arrives (it is
// inserted from the bytes just written), the source goes, and undo brings both back. The unit keeps the other
// program's clip.
namespace {
struct WinContext *g_swapWindow = nullptr;
void swapUnit0() { ftxt_CopyToClip(g_swapWindow, reinterpret_cast<CONST_STRPTR>("stolen")); }
} // namespace

TEST_F(RangeOps, DragMoveInsertsWhatItWroteNotWhatTheUnitHoldsNow) {
    Prepare();
    ad_->ad_CurTE = te_;
    und_Init(&wc_, ad_);
    AddText(te_, "abcdef");
    AddText(te_, "ghi");
    Layout();
    const std::string before = Dump();
    g_swapWindow = &wc_;
    ftxt_SetClipWrittenSeam(swapUnit0);
    Select(0, 1, 0, 3);
    struct TextCaret target{};
    Place(&target, 1, 1);
    const LONG moved = tcb_DragMove(&wc_, te_, &target);
    ftxt_SetClipWrittenSeam(nullptr);
    ASSERT_EQ(moved, 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"adef", "gbchi"}));
    EXPECT_EQ(Check(), 0);
    ftxt_SetClipWrittenSeam(swapUnit0);
    und_UndoRedo(ad_);
    ftxt_SetClipWrittenSeam(nullptr);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Check(), 0);
    // what stands on the unit now is the other program's clip
    Select(0, 0, 0, 0);
    ASSERT_EQ(ftxt_PasteClip(&wc_), 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"stolenabcdef", "ghi"}));
    und_Free(ad_, 0);
}

// The move through the clipboard with the memory running out at each allocation in turn: either the text moved
// whole or the document is as it was, the step closed and the selection where it stood.
TEST_F(RangeOps, DragMoveThatFailsLeavesTheTextWhereItWas) {
    Prepare();
    ad_->ad_CurTE = te_;
    und_Init(&wc_, ad_);
    AddText(te_, "abcdef");
    AddText(te_, "ghi");
    Layout();
    const std::string before = Dump();
    bool failed = false, moved = false;
    for (LONG n = 0; n < 60 && !moved; ++n) {
        SCOPED_TRACE(n);
        Select(0, 1, 0, 3);
        struct TextCaret target{};
        Place(&target, 1, 1);
        LONG r = 0;
        {
            txt_test::NthFailure fail(n);
            // a failure may be reported with the not-enough-memory requester
            struct rt_ReqAnswer ok {};
            ok.ra_Kind = RQK_EASY;
            for (int i = 0; i < 4; ++i) rt_ReqScriptPush(&ok);
            r = tcb_DragMove(&wc_, te_, &target);
        }
        rt_ReqScriptClear();
        if (r == 0) {
            failed = true;
            EXPECT_EQ(Dump(), before);
            EXPECT_EQ(ad_->ad_Undo.uc_Action, UA_NONE);
            EXPECT_EQ(te_->te_CaretMode, TCM_SELECT);
            EXPECT_EQ(te_->te_CaretFrom.DataOff, 1);
            EXPECT_EQ(te_->te_CaretTo.DataOff, 3);
        } else {
            moved = true;
            EXPECT_EQ(Texts(), (std::vector<std::string>{"adef", "gbchi"}));
        }
        EXPECT_FALSE(te_->te_Flags & TEF_CHANGEDLINE);
        EXPECT_EQ(Check(), 0);
    }
    EXPECT_TRUE(failed);
    EXPECT_TRUE(moved);
    und_Free(ad_, 0);
}
