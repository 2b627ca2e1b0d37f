// cybergraphics: RGB access to raster ports, pixel arrays and direct access to chunky bitmaps.
#include "plat/cybergraphics.h"

#include "boot/bootparts.h"
#include "graphics/gfx_internal.h"
#include "libraries/builtin.h"

#include <algorithm>
#include <mutex>
#include <new>

using namespace rt::gfx;

namespace {

// Reads and writes 24-bit RGB on raster ports whatever the bitmap behind them holds, and opens
// chunky bitmaps to direct access. Each raster port call takes a LayerLock, resolves the target
// bitmap to a Surface, then converts colours pixel by pixel. On an Xrgb surface the stored value
// is the colour itself; on other kinds it is a pen, looked up or matched through the port's colour
// map. Writers go through prepare() and respect the clip, while readers check only the surface
// bounds. A bitmap lock must be paired with its unlock, which reports the change made behind the
// library's back.
char g_name[] = "cybergraphics.library";
char g_id[] = "cybergraphics.library 45.0\r\n";
Library g_base;   // hidden: the program defines its own CyberGfxBase

bool cgxInit(int, char **) {
    g_base = {};
    g_base.lib_Node.ln_Type = NT_LIBRARY;
    g_base.lib_Node.ln_Name = g_name;
    g_base.lib_Version = 45;
    g_base.lib_IdString = g_id;
    rt_RegisterBuiltinLibrary(&g_base);
    return true;
}

void cgxShutdown() { g_base = {}; }

// False means there is nothing to draw on: no port, no usable surface, or an empty clip. s and c
// may be used only after true.
bool prepare(RastPort *rp, Surface &s, Clip &c) {
    if (!rp || !surfaceOf(targetOf(rp), s)) return false;
    c = clipFor(rp, s);
    return !c.empty();
}

uint32_t toRgb(const RastPort *rp, const Surface &s, uint32_t v) {
    return s.kind == Kind::Xrgb ? v : penColor(colorMapFor(rp, s), v);
}

// Inverse of toRgb, but lossy on pen surfaces: the nearest pen is stored, so reading back gives
// that pen's colour and not the one asked for. The top byte of rgb is dropped.
uint32_t fromRgb(const RastPort *rp, const Surface &s, uint32_t rgb) {
    return s.kind == Kind::Xrgb ? (rgb & 0xFFFFFF) : bestPen(colorMapFor(rp, s), rgb & 0xFFFFFF, s.valueMask());
}

// Zero doubles as the refusal of an unknown format; both array calls return before touching memory
// when they get it.
size_t bytesPerPixel(ULONG fmt) {
    switch (fmt) {
    case RECTFMT_RGB: return 3;
    case RECTFMT_RGBA:
    case RECTFMT_ARGB: return 4;
    case RECTFMT_LUT8:
    case RECTFMT_GREY8: return 1;
    default: return 0;
    }
}

struct LockHandle {
    BitMap *bm;
};

} // namespace

RT_BOOT_PART(cybergraphics, rt::BOOT_GRAPHICS + 1, cgxInit, cgxShutdown);

extern "C" {

ULONG GetCyberMapAttr(const struct BitMap *bm, ULONG attr) {
    Surface s;
    if (!bm || !readSurfaceOf(bm, s)) return 0;
    const bool chunky = s.kind != Kind::Planar;
    switch (attr) {
    case CYBRMATTR_ISCYBERGFX: return chunky ? TRUE : FALSE;
    case CYBRMATTR_ISLINEARMEM: return chunky ? TRUE : FALSE;
    case CYBRMATTR_WIDTH: return static_cast<ULONG>(s.w);
    case CYBRMATTR_HEIGHT: return static_cast<ULONG>(s.h);
    case CYBRMATTR_DEPTH: return static_cast<ULONG>(s.depth);
    case CYBRMATTR_XMOD: return chunky ? static_cast<ULONG>(s.pitch) : 0;
    // Planar bitmaps have no single pixel size or format, so they answer 0 here and ~0u for the
    // format below.
    case CYBRMATTR_BPPIX: return s.kind == Kind::Xrgb ? 4 : (s.kind == Kind::Lut8 ? 1 : 0);
    case CYBRMATTR_PIXFMT: return s.kind == Kind::Xrgb ? PIXFMT_XRGB8888 : (s.kind == Kind::Lut8 ? PIXFMT_LUT8 : ~0u);
    default: return 0;
    }
}

ULONG ReadRGBPixel(struct RastPort *rp, LONG x, LONG y) {
    LayerLock lk(rp);
    Surface s;
    // A pixel outside the surface reads as 0, which a caller cannot tell from black.
    if (!rp || !readSurfaceOf(targetOf(rp), s) || x < 0 || y < 0 || x >= s.w || y >= s.h) return 0;
    return toRgb(rp, s, s.get(x, y));
}

LONG WriteRGBPixel(struct RastPort *rp, LONG x, LONG y, ULONG rgb) {
    LayerLock lk(rp);
    Surface s;
    Clip c;
    if (!prepare(rp, s, c) || !c.contains(x, y)) return -1;
    // The port's Mask limits pen writes only; an Xrgb pixel is replaced whole.
    s.put(x, y, fromRgb(rp, s, rgb), s.kind == Kind::Xrgb ? ~0u : rp->Mask);
    return 0;
}

// Returns the number of pixels stored. Pixels outside the surface are skipped and their places in
// dst stay untouched, so the rest keep their position: with srcX = -2, surface column 0 lands in
// the third pixel of the row.
ULONG ReadPixelArray(APTR dst, LONG dstX, LONG dstY, LONG dstMod, struct RastPort *rp, LONG srcX, LONG srcY, LONG width,
                     LONG height, ULONG dstFormat) {
    LayerLock lk(rp);
    Surface s;
    const size_t bpp = bytesPerPixel(dstFormat);
    if (!dst || !bpp || width <= 0 || height <= 0 || dstX < 0 || dstY < 0 || !rp || !readSurfaceOf(targetOf(rp), s)) return 0;
    ULONG n = 0;
    for (LONG j = 0; j < height; ++j) {
        // Widened before adding, so that a coordinate near the LONG limit cannot wrap back into
        // the surface.
        const long long sy = static_cast<long long>(srcY) + j;
        if (sy < 0 || sy >= s.h) continue;
        UBYTE *row = static_cast<UBYTE *>(dst) + static_cast<long long>(dstY + j) * dstMod + static_cast<long long>(dstX) * bpp;
        for (LONG i = 0; i < width; ++i) {
            const long long sx = static_cast<long long>(srcX) + i;
            if (sx < 0 || sx >= s.w) continue;
            const uint32_t v = s.get(int(sx), int(sy));
            const uint32_t c = toRgb(rp, s, v);
            UBYTE *p = row + i * bpp;
            const UBYTE r = UBYTE(c >> 16), g = UBYTE(c >> 8), b = UBYTE(c);
            switch (dstFormat) {
            case RECTFMT_RGB: p[0] = r; p[1] = g; p[2] = b; break;
            case RECTFMT_RGBA: p[0] = r; p[1] = g; p[2] = b; p[3] = 0xFF; break;
            case RECTFMT_ARGB: p[0] = 0xFF; p[1] = r; p[2] = g; p[3] = b; break;
            // Pen surfaces hand out the raw pen; only Xrgb pixels need a colour match.
            case RECTFMT_LUT8: p[0] = UBYTE(s.kind == Kind::Xrgb ? bestPen(colorMapFor(rp, s), c, 255) : v); break;
            // The weights add up to 256, so the shift keeps white at 255; pure red gives 255 * 77
            // >> 8 = 76.
            case RECTFMT_GREY8: p[0] = UBYTE((r * 77 + g * 151 + b * 28) >> 8); break;
            }
            ++n;
        }
    }
    return n;
}

ULONG WritePixelArray(const void *src, LONG srcX, LONG srcY, LONG srcMod, struct RastPort *rp, LONG dstX, LONG dstY,
                      LONG width, LONG height, ULONG srcFormat) {
    LayerLock lk(rp);
    Surface s;
    Clip c;
    const size_t bpp = bytesPerPixel(srcFormat);
    if (!src || !bpp || width <= 0 || height <= 0 || srcX < 0 || srcY < 0 || !prepare(rp, s, c)) return 0;
    const ColorMap *cm = colorMapFor(rp, s);
    ULONG n = 0;
    for (LONG j = 0; j < height; ++j) {
        const long long y = static_cast<long long>(dstY) + j;
        if (y < c.bounds.y0 || y > c.bounds.y1) continue;
        const UBYTE *row = static_cast<const UBYTE *>(src) + static_cast<long long>(srcY + j) * srcMod +
                           static_cast<long long>(srcX) * bpp;
        for (LONG i = 0; i < width; ++i) {
            const long long x = static_cast<long long>(dstX) + i;
            // The bounds are inclusive and are tested before x is narrowed to int; contains() then
            // settles whether the pixel itself is in the clip.
            if (x < c.bounds.x0 || x > c.bounds.x1 || !c.contains(int(x), int(y))) continue;
            const UBYTE *p = row + i * bpp;
            uint32_t v;
            switch (srcFormat) {
            case RECTFMT_RGB:
            case RECTFMT_RGBA: v = fromRgb(rp, s, uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]); break;
            case RECTFMT_ARGB: v = fromRgb(rp, s, uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]); break;
            case RECTFMT_GREY8: v = fromRgb(rp, s, uint32_t(p[0]) * 0x010101u); break;
            // Only LUT8 gets here, as bytesPerPixel has refused unknown formats. Its bytes are
            // pens already: stored as they are on pen surfaces, turned into colours on Xrgb.
            default: v = s.kind == Kind::Xrgb ? penColor(cm, p[0]) : p[0]; break;
            }
            s.put(int(x), int(y), v, s.kind == Kind::Xrgb ? ~0u : rp->Mask);
            ++n;
        }
    }
    return n;
}

ULONG FillPixelArray(struct RastPort *rp, LONG x, LONG y, LONG width, LONG height, ULONG rgb) {
    LayerLock lk(rp);
    Surface s;
    Clip c;
    if (width <= 0 || height <= 0 || !prepare(rp, s, c)) return 0;
    Ink ink = inkFor(rp, s);
    // A plain fill whatever drawing mode and pen the port has set; the rest of the ink stays as
    // inkFor made it.
    ink.mode = JAM1;
    ink.fg = fromRgb(rp, s, rgb);
    fillRect(s, ink, c, x, y, static_cast<long long>(x) + width - 1, static_cast<long long>(y) + height - 1);
    // The area asked for, not the part that survived the clip.
    return static_cast<ULONG>(width) * static_cast<ULONG>(height);
}

// Each tag's data is the address of a full IPTR to fill; a narrower variable would be overrun.
// Planar bitmaps are refused before any tag is read, leaving the outputs as they were.
APTR LockBitMapTagList(struct BitMap *bm, const struct TagItem *tags) {
    Surface s;
    if (!bm || !surfaceOf(bm, s) || s.kind == Kind::Planar) return nullptr;
    for (const TagItem *t = tags; t && t->ti_Tag != TAG_DONE; ++t) {
        if (t->ti_Tag == TAG_MORE) {
            t = reinterpret_cast<const TagItem *>(t->ti_Data);
            if (!t) break;
            // Steps back one entry because the loop's ++t follows, so the chained list starts at
            // its first tag.
            --t;
            continue;
        }
        IPTR *out = reinterpret_cast<IPTR *>(t->ti_Data);
        if (!out) continue;
        switch (t->ti_Tag) {
        case LBMI_WIDTH: *out = static_cast<IPTR>(s.w); break;
        case LBMI_HEIGHT: *out = static_cast<IPTR>(s.h); break;
        case LBMI_DEPTH: *out = static_cast<IPTR>(s.depth); break;
        case LBMI_PIXFMT: *out = s.kind == Kind::Xrgb ? PIXFMT_XRGB8888 : PIXFMT_LUT8; break;
        case LBMI_BYTESPERPIX: *out = s.kind == Kind::Xrgb ? 4 : 1; break;
        case LBMI_BYTESPERROW: *out = s.pitch; break;
        case LBMI_BASEADDRESS: *out = reinterpret_cast<IPTR>(s.pix); break;
        default: break;
        }
    }
    return new (std::nothrow) LockHandle{bm};
}

void UnLockBitMap(APTR handle) {
    noteChange();   // the pixels were open to the caller
    delete static_cast<LockHandle *>(handle);
}

} // extern "C"
