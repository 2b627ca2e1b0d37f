/*
 * Both calls only write a debug line; the te is left as it was.
 */
#include "pending/caretmove.h"
#include "plat/exec.h"

void tmv_CursorKey(struct te *, UWORD, UWORD, LONG, LONG) { rt_Debug("pending: tmv_CursorKey\n"); }
LONG tmv_NextChar(struct te *) {
    rt_Debug("pending: tmv_NextChar\n");
    return 0;
}
