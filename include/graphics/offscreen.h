/* Off-screen bitmaps: a pixstore bitmap object whose user area is an OffscreenBitmap, with an optional one-plane
 * mask; and rows of planar bitmaps converted to and from 16-bit pens. */
#ifndef SCRIBORA_GRAPHICS_OFFSCREEN_H
#define SCRIBORA_GRAPHICS_OFFSCREEN_H

#include "graphics/render.h"

#include <stddef.h>

PLAT_EXTERN_C_BEGIN

/* obm_Flags */
#define OBMF_MASK     0x4    /* obm_Mask has its own plane */
#define OBMF_NODRAW   0x8    /* a rendering not to be drawn */
#define OBMF_UNLOCKED 0x10   /* used without locking */

struct OffscreenBitmap {
    APTR          obm_Object;    /* the pixstore object whose user area this is */
    LONG          obm_TopRow;    /* first picture row of an EPS slice */
    UWORD         obm_Flags;
    UWORD         obm_Pad;
    struct BitMap obm_Mask;      /* the mask plane, or only the depth and size of the bitmap */
    APTR          obm_RawData;   /* the picture file's bytes kept with a raster picture, or NULL */
    ULONG         obm_RawSize;
    ULONG         obm_Pad2;
};
PLAT_STATIC_ASSERT(offsetof(struct OffscreenBitmap, obm_TopRow) == 8, "top row");
PLAT_STATIC_ASSERT(offsetof(struct OffscreenBitmap, obm_Flags) == 12, "flags");
PLAT_STATIC_ASSERT(offsetof(struct OffscreenBitmap, obm_Mask) == 16, "mask bitmap");
PLAT_STATIC_ASSERT(offsetof(struct OffscreenBitmap, obm_RawData) == 88, "raw data");
PLAT_STATIC_ASSERT(sizeof(struct OffscreenBitmap) == 104, "user area of the object");

/* obm_Obtain flags */
#define OBM_ANYMEM 0x1   /* else chip memory */
#define OBM_SCREEN 0x2   /* depth and friend from the window's screen (depth 12, no friend, while printing) */
#define OBM_MASK   0x4   /* add a cleared one-plane mask */

/* The most plane memory one bitmap may have: depth x plane bytes, a mask plane counted. */
#define OBM_MAX_PLANE_BYTES (256ULL << 20)

/* A locked bitmap of the size, or NULL with nothing left allocated: sizes outside 1..65535, depths outside 1..32
 * and more than OBM_MAX_PLANE_BYTES of planes are refused before pixstore is asked. */
struct OffscreenBitmap *obm_Obtain(struct RenderContext *rc, LONG depth, LONG width, LONG height, ULONG flags);
BOOL  obm_Lock(struct OffscreenBitmap *obm);
void  obm_Unlock(struct OffscreenBitmap *obm);
BOOL  obm_HasMask(const struct OffscreenBitmap *obm);
void  obm_FreeMask(struct OffscreenBitmap *obm);
void  obm_Release(struct OffscreenBitmap *obm);   /* NULL is ignored; frees obm_RawData (AllocVec) too */
/* The object's drawing bitmap (pixstore keeps its pointer right after the user area). */
struct BitMap *obm_BitMapOf(const struct OffscreenBitmap *obm);

/* Row `row` of the object's standard planar bitmap as pens: bit p of pens[x] is pixel x of plane p, planes
 * 0 .. min(depth, 16) - 1. pens must hold ((width & ~15) + 16) entries; the first width are written. */
void bs_GetRowPens(const struct OffscreenBitmap *obm, LONG row, LONG width, UWORD *pens);
/* Bit p of the width pens into row `row` of plane p; pixels past width keep their bits. */
void bs_PutRowPens(struct OffscreenBitmap *obm, LONG row, LONG width, const UWORD *pens);

PLAT_EXTERN_C_END

#endif
