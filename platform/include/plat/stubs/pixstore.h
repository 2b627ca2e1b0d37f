/* Slot stubs of pixstore.library (slots 5-12). They call through the global PixStoreBase unless
 * PIXSTORE_BASE_VAR names another base before the include. Object layout: the program's "pixstore/pixstore.h". */
#ifndef PLAT_STUBS_PIXSTORE_H
#define PLAT_STUBS_PIXSTORE_H

#include "plat/graphics.h"
#include "plat/stubs/lvo.h"

#ifndef PIXSTORE_BASE_VAR
/* Calls the library's slots by name, each stub casting the slot's pointer and adding the base as
   last argument, so the base must be set before the first call. The object from CreateBitmapObject
   is the handle that the other stubs take until FreeBitmapObject. It is an untyped APTR, so the
   compiler accepts a wrong pointer without a word. */
#define PIXSTORE_BASE_VAR PixStoreBase
extern struct Library *PixStoreBase;
#endif

#define PXS_STUB_BASE (PIXSTORE_BASE_VAR)

/* Sizes are narrowed to 16 bits and the depth to 8 before the call: a width of 70000 would be
   passed as 4464, a depth of 256 as 0. */
static inline APTR CreateBitmapObject(UWORD width, UWORD height, UBYTE depth, ULONG userSize, ULONG callerValue,
                                      struct BitMap *friendBitMap) {
    return RT_LVO(APTR (*)(UWORD, UWORD, UBYTE, ULONG, ULONG, struct BitMap *, struct Library *), PXS_STUB_BASE,
                  5)(width, height, depth, userSize, callerValue, friendBitMap, PXS_STUB_BASE);
}
static inline void FreeBitmapObject(APTR object) {
    RT_LVO(void (*)(APTR, struct Library *), PXS_STUB_BASE, 6)(object, PXS_STUB_BASE);
}
static inline APTR BitmapObjectData(APTR object) {
    return RT_LVO(APTR (*)(APTR, struct Library *), PXS_STUB_BASE, 7)(object, PXS_STUB_BASE);
}
static inline APTR LockBitmapObject(APTR object) {
    return RT_LVO(APTR (*)(APTR, struct Library *), PXS_STUB_BASE, 8)(object, PXS_STUB_BASE);
}
/* Takes the object itself, not the pointer that LockBitmapObject answered. */
static inline void UnlockBitmapObject(APTR object) {
    RT_LVO(void (*)(APTR, struct Library *), PXS_STUB_BASE, 9)(object, PXS_STUB_BASE);
}
static inline ULONG BitmapObjectPlaneSize(APTR object) {
    return RT_LVO(ULONG (*)(APTR, struct Library *), PXS_STUB_BASE, 10)(object, PXS_STUB_BASE);
}
static inline void FillBitmapObject(APTR object, ULONG pen) {
    RT_LVO(void (*)(APTR, ULONG, struct Library *), PXS_STUB_BASE, 11)(object, pen, PXS_STUB_BASE);
}
static inline void BitmapObjectNop(APTR object, APTR pointer, WORD a, WORD b) {
    RT_LVO(void (*)(APTR, APTR, WORD, WORD, struct Library *), PXS_STUB_BASE, 12)(object, pointer, a, b,
                                                                                 PXS_STUB_BASE);
}

#undef PXS_STUB_BASE

#endif
