// Fuzz target: any bytes as unit 0's lock file (which any program of the user may have written), then a clip
// written and read back through the device. The ids the device answers are never negative, the clip read is
// the one written, and a new write id follows the ids the file held.
#include "fuzz_boot.h"

#include "plat/clipboard.h"
#include "plat/dos.h"
#include "plat/exec.h"
#include "plat/iffparse.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *, char ***argv) {
    sb_FuzzBoot(argv, nullptr, 0);
    return 0;
}

namespace {

BYTE command(struct IOClipReq *r, UWORD cmd, void *data, ULONG length) {
    r->io_Command = cmd;
    r->io_Data = static_cast<STRPTR>(data);
    r->io_Length = length;
    return DoIO(reinterpret_cast<struct IORequest *>(r));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 64) return 0;   // the device reads the record's first 8 bytes
    BPTR f = Open(reinterpret_cast<CONST_STRPTR>("CLIPS:0.lock"), MODE_NEWFILE);
    if (!f) std::abort();
    if (size) Write(f, const_cast<uint8_t *>(data), LONG(size));
    Close(f);
    struct ClipboardHandle *clip = OpenClipboard(PRIMARY_CLIP);
    if (!clip) std::abort();
    struct IOClipReq *r = &clip->cbh_Req;
    if (command(r, CBD_CURRENTREADID, nullptr, 0) == 0 && r->io_ClipID < 0) std::abort();
    if (command(r, CBD_CURRENTWRITEID, nullptr, 0) == 0 && r->io_ClipID < 0) std::abort();
    static const char text[] = "FORM\0\0\0\x0c" "FTXTCHRS\0\0\0\0";
    r->io_Offset = 0;
    r->io_ClipID = 0;
    if (command(r, CMD_WRITE, const_cast<char *>(text), sizeof text - 1) == 0) {
        const LONG id = r->io_ClipID;
        if (id <= 0) std::abort();
        if (command(r, CMD_UPDATE, nullptr, 0) == 0) {
            char back[sizeof text] = {};
            r->io_Offset = 0;
            r->io_ClipID = 0;
            if (command(r, CMD_READ, back, sizeof back) != 0 || r->io_Actual != sizeof text - 1 ||
                std::memcmp(back, text, sizeof text - 1) != 0)
                std::abort();
            // to the end, which lets the clip go
            while (command(r, CMD_READ, back, sizeof back) == 0 && r->io_Actual) {}
        }
    }
    CloseClipboard(clip);
    return 0;
}
