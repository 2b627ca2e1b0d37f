/* The button strip a document window shows: its switch gadget, the icon strip object, the button panel
 * behind it, the icon layout and dragging the strip to another edge or off into the palette. */
#ifndef SB_GUI_STRIP_H
#define SB_GUI_STRIP_H

#include "plat/qvshell.h"
#include "gui/layout.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct AppShared;
struct ButtonStrip;
struct RastPort;

/* The switch gadget of the strip (and of the tool bar): a shell gadget with its label. */
struct StripGadget {
    struct ShellGadget sgd_Gadget;
    struct IntuiText   sgd_Text;
    char               sgd_Label[8];
};

/* Drop zones of a drag, by strip position - 1 */
struct StripDrag {
    struct WinBox sd_Frame;
    struct WinBox sd_Zones[4];    /* top, left, right, bottom edge */
    WORD          sd_MouseX, sd_MouseY;
    WORD          sd_Zone;        /* 0 floating, else the position */
};

/* pnl_UserData of the strip's panel: the icon layout first (the layout helpers read it there). */
struct StripIconData {
    struct IconData  sid_Layout;
    struct StripDrag sid_Drag;
    WORD             sid_Capacity;   /* slots allocated after the record */
};

/* The window's strip fields (in CTAppData) */
struct StripState {
    ULONG              ss_Shown;      /* id of the strip shown */
    struct StripGadget ss_Gadget;
    struct ButtonPanel *ss_Panel;
    struct Hook        ss_LayoutHook;
    char               ss_Title[168];  /* the help title of a button's text */
};

void bst_InitHook(struct Hook *hook, HOOKFUNC function, APTR data);
UWORD bst_CreateStrip(struct WinContext *wc, struct CTAppData *ad, struct AppShared *shared);
struct StripGadget *bst_InitStripGadget(struct WinContext *wc, struct AppShared *shared, struct StripGadget *g);
void bst_FreeStrip(struct WinContext *wc, struct CTAppData *ad);
void bst_ShowStrip(struct WinContext *wc, struct CTAppData *ad, LONG number);
struct ButtonStrip *bst_NextStrip(struct CTAppData *ad, ULONG id);
void bst_LayoutStrip(struct WinContext *wc, struct CTAppData *ad);
void bst_DrawStripBox(struct WinContext *wc, struct CTAppData *ad);
void bst_HandleStripEvent(struct WinContext *wc, struct ButtonPanel *panel, struct IntuiMessage *im);
void bst_DrawDragFrame(struct WinContext *wc, const struct WinBox *frame);
void bst_InitIcons(struct WinContext *wc, struct ButtonPanel *panel);
IPTR bst_StripPanelHook(struct Hook *hook, APTR panel, APTR message);
IPTR bst_IconLayoutHook(struct Hook *hook, APTR panel, APTR message);
LONG bst_StripGadgetHook(struct ShellGadget *gadget, struct IntuiMessage *im);

PLAT_EXTERN_C_END

#endif
