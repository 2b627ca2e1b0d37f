/* Automatic fields and page breaks: date, time, page-number and merge-field runs put in at the caret (over a
 * selection), their texts set anew, a master page's page numbers for the page drawn, and page breaks. */
#ifndef SB_SECTIONS_FIELDS_H
#define SB_SECTIONS_FIELDS_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct AppShared;
struct te;
struct TextPara;

/* Kinds 0 a picture, 1 date, 2 time, 3 page number, 4 merge field at the caret of the current text edit (the
 * document's formatting choice 2 takes the locale's date and time). TRUE when one went in; out of memory says
 * so, a cancelled merge-field chooser says nothing. */
LONG dtf_InsertSpecial(struct WinContext *wc, struct CTAppData *ad, WORD kind);
/* the field texts, each put in by dtf_InsertFieldRun: 0 done, 1 out of memory (nothing put in); the merge
 * field also -1, cancelled */
LONG dtf_NewDate(struct te *te);
LONG dtf_NewTime(struct te *te);
LONG dtf_NewDateLocale(struct AppShared *shared, struct te *te);
LONG dtf_NewTimeLocale(struct AppShared *shared, struct te *te);
LONG dtf_NewPageNumber(struct te *te);
LONG dtf_NewMergeField(struct te *te);
/* A run of the mode holding the text at the caret, in place of a selection: 0, or 1 when memory ran out
 * (the selection is still there then). */
LONG dtf_InsertFieldRun(struct te *te, CONST_STRPTR text, UBYTE mode);

/* Commands 26 and 27 (mode 2 date, 3 time): now into the date or time fields of the selection, or of the whole
 * text without one; the program's formats or the locale's. */
void dtf_UpdateDateFields(struct te *te, WORD mode);
void dtf_UpdateDateFieldsLocale(struct AppShared *shared, struct te *te, WORD mode);
/* the text into every field run of the mode (of the selection's runs when selection is set) */
void dtf_SetFieldsText(struct te *te, CONST_STRPTR text, UBYTE mode);
void dtf_SetFieldsInRange(struct te *te, CONST_STRPTR text, UBYTE mode, WORD selection);
BOOL dtf_SetParaFields(struct te *te, struct TextPara *para, CONST_STRPTR text, UBYTE mode, LONG first, LONG last);
/* The merge field at the caret gets another name (NULL: the chooser asks). */
void dtf_UpdateMergeField(struct te *te, CONST_STRPTR name);
/* A text edit's page-number fields for the page of that index ("#" for -1, while it is edited). */
void dtf_PageNumberText(struct te *te, LONG page);

/* Page breaks in the body text: 1 when one was set or taken away, 0 when nothing applied. */
LONG dtf_InsertPageBreak(struct WinContext *wc, struct CTAppData *ad);
LONG dtf_RemovePageBreak(struct WinContext *wc, struct CTAppData *ad);

PLAT_EXTERN_C_END

#endif
