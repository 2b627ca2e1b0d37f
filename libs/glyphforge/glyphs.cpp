// The glyph cache: each instance's 256 slots fill on first use from the instance's engine. The engine
// conversation runs under the registry semaphore (one task per engine handle); slots change under Forbid,
// and of two tasks that built the same glyph the second frees its copy. The first glyph of a slot also
// publishes its advance in gs_Measured (release order), which widths then read without Forbid.
#include "gf_base.h"

#include "plat/stubs/fontengine.h"
#include "plat/utility.h"

#include <algorithm>
#include <cstring>

namespace {

// The horizontal scale of the picture: the effective horizontal resolution over the vertical one. The point
// height already carries the vertical resolution (an em of PointHeight / 1.25 pixels at 72 dpi), so the
// engine gets 72 dpi vertically and 72 x kx / ky horizontally: condensed, expanded and anisotropic text then
// has pictures as wide as its advances.
ULONG gf_DeviceDPI(const struct SizedFont *sf) {
    const LONG kx = sf->sf_Keys[0], ky = sf->sf_Keys[2] & 0xFFFF;
    LONG x = 72;
    if (ky > 0) x = LONG((QUAD(kx) * 72 + ky / 2) / ky);
    x = std::clamp<LONG>(x, 1, 0xFFFF);
    return (ULONG(x) << 16) | 72;
}

struct GlyphImage *gf_BlankGlyph(const struct SizedFont *sf, const struct TagItem *fileTags) {
    struct GlyphImage *gi = gf_NewGlyphImage(0, 0, 0, 0);
    if (!gi) return nullptr;
    const UQUAD space = GetTagData(OT_SpaceWidth, OT_DEFAULT_SPACEWIDTH, fileTags) & 0xFFFFFFFFUL;
    const UQUAD size = UQUAD(ULONG(LONG(sf->sf_Size))), width = UQUAD(ULONG(LONG(sf->sf_Width)));
    gi->gi_Advance = WORD((((space * size) >> 10) * width) / 800);
    return gi;
}

struct GlyphImage *gf_GlyphFromMaps(const struct SizedFont *sf, UBYTE code, const struct GlyphMap *m1,
                                    const struct GlyphMap *m8) {
    LONG left = -m1->glm_X0;
    LONG right = left + LONG(m1->glm_BMModulo) * 8 - 1;
    LONG bottom = m1->glm_Y0 - 1;
    LONG top = bottom - LONG(m1->glm_BMRows) + 1;
    if (code == 32 || code == 160) {
        if (right - left < 1) right = left + m1->glm_BlackWidth;
        if (bottom - top < 1) bottom = top + m1->glm_BlackHeight;
    }
    struct GlyphImage *gi = gf_NewGlyphImage(left, top, right, bottom);
    if (!gi) return nullptr;

    // Row by row with each side's stride: the bitmap's rows are word-aligned, the engine's need not be.
    if (m1->glm_BitMap) {
        const size_t rows = std::min<size_t>(gi->gi_BitMap.Rows, m1->glm_BMRows);
        const size_t bytes = std::min<size_t>(gi->gi_BitMap.BytesPerRow, m1->glm_BMModulo);
        for (size_t r = 0; r < rows; ++r)
            std::memcpy(gi->gi_BitMap.Planes[0] + r * gi->gi_BitMap.BytesPerRow, m1->glm_BitMap + r * m1->glm_BMModulo,
                        bytes);
    }

    const LONG size = sf->sf_Size, width = sf->sf_Width;
    const LONG scaled = gf_Wrap32(QUAD(size) * m1->glm_Width) >> 13;
    gi->gi_Advance = WORD((gf_Wrap32(QUAD(width) * scaled) / 88) >> 3);

    if (m8 && m8->glm_BitMap) {
        const size_t bytes = size_t(m8->glm_BMModulo) * m8->glm_BMRows;
        gi->gi_Map8 = *m8;
        gi->gi_Map8.glm_BitMap = nullptr;
        if (bytes) {
            gi->gi_Coverage = static_cast<UBYTE *>(AllocVec(bytes, MEMF_PUBLIC | MEMF_CLEAR));
            if (gi->gi_Coverage) std::memcpy(gi->gi_Coverage, m8->glm_BitMap, bytes);   // else drawn as 1-bit
        }
    }
    return gi;
}

} // namespace

struct GlyphImage *gf_NewGlyphImage(LONG left, LONG top, LONG right, LONG bottom) {
    auto *gi = static_cast<struct GlyphImage *>(AllocVec(sizeof(struct GlyphImage), MEMF_PUBLIC | MEMF_CLEAR));
    if (!gi) return nullptr;
    const LONG width = std::max<LONG>(0, right - left + 1), height = std::max<LONG>(0, bottom - top + 1);
    gi->gi_Left = WORD(left);
    gi->gi_Rise = WORD(bottom);
    gi->gi_Width = WORD(width);
    gi->gi_Height = WORD(height);
    gi->gi_Advance = -1;
    InitBitMap(&gi->gi_BitMap, 1, width, height);
    const IPTR plane = IPTR(gi->gi_BitMap.BytesPerRow) * gi->gi_BitMap.Rows;
    gi->gi_BitMap.Planes[0] = static_cast<PLANEPTR>(AllocVec(plane ? plane : 1, MEMF_PUBLIC | MEMF_CLEAR));
    if (!gi->gi_BitMap.Planes[0]) {
        FreeVec(gi);
        return nullptr;
    }
    return gi;
}

void gf_FreeGlyphImage(struct GlyphImage *gi) {
    if (!gi) return;
    FreeVec(gi->gi_BitMap.Planes[0]);
    FreeVec(gi->gi_Coverage);
    FreeVec(gi);
}

void gf_LockGlyphSlot(struct SizedFont *sf, UBYTE code) {
    Forbid();
    sf->sf_Slots[code].gs_LockCount++;
    Permit();
}

void gf_UnlockGlyphSlot(struct SizedFont *sf, UBYTE code) {
    Forbid();
    sf->sf_Slots[code].gs_LockCount--;
    Permit();
}

void gf_FreeGlyphSlot(struct GlyphSlot *slot) {
    Forbid();
    if (slot->gs_LockCount == 0 && slot->gs_Glyph) {
        gf_FreeGlyphImage(slot->gs_Glyph);
        slot->gs_Glyph = nullptr;
    }
    Permit();
}

struct GlyphImage *gf_ObtainGlyph(struct SizedFont *sf, UBYTE code) {
    struct GlyphSlot *slot = &sf->sf_Slots[code];
    Forbid();
    if (struct GlyphImage *gi = slot->gs_Glyph) {
        slot->gs_LockCount++;
        Permit();
        return gi;
    }
    Permit();

    struct FontInfo *fi = sf->sf_Typeface->ty_FontInfo;
    if (!gf_IsEngineFont(fi) || !fi->fi_Engine || !gf_Base) return nullptr;
    const struct TagItem *fileTags = gf_FileTags(fi);

    const LONG ky = sf->sf_Keys[2] & 0xFFFF;
    const LONG pointHeight = gf_Wrap32(QUAD(gf_Wrap32(QUAD(ky) * ((LONG(sf->sf_Size) * 1024) / 8)) / 72) * 64);
    struct TagItem request[] = {{OT_PointHeight, IPTR(ULONG(pointHeight))},
                                {OT_DeviceDPI, gf_DeviceDPI(sf)},
                                {OT_RotateSin, IPTR(ULONG(LONG(gf_Sin(sf->sf_Angle)) * 32))},
                                {OT_RotateCos, IPTR(ULONG(LONG(gf_Cos(sf->sf_Angle)) * 32))},
                                {OT_GlyphCode, code},
                                {OT_GlyphCode2, 0},
                                {TAG_DONE, 0}};

    struct GlyphImage *made = nullptr;
    ObtainSemaphore(&gf_Base->gfb_Lock);
    if (SetInfoA(fi->fi_Engine, request, fi->fi_EngineBase) == 0) {
        struct GlyphMap *m1 = nullptr, *m8 = nullptr;
        struct TagItem obtain[] = {{OT_GlyphMap, IPTR(&m1)}, {OT_GlyphMap8Bit, IPTR(&m8)}, {TAG_DONE, 0}};
        if (ObtainInfoA(fi->fi_Engine, obtain, fi->fi_EngineBase) != 0 || !m1) {
            made = gf_BlankGlyph(sf, fileTags);   // the engine has no glyph for this code
        } else {
            made = gf_GlyphFromMaps(sf, code, m1, m8);
        }
        if (m1) {
            struct TagItem release[] = {{OT_GlyphMap, IPTR(m1)}, {TAG_DONE, 0}};   // hands back both maps
            ReleaseInfoA(fi->fi_Engine, release, fi->fi_EngineBase);
        } else if (m8) {
            struct TagItem release[] = {{OT_GlyphMap8Bit, IPTR(m8)}, {TAG_DONE, 0}};
            ReleaseInfoA(fi->fi_Engine, release, fi->fi_EngineBase);
        }
    }
    ReleaseSemaphore(&gf_Base->gfb_Lock);

    struct GlyphImage *result = nullptr, *extra = nullptr;
    Forbid();
    if (slot->gs_Glyph) {
        extra = made;
        result = slot->gs_Glyph;
    } else {
        slot->gs_Glyph = made;
        result = made;
    }
    if (result && !slot->gs_Measured)   // the advance, for gf_CharWidth's lock-free read
        __atomic_store_n(&slot->gs_Measured, LONG(0x10000) | LONG(UWORD(result->gi_Advance)), __ATOMIC_RELEASE);
    if (result) slot->gs_LockCount++;
    Permit();
    gf_FreeGlyphImage(extra);
    return result;
}
