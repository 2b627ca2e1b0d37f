// The number sum: the first number of each line under a rectangle, added as decimals with four places.
#include "gui/numsum.h"

#include "app/window.h"
#include "fileio/clipboard.h"
#include "gui/modal.h"
#include "print/decnum.h"
#include "text/tdraw.h"
#include "text/te.h"
#include "plat/stubs/glyphforge.h"

#include <cstring>

namespace {

bool isDigit(UBYTE c) { return c >= '0' && c <= '9'; }

// "-", nine characters in all, ".", four decimals, NUL
constexpr LONG kMaxInteger = 9;
// The longest text needs 9 + 1 + 4 + 1 = 15 bytes; more digits or decimals need a larger buffer.
constexpr size_t kNumberSize = 16;

} // namespace

// Skips to the first digit, copies a plain form into number and converts that. With ',' as
// thousands, "Total -1,234.50" becomes "-1234.50". Returns -1 when the integer part is too long,
// else 0.
WORD bst_ParseNumber(CONST_STRPTR text, LONG length, struct DecNum *out, UBYTE decimal, UBYTE thousands) {
    dec_FromLong(0, out);
    if (!text || length <= 0) return 0;
    LONG i = 0;
    bool negative = false;
    for (; i < length; ++i) {
        const UBYTE c = text[i];
        // A decimal sign starts a number when a digit follows: ".5" does, the stop in "End. 7"
        // does not.
        if (isDigit(c) || (c == decimal && i + 1 < length && isDigit(UBYTE(text[i + 1])))) break;
        // The last sign before the number wins, so "+-5" is negative.
        if (c == '+') negative = false;
        else if (c == '-') negative = true;
    }
    char number[kNumberSize];
    LONG n = 0;
    if (negative) number[n++] = '-';
    for (; i < length; ++i) {
        const UBYTE c = text[i];
        if (c == thousands) continue;
        if (!isDigit(c)) break;
        // The minus sign uses one of the nine places, leaving eight digits for a negative number.
        if (n == kMaxInteger) return -1;
        number[n++] = char(c);
    }
    if (i < length && UBYTE(text[i]) == decimal) {
        number[n++] = '.';
        // Further decimals are cut, not rounded: 1.23456 gives 1.2345.
        for (LONG k = 0; ++i < length && k < 4 && isDigit(UBYTE(text[i])); ++k) number[n++] = char(text[i]);
    }
    number[n] = 0;
    dec_FromText(reinterpret_cast<CONST_STRPTR>(number), out);
    return 0;
}

void bst_FormatNumber(STRPTR text, UBYTE decimal) {
    char *s = reinterpret_cast<char *>(text);
    char *dot = std::strchr(s, '.');
    if (!dot) return;
    // "12.5000" becomes "12.5" and "12.0000" becomes "12".
    char *end = s + std::strlen(s) - 1;
    while (end > dot && *end == '0') *end-- = 0;
    if (end == dot) *dot = 0;
    else *dot = char(decimal);
}

void bst_SumNumbers(struct WinContext *wc, const LONG *rect) {
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    struct te *te = ad ? ad->ad_CurTE : nullptr;
    if (!te || !rect) return;
    const bool comma = ad_DecimalComma(ad) == 1;
    const UBYTE decimal = comma ? ',' : '.', thousands = comma ? '.' : ',';
    // The corners may come in any order.
    const LONG left = rect[0] < rect[2] ? rect[0] : rect[2], right = rect[0] < rect[2] ? rect[2] : rect[0];
    const LONG top = rect[1] < rect[3] ? rect[1] : rect[3], bottom = rect[1] < rect[3] ? rect[3] : rect[1];
    // a view is never as wide as 16 bits of pixels, a long document is far taller: only x is narrowed
    auto narrow = [](LONG x) { return WORD(x < -32768 ? -32768 : x > 32767 ? 32767 : x); };
    const LONG x1 = PixelsToUnitsX(&te->te_DPI, narrow(left)), x2 = PixelsToUnitsX(&te->te_DPI, narrow(right + 1));
    const LONG y1 = tei_PixelToDocY(te, top), y2 = tei_PixelToDocY(te, LONG(bottom) + 1);
    WORD column = 0;
    struct TextLine *first = tdr_FindLineInRect(te, x1, x2, y1, y2, &column, nullptr);
    // the finder answers the column's last line when none lies in the rectangle: that is none here too
    if (!first || first->tlYOff + first->tlLineHt <= y1 || first->tlYOff >= y2) return;
    struct DecNum sum;
    dec_FromLong(0, &sum);
    const LONG m = te->te_YDpi ? 720 / te->te_YDpi : 0;
    // The band is narrowed by m at both ends, so a line that barely touches the rectangle is left
    // out.
    const LONG bandTop = y1 + m, bandBottom = y2 - m;
    // tcr_XToLineOffset takes window x
    const LONG toWindow = te->teRect[0] - (te->teLftValPtr ? *te->teLftValPtr : 0);
    bool failed = false;
    for (struct MinNode *n = &first->tl_Node; n->mln_Succ; n = n->mln_Succ) {
        auto *l = reinterpret_cast<struct TextLine *>(n);
        if (l->tlYOff + l->tlLineHt - 1 < bandTop) continue;
        if (l->tlYOff >= bandBottom) {
            // Lines of other columns share the list, so a low line ends the walk in the found
            // column and is passed over elsewhere.
            if (l->tlColumn == column) break;
            continue;
        }
        if (l->tlBytes <= 0) continue;
        LONG from = tcr_XToLineOffset(l, narrow(left + toWindow), te);
        LONG to = tcr_XToLineOffset(l, narrow(right + toWindow), te);
        if (from < 0) from = 0;
        if (to > l->tlBytes) to = l->tlBytes;
        if (to <= from) continue;
        struct DecNum value, total;
        if (bst_ParseNumber(reinterpret_cast<CONST_STRPTR>(TP_TEXT(l->tlPara)) + l->tlDataOff + from, to - from, &value, decimal, thousands) ||
            dec_Add(&total, sum, value)) {
            failed = true;
            break;
        }
        sum = total;
    }
    char text[DEC_TEXT_SIZE] = "???";
    if (!failed) {
        dec_ToText(&sum, reinterpret_cast<STRPTR>(text), 4);
        bst_FormatNumber(reinterpret_cast<STRPTR>(text), decimal);
    }
    ftxt_CopyToClip(wc, reinterpret_cast<CONST_STRPTR>(text));
}
