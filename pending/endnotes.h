// Stand-ins for the endnotes: a selection holds no endnote markers.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct te;
struct TextCaret;
LONG en_CountMarkers(struct te *te, struct TextCaret *from, struct TextCaret *to, LONG *first);   /* 0 */
void en_DeleteRange(struct te *te, LONG first, LONG count);                                       /* nothing */
/* a walk position over the body texts' markers */
struct CTAppData;
struct Section;
struct TextPara;
struct EndnotePos {
    struct Node      *ep_Node;      /* NULL: search from the caret */
    struct Section   *ep_Section;
    struct te        *ep_TE;
    struct TextPara  *ep_Para;
    WORD              ep_Run;
    APTR             *ep_Texts;
};
LONG en_RenumberMarkers(struct CTAppData *ad, struct EndnotePos *pos, WORD delta, WORD stop);   /* 0: no marker */
void en_CaretPos(struct CTAppData *ad, struct EndnotePos *pos);                                 /* nothing */
struct WinContext;
LONG en_EditEntriesDialog(struct WinContext *window, APTR list);                         /* -1: nothing changed */
LONG en_EditDialog(struct WinContext *window);                                            /* -1: cancelled */
LONG en_InsertMarker(struct WinContext *window);                                          /* -1: failed */
void en_RemoveEntries(struct CTAppData *ad, LONG first, LONG count);                       /* nothing */
PLAT_EXTERN_C_END
