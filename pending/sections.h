// Stand-ins for the parts of the sections subsystem not built yet: the tab strip, the section dialogs and the
// easy headers.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct te;
/* the window's section tab strip: none made */
struct WinContext;
struct IntuiMessage;
struct PrefList;
struct CTAppData;
void ptab_Free(APTR tabs);
void ptab_Relayout(struct WinContext *window);
void ptab_Click(struct WinContext *window, struct IntuiMessage *message);
struct WinBox;
/* the page or section tab strip's part of the edit area: nothing taken */
void ptab_Layout(APTR tabs, struct WinBox *box, LONG flags);
/* the section commands: dialogs cancelled, nothing inserted */
struct WinContext;
struct CTAppData;
struct AppShared;
struct Section;
void ptab_Refresh(struct WinContext *window);
void ptab_GoToPage(struct WinContext *window, LONG page);
/* the tab strip's state, as far as the commands set it */
struct PageTabs {
    WORD pt_CurrentPage;    /* -1 none */
    WORD pt_SectionTab;     /* the first section tab shown */
};
PLAT_EXTERN_C_END
