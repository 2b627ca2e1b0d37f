// Stand-ins for the text clipboard: nothing is written or read; the insertion bracket remembers nothing.
#pragma once
#include "plat/qvshell.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct te;
struct FtxtInsertState {
    struct DataStream is_Runs;
};
LONG ftxt_CopyToClip(struct WinContext *window, CONST_STRPTR string);   /* 1: no clipboard */
LONG ftxt_PasteClip(struct WinContext *window);                        /* 1: no clipboard */
BOOL ftxt_BeginInsert(struct FtxtInsertState *state, struct te *te);  /* TRUE */
void ftxt_EndInsert(struct FtxtInsertState *state, struct te *te);    /* nothing */
PLAT_EXTERN_C_END
