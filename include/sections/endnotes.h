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

/* the Endnotes section's element codes and its options (ENOPrefs en_Flags) */
#define GEN_EN_TITLE    140
#define GEN_EN_SECTION  141
#define GEN_EN_BLANK    142
#define GEN_EN_TEXT     143
#define ENF_TITLE       0x2
#define ENF_NAMEBLANK   0x4     /* a blank line after each section name too */
#define ENF_NAMES       0x8
#define ENF_FLUSH       0x10
#define ENF_HANG        0x20
#define ENF_INDENTED    0x40
#define ENF_SUPER       0x80
#define ENF_NORMAL      0x100
#define EN_TABGAP       270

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
/* the Insert Endnote requester: 0 when a text was appended to the list, -1 otherwise */
LONG en_EditDialog(struct WinContext *window);
/* a marker at the caret for the text the requester appended: 0 done, -1 failed (the text gone again) */
LONG en_InsertMarker(struct WinContext *window);
/* the Edit Endnotes requester over the list: 0 when confirmed */
LONG en_EditEntriesDialog(struct WinContext *window, APTR list);
/* the Endnotes section from the texts (the section list's rebuilding): 1 done, 0 failed */
LONG en_BuildSection(struct WinContext *window, struct TextPara *model);
/* the Endnotes options page (a TabPage's set-up call, the document as the page's user data) */
struct TabPage;
ULONG en_OptionsPage(struct TabPage *page);
PLAT_EXTERN_C_END
