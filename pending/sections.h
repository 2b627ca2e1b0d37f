// Stand-ins for the date and time texts of the sections subsystem: no text (the field keeps its text).
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
STRPTR dtf_DateText(STRPTR buffer, const UBYTE *date, WORD format, WORD order);   /* "" */
STRPTR dtf_TimeText(STRPTR buffer, const UBYTE *date, WORD hours24);             /* "" */
struct te;
void dtf_PageNumberText(struct te *te, LONG page);   /* nothing: the fields keep their text */
/* the date (mode 1), the time (0) or both (2) as day, month, year, hours, minutes: the record stays as it is */
void dtf_GetNow(WORD *now, WORD mode);
/* the window's section tab strip, index page numbers and sections: none made */
struct WinContext;
struct IntuiMessage;
struct PrefList;
struct CTAppData;
void ptab_Free(APTR tabs);
void ptab_Relayout(struct WinContext *window);
void ptab_Click(struct WinContext *window, struct IntuiMessage *message);
void idx_FreePageRefs(struct PrefList *list);
struct WinBox;
/* the page or section tab strip's part of the edit area: nothing taken */
void ptab_Layout(APTR tabs, struct WinBox *box, LONG flags);
/* the section commands: dialogs cancelled, nothing inserted */
struct WinContext;
struct CTAppData;
struct AppShared;
struct Section;
LONG dtf_InsertSpecial(struct WinContext *window, struct CTAppData *ad, WORD kind);        /* 0 */
void dtf_InsertDateText(struct te *te, WORD kind);
void dtf_InsertDateTextLocale(struct AppShared *shared, struct te *te, WORD kind);
void dtf_InsertMergeField(struct te *te, WORD flag);
LONG dtf_InsertPageBreak(struct WinContext *window, struct CTAppData *ad);                 /* 0 */
LONG dtf_RemovePageBreak(struct WinContext *window, struct CTAppData *ad);                 /* 0 */
LONG secdlg_SectionDialog(struct WinContext *window, struct CTAppData *ad, WORD type, APTR settings);   /* -1 */
void ptab_Refresh(struct WinContext *window);
void ptab_GoToPage(struct WinContext *window, LONG page);
/* the tab strip's state, as far as the commands set it */
struct PageTabs {
    WORD pt_CurrentPage;    /* -1 none */
    WORD pt_SectionTab;     /* the first section tab shown */
};
void crsec_CantOpenMsg(struct WinContext *window);
/* the Create Section dialog's answer */
struct SectionRequest {
    WORD  sr_Placement;     /* -1, 0, 1 */
    char  sr_Name[32];
    UBYTE sr_Type;
};
LONG crsec_CreateSectionDialog(struct WinContext *window, struct SectionRequest *request);   /* -1 */
LONG bib_EditEntriesDialog(struct WinContext *window, APTR list);                         /* -1: nothing changed */
LONG idx_EditEntriesDialog(struct WinContext *window, APTR list);                         /* -1 */
LONG idx_MarkWord(struct CTAppData *ad);                                                  /* 0 */
LONG idx_MarkEachWord(struct CTAppData *ad);                                              /* 0 */
LONG idx_MarkSelection(struct CTAppData *ad);                                             /* 0 */
LONG idx_AddEntry(APTR list, CONST_STRPTR text, LONG length);                             /* -1 */
LONG idx_RemoveEntry(APTR list, CONST_STRPTR text);                                       /* 0 */
void ezhf_EasyDialog(struct WinContext *window, struct CTAppData *ad, ULONG command);
APTR sord_Build(struct WinContext *window);                                               /* NULL */
void sord_Apply(struct WinContext *window, APTR order);
void sord_Free(APTR order);
PLAT_EXTERN_C_END
