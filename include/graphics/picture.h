/* Pictures: the record an image object owns, its six format operations, lazy loading, geometry and drawing,
 * colours and pens, and the one row conversion every output takes (graphics/pic*.cpp, library sb_pictures). */
#ifndef SCRIBORA_GRAPHICS_PICTURE_H
#define SCRIBORA_GRAPHICS_PICTURE_H

#include "graphics/geo.h"
#include "graphics/ilbm.h"
#include "graphics/offscreen.h"
#include "graphics/render.h"

#include "plat/datatypes.h"
#include "plat/iffparse.h"

#include <stddef.h>

PLAT_EXTERN_C_BEGIN

struct ShellStream;
struct PictureInstance;

/* pi_Kind */
#define PIC_NONE   0
#define PIC_RASTER 1
#define PIC_TIFF   2
#define PIC_EPS    3

/* pi_Flags */
#define PICF_TRANSCOLOUR 0x1    /* the header's masking is 2: its transparentColor is transparent */
#define PICF_TRUECOLOUR  0x4    /* 12 planes (or more, a multiple of 3) of red, green and blue */
#define PICF_NOPALETTE   0x8    /* index colours are a grey ramp */
#define PICF_TRANSPARENT 0x10   /* the object is not filled: transparent pixels show what lies beneath */

struct PictureFormatOps {
    BOOL  (*pfo_Draw)(struct PictureInstance *pic, struct RastPort *rp, const struct Rect32 *area,
                      const struct GeoPoint *dest);
    ULONG (*pfo_LoadFile)(struct PictureInstance *pic, struct ShellStream *stream, LONG offset);
    ULONG (*pfo_LoadDoc)(struct PictureInstance *pic, struct IFFHandle *iff);
    LONG  (*pfo_SaveDoc)(struct PictureInstance *pic, struct IFFHandle *iff);
    BOOL  (*pfo_Lock)(struct PictureInstance *pic);
    void  (*pfo_Unlock)(struct PictureInstance *pic);
};

/* One palette entry: its colour and the screen pen obtained for it. */
struct PicColour {
    ULONG pc_RGB;
    ULONG pc_Pen;
};

/* Fields in their order (the record is never stored). */
struct PictureInstance {
    APTR                    pi_Owner;         /* the image object */
    struct RenderContext   *pi_Render;
    UBYTE                   pi_Kind;          /* PIC_ */
    UBYTE                   pi_EpsKind;       /* 0 not examined, 1 plain, 2 DOS EPS preview unused, 3 preview */
    UWORD                   pi_Flags;         /* PICF_ */
    APTR                    pi_Data;          /* file bytes kept in memory (TIFF, EPS), pool memory */
    ULONG                   pi_DataSize;
    struct PictureFormatOps pi_Ops;
    struct Rect32           pi_DevBox;
    struct OffscreenBitmap *pi_Rendering;     /* the cached device rendering */
    struct PicColour       *pi_Palette;
    ULONG                   pi_PaletteCount;
    UWORD                   pi_PixelWidth, pi_PixelHeight;
    UWORD                   pi_Depth;         /* colour planes; a mask plane is besides them */
    UWORD                   pi_LockCount;
    struct Rect32           pi_Source;        /* the cropped part of the source, in source pixels */
    WORD                   *pi_RowExtents;    /* per source row: first and last opaque column, or -1 -1 */
    ULONG                   pi_ExtentCount;
    struct OffscreenBitmap *pi_Bitmap;        /* the source at its own resolution */
    struct BitMapHeader    *pi_Header;
    ULONG                   pi_HeaderSize;
    ULONG                   pi_ModeID;        /* 0x4 interlace, 0x80 extra half-bright, 0x800 HAM, 0x8000 hires */
    struct Rect32           pi_BBox;          /* EPS */
    CONST_STRPTR            pi_PSText;        /* EPS */
    ULONG                   pi_PSLength;
    ULONG                   pi_ReloadId;      /* the id of the picture's GINF in rc_DocPath, 0: none read */
    ULONG                   pi_SavedId;       /* the id the document being written gives it (noted on write) */
    APTR                    pi_KeptRaw;       /* raw bytes taken over from a purged bitmap (AllocVec) */
    ULONG                   pi_KeptRawSize;
    UBYTE                   pi_FromIlbm;      /* the source was an ILBM: its header's display mode sizes it */
    UBYTE                   pi_Pad[3];
};

#define PIC_MODE_LACE  0x4
#define PIC_MODE_EHB   0x80
#define PIC_MODE_HAM   0x800
#define PIC_MODE_HIRES 0x8000

/* ---- the record, its kinds and loading (picture.cpp) ---- */
/* A new raster-kind record for the owner, NULL without memory. */
struct PictureInstance *pic_New(struct RenderContext *rc, APTR owner);
void  pic_ClearOps(struct PictureInstance *pic);
void  pic_SetRasterOps(struct PictureInstance *pic);
void  pic_SetTiffOps(struct PictureInstance *pic);
void  pic_SetEpsOps(struct PictureInstance *pic, UBYTE subtype);
BOOL  pic_IsTiff(struct ShellStream *stream, LONG offset);
UBYTE pic_EpsKind(struct ShellStream *stream, LONG offset, struct PictureInstance *pic);
/* 0 loaded, 1 failed. */
LONG  pic_Classify(struct PictureInstance *pic, struct ShellStream *stream, LONG offset);
/* The current chunk (TIFF, BODY, EPSF or DTRW) read: 0, or IFFERR_READ. */
LONG  pic_ReadFromDoc(struct PictureInstance *pic, struct IFFHandle *iff);
LONG  pic_SaveToDoc(struct PictureInstance *pic, struct IFFHandle *iff);
LONG  pic_WriteFileChunk(struct PictureInstance *pic, struct IFFHandle *iff, LONG id);
LONG  pic_SaveTiffChunk(struct PictureInstance *pic, struct IFFHandle *iff);
LONG  pic_SaveEpsfChunk(struct PictureInstance *pic, struct IFFHandle *iff);
BOOL  pic_LockRaster(struct PictureInstance *pic);
void  pic_UnlockRaster(struct PictureInstance *pic);
/* The locked source bitmap, 1 (usable without one), or 0 (unavailable); non-zero needs one unlock operation. */
IPTR  pic_Ensure(struct PictureInstance *pic);
void  pic_Unlock(struct PictureInstance *pic);
BOOL  pic_Draw(struct PictureInstance *pic, struct RastPort *rp, const struct Rect32 *area,
               const struct GeoPoint *dest);
LONG  pic_Reload(struct PictureInstance *pic);
LONG  pic_ReloadChunks(struct IFFHandle *iff, struct PictureInstance *pic, UBYTE *record);
/* Levels compared unsigned: 4 the rendering, 8 the pens, 32 data, header, palette and bitmap, -1 the record. */
void  pic_FreeRenderings(struct PictureInstance *pic, ULONG level);
ULONG pic_LoadDatatypes(struct PictureInstance *pic, struct ShellStream *stream, LONG offset);
/* The raster kind's load from the document: a DTRW chunk through datatypes from memory, or a FORM ILBM's BODY
 * with its BMHD, CMAP and CAMG properties. */
ULONG pic_LoadRasterChunk(struct PictureInstance *pic, struct IFFHandle *iff);
/* A picture file's bytes decoded with remapping off, kept as the bitmap's raw data (taken over: AllocVec). */
BOOL  pic_LoadDatatypesMemory(struct PictureInstance *pic, APTR bytes, ULONG size);
/* A FORM ILBM's pieces into the picture: header, palette (count x 3 bytes), mode, BODY. TRUE when loaded. */
BOOL  pic_LoadIlbm(struct PictureInstance *pic, const struct BitMapHeader *h, const UBYTE *cmap, ULONG cmapSize,
                   ULONG mode, const UBYTE *body, ULONG bodySize);
BOOL  pic_ReadRawFile(struct OffscreenBitmap *obm, CONST_STRPTR path);
/* 0, 1 no memory, -1 a depth that cannot be kept. */
LONG  pic_SetHeader(struct PictureInstance *pic, const struct BitMapHeader *h, ULONG size);

/* ---- geometry and drawing (picgeom.cpp) ---- */
void  pic_SetupRender(struct PictureInstance *pic, struct RenderContext *rc);
struct OffscreenBitmap *pic_GetRendering(struct PictureInstance *pic);
/* A device row (column) of the box as a row (column) of the source rectangle, clamped into it. */
LONG  pic_DeviceRowToSource(const struct PictureInstance *pic, LONG y);
LONG  pic_DeviceColumnToSource(const struct PictureInstance *pic, LONG x);
BOOL  pic_DrawRaster(struct PictureInstance *pic, struct RastPort *rp, const struct Rect32 *area,
                     const struct GeoPoint *dest);
void  pic_SetDisplaySize(struct PictureInstance *pic);
void  pic_RescaleCrop(struct PictureInstance *pic, LONG oldW, LONG oldH);
BOOL  pic_BuildRowExtents(struct PictureInstance *pic);
BOOL  pic_RowsExtent(const struct PictureInstance *pic, LONG first, LONG count, LONG *left, LONG *right);
BOOL  pic_WrapExtents(struct PictureInstance *pic, struct Rect32 *rect);

/* ---- colours and pens (piccolour.cpp) ---- */
ULONG pic_ColourOf(const struct PictureInstance *pic, ULONG index);
ULONG pic_Colour12Of(const struct PictureInstance *pic, ULONG index);
ULONG pic_ColourCount(const struct PictureInstance *pic);
BOOL  pic_AllocPens(struct PictureInstance *pic);
void  pic_FreePens(struct PictureInstance *pic);
UWORD *pic_PenTable(struct PictureInstance *pic, const struct OffscreenBitmap *bm, UWORD orBits);
void  pic_RowToPens(struct PictureInstance *pic, const struct OffscreenBitmap *bm, UWORD *row, ULONG count,
                    UWORD orBits, const UWORD *table);
void  pic_PaletteRowToPens(struct PictureInstance *pic, const struct OffscreenBitmap *bm, UWORD *row,
                           ULONG count, UWORD orBits);
void  pic_TrueColourRowToPens(struct PictureInstance *pic, const struct OffscreenBitmap *bm, UWORD *row,
                              ULONG count, UWORD orBits);
void  pic_Ham6RowToPens(struct PictureInstance *pic, const struct OffscreenBitmap *bm, UWORD *row, ULONG count,
                        UWORD orBits);
void  pic_Ham8RowToPens(struct PictureInstance *pic, const struct OffscreenBitmap *bm, UWORD *row, ULONG count,
                        UWORD orBits);

/* A row converted in place without transparency's zeros: 12-bit colours (twelve) or screen pens. */
void  pic_RowToTarget(struct PictureInstance *pic, const struct OffscreenBitmap *bm, UWORD *row, ULONG count,
                      BOOL twelve);

/* ---- the one row conversion (picrows.cpp) ---- */
/* What a device row becomes: screen pens (screens of up to 8 planes), 0x00RRGGBB with the grey shading (deeper
 * screens), or 12-bit colours (printing). */
#define PICROW_PENS  0
#define PICROW_RGB   1
#define PICROW_RGB12 2
/* The target of the render context: printing 12-bit, else by the screen's depth. */
UBYTE pic_RowTarget(struct RenderContext *rc);
/* Source row `srcRow` of the source rectangle (already mapped) as width device columns starting at device column
 * x0 of the box: values[i] in the target's form, opaque[i] 0 where the pixel is transparent. The source bitmap is
 * locked by the caller. FALSE when nothing can be had (no scratch). */
BOOL  pic_DeviceRow(struct PictureInstance *pic, const struct OffscreenBitmap *src, LONG srcRow, LONG x0,
                    LONG width, UBYTE target, ULONG *values, UBYTE *opaque);
/* One source row of the source rectangle's columns as raw values with the mask bit 1 << depth of opaque
 * pixels (width of the source rectangle; row relative to the bitmap). */
void  pic_SourceRow(const struct PictureInstance *pic, const struct OffscreenBitmap *src, LONG row, UWORD *out);

PLAT_EXTERN_C_END

#endif
