// qvpost.library for tests (SYS:Libs): an interpreter that runs nothing. Creating one answers a handle unless
// the test asked creation to fail; slot 9 counts the creations, slot 10 the handles not yet deleted.
#include "graphics/eps.h"

#include "plat/library.h"
#include "qvpoststub_slots.h"

struct QvPostStubBase {
    struct Library qs_Lib;
    LONG qs_Fail;
    LONG qs_Creations;
    LONG qs_Live;
};

namespace {

const char qs_Version[] = "$VER: qvpost.library 18.0 (28.12.2026)";

} // namespace

extern "C" {

APTR qs_PsCreateInterp(struct PsInterpParams *params, struct QvPostStubBase *base) {
    base->qs_Creations++;
    if (base->qs_Fail || !params) return nullptr;
    APTR interp = AllocVec(16, MEMF_PUBLIC | MEMF_CLEAR);
    if (interp) base->qs_Live++;
    return interp;
}

void qs_PsDeleteInterp(APTR interp, struct QvPostStubBase *base) {
    if (!interp) return;
    base->qs_Live--;
    FreeVec(interp);
}

LONG qs_PsInterpret(APTR, CONST_APTR, LONG, LONG, struct QvPostStubBase *) { return 0; }

void qs_FailCreate(LONG fail, struct QvPostStubBase *base) { base->qs_Fail = fail; }
LONG qs_Creations(struct QvPostStubBase *base) { return base->qs_Creations; }
LONG qs_Live(struct QvPostStubBase *base) { return base->qs_Live; }

} // extern "C"

RT_LIBRARY("qvpost.library", 18, 0, qs_Version + 6, struct QvPostStubBase, qs_FunctionTable, nullptr);
