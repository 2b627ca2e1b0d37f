// Paste and Insert Clip: clipboard unit 0 or a text clip file taken into memory as its bytes arrive, checked
// whole, and only then read into the text, so a damaged clip never costs the selection it was to replace; and
// the selection kept in memory as it goes onto unit 0, for a move that inserts what it wrote.
#include "fileio/ftxtread.h"
#include "fileio/clipboard.h"

#include "app/window.h"
#include "plat/clipboard.h"
#include "plat/dos.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// an IFF stream over the clip's bytes, read-only
struct MemStream {
    // Borrowed from the caller's data stream, which has to outlive the IFF handle.
    const UBYTE *data;
    // pos stays at or below size through every command, so size - pos cannot wrap.
    ULONG size, pos;
    struct Hook hook;
};

IPTR memStream(struct Hook *h, APTR, APTR msg) {
    auto *m = static_cast<MemStream *>(h->h_Data);
    auto *c = static_cast<struct IFFStreamCmd *>(msg);
    switch (c->sc_Command) {
    case IFFSCC_INIT:
        m->pos = 0;
        return 0;
    case IFFSCC_CLEANUP: return 0;
    case IFFSCC_READ:
        // Comparing with what is left avoids an overflowing sum. With size 100 and pos 90 a read
        // of 10 succeeds, while one of 11 fails and leaves pos where it was.
        if (c->sc_NBytes < 0 || ULONG(c->sc_NBytes) > m->size - m->pos) return 1;
        if (c->sc_NBytes) std::memcpy(c->sc_Buf, m->data + m->pos, size_t(c->sc_NBytes));
        m->pos += ULONG(c->sc_NBytes);
        return 0;
    case IFFSCC_SEEK: {
        // The distance is relative to pos and may be negative. The sum is made in 64 bits so it
        // cannot wrap, and landing exactly on the end is allowed.
        const long long to = (long long)m->pos + c->sc_NBytes;
        if (to < 0 || to > (long long)m->size) return 1;
        m->pos = ULONG(to);
        return 0;
    }
    default: return 1;
    }
}

// one pass over the bytes: the check, or the reading itself
LONG pass(struct WinContext *window, const struct DataStream *bytes, ULONG flags, bool check) {
    // Each pass has its own handle and its own MemStream, so the reading starts at byte 0 again
    // after the check has gone through the whole clip.
    struct IFFHandle *iff = AllocIFF();
    if (!iff) return IFFERR_NOMEM;
    MemStream m{bytes->Data, bytes->DataLength, 0, {}};
    m.hook.h_Entry = memStream;
    // The hook and the stream live on this stack frame, so the handle must be closed and freed
    // before the return.
    m.hook.h_Data = &m;
    iff->iff_Stream = IPTR(&m);
    InitIFF(iff, IFFF_FSEEK | IFFF_RSEEK, &m.hook);
    LONG err = OpenIFF(iff, IFFF_READ);
    if (!err) {
        err = check ? ftxt_CheckClip(iff, flags) : ftxt_Read(window, iff, flags);
        CloseIFF(iff);
    }
    FreeIFF(iff);
    return err;
}

// Two passes: ftxt_CheckClip leaves the text alone, and only a clip it accepts reaches ftxt_Read.
// A refusal beeps here, whereas ftxt_Read beeps for its own errors.
LONG readBytes(struct WinContext *window, const struct DataStream *bytes, ULONG flags) {
    if (LONG err = pass(window, bytes, flags, true)) {
        rt_Debug("[Scribora] %s(): the clip is refused (%ld)\n", "ftxt_Read", long(err));
        DisplayBeep(window->wc_Window ? window->wc_Window->WScreen : nullptr);
        return err;
    }
    return pass(window, bytes, flags, false);
}

struct MemPool *poolOf(struct WinContext *window) { return &window->wc_GUI.gui_Pool; }

// an IFF stream writing into a data stream; a seek back (a size patched in place) overwrites
struct MemSink {
    // The stream belongs to the caller. pos can stand before its end after a seek, but not beyond
    // it.
    struct DataStream *bytes;
    ULONG pos;
    struct Hook hook;
};

IPTR memSink(struct Hook *h, APTR, APTR msg) {
    auto *m = static_cast<MemSink *>(h->h_Data);
    auto *c = static_cast<struct IFFStreamCmd *>(msg);
    switch (c->sc_Command) {
    case IFFSCC_INIT:
        m->pos = 0;
        return 0;
    case IFFSCC_CLEANUP: return 0;
    case IFFSCC_WRITE: {
        if (c->sc_NBytes < 0) return 1;
        const auto *p = static_cast<const UBYTE *>(c->sc_Buf);
        ULONG n = ULONG(c->sc_NBytes);
        // A write may overwrite first and then append. With 20 bytes held and pos at 16, a write
        // of 10 replaces 4 bytes and appends 6, leaving both pos and the length at 26.
        const ULONG over = m->bytes->DataLength - m->pos < n ? m->bytes->DataLength - m->pos : n;
        if (over) std::memcpy(m->bytes->Data + m->pos, p, over);
        if (n > over && !AppendDataStream(m->bytes, const_cast<UBYTE *>(p + over), n - over)) return 1;
        m->pos += n;
        return 0;
    }
    case IFFSCC_SEEK: {
        const long long to = (long long)m->pos + c->sc_NBytes;
        // A seek past the end is refused, so a later write cannot leave a gap.
        if (to < 0 || to > (long long)m->bytes->DataLength) return 1;
        m->pos = ULONG(to);
        return 0;
    }
    default: return 1;
    }
}

// the bytes as unit 0's new clip, committed whole or not at all
bool writeUnit(const struct DataStream *bytes) {
    struct ClipboardHandle *clip = OpenClipboard(PRIMARY_CLIP);
    if (!clip) return false;
    struct IOClipReq *r = &clip->cbh_Req;
    r->io_Offset = 0;
    r->io_ClipID = 0;
    r->io_Command = CMD_WRITE;
    r->io_Data = reinterpret_cast<STRPTR>(bytes->Data);
    r->io_Length = bytes->DataLength;
    // A short write counts as a failure too. CMD_UPDATE is then skipped, and it is that command
    // which makes the written data the current clip.
    bool ok = DoIO(reinterpret_cast<struct IORequest *>(r)) == 0 && r->io_Actual == bytes->DataLength;
    if (ok) {
        r->io_Command = CMD_UPDATE;
        r->io_Data = nullptr;
        r->io_Length = 0;
        ok = DoIO(reinterpret_cast<struct IORequest *>(r)) == 0;
    }
    CloseClipboard(clip);
    return ok;
}

// Called after each successful ftxt_CopySelectionKept; null means nobody is told.
void (*g_clipWritten)(void) = nullptr;

} // namespace

void ftxt_SetClipWrittenSeam(void (*seam)(void)) { g_clipWritten = seam; }

// Returns TRUE on failure and FALSE on success. The caller passes an initialised, empty stream and
// frees it: writing starts at 0, so older bytes would be overwritten and a longer rest would stay
// behind. After a failure the stream may hold part of a clip.
BOOL ftxt_CopySelectionKept(struct WinContext *window, struct DataStream *bytes) {
    if (!window || !bytes) return TRUE;
    struct IFFHandle *iff = AllocIFF();
    if (!iff) return TRUE;
    MemSink m{bytes, 0, {}};
    m.hook.h_Entry = memSink;
    m.hook.h_Data = &m;
    iff->iff_Stream = IPTR(&m);
    InitIFF(iff, IFFF_FSEEK | IFFF_RSEEK, &m.hook);
    LONG err = OpenIFF(iff, IFFF_WRITE);
    if (!err) {
        err = ftxt_WriteSelection(window, iff);
        CloseIFF(iff);
    }
    FreeIFF(iff);
    // The unit is written only once the whole form is in memory, so a selection that cannot be
    // written leaves the clipboard alone.
    if (!err && !writeUnit(bytes)) err = IFFERR_WRITE;
    if (err) {
        rt_Debug("[Scribora] %s(): error %ld\n", __func__, long(err));
        return TRUE;
    }
    if (g_clipWritten) g_clipWritten();
    return FALSE;
}

// Reads bytes the caller already holds, such as those ftxt_CopySelectionKept filled, without
// opening the clipboard. They stay the caller's.
LONG ftxt_PasteBytes(struct WinContext *window, const struct DataStream *bytes) {
    if (!window || !bytes) return IFFERR_READ;
    SetBusyPointer(window->wc_Window);
    const LONG err = readBytes(window, bytes, FTXT_CLIP);
    ClearBusyPointer(window->wc_Window);
    return err;
}

LONG ftxt_PasteClip(struct WinContext *window) {
    if (!window) return IFFERR_READ;
    SetBusyPointer(window->wc_Window);
    LONG err = 0;
    struct DataStream bytes;
    InitDataStream(poolOf(window), &bytes);
    struct ClipboardHandle *clip = OpenClipboard(PRIMARY_CLIP);
    if (!clip) {
        err = IFFERR_READ;
    } else {
        // the unit's current clip, read to its end (which lets it go)
        struct IOClipReq *r = &clip->cbh_Req;
        // Set once before the loop, which counts on each read moving io_Offset on by the bytes it
        // delivered.
        r->io_Offset = 0;
        r->io_ClipID = 0;
        UBYTE buf[8192];
        for (;;) {
            r->io_Command = CMD_READ;
            r->io_Data = reinterpret_cast<STRPTR>(buf);
            r->io_Length = sizeof buf;
            if (DoIO(reinterpret_cast<struct IORequest *>(r)) != 0) {
                err = IFFERR_READ;
                break;
            }
            if (r->io_Actual == 0) break;
            if (!AppendDataStream(&bytes, buf, r->io_Actual)) {
                err = IFFERR_NOMEM;
                break;
            }
        }
        CloseClipboard(clip);
        // The unit is closed before the text is changed. readBytes signals its own errors, so of
        // the errors met here only a lack of memory beeps.
        if (!err) err = readBytes(window, &bytes, FTXT_CLIP);
        else if (err == IFFERR_NOMEM) DisplayBeep(window->wc_Window ? window->wc_Window->WScreen : nullptr);
    }
    FreeDataStream(&bytes);
    ClearBusyPointer(window->wc_Window);
    return err;
}

// Returns TRUE on failure. The bytes take the same two passes as a paste, but FTXT_FILE makes
// readHeader refuse a form without the program's own header instead of taking it as plain text.
BOOL ftxt_InsertFile(struct WinContext *window, CONST_STRPTR path) {
    if (!window || !path) return TRUE;
    SetBusyPointer(window->wc_Window);
    LONG err = 0;
    struct DataStream bytes;
    InitDataStream(poolOf(window), &bytes);
    BPTR f = Open(path, MODE_OLDFILE);
    if (!f) {
        err = IFFERR_READ;
    } else {
        UBYTE buf[8192];
        LONG n;
        while ((n = Read(f, buf, sizeof buf)) > 0)
            if (!AppendDataStream(&bytes, buf, ULONG(n))) {
                err = IFFERR_NOMEM;
                break;
            }
        // After a failed append n is still positive, so this does not replace the memory error.
        if (n < 0) err = IFFERR_READ;
        Close(f);
        if (!err) err = readBytes(window, &bytes, FTXT_FILE);
        else if (err == IFFERR_NOMEM) DisplayBeep(window->wc_Window ? window->wc_Window->WScreen : nullptr);
    }
    FreeDataStream(&bytes);
    ClearBusyPointer(window->wc_Window);
    return err != 0;
}
