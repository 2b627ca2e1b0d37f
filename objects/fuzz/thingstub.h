// The stand-in class for the macro slots' fuzz target while tables have no class of their own: "thing.dob" keeps
// a table's rows and columns (from the creation tags), up to eight column widths and the active cell, and answers
// insertions. It checks what it is handed as the real class will: a pair's column outside the table is refused.
#pragma once

#include "objects/create.h"
#include "objects/dob.h"
#include "objects/docobject.h"
#include "objects/registry.h"

#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstdlib>

namespace macroslots {

constexpr LONG kColumns = 8;

struct Thing {
    LONG columns, rows;
    LONG widths[kColumns];
    LONG cell[2];
};

inline Thing *thingOf(struct ShellClass *cl, APTR o) { return static_cast<Thing *>(SHELL_INST_DATA(cl, o)); }

inline void thingSet(Thing *d, struct TagItem *tags) {
    struct TagItem *cursor = tags;
    while (struct TagItem *t = NextTagEntry(&cursor)) {
        const LONG *pair = reinterpret_cast<const LONG *>(t->ti_Data);
        switch (t->ti_Tag) {
        case TBLA_Columns:
        case THGA_Columns: {
            const LONG n = LONG(t->ti_Data);
            d->columns = n < 0 ? 0 : n > kColumns ? kColumns : n;
            break;
        }
        case TBLA_Rows:
        case THGA_Rows: d->rows = LONG(t->ti_Data) < 0 ? 0 : LONG(t->ti_Data); break;
        case THGA_ColumnWidth:
            if (!pair || pair[0] < 0 || pair[0] >= d->columns) std::abort();   // the entries check first
            d->widths[pair[0]] = pair[1];
            break;
        case THGA_ActiveCell:
            if (!pair || pair[0] < 0 || pair[0] >= d->rows || pair[1] < 0 || pair[1] >= d->columns) std::abort();
            d->cell[0] = pair[0];
            d->cell[1] = pair[1];
            break;
        default: break;
        }
    }
}

template <LONG Type>
IPTR thingDispatch(struct Hook *hook, APTR object, APTR message) {
    struct ShellClass *cl = SHELLCLASS_FROM_HOOK(hook);
    auto *msg = static_cast<struct ShellMsg *>(message);
    switch (msg->MethodID) {
    case OM_NEW: {
        const IPTR o = DoShellSuperMethodA(cl, object, message);
        if (o) thingSet(thingOf(cl, reinterpret_cast<APTR>(o)), static_cast<struct ShellOpSet *>(message)->ops_AttrList);
        return o;
    }
    case OM_SET:
        DoShellSuperMethodA(cl, object, message);
        thingSet(thingOf(cl, object), static_cast<struct ShellOpSet *>(message)->ops_AttrList);
        return 1;
    case OM_GET: {
        IPTR r = DoShellSuperMethodA(cl, object, message);
        Thing *d = thingOf(cl, object);
        struct TagItem *cursor = static_cast<struct ShellOpGet *>(message)->opg_AttrList;
        while (struct TagItem *t = NextTagEntry(&cursor)) {
            auto *store = reinterpret_cast<QUAD *>(t->ti_Data);
            auto *pair = reinterpret_cast<LONG *>(t->ti_Data);
            switch (t->ti_Tag) {
            case DOBA_Type: *store = Type; break;
            case THGA_Columns: *store = Type == OT_TABLE ? d->columns : 0; break;
            case THGA_Rows: *store = Type == OT_TABLE ? d->rows : 0; break;
            case THGA_CellEditing: *store = 1; break;
            case THGA_ColumnWidth:
                if (pair[0] < 0 || pair[0] >= d->columns) return 0;
                pair[1] = d->widths[pair[0]];
                break;
            case THGA_ActiveCell:
                pair[0] = d->cell[0];
                pair[1] = d->cell[1];
                break;
            default: continue;
            }
            r = 1;
        }
        return r;
    }
    case THINGM_INSERTROWS:
    case THINGM_INSERTCOLUMNS: return Type == OT_TABLE ? 1 : 0;
    case DOBM_ACTIVATE: return 1;
    default: return DoShellSuperMethodA(cl, object, message);
    }
}

// The table class, once per process; FALSE when it could not be made (frames are the real story class).
inline bool makeThings() {
    static const bool made =
        gob_MakeClass(reinterpret_cast<CONST_STRPTR>(TABLE_CLASS), reinterpret_cast<CONST_STRPTR>(DOCOBJECT_CLASS),
                      sizeof(Thing), thingDispatch<OT_TABLE>, QvShellBase);
    return made;
}

} // namespace macroslots
