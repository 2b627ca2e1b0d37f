// Stand-ins for the text clipboard: no selection is written, nothing is read; the insertion bracket remembers
// nothing. The string form of the copy is built (fileio/clipboard.h).
#pragma once
#include "plat/qvshell.h"
#include "plat/iffparse.h"
#include "fileio/clipboard.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct te;
struct FtxtInsertState {
    struct DataStream is_Runs;
};
/* the selection's FORM FTXT: IFFERR_WRITE, nothing written (the copy fails, the clip stays) */
LONG ftxt_WriteSelection(struct WinContext *window, struct IFFHandle *iff);
/* the fonts of the selection's runs: nothing marked */
struct CTAppData;
void ftxt_MarkSelFonts(struct CTAppData *ad, struct te *te);
LONG ftxt_PasteClip(struct WinContext *window);                        /* 1: no clipboard */
BOOL ftxt_BeginInsert(struct FtxtInsertState *state, struct te *te);  /* TRUE */
void ftxt_EndInsert(struct FtxtInsertState *state, struct te *te);    /* nothing */
PLAT_EXTERN_C_END
