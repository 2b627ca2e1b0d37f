// Stand-ins for the rest of the program's file calls (the file requesters are built: fileio/filereq.h).
#pragma once
#include "plat/dos.h"
#include "fileio/filereq.h"
struct WinContext;
PLAT_EXTERN_C_BEGIN
/* saving and export: nothing is written */
struct CTAppData;
LONG ctf_save(struct WinContext *window);                                                 /* 0: not saved */
LONG ctf_SaveDoc(struct WinContext *window, struct CTAppData *ad, WORD format, WORD flag); /* 1: an error */
LONG ctf_SaveFileName(struct WinContext *window, CONST_STRPTR path);                      /* 0: not saved */
LONG ctf_saveClip(struct WinContext *window);                                             /* 0 */
LONG ctf_Export(struct WinContext *window);                                               /* 0: not written */
PLAT_EXTERN_C_END
