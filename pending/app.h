// Stand-ins for the application core's window calls.
#pragma once
#include "prefs/prefs.h"
PLAT_EXTERN_C_BEGIN
/* Asks to save a modified document: 0 cancel, otherwise go on (saved or discarded). */
void dw_CloseDocument(struct WinContext *window);
struct CTAppData;
/* 1: a document is ready */
WORD dw_NewDocument(struct WinContext *window, struct CTAppData *ad, WORD mode);
void ctm_NotEnufMemMsg(struct WinContext *window);   /* no requester yet */
struct CTAppData;
struct te;
PLAT_EXTERN_C_END
