// The tool-window handler: a screen's floating tool windows stay in front of its main windows. The shell
// learns of an activation in the window loop (IDCMP_ACTIVEWINDOW of a main window, a class every window of
// OpenAppWindow has), so main windows need no registration of their own.
#include "windows/window.h"

#include "plat/layers.h"

#include <algorithm>
#include <new>
#include <utility>

struct ToolWindowHandler {
    struct Screen *screen;                 // NULL: whichever screen a tool window is on
    std::vector<struct Window *> tools;    // registration order
    std::vector<struct Window *> mains;    // the document windows registered with it
};

namespace {

// Under toolLock.
bool known(qvs::State &st, struct ToolWindowHandler *h) {
    return std::find(st.toolHandlers.begin(), st.toolHandlers.end(), h) != st.toolHandlers.end();
}

int depthOf(const struct Layer *l) {
    int d = 0;
    for (; l->front; l = l->front) ++d;
    return d;
}

} // namespace

namespace qvs {

// Windows are registered and unregistered under toolLock, and a tool window leaves the handler before it
// closes, so every window in the lists is open while the lock is held. The layers' order is read under the
// screen's layer lock and let go before intuition moves anything (intuition takes its lock first).
void RaiseToolWindows(struct QvShellBase *base, struct Window *main) {
    if (!main || !main->WLayer || !main->WLayer->LayerInfo) return;
    State &st = state(base);
    ObtainSemaphore(&st.toolLock);
    std::vector<struct Window *> tools;
    bool isTool = false;
    for (struct ToolWindowHandler *h : st.toolHandlers) {
        if (std::find(h->tools.begin(), h->tools.end(), main) != h->tools.end()) isTool = true;
        if (h->screen && h->screen != main->WScreen) continue;
        for (struct Window *t : h->tools)
            if (t->WScreen == main->WScreen && t->WLayer && std::find(tools.begin(), tools.end(), t) == tools.end())
                tools.push_back(t);
    }
    if (!isTool && !tools.empty()) {
        struct Layer_Info *li = main->WLayer->LayerInfo;
        std::vector<std::pair<int, struct Window *>> order;   // depth, window
        LockLayerInfo(li);
        const int mainDepth = depthOf(main->WLayer);
        bool behind = false;
        for (struct Window *t : tools) {
            const int d = depthOf(t->WLayer);
            behind = behind || d > mainDepth;
            order.emplace_back(d, t);
        }
        UnlockLayerInfo(li);
        if (behind) {
            // The deepest first, so the tool windows keep their order among themselves.
            std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
            for (auto &[d, t] : order) WindowToFront(t);
        }
    }
    ReleaseSemaphore(&st.toolLock);
}

void FreeToolHandlers(struct QvShellBase *base) {
    State &st = state(base);
    for (struct ToolWindowHandler *h : st.toolHandlers) delete h;
    st.toolHandlers.clear();
}

} // namespace qvs

// A handler for the screen's tool windows (NULL: the tool windows' own screens). Safe under Forbid.
extern "C" struct ToolWindowHandler *qvs_CreateToolWindowHandler(struct Screen *screen, struct QvShellBase *base) {
    auto *h = new (std::nothrow) ToolWindowHandler{screen, {}, {}};
    if (!h) return nullptr;
    qvs::State &st = qvs::state(base);
    ObtainSemaphore(&st.toolLock);
    bool ok = true;
    try {
        st.toolHandlers.push_back(h);
    } catch (...) {
        ok = false;
    }
    ReleaseSemaphore(&st.toolLock);
    if (!ok) {
        delete h;
        return nullptr;
    }
    return h;
}

// Windows still registered are forgotten, not closed (they belong to whoever opened them).
extern "C" void qvs_DeleteToolWindowHandler(struct ToolWindowHandler *handler, struct QvShellBase *base) {
    if (!handler) return;
    qvs::State &st = qvs::state(base);
    ObtainSemaphore(&st.toolLock);
    const bool found = known(st, handler);
    if (found) st.toolHandlers.erase(std::find(st.toolHandlers.begin(), st.toolHandlers.end(), handler));
    ReleaseSemaphore(&st.toolLock);
    if (found) delete handler;
    else rt_Debug("qvshell: DeleteToolWindowHandler: not a handler (left alone)\n");
}

// The window must leave the handler (RemToolWindowFromToolHandler) before it closes. A window registered
// already is not added twice.
extern "C" BOOL qvs_AddToolWindowToToolHandler(struct ToolWindowHandler *handler, struct Window *window,
                                              struct QvShellBase *base) {
    if (!handler || !window) return FALSE;
    qvs::State &st = qvs::state(base);
    ObtainSemaphore(&st.toolLock);
    BOOL ok = FALSE;
    if (known(st, handler)) {
        auto &tools = handler->tools;
        ok = TRUE;
        if (std::find(tools.begin(), tools.end(), window) == tools.end()) {
            try {
                tools.push_back(window);
            } catch (...) {
                ok = FALSE;
            }
        }
    }
    ReleaseSemaphore(&st.toolLock);
    return ok;
}

// TRUE when the window was registered with the handler.
extern "C" BOOL qvs_RemToolWindowFromToolHandler(struct ToolWindowHandler *handler, struct Window *window,
                                                struct QvShellBase *base) {
    if (!handler || !window) return FALSE;
    qvs::State &st = qvs::state(base);
    ObtainSemaphore(&st.toolLock);
    BOOL found = FALSE;
    if (known(st, handler)) {
        auto &tools = handler->tools;
        auto it = std::find(tools.begin(), tools.end(), window);
        if (it != tools.end()) {
            tools.erase(it);
            found = TRUE;
        }
    }
    ReleaseSemaphore(&st.toolLock);
    return found;
}

// Main windows are registered so that the handler knows its document windows; the tool windows come in front of
// a main window through the window loop's activation handling either way.
namespace {
BOOL registerIn(qvs::State &st, struct ToolWindowHandler *handler, struct Window *window, bool add) {
    if (!handler || !window) return FALSE;
    ObtainSemaphore(&st.toolLock);
    BOOL ok = FALSE;
    if (known(st, handler)) {
        auto &mains = handler->mains;
        auto it = std::find(mains.begin(), mains.end(), window);
        if (add) {
            ok = TRUE;
            if (it == mains.end()) {
                try {
                    mains.push_back(window);
                } catch (...) {
                    ok = FALSE;
                }
            }
        } else if (it != mains.end()) {
            mains.erase(it);
            ok = TRUE;
        }
    }
    ReleaseSemaphore(&st.toolLock);
    return ok;
}
} // namespace

extern "C" BOOL qvs_AddMainWindowToToolHandler(struct ToolWindowHandler *handler, struct Window *window,
                                              struct QvShellBase *base) {
    return registerIn(qvs::state(base), handler, window, true);
}

// TRUE when the window was registered with the handler.
extern "C" BOOL qvs_RemMainWindowFromToolHandler(struct ToolWindowHandler *handler, struct Window *window,
                                                struct QvShellBase *base) {
    return registerIn(qvs::state(base), handler, window, false);
}
