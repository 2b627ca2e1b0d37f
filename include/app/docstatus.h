/* The document's modified mark, the save question and the window's close function. */
#ifndef SB_APP_DOCSTATUS_H
#define SB_APP_DOCSTATUS_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;

#define CLOSECODE_FORCE 0x8000
#define CLOSECODE_FLAGS 0x7FFF
#define WINSTATE_CLOSING 0x2000

/* marks the document modified; the time of the first change is kept (the status word is the caller's note) */
void ctm_DocStatus(struct WinContext *wc, WORD status);
/* 1: go on (saved, not modified, or not to be saved); 0: cancelled or the save failed */
LONG ctm_SaveChanges(struct WinContext *wc);
/* 1: the window may close */
WORD ctm_CloseWin(struct WinContext *wc);

PLAT_EXTERN_C_END

#endif
