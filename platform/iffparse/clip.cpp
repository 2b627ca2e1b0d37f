// The clipboard under iffparse: OpenClipboard/CloseClipboard and the stream hook of InitIFFasClip, which
// moves through the clip with io_Offset (it seeks both ways, so unknown sizes are patched in place).
#include "plat/clipboard.h"
#include "plat/iffparse.h"

#include <cstring>
#include <new>

namespace {

struct ClipHandle {
    ClipboardHandle pub{};   // first: the caller's pointer
    struct MsgPort *port = nullptr;
    // writing: the first 8 bytes written and the end, to see at CloseIFF whether the form was completed
    UBYTE head[8] = {};
    ULONG headKnown = 0;     // bit n: head[n] was written
    ULONG end = 0;
    bool wrote = false;
};

ClipHandle *CH(APTR stream) { return reinterpret_cast<ClipHandle *>(stream); }

BYTE doCmd(ClipHandle *h, UWORD command, APTR data, ULONG length) {
    IOClipReq &r = h->pub.cbh_Req;
    r.io_Command = command;
    r.io_Data = static_cast<STRPTR>(data);
    r.io_Length = length;
    return DoIO(reinterpret_cast<IORequest *>(&r));
}

bool formComplete(const ClipHandle *h) {
    if (!h->wrote || h->headKnown != 0xFF) return false;
    ULONG size = (ULONG(h->head[4]) << 24) | (ULONG(h->head[5]) << 16) | (ULONG(h->head[6]) << 8) | h->head[7];
    if (size > 0x7FFFFFF0u) return false;   // the unknown-size mark was never patched
    return h->end == 8 + size || h->end == 8 + size + (size & 1);
}

IPTR clipStream(struct Hook *, APTR object, APTR message) {
    auto *iff = static_cast<IFFHandle *>(object);
    auto *cmd = static_cast<IFFStreamCmd *>(message);
    ClipHandle *h = CH(reinterpret_cast<APTR>(iff->iff_Stream));
    if (!h) return 1;
    IOClipReq &r = h->pub.cbh_Req;
    bool writing = (iff->iff_Flags & IFFF_RWBITS) == IFFF_WRITE;
    switch (cmd->sc_Command) {
    case IFFSCC_INIT:
        r.io_Offset = 0;
        r.io_ClipID = 0;
        std::memset(h->head, 0, sizeof h->head);
        h->headKnown = 0;
        h->end = 0;
        h->wrote = false;
        return 0;
    case IFFSCC_READ:
        if (cmd->sc_NBytes < 0) return 1;
        if (cmd->sc_NBytes == 0) return 0;
        return doCmd(h, CMD_READ, cmd->sc_Buf, ULONG(cmd->sc_NBytes)) == 0 && r.io_Actual == ULONG(cmd->sc_NBytes) ? 0 : 1;
    case IFFSCC_WRITE: {
        if (cmd->sc_NBytes < 0) return 1;
        if (cmd->sc_NBytes == 0) return 0;
        ULONG at = r.io_Offset;
        if (doCmd(h, CMD_WRITE, cmd->sc_Buf, ULONG(cmd->sc_NBytes)) != 0 || r.io_Actual != ULONG(cmd->sc_NBytes)) return 1;
        h->wrote = true;
        const auto *p = static_cast<const UBYTE *>(cmd->sc_Buf);
        for (ULONG i = at; i < 8 && i - at < ULONG(cmd->sc_NBytes); ++i) {
            h->head[i] = p[i - at];
            h->headKnown |= 1u << i;
        }
        if (r.io_Offset > h->end) h->end = r.io_Offset;
        return 0;
    }
    case IFFSCC_SEEK: {
        long long to = (long long)r.io_Offset + cmd->sc_NBytes;
        if (to < 0 || to > 0xFFFFFFFFll) return 1;
        r.io_Offset = ULONG(to);
        return 0;
    }
    case IFFSCC_CLEANUP:
        if (writing) {
            // the device drops a clip that is never updated
            if (formComplete(h) && doCmd(h, CMD_UPDATE, nullptr, 0) != 0) return 1;
        } else if (r.io_ClipID != 0) {
            // read to the end, which lets the clip go
            for (int i = 0; i < 4; ++i) {
                if (doCmd(h, CMD_READ, nullptr, 0x7FFFFFFF) != 0 || r.io_Actual == 0) break;
            }
        }
        r.io_ClipID = 0;
        return 0;
    }
    return 1;
}

struct Hook g_clipHook = {{nullptr, nullptr}, clipStream, nullptr, nullptr};

}  // namespace

extern "C" {

void InitIFFasClip(struct IFFHandle *iff) { InitIFF(iff, IFFF_FSEEK | IFFF_RSEEK, &g_clipHook); }

struct ClipboardHandle *OpenClipboard(LONG unitNumber) {
    if (unitNumber < 0 || unitNumber > CLIP_MAX_UNIT) return nullptr;
    auto *h = new (std::nothrow) ClipHandle;
    if (!h) return nullptr;
    h->port = CreateMsgPort();   // the device answers at once; the port is only for a caller's SendIO
    IOClipReq &r = h->pub.cbh_Req;
    r.io_Message.mn_Node.ln_Type = NT_REPLYMSG;
    r.io_Message.mn_ReplyPort = h->port;
    r.io_Message.mn_Length = sizeof(IOClipReq);
    if (OpenDevice(CLIPBOARDNAME, IPTR(unitNumber), reinterpret_cast<IORequest *>(&r), 0) != 0) {
        if (h->port) DeleteMsgPort(h->port);
        delete h;
        return nullptr;
    }
    return &h->pub;
}

void CloseClipboard(struct ClipboardHandle *clipHandle) {
    if (!clipHandle) return;
    ClipHandle *h = CH(clipHandle);
    CloseDevice(reinterpret_cast<IORequest *>(&h->pub.cbh_Req));
    if (h->port) DeleteMsgPort(h->port);
    delete h;
}

}  // extern "C"
