/* Caret movement by the cursor keys and the go-to commands, the Delete key's step, and word and sentence units
 * for multi-click selection; and auto-correct of the word before the caret while typing. */
#ifndef SCRIBORA_TEXT_TCMOVE_H
#define SCRIBORA_TEXT_TCMOVE_H

#include "text/te.h"

PLAT_EXTERN_C_BEGIN

/* raw key codes of the cursor keys; keys 0 and 1 are the go-to-line and go-to-paragraph commands */
#define TMV_KEY_GOTOLINE 0
#define TMV_KEY_GOTOPARA 1
#define TMV_KEY_UP       76
#define TMV_KEY_DOWN     77
#define TMV_KEY_RIGHT    78
#define TMV_KEY_LEFT     79

/* qualifier bits */
#define TMV_QUAL_SHIFT 0x03
#define TMV_QUAL_CTRL  0x08
#define TMV_QUAL_ALT   0x30

/* results: 1 when the caret moved */
WORD tmv_CursorKey(struct te *te, UWORD key, UWORD qualifier, LONG number, LONG column);
WORD tmv_MoveCaret(struct te *te, WORD backward, WORD kind, UWORD extend, LONG number, LONG column);
/* The PC keys: Home and End (key RAWKEY_HOME/END) to the line's start and end, with Control to the text's;
 * Page Up and Down the caret a view's height (pixels) up or down, to the line there, at its column. */
WORD tmv_LineEndKey(struct te *te, WORD end, UWORD qualifier);
WORD tmv_PageKey(struct te *te, WORD down, LONG pixels, UWORD qualifier);
WORD tmv_NextChar(struct te *te);
WORD tmv_SelectWordAt(struct te *te, struct TextCaret *caret);
WORD tmv_SelectSentenceAt(struct te *te, struct TextCaret *caret);
WORD tmv_SelectUnitAt(struct te *te, struct TextCaret *caret, WORD kind);
BOOL tmv_IsWordSeparator(UBYTE c);

/* auto-correct flags of the document's settings */
#define TAC_CAPFIRST 0x01
#define TAC_TWOCAPS  0x02
#define TAC_REPLACE  0x04
#define TAC_KEYBUF   32

/* The corrected word goes to keyBuf (TAC_KEYBUF bytes) and its length to *keyCount; the typed word is then
 * selected and the open undo step closed. Result: the length, 0 when nothing is corrected. */
LONG tac_AutoCorrect(struct CTAppData *ad, struct te *te, UBYTE *keyBuf, UWORD *keyCount);
LONG tac_FindReplacement(struct CTAppData *ad, CONST_STRPTR word, LONG length, STRPTR buffer);
LONG tac_CompareWord(CONST_STRPTR a, CONST_STRPTR b, LONG lengthA, LONG lengthB);

PLAT_EXTERN_C_END

#endif
