// The number sum: the number syntax, the result text, and sums over laid-out lines read back from
// clipboard unit 0.
#include "edit_fixture.h"

#include "gui/numsum.h"
#include "fileio/clipboard.h"
#include "print/decnum.h"
#include "app/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Parse(const std::string &text, char d, char t, WORD *result = nullptr) {
    struct DecNum n;
    const WORD r = bst_ParseNumber(reinterpret_cast<CONST_STRPTR>(text.data()), LONG(text.size()), &n, UBYTE(d),
                                   UBYTE(t));
    if (result) *result = r;
    char buf[DEC_TEXT_SIZE];
    dec_ToText(&n, reinterpret_cast<STRPTR>(buf), 4);
    return buf;
}

TEST(NumberText, Parse) {
    struct Case {
        std::string text;
        char d;
        const char *value;
        WORD result;
    } cases[] = {
        {"abc", '.', "0.0000", 0},
        {".75", '.', "0.7500", 0},
        {"x,75", ',', "0.7500", 0},
        {"3.14159", '.', "3.1415", 0},
        {"Total: 1,234.50", '.', "1234.5000", 0},
        {"1.234,50", ',', "1234.5000", 0},
        {"-34.5", '.', "-34.5000", 0},
        {"-34,5", ',', "-34.5000", 0},
        {"a - b + 7", '.', "7.0000", 0},        // the last sign counts
        {"+-+-2", '.', "-2.0000", 0},
        {"1,2,3,4", '.', "1234.0000", 0},       // separators anywhere between digits
        {"12 34", '.', "12.0000", 0},           // only the first number
        {"5.", '.', "5.0000", 0},
        {"1234567890", '.', "0.0000", -1},
        {"-123456789", '.', "0.0000", -1},
        {"-12345678", '.', "-12345678.0000", 0},
        {"123,456,789", '.', "123456789.0000", 0},
        {"-", '.', "0.0000", 0},
        {"", '.', "0.0000", 0},
    };
    for (const Case &c : cases) {
        WORD r = 7;
        const char t = c.d == '.' ? ',' : '.';
        const std::string v = Parse(c.text, c.d, t, &r);
        EXPECT_EQ(r, c.result) << c.text;
        if (c.result == 0) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    // the length bounds the scan: the fraction beyond it is not read
    EXPECT_EQ(Parse(std::string("12.75").substr(0, 2), '.', ','), "12.0000");
    EXPECT_EQ(Parse(std::string("12.75").substr(0, 3), '.', ','), "12.0000");
    EXPECT_EQ(Parse(std::string("12.75").substr(0, 4), '.', ','), "12.7000");
}

TEST(NumberText, Format) {
    struct Case {
        const char *in;
        char d;
        const char *out;
    } cases[] = {{"12.5000", '.', "12.5"}, {"12.5000", ',', "12,5"}, {"3.0000", '.', "3"}, {"-2.2500", '.', "-2.25"},
                 {"0.0000", ',', "0"},     {"100.0001", ',', "100,0001"}, {"1200.0000", '.', "1200"}};
    for (const Case &c : cases) {
        char buf[DEC_TEXT_SIZE];
        std::strcpy(buf, c.in);
        bst_FormatNumber(reinterpret_cast<STRPTR>(buf), UBYTE(c.d));
        EXPECT_STREQ(buf, c.out) << c.in;
    }
}

class NumberSum : public txt_test::EditFixture {
protected:
    // The clip's text when unit 0 holds FORM FTXT with exactly one CHRS, else a description.
    static std::string ClipText() {
        std::string raw;
        BPTR f = Open(reinterpret_cast<CONST_STRPTR>("CLIPS:0"), MODE_OLDFILE);
        if (!f) return "<no clip>";
        char buf[256];
        LONG n;
        while ((n = Read(f, buf, sizeof buf)) > 0) raw.append(buf, size_t(n));
        Close(f);
        auto be = [&](size_t at) {
            return ULONG(UBYTE(raw[at])) << 24 | ULONG(UBYTE(raw[at + 1])) << 16 | ULONG(UBYTE(raw[at + 2])) << 8 |
                   ULONG(UBYTE(raw[at + 3]));
        };
        if (raw.size() < 20 || raw.compare(0, 4, "FORM") || raw.compare(8, 8, "FTXTCHRS")) return "<not a text clip>";
        const ULONG len = be(16);
        if (be(4) != 12 + len + (len & 1) || raw.size() != 20 + len + (len & 1)) return "<more than one CHRS>";
        return raw.substr(20, len);
    }
    void Lines(const std::vector<std::string> &texts, WORD comma = 0) {
        Prepare();
        ad_->ad_CurTE = te_;
        ad_->ad_Prefs.dp_DocPrefs.dp_Decimal = comma;
        for (const std::string &t : texts) AddText(te_, t);
        Layout();
    }
    // The view pixels over lines first..last, from character column `from` to the end of column `to`
    // (the square font: 10 pixels a character at 72 dpi).
    std::vector<LONG> Rect(size_t first, size_t last, LONG from, LONG to) {
        auto lines = txt_test::TextFixture::Lines(te_);
        const LONG x0 = te_->te_ColLeft[0] / 10;
        return {x0 + from * 10, lines[first]->tlYOff / 10, x0 + to * 10 - 1,
                (lines[last]->tlYOff + lines[last]->tlLineHt) / 10 - 1};
    }
    void Keep() { ASSERT_FALSE(ftxt_CopyToClip(&wc_, reinterpret_cast<CONST_STRPTR>("kept"))); }
};

TEST_F(NumberSum, SumsTheFirstNumberOfEachLine) {
    struct Case {
        std::vector<std::string> lines;
        WORD comma;
        LONG from, to;
        const char *clip;
    } cases[] = {
        {{"Total: 1,234.50", "-34.5"}, 0, 0, 20, "1200"},
        {{"Total: 1.234,50", "-34,5"}, 1, 0, 20, "1200"},
        {{"letters only", ".75"}, 0, 0, 20, "0.75"},
        {{"half 0,5", "x 2"}, 1, 0, 20, "2,5"},
        {{"3.14159"}, 0, 0, 20, "3.1415"},
        {{"1234567890", "5"}, 0, 0, 20, "???"},
        {{"5", "-123456789"}, 0, 0, 20, "???"},
        {{"999999999", "1"}, 0, 0, 20, "???"},   // the sum overflows
        {{"", ""}, 0, 0, 20, "0"},
        {{"a 12.75", "b 1.25"}, 0, 0, 4, "13"},  // ends right after the integer digits
        {{"7 and 5", "8 and 9"}, 0, 1, 20, "14"}, // the range starts inside the line
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines[0] + " | " + c.lines[1 % c.lines.size()]);
        Lines(c.lines, c.comma);
        Keep();
        const std::vector<LONG> r = Rect(0, c.lines.size() - 1, c.from, c.to);
        bst_SumNumbers(&wc_, r.data());
        EXPECT_EQ(ClipText(), c.clip);
        tes_.pop_back();
        tei_Dispose(te_);
    }
}

// Edges in either order give the same sum; lines outside the band are not read; a rectangle over no line
// leaves the clipboard as it was.
TEST_F(NumberSum, TheRectangleDecidesTheLines) {
    Lines({"10", "20", "40", "80"});
    std::vector<LONG> r = Rect(1, 2, 0, 10);
    const std::vector<LONG> swapped = {r[2], r[3], r[0], r[1]};
    bst_SumNumbers(&wc_, swapped.data());
    EXPECT_EQ(ClipText(), "60");
    Keep();
    const std::vector<LONG> below = {r[0], 700, r[2], 760};
    bst_SumNumbers(&wc_, below.data());
    EXPECT_EQ(ClipText(), "kept");
    const std::vector<LONG> leftOfText = {0, r[1], 20, r[3]};
    bst_SumNumbers(&wc_, leftOfText.data());
    EXPECT_EQ(ClipText(), "kept");
}

// Far down a long document the view pixels pass 16 bits: the rectangle still takes the lines under it.
TEST_F(NumberSum, DeepInALongDocument) {
    std::vector<std::string> texts(4000, "1");
    texts.push_back("10");
    texts.push_back("20");
    Lines(texts);
    const std::vector<LONG> r = Rect(texts.size() - 2, texts.size() - 1, 0, 10);
    ASSERT_GT(r[1], 32767);
    bst_SumNumbers(&wc_, r.data());
    EXPECT_EQ(ClipText(), "30");
}

} // namespace
