// Stand-ins for the tool-window process: no server runs; its record is an empty one.
#pragma once
#include "plat/qvshell.h"
PLAT_EXTERN_C_BEGIN
struct Screen;
struct ToolWinServer {
    struct Screen *tws_Screen;
};
void tw_StartServer(struct ShellApp *app);                                               /* nothing */
struct ToolWinServer *tw_AllocServer(struct ShellApp *app, struct Screen *screen);     /* an empty record */
void tw_FreeServer(struct ToolWinServer *server);
PLAT_EXTERN_C_END
