// The IFF reader under arbitrary bytes. The first byte picks the parse mode, whether the stream can seek
// and whether stop chunks are read from; the rest is the file.
#include "fuzz/memstream.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Pairs of form type and chunk ID. The three registration calls pass the number of pairs as a
// literal, so a pair added to a table needs its count raised there too.
const LONG kProps[] = {
    MAKE_ID('I', 'L', 'B', 'M'), MAKE_ID('B', 'M', 'H', 'D'), MAKE_ID('I', 'L', 'B', 'M'), MAKE_ID('C', 'M', 'A', 'P'),
    MAKE_ID('Q', 'V', 'P', 'F'), MAKE_ID('S', 'P', 'E', 'L'),
};
const LONG kColls[] = {
    MAKE_ID('Q', 'V', 'P', 'F'), MAKE_ID('T', 'Y', 'P', 'E'), MAKE_ID('F', 'T', 'X', 'T'), MAKE_ID('C', 'H', 'R', 'S'),
    MAKE_ID('Q', 'V', 'R', 'T'), MAKE_ID('F', 'D', 'T', 'A'), MAKE_ID('I', 'L', 'B', 'M'), MAKE_ID('C', 'A', 'M', 'G'),
};
const LONG kStops[] = {
    MAKE_ID('Q', 'V', 'R', 'T'), MAKE_ID('G', 'I', 'N', 'F'), MAKE_ID('F', 'T', 'X', 'T'), MAKE_ID('V', 'L', 'R', 'L'),
    MAKE_ID('I', 'L', 'B', 'M'), MAKE_ID('B', 'O', 'D', 'Y'),
};

// Being volatile, it keeps the compiler from dropping the reads in touch, which exist to let a
// sanitizer check each stored byte.
volatile unsigned g_sink;

void touch(const void *p, LONG n) {
    const auto *b = static_cast<const UBYTE *>(p);
    unsigned s = 0;
    for (LONG i = 0; i < n; ++i) s += b[i];
    g_sink = g_sink + s;
}

void lookAround(IFFHandle *iff, bool readStops) {
    // From the innermost chunk outwards, the scan position must stay within 0 and the chunk's
    // size; aborting makes the fuzzer record the input.
    for (const ContextNode *cn = CurrentChunk(iff); cn; cn = ParentChunk(cn)) {
        if (cn->cn_Scan < 0 || cn->cn_Scan > cn->cn_Size) std::abort();
    }
    for (size_t i = 0; i < sizeof kProps / sizeof kProps[0]; i += 2)
        if (StoredProperty *sp = FindProp(iff, kProps[i], kProps[i + 1])) touch(sp->sp_Data, sp->sp_Size);
    for (size_t i = 0; i < sizeof kColls / sizeof kColls[0]; i += 2)
        for (CollectionItem *ci = FindCollection(iff, kColls[i], kColls[i + 1]); ci; ci = ci->ci_Next)
            touch(ci->ci_Data, ci->ci_Size);
    if (readStops) {
        // Seven bytes often leave a chunk half read, so the next ParseIFF has to continue from the
        // middle of it.
        UBYTE buf[7];
        LONG n = ReadChunkBytes(iff, buf, sizeof buf);
        if (n > LONG(sizeof buf)) std::abort();
        if (n > 0) touch(buf, n);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    const UBYTE control = data[0];
    // The mode and the two flags share one byte: 13 gives 13 % 3 = 1 (STEP), with bits 4 and 8
    // both set.
    const LONG mode = control % 3;   // SCAN, STEP, RAWSTEP
    ifftest::MemStream ms(data + 1, size - 1, (control & 4) != 0);
    IFFHandle *iff = AllocIFF();
    if (!iff) return 0;
    ms.attach(iff);
    if (OpenIFF(iff, IFFF_READ) == 0) {
        PropChunks(iff, kProps, 3);
        CollectionChunks(iff, kColls, 4);
        StopChunks(iff, kStops, 3);
        StopOnExit(iff, MAKE_ID('Q', 'V', 'P', 'F'), ID_FORM);
        // The limit bounds the time one input can take.
        for (int step = 0; step < 100000; ++step) {
            LONG r = ParseIFF(iff, mode);
            if (r == 0 || r == IFFERR_EOC) {
                lookAround(iff, (control & 8) != 0);
                continue;
            }
            // No chunk bytes are read after an error or the end of the file, so nothing comes
            // between the failed parse and the repeat that must return the same code.
            lookAround(iff, false);
            if (r != IFFERR_EOF && ParseIFF(iff, mode) != r) std::abort();   // errors stay
            break;
        }
        CloseIFF(iff);
    }
    FreeIFF(iff);
    return 0;
}
