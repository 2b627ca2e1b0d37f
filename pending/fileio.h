// Stand-ins for the program's file requesters.
#pragma once
#include "plat/dos.h"
struct WinContext;
PLAT_EXTERN_C_BEGIN
LONG ctf_FileReq(struct WinContext *window, STRPTR path, LONG flag, STRPTR name, LONG kind, LONG mode, BPTR dir,
                 LONG pattern);
LONG ctf_SaveFileReq(struct WinContext *window, STRPTR path, LONG flag, APTR unused, LONG kind, LONG mode);
/* the window's document contents and its file requester: nothing to free */
void ctf_close(struct WinContext *window);
void freq_FreeAslRequest(struct WinContext *window);
/* saving and export: nothing is written */
struct CTAppData;
LONG ctf_save(struct WinContext *window);                                                 /* 0: not saved */
LONG ctf_SaveDoc(struct WinContext *window, struct CTAppData *ad, WORD format, WORD flag); /* 1: an error */
LONG ctf_SaveFileName(struct WinContext *window, CONST_STRPTR path);                      /* 0: not saved */
LONG ctf_saveClip(struct WinContext *window);                                             /* 0 */
LONG ctf_Export(struct WinContext *window);                                               /* 0: not written */
LONG ftxt_InsertTextFile(struct WinContext *window, struct CTAppData *ad);               /* 0: nothing inserted */
/* the directory last used for files: 0, none (callers use the current directory) */
BPTR ctf_GetLastDirLock(struct WinContext *window, LONG flag);
PLAT_EXTERN_C_END
