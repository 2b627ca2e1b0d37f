// The stand-in class of the tables for the macro entries' tests: "thing.dob" answers the table's counts, column
// widths and active cell and records the insertions it is sent, and counts its activations.
#pragma once

#include "probe_class.h"

#include <cstring>

namespace dob_test {

#define THING_CLASS "thing.dob"
#define THING_COLUMNS 8

// One of these sits in each object's instance data. The tag setter and the dispatcher below are
// what write it.
struct ThingData {
    LONG columns, rows;
    LONG widths[THING_COLUMNS];
    LONG cell[2];
    LONG attr10;
    ULONG inserted;              // the last insertion's method, 0 none
    LONG position, count, width;
    LONG activations;
    LONG sets;                   // pair settings received
};

// The offset of the instance data comes from cl, so cl must be the class whose dispatcher is
// running, not a subclass of it.
inline ThingData *thingOf(struct ShellClass *cl, APTR o) { return static_cast<ThingData *>(SHELL_INST_DATA(cl, o)); }

// Shared by OM_NEW and OM_SET. Pair values are copied out, so the caller's two LONGs need to last
// only for the call.
inline void thingSet(ThingData *d, struct TagItem *tags) {
    struct TagItem *cursor = tags;
    while (struct TagItem *t = NextTagEntry(&cursor)) {
        // Cast for every tag but followed only in the two pair cases; for the others ti_Data is a
        // plain number, not an address.
        const LONG *pair = reinterpret_cast<const LONG *>(t->ti_Data);
        switch (t->ti_Tag) {
        case THGA_Columns: d->columns = LONG(t->ti_Data); break;
        case THGA_Rows: d->rows = LONG(t->ti_Data); break;
        case THGA_CellEditing: d->attr10 = LONG(t->ti_Data); break;
        case THGA_ColumnWidth:
            // Counted before the range check: a pair {8, 50} raises sets but changes no width.
            ++d->sets;
            if (pair[0] >= 0 && pair[0] < THING_COLUMNS) d->widths[pair[0]] = pair[1];
            break;
        case THGA_ActiveCell:
            ++d->sets;
            d->cell[0] = pair[0];
            d->cell[1] = pair[1];
            break;
        default: break;
        }
    }
}

// Type is fixed at compile time, so each instantiation is a separate hook function that differs
// only in its DOBA_Type answer.
template <LONG Type>
inline IPTR thingDispatch(struct Hook *hook, APTR object, APTR message) {
    struct ShellClass *cl = SHELLCLASS_FROM_HOOK(hook);
    auto *msg = static_cast<struct ShellMsg *>(message);
    switch (msg->MethodID) {
    case OM_NEW: {
        // During OM_NEW the object argument is not yet an instance, so the data is reached through
        // the superclass's result.
        const IPTR o = DoShellSuperMethodA(cl, object, message);
        if (o) thingSet(thingOf(cl, reinterpret_cast<APTR>(o)), static_cast<struct ShellOpSet *>(message)->ops_AttrList);
        return o;
    }
    case OM_SET:
        DoShellSuperMethodA(cl, object, message);
        thingSet(thingOf(cl, object), static_cast<struct ShellOpSet *>(message)->ops_AttrList);
        return 1;
    case OM_GET: {
        // The superclass answers first; a tag known here then overwrites its value and makes the
        // result 1.
        IPTR r = DoShellSuperMethodA(cl, object, message);
        ThingData *d = thingOf(cl, object);
        struct TagItem *cursor = static_cast<struct ShellOpGet *>(message)->opg_AttrList;
        while (struct TagItem *t = NextTagEntry(&cursor)) {
            auto *store = reinterpret_cast<QUAD *>(t->ti_Data);
            auto *pair = reinterpret_cast<LONG *>(t->ti_Data);
            switch (t->ti_Tag) {
            case DOBA_Type: *store = Type; r = 1; break;
            case THGA_Columns: *store = d->columns; r = 1; break;
            case THGA_Rows: *store = d->rows; r = 1; break;
            case THGA_CellEditing: *store = d->attr10; r = 1; break;
            case THGA_ColumnWidth:
                // The caller passes the column in pair[0] and gets the width in pair[1]. A bad
                // column ends the whole request with 0, leaving later tags unanswered.
                if (pair[0] < 0 || pair[0] >= THING_COLUMNS) return 0;
                pair[1] = d->widths[pair[0]];
                r = 1;
                break;
            case THGA_ActiveCell:
                pair[0] = d->cell[0];
                pair[1] = d->cell[1];
                r = 1;
                break;
            default: break;
            }
        }
        return r;
    }
    case THINGM_INSERTROWS:
    case THINGM_INSERTCOLUMNS: {
        auto *m = static_cast<struct thingInsert *>(message);
        ThingData *d = thingOf(cl, object);
        // Both methods share one message layout, so the stored method ID tells them apart. A
        // second insertion overwrites the first.
        d->inserted = msg->MethodID;
        d->position = LONG(m->ti_Position);
        d->count = LONG(m->ti_Count);
        d->width = LONG(m->ti_Width);
        return 7;
    }
    case DOBM_ACTIVATE: ++thingOf(cl, object)->activations; return 1;
    default: return DoShellSuperMethodA(cl, object, message);
    }
}

} // namespace dob_test
