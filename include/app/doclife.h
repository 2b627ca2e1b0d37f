/* The document a window holds: set-up from the application's preferences, a new or reset document, closing it
 * while the window stays, laying the whole window out again at a new scale, and re-fitting after an edit. */
#ifndef SB_APP_DOCLIFE_H
#define SB_APP_DOCLIFE_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct PrefList;
struct te;
struct TextPara;

/* dw_NewDocument modes */
#define DWNEW_WINDOW 0   /* the first document of a new window */
#define DWNEW_RESET  2   /* the window's document was closed: a new empty one, the view kept */

/* dw_Relayout modes */
#define DWRELAYOUT_ANCHOR 2   /* the document point under ad_ZoomAnchor stays there; others keep the scroll fraction */

/* The document state from the application's preferences: the preference copies, lists and strips, and the
 * editing, view, print and find state. Answers ad. */
struct CTAppData *dw_SetupWindow(struct WinContext *wc, struct CTAppData *ad);
/* 1 when a document is ready, 0 when it could not be initialised */
WORD dw_NewDocument(struct WinContext *wc, struct CTAppData *ad, WORD mode);
/* Throws the document away (text, objects, render context); the window stays. */
void dw_CloseDocument(struct WinContext *wc);
/* The target emptied, then a copy of the source node by node; 0 on success. */
UWORD dw_CopyLists(struct PrefList *source, struct PrefList *target, ULONG nodeSize);
/* The window laid out again after a zoom or display-settings change: 1 done; 0 when the fonts cannot be opened
 * at the new scale, and then nothing has changed. */
LONG dw_Relayout(struct WinContext *wc, WORD mode);
/* Re-fits (and with redraw shows) a run of paragraphs after an edit and marks the document modified. A NULL te
 * is ad_CurTE, a NULL first the selection's first paragraph, a NULL last the first one when onePara is set,
 * else the te's last. */
void dw_UpdateView(struct CTAppData *ad, struct te *te, struct TextPara *first, struct TextPara *last, WORD redraw,
                   WORD onePara);

PLAT_EXTERN_C_END

#endif
