// Every allocation of an edit failing in turn: the operation answers its failure and the text is unchanged, or
// it succeeds; the integrity check is clean either way.
#include "edit_fixture.h"
#include "plat/reqscript.h"

#include "text/indent.h"

using namespace txt_test;

// Runs a table of edits, each on a freshly built three-paragraph text, while one chosen allocation
// is made to fail. The text is dumped once the caret or selection is set, and a failed edit must
// leave an identical dump. The failure number rises from 0 until the edit succeeds, which shows
// that it has run past the last allocation that matters.
class EditFaults : public EditFixture {};

TEST_F(EditFaults, EachAllocationFailingLeavesTheTextUnchanged) {
    struct Case {
        const char *name;
        // Paragraph and offset of the caret; p2 and o2 are read only when select is set.
        int p1;
        LONG o1;
        int p2;
        LONG o2;
        bool select;
        int op;
    };
    const Case cases[] = {
        {"split inside a run", 0, 3, 0, 3, false, 0},
        {"split at the start", 0, 0, 0, 0, false, 0},
        {"split at the end", 1, 6, 1, 6, false, 0},
        {"split between runs", 0, 10, 0, 10, false, 0},
        {"join", 1, 0, 1, 0, false, 1},
        {"tab run", 0, 4, 0, 4, false, 2},
        {"attributes", 0, 2, 2, 3, true, 3},
        {"attributes in one run", 0, 2, 0, 5, true, 3},
        {"delete across paragraphs", 0, 2, 2, 3, true, 4},
        {"bullets", 0, 2, 2, 3, true, 5},
        {"hanging indent", 0, 2, 2, 3, true, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Ends at the first success, or after n = 41 if an edit keeps failing; the deletion runs
        // for n = 0 alone.
        for (LONG n = 0;; ++n) {
            SCOPED_TRACE(n);
            Prepare();
            ad_->ad_CurTE = te_;
            // Fifteen characters with the run border at 10, so offset 3 splits inside a run and
            // offset 10 between two.
            AddPara(te_, {{"first para", 24}, {"graph"}}, TPF_CENTER | TPF_SINGLE);
            AddText(te_, "second");
            AddPara(te_, {{"thi"}, {"rd", 30}});
            Layout();
            if (c.select) Select(c.p1, c.o1, c.p2, c.o2);
            else Caret(c.p1, c.o1);
            const std::string before = Dump();
            bool failed;
            {
                // Scoped to this block, so that building the text and the later checks allocate
                // normally.
                NthFailure f(n);
                // a failure is reported with the not-enough-memory requester
                struct rt_ReqAnswer ok {};
                ok.ra_Kind = RQK_EASY;
                for (int i = 0; i < 4; ++i) rt_ReqScriptPush(&ok);
                struct TextLine *out = nullptr;
                // The calls differ in sign: 0, 1, 2 and 4 answer nonzero on failure, the others
                // zero.
                switch (c.op) {
                case 0: failed = te_SplitPara(te_, 1, 0) != 0; break;
                case 1: failed = te_JoinParas(te_, Paras(te_)[0], &te_->te_CaretFrom, &out) != 0; break;
                case 2: failed = te_InsertTabRun(te_, &te_->te_CaretFrom) != 0; break;
                case 3: failed = tat_ChangeSelAttr(te_, TAK_SIZE, 40) == 0; break;
                case 4: failed = tcb_DeleteSel(te_) != 0; break;
                case 5: failed = te_AddBullets(&wc_) == 0; break;
                default: failed = te_HangingIndent(&wc_) == 0; break;
                }
            }
            // Drops unused answers, which would otherwise be left for the next round.
            rt_ReqScriptClear();
            if (failed) {
                EXPECT_EQ(Dump(), before);
                EXPECT_EQ(Check(), 0);
            }
            tei_Dispose(te_);
            tes_.clear();
            // after its reservation a deletion's join appends into reserved room, which a shell never refuses
            if (!failed || n > 40 || c.op == 4) break;
        }
    }
}
