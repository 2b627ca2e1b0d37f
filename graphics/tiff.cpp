// The TIFF reader: its sources (a qvshell stream from a base offset, or a block in memory), the header, the chain
// of directories and their entries read field by field, the choice of image and mask directories.
#include "graphics/tiff.h"

#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// Byte size of one value, by field type code. An unlisted type gives 0, so count times size never
// exceeds 4: such an entry is treated as held in its own four bytes, and no offset is followed for
// it.
ULONG typeSize(UWORD type) {
    switch (type) {
    case 1: case 2: return 1;   // BYTE, ASCII
    case 3: return 2;           // SHORT
    case 4: return 4;           // LONG
    case 5: return 8;           // RATIONAL
    default: return 0;          // taken as fitting in the entry
    }
}

bool bigEndian(const struct TiffReader *r) { return r->tr_Flags & TIFFR_BIGENDIAN; }

UWORD get16(const struct TiffReader *r, const UBYTE *p) {
    return bigEndian(r) ? UWORD(p[0] << 8 | p[1]) : UWORD(p[1] << 8 | p[0]);
}

// Each byte is widened to ULONG before its shift, so a top byte of 0x80 or more never lands in the
// sign bit of an int.
ULONG get32(const struct TiffReader *r, const UBYTE *p) {
    return bigEndian(r) ? ULONG(p[0]) << 24 | ULONG(p[1]) << 16 | ULONG(p[2]) << 8 | p[3]
                        : ULONG(p[3]) << 24 | ULONG(p[2]) << 16 | ULONG(p[1]) << 8 | p[0];
}

// n bytes at offset of the TIFF, all of them or nothing.
bool readAt(struct TiffReader *r, ULONG offset, APTR buffer, ULONG n) {
    // The sum is taken in 64 bits: offset 0xFFFFFFF0 plus 32 would wrap to 16 in 32 bits and pass.
    // tr_Length comes from a non-negative LONG, so once this test holds, the casts to LONG below
    // lose nothing.
    if (UQUAD(offset) + n > r->tr_Length) return false;
    if (tiff_Seek(r, LONG(offset), STREAM_OFFSET_BEGINNING) < 0) return false;
    return tiff_Read(r, buffer, LONG(n)) == LONG(n);
}

// Where a kept entry goes, by tag; -1 for the others.
int keptSlot(UWORD tag) {
    switch (tag) {
    case 273: return TIFFE_OFFSETS;
    case 279: return TIFFE_BYTECOUNTS;
    case 258: return TIFFE_BITS;
    case 291: return TIFFE_GRAYCURVE;
    case 301: return TIFFE_TRANSFER;
    case 320: return TIFFE_COLORMAP;
    case 318: return TIFFE_WHITEPOINT;
    case 319: return TIFFE_CHROMATIC;
    default: return -1;
    }
}

// Bit number of a tag in tf_Present and tf_OutOfLine, -1 for a tag the reader ignores. Width and
// height share one bit, as do the two resolutions, so a set bit shows that at least one of the
// pair was seen, not both.
int tagGroup(UWORD tag) {
    switch (tag) {
    case 256: case 257: return TIFFG_SIZE;
    case 282: case 283: return TIFFG_RESOLUTION;
    case 254: return TIFFG_NEWSUBFILE;
    case 255: return TIFFG_SUBFILE;
    case 258: return TIFFG_BITS;
    case 259: return TIFFG_COMPRESSION;
    case 262: return TIFFG_PHOTOMETRIC;
    case 277: return TIFFG_SAMPLES;
    case 278: return TIFFG_ROWSPERSTRIP;
    case 284: return TIFFG_PLANAR;
    case 290: return TIFFG_GRAYUNIT;
    case 291: return TIFFG_GRAYCURVE;
    case 296: return TIFFG_RESUNIT;
    case 300: return TIFFG_COLORUNIT;
    case 301: return TIFFG_TRANSFER;
    case 279: return TIFFG_BYTECOUNTS;
    case 273: return TIFFG_OFFSETS;
    case 320: return TIFFG_COLORMAP;
    case 317: return TIFFG_PREDICTOR;
    case 318: return TIFFG_WHITEPOINT;
    case 319: return TIFFG_CHROMATICITY;
    default: return -1;
    }
}

// A value of the entry itself (SHORT or LONG by its type) for the tags that take either.
ULONG inEntry(const struct TiffEntry *e) {
    if (e->te_Type == 3) {
        // te_Value is already in the machine's own order after tiff_ReverseEntry, so it is copied
        // out as it stands; get16 would apply the file's order a second time.
        UWORD v;
        std::memcpy(&v, e->te_Value, 2);
        return v;
    }
    if (e->te_Type == 1) return e->te_Value[0];
    ULONG v;
    std::memcpy(&v, e->te_Value, 4);
    return v;
}

// Files one decoded entry into its directory. Tags with a slot are kept whole and their values
// fetched later on demand; the others are reduced to a single number now. When a tag occurs twice,
// the later entry wins.
void storeEntry(struct TiffReader *r, struct TiffIfd *d, const struct TiffEntry &e) {
    const int g = tagGroup(e.te_Tag);
    if (g < 0) return;
    d->tf_Present |= 1UL << g;
    if (UQUAD(e.te_Count) * typeSize(e.te_Type) > 4) d->tf_OutOfLine |= 1UL << g;
    const int slot = keptSlot(e.te_Tag);
    if (slot >= 0) {
        struct TiffEntry &k = d->tf_Entries[slot];
        // A nonzero te_DataSize marks a block the entry owns. Data that points into a memory
        // source carries size 0 and must not be freed.
        if (k.te_Data && k.te_DataSize) rc_Free(r->tr_Render, k.te_Data, k.te_DataSize);   // a repeated tag
        k = e;
        k.te_Data = nullptr;
        k.te_DataSize = 0;
        return;
    }
    const ULONG v = inEntry(&e);
    switch (e.te_Tag) {
    case 256: d->tf_Width = v; break;
    case 257: d->tf_Height = v; break;
    case 254: d->tf_NewSubfileType = v; break;
    case 278: d->tf_RowsPerStrip = v; break;
    // One RATIONAL takes 8 bytes, so it cannot sit in the entry and the number kept here is where
    // to read it, not the resolution.
    case 282: d->tf_XRes = v; break;   // the RATIONAL's offset
    case 283: d->tf_YRes = v; break;
    case 255: d->tf_SubfileType = UWORD(v); break;
    case 259: d->tf_Compression = UWORD(v); break;
    case 262: d->tf_Photometric = UWORD(v); break;
    case 277: d->tf_Samples = UWORD(v); break;
    case 284: d->tf_Planar = UWORD(v); break;
    case 290: d->tf_GrayUnit = UWORD(v); break;
    case 296: d->tf_ResUnit = UWORD(v); break;
    case 300: d->tf_ColorUnit = UWORD(v); break;
    case 317: d->tf_Predictor = UWORD(v); break;
    default: break;
    }
}

// Starts a directory from zeroed memory and sets the fields whose value for an absent tag is not
// 0: one sample of one bit, planar 1, and a strip height so large that a single strip covers the
// image. The result is in no list yet, so the caller must link it or free it.
struct TiffIfd *newIfd(struct TiffReader *r) {
    auto *d = static_cast<struct TiffIfd *>(rc_Alloc(r->tr_Render, sizeof(struct TiffIfd), RCMEM_CLEAR));
    if (!d) return nullptr;
    d->tf_Reader = r;
    d->tf_Samples = 1;
    d->tf_Bits[0] = d->tf_Bits[1] = d->tf_Bits[2] = 1;
    d->tf_Planar = 1;
    d->tf_RowsPerStrip = 0x7FFFFFFF;
    d->tf_StripsPerPlane = 1;
    // -1 stands for no current row or strip, since the 0 left by clearing would be a real index.
    d->tf_CurRow = -1;
    d->tf_CurStrip = -1;
    return d;
}

} // namespace

// The caller fills in the source afterwards (the memory flag with block and length, or stream and
// base) and then calls tiff_Open. The list needs NewList because an all-zero header is not a valid
// empty list.
struct TiffReader *tiff_NewReader(struct RenderContext *rc) {
    auto *r = static_cast<struct TiffReader *>(rc_Alloc(rc, sizeof(struct TiffReader), RCMEM_CLEAR));
    if (!r) return nullptr;
    r->tr_Render = rc;
    NewList(reinterpret_cast<struct List *>(&r->tr_Ifds));
    return r;
}

// Directories go first, since tiff_FreeIFD reaches the render context through the reader. The
// stream or memory block is left to its owner.
void tiff_FreeReader(struct TiffReader *r) {
    if (!r) return;
    while (struct MinNode *n = reinterpret_cast<struct MinNode *>(RemHead(reinterpret_cast<struct List *>(&r->tr_Ifds))))
        tiff_FreeIFD(reinterpret_cast<struct TiffIfd *>(n));
    rc_Free(r->tr_Render, r, sizeof *r);
}

// Does not unlink the directory: one that is still in tr_Ifds must be removed from the list first,
// as tiff_FreeReader does.
void tiff_FreeIFD(struct TiffIfd *d) {
    if (!d) return;
    struct RenderContext *rc = d->tf_Reader->tr_Render;
    // The finish hook runs while the strip buffer and entry blocks still exist, so it may still
    // use them.
    if (d->tf_Finish) d->tf_Finish(d);
    if (d->tf_StripBuf) rc_Free(rc, d->tf_StripBuf, d->tf_StripCap);
    for (struct TiffEntry &e : d->tf_Entries)
        if (e.te_Data && e.te_DataSize) rc_Free(rc, e.te_Data, e.te_DataSize);
    rc_Free(rc, d, sizeof *d);
}

// Positions are relative to the start of the TIFF, and the previous one is returned. A memory
// source clamps to its bounds and never fails; a stream can return a negative value.
LONG tiff_Seek(struct TiffReader *r, LONG offset, LONG mode) {
    if (r->tr_Flags & TIFFR_MEMORY) {
        const LONG prev = r->tr_MemPos;
        QUAD pos = mode == STREAM_OFFSET_BEGINNING ? QUAD(offset)
                 : mode == STREAM_OFFSET_CURRENT   ? QUAD(r->tr_MemPos) + offset
                                                   : QUAD(r->tr_MemLength) - offset;
        if (pos < 0) pos = 0;
        if (pos > r->tr_MemLength) pos = r->tr_MemLength;
        r->tr_MemPos = LONG(pos);
        return prev;
    }
    if (mode == STREAM_OFFSET_BEGINNING) {
        // With a base of 0x1000, offset 0x7FFFF800 would become 0x80000800, beyond a LONG, so the
        // seek is refused before the addition.
        if (QUAD(offset) + r->tr_Base > 0x7FFFFFFF) return -1;
        offset += r->tr_Base;
    }
    const LONG prev = SeekStream(r->tr_Stream, offset, mode);
    return prev < 0 ? prev : prev - r->tr_Base;
}

// May deliver less than asked: with 10 bytes left in memory, a request for 16 copies 10 and
// returns 10. readAt turns such a short count into a failure.
LONG tiff_Read(struct TiffReader *r, APTR buffer, LONG n) {
    if (n <= 0) return 0;
    if (r->tr_Flags & TIFFR_MEMORY) {
        const LONG left = r->tr_MemLength - r->tr_MemPos;
        if (n > left) n = left;
        if (n <= 0) return 0;
        std::memcpy(buffer, r->tr_Memory + r->tr_MemPos, size_t(n));
        r->tr_MemPos += n;
        return n;
    }
    return ReadStream(r->tr_Stream, buffer, n);
}

// Decodes the 12 raw bytes of an entry. Afterwards te_Value holds an offset, a LONG or SHORTs in
// machine order, while bytes of other types stay as they are in the file.
void tiff_ReverseEntry(const struct TiffReader *r, const UBYTE *raw, struct TiffEntry *out) {
    *out = {};
    out->te_Tag = get16(r, raw);
    out->te_Type = get16(r, raw + 2);
    out->te_Count = get32(r, raw + 4);
    // Two SHORTs fill the field exactly and stay inside; three need 6 bytes, so the field is then
    // an offset whatever the type.
    const bool outOfLine = UQUAD(out->te_Count) * typeSize(out->te_Type) > 4;
    if (outOfLine || out->te_Type == 4) {
        const ULONG v = get32(r, raw + 8);   // an offset, or one LONG
        std::memcpy(out->te_Value, &v, 4);
    } else if (out->te_Type == 3) {
        // SHORTs are swapped one by one. Big-endian bytes 00 08 00 03 give 8 and 3; read as one
        // LONG on a little-endian machine they would come out in the wrong order.
        const UWORD a = get16(r, raw + 8), b = get16(r, raw + 10);   // SHORTs from the field's start
        std::memcpy(out->te_Value, &a, 2);
        std::memcpy(out->te_Value + 2, &b, 2);
    } else {
        std::memcpy(out->te_Value, raw + 8, 4);
    }
}

// Returns the entry's values, loading them on first use, or null when they cannot be had. Mind the
// byte order: values inside the entry are in machine order, those outside are still in the file's
// order, so tiff_EntryValue is the simpler way to single numbers.
const UBYTE *tiff_EntryData(struct TiffReader *r, struct TiffEntry *e) {
    const UQUAD size = UQUAD(e->te_Count) * typeSize(e->te_Type);
    if (size <= 4) return e->te_Value;
    if (e->te_Data) return static_cast<const UBYTE *>(e->te_Data);
    ULONG offset;
    std::memcpy(&offset, e->te_Value, 4);
    // values outside the file or block, or a block above the cap, are refused before anything is allocated
    if (size > TIFF_MAX_BLOCK || UQUAD(offset) + size > r->tr_Length) return nullptr;
    if (r->tr_Flags & TIFFR_MEMORY) {
        // Points into the source block, which must therefore outlive the entry; size 0 keeps the
        // freeing code away from it.
        e->te_Data = const_cast<UBYTE *>(r->tr_Memory + offset);   // in place, read by bytes
        e->te_DataSize = 0;
        return r->tr_Memory + offset;
    }
    auto *block = static_cast<UBYTE *>(rc_Alloc(r->tr_Render, ULONG(size), 0));
    if (!block) return nullptr;
    if (!readAt(r, offset, block, ULONG(size))) {
        rc_Free(r->tr_Render, block, ULONG(size));
        return nullptr;
    }
    // Stored only after a complete read, so te_Data never refers to a half-filled block. From here
    // the entry owns it.
    e->te_Data = block;
    e->te_DataSize = ULONG(size);
    return block;
}

// Value i of a BYTE, SHORT or LONG entry. An index past the count, another type and unreadable
// data all give 0, which the caller cannot tell from a stored 0.
ULONG tiff_EntryValue(struct TiffReader *r, struct TiffEntry *e, ULONG i) {
    const ULONG size = typeSize(e->te_Type);
    if (i >= e->te_Count || (e->te_Type != 1 && e->te_Type != 3 && e->te_Type != 4)) return 0;
    if (UQUAD(e->te_Count) * size <= 4) {
        if (e->te_Type == 1) return e->te_Value[i];
        if (e->te_Type == 3) {
            UWORD v;
            std::memcpy(&v, e->te_Value + 2 * i, 2);
            return v;
        }
        return inEntry(e);
    }
    const UBYTE *p = tiff_EntryData(r, e);
    if (!p) return 0;
    p += size_t(i) * size;
    // Values outside the entry were never swapped, hence get16 and get32 here but not in the
    // branch above.
    return size == 1 ? *p : size == 2 ? get16(r, p) : get32(r, p);
}

// Walks the chain and appends each directory to tr_Ifds in file order. Returns 0 when the chain
// ends, repeats, breaks off at a link or reaches TIFF_MAX_IFDS; returns 1 when a directory cannot
// be allocated or read whole. Directories linked before a failure stay in the list for
// tiff_FreeReader.
LONG tiff_ReadIFDs(struct TiffReader *r) {
    ULONG seen[TIFF_MAX_IFDS];
    ULONG offset = r->tr_FirstIfd;
    r->tr_IfdCount = 0;
    while (offset != 0 && r->tr_IfdCount < TIFF_MAX_IFDS) {
        for (UWORD i = 0; i < r->tr_IfdCount; ++i)
            if (seen[i] == offset) return 0;   // a chain that points back ends at the repeat
        // tr_IfdCount indexes this array too, so the loop's limit also keeps the write within it.
        seen[r->tr_IfdCount] = offset;
        struct TiffIfd *d = newIfd(r);
        if (!d) return 1;
        d->tf_Offset = offset;
        UBYTE two[2];
        if (!readAt(r, offset, two, 2)) {
            tiff_FreeIFD(d);
            return 1;
        }
        const ULONG count = get16(r, two);
        UBYTE raw[12];
        for (ULONG i = 0; i < count; ++i) {
            // The 32-bit sum cannot wrap: offset has passed readAt, so it is below 2^31, and 65535
            // entries add less than 800,000.
            if (!readAt(r, offset + 2 + i * 12, raw, 12)) {
                tiff_FreeIFD(d);
                return 1;
            }
            struct TiffEntry e;
            tiff_ReverseEntry(r, raw, &e);
            storeEntry(r, d, e);
        }
        // Linked only once every entry is in, which is why the error paths above free the
        // directory themselves.
        AddTail(reinterpret_cast<struct List *>(&r->tr_Ifds), reinterpret_cast<struct Node *>(d));
        ++r->tr_IfdCount;
        UBYTE next[4];
        if (UQUAD(offset) + 2 + UQUAD(count) * 12 + 4 > r->tr_Length ||
            !readAt(r, offset + 2 + count * 12, next, 4))
            return 0;   // the chain breaks off: the directories read so far stand
        // The link follows the last entry: a directory at 8 with 10 entries has it at 8 + 2 + 120
        // = 130. An offset of 0 ends the loop.
        offset = get32(r, next);
    }
    return 0;
}

// Sorts the directories into four roles and returns the one asked for, still owned by the reader,
// or null. Within a role a later directory replaces an earlier one, except that one with neither
// subfile tag becomes the image only if none has been found yet.
struct TiffIfd *tiff_ChooseIFD(struct TiffReader *r, LONG kind) {
    struct TiffIfd *image = nullptr, *mask = nullptr, *rimage = nullptr, *rmask = nullptr;
    for (struct MinNode *n = r->tr_Ifds.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *d = reinterpret_cast<struct TiffIfd *>(n);
        const bool photo4 = TIFF_HAS(d, TIFFG_PHOTOMETRIC) && d->tf_Photometric == 4;
        if (TIFF_HAS(d, TIFFG_NEWSUBFILE)) {
            const ULONG t = d->tf_NewSubfileType;
            // Bit 0 marks a reduced version and bit 2 a mask: 0 is the image, 4 its mask, 1 a
            // reduced image, 5 a reduced mask.
            if (!(t & 1) && !(t & 4)) image = d;
            else if (!(t & 1)) mask = d;
            else if (!(t & 4)) rimage = d;
            else rmask = d;
        } else if (TIFF_HAS(d, TIFFG_SUBFILE)) {
            if (d->tf_SubfileType == 1) {
                if (photo4) mask = d;
                else image = d;
            } else if (d->tf_SubfileType == 2 || d->tf_SubfileType == 3) {
                mask = d;
                if (photo4) rmask = d;
                else rimage = d;
            }
        } else if (!image) {
            image = d;
        }
    }
    if (mask == image) mask = nullptr;
    if (rmask == rimage) rmask = nullptr;
    switch (kind) {
    // Kinds 0 and 1 fall back to the reduced version when there is no full one; kinds 2 and 3 ask
    // for the reduced one and have no fallback.
    case 0: return image ? image : rimage;
    case 1: return mask ? mask : rmask;
    case 2: return rimage;
    case 3: return rmask;
    default: return nullptr;
    }
}

// Returns -1 for an unusable source or a header that is not TIFF, 1 when finding the end or
// reading the directories fails, otherwise the result of tiff_BuildImage. The failure returns here
// free nothing; the reader remains the caller's. tr_Length must be set before the first readAt,
// which checks against it.
LONG tiff_Open(struct PictureInstance *pic, struct TiffReader *r) {
    if (r->tr_Flags & TIFFR_MEMORY) {
        if (!r->tr_Memory || r->tr_MemLength < 0) return -1;
        r->tr_Length = ULONG(r->tr_MemLength);
    } else {
        if (!r->tr_Stream || r->tr_Base < 0) return -1;
        if (SeekStream(r->tr_Stream, 0, STREAM_OFFSET_END) < 0) return 1;
        // SeekStream returns the position it leaves, so this second seek yields the stream's end
        // and also parks it at the base. With base 100 and end 1100 the TIFF is 1000 bytes long.
        const LONG end = SeekStream(r->tr_Stream, r->tr_Base, STREAM_OFFSET_BEGINNING);
        if (end < r->tr_Base) return -1;
        r->tr_Length = ULONG(end - r->tr_Base);
    }
    UBYTE h[8];
    if (!readAt(r, 0, h, 8)) return -1;
    r->tr_ByteOrder = UWORD(h[0] << 8 | h[1]);
    // The flag has to be set before the magic number is read, as get16 and get32 depend on it.
    // 0x4D4D is "MM", big-endian; 0x4949 is "II", little-endian.
    if (r->tr_ByteOrder == 0x4D4D) r->tr_Flags |= TIFFR_BIGENDIAN;
    else if (r->tr_ByteOrder != 0x4949) return -1;
    r->tr_Magic = get16(r, h + 2);
    r->tr_FirstIfd = get32(r, h + 4);
    if (r->tr_Magic != 42) return -1;
    if (tiff_ReadIFDs(r) != 0) return 1;
    return tiff_BuildImage(pic, r);
}
