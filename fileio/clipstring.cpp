// The clipboard writer's frame and its plain-string form.
#include "fileio/clipboard.h"

#include "plat/dos.h"

#include <cstring>

// Frames a clip write: allocates the IFF handle, ties it to the open primary clip, opens it for
// writing and undoes each step in reverse. A given text becomes a FORM FTXT with one CHRS chunk; a
// null text hands the handle to the selection writer, and only then does the window matter.
LONG ftxt_WriteString(struct IFFHandle *iff, CONST_STRPTR text) {
    LONG err = PushChunk(iff, ID_FTXT, ID_FORM, IFFSIZE_UNKNOWN);
    if (err) return err;
    err = PushChunk(iff, 0, ID_CHRS, IFFSIZE_UNKNOWN);
    if (err) return err;
    const LONG len = LONG(std::strlen(reinterpret_cast<const char *>(text)));
    // An empty string still leaves an empty CHRS chunk in the form.
    if (len > 0) {
        const LONG n = WriteChunkBytes(iff, text, len);
        if (n < 0) return n;
        if (n != len) return IFFERR_WRITE;
    }
    err = PopChunk(iff);
    if (err) return err;
    return PopChunk(iff);
}

BOOL ftxt_CopyToClip(struct WinContext *window, CONST_STRPTR text) {
    struct IFFHandle *iff = AllocIFF();
    if (!iff) return TRUE;
    LONG err = 0;
    struct ClipboardHandle *clip = OpenClipboard(PRIMARY_CLIP);
    if (!clip) {
        err = IFFERR_WRITE;
    } else {
        iff->iff_Stream = IPTR(clip);
        InitIFFasClip(iff);
        err = OpenIFF(iff, IFFF_WRITE);
        if (!err) {
            err = text ? ftxt_WriteString(iff, text) : ftxt_WriteSelection(window, iff);
            CloseIFF(iff);
        }
        CloseClipboard(clip);
    }
    FreeIFF(iff);
    if (err) rt_Debug("[Scribora] %s(): error %ld\n", __func__, long(err));
    return err != 0;
}
