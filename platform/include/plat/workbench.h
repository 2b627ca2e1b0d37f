/* The start-up message of a program started from an icon: main gets argc 0 and this record as argv. */
#ifndef PLAT_WORKBENCH_H
#define PLAT_WORKBENCH_H

#include "plat/exec.h"

/* One icon of the start: the directory it lies in and its name there. */
struct WBArg {
    BPTR   wa_Lock;
    STRPTR wa_Name;
};

struct WBStartup {
    struct Message  sm_Message;
    struct MsgPort *sm_Process;
    BPTR            sm_Segment;
    LONG            sm_NumArgs;     /* the program's own icon first, then the icons it was started with */
    STRPTR          sm_ToolWindow;
    struct WBArg   *sm_ArgList;
};

#endif
