#include "pending/clipboard.h"

LONG ftxt_CopyToClip(struct WinContext *, CONST_STRPTR) { rt_Debug("pending: ftxt_CopyToClip\n"); return 1; }
LONG ftxt_PasteClip(struct WinContext *) { rt_Debug("pending: ftxt_PasteClip\n"); return 1; }
BOOL ftxt_BeginInsert(struct FtxtInsertState *, struct te *) { rt_Debug("pending: ftxt_BeginInsert\n"); return TRUE; }
void ftxt_EndInsert(struct FtxtInsertState *, struct te *) { rt_Debug("pending: ftxt_EndInsert\n"); }
