#include "pending/engine.h"

extern "C" void rt_SetNonInteractive(BOOL on) __attribute__((weak));

void rq_SetNonInteractive(BOOL on) {
    if (rt_SetNonInteractive) rt_SetNonInteractive(on);
    else rt_Debug("pending: rt_SetNonInteractive\n");
}
