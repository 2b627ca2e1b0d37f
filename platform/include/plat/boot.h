/* Start and end of the runtime. A start-up object linked into every executable calls rt_Boot with the
 * process's arguments before main; tests and tools call rt_Boot and rt_Shutdown directly. A process that
 * ends while the runtime is up (main returns, exit() anywhere) ends cleanly with its own status: on the
 * thread that booted, the runtime is shut down first; from another process, the exit set runs and the
 * process ends at once. */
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
