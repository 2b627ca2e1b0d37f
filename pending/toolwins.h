// Stand-ins for the tool-window palettes: nothing to bring up to date, no server port to send to.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct AppShared;
struct MsgPort;
/* brings the tool windows up to date for the window; bits 0-2: tool windows 201-203 open (0: none) */
ULONG tw_SyncToolWindows(struct WinContext *window);
void tw_OpenToolWindows(struct WinContext *window);
void tw_SendToolCmd(struct WinContext *window, LONG tool, LONG command, LONG arg);
PLAT_EXTERN_C_END
