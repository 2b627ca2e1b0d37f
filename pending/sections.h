// Stand-ins for the date and time texts of the sections subsystem: no text (the field keeps its text).
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
STRPTR dtf_DateText(STRPTR buffer, const UBYTE *date, WORD format, WORD order);   /* "" */
STRPTR dtf_TimeText(STRPTR buffer, const UBYTE *date, WORD hours24);             /* "" */
struct te;
void dtf_PageNumberText(struct te *te, LONG page);   /* nothing: the fields keep their text */
/* the window's section tab strip, index page numbers and sections: none made */
struct WinContext;
struct IntuiMessage;
struct PrefList;
struct CTAppData;
void ptab_Free(APTR tabs);
void ptab_Relayout(struct WinContext *window);
void ptab_Click(struct WinContext *window, struct IntuiMessage *message);
void idx_FreePageRefs(struct PrefList *list);
void sect_Delete(struct CTAppData *ad, WORD mode, APTR section);
struct WinBox;
/* the page or section tab strip's part of the edit area: nothing taken */
void ptab_Layout(APTR tabs, struct WinBox *box, LONG flags);
PLAT_EXTERN_C_END
