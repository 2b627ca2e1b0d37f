// The text model: stream insertion, run rules and freeing (the record layouts are checked in the headers).
#include "text_fixture.h"

using namespace txt_test;

class Model : public TextFixture {};

TEST_F(Model, InsMidStream) {
    struct DataStream s;
    InitDataStream(&wc_.wc_GUI.gui_Pool, &s);
    const LONG recs[3] = {1, 2, 3};
    ASSERT_TRUE(AppendDataStream(&s, recs, sizeof(recs)));
    // count 0: nothing changes
    EXPECT_EQ(te_InsMidStream(&s, 1, 4, 0), 0);
    EXPECT_EQ(s.DataLength, 12u);
    // at the end: a gap after the records, nothing moved
    EXPECT_EQ(te_InsMidStream(&s, 3, 4, 1), 0);
    auto *v = reinterpret_cast<LONG *>(s.Data);
    EXPECT_EQ(s.DataLength, 16u);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[2], 3);
    // in the middle: records move up, the gap holds stale copies
    EXPECT_EQ(te_InsMidStream(&s, 1, 4, 2), 0);
    v = reinterpret_cast<LONG *>(s.Data);
    EXPECT_EQ(s.DataLength, 24u);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);   // stale
    EXPECT_EQ(v[3], 2);
    EXPECT_EQ(v[4], 3);
    FreeDataStream(&s);
}

TEST_F(Model, InsMidStreamFailureLeavesStream) {
    struct DataStream s;
    InitDataStream(&wc_.wc_GUI.gui_Pool, &s);
    const LONG recs[2] = {7, 8};
    ASSERT_TRUE(AppendDataStream(&s, recs, sizeof(recs)));
    const struct DataStream before = s;
    EXPECT_NE(te_InsMidStream(&s, 1, 0x10000, 0x10000), 0);   // more than a stream can hold
    {
        StreamFailure fail(171);
        EXPECT_NE(te_InsMidStream(&s, 1, 4, 1), 0);
    }
    EXPECT_EQ(s.DataLength, before.DataLength);
    EXPECT_EQ(s.Data, before.Data);
    EXPECT_EQ(reinterpret_cast<LONG *>(s.Data)[1], 8);
    EXPECT_EQ(Debug().Count("[TXTEDIT] te_InsMidStream(): ERROR: no memory!?"), 2u);
    FreeDataStream(&s);
}

TEST_F(Model, AttrsEqual) {
    struct TextAttr a = MakeAttr({"x"}), b = a;
    b.Offset = 99;
    b.Reserved = 5;
    EXPECT_TRUE(te_AttrsEqual(&a, &b));
    b.Color = 3;
    EXPECT_FALSE(te_AttrsEqual(&a, &b));
    b = a;
    b.Mode = TAM_TAB;
    EXPECT_FALSE(te_AttrsEqual(&a, &b));
    EXPECT_FALSE(te_AttrsEqual(&b, &a));
}

TEST_F(Model, RunAtOffsetRules) {
    struct te *te = MakeTE();
    struct TextPara *p = AddPara(te, {{"abc"}, {"de"}});
    WORD i = -1;
    // caret rule: the boundary belongs to the left run
    EXPECT_EQ(tmv_AttrIndexAt(p, 0), 0);
    EXPECT_EQ(tmv_AttrIndexAt(p, 3), 0);
    EXPECT_EQ(tmv_AttrIndexAt(p, 4), 1);
    EXPECT_EQ(te_OffsetInRun(p, 3), 3);
    EXPECT_EQ(te_OffsetInRun(p, 4), 1);
    // measuring rule: the run starting at the boundary
    LONG rest = 0;
    tf_GetAttr(p, 3, &rest, &i);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(rest, 2);
    // past the end: the last run, rest zero or less
    tf_GetAttr(p, 9, &rest, &i);
    EXPECT_EQ(i, 1);
    EXPECT_LE(rest, 0);
}

TEST_F(Model, WordChars) {
    // class 0 answers "a word character", every other class the opposite
    for (UBYTE c : {UBYTE('a'), UBYTE('Z'), UBYTE('5'), UBYTE(39), UBYTE(91), UBYTE(96), UBYTE(126), UBYTE(192), UBYTE(255)}) {
        EXPECT_TRUE(tcr_IsWordChar(c, 0)) << int(c);
        EXPECT_FALSE(tcr_IsWordChar(c, 1)) << int(c);
    }
    for (UBYTE c : {UBYTE(' '), UBYTE('-'), UBYTE(215), UBYTE(247), UBYTE(9), UBYTE(127)}) {
        EXPECT_FALSE(tcr_IsWordChar(c, 0)) << int(c);
        EXPECT_TRUE(tcr_IsWordChar(c, 1)) << int(c);
    }
}

TEST_F(Model, FreeParaListReturnsEveryBlock) {
    struct te *te = MakeTE();
    const LONG before = MEMPOOL_LIVE_BLOCKS(&wc_.wc_GUI.gui_Pool);
    AddText(te, "one");
    AddText(te, "two two");
    EXPECT_GT(MEMPOOL_LIVE_BLOCKS(&wc_.wc_GUI.gui_Pool), before);
    tei_FreeParaList(te, reinterpret_cast<struct List *>(&te->te_Paras));
    EXPECT_EQ(te->te_Paras.mlh_Head->mln_Succ, nullptr);
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&wc_.wc_GUI.gui_Pool), before);
}
