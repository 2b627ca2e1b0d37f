// The tab strip's arithmetic: the page-tab rows, the section row, the current page and the cut labels.
#include "sections/ptab.h"
#include "plat/graphics.h"

#include <algorithm>
#include <cstring>

// Works out the strip's numbers from plain sizes and counts, without touching the strip's record:
// row height, current page, the arrangement of page tabs and section tabs, and labels cut to a
// width. The two row functions write their results to a struct from the caller, and zero or
// negative sizes are raised to usable values before they divide.
extern "C" WORD ptab_RowHeight(WORD fontHeight) {
    const LONG t = LONG(fontHeight) * 18 / 10;
    return WORD(std::max<LONG>(t, 1));   // divides the rows: never 0
}

extern "C" WORD ptab_CurPage(LONG top, LONG pageHeight) {
    if (pageHeight <= 0 || top <= 0) return 0;
    return WORD(std::min<LONG>(top / pageHeight, 0x7FFF));
}

extern "C" void ptab_PageRows(WORD width, WORD boxWidth, WORD boxHeight, WORD rowH, WORD pages,
                              struct PageRows *out) {
    const LONG t = std::max<LONG>(rowH, 1);
    const LONG count = std::max<LONG>(pages, 1);
    // Tab rows may take up to a quarter of the box: a height of 400 with 14-pixel rows allows 7.
    const LONG usable = std::max<LONG>(boxHeight, 0) / 4 / t;
    const LONG w0 = std::min<LONG>(width, boxWidth - 12);
    LONG w = w0, rows = 1, perRow = w / 60;
    bool onePerRow = w < 60;
    // Adds rows until the pages fit, each costing 4 pixels of width for its offset. At 610 pixels,
    // 25 pages need 3 rows of 10, with 602 pixels left.
    while (!onePerRow && rows * perRow < count && rows < usable) {
        rows++;
        w -= 4;
        if (w < 60) onePerRow = true;
        else perRow = w / 60;
    }
    if (onePerRow) {
        perRow = 1;
        rows = count;
        w = 60;
    }
    const LONG tabW = std::min<LONG>(w / perRow, PTAB_MAXTABWIDTH);
    LONG shown = std::max<LONG>(std::min(rows, usable), 1);
    while (shown > 1 && perRow * tabW + 4 * (shown - 1) > w0) shown--;
    out->pr_RowsUsable = WORD(usable);
    out->pr_Rows = WORD(rows);
    out->pr_TabsPerRow = WORD(perRow);
    out->pr_TabWidth = WORD(tabW);
    out->pr_RowsShown = WORD(shown);
    // a box narrower than one tab shows none
    out->pr_TabsShown = w0 < 60 ? 0 : WORD(std::min(shown * perRow, count));
}

extern "C" void ptab_SectionRow(WORD width, WORD count, WORD widest, WORD current, struct SectionRow *out) {
    const LONG e = std::max<LONG>(width, 0), n = std::max<LONG>(count, 1);
    LONG mode, tabW, shown;
    const LONG named = LONG(widest) + 16;
    // Tries full names, then 36-pixel tabs for all sections, then a slice. At width 600 with 10
    // sections and a widest name of 30, 46-pixel tabs fit; they fill over three quarters of the
    // width, so the spare 140 pixels widen them to 60.
    if (e / named >= n) {
        mode = 0, tabW = named, shown = n;
    } else if (e / 36 >= n) {
        mode = 1, shown = n, tabW = n < e / 36 ? e / n : 36;
    } else {
        mode = 2, tabW = 36, shown = e / 36;
    }
    if (shown > 0 && shown * tabW * 4 > e * 3) tabW += std::max<LONG>(e - shown * tabW, 0) / shown;
    LONG first = 0;
    if (mode == 2 && shown > 1) {
        const LONG c = std::clamp<LONG>(current, 0, n - 1), k = shown - 1;
        // The plus tab takes one place, so 5 tabs step by 4: current section 9 starts the row at
        // 8.
        first = c - c % k;
    } else if (mode == 2) {
        first = std::clamp<LONG>(current, 0, n - 1);
    }
    out->sr_Mode = WORD(mode);
    out->sr_TabWidth = WORD(tabW);
    out->sr_Shown = WORD(shown);
    out->sr_First = WORD(first);
}

extern "C" void ptab_FitLabel(struct RastPort *rp, CONST_STRPTR text, WORD maxWidth, char *out, LONG size) {
    if (!out || size <= 0) return;
    out[0] = 0;
    if (!text || !rp) return;
    const char *s = reinterpret_cast<const char *>(text);
    LONG len = LONG(std::min<size_t>(std::strlen(s), size_t(size - 1)));
    if (TextLength(rp, text, ULONG(len)) <= maxWidth) {
        std::memcpy(out, s, size_t(len));
        out[len] = 0;
        return;
    }
    // one character at a time, with "..." after it; when "..." alone is too wide the label stays empty
    for (LONG keep = std::min<LONG>(len - 1, size - 4); keep >= 0; keep--) {
        std::memcpy(out, s, size_t(keep));
        // Copies the terminating zero too; keep is at most size - 4, so the four bytes fit in the
        // buffer.
        std::memcpy(out + keep, "...", 4);
        if (TextLength(rp, reinterpret_cast<CONST_STRPTR>(out), ULONG(keep + 3)) <= maxWidth) return;
    }
    out[0] = 0;
}
