/* The printer band: an off-screen bitmap of 12-bit colour a page is rendered into, as many rows at a time as
 * memory allows, and the two printer pens and the colour-map word the print loop and the text display read. */
#ifndef SB_OBJECTS_BAND_H
#define SB_OBJECTS_BAND_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct RastPort;
struct RenderContext;
struct OffscreenBitmap;

/* What gob_app_AllocBand answers for a PostScript or PDF job: no band, the page goes as a whole. */
#define GOB_NOBAND ((struct RastPort *)-1)

/* The band's pens and colour map as the band sets them: black text on white, no colour map. */
#define GOB_BAND_TEXTPEN 0x000
#define GOB_BAND_BACKPEN 0xFFF

/* For a PostScript or PDF job: the page height into *height (device rows at the current resolution for
 * PostScript, the PDF page's height in 1/720 inch), the resolution set to 300 x 300, GOB_NOBAND. For the printer
 * device: the band of the size asked, halved in height (halveHeight) or width until its bitmap can be had and
 * the PostScript interpreter, when its library is there, still finds its memory; its size back through
 * width and height, the draw RastPort drawing into it. NULL (and no band) when none can be had. */
struct RastPort *gob_app_AllocBand(struct CTAppData *ad, LONG *width, LONG *height, BOOL halveHeight);
/* Lets go of the band and detaches it from the draw RastPort; nothing without one. */
void gob_app_FreeBand(struct CTAppData *ad);
/* The colour-map word of each band dump, the printer's text pen and its background pen (0 without a render
 * context). */
APTR gob_app_BandBitMap(struct CTAppData *ad);
LONG gob_app_BandWidth(struct CTAppData *ad);
LONG gob_app_BandHeight(struct CTAppData *ad);

/* Tests: the band's bitmap comes through this (obm_Obtain when NULL). */
typedef struct OffscreenBitmap *(*BandObtainFn)(struct RenderContext *rc, LONG depth, LONG width, LONG height, ULONG flags);
void gob_SetBandObtainSeam(BandObtainFn fn);

PLAT_EXTERN_C_END

#endif
