/* Which groups of a document window's face are on the window: its gadgets and interface objects, taken off
 * and put back as a group, each with one flag in ad_Attached. Only objects that exist are touched, and a
 * group is never added twice or removed when it is not on the window. */
#ifndef SB_APP_ATTACH_H
#define SB_APP_ATTACH_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;

/* ad_Attached */
#define ATTACH_STRIP  0x01   /* the strip's switch gadget and its icon-strip object */
#define ATTACH_PANEL  0x02   /* the tool bar's panel object */
#define ATTACH_BAR    0x04   /* the button bar object */
#define ATTACH_RULERS 0x10   /* the ruler gadgets of the ruler mode */
#define ATTACH_EDIT   0x20   /* the edit gadget of the text view */
#define ATTACH_SHELL  0x40   /* the shell's two scrollers and two further gadgets */
#define ATTACH_FACE   0x3F   /* every group but the shell's */

/* Puts on the window the groups asked for that the display layout shows (strip position, panel and bar shown,
 * ruler mode) and whose objects exist; the ruler gadgets take their boxes from the layout. Answers the groups
 * attached now. */
UWORD dw_AttachGroups(struct WinContext *wc, struct CTAppData *ad, UWORD groups);
/* Takes the groups asked for off the window, those attached; answers the groups taken off. */
UWORD dw_DetachGroups(struct WinContext *wc, struct CTAppData *ad, UWORD groups);

PLAT_EXTERN_C_END

#endif
