// InitIFFasStream: iffparse reads, writes and seeks through the shell stream in iff_Stream.
#include "core/internal.h"
#include "core/streams.h"
#include "plat/iffparse.h"

namespace {

// Answers iffparse with 0 for success and 1 for failure; the base comes from h_Data, the stream
// from the handle itself.
IPTR iffStreamHook(struct Hook *hook, APTR object, APTR message) {
    auto *base = static_cast<struct QvShellBase *>(hook->h_Data);
    auto *iff = static_cast<struct IFFHandle *>(object);
    auto *cmd = static_cast<struct IFFStreamCmd *>(message);
    auto *s = reinterpret_cast<struct ShellStream *>(iff->iff_Stream);
    switch (cmd->sc_Command) {
    case IFFSCC_INIT:
        return s ? 0 : 1;
    case IFFSCC_CLEANUP:
        return 0;   // the stream is the caller's: CloseStream
    case IFFSCC_READ:
        // A short read counts as failure: 8 bytes got of 12 asked gives 1, as does the -1 of an
        // error.
        return qvs_ReadStream(s, cmd->sc_Buf, cmd->sc_NBytes, base) == cmd->sc_NBytes ? 0 : 1;
    case IFFSCC_WRITE:
        return qvs::StreamWrite(s, cmd->sc_Buf, cmd->sc_NBytes) == cmd->sc_NBytes ? 0 : 1;
    case IFFSCC_SEEK:
        // SeekStream returns the position before the move, so any value from 0 up means success.
        return qvs_SeekStream(s, cmd->sc_NBytes, STREAM_OFFSET_CURRENT, base) >= 0 ? 0 : 1;
    default:
        return 1;
    }
}

} // namespace

namespace qvs {

void InitIFFHook(struct QvShellBase *base) {
    struct Hook *h = &state(base).iffHook;
    h->h_Entry = iffStreamHook;
    h->h_SubEntry = nullptr;
    h->h_Data = base;
}

} // namespace qvs

// All handles share the base's one hook, so InitIFFHook must have run; what differs per handle is
// iff_Stream.
extern "C" void qvs_InitIFFasStream(struct IFFHandle *iff, struct QvShellBase *base) {
    if (iff) InitIFF(iff, IFFF_FSEEK | IFFF_RSEEK, &qvs::state(base).iffHook);
}
