// The undo context: one step per document window, its action hook, its state and the Undo item's label.
#include "text/undo.h"
#include "app/window.h"

#include "gui/msgreq.h"
#include "app/menus.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

namespace {

// Indexed by action id and kept parallel to kRedo, so a new action needs an entry at the same
// index in both. Entry 0 also serves any id out of range.
const char *const kUndo[UA_COUNT] = {
    "Can't Undo", "Undo Justify", "Undo Spacing", "Undo Hyphenation", "Undo Size", "Undo Graphic", "Undo Width",
    "Undo Leading", "Undo Style", "Undo Position", "Undo Case", "Undo Color", "Undo Oblique", "Undo Font",
    "Undo Style", "Undo Typing", "Undo Clear", "Undo Cut", "Undo Paste", "Undo Formatting", "Undo Indent",
    "Undo Typing", "Undo Editing",
};
const char *const kRedo[UA_COUNT] = {
    "Undo Undo", "Redo Justify", "Redo Spacing", "Redo Hyphenation", "Redo Size", "Redo Graphic", "Redo Width",
    "Redo Leading", "Redo Style", "Redo Position", "Redo Case", "Redo Color", "Redo Oblique", "Redo Font",
    "Redo Style", "Redo Typing", "Redo Clear", "Redo Cut", "Redo Paste", "Redo Formatting", "Redo Indent",
    "Redo Typing", "Redo Editing",
};

// The message lives on the stack, so a callback must not keep its address after returning.
IPTR send(struct UndoCtx *u, IPTR id, APTR arg) {
    struct UndoMsg m = {id, arg};
    return InvokeHook(&u->uc_Hook.ush_Hook, &u->uc_Hook.ush_Hook, &m);   // 0 and no call for an empty entry
}

void label(struct CTAppData *ad, WORD id, CONST_STRPTR text) {
    struct UndoCtx *u = &ad->ad_Undo;
    u->uc_Label = text;
    u->uc_Enabled = id != UA_NONE;
    mnu_RelabelItem(u->uc_Window, ad, text, reinterpret_cast<CONST_STRPTR>("Z"), 278, 1, 0, NOSUB);
    if (u->uc_Window && u->uc_Window->wc_Window) {
        if (id) OnMenu(u->uc_Window->wc_Window, UMENU_NUMBER);
        else OffMenu(u->uc_Window->wc_Window, UMENU_NUMBER);
    }
}

} // namespace

CONST_STRPTR und_UndoText(WORD id) {
    return reinterpret_cast<CONST_STRPTR>(id >= 0 && id < UA_COUNT ? kUndo[id] : kUndo[0]);
}
CONST_STRPTR und_RedoText(WORD id) {
    return reinterpret_cast<CONST_STRPTR>(id >= 0 && id < UA_COUNT ? kRedo[id] : kRedo[0]);
}

// An empty h_Entry means "no step" to the code here. The old h_Data is overwritten, not freed, so
// UM_FREE has to be sent first.
void und_SetStepHook(struct UndoStepHook *hook, HOOKFUNC function, APTR data) {
    hook->ush_Hook.h_Entry = function ? rt_HookEntry : nullptr;
    hook->ush_Hook.h_SubEntry = function;
    hook->ush_Hook.h_Data = data;
}

// Clears the hook without sending UM_FREE, so the context must not hold a step yet. The step
// callbacks reach their text and memory pool through the two back pointers set here.
void und_Init(struct WinContext *wc, struct CTAppData *ad) {
    struct UndoCtx *u = &ad->ad_Undo;
    u->uc_Window = wc;
    u->uc_State = 0;
    u->uc_Action = UA_NONE;
    u->uc_Hook = {};
    u->uc_Hook.ush_AppData = ad;
    u->uc_Hook.ush_Window = wc;
    u->uc_Label = und_UndoText(UA_NONE);
    u->uc_Enabled = FALSE;
}

// UM_FREE goes out while h_Entry and h_Data still lead to the callback and its record. The menu
// item is not touched.
void und_Flush(struct CTAppData *ad) {
    struct UndoCtx *u = &ad->ad_Undo;
    if (u->uc_Hook.ush_Hook.h_Entry) {
        send(u, UM_FREE, nullptr);
        u->uc_Hook.ush_Hook.h_Entry = nullptr;
        u->uc_Hook.ush_Hook.h_SubEntry = nullptr;
        u->uc_Hook.ush_Hook.h_Data = nullptr;
    }
    u->uc_Action = UA_NONE;
}

void und_Free(struct CTAppData *ad, WORD) { und_Flush(ad); }

// Stays true after an undo, because uc_Action is kept for the redo.
LONG und_CanUndo(struct CTAppData *ad) { return ad->ad_Undo.uc_Action > 0; }

// Returns 2 to go on normally, 1 to go on without undo and 0 when the user refuses the action.
LONG und_Begin(struct CTAppData *ad, WORD id, HOOKFUNC hook, LONG value, APTR data) {
    struct UndoCtx *u = &ad->ad_Undo;
    const WORD prevAction = u->uc_Action, prevState = u->uc_State;
    IPTR msg;
    // Repeating the current action offers it to the existing step; the callback decides whether to
    // extend that step or start a fresh one.
    if (id == u->uc_Action && id != UA_NONE) {
        u->uc_State = 1;
        msg = UM_STORE;
    } else {
        if (u->uc_Hook.ush_Hook.h_Entry) send(u, UM_FREE, nullptr);
        und_SetStepHook(&u->uc_Hook, hook, nullptr);
        u->uc_Hook.ush_Action = id;
        u->uc_State = 0;
        msg = UM_CREATE;
        u->uc_Action = id;
    }
    LONG result = 2;
    // The callback gets the address of value, or of data when value is 0. Both are locals, valid
    // during the call only.
    if (!send(u, msg, value ? static_cast<APTR>(&value) : static_cast<APTR>(&data)) && id != UA_NONE) {
        // A half-built step is dropped before the question, so either answer leaves the context
        // without one.
        send(u, UM_FREE, nullptr);
        und_SetStepHook(&u->uc_Hook, nullptr, nullptr);
        // "Yes" (0) goes on without undo, "No" refuses the action
        CONST_STRPTR e = reinterpret_cast<CONST_STRPTR>("E");
        result = rq_EasyRequest(u->uc_Window, 2, 0, 1, 2, const_cast<CONST_STRPTR const *>(UndoStrings), e, e, 2, 0) == 0
                     ? 1
                     : 0;
        id = UA_NONE;
    }
    u->uc_Action = id;
    // A repeated action keeps its label, except after an undo (state 2), when the item still shows
    // the redo text.
    if (id != prevAction || prevState == 2) und_SetUndoMenu(ad, id);
    return result;
}

LONG und_End(struct CTAppData *ad, WORD) {
    struct UndoCtx *u = &ad->ad_Undo;
    if (!u->uc_Hook.ush_Hook.h_Entry) return 1;
    return LONG(send(u, UM_END, nullptr));
}

LONG und_UndoRedo(struct CTAppData *ad) {
    struct UndoCtx *u = &ad->ad_Undo;
    if (u->uc_Window) SetBusyPointer(u->uc_Window->wc_Window);
    // State 2 means undone and 3 redone: 0, 1 and 3 lead to UM_UNDO and 2, and 2 leads to UM_REDO
    // and 3.
    const WORD state = u->uc_State == 2 ? 3 : 2;
    const IPTR ok = u->uc_Hook.ush_Hook.h_Entry ? send(u, state == 3 ? UM_REDO : UM_UNDO, nullptr) : 1;
    // When the callback answers 0 the text was not exchanged, so state and label stay, and the
    // next call tries the same direction again.
    if (ok) {
        u->uc_State = state;
        if (state == 3) und_SetUndoMenu(ad, u->uc_Action);
        else und_SetRedoMenu(ad, u->uc_Action);
    }
    if (u->uc_Window) ClearBusyPointer(u->uc_Window->wc_Window);
    return 1;
}

void und_SetUndoMenu(struct CTAppData *ad, WORD id) { label(ad, id, und_UndoText(id)); }
void und_SetRedoMenu(struct CTAppData *ad, WORD id) { label(ad, id, und_RedoText(id)); }
