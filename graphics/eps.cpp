// The PostScript interpreter's parameter block in the render context: filled once when the context is made,
// its one "NIL:" handle closed with the context.
#include "graphics/eps.h"

#include "graphics/render.h"

namespace {

LONG answerNothing(APTR) { return 0; }

} // namespace

LONG eps_InitInterpreter(struct RenderContext *rc) {
    struct PsInterpParams &p = rc->rc_Interp;
    p.pip_Memory[0] = EPS_MEMORY0;
    p.pip_Memory[1] = EPS_MEMORY1;
    p.pip_Memory[2] = EPS_MEMORY2;
    p.pip_Memory[3] = EPS_MEMORY3;
    p.pip_UserData = rc;
    p.pip_Callbacks[0] = p.pip_Callbacks[1] = answerNothing;
    p.pip_Fixed = -1;
    const BPTR nil = Open("NIL:", MODE_NEWFILE);
    p.pip_Files[0] = p.pip_Files[1] = p.pip_Files[2] = nil;
    return 0;
}

void eps_CloseInterpreterIO(struct RenderContext *rc) {
    struct PsInterpParams &p = rc->rc_Interp;
    if (p.pip_Files[0]) Close(p.pip_Files[0]);
    p.pip_Files[0] = p.pip_Files[1] = p.pip_Files[2] = 0;
}
