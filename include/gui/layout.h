/* The document window's display layout: the boxes of the tool strip, the tool bar panel, the button bar, the
 * rulers and the edit area, computed from the window's inner box and the display settings; and the icon rows
 * of the strip and the bar panels. Boxes are inclusive window coordinates. */
#ifndef SB_GUI_LAYOUT_H
#define SB_GUI_LAYOUT_H

#include "plat/qvshell.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct te;

/* Strip positions (dsp_StripPos) */
#define STRIP_HIDDEN 0
#define STRIP_TOP    1
#define STRIP_LEFT   2
#define STRIP_RIGHT  3
#define STRIP_BOTTOM 4

struct DisplayLayout {
    struct WinBox dl_StripBox;        /* the strip's switch button */
    struct WinBox dl_StripIconBox;    /* the strip's icons */
    QUAD          dl_StripIconW, dl_StripIconH;
    struct WinBox dl_StripRect;       /* the whole strip: drop zones, drag frame, the box cleared */
    struct WinBox dl_PanelBox;
    struct WinBox dl_PanelButtonBox;
    struct WinBox dl_PanelIconBox;
    QUAD          dl_PanelIconW, dl_PanelIconH;
    struct WinBox dl_BarBox;
    struct WinBox dl_BarIconBox;
    QUAD          dl_BarIconW, dl_BarIconH;
    WORD          dl_RulerHeight;
    struct WinBox dl_HRulerMarkBox;   /* indent and tab markers */
    struct WinBox dl_HRulerScaleBox;
    struct WinBox dl_VRulerBox;
    struct WinBox dl_RulerFrameBox;
    struct WinBox dl_VRulerFrameBox;
    struct WinBox dl_EditBox;
    QUAD          dl_EditW, dl_EditH;
    /* the settings the layout was computed for */
    WORD          dl_RulerMode;
    WORD          dl_Strip;           /* dsp_Strip */
    WORD          dl_CommandStrip;    /* dsp_CommandStrip */
    WORD          dl_StripPos;
    WORD          dl_PanelShown;
    WORD          dl_BarShown;
};

/* One icon of a row: position (x or y), size, maximum size (-1 none), the number of gaps before it. */
struct IconSlot {
    WORD is_Pos, is_Size, is_Max, is_Gap;
};

/* The icon layout of a button row, kept by the row's owner (pnl_UserData of its panel). The owner fills the
 * count, the gap count, the slots and every icon's gap number; the layout writes the rest. */
struct IconData {
    LONG  id_Avail;       /* width of a horizontal row, height of a vertical one */
    LONG  id_Used;
    LONG  id_AvailV, id_UsedV;
    WORD  id_Gaps;
    WORD  id_Count;
    WORD  id_Next;        /* the next icon com_LayoutIcon places */
    WORD  id_Reserved;
    struct IconSlot *id_Icons;     /* id_Count of them */
};

/* Fills the sizes and the used length of a horizontal row itself (instead of picture widths). */
typedef void (*IconSizeFn)(struct CTAppData *ad, struct IconData *id, struct IconData *id2);

struct WinBox *com_InitDisplayData(struct WinContext *wc);
void com_CalcBStripRect(struct WinContext *wc, struct WinBox *r, WORD position);
UWORD com_InitIconData(struct CTAppData *ad, struct ButtonPanel *panel, WORD left, WORD available,
                       IconSizeFn callback);
UWORD com_InitIconDataV(struct WinContext *wc, struct CTAppData *ad, struct ButtonPanel *panel);
void com_LayoutIcon(struct WinContext *wc, struct ButtonPanel *panel, struct PanelLayoutMsg *msg, WORD vertical);
void com_AdjNLRulers(struct CTAppData *ad);
BOOL com_RectsEqual(const struct WinBox *a, const struct WinBox *b);
void com_AdjustTE(const struct WinBox *box, struct te *te);
void com_ResizeTEs(struct CTAppData *ad);

PLAT_EXTERN_C_END

#endif
