// Decimal numbers with four places: pure functions of their arguments.
#include "print/decnum.h"

#include <cstring>

namespace {

// Does fixed-point arithmetic on a sign and a magnitude: Whole is the integer part, Fraction
// counts ten-thousandths, so -2.5 is Whole 2, Fraction 5000, Negative 1. Addition and subtraction
// choose between magSum and magDiff by the signs, while multiplication and division work on
// magnitudes and set the sign last. These four return 1 on overflow, division also for a zero
// divisor, and still write a result. The text and integer conversions use the same form.
constexpr UQUAD kUnit = 10000;
// One more shift from this limit gives at most 99999998 * 10 + 9 = 999999989, still below
// 1000000000.
constexpr UQUAD kShiftLimit = 99999998;
// dec_ToText writes at most ten whole digits: larger whole parts print as this (callers stay far below it)
constexpr UQUAD kTextMax = 9999999999ULL;

// Does not normalise: the caller must have brought the fraction below kUnit.
struct DecNum make(UQUAD whole, UQUAD fraction, UBYTE negative) {
    struct DecNum d;
    std::memset(&d, 0, sizeof d);
    d.Whole = whole;
    d.Fraction = fraction;
    d.Negative = negative;
    return d;
}

UWORD overflow(const struct DecNum &d) { return d.Whole > DEC_MAXWHOLE ? 1 : 0; }

// |a| + |b|, positive
UWORD magSum(struct DecNum *out, const struct DecNum &a, const struct DecNum &b) {
    UQUAD f = a.Fraction + b.Fraction;
    UQUAD w = a.Whole + b.Whole;
    // Two fractions add up to at most 19998, so one carry is enough: 1.6 + 2.7 gives 13000, which
    // becomes 3000 and a whole part of 4.
    if (f > kUnit - 1) {
        f -= kUnit;
        w += 1;
    }
    *out = make(w, f, 0);
    return overflow(*out);
}

bool magLess(const struct DecNum &a, const struct DecNum &b) {
    return a.Whole != b.Whole ? a.Whole < b.Whole : a.Fraction < b.Fraction;
}

// |a| - |b|, negative when |b| is the larger
UWORD magDiff(struct DecNum *out, const struct DecNum &a, const struct DecNum &b) {
    // Subtracting the smaller from the larger keeps the unsigned values from wrapping; the swap
    // survives only as the sign.
    const bool swap = magLess(a, b);
    const struct DecNum &x = swap ? b : a;
    const struct DecNum &y = swap ? a : b;
    UQUAD w = x.Whole, f = x.Fraction;
    // Borrows one unit: 5.2 - 3.7 becomes 4 and 12000, then 1.5. x is not less than y, so a larger
    // y.Fraction means x.Whole is at least 1.
    if (y.Fraction > f) {
        w -= 1;
        f += kUnit;
    }
    *out = make(w - y.Whole, f - y.Fraction, swap ? 1 : 0);
    return overflow(*out);
}

bool isZero(const struct DecNum &d) { return d.Whole == 0 && d.Fraction == 0; }

// one decimal digit of the fraction into the whole part
void shift(UQUAD &whole, UQUAD &fraction) {
    // 12.3456 becomes 123.4560; after four shifts the fraction is zero.
    whole = whole * 10 + fraction / 1000;
    fraction = (fraction * 10) % kUnit;
}

} // namespace

LONG dec_Compare(const struct DecNum *a, const struct DecNum *b) {
    if ((a->Negative != 0) != (b->Negative != 0)) return a->Negative ? -1 : 1;
    LONG r = 0;
    if (a->Whole != b->Whole) r = a->Whole < b->Whole ? -1 : 1;
    else if (a->Fraction != b->Fraction) r = a->Fraction < b->Fraction ? -1 : 1;
    // Among negatives the larger magnitude is the smaller number, so the result is turned round.
    return a->Negative ? -r : r;
}

UWORD dec_Add(struct DecNum *out, struct DecNum a, struct DecNum b) {
    if (!a.Negative && !b.Negative) return magSum(out, a, b);
    if (!a.Negative) return magDiff(out, a, b);
    // The positive operand goes first: -5 + 2 becomes magDiff of 2 and 5, which is -3.
    if (!b.Negative) return magDiff(out, b, a);
    const UWORD o = magSum(out, a, b);
    out->Negative = 1;
    return o;
}

UWORD dec_Sub(struct DecNum *out, struct DecNum a, struct DecNum b) {
    if (!a.Negative && !b.Negative) return magDiff(out, a, b);
    if (!a.Negative) return magSum(out, a, b);
    if (!b.Negative) {
        const UWORD o = magSum(out, a, b);
        out->Negative = 1;
        return o;
    }
    const UWORD o = magDiff(out, a, b);
    // -5 - -2 is -(5 - 2): magDiff yields 3 and the flip makes it -3.
    out->Negative = out->Negative ? 0 : 1;
    return o;
}

UWORD dec_Mul(struct DecNum *out, struct DecNum a, struct DecNum b) {
    const UQUAD a0 = a.Whole, a1 = a.Fraction, b0 = b.Whole, b1 = b.Fraction;
    UWORD over = 0;
    // Whole parts are split at kUnit, so that the high part times a fraction is already in whole
    // units. For 1.5 * 2.25 the fraction sums to 2500 + 10000 + 1250 = 13750; with the whole
    // product 2 and the carry below that is 3.3750.
    UQUAD whole = (a0 / kUnit) * b1 + (b0 / kUnit) * a1;
    UQUAD fraction = (a0 % kUnit) * b1 + (b0 % kUnit) * a1 + (a1 * b1 + kUnit / 2) / kUnit;
    if (a0 != 0) {
        // Tests the product by division before multiplying; when it is too large it is left out of
        // the result.
        if (b0 > 1000000000ULL / a0) over = 1;
        else whole += a0 * b0;
    }
    whole += fraction / kUnit;
    fraction %= kUnit;
    *out = make(whole, fraction, (a.Negative != 0) != (b.Negative != 0) ? 1 : 0);
    return (over || overflow(*out)) ? 1 : 0;
}

UWORD dec_Div(struct DecNum *out, struct DecNum a, struct DecNum b) {
    UQUAD a0 = a.Whole, a1 = a.Fraction, b0 = b.Whole, b1 = b.Fraction;
    UQUAD whole = 0, fraction = 0;
    // Stays 1 for a zero divisor, whose quotient is written as 0.
    UWORD error = 1;
    if (!isZero(b)) {
        error = 0;
        if (isZero(a)) {
            // 0
        } else if (a0 == 0 && b0 == 0) {
            // Both are ten-thousandths, so the scale cancels: 0.5 / 0.2 is 5000 / 2000, giving 2
            // and 5000.
            whole = a1 / b1;
            fraction = ((a1 % b1) * kUnit) / b1;
        } else if (a1 == 0 && b1 == 0) {
            whole = a0 / b0;
            fraction = ((a0 % b0) * kUnit) / b0;
        } else if (b1 == 0) {
            whole = a0 / b0;
            fraction = (a1 + (a0 % b0) * kUnit) / b0;
        } else if (b0 == 0) {
            // The quotient is about a0 * 10000 / b1, so this bound holds it near 1000000000.
            if (a0 > b1 * 100000) {
                error = 1;
            } else {
                // Dividing by b1 ten-thousandths multiplies by kUnit: 7.5 / 0.2 gives t = 75000,
                // whole 37 and fraction 5000.
                const UQUAD t = (a0 % b1) * kUnit + a1;
                whole = (a0 / b1) * kUnit + t / b1;
                fraction = ((t % b1) * kUnit) / b1;
            }
        } else {
            // move decimal digits of the fractions into the whole parts; what b keeps is dropped
            UQUAD s = 1;
            // Shifting both by the same power of ten leaves the quotient unchanged: 7.5 / 2.5
            // becomes 75 / 25.
            while (a0 <= kShiftLimit && b0 <= kShiftLimit && b1 != 0) {
                shift(a0, a1);
                shift(b0, b1);
            }
            // Here only b grows, so the quotient comes out too small by the factor s: 200000000 /
            // 2.5 is computed as 200000000 / 25 = 8000000 and multiplied by s = 10 afterwards.
            while (b1 != 0 && b0 <= kShiftLimit) {
                shift(b0, b1);
                s *= 10;
            }
            whole = a0 / b0;
            const UQUAD r = a0 % b0;
            const UQUAD limit = 1000000000ULL / s;
            if (r <= 100000) {
                const UQUAD t = r * kUnit + a1;
                fraction = t / b0;
                if (whole > limit) {
                    error = 1;
                } else if (s > 1) {
                    whole = whole * s + (fraction * s) / kUnit;
                    fraction = (fraction * s) % kUnit;
                    // Scaling by s leaves the last places of the fraction empty; the division's
                    // remainder fills them.
                    const UQUAD r2 = t % b0;
                    if (r2 <= limit) fraction += ((r2 * s) / b0) % s;
                }
            } else {
                // b0 is larger than r and so above 100000, which makes q at least 10 and never
                // zero.
                const UQUAD q = b0 / kUnit;
                fraction = a1 / b0 + r / q;
                if (s > 1) {
                    whole = whole * s + (fraction * s) / kUnit;
                    fraction = (fraction * s) % kUnit;
                    const UQUAD r2 = r % q;
                    if (r2 <= limit) fraction += ((r2 * s) / q) % s;
                }
            }
        }
    }
    whole += fraction / kUnit;
    fraction %= kUnit;
    *out = make(whole, fraction, (a.Negative != 0) != (b.Negative != 0) ? 1 : 0);
    return (error || overflow(*out)) ? 1 : 0;
}

// The buffer needs up to 17 bytes: sign, ten digits, point, four places and the terminator.
void dec_ToText(const struct DecNum *value, STRPTR buffer, WORD decimals) {
    char *p = reinterpret_cast<char *>(buffer);
    if (value->Negative && !isZero(*value)) *p++ = '-';
    if (decimals > 4 || decimals < 0) decimals = 4;
    struct DecNum m = make(value->Whole, value->Fraction, 0);
    static const UQUAD kHalf[4] = {5000, 500, 50, 5};
    // Adds half of the last printed place, then the digits are cut off: 1.236 with two places
    // becomes 1.241 and prints as 1.24.
    if (decimals < 4) magSum(&m, m, make(0, kHalf[decimals], 0));
    UQUAD whole = m.Whole > kTextMax ? kTextMax : m.Whole;
    if (whole == 0) {
        *p++ = '0';
    } else {
        UQUAD power = 1000000000ULL;
        while (power > whole) power /= 10;
        for (; power; power /= 10) {
            const UQUAD digit = whole / power;
            *p++ = char('0' + digit);
            whole -= digit * power;
        }
    }
    if (decimals) {
        *p++ = '.';
        UQUAD power = 1000;
        for (WORD i = 0; i < decimals; ++i, power /= 10) *p++ = char('0' + (m.Fraction / power) % 10);
    }
    *p = 0;
}

void dec_FromText(CONST_STRPTR text, struct DecNum *out) {
    const char *p = reinterpret_cast<const char *>(text);
    *out = make(0, 0, 0);
    if (*p == '-') {
        out->Negative = 1;
        ++p;
    }
    for (; *p >= '0' && *p <= '9'; ++p) out->Whole = out->Whole * 10 + UQUAD(*p - '0');
    if (*p != '.') return;
    ++p;
    int n = 0;
    // Digits after the fourth are ignored, not rounded.
    for (; n < 4 && *p >= '0' && *p <= '9'; ++n, ++p) out->Fraction = out->Fraction * 10 + UQUAD(*p - '0');
    // Fills up to four places: "2.5" reads 5 and ends as 5000.
    for (; n < 4; ++n) out->Fraction *= 10;
}

void dec_FromShort(WORD value, struct DecNum *out) {
    *out = make(UQUAD(value < 0 ? -LONG(value) : LONG(value)), 0, value < 0 ? 1 : 0);
}

LONG dec_ToShort(const struct DecNum *value) {
    // A whole part beyond 32767 gives 0, and the fraction is dropped.
    const LONG w = value->Whole < 32768 ? LONG(value->Whole) : 0;
    return value->Negative ? -w : w;
}

void dec_FromLong(QUAD value, struct DecNum *out) {
    // Negating as unsigned also works for the lowest QUAD, which has no positive counterpart.
    const UQUAD mag = value < 0 ? UQUAD(0) - UQUAD(value) : UQUAD(value);
    *out = make(mag, 0, value < 0 ? 1 : 0);
}

QUAD dec_ToLong(const struct DecNum *value) {
    return value->Negative ? QUAD(UQUAD(0) - value->Whole) : QUAD(value->Whole);
}
