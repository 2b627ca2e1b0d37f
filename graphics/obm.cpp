// Off-screen bitmaps: a pixstore object whose user area is the OffscreenBitmap, locked while it is used.
#include "graphics/offscreen.h"

#include "pixstore/pixstore.h"
#include "plat/stubs/pixstore.h"

#include <cstring>

struct BitMap *obm_BitMapOf(const struct OffscreenBitmap *obm) {
    struct BitMap *bm;
    std::memcpy(&bm, PXS_BITMAPSLOT(obm->obm_Object), sizeof(bm));   // behind the user area, any alignment
    return bm;
}

struct OffscreenBitmap *obm_Obtain(struct RenderContext *rc, LONG depth, LONG width, LONG height, ULONG flags) {
    // pixstore takes 16-bit sizes: larger ones would wrap into a smaller bitmap than the caller draws into.
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return nullptr;
    if (!PixStoreBase) return nullptr;   // no store, no bitmap (a failure every caller handles)
    const ULONG memKind = (flags & OBM_ANYMEM) ? MEMF_ANY : MEMF_CHIP;
    struct BitMap *friendBm = nullptr;
    if (flags & OBM_SCREEN) depth = rc_ScreenDepth(rc, &friendBm);
    if (depth < 1 || depth > 32) return nullptr;
    // At most 256 MiB of planes (the mask plane counted), decided before pixstore is asked for anything.
    const UQUAD planeBytes = UQUAD(RASSIZE(width, height));
    if ((UQUAD(depth) + ((flags & OBM_MASK) ? 1 : 0)) * planeBytes > OBM_MAX_PLANE_BYTES) return nullptr;

    APTR object = CreateBitmapObject(UWORD(width), UWORD(height), UBYTE(depth), sizeof(struct OffscreenBitmap),
                                     memKind, friendBm);
    if (!object) return nullptr;
    auto *obm = static_cast<struct OffscreenBitmap *>(LockBitmapObject(object));
    UWORD objFlags = 0;
    if (!obm) {
        obm = static_cast<struct OffscreenBitmap *>(BitmapObjectData(object));
        objFlags = OBMF_UNLOCKED;
    }
    if (!obm) {
        FreeBitmapObject(object);
        return nullptr;
    }
    obm->obm_Object = object;
    obm->obm_Flags = objFlags;
    if (flags & OBM_MASK) {
        auto plane = static_cast<PLANEPTR>(AllocVec(RASSIZE(width, height), memKind | MEMF_CLEAR));
        if (!plane) {
            FreeBitmapObject(object);
            return nullptr;
        }
        InitBitMap(&obm->obm_Mask, 1, width, height);
        obm->obm_Mask.Planes[0] = plane;
        obm->obm_Flags |= OBMF_MASK;
    } else {
        InitBitMap(&obm->obm_Mask, depth, width, height);   // the size only, no planes
    }
    return obm;
}

BOOL obm_Lock(struct OffscreenBitmap *obm) {
    if (obm->obm_Flags & OBMF_UNLOCKED) return TRUE;
    return LockBitmapObject(obm->obm_Object) != nullptr;
}

void obm_Unlock(struct OffscreenBitmap *obm) {
    if (!(obm->obm_Flags & OBMF_UNLOCKED)) UnlockBitmapObject(obm->obm_Object);
}

BOOL obm_HasMask(const struct OffscreenBitmap *obm) {
    return (obm->obm_Flags & OBMF_MASK) && obm->obm_Mask.Planes[0] != nullptr;
}

void obm_FreeMask(struct OffscreenBitmap *obm) {
    if ((obm->obm_Flags & OBMF_MASK) && obm->obm_Mask.Planes[0]) FreeVec(obm->obm_Mask.Planes[0]);
    obm->obm_Mask.Planes[0] = nullptr;
    obm->obm_Flags &= UWORD(~OBMF_MASK);
    obm->obm_Mask.Depth = 0;
}

void obm_Release(struct OffscreenBitmap *obm) {
    if (!obm) return;
    obm_FreeMask(obm);
    if (obm->obm_RawData) FreeVec(obm->obm_RawData);   // the picture file's bytes go with the bitmap
    obm->obm_RawData = nullptr;
    obm->obm_RawSize = 0;
    FreeBitmapObject(obm->obm_Object);   // the record lies inside the object: nothing of it is read after this
}
