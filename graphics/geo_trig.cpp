// Whole-degree trigonometry from one quarter-wave table of sines in 1/4096.
#include "graphics/geo.h"

#include <cstdint>

// round(4096 sin i) for i = 0..90 degrees
const WORD geo_SineTable[91] = {
    0,    71,   143,  214,  286,  357,  428,  499,  570,  641,  711,  782,  852,  921,  991,  1060,
    1129, 1198, 1266, 1334, 1401, 1468, 1534, 1600, 1666, 1731, 1796, 1860, 1923, 1986, 2048, 2110,
    2171, 2231, 2290, 2349, 2408, 2465, 2522, 2578, 2633, 2687, 2741, 2793, 2845, 2896, 2946, 2996,
    3044, 3091, 3138, 3183, 3228, 3271, 3314, 3355, 3396, 3435, 3474, 3511, 3547, 3582, 3617, 3650,
    3681, 3712, 3742, 3770, 3798, 3824, 3849, 3873, 3896, 3917, 3937, 3956, 3974, 3991, 4006, 4021,
    4034, 4046, 4056, 4065, 4074, 4080, 4086, 4090, 4094, 4095, 4096,
};

LONG geo_NormAngle(LONG a) {
    LONG v = static_cast<WORD>(a);   // angles travel as 16-bit values
    if (v >= 360 || v <= -360) v %= 360;
    if (v < 0) v += 360;
    return v;
}

WORD geo_Sin(LONG a) {
    LONG v = geo_NormAngle(a);
    bool negate = false;
    if (v > 180) {
        v -= 180;
        negate = true;
    }
    if (v > 90) v = 180 - v;
    return negate ? WORD(-geo_SineTable[v]) : geo_SineTable[v];
}

WORD geo_Cos(LONG a) { return geo_Sin(a + 90); }

namespace {

uint64_t geo_ISqrt64(uint64_t n) {
    if (n <= 1) return n;
    uint64_t r = n / 2;
    for (;;) {
        const uint64_t next = (r + n / r) / 2;
        if (next >= r) return r;
        r = next;
    }
}

} // namespace

// The squares and the scaled sine are taken in 64 bits: in 32 bits vectors longer than 46340 units overflow and
// give wrong angles; short vectors come out as before.
LONG geo_Atan2(LONG dx, LONG dy) {
    if (dx == 0) return dy == 0 ? 0 : dy > 0 ? 90 : 270;
    const int64_t ax = dx < 0 ? -int64_t(dx) : dx, ay = dy < 0 ? -int64_t(dy) : dy;
    const uint64_t root = geo_ISqrt64(uint64_t(ax * ax) + uint64_t(ay * ay));
    int64_t s = ay * 4096 / int64_t(root);
    if (s >= 4096) s = 4095;

    LONG lo = 0, hi = 90, mid = 45;
    while (hi - lo > 1) {
        if (s > geo_SineTable[mid])
            lo = mid;
        else
            hi = mid;
        mid = (lo + hi) >> 1;
    }
    LONG angle = mid;
    if (s != geo_SineTable[mid]) {
        const LONG a = s > geo_SineTable[mid] ? mid : mid - 1, b = a + 1;
        const int64_t da = s - geo_SineTable[a], db = geo_SineTable[b] - s;
        angle = (da < 0 ? -da : da) <= (db < 0 ? -db : db) ? a : b;
    }
    if (dy < 0 && dx < 0) return angle + 180;
    if (dy < 0 && dx > 0) return angle == 0 ? 0 : 360 - angle;
    if (dx < 0) return 180 - angle;
    return angle;
}
