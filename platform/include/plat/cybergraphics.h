/* cybergraphics: direct colour access to raster ports and chunky bitmaps. */
#ifndef PLAT_CYBERGRAPHICS_H
#define PLAT_CYBERGRAPHICS_H

#include "plat/graphics.h"

PLAT_EXTERN_C_BEGIN

/* GetCyberMapAttr */
#define CYBRMATTR_XMOD        0x80000001UL   /* bytes per row (the buffer: LockBitMapTagList) */
#define CYBRMATTR_BPPIX       0x80000002UL   /* bytes per pixel */
#define CYBRMATTR_PIXFMT      0x80000004UL   /* PIXFMT_LUT8 / PIXFMT_XRGB8888 */
#define CYBRMATTR_WIDTH       0x80000005UL
#define CYBRMATTR_HEIGHT      0x80000006UL
#define CYBRMATTR_DEPTH       0x80000007UL
#define CYBRMATTR_ISCYBERGFX  0x80000008UL   /* non-zero for chunky bitmaps */
#define CYBRMATTR_ISLINEARMEM 0x80000009UL

/* LockBitMapTagList: ti_Data of each tag points at an IPTR that receives the value */
#define LBMI_WIDTH       0x84001001UL
#define LBMI_HEIGHT      0x84001002UL
#define LBMI_DEPTH       0x84001003UL
#define LBMI_PIXFMT      0x84001004UL
#define LBMI_BYTESPERPIX 0x84001005UL
#define LBMI_BYTESPERROW 0x84001006UL
#define LBMI_BASEADDRESS 0x84001007UL

/* Pixel array formats (srcFormat / dstFormat) */
#define RECTFMT_RGB   0   /* 3 bytes R, G, B */
#define RECTFMT_RGBA  1   /* 4 bytes R, G, B, A */
#define RECTFMT_ARGB  2   /* 4 bytes A, R, G, B */
#define RECTFMT_LUT8  3   /* pen numbers */
#define RECTFMT_GREY8 4

ULONG GetCyberMapAttr(const struct BitMap *bm, ULONG attr);
ULONG ReadRGBPixel(struct RastPort *rp, LONG x, LONG y);              /* 0x00RRGGBB */
LONG  WriteRGBPixel(struct RastPort *rp, LONG x, LONG y, ULONG rgb);  /* 0 drawn, -1 outside */
ULONG ReadPixelArray(APTR dst, LONG dstX, LONG dstY, LONG dstMod, struct RastPort *rp, LONG srcX, LONG srcY,
                     LONG width, LONG height, ULONG dstFormat);       /* pixels read */
ULONG WritePixelArray(const void *src, LONG srcX, LONG srcY, LONG srcMod, struct RastPort *rp, LONG dstX, LONG dstY,
                      LONG width, LONG height, ULONG srcFormat);      /* pixels written */
ULONG FillPixelArray(struct RastPort *rp, LONG x, LONG y, LONG width, LONG height, ULONG rgb);
APTR  LockBitMapTagList(struct BitMap *bm, const struct TagItem *tags);   /* NULL for planar bitmaps */
void  UnLockBitMap(APTR handle);

PLAT_EXTERN_C_END

#endif
