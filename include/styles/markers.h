/* The top ruler's paragraph markers: the caret paragraph's indents, hot zone and tab stops drawn in the marker
 * strip, their places and the hit test. */
#ifndef SCRIBORA_STYLES_MARKERS_H
#define SCRIBORA_STYLES_MARKERS_H

#include "plat/exec.h"
#include "plat/qvshell.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct TabStop;
struct TextPara;
struct te;

/* marker kinds: the marker image numbers of the icon set */
#define MK_LEFTTAB  8
#define MK_INDENT   12   /* left indent */
#define MK_RIGHT    13   /* right indent */
#define MK_FIRST    14   /* first-line indent */
#define MK_HOTZONE  15

/* the marker strip within the box's columns (nothing in ruler mode 2) */
void bp_DrawRulerMarkers(struct WinContext *wc, struct CTAppData *ad, const struct WinBox *box);
/* the image of a tab stop's kind: 8..11, 0 for a kind none of 1, 2, 4, 8 */
WORD bp_TabMarkerImage(const struct TabStop *tab);
/* the window x a marker at document position p is centred on, for the current text edit */
LONG bp_MarkerX(struct CTAppData *ad, LONG p);
/* the column edges (document units) of the caret's line in the current text edit */
void bp_ColumnEdges(struct CTAppData *ad, LONG *left, LONG *right);
/* a marker centred on window x: hit when left < px < right and (any height, or py in the strip's lower half);
 * the image's left and right are always given */
WORD bp_HitMarker(struct WinContext *wc, struct CTAppData *ad, LONG x, LONG px, LONG py, WORD anyHeight,
                  LONG *left, LONG *right);

PLAT_EXTERN_C_END

#endif
