// Paste and Insert Clip: clipboard unit 0 or a text clip file opened for ftxt_Read.
#include "fileio/ftxtread.h"
#include "fileio/clipboard.h"

#include "app/window.h"
#include "plat/stubs/qvshell.h"

namespace {

LONG readFrom(struct WinContext *window, struct IFFHandle *iff, ULONG flags) {
    LONG err = OpenIFF(iff, IFFF_READ);
    if (err) return err;
    err = ftxt_Read(window, iff, flags);
    CloseIFF(iff);
    return err;
}

} // namespace

LONG ftxt_PasteClip(struct WinContext *window) {
    if (!window) return IFFERR_READ;
    SetBusyPointer(window->wc_Window);
    LONG err = 0;
    struct IFFHandle *iff = AllocIFF();
    if (!iff) {
        err = IFFERR_NOMEM;
    } else {
        struct ClipboardHandle *clip = OpenClipboard(PRIMARY_CLIP);
        if (!clip) {
            err = IFFERR_READ;
        } else {
            iff->iff_Stream = IPTR(clip);
            InitIFFasClip(iff);
            err = readFrom(window, iff, FTXT_CLIP);
            CloseClipboard(clip);
        }
        FreeIFF(iff);
    }
    ClearBusyPointer(window->wc_Window);
    return err;
}

BOOL ftxt_InsertFile(struct WinContext *window, CONST_STRPTR path) {
    if (!window || !path) return TRUE;
    SetBusyPointer(window->wc_Window);
    LONG err = 0;
    struct IFFHandle *iff = AllocIFF();
    if (!iff) {
        err = IFFERR_NOMEM;
    } else {
        struct ShellStream *s = OpenStream(path, MODE_OLDFILE);
        if (!s) {
            err = IFFERR_READ;
        } else {
            iff->iff_Stream = IPTR(s);
            InitIFFasStream(iff);
            err = readFrom(window, iff, FTXT_FILE);
            CloseStream(s);
        }
        FreeIFF(iff);
    }
    ClearBusyPointer(window->wc_Window);
    return err != 0;
}
