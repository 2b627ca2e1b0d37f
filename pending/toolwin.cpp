/*
 * Logs the server calls and manages a zeroed record that holds just the screen.
 */
#include "pending/toolwin.h"
#include "pending/report.h"

void tw_StartServer(struct ShellApp *app) { pnd_Report("tw_StartServer", 0, IPTR(app)); }
struct ToolWinServer *tw_AllocServer(struct ShellApp *app, struct Screen *screen) {
    pnd_Report("tw_AllocServer", 0, IPTR(app), IPTR(screen));
    auto *s = static_cast<struct ToolWinServer *>(AllocVec(sizeof(struct ToolWinServer), MEMF_PUBLIC | MEMF_CLEAR));
    // A failed allocation returns null to the caller.
    if (s) s->tws_Screen = screen;
    return s;
}
void tw_FreeServer(struct ToolWinServer *server) {
    pnd_Report("tw_FreeServer", 0, IPTR(server));
    // Pairs with AllocVec above; the screen is not closed.
    FreeVec(server);
}
