// Screen pens for the program's colours: shared best pens on palette screens, exact pens on true-colour
// screens, each recorded with the task that obtained it.
#include "core/internal.h"
#include "toolkit/pens.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// Turns RGB colours into pens of one screen and makes sure each pen obtained is given back.
// qvs_CreateScreenPens builds the info and hangs a PenState on pi_Private; obtaining and reserving
// add a record to its held list, and the release calls look records up there before touching the
// colour map. The lock guards that list, since several tasks may share one info. PIF_TRUECOLOR,
// set at creation, decides whether a colour is matched exactly or by the nearest palette entry.
// FreePenInfo hands back whatever is still recorded.
struct Held {
    LONG pen;
    struct Task *owner;
};

struct PenState {
    std::mutex lock;
    std::vector<Held> held;   // pens obtained or reserved through the info
    std::vector<LONG> std;    // the screen's standard pens, shared by the info so exact pens never recolour them
};

PenState *penState(struct PenInfo *info) { return static_cast<PenState *>(info->pi_Private); }

// Spreads one byte over 32 bits, as the pen calls take full-range components: 0xAB becomes
// 0xABABABAB. The mask lets callers pass a shifted rgb without cutting it first.
ULONG byte32(ULONG b) { return (b & 0xFF) * 0x01010101u; }

// A missing table or an entry out of range reads as 0, the same value as black.
ULONG entryColor(const struct ColorMap *cm, LONG n) {
    return (cm->ColorTable && n >= 0 && n < cm->Count) ? cm->ColorTable[n] & 0xFFFFFF : 0;
}

LONG obtainShared(struct ColorMap *cm, LONG n) {
    const ULONG c = entryColor(cm, n);
    // PEN_NO_SETCOLOR leaves the entry's colour alone, and without PEN_EXCLUSIVE the pen stays
    // open to other sharers.
    return ObtainPen(cm, n, byte32(c >> 16), byte32(c >> 8), byte32(c), PEN_NO_SETCOLOR);
}

// Squared distance, enough for ordering without a root: 0x102030 against 0x132430 gives 9 + 16 + 0
// = 25. The largest result, 3 * 255 * 255 = 195075, fits easily.
ULONG distance(ULONG a, ULONG b) {
    const LONG dr = LONG((a >> 16) & 255) - LONG((b >> 16) & 255);
    const LONG dg = LONG((a >> 8) & 255) - LONG((b >> 8) & 255);
    const LONG db = LONG(a & 255) - LONG(b & 255);
    return ULONG(dr * dr + dg * dg + db * db);
}

// The pens a palette screen can show, nearest colour first.
LONG obtainNearest(struct PenInfo *info, ULONG rgb) {
    struct ColorMap *cm = info->pi_ColorMap;
    // The colour map may hold fewer entries than the depth allows, so the smaller count bounds the
    // search.
    const LONG n = LONG(std::min<ULONG>(info->pi_NumColors, cm->Count));
    std::vector<std::pair<ULONG, LONG>> order;
    order.reserve(size_t(n));
    for (LONG i = 0; i < n; ++i) order.emplace_back(distance(entryColor(cm, i), rgb), i);
    // A stable sort keeps the lower pen number first among equally distant colours, so the same
    // request tries pens in the same order.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &o : order) {
        const LONG pen = obtainShared(cm, o.second);   // fails only for a pen someone holds alone
        if (pen >= 0) return pen;
    }
    return -1;
}

} // namespace

namespace qvs {

// Takes no lock, so no task may still be using the info. The pens go back before the block is
// freed because the colour map is read from it, and the screen must still be open.
void FreePenInfo(struct PenInfo *info) {
    if (!info) return;
    if (PenState *ps = penState(info)) {
        for (const Held &h : ps->held) ReleasePen(info->pi_ColorMap, h.pen);
        for (LONG pen : ps->std) ReleasePen(info->pi_ColorMap, pen);
        delete ps;
    }
    FreeBlock(info);
}

} // namespace qvs

extern "C" struct PenInfo *qvs_CreateScreenPens(struct Screen *screen, struct QvShellBase *) {
    if (!screen || !screen->ViewPort.ColorMap) return nullptr;
    struct DrawInfo *dri = GetScreenDrawInfo(screen);
    if (!dri || !dri->dri_Pens) return nullptr;
    auto *info = static_cast<struct PenInfo *>(qvs::AllocClear(sizeof(struct PenInfo)));
    auto *ps = new (std::nothrow) PenState;
    // Either allocation may have failed alone, so both are undone together along with the
    // DrawInfo.
    if (!info || !ps) {
        qvs::FreeBlock(info);
        delete ps;
        FreeScreenDrawInfo(screen, dri);
        return nullptr;
    }
    static const int kFrom[8] = {BACKGROUNDPEN, TEXTPEN, SHINEPEN, SHADOWPEN,
                                 FILLPEN, FILLTEXTPEN, HIGHLIGHTTEXTPEN, BARBLOCKPEN};
    // A screen with a shorter pen array gets pen 0 for the roles it lacks, instead of a read past
    // the end.
    for (int i = 0; i < 8; ++i) info->pi_StdPens[i] = UBYTE(kFrom[i] < dri->dri_NumPens ? dri->dri_Pens[kFrom[i]] : 0);
    info->pi_Depth = dri->dri_Depth;
    info->pi_Flags = dri->dri_Depth > 8 ? PIF_TRUECOLOR : 0;
    // Depth 8 gives 256 colours; anything deeper counts as 16777216, even a 16-bit screen.
    info->pi_NumColors = dri->dri_Depth > 8 ? (1UL << 24) : (1UL << dri->dri_Depth);
    info->pi_Screen = screen;
    info->pi_ColorMap = screen->ViewPort.ColorMap;
    info->pi_Private = ps;
    if (info->pi_Flags & PIF_TRUECOLOR) {
        for (int i = 0; i < NUMDRIPENS && i < dri->dri_NumPens; ++i) {
            const LONG pen = dri->dri_Pens[i];
            // Several drawing roles often use the same pen; one share for each distinct pen is
            // enough, and FreePenInfo returns exactly one.
            if (std::find(ps->std.begin(), ps->std.end(), pen) != ps->std.end()) continue;
            // A pen that can't be obtained is left out, so it is not released later by mistake.
            if (obtainShared(info->pi_ColorMap, pen) >= 0) ps->std.push_back(pen);
        }
    }
    FreeScreenDrawInfo(screen, dri);
    return info;
}

extern "C" LONG qvs_ObtainRgbPen(struct PenInfo *info, ULONG rgb, ULONG, struct QvShellBase *) {
    if (!info || !info->pi_ColorMap) return -1;
    rgb &= 0xFFFFFF;
    LONG pen;
    if (info->pi_Flags & PIF_TRUECOLOR) {
        // With exact precision and OBP_FailIfBad the call fails rather than hand back a merely
        // similar colour.
        const struct TagItem tags[] = {{OBP_Precision, IPTR(LONG(PRECISION_EXACT))}, {OBP_FailIfBad, TRUE},
                                       {TAG_DONE, 0}};
        pen = ObtainBestPenA(info->pi_ColorMap, byte32(rgb >> 16), byte32(rgb >> 8), byte32(rgb), tags);
    } else {
        pen = obtainNearest(info, rgb);
    }
    if (pen < 0) return -1;
    PenState *ps = penState(info);
    std::lock_guard<std::mutex> lk(ps->lock);
    // Obtaining the same colour twice leaves two records, each needing its own release.
    ps->held.push_back({pen, FindTask(nullptr)});
    return pen;
}

// The caller's own record of the pen first, else anyone's: a pen is given back once per obtain.
extern "C" void qvs_ReleaseRgbPen(struct PenInfo *info, LONG pen, struct QvShellBase *) {
    if (!info || pen < 0) return;
    PenState *ps = penState(info);
    std::lock_guard<std::mutex> lk(ps->lock);
    struct Task *me = FindTask(nullptr);
    auto it = std::find_if(ps->held.begin(), ps->held.end(), [&](const Held &h) { return h.pen == pen && h.owner == me; });
    if (it == ps->held.end())
        it = std::find_if(ps->held.begin(), ps->held.end(), [&](const Held &h) { return h.pen == pen; });
    if (it == ps->held.end()) return;   // never obtained through this info: not ours to give back
    // One record goes for one ReleasePen, so a pen obtained twice by the caller survives the first
    // release.
    ps->held.erase(it);
    ReleasePen(info->pi_ColorMap, pen);
}

extern "C" void qvs_ReleaseAllPens(struct PenInfo *info, struct QvShellBase *) {
    if (!info) return;
    PenState *ps = penState(info);
    std::lock_guard<std::mutex> lk(ps->lock);
    struct Task *me = FindTask(nullptr);
    // Other tasks' records move to the front in their old order, leaving the caller's as one tail
    // to release and cut off. Standard pens are kept in a separate list and stay held.
    auto mine = std::stable_partition(ps->held.begin(), ps->held.end(), [&](const Held &h) { return h.owner != me; });
    for (auto it = mine; it != ps->held.end(); ++it) ReleasePen(info->pi_ColorMap, it->pen);
    ps->held.erase(mine, ps->held.end());
}

// Shared mode ignores rgb and keeps the entry's present colour; any other mode asks for the pen
// exclusively and sets it to rgb. The record added here lets the ordinary release calls return it.
extern "C" LONG qvs_ReservePen(struct PenInfo *info, LONG pen, ULONG rgb, ULONG mode, struct QvShellBase *) {
    if (!info || !info->pi_ColorMap || pen < 0 || ULONG(pen) >= info->pi_NumColors || pen >= info->pi_ColorMap->Count)
        return -1;
    const LONG got = mode == RESERVEPEN_SHARED
        ? obtainShared(info->pi_ColorMap, pen)
        : ObtainPen(info->pi_ColorMap, pen, byte32(rgb >> 16), byte32(rgb >> 8), byte32(rgb), PEN_EXCLUSIVE);
    if (got < 0) return -1;
    PenState *ps = penState(info);
    std::lock_guard<std::mutex> lk(ps->lock);
    ps->held.push_back({got, FindTask(nullptr)});
    return got;
}

extern "C" ULONG qvs_GetPaletteColor(struct ViewPort *viewPort, LONG index, struct QvShellBase *) {
    if (!viewPort || !viewPort->ColorMap || index < 0 || index >= viewPort->ColorMap->Count) return 0;
    ULONG t[3];
    GetRGB32(viewPort->ColorMap, ULONG(index), 1, t);
    // GetRGB32 delivers 32-bit components, of which the top byte is kept: 0x12345678 gives 0x12.
    return ((t[0] >> 24) << 16) | ((t[1] >> 24) << 8) | (t[2] >> 24);
}

extern "C" void qvs_SetPaletteColor(struct ViewPort *viewPort, LONG index, ULONG rgb, struct QvShellBase *) {
    if (!viewPort || index < 0) return;
    SetRGB32(viewPort, ULONG(index), byte32(rgb >> 16), byte32(rgb >> 8), byte32(rgb));
}

// 0x0RGB -> 0x00RRGGBB: each nibble repeated.
extern "C" ULONG qvs_Rgb12ToRgb24(ULONG rgb12, struct QvShellBase *) {
    const ULONG r = (rgb12 >> 8) & 15, g = (rgb12 >> 4) & 15, b = rgb12 & 15;
    // Multiplying by 17 repeats a nibble, as 10 * 17 = 170 = 0xAA, so 0xF80 becomes 0xFF8800 and
    // 15 reaches the full 255.
    return (r * 17) << 16 | (g * 17) << 8 | (b * 17);
}

// 0x00RRGGBB -> 0x0RGB: the top nibble of each byte.
extern "C" ULONG qvs_Rgb24ToRgb12(ULONG rgb24, struct QvShellBase *) {
    // Low nibbles are cut, not rounded: 0x1F gives 1. A value widened by qvs_Rgb12ToRgb24 comes
    // back unchanged.
    return ((rgb24 >> 20) & 15) << 8 | ((rgb24 >> 12) & 15) << 4 | ((rgb24 >> 4) & 15);
}
