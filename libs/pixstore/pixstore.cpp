// pixstore.library: off-screen bitmap objects, one block each (header, the caller's user area, the BitMap
// pointer). The library keeps no list and no state of its own.
#include "pixstore/pixstore.h"

#include "plat/graphics.h"
#include "plat/library.h"
#include "pixstore_slots.h"

#include <cstddef>
#include <cstring>

namespace {

const char pxs_Version[] = "$VER: pixstore.library 34.0 (2.4.2022)";

struct BitMap *pxs_GetBitMap(const struct BitmapObject *obj) {
    struct BitMap *bm;
    std::memcpy(&bm, PXS_BITMAPSLOT(obj), sizeof(bm));   // lies behind the user area, any alignment
    return bm;
}

void pxs_SetBitMap(struct BitmapObject *obj, struct BitMap *bm) { std::memcpy(PXS_BITMAPSLOT(obj), &bm, sizeof(bm)); }

void pxs_FreeRastPort(struct RastPort *rp) {
    DeinitRastPort(rp);
    FreeMem(rp, sizeof(*rp));
}

} // namespace

extern "C" {

APTR pxs_SlotCreateBitmapObject(UWORD width, UWORD height, UBYTE depth, ULONG userSize, ULONG callerValue,
                                struct BitMap *friendBitMap, struct Library *) {
    if (userSize > 0xFFFFFFFFUL - PXS_EXTRA_SIZE) return nullptr;   // the total size must fit its 32 bits
    const ULONG total = userSize + PXS_EXTRA_SIZE;
    auto *obj = static_cast<struct BitmapObject *>(AllocVec(total, MEMF_PUBLIC | MEMF_CLEAR));
    if (!obj) return nullptr;
    obj->bo_TotalSize = total;
    obj->bo_UserSize = userSize;
    obj->bo_Depth = depth;
    obj->bo_CallerValue = callerValue;

    const ULONG flags = BMF_CLEAR | (friendBitMap ? 0 : BMF_STANDARD);
    struct BitMap *bm = AllocBitMap(width, height, depth, flags, friendBitMap);
    if (!bm) {
        FreeVec(obj);
        return nullptr;
    }
    pxs_SetBitMap(obj, bm);
    if (GetBitMapAttr(bm, BMA_FLAGS) & BMF_STANDARD) obj->bo_PlaneSize = ULONG(bm->BytesPerRow) * bm->Rows;
    return obj;
}

// NULL is accepted by every slot: freeing nothing is a common caller path.
void pxs_SlotFreeBitmapObject(APTR object, struct Library *) {
    auto *obj = static_cast<struct BitmapObject *>(object);
    if (!obj) return;
    FreeBitMap(pxs_GetBitMap(obj));
    FreeVec(obj);
}

APTR pxs_SlotBitmapObjectData(APTR object, struct Library *) { return object ? PXS_USERDATA(object) : nullptr; }

APTR pxs_SlotLockBitmapObject(APTR object, struct Library *) {
    if (!object) return nullptr;
    auto *obj = static_cast<struct BitmapObject *>(object);
    if (obj->bo_Flags & PXSF_PURGED) return nullptr;   // its bitmap is gone: the caller makes it again
    obj->bo_LockCount++;
    return PXS_USERDATA(object);
}

void pxs_SlotUnlockBitmapObject(APTR object, struct Library *) {
    if (object) static_cast<struct BitmapObject *>(object)->bo_LockCount--;
}

ULONG pxs_SlotBitmapObjectPlaneSize(APTR object, struct Library *) {
    return object ? static_cast<struct BitmapObject *>(object)->bo_PlaneSize : 0;
}

void pxs_SlotFillBitmapObject(APTR object, ULONG pen, struct Library *) {
    if (!object) return;
    struct BitMap *bm = pxs_GetBitMap(static_cast<struct BitmapObject *>(object));
    if (!bm) return;   // purged
    auto *rp = static_cast<struct RastPort *>(AllocMem(sizeof(struct RastPort), MEMF_PUBLIC | MEMF_CLEAR));
    if (!rp) return;
    InitRastPort(rp);
    rp->BitMap = bm;
    const LONG w = LONG(GetBitMapAttr(bm, BMA_WIDTH)), h = LONG(GetBitMapAttr(bm, BMA_HEIGHT));
    SetAPen(rp, pen);
    RectFill(rp, 0, 0, w - 1, h - 1);
    pxs_FreeRastPort(rp);
}

// The test seam: what memory pressure would do to one object. Only an unlocked object is purged (the lock
// protocol's promise); its planes are cleared and dropped, the user area stays.
BOOL pxs_SlotPurgeBitmapObject(APTR object, struct Library *) {
    auto *obj = static_cast<struct BitmapObject *>(object);
    if (!obj || obj->bo_LockCount > 0) return FALSE;
    if (obj->bo_Flags & PXSF_PURGED) return TRUE;
    if (struct BitMap *bm = pxs_GetBitMap(obj)) {
        if (GetBitMapAttr(bm, BMA_FLAGS) & BMF_STANDARD)
            for (UBYTE p = 0; p < bm->Depth; ++p) {
                PLANEPTR plane;
                std::memcpy(&plane, reinterpret_cast<UBYTE *>(bm) + offsetof(struct BitMap, Planes) + p * sizeof plane,
                            sizeof plane);   // deep bitmaps keep their plane pointers past Planes[7]
                if (plane) std::memset(plane, 0, size_t(bm->BytesPerRow) * bm->Rows);
            }
        else if (bm->Planes[0])
            std::memset(bm->Planes[0], 0, size_t(bm->BytesPerRow) * bm->Rows);
        FreeBitMap(bm);
    }
    pxs_SetBitMap(obj, nullptr);
    obj->bo_Flags |= PXSF_PURGED;
    return TRUE;
}

void pxs_SlotBitmapObjectNop(APTR, APTR, WORD, WORD, struct Library *) {}

} // extern "C"

RT_LIBRARY(PIXSTORE_NAME, PIXSTORE_VERSION, 0, pxs_Version + 6, struct Library, pxs_FunctionTable, nullptr);
