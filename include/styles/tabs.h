/* The paragraph operations of the ruler: a paragraph's tab stops and copying parts of one paragraph's format
 * to others (Copy and Paste Ruler, spreading a change over a selection). */
#ifndef SB_STYLES_TABS_H
#define SB_STYLES_TABS_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct te;
struct TextPara;

/* Tab kind codes of the commands and the ruler; each maps to a TabStop kind (TABK_). */
#define TABCODE_LEFT    8
#define TABCODE_RIGHT   9
#define TABCODE_CENTER  10
#define TABCODE_DECIMAL 11

/* The parts of a paragraph format rul_CopyParaFormat copies */
#define RULPART_LEFT    (-1)
#define RULPART_RIGHT   (-2)
#define RULPART_FIRST   (-3)
#define RULPART_HOTZONE (-4)
#define RULPART_ALIGN   0
#define RULPART_SPACING 1
#define RULPART_TABS    2
#define RULPART_HYPHEN  3
#define RULPART_ALL     (-100)

/* A stop of kind code 8..11 at position (negative: 0): 0 inserted, 1 a stop there already (nothing changed),
 * -1 no memory (the paragraph unchanged). The last argument is not used. */
LONG rul_InsertTabStop(struct WinContext *wc, struct CTAppData *ad, struct TextPara *para, LONG position, WORD kind,
                       WORD leader, WORD unused);
WORD rul_HasTabStop(const struct TextPara *para, LONG position);   /* 1: a stop at exactly that position */
void rul_RemoveTabStop(struct CTAppData *ad, struct TextPara *para, LONG n);   /* entry n goes */
/* Copies a part of src's format to the paragraphs after it up to last (a multi-paragraph selection), or to last
 * alone. Answers the last paragraph changed, or src when nothing was done or memory ran out (*failed 1, the
 * user told, the failing paragraph unchanged). */
struct TextPara *rul_CopyParaFormat(struct te *te, struct TextPara *src, struct TextPara *last, WORD *failed,
                                    WORD part);

PLAT_EXTERN_C_END

#endif
