// gftestengine.library: an outline engine for tests that answers every code with a solid square and one
// constant advance, and records what it was told (see testengine.h).
#include "testengine/testengine.h"

#include "plat/library.h"
#include "plat/utility.h"
#include "gftestengine_slots.h"

#include <cmath>

// Each opened handle stores the size, resolution, character code and font settings passed to
// te_SetInfoA, and te_ObtainInfoA renders from that state alone, so settings have to come before a
// request for a map. Obtained maps are separate allocations that stay counted until
// te_ReleaseInfoA frees them. The recorded tags and the counters sit in the library base, shared
// by its handles, where te_LastTag and te_Count read them and te_Forget empties the tag record.
constexpr int kMaxRecorded = 64;

struct TestEngineBase {
    struct Library te_Lib;
    struct TagItem te_Seen[kMaxRecorded];
    LONG te_SeenCount;
    LONG te_Counts[3];
};

namespace {

const char te_Version[] = "$VER: gftestengine.library 1.0 (21.12.2026)";

// Larger squares are refused with OTERR_BadData, which also keeps the sides within the 16-bit map
// fields.
constexpr LONG kMaxSide = 1024;

struct TestHandle {
    struct GlyphEngine th_Pub;   // first: the caller's handle
    struct TestEngineBase *th_Base;
    ULONG th_PointHeight;
    ULONG th_XDpi, th_YDpi;
    ULONG th_Code;
    LONG th_Advance;
    ULONG th_Coverage;
    // Holds the code plus one, so 0 can mean that no code is missing: 66 makes code 65 the missing
    // one.
    ULONG th_Missing;
};

struct TestMap {
    struct GlyphMap tm_Map;      // first: the caller's pointer
    // Set only when both depths were obtained in one call; each map then points to the other.
    struct TestMap *tm_Partner;
    UBYTE *tm_Bits;
};

// Keeps one entry per tag with its latest value. Once the table is full, new tags are dropped
// while known ones are still updated. Pointer values are stored as they are, without the data
// behind them.
void te_Record(struct TestEngineBase *base, ULONG tag, IPTR data) {
    for (LONG i = 0; i < base->te_SeenCount; ++i)
        if (base->te_Seen[i].ti_Tag == tag) {
            base->te_Seen[i].ti_Data = data;
            return;
        }
    if (base->te_SeenCount < kMaxRecorded) base->te_Seen[base->te_SeenCount++] = {tag, data};
}

// The square's side: the advance in pixels. The em is PointHeight / 1.25 pixels at 72 dpi, scaled by the
// device resolution; the advance is a fraction of it, reported x 88/100.
LONG te_Side(ULONG pointHeight, ULONG dpi, LONG advance) {
    // For a PointHeight of 15 x 65536 at 72 dpi the em is 12 pixels; an advance of 29000 then
    // gives 6.03, rounded to 6. At 36 dpi the side is 3.
    const double em = double(pointHeight) / 65536.0 / 1.25 * dpi / 72.0;
    return LONG(std::lround(em * double(advance) / 65536.0 * 100.0 / 88.0));
}

struct TestMap *te_NewMap(LONG w, LONG h, BOOL eight, ULONG coverage, LONG advance) {
    auto *m = static_cast<struct TestMap *>(AllocVec(sizeof(struct TestMap), MEMF_PUBLIC | MEMF_CLEAR));
    if (!m) return nullptr;
    // 1-bit rows are padded to whole 16-bit words: 6 pixels take 2 bytes, 17 take 4.
    const LONG modulo = eight ? w : ((w + 15) / 16) * 2;
    // The extra byte keeps the request above zero when the square has no area, as before any
    // OT_PointHeight is set.
    m->tm_Bits = static_cast<UBYTE *>(AllocVec(IPTR(modulo) * h + 1, MEMF_PUBLIC | MEMF_CLEAR));
    if (!m->tm_Bits) {
        FreeVec(m);
        return nullptr;
    }
    for (LONG y = 0; y < h; ++y)
        for (LONG x = 0; x < w; ++x) {
            // The 1-bit branch only sets bits, so it relies on the cleared allocation. The
            // leftmost pixel is the highest bit: x = 9 sets 0x40 in byte 1.
            if (eight) m->tm_Bits[y * modulo + x] = UBYTE(coverage);
            else if (coverage >= 128) m->tm_Bits[y * modulo + x / 8] |= UBYTE(0x80 >> (x % 8));
        }
    struct GlyphMap &g = m->tm_Map;
    g.glm_BMModulo = UWORD(modulo);
    g.glm_BMRows = UWORD(h);
    g.glm_BlackWidth = UWORD(w);
    g.glm_BlackHeight = UWORD(h);
    g.glm_X0 = 0;
    g.glm_Y0 = WORD(h);
    g.glm_YOrigin = h * 65536;
    g.glm_Width = advance;
    g.glm_BitMap = m->tm_Bits;
    return m;
}

// Lowers the map counter, so a map must have been counted before it comes here; te_NewMap leaves
// that to its caller.
void te_FreeMap(struct TestMap *m, struct TestEngineBase *base) {
    if (!m) return;
    base->te_Counts[GF_TE_COUNT_MAPS]--;
    FreeVec(m->tm_Bits);
    FreeVec(m);
}

} // namespace

extern "C" {

struct GlyphEngine *te_OpenEngine(struct TestEngineBase *base) {
    auto *h = static_cast<struct TestHandle *>(AllocVec(sizeof(struct TestHandle), MEMF_PUBLIC | MEMF_CLEAR));
    if (!h) return nullptr;
    h->th_Pub.gle_Library = &base->te_Lib;
    h->th_Pub.gle_Name = const_cast<char *>(GF_TESTENGINE_OTAG);
    h->th_Base = base;
    h->th_XDpi = h->th_YDpi = 72;
    h->th_Advance = GF_TE_DEFAULT_ADVANCE;
    h->th_Coverage = 255;
    base->te_Counts[GF_TE_COUNT_HANDLES]++;
    return &h->th_Pub;
}

void te_CloseEngine(struct GlyphEngine *ge, struct TestEngineBase *base) {
    if (!ge) return;
    base->te_Counts[GF_TE_COUNT_HANDLES]--;
    // The public part is the first member, so this is the address AllocVec returned.
    FreeVec(ge);
}

ULONG te_SetInfoA(struct GlyphEngine *ge, struct TagItem *tags, struct TestEngineBase *base) {
    if (!ge) return OTERR_Failure;
    auto *h = reinterpret_cast<struct TestHandle *>(ge);
    struct TagItem *state = tags;
    while (struct TagItem *t = NextTagItem(&state)) {
        te_Record(base, t->ti_Tag, t->ti_Data);
        switch (t->ti_Tag) {
        case OT_PointHeight: h->th_PointHeight = ULONG(t->ti_Data); break;
        case OT_DeviceDPI:
            // Horizontal dpi is in the high word, vertical in the low one: 0x00480048 is 72 by 72.
            // A zero half ends the call, leaving earlier tags applied and later ones unread.
            h->th_XDpi = ULONG(t->ti_Data) >> 16;
            h->th_YDpi = ULONG(t->ti_Data) & 0xFFFF;
            if (!h->th_XDpi || !h->th_YDpi) return OTERR_BadData;
            break;
        case OT_GlyphCode: h->th_Code = ULONG(t->ti_Data); break;
        case OT_OTagList: {
            const auto *list = reinterpret_cast<const struct TagItem *>(t->ti_Data);
            // Items absent from the new list fall back to their defaults, so nothing carries over
            // from the previous font.
            h->th_Advance = LONG(GetTagData(GF_TE_ADVANCE, GF_TE_DEFAULT_ADVANCE, list));
            h->th_Coverage = ULONG(GetTagData(GF_TE_COVERAGE, 255, list)) & 0xFF;
            h->th_Missing = ULONG(GetTagData(GF_TE_MISSING, 0, list));
            break;
        }
        default: break;
        }
    }
    return OTERR_Success;
}

ULONG te_ObtainInfoA(struct GlyphEngine *ge, struct TagItem *tags, struct TestEngineBase *base) {
    if (!ge) return OTERR_Failure;
    auto *h = reinterpret_cast<struct TestHandle *>(ge);
    struct GlyphMap **want1 = nullptr, **want8 = nullptr;
    struct TagItem *state = tags;
    while (struct TagItem *t = NextTagItem(&state)) {
        if (t->ti_Tag == OT_GlyphMap) want1 = reinterpret_cast<struct GlyphMap **>(t->ti_Data);
        else if (t->ti_Tag == OT_GlyphMap8Bit) want8 = reinterpret_cast<struct GlyphMap **>(t->ti_Data);
    }
    // Cleared before the first error return below, so a failed call leaves null in the caller's
    // pointers.
    if (want1) *want1 = nullptr;
    if (want8) *want8 = nullptr;
    if (h->th_Missing && h->th_Code == h->th_Missing - 1) return OTERR_UnknownGlyph;
    const LONG w = te_Side(h->th_PointHeight, h->th_XDpi, h->th_Advance);
    const LONG ht = te_Side(h->th_PointHeight, h->th_YDpi, h->th_Advance);
    if (w > kMaxSide || ht > kMaxSide) return OTERR_BadData;
    struct TestMap *m1 = want1 ? te_NewMap(w, ht, FALSE, h->th_Coverage, h->th_Advance) : nullptr;
    struct TestMap *m8 = want8 ? te_NewMap(w, ht, TRUE, h->th_Coverage, h->th_Advance) : nullptr;
    // Counted before the failure check, because te_FreeMap takes one off for whichever map did get
    // allocated.
    if (m1) base->te_Counts[GF_TE_COUNT_MAPS]++;
    if (m8) base->te_Counts[GF_TE_COUNT_MAPS]++;
    if ((want1 && !m1) || (want8 && !m8)) {
        te_FreeMap(m1, base);
        te_FreeMap(m8, base);
        return OTERR_NoMemory;
    }
    if (m1 && m8) {
        m1->tm_Partner = m8;
        m8->tm_Partner = m1;
    }
    if (m1) *want1 = &m1->tm_Map;
    if (m8) *want8 = &m8->tm_Map;
    base->te_Counts[GF_TE_COUNT_OBTAINS]++;
    return OTERR_Success;
}

// Releasing the 1-bit map hands back the 8-bit map obtained with it, as the real engine does.
ULONG te_ReleaseInfoA(struct GlyphEngine *ge, struct TagItem *tags, struct TestEngineBase *base) {
    if (!ge) return OTERR_Failure;
    struct TagItem *state = tags;
    while (struct TagItem *t = NextTagItem(&state)) {
        auto *m = reinterpret_cast<struct TestMap *>(t->ti_Data);
        if (!m) continue;
        if (t->ti_Tag == OT_GlyphMap) {
            // The partner goes first, since its pointer is read from m. The caller must not
            // release that 8-bit map again.
            te_FreeMap(m->tm_Partner, base);
            te_FreeMap(m, base);
        } else if (t->ti_Tag == OT_GlyphMap8Bit) {
            // Unlinks the 1-bit map, so that its own later release does not free this one a second
            // time.
            if (m->tm_Partner) m->tm_Partner->tm_Partner = nullptr;
            te_FreeMap(m, base);
        }
    }
    return OTERR_Success;
}

IPTR te_LastTag(ULONG tag, IPTR def, struct TestEngineBase *base) {
    for (LONG i = 0; i < base->te_SeenCount; ++i)
        if (base->te_Seen[i].ti_Tag == tag) return base->te_Seen[i].ti_Data;
    return def;
}

LONG te_Count(LONG which, struct TestEngineBase *base) {
    return which >= 0 && which < 3 ? base->te_Counts[which] : 0;
}

// Old entries stay in the table but lie beyond the count; counters and handle settings are
// untouched.
void te_Forget(struct TestEngineBase *base) { base->te_SeenCount = 0; }

} // extern "C"

// The offset of 6 skips "$VER: ", so the identification text starts at the library name.
RT_LIBRARY(GF_TESTENGINE_NAME, 1, 0, te_Version + 6, struct TestEngineBase, te_FunctionTable, nullptr);
