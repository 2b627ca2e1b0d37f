#include "pending/gui.h"

void bst_DefaultStrips(struct PrefList *) { rt_Debug("pending: bst_DefaultStrips\n"); }
void bst_CopyStrips(struct PrefList *, struct PrefList *) { rt_Debug("pending: bst_CopyStrips\n"); }
void bst_FreeStrips(struct PrefList *) { rt_Debug("pending: bst_FreeStrips\n"); }
void com_ShowErr(struct WinContext *, CONST_STRPTR, LONG, LONG) { rt_Debug("pending: com_ShowErr\n"); }
LONG mr_AskMissingFont(struct WinContext *, CONST_STRPTR) { rt_Debug("pending: mr_AskMissingFont\n"); return 0; }
void com_FixGUI(struct WinContext *, LONG, LONG) { rt_Debug("pending: com_FixGUI\n"); }
