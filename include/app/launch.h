/* The entry of a document window's process (qvshell starts it for every launch of a window). */
#ifndef SB_APP_LAUNCH_H
#define SB_APP_LAUNCH_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN
void ctm_LaunchCode(void);
PLAT_EXTERN_C_END

#endif
