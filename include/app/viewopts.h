/* The View menu's options: the palettes, the page guides, the tool bar and the button strip. */
#ifndef SB_APP_VIEWOPTS_H
#define SB_APP_VIEWOPTS_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct CommandMsg;

void vopt_ViewCommand(struct WinContext *window, struct CTAppData *ad, ULONG command);   /* 252-257 */
void vopt_SetPaletteOpen(struct WinContext *window, WORD palette, WORD open);
void vopt_DisplayToggle(struct WinContext *window, struct CTAppData *ad, ULONG command); /* 258-262 */
void vopt_ViewMode(struct WinContext *window, struct CommandMsg *msg);                   /* 263-265 */
void vopt_ViewMode2(struct WinContext *window, struct CommandMsg *msg);                  /* 243-251, 60 */

PLAT_EXTERN_C_END

#endif
