#include "pending/toolwin.h"

void tw_StartServer(struct ShellApp *) { rt_Debug("pending: tw_StartServer\n"); }
struct ToolWinServer *tw_AllocServer(struct ShellApp *, struct Screen *screen) {
    rt_Debug("pending: tw_AllocServer\n");
    auto *s = static_cast<struct ToolWinServer *>(AllocVec(sizeof(struct ToolWinServer), MEMF_PUBLIC | MEMF_CLEAR));
    if (s) s->tws_Screen = screen;
    return s;
}
void tw_FreeServer(struct ToolWinServer *server) {
    rt_Debug("pending: tw_FreeServer\n");
    FreeVec(server);
}
