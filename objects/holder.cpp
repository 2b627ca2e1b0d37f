// The object holder of a document window: made at the window's set-up, emptied for every new document,
// deleted with the window's data.
#include "objects/holder.h"
#include "objects/group.h"

#include "app/handlers.h"
#include "app/window.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "text/undo.h"

#include "plat/stubs/qvshell.h"

namespace {

struct MemPool *poolOf(struct WinContext *wc) { return &wc->wc_GUI.gui_Pool; }

void dispose(APTR object) {
    struct ShellMsg msg = {OM_DISPOSE};
    DoShellMethodA(object, &msg);
}

// Disposes every object of the top-level list from its tail (views dispose their members); each goes at once,
// so its note of its list is not kept.
void disposeTopList(struct ObjectHolder *h) {
    auto *list = reinterpret_cast<struct List *>(&h->doh_top_object_list);
    while (struct Node *n = RemTail(list)) dispose(n);
}

void disposePending(struct ObjectHolder *h) {
    struct DocObject *pending = h->doh_PendingObject;
    h->doh_PendingObject = nullptr;
    if (pending) dispose(pending);
}

void resetLists(struct ObjectHolder *h) {
    NewList(reinterpret_cast<struct List *>(&h->doh_top_object_list));
    h->doh_currentlist = &h->doh_top_object_list;
    h->doh_ActiveObject = nullptr;
    h->doh_LastID = 0;
    h->doh_ActivePage = 0;
}

} // namespace

struct ObjectHolder *doh_New(struct WinContext *wc) {
    struct MemPool *pool = poolOf(wc);
    auto *h = static_cast<struct ObjectHolder *>(AllocPoolArray(pool, sizeof(struct ObjectHolder), 1));
    if (!h) return nullptr;
    h->doh_Window = wc;
    h->doh_ID_ht = static_cast<struct IdTable *>(AllocPoolArray(pool, sizeof(struct IdTable), 1));
    auto **buckets = static_cast<struct IdNode **>(AllocPoolArray(pool, sizeof(struct IdNode *), DOH_ID_BUCKETS));
    if (h->doh_ID_ht && buckets) h->doh_view_ht = ht_Create(DOH_VIEW_BUCKETS, nullptr, nullptr);
    if (!h->doh_view_ht) {
        FreePoolMem(pool, buckets);
        FreePoolMem(pool, h->doh_ID_ht);
        FreePoolMem(pool, h);
        return nullptr;
    }
    idh_Init(h->doh_ID_ht, buckets, DOH_ID_BUCKETS);
    resetLists(h);
    return h;
}

LONG doh_Init(struct ObjectHolder *h) {
    // A holder that held a document lets go of all of it: activations end first (they name objects), then
    // the pending object and every view go, and with them their ids and table entries.
    if (struct WinContext *wc = h->doh_Window) {
        auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
        // an object step names objects that are about to go
        if (ad && ad->ad_Undo.uc_Action == UA_GRAPHIC) und_Free(ad, 0);
        if (ad) hl_NotifyKind(ad->ad_Handlers, 0);
    }
    disposePending(h);
    h->doh_ActiveObject = nullptr;
    if (h->doh_top_object_list.mlh_Head) disposeTopList(h);
    resetLists(h);
    return 1;
}

BOOL doh_Setup(struct WinHandlerList *list) {
    struct WinContext *wc = list ? list->hl_Window : nullptr;
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    if (!ad) return FALSE;
    struct ObjectHolder *h = doh_New(wc);
    if (!h) return FALSE;
    ad->ad_ObjectHolder = h;
    doh_AddViewGestures(list);   // without memory the window only lacks its gestures
    return TRUE;
}

void doh_Delete(struct WinContext *wc, struct ObjectHolder *h) {
    if (!h) return;
    // activations name objects: they end before the objects go
    if (struct WinContext *owner = wc ? wc : h->doh_Window)
        if (auto *ad = static_cast<struct CTAppData *>(owner->wc_Data); ad && ad->ad_Handlers)
            hl_NotifyKind(ad->ad_Handlers, 0);
    disposePending(h);
    h->doh_ActiveObject = nullptr;
    disposeTopList(h);
    ht_Delete(h->doh_view_ht);
    struct MemPool *pool = poolOf(wc ? wc : h->doh_Window);
    FreePoolMem(pool, h->doh_ID_ht->it_Buckets);
    FreePoolMem(pool, h->doh_ID_ht);
    FreePoolMem(pool, h);
}

void doh_AddId(struct ObjectHolder *h, struct IdNode *node) {
    struct IdTable *t = h->doh_ID_ht;
    idh_Insert(t, node);
    const ULONG buckets = t->it_Mask + 1;
    if (t->it_Count <= buckets || buckets >= DOH_ID_MAXBUCKETS || !h->doh_Window) return;
    struct MemPool *pool = poolOf(h->doh_Window);
    auto **wider = static_cast<struct IdNode **>(AllocPoolArray(pool, sizeof(struct IdNode *), buckets * 2));
    if (wider) FreePoolMem(pool, idh_Rehash(t, wider, buckets * 2));
}

struct WinHandler *doh_NewObjectHandler(struct WinContext *wc) {
    struct MemPool *pool = poolOf(wc);
    struct WinHandler *handler = hl_AllocHandler(wc);
    if (!handler) return nullptr;
    auto *data = static_cast<struct ObjectHandlerData *>(AllocPoolArray(pool, sizeof(struct ObjectHandlerData), 1));
    auto *input = data ? static_cast<struct PointerInputState *>(
                             AllocPoolArray(pool, sizeof(struct PointerInputState), 1))
                       : nullptr;
    if (!input) {
        FreePoolMem(pool, data);
        hl_FreeHandler(wc, handler);
        return nullptr;
    }
    handler->wh_Node.ln_Pri = 0;   // the kind of object activations
    data->ohd_Document = static_cast<struct CTAppData *>(wc->wc_Data);
    data->ohd_Input = input;
    handler->wh_Data = data;
    return handler;
}

void doh_FreeObjectHandler(struct WinContext *wc, struct WinHandler *handler) {
    if (!handler) return;
    struct MemPool *pool = poolOf(wc);
    if (auto *data = static_cast<struct ObjectHandlerData *>(handler->wh_Data)) {
        FreePoolMem(pool, data->ohd_Input);
        FreePoolMem(pool, data);
    }
    hl_FreeHandler(wc, handler);
}

struct DocObject *rc_ObjectById(struct RenderContext *rc, ULONG id) {
    struct CTAppData *ad = rc ? rc->rc_Document : nullptr;
    auto *h = ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
    if (!h || !id) return nullptr;
    struct IdNode *n = idh_Lookup(h->doh_ID_ht, id);
    return n ? DOCOBJECT_OF_IDNODE(n) : nullptr;
}
