// Decimal numbers: arithmetic, overflow, rounding and the text forms.
#include "print/decnum.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks decimal numbers made of a sign, a whole part and a fraction in ten-thousandths. Operands
// are read from text and the results mostly compared as text, so D and T carry nearly every check
// and an error in reading or writing shows in the arithmetic table too. The later tests look at
// the sign of zero, the order of numbers, both text directions and the conversions from and to
// integers.
struct DecNum D(const char *text) {
    struct DecNum d;
    dec_FromText(reinterpret_cast<CONST_STRPTR>(text), &d);
    return d;
}

std::string T(const struct DecNum &d, WORD decimals = 4) {
    char buf[DEC_TEXT_SIZE + 8];
    // Starting full of x, the buffer has a terminator only if dec_ToText writes one, and the eight
    // spare bytes leave room to notice a text that is slightly too long.
    std::memset(buf, 'x', sizeof buf);
    dec_ToText(&d, reinterpret_cast<STRPTR>(buf), decimals);
    EXPECT_LT(std::strlen(buf), size_t(DEC_TEXT_SIZE));
    return buf;
}

enum Op { ADD, SUB, MUL, DIV };

TEST(DecNum, Arithmetic) {
    struct Case {
        Op op;
        const char *a, *b, *result;
        // The function's return value, 1 for an overflow or a division by zero. A product or
        // quotient is then 0, while 999999999 + 1 returns 1 and still holds the sum. Products
        // round to the nearest ten-thousandth: 0.0001 * 0.5 is 0.00005 and gives 0.0001.
        UWORD flag;
    } cases[] = {
        {ADD, "0.9999", "0.0001", "1.0000", 0},
        {ADD, "999999999", "1", "1000000000.0000", 1},
        {ADD, "-2.5", "1.25", "-1.2500", 0},
        {ADD, "2.5", "-3", "-0.5000", 0},
        {ADD, "-1", "-2.0001", "-3.0001", 0},
        {SUB, "1.0000", "1.0001", "-0.0001", 0},
        {SUB, "1", "-2.5", "3.5000", 0},
        {SUB, "-1", "2.5", "-3.5000", 0},
        {SUB, "-1", "-3", "2.0000", 0},
        {MUL, "1.5", "1.5", "2.2500", 0},
        {MUL, "0.0001", "0.0001", "0.0000", 0},
        {MUL, "0.0001", "0.5", "0.0001", 0},
        {MUL, "-3", "12345.6789", "-37037.0367", 0},
        {MUL, "100000", "100000", "0.0000", 1},
        {DIV, "7.5", "2.5", "3.0000", 0},
        {DIV, "1.0001", "3.0003", "0.3333", 0},
        {DIV, "10", "4", "2.5000", 0},
        {DIV, "1", "0", "0.0000", 1},
        {DIV, "10000000", "0.0001", "0.0000", 1},
        {DIV, "0.5", "0.25", "2.0000", 0},
        {DIV, "1", "0.3", "3.3333", 0},
        {DIV, "-9", "2", "-4.5000", 0},
        {DIV, "0", "-2", "0.0000", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " op" + std::to_string(c.op) + " " + c.b);
        struct DecNum out;
        // A field the function forgets to set would keep this pattern and fail the checks below.
        std::memset(&out, 0xA5, sizeof out);
        UWORD (*fn)(struct DecNum *, struct DecNum, struct DecNum) =
            c.op == ADD ? dec_Add : c.op == SUB ? dec_Sub : c.op == MUL ? dec_Mul : dec_Div;
        EXPECT_EQ(fn(&out, D(c.a), D(c.b)), c.flag);
        // A carry has to move into the whole part: 0.9999 + 0.0001 is 1 with fraction 0.
        EXPECT_LE(out.Fraction, 9999u);
        EXPECT_EQ(T(out), c.result);
    }
}

// (-5) - (-5) is a negative zero: it prints as 0 and sorts below +0.
TEST(DecNum, NegativeZeroAndCompare) {
    struct DecNum z;
    EXPECT_EQ(dec_Sub(&z, D("-5"), D("-5")), 0);
    EXPECT_TRUE(z.Negative);
    EXPECT_EQ(T(z, 0), "0");
    const struct DecNum pz = D("0");
    EXPECT_EQ(dec_Compare(&z, &pz), -1);
    EXPECT_EQ(T(D("-"), 2), "0.00");   // a lone minus is a negative zero too
    EXPECT_TRUE(D("-").Negative);
    // Below zero the larger magnitude is the smaller number, and 3 against 20 shows that whole
    // parts compare by value, not digit by digit.
    struct Case {
        const char *a, *b;
        LONG r;
    } cases[] = {{"1.5", "1.25", 1}, {"-1.5", "-1.25", -1}, {"-1", "0.5", -1}, {"2.0001", "2.0001", 0},
                 {"3", "20", -1}};
    for (const Case &c : cases) {
        const struct DecNum a = D(c.a), b = D(c.b);
        EXPECT_EQ(dec_Compare(&a, &b), c.r) << c.a << " " << c.b;
    }
}

// Reading cuts after the fourth decimal, so 9.99995 stays 9.9999, but writing rounds halves away
// from zero: 2.5 without decimals is 3. A comma ends the number, a leading plus or blank gives 0,
// and more than four decimals are written as four.
TEST(DecNum, TextBothWays) {
    struct Case {
        const char *in;
        WORD decimals;
        const char *out;
    } cases[] = {
        {"2.5", 0, "3"},          {"2.5", 2, "2.50"},      {"9.99995", 4, "9.9999"},
        {"9.9999", 3, "10.000"},  {"12.345678", 4, "12.3456"}, {"1,5", 4, "1.0000"},
        {".5", 4, "0.5000"},      {"-0.0004", 0, "-0"},    {"+3", 4, "0.0000"},
        {" 3", 4, "0.0000"},      {"12.", 1, "12.0"},      {"999999999.9999", 9, "999999999.9999"},
        {"1234567890", 0, "1234567890"}, {"-0.05", 1, "-0.1"},
        // beyond ten whole digits only the buffer's worth is written
        {"123456789012345", 4, "9999999999.0000"},
    };
    for (const Case &c : cases) EXPECT_EQ(T(D(c.in), c.decimals), c.out) << c.in << " / " << c.decimals;
}

TEST(DecNum, Integers) {
    struct DecNum d;
    dec_FromShort(-32768, &d);
    // The sign is kept apart, so the magnitude of -32768 fits the unsigned whole part.
    EXPECT_EQ(d.Whole, 32768u);
    EXPECT_TRUE(d.Negative);
    EXPECT_EQ(dec_ToShort(&d), 0);   // 32768 is not below 32768
    EXPECT_EQ(dec_ToShort(&(d = D("40000"))), 0);
    // The fraction is cut off, not rounded.
    EXPECT_EQ(dec_ToShort(&(d = D("-12.7"))), -12);
    // Written as a subtraction because the literal 9223372036854775808 does not fit a signed long
    // long.
    dec_FromLong(-9223372036854775807LL - 1, &d);
    EXPECT_EQ(d.Whole, 9223372036854775808ULL);
    dec_FromLong(-123456789012LL, &d);
    EXPECT_EQ(dec_ToLong(&d), -123456789012LL);
    EXPECT_EQ(d.Fraction, 0u);
}

} // namespace
