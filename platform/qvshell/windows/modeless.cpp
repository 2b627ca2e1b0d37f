// Modeless requesters: slots, and the requester windows their parent's loop serves (they share its port).
#include "windows/window.h"
#include "toolkit/internal.h"


#include <algorithm>
#include <cstring>

namespace {

bool alive(struct QvShellBase *base, struct WinContext *wc) {
    qvs::State &st = qvs::state(base);
    std::lock_guard<std::mutex> lk(st.modelessLock);
    return st.modeless.count(wc) != 0;
}

// Takes the requester off its parent and closes it.
void closeNow(struct WinContext *child) {
    qvs::WinPrivate *pv = qvs::priv(child);
    struct QvShellBase *base = pv->base;
    if (pv->slot && pv->slot->ms_Requester == child) pv->slot->ms_Requester = pv->slot->ms_Parent = nullptr;
    pv->slot = nullptr;
    if (pv->parent) {
        auto &kids = qvs::priv(pv->parent)->children;
        kids.erase(std::remove(kids.begin(), kids.end(), child), kids.end());
        pv->parent = nullptr;
    }
    {
        qvs::State &st = qvs::state(base);
        std::lock_guard<std::mutex> lk(st.modelessLock);
        st.modeless.erase(child);
    }
    qvs_CloseAppWindow(child, base);   // intuition takes its messages off the shared port
}

} // namespace

namespace qvs {

void CloseModeless(struct WinContext *child) {
    WinPrivate *pv = priv(child);
    if (pv->slot && pv->slot->ms_Requester == child) pv->slot->ms_Requester = pv->slot->ms_Parent = nullptr;
    pv->slot = nullptr;   // the slot is empty at once; the window goes after the message in hand
    if (pv->dispatching) pv->closePending = true;
    else closeNow(child);
}

void FinishDispatch(struct WinContext *child) {
    WinPrivate *pv = priv(child);
    if (--pv->dispatching == 0 && (pv->closePending || Ending(child))) closeNow(child);
}

void CloseChildren(struct WinContext *parent) {
    auto &kids = priv(parent)->children;
    while (!kids.empty()) closeNow(kids.back());
}

} // namespace qvs

extern "C" void qvs_InitModelessSlot(struct ModelessSlot *slot, struct QvShellBase *) {
    if (slot) std::memset(slot, 0, sizeof *slot);
}

// The slot's requester on the parent's screen, served by the parent's loop. A slot that holds one already
// brings it to the front and answers it.
extern "C" struct WinContext *qvs_OpenModelessRequester(struct WinContext *parent, struct ModelessSlot *slot,
                                                        const struct RequesterDesc *desc, struct QvShellBase *base) {
    if (!parent || !slot || !desc || !parent->wc_Window || !parent->wc_Window->UserPort) return nullptr;
    if (struct WinContext *held = slot->ms_Requester; held && alive(base, held)) {
        WindowToFront(held->wc_Window);
        ActivateWindow(held->wc_Window);
        return held;
    }
    if (desc->rd_DataSize > 0xFFFFFFFFull) return nullptr;
    struct WinContext *wc = qvs::gui::OpenModeless(parent, desc, base);
    if (!wc) return nullptr;
    qvs::WinPrivate *pv = qvs::priv(wc);
    try {
        qvs::priv(parent)->children.push_back(wc);
        qvs::State &st = qvs::state(base);
        std::lock_guard<std::mutex> lk(st.modelessLock);
        st.modeless.insert(wc);
    } catch (...) {
        auto &kids = qvs::priv(parent)->children;
        kids.erase(std::remove(kids.begin(), kids.end(), wc), kids.end());
        qvs_CloseAppWindow(wc, base);
        return nullptr;
    }
    pv->parent = parent;
    pv->slot = slot;
    slot->ms_Requester = wc;
    slot->ms_Parent = parent;
    if (qvs::gui::Req *r = qvs::gui::ReqOf(wc)) qvs::gui::RunAnswer(*r);   // its scripted answer, until `stay`
    if (qvs::gui::Req *r = qvs::gui::ReqOf(wc); r && qvs::gui::Ended(*r)) {
        qvs::CloseModeless(wc);
        return nullptr;
    }
    return wc;
}

// Closes the requester the slot holds and empties the slot; an empty slot (or one holding anything but a
// requester of ours) is left alone.
extern "C" void qvs_CloseModelessRequester(struct ModelessSlot *slot, struct QvShellBase *base) {
    if (!slot || !slot->ms_Requester) return;
    if (!alive(base, slot->ms_Requester)) {
        rt_Debug("qvshell: CloseModelessRequester: the slot holds no open requester (left alone)\n");
        return;
    }
    qvs::CloseModeless(slot->ms_Requester);
}
