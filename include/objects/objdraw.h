/* Drawing the objects of a page layer into the bands of the text display (or into the printer band, the
 * PostScript job or the PDF page while printing), the selection's handles after each band, the objects' screen
 * pens, and the device every object is told about. */
#ifndef SB_OBJECTS_OBJDRAW_H
#define SB_OBJECTS_OBJDRAW_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct te;

/* What DOBM_DRAW points to while printing to the printer device. */
struct PrintBand {
    LONG  pb_Extent;     /* device pixels, in and out: how far down the band's objects reach */
    ULONG pb_PageCode;
};

/* The objects of te's page layer meeting the area (device pixels of the document) into the draw RastPort at the
 * destination; routed to the PostScript job or the PDF page while printing to either. */
void gob_app_DrawObjects(struct te *te, LONG x, LONG y, LONG destX, LONG destY, LONG width, LONG height);
void gob_app_PrintObjectsPS(struct CTAppData *ad, struct te *te, LONG x, LONG y, ULONG pageCode);
void gob_app_PrintObjectsPDF(struct CTAppData *ad, struct te *te, LONG x, LONG y, ULONG pageCode);
/* The handles of every selected object of the current list, in complement mode, over the same area. */
void gob_app_DrawSelection(struct te *te, LONG x, LONG y, LONG destX, LONG destY, LONG width, LONG height);
/* DOBM_RELEASEPENS to every view, last first; nothing without an object holder. */
void gob_app_ReleasePens(struct CTAppData *ad);
/* DOBM_OBTAINPENS to every view meeting the visible area; TRUE (both caches emptied) when any pen changed: the
 * window is to be redrawn. */
LONG gob_app_ObtainPens(struct CTAppData *ad);
/* Both caches emptied, the last remapped picture forgotten and the device told to every view again. */
void gob_app_RefreshDevice(struct CTAppData *ad);
/* Into or out of the printing state: the draw RastPort on the printer band (none: nothing is drawn) or on the
 * window buffer, the printer's resolution read, the device told to every view. */
void gob_app_SetPrinting(struct CTAppData *ad, BOOL on);
/* TRUE when an object of te's layers meets `rows` window rows from `top`: their pixels do not move with the
 * lines. */
BOOL gob_app_ObjectsInRows(struct te *te, LONG top, LONG rows);

PLAT_EXTERN_C_END

#endif
