// ftengine.library: the outline font engine over FreeType. One FT_Library per OpenEngine handle; the font
// file comes from the .otag list (OT_Spec1 = host path), the size and transform from SetInfoA, and each
// ObtainInfoA renders the current glyph code once into an 8-bit coverage map, from which the 1-bit map
// is taken (bit set where coverage >= 128).
#include "plat/fontengine.h"
#include "plat/library.h"
#include "ftengine_slots.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_set>

namespace {

// Turns outline glyphs into caller-visible coverage and bit maps, driven by tag lists. FtSetInfoA
// stores font, size, resolution and transform in the Engine; FtObtainInfoA hands that state to
// Render, whose one Rendered result NewBlock converts into one or two MapBlocks. The Engine's maps
// set owns handed-out blocks until FtReleaseInfoA or FtCloseEngine frees them. A font and a
// nonzero point height must be set before a glyph can be obtained. The set, obtain and release
// calls hold the engine's lock, and the helpers they call rely on that.
struct MapBlock;

// State of one handle. FtCloseEngine deletes it without taking the lock, so no other call may
// still be using the handle by then.
struct Engine {
    GlyphEngine pub{};          // what the caller holds; first, so the handle converts back
    std::mutex lock;
    FT_Library ft = nullptr;
    FT_Face face = nullptr;
    std::string facePath;
    std::string otagPath;
    ULONG pointHeight = 0;      // 16.16
    ULONG xdpi = 72, ydpi = 72;
    LONG setFactor = 0x10000;
    // Embolden amounts are 16.16 fractions of the em: 2048 is 1/32 em.
    LONG emboldenX = 0, emboldenY = 0;
    LONG shearSin = 0, shearCos = 0x10000;
    LONG rotateSin = 0, rotateCos = 0x10000;
    ULONG code = 0, code2 = 0;
    // Release looks a pointer up here before dereferencing it, so a foreign or stale pointer is
    // compared but not read.
    std::unordered_set<MapBlock *> maps;   // obtained and not yet released
    // the size the face was last set to: setting the same size again would only run the font's size program
    // (its hinting set-up) once more
    FT_F26Dot6 sizeW = 0, sizeH = 0;
    // The same em at another resolution is another pixel size, so these are compared along with
    // sizeW and sizeH.
    ULONG sizeX = 0, sizeY = 0;
};

// One allocation behind a GlyphMap the caller holds; glm_BitMap points at bits. The partner link
// must be cleared when one of a pair is freed alone.
struct MapBlock {
    GlyphMap map{};             // first: the caller's pointer is the block's
    Engine *owner = nullptr;
    MapBlock *partner = nullptr;   // the other map of the same ObtainInfoA
    UBYTE *bits = nullptr;
};

constexpr LONG kMaxEmPixels = 2048;   // larger requests are refused rather than allocated

// ISO-8859-1 to Unicode, 0x80-0x9F as Windows-1252 (0 = no character).
ULONG ToUnicode(ULONG code) {
    static const UWORD k1252[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    if (code > 0xFF) return 0;
    // 0x80 gives 0x20AC and 0x81 gives 0; 0xA0 to 0xFF pass through unchanged, since ISO-8859-1
    // matches the first 256 Unicode values.
    if (code >= 0x80 && code <= 0x9F) return k1252[code - 0x80];
    return code;
}

// Frees memory only: the caller takes the block out of the maps set and deals with the partner.
void FreeBlock(MapBlock *b) {
    if (!b) return;
    delete[] b->bits;
    delete b;
}

// Releases a map and the partner obtained with it (releasing the 1-bit map hands back both).
void ReleaseMap(Engine *e, GlyphMap *m) {
    auto *b = reinterpret_cast<MapBlock *>(m);
    if (!m || !e->maps.count(b)) return;   // not ours, or released already
    // Read before FreeBlock, because the link lives in the block being deleted.
    MapBlock *p = b->partner;
    e->maps.erase(b);
    FreeBlock(b);
    if (p && e->maps.count(p)) {
        e->maps.erase(p);
        FreeBlock(p);
    }
}

// Releases one map and leaves its partner valid. Clearing the partner's link keeps a later
// ReleaseMap on the survivor from following a freed pointer.
void ReleaseSingle(Engine *e, GlyphMap *m) {
    auto *b = reinterpret_cast<MapBlock *>(m);
    if (!m || !e->maps.count(b)) return;
    if (b->partner) b->partner->partner = nullptr;
    e->maps.erase(b);
    FreeBlock(b);
}

void CloseFace(Engine *e) {
    if (e->face) FT_Done_Face(e->face);
    e->face = nullptr;
    e->facePath.clear();
}

// The previous face is closed before the new file is examined, so a failed open leaves the engine
// with no font and Render answers OTERR_NoFace.
ULONG OpenFace(Engine *e, const char *path) {
    if (!path || !*path) return OTERR_BadData;
    // Only the path is compared: naming the same path again keeps the loaded face and its size,
    // even if the file has changed on disk.
    if (e->face && e->facePath == path) return OTERR_Success;
    CloseFace(e);
    // a tag file may name any host path: only plain files are opened (a FIFO would block, a device never end)
    struct stat st;
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return OTERR_NoFace;
    FT_Face face = nullptr;
    if (FT_New_Face(e->ft, path, 0, &face) != 0) return OTERR_NoFace;
    // units_per_EM is the divisor for the advance and the font metrics, so a zero is refused here
    // once and needs no check there.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        return OTERR_NoFace;
    }
    // Unicode first; symbol fonts and Type 1 fonts without a Unicode table keep their own.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 && face->num_charmaps > 0)
        FT_Set_Charmap(face, face->charmaps[0]);
    e->face = face;
    // A new face has no size yet. Render refuses an em of 0, so zero can't match a request and the
    // size gets set before the first glyph.
    e->sizeW = e->sizeH = 0;
    e->facePath = path;
    return OTERR_Success;
}

// The font file named by the .otag list: OT_Spec1 (indirect, a host path).
ULONG TakeOTagList(Engine *e, const TagItem *list) {
    if (!list) return OTERR_BadData;
    // The first indirect OT_Spec1 decides; the same tag without the indirect bit is passed over.
    for (const TagItem *t = list; t->ti_Tag != TAG_DONE; ++t)
        if ((t->ti_Tag & ~ULONG(OT_Indirect)) == (OT_Spec1 & ~ULONG(OT_Indirect)) && (t->ti_Tag & OT_Indirect))
            return OpenFace(e, reinterpret_cast<const char *>(t->ti_Data));
    return OTERR_BadData;
}

// The em in 26.6 points for FreeType: OT_PointHeight is 1.25 x the em.
FT_F26Dot6 EmPoints26(ULONG pointHeight) { return static_cast<FT_F26Dot6>((UQUAD(pointHeight) + 640) / 1280); }

// 16.16 product, widened before multiplying and truncated toward zero: 0x8000 times 0x8000 gives
// 0x4000, a half of a half.
FT_Fixed Mul16(LONG a, LONG b) { return static_cast<FT_Fixed>((QUAD(a) * b) / 65536); }

// What Render passes to NewBlock. It holds its own copy of the pixels, so both maps can be built
// from one render without touching FreeType's glyph slot again.
struct Rendered {
    int width = 0, rows = 0, left = 0, top = 0;
    std::string cov;            // width * rows coverage bytes
    LONG advance = 0;           // 16.16 fraction of the em, x 88/100
    double advPixels = 0;
};

// Runs in a fixed order: find the glyph, set the size, load the outline, embolden, transform,
// rasterise, copy. Emboldening comes before shear and rotation so its x and y amounts follow the
// upright glyph's axes.
ULONG Render(Engine *e, Rendered &r) {
    if (!e->face) return OTERR_NoFace;
    if (e->pointHeight == 0) return OTERR_BadData;
    const ULONG uc = ToUnicode(e->code);
    const FT_UInt gi = uc ? FT_Get_Char_Index(e->face, uc) : 0;
    // Glyph index 0 is the font's missing-glyph entry, so an unmapped code and a character the
    // font lacks end the same way, not as a placeholder box.
    if (gi == 0) return OTERR_UnknownGlyph;

    // A point height of 15.0 is 983040; divided by 1280 that is 768, or 12 points in 26.6. Values
    // below 640 round to 0 and are refused below.
    const FT_F26Dot6 emH = EmPoints26(e->pointHeight);
    const FT_F26Dot6 emW = static_cast<FT_F26Dot6>((QUAD(emH) * e->setFactor) / 65536);
    // 768 at 72 dpi is 12 pixels, at 144 dpi 24.
    const double emPxY = emH / 64.0 * e->ydpi / 72.0;
    const double emPxX = emW / 64.0 * e->xdpi / 72.0;
    if (emH <= 0 || emW <= 0 || emPxY > kMaxEmPixels || emPxX > kMaxEmPixels) return OTERR_BadData;
    if (emW != e->sizeW || emH != e->sizeH || e->xdpi != e->sizeX || e->ydpi != e->sizeY) {
        // Forgets the old size first: if FT_Set_Char_Size fails, the next call must not take the
        // face as already set.
        e->sizeW = 0;
        if (FT_Set_Char_Size(e->face, emW, emH, e->xdpi, e->ydpi) != 0) return OTERR_BadData;
        e->sizeW = emW;
        e->sizeH = emH;
        e->sizeX = e->xdpi;
        e->sizeY = e->ydpi;
    }

    // Shear and rotation are applied by hand after emboldening, so the load itself must not
    // transform the outline.
    FT_Set_Transform(e->face, nullptr, nullptr);
    // Embedded bitmap strikes are skipped, since the steps below need an outline.
    if (FT_Load_Glyph(e->face, gi, FT_LOAD_NO_BITMAP) != 0) return OTERR_UnknownGlyph;
    FT_GlyphSlot slot = e->face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return OTERR_UnknownGlyph;

    if (e->emboldenX || e->emboldenY) {
        // With a 48-pixel em and emboldenX 2048: 48 * 64 * 2048 / 65536 = 96, which is 1.5 pixels
        // in 26.6.
        const FT_Pos sx = static_cast<FT_Pos>(std::lround(emPxX * 64.0 * e->emboldenX / 65536.0));
        const FT_Pos sy = static_cast<FT_Pos>(std::lround(emPxY * 64.0 * e->emboldenY / 65536.0));
        FT_Outline_EmboldenXY(&slot->outline, sx, sy);
    }
    // shear (x += y * sin / cos), then rotation
    FT_Matrix m{0x10000, 0, 0, 0x10000};
    // The tangent in 16.16: sine 22414 over cosine 61583 gives 23852, about 0.364 or 20 degrees. A
    // zero cosine leaves the glyph upright instead of dividing by zero.
    if (e->shearSin != 0 && e->shearCos != 0)
        m.xy = static_cast<FT_Fixed>((QUAD(e->shearSin) * 65536) / e->shearCos);
    if (e->rotateSin != 0 || e->rotateCos != 0x10000) {
        const FT_Matrix rot{e->rotateCos, -e->rotateSin, e->rotateSin, e->rotateCos};
        // The product overwrites m, so the shear is kept aside. Rotation stands on the left, which
        // makes shear act on the points first.
        const FT_Matrix s = m;
        m.xx = Mul16(rot.xx, s.xx) + Mul16(rot.xy, s.yx);
        m.xy = Mul16(rot.xx, s.xy) + Mul16(rot.xy, s.yy);
        m.yx = Mul16(rot.yx, s.xx) + Mul16(rot.yy, s.yx);
        m.yy = Mul16(rot.yx, s.xy) + Mul16(rot.yy, s.yy);
    }
    if (m.xx != 0x10000 || m.xy != 0 || m.yx != 0 || m.yy != 0x10000) FT_Outline_Transform(&slot->outline, &m);

    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return OTERR_UnknownGlyph;
    const FT_Bitmap &bm = slot->bitmap;
    // A blank glyph such as the space has no rows, so its pixel mode doesn't matter.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.rows > 0) return OTERR_UnknownGlyph;
    r.width = static_cast<int>(bm.width);
    r.rows = static_cast<int>(bm.rows);
    r.left = slot->bitmap_left;
    r.top = slot->bitmap_top;
    r.cov.assign(size_t(r.width) * r.rows, '\0');
    for (int y = 0; y < r.rows; ++y) {
        // A negative pitch means the bottom row is stored first: with 9 rows and pitch -16, row 0
        // is read from offset 128. The copy comes out top-down with the row padding dropped.
        const unsigned char *src = bm.pitch >= 0 ? bm.buffer + ptrdiff_t(y) * bm.pitch
                                                 : bm.buffer + ptrdiff_t(r.rows - 1 - y) * -bm.pitch;
        std::memcpy(&r.cov[size_t(y) * r.width], src, size_t(r.width));
    }

    // the advance: the font's own (design units), as a fraction of the em, x 88/100
    FT_Fixed units = 0;
    // FT_LOAD_NO_SCALE gives design units, so the advance is free of hinting and pixel rounding. A
    // failure counts as no advance.
    if (FT_Get_Advance(e->face, gi, FT_LOAD_NO_SCALE, &units) != 0) units = 0;
    const QUAD upem = e->face->units_per_EM;
    // At normal width without emboldening, 1401 units of 2048 give 44832, and 88/100 of that is
    // 39452.
    QUAD frac = (QUAD(units) * 65536 * e->setFactor / 65536) / upem + e->emboldenX;
    r.advance = static_cast<LONG>(frac * 88 / 100);
    r.advPixels = double(frac) / 65536.0 * emPxX;
    return OTERR_Success;
}

struct Box {
    int left = 0, top = 0, width = 0, height = 0;
};

// Smallest box around the pixels for which inked(x, y) is true. The corners start crossed over, so
// x1 still at -1 means no ink and gives a box of zeros.
template <typename Inked>
Box InkBox(int w, int h, Inked inked) {
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (inked(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Builds one map from the render. The block isn't in the engine's maps yet: the caller must insert
// it or free it. cosA and sinA give the direction of the baseline.
MapBlock *NewBlock(Engine *e, const Rendered &r, bool eight, double cosA, double sinA) {
    auto *b = new (std::nothrow) MapBlock;
    if (!b) return nullptr;
    // One-bit rows are padded to whole 16-bit words: width 9 takes 2 bytes, width 17 takes 4. The
    // 8-bit map has a byte per pixel and no padding.
    const int modulo = eight ? r.width : ((r.width + 15) / 16) * 2;
    const size_t bytes = size_t(modulo) * r.rows;
    // The trailing parentheses zero the array, which matters because the 1-bit loop only sets
    // bits. A blank still gets one byte, so glm_BitMap isn't null.
    b->bits = new (std::nothrow) UBYTE[bytes ? bytes : 1]();
    if (!b->bits) {
        delete b;
        return nullptr;
    }
    b->owner = e;
    GlyphMap &m = b->map;
    m.glm_BMModulo = static_cast<UWORD>(modulo);
    m.glm_BMRows = static_cast<UWORD>(r.rows);
    m.glm_BitMap = b->bits;
    Box box;
    if (eight) {
        if (bytes) std::memcpy(b->bits, r.cov.data(), bytes);
        box = InkBox(r.width, r.rows, [&](int x, int y) { return r.cov[size_t(y) * r.width + x] != 0; });
    } else {
        for (int y = 0; y < r.rows; ++y)
            for (int x = 0; x < r.width; ++x)
                if (UBYTE(r.cov[size_t(y) * r.width + x]) >= 128)
                    b->bits[size_t(y) * modulo + x / 8] |= UBYTE(0x80 >> (x % 8));
        // Measured on the thresholded bits, so faint edges can make this box smaller than the
        // 8-bit one.
        box = InkBox(r.width, r.rows, [&](int x, int y) { return (b->bits[size_t(y) * modulo + x / 8] & (0x80 >> (x % 8))) != 0; });
    }
    // For a space of 651/2048 em at 12 pixels: 3.81, rounded to 4.
    if (r.rows == 0 || r.width == 0) box.width = static_cast<int>(std::lround(r.advPixels));   // a blank: its advance
    m.glm_BlackLeft = static_cast<UWORD>(box.left);
    m.glm_BlackTop = static_cast<UWORD>(box.top);
    m.glm_BlackWidth = static_cast<UWORD>(box.width);
    m.glm_BlackHeight = static_cast<UWORD>(box.height);
    // X0 and Y0 locate the glyph origin inside the map: a bitmap starting 2 pixels right of the
    // origin gives X0 = -2, and one reaching 9 rows above the baseline gives Y0 = 9.
    m.glm_X0 = static_cast<WORD>(-r.left);
    m.glm_Y0 = static_cast<WORD>(r.top);
    m.glm_XOrigin = LONG(m.glm_X0) * 65536;
    m.glm_YOrigin = LONG(m.glm_Y0) * 65536;
    m.glm_X1 = static_cast<WORD>(m.glm_X0 + std::lround(r.advPixels * cosA));
    // Rows count downward, so a rise along the baseline is subtracted: turned 90 degrees with an
    // advance of 4 pixels, Y1 is Y0 - 4 and X1 equals X0.
    m.glm_Y1 = static_cast<WORD>(m.glm_Y0 - std::lround(r.advPixels * sinA));
    m.glm_Width = r.advance;
    return b;
}

Engine *Handle(GlyphEngine *ge) { return reinterpret_cast<Engine *>(ge); }

} // namespace

// ---- the library slots ------------------------------------------------------------------------------------

extern "C" {

GlyphEngine *FtOpenEngine(struct Library *base) {
    auto *e = new (std::nothrow) Engine;
    if (!e) return nullptr;
    if (FT_Init_FreeType(&e->ft) != 0) {
        delete e;
        return nullptr;
    }
    e->pub.gle_Library = base;
    e->pub.gle_Name = const_cast<char *>("ftengine");
    return &e->pub;
}

void FtCloseEngine(GlyphEngine *ge, struct Library *) {
    if (!ge) return;
    Engine *e = Handle(ge);
    // Walks the set and frees blocks singly without following partner links, as both halves of a
    // pair are in it.
    for (MapBlock *b : e->maps) FreeBlock(b);
    e->maps.clear();
    CloseFace(e);
    // Must follow CloseFace: FreeType destroys the library's remaining faces here, and a later
    // FT_Done_Face would touch freed memory.
    FT_Done_FreeType(e->ft);
    delete e;
}

// Applies tags in list order, so a later tag overrides an earlier one. The first error stops the
// walk, but tags already applied stay in force.
ULONG FtSetInfoA(GlyphEngine *ge, struct TagItem *tags, struct Library *) {
    if (!ge) return OTERR_Failure;
    Engine *e = Handle(ge);
    std::lock_guard<std::mutex> g(e->lock);
    struct TagItem *state = tags;
    ULONG rc = OTERR_Success;
    while (struct TagItem *t = NextTagItem(&state)) {
        const IPTR d = t->ti_Data;
        switch (t->ti_Tag) {
        case OT_OTagList: rc = TakeOTagList(e, reinterpret_cast<const TagItem *>(d)); break;
        case OT_OTagPath: e->otagPath = d ? reinterpret_cast<const char *>(d) : ""; break;
        case OT_PointHeight: e->pointHeight = static_cast<ULONG>(d); break;
        case OT_DeviceDPI: {
            // Horizontal dpi sits in the high word, vertical in the low. If either is zero, both
            // old values stay.
            const ULONG x = ULONG(d) >> 16, y = ULONG(d) & 0xFFFF;
            if (x == 0 || y == 0) rc = OTERR_BadData;
            else {
                e->xdpi = x;
                e->ydpi = y;
            }
            break;
        }
        case OT_SetFactor: e->setFactor = d ? static_cast<LONG>(d) : 0x10000; break;
        case OT_EmboldenX: e->emboldenX = static_cast<LONG>(d); break;
        case OT_EmboldenY: e->emboldenY = static_cast<LONG>(d); break;
        case OT_ShearSin: e->shearSin = static_cast<LONG>(d); break;
        case OT_ShearCos: e->shearCos = static_cast<LONG>(d); break;
        case OT_RotateSin: e->rotateSin = static_cast<LONG>(d); break;
        case OT_RotateCos: e->rotateCos = static_cast<LONG>(d); break;
        case OT_GlyphCode: e->code = static_cast<ULONG>(d); break;
        case OT_GlyphCode2: e->code2 = static_cast<ULONG>(d); break;
        default: break;   // other tags of the .otag or the caller carry nothing for this engine
        }
        // The breaks above only leave the switch; this one ends the tag walk.
        if (rc != OTERR_Success) break;
    }
    return rc;
}

// Answers metric tags during the walk, then renders if a map was asked for. Map pointers met in
// the walk are nulled at once, so after a failed render the caller finds null there.
ULONG FtObtainInfoA(GlyphEngine *ge, struct TagItem *tags, struct Library *) {
    if (!ge) return OTERR_Failure;
    Engine *e = Handle(ge);
    std::lock_guard<std::mutex> g(e->lock);
    GlyphMap **want1 = nullptr, **want8 = nullptr;
    struct TagItem *state = tags;
    while (struct TagItem *t = NextTagItem(&state)) {
        switch (t->ti_Tag) {
        case OT_GlyphMap: want1 = reinterpret_cast<GlyphMap **>(t->ti_Data); if (want1) *want1 = nullptr; break;
        case OT_GlyphMap8Bit: want8 = reinterpret_cast<GlyphMap **>(t->ti_Data); if (want8) *want8 = nullptr; break;
        case OT_FontAscender:
        case OT_FontDescender: {
            auto *out = reinterpret_cast<ULONG *>(t->ti_Data);
            if (!e->face) return OTERR_NoFace;
            const QUAD upem = e->face->units_per_EM;
            // FreeType's descender is normally negative, below the baseline; it is reported as a
            // positive depth, 483/2048 em for -483.
            QUAD v = t->ti_Tag == OT_FontAscender ? e->face->ascender : -QUAD(e->face->descender);
            if (v < 0) v = 0;
            if (out) *out = static_cast<ULONG>(v * 65536 / upem);
            break;
        }
        default: break;
        }
    }
    // Metrics alone need a face but no size or glyph code.
    if (!want1 && !want8) return OTERR_Success;
    Rendered r;
    if (ULONG rc = Render(e, r); rc != OTERR_Success) return rc;
    // Going through the angle gives a sine and cosine of unit length even if the stored pair is
    // slightly off.
    const double ang = std::atan2(double(e->rotateSin), double(e->rotateCos));
    MapBlock *b1 = want1 ? NewBlock(e, r, false, std::cos(ang), std::sin(ang)) : nullptr;
    MapBlock *b8 = want8 ? NewBlock(e, r, true, std::cos(ang), std::sin(ang)) : nullptr;
    // Blocks are linked and registered only after both allocations succeed, so a failure leaves
    // the engine's set unchanged.
    if ((want1 && !b1) || (want8 && !b8)) {
        FreeBlock(b1);
        FreeBlock(b8);
        return OTERR_NoMemory;
    }
    if (b1 && b8) {
        b1->partner = b8;
        b8->partner = b1;
    }
    if (b1) {
        e->maps.insert(b1);
        *want1 = &b1->map;
    }
    if (b8) {
        e->maps.insert(b8);
        *want8 = &b8->map;
    }
    return OTERR_Success;
}

// Releasing the 1-bit map also frees its 8-bit partner, while releasing the 8-bit map frees just
// that one. Pointers that aren't in the set are ignored and still answer success.
ULONG FtReleaseInfoA(GlyphEngine *ge, struct TagItem *tags, struct Library *) {
    if (!ge) return OTERR_Failure;
    Engine *e = Handle(ge);
    std::lock_guard<std::mutex> g(e->lock);
    struct TagItem *state = tags;
    while (struct TagItem *t = NextTagItem(&state)) {
        if (t->ti_Tag == OT_GlyphMap) ReleaseMap(e, reinterpret_cast<GlyphMap *>(t->ti_Data));
        else if (t->ti_Tag == OT_GlyphMap8Bit) ReleaseSingle(e, reinterpret_cast<GlyphMap *>(t->ti_Data));
    }
    return OTERR_Success;
}

} // extern "C"

RT_LIBRARY("ftengine.library", 45, 1, "ftengine.library 45.1 (21.12.2026)", struct Library, ft_FunctionTable, nullptr);
