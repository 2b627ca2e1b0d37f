// Stand-ins for the document window's own modules (save question, document status, views, settings updates,
// menu state) that the commands call.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct CTAppData;
struct te;
struct TextPara;
/* asks to save a modified document: 0 (cancel: nothing is closed), else go on */
LONG ctm_SaveChanges(struct WinContext *window);
void ctm_DocStatus(struct WinContext *window, WORD status);                            /* nothing */
void dw_UpdateView(struct CTAppData *ad, struct te *te, struct TextPara *first, struct TextPara *last, WORD a,
                   WORD b);                                                            /* nothing */
LONG dw_Relayout(struct WinContext *window, WORD mode);                                /* 0: not laid out */
/* a settings update: six words whose meaning is the part's */
struct UpdRecord {
    IPTR ur_Words[6];
};
LONG upd_Dispatch(struct WinContext *window, WORD part, WORD busy, struct UpdRecord *record);   /* 0 */
PLAT_EXTERN_C_END
