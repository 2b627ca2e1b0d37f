/*
 * Forwards the switch to rt_SetNonInteractive when the program links one, and otherwise reports
 * it.
 */
#include "pending/engine.h"
#include "pending/report.h"

// Weak, so the program links without a definition; the address is then null and must be tested
// before the call.
extern "C" void rt_SetNonInteractive(BOOL on) __attribute__((weak));

void rq_SetNonInteractive(BOOL on) {
    if (rt_SetNonInteractive) rt_SetNonInteractive(on);
    else pnd_Report("rt_SetNonInteractive", 0, IPTR(on));
}
