/*
 * Writes a debug line and answers FALSE without filling the caller's PrfSysPrinter record.
 */
#include "pending/intuition.h"

BOOL pend_GetSysPrinter(struct PrfSysPrinter *) {
    rt_Debug("pending: GetPrefs\n");
    return FALSE;
}
