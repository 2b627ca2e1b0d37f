// Path buffers: building command words (the shortest form that holds each point) and reading them back.
#include "graphics/path.h"
#include "graphics/render.h"

#include <cstdint>
#include <cstring>

// The code builds a path as a run of 16-bit words, each command word followed by its operands, and
// walks such a run step by step. The builders share the current point, the bounds and the length
// in PathBuffer; every word goes through reserve, which grows the storage. Lines are stored as
// absolute points or as differences from the current point, so the words make sense only when read
// from the start, in order. path_StartWalk sets up a cursor and repeated path_NextStep calls turn
// the stored forms back into plain moves, lines and curves with absolute coordinates, until
// PATH_END.
BOOL path_InitBuffer(struct RenderContext *rc, struct PathBuffer *path) {
    *path = {};
    path->pb_BoundsEmpty = 1;
    path->pb_Words = static_cast<UWORD *>(rc_Alloc(rc, PATH_INITWORDS * 2, 0));
    if (!path->pb_Words) return FALSE;
    path->pb_Capacity = PATH_INITWORDS;
    return TRUE;
}

void path_FreeBuffer(struct RenderContext *rc, struct PathBuffer *path) {
    // rc_Free is given the size in bytes that was allocated, so pb_Capacity must match the block
    // exactly. Clearing the struct afterwards makes a second call harmless, and reserve can start
    // afresh from a capacity of 0.
    if (path->pb_Words) rc_Free(rc, path->pb_Words, ULONG(path->pb_Capacity) * 2);
    *path = {};
    path->pb_BoundsEmpty = 1;
}

// Keeps the words and the capacity, so that the next path is built in the same block without
// allocating.
void path_Empty(struct PathBuffer *path) {
    path->pb_Length = 0;
    path->pb_X = path->pb_Y = 0;
    path->pb_MinX = path->pb_MinY = path->pb_MaxX = path->pb_MaxY = 0;
    path->pb_BoundsEmpty = 1;
}

namespace {
// Room for n more words, doubling the buffer while it stays within the 16-bit length.
bool reserve(struct RenderContext *rc, struct PathBuffer *path, LONG n) {
    const LONG need = LONG(path->pb_Length) + n;
    if (need <= path->pb_Capacity) return true;
    // With a capacity of 64, a length of 63 and n of 2, need is 65 and the new capacity 128.
    LONG cap = path->pb_Capacity > 0 ? path->pb_Capacity : PATH_INITWORDS;
    while (cap < need) cap *= 2;
    if (cap > PATH_MAXWORDS) return false;
    auto *words = static_cast<UWORD *>(rc_Alloc(rc, ULONG(cap) * 2, 0));
    if (!words) return false;
    if (path->pb_Length) memcpy(words, path->pb_Words, size_t(path->pb_Length) * 2);
    // The old block goes only after the new one is obtained and filled, so a failed growth leaves
    // the path as it was.
    if (path->pb_Words) rc_Free(rc, path->pb_Words, ULONG(path->pb_Capacity) * 2);
    path->pb_Words = words;
    path->pb_Capacity = WORD(cap);
    return true;
}

// Curve control points are passed in too, so the box surely encloses the curve but can be larger
// than its outline.
void addPoint(struct PathBuffer *path, LONG x, LONG y) {
    if (path->pb_BoundsEmpty) {
        path->pb_MinX = path->pb_MaxX = x;
        path->pb_MinY = path->pb_MaxY = y;
        path->pb_BoundsEmpty = 0;
        return;
    }
    if (x < path->pb_MinX) path->pb_MinX = x;
    if (x > path->pb_MaxX) path->pb_MaxX = x;
    if (y < path->pb_MinY) path->pb_MinY = y;
    if (y > path->pb_MaxY) path->pb_MaxY = y;
}

// Works in 64 bits because the lowest LONG has no positive counterpart in 32 bits.
int64_t mag(LONG v) { return v < 0 ? -int64_t(v) : int64_t(v); }

// Differences wrap in 32 bits as the readers add them back.
LONG diff(LONG a, LONG b) { return LONG(uint32_t(a) - uint32_t(b)); }
// Undoes diff even after a wrap: from -1 to 2147483647 the difference is stored as -2147483648,
// and adding that to -1 gives 2147483647 again.
LONG sum(LONG a, LONG b) { return LONG(uint32_t(a) + uint32_t(b)); }
} // namespace

BOOL path_PutWord(struct RenderContext *rc, struct PathBuffer *path, UWORD word) {
    if (!reserve(rc, path, 1)) return FALSE;
    path->pb_Words[path->pb_Length++] = word;
    return TRUE;
}

BOOL path_PutLong(struct RenderContext *rc, struct PathBuffer *path, LONG value) {
    if (!reserve(rc, path, 2)) return FALSE;
    // A long may start at any word, so it is copied bytewise instead of being stored through a
    // LONG pointer. long32 reads it back in the same native byte order.
    memcpy(path->pb_Words + path->pb_Length, &value, 4);
    path->pb_Length += 2;
    return TRUE;
}

namespace {
// Keeps the low 16 bits of each coordinate. word16 extends the sign on reading, so callers must
// have checked the range first.
BOOL putPoint16(struct RenderContext *rc, struct PathBuffer *path, LONG x, LONG y) {
    return path_PutWord(rc, path, UWORD(x)) && path_PutWord(rc, path, UWORD(y));
}
BOOL putPoint32(struct RenderContext *rc, struct PathBuffer *path, LONG x, LONG y) {
    return path_PutLong(rc, path, x) && path_PutLong(rc, path, y);
}
} // namespace

// The position and bounds are updated before the words are stored and are not put back when a
// store returns FALSE.
BOOL path_MoveTo(struct RenderContext *rc, struct PathBuffer *path, LONG x, LONG y) {
    path->pb_X = x;
    path->pb_Y = y;
    addPoint(path, x, y);
    if (x >= 0 && x <= 32766 && y >= 0 && y <= 32766)
        return path_PutWord(rc, path, PATH_MOVE) && putPoint16(rc, path, x, y);
    return path_PutWord(rc, path, PATH_MOVEL) && putPoint32(rc, path, x, y);
}

BOOL path_LineTo(struct RenderContext *rc, struct PathBuffer *path, LONG x, LONG y) {
    // The old position is needed for the differences below, so it is read before being
    // overwritten.
    const LONG cx = path->pb_X, cy = path->pb_Y;
    path->pb_X = x;
    path->pb_Y = y;
    addPoint(path, x, y);
    // A line of no length also lands here and is stored as a vertical difference of 0.
    if (x == cx) return path_PutWord(rc, path, PATH_VERT) && path_PutLong(rc, path, diff(y, cy));
    if (y == cy) return path_PutWord(rc, path, PATH_HORIZ) && path_PutLong(rc, path, diff(x, cx));
    // Beyond this test all four values lie within 32767 either way, so the plain subtractions
    // below cannot overflow.
    if (mag(cx) > 32767 || mag(cy) > 32767 || mag(x) > 32767 || mag(y) > 32767)
        return path_PutWord(rc, path, PATH_LINEL) && putPoint32(rc, path, x, y);
    const LONG dx = x - cx, dy = y - cy;
    // Both differences share one word, dy in the high byte and dx in the low one. For dx 5 and dy
    // -3 the word is 0xFD05; masking dx keeps a negative one from overwriting dy.
    if (mag(dx) <= 127 && mag(dy) <= 127)
        return path_PutWord(rc, path, PATH_SHORT) && path_PutWord(rc, path, UWORD((dy << 8) | (dx & 0xFF)));
    return path_PutWord(rc, path, PATH_LINE) && putPoint16(rc, path, x, y);
}

BOOL path_CurveTo(struct RenderContext *rc, struct PathBuffer *path, LONG x1, LONG y1, LONG x2, LONG y2, LONG x3,
                  LONG y3) {
    path->pb_X = x3;
    path->pb_Y = y3;
    addPoint(path, x1, y1);
    addPoint(path, x2, y2);
    addPoint(path, x3, y3);
    const LONG v[6] = {x1, y1, x2, y2, x3, y3};
    bool wide = false;
    // One coordinate out of range makes all six long, since the command word alone tells the
    // reader the operand size: 7 words in all, or 13.
    for (LONG c : v) wide = wide || mag(c) > 32767;
    if (!path_PutWord(rc, path, wide ? PATH_CURVEL : PATH_CURVE)) return FALSE;
    for (LONG c : v)
        if (!(wide ? path_PutLong(rc, path, c) : path_PutWord(rc, path, UWORD(c)))) return FALSE;
    return TRUE;
}

BOOL path_CurveToP(struct RenderContext *rc, struct PathBuffer *path, const LONG *p) {
    return path_CurveTo(rc, path, p[0], p[1], p[2], p[3], p[4], p[5]);
}

// Draws no line back to the start; a caller wanting a closed outline adds it first, as
// path_AddQuad does. path_NextStep ends its walk here, so words added later are not reached.
BOOL path_Close(struct RenderContext *rc, struct PathBuffer *path) { return path_PutWord(rc, path, PATH_END); }

BOOL path_AddQuad(struct RenderContext *rc, struct PathBuffer *path, const struct GeoPoint *p) {
    return path_MoveTo(rc, path, p[0].x, p[0].y) && path_LineTo(rc, path, p[1].x, p[1].y) &&
           path_LineTo(rc, path, p[2].x, p[2].y) && path_LineTo(rc, path, p[3].x, p[3].y) &&
           path_LineTo(rc, path, p[0].x, p[0].y) && path_Close(rc, path);
}

namespace {
BOOL curve(struct RenderContext *rc, struct PathBuffer *path, const struct GeoPoint *p, int a, int b, int c) {
    return path_CurveTo(rc, path, p[a].x, p[a].y, p[b].x, p[b].y, p[c].x, p[c].y);
}
BOOL line(struct RenderContext *rc, struct PathBuffer *path, const struct GeoPoint *p, int a) {
    return path_LineTo(rc, path, p[a].x, p[a].y);
}
} // namespace

// Takes twelve points: 0, 3, 6 and 9 lie on the outline, the others are control points. Both
// directions start and end at point 0, and no PATH_END is written, so more figures can follow.
BOOL path_AddOval(struct RenderContext *rc, struct PathBuffer *path, const struct GeoPoint *p, BOOL reverse) {
    if (!path_MoveTo(rc, path, p[0].x, p[0].y)) return FALSE;
    if (!reverse)
        return curve(rc, path, p, 1, 2, 3) && curve(rc, path, p, 4, 5, 6) && curve(rc, path, p, 7, 8, 9) &&
               curve(rc, path, p, 10, 11, 0);
    return curve(rc, path, p, 11, 10, 9) && curve(rc, path, p, 8, 7, 6) && curve(rc, path, p, 5, 4, 3) &&
           curve(rc, path, p, 2, 1, 0);
}

// Takes sixteen points, two control points to each corner. The forward outline starts and ends at
// point 1, the reverse one at point 14, and neither writes PATH_END.
BOOL path_AddRoundRect(struct RenderContext *rc, struct PathBuffer *path, const struct GeoPoint *p, BOOL reverse) {
    if (!reverse)
        return path_MoveTo(rc, path, p[1].x, p[1].y) && line(rc, path, p, 2) && curve(rc, path, p, 3, 4, 5) &&
               line(rc, path, p, 6) && curve(rc, path, p, 7, 8, 9) && line(rc, path, p, 10) &&
               curve(rc, path, p, 11, 12, 13) && line(rc, path, p, 14) && curve(rc, path, p, 15, 0, 1);
    return path_MoveTo(rc, path, p[14].x, p[14].y) && line(rc, path, p, 13) && curve(rc, path, p, 12, 11, 10) &&
           line(rc, path, p, 9) && curve(rc, path, p, 8, 7, 6) && line(rc, path, p, 5) &&
           curve(rc, path, p, 4, 3, 2) && line(rc, path, p, 1) && curve(rc, path, p, 0, 15, 14);
}

UWORD *path_Copy(struct RenderContext *rc, const struct PathBuffer *path) {
    const ULONG n = path->pb_Length > 0 ? ULONG(path->pb_Length) : 0;
    // An empty path still gets one word, so NULL means only that the allocation failed.
    auto *copy = static_cast<UWORD *>(rc_Alloc(rc, n ? n * 2 : 2, 0));
    if (copy && n) memcpy(copy, path->pb_Words, n * 2);
    return copy;
}

void path_StartWalk(struct PathCursor *cur, const UWORD *words, LONG count) {
    cur->pc_Words = words;
    // A null pointer or negative count becomes an empty walk, whose first step is PATH_END. The
    // words are not copied and must outlive the cursor.
    cur->pc_Count = words && count > 0 ? count : 0;
    cur->pc_At = 0;
    cur->pc_X = cur->pc_Y = 0;
}

namespace {
LONG word16(const UWORD *w) { return LONG(WORD(*w)); }
LONG long32(const UWORD *w) {
    LONG v;
    memcpy(&v, w, 4);
    return v;
}
} // namespace

void path_NextStep(struct PathCursor *cur, struct PathStep *step) {
    step->ps_X0 = cur->pc_X;
    step->ps_Y0 = cur->pc_Y;
    while (cur->pc_At < cur->pc_Count) {
        const UWORD cmd = cur->pc_Words[cur->pc_At];
        const UWORD *op = cur->pc_Words + cur->pc_At + 1;
        const LONG left = cur->pc_Count - cur->pc_At - 1;
        LONG need;
        switch (cmd) {
        case PATH_END: need = 0; break;
        case PATH_MOVE: case PATH_LINE: need = 2; break;
        case PATH_CURVE: need = 6; break;
        case PATH_SHORT: need = 1; break;
        case PATH_MOVEL: case PATH_LINEL: need = 4; break;
        case PATH_CURVEL: need = 12; break;
        case PATH_VERT: case PATH_HORIZ: need = 2; break;
        // The continue belongs to the while loop, so the search resumes at the next word.
        default: cur->pc_At++; continue;   // not a command: one word passed over
        }
        // This break leaves the while loop. A command whose operands would run past the end is
        // treated like PATH_END, so no word outside the buffer is read.
        if (cmd == PATH_END || need > left) break;
        cur->pc_At += 1 + need;
        switch (cmd) {
        case PATH_MOVE: case PATH_LINE:
            step->ps_Command = cmd;
            step->ps_P[0] = word16(op);
            step->ps_P[1] = word16(op + 1);
            break;
        case PATH_MOVEL: case PATH_LINEL:
            step->ps_Command = cmd == PATH_MOVEL ? PATH_MOVE : PATH_LINE;
            step->ps_P[0] = long32(op);
            step->ps_P[1] = long32(op + 2);
            break;
        case PATH_SHORT:
            step->ps_Command = PATH_LINE;
            // The BYTE casts restore the signs: 0xFD05 read at (100, 100) gives the point (105,
            // 97).
            step->ps_P[0] = sum(cur->pc_X, LONG(BYTE(*op & 0xFF)));
            step->ps_P[1] = sum(cur->pc_Y, LONG(BYTE(*op >> 8)));
            break;
        case PATH_VERT:
            step->ps_Command = PATH_LINE;
            step->ps_P[0] = cur->pc_X;
            step->ps_P[1] = sum(cur->pc_Y, long32(op));
            break;
        case PATH_HORIZ:
            step->ps_Command = PATH_LINE;
            step->ps_P[0] = sum(cur->pc_X, long32(op));
            step->ps_P[1] = cur->pc_Y;
            break;
        case PATH_CURVE:
            step->ps_Command = PATH_CURVE;
            for (int i = 0; i < 6; i++) step->ps_P[i] = word16(op + i);
            break;
        default:   // PATH_CURVEL
            step->ps_Command = PATH_CURVE;
            for (int i = 0; i < 6; i++) step->ps_P[i] = long32(op + 2 * i);
            break;
        }
        // The next relative command starts from the step's end point, which for a curve is its
        // third point, at ps_P[4] and ps_P[5].
        const int last = step->ps_Command == PATH_CURVE ? 4 : 0;
        cur->pc_X = step->ps_P[last];
        cur->pc_Y = step->ps_P[last + 1];
        return;
    }
    // Parks the cursor at the end, so further calls keep returning PATH_END. ps_P is left
    // untouched for this command.
    cur->pc_At = cur->pc_Count;
    step->ps_Command = PATH_END;
}
