// Memory on malloc. AllocMem blocks carry a 16-byte header (size, magic) in debug builds so that FreeMem
// can check the size it is given; AllocVec blocks always carry one (FreeVec has no size).
#include "exec/internal.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {
// Allocates through malloc or calloc and, where a block has a Header, hands out the address just
// past it. Freeing steps back to that header and checks its magic before the memory is released.
// AllocMem and AllocVec use different magics, so with kCheckSizes on, a block given to the wrong
// free call is reported and kept. AvailMem is separate and asks the host for its figures.
constexpr UQUAD kMemMagic = 0x4D454D2D424C4B31ull;   // live AllocMem block
constexpr UQUAD kVecMagic = 0x5645432D424C4B31ull;   // live AllocVec block
constexpr UQUAD kDeadMagic = 0x444541442D424C4Bull;  // freed
constexpr IPTR kHeader = 16;
// 2 to the 47th is 128 TiB; the limit also keeps byteSize + kHeader from wrapping round.
constexpr IPTR kMaxAlloc = (static_cast<IPTR>(1) << 47);   // nothing sensible is larger

struct Header {
    UQUAD size;
    UQUAD magic;
};
// FreeMem and FreeVec find the header with pointer arithmetic, so its size must equal the kHeader
// added to each allocation.
static_assert(sizeof(Header) == kHeader, "16-byte header");

#ifndef NDEBUG
constexpr bool kCheckSizes = true;
#else
constexpr bool kCheckSizes = false;
#endif

void *rawAlloc(IPTR size, ULONG attributes) {
    return (attributes & MEMF_CLEAR) ? std::calloc(1, size) : std::malloc(size);
}

IPTR readMeminfo(const char *key) {
    FILE *f = std::fopen("/proc/meminfo", "r");
    if (!f) return 0;
    char line[256];
    IPTR result = 0;
    size_t klen = std::strlen(key);
    while (std::fgets(line, sizeof line, f)) {
        // The colon test makes the key match a whole field name, not just the start of a longer
        // one.
        if (std::strncmp(line, key, klen) == 0 && line[klen] == ':') {
            // The file counts in kB, so 16384 becomes 16777216 bytes; strtoull skips the leading
            // blanks and stops before the unit.
            result = static_cast<IPTR>(std::strtoull(line + klen + 1, nullptr, 10)) * 1024;
            break;
        }
    }
    std::fclose(f);
    return result;
}
} // namespace

extern "C" {

APTR AllocMem(IPTR byteSize, ULONG attributes) {
    // A size of zero gives nullptr, the same answer as a failed allocation.
    if (byteSize == 0 || byteSize > kMaxAlloc) return nullptr;
    if (!kCheckSizes) return rawAlloc(byteSize, attributes);
    auto *h = static_cast<Header *>(rawAlloc(byteSize + kHeader, attributes));
    if (!h) return nullptr;
    h->size = byteSize;
    h->magic = kMemMagic;
    return h + 1;
}

void FreeMem(APTR memoryBlock, IPTR byteSize) {
    if (!memoryBlock) return;
    // Without size checks the block has no header, so the pointer is malloc's own and byteSize is
    // ignored.
    if (!kCheckSizes) {
        std::free(memoryBlock);
        return;
    }
    Header *h = static_cast<Header *>(memoryBlock) - 1;
    if (h->magic != kMemMagic) {
        rt_Debug("FreeMem: %p is not a live AllocMem block (size %lu given); not freed\n", memoryBlock,
                 static_cast<unsigned long>(byteSize));
        return;
    }
    // A wrong size is only reported; the magic has shown the block to be live, so it is still
    // freed.
    if (h->size != byteSize)
        rt_Debug("FreeMem: size %lu given for a block of %lu bytes at %p\n", static_cast<unsigned long>(byteSize),
                 static_cast<unsigned long>(h->size), memoryBlock);
    h->magic = kDeadMagic;
    std::free(h);
}

APTR AllocVec(IPTR byteSize, ULONG attributes) {
    if (byteSize == 0 || byteSize > kMaxAlloc) return nullptr;
    auto *h = static_cast<Header *>(rawAlloc(byteSize + kHeader, attributes));
    if (!h) return nullptr;
    h->size = byteSize;
    h->magic = kVecMagic;
    return h + 1;
}

void FreeVec(APTR memoryBlock) {
    if (!memoryBlock) return;
    Header *h = static_cast<Header *>(memoryBlock) - 1;
    if (h->magic != kVecMagic) {
        rt_Debug("FreeVec: %p is not a live AllocVec block; not freed\n", memoryBlock);
        return;
    }
    h->magic = kDeadMagic;
    std::free(h);
}

IPTR AvailMem(ULONG attributes) {
    const bool total = attributes & MEMF_TOTAL;
    // 0 from readMeminfo means the file or the key was not found.
    if (IPTR n = readMeminfo(total ? "MemTotal" : "MemAvailable")) return n;
    // without /proc (or its line) the host's own figure: 0 would refuse every caller that checks its room
    const long pages = sysconf(total ? _SC_PHYS_PAGES : _SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    // sysconf answers -1 on failure, so both values must be positive; 1000 pages of 4096 bytes
    // give 4096000.
    return pages > 0 && size > 0 ? IPTR(pages) * IPTR(size) : 0;
}

void CopyMem(CONST_APTR source, APTR dest, IPTR size) {
    // memmove allows source and dest to overlap.
    if (size && source != dest) std::memmove(dest, source, size);
}

void CopyMemQuick(CONST_APTR source, APTR dest, IPTR size) { CopyMem(source, dest, size); }

} // extern "C"
