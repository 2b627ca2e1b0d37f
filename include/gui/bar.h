/* The window's button bar and status line: ten cells along the bottom of a document window, six status
 * fields the program draws and four page buttons, made with the shell's icon strip class and a panel. */
#ifndef SB_GUI_BAR_H
#define SB_GUI_BAR_H

#include "plat/qvshell.h"
#include "gui/layout.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct AppShared;
struct RastPort;

#define BAR_CELLS 10
#define BAR_TEXT_SIZE 64   /* holds any field text */

/* Status field mask bits (bar_UpdateStatus, bar_ResetFields) */
#define BARF_Y        0x01
#define BARF_X        0x02
#define BARF_PAGE     0x04
#define BARF_DATE     0x08
#define BARF_TIME     0x10
#define BARF_LANGUAGE 0x20
#define BARF_ALL      0x3F

/* pnl_UserData of the bar's panel (from the window pool): the icon layout first, then the cells' boxes
 * (right -1 while not laid out) and the values last drawn (-1: draw at the next update). */
struct BarIconData {
    struct IconData bid_Layout;
    struct IconSlot bid_Slots[BAR_CELLS];
    struct WinBox   bid_Cells[BAR_CELLS];
    LONG            bid_Page, bid_Page2, bid_Y, bid_X;
    WORD            bid_Date[3];    /* year, month, day */
    WORD            bid_Time[2];    /* hour, minute */
    WORD            bid_PicWidth;   /* the button pictures' width, for the cell widths */
    LONG            bid_BackPen;    /* the panel's background colour as a pen, -1 none obtained */
};

/* The window's bar fields (in CTAppData); the icon strip object is ad_ButtonBar. */
struct BarState {
    struct ButtonPanel *bb_Panel;
    struct Hook         bb_LayoutHook;
};

UWORD bar_CreateButtonStrip(struct WinContext *wc, struct CTAppData *ad, struct AppShared *shared);
struct ButtonPanel *bar_BuildButtonList(struct WinContext *wc, struct AppShared *shared, LONG number);
/* Fills the label table BarLabels ("R" the cells' help, "T" the field labels, "A" the unit suffixes) when
 * the catalogs have not filled it yet. */
void bar_InitLabels(struct AppShared *shared);
void bar_FreeButtonStrip(struct WinContext *wc, struct CTAppData *ad);
void bar_DrawSeparator(struct WinContext *wc);
void bar_UpdateStatus(struct WinContext *wc, ULONG mask, LONG update);
void bar_ResetFields(struct WinContext *wc, ULONG mask);
void bar_InitIcons(struct WinContext *wc, struct ButtonPanel *panel);
void bar_LayoutIcons(struct CTAppData *ad, struct IconData *id, struct IconData *data);
void bar_DrawField(struct WinContext *wc, struct BarIconData *bid, CONST_STRPTR text, BOOL clear, WORD cell,
                   BOOL left);
/* The field texts: "Line:" (which 0) or "Pos:" (1) with the measurement in the window's unit, cut after two
 * decimals, and its suffix; "Page:" with the page and, for a second page that differs, " - " and it, without
 * "Page:" when wider than `width` in the RastPort's font. out holds BAR_TEXT_SIZE bytes. */
void bar_PositionText(struct CTAppData *ad, WORD which, LONG value, STRPTR out);
void bar_PageText(struct RastPort *rp, LONG width, LONG p, BOOL second, LONG q, STRPTR out);
void bar_InitHook(struct Hook *hook, HOOKFUNC function, APTR data);
IPTR bar_ButtonHook(struct Hook *hook, APTR panel, APTR message);
IPTR bar_StripHook(struct Hook *hook, APTR panel, APTR message);

/* The status values: the document y and x the fields show (within the page), the view's top page and the
 * page the status shows: which 0 the caret's (the view's top while the view is scrolled), 1 the last one in
 * view. A page height of 0 answers the section's first page. */
LONG bar_GetStatusY(struct CTAppData *ad);
LONG bar_GetStatusX(struct CTAppData *ad);
LONG bar_GetTopPage(struct CTAppData *ad);
LONG bar_GetCaretPage(struct CTAppData *ad, LONG which);
/* Ends the number after `decimals` digits past its first decimal mark ("," or "."). */
void bar_TrimNumber(STRPTR text, BOOL comma, LONG decimals);
CONST_STRPTR bar_UnitSuffix(LONG unit);

PLAT_EXTERN_C_END

#endif
