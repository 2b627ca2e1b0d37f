// Stand-ins for the button strips and common requesters of the GUI toolkit.
#pragma once
#include "prefs/prefs.h"
PLAT_EXTERN_C_BEGIN
void bst_DefaultStrips(struct PrefList *strips);
void bst_CopyStrips(struct PrefList *src, struct PrefList *dst);
void bst_FreeStrips(struct PrefList *strips);
void com_ShowErr(struct WinContext *window, CONST_STRPTR section, LONG first, LONG second);
/* the missing-font question: 0 "Use Default" (the only answer until the requester exists), 1 "Retry" */
LONG mr_AskMissingFont(struct WinContext *window, CONST_STRPTR name);
void com_FixGUI(struct WinContext *window, LONG what, LONG parts);   /* nothing to refresh */
PLAT_EXTERN_C_END
