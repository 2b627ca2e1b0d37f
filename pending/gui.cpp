#include "pending/gui.h"

void bst_DefaultStrips(struct PrefList *) { rt_Debug("pending: bst_DefaultStrips\n"); }
void bst_CopyStrips(struct PrefList *, struct PrefList *) { rt_Debug("pending: bst_CopyStrips\n"); }
void bst_FreeStrips(struct PrefList *) { rt_Debug("pending: bst_FreeStrips\n"); }
void com_ShowErr(struct WinContext *, CONST_STRPTR, LONG, LONG) { rt_Debug("pending: com_ShowErr\n"); }
