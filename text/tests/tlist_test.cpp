// The list walkers: the null convention and the sentinel convention at both ends of both lists.
#include "text_fixture.h"

#include "text/tlist.h"

#include <gtest/gtest.h>

namespace txt_test {
namespace {

using namespace text_list;

class Walkers : public TextFixture {};

TEST_F(Walkers, ParagraphsAndLinesAtBothEnds) {
    struct te *te = MakeTE();
    // an empty te: every first/last is null, and so is the sentinel test
    EXPECT_EQ(firstPara(te), nullptr);
    EXPECT_EQ(lastPara(te), nullptr);
    EXPECT_EQ(firstLine(te), nullptr);
    EXPECT_EQ(lastLine(te), nullptr);
    EXPECT_FALSE(isPara(paraTail(te)));
    EXPECT_FALSE(isPara(nullptr));

    struct TextPara *a = AddText(te, "one"), *b = AddText(te, "two"), *c = AddText(te, "three");
    ASSERT_TRUE(tei_Relayout(te));
    EXPECT_EQ(firstPara(te), a);
    EXPECT_EQ(lastPara(te), c);
    EXPECT_EQ(nextPara(a), b);
    EXPECT_EQ(prevPara(b), a);
    // past the ends: null in one convention, the list's own sentinels in the other
    EXPECT_EQ(nextPara(c), nullptr);
    EXPECT_EQ(prevPara(a), nullptr);
    EXPECT_EQ(nextParaOrTail(c), paraTail(te));
    EXPECT_EQ(nextParaOrTail(b), c);
    EXPECT_EQ(reinterpret_cast<struct MinNode *>(prevParaOrHead(a)),
              reinterpret_cast<struct MinNode *>(&te->te_Paras.mlh_Head));
    EXPECT_FALSE(isPara(nextParaOrTail(c)));
    EXPECT_FALSE(isPara(prevParaOrHead(a)));
    EXPECT_TRUE(isPara(b));

    const auto lines = Lines(te);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(firstLine(te), lines[0]);
    EXPECT_EQ(lastLine(te), lines[2]);
    EXPECT_EQ(nextLine(lines[0]), lines[1]);
    EXPECT_EQ(prevLine(lines[1]), lines[0]);
    EXPECT_EQ(nextLine(lines[2]), nullptr);
    EXPECT_EQ(prevLine(lines[0]), nullptr);
    EXPECT_FALSE(isLine(nextLineOrTail(lines[2])));
    EXPECT_FALSE(isLine(prevLineOrHead(lines[0])));
    EXPECT_EQ(nextLineOrTail(lines[2])->tl_Node.mln_Succ, nullptr);   // the tail sentinel's own link
    EXPECT_TRUE(isLine(lines[1]));

    // a walk in either convention visits the same paragraphs
    int n = 0;
    for (struct TextPara *p = firstPara(te); p; p = nextPara(p)) ++n;
    int m = 0;
    for (struct TextPara *p = firstPara(te); p != paraTail(te); p = nextParaOrTail(p)) ++m;
    EXPECT_EQ(n, 3);
    EXPECT_EQ(m, 3);
}

} // namespace
} // namespace txt_test
