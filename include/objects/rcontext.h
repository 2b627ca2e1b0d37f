/* The render context of a document window: made when the window is set up (and again by a resolution change
 * that finds none), freed with the window's data. The record is graphics/render.h's. */
#ifndef SB_OBJECTS_RCONTEXT_H
#define SB_OBJECTS_RCONTEXT_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;

/* TRUE at once when the document has one. Otherwise the cleared record is attached to the document first, then
 * its pool, the draw RastPort (JAM1), the complement RastPort (a copy of the window's, dashed 0xF0F0, write mask
 * 3), the empty pen-shape list and the text tool are set up; FALSE when any of it cannot be had (what was made
 * stays attached for gob_app_FreeRenderContext). */
BOOL gob_app_NewRenderContext(struct WinContext *window, struct CTAppData *ad);
/* Gives back the band buffers, the speller-mark pen and the document pens, the pool, both RastPorts and the record; the document's
 * pointer is cleared. A partly made context is freed as well. */
void gob_app_FreeRenderContext(struct WinContext *window, struct CTAppData *ad);
/* Makes the context when it is missing, empties the cached area and the run-around key, and stores the
 * resolution (dots per inch) everything is drawn at. */
void gob_app_SetResolution(struct WinContext *window, struct CTAppData *ad, WORD xdpi, WORD ydpi);

/* the object layer's render-context flags (graphics/render.h has the others) */
#define RC_BODYBAND      0x0010   /* objects of a body page were drawn into a printer band */
#define RC_CROPTOOL      0x0020   /* tool 9 is current */
#define RC_POINTERTOOL   0x0040   /* tool 1 is current */
#define RC_READING       0x0800   /* object records of an older format were read */
#define RC_SECTIONCHANGE 0x2000   /* a section change waits for the stories */

/* The current tool 0-9 (the field command 57 sets), the window's interface refreshed, the tool flags set. */
struct RenderContext;
void gob_app_SetTool(struct RenderContext *rc, WORD tool);
/* Tool 1 sets RC_POINTERTOOL, tool 9 RC_CROPTOOL, any other clears both. */
void gob_app_UpdateToolFlags(struct CTAppData *ad);

PLAT_EXTERN_C_END

#endif
