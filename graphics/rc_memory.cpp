// The render context's memory: pool blocks, the scratch buffers kept between uses, the shared path and point
// arrays, and the array editing helpers.
#include "graphics/render.h"

#include "plat/stubs/qvshell.h"

#include <cstring>

APTR rc_Alloc(struct RenderContext *rc, ULONG size, ULONG flags) {
    if (!rc) return nullptr;
    // Zero turns the forced failure off. A count of 3 lets two calls through, then stays at 1 and
    // fails the third and all later ones.
    if (rc->rc_FailAlloc && (rc->rc_FailAlloc == 1 || --rc->rc_FailAlloc == 0)) return nullptr;
    APTR block = AllocPoolMem(&rc->rc_Pool, size);
    if (block && (flags & RCMEM_CLEAR)) memset(block, 0, size);
    return block;
}

// The size is ignored and a null block is accepted, so cleanup code may pass pointers that were
// never filled.
void rc_Free(struct RenderContext *rc, APTR block, ULONG) {
    if (rc && block) FreePoolMem(&rc->rc_Pool, block);
}

APTR rc_ScratchRow(struct RenderContext *rc, LONG width, ULONG *size) {
    if (size) *size = 0;
    if (!rc || width < 0) return nullptr;
    // The width is rounded up to a multiple of 32, 16 is added and the sum doubled: 100 gives 128,
    // then 144, then 288 bytes.
    const ULONG need = 2 * ((ULONG(width + 31) & ~31UL) + 16);
    if (rc->rc_ScratchRow && rc->rc_ScratchRowSize >= need) {
        if (size) *size = rc->rc_ScratchRowSize;
        return rc->rc_ScratchRow;
    }
    // Growing drops the old buffer first, so its contents and any pointer to it are gone even if
    // the new allocation fails.
    rc_FreeScratchRow(rc);
    rc->rc_ScratchRow = rc_Alloc(rc, need, 0);
    if (!rc->rc_ScratchRow) return nullptr;
    rc->rc_ScratchRowSize = need;
    if (size) *size = need;
    return rc->rc_ScratchRow;
}

void rc_FreeScratchRow(struct RenderContext *rc) {
    if (!rc || !rc->rc_ScratchRow) return;
    rc_Free(rc, rc->rc_ScratchRow, rc->rc_ScratchRowSize);
    rc->rc_ScratchRow = nullptr;
    rc->rc_ScratchRowSize = 0;
}

// The 512 bytes are allocated on first use and then shared by later callers; after a failure the
// next call tries again.
APTR rc_Scratch2(struct RenderContext *rc) {
    if (!rc) return nullptr;
    if (!rc->rc_Scratch2) {
        rc->rc_Scratch2 = rc_Alloc(rc, 512, 0);
        rc->rc_Scratch2Size = rc->rc_Scratch2 ? 512 : 0;
    }
    return rc->rc_Scratch2;
}

void rc_FreeScratch2(struct RenderContext *rc) {
    if (!rc || !rc->rc_Scratch2) return;
    rc_Free(rc, rc->rc_Scratch2, rc->rc_Scratch2Size);
    rc->rc_Scratch2 = nullptr;
    rc->rc_Scratch2Size = 0;
}

struct PathBuffer *rc_ResetPath(struct RenderContext *rc) {
    path_Empty(&rc->rc_Path);
    return &rc->rc_Path;
}

struct PointArray *rc_NewPointArray(struct RenderContext *rc, UWORD count) {
    auto *pa = static_cast<struct PointArray *>(rc_Alloc(rc, sizeof(struct PointArray), RCMEM_CLEAR));
    if (!pa) return nullptr;
    pa->pa_Count = count;
    if (count) {
        // One block holds both arrays, pa_Doc in the first half and pa_Dev in the second. For 3
        // points that is 48 bytes, with pa_Dev starting at element 3.
        auto *block = static_cast<struct GeoPoint *>(rc_Alloc(rc, ULONG(count) * 16, 0));
        if (!block) {
            rc_Free(rc, pa, sizeof(struct PointArray));
            return nullptr;
        }
        pa->pa_Doc = block;
        pa->pa_Dev = block + count;
    }
    return pa;
}

void rc_FreePointArray(struct RenderContext *rc, struct PointArray *pa) {
    if (!pa) return;
    // This frees pa_Dev as well, since it points into the same block. An empty array has a null
    // pa_Doc, which rc_Free skips.
    rc_Free(rc, pa->pa_Doc, ULONG(pa->pa_Count) * 16);
    rc_Free(rc, pa, sizeof(struct PointArray));
}

struct GeoPoint *rc_CopyPoints(struct PointArray *pa) {
    if (pa->pa_Count) memcpy(pa->pa_Dev, pa->pa_Doc, size_t(pa->pa_Count) * sizeof(struct GeoPoint));
    // The fresh copy is unscaled again, so the next rc_ScalePoints call will work on it.
    pa->pa_Flags &= ~PA_SCALED;
    return pa->pa_Dev;
}

struct GeoPoint *rc_ScalePoints(struct RenderContext *rc, struct PointArray *pa) {
    // Scaling overwrites pa_Dev in place, so the flag stops a second call from scaling twice. New
    // arrays need rc_CopyPoints first, because their points start uninitialised.
    if (pa->pa_Flags & PA_SCALED) return pa->pa_Dev;
    // 64-bit products: far down a long document at printer resolution a 32-bit one overflows
    const int64_t xres = rc->rc_XRes, yres = rc->rc_YRes;
    for (UWORD i = 0; i < pa->pa_Count; i++) {
        // With rc_XRes at 300, an x of 1440 becomes 1440 * 300 / 720 = 600; fractions are cut
        // towards zero.
        pa->pa_Dev[i].x = LONG(pa->pa_Dev[i].x * xres / 720);
        pa->pa_Dev[i].y = LONG(pa->pa_Dev[i].y * yres / 720);
    }
    pa->pa_Flags |= PA_SCALED;
    return pa->pa_Dev;
}

namespace {
// Builds a new array and leaves the old one untouched, so the caller still has to free the old
// one.
template <typename T> T *insertElems(struct RenderContext *rc, const T *array, ULONG count, ULONG at, ULONG n) {
    if (at > count || n > 0x3FFFFFFFUL / sizeof(T) - count) return nullptr;
    const ULONG total = count + n;
    // An empty result still gets room for one element, so a null return always means failure.
    T *out = static_cast<T *>(rc_Alloc(rc, total ? total * ULONG(sizeof(T)) : ULONG(sizeof(T)), 0));
    if (!out) return nullptr;
    if (at) memcpy(out, array, at * sizeof(T));
    // The gap is zeroed: inserting 2 at index 1 of {1, 2, 3} gives {1, 0, 0, 2, 3}.
    memset(out + at, 0, n * sizeof(T));
    if (count > at) memcpy(out + at + n, array + at, (count - at) * sizeof(T));
    return out;
}

template <typename T> T *deleteElems(struct RenderContext *rc, const T *array, ULONG count, ULONG at, ULONG n) {
    // Comparing n with count - at, once at is known to be in range, avoids a sum at + n that could
    // wrap.
    if (at > count || n > count - at) return nullptr;
    const ULONG total = count - n;
    T *out = static_cast<T *>(rc_Alloc(rc, total ? total * ULONG(sizeof(T)) : ULONG(sizeof(T)), 0));
    if (!out) return nullptr;
    if (at) memcpy(out, array, at * sizeof(T));
    // Closes up the tail: deleting 2 at index 1 of {1, 2, 3, 4} leaves {1, 4}.
    if (count > at + n) memcpy(out + at, array + at + n, (count - at - n) * sizeof(T));
    return out;
}
} // namespace

LONG *rc_InsertLongs(struct RenderContext *rc, const LONG *array, ULONG count, ULONG at, ULONG n) {
    return insertElems(rc, array, count, at, n);
}
WORD *rc_InsertWords(struct RenderContext *rc, const WORD *array, ULONG count, ULONG at, ULONG n) {
    return insertElems(rc, array, count, at, n);
}
LONG *rc_DeleteLongs(struct RenderContext *rc, const LONG *array, ULONG count, ULONG at, ULONG n) {
    return deleteElems(rc, array, count, at, n);
}
WORD *rc_DeleteWords(struct RenderContext *rc, const WORD *array, ULONG count, ULONG at, ULONG n) {
    return deleteElems(rc, array, count, at, n);
}
