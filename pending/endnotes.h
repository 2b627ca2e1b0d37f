// Stand-ins for the endnotes: a selection holds no endnote markers.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct te;
struct TextCaret;
LONG en_CountMarkers(struct te *te, struct TextCaret *from, struct TextCaret *to, LONG *first);   /* 0 */
void en_DeleteRange(struct te *te, LONG first, LONG count);                                       /* nothing */
struct WinContext;
LONG en_EditEntriesDialog(struct WinContext *window, APTR list);                         /* -1: nothing changed */
LONG en_EditDialog(struct WinContext *window);                                            /* -1: cancelled */
LONG en_InsertMarker(struct WinContext *window);                                          /* -1: failed */
PLAT_EXTERN_C_END
