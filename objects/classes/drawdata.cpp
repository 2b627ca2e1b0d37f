// A drawing's point data: the record writers, the check of a list from outside, the walkers and the
// conversions from and to paths. Fields are read and written byte by byte, little-endian; positions add up
// modulo 2^32, so no list makes the arithmetic overflow.
#include "objects/drawdata.h"

#include "graphics/path.h"
#include "graphics/render.h"

#include "plat/stubs/qvshell.h"

#include <cstdint>

namespace {

inline ULONG get16(const UBYTE *p) { return ULONG(p[0]) | ULONG(p[1]) << 8; }
// Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit.
inline ULONG get32(const UBYTE *p) { return ULONG(p[0]) | ULONG(p[1]) << 8 | ULONG(p[2]) << 16 | ULONG(p[3]) << 24; }
// Here i counts the 32-bit values behind the header, x at even and y at odd places, so a curve's
// last point is values 4 and 5.
inline LONG value(const UBYTE *record, int i) { return LONG(get32(record + DRAW_HEADERSIZE + 4 * i)); }
inline void put16(UBYTE *p, ULONG v) {
    p[0] = UBYTE(v);
    p[1] = UBYTE(v >> 8);
}
inline void put32(UBYTE *p, ULONG v) {
    p[0] = UBYTE(v);
    p[1] = UBYTE(v >> 8);
    p[2] = UBYTE(v >> 16);
    p[3] = UBYTE(v >> 24);
}
inline void setValue(UBYTE *record, int i, LONG v) { put32(record + DRAW_HEADERSIZE + 4 * i, ULONG(v)); }
// Goes through unsigned because signed overflow is undefined. sub() wraps the same way, so a
// difference taken there and added here gives back the exact position.
inline LONG add(LONG a, LONG b) { return LONG(ULONG(a) + ULONG(b)); }
inline LONG sub(LONG a, LONG b) { return LONG(ULONG(a) - ULONG(b)); }

// The buffer holds one curve, so count may be at most 6. The size written covers the header too,
// which lets a reader step from record to record.
BOOL append(struct DataStream *stream, ULONG kind, const LONG *values, int count) {
    UBYTE record[DRAW_CURVESIZE];
    const ULONG size = DRAW_HEADERSIZE + 4 * ULONG(count);
    put16(record, kind);
    put16(record + 2, 0);
    put32(record + 4, size);
    for (int i = 0; i < count; ++i) setValue(record, i, values[i]);
    return AppendDataStream(stream, record, size);
}

// Zero covers the end record and unknown kinds alike; the callers pass over such records without
// using up a point.
ULONG pointsOf(ULONG kind) {
    switch (kind) {
    case DRAWOP_MOVE:
    case DRAWOP_LINE: return 1;
    case DRAWOP_CURVE: return 3;
    default: return 0;
    }
}

// An unknown kind must still hold a whole header. That keeps every accepted length above zero, so
// a walk over a checked list moves forward.
ULONG leastSize(ULONG kind) {
    switch (kind) {
    case DRAWOP_MOVE:
    case DRAWOP_LINE: return DRAW_LINESIZE;
    case DRAWOP_CURVE: return DRAW_CURVESIZE;
    default: return DRAW_HEADERSIZE;
    }
}

// The records of a list one at a time, up to the end record.
struct Walk {
    const UBYTE *at;
    // Tests no bounds: the list must have passed draw_CheckRecords or be a complete one ending in
    // draw_AddEnd. A missing end record would run past the block, and a zero length would repeat
    // forever.
    bool next(ULONG &kind, const UBYTE *&record) {
        kind = get16(at);
        if (kind == DRAWOP_END) return false;
        record = at;
        at += get32(at + 4);
        return true;
    }
};

// One point as a path point: eighths of a device pixel, or as it is.
struct Scale {
    // At 72 dpi the factor is 576, so a value of 10 becomes 10 * 576 / 720 = 8, one whole pixel.
    LONG xs, ys;   // 8 x dpi, 0 for the document unit
    LONG x(LONG v) const { return xs ? geo_MulDivRound(v, xs, 720) : v; }
    LONG y(LONG v) const { return ys ? geo_MulDivRound(v, ys, 720) : v; }
};

} // namespace

BOOL draw_AddMove(struct DataStream *stream, LONG dx, LONG dy) {
    const LONG v[2] = {dx, dy};
    return append(stream, DRAWOP_MOVE, v, 2);
}

BOOL draw_AddLine(struct DataStream *stream, LONG dx, LONG dy) {
    const LONG v[2] = {dx, dy};
    return append(stream, DRAWOP_LINE, v, 2);
}

// Each pair is relative to the point before it, control points included, not to the curve's start.
// From (0,0) the pairs (0,10), (10,10), (10,0) mean the points (0,10), (10,20), (20,20).
BOOL draw_AddCurve(struct DataStream *stream, LONG dx1, LONG dy1, LONG dx2, LONG dy2, LONG dx3, LONG dy3) {
    const LONG v[6] = {dx1, dy1, dx2, dy2, dx3, dy3};
    return append(stream, DRAWOP_CURVE, v, 6);
}

BOOL draw_AddEnd(struct DataStream *stream) { return append(stream, DRAWOP_END, nullptr, 0); }

BOOL draw_CheckRecords(const UBYTE *records, ULONG size) {
    if (!records) return FALSE;
    ULONG at = 0, points = 0;
    for (;;) {
        // at never exceeds size, because each length was held to the bytes left, so this
        // subtraction cannot wrap.
        if (size - at < DRAW_HEADERSIZE) return FALSE;
        const ULONG kind = get16(records + at), length = get32(records + at + 4);
        // Comparing with the bytes left avoids at + length, which a huge length could wrap to a
        // small number. A record longer than its kind needs is accepted.
        if (length < leastSize(kind) || length > size - at) return FALSE;
        if (kind == DRAWOP_END) return TRUE;
        points += pointsOf(kind);
        if (points > DRAW_MAXPOINTS) return FALSE;
        at += length;
    }
}

ULONG draw_CountPoints(const UBYTE *records) {
    ULONG n = 0, kind;
    const UBYTE *r;
    for (Walk w{records}; w.next(kind, r);) n += pointsOf(kind);
    return n;
}

// Writes absolute positions, starting from (0,0). The caller's array must have room for as many
// points as draw_CountPoints gives.
LONG draw_DecodePoints(const UBYTE *records, struct GeoPoint *out) {
    LONG x = 0, y = 0;
    ULONG kind;
    const UBYTE *r;
    for (Walk w{records}; w.next(kind, r);) {
        const int values = kind == DRAWOP_CURVE ? 3 : kind == DRAWOP_MOVE || kind == DRAWOP_LINE ? 1 : 0;
        for (int i = 0; i < values; ++i) {
            x = add(x, value(r, 2 * i));
            y = add(y, value(r, 2 * i + 1));
            *out++ = {x, y};
        }
    }
    return 0;
}

// Rewrites only the coordinates in place; kinds, sizes and record order stay. Points (10,10) and
// (30,15) are stored as (10,10) and (20,5). When the points run out early, the remaining records
// keep their old differences.
void draw_EncodePoints(UBYTE *records, const struct GeoPoint *points, ULONG count) {
    struct GeoPoint prev = {0, 0};
    ULONG kind;
    const UBYTE *r;
    for (Walk w{records}; count && w.next(kind, r);) {
        const ULONG n = pointsOf(kind);
        if (!n) continue;
        if (n > count) break;   // a curve needs all three of its points
        auto *rec = const_cast<UBYTE *>(r);
        for (ULONG i = 0; i < n; ++i) {
            setValue(rec, int(2 * i), sub(points[i].x, prev.x));
            setValue(rec, int(2 * i + 1), sub(points[i].y, prev.y));
            prev = points[i];
        }
        points += n;
        count -= n;
    }
}

LONG draw_PointsFromPath(struct RenderContext *, struct DataStream *stream, const struct PathBuffer *path) {
    struct PathCursor cur;
    path_StartWalk(&cur, path->pb_Words, path->pb_Length);
    LONG px = 0, py = 0;
    for (;;) {
        struct PathStep step;
        path_NextStep(&cur, &step);
        if (step.ps_Command == PATH_END) break;   // the close command, or the path's end
        BOOL ok;
        const LONG *p = step.ps_P;
        if (step.ps_Command == PATH_CURVE) {
            // The path's points are absolute, so each is stored as its distance from the one
            // before, the first from the current point.
            ok = draw_AddCurve(stream, sub(p[0], px), sub(p[1], py), sub(p[2], p[0]), sub(p[3], p[1]), sub(p[4], p[2]),
                               sub(p[5], p[3]));
            px = p[4];
            py = p[5];
        } else {
            ok = step.ps_Command == PATH_MOVE ? draw_AddMove(stream, sub(p[0], px), sub(p[1], py))
                                              : draw_AddLine(stream, sub(p[0], px), sub(p[1], py));
            px = p[0];
            py = p[1];
        }
        // The records already appended stay in the stream without an end record, so after a
        // failure it must not be walked as a list.
        if (!ok) return 1;
    }
    return draw_AddEnd(stream) ? 0 : 1;
}

LONG draw_PathFromPoints(struct RenderContext *rc, const UBYTE *records, struct PathBuffer *path, LONG unit,
                         BOOL close) {
    const Scale u = unit == DRAW_UNIT_DEVICE ? Scale{8 * LONG(rc->rc_XRes), 8 * LONG(rc->rc_YRes)} : Scale{0, 0};
    LONG x = 0, y = 0, sx = 0, sy = 0;
    ULONG kind;
    const UBYTE *r;
    for (Walk w{records}; w.next(kind, r);) {
        BOOL ok = TRUE;
        if (kind == DRAWOP_MOVE || kind == DRAWOP_LINE) {
            // The sum stays in document units and only the result is scaled, so rounding does not
            // pile up. At 72 dpi three steps of 1 end at 2.4, rounded to 2; scaled one by one they
            // would reach 3.
            x = add(x, value(r, 0));
            y = add(y, value(r, 1));
            if (kind == DRAWOP_MOVE) {
                sx = u.x(x);
                sy = u.y(y);
                ok = path_MoveTo(rc, path, sx, sy);
            } else {
                ok = path_LineTo(rc, path, u.x(x), u.y(y));
            }
        } else if (kind == DRAWOP_CURVE) {
            LONG six[6];
            for (int i = 0; i < 3; ++i) {
                x = add(x, value(r, 2 * i));
                y = add(y, value(r, 2 * i + 1));
                six[2 * i] = u.x(x);
                six[2 * i + 1] = u.y(y);
            }
            ok = path_CurveToP(rc, path, six);
        }
        if (!ok) return 1;
    }
    // Only the figure begun by the last move gets a line back to its start, which is kept already
    // scaled. A list without a move is closed to (0,0).
    if (close && !path_LineTo(rc, path, sx, sy)) return 1;
    return path_Close(rc, path) ? 0 : 1;
}
