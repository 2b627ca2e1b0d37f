// The PostScript channel: the number and string formats, buffering in front of the sink, colours, formatted
// text and the path operators of an outline.
#include "testkit/fixture.h"

#include "app/window.h"
#include "graphics/path.h"
#include "print/psjob.h"

#include "plat/library.h"
#include "plat/qvshell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Runs a print job that collects its output in memory and compares the exact text. Each test gets
// a fresh job on a zeroed application record, opened after the shell library and closed before it.
// Writes pass through a small buffer first, so Take flushes it, copies the text and empties the
// memory, and each comparison sees only what was written since the last one. The path test builds
// its outline word by word and hands it to psp_PutPath.
extern "C" struct QvShellBase *QvShellBase;

namespace {

class PSChannel : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        SysrootFixture::SetUp();
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        ASSERT_NE(QvShellBase, nullptr);
        std::memset(&ad_, 0, sizeof ad_);
        job_ = ps_OpenJob(&ad_, 0);
        ASSERT_NE(job_, nullptr);
    }
    void TearDown() override {
        // Closing goes through the application record, which must no longer point to the job
        // afterwards.
        ps_Close(&ad_);
        EXPECT_EQ(ad_.ad_PSJob, nullptr);
        CloseLibrary(&QvShellBase->qb_Library);
        QvShellBase = nullptr;
        SysrootFixture::TearDown();
    }
    // everything written so far, flushed, then forgotten
    std::string Take() {
        // A write of no bytes only pushes out what is still buffered; without it the text would
        // lack its end.
        ps_Write(job_, nullptr, 0);
        ULONG n = 0;
        CONST_STRPTR t = ps_MemoryText(job_, &n);
        std::string s(reinterpret_cast<const char *>(t), n);
        job_->pj_MemLength = 0;
        return s;
    }
    static CONST_STRPTR S(const char *s) { return reinterpret_cast<CONST_STRPTR>(s); }

    struct CTAppData ad_;
    struct PSJob *job_ = nullptr;
};

// Decimals are cut, not rounded: 7 / 15 is 0.466 and gives 0.46. A whole result has no point, -5 /
// 10 keeps its sign although the whole part is 0, and the last case is the lowest 32-bit value,
// whose negation does not fit in 32 bits.
TEST_F(PSChannel, NumbersInPointsWithTwoDecimals) {
    const struct {
        LONG value, divisor;
        const char *want;
    } cases[] = {{0, 10, "0 "},          {6120, 10, "612 "},  {7925, 10, "792.50 "}, {-5, 10, "-0.50 "},
                 {7, 15, "0.46 "},       {15, 15, "1 "},      {-1234, 10, "-123.40 "}, {1, 10, "0.10 "},
                 {-2147483647 - 1, 10, "-214748364.80 "}};
    for (const auto &c : cases) {
        ps_PutFixed(job_, c.value, c.divisor);
        EXPECT_EQ(Take(), c.want) << c.value << "/" << c.divisor;
    }
}

TEST_F(PSChannel, StringBodiesEscapeAndCapitalise) {
    // Brackets and backslashes get a backslash and the byte 0xE9 becomes octal 351, while the
    // control byte 0x01 passes unchanged.
    const char text[] = "(a\\b) \xE9\x01z";
    ps_PutString(job_, text, LONG(sizeof text - 1));
    EXPECT_EQ(Take(), "\\(a\\\\b\\) \\351\x01z");
    job_->pj_Flags |= PSJF_ALLCAPS;
    ps_PutString(job_, "ab(", 3);
    EXPECT_EQ(Take(), "AB\\(");
}

TEST_F(PSChannel, TheBufferHoldsWhatIsShorterThanItself) {
    // 600 bytes into an empty buffer go out at once
    const std::string big(600, 'x');
    EXPECT_EQ(ps_Write(job_, big.data(), 600), 600);
    EXPECT_EQ(job_->pj_MemLength, 600u);
    EXPECT_EQ(job_->pj_BufCount, 0);
    job_->pj_MemLength = 0;
    // 511 after one buffered byte: the byte goes out first, the 511 stay
    EXPECT_EQ(ps_Write(job_, "a", 1), 1);
    // The single byte is still in the buffer and has not reached the memory.
    EXPECT_EQ(job_->pj_MemLength, 0u);
    const std::string mid(511, 'y');
    EXPECT_EQ(ps_Write(job_, mid.data(), 511), 511);
    EXPECT_EQ(job_->pj_MemLength, 1u);
    EXPECT_EQ(job_->pj_BufCount, 511);
    EXPECT_EQ(Take(), "a" + mid);
    // a failed job refuses everything
    job_->pj_Flags |= PSJF_ERROR;
    EXPECT_FALSE(ps_IsOpen(job_));
    EXPECT_EQ(ps_Write(job_, "b", 1), -1);
    EXPECT_FALSE(ps_Puts(job_, S("c")));
    // With the flag gone Take can flush again, which shows that the refused writes left nothing
    // behind.
    job_->pj_Flags &= ~ULONG(PSJF_ERROR);
    EXPECT_EQ(Take(), "");
}

TEST_F(PSChannel, FormattedText) {
    ps_Printf(job_, S("%%%%Page: %ld\n[ %ld 0 0 %ld ]%s.%02ld|%5ld|%lX"), 3, 5, -3, "!", 7, 42, 0xABCL);
    EXPECT_EQ(Take(), "%%Page: 3\n[ 5 0 0 -3 ]!.07|   42|ABC");
    ps_Puts(job_, S("%%x"));   // written as it stands
    EXPECT_EQ(Take(), "%%x");
    const std::string longer(600, 'z');
    ps_Printf(job_, S("%s"), longer.c_str());
    EXPECT_EQ(Take(), std::string(511, 'z'));   // a longer piece is cut
    // The lowest digits are kept: 0x12AB in three digits is 2AB.
    ps_PutHex(job_, 0x12AB, 3);
    ps_PutOctal(job_, 0351, 3);
    EXPECT_EQ(Take(), "2AB351");
}

TEST_F(PSChannel, ColoursAsGreyOrRgb) {
    const struct {
        ULONG colour;
        bool colourJob;
        const char *want;
    } cases[] = {
        {0x000, true, "0 15 div sg\n"},
        {0xFFF, true, "15 15 div sg\n"},
        {0x777, false, "7 15 div sg\n"},
        {0xF80, true, "1 0.53 0 srgb\n"},
        {0xF80, false, "9 15 div sg\n"},    // (0 x 11 + 15 x 30 + 8 x 59) / 100
        {0x00F, false, "1 15 div sg\n"},
    };
    for (const auto &c : cases) {
        // The cases share one job, so the flag is set or cleared anew for each.
        if (c.colourJob) job_->pj_Flags |= PSJF_COLOUR;
        else job_->pj_Flags &= ~ULONG(PSJF_COLOUR);
        ps_SetColour(job_, c.colour);
        EXPECT_EQ(Take(), c.want) << std::hex << c.colour;
    }
    ps_MakeGreyMap(job_);
    ASSERT_NE(job_->pj_GreyMap, nullptr);
    UBYTE *map = job_->pj_GreyMap;
    ps_MakeGreyMap(job_);
    // A second call must keep the first map rather than replace it.
    EXPECT_EQ(job_->pj_GreyMap, map);
    EXPECT_EQ(ps_GreyLevel(job_, 0xF80), 9);
    EXPECT_EQ(ps_GreyLevel(job_, 0xFFF), 15);
}

// An outline's words as the path builders leave them, 32-bit operands in the machine's order.
struct Words {
    std::vector<UWORD> w;
    Words &op(UWORD c) {
        w.push_back(c);
        return *this;
    }
    Words &s(WORD v) {
        w.push_back(UWORD(v));
        return *this;
    }
    // Copying the bytes keeps the machine's order, whichever half comes first; splitting by shifts
    // would fix one order.
    Words &l(LONG v) {
        UWORD two[2];
        std::memcpy(two, &v, 4);
        w.push_back(two[0]);
        w.push_back(two[1]);
        return *this;
    }
};

TEST_F(PSChannel, PathOperatorsRelativeToTheCurrentPoint) {
    Words p;
    p.op(PATH_LINE).s(100).s(50);                                   // a first line from (0, 0)
    // One word holds both signed offsets, x in the low byte (0x02 is 2) and y in the high byte
    // (0xFF is -1), so the point moves from (100, 50) to (102, 49).
    p.op(PATH_SHORT).s(WORD(0xFF02));                               // by 2, -1
    p.op(PATH_MOVEL).l(100000).l(-20);                              // 32-bit move
    // Each takes a single offset: from (100000, -20) to (99970, -20), then to (99970, -5).
    p.op(PATH_HORIZ).l(-30).op(PATH_VERT).l(15);
    p.op(99);                                                       // not a command: passed over
    // The operands are absolute and come out relative to (99970, -5): 99980 is 10 units on,
    // written as 1.
    p.op(PATH_CURVEL).l(99980).l(-5).l(99990).l(-5).l(100000).l(5);
    // The line after PATH_END must not appear in the output.
    p.op(PATH_LINEL).l(100010).l(5).op(PATH_END).op(PATH_LINE).s(1).s(1);
    psp_PutPath(job_, p.w.data(), LONG(p.w.size()));
    EXPECT_EQ(Take(), "10 5 rl\n"
                      "0.20 -0.10 rl\n"
                      "10000 -2 m\n"
                      "-3 0 rl\n"
                      "0 1.50 rl\n"
                      "1 0 2 0 3 1 rc\n"
                      "1 0 rl\n");
    // never past the words given
    psp_PutPath(job_, p.w.data(), 2);
    EXPECT_EQ(Take(), "");
}

} // namespace
