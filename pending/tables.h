// Stand-ins for the table commands: no table is changed.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct CTAppData;
struct te;
// The insert commands take flag as a WORD, the delete commands as a LONG, so the two pairs have
// different function types.
LONG tblcmd_InsertRows(struct WinContext *window, WORD flag, LONG a, LONG b);           /* 0 */
LONG tblcmd_InsertColumns(struct WinContext *window, WORD flag, LONG a, LONG b);        /* 0 */
// The call log receives window, flag and first, but not count.
LONG tblcmd_DeleteRows(struct WinContext *window, LONG flag, LONG first, LONG count);   /* 0 */
LONG tblcmd_DeleteColumns(struct WinContext *window, LONG flag, LONG first, LONG count);/* 0 */
LONG tblcmd_TablePrefs(struct WinContext *window);                                      /* 0 */
LONG tbprf_TablePrefs(struct WinContext *window, ULONG command);                       /* -1: cancelled */
PLAT_EXTERN_C_END
