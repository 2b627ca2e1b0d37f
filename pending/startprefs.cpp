#include "pending/startprefs.h"

WORD stprf_ScreenModeRequester(struct ShellApp *, struct FontAttr *, APTR record) {
    rt_Debug("pending: stprf_ScreenModeRequester\n");
    *static_cast<UWORD *>(record) = 0;
    return 0;
}
