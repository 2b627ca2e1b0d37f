#include "pending/gui.h"

void com_ShowErr(struct WinContext *, CONST_STRPTR, LONG, LONG) { rt_Debug("pending: com_ShowErr\n"); }
LONG mr_AskMissingFont(struct WinContext *, CONST_STRPTR) { rt_Debug("pending: mr_AskMissingFont\n"); return 0; }
void com_FixGUI(struct WinContext *, LONG, LONG) { rt_Debug("pending: com_FixGUI\n"); }
