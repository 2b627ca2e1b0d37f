// Stand-ins for the text engine's later Parts: display, caret placement and the redraw after an edit.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct te;
struct TextLine;
void tdr_UpdateRect(struct te *te, const WORD *rect, WORD mode);      /* draws nothing */
void tcr_ToggleInsertCaret(struct te *te);                              /* nothing */
void tcr_UpdateCaretXY(struct te *te);                                  /* nothing */
void tcr_RelocateCaret(struct te *te);                                  /* nothing */
void tg_RedrawFromLine(struct te *te, struct TextLine *line, WORD place, WORD full, WORD force);   /* nothing */
PLAT_EXTERN_C_END
