// Endnote markers in the Main bodies and the document's list of their texts.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct te;
struct TextCaret;
struct CTAppData;
struct Section;
struct TextPara;
struct PrefList;
struct WinContext;

/* a walk position over the Main bodies' markers */
struct EndnotePos {
    struct Node      *ep_Node;      /* NULL: search from the caret */
    struct Section   *ep_Section;
    struct te        *ep_TE;
    struct TextPara  *ep_Para;
    WORD              ep_Run;
    APTR             *ep_Texts;     /* reassigning: the texts in their new order (the call fills it) */
};

/* the document's endnote texts (their count is the list's pl_Count) */
struct PrefList *en_List(struct CTAppData *ad);
#define EN_MAXCOUNT 32767

/* the markers from one caret to another (by character position: start included, end excluded) */
LONG en_CountMarkers(struct te *te, struct TextCaret *from, struct TextCaret *to, LONG *first);
/* after deleting text that held count markers from number first: texts go, later markers close the gap */
void en_DeleteRange(struct te *te, LONG first, LONG count);
/* search (no node: the next marker's number, count + 1 when none), shift (delta), reassign (delta 0) */
LONG en_RenumberMarkers(struct CTAppData *ad, struct EndnotePos *pos, WORD delta, WORD stop);
/* the first run after the caret of the current text edit */
void en_CaretPos(struct CTAppData *ad, struct EndnotePos *pos);
/* texts first … first + count - 1 removed and freed */
void en_RemoveEntries(struct CTAppData *ad, LONG first, LONG count);
/* the texts put in the order a reassigning walk recorded */
void en_ReorderTexts(struct CTAppData *ad, struct EndnotePos *pos);
/* markers renumbered 1… in document order and texts in step with them (a document read from a file) */
LONG en_BringInStep(struct CTAppData *ad);
PLAT_EXTERN_C_END
