// The differential editing test: seeded sequences and the saved sequences that once failed, each step keeping
// the integrity check clean, leaving the lines of a layout from scratch, and undoing and redoing byte for byte;
// and the faults those sequences found, each on a small fixture of its own.
#include "edit_fixture.h"

#include "../fuzz/editseq.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace txt_test {
namespace {

class EditSequence : public EditFixture {
protected:
    std::string Replay(const std::vector<uint8_t> &bytes) {
        edit_seq::Doc doc(&wc_);
        EXPECT_TRUE(doc.ok());
        EXPECT_GE(doc.PageCount(), 3);
        edit_seq::Bytes b{bytes.data(), bytes.size()};
        return doc.Run(b, edit_seq::kSteps);
    }
    // as the fuzz target runs an input: the short document, few steps
    std::string ReplayShort(const std::vector<uint8_t> &bytes) {
        edit_seq::Doc doc(&wc_, edit_seq::kShortDoc);
        EXPECT_TRUE(doc.ok());
        EXPECT_GE(doc.PageCount(), 2);
        edit_seq::Bytes b{bytes.data(), bytes.size()};
        return doc.Run(b, edit_seq::kShortSteps, edit_seq::kShortLayoutEvery);
    }
};

TEST_F(EditSequence, SeededSequencesMatchALayoutFromScratch) {
    for (uint64_t seed : {7u, 2024u, 31337u}) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(Replay(edit_seq::SeededBytes(seed, 4000)), "");
    }
}

TEST_F(EditSequence, SavedSequencesReplay) {
    int n = 0;
    for (const auto &e : std::filesystem::directory_iterator(SB_EDITSEQ_CRASHES)) {
        SCOPED_TRACE(e.path().filename().string());
        std::ifstream in(e.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(Replay(bytes), "");
        EXPECT_EQ(ReplayShort(bytes), "");
        ++n;
    }
    EXPECT_GE(n, 2);
}

// A tab typed into the first word of a line is a break: the text before it moves up onto the line before,
// as a layout from scratch puts it.
TEST_F(EditSequence, ATabInALinesFirstWordRefitsTheLineBefore) {
    edit_seq::Doc doc(&wc_);
    te_ = doc.te();
    struct TextPara *p = Paras(te_)[1];
    const char *s = "sou vio imrw cxddhntzxhjx u";   // "cxddhntzxhjx" does not fit after "imrw "
    p->tpData.DataLength = 0;
    ASSERT_TRUE(AppendDataStream(&p->tpData, s, ULONG(std::strlen(s))));
    TA_ARRAY(p)[0].Len = LONG(std::strlen(s));
    ASSERT_TRUE(tei_Relayout(te_));
    Caret(1, 15);
    ASSERT_EQ(te_->te_CaretFrom.Line->tlDataOff, 13);
    wc_.wc_KeyBuf[0] = 9;
    wc_.wc_KeyCount = 1;
    ASSERT_EQ(tg_GrowKeys(te_), 0);
    EXPECT_EQ(edit_seq::LineDump(te_), doc.FreshLines());
    EXPECT_EQ(Check(), 0);
}

// Typing between two equal runs (as a Backspace over a tab leaves them) and undoing it gives the two runs
// back, not one merged run.
TEST_F(EditSequence, TypingUndoGivesEqualNeighbourRunsBackUnmerged) {
    Prepare();
    ad_->ad_CurTE = te_;
    und_Init(&wc_, ad_);
    AddPara(te_, {TRun{"ab"}, TRun{"cd"}});
    Layout();
    Caret(0, 2);
    const std::string before = Dump();
    ASSERT_EQ(und_Begin(ad_, UA_TYPING, und_TypingHook, 0, nullptr), 2);
    wc_.wc_KeyBuf[0] = 'x';
    wc_.wc_KeyCount = 1;
    ASSERT_EQ(tg_GrowKeys(te_), 0);
    und_End(ad_, 0);
    const std::string typed = Dump();
    und_UndoRedo(ad_);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 2);
    EXPECT_EQ(Check(), 0);
    und_UndoRedo(ad_);
    EXPECT_EQ(Dump(), typed);
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 3);
    EXPECT_EQ(Check(), 0);
    und_Free(ad_, 0);
}

namespace {
WORD g_kind = TAK_SIZE;
LONG AttrCommand(struct WinContext *, struct CTAppData *ad, LONG value, LONG apply) {
    if (!apply) return 1;
    return tat_ChangeSelAttr(ad->ad_CurTE, g_kind, value);
}
} // namespace

// An attribute change over a selection that ends where two equal runs meet splits nothing there; its undo
// leaves those runs apart, as they were.
TEST_F(EditSequence, AttributeUndoLeavesRunsThatMetBeforeApart) {
    Prepare();
    ad_->ad_CurTE = te_;
    und_Init(&wc_, ad_);
    AddPara(te_, {TRun{"abc"}, TRun{"d"}});
    Layout();
    Select(0, 1, 0, 3);
    const std::string before = Dump();
    UndoCmdFunc fn = AttrCommand;
    ASSERT_EQ(und_Begin(ad_, UA_SIZE, und_AttrHook, 0, reinterpret_cast<APTR>(fn)), 2);
    ASSERT_EQ(AttrCommand(&wc_, ad_, 30, 1), 1);
    und_End(ad_, 0);
    EXPECT_EQ(Runs(Paras(te_)[0]), "1:0 2:0/30 1:0");
    und_UndoRedo(ad_);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Runs(Paras(te_)[0]), "3:0 1:0");
    EXPECT_EQ(Check(), 0);
    und_Free(ad_, 0);
}

} // namespace
} // namespace txt_test
