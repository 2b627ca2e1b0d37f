/* The function keys and the zoom keys typed with Control held. */
#ifndef SB_APP_FKEYS_H
#define SB_APP_FKEYS_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct IntuiMessage;

#define FKEY_SLOTS      80
#define FKEY_TABLE_SIZE 81      /* by slot + 1; 0 stands for no key */

void ctm_InitFKeyTable(struct CTAppData *ad, UBYTE *table, const struct MinList *entries,
                       const struct MinList *styles);
WORD ctm_HandleFunctionKey(struct WinContext *wc, struct CTAppData *ad, LONG key, UWORD qualifier);   /* 1 */
WORD ctm_InitAvailFKeyList(struct List *list, UWORD *indices, const UBYTE *table, WORD current, WORD *count);
/* the zoom after a zoom key ("+", "-", "0"), -1 for another key */
LONG ctm_NextZoom(LONG zoom, char key);
LONG ctrl_key(struct WinContext *wc, struct IntuiMessage *message);

PLAT_EXTERN_C_END

#endif
