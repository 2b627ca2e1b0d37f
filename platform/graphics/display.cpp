// The display database: planar and chunky modes and their information records.
#include "graphics/gfx_state.h"

#include <algorithm>
#include <cstring>

namespace rt::gfx {
namespace {

// Answers queries about a fixed table of display modes. findMode looks an ID up, and a display
// handle is simply a pointer to a table entry, so handles need no release and stay valid.
// GetDisplayInfoData builds the requested record from an entry, while BestModeIDA filters the
// table by depth and flags and then ranks by size. INVALID_ID serves both as the start and end
// marker of an enumeration and as the answer when no mode qualifies.
constexpr ULONG WB = DIPF_IS_WB | DIPF_IS_DRAGGABLE;

// Order matters: enumeration follows it, and BestModeIDA keeps the earlier of two equally large
// modes, so the 8-bit chunky modes win over true colour ones of the same size. IDs must be unique,
// because findMode stops at the first match.
const ModeDesc g_modes[] = {
    {HIRES_KEY, 640, 256, 8, Kind::Planar, WB, "Planar 640x256"},
    {HIRESLACE_KEY, 640, 512, 8, Kind::Planar, WB | DIPF_IS_LACE, "Planar 640x512 Laced"},
    {SUPERLACE_KEY, 1280, 512, 8, Kind::Planar, WB | DIPF_IS_LACE, "Planar 1280x512 Laced"},
    {VGAPRODUCT_KEY, 640, 480, 8, Kind::Planar, WB, "Planar 640x480"},
    {0x50001000, 800, 600, 8, Kind::Lut8, WB | DIPF_IS_FOREIGN, "Chunky 8-bit 800x600"},
    {0x50001001, 1024, 768, 8, Kind::Lut8, WB | DIPF_IS_FOREIGN, "Chunky 8-bit 1024x768"},
    {0x50001002, 1280, 1024, 8, Kind::Lut8, WB | DIPF_IS_FOREIGN, "Chunky 8-bit 1280x1024"},
    {0x50001003, 1600, 1200, 8, Kind::Lut8, WB | DIPF_IS_FOREIGN, "Chunky 8-bit 1600x1200"},
    {0x50011000, 800, 600, 24, Kind::Xrgb, WB | DIPF_IS_FOREIGN, "True colour 800x600"},
    {0x50011001, 1024, 768, 24, Kind::Xrgb, WB | DIPF_IS_FOREIGN, "True colour 1024x768"},
    {0x50011002, 1280, 1024, 24, Kind::Xrgb, WB | DIPF_IS_FOREIGN, "True colour 1280x1024"},
    {0x50011003, 1600, 1200, 24, Kind::Xrgb, WB | DIPF_IS_FOREIGN, "True colour 1600x1200"},
};
constexpr size_t g_count = sizeof(g_modes) / sizeof(g_modes[0]);

// Length counts 8-byte units, rounded up: a 50-byte record gives (50 + 7) / 8 = 7.
void header(QueryHeader &h, ULONG tag, ULONG id, size_t size) {
    h.StructID = tag;
    h.DisplayID = id;
    h.SkipID = TAG_SKIP;
    h.Length = static_cast<ULONG>((size + 7) / 8);
}

} // namespace

const ModeDesc *findMode(ULONG id) {
    for (const ModeDesc &m : g_modes)
        if (m.id == id) return &m;
    return nullptr;
}

void resetDisplayDatabase() {}

} // namespace rt::gfx

using namespace rt::gfx;

extern "C" {

// Pass INVALID_ID to get the first mode, then each result to get the next. The last mode and
// unknown IDs both give INVALID_ID; the loop stops one entry early so that i + 1 stays inside the
// table.
ULONG NextDisplayInfo(ULONG lastID) {
    if (lastID == INVALID_ID) return g_modes[0].id;
    for (size_t i = 0; i + 1 < g_count; ++i)
        if (g_modes[i].id == lastID) return g_modes[i + 1].id;
    return INVALID_ID;
}

DisplayInfoHandle FindDisplayInfo(ULONG id) {
    // The cast merely fits the handle type. The entry is constant and must not be written through
    // the handle.
    return const_cast<ModeDesc *>(findMode(id));
}

ULONG ModeNotAvailable(ULONG id) {
    return findMode(id) ? 0 : DI_AVAIL_NOMONITOR;
}

// A non-null handle takes precedence over id. The record is built in full in a zeroed union and
// then cut to the caller's buffer, so a short buffer gets the leading bytes; the return value is
// the number copied, or 0 for an unknown mode or tag.
ULONG GetDisplayInfoData(DisplayInfoHandle handle, APTR buf, ULONG size, ULONG tagID, ULONG id) {
    const ModeDesc *m = handle ? static_cast<const ModeDesc *>(handle) : findMode(id);
    if (!m || !buf || !size) return 0;
    union {
        DisplayInfo disp;
        DimensionInfo dims;
        NameInfo name;
    } u;
    std::memset(&u, 0, sizeof(u));
    size_t n = 0;
    switch (tagID) {
    case DTAG_DISP: {
        DisplayInfo &d = u.disp;
        n = sizeof(d);
        header(d.Header, tagID, m->id, n);
        d.NotAvailable = 0;
        d.PropertyFlags = m->dipf;
        d.Resolution = {22, static_cast<WORD>((m->dipf & DIPF_IS_LACE) ? 22 : 44)};
        // Must come before SpriteResolution is copied from Resolution. The planar 1280x512 laced
        // mode ends up with {11, 22}.
        if (m->width >= 1280 && m->kind == Kind::Planar) d.Resolution.x = 11;
        d.PixelSpeed = 35;
        d.NumStdSprites = 8;
        // Planar modes report 4 bits per gun, and three guns make 12 bits or 4096 colours.
        d.PaletteRange = m->kind == Kind::Planar ? 4096 : 0xFFFF;
        d.SpriteResolution = d.Resolution;
        d.RedBits = d.GreenBits = d.BlueBits = m->kind == Kind::Planar ? 4 : 8;
        break;
    }
    case DTAG_DIMS: {
        DimensionInfo &d = u.dims;
        n = sizeof(d);
        header(d.Header, tagID, m->id, n);
        d.MaxDepth = static_cast<UWORD>(m->maxDepth);
        d.MinRasterWidth = 16;
        d.MinRasterHeight = 1;
        d.MaxRasterWidth = 16368;
        d.MaxRasterHeight = 16384;
        // Corners are inclusive, so 640x256 becomes 0, 0, 639, 255.
        const Rectangle r{0, 0, static_cast<WORD>(m->width - 1), static_cast<WORD>(m->height - 1)};
        d.Nominal = d.MaxOScan = d.VideoOScan = d.TxtOScan = d.StdOScan = r;
        break;
    }
    case DTAG_NAME: {
        NameInfo &d = u.name;
        n = sizeof(d);
        header(d.Header, tagID, m->id, n);
        // Copies at most DISPLAYNAMELEN - 1 characters; the zeroed union supplies the terminator.
        std::strncpy(reinterpret_cast<char *>(d.Name), m->name, DISPLAYNAMELEN - 1);
        break;
    }
    default: return 0;
    }
    const size_t c = std::min<size_t>(n, size);
    std::memcpy(buf, &u, c);
    return static_cast<ULONG>(c);
}

// An ID stored in the viewport counts if the table knows it. Otherwise the mode bits decide, and
// SUPERHIRES has an effect just when LACE is set too.
ULONG GetVPModeID(const struct ViewPort *vp) {
    if (!vp) return INVALID_ID;
    if (vp->ModeID && findMode(vp->ModeID)) return vp->ModeID;
    if (vp->Modes & LACE) return (vp->Modes & SUPERHIRES) ? SUPERLACE_KEY : HIRESLACE_KEY;
    return HIRES_KEY;
}

// Picks the smallest mode that covers the requested size, or the largest if none does, among those
// deep enough and matching the flags. Asking for 700x500 at depth 8 gives the chunky 800x600 mode,
// whose 480000 pixels beat the 655360 of 1280x512. With no tags, the first and smallest mode wins.
ULONG BestModeIDA(const struct TagItem *tags) {
    long long width = 0, height = 0, depth = 1;
    ULONG must = 0, mustNot = 0;
    for (const TagItem *t = tags; t && t->ti_Tag != TAG_DONE; ++t) {
        switch (t->ti_Tag) {
        case TAG_MORE:
            t = reinterpret_cast<const TagItem *>(t->ti_Data);
            if (!t) return INVALID_ID;
            // The continue runs the loop's ++t, so this step back makes the chained list start at
            // its first item. A null chain gives up with INVALID_ID.
            --t;
            continue;
        case BIDTAG_DIPFMustHave: must = static_cast<ULONG>(t->ti_Data); break;
        case BIDTAG_DIPFMustNotHave: mustNot = static_cast<ULONG>(t->ti_Data); break;
        case BIDTAG_NominalWidth:
        case BIDTAG_DesiredWidth: width = static_cast<long long>(t->ti_Data); break;
        case BIDTAG_NominalHeight:
        case BIDTAG_DesiredHeight: height = static_cast<long long>(t->ti_Data); break;
        case BIDTAG_Depth: depth = static_cast<long long>(t->ti_Data); break;
        case BIDTAG_ViewPort: {
            const ViewPort *vp = reinterpret_cast<const ViewPort *>(t->ti_Data);
            if (vp) {
                width = vp->DWidth;
                height = vp->DHeight;
            }
            break;
        }
        case BIDTAG_SourceID:
            // Fills in just the dimensions still zero at this point, so size tags placed earlier
            // are kept and later ones override it.
            if (const ModeDesc *m = findMode(static_cast<ULONG>(t->ti_Data))) {
                if (!width) width = m->width;
                if (!height) height = m->height;
            }
            break;
        default: break;
        }
    }
    const ModeDesc *best = nullptr;
    auto fits = [&](const ModeDesc &m) { return m.width >= width && m.height >= height; };
    for (const ModeDesc &m : g_modes) {
        if (m.maxDepth < depth || (m.dipf & must) != must || (m.dipf & mustNot)) continue;
        if (!best) {
            best = &m;
            continue;
        }
        const bool f = fits(m), bf = fits(*best);
        const long long area = static_cast<long long>(m.width) * m.height;
        const long long barea = static_cast<long long>(best->width) * best->height;
        // Strict comparisons keep the earlier entry on equal areas.
        if ((f && !bf) || (f && bf && area < barea) || (!f && !bf && area > barea)) best = &m;
    }
    return best ? best->id : INVALID_ID;
}

// Ignores its arguments and reports 0 whatever the tags ask.
ULONG VideoControl(struct ColorMap *, struct TagItem *) {
    return 0;
}

} // extern "C"
