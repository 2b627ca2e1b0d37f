// The object steps of the undo context. A step keeps one node per object that was selected when it was taken,
// each with the object's state; undo and redo are the same exchange of those states with the objects. A deleted
// object stays in its list (page code 0xFFFFFFFF) while a step may bring it back, and is disposed when the
// step is given up.
#include "objects/objundo.h"

#include "app/window.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/drag.h"
#include "objects/pointer.h"
#include "objects/select.h"
#include "objects/settings.h"
#include "text/undo.h"

#include "plat/exec.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

IPTR send(APTR object, APTR message) { return DoShellMethodA(object, message); }

IPTR sendPlain(struct DocObject *o, ULONG method) {
    struct ShellMsg m = {method};
    return send(o, &m);
}

// The state methods share this message. For DOBM_NEWSTATE the state goes in as null and the answer
// is the new state.
IPTR sendState(struct DocObject *o, ULONG method, ULONG mode, struct ObjectState *state) {
    struct dobState m = {method, mode, state};
    return send(o, &m);
}

// Needs a non-null ad; its callers run only after gundo_ObjectAction has found a render context
// through it.
struct ObjectHolder *holderOf(struct CTAppData *ad) { return static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder); }

// The successor is read before f runs, so f may unlink and free the node it is given, as
// gundo_ForgetObject does.
template <typename F> void eachNode(struct ObjectUndoStep *step, F f) {
    for (struct MinNode *n = step->ous_Nodes.mlh_Head; n->mln_Succ;) {
        struct MinNode *next = n->mln_Succ;
        f(reinterpret_cast<struct ObjectUndoNode *>(n));
        n = next;
    }
}

// The node comes cleared, or null when there is no memory. It must go back through freeNode with
// the same render context.
struct ObjectUndoNode *newNode(struct RenderContext *rc) {
    return static_cast<struct ObjectUndoNode *>(rc_Alloc(rc, sizeof(struct ObjectUndoNode), RCMEM_CLEAR));
}
void freeNode(struct RenderContext *rc, struct ObjectUndoNode *node) { rc_Free(rc, node, sizeof *node); }

// Without an argument the mode is 0.
ULONG modeOf(const struct UndoMsg *msg) {
    ULONG mode = 0;
    if (msg->um_Arg) std::memcpy(&mode, msg->um_Arg, sizeof mode);   // the value, or a zero data word
    return mode;
}

// The selected objects of the current list, in list order, each with its state; an object whose node or state
// cannot be had is left out.
IPTR store(struct CTAppData *ad, struct ObjectUndoStep *step, ULONG mode) {
    struct RenderContext *rc = ad->ad_Render;
    // Must come before ous_Mode changes: the old states are disposed under the mode they were made
    // with. Deleted objects held by the old contents are disposed here too.
    gundo_FreeStates(rc, step);
    step->ous_Mode = mode;
    struct ObjectHolder *holder = holderOf(ad);
    struct MinList *list = holder ? holder->doh_currentlist : nullptr;
    // Without a current list the step is valid but empty.
    if (!list) return 1;
    for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *o = reinterpret_cast<struct DocObject *>(n);
        if (!(o->do_Flags & DOBF_SELECTED)) continue;
        struct ObjectUndoNode *node = newNode(rc);
        if (!node) continue;
        node->oun_Object = o;
        node->oun_State = reinterpret_cast<struct ObjectState *>(sendState(o, DOBM_NEWSTATE, mode, nullptr));
        // A node without a state is never linked, so exchange can hand oun_State on without
        // testing it.
        if (!node->oun_State) {
            freeNode(rc, node);
            continue;
        }
        AddTail(reinterpret_cast<struct List *>(&step->ous_Nodes), reinterpret_cast<struct Node *>(node));
    }
    // Marks are cleared only after the states have been taken, and on all selected objects,
    // including those that got no node.
    for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *o = reinterpret_cast<struct DocObject *>(n);
        if (o->do_Flags & DOBF_SELECTED) sendPlain(o, STORYM_CLEARMARKS);
    }
    return 1;
}

// Works in passes over the nodes: first every state is put back, then the objects are invalidated,
// and only then is text reflowed, so no reflow runs while some objects still have their old state.
IPTR exchange(struct CTAppData *ad, struct ObjectUndoStep *step) {
    struct RenderContext *rc = ad->ad_Render;
    auto *drag = static_cast<struct DragState *>(rc->rc_DragState);
    struct ObjectHolder *holder = holderOf(ad);
    drag->ds_Flags = 0;
    eachNode(step, [&](struct ObjectUndoNode *node) {
        struct DocObject *o = node->oun_Object;
        // Has to be read before the restore, which can delete an object or bring it back. Undoing
        // a deletion finds alive false here and the object present afterwards, so only its new
        // rectangle is damaged and it is selected again.
        const bool alive = !dob_IsDeleted(o);
        if (alive) ptr_AddDamage(drag, &o->do_Rect);
        sendState(o, DOBM_RESTORESTATE, step->ous_Mode, node->oun_State);
        // The object stays in its list although deleted, so the active pointer and the selected
        // bit must go, or later commands would still act on it.
        if (dob_IsDeleted(o)) {
            if (holder && holder->doh_ActiveObject == o) holder->doh_ActiveObject = nullptr;
            o->do_Flags &= ~DOBF_SELECTED;
        } else {
            ptr_AddDamage(drag, &o->do_Rect);
            if (!alive) gob_app_SelectObject(ad, o, 1);
        }
    });
    bool reflow = false;
    eachNode(step, [&](struct ObjectUndoNode *node) {
        sendPlain(node->oun_Object, STORYM_CLEARMARKS);
        // A non-zero answer asks for a reflow. One such answer makes the next pass reflow every
        // object of the step.
        if (sendPlain(node->oun_Object, STORYM_INVALIDATE)) reflow = true;
    });
    if (reflow) eachNode(step, [&](struct ObjectUndoNode *node) { sendPlain(node->oun_Object, STORYM_REFLOWALL); });
    if (drag->ds_Flags & DSF_DAMAGE) {
        const struct Rect32 &d = drag->ds_Damage;
        rc_RedrawBand(rc, d.y, d.y + d.h, 1, d.x);
    }
    return 1;
}

} // namespace

// Call this before touching the objects, while they are still selected: the step records the
// selection as it then is. A result of 0 means refused, and the callers then leave the objects
// alone.
LONG gundo_BeginObjectChange(struct CTAppData *ad) {
    return und_Begin(ad, UA_GRAPHIC, gundo_ObjectAction, GUNDO_CHANGE, nullptr);
}
LONG gundo_BeginObjectStep(struct CTAppData *ad) {
    return und_Begin(ad, UA_GRAPHIC, gundo_ObjectAction, GUNDO_CREATED, nullptr);
}
LONG gundo_BeginObjectDelete(struct CTAppData *ad) {
    return und_Begin(ad, UA_GRAPHIC, gundo_ObjectAction, GUNDO_DELETED, nullptr);
}

// Serves the whole life of a step. The step hangs on h_Data, which is null until UM_CREATE and
// again after UM_FREE; the other messages answer 0 when there is none.
IPTR gundo_ObjectAction(struct Hook *hook, APTR, APTR message) {
    auto *owner = reinterpret_cast<struct UndoStepHook *>(hook);
    auto *msg = static_cast<const struct UndoMsg *>(message);
    struct CTAppData *ad = owner->ush_AppData;
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    auto *step = static_cast<struct ObjectUndoStep *>(hook->h_Data);
    // Nodes and steps are allocated from the render context, so without one every message is
    // declined.
    if (!rc) return 0;
    switch (msg->um_Id) {
    case UM_CREATE:
        step = static_cast<struct ObjectUndoStep *>(rc_Alloc(rc, sizeof(struct ObjectUndoStep), RCMEM_CLEAR));
        if (!step) return 0;
        // The list header must be set up before store runs, because store begins by walking and
        // emptying this list.
        NewList(reinterpret_cast<struct List *>(&step->ous_Nodes));
        hook->h_Data = step;
        return store(ad, step, modeOf(msg));
    case UM_STORE: return step ? store(ad, step, modeOf(msg)) : 0;
    case UM_END:
        if (!step) return 0;
        eachNode(step, [&](struct ObjectUndoNode *node) {
            // The states are checked against the objects under the mode they were made with, once
            // the change is over.
            sendState(node->oun_Object, DOBM_CHECKSTATE, step->ous_Mode, node->oun_State);
            sendPlain(node->oun_Object, STORYM_CLEARMARKS);
        });
        return 1;
    case UM_UNDO:
    case UM_REDO: return step ? exchange(ad, step) : 0;
    case UM_FREE:
        if (!step) return 0;
        // The nodes hang in the step, so they and their states go before the step's own memory.
        gundo_FreeStates(rc, step);
        rc_Free(rc, step, sizeof *step);
        // Cleared so that a later message finds no step instead of freed memory.
        hook->h_Data = nullptr;
        return 1;
    default: return 0;
    }
}

// Empties the step but keeps it usable, so store can fill it again. Objects get their messages in
// the first two passes; only the last one disposes the deleted ones, so no message goes to an
// object already gone.
void gundo_FreeStates(struct RenderContext *rc, struct ObjectUndoStep *step) {
    eachNode(step, [&](struct ObjectUndoNode *node) {
        if (node->oun_State) sendState(node->oun_Object, DOBM_DISPOSESTATE, step->ous_Mode, node->oun_State);
        node->oun_State = nullptr;
    });
    eachNode(step, [&](struct ObjectUndoNode *node) { sendPlain(node->oun_Object, STORYM_CLEARMARKS); });
    while (struct Node *n = RemTail(reinterpret_cast<struct List *>(&step->ous_Nodes))) {
        auto *node = reinterpret_cast<struct ObjectUndoNode *>(n);
        struct DocObject *o = node->oun_Object;
        // Live objects belong to their list and are left there. A deleted one was kept only for
        // this step, so it is unlinked and disposed with its node.
        if (dob_IsDeleted(o)) {
            sendPlain(o, DOBM_REMOVE);
            sendPlain(o, OM_DISPOSE);
        }
        freeNode(rc, node);
    }
}

// Takes an object out of the pending object step, so that a later undo or release of the step
// sends nothing to it. The object itself is neither unlinked nor disposed.
void gundo_ForgetObject(struct CTAppData *ad, struct DocObject *object) {
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    if (!rc || !object) return;
    struct UndoCtx *u = &ad->ad_Undo;
    // Only when this action owns the context does h_Data point to an ObjectUndoStep; with another
    // kind of step the cast below would read foreign data.
    if (u->uc_Action != UA_GRAPHIC || u->uc_Hook.ush_Hook.h_SubEntry != reinterpret_cast<HOOKFUNC>(gundo_ObjectAction))
        return;
    auto *step = static_cast<struct ObjectUndoStep *>(u->uc_Hook.ush_Hook.h_Data);
    if (!step) return;
    bool removed = false;
    eachNode(step, [&](struct ObjectUndoNode *node) {
        if (node->oun_Object != object) return;
        removed = true;
        if (node->oun_State) sendState(object, DOBM_DISPOSESTATE, step->ous_Mode, node->oun_State);
        Remove(reinterpret_cast<struct Node *>(node));
        freeNode(rc, node);
    });
    // A head node without a successor is the list's end marker, so the list is empty. The undo
    // context is flushed only if this call took out the last node; a step that was empty already
    // is left as it is.
    if (removed && !step->ous_Nodes.mlh_Head->mln_Succ) und_Flush(ad);
}
