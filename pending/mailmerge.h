// Stand-in for the mail merge's field chooser: the Select Merge Field requester is cancelled.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct DataStream;
LONG mm_ChooseFieldDialog(struct WinContext *window, struct DataStream *stream);   /* -1: nothing appended */
PLAT_EXTERN_C_END
