// Stand-ins for the tool-window palettes: nothing to bring up to date, no server port to send to.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct AppShared;
struct MsgPort;
/* brings the tool windows up to date for the window; bits 0-2: tool windows 201-203 open (0: none) */
ULONG tw_SyncToolWindows(struct WinContext *window);
/* the running tool-window process's IPC port (twh_ipcPort of the server record), NULL while none runs */
struct MsgPort *tw_ServerPort(struct AppShared *shared);
/* the tool-window process's messages: none is made (the teardown's drop-owner request is skipped), none sent */
/* the tool-window process's request record: its first word is the command */
struct ToolWinMsg {
    ULONG twm_Command;
};
#define TOOLCMD_DROPOWNER 6
void tw_OpenToolWindows(struct WinContext *window);
struct ToolWinMsg *tw_AllocMsg(struct WinContext *window);                                /* NULL */
LONG tw_DoMsg(struct WinContext *window, struct ToolWinMsg *message);
void tw_FreeMsg(struct WinContext *window, struct ToolWinMsg *message);
void tw_SendToolCmd(struct WinContext *window, LONG tool, LONG command, LONG arg);
PLAT_EXTERN_C_END
