// A raster picture into the document: the picture file's bytes as DTRW when they are kept, else a FORM ILBM of
// its header, palette, mode and bitmap. Whatever cannot be written is found before the FORM is pushed, so a
// refusal never leaves the document inside an open chunk.
#include "graphics/picture.h"

#include <cstddef>

namespace {


// Writes a picture through an IFF handle, either as its kept file bytes or encoded anew from the
// bitmap. The saving routine at the end obtains the bitmap, chooses the form and calls the chunk
// writers in file order, stopping at the first nonzero result. The body writer obtains the bitmap
// again for itself and releases it before returning. Rows go out interleaved, all planes of one
// row before the next row, which is the order the decoder in ilbmcodec.cpp reads.
PLANEPTR planeOf(const struct BitMap *bm, LONG p) {
    const auto *planes = reinterpret_cast<const PLANEPTR *>(reinterpret_cast<const UBYTE *>(bm) +
                                                           offsetof(struct BitMap, Planes));
    return planes[p];
}

// Writes one complete chunk whose size is known beforehand; 0 is success. After a failed write the
// chunk stays open, so the caller must give up on the whole stream.
LONG chunk(struct IFFHandle *iff, LONG id, const void *data, LONG size) {
    LONG e = PushChunk(iff, 0, id, size);
    if (e) return e;
    if (WriteChunkBytes(iff, data, size) != size) return IFFERR_WRITE;
    return PopChunk(iff);
}

void put16(UBYTE *p, UWORD v) {
    // High byte first, as be16 in ilbmcodec.cpp reads it: 0x0140 becomes 01 40.
    p[0] = UBYTE(v >> 8);
    p[1] = UBYTE(v);
}

// The file plane of bitmap plane order: true colour goes 8-11, 4-7, 0-3.
LONG bitmapPlane(const struct BitMapHeader *h, LONG k) {
    if (h->bmh_Depth != 12) return k;
    // Swapping the outer groups undoes itself, so the decoder's mapping for depth 12 puts each
    // plane back where it was.
    return k < 4 ? 8 + k : (k < 8 ? k : k - 8);
}

// The worst packed row is all literals, with one control byte per 128 bytes: 80 needs 81 and 130
// needs 132. A run that cuts a literal block short saves at least the byte this costs.
ULONG bufferNeed(ULONG bpr) { return bpr + (bpr + 127) / 128; }

} // namespace

BOOL ilbm_BodyFits(const struct BitMap *bm, const struct BitMapHeader *h) {
    if (!bm || !h) return FALSE;
    if (h->bmh_Compression > 1 || h->bmh_Depth > 24 || h->bmh_Depth < 1) return FALSE;
    if (bm->Rows != h->bmh_Height) return FALSE;
    // Equality is needed, not just enough room: rows are written at the bitmap's own stride, and
    // wider ones would put padding into the file.
    if (bm->BytesPerRow != ((ULONG(h->bmh_Width) + 15) / 16) * 2) return FALSE;
    // Spare planes do no harm, since only the header's depth is written. The standard flag matters
    // because the rows are read straight from plane memory.
    return GetBitMapAttr(bm, BMA_DEPTH) >= h->bmh_Depth && (GetBitMapAttr(bm, BMA_FLAGS) & BMF_STANDARD);
}

// Returns 1 if it refuses before any chunk is pushed, otherwise 0 or an IFF error. The mask must
// have the same bytes per row as the bitmap.
LONG ilbm_WriteBodyRows(struct IFFHandle *iff, const struct BitMap *bm, PLANEPTR mask,
                        const struct BitMapHeader *h, UBYTE *buffer, ULONG bufferSize, UBYTE *work) {
    if (!ilbm_BodyFits(bm, h)) return 1;
    const ULONG bpr = bm->BytesPerRow;
    if (bufferSize < bufferNeed(bpr) || !work) return 1;
    LONG e = PushChunk(iff, 0, ID_BODY, IFFSIZE_UNKNOWN);
    if (e) return e;
    const LONG planes = h->bmh_Depth;
    for (ULONG y = 0; y < h->bmh_Height; ++y) {
        // k goes one past the colour planes: that last turn writes the mask row or ends the loop.
        for (LONG k = 0; k <= planes; ++k) {
            const UBYTE *row;
            if (k < planes) row = planeOf(bm, bitmapPlane(h, k)) + y * bpr;
            else if (h->bmh_Masking == mskHasMask && mask) row = mask + y * bpr;
            else break;
            if (h->bmh_Compression == cmpByteRun1) {
                UBYTE *dst = buffer;
                // The packer advances the pointers it is given, so it gets the local row and dst
                // while buffer stays at its start. Packing each row alone keeps packets from
                // crossing a row end, which ilbm_UnpackRow would refuse.
                const LONG n = ilbm_PackRow(&row, &dst, LONG(bpr), work);
                if (WriteChunkBytes(iff, buffer, n) != n) return IFFERR_WRITE;
            } else if (WriteChunkBytes(iff, row, LONG(bpr)) != LONG(bpr)) {
                return IFFERR_WRITE;
            }
        }
    }
    return PopChunk(iff);
}

LONG ilbm_WriteRawData(struct PictureInstance *, const struct OffscreenBitmap *obm, struct IFFHandle *iff) {
    // The size is left open here and settled when the chunk is popped.
    LONG e = PushChunk(iff, 0, ID_DTRW, IFFSIZE_UNKNOWN);
    if (e) return e;
    if (WriteChunkBytes(iff, obm->obm_RawData, LONG(obm->obm_RawSize)) != LONG(obm->obm_RawSize)) return IFFERR_WRITE;
    return PopChunk(iff);
}

// The byte offsets must match those in ilbm_ReadHeader, which takes the same 20 bytes apart.
LONG ilbm_WriteBMHD(struct IFFHandle *iff, struct PictureInstance *pic) {
    const struct BitMapHeader *h = pic->pi_Header;
    UBYTE b[20];
    put16(b, h->bmh_Width);
    put16(b + 2, h->bmh_Height);
    put16(b + 4, UWORD(h->bmh_Left));
    put16(b + 6, UWORD(h->bmh_Top));
    b[8] = h->bmh_Depth;
    b[9] = h->bmh_Masking;
    b[10] = h->bmh_Compression ? cmpByteRun1 : cmpNone;
    b[11] = 0;
    put16(b + 12, h->bmh_Transparent);
    b[14] = h->bmh_XAspect;
    b[15] = h->bmh_YAspect;
    put16(b + 16, UWORD(h->bmh_PageWidth));
    put16(b + 18, UWORD(h->bmh_PageHeight));
    return chunk(iff, ID_BMHD, b, 20);
}

LONG ilbm_WriteCMAP(struct IFFHandle *iff, struct PictureInstance *pic) {
    // A picture without a usable palette gets no chunk, and that counts as success.
    if (pic->pi_Flags & (PICF_TRUECOLOUR | PICF_NOPALETTE) || !pic->pi_Palette || !pic->pi_PaletteCount) return 0;
    const ULONG n = pic->pi_PaletteCount;
    UBYTE b[ILBM_MAX_COLOURS * 3];
    // The count is capped at what b can hold; further colours are dropped.
    const ULONG count = n < ILBM_MAX_COLOURS ? n : ILBM_MAX_COLOURS;
    for (ULONG i = 0; i < count; ++i) {
        // The colour is packed as 0xRRGGBB: 0xFF8000 is stored as FF 80 00.
        const ULONG c = pic->pi_Palette[i].pc_RGB;
        b[3 * i] = UBYTE(c >> 16);
        b[3 * i + 1] = UBYTE(c >> 8);
        b[3 * i + 2] = UBYTE(c);
    }
    return chunk(iff, ID_CMAP, b, LONG(count * 3));
}

LONG ilbm_WriteCAMG(struct IFFHandle *iff, struct PictureInstance *pic) {
    // A mode of 0 means there is nothing to record, which is not an error.
    if (!pic->pi_ModeID) return 0;
    const UBYTE b[4] = {UBYTE(pic->pi_ModeID >> 24), UBYTE(pic->pi_ModeID >> 16), UBYTE(pic->pi_ModeID >> 8),
                        UBYTE(pic->pi_ModeID)};
    return chunk(iff, ID_CAMG, b, 4);
}

LONG ilbm_WriteBODY(struct IFFHandle *iff, struct PictureInstance *pic) {
    const IPTR got = pic_Ensure(pic);
    // Values up to 1 are not pointers. 1 still has to be balanced with pic_Unlock, while 0 does
    // not.
    if (got <= 1) {
        if (got == 1) pic_Unlock(pic);
        return IFFERR_WRITE;
    }
    auto *obm = reinterpret_cast<struct OffscreenBitmap *>(got);
    const struct BitMap *bm = obm_BitMapOf(obm);
    const ULONG bpr = bm->BytesPerRow, size = bufferNeed(bpr) + 16;
    struct RenderContext *rc = pic->pi_Render;
    auto *buffer = static_cast<UBYTE *>(rc_Alloc(rc, size, 0));
    // the packer's 128 bytes of its own: the render context's scratch holds the pen table
    UBYTE work[128];
    LONG e = IFFERR_WRITE;
    // If the header promises a mask that the bitmap lacks, or the buffer is missing, e keeps its
    // initial error and no chunk is started.
    if (buffer && !(pic->pi_Header->bmh_Masking == mskHasMask && !obm_HasMask(obm)))
        e = ilbm_WriteBodyRows(iff, bm, pic->pi_Header->bmh_Masking == mskHasMask ? obm->obm_Mask.Planes[0] : nullptr,
                               pic->pi_Header, buffer, size, work);
    // The 1 of ilbm_WriteBodyRows is a private refusal code; callers here expect IFF errors.
    if (e == 1) e = IFFERR_WRITE;
    if (buffer) rc_Free(rc, buffer, size);
    pic_Unlock(pic);
    return e;
}

// 0 means no error, not that something was written: a picture with no header, no bitmap or an
// unsuitable one is passed over with 0.
LONG ilbm_SavePicture(struct PictureInstance *pic, struct IFFHandle *iff) {
    if (!pic->pi_Header) return 0;
    // This changes the picture's own header, so that the fit check, the header chunk and the body
    // all work with 12 planes.
    if (pic->pi_Flags & PICF_TRUECOLOUR) pic->pi_Header->bmh_Depth = 12;
    const IPTR got = pic_Ensure(pic);
    if (got <= 1) {
        if (got == 1) pic_Unlock(pic);
        return 0;
    }
    auto *obm = reinterpret_cast<struct OffscreenBitmap *>(got);
    LONG e = 0;
    // Kept file bytes take precedence: they go out as they are, with no fit check and no encoding.
    if (obm->obm_RawData && obm->obm_RawSize) {
        e = ilbm_WriteRawData(pic, obm, iff);
    } else {
        struct BitMapHeader h = *pic->pi_Header;
        h.bmh_Compression = h.bmh_Compression ? cmpByteRun1 : cmpNone;
        const bool maskMissing = h.bmh_Masking == mskHasMask && !obm_HasMask(obm);
        // what cannot be written is found before the FORM is pushed: nothing is written then
        if (!ilbm_BodyFits(obm_BitMapOf(obm), &h) || maskMissing) {
            pic_Unlock(pic);
            return 0;
        }
        e = PushChunk(iff, ID_ILBM, ID_FORM, IFFSIZE_UNKNOWN);
        // The header comes first and the body last, so a reader knows size, colours and mode
        // before the pixels. After an error the later steps, PopChunk included, are skipped.
        if (!e) e = ilbm_WriteBMHD(iff, pic);
        if (!e) e = ilbm_WriteCMAP(iff, pic);
        if (!e) e = ilbm_WriteCAMG(iff, pic);
        if (!e) e = ilbm_WriteBODY(iff, pic);
        if (!e) e = PopChunk(iff);
    }
    // Balances the pic_Ensure above for both branches; the early returns after it unlock for
    // themselves.
    pic_Unlock(pic);
    return e;
}
