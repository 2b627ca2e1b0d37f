/* pixstore.library: off-screen bitmap objects. An object is one block: a 40-byte header, the caller's user
 * area, the BitMap pointer right behind it (not aligned unless the user size is a multiple of 8: read it with
 * memcpy), then unused room. */
#ifndef SCRIBORA_PIXSTORE_H
#define SCRIBORA_PIXSTORE_H

#include "plat/exec.h"
#include "plat/graphics.h"

PLAT_EXTERN_C_BEGIN

#define PIXSTORE_NAME    "pixstore.library"
#define PIXSTORE_VERSION 34

#define PXS_HEADER_SIZE 40
#define PXS_EXTRA_SIZE  432    /* block = user size + this */

struct BitmapObject {
    UBYTE bo_Reserved1[16];
    ULONG bo_TotalSize;
    ULONG bo_UserSize;
    WORD  bo_LockCount;
    UWORD bo_Depth;
    ULONG bo_PlaneSize;         /* bytes per row x rows of a standard bitmap, else 0 */
    ULONG bo_CallerValue;
    ULONG bo_Flags;             /* PXSF_ */
    /* user area (bo_UserSize bytes), then struct BitMap * */
};
PLAT_STATIC_ASSERT(offsetof(struct BitmapObject, bo_TotalSize) == 16, "total size");
PLAT_STATIC_ASSERT(offsetof(struct BitmapObject, bo_UserSize) == 20, "user size");
PLAT_STATIC_ASSERT(offsetof(struct BitmapObject, bo_LockCount) == 24, "lock count");
PLAT_STATIC_ASSERT(offsetof(struct BitmapObject, bo_Depth) == 26, "depth");
PLAT_STATIC_ASSERT(offsetof(struct BitmapObject, bo_PlaneSize) == 28, "plane size");
PLAT_STATIC_ASSERT(offsetof(struct BitmapObject, bo_CallerValue) == 32, "caller value");
PLAT_STATIC_ASSERT(offsetof(struct BitmapObject, bo_Flags) == 36, "flags");
PLAT_STATIC_ASSERT(sizeof(struct BitmapObject) == PXS_HEADER_SIZE, "header is 40 bytes");

/* bo_Flags */
#define PXSF_PURGED 0x1   /* the bitmap was dropped (the purge seam of the tests): locks answer NULL */

#define PXS_USERDATA(obj) ((APTR)((UBYTE *)(obj) + PXS_HEADER_SIZE))
#define PXS_BITMAPSLOT(obj) ((UBYTE *)(obj) + PXS_HEADER_SIZE + ((struct BitmapObject *)(obj))->bo_UserSize)

PLAT_EXTERN_C_END

#endif
