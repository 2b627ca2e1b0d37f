// The multiply-divides and the square root behind unit conversion and picture scaling.
#include "graphics/geo.h"

#include <cstdint>

// The product is taken in 64 bits: a 32-bit one overflows for long documents at printer resolutions, and gives
// the same result wherever it does not. A divisor of 0 (a resolution never set) gives 0 rather than a trap.
LONG geo_MulDivRound(LONG a, LONG b, LONG c) {
    if (c == 0) return 0;
    return static_cast<LONG>((int64_t(a) * b + (c >> 1)) / c);
}

ULONG geo_MulDivScaled(ULONG a, ULONG b, ULONG c) {
    if (a == 0 || b == 0) return 0;
    if (b == c) return a;
    // Precision is given up, not range: halve the ratio until the product fits.
    while (b >= 0xFFFFFFFFUL / a) {
        b >>= 1;
        c >>= 1;
    }
    if (c == 0) return 0xFFFFFFFFUL;   // the ratio was too large to scale: the largest size
    return a * b / c;
}

ULONG geo_ISqrt(ULONG n) {
    if (n <= 1) return n;
    ULONG r = n / 2;
    for (;;) {
        const ULONG next = (r + n / r) / 2;
        if (next >= r) return r;
        r = next;
    }
}
