// The undo-state protocol. An object's state is one stream, each class's part after its superclass's; the
// root's part is the page code (0xFFFFFFFF for a state taken before the object existed). The state keeps the
// number of bytes written: a walk reads a class's part only when it lies before that end.
#include "../docroot.h"

#include "objects/memberindex.h"

#include "graphics/render.h"

#include "plat/stubs/qvshell.h"

#include <cstring>

// Answers where the next part starts, or null when size bytes would pass the end; the cursor stays
// put. With os_End 20 and the cursor at 16, a part of 4 fits and one of 8 does not. The sum is
// made in 64 bits so that it cannot wrap.
APTR dob_StatePart(struct ObjectState *state, ULONG size) {
    struct DataStream &s = state->os_Stream;
    if (!s.Data || UQUAD(s.DataLength) + size > state->os_End) return nullptr;
    return static_cast<UBYTE *>(s.Data) + s.DataLength;
}

void dob_StateSkip(struct ObjectState *state, ULONG size) { state->os_Stream.DataLength += size; }

namespace dob {
namespace {

constexpr ULONG kRootPart = 4;

IPTR walk(struct DocObject *o, ULONG method, struct dobState *msg) {
    if (!msg->ds_State) return 1;
    // Saving leaves DataLength at the end of the data. Unless it goes back to 0, the first part
    // would already seem to lie past os_End.
    msg->ds_State->os_Stream.DataLength = 0;   // the cursor
    struct dobState m = {method, msg->ds_Mode, msg->ds_State};
    return send(o, &m) ? 1 : 0;
}

} // namespace

IPTR saveState(struct ShellClass *cl, struct DocObject *o, struct dobState *msg) {
    // In this protocol 0 means success, so a superclass that failed ends the save before anything
    // is appended after its part.
    if (IPTR r = super(cl, o, msg)) return r;
    // For a newly created object the deleted page is stored. Exchanging that state deletes the
    // object and leaves its real page in the state, so a second exchange brings it back.
    const ULONG page = msg->ds_Mode == DOBSTATE_CREATED ? DOB_PAGE_DELETED : o->do_Page;
    return AppendDataStream(&msg->ds_State->os_Stream, &page, kRootPart) ? 0 : 1;
}

IPTR skipState(struct ShellClass *cl, struct DocObject *o, struct dobState *msg) {
    const IPTR r = super(cl, o, msg);
    if (!dob_StatePart(msg->ds_State, kRootPart)) return 1;   // this state no longer applies
    dob_StateSkip(msg->ds_State, kRootPart);
    return r;
}

IPTR exchangeState(struct ShellClass *cl, struct DocObject *o, struct dobState *msg) {
    const IPTR r = super(cl, o, msg);
    auto *part = static_cast<UBYTE *>(dob_StatePart(msg->ds_State, kRootPart));
    if (!part) return 1;
    ULONG stored;
    std::memcpy(&stored, part, kRootPart);
    // The current page must go into the state before dob_SetPage replaces it.
    std::memcpy(part, &o->do_Page, kRootPart);
    dob_SetPage(o, stored);
    docobject_FlushCache(o, 4);
    dob_StateSkip(msg->ds_State, kRootPart);
    return r;
}

// The block is copied byte for byte, so a pointer in it is saved as a pointer, without what it
// points to. Saving, skipping and exchanging must all use the same size, or the parts after this
// one are read from the wrong place.
IPTR saveBlock(struct ShellClass *cl, struct DocObject *o, const void *block, ULONG size, struct dobState *msg) {
    if (IPTR r = super(cl, o, msg)) return r;
    return AppendDataStream(&msg->ds_State->os_Stream, const_cast<APTR>(block), size) ? 0 : 1;
}

IPTR skipBlock(struct ShellClass *cl, struct DocObject *o, ULONG size, struct dobState *msg) {
    const IPTR r = super(cl, o, msg);
    // A missing part fails a check, but not a release: a save that broke off leaves a short state
    // which must still be disposed of.
    if (!dob_StatePart(msg->ds_State, size)) return msg->MethodID == DOBM_SKIPSTATE ? 1 : r;
    dob_StateSkip(msg->ds_State, size);
    return r;
}

IPTR exchangeBlock(struct ShellClass *cl, struct DocObject *o, void *block, ULONG size, struct dobState *msg,
                   bool *swapped) {
    *swapped = false;
    const IPTR r = super(cl, o, msg);
    auto *part = static_cast<UBYTE *>(dob_StatePart(msg->ds_State, size));
    if (!part) return 1;
    auto *fields = static_cast<UBYTE *>(block);
    // Swapping in place needs no second buffer, and exchanging the same state again restores the
    // former fields.
    for (ULONG i = 0; i < size; ++i) {
        const UBYTE held = fields[i];
        fields[i] = part[i];
        part[i] = held;
    }
    dob_StateSkip(msg->ds_State, size);
    *swapped = true;
    dob_PlaceChanged();   // what the class keeps (a wrap setting among it) came back from the state
    return r;
}

IPTR freeState(struct ShellClass *cl, struct DocObject *o, struct dobState *msg) {
    const IPTR r = super(cl, o, msg);
    // Even with nothing to free here, the cursor has to pass the root's part so that the
    // subclasses find theirs.
    if (dob_StatePart(msg->ds_State, kRootPart)) dob_StateSkip(msg->ds_State, kRootPart);
    return r;
}

IPTR newState(struct DocObject *o, struct dobState *msg) {
    struct RenderContext *rc = dob_Render(o);
    if (!rc) return 0;
    auto *state = static_cast<struct ObjectState *>(rc_Alloc(rc, sizeof(struct ObjectState), RCMEM_CLEAR));
    if (!state) return 0;
    InitDataStream(&rc->rc_Pool, &state->os_Stream);
    struct dobState save = {DOBM_SAVESTATE, msg->ds_Mode, state};
    const IPTR failed = send(o, &save);
    // This has to come before the failure branch, because the FREESTATE walk that disposal starts
    // finds parts only below os_End.
    state->os_End = state->os_Stream.DataLength;   // what was written, whatever the buffer holds
    if (failed) {
        struct dobState dispose = {DOBM_DISPOSESTATE, msg->ds_Mode, state};
        send(o, &dispose);
        return 0;
    }
    TrimDataStream(&state->os_Stream);
    return IPTR(state);
}

// A dry run of restoreState: it passes over the parts without changing a field, and 0 means they
// were all there. An exchange swaps class by class, so one that fails midway leaves the earlier
// parts swapped.
IPTR checkState(struct DocObject *o, struct dobState *msg) { return walk(o, DOBM_SKIPSTATE, msg); }

IPTR restoreState(struct DocObject *o, struct dobState *msg) { return walk(o, DOBM_EXCHANGESTATE, msg); }

IPTR disposeState(struct DocObject *o, struct dobState *msg) {
    struct ObjectState *state = msg->ds_State;
    if (!state) return 0;
    // The walk reads the stream, so it comes before the stream and the state are freed.
    walk(o, DOBM_FREESTATE, msg);
    FreeDataStream(&state->os_Stream);
    rc_Free(dob_Render(o), state, sizeof(struct ObjectState));
    return 0;
}

} // namespace dob
