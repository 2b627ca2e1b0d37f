/* Pictures stored as IFF ILBM: the ByteRun1 packer and unpacker, the header's checks, a BODY decoded into a
 * standard planar bitmap, the writer of a picture's chunks (DTRW or FORM ILBM), and the byte-order and bit-plane
 * helpers the picture code shares. */
#ifndef SCRIBORA_GRAPHICS_ILBM_H
#define SCRIBORA_GRAPHICS_ILBM_H

#include "plat/datatypes.h"
#include "plat/graphics.h"
#include "plat/iffparse.h"

PLAT_EXTERN_C_BEGIN

struct PictureInstance;

#define ID_ILBM MAKE_ID('I', 'L', 'B', 'M')
#define ID_BMHD MAKE_ID('B', 'M', 'H', 'D')
#define ID_CMAP MAKE_ID('C', 'M', 'A', 'P')
#define ID_CAMG MAKE_ID('C', 'A', 'M', 'G')
#define ID_BODY MAKE_ID('B', 'O', 'D', 'Y')
#define ID_DTRW MAKE_ID('D', 'T', 'R', 'W')

/* Limits of what is read: a side of at most 16384 pixels, at most 256 palette entries. */
#define ILBM_MAX_SIDE    16384
#define ILBM_MAX_COLOURS 256

/* ---- byte order and bit planes ---- */
ULONG pic_Swap32(ULONG v);
UWORD pic_Swap16(UWORD v);
void  pic_Swap32InPlace(ULONG *p);
void  pic_Swap16InPlace(UWORD *p);
void  pic_Swap32Array(ULONG *p, ULONG n);
void  pic_Swap16Array(UWORD *p, ULONG n);
/* value widened (its bit pattern repeated downwards) or narrowed (its top bits) from `from` to `to` bits. */
ULONG pic_ScaleBits(ULONG value, ULONG from, ULONG to);
/* count bits at first, first + stride, ... (from the top bit of src[0]) packed top first into dst. */
void  pic_GatherBits(const UBYTE *src, UBYTE *dst, ULONG first, ULONG count, ULONG stride);
/* Bit `bit` of count bytes (words) as one plane row of (count + 7) / 8 bytes. */
void  pic_BytesToPlane(const UBYTE *bytes, UBYTE *plane, ULONG bit, ULONG count);
void  pic_WordsToPlane(const UWORD *words, UBYTE *plane, ULONG bit, ULONG count);
/* Each value replaced by its table entry (the table holds an entry for every value the row can have). */
void  pic_MapRow(UWORD *row, const UWORD *table, ULONG count);

/* ---- ByteRun1 ---- */
UBYTE *ilbm_PutDump(UBYTE *dst, LONG n, const UBYTE *bytes);
UBYTE *ilbm_PutRun(UBYTE *dst, LONG n, UBYTE byte);
/* The reference packer: size bytes from *src into *dst (at most size + (size + 127) / 128 bytes), both advanced;
 * work holds at least 128 bytes. Answers the bytes written. */
LONG   ilbm_PackRow(const UBYTE **src, UBYTE **dst, LONG size, UBYTE *work);
/* One row of size bytes unpacked from in (avail bytes); answers the bytes taken, or -1 when the data ends early
 * or a run crosses the row. */
LONG   ilbm_UnpackRow(const UBYTE *in, ULONG avail, UBYTE *out, ULONG size);

/* ---- reading ---- */
/* The header (20 bytes, big-endian) into host order; FALSE when it is short or outside what is read: w and h
 * 1..16384, nPlanes 1-8, 12 or 24, masking 0-3, compression 0-1. */
BOOL  ilbm_ReadHeader(const UBYTE *bytes, ULONG size, struct BitMapHeader *out);
/* Bytes of one plane row, and the planes of a row in the BODY (the mask plane of masking 1 counted). */
ULONG ilbm_RowBytes(const struct BitMapHeader *h);
ULONG ilbm_PlanesPerRow(const struct BitMapHeader *h);
/* The least bytes a BODY of this header can pack to: a smaller BODY is refused before any bitmap is made. */
unsigned long long ilbm_LeastBodyBytes(const struct BitMapHeader *h);
/* The depth the picture is kept at: nPlanes, 12 for 24 (their top four bits of each component). */
UBYTE ilbm_KeptDepth(const struct BitMapHeader *h);
/* The BODY decoded into a standard planar bitmap of ilbm_KeptDepth planes (w x h at least) and the mask plane
 * of masking 1 (maskBpr bytes a row; NULL: skipped). 12 planes come in the writer's order (file planes 0-3 are
 * bitmap planes 8-11, 4-7 stay, 8-11 are 0-3), 24 planes keep each component's top four. 0, or IFFERR_MANGLED
 * when the data is short or broken (the rows decoded so far stay). */
LONG  ilbm_DecodeBody(const struct BitMapHeader *h, const UBYTE *body, ULONG size, struct BitMap *bm,
                      PLANEPTR mask, ULONG maskBpr);

/* ---- writing (the raster kind's save operation) ---- */
LONG ilbm_SavePicture(struct PictureInstance *pic, struct IFFHandle *iff);
LONG ilbm_WriteRawData(struct PictureInstance *pic, const struct OffscreenBitmap *obm, struct IFFHandle *iff);
LONG ilbm_WriteBMHD(struct IFFHandle *iff, struct PictureInstance *pic);
LONG ilbm_WriteCMAP(struct IFFHandle *iff, struct PictureInstance *pic);
LONG ilbm_WriteCAMG(struct IFFHandle *iff, struct PictureInstance *pic);
LONG ilbm_WriteBODY(struct IFFHandle *iff, struct PictureInstance *pic);
/* Whether the bitmap can be written with the header (the BODY writer's checks, made before anything is pushed). */
BOOL ilbm_BodyFits(const struct BitMap *bm, const struct BitMapHeader *h);
/* 1 when the bitmap does not fit the header (nothing written), else 0 or the iffparse error. */
LONG ilbm_WriteBodyRows(struct IFFHandle *iff, const struct BitMap *bm, PLANEPTR mask,
                        const struct BitMapHeader *h, UBYTE *buffer, ULONG bufferSize, UBYTE *work);

PLAT_EXTERN_C_END

#endif
