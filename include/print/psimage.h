/* Pictures into the PostScript job: the image data of a raster picture, its border, and the one sanitiser of
 * every name written into PostScript text. */
#ifndef SCRIBORA_PRINT_PSIMAGE_H
#define SCRIBORA_PRINT_PSIMAGE_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct PictureInstance;
struct PSJob;
struct RenderContext;
struct dobPrintPS;

/* 0, or -1 when the job has already failed. */
LONG psimg_DrawPicture(struct PictureInstance *pic, const struct dobPrintPS *msg);
/* count rows of hexadecimal image data from source row `row` and column `column` (of the bitmap), width wide. */
void psimg_PutRows(struct RenderContext *rc, struct PictureInstance *pic, LONG column, LONG row, LONG width,
                   LONG count, struct PSJob *job);
BOOL psimg_IsBilevel(const struct PictureInstance *pic);
/* The object's border (its line weight and colour); 0 when it has none. */
LONG ps_DrawBorder(APTR object, const struct dobPrintPS *msg);
/* A name as PostScript comment text: bytes below 0x20 and 0x7F become "?"; out holds size bytes. */
void ps_SafeName(CONST_STRPTR name, STRPTR out, ULONG size);

PLAT_EXTERN_C_END

#endif
