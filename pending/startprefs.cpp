#include "pending/startprefs.h"
#include "pending/report.h"

WORD stprf_ScreenModeRequester(struct ShellApp *app, struct FontAttr *font, APTR record) {
    // Logged first, so the record is still as the caller filled it.
    pnd_Report("stprf_ScreenModeRequester", 0, IPTR(app), IPTR(font), IPTR(record));
    *static_cast<UWORD *>(record) = 0;
    return 0;
}
