// Pure arithmetic: the sine table, exact rational scaling, unit conversion and the file part of a path.
// Kept free of the registry so that the tests can build it in as well.
#include "gf_base.h"

#include <cstdlib>
#include <initializer_list>

namespace {

// sin(d degrees) x 2048, to the nearest integer, d = 0..90
const WORD gf_SineTable[91] = {
    0,    36,   71,   107,  143,  178,  214,  250,  285,  320,  356,  391,  426,  461,  495,  530,  565,  599,  633,
    667,  700,  734,  767,  800,  833,  866,  898,  930,  961,  993,  1024, 1055, 1085, 1115, 1145, 1175, 1204, 1233,
    1261, 1289, 1316, 1344, 1370, 1397, 1423, 1448, 1473, 1498, 1522, 1546, 1569, 1592, 1614, 1636, 1657, 1678, 1698,
    1718, 1737, 1755, 1774, 1791, 1808, 1825, 1841, 1856, 1871, 1885, 1899, 1912, 1924, 1936, 1948, 1959, 1969, 1978,
    1987, 1996, 2003, 2010, 2017, 2023, 2028, 2033, 2037, 2040, 2043, 2045, 2047, 2048, 2048};

BOOL gf_Divisible(LONG v, LONG f) {
    if (v == 0) return FALSE;   // dividing 0 by f never ends
    return f == 2 ? (v & 1) == 0 : v % f == 0;
}

void gf_CancelFactor(LONG *num, LONG n, LONG *den, LONG m, LONG f) {
    LONG i = 0, j = 0;
    while (i < n && j < m) {
        const BOOL a = gf_Divisible(num[i], f), b = gf_Divisible(den[j], f);
        if (a && b) {
            if (f == 2) {
                num[i] >>= 1;
                den[j] >>= 1;
            } else {
                num[i] /= f;
                den[j] /= f;
            }
            continue;
        }
        if (!a) ++i;
        if (!b) ++j;
    }
}

QUAD gf_Magnitude(LONG v) { return std::llabs(QUAD(v)); }

// Decreasing magnitude; then the 1s at the end are dropped. Answers the remaining count.
LONG gf_SortFactors(LONG *f, LONG n) {
    for (LONG i = 0; i < n; ++i)
        for (LONG k = i + 1; k < n; ++k)
            if (gf_Magnitude(f[k]) > gf_Magnitude(f[i])) {
                const LONG t = f[i];
                f[i] = f[k];
                f[k] = t;
            }
    while (n > 0 && f[n - 1] == 1) --n;
    return n;
}

LONG gf_MulDivFactors(const LONG *num, LONG n, const LONG *den, LONG m) {
    LONG result = n > 0 ? num[0] : 1;
    LONG j = 1, i = m;
    while (j < n) {
        const LONG v = num[j];
        const QUAD limit = result == 0 ? gf_Magnitude(v) + 1 : std::llabs(QUAD(0x7FFFFFFF) / result);
        if (gf_Magnitude(v) < limit) {
            result *= v;
            ++j;
        } else if (i < 1) {
            break;   // nothing left to divide by: the remaining numerators are dropped
        } else {
            --i;
            result /= den[i];   // the smallest remaining denominator first
        }
    }
    while (i > 0) {
        --i;
        result /= den[i];
    }
    return result;
}

} // namespace

WORD gf_Sin(WORD degrees) {
    LONG a = degrees;
    if (a > 359 || a < -359) a %= 360;
    if (a < 0) a += 360;
    const BOOL negative = a > 180;
    if (negative) a -= 180;
    if (a > 90) a = 180 - a;
    return negative ? WORD(-gf_SineTable[a]) : gf_SineTable[a];
}

WORD gf_Cos(WORD degrees) { return gf_Sin(WORD(degrees + 90)); }

LONG gf_MulDiv(const LONG *num, LONG n, const LONG *den, LONG m) {
    if (n < 0 || m < 0) return 0;
    auto *block = static_cast<LONG *>(AllocVec(IPTR(n + m) * sizeof(LONG) + 1, MEMF_ANY));
    if (!block) return 0;
    LONG *nf = block, *df = block + n;
    for (LONG k = 0; k < n; ++k) nf[k] = num[k];
    for (LONG k = 0; k < m; ++k) df[k] = den[k];
    for (LONG f : {2, 3, 5}) gf_CancelFactor(nf, n, df, m, f);
    const LONG n2 = gf_SortFactors(nf, n), m2 = gf_SortFactors(df, m);
    const LONG result = gf_MulDivFactors(nf, n2, df, m2);
    FreeVec(block);
    return result;
}

CONST_STRPTR gf_FilePart(CONST_STRPTR path) {
    CONST_STRPTR p = path;
    for (CONST_STRPTR s = path; *s; ++s)
        if (*s == ':' || *s == '/') p = s + 1;
    return p;
}

LONG gf_UnitsToPixels(UWORD resolution, WORD value) { return (LONG(value) * LONG(resolution)) / 7200; }

LONG gf_PixelsToUnits(UWORD resolution, WORD pixels) {
    if (resolution == 0) return 0;
    return LONG((QUAD(pixels) * 7200) / resolution);
}

