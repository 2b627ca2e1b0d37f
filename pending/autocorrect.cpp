/*
 * Both calls write a fixed line with rt_Debug and answer 0, so typing goes on uncorrected.
 */
#include "pending/autocorrect.h"
#include "plat/exec.h"

UWORD tac_Options(struct WinContext *) {
    rt_Debug("pending: tac_Options\n");
    return 0;
}
LONG tac_AutoCorrect(struct WinContext *, struct CTAppData *, struct te *) {
    rt_Debug("pending: tac_AutoCorrect\n");
    return 0;
}
