// Window handler lists: modules that need a window's input for a while put a handler in its list; the event
// hook offers every event to the list before the window's own handling.
#include "app/handlers.h"
#include "app/shared.h"
#include "app/window.h"

#include "graphics/geo.h"
#include "graphics/render.h"
#include "graphics/render.h"
#include "gui/toolwin.h"
#include "plat/keymap.h"
#include "plat/stubs/qvshell.h"

namespace {

struct MemPool *poolOf(struct WinContext *wc) { return &wc->wc_GUI.gui_Pool; }

LONG notify(struct WinHandlerList *list, bool all, LONG kind) {
    struct WinHandlerMsg msg = {nullptr, nullptr, list, 0, 0, 0, 0};
    LONG result = 0;
    struct Node *n = list->hl_List.lh_Head;
    while (struct Node *next = n->ln_Succ) {   // the successor first: a handler may free itself
        auto *h = reinterpret_cast<struct WinHandler *>(n);
        if (all || h->wh_Node.ln_Pri == kind) result = h->wh_Func ? h->wh_Func(h, &msg) : 0;
        n = next;
    }
    return result;
}

// tool windows 201, 202, 203 keep their open flag in these placements
constexpr int kToolWinPlaces = 3;
constexpr UWORD kToolQualifiers = IEQUALIFIER_CONTROL | IEQUALIFIER_LCOMMAND | IEQUALIFIER_RCOMMAND;

} // namespace

struct WinHandlerList *hl_NewList(struct WinContext *wc) {
    auto *list = static_cast<struct WinHandlerList *>(AllocPoolMem(poolOf(wc), sizeof(struct WinHandlerList)));
    if (!list) return nullptr;
    list->hl_Window = wc;
    InitList(&list->hl_List);
    return list;
}

void hl_FreeList(struct WinContext *wc, struct WinHandlerList *list) {
    if (!list) return;
    notify(list, true, 0);   // each handler removes and frees itself
    FreePoolMem(poolOf(wc), list);
}

struct WinHandler *hl_AllocHandler(struct WinContext *wc) {
    return static_cast<struct WinHandler *>(AllocPoolMem(poolOf(wc), sizeof(struct WinHandler)));
}

void hl_FreeHandler(struct WinContext *wc, struct WinHandler *handler) { FreePoolMem(poolOf(wc), handler); }

LONG hl_AddHandler(struct WinHandlerList *list, struct WinHandler *handler) {
    if (handler->wh_Node.ln_Pri == HANDLER_PRI_HEAD) {
        AddHead(&list->hl_List, &handler->wh_Node);
    } else {
        // one up for Enqueue, so the new handler comes before those of its own priority
        handler->wh_Node.ln_Pri = BYTE(handler->wh_Node.ln_Pri + 1);
        Enqueue(&list->hl_List, &handler->wh_Node);
        handler->wh_Node.ln_Pri = BYTE(handler->wh_Node.ln_Pri - 1);
    }
    list->hl_Total1 += handler->wh_Size1;
    list->hl_Total2 += handler->wh_Size2;
    return 0;
}

LONG hl_RemHandler(struct WinHandlerList *list, struct WinHandler *handler) {
    Remove(&handler->wh_Node);
    list->hl_Total1 -= handler->wh_Size1;
    list->hl_Total2 -= handler->wh_Size2;
    return 0;
}

void hl_NotifyKind(struct WinHandlerList *list, LONG kind) {
    if (list) notify(list, false, kind);
}

LONG hl_DispatchEvent(struct WinContext *wc, struct WinEvent *event, LONG *result) {
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    if (!ad || !ad->ad_Handlers) return 0;
    struct WinHandlerList *list = ad->ad_Handlers;
    struct WinHandlerMsg msg = {event, result, list, 0, 0, 0, 0};
    if (event && event->we_Type == WEV_IDCMP && event->we_Message) {
        auto *im = static_cast<struct IntuiMessage *>(event->we_Message);
        struct RenderContext *rc = ad->ad_Render;
        msg.wm_DevX = rc_WindowToDeviceX(rc, im->MouseX);
        msg.wm_DevY = rc_WindowToDeviceY(rc, im->MouseY);
        if (rc && rc->rc_XRes > 0 && rc->rc_YRes > 0) {
            msg.wm_DocX = geo_MulDivRound(msg.wm_DevX, 720, rc->rc_XRes);
            msg.wm_DocY = geo_MulDivRound(msg.wm_DevY, 720, rc->rc_YRes);
        }
    }
    LONG last = 0;
    struct Node *n = list->hl_List.lh_Head;
    while (struct Node *next = n->ln_Succ) {
        auto *h = reinterpret_cast<struct WinHandler *>(n);
        last = h->wh_Func ? h->wh_Func(h, &msg) : 0;
        if (last == -1) break;
        n = next;
    }
    return last;
}

LONG tw_handlewmsg(struct WinHandler *handler, struct WinHandlerMsg *msg) {
    struct WinContext *wc = msg->wm_List->hl_Window;
    if (!msg->wm_Event) {
        hl_RemHandler(msg->wm_List, handler);
        hl_FreeHandler(wc, handler);
        return 0;
    }
    if (msg->wm_Event->we_Type != WEV_IDCMP || !msg->wm_Event->we_Message) return 0;
    auto *im = static_cast<struct IntuiMessage *>(msg->wm_Event->we_Message);
    struct ShellApp *app = wc->wc_App;
    auto *shared = app ? static_cast<struct AppShared *>(app->sa_Shared) : nullptr;
    if (im->Class == IDCMP_RAWKEY && (im->Qualifier & kToolQualifiers) == kToolQualifiers) {
        LockShellApp(app);
        if (struct MsgPort *port = shared ? tw_ServerPort(shared) : nullptr)
            SendIPCMsg(&app->sa_LaunchBlock, wc->wc_IPCPort, port, IPCCMD_TOOLWIN_BUTTONHIT, im->Qualifier,
                       UQUAD(IPTR(wc)), im->Code, 0);
        UnlockShellApp(app);
        if (msg->wm_Result) *msg->wm_Result = -2;
        return -1;
    }
    if (im->Class == IDCMP_ACTIVEWINDOW) {
        const ULONG mask = tw_SyncToolWindows(wc);
        if (shared) {
            LockShellApp(app);
            for (int i = 0; i < kToolWinPlaces; ++i) {
                const UBYTE flags = shared->as_Prefs.as_PalettePrefs.pal_Place[i].pl_Flags;
                shared->as_Prefs.as_PalettePrefs.pal_Place[i].pl_Flags =
                    UBYTE((mask >> i) & 1 ? flags | 0x1 : flags & ~0x1);
            }
            UnlockShellApp(app);
        }
    }
    return 0;
}

LONG add_ToolWinActHandler(struct WinHandlerList *list) {
    struct WinHandler *h = hl_AllocHandler(list->hl_Window);
    if (!h) return 0;
    h->wh_Node.ln_Pri = HANDLER_PRI_TOOLWIN;
    h->wh_Func = tw_handlewmsg;
    hl_AddHandler(list, h);
    return 1;
}
