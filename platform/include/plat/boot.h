/* Start and end of the runtime. A start-up object linked into every executable calls rt_Boot with the
 * process's arguments before main, and rt_Shutdown after main returns. Tests call both directly. */
#ifndef PLAT_BOOT_H
#define PLAT_BOOT_H

#include "plat/types.h"

PLAT_EXTERN_C_BEGIN

/* Makes the calling thread a Process, mounts the volumes and assigns, converts host paths in argv in
 * place and sets up SysBase, DOSBase, UtilityBase, LocaleBase and DataTypesBase. 0 on success;
 * a second call while booted does nothing and answers 0. */
int   rt_Boot(int argc, char **argv);

/* Runs the exit set, closes what the layer holds and resets every static, so that a later rt_Boot
 * starts afresh. */
void  rt_Shutdown(void);

BOOL  rt_IsBooted(void);

PLAT_EXTERN_C_END

#endif
