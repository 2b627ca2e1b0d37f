// An IFF stream over a byte buffer, for the fuzz target and the tests.
#pragma once

#include "plat/iffparse.h"

#include <cstring>
#include <vector>

// Lets iffparse read and write a byte vector as if it were a file. open hands over a hook whose
// h_Data is this object; entry then gets each stream command and moves pos through bytes. The
// object must therefore stay in place and outlive the handle, until close has run.
struct MemIFF {
    std::vector<UBYTE> bytes;
    size_t pos = 0;
    struct Hook hook{};

    static IPTR entry(struct Hook *h, APTR, APTR msg) {
        auto *m = static_cast<MemIFF *>(h->h_Data);
        auto *c = static_cast<struct IFFStreamCmd *>(msg);
        switch (c->sc_Command) {
        case IFFSCC_INIT:
        case IFFSCC_CLEANUP:
            return 0;
        case IFFSCC_READ:
            // A read past the end is refused whole: at 8 of 10 bytes, asking for 4 fails and pos
            // stays 8. The subtraction cannot wrap while pos is within bytes.
            if (c->sc_NBytes < 0 || size_t(c->sc_NBytes) > m->bytes.size() - m->pos) return 1;
            std::memcpy(c->sc_Buf, m->bytes.data() + m->pos, size_t(c->sc_NBytes));
            m->pos += size_t(c->sc_NBytes);
            return 0;
        case IFFSCC_WRITE:
            // Grows only past the end, so writing again after a seek back keeps the bytes behind
            // it.
            if (m->pos + size_t(c->sc_NBytes) > m->bytes.size()) m->bytes.resize(m->pos + size_t(c->sc_NBytes));
            std::memcpy(m->bytes.data() + m->pos, c->sc_Buf, size_t(c->sc_NBytes));
            m->pos += size_t(c->sc_NBytes);
            return 0;
        case IFFSCC_SEEK: {
            // Signed, so a seek to before the start shows as negative; the end itself is allowed.
            long to = long(m->pos) + c->sc_NBytes;
            if (to < 0 || size_t(to) > m->bytes.size()) return 1;
            m->pos = size_t(to);
            return 0;
        }
        default:
            return 1;
        }
    }

    // an IFF handle on this buffer, opened for reading or writing; nullptr when it does not open
    struct IFFHandle *open(LONG mode) {
        pos = 0;
        hook.h_Entry = entry;
        hook.h_Data = this;
        struct IFFHandle *iff = AllocIFF();
        if (!iff) return nullptr;
        iff->iff_Stream = reinterpret_cast<IPTR>(this);
        InitIFF(iff, IFFF_FSEEK | IFFF_RSEEK, &hook);
        if (OpenIFF(iff, mode) != 0) {
            // Not opened, so it is freed without CloseIFF.
            FreeIFF(iff);
            return nullptr;
        }
        return iff;
    }
    static void close(struct IFFHandle *iff) {
        CloseIFF(iff);
        FreeIFF(iff);
    }
};
