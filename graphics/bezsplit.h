// The curve halving the fill and the stroker share: a cubic piece in sub-pixel points (eight to a pixel) is
// halved until each leg is under a pixel, or at most kMaxDepth times.
#pragma once

#include "plat/types.h"

#include <cstdint>

namespace bez_split {

constexpr int kMaxDepth = 16;   // past this a curve piece goes in as a line

inline LONG Mid(LONG a, LONG b) { return LONG((int64_t(a) + b) >> 1); }
inline int64_t Abs(int64_t v) { return v < 0 ? -v : v; }
inline bool ShortLeg(LONG ax, LONG ay, LONG bx, LONG by) { return Abs(int64_t(bx) - ax) + Abs(int64_t(by) - ay) <= 7; }

// whether all three legs of the piece are under a pixel
inline bool ShortLegs(LONG x0, LONG y0, LONG x1, LONG y1, LONG x2, LONG y2, LONG x3, LONG y3) {
    return ShortLeg(x0, y0, x1, y1) && ShortLeg(x1, y1, x2, y2) && ShortLeg(x2, y2, x3, y3);
}

// Hands the piece's two halves (split at its middle) to half(x0, y0, x1, y1, x2, y2, x3, y3), first then second.
template <typename F>
inline void Halve(LONG x0, LONG y0, LONG x1, LONG y1, LONG x2, LONG y2, LONG x3, LONG y3, F &&half) {
    const LONG m01x = Mid(x0, x1), m01y = Mid(y0, y1), m12x = Mid(x1, x2), m12y = Mid(y1, y2);
    const LONG m23x = Mid(x2, x3), m23y = Mid(y2, y3);
    const LONG m012x = Mid(m01x, m12x), m012y = Mid(m01y, m12y), m123x = Mid(m12x, m23x), m123y = Mid(m12y, m23y);
    const LONG mx = Mid(m012x, m123x), my = Mid(m012y, m123y);
    half(x0, y0, m01x, m01y, m012x, m012y, mx, my);
    half(mx, my, m123x, m123y, m23x, m23y, x3, y3);
}

} // namespace bez_split
