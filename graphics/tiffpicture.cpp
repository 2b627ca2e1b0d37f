// A TIFF into its picture: the image and its mask built into a standard planar bitmap, the colour table, the
// bitmap header and the natural size; and the picture's two load operations (a file, a document's chunk) and
// the decode again from the kept bytes.
#include "graphics/picture.h"
#include "graphics/tiff.h"

#include "objects/dob.h"
#include "objects/docobject.h"

#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// The least bytes the directory's strips must hold to give its rows, for a refusal before the bitmap is made:
// uncompressed rows as they are; PackBits packs 128 bytes into 2 at best; an LZW code of 9 bits or more gives
// at most 4096 bytes.
bool couldHold(const struct TiffReader *r, const struct TiffIfd *d) {
    // Separate RGB stores each row three times, once per colour plane.
    const UQUAD rows = UQUAD(d->tf_Height) * (d->tf_Planar == 2 ? (d->tf_Rgb ? 3 : 1) : 1);
    const UQUAD need = rows * d->tf_RowBytes;
    const UQUAD have = r->tr_Length;
    switch (d->tf_Compression) {
    case 1: return need <= have;
    case 32773: return need <= have * 64;
    // With 90 bytes there are at most 90 * 8 / 9 + 1 = 81 codes, each counted at the full 4096
    // bytes.
    case 5: return need <= (have * 8 / 9 + 1) * 4096;
    default: return false;
    }
}

} // namespace

// Checks a directory and fills in the derived fields that strip reading relies on. The order
// matters: the bit counts feed tiff_RowBytes, and couldHold needs both tf_Rgb and tf_RowBytes.
BOOL tiff_PrepareIFD(struct TiffReader *r, struct TiffIfd *d, BOOL rgb) {
    d->tf_Rgb = rgb;
    // The picture and its header keep width and height in 16 bits, so larger sizes are refused
    // rather than cut.
    if (d->tf_Width == 0 || d->tf_Height == 0 || d->tf_Width > 0xFFFF || d->tf_Height > 0xFFFF) return false;
    if (d->tf_Samples == 0 || (rgb && d->tf_Samples < 3)) return false;
    if (d->tf_Planar != 1 && d->tf_Planar != 2) return false;
    // bits of every sample (the values past the third count for the pixel's stride only)
    struct TiffEntry *bits = &d->tf_Entries[TIFFE_BITS];
    UQUAD pixel = 0;
    for (ULONG s = 0; s < d->tf_Samples; ++s) {
        ULONG b = 1;
        // A single stored value serves all samples; with no entry at all a sample has 1 bit.
        if (TIFF_HAS(d, TIFFG_BITS)) b = tiff_EntryValue(r, bits, bits->te_Count == 1 ? 0 : s);
        if (b == 0 || b > 16) return false;
        if (s < 3) d->tf_Bits[s] = UBYTE(b);
        pixel += b;
    }
    for (ULONG s = d->tf_Samples; s < 3; ++s) d->tf_Bits[s] = d->tf_Bits[0];
    // Separate planes share one row size, worked out from the first sample's bits, so the three
    // must agree.
    if (d->tf_Planar == 2 && (d->tf_Bits[1] != d->tf_Bits[0] || d->tf_Bits[2] != d->tf_Bits[0])) return false;
    d->tf_PixelBits = ULONG(pixel);
    const ULONG rps = d->tf_RowsPerStrip;
    // At least 1, because it is a divisor and the step of tiff_ReadImage's loop; at most the
    // height, so a huge value simply means one strip.
    d->tf_RowsPerStrip = rps == 0 ? 1 : rps > d->tf_Height ? d->tf_Height : rps;
    // Rounded up to count a short last strip: 100 rows at 30 per strip give 129 / 30 = 4.
    d->tf_StripsPerPlane = ULONG((UQUAD(d->tf_Height) + d->tf_RowsPerStrip - 1) / d->tf_RowsPerStrip);
    d->tf_RowBytes = tiff_RowBytes(d);
    if (!d->tf_RowBytes || !TIFF_HAS(d, TIFFG_COMPRESSION)) return false;
    return couldHold(r, d);
}

namespace {

// 0x00RRGGBB of a grey level of depth bits.
ULONG greyOf(ULONG v, ULONG depth) { return pic_ScaleBits(pic_ScaleBits(v, depth, 8), 8, 24); }

// Builds the colour table for grey and palette images, one entry per pixel value of the depth. The
// old table is replaced only once the new one is complete, so a failure leaves it in place.
bool makePalette(struct PictureInstance *pic, struct TiffReader *r, struct TiffIfd *d) {
    struct RenderContext *rc = pic->pi_Render;
    const ULONG depth = d->tf_Depth, n = 1UL << depth;
    if (d->tf_Photometric > 1 && d->tf_Photometric != 3) return false;
    ULONG count = n;
    struct TiffEntry *cm = &d->tf_Entries[TIFFE_COLORMAP];
    if (d->tf_Photometric == 3) {
        if (!TIFF_HAS(d, TIFFG_COLORMAP) || cm->te_Count < 3 || !tiff_EntryData(r, cm)) return false;
        count = cm->te_Count / 3 < n ? cm->te_Count / 3 : n;   // never more entries than the depth has
    }
    auto *pal = static_cast<struct PicColour *>(rc_Alloc(rc, count * sizeof(struct PicColour), RCMEM_CLEAR));
    if (!pal) return false;
    // The map holds all reds, then all greens, then all blues, so the offsets use the file's own
    // third, not the clipped count. With 768 values and depth 4, entry 5 reads 5, 261 and 517.
    const ULONG third = cm->te_Count / 3;
    for (ULONG i = 0; i < count; ++i) {
        ULONG rgb;
        if (d->tf_Photometric == 3) {
            const ULONG red = tiff_EntryValue(r, cm, i) >> 8, green = tiff_EntryValue(r, cm, i + third) >> 8,
                        blue = tiff_EntryValue(r, cm, i + 2 * third) >> 8;
            rgb = (red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF);
        } else {
            // Photometric 0 runs from white to black: at depth 4, value 0 becomes level 15, which
            // is white.
            rgb = greyOf(d->tf_Photometric == 0 ? n - 1 - i : i, depth);
        }
        pal[i].pc_RGB = rgb;
        pal[i].pc_Pen = ULONG(-1);
    }
    // Freed by its old count, so this has to come before pi_PaletteCount changes.
    if (pic->pi_Palette) rc_Free(rc, pic->pi_Palette, pic->pi_PaletteCount * sizeof(struct PicColour));
    pic->pi_Palette = pal;
    pic->pi_PaletteCount = count;
    return true;
}

void dropBitmap(struct PictureInstance *pic) {
    obm_Release(pic->pi_Bitmap);
    // Cleared at once, so a decode that fails later leaves no pointer to the released bitmap.
    pic->pi_Bitmap = nullptr;
}

bool ensureHeader(struct PictureInstance *pic) {
    if (pic->pi_Header) return true;
    pic->pi_Header = static_cast<struct BitMapHeader *>(
        rc_Alloc(pic->pi_Render, sizeof(struct BitMapHeader), RCMEM_CLEAR));
    // The size follows the pointer, falling to 0 if the allocation fails.
    pic->pi_HeaderSize = pic->pi_Header ? sizeof(struct BitMapHeader) : 0;
    return pic->pi_Header != nullptr;
}

// The picture's natural size: 720 / dpi units a pixel, across and down.
void setNaturalSize(struct PictureInstance *pic, const struct TiffIfd *d) {
    APTR o = pic->pi_Owner;
    if (!o) return;
    // Read before the new size is set, since pic_RescaleCrop needs the old one to work from.
    const LONG oldW = LONG(dob_Get(o, IMGA_PictureWidth)), oldH = LONG(dob_Get(o, IMGA_PictureHeight));
    const UQUAD xr = d->tf_XRes ? d->tf_XRes : 72, yr = d->tf_YRes ? d->tf_YRes : 72;
    // 300 pixels at 150 dpi give 300 * 720 / 150 = 1440 units. A single pixel at 1200 dpi would
    // give 0 and is raised to 1 below.
    UQUAD w = UQUAD(d->tf_Width) * 720 / xr, h = UQUAD(d->tf_Height) * 720 / yr;
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    if (w > 0x7FFFFFFF) w = 0x7FFFFFFF;
    if (h > 0x7FFFFFFF) h = 0x7FFFFFFF;
    const struct TagItem tags[] = {{IMGA_PictureWidth, IPTR(LONG(w))}, {IMGA_PictureHeight, IPTR(LONG(h))},
                                   {TAG_DONE, 0}};
    SetShellAttrsA(o, tags);
    pic_RescaleCrop(pic, oldW, oldH);
}

// Decodes from bytes the caller keeps. With TIFFR_MEMORY set, tiff_LoadStrip points straight into
// them instead of copying, so they must stay in place until the reader is freed.
struct OffscreenBitmap *decodeMemory(struct PictureInstance *pic, const UBYTE *data, ULONG size) {
    if (!ensureHeader(pic)) return nullptr;
    struct TiffReader *r = tiff_NewReader(pic->pi_Render);
    if (!r) return nullptr;
    r->tr_Flags |= TIFFR_MEMORY;
    r->tr_Memory = data;
    r->tr_MemLength = LONG(size);
    if (pic->pi_Owner) r->tr_FileName = reinterpret_cast<CONST_STRPTR>(dob_Get(pic->pi_Owner, IMGA_FileName));
    // tiff_SetPictureInfo reads the chosen directory through the reader, so it has to run before
    // tiff_FreeReader.
    struct OffscreenBitmap *obm = tiff_Open(pic, r) == 0 ? tiff_SetPictureInfo(r, pic) : nullptr;
    tiff_FreeReader(r);
    return obm;
}

} // namespace

void tiff_ReadResolution(struct TiffReader *r, struct TiffIfd *d) {
    ULONG res[2] = {72, 72};
    if (TIFF_HAS(d, TIFFG_RESOLUTION)) {
        // On entry the two fields hold the file positions of the fractions; on return they hold
        // whole dots per inch. A second call on the same directory would take the dpi for
        // positions.
        const ULONG at[2] = {d->tf_XRes, d->tf_YRes};
        for (int i = 0; i < 2; ++i) {
            if (!at[i]) continue;   // one of the two missing
            struct TiffEntry e = {};
            // A stand-alone entry of two 32-bit values, numerator then denominator, lets
            // tiff_EntryValue do the reading. 300 over 1 gives 300.
            e.te_Type = 4;
            e.te_Count = 2;
            std::memcpy(e.te_Value, &at[i], 4);
            const ULONG num = tiff_EntryValue(r, &e, 0), den = tiff_EntryValue(r, &e, 1);
            res[i] = den ? num / den : 72;   // a denominator of 0 is the default
            // This entry belongs to no directory, so whatever was loaded for it is released here.
            if (e.te_Data && e.te_DataSize) rc_Free(r->tr_Render, e.te_Data, e.te_DataSize);
        }
    }
    d->tf_XRes = res[0];
    d->tf_YRes = res[1];
}

// Returns 0 with the new bitmap in pi_Bitmap, -1 if there is no image directory with a size, and 1
// for an image it can't decode or find memory for.
LONG tiff_BuildImage(struct PictureInstance *pic, struct TiffReader *r) {
    struct TiffIfd *d = tiff_ChooseIFD(r, 0);
    if (!d || !TIFF_HAS(d, TIFFG_SIZE)) return -1;
    r->tr_Image = d;
    r->tr_Mask = nullptr;
    tiff_ReadResolution(r, d);
    const bool photo = TIFF_HAS(d, TIFFG_PHOTOMETRIC);
    if (photo && d->tf_Photometric > 3) return 1;   // a mask alone, YCbCr, CMYK, Lab
    // Three or more samples count as RGB even when the photometric entry is missing.
    const bool rgb = d->tf_Samples >= 3 || (photo && d->tf_Photometric == 2);
    if (!tiff_PrepareIFD(r, d, rgb)) return 1;
    // The picture may have been decoded before, so flags from the earlier image are cleared first.
    pic->pi_Flags &= UWORD(~(PICF_TRUECOLOUR | PICF_NOPALETTE | PICF_TRANSCOLOUR));
    if (rgb) {
        d->tf_Depth = 12;   // a channel of fewer than four bits repeats its bits
        pic->pi_Flags |= PICF_TRUECOLOUR;
    } else {
        d->tf_Depth = d->tf_Bits[0];
        if (photo) {
            if (!makePalette(pic, r, d)) return 1;
        } else {
            pic->pi_Flags |= PICF_NOPALETTE;
        }
    }
    pic->pi_PixelWidth = UWORD(d->tf_Width);
    pic->pi_PixelHeight = UWORD(d->tf_Height);
    pic->pi_Depth = UWORD(d->tf_Depth);
    pic->pi_Source = {0, 0, LONG(d->tf_Width), LONG(d->tf_Height)};

    struct TiffIfd *m = tiff_ChooseIFD(r, 1);
    if (m && (m->tf_Width != d->tf_Width || m->tf_Height != d->tf_Height)) m = nullptr;
    if (m && (TIFF_HAS(m, TIFFG_PHOTOMETRIC) && m->tf_Photometric != 4 && m->tf_Photometric > 1)) m = nullptr;
    // An unsuitable mask is merely dropped, and the image loads without it; once accepted, though,
    // a mask that fails to decode fails the whole load.
    if (m && !tiff_PrepareIFD(r, m, FALSE)) m = nullptr;
    if (m) m->tf_Depth = 1;
    r->tr_Mask = m;

    // Released before the new bitmap is obtained, so the two are not held together; if decoding
    // then fails, the picture has no bitmap.
    dropBitmap(pic);
    struct OffscreenBitmap *obm =
        obm_Obtain(pic->pi_Render, LONG(d->tf_Depth), LONG(d->tf_Width), LONG(d->tf_Height),
                   OBM_ANYMEM | (m ? OBM_MASK : 0));
    if (!obm) return 1;
    LONG result = tiff_ReadImage(r, d, obm_BitMapOf(obm));
    if (result == 0 && m) result = tiff_ReadImage(r, m, &obm->obm_Mask);
    if (result != 0) {
        obm_Release(obm);
        return 1;
    }
    // Until here the bitmap belongs to this function, which releases it if either read fails.
    pic->pi_Bitmap = obm;
    return 0;
}

struct OffscreenBitmap *tiff_SetPictureInfo(struct TiffReader *r, struct PictureInstance *pic) {
    const struct TiffIfd *d = r->tr_Image;
    if (!d || !pic->pi_Bitmap) return pic->pi_Bitmap;
    pic->pi_PixelWidth = UWORD(d->tf_Width);
    pic->pi_PixelHeight = UWORD(d->tf_Height);
    pic->pi_Depth = UWORD(d->tf_Depth);
    if (ensureHeader(pic)) {
        struct BitMapHeader *h = pic->pi_Header;
        *h = {};
        h->bmh_Width = UWORD(d->tf_Width);
        h->bmh_Height = UWORD(d->tf_Height);
        h->bmh_Depth = UBYTE(d->tf_Depth);
        h->bmh_XAspect = UBYTE(d->tf_XRes);
        h->bmh_YAspect = UBYTE(d->tf_YRes);
        h->bmh_PageWidth = 640;
        h->bmh_PageHeight = 400;
        if (!obm_HasMask(pic->pi_Bitmap)) {
            h->bmh_Masking = mskHasTransparentColor;
            // White is the highest value for these two: 255 at depth 8, 4095 for 12-plane RGB.
            // Otherwise the cleared header leaves it 0, which is white for photometric 0.
            if (d->tf_Photometric == 1 || d->tf_Photometric == 2) h->bmh_Transparent = UWORD((1UL << d->tf_Depth) - 1);
            pic->pi_Flags |= PICF_TRANSCOLOUR;
        } else {
            h->bmh_Masking = mskHasMask;
        }
    }
    setNaturalSize(pic, d);
    return pic->pi_Bitmap;
}

// Decodes from the stream, reading strip by strip. Nothing is stored in pi_Data, so this path
// gives tiff_LoadKept no bytes to work from.
struct OffscreenBitmap *tiff_LoadFile(struct PictureInstance *pic, struct ShellStream *stream, LONG offset) {
    if (!ensureHeader(pic)) return nullptr;
    struct TiffReader *r = tiff_NewReader(pic->pi_Render);
    if (!r) return nullptr;
    r->tr_Stream = stream;
    r->tr_Base = offset;
    if (pic->pi_Owner) r->tr_FileName = reinterpret_cast<CONST_STRPTR>(dob_Get(pic->pi_Owner, IMGA_FileName));
    struct OffscreenBitmap *obm = tiff_Open(pic, r) == 0 ? tiff_SetPictureInfo(r, pic) : nullptr;
    tiff_FreeReader(r);
    return obm;
}

struct OffscreenBitmap *tiff_LoadChunk(struct PictureInstance *pic, struct IFFHandle *iff) {
    const struct ContextNode *cn = CurrentChunk(iff);
    // Eight bytes is the length of a TIFF header. Testing the signed size first also rejects
    // negative values before the cast, and the upper limit applies before memory is requested.
    if (!cn || cn->cn_Size < 8 || ULONG(cn->cn_Size) > TIFF_MAX_BLOCK) return nullptr;
    struct RenderContext *rc = pic->pi_Render;
    const ULONG size = ULONG(cn->cn_Size);
    auto *data = static_cast<UBYTE *>(rc_Alloc(rc, size, 0));
    if (!data) return nullptr;
    if (ReadChunkBytes(iff, data, LONG(size)) != LONG(size)) {
        rc_Free(rc, data, size);
        return nullptr;
    }
    // The earlier bytes go only after the new chunk has been read in full. The picture then owns
    // the new ones and keeps them even if decoding fails.
    if (pic->pi_Data) rc_Free(rc, pic->pi_Data, pic->pi_DataSize);
    pic->pi_Data = data;
    pic->pi_DataSize = size;
    return decodeMemory(pic, data, size);
}

struct OffscreenBitmap *tiff_LoadKept(struct PictureInstance *pic) {
    // Without kept bytes, as before any chunk has been loaded, there is nothing to decode and the
    // result is null.
    if (!pic->pi_Data || !pic->pi_DataSize) return nullptr;
    return decodeMemory(pic, static_cast<const UBYTE *>(pic->pi_Data), pic->pi_DataSize);
}
