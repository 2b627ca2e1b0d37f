// A stream hook over memory for the tests and the fuzz target. Reads are checked against the buffer and
// refused (never copied) past its end; the buffer is allocated at exactly its size, so a sanitizer sees
// any stray access.
#pragma once

#include "plat/iffparse.h"

#include <cstring>
#include <memory>
#include <vector>

namespace ifftest {

struct MemStream {
    struct Hook hook {};
    std::unique_ptr<UBYTE[]> in;       // reading: exactly inSize bytes
    size_t inSize = 0;
    std::vector<UBYTE> out;            // writing
    long pos = 0;
    bool seekable = true;
    long failWritesFrom = -1;          // a write reaching this many bytes of output fails
    // what the parser asked for
    bool readBeyond = false;           // a read that would have crossed the end of the data
    int seeks = 0;
    int inits = 0, cleanups = 0;

    MemStream() { hook.h_Entry = &MemStream::entry; hook.h_Data = this; }
    MemStream(const void *data, size_t n, bool canSeek = true) : MemStream() { setInput(data, n); seekable = canSeek; }
    MemStream(const MemStream &) = delete;
    MemStream &operator=(const MemStream &) = delete;

    void setInput(const void *data, size_t n) {
        in.reset(new UBYTE[n ? n : 1]);
        if (n) std::memcpy(in.get(), data, n);
        inSize = n;
        pos = 0;
    }
    LONG flags() const { return seekable ? (IFFF_FSEEK | IFFF_RSEEK) : 0; }
    void attach(IFFHandle *iff) { InitIFF(iff, flags(), &hook); }

    static IPTR entry(struct Hook *h, APTR, APTR msg) {
        return static_cast<MemStream *>(h->h_Data)->command(*static_cast<IFFStreamCmd *>(msg));
    }

    IPTR command(const IFFStreamCmd &c) {
        switch (c.sc_Command) {
        case IFFSCC_INIT: ++inits; pos = 0; return 0;
        case IFFSCC_CLEANUP: ++cleanups; return 0;
        case IFFSCC_READ:
            if (c.sc_NBytes < 0 || pos < 0 || size_t(pos) > inSize || size_t(c.sc_NBytes) > inSize - size_t(pos)) {
                readBeyond = true;
                return 1;
            }
            std::memcpy(c.sc_Buf, in.get() + pos, size_t(c.sc_NBytes));
            pos += c.sc_NBytes;
            return 0;
        case IFFSCC_WRITE: {
            if (c.sc_NBytes < 0) return 1;
            size_t end = size_t(pos) + size_t(c.sc_NBytes);
            if (failWritesFrom >= 0 && end >= size_t(failWritesFrom)) return 1;
            if (out.size() < end) out.resize(end);
            std::memcpy(out.data() + pos, c.sc_Buf, size_t(c.sc_NBytes));
            pos = long(end);
            return 0;
        }
        case IFFSCC_SEEK:
            ++seeks;
            if (!seekable || pos + c.sc_NBytes < 0) return 1;
            pos += c.sc_NBytes;   // past the end is allowed, as on a file; the next read fails
            return 0;
        }
        return 1;
    }
};

}  // namespace ifftest
