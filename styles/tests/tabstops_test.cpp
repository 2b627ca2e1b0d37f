// A paragraph's tab stops and the format copies between paragraphs, over the text engine's paragraphs.
#include "text_fixture.h"

#include "styles/tabs.h"

#include "text/edit.h"

#include "plat/reqscript.h"

#include <string>
#include <vector>

namespace {

using txt_test::TextFixture;

// ExtendDataStream (slot 171) succeeds `left` more times, then fails.
struct ExtendFailure {
    static inline LONG left = -1;
    static inline APTR original = nullptr;
    static BOOL Extend(struct DataStream *s, CONST_APTR d, ULONG n, struct QvShellBase *b) {
        if (left == 0) return FALSE;
        if (left > 0) --left;
        return reinterpret_cast<BOOL (*)(struct DataStream *, CONST_APTR, ULONG, struct QvShellBase *)>(original)(s, d, n, b);
    }
    explicit ExtendFailure(LONG after) {
        left = after;
        original = SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(171), RT_LIBFUNC(Extend));
    }
    ~ExtendFailure() {
        SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(171), original);
        left = -1;
    }
};

class TabStops : public TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        te_ = MakeTE();
        ASSERT_NE(te_, nullptr);
    }
    static std::string Stops(const struct TextPara *p) {
        std::string s;
        for (LONG i = 0; i < TS_COUNT(p); ++i) {
            const struct TabStop &t = TS_ARRAY(p)[i];
            s += (s.empty() ? "" : " ") + std::to_string(t.ts_Kind) + "/" + std::to_string(t.ts_Leader) + "@" +
                 std::to_string(t.ts_Pos);
        }
        return s;
    }
    struct TextPara *Para(std::initializer_list<LONG> stops) {
        struct TextPara *p = AddText(te_, "text");
        for (LONG pos : stops) AddTab(p, TABK_LEFT, pos);
        return p;
    }
    static void Answer() { ASSERT_TRUE(rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>("answer easy \"\"\n  button 0\nend\n"))); }
    struct te *te_ = nullptr;
};

// Kind codes map to the stop kinds, a negative place becomes 0, a place taken answers 1 whatever the kind.
TEST_F(TabStops, InsertKeepsTheStopsInOrder) {
    struct Case {
        std::initializer_list<LONG> before;
        LONG position;
        WORD kind;
        LONG result;
        const char *after;
    } const cases[] = {
        {{100, 500}, 300, TABCODE_RIGHT, 0, "1/0@100 2/1@300 1/0@500"},
        {{100, 500}, 900, TABCODE_CENTER, 0, "1/0@100 1/0@500 4/1@900"},
        {{100, 500}, 50, TABCODE_DECIMAL, 0, "8/1@50 1/0@100 1/0@500"},
        {{100, 500}, 500, TABCODE_DECIMAL, 1, "1/0@100 1/0@500"},
        {{100}, -30, TABCODE_LEFT, 0, "1/1@0 1/0@100"},
        {{0}, -30, TABCODE_LEFT, 1, "1/0@0"},
        {{}, 720, TABCODE_LEFT, 0, "1/1@720"},
        {{100}, 300, 7, 1, "1/0@100"},   // no stop kind: nothing changed
    };
    for (const Case &c : cases) {
        struct TextPara *p = Para(c.before);
        EXPECT_EQ(rul_InsertTabStop(&wc_, ad_, p, c.position, c.kind, 1, -1), c.result) << c.position;
        EXPECT_EQ(Stops(p), c.after) << c.position;
        EXPECT_EQ(rul_HasTabStop(p, c.position < 0 ? 0 : c.position), c.result == 0 || c.kind != 7 ? 1 : 0);
    }
    struct TextPara *p = Para({100});
    {
        txt_test::StreamFailure full(171);
        EXPECT_EQ(rul_InsertTabStop(&wc_, ad_, p, 300, TABCODE_LEFT, 1, -1), -1);
    }
    EXPECT_EQ(Stops(p), "1/0@100");
}

TEST_F(TabStops, RemoveTakesOneEntry) {
    struct TextPara *p = Para({100, 200, 300});
    rul_RemoveTabStop(ad_, p, 1);
    EXPECT_EQ(Stops(p), "1/0@100 1/0@300");
    rul_RemoveTabStop(ad_, p, 1);
    EXPECT_EQ(Stops(p), "1/0@100");
    rul_RemoveTabStop(ad_, p, 3);   // past the stops: nothing
    rul_RemoveTabStop(ad_, p, -1);
    EXPECT_EQ(Stops(p), "1/0@100");
    rul_RemoveTabStop(ad_, p, 0);
    EXPECT_EQ(Stops(p), "");
}

// The keeper: ascending, the first of equal places kept, a stop of no kind ends the list; a failed build
// leaves the stops as they were.
TEST_F(TabStops, TheKeeperOrdersAndSwapsOnlyWhenMade) {
    struct TextPara *p = Para({700});
    const struct TabStop src[] = {{TABK_RIGHT, 1, 500}, {TABK_LEFT, 1, 100}, {TABK_CENTER, 1, 100},
                                  {0, 0, 50},           {TABK_LEFT, 1, 20}};
    ASSERT_TRUE(te_SetTabStops(p, src, 3));
    EXPECT_EQ(Stops(p), "1/1@100 2/1@500");
    ASSERT_TRUE(te_SetTabStops(p, src, 5));
    EXPECT_EQ(Stops(p), "1/1@100 2/1@500");
    {
        txt_test::StreamFailure full(171);
        EXPECT_FALSE(te_SetTabStops(p, src + 4, 1));
    }
    EXPECT_EQ(Stops(p), "1/1@100 2/1@500");
    ASSERT_TRUE(te_SetTabStops(p, TS_ARRAY(p) + 1, 1));   // from its own stream
    EXPECT_EQ(Stops(p), "2/1@500");
    ASSERT_TRUE(te_SetTabStops(p, nullptr, 0));
    EXPECT_EQ(Stops(p), "");

    struct TextPara *q = Para({900, 300, 300, 600});
    TS_ARRAY(q)[2].ts_Kind = TABK_RIGHT;
    EXPECT_EQ(te_NormaliseTabs(q), 3);
    EXPECT_EQ(Stops(q), "1/0@300 1/0@600 1/0@900");
}

// Each part copies its fields alone; -100 copies them all with the stops, the flags masked by 0x8fcf and the
// destination's own page-break bit kept.
TEST_F(TabStops, CopyOfEachPart) {
    struct Case {
        WORD part;
        LONG left, right, first;
        WORD hot;
        UWORD flags;
        const char *stops;
    };
    const UWORD srcFlags = TPF_CENTER | TPF_DOUBLE | TPF_HYPHEN | TPF_DEFERRED | TPF_KEEP10;
    const UWORD dstFlags = TPF_LEFT | TPF_SINGLE | TPF_PAGEBREAK | TPF_EDITED;
    const Case cases[] = {
        {RULPART_LEFT, 100, 0, 0, 0, dstFlags, "1/0@900"},
        {RULPART_RIGHT, 0, 200, 0, 0, dstFlags, "1/0@900"},
        {RULPART_FIRST, 0, 0, 300, 0, dstFlags, "1/0@900"},
        {RULPART_HOTZONE, 0, 0, 0, 40, dstFlags, "1/0@900"},
        {RULPART_ALIGN, 0, 0, 0, 0, UWORD((dstFlags & ~TPF_ALIGNMASK) | TPF_CENTER), "1/0@900"},
        {RULPART_SPACING, 0, 0, 0, 0, UWORD((dstFlags & ~TPF_SPACEMASK) | TPF_DOUBLE), "1/0@900"},
        {RULPART_TABS, 0, 0, 0, 0, dstFlags, "1/0@100 1/0@500"},
        {RULPART_HYPHEN, 0, 0, 0, 0, UWORD(dstFlags | TPF_HYPHEN), "1/0@900"},
        {RULPART_ALL, 100, 200, 300, 40, UWORD((srcFlags & TPF_SPLITMASK) | TPF_PAGEBREAK), "1/0@100 1/0@500"},
        {7, 0, 0, 0, 0, dstFlags, "1/0@900"},
    };
    for (const Case &c : cases) {
        struct TextPara *s = Para({100, 500});
        s->tpLeft = 100, s->tpRight = 200, s->tpFirst = 300, s->tpHotZone = 40, s->tpFlags = srcFlags;
        struct TextPara *d = Para({900});
        d->tpFlags = dstFlags;
        te_->te_CaretMode = TCM_INSERT;
        WORD failed = 9;
        EXPECT_EQ(rul_CopyParaFormat(te_, s, d, &failed, c.part), d) << c.part;
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(d->tpLeft, c.left) << c.part;
        EXPECT_EQ(d->tpRight, c.right) << c.part;
        EXPECT_EQ(d->tpFirst, c.first) << c.part;
        EXPECT_EQ(d->tpHotZone, c.hot) << c.part;
        EXPECT_EQ(d->tpFlags, c.flags) << c.part;
        EXPECT_EQ(Stops(d), c.stops) << c.part;
    }
}

// A selection over paragraphs changes those after the source up to the last; a selection inside one paragraph
// or a caret changes only the last, and nothing when it is the source.
TEST_F(TabStops, WhichParagraphsACopyChanges) {
    struct TextPara *p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = Para({});
        p[i]->tpLeft = 0;
    }
    p[0]->tpLeft = 500;
    struct Case {
        WORD mode;
        int from, to;   // the caret ends
        int src, last;
        std::vector<LONG> lefts;
        int answer;
    } const cases[] = {
        {TCM_SELECT, 0, 2, 0, 2, {500, 500, 500, 0}, 2},
        {TCM_SELECT, 1, 1, 0, 2, {500, 0, 500, 0}, 2},   // inside one paragraph: only the last
        {TCM_INSERT, 0, 0, 0, 3, {500, 0, 0, 500}, 3},
        {TCM_INSERT, 0, 0, 0, 0, {500, 0, 0, 0}, 0},
    };
    for (const Case &c : cases) {
        for (int i = 1; i < 4; ++i) p[i]->tpLeft = 0;
        te_->te_CaretMode = c.mode;
        te_->te_CaretFrom.Para = p[c.from];
        te_->te_CaretTo.Para = p[c.to];
        WORD failed = 0;
        EXPECT_EQ(rul_CopyParaFormat(te_, p[c.src], p[c.last], &failed, RULPART_LEFT), p[c.answer]);
        std::vector<LONG> lefts;
        for (struct TextPara *q : p) lefts.push_back(q->tpLeft);
        EXPECT_EQ(lefts, c.lefts) << c.mode << " " << c.from << ".." << c.to;
    }
}

// Out of memory while the stops are copied: the paragraphs before keep their new format, the failing one
// keeps all of its own (its stops too), those after are not reached; the user is told.
TEST_F(TabStops, ACopyThatRunsOutOfMemoryLeavesTheFailingParagraphWhole) {
    struct TextPara *s = Para({100, 200});
    s->tpLeft = 360;
    struct TextPara *a = Para({900});
    struct TextPara *b = Para({800});
    struct TextPara *c = Para({700});
    te_->te_CaretMode = TCM_SELECT;
    te_->te_CaretFrom.Para = s;
    te_->te_CaretTo.Para = c;
    ExtendFailure fail(1);   // the first new stream is made, the second is not
    Answer();
    Calls().Clear();
    WORD failed = 0;
    EXPECT_EQ(rul_CopyParaFormat(te_, s, c, &failed, RULPART_ALL), s);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Calls().Count("ctm_NotEnufMemMsg"), 1u);
    EXPECT_EQ(Stops(a), "1/0@100 1/0@200");
    EXPECT_EQ(a->tpLeft, 360);
    EXPECT_EQ(Stops(b), "1/0@800");
    EXPECT_EQ(b->tpLeft, 0);
    EXPECT_EQ(Stops(c), "1/0@700");
}

} // namespace
