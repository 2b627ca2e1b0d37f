// Stand-ins for the rest of the program's file calls (the file requesters are built: fileio/filereq.h).
#pragma once
#include "plat/dos.h"
#include "fileio/filereq.h"
#include "fileio/docsave.h"
struct WinContext;
PLAT_EXTERN_C_BEGIN
/* saving and export: nothing is written */
struct CTAppData;
LONG ctf_saveClip(struct WinContext *window);                                             /* 0 */
LONG ctf_Export(struct WinContext *window);                                               /* 0: not written */
PLAT_EXTERN_C_END
