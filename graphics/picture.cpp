// The picture record and its format operations: installers per kind, classification of a picture file,
// reading from a document chunk and writing into one, the lock protocol that brings the picture back from the
// saved document or its file, the release of derived data by level, and the raster kind's loaders (datatypes
// from a file or from kept bytes, our FORM ILBM reader).
#include "graphics/picture.h"
#include "graphics/tiff.h"

#include "objects/dob.h"
#include "objects/docobject.h"
#include "pending/pictures.h"

#include "plat/dos.h"
#include "plat/stubs/qvshell.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr LONG ID_QVRT = MAKE_ID('Q', 'V', 'R', 'T');
constexpr LONG ID_GINF = MAKE_ID('G', 'I', 'N', 'F');
constexpr LONG ID_TIFF = MAKE_ID('T', 'I', 'F', 'F');
constexpr LONG ID_EPSF = MAKE_ID('E', 'P', 'S', 'F');
// pic_Reload allocates a record buffer of this size, and pic_ReloadChunks cuts a longer GINF chunk
// down to it, so the two uses must stay equal.
constexpr ULONG kGinfSize = 422;
// The cap of 512 MiB applies to a document chunk in readChunk and to a whole picture file in
// pic_ReadRawFile; anything larger is refused before memory is taken for it.
constexpr ULONG kMaxChunkBytes = 512UL << 20;

// This returns a reference, so callers can set DOBF_NOPICTURE through it as well as test flags. It
// needs pi_Owner to be a live DocObject, since nothing checks for null.
UWORD &ownerFlags(struct PictureInstance *pic) { return static_cast<struct DocObject *>(pic->pi_Owner)->do_Flags; }

bool printing(const struct PictureInstance *pic) { return pic->pi_Render->rc_Flags & RC_PRINTING; }

// The callers here pass 0x20, the same number from which pic_FreeRenderings gives up the kept
// data, header, palette and bitmap. They send it just before a new picture is read in.
void flushOwner(struct PictureInstance *pic, LONG level) {
    struct dobFlushCache m = {DOBM_FLUSHCACHE, level};
    DoShellMethodA(pic->pi_Owner, &m);
}

// The format operations' adapters over the loaders' own result types.
ULONG tiffFile(struct PictureInstance *p, struct ShellStream *s, LONG o) { return tiff_LoadFile(p, s, o) != nullptr; }
ULONG tiffChunk(struct PictureInstance *p, struct IFFHandle *i) { return tiff_LoadChunk(p, i) != nullptr; }
ULONG epsFile(struct PictureInstance *p, struct ShellStream *s, LONG o) { return eps_LoadFromFile(p, s, o); }
ULONG epsDoc(struct PictureInstance *p, struct IFFHandle *i) { return eps_LoadFromDoc(p, i); }

// The entries go by position: draw, load from file, load from a document chunk, save to a
// document, lock, unlock. Swapping the two load entries would not compile, but lock and unlock
// have to be watched by eye if their types ever agree.
const struct PictureFormatOps kRaster = {pic_DrawRaster,    pic_LoadDatatypes, pic_LoadRasterChunk,
                                         ilbm_SavePicture,  pic_LockRaster,    pic_UnlockRaster};
const struct PictureFormatOps kTiff = {pic_DrawRaster,    tiffFile,       tiffChunk,
                                       pic_SaveTiffChunk, pic_LockRaster, pic_UnlockRaster};
const struct PictureFormatOps kEps = {eps_Draw, epsFile, epsDoc, pic_SaveEpsfChunk, eps_Lock, eps_Unlock};
// An EPS with a preview is loaded, drawn and locked as a TIFF bitmap, but it is saved as an EPSF
// chunk, so the document keeps the PostScript and not just the preview.
const struct PictureFormatOps kEpsPreview = {pic_DrawRaster,    tiffFile,       tiffChunk,
                                             pic_SaveEpsfChunk, pic_LockRaster, pic_UnlockRaster};

// The value is put together byte by byte, so neither the machine's byte order nor the pointer's
// alignment matters: the bytes 2A 01 00 00 give 0x12A here and 0x2A010000 in be32.
ULONG le32(const UBYTE *p) { return ULONG(p[0]) | ULONG(p[1]) << 8 | ULONG(p[2]) << 16 | ULONG(p[3]) << 24; }
ULONG be32(const UBYTE *p) { return ULONG(p[0]) << 24 | ULONG(p[1]) << 16 | ULONG(p[2]) << 8 | ULONG(p[3]); }

// Clearing the pointer matters as much as the release: pic_LockRaster takes a null pi_Bitmap as
// "nothing decoded", which sends pic_Ensure on to load the picture again.
void freeBitmap(struct PictureInstance *pic) {
    obm_Release(pic->pi_Bitmap);
    pic->pi_Bitmap = nullptr;
}

// The current chunk's bytes, read in blocks so that what is allocated follows what the stream really holds.
bool readChunk(struct IFFHandle *iff, std::vector<UBYTE> &out) {
    const struct ContextNode *cn = CurrentChunk(iff);
    // A negative size, such as IFFSIZE_UNKNOWN, is refused before the cast to ULONG would turn it
    // into a huge count. A chunk of size 0 passes and returns true with an empty vector, so
    // callers that need bytes test for that themselves.
    if (!cn || cn->cn_Size < 0 || ULONG(cn->cn_Size) > kMaxChunkBytes) return false;
    const ULONG size = ULONG(cn->cn_Size);
    out.clear();
    ULONG got = 0;
    while (got < size) {
        // Blocks are 64 KiB at most: a chunk of 150000 bytes is read as 65536, 65536 and 18928. A
        // chunk that claims far more than the stream holds fails at the first short read, before
        // its full size was ever allocated.
        const ULONG step = std::min<ULONG>(size - got, 1UL << 16);
        out.resize(got + step);
        const LONG n = ReadChunkBytes(iff, out.data() + got, LONG(step));
        if (n != LONG(step)) return false;
        got += step;
    }
    return true;
}

// A datatypes object laid out with remapping off into the picture: header, mode, palette and a standard planar
// bitmap (any memory): up to 8 planes as indices with the mask plane; deeper as 12 planes of the components' top
// nibbles, masked where alpha is above 0.
struct OffscreenBitmap *fromDataType(struct PictureInstance *pic, Object *dt) {
    // The layout has to come first, because a picture object has its final bitmap, and a mask
    // plane to go with it, only after DTM_PROCLAYOUT has run.
    struct gpLayout layout = {DTM_PROCLAYOUT, nullptr, 1};
    if (!DoDTMethodA(dt, nullptr, nullptr, reinterpret_cast<Msg>(&layout))) return nullptr;
    IPTR hdrp = 0, mode = 0, bitmap = 0, regs = 0, count = 0, maskPlane = 0, alpha = 0, type = 0;
    const struct TagItem want[] = {{PDTA_BitMapHeader, IPTR(&hdrp)}, {PDTA_ModeID, IPTR(&mode)}, {TAG_DONE, 0}};
    // GetDTAttrsA returns how many attributes it filled in, so both the header and the mode are
    // required here. The second query's attributes are optional: its count is ignored and whatever
    // is not supplied stays 0.
    if (GetDTAttrsA(dt, want) != 2 || !hdrp) return nullptr;
    const struct TagItem more[] = {{PDTA_BitMap, IPTR(&bitmap)},         {PDTA_ColorRegisters, IPTR(&regs)},
                                   {PDTA_NumColors, IPTR(&count)},       {PDTA_MaskPlane, IPTR(&maskPlane)},
                                   {PDTA_AlphaChannel, IPTR(&alpha)},    {DTA_DataType, IPTR(&type)},
                                   {TAG_DONE, 0}};
    GetDTAttrsA(dt, more);
    // The header is copied because its depth and masking are changed below to fit what is kept,
    // and the original belongs to the datatypes object.
    struct BitMapHeader h = *reinterpret_cast<const struct BitMapHeader *>(hdrp);
    struct RenderContext *rc = pic->pi_Render;
    const LONG w = h.bmh_Width, ht = h.bmh_Height;
    struct OffscreenBitmap *obm = nullptr;
    // A picture goes the planar way only when it has at most 8 planes and the object offers a
    // bitmap; a shallow picture without a bitmap is read as pixels in the other branch.
    if (h.bmh_Depth <= 8 && bitmap) {
        const bool mask = h.bmh_Masking == mskHasMask && maskPlane;
        obm = obm_Obtain(rc, h.bmh_Depth, w, ht, OBM_ANYMEM | (mask ? OBM_MASK : 0));
        if (!obm) return nullptr;
        BltBitMap(reinterpret_cast<struct BitMap *>(bitmap), 0, 0, obm_BitMapOf(obm), 0, 0, w, ht, 0xC0, 0xFF,
                  nullptr);
        if (mask) {
            const ULONG srcBpr = reinterpret_cast<struct BitMap *>(bitmap)->BytesPerRow;
            // The rows of the two mask planes can differ in length through padding, so each row is
            // addressed by its own stride and only the shorter length is copied. Otherwise the
            // copy would run into the next row or past the plane's end.
            const ULONG dstBpr = obm->obm_Mask.BytesPerRow, n = std::min(srcBpr, dstBpr);
            for (LONG y = 0; y < ht; ++y)
                std::memcpy(obm->obm_Mask.Planes[0] + ULONG(y) * dstBpr,
                            reinterpret_cast<const UBYTE *>(maskPlane) + ULONG(y) * srcBpr, n);
        } else if (h.bmh_Masking == mskHasMask) {
            // The header announces a mask but the object gave no plane, and the bitmap was
            // obtained without one, so the header is made to agree.
            h.bmh_Masking = mskNone;
        }
    } else {
        // deep: its rows as ARGB, kept in 4096 colours
        obm = obm_Obtain(rc, 12, w, ht, OBM_ANYMEM | (alpha ? OBM_MASK : 0));
        if (!obm) return nullptr;
        std::vector<UBYTE> argb(size_t(w) * 4);
        // The row is a multiple of 16 pixels and longer than w in every case: a width of 320 gives
        // 336 entries, and so does 321.
        std::vector<UWORD> pens(size_t((w & ~15) + 16));
        for (LONG y = 0; y < ht; ++y) {
            // One row is read per call, so the ARGB buffer needs to hold only w pixels of 4 bytes
            // whatever the picture's height.
            struct pdtBlitPixelArray read = {PDTM_READPIXELARRAY, argb.data(), PBPAFMT_ARGB, IPTR(w) * 4, 0,
                                             IPTR(y), IPTR(w), 1};
            if (!DoDTMethodA(dt, nullptr, nullptr, reinterpret_cast<Msg>(&read))) {
                obm_Release(obm);
                return nullptr;
            }
            UBYTE *m = alpha ? obm->obm_Mask.Planes[0] + ULONG(y) * obm->obm_Mask.BytesPerRow : nullptr;
            for (LONG x = 0; x < w; ++x) {
                const UBYTE *p = &argb[size_t(x) * 4];
                // Each component keeps its top four bits: red FF, green 80 and blue 3C become
                // 0xF83. The byte at p[0] is alpha, and it goes only into the mask.
                pens[size_t(x)] = UWORD((p[1] >> 4) << 8 | (p[2] >> 4) << 4 | (p[3] >> 4));
                // Bits are only set here, never cleared, so this relies on the mask plane being
                // zero when obm_Obtain hands it out. The leftmost pixel is the top bit: x = 10
                // sets 0x20 in byte 1.
                if (m && p[0] > 0) m[x >> 3] = UBYTE(m[x >> 3] | (0x80 >> (x & 7)));
            }
            bs_PutRowPens(obm, y, w, pens.data());
        }
        // Depth 12 makes pic_SetHeader mark the picture as true colour, which in turn keeps
        // PICF_NOPALETTE from being set below.
        h.bmh_Depth = 12;
        // A transparent colour is an index, which means nothing once the pixels are 12-bit
        // colours, so that masking is dropped when there is no alpha to replace it.
        h.bmh_Masking = alpha ? mskHasMask : (h.bmh_Masking == mskHasTransparentColor ? mskNone : h.bmh_Masking);
        if (h.bmh_Masking == mskHasLasso) h.bmh_Masking = mskNone;
        regs = 0;
        count = 0;
    }
    if (pic_SetHeader(pic, &h, sizeof h) != 0) {
        obm_Release(obm);
        return nullptr;
    }
    pic->pi_ModeID = ULONG(mode);
    // Running out of memory for the palette does not fail the load: the picture goes on without
    // one and is marked PICF_NOPALETTE. pic_LoadIlbm treats the same case as a failure.
    if (regs && count && h.bmh_Depth <= 8) {
        const ULONG n = std::min<ULONG>(ULONG(count), ILBM_MAX_COLOURS);
        pic->pi_Palette = static_cast<struct PicColour *>(rc_Alloc(rc, n * sizeof(struct PicColour), RCMEM_CLEAR));
        if (pic->pi_Palette) {
            const auto *cr = reinterpret_cast<const struct ColorRegister *>(regs);
            for (ULONG i = 0; i < n; ++i) {
                pic->pi_Palette[i].pc_RGB = ULONG(cr[i].red) << 16 | ULONG(cr[i].green) << 8 | cr[i].blue;
                // Memory from RCMEM_CLEAR would leave pen 0 here, which is a real screen pen, so
                // the entry is given -1 instead.
                pic->pi_Palette[i].pc_Pen = ULONG(-1);
            }
            pic->pi_PaletteCount = n;
        }
    }
    if (!pic->pi_Palette && !(pic->pi_Flags & PICF_TRUECOLOUR)) pic->pi_Flags |= PICF_NOPALETTE;
    // The type record is reached through the datatypes object, so its name is compared here,
    // before the caller disposes of that object.
    const auto *dtn = reinterpret_cast<const struct DataType *>(type);
    pic->pi_FromIlbm = dtn && dtn->dtn_Header && dtn->dtn_Header->dth_Name &&
                       std::strcmp(reinterpret_cast<const char *>(dtn->dtn_Header->dth_Name), "ilbm") == 0;
    // The picture takes the bitmap only after the header has been accepted, so the failures above
    // can release it without leaving a stale pointer behind. It is handed out still locked.
    pic->pi_Bitmap = obm;
    return obm;
}

// A file source puts its path behind tag 0, which equals TAG_DONE: the copy ends there and the
// path is passed as the object's name from source[1]. A memory source has three real tags and no
// name. With three copied and four added, at most 7 of the 8 slots are used.
Object *newDataType(const struct TagItem *source, struct RenderContext *) {
    struct TagItem tags[8];
    ULONG n = 0;
    for (; source[n].ti_Tag != TAG_DONE && n < 3; ++n) tags[n] = source[n];
    tags[n++] = {DTA_GroupID, GID_PICTURE};
    tags[n++] = {PDTA_DestMode, PMODE_V43};
    // Without this the object would map its pixels to a screen's pens, and the indices would no
    // longer match the palette read in fromDataType.
    tags[n++] = {PDTA_Remap, FALSE};
    tags[n] = {TAG_DONE, 0};
    return NewDTObjectA(source[0].ti_Tag == DTA_SourceType && source[0].ti_Data == DTST_FILE
                            ? reinterpret_cast<APTR>(source[1].ti_Data) : nullptr,
                        tags);
}

} // namespace

// The record starts out as a raster picture with nothing loaded. It is freed by pic_FreeRenderings
// at level -1.
struct PictureInstance *pic_New(struct RenderContext *rc, APTR owner) {
    auto *pic = static_cast<struct PictureInstance *>(rc_Alloc(rc, sizeof(struct PictureInstance), RCMEM_CLEAR));
    if (!pic) return nullptr;
    pic->pi_Owner = owner;
    pic->pi_Render = rc;
    pic_SetRasterOps(pic);
    return pic;
}

// This resets only what depends on the kind. The bitmap, header, palette and kept bytes stay, and
// pi_PSText is dropped without being freed.
void pic_ClearOps(struct PictureInstance *pic) {
    pic->pi_Kind = PIC_NONE;
    pic->pi_EpsKind = 0;
    pic->pi_Ops = {};
    pic->pi_Flags &= UWORD(~(PICF_TRUECOLOUR | PICF_NOPALETTE));
    pic->pi_ModeID = 0;
    pic->pi_PSText = nullptr;
}

void pic_SetRasterOps(struct PictureInstance *pic) {
    pic_ClearOps(pic);
    pic->pi_Kind = PIC_RASTER;
    pic->pi_Ops = kRaster;
}

void pic_SetTiffOps(struct PictureInstance *pic) {
    pic_ClearOps(pic);
    pic->pi_Kind = PIC_TIFF;
    pic->pi_Ops = kTiff;
}

// Only subtype 3 gets the preview operations; 0, 1 and 2 all go to the PostScript ones. Subtype 0
// is what pic_ReadFromDoc passes for an EPSF chunk.
void pic_SetEpsOps(struct PictureInstance *pic, UBYTE subtype) {
    pic_ClearOps(pic);
    pic->pi_Kind = PIC_EPS;
    pic->pi_EpsKind = subtype;
    pic->pi_Ops = subtype == 3 ? kEpsPreview : kEps;
}

// The byte order mark decides where the 42 must stand: 'II' is followed by 2A 00 and 'MM' by 00
// 2A. The stream is left moved on, so whoever reads next has to seek first, as pic_EpsKind does.
BOOL pic_IsTiff(struct ShellStream *stream, LONG offset) {
    UBYTE b[8];
    if (SeekStream(stream, offset, OFFSET_BEGINNING) < 0 || ReadStream(stream, b, 8) != 8) return FALSE;
    if (b[0] == 'I' && b[1] == 'I') return b[2] == 42 && b[3] == 0;
    if (b[0] == 'M' && b[1] == 'M') return b[2] == 0 && b[3] == 42;
    return FALSE;
}

// Returns 1 for plain PostScript, 2 for a binary EPS header without a TIFF preview, 3 for one with
// a preview, and 0 for anything else. A recognised file also hands its bounding box line to the
// picture. A file shorter than 32 bytes counts as not EPS.
UBYTE pic_EpsKind(struct ShellStream *stream, LONG offset, struct PictureInstance *pic) {
    UBYTE b[32];
    if (SeekStream(stream, offset, OFFSET_BEGINNING) < 0 || ReadStream(stream, b, 32) != 32) return 0;
    UBYTE kind;
    ULONG psOffset = 0;
    if (le32(b) == 0xC6D3D0C5UL) {
        psOffset = le32(b + 4);
        // The header holds the offset of the PostScript at byte 4 and that of the TIFF at byte 20;
        // an offset of 0 means there is no preview.
        kind = le32(b + 20) == 0 ? 2 : 3;
    } else if (std::memcmp(b, "%!PS", 4) == 0) {
        kind = 1;
    } else {
        return 0;
    }
    // The sum must still fit a signed LONG for the seek: with offset 0x100, the largest psOffset
    // let through is 0x7FFFFEFF.
    if (psOffset > 0x7FFFFFFFUL - ULONG(offset) ||
        SeekStream(stream, LONG(ULONG(offset) + psOffset), OFFSET_BEGINNING) < 0)
        return 0;
    char line[59];
    // The search gives up after 128 line reads. A PostScript file whose bounding box does not turn
    // up by then returns 0, and pic_Classify then treats it as a raster picture.
    for (int i = 0; i < 128; ++i) {
        if (ReadStreamLine(stream, reinterpret_cast<STRPTR>(line), sizeof line) <= 0) return 0;
        line[sizeof line - 1] = 0;
        if (std::strncmp(line, "%%BoundingBox", 13) == 0) {
            eps_ParseBoundingBox(pic, reinterpret_cast<CONST_STRPTR>(line));
            return kind;
        }
    }
    return 0;
}

// TIFF is tried first, then EPS, and what is neither is left to datatypes. Returns 0 when loaded
// and 1 on failure, by which time the operations of the new kind are already installed. The stream
// stays the caller's to close.
LONG pic_Classify(struct PictureInstance *pic, struct ShellStream *stream, LONG offset) {
    bool failed = false;
    if (pic_IsTiff(stream, offset)) {
        pic_SetTiffOps(pic);
    } else {
        UBYTE kind = pic_EpsKind(stream, offset, pic);
        if (kind == 0) {
            pic_SetRasterOps(pic);
        } else {
            // For printing, or with display setting 2, the preview is passed over: as kind 2 the
            // picture gets the PostScript operations. pic_LockRaster tests the same condition, and
            // the two must stay in step.
            if (kind == 3 && (printing(pic) || dob_Get(pic->pi_Owner, IMGA_Display) == 2)) kind = 2;
            pic_SetEpsOps(pic, kind);
            if (kind == 3) {
                // pic_EpsKind returns only the kind, so the header is read again for the TIFF's
                // position. With the EPS at offset 0 and 30 stored at byte 20, the TIFF loader
                // starts at 30.
                UBYTE b[32];
                if (SeekStream(stream, offset, OFFSET_BEGINNING) < 0 || ReadStream(stream, b, 32) != 32)
                    failed = true;
                else
                    offset = LONG(ULONG(offset) + le32(b + 20));
            }
        }
    }
    if (failed) return 1;
    if (pic->pi_Ops.pfo_LoadFile) {
        if (!pic->pi_Ops.pfo_LoadFile(pic, stream, offset)) return 1;
        // the loaders hand the bitmap out locked: it is the lock operation's from here on
        if (pic->pi_Bitmap) obm_Unlock(pic->pi_Bitmap);
    }
    pic_SetupRender(pic, pic->pi_Render);
    return 0;
}

// The current chunk's id chooses the operations, and the loader then reads from that same chunk.
// An id not listed keeps the operations already installed, and a chunk outside a FORM reads
// nothing and still returns 0.
LONG pic_ReadFromDoc(struct PictureInstance *pic, struct IFFHandle *iff) {
    const struct ContextNode *cn = CurrentChunk(iff);
    const struct ContextNode *parent = cn ? ParentChunk(cn) : nullptr;
    LONG result = 0;
    if (cn && parent && parent->cn_ID == ID_FORM) {
        switch (cn->cn_ID) {
        case ID_TIFF: pic_SetTiffOps(pic); break;
        case ID_BODY:
        case ID_DTRW: pic_SetRasterOps(pic); break;
        case ID_EPSF: pic_SetEpsOps(pic, 0); break;
        default: break;
        }
        if (pic->pi_Ops.pfo_LoadDoc) {
            if (!pic->pi_Ops.pfo_LoadDoc(pic, iff)) result = IFFERR_READ;
            else if (pic->pi_Bitmap) obm_Unlock(pic->pi_Bitmap);
        }
    }
    pic_SetupRender(pic, pic->pi_Render);
    return result;
}

// A picture that cannot be brought back is not a write error: 0 is returned and no chunk is
// written. Otherwise the lock taken by pic_Ensure is held during the save and given back whatever
// its result.
LONG pic_SaveToDoc(struct PictureInstance *pic, struct IFFHandle *iff) {
    const IPTR got = pic_Ensure(pic);
    if (!got) return 0;
    const LONG r = pic->pi_Ops.pfo_SaveDoc ? pic->pi_Ops.pfo_SaveDoc(pic, iff) : 0;
    pic_Unlock(pic);
    return r;
}

namespace {
// The picture's own chunk copied from the document being replaced (found by its record's id there): 1 when
// copied, 0 when it is not there, else the write's error.
LONG copyFromDocument(struct PictureInstance *pic, struct IFFHandle *out, LONG id) {
    struct RenderContext *rc = pic->pi_Render;
    if (!rc->rc_DocPath[0] || !pic->pi_ReloadId) return 0;
    struct IFFHandle *iff = AllocIFF();
    struct ShellStream *s = iff ? OpenStream(reinterpret_cast<CONST_STRPTR>(rc->rc_DocPath), MODE_OLDFILE) : nullptr;
    LONG result = 0;
    if (s) {
        iff->iff_Stream = IPTR(s);
        InitIFFasStream(iff);
        if (OpenIFF(iff, IFFF_READ) == 0) {
            // The array holds pairs of form type and chunk id, so StopChunks is given 2, not 4.
            const LONG stops[] = {ID_QVRT, ID_GINF, ID_QVRT, id};
            bool ours = false;
            if (StopChunks(iff, stops, 2) == 0) {
                for (LONG e = ParseIFF(iff, IFFPARSE_SCAN); e == 0 || e == IFFERR_EOC; e = ParseIFF(iff, IFFPARSE_SCAN)) {
                    if (e == IFFERR_EOC) continue;
                    const struct ContextNode *cn = CurrentChunk(iff);
                    if (!cn) break;
                    if (cn->cn_ID == ID_GINF) {
                        UBYTE head[4];
                        // A record's first four bytes are its id. Every GINF sets the flag anew,
                        // so a picture chunk counts as ours only if the latest record before it
                        // carries pi_ReloadId.
                        ours = ReadChunkBytes(iff, head, 4) == 4 && be32(head) == pic->pi_ReloadId;
                        continue;
                    }
                    if (!ours) continue;
                    std::vector<UBYTE> bytes;
                    // The bytes are read completely before anything is pushed to the output, so an
                    // unreadable source chunk leaves the new document untouched and counts as not
                    // found.
                    if (!readChunk(iff, bytes)) break;
                    result = PushChunk(out, 0, id, LONG(bytes.size()));
                    if (!result && WriteChunkBytes(out, bytes.data(), LONG(bytes.size())) != LONG(bytes.size()))
                        result = IFFERR_WRITE;
                    if (!result) result = PopChunk(out);
                    // IFF errors are negative and success is 0, so 1 is free to tell "copied" from
                    // "not there".
                    if (!result) result = 1;
                    break;
                }
            }
            CloseIFF(iff);
        }
        CloseStream(s);
    }
    if (iff) FreeIFF(iff);
    return result;
}
} // namespace

// The sources are tried in order: the bytes kept in memory, the picture's own file, then the
// document being replaced.
LONG pic_WriteFileChunk(struct PictureInstance *pic, struct IFFHandle *iff, LONG id) {
    if (pic->pi_Data) {
        LONG e = PushChunk(iff, 0, id, LONG(pic->pi_DataSize));
        if (e) return e;
        if (WriteChunkBytes(iff, pic->pi_Data, LONG(pic->pi_DataSize)) != LONG(pic->pi_DataSize)) return IFFERR_WRITE;
        return PopChunk(iff);
    }
    const auto name = reinterpret_cast<CONST_STRPTR>(dob_Get(pic->pi_Owner, IMGA_FileName));
    struct ShellStream *s = name && *name ? OpenStream(name, MODE_OLDFILE) : nullptr;
    if (!s) {
        // the file is gone: the picture's own chunk in the document being replaced, which the write path keeps
        // until its commit; else the chunk is missing (and the save names the picture)
        const LONG copied = copyFromDocument(pic, iff, id);
        if (copied == 0) ownerFlags(pic) |= DOBF_NOPICTURE;
        // The 1 for "copied" becomes 0 for the caller, a missing picture also gives 0 so that the
        // save goes on, and a write error passes through.
        return copied > 0 ? 0 : copied;
    }
    // The file's length is not asked for, so the chunk is opened with an unknown size, which
    // PopChunk fills in once the blocks are written.
    LONG e = PushChunk(iff, 0, id, IFFSIZE_UNKNOWN);
    UBYTE block[256];
    while (!e) {
        const LONG n = ReadStream(s, block, sizeof block);
        if (n < 1) break;
        if (WriteChunkBytes(iff, block, n) != n) e = IFFERR_WRITE;
    }
    if (!e) e = PopChunk(iff);
    CloseStream(s);
    return e;
}

LONG pic_SaveTiffChunk(struct PictureInstance *pic, struct IFFHandle *iff) {
    return pic_WriteFileChunk(pic, iff, ID_TIFF);
}

LONG pic_SaveEpsfChunk(struct PictureInstance *pic, struct IFFHandle *iff) {
    return pic_WriteFileChunk(pic, iff, ID_EPSF);
}

// TRUE means the bitmap is locked and needs a matching unlock. FALSE means nothing is locked, and
// pic_Ensure goes on to its other sources.
BOOL pic_LockRaster(struct PictureInstance *pic) {
    if (!pic->pi_Bitmap) return FALSE;
    // A preview already in memory is refused when printing or with display setting 2. That makes
    // pic_Ensure load the picture again, where pic_Classify picks the PostScript operations.
    if (pic->pi_Kind == PIC_EPS && pic->pi_EpsKind == 3 &&
        (printing(pic) || dob_Get(pic->pi_Owner, IMGA_Display) == 2))
        return FALSE;
    if (obm_Lock(pic->pi_Bitmap)) return TRUE;
    // purged: its kept bytes are taken over before the bitmap goes, so the picture decodes again from memory
    struct OffscreenBitmap *obm = pic->pi_Bitmap;
    // Ownership moves from the bitmap to the picture. Both fields are cleared in the bitmap so
    // that the bytes have a single owner when freeBitmap releases it.
    if (obm->obm_RawData && !pic->pi_KeptRaw) {
        pic->pi_KeptRaw = obm->obm_RawData;
        pic->pi_KeptRawSize = obm->obm_RawSize;
        obm->obm_RawData = nullptr;
        obm->obm_RawSize = 0;
    }
    freeBitmap(pic);
    return FALSE;
}

void pic_UnlockRaster(struct PictureInstance *pic) {
    if (pic->pi_Bitmap) obm_Unlock(pic->pi_Bitmap);
}

void pic_Unlock(struct PictureInstance *pic) {
    if (pic->pi_Ops.pfo_Unlock) pic->pi_Ops.pfo_Unlock(pic);
}

// Returns the bitmap's address, 1 for a picture that has no bitmap, or 0 when there is none to be
// had. Any result but 0 holds a lock that the caller gives back with pic_Unlock. Memory is tried
// first, then the saved document, then the picture's file.
IPTR pic_Ensure(struct PictureInstance *pic) {
    if (pic->pi_Ops.pfo_Lock && pic->pi_Ops.pfo_Lock(pic)) return pic->pi_Bitmap ? IPTR(pic->pi_Bitmap) : 1;
    // A picture that could not be found earlier is not searched for again, which keeps repeated
    // drawing from opening the same files each time.
    if (ownerFlags(pic) & DOBF_NOPICTURE) return 0;
    struct RenderContext *rc = pic->pi_Render;
    rc_SetBusy(rc, TRUE);
    IPTR result = 0;
    // kept bytes decode again from memory: a pasted picture has nowhere else to come from
    if (pic->pi_KeptRaw && pic->pi_Kind == PIC_RASTER) {
        APTR bytes = pic->pi_KeptRaw;
        const ULONG size = pic->pi_KeptRawSize;
        // The fields are cleared before the call because pic_LoadDatatypesMemory takes the bytes
        // over: they end up in the new bitmap or are freed on failure. Left set, the picture would
        // hold a pointer it no longer owns.
        pic->pi_KeptRaw = nullptr;
        pic->pi_KeptRawSize = 0;
        if (pic_LoadDatatypesMemory(pic, bytes, size)) {
            pic_SetupRender(pic, rc);
            // The loader's own lock is still held on this path, so the bitmap is returned without
            // locking it again.
            return IPTR(pic->pi_Bitmap);
        }
    }
    // a TIFF's kept chunk bytes are its picture: decoded again from memory
    if (pic->pi_Kind == PIC_TIFF && pic->pi_Data && tiff_LoadKept(pic)) {
        pic_SetupRender(pic, rc);
        return IPTR(pic->pi_Bitmap);
    }
    if (ownerFlags(pic) & DOBF_NOTLOADED) {
        // A result of 0 says only that the document was scanned without error, not that the
        // picture was in it, so the kind and bitmap are checked before it counts as loaded.
        if (pic_Reload(pic) == 0) {
            if (pic->pi_Kind == PIC_EPS && !pic->pi_Bitmap) {
                pic->pi_LockCount = 1;
                return 1;
            }
            if (pic->pi_Bitmap && pic->pi_Ops.pfo_Lock && pic->pi_Ops.pfo_Lock(pic)) return IPTR(pic->pi_Bitmap);
        }
    }
    flushOwner(pic, 0x20);
    pic->pi_Flags &= UWORD(~(PICF_TRUECOLOUR | PICF_NOPALETTE));
    // pic_FreeRenderings frees the row extents only together with the record, so those of the
    // previous decoding are dropped here. The count gives the size to free, at 4 bytes an entry,
    // and must be reset after it.
    if (pic->pi_RowExtents) rc_Free(rc, pic->pi_RowExtents, pic->pi_ExtentCount * 4);
    pic->pi_RowExtents = nullptr;
    pic->pi_ExtentCount = 0;
    const auto name = reinterpret_cast<CONST_STRPTR>(dob_Get(pic->pi_Owner, IMGA_FileName));
    if (name && *name) {
        if (struct ShellStream *s = OpenStream(name, MODE_OLDFILE)) {
            if (pic_Classify(pic, s, 0) == 0) {
                // pic_Classify has already given up the loader's lock, so a fresh one is taken
                // here. It can fail, and then the result stays 0.
                if (pic->pi_Bitmap && pic->pi_Ops.pfo_Lock && pic->pi_Ops.pfo_Lock(pic)) {
                    result = IPTR(pic->pi_Bitmap);
                } else if (!pic->pi_Bitmap && pic->pi_Kind == PIC_EPS) {
                    pic->pi_LockCount = 1;
                    result = 1;
                }
            }
            CloseStream(s);
        }
    }
    // This is the mark the test near the top looks at, so later calls return 0 at once while it
    // stays set.
    if (!result) ownerFlags(pic) |= DOBF_NOPICTURE;
    pic_SetupRender(pic, rc);
    return result;
}

// Returns TRUE even when there was no picture to draw, so the result does not tell whether
// anything appeared.
BOOL pic_Draw(struct PictureInstance *pic, struct RastPort *rp, const struct Rect32 *area,
              const struct GeoPoint *dest) {
    if (pic_Ensure(pic)) {
        if (pic->pi_Ops.pfo_Draw) pic->pi_Ops.pfo_Draw(pic, rp, area, dest);
        pic_Unlock(pic);
    }
    return TRUE;
}

// The chunk the parser already stands in is looked at before the next one is sought, so the caller
// must have parsed to the first stop. The record buffer must hold kGinfSize bytes.
LONG pic_ReloadChunks(struct IFFHandle *iff, struct PictureInstance *pic, UBYTE *record) {
    const ULONG id = pic->pi_ReloadId ? pic->pi_ReloadId : ULONG(dob_Get(pic->pi_Owner, DOBA_ID));
    bool ours = false;
    LONG e = 0;
    for (;;) {
        const struct ContextNode *cn = CurrentChunk(iff);
        const struct ContextNode *parent = cn ? ParentChunk(cn) : nullptr;
        if (cn && parent && parent->cn_ID == ID_FORM) {
            if (cn->cn_ID == ID_GINF) {
                // A record may be shorter than the buffer but must at least hold its id: a size of
                // 500 reads 422 bytes, 100 reads 100, and 3 gives IFFERR_READ.
                const LONG want = std::min<LONG>(cn->cn_Size, LONG(kGinfSize));
                if (want < 4 || ReadChunkBytes(iff, record, want) != want) return IFFERR_READ;
                ours = be32(record) == id;
            } else if (ours && (cn->cn_ID == ID_TIFF || cn->cn_ID == ID_BODY || cn->cn_ID == ID_EPSF ||
                                cn->cn_ID == ID_DTRW)) {
                // Old data is flushed first, then the owner reads with the parser still standing
                // in the picture's chunk. The order matters, since a flush afterwards would be
                // aimed at the picture just loaded.
                flushOwner(pic, 0x20);
                struct dobRead read = {DOBM_READ, iff};
                DoShellMethodA(pic->pi_Owner, &read);
                return 0;   // a picture's chunk is its own only up to the next GINF: one is read
            }
        }
        e = ParseIFF(iff, IFFPARSE_SCAN);
        if (e == IFFERR_EOC) continue;
        if (e) break;
    }
    // Reaching the end of the document is a normal end, so it returns 0 even when no matching
    // record was met.
    return e == IFFERR_EOF ? 0 : e;
}

LONG pic_Reload(struct PictureInstance *pic) {
    struct RenderContext *rc = pic->pi_Render;
    if (!rc->rc_DocPath[0]) return -1;
    auto *record = static_cast<UBYTE *>(rc_Alloc(rc, kGinfSize, RCMEM_CLEAR));
    if (!record) return -1;
    LONG result = -1;
    struct IFFHandle *iff = AllocIFF();
    struct ShellStream *s = iff ? OpenStream(reinterpret_cast<CONST_STRPTR>(rc->rc_DocPath), MODE_OLDFILE) : nullptr;
    if (s) {
        iff->iff_Stream = IPTR(s);
        InitIFFasStream(iff);
        if (OpenIFF(iff, IFFF_READ) == 0) {
            // These chunks come before the BODY in an ILBM and are stored by the parser as it
            // passes them, so that pic_LoadRasterChunk can fetch them with FindProp. The counts
            // passed below are pairs: 3 here and 5 for the stops.
            static const LONG props[] = {ID_ILBM, ID_BMHD, ID_ILBM, ID_CMAP, ID_ILBM, ID_CAMG};
            static const LONG stops[] = {ID_QVRT, ID_GINF, ID_QVRT, ID_TIFF, ID_QVRT, ID_EPSF,
                                         ID_QVRT, ID_DTRW, ID_ILBM, ID_BODY};
            if (PropChunks(iff, props, 3) == 0 && StopChunks(iff, stops, 5) == 0) {
                LONG e = ParseIFF(iff, IFFPARSE_SCAN);
                if (e == 0) e = pic_ReloadChunks(iff, pic, record);
                result = e == 0 || e == IFFERR_EOF ? 0 : -1;
            }
            CloseIFF(iff);
        }
        CloseStream(s);
    }
    if (iff) FreeIFF(iff);
    rc_Free(rc, record, kGinfSize);
    return result;
}

// Levels add up: 4 drops the rendering, 8 also the pens, 32 also the decoded data, and -1, the
// largest ULONG, everything including the record itself. After -1 the pointer is dead.
void pic_FreeRenderings(struct PictureInstance *pic, ULONG level) {
    if (!pic) return;
    struct RenderContext *rc = pic->pi_Render;
    if (level >= 4) {
        obm_Release(pic->pi_Rendering);
        pic->pi_Rendering = nullptr;
    }
    // The pens go back before the palette, whose entries have a pen field, is freed further down.
    if (level >= 8 && pic->pi_Owner) {
        struct ShellMsg m = {DOBM_RELEASEPENS};
        DoShellMethodA(pic->pi_Owner, &m);
    }
    if (level >= 32) {
        // The render context remembers which picture its pen table belongs to; it must not go on
        // pointing at one whose palette is going away.
        if (rc->rc_PenTablePicture == pic) rc->rc_PenTablePicture = nullptr;
        if (pic->pi_Data) rc_Free(rc, pic->pi_Data, pic->pi_DataSize);
        pic->pi_Data = nullptr;
        pic->pi_DataSize = 0;
        if (pic->pi_Header) rc_Free(rc, pic->pi_Header, pic->pi_HeaderSize);
        pic->pi_Header = nullptr;
        pic->pi_HeaderSize = 0;
        if (pic->pi_Palette) rc_Free(rc, pic->pi_Palette, pic->pi_PaletteCount * sizeof(struct PicColour));
        pic->pi_Palette = nullptr;
        pic->pi_PaletteCount = 0;
        freeBitmap(pic);
    }
    if (level == ULONG(-1)) {
        // Kept bytes outlive level 32 on purpose of use: pic_Ensure decodes from them after a
        // flush. They come from AllocVec, hence FreeVec here and not rc_Free.
        if (pic->pi_KeptRaw) FreeVec(pic->pi_KeptRaw);
        if (pic->pi_RowExtents) rc_Free(rc, pic->pi_RowExtents, pic->pi_ExtentCount * 4);
        rc_Free(rc, pic, sizeof *pic);
    }
}

// The stream and offset are ignored: datatypes opens the file itself by the owner's file name, so
// a picture without a name cannot be loaded this way.
ULONG pic_LoadDatatypes(struct PictureInstance *pic, struct ShellStream *, LONG) {
    const auto name = reinterpret_cast<CONST_STRPTR>(dob_Get(pic->pi_Owner, IMGA_FileName));
    if (!name || !*name) return 0;
    struct RenderContext *rc = pic->pi_Render;
    rc_SetBusy(rc, TRUE);
    const struct TagItem source[] = {{DTA_SourceType, DTST_FILE}, {0, IPTR(name)}, {TAG_DONE, 0}};
    Object *dt = newDataType(source, rc);
    struct OffscreenBitmap *obm = dt ? fromDataType(pic, dt) : nullptr;
    DisposeDTObject(dt);
    rc_SetBusy(rc, FALSE);
    if (!obm) return 0;
    pic_SetDisplaySize(pic);
    // The file's bytes are kept beside the bitmap, so that after a purge pic_LockRaster can pass
    // them on for decoding from memory. The result is ignored, since the picture is loaded either
    // way.
    pic_ReadRawFile(obm, name);
    return IPTR(obm) != 0;
}

// The bytes must come from AllocVec and belong to this function from the call on, whether it
// succeeds or not, so the caller must not free or reuse them.
BOOL pic_LoadDatatypesMemory(struct PictureInstance *pic, APTR bytes, ULONG size) {
    if (!bytes || !size) {
        if (bytes) FreeVec(bytes);
        return FALSE;
    }
    const struct TagItem source[] = {{DTA_SourceType, DTST_MEMORY}, {DTA_SourceAddress, IPTR(bytes)},
                                     {DTA_SourceSize, size},         {TAG_DONE, 0}};
    Object *dt = newDataType(source, pic->pi_Render);
    struct OffscreenBitmap *obm = dt ? fromDataType(pic, dt) : nullptr;
    // The datatypes object reads from the caller's bytes, so it is disposed of before they can be
    // freed below.
    DisposeDTObject(dt);
    if (!obm) {
        FreeVec(bytes);
        return FALSE;
    }
    obm->obm_RawData = bytes;
    obm->obm_RawSize = size;
    return TRUE;
}

BOOL pic_LoadIlbm(struct PictureInstance *pic, const struct BitMapHeader *h, const UBYTE *cmap, ULONG cmapSize,
                  ULONG mode, const UBYTE *body, ULONG bodySize) {
    if (ilbm_LeastBodyBytes(h) > bodySize) return FALSE;   // refused before any bitmap is made
    // Hold-and-modify needs two control bits above its colour bits, and is accepted only with 6 or
    // 8 planes.
    if ((mode & PIC_MODE_HAM) && h->bmh_Depth != 6 && h->bmh_Depth != 8) return FALSE;
    struct BitMapHeader kept = *h;
    kept.bmh_Depth = ilbm_KeptDepth(h);
    if (kept.bmh_Masking == mskHasLasso) kept.bmh_Masking = mskNone;
    const bool mask = kept.bmh_Masking == mskHasMask;
    struct OffscreenBitmap *obm =
        obm_Obtain(pic->pi_Render, kept.bmh_Depth, h->bmh_Width, h->bmh_Height, OBM_ANYMEM | (mask ? OBM_MASK : 0));
    if (!obm) return FALSE;
    // The body is decoded with the header as stored, because that describes the layout of its
    // bytes; the picture is given the changed copy, which describes the bitmap.
    if (ilbm_DecodeBody(h, body, bodySize, obm_BitMapOf(obm), mask ? obm->obm_Mask.Planes[0] : nullptr,
                        obm->obm_Mask.BytesPerRow) != 0 ||
        pic_SetHeader(pic, &kept, sizeof kept) != 0) {
        obm_Release(obm);
        return FALSE;
    }
    pic->pi_ModeID = mode;
    // A colour takes three bytes and a partial one at the end is ignored: 48 or 50 bytes both give
    // 16 colours. A missing CMAP arrives with size 0, so its null pointer is never read.
    const ULONG n = kept.bmh_Depth <= 8 ? std::min<ULONG>(cmapSize / 3, ILBM_MAX_COLOURS) : 0;
    if (n) {
        pic->pi_Palette =
            static_cast<struct PicColour *>(rc_Alloc(pic->pi_Render, n * sizeof(struct PicColour), RCMEM_CLEAR));
        if (!pic->pi_Palette) {
            obm_Release(obm);
            return FALSE;
        }
        for (ULONG i = 0; i < n; ++i) {
            pic->pi_Palette[i].pc_RGB = ULONG(cmap[3 * i]) << 16 | ULONG(cmap[3 * i + 1]) << 8 | cmap[3 * i + 2];
            pic->pi_Palette[i].pc_Pen = ULONG(-1);
        }
        pic->pi_PaletteCount = n;
    } else if (!(pic->pi_Flags & PICF_TRUECOLOUR)) {
        pic->pi_Flags |= PICF_NOPALETTE;
    }
    pic->pi_FromIlbm = 1;
    // As this comes last, every failure above releases the bitmap without the picture ever
    // pointing to it, though the header may have been replaced by then.
    pic->pi_Bitmap = obm;
    return TRUE;
}

ULONG pic_LoadRasterChunk(struct PictureInstance *pic, struct IFFHandle *iff) {
    const struct ContextNode *cn = CurrentChunk(iff);
    if (!cn) return 0;
    flushOwner(pic, 0x20);
    std::vector<UBYTE> bytes;
    if (cn->cn_ID == ID_DTRW) {
        if (!readChunk(iff, bytes) || bytes.empty()) return 0;
        // The bytes are copied out of the vector because pic_LoadDatatypesMemory takes ownership
        // and frees with FreeVec.
        APTR kept = AllocVec(ULONG(bytes.size()), MEMF_ANY);
        if (!kept) return 0;
        std::memcpy(kept, bytes.data(), bytes.size());
        return pic_LoadDatatypesMemory(pic, kept, ULONG(bytes.size()));
    }
    if (cn->cn_ID != ID_BODY) return 0;
    const struct StoredProperty *bmhd = FindProp(iff, ID_ILBM, ID_BMHD);
    struct BitMapHeader h;
    if (!bmhd || !ilbm_ReadHeader(static_cast<const UBYTE *>(bmhd->sp_Data), ULONG(bmhd->sp_Size), &h)) return 0;
    // The header's size is weighed against the chunk before the body is read, so a body too short
    // for its picture costs no large read.
    if (cn->cn_Size < 0 || ilbm_LeastBodyBytes(&h) > ULONG(cn->cn_Size)) return 0;
    const struct StoredProperty *cmap = FindProp(iff, ID_ILBM, ID_CMAP);
    const struct StoredProperty *camg = FindProp(iff, ID_ILBM, ID_CAMG);
    // A missing or too short CAMG gives mode 0, which means no hold-and-modify.
    const ULONG mode = camg && camg->sp_Size >= 4 ? be32(static_cast<const UBYTE *>(camg->sp_Data)) : 0;
    if (!readChunk(iff, bytes)) return 0;
    return pic_LoadIlbm(pic, &h, cmap ? static_cast<const UBYTE *>(cmap->sp_Data) : nullptr,
                        cmap && cmap->sp_Size > 0 ? ULONG(cmap->sp_Size) : 0, mode, bytes.data(),
                        ULONG(bytes.size()));
}

BOOL pic_ReadRawFile(struct OffscreenBitmap *obm, CONST_STRPTR path) {
    BPTR f = Open(path, MODE_OLDFILE);
    if (!f) return FALSE;
    BOOL ok = FALSE;
    struct FileInfoBlock fib;
    if (ExamineFH(f, &fib) && fib.fib_Size > 0 && ULONG(fib.fib_Size) <= kMaxChunkBytes) {
        const ULONG size = ULONG(fib.fib_Size);
        APTR bytes = AllocVec(size, MEMF_ANY);
        if (bytes && Read(f, bytes, LONG(size)) == LONG(size)) {
            // Old bytes are freed only once the new ones are completely read, so on failure the
            // bitmap keeps what it had.
            if (obm->obm_RawData) FreeVec(obm->obm_RawData);
            obm->obm_RawData = bytes;
            obm->obm_RawSize = size;
            ok = TRUE;
        } else if (bytes) {
            FreeVec(bytes);
        }
    }
    Close(f);
    return ok;
}

// Returns 0 when the header is taken, 1 when memory runs out, leaving the old one in place, and -1
// for a depth that is not handled, by which time the new header is already installed.
LONG pic_SetHeader(struct PictureInstance *pic, const struct BitMapHeader *h, ULONG size) {
    struct RenderContext *rc = pic->pi_Render;
    auto *copy = static_cast<struct BitMapHeader *>(rc_Alloc(rc, sizeof(struct BitMapHeader), RCMEM_CLEAR));
    if (!copy) return 1;
    // Copying before the old header is freed lets h point at that very header. A size shorter than
    // the structure leaves the remaining fields zero.
    std::memcpy(copy, h, std::min<ULONG>(size, sizeof *copy));
    if (pic->pi_Header) rc_Free(rc, pic->pi_Header, pic->pi_HeaderSize);
    pic->pi_Header = copy;
    pic->pi_HeaderSize = sizeof *copy;
    pic->pi_PixelWidth = copy->bmh_Width;
    pic->pi_PixelHeight = copy->bmh_Height;
    pic->pi_Depth = copy->bmh_Depth;   // the mask plane is besides the colour planes
    // The source box goes back to the whole picture, so any crop has to be set again after this
    // call.
    pic->pi_Source = {0, 0, copy->bmh_Width, copy->bmh_Height};
    pic->pi_Flags &= UWORD(~(PICF_TRANSCOLOUR | PICF_TRUECOLOUR));
    if (pic->pi_Depth <= 8) {
        if (copy->bmh_Masking == mskHasTransparentColor) pic->pi_Flags |= PICF_TRANSCOLOUR;
        return 0;
    }
    // Depths that split evenly into three components pass, such as 12, 15 and 24, while 9, 10, 11,
    // 16 and 32 fall through to -1.
    if (copy->bmh_Depth >= 12 && copy->bmh_Depth % 3 == 0) {
        pic->pi_Flags |= PICF_TRUECOLOUR;
        return 0;
    }
    return -1;
}
