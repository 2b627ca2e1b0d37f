// Data streams: growable buffers from a pool. The four append calls share one contract: make room for
// count bytes; given data, copy it behind DataLength and add count; given NULL, only reserve (the data may
// move); 0 and the stream untouched when memory runs out. Data NULL with BufferLength 0xFFFFFFFF is a
// counting stream, whose appends only add to DataLength.
#include "core/internal.h"

#include <cstring>

namespace {

APTR streamAlloc(struct DataStream *ds, IPTR size, struct QvShellBase *base) {
    return ds->Pool ? qvs_AllocPoolMem(ds->Pool, size, base) : qvs::AllocClear(size);
}

void streamFree(struct DataStream *ds, APTR block, struct QvShellBase *base) {
    if (!block) return;
    if (ds->Pool) qvs_FreePoolMem(ds->Pool, block, base);
    else qvs::FreeBlock(block);
}

bool isCounting(const struct DataStream *ds) { return !ds->Data && ds->BufferLength == DATASTREAM_COUNTING; }

BOOL append(struct DataStream *ds, CONST_APTR data, ULONG count, struct QvShellBase *base) {
    if (!ds) return FALSE;
    UQUAD need = UQUAD(ds->DataLength) + count;
    if (need > 0xFFFFFFFFull) return FALSE;
    if (isCounting(ds)) {
        if (data) ds->DataLength = ULONG(need);
        return TRUE;
    }
    if (need > ds->BufferLength) {
        UQUAD size = 32;
        while (size < need) size <<= 1;
        if (size > 0xFFFFFFFFull) size = need;   // the last step would not fit the length field
        auto *buffer = static_cast<UBYTE *>(streamAlloc(ds, IPTR(size), base));
        if (!buffer) return FALSE;
        auto *src = static_cast<const UBYTE *>(data);
        if (src && ds->Data && src >= ds->Data && src < ds->Data + ds->DataLength)
            data = buffer + (src - ds->Data);   // appending a part of itself: read it from the new buffer
        if (ds->Data) {
            std::memcpy(buffer, ds->Data, ds->DataLength);
            streamFree(ds, ds->Data, base);
        }
        ds->Data = buffer;
        ds->BufferLength = ULONG(size);
    }
    if (data && count) {   // an empty stream may have no buffer at all: nothing to move then
        std::memmove(ds->Data + ds->DataLength, data, count);   // data may lie inside the stream itself
        ds->DataLength = ULONG(need);
    }
    return TRUE;
}

} // namespace

extern "C" void qvs_InitDataStream(struct MemPool *pool, struct DataStream *ds, struct QvShellBase *) {
    if (!ds) return;
    ds->DataLength = 0;
    ds->BufferLength = 0;
    ds->Data = nullptr;
    ds->Pool = pool;
}

extern "C" BOOL qvs_AppendDataStream(struct DataStream *ds, CONST_APTR data, ULONG count, struct QvShellBase *base) {
    return append(ds, data, count, base);
}

extern "C" BOOL qvs_ExtendDataStream(struct DataStream *ds, CONST_APTR data, ULONG count, struct QvShellBase *base) {
    return append(ds, data, count, base);
}

extern "C" BOOL qvs_AddToDataStream(struct DataStream *ds, CONST_APTR data, ULONG count, struct QvShellBase *base) {
    return append(ds, data, count, base);
}

extern "C" BOOL qvs_PutDataStream(struct DataStream *ds, CONST_APTR data, ULONG count, struct QvShellBase *base) {
    return append(ds, data, count, base);
}

extern "C" void qvs_TrimDataStream(struct DataStream *ds, struct QvShellBase *base) {
    if (!ds || !ds->Data || ds->BufferLength <= ds->DataLength) return;
    if (ds->DataLength == 0) {
        streamFree(ds, ds->Data, base);
        ds->Data = nullptr;
        ds->BufferLength = 0;
        return;
    }
    auto *buffer = static_cast<UBYTE *>(streamAlloc(ds, ds->DataLength, base));
    if (!buffer) return;   // keeping the larger buffer loses nothing
    std::memcpy(buffer, ds->Data, ds->DataLength);
    streamFree(ds, ds->Data, base);
    ds->Data = buffer;
    ds->BufferLength = ds->DataLength;
}

extern "C" void qvs_FreeDataStream(struct DataStream *ds, struct QvShellBase *base) {
    if (!ds) return;
    if (ds->Data) streamFree(ds, ds->Data, base);
    ds->Data = nullptr;
    ds->DataLength = 0;
    ds->BufferLength = 0;
}
