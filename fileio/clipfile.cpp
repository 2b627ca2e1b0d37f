// Save Text Clip: the selection as a FORM FTXT file, through the one write path.
#include "fileio/clipboard.h"
#include "fileio/safewrite.h"

#include "app/window.h"

#include "plat/dos.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

LONG ftxt_WriteClipFile(struct WinContext *window, CONST_STRPTR path) {
    struct IFFHandle *iff = AllocIFF();
    if (!iff) return FTXT_SAVE_NOMEM;
    struct ShellStream *s = OpenStream(path, MODE_NEWFILE);
    if (!s) {
        FreeIFF(iff);
        return SWR_NOTMADE;
    }
    iff->iff_Stream = IPTR(s);
    InitIFFasStream(iff);
    LONG err = OpenIFF(iff, IFFF_WRITE);
    if (!err) {
        err = ftxt_WriteSelection(window, iff);
        CloseIFF(iff);
    }
    if (!CloseStream(s) && !err) err = IFFERR_WRITE;
    FreeIFF(iff);
    return err == 0 ? SWR_OK : err == IFFERR_NOMEM ? FTXT_SAVE_NOMEM : SWR_FAILED;
}

// The previous file of the name is never deleted first: the one write path puts the new one in its place, so
// a failure at any step keeps it (and, with -B, it stays as <name>.bak as well).
LONG ftxt_SaveClipFile(struct WinContext *window, struct CTAppData *, WORD, CONST_STRPTR directory, CONST_STRPTR name) {
    if (!window || !directory || !name || !*name) return SWR_FAILED;
    BPTR dir = Lock(directory, SHARED_LOCK);
    if (!dir) return SWR_FAILED;
    UnLock(dir);
    char path[SWR_PATHSIZE];
    std::strncpy(path, reinterpret_cast<const char *>(directory), sizeof path - 1);
    path[sizeof path - 1] = 0;
    if (!AddPart(reinterpret_cast<STRPTR>(path), name, sizeof path)) return SWR_FAILED;
    struct SafeWrite w;
    LONG status = swr_BeginFor(window, &w, reinterpret_cast<CONST_STRPTR>(path));
    if (status != SWR_OK) return status;
    status = ftxt_WriteClipFile(window, reinterpret_cast<CONST_STRPTR>(w.sw_Temp));
    if (status == SWR_OK) return swr_Commit(&w);
    swr_Abort(&w);
    return status;
}
