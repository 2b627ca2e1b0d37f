// Picture geometry and drawing: the device box and cropped source rectangle, the cached screen rendering built
// through the row conversion, drawing on screen and into the printer band, the natural size, the crop's
// rescaling and the contour run-around of opaque pixels.
#include "graphics/picture.h"

#include "objects/dob.h"
#include "objects/docobject.h"

#include "plat/cybergraphics.h"
#include "plat/stubs/qvshell.h"

#include <algorithm>
#include <cstring>

namespace {

// The code places a picture on the device, draws it and works out its outline for text run-around.
// pic_SetupRender comes first: it sets pi_DevBox and pi_Source, on which the rest depends, and
// drops cached results that no longer fit. On screen, pic_DrawRaster blits from a cached rendering
// that pic_GetRendering builds on demand; when printing, it converts each row afresh.
// pic_SetDisplaySize and pic_RescaleCrop keep size and crop in step, while pic_WrapExtents narrows
// a rectangle to the opaque columns. Source bitmaps come from pic_Ensure and are given back
// through pfo_Unlock.
bool printing(const struct PictureInstance *pic) { return pic->pi_Render->rc_Flags & RC_PRINTING; }

UWORD &ownerFlags(struct PictureInstance *pic) { return static_cast<struct DocObject *>(pic->pi_Owner)->do_Flags; }

// The tag list lives on the stack and is valid only during the call; the object writes the value
// through store, which must have the attribute's type.
void getAttr(APTR o, ULONG tag, void *store) {
    const struct TagItem tags[] = {{tag, IPTR(store)}, {TAG_DONE, 0}};
    struct ShellOpGet get = {OM_GET, const_cast<struct TagItem *>(tags)};
    DoShellMethodA(o, &get);
}

LONG getLong(APTR o, ULONG tag) { return LONG(dob_Get(o, tag)); }

void setCrop(APTR o, const struct Rect32 &crop) {
    const struct TagItem tags[] = {{IMGA_CropRect, IPTR(&crop)}, {TAG_DONE, 0}};
    SetShellAttrsA(o, tags);
}

// Clearing the pointer makes the next pic_GetRendering build the bitmap again.
void releaseRendering(struct PictureInstance *pic) {
    obm_Release(pic->pi_Rendering);
    pic->pi_Rendering = nullptr;
}

void freeExtents(struct PictureInstance *pic) {
    // Four bytes a row: the left and right WORD that pic_BuildRowExtents stores.
    if (pic->pi_RowExtents) rc_Free(pic->pi_Render, pic->pi_RowExtents, pic->pi_ExtentCount * 4);
    pic->pi_RowExtents = nullptr;
    pic->pi_ExtentCount = 0;
}

// Whether the rendering needs a mask: some pixel can be transparent.
bool wantsMask(const struct PictureInstance *pic, const struct OffscreenBitmap *src) {
    if (!(pic->pi_Flags & PICF_TRANSPARENT)) return false;
    return obm_HasMask(src) || true;   // a transparent colour (masking 2, else value 0) too
}

// Rows of a rendering: device rows mapped to the source, written through the row conversion.
bool fillRows(struct PictureInstance *pic, const struct OffscreenBitmap *src, struct OffscreenBitmap *dst,
              LONG width, LONG rows, bool enlarge) {
    struct RenderContext *rc = pic->pi_Render;
    const UBYTE target = pic_RowTarget(rc);
    // One block holds three arrays: four bytes a pixel for values, one for opaque and two for
    // pens. The spare 64 bytes cover the gap before pens.
    const ULONG bytes = ULONG(width) * 7 + 64;
    auto *mem = static_cast<UBYTE *>(rc_Alloc(rc, bytes, 0));
    if (!mem) return false;
    auto *values = reinterpret_cast<ULONG *>(mem);
    UBYTE *opaque = mem + ULONG(width) * 4;
    // Subtracting the odd bit keeps pens on an even address. At width 101, opaque ends at 505,
    // pens start at 536 and end at 738, within the block of 771.
    auto *pens = reinterpret_cast<UWORD *>(mem + ULONG(width) * 5 + 32 - ((ULONG(width) * 5) & 1));
    struct BitMap *bm = obm_BitMapOf(dst);
    struct RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = bm;
    const bool planar = (GetBitMapAttr(bm, BMA_FLAGS) & BMF_STANDARD) && target != PICROW_RGB;
    bool ok = true;
    for (LONG r = 0; r < rows && ok; ++r) {
        // When enlarging, the bitmap has one row for each source row, so r is used directly;
        // otherwise the device row is mapped to its source row.
        const LONG s = enlarge ? r : pic_DeviceRowToSource(pic, pic->pi_DevBox.y + r);
        if (!pic_DeviceRow(pic, src, s, 0, width, target, values, opaque)) {
            ok = false;
            break;
        }
        if (planar) {
            for (LONG i = 0; i < width; ++i) pens[i] = UWORD(values[i]);
            bs_PutRowPens(dst, r, width, pens);
        } else {
            auto *argb = reinterpret_cast<UBYTE *>(values);
            for (LONG i = 0; i < width; ++i) {
                // argb lies over the same memory as values, so the long must be read before its
                // four bytes are overwritten. 0x123456 becomes FF 12 34 56.
                const ULONG v = values[i];
                argb[i * 4] = 0xFF;
                argb[i * 4 + 1] = UBYTE(v >> 16);
                argb[i * 4 + 2] = UBYTE(v >> 8);
                argb[i * 4 + 3] = UBYTE(v);
            }
            WritePixelArray(argb, 0, 0, width * 4, &rp, 0, r, width, 1, RECTFMT_ARGB);
        }
        if (obm_HasMask(dst)) {
            UBYTE *m = dst->obm_Mask.Planes[0] + ULONG(r) * dst->obm_Mask.BytesPerRow;
            // The row is cleared first because only opaque pixels set a bit below. Pixel 10 sets
            // 0x20 in byte 1.
            std::memset(m, 0, dst->obm_Mask.BytesPerRow);
            for (LONG i = 0; i < width; ++i)
                if (opaque[i]) m[i >> 3] = UBYTE(m[i >> 3] | (0x80 >> (i & 7)));
        }
    }
    rc_Free(rc, mem, bytes);
    return ok;
}

// The mask plane of a bitmap for a masked blit, or NULL.
const UBYTE *maskOf(const struct OffscreenBitmap *obm) { return obm_HasMask(obm) ? obm->obm_Mask.Planes[0] : nullptr; }

void blit(const struct OffscreenBitmap *from, LONG sx, LONG sy, struct RastPort *rp, LONG dx, LONG dy, LONG w, LONG h) {
    // With a mask, transparent pixels leave the destination as it was; without one the whole
    // rectangle is copied.
    if (const UBYTE *m = maskOf(from)) BltMaskBitMapRastPort(obm_BitMapOf(from), sx, sy, rp, dx, dy, w, h, 0xE0, m);
    else BltBitMapRastPort(obm_BitMapOf(from), sx, sy, rp, dx, dy, w, h, 0xC0);
}

// Printing: each clip row made from its source row and columns in a one-row strip of the band's depth.
void drawPrinted(struct PictureInstance *pic, struct RastPort *rp, const struct Rect32 &clip, LONG dx, LONG dy) {
    struct RenderContext *rc = pic->pi_Render;
    const IPTR got = pic_Ensure(pic);
    // A result of 0 needs no unlock; 1 brings no bitmap but must still be unlocked. Anything
    // greater is the bitmap's address.
    if (got <= 1) {
        if (got == 1 && pic->pi_Ops.pfo_Unlock) pic->pi_Ops.pfo_Unlock(pic);
        return;
    }
    auto *src = reinterpret_cast<struct OffscreenBitmap *>(got);
    const LONG depth = rp->BitMap ? LONG(GetBitMapAttr(rp->BitMap, BMA_DEPTH)) : 12;
    struct OffscreenBitmap *strip = obm_Obtain(rc, std::clamp<LONG>(depth, 1, 32), clip.w, 1, OBM_ANYMEM | OBM_MASK);
    const ULONG bytes = ULONG(clip.w) * 7 + 64;
    // Without a strip mem stays null too, so the loop is skipped while the unlock at the end still
    // happens.
    auto *mem = strip ? static_cast<UBYTE *>(rc_Alloc(rc, bytes, 0)) : nullptr;
    if (mem) {
        auto *values = reinterpret_cast<ULONG *>(mem);
        UBYTE *opaque = mem + ULONG(clip.w) * 4;
        auto *pens = reinterpret_cast<UWORD *>(mem + ULONG(clip.w) * 5 + 32 - ((ULONG(clip.w) * 5) & 1));
        for (LONG j = 0; j < clip.h; ++j) {
            const LONG s = pic_DeviceRowToSource(pic, clip.y + j);
            // The row is found from the device position, while the column counts from the left
            // edge of the device box.
            if (!pic_DeviceRow(pic, src, s, clip.x - pic->pi_DevBox.x, clip.w, PICROW_RGB12, values, opaque)) break;
            for (LONG i = 0; i < clip.w; ++i) pens[i] = UWORD(values[i]);
            bs_PutRowPens(strip, 0, clip.w, pens);
            UBYTE *m = strip->obm_Mask.Planes[0];
            std::memset(m, 0, strip->obm_Mask.BytesPerRow);
            for (LONG i = 0; i < clip.w; ++i)
                if (opaque[i]) m[i >> 3] = UBYTE(m[i >> 3] | (0x80 >> (i & 7)));
            BltMaskBitMapRastPort(obm_BitMapOf(strip), 0, 0, rp, dx, dy + j, clip.w, 1, 0xE0, m);
        }
        // The blitter may still be reading the strip, so it must finish before the strip is
        // released.
        WaitBlit();
        rc_Free(rc, mem, bytes);
    }
    obm_Release(strip);
    if (pic->pi_Ops.pfo_Unlock) pic->pi_Ops.pfo_Unlock(pic);
}

} // namespace

void pic_SetupRender(struct PictureInstance *pic, struct RenderContext *rc) {
    if (!pic || !rc) return;
    APTR o = pic->pi_Owner;
    struct Rect32 box {};
    getAttr(o, DOBA_Rect, &box);
    const LONG W = getLong(o, IMGA_PictureWidth), H = getLong(o, IMGA_PictureHeight);
    struct Rect32 crop {};
    getAttr(o, IMGA_CropRect, &crop);
    rc_DocToDevice(rc, &box);
    // Only a new size makes the rendering useless. A mere move keeps it, as its rows and columns
    // count from the box's corner.
    if (box.w != pic->pi_DevBox.w || box.h != pic->pi_DevBox.h) releaseRendering(pic);
    pic->pi_DevBox = box;
    if (!pic->pi_Header) return;
    // 64-bit values, so that the products of crop and pixel size below do not overflow.
    const QUAD pw = pic->pi_PixelWidth, ph = pic->pi_PixelHeight;
    struct Rect32 src = {0, 0, LONG(pw), LONG(ph)};
    // a crop or size of 0 or less is the whole picture
    if (W > 0 && H > 0 && crop.w > 0 && crop.h > 0) {
        // The left and top edges round down and the right and bottom ones up, so a pixel that is
        // partly in the crop is kept. With 100 pixels over a width of 3600, a crop from 50 to 150
        // gives columns 1 to 5, the last one excluded.
        const LONG left = crop.x > 0 ? LONG(crop.x * pw / W) : 0;
        const LONG top = crop.y > 0 ? LONG(crop.y * ph / H) : 0;
        const QUAD cr = QUAD(crop.x) + crop.w, cb = QUAD(crop.y) + crop.h;
        const LONG right = cr < W ? LONG((pw * cr + W - 1) / W) : LONG(pw);
        const LONG bottom = cb < H ? LONG((ph * cb + H - 1) / H) : LONG(ph);
        // The clamps keep the source rectangle inside the picture and at least one pixel in size,
        // even for a crop lying wholly outside it.
        src.x = std::clamp<LONG>(left, 0, LONG(pw) - 1);
        src.y = std::clamp<LONG>(top, 0, LONG(ph) - 1);
        src.w = std::clamp<LONG>(right - src.x, 1, LONG(pw) - src.x);
        src.h = std::clamp<LONG>(bottom - src.y, 1, LONG(ph) - src.y);
    }
    if (std::memcmp(&src, &pic->pi_Source, sizeof src) != 0) {
        if (!printing(pic)) freeExtents(pic);
        releaseRendering(pic);
        pic->pi_Source = src;
    }
}

// A bitmap returned here is locked, and the caller ends its use with obm_Unlock. NULL means there
// is nothing to draw.
struct OffscreenBitmap *pic_GetRendering(struct PictureInstance *pic) {
    struct RenderContext *rc = pic->pi_Render;
    auto obtainPens = [&] {
        if (!printing(pic) && !(ownerFlags(pic) & DOBF_PICPENS)) {
            struct ShellMsg m = {DOBM_OBTAINPENS};
            DoShellMethodA(pic->pi_Owner, &m);
        }
    };
    // Comes before the look at pi_Rendering, because new pens can drop the cached bitmap, as in
    // pic_AllocPens.
    obtainPens();
    if (struct OffscreenBitmap *r = pic->pi_Rendering) {
        if (r->obm_Flags & OBMF_NODRAW) return nullptr;
        if (obm_Lock(r)) return r;
        // The bitmap could not be locked, so it is dropped and built again below.
        releaseRendering(pic);
    }
    const LONG dw = pic->pi_DevBox.w, dh = pic->pi_DevBox.h;
    if (dw <= 0 || dh <= 0 || pic->pi_Source.h <= 0) return nullptr;
    // Refuses to enlarge more than four times in height: 10 source rows may fill 40 device rows
    // but not 41.
    if (QUAD(pic->pi_Source.h) * 4 < dh) return nullptr;
    const IPTR got = pic_Ensure(pic);
    if (!got) return nullptr;
    if (got == 1) {
        if (pic->pi_Ops.pfo_Unlock) pic->pi_Ops.pfo_Unlock(pic);
        return nullptr;
    }
    obtainPens();
    auto *src = reinterpret_cast<struct OffscreenBitmap *>(got);
    const bool enlarge = pic->pi_Source.h < dh;
    // An enlarged picture is stretched only in width here: 10 source rows in a box of 40 make a
    // bitmap of 10 rows, which pic_DrawRaster repeats.
    const LONG rows = enlarge ? pic->pi_Source.h : dh;
    struct OffscreenBitmap *r = obm_Obtain(rc, 0, dw, rows, OBM_SCREEN | OBM_ANYMEM | (wantsMask(pic, src) ? OBM_MASK : 0));
    if (r) {
        rc_SetBusy(rc, TRUE);
        if (!fillRows(pic, src, r, dw, rows, enlarge)) {
            obm_Release(r);
            r = nullptr;
        }
    }
    // Only now, since fillRows reads from the source bitmap.
    if (pic->pi_Ops.pfo_Unlock) pic->pi_Ops.pfo_Unlock(pic);
    // After a failure this stores NULL, so the next call tries again.
    pic->pi_Rendering = r;
    return r;
}

BOOL pic_DrawRaster(struct PictureInstance *pic, struct RastPort *rp, const struct Rect32 *area,
                    const struct GeoPoint *dest) {
    struct Rect32 clip;
    if (!geo_IntersectRect(area, &pic->pi_DevBox, &clip) || clip.w <= 0 || clip.h <= 0) return FALSE;
    // dest is where the area's top left corner goes. If the clip starts 20 to the right of the
    // area, drawing starts 20 to the right of dest.
    const LONG dx = dest->x + clip.x - area->x, dy = dest->y + clip.y - area->y;
    if (printing(pic)) {
        drawPrinted(pic, rp, clip, dx, dy);
        return FALSE;
    }
    struct OffscreenBitmap *r = pic_GetRendering(pic);
    if (!r) return FALSE;
    const LONG rows = LONG(obm_BitMapOf(r)->Rows);
    // Fewer rows than the box means an enlarged rendering, so each device row is blitted from its
    // source row, and one source row may serve several.
    if (rows < pic->pi_DevBox.h) {
        for (LONG j = 0; j < clip.h; ++j) {
            const LONG s = pic_DeviceRowToSource(pic, clip.y + j);
            if (s >= rows) continue;
            blit(r, clip.x - pic->pi_DevBox.x, s, rp, dx, dy + j, clip.w, 1);
        }
    } else {
        blit(r, clip.x - pic->pi_DevBox.x, clip.y - pic->pi_DevBox.y, rp, dx, dy, clip.w, clip.h);
    }
    // The bitmap must stay locked until the blitter has finished reading it.
    WaitBlit();
    obm_Unlock(r);
    return FALSE;
}

void pic_SetDisplaySize(struct PictureInstance *pic) {
    APTR o = pic->pi_Owner;
    // Read before the new size is set, because pic_RescaleCrop needs the old one for its ratio.
    const LONG oldW = getLong(o, IMGA_PictureWidth), oldH = getLong(o, IMGA_PictureHeight);
    if (pic->pi_Kind == PIC_EPS && oldW == pic->pi_BBox.w && oldH == pic->pi_BBox.h) return;
    const QUAD w0 = QUAD(pic->pi_PixelWidth) * 36, h0 = QUAD(pic->pi_PixelHeight) * 36;
    const struct BitMapHeader *hd = pic->pi_Header;
    const QUAD xa = hd ? hd->bmh_XAspect : 0, ya = hd ? hd->bmh_YAspect : 0;
    QUAD w = w0, h = h0;
    if (pic->pi_FromIlbm && hd) {
        // The mode bits and the page size together decide the pixel shape, so that the usual modes
        // come out equally large. Pages of 640 by 400 hires laced, 640 by 200 hires and 320 by 400
        // laced all give 23040 by 17018 when the picture fills them.
        const bool hires = pic->pi_ModeID & PIC_MODE_HIRES, lace = pic->pi_ModeID & PIC_MODE_LACE;
        const LONG pw = hd->bmh_PageWidth, ph = hd->bmh_PageHeight;
        if (!(!hires && pw <= 500) && !(!lace && ph <= 300)) {
            h = h0 * 13 / 11;
        } else if (hires && ph <= 300) {
            h = h0 * 26 / 11;
        } else {
            w = 2 * w0;
            if (!lace && ph <= 300) {
                h = 2 * h0;
                // Only low resolution without lace uses the header's aspect: 320 by 200 at 10 to
                // 11 gives 23040 by 15840.
                if (xa && ya) h = h * ya / xa;
            } else {
                h = 2 * h0 * 13 / 22;
            }
        }
    } else if (xa && ya) {
        // every other picture keeps its own pixel shape
        h = h0 * ya / xa;
    }
    const struct TagItem tags[] = {{IMGA_PictureWidth, IPTR(LONG(w))}, {IMGA_PictureHeight, IPTR(LONG(h))},
                                   {TAG_DONE, 0}};
    SetShellAttrsA(o, tags);
    // Must follow the setting of the attributes, since the new size is read back from the object.
    pic_RescaleCrop(pic, oldW, oldH);
}

void pic_RescaleCrop(struct PictureInstance *pic, LONG oldW, LONG oldH) {
    APTR o = pic->pi_Owner;
    const LONG W = getLong(o, IMGA_PictureWidth), H = getLong(o, IMGA_PictureHeight);
    struct Rect32 crop {};
    getAttr(o, IMGA_CropRect, &crop);
    // Without an old size there is no ratio, so the crop becomes the whole picture.
    if (oldW <= 0 || oldH <= 0) {
        crop = {0, 0, W, H};
    } else {
        // Negative values are raised to 0 first, as the scaling works on unsigned numbers.
        crop.x = LONG(geo_MulDivScaled(ULONG(std::max<LONG>(crop.x, 0)), ULONG(W), ULONG(oldW)));
        crop.w = LONG(geo_MulDivScaled(ULONG(std::max<LONG>(crop.w, 0)), ULONG(W), ULONG(oldW)));
        crop.y = LONG(geo_MulDivScaled(ULONG(std::max<LONG>(crop.y, 0)), ULONG(H), ULONG(oldH)));
        crop.h = LONG(geo_MulDivScaled(ULONG(std::max<LONG>(crop.h, 0)), ULONG(H), ULONG(oldH)));
        // A crop reaching past the new size is not trimmed; that axis goes back to the full
        // extent. With W at 1000, x 900 and width 200 become 0 and 1000.
        if (QUAD(crop.x) + crop.w > W) crop.x = 0, crop.w = W;
        if (QUAD(crop.y) + crop.h > H) crop.y = 0, crop.h = H;
    }
    setCrop(o, crop);
}

BOOL pic_BuildRowExtents(struct PictureInstance *pic) {
    // Built once and kept until freeExtents drops it.
    if (pic->pi_RowExtents) return TRUE;
    const IPTR got = pic_Ensure(pic);
    if (got <= 1) {
        if (got == 1 && pic->pi_Ops.pfo_Unlock) pic->pi_Ops.pfo_Unlock(pic);
        return FALSE;
    }
    auto *src = reinterpret_cast<struct OffscreenBitmap *>(got);
    const LONG n = pic->pi_Source.h, w = pic->pi_Source.w;
    auto *ext = n > 0 ? static_cast<WORD *>(rc_Alloc(pic->pi_Render, ULONG(n) * 4, 0)) : nullptr;
    if (ext) {
        const bool mask = obm_HasMask(src);
        const struct BitMap &m = src->obm_Mask;
        for (LONG r = 0; r < n; ++r) {
            // The pair stays -1, -1 for a row with no opaque pixel. Set bits in columns 3 to 9
            // give 3 and 9, counted from the left of the source rectangle.
            WORD left = -1, right = -1;
            if (!mask) {
                left = 0;
                right = WORD(w);
            } else {
                // The mask covers the whole picture, so the crop's offset is added to both row and
                // column.
                const LONG row = pic->pi_Source.y + r;
                const UBYTE *plane = m.Planes[0] + ULONG(row) * m.BytesPerRow;
                for (LONG x = 0; x < w; ++x) {
                    const LONG c = pic->pi_Source.x + x;
                    if (plane[c >> 3] & (0x80 >> (c & 7))) {
                        if (left < 0) left = WORD(x);
                        right = WORD(x);
                    }
                }
            }
            ext[2 * r] = left;
            ext[2 * r + 1] = right;
        }
        pic->pi_RowExtents = ext;
        pic->pi_ExtentCount = ULONG(n);
    }
    if (pic->pi_Ops.pfo_Unlock) pic->pi_Ops.pfo_Unlock(pic);
    return ext != nullptr;
}

// Joins the extents of several rows: (3, 9), (-1, -1) and (1, 5) give 1 and 9. Rows outside the
// table are ignored, and if none has an opaque pixel the result is FALSE and the outputs stay
// untouched.
BOOL pic_RowsExtent(const struct PictureInstance *pic, LONG first, LONG count, LONG *left, LONG *right) {
    if (!pic->pi_RowExtents) return FALSE;
    LONG l = -1, r = -1;
    for (LONG i = std::max<LONG>(first, 0); i < first + count && i < LONG(pic->pi_ExtentCount); ++i) {
        const LONG a = pic->pi_RowExtents[2 * i], b = pic->pi_RowExtents[2 * i + 1];
        if (a >= 0 && (l < 0 || a < l)) l = a;
        if (b >= 0 && b > r) r = b;
    }
    if (l < 0 && r < 0) return FALSE;
    *left = l;
    *right = r;
    return TRUE;
}

// On TRUE, x and w of the rectangle are replaced while y and h stay; on FALSE it is unchanged.
BOOL pic_WrapExtents(struct PictureInstance *pic, struct Rect32 *rect) {
    if (ownerFlags(pic) & DOBF_NOPICTURE) return FALSE;
    if (!pic_BuildRowExtents(pic)) return FALSE;
    struct RenderContext *rc = pic->pi_Render;
    // Turns document units into device rows: at a resolution of 100, a y of 360 becomes row 50.
    const LONG y0 = geo_MulDivRound(rect->y, rc->rc_YRes, 720);
    const LONG y1 = geo_MulDivRound(rect->y + rect->h, rc->rc_YRes, 720);
    // A rectangle wholly above or below the picture has no rows to look up.
    if (!(y1 >= pic->pi_DevBox.y && y0 < pic->pi_DevBox.y + pic->pi_DevBox.h)) return FALSE;
    const LONG r0 = pic_DeviceRowToSource(pic, y0), r1 = pic_DeviceRowToSource(pic, y1);
    LONG l, r;
    if (!pic_RowsExtent(pic, r0, r1 - r0 + 1, &l, &r)) return FALSE;
    const LONG X = getLong(pic->pi_Owner, DOBA_Left), Wd = getLong(pic->pi_Owner, DOBA_Width);
    // At least 1, as it is the divisor below.
    const LONG sw = std::max<LONG>(pic->pi_Source.w, 1);
    LONG left = rect->x, right = rect->x + rect->w;
    // Scales a source column to the object's width: column 25 of 100 at a width of 7200 lies 1800
    // from the object's left edge.
    if (l >= 0) left = LONG(QUAD(Wd) * l / sw) + X;
    if (r >= 0) right = LONG(QUAD(Wd) * r / sw) + X;
    rect->x = left;
    rect->w = right - left;
    return TRUE;
}
