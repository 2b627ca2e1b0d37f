// Save Text Clip: the selection written as a text clip file the person names, an existing one asked about.
#include "fileio/clipboard.h"
#include "fileio/docsave.h"
#include "fileio/filereq.h"

#include "app/loctables.h"
#include "app/window.h"
#include "gui/msgreq.h"

#include "plat/calllog.h"
#include "plat/dos.h"

#include <cstring>

// Turns a path picked in the file requester into a saved text clip. The path is probed for an
// existing file, which needs the person's consent, then split into directory and name for
// ftxt_SaveClipFile. A cancelled requester or a refused overwrite returns FALSE without a message;
// a nonzero save status is shown first.
extern "C" LONG ctf_saveClip(struct WinContext *wc) {
    rt_ReportCall("ctf_saveClip", 0, IPTR(wc), 0, 0);
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    if (!ad) return FALSE;
    char path[FREQ_PATH_SIZE];
    path[0] = 0;
    if (!ctf_FileReq(wc, reinterpret_cast<STRPTR>(path), 0, nullptr, 9, 1, 0, FREQ_KIND_TEXTCLIPS)) return FALSE;
    WORD replace = 0;
    // The lock only tests whether the path exists, so it is released before the question is put.
    // Answer 0 is the one that goes on.
    if (const BPTR existing = Lock(reinterpret_cast<CONST_STRPTR>(path), SHARED_LOCK)) {
        UnLock(existing);
        const WORD answer = rq_EasyRequest(wc, 3, 1, 1, 2, const_cast<CONST_STRPTR const *>(OverwriteStrings),
                                           reinterpret_cast<CONST_STRPTR>("BT"), reinterpret_cast<CONST_STRPTR>("T"),
                                           0, 0);
        if (answer != 0) return FALSE;
        replace = 1;
    }
    // the directory keeps its separator
    char *cut = std::strrchr(path, '/');
    char *colon = std::strrchr(path, ':');
    // The later separator wins: "Work:Clips/a" splits into "Work:Clips/" and "a", "RAM:a" into
    // "RAM:" and "a". With neither, keep is 0 and the directory is empty.
    if (!cut || (colon && colon > cut)) cut = colon;
    char dir[FREQ_PATH_SIZE];
    const size_t keep = cut ? size_t(cut - path) + 1 : 0;
    std::memcpy(dir, path, keep);
    dir[keep] = 0;
    const char *name = path + keep;
    const LONG status = ftxt_SaveClipFile(wc, ad, replace, reinterpret_cast<CONST_STRPTR>(dir),
                                          reinterpret_cast<CONST_STRPTR>(name));
    if (status == 0) return TRUE;
    ctf_SaveFailedMsg(wc, status);
    return FALSE;
}
