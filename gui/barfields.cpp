// The button bar's status fields: positions, pages, time, date and the speller's language, each drawn
// only when its value changed since it was last drawn.
#include "gui/bar.h"
#include "gui/measure.h"
#include "gui/modal.h"
#include "app/window.h"
#include "app/shared.h"
#include "app/loctables.h"
#include "plat/calllog.h"
#include "plat/graphics.h"
#include "plat/stubs/qvshell.h"
#include "text/te.h"
#include "sections/datetime.h"
#include "sections/sections.h"

#include <cstdio>
#include <cstring>

namespace {

// Keeps the bar's status cells in step with the document. bar_UpdateStatus takes a mask of fields,
// gets their present values from the bar_Get functions or the clock, and compares them with the
// copies cached in the BarIconData that hangs on the bar's panel. A value that differs is cached,
// turned into text and passed to bar_DrawField, which draws it in the box the layout recorded for
// that cell. bar_ResetFields spoils the cached copies so that the next update draws again. Until
// the panel has its BarIconData, both calls do nothing.
constexpr size_t kTextSize = BAR_TEXT_SIZE;

struct CTAppData *dataOf(struct WinContext *wc) { return wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr; }

struct BarIconData *iconData(struct CTAppData *ad) {
    return ad->ad_Bar.bb_Panel ? static_cast<struct BarIconData *>(ad->ad_Bar.bb_Panel->pnl_UserData) : nullptr;
}

// A null BarLabels[0] means the tables are not filled yet, so the lookup is skipped and the
// built-in text serves. It also serves when the table has no such string.
CONST_STRPTR label(CONST_STRPTR section, LONG index, CONST_STRPTR builtIn) {
    CONST_STRPTR t = BarLabels[0] ? GetTableString(BarLabels, section, index) : nullptr;
    return t ? t : builtIn;
}

CONST_STRPTR unitText(WORD unit) {
    // Units other than 1 and 2 share entry 0, in line with the default case of bar_UnitSuffix.
    const LONG index = unit == 1 || unit == 2 ? unit : 0;
    return label("A", index, bar_UnitSuffix(unit));
}

void blanks(char *text) {
    // The cast matters where plain char is signed: 0xA0, the Latin-1 no-break space, would then be
    // a negative value and not match.
    for (char *c = text; *c; c++)
        if (static_cast<unsigned char>(*c) == 0xA0) *c = ' ';
}



}  // namespace

void bar_PositionText(struct CTAppData *ad, WORD which, LONG value, STRPTR out) {
    char number[MEASURE_TEXT_SIZE];
    com_MPtoDStr(value, ad_Unit(ad), number, ad_DecimalComma(ad));
    // Decimals past the second are cut, not rounded: "3.256" becomes "3.25", while "3.5" stays as
    // it is. The decimal mark must be the same one the conversion above was told to use.
    bar_TrimNumber(number, BOOL(ad_DecimalComma(ad) != 0), 2);
    CONST_STRPTR name = which ? label("T", 1, "Pos:") : label("T", 0, "Line:");
    std::snprintf(out, kTextSize, "%s%s %s", name, number, unitText(ad_Unit(ad)));
}

// A range is written only when second is set and q differs from p: pages 3 and 5 give "Page:3 -
// 5", and 3 and 3 give "Page:3". If that is wider than width pixels, the text is built again
// without its label, as "3 - 5". A null rp skips the measuring.
void bar_PageText(struct RastPort *rp, LONG width, LONG p, BOOL second, LONG q, STRPTR out) {
    auto build = [&](CONST_STRPTR name) {
        if (second && q != p) std::snprintf(out, kTextSize, "%s%ld - %ld", name, long(p), long(q));
        else std::snprintf(out, kTextSize, "%s%ld", name, long(p));
    };
    build(label("T", 2, "Page:"));
    // only the page field shortens a text too wide for its cell
    if (rp && TextLength(rp, out, ULONG(std::strlen(out))) > width) build("");
}

void bar_ResetFields(struct WinContext *wc, ULONG mask) {
    rt_ReportCall("bar_ResetFields", 0, IPTR(wc), IPTR(mask), 0);
    struct CTAppData *ad = dataOf(wc);
    struct BarIconData *bid = ad ? iconData(ad) : nullptr;
    if (!bid) return;
    if (mask & BARF_Y) bid->bid_Y = -1;
    if (mask & BARF_X) bid->bid_X = -1;
    if (mask & BARF_PAGE) bid->bid_Page = bid->bid_Page2 = -1;
    // One changed part is enough for a redraw, but all parts are spoiled so that no old value is
    // left to compare with.
    if (mask & BARF_DATE) bid->bid_Date[0] = bid->bid_Date[1] = bid->bid_Date[2] = -1;
    if (mask & BARF_TIME) bid->bid_Time[0] = bid->bid_Time[1] = -1;
}

void bar_DrawField(struct WinContext *wc, struct BarIconData *bid, CONST_STRPTR text, BOOL clear, WORD cell, BOOL left) {
    struct CTAppData *ad = dataOf(wc);
    if (!ad || !bid || cell < 0 || cell >= BAR_CELLS || !wc->wc_Window || !wc->wc_Window->RPort) return;
    const struct WinBox &b = bid->bid_Cells[cell];
    // A right edge of -1 marks a cell the current layout has not placed. Cells that reach past the
    // bar's icon box are not drawn at all rather than clipped.
    if (b.wb_Right == -1 || b.wb_Right < b.wb_Left || b.wb_Right > ad->ad_Layout.dl_BarIconBox.wb_Right) return;
    struct RastPort *rp = wc->wc_Window->RPort;
    SetDrMd(rp, JAM1);
    // The fill stays one pixel inside the box to spare the frame, so the box needs at least three
    // pixels each way to have an inside.
    if (clear && b.wb_Right - b.wb_Left >= 2 && b.wb_Bottom - b.wb_Top >= 2) {
        SetAPen(rp, bid->bid_BackPen >= 0 ? ULONG(bid->bid_BackPen) : 0);
        RectFill(rp, b.wb_Left + 1, b.wb_Top + 1, b.wb_Right - 1, b.wb_Bottom - 1);
    }
    SetAPen(rp, wc->wc_DrawInfo ? wc->wc_DrawInfo->pi_StdPens[1] : 1);
    const LONG n = LONG(std::strlen(reinterpret_cast<const char *>(text)));
    const LONG width = b.wb_Right - b.wb_Left + 1;
    // Left-aligned text starts 4 pixels in; other text is centred, so a 50 pixel text in an 80
    // pixel cell starts 15 pixels in.
    const LONG x = left ? b.wb_Left + 4 : b.wb_Left + (width - TextLength(rp, text, ULONG(n))) / 2;
    // Text draws from the baseline, so the font's baseline is added to put the top of the letters
    // 2 pixels below the cell's top.
    const LONG y = b.wb_Top + (rp->Font ? rp->Font->tf_Baseline : 0) + 2;
    Move(rp, x, y);
    Text(rp, text, ULONG(n));
}

// With update 0 the fields in the mask are drawn whatever the cache holds and without clearing,
// which suits a cell whose frame was just painted. Any other value draws a position, page, time or
// date only on a change, and clears the old text first.
void bar_UpdateStatus(struct WinContext *wc, ULONG mask, LONG update) {
    rt_ReportCall("bar_UpdateStatus", 0, IPTR(wc), IPTR(mask), IPTR(update));
    struct CTAppData *ad = dataOf(wc);
    if (!ad || !ad->ad_Prefs.dp_DispPrefs.dsp_InfoStrip) return;
    struct BarIconData *bid = iconData(ad);
    if (!bid || !wc->wc_Window || !wc->wc_Window->RPort) return;
    // The whole byte is saved and put back at the end, so a busy bit that a caller had already set
    // survives this call.
    const UBYTE busy = ad->ad_Busy;
    ad->ad_Busy |= ADBUSY_BUSY;
    const BOOL clear = update ? TRUE : FALSE;
    char text[kTextSize];
    if (mask & BARF_Y) {
        const LONG y = bar_GetStatusY(ad);
        if (!update || y != bid->bid_Y) {
            bid->bid_Y = y;
            bar_PositionText(ad, 0, y, text);
            bar_DrawField(wc, bid, text, clear, 0, TRUE);
        }
    }
    if (mask & BARF_X) {
        const LONG x = bar_GetStatusX(ad);
        if (!update || x != bid->bid_X) {
            bid->bid_X = x;
            bar_PositionText(ad, 1, x, text);
            bar_DrawField(wc, bid, text, clear, 1, TRUE);
        }
    }
    if (mask & BARF_PAGE) {
        const LONG p = bar_GetCaretPage(ad, 0);
        const bool second = ad->ad_ViewScrolled != 0;
        // The second page counts only while the view is scrolled away from the caret; otherwise
        // the field shows the caret's page alone.
        const LONG q = second ? bar_GetCaretPage(ad, 1) : 0;
        if (!update || p != bid->bid_Page || (second && q != bid->bid_Page2)) {
            bid->bid_Page = p;
            if (second) bid->bid_Page2 = q;
            const struct WinBox &b = bid->bid_Cells[4];
            bar_PageText(wc->wc_Window->RPort, b.wb_Right - b.wb_Left, p, BOOL(second), q, text);
            bar_DrawField(wc, bid, text, clear, 4, FALSE);
        }
    }
    struct te *te = ad->ad_CurTE;
    if (mask & BARF_TIME) {
        struct DateTimeRec now{};
        dtf_GetNow(&now, DTF_TIME);
        if (!update || now.dt_Hour != bid->bid_Time[0] || now.dt_Minute != bid->bid_Time[1]) {
            bid->bid_Time[0] = now.dt_Hour;
            bid->bid_Time[1] = now.dt_Minute;
            // the 12-hour text rewrites the hour of its record: it formats a copy, the cache keeps the clock's
            struct DateTimeRec copy = now;
            // The buffer still holds the text of an earlier field, so it is emptied before the
            // formatter gets it.
            text[0] = 0;
            dtf_TimeText(reinterpret_cast<STRPTR>(text), &copy, te ? te->te_Time24 : 1);
            blanks(text);
            bar_DrawField(wc, bid, text, clear, 7, FALSE);
        }
    }
    if (mask & BARF_DATE) {
        struct DateTimeRec today{};
        dtf_GetNow(&today, DTF_DATE);
        if (!update || today.dt_Year != bid->bid_Date[0] || today.dt_Month != bid->bid_Date[1] ||
            today.dt_Day != bid->bid_Date[2]) {
            bid->bid_Date[0] = today.dt_Year;
            bid->bid_Date[1] = today.dt_Month;
            bid->bid_Date[2] = today.dt_Day;
            text[0] = 0;
            dtf_DateText(reinterpret_cast<STRPTR>(text), &today, te ? te->te_DateFormat : 0,
                         te ? te->te_DateOrder : 0);
            blanks(text);
            bar_DrawField(wc, bid, text, clear, 8, FALSE);
        }
    }
    if (mask & BARF_LANGUAGE) {
        auto *shared = wc->wc_App ? static_cast<struct AppShared *>(wc->wc_App->sa_Shared) : nullptr;
        // The language has no cached copy and is drawn whenever its bit is set. Without shared
        // data, or with an empty language, "none" is shown.
        const char *lang = shared ? shared->as_SpellLanguage : "";
        char name[5] = {0};
        const char *shown = *lang ? lang : "none";
        // At most 4 characters are copied into 5 zeroed bytes, so the name stays terminated:
        // "English" shows as "Engl".
        std::memcpy(name, shown, strnlen(shown, 4));
        bar_DrawField(wc, bid, name, clear, 9, FALSE);
    }
    ad->ad_Busy = busy;
}
