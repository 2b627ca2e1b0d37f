// Insert Picture: the picture file asked for in the graphics drawer and handed to the objects.
#include "fileio/filereq.h"

#include "app/loctables.h"
#include "app/window.h"
#include "gui/msgreq.h"

#include "objects/create.h"
#include "objects/select.h"
#include "pending/objects.h"

#include "plat/calllog.h"

// Drops the current selection, asks for a picture file and hands its path to
// gob_app_InsertPicture, whose result is returned. Missing arguments or a requester that gives no
// file return 1 without a message; a failed insert shows one. The deselection comes before the
// requester, so it stays even when no picture is chosen.
extern "C" LONG ctf_openGraphic(struct WinContext *wc, struct CTAppData *ad) {
    rt_ReportCall("ctf_openGraphic", 0, IPTR(wc), IPTR(ad), 0);
    if (!wc || !ad) return 1;
    gob_app_DeselectAll(ad);
    char path[FREQ_PATH_SIZE];
    path[0] = 0;
    if (!ctf_FileReq(wc, reinterpret_cast<STRPTR>(path), 0, nullptr, 7, 3, 0, FREQ_KIND_GRAPHICS)) return 1;
    rt_Debug("[Scribora] %s(): insert file: %s\n", "ctf_openGraphic", path);
    const LONG r = gob_app_InsertPicture(wc, ad, reinterpret_cast<CONST_STRPTR>(path));
    if (r != 0)
        rq_EasyRequest(wc, 1, 1, 1, 1, GraphicsStrings, reinterpret_cast<CONST_STRPTR>("BUTTONTEXT"),
                       reinterpret_cast<CONST_STRPTR>("GFXERR"), 0, 1);
    return r;
}
