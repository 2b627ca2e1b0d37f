/* Editing a text edit at its caret: paragraph splits and joins, character and run insertion, deletion of the
 * selection, string and stream insertion, the font remapping of pasted text, character attribute changes and
 * the paragraph indent and bullet commands. Results: 0 done, 1 out of memory (nothing changed) unless noted. */
#ifndef SCRIBORA_TEXT_EDIT_H
#define SCRIBORA_TEXT_EDIT_H

#include "text/te.h"

PLAT_EXTERN_C_BEGIN

/* te_CaretMode */
#define TCM_INSERT 0
#define TCM_SELECT 1

/* paragraph editing */
LONG  te_SplitPara(struct te *te, WORD trim, WORD keepStyle);
void  te_NewParagraph(struct te *te, WORD mode);          /* 0 Return, 1 page break */
LONG  te_JoinParas(struct te *te, struct TextPara *prev, struct TextCaret *caret, struct TextLine **outLine);
LONG  te_InsertChars(struct te *te, CONST_STRPTR chars, LONG n, struct TextLine **outLine, WORD grow);
LONG  te_InsertTabRun(struct te *te, struct TextCaret *caret);
LONG  te_InsertEmptyRun(struct te *te, struct TextCaret *caret, struct DataStream *attrs);
void  te_FindCaretLine(struct te *te, struct TextCaret *caret, struct TextLine **hint, WORD place);

/* text range operations */
LONG  tcb_DeleteSel(struct te *te);
LONG  tcb_DeleteInPara(struct te *te, struct TextCaret *start, struct TextCaret *end);
void  tcb_DeleteRuns(struct TextPara *para, LONG start, LONG end);
void  tcb_DelOneAttr(struct DataStream *attrs, LONG index, struct TextAttr *run, WORD removeLast);
LONG  tcb_ReserveJoin(struct TextCaret *start, struct TextCaret *end);   /* 0: out of memory */
LONG  tcb_JoinAdjacent(struct te *te, struct TextCaret *start, struct TextCaret *end);
LONG  tcb_DeleteMiddleParas(struct te *te, struct TextCaret *start, struct TextCaret *end);
void  tcb_TruncateRuns(struct TextPara *para, LONG count);
LONG  tcb_Cut(struct te *te);       /* 1 done, 0 failed */
LONG  tcb_Copy(struct te *te);      /* the clipboard writer's error code, 0 done */
LONG  tcb_Clear(struct te *te);     /* 0 done, 1 failed */
LONG  tcb_PasteOK(struct te *te);   /* 1 */
LONG  tcb_InsertString(struct te *te, CONST_STRPTR str, WORD redraw);
LONG  tcb_InsertStream(struct te *te, LONG count, struct ReflowRange *rr, CONST_STRPTR chars);
LONG  tcb_InsertRun(struct te *te, CONST_STRPTR chars, LONG n, struct ReflowRange *rr);
/* the drag-and-drop move through the clipboard: 1 moved, 0 not moved */
LONG  tcb_DragMove(struct WinContext *wc, struct te *te, struct TextCaret *target);
LONG  tcb_MoveSelection(struct WinContext *wc, struct te *te, struct TextCaret *target, WORD adjust);

/* the font remapping of pasted text; the table has one entry per pasted id up to the highest */
#define FRE_UNKNOWN 0xFFFF
struct FontRemapEntry {
    UWORD                  fre_NewId;     /* FRE_UNKNOWN while the font is not in the document */
    const struct FontName *fre_Record;
    const char            *fre_Path;
};
struct FontRemap {
    LONG                   fr_Count;      /* entries */
    struct FontRemapEntry *fr_Entries;
};
struct FontRemap *tcb_MapFonts(struct te *te, const UWORD *header, const struct FontName *records);
LONG  tcb_MapFontId(struct te *te, struct FontRemap *table, LONG id);   /* -1: the font table cannot grow */
void  tcb_FreeFontMap(struct te *te, struct FontRemap *table);
UWORD tcb_MaxFontId(const UWORD *header, const struct FontName *records);
LONG  tcb_FindDocFont(struct te *te, CONST_STRPTR name);              /* -1: none */

PLAT_EXTERN_C_END

#endif
