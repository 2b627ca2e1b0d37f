// Stand-ins for the program's file requesters.
#pragma once
#include "plat/dos.h"
struct WinContext;
PLAT_EXTERN_C_BEGIN
LONG ctf_FileReq(struct WinContext *window, STRPTR path, LONG flag, STRPTR name, LONG kind, LONG mode, BPTR dir,
                 LONG pattern);
LONG ctf_SaveFileReq(struct WinContext *window, STRPTR path, LONG flag, APTR unused, LONG kind, LONG mode);
struct FontName;
/* the font requester: 0 cancelled (the only answer until it exists), else the record holds the chosen font */
LONG freq_FontRequest(struct WinContext *window, struct FontName *rec, CONST_STRPTR title, CONST_STRPTR button);
/* the window's document contents and its file requester: nothing to free */
void ctf_close(struct WinContext *window);
void freq_FreeAslRequest(struct WinContext *window);
PLAT_EXTERN_C_END
