// Modeless requesters: slots, and the requester windows their parent's loop serves (they share its port).
#include "app/window.h"

#include "plat/graphics.h"

#include <algorithm>
#include <cstring>

namespace {

// The requester engine lays a requester out from its objects; until it exists the window gets this inner
// size.
constexpr WORD kPlainWidth = 320, kPlainHeight = 120;

// Opens the window, the context and the data block; the GUI record as the description lays it out.
struct WinContext *openRequester(struct WinContext *parent, const struct RequesterDesc *desc, struct QvShellBase *base) {
    struct Window *pw = parent->wc_Window;
    CONST_STRPTR title = desc->rd_StringTable && desc->rd_Section
                             ? qvs_GetTableString(desc->rd_StringTable, desc->rd_Section, desc->rd_TitleIndex, base)
                             : nullptr;
    struct AppWindowDesc d;
    std::memset(&d, 0, sizeof d);
    d.awd_Screen = pw->WScreen;
    d.awd_ScreenType = CUSTOMSCREEN;   // the parent's screen as it is, public or not
    d.awd_App = parent->wc_App;
    d.awd_Strings = desc->rd_StringTable;
    d.awd_Section = desc->rd_Section;
    d.awd_EventHook.h_Entry = desc->rd_EventEntry;
    d.awd_EventHook.h_SubEntry = desc->rd_EventSubEntry;   // its data word is the limits hook: none
    d.awd_DataSize = ULONG(desc->rd_DataSize);
    const WORD width = WORD(kPlainWidth + pw->BorderLeft + pw->BorderRight);
    const WORD height = WORD(kPlainHeight + pw->BorderTop + pw->BorderBottom);
    d.awd_Left = WORD(pw->LeftEdge + (pw->Width - width) / 2);   // centred on the parent, kept on the screen
    d.awd_Top = WORD(pw->TopEdge + (pw->Height - height) / 2);
    d.awd_Width = width;
    d.awd_Height = height;
    d.awd_MaxWidth = d.awd_MaxHeight = -1;
    d.awd_Flags[AWDF_DRAGBAR] = d.awd_Flags[AWDF_DEPTHGADGET] = d.awd_Flags[AWDF_CLOSEGADGET] = 1;
    d.awd_Flags[AWDF_ACTIVATE] = 1;
    qvs::OpenOptions opt;
    opt.ownTitle = true;
    opt.title = title;
    opt.sharedPort = pw->UserPort;
    struct WinContext *wc = qvs::OpenContext(&d, 2, opt, base);
    if (!wc) return nullptr;
    struct GuiRecord *g = &wc->wc_GUI;
    g->gui_Section = desc->rd_Section;
    g->gui_TitleIndex = desc->rd_TitleIndex;
    g->gui_StringTable = desc->rd_StringTable;
    g->gui_Parent = parent;
    g->gui_IsRequester = 1;
    g->gui_LimitsHook = desc->rd_LimitsHook;
    // 72 is the init hook in a description and the string check in a record: no init ran, so none is set.
    // 80 is the button hook in a record; the description's layout hook stays with the engine.
    g->gui_EndHook = desc->rd_EndHook;
    g->gui_RefreshHook = desc->rd_RefreshHook;
    rt_Debug("qvshell: OpenModelessRequester: \"%s\" opened without objects; templates, objects and layout are "
             "the requester engine's (not built)\n", title ? title : "");
    return wc;
}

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
    struct WinContext *wc = openRequester(parent, desc, base);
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
