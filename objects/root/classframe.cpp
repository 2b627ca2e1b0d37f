// The skeleton of the drawing classes: the attribute loop over the tags every class keeps alike (rectangle,
// run-around, colours) and the frame of the methods every class answers alike. A class hands its fields and
// steps in a ClassFrame and answers the rest of its methods itself.
#include "../docroot.h"

#include "graphics/render.h"
#include "objects/memberindex.h"

#include "plat/stubs/qvshell.h"

#include <cstring>

namespace dob {
namespace {

// SET_OWN for a field the class does not keep; else the field takes the value
ULONG take(LONG *field, LONG value, ULONG changed = 0) {
    if (!field) return SET_OWN;
    const ULONG bits = *field != value ? changed : 0;
    *field = value;
    return bits;
}

// a run-around field: its low 16 bits, and the member index told
ULONG takeWrap(WORD *field, IPTR value) {
    if (!field) return SET_OWN;
    *field = WORD(value & 0xFFFF);
    dob_PlaceChanged();
    return 0;
}

// a colour by its palette name; a name not in the palette keeps the colour
ULONG takeNamed(struct DocObject *o, LONG *field, IPTR name) {
    if (!field) return SET_OWN;
    struct RenderContext *rc = dob_Render(o);
    const LONG n = rc && name ? rc_FindColour(rc, reinterpret_cast<CONST_STRPTR>(name)) : -1;
    if (n >= 0) *field = n;
    return 0;
}

// One tag into the fields: its bits, or SET_OWN when it is not a common one the class keeps.
ULONG setCommon(struct DocObject *o, const struct CommonFields &f, const struct TagItem *t) {
    const IPTR v = t->ti_Data;
    switch (t->ti_Tag) {
    case DOBA_Left: return take(f.x, LONG(v));
    case DOBA_Top: return take(f.y, LONG(v));
    case DOBA_Width: return take(f.width, LONG(v), SET_RESIZED);
    case DOBA_Height: return take(f.height, LONG(v), SET_RESIZED);
    case DOBA_Rect: {
        if (!f.x || !f.y) return SET_OWN;
        if (!v) return 0;
        const auto *r = reinterpret_cast<const struct Rect32 *>(v);
        take(f.x, r->x);
        take(f.y, r->y);
        if (!f.width || !f.height) return 0;
        return take(f.width, r->w, SET_RESIZED) | take(f.height, r->h, SET_RESIZED);
    }
    case DOBA_WrapMode: return takeWrap(f.wrapMode, v);
    case DOBA_WrapDistance: return takeWrap(f.wrapDistance, v);
    case DOBA_LineColour: return take(f.lineColour, LONG(v));
    case DOBA_LineColourName: return takeNamed(o, f.lineColour, v);
    case DOBA_FillColour: return take(f.fillColour, LONG(v));
    case DOBA_FillColourName: return takeNamed(o, f.fillColour, v);
    default: return SET_OWN;
    }
}

// FALSE for a field the class does not keep; else the field into the store, sign-extended
template <class Field> bool put(UQUAD *store, const Field *field) {
    if (field) *store = UQUAD(QUAD(*field));
    return field != nullptr;
}

bool putColour(struct DocObject *o, UQUAD *store, const LONG *field, bool name) {
    if (!field) return false;
    struct RenderContext *rc = dob_Render(o);
    if (name) *store = UQUAD(IPTR(rc ? rc_ColourName(rc, *field) : nullptr));
    else *store = ULONG(*field);
    return true;
}

bool getCommon(struct DocObject *o, const struct CommonFields &f, ULONG tag, UQUAD *store) {
    switch (tag) {
    case DOBA_Left: return put(store, f.x);
    case DOBA_Top: return put(store, f.y);
    case DOBA_Width: return put(store, f.width);
    case DOBA_Height: return put(store, f.height);
    case DOBA_Rect:
        if (!f.x || !f.y) return false;
        if (f.width && f.height) {
            const struct Rect32 r = {*f.x, *f.y, *f.width, *f.height};
            std::memcpy(store, &r, sizeof r);
        } else {   // the root wrote the bounding rectangle: its size stays, the class's corner replaces its own
            const LONG xy[2] = {*f.x, *f.y};
            std::memcpy(store, xy, sizeof xy);
        }
        return true;
    case DOBA_WrapMode:
        if (f.wrapMode) *store = UWORD(*f.wrapMode);
        return f.wrapMode != nullptr;
    case DOBA_WrapDistance: return put(store, f.wrapDistance);
    case DOBA_LineColour: return putColour(o, store, f.lineColour, false);
    case DOBA_LineColourName: return putColour(o, store, f.lineColour, true);
    case DOBA_FillColour: return putColour(o, store, f.fillColour, false);
    case DOBA_FillColourName: return putColour(o, store, f.fillColour, true);
    default: return false;
    }
}

void refresh(const struct ClassFrame &frame, struct DocObject *o, void *data) {
    frame.flush(o, data, 4);
    frame.bounds(o, data);
}

// OM_NEW's and OM_SET's step after the superclass: FALSE when the class could not apply a tag.
bool apply(const struct ClassFrame &frame, struct DocObject *o, void *data, struct TagItem *tags) {
    const ULONG bits = setAttrs(o, frame.fields(data), tags, frame.setOwn, data);
    if (frame.afterSet) frame.afterSet(o, data, bits);
    else refresh(frame, o, data);
    return !(bits & SET_FAILED);
}

} // namespace

ULONG setAttrs(struct DocObject *o, const struct CommonFields &f, struct TagItem *tags,
               ULONG (*setOwn)(struct DocObject *, void *, const struct TagItem *), void *data) {
    ULONG bits = 0;
    struct TagItem *cursor = tags;
    while (struct TagItem *t = NextTagEntry(&cursor)) {
        const ULONG common = setCommon(o, f, t);
        if (common != SET_OWN) bits |= common;
        else if (setOwn) bits |= setOwn(o, data, t);
    }
    return bits;
}

IPTR getAttrs(struct DocObject *o, const struct CommonFields &f, struct TagItem *tags,
              bool (*getOwn)(struct DocObject *, void *, ULONG, UQUAD *), void *data) {
    IPTR served = 0;
    struct TagItem *cursor = tags;
    while (struct TagItem *t = NextTagEntry(&cursor)) {
        auto *store = reinterpret_cast<UQUAD *>(t->ti_Data);
        if (!store) continue;
        if (getCommon(o, f, t->ti_Tag, store) || (getOwn && getOwn(o, data, t->ti_Tag, store))) ++served;
    }
    return served;
}

bool runFrame(const struct ClassFrame &frame, struct ShellClass *cl, APTR object, APTR message, IPTR *result) {
    auto *msg = static_cast<struct ShellMsg *>(message);
    if (msg->MethodID == OM_NEW) {
        const IPTR made = super(cl, object, message);
        *result = made;
        if (!made) return true;
        auto *o = reinterpret_cast<struct DocObject *>(made);
        o->do_Flags = UWORD(frame.turns ? o->do_Flags | DOBF_TURNS : o->do_Flags & ~DOBF_TURNS);
        if (!apply(frame, o, SHELL_INST_DATA(cl, o), static_cast<struct ShellOpSet *>(message)->ops_AttrList)) {
            struct ShellMsg dispose = {OM_DISPOSE};
            DoShellMethodA(o, &dispose);
            *result = 0;
        }
        return true;
    }
    auto *o = static_cast<struct DocObject *>(object);
    void *data = SHELL_INST_DATA(cl, object);
    switch (msg->MethodID) {
    case OM_DISPOSE:
        frame.flush(o, data, -1);
        *result = super(cl, object, message);
        return true;
    case OM_SET:
        super(cl, object, message);
        *result = apply(frame, o, data, static_cast<struct ShellOpSet *>(message)->ops_AttrList) ? 1 : 0;
        return true;
    case OM_GET: {
        struct TagItem *tags = static_cast<struct ShellOpGet *>(message)->opg_AttrList;
        if (frame.outline && FindTagItem(DOBA_Outline, tags)) frame.outline(o, data);
        super(cl, object, message);
        *result = getAttrs(o, frame.fields(data), tags, frame.getOwn, data);
        return true;
    }
    case DOBM_SETDEVICE:
        super(cl, object, message);
        refresh(frame, o, data);
        *result = 0;
        return true;
    case DOBM_FLUSHCACHE:
        super(cl, object, message);
        frame.flush(o, data, static_cast<struct dobFlushCache *>(message)->df_Level);
        *result = 0;
        return true;
    default: break;
    }
    if (!frame.stateSize) return false;
    auto *state = static_cast<struct dobState *>(message);
    switch (msg->MethodID) {
    case DOBM_SAVESTATE: *result = saveBlock(cl, o, data, frame.stateSize, state); return true;
    case DOBM_SKIPSTATE:
    case DOBM_FREESTATE: *result = skipBlock(cl, o, frame.stateSize, state); return true;
    case DOBM_EXCHANGESTATE: {
        bool swapped;
        *result = exchangeBlock(cl, o, data, frame.stateSize, state, &swapped);
        if (swapped) refresh(frame, o, data);
        return true;
    }
    default: return false;
    }
}

} // namespace dob
