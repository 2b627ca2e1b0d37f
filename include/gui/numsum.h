/* The sum of the numbers under a rectangle dragged over the text, put on the clipboard as text. */
#ifndef SB_GUI_NUMSUM_H
#define SB_GUI_NUMSUM_H

#include "plat/types.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct DecNum;

/* Sums the first number of every line of the current text edit under the rectangle (left, top, right,
 * bottom; edges in either order, 32-bit: a long document is taller than 16 bits of pixels) in the pixels of the document view, that is window pixels with the text's
 * origin and the scrolling taken out. The clipboard gets the sum ("???" when a number is too long or the sum
 * overflows); it is not touched when no line lies in the rectangle. */
void bst_SumNumbers(struct WinContext *wc, const LONG *rect);
/* The first number within length characters: leading non-digits (the last "+" or "-" among them sets the
 * sign; the decimal separator followed by a digit starts the number), integer digits with every thousands
 * separator skipped, at most nine characters with the minus, then the separator and up to four decimals.
 * 0, or -1 when the integer part is too long. */
WORD bst_ParseNumber(CONST_STRPTR text, LONG length, struct DecNum *out, UBYTE decimal, UBYTE thousands);
/* A sum's four-decimal text in its final form: trailing zeros go, the point too when nothing is left after
 * it, else it becomes the window's decimal separator. */
void bst_FormatNumber(STRPTR text, UBYTE decimal);

PLAT_EXTERN_C_END

#endif
