/* The typing loop and its fast path: the raw keys of a document window become edits at the caret of its text
 * edit, type-ahead inserted in batches of up to 32 characters with one re-fit and redraw. */
#ifndef SCRIBORA_TEXT_TYPING_H
#define SCRIBORA_TEXT_TYPING_H

#include "text/te.h"

PLAT_EXTERN_C_BEGIN

struct IntuiMessage;

/* 1 when the text changed. The first message (NULL: start with the queued ones) stays the caller's. */
LONG te_KeyInput(struct WinContext *wc, struct te *te, struct IntuiMessage *first);

/* 0 done, 1 failed (out of memory: the requester was shown, or the re-fit failed) */
LONG tg_GrowKeys(struct te *te);
LONG tg_ShrinkPara(struct te *te, WORD deleteKey);   /* 0 Backspace, 1 Delete (caret already stepped right) */
WORD tg_OKtoOpt(struct TECurValues *cv, struct TextLine *line);
WORD tg_DrawTyped(struct te *te);                    /* 1: the area is empty, nothing drawn */
WORD tg_DrawDeleted(struct te *te, WORD deleteKey);
void tg_MeasureChars(struct te *te, struct TextLine *line, LONG count);

/* Type-and-spell: the words a batch (fromTyping 1: wc_KeyBuf, inserted at start) or a Return (0: the end of
 * the paragraph before the caret's) finished are looked up; an unknown word beeps. */
BOOL tg_SpellOnType(struct te *te);   /* the document's type-and-spell option */
void tg_TypeNSpell(struct WinContext *wc, struct te *te, LONG start, WORD fromTyping);
WORD tg_WordHasLetters(CONST_STRPTR word, LONG length);   /* a small letter and no digit */

PLAT_EXTERN_C_END

#endif
