/* The View menu's options: the palettes, the page guides, the tool bar and the button strip; laying the window
 * out again after a change; the magnification dialog. */
#ifndef SB_APP_VIEWOPTS_H
#define SB_APP_VIEWOPTS_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct CommandMsg;
struct RequesterObject;
struct RequesterLayout;
struct ItemHookMsg;

void vopt_ViewCommand(struct WinContext *window, struct CTAppData *ad, ULONG command);   /* 252-257 */
void vopt_SetPaletteOpen(struct WinContext *window, WORD palette, WORD open);
void vopt_DisplayToggle(struct WinContext *window, struct CTAppData *ad, ULONG command); /* 258-262 */
void vopt_ViewMode(struct WinContext *window, struct CommandMsg *msg);                   /* 263-265 */
void vopt_ViewMode2(struct WinContext *window, struct CommandMsg *msg);                  /* 243-251, 60 */
/* Lays the window out afresh from its display settings: what the old layout put on the window comes off, what
 * the new one shows goes on, each group once; the text edits follow a changed edit area. */
void vopt_RelayoutWindow(struct WinContext *window, WORD redraw, WORD markModified);

/* The Zoom dialog (command 293): the requester's result, -1 cancelled (the zoom as it was); OK queues 294
 * with the level chosen. */
LONG mag_Dialog(struct WinContext *window);
UWORD mag_InitHook(struct WinContext *requester, struct RequesterLayout *layout, APTR screen);
LONG mag_ItemHook(struct WinContext *requester, struct ItemHookMsg *msg);
void mag_ReadSlider(struct WinContext *requester);
void mag_ShowPercent(struct WinContext *requester, LONG level);
void mag_SliderMoved(struct RequesterObject *slider, LONG level);

PLAT_EXTERN_C_END

#endif
