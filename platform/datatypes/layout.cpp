// DTM_PROCLAYOUT: the planar bitmap of the file's own values (remapping off), or the picture remapped to a screen
// (remapping on): a chunky true-colour friend of a true-colour screen, or a planar bitmap of a palette screen's
// depth whose pens are the nearest colours of the screen's palette, obtained from its colour map (shared, the
// palette left as it is) and given back with the object.
#include "datatypes/object.h"

#include "plat/cybergraphics.h"
#include "plat/intuition.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace dt {

namespace {

// Row y of each plane from the row of values, eight pixels a step: bit p of eight value bytes, gathered into one
// byte with pixel 0 in bit 7 by a multiplication (each product bit lands alone, so nothing carries).
void putPlanes(struct BitMap *bm, uint32_t y, const uint8_t *values, uint32_t width) {
    const uint32_t depth = bm->Depth < 8 ? bm->Depth : 8;
    for (uint32_t x = 0; x < width; x += 8) {
        uint64_t v = 0;
        std::memcpy(&v, values + x, width - x < 8 ? width - x : 8);
        for (uint32_t p = 0; p < depth; ++p) {
            const uint64_t bits = (v >> p) & 0x0101010101010101ull;
            bm->Planes[p][size_t(y) * bm->BytesPerRow + x / 8] = UBYTE((bits * 0x8040201008040201ull) >> 56);
        }
    }
}

bool ownValues(DTObject &o) {
    const Picture &p = o.pic;
    if (p.deep) return true;   // no planar bitmap: rows come through PDTM_READPIXELARRAY
    o.bitmap = AllocBitMap(p.width, p.height, p.depth, BMF_STANDARD | BMF_CLEAR, nullptr);
    if (!o.bitmap) return false;
    for (uint32_t y = 0; y < p.height; ++y) putPlanes(o.bitmap, y, p.index + size_t(y) * p.width, p.width);
    if (p.mask) {
        o.maskBytes = ULONG(o.bitmap->BytesPerRow) * p.height;
        o.maskPlane = static_cast<PLANEPTR>(AllocVec(o.maskBytes, MEMF_ANY | MEMF_CLEAR));
        if (!o.maskPlane) return false;
        struct BitMap one;
        InitBitMap(&one, 1, LONG(o.bitmap->BytesPerRow) * 8, LONG(p.height));
        one.Planes[0] = o.maskPlane;
        for (uint32_t y = 0; y < p.height; ++y) putPlanes(&one, y, p.mask + size_t(y) * p.width, p.width);
    }
    return true;
}

bool trueColour(DTObject &o, struct BitMap *screenBm) {
    const Picture &p = o.pic;
    o.destBitmap = AllocBitMap(p.width, p.height, 24, BMF_CLEAR, screenBm);
    if (!o.destBitmap) return false;
    IPTR base = 0, bytesPerRow = 0;
    const struct TagItem tags[] = {{LBMI_BASEADDRESS, IPTR(&base)}, {LBMI_BYTESPERROW, IPTR(&bytesPerRow)}, {TAG_DONE, 0}};
    APTR lock = LockBitMapTagList(o.destBitmap, tags);
    if (!lock) return false;
    for (uint32_t y = 0; y < p.height; ++y) {
        auto *row = reinterpret_cast<uint32_t *>(base + y * bytesPerRow);
        RowARGB(p, y, row);
        for (uint32_t x = 0; x < p.width; ++x) row[x] &= 0xFFFFFF;
    }
    UnLockBitMap(lock);
    return true;
}

bool palette(DTObject &o, struct Screen *screen, uint32_t depth) {
    const Picture &p = o.pic;
    struct ColorMap *cm = screen->ViewPort.ColorMap;
    if (!cm || depth < 1) return false;
    if (depth > 8) depth = 8;
    const LONG maxPen = LONG(((1u << depth) - 1) < cm->Count ? (1u << depth) - 1 : cm->Count - 1u);
    o.destBitmap = AllocBitMap(p.width, p.height, depth, BMF_STANDARD | BMF_CLEAR, nullptr);
    uint32_t *argb = static_cast<uint32_t *>(std::malloc(size_t(p.width) * 4));
    uint8_t *pens = static_cast<uint8_t *>(std::malloc(p.width));
    bool ok = o.destBitmap && argb && pens;
    std::unordered_map<uint32_t, uint8_t> nearest;
    o.penMap = cm;
    for (uint32_t y = 0; ok && y < p.height; ++y) {
        RowARGB(p, y, argb);
        for (uint32_t x = 0; x < p.width; ++x) {
            const uint32_t rgb = argb[x] & 0xFFFFFF;
            auto it = nearest.find(rgb);
            if (it == nearest.end()) {
                const LONG pen = FindColor(cm, ((rgb >> 16) & 0xFF) * 0x01010101u, ((rgb >> 8) & 0xFF) * 0x01010101u,
                                           (rgb & 0xFF) * 0x01010101u, maxPen);
                const uint8_t n = uint8_t(pen < 0 ? 0 : pen);
                if (!o.penHeld[n]) {
                    // shared with its own colour, so the screen's palette stays as it is
                    const uint32_t c = n < cm->Count ? cm->ColorTable[n] : 0;
                    o.penHeld[n] = ObtainPen(cm, n, ((c >> 16) & 0xFF) * 0x01010101u, ((c >> 8) & 0xFF) * 0x01010101u,
                                             (c & 0xFF) * 0x01010101u, PEN_NO_SETCOLOR) == LONG(n);
                }
                it = nearest.emplace(rgb, n).first;
            }
            pens[x] = it->second;
        }
        putPlanes(o.destBitmap, y, pens, p.width);
    }
    std::free(argb);
    std::free(pens);
    return ok;
}

} // namespace

void FreeLayout(DTObject &o) {
    FreeBitMap(o.bitmap);
    o.bitmap = nullptr;
    FreeBitMap(o.destBitmap);
    o.destBitmap = nullptr;
    if (o.maskPlane) FreeVec(o.maskPlane);
    o.maskPlane = nullptr;
    o.maskBytes = 0;
    if (o.penMap)
        for (int n = 0; n < 256; ++n)
            if (o.penHeld[n]) ReleasePen(o.penMap, n);
    std::memset(o.penHeld, 0, sizeof o.penHeld);
    o.penMap = nullptr;
}

bool Layout(DTObject &o) {
    FreeLayout(o);   // a second layout starts afresh
    bool ok;
    if (o.remap && o.screen) {
        struct BitMap *screenBm = o.screen->RastPort.BitMap;
        const bool chunky = screenBm && GetCyberMapAttr(screenBm, CYBRMATTR_ISCYBERGFX) &&
                            GetCyberMapAttr(screenBm, CYBRMATTR_PIXFMT) == PIXFMT_XRGB8888;
        ok = chunky ? trueColour(o, screenBm) : palette(o, o.screen, screenBm ? GetBitMapAttr(screenBm, BMA_DEPTH) : 0);
    } else {
        ok = ownValues(o);
    }
    if (!ok) FreeLayout(o);
    return ok;
}

} // namespace dt
