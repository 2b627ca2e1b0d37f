#include "pending/fileio.h"

LONG ctf_FileReq(struct WinContext *, STRPTR, LONG, STRPTR, LONG, LONG, BPTR, LONG) {
    rt_Debug("pending: ctf_FileReq\n");
    return 0;
}
LONG ctf_SaveFileReq(struct WinContext *, STRPTR, LONG, APTR, LONG, LONG) {
    rt_Debug("pending: ctf_SaveFileReq\n");
    return 0;
}
LONG freq_FontRequest(struct WinContext *, struct FontName *, CONST_STRPTR, CONST_STRPTR) {
    rt_Debug("pending: freq_FontRequest\n");
    return 0;
}
