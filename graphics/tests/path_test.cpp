// Path buffers: the form each builder writes, growth and its cap, bounds, the closed figures, and reading words
// back without passing their end.
#include "services_fixture.h"

#include "graphics/path.h"

#include <cstring>
#include <vector>

namespace {

using render_test::ServiceFixture;

// Runs the path builders on the render context's own buffer and checks what they leave, either as
// raw words through Words() or as decoded steps through Steps(). The words pin the stored form of
// a point, the steps only where it leads. Builders append at pb_Length and measure relative lines
// from pb_X and pb_Y, so a test resets the path before it starts another one. The buffer is made
// after the base set-up and freed before the base tear-down, as both calls need the render
// context.
class Paths : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        ASSERT_TRUE(path_InitBuffer(&rc_, &rc_.rc_Path));
    }
    void TearDown() override {
        path_FreeBuffer(&rc_, &rc_.rc_Path);
        ServiceFixture::TearDown();
    }
    // Copies the pb_Length words in use, so the result stays valid when a later builder grows or
    // resets the buffer.
    std::vector<UWORD> Words() const {
        const struct PathBuffer &p = rc_.rc_Path;
        return std::vector<UWORD>(p.pb_Words, p.pb_Words + p.pb_Length);
    }
    // Splits a 32-bit value into two words in memory order, so the expected words match a long
    // stored in the buffer whatever the byte order of the machine.
    static std::vector<UWORD> Long(LONG v) {
        UWORD w[2];
        memcpy(w, &v, 4);
        return {w[0], w[1]};
    }
    // the steps a reader takes: command and the last point of each
    std::vector<std::vector<LONG>> Steps(const UWORD *words, LONG count) const {
        std::vector<std::vector<LONG>> out;
        struct PathCursor cur;
        struct PathStep st;
        path_StartWalk(&cur, words, count);
        for (;;) {
            path_NextStep(&cur, &st);
            // PATH_END answers both an end word and the end of the words given, so this one test
            // stops the loop in either case.
            if (st.ps_Command == PATH_END) break;
            std::vector<LONG> s = {st.ps_Command};
            // A curve step carries two control points and its end. The other steps carry one
            // point, already absolute: short, horizontal and vertical lines all arrive here as
            // PATH_LINE.
            const int n = st.ps_Command == PATH_CURVE ? 6 : 2;
            for (int i = 0; i < n; i++) s.push_back(st.ps_P[i]);
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(Paths, EachPointInTheShortestFormThatHoldsIt) {
    auto cat = [](std::vector<UWORD> a, const std::vector<UWORD> &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct PathBuffer *p = &rc_.rc_Path;
    // All lines start at (100, 100). A short line packs both distances into one word, y in the
    // high byte: to (227, -27) is +127 and -127, so 0x817F. At 128 a distance no longer fits. An
    // unchanged x or y is tested before that: -105 would fit a byte, yet takes the vertical form
    // with a long. Horizontal and vertical forms hold distances, PATH_LINE and PATH_LINEL absolute
    // points.
    const struct {
        const char *what;
        LONG x, y;
        std::vector<UWORD> words;
    } lines[] = {
        {"zero length", 100, 100, cat({PATH_VERT}, Long(0))},
        {"short", 227, 227, {PATH_SHORT, 0x7F7F}},
        {"short back", -27, -27, {PATH_SHORT, 0x8181}},
        {"horizontal", 228, 100, cat({PATH_HORIZ}, Long(128))},
        {"vertical up", 100, -5, cat({PATH_VERT}, Long(-105))},
        {"far", -40000, 5, cat(cat({PATH_LINEL}, Long(-40000)), Long(5))},
        {"16-bit", 300, -400, {PATH_LINE, 300, UWORD(-400)}},
        {"just short", 227, -27, {PATH_SHORT, 0x817F}},
        {"just not short", 228, -28, {PATH_LINE, 228, UWORD(-28)}},
    };
    for (const auto &c : lines) {
        rc_ResetPath(&rc_);
        // The position is set directly because path_MoveTo would put its own words in front of the
        // line's.
        p->pb_X = p->pb_Y = 100;
        ASSERT_TRUE(path_LineTo(&rc_, p, c.x, c.y));
        EXPECT_EQ(Words(), c.words) << c.what;
        EXPECT_EQ(p->pb_X, c.x);
        EXPECT_EQ(p->pb_Y, c.y);
    }
    // A move has a narrower 16-bit range than a line: 0 to 32766 for both coordinates. A negative
    // one, or 32767, sends the whole point to the 32-bit form.
    const struct {
        LONG x, y;
        std::vector<UWORD> words;
    } moves[] = {{32766, 0, {PATH_MOVE, 32766, 0}},
                 {32767, 0, cat(cat({PATH_MOVEL}, Long(32767)), Long(0))},
                 {-1, 5, cat(cat({PATH_MOVEL}, Long(-1)), Long(5))},
                 {0, 32766, {PATH_MOVE, 0, 32766}}};
    for (const auto &c : moves) {
        rc_ResetPath(&rc_);
        ASSERT_TRUE(path_MoveTo(&rc_, p, c.x, c.y));
        EXPECT_EQ(Words(), c.words) << c.x;
    }
    rc_ResetPath(&rc_);
    ASSERT_TRUE(path_CurveTo(&rc_, p, 1, -2, 3, 4, -32767, 6));
    EXPECT_EQ(Words(), (std::vector<UWORD>{PATH_CURVE, 1, UWORD(-2), 3, 4, UWORD(-32767), 6}));
    rc_ResetPath(&rc_);
    // One coordinate beyond 16 bits is enough to store all six as longs; here it is the 32768.
    const LONG six[6] = {1, 2, 3, 32768, 5, 6};
    ASSERT_TRUE(path_CurveToP(&rc_, p, six));
    std::vector<UWORD> want = {PATH_CURVEL};
    for (LONG v : six) want = cat(want, Long(v));
    EXPECT_EQ(Words(), want);
    EXPECT_EQ(p->pb_X, 5);
    ASSERT_TRUE(path_Close(&rc_, p));
    EXPECT_EQ(Words().back(), PATH_END);
}

TEST_F(Paths, WordsReadBackAsTheyWereBuilt) {
    struct PathBuffer *p = rc_ResetPath(&rc_);
    ASSERT_TRUE(path_MoveTo(&rc_, p, 10, 20));
    ASSERT_TRUE(path_LineTo(&rc_, p, 15, 18));           // short
    ASSERT_TRUE(path_LineTo(&rc_, p, 15, -70000));       // vertical
    ASSERT_TRUE(path_LineTo(&rc_, p, 90000, -70000));    // horizontal
    ASSERT_TRUE(path_LineTo(&rc_, p, 40, 50));           // 32-bit
    ASSERT_TRUE(path_CurveTo(&rc_, p, 1, 2, 3, 4, 5, 6));
    ASSERT_TRUE(path_MoveTo(&rc_, p, 40000, 1));
    ASSERT_TRUE(path_CurveTo(&rc_, p, -1, -2, -3, -4, -50000, -6));
    ASSERT_TRUE(path_Close(&rc_, p));
    const std::vector<std::vector<LONG>> want = {
        {PATH_MOVE, 10, 20},      {PATH_LINE, 15, 18},
        {PATH_LINE, 15, -70000},  {PATH_LINE, 90000, -70000},
        {PATH_LINE, 40, 50},      {PATH_CURVE, 1, 2, 3, 4, 5, 6},
        {PATH_MOVE, 40000, 1},    {PATH_CURVE, -1, -2, -3, -4, -50000, -6}};
    EXPECT_EQ(Steps(p->pb_Words, p->pb_Length), want);
    // bounds hold every point given, control points too
    EXPECT_EQ(p->pb_MinX, -50000);
    // Set by the horizontal line, though the path later returns to small x values: bounds only
    // widen until the reset.
    EXPECT_EQ(p->pb_MaxX, 90000);
    EXPECT_EQ(p->pb_MinY, -70000);
    EXPECT_EQ(p->pb_MaxY, 50);
    EXPECT_EQ(p->pb_BoundsEmpty, 0);
    rc_ResetPath(&rc_);
    // The flag, not the four limits, tells that no point has been given since the reset.
    EXPECT_EQ(p->pb_BoundsEmpty, 1);
    EXPECT_EQ(p->pb_Length, 0);
    EXPECT_EQ(p->pb_X, 0);
}

TEST_F(Paths, AReaderNeverPassesTheWordsItIsGiven) {
    const UWORD words[] = {99, PATH_MOVE, 1, 2, 7, PATH_SHORT, 0x0101, PATH_LINE, 9};   // the last line lost its y
    // The words 99 and 7 yield no step and the walk goes on with the word after them. 0x0101 adds
    // 1 to both coordinates of (1, 2), giving the line to (2, 3). The last line has one coordinate
    // left, so it is dropped whole.
    EXPECT_EQ(Steps(words, 9), (std::vector<std::vector<LONG>>{{PATH_MOVE, 1, 2}, {PATH_LINE, 2, 3}}));
    EXPECT_EQ(Steps(words, 6).size(), 1u);   // the short line's word is not there
    EXPECT_TRUE(Steps(words, 0).empty());
    EXPECT_TRUE(Steps(nullptr, 5).empty());
    const UWORD ended[] = {PATH_MOVE, 1, 2, PATH_END, PATH_LINE, 5, 5};
    // An end word stops the walk even when the count says that more words follow.
    EXPECT_EQ(Steps(ended, 7).size(), 1u);
}

TEST_F(Paths, TheBufferDoublesUpTo16384Words) {
    struct PathBuffer *p = rc_ResetPath(&rc_);
    const IPTR before = Live();
    for (int i = 0; i < PATH_MAXWORDS; i++) ASSERT_TRUE(path_PutWord(&rc_, p, UWORD(i))) << i;
    EXPECT_EQ(p->pb_Capacity, PATH_MAXWORDS);
    EXPECT_EQ(Live(), before);   // each growth gave the old block back
    // A full buffer refuses the word and stays as it was: the length and the last word are checked
    // after both refusals.
    EXPECT_FALSE(path_PutWord(&rc_, p, 1));
    EXPECT_FALSE(path_LineTo(&rc_, p, 5, 6));
    EXPECT_EQ(p->pb_Length, PATH_MAXWORDS);
    EXPECT_EQ(p->pb_Words[PATH_MAXWORDS - 1], UWORD(PATH_MAXWORDS - 1));
    // a long needs both words
    rc_ResetPath(&rc_);
    for (int i = 0; i < PATH_MAXWORDS - 1; i++) ASSERT_TRUE(path_PutWord(&rc_, p, 0));
    // One word is free, but half a long must not be written: the length stays where it was.
    EXPECT_FALSE(path_PutLong(&rc_, p, 7));
    EXPECT_EQ(p->pb_Length, PATH_MAXWORDS - 1);

    // a growth that cannot be had fails the builder and keeps the words written
    path_FreeBuffer(&rc_, p);
    // A fresh buffer is back at its initial capacity, so the loop below leaves exactly one word
    // free.
    ASSERT_TRUE(path_InitBuffer(&rc_, p));
    for (int i = 0; i < PATH_INITWORDS - 1; i++) ASSERT_TRUE(path_PutWord(&rc_, p, 5));
    rc_.rc_FailAlloc = 1;
    // The move needs three words. Its command takes the last free one, then the first coordinate
    // asks for a growth that fails. The command therefore stays, and the length is PATH_INITWORDS,
    // not one less.
    EXPECT_FALSE(path_MoveTo(&rc_, p, 1, 2));
    rc_.rc_FailAlloc = 0;
    EXPECT_EQ(p->pb_Length, PATH_INITWORDS);
    EXPECT_EQ(p->pb_Capacity, PATH_INITWORDS);
    UWORD *copy = path_Copy(&rc_, p);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(memcmp(copy, p->pb_Words, PATH_INITWORDS * 2), 0);
    // The copy belongs to the caller, who gives it back with its size in bytes, two for each word.
    rc_Free(&rc_, copy, PATH_INITWORDS * 2);
}

TEST_F(Paths, ClosedFiguresForwardAndReverse) {
    struct GeoPoint q[4] = {{0, 0}, {80, 0}, {80, 40}, {0, 40}};
    struct PathBuffer *p = rc_ResetPath(&rc_);
    ASSERT_TRUE(path_AddQuad(&rc_, p, q));
    EXPECT_EQ(Steps(p->pb_Words, p->pb_Length),
              (std::vector<std::vector<LONG>>{{PATH_MOVE, 0, 0}, {PATH_LINE, 80, 0}, {PATH_LINE, 80, 40},
                                              {PATH_LINE, 0, 40}, {PATH_LINE, 0, 0}}));
    // The quad writes its own end word, unlike the oval and the rounded rectangle below.
    EXPECT_EQ(p->pb_Words[p->pb_Length - 1], PATH_END);

    struct GeoPoint pts[16];
    // Point i has x = 1000 + i, so the x of a decoded point gives back its index.
    for (int i = 0; i < 16; i++) pts[i] = {1000 + i, 2000 + i};
    auto ends = [&](BOOL oval, BOOL reverse) {   // the order of the points each figure goes through
        rc_ResetPath(&rc_);
        EXPECT_TRUE(oval ? path_AddOval(&rc_, p, pts, reverse) : path_AddRoundRect(&rc_, p, pts, reverse));
        std::vector<LONG> order;
        for (const auto &s : Steps(p->pb_Words, p->pb_Length))
            for (size_t i = 1; i < s.size(); i += 2) order.push_back(s[i] - 1000);
        EXPECT_NE(p->pb_Words[p->pb_Length - 1], PATH_END) << "left open for the caller";
        return order;
    };
    EXPECT_EQ(ends(TRUE, FALSE), (std::vector<LONG>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}));
    EXPECT_EQ(ends(TRUE, TRUE), (std::vector<LONG>{0, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    // The rounded rectangle starts at point 1, and its last corner curves through 15 and 0 back to
    // 1. In reverse it starts and ends at 14. The oval takes the first twelve points and starts at
    // 0 in both directions.
    EXPECT_EQ(ends(FALSE, FALSE), (std::vector<LONG>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1}));
    EXPECT_EQ(ends(FALSE, TRUE), (std::vector<LONG>{14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15, 14}));
}

} // namespace
