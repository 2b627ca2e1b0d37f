/* The section text edits and the window: the edit gadget (the invisible gadget over the text view that takes
 * the mouse), the te of the edited part, the window title, and emptying a te. */
#ifndef SCRIBORA_TEXT_TEDA_H
#define SCRIBORA_TEXT_TEDA_H

#include "text/mouse.h"
#include "plat/intuition.h"

PLAT_EXTERN_C_BEGIN

struct te;
struct CTAppData;
struct WinContext;
struct MemPool;
struct Section;

/* ad_EditPart */
#define EDITPART_BODY   0
#define EDITPART_RIGHT  1
#define EDITPART_LEFT   2

/* the edit gadget record, from the window's pool */
struct TEData {
    struct MemPool      *td_Pool;
    struct Gadget        td_Gadget;
    struct EditGadgetExt td_Ext;   /* the shell's extension words follow the gadget */
    UWORD                td_Added;
};

struct TEData *teda_AllocTEData(struct WinContext *wc);       /* the gadget in the window at position 0 */
void teda_FreeTEData(struct WinContext *wc);
void teda_SizeEditGadget(struct CTAppData *ad, const WORD *rect);   /* left, top, right, bottom */
struct te *teda_setTE(struct CTAppData *ad);                  /* the te of ad_EditPart; none outside 0..2 */
void teda_ClearData(struct te *te);
/* The document's hooks (modified, caret paragraph, edit) and font tables into a te; active its te_Active. */
void teda_InstallHooks(struct te *te, struct CTAppData *ad, WORD active);
void teda_SetWinTitle(struct WinContext *wc);
LONG teda_NoOp(void);
/* the body (0) or a master page (1 right, 2 left; any other part is the left one) becomes the edited te */
void teda_ChangeTE2(struct WinContext *wc, WORD part, WORD clear, WORD refresh);

/* the section's body, right and left master page, linked, from the document's settings: 1, or 0 when one cannot
 * be made (none is left then, and the scrollers keep the window's current te) */
LONG teda_InitSectTEs(struct WinContext *wc, struct CTAppData *ad, struct Section *section);
/* the section's tes brought up to date with the document's settings */
void teda_resetTEs(struct WinContext *wc, struct CTAppData *ad, struct Section *section);
/* the masters and the body laid out, each caret at its start: 1, or 0 at the first that fails */
LONG teda_buildTEs(struct CTAppData *ad, struct Section *section);

PLAT_EXTERN_C_END

#endif
