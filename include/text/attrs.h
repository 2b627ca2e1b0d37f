/* Character attribute changes: over the selection, or into the pending attributes the next insertion takes. */
#ifndef SCRIBORA_TEXT_ATTRS_H
#define SCRIBORA_TEXT_ATTRS_H

#include "text/te.h"

PLAT_EXTERN_C_BEGIN

/* attribute kinds */
#define TAK_FONT     0
#define TAK_SIZE     1
#define TAK_LINE     2
#define TAK_SCRIPT   3
#define TAK_LEADING  4
#define TAK_WIDTH    6
#define TAK_CASE     7
#define TAK_OBLIQUE  8
#define TAK_COLOR    9
#define TAK_BOLDITAL 10
#define TAK_SOURCE   30

/* te_Flags of font changes */
#define TEF_EXACTFONT   0x01
#define TEF_MATCHEDVAR  0x02
#define TEF_VARFROMOUT  0x04

void tat_SetPendingAttr(struct te *te, WORD kind, LONG value);
LONG tat_ChangeSelAttr(struct te *te, WORD kind, LONG value);   /* 1 done, 0 out of memory */
void tat_SetAttrField(struct te *te, WORD kind, struct TextAttr *run, const struct TextAttr *src, LONG value,
                      WORD match);
LONG tat_InsertPendingRun(struct te *te);                         /* 0 done, 1 out of memory */
WORD tat_StyledFontId(struct te *te, WORD id, UBYTE style, WORD strip);
WORD tat_StyleVariant(UBYTE style);
WORD tat_PickFontVariant(struct te *te, const struct TextAttr *run, WORD chosen);
void tat_SplitRun(struct TextPara *para, LONG index, LONG count, WORD which, LONG n);
LONG tat_RunOffset(struct TextPara *para, LONG offset, LONG index, WORD after);

PLAT_EXTERN_C_END

#endif
