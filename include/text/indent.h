/* The paragraph indent and bullet commands (205-208, 217-220) on the selected paragraphs of the window's
 * current text edit. */
#ifndef SCRIBORA_TEXT_INDENT_H
#define SCRIBORA_TEXT_INDENT_H

#include "text/te.h"

PLAT_EXTERN_C_BEGIN

/* te_SetParaIndent kinds */
#define TIK_LEFT    2
#define TIK_FIRST   3
#define TIK_RIGHT   4
#define TIK_HOTZONE 5

LONG te_SetParaIndent(struct WinContext *wc, LONG value, WORD kind, WORD flag);   /* 1 done, 0 refused */
LONG te_AddBullets(struct WinContext *wc);                                       /* 0: out of memory */
LONG te_IndentLeft(struct WinContext *wc);
LONG te_IndentRight(struct WinContext *wc);
LONG te_IndentBy(struct WinContext *wc, LONG delta);
LONG te_HangingIndent(struct WinContext *wc);                                    /* 0: out of memory */
BOOL te_NeedsBullet(struct te *te, struct TextPara *para);
void te_FinishParaFormat(struct WinContext *wc, struct CTAppData *ad, struct te *te, struct TextPara *last);
BOOL te_AddLeftTabStop(struct TextPara *para, LONG pos);   /* in order, never twice at one place */

PLAT_EXTERN_C_END

#endif
