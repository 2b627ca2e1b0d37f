// Colour maps and pens. Colours are 0x00RRGGBB in ColorTable; the pen state lives behind cm_Private.
#include "graphics/gfx_state.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace rt::gfx {

namespace {

// Keeps colour tables and hands out their pens. Setters reduce their input to 0x00RRGGBB and store
// it through setEntry, which also signals the change; lookups go through penColor and bestPen,
// which fall back to a built-in map when given none. Pen allocation works on a private record
// beside the table, in which a pen is free, shared with a user count, or exclusive, and changes to
// that record after creation happen under its mutex. Maps without such a record, like the built-in
// one, can be read but can't hand out pens.
enum : uint8_t { PEN_FREE = 0, PEN_SHARED = 1, PEN_EXCL = 2 };

// Both vectors have one entry per colour, so an index checked against Count is valid in them too.
// An exclusive pen has a user count of 1.
struct CmPriv {
    std::mutex m;
    std::vector<uint8_t> state;
    std::vector<uint16_t> users;
};

CmPriv *priv(const ColorMap *cm) { return static_cast<CmPriv *>(cm->cm_Private); }

// Four fixed colours, then a 6x6x6 colour cube that starts over at entry 220. Entry 47 gives c =
// 43, whose digits 1, 1, 1 select 0x33 three times: 0x333333.
uint32_t defaultColor(uint32_t i) {
    static const uint32_t first[4] = {0xAAAAAA, 0x000000, 0xFFFFFF, 0x6688BB};
    if (i < 4) return first[i];
    const uint32_t c = (i - 4) % 216;
    const uint32_t lv[6] = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
    return (lv[c / 36] << 16) | (lv[(c / 6) % 6] << 8) | lv[c % 6];
}

ColorMap g_default;
ULONG g_defaultTable[256];

// Squared distance with equal channel weights, at most 3 * 255 * 255 = 195075. Bits above the low
// 24 are ignored.
uint32_t dist(uint32_t a, uint32_t b) {
    const int dr = int((a >> 16) & 255) - int((b >> 16) & 255);
    const int dg = int((a >> 8) & 255) - int((b >> 8) & 255);
    const int db = int(a & 255) - int(b & 255);
    return uint32_t(dr * dr + dg * dg + db * db);
}

// Largest difference in a single channel, used to judge tolerance; dist is used to rank
// candidates.
uint32_t maxChannelDiff(uint32_t a, uint32_t b) {
    uint32_t m = 0;
    for (int s = 0; s <= 16; s += 8) {
        const int d = int((a >> s) & 255) - int((b >> s) & 255);
        m = std::max<uint32_t>(m, uint32_t(d < 0 ? -d : d));
    }
    return m;
}

// Keeps the top 8 bits of each 32-bit component, so 0x80FFFFFF becomes 0x80.
uint32_t rgb32(ULONG r, ULONG g, ULONG b) { return ((r >> 24) << 16) | ((g >> 24) << 8) | (b >> 24); }

// A missing map or an out-of-range pen stores nothing, yet the change is still signalled.
void setEntry(ColorMap *cm, ULONG n, uint32_t rgb) {
    if (cm && cm->ColorTable && n < cm->Count) cm->ColorTable[n] = rgb;
    noteChange();
}

} // namespace

// Filled on first use; a set ColorTable marks it as done, so that pointer is assigned last. The
// table is static memory and must not reach free.
ColorMap *defaultColorMap() {
    if (!g_default.ColorTable) {
        for (uint32_t i = 0; i < 256; ++i) g_defaultTable[i] = defaultColor(i);
        g_default.Count = 256;
        g_default.ColorTable = g_defaultTable;
    }
    return &g_default;
}

void resetColor() {}

uint32_t penColor(const ColorMap *cm, uint32_t pen) {
    if (!cm || !cm->ColorTable || !cm->Count) cm = defaultColorMap();
    // A pen past the end of the map reads as black.
    return pen < cm->Count ? (cm->ColorTable[pen] & 0xFFFFFF) : 0;
}

// Nearest colour among pens 0 to maxPen inclusive. On a tie the lowest pen wins, and an exact
// match ends the search.
uint32_t bestPen(const ColorMap *cm, uint32_t rgb, uint32_t maxPen) {
    if (!cm || !cm->ColorTable || !cm->Count) cm = defaultColorMap();
    uint32_t n = cm->Count;
    // Comparing with n - 1 keeps maxPen = ~0u from wrapping to 0 in the addition; with 256 entries
    // and maxPen 15, n becomes 16.
    if (maxPen < n - 1) n = maxPen + 1;
    uint32_t best = 0, bd = ~0u;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t d = dist(cm->ColorTable[i], rgb);
        if (d < bd) {
            bd = d;
            best = i;
            if (!d) break;
        }
    }
    return best;
}

} // namespace rt::gfx

using namespace rt::gfx;

extern "C" {

// Sizes above 256 are cut to 256, and zero or negative ones fail. The private part holds a mutex
// and vectors, so it needs new and delete, while the map and its table use calloc and free.
struct ColorMap *GetColorMap(LONG entries) {
    if (entries <= 0) return nullptr;
    if (entries > 256) entries = 256;
    ColorMap *cm = static_cast<ColorMap *>(std::calloc(1, sizeof(ColorMap)));
    if (!cm) return nullptr;
    cm->ColorTable = static_cast<ULONG *>(std::calloc(entries, sizeof(ULONG)));
    CmPriv *p = new (std::nothrow) CmPriv;
    // Either allocation may have failed alone; free and delete accept null, so one path releases
    // whatever exists.
    if (!cm->ColorTable || !p) {
        std::free(cm->ColorTable);
        std::free(cm);
        delete p;
        return nullptr;
    }
    p->state.assign(entries, PEN_FREE);
    p->users.assign(entries, 0);
    cm->Count = static_cast<UWORD>(entries);
    cm->cm_Private = p;
    for (LONG i = 0; i < entries; ++i) cm->ColorTable[i] = defaultColor(i);
    return cm;
}

void FreeColorMap(struct ColorMap *cm) {
    // The built-in map is static and is left alone.
    if (!cm || cm == &g_default) return;
    delete priv(cm);
    std::free(cm->ColorTable);
    std::free(cm);
}

void SetRGB4CM(struct ColorMap *cm, LONG n, ULONG r, ULONG g, ULONG b) {
    if (n < 0) return;
    // Multiplying by 17 repeats the 4-bit digit: 0xA becomes 0xAA and 15 becomes 255.
    setEntry(cm, n, ((r & 15) * 17) << 16 | ((g & 15) * 17) << 8 | ((b & 15) * 17));
}

void SetRGB4(struct ViewPort *vp, LONG n, ULONG r, ULONG g, ULONG b) {
    if (vp) SetRGB4CM(vp->ColorMap, n, r, g, b);
}

// Returns 0x0RGB from the top four bits of each channel, so 0x6688BB reads as 0x68B. An invalid
// map or pen gives ~0u, which no colour can equal.
ULONG GetRGB4(struct ColorMap *cm, LONG n) {
    if (!cm || !cm->ColorTable || n < 0 || n >= cm->Count) return ~0u;
    const ULONG c = cm->ColorTable[n];
    return ((c >> 20) & 15) << 8 | ((c >> 12) & 15) << 4 | ((c >> 4) & 15);
}

void LoadRGB4(struct ViewPort *vp, const UWORD *colors, LONG count) {
    if (!vp || !colors) return;
    for (LONG i = 0; i < count; ++i)
        SetRGB4CM(vp->ColorMap, i, (colors[i] >> 8) & 15, (colors[i] >> 4) & 15, colors[i] & 15);
}

void SetRGB32CM(struct ColorMap *cm, ULONG n, ULONG r, ULONG g, ULONG b) { setEntry(cm, n, rgb32(r, g, b)); }

void SetRGB32(struct ViewPort *vp, ULONG n, ULONG r, ULONG g, ULONG b) {
    if (vp) SetRGB32CM(vp->ColorMap, n, r, g, b);
}

// Repeats each 8-bit channel across 32 bits, 0x66 becoming 0x66666666, so the values survive a
// round trip through rgb32. Entries past the end of the map are returned as 0.
void GetRGB32(const struct ColorMap *cm, ULONG first, ULONG count, ULONG *table) {
    if (!cm || !table) return;
    for (ULONG i = 0; i < count; ++i) {
        const ULONG n = first + i;
        const ULONG c = (cm->ColorTable && n < cm->Count) ? cm->ColorTable[n] : 0;
        table[i * 3 + 0] = ((c >> 16) & 255) * 0x01010101u;
        table[i * 3 + 1] = ((c >> 8) & 255) * 0x01010101u;
        table[i * 3 + 2] = (c & 255) * 0x01010101u;
    }
}

void LoadRGB32(struct ViewPort *vp, const ULONG *table) {
    if (!vp || !table) return;
    for (int guard = 0; guard < 1024; ++guard) {
        // Each record is a header with the count in the high half and the first pen in the low
        // half, then three values per colour. 0x00020004 sets pens 4 and 5, and the next header is
        // 7 values on; a count of 0 ends the table.
        const ULONG count = table[0] >> 16, first = table[0] & 0xFFFF;
        if (!count) break;
        for (ULONG i = 0; i < count; ++i)
            SetRGB32CM(vp->ColorMap, first + i, table[1 + i * 3], table[2 + i * 3], table[3 + i * 3]);
        table += 1 + count * 3;
    }
}

// A negative n asks for any free pen and takes the highest one. A specific pen must be free, or
// shared with exactly this colour while the caller also wants it shared. Returns the pen, or -1.
LONG ObtainPen(struct ColorMap *cm, LONG n, ULONG r, ULONG g, ULONG b, ULONG flags) {
    if (!cm || !cm->cm_Private) return -1;
    CmPriv *p = priv(cm);
    std::lock_guard<std::mutex> lk(p->m);
    const uint32_t rgb = rgb32(r, g, b);
    if (n < 0) {
        for (LONG i = cm->Count - 1; i >= 0; --i)
            if (p->state[i] == PEN_FREE) {
                n = i;
                break;
            }
        if (n < 0) return -1;
    } else if (n >= cm->Count) {
        return -1;
    } else if (p->state[n] != PEN_FREE) {
        // A shared pen of the same colour may be shared again.
        if (p->state[n] == PEN_SHARED && !(flags & PEN_EXCLUSIVE) && (cm->ColorTable[n] & 0xFFFFFF) == rgb) {
            ++p->users[n];
            return n;
        }
        return -1;
    }
    p->state[n] = (flags & PEN_EXCLUSIVE) ? PEN_EXCL : PEN_SHARED;
    p->users[n] = 1;
    // With PEN_NO_SETCOLOR the pen is reserved but its table entry keeps the old colour.
    if (!(flags & PEN_NO_SETCOLOR)) {
        cm->ColorTable[n] = rgb;
        noteChange();
    }
    return n;
}

// Tries three things in order: share the nearest shared pen if it is close enough, claim the
// highest free pen and set its colour, or, unless the caller asked to fail, share the nearest pen
// despite the mismatch.
LONG ObtainBestPenA(struct ColorMap *cm, ULONG r, ULONG g, ULONG b, const struct TagItem *tags) {
    if (!cm || !cm->cm_Private) return -1;
    LONG precision = PRECISION_IMAGE;
    bool failIfBad = false;
    for (const TagItem *t = tags; t && t->ti_Tag != TAG_DONE; ++t) {
        if (t->ti_Tag == TAG_MORE) {
            t = reinterpret_cast<const TagItem *>(t->ti_Data);
            if (!t) break;
            // Steps back one item because the loop's ++t then lands on the first item of the
            // chained list.
            --t;
            continue;
        }
        if (t->ti_Tag == OBP_Precision) precision = static_cast<LONG>(t->ti_Data);
        else if (t->ti_Tag == OBP_FailIfBad) failIfBad = t->ti_Data != 0;
    }
    const uint32_t rgb = rgb32(r, g, b);
    // Allowed difference per channel: a precision of 16 gives 4 + 32 = 36, and a negative one
    // demands an exact match.
    const uint32_t tolerance = precision < 0 ? 0 : 4u + 2u * static_cast<uint32_t>(precision);
    CmPriv *p = priv(cm);
    std::lock_guard<std::mutex> lk(p->m);
    LONG best = -1;
    uint32_t bd = ~0u;
    for (LONG i = 0; i < cm->Count; ++i)
        if (p->state[i] == PEN_SHARED) {
            const uint32_t d = dist(cm->ColorTable[i], rgb);
            if (d < bd) {
                bd = d;
                best = i;
            }
        }
    if (best >= 0 && maxChannelDiff(cm->ColorTable[best], rgb) <= tolerance) {
        ++p->users[best];
        return best;
    }
    for (LONG i = cm->Count - 1; i >= 0; --i)
        if (p->state[i] == PEN_FREE) {
            p->state[i] = PEN_SHARED;
            p->users[i] = 1;
            cm->ColorTable[i] = rgb;
            noteChange();
            return i;
        }
    if (failIfBad || best < 0) return -1;
    ++p->users[best];
    return best;
}

void ReleasePen(struct ColorMap *cm, LONG n) {
    if (!cm || !cm->cm_Private || n < 0 || n >= cm->Count) return;
    CmPriv *p = priv(cm);
    std::lock_guard<std::mutex> lk(p->m);
    // An exclusive pen is freed at once, a shared one when its last user leaves; the count is
    // lowered just for shared pens. Releasing a free pen does nothing, and the colour stays in the
    // table.
    if (p->state[n] == PEN_EXCL || (p->state[n] == PEN_SHARED && --p->users[n] == 0)) {
        p->state[n] = PEN_FREE;
        p->users[n] = 0;
    }
}

// A negative maxPen searches the whole map. Pen ownership is neither checked nor changed.
LONG FindColor(struct ColorMap *cm, ULONG r, ULONG g, ULONG b, LONG maxPen) {
    if (!cm) return -1;
    return static_cast<LONG>(bestPen(cm, rgb32(r, g, b), maxPen < 0 ? ~0u : static_cast<uint32_t>(maxPen)));
}

} // extern "C"
