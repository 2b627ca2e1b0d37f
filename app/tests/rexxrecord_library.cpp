// A stand-in macro library for the window's ARexx path: its entry answers what the record and the window
// showed while it ran (1: the record says restricted, 2: the window's sender flags say so). The tests link it
// into their own PROGDIR:Libs as "sbmacro.library".
#include "app/window.h"
#include "app/winproc.h"
#include "plat/library.h"

namespace {

struct RecordBase {
    struct Library rb_Lib;
};

LONG Execute(APTR record, struct RecordBase *) {
    const auto *r = static_cast<const struct RexxCommandRecord *>(record);
    const auto *ad = r && r->rr_Window ? static_cast<const struct CTAppData *>(r->rr_Window->wc_Data) : nullptr;
    LONG rc = 0;
    if (r && (r->rr_Flags & REXXF_RESTRICTED)) rc |= 1;
    if (ad && (ad->ad_SenderFlags & REXXF_RESTRICTED)) rc |= 2;
    return rc;
}

APTR Funcs[] = {
    RT_LIB_STANDARD_SLOTS,
    RT_LIBFUNC(Execute),   // 5
    RT_LIB_TABLE_END,
};

} // namespace

RT_LIBRARY("sbmacro.library", 1, 0, "sbmacro.library 1.0 (28.12.2026)", struct RecordBase, Funcs, nullptr);
