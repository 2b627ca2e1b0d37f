// InitIFFasDOS: the stream hook over a dos file handle in iff_Stream.
#include "plat/dos.h"
#include "plat/iffparse.h"

namespace {

// Returns 0 for success. A short transfer counts as failure, so 3 bytes read of 8 give 1.
IPTR dosStream(struct Hook *, APTR object, APTR message) {
    auto *iff = static_cast<IFFHandle *>(object);
    auto *cmd = static_cast<IFFStreamCmd *>(message);
    BPTR fh = BPTR(iff->iff_Stream);
    switch (cmd->sc_Command) {
    case IFFSCC_INIT:
    // The file is neither opened nor closed here; the caller sets iff_Stream before OpenIFF and
    // keeps ownership.
    case IFFSCC_CLEANUP: return fh ? 0 : 1;
    case IFFSCC_READ: return Read(fh, cmd->sc_Buf, cmd->sc_NBytes) == cmd->sc_NBytes ? 0 : 1;
    case IFFSCC_WRITE: return Write(fh, cmd->sc_Buf, cmd->sc_NBytes) == cmd->sc_NBytes ? 0 : 1;
    // Seek returns the old position, so only -1 means failure; patchSize passes negative offsets.
    case IFFSCC_SEEK: return Seek(fh, cmd->sc_NBytes, OFFSET_CURRENT) == -1 ? 1 : 0;
    }
    return 1;
}

struct Hook g_dosHook = {{nullptr, nullptr}, dosStream, nullptr, nullptr};

}  // namespace

extern "C" void InitIFFasDOS(struct IFFHandle *iff) { InitIFF(iff, IFFF_FSEEK | IFFF_RSEEK, &g_dosHook); }
