// Stand-ins for the endnotes' requesters and marker insertion.
#pragma once
#include "plat/exec.h"
#include "sections/endnotes.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
LONG en_EditEntriesDialog(struct WinContext *window, APTR list);                         /* -1: nothing changed */
LONG en_EditDialog(struct WinContext *window);                                            /* -1: cancelled */
LONG en_InsertMarker(struct WinContext *window);                                          /* -1: failed */
PLAT_EXTERN_C_END
