// Building preference files and comparing preference areas in tests.
#pragma once

#include "prefs/prefs.h"
#include "fileio/prefsfile.h"
#include "fileio/fuzz/memiff.h"
#include "gui/strips.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace prf_test {

using Bytes = std::vector<UBYTE>;
using Chunk = std::pair<std::string, Bytes>;

// Builds preference files as byte vectors, runs them through the vlio reader and writer, and
// compares the resulting areas. Form lays out the chunks with big-endian sizes from put32, Read
// loads such bytes into an AppShared, and Write turns an area back into bytes that Read accepts.
// Differences then names what changed on the way, so a test can go round and expect an empty
// string.
inline void put32(Bytes &b, ULONG v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(UBYTE(v >> s));
}

// FORM <type> with the chunks, each padded to even length
inline Bytes Form(const std::vector<Chunk> &chunks, const char *type = "QVPF") {
    Bytes body(type, type + 4);
    for (auto &c : chunks) {
        // Exactly four characters are copied, so a chunk name must have at least four.
        body.insert(body.end(), c.first.begin(), c.first.begin() + 4);
        put32(body, ULONG(c.second.size()));
        body.insert(body.end(), c.second.begin(), c.second.end());
        // The size field keeps the unpadded length: three data bytes are announced as 3 but take
        // up four.
        if (c.second.size() & 1) body.push_back(0);
    }
    Bytes f = {'F', 'O', 'R', 'M'};
    // The pad bytes and the type count here, the eight header bytes do not: one chunk of three
    // bytes gives 4 + 8 + 4 = 16.
    put32(f, ULONG(body.size()));
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

struct Area {
    AppShared *a;
    Area() : a(static_cast<AppShared *>(std::calloc(1, sizeof(AppShared)))) {
        std::memcpy(a->as_SpellLanguage, "none\0\0\0\0", 8);
    }
    ~Area() {
        // The preferences lie inside the block, so what they hold must be released before the
        // block itself.
        prf_FreePrefs(a);
        std::free(a);
    }
    // A copy would free the same block twice.
    Area(const Area &) = delete;
    PrefArea &p() { return a->as_Prefs; }
};

// reads a FORM QVPF from memory into the slots of flags
inline LONG Read(AppShared *a, const Bytes &file, UWORD flags = PRF_FLAG_USER | PRF_FLAG_STYLES) {
    MemIFF m;
    m.bytes = file;
    struct IFFHandle *iff = m.open(IFFF_READ);
    if (!iff) return -999;
    PrefSlotTable slots;
    vlio_PrefsSlots(&slots, &a->as_Prefs, flags);
    LONG r = vlio_ReadPrefsFile(iff, &slots, nullptr, a);
    MemIFF::close(iff);
    return r;
}

// writes the slots of flags as a FORM QVPF into memory
inline Bytes Write(AppShared *a, UWORD flags = PRF_FLAG_USER | PRF_FLAG_STYLES) {
    MemIFF m;
    struct IFFHandle *iff = m.open(IFFF_WRITE);
    PrefSlotTable slots;
    vlio_PrefsSlots(&slots, &a->as_Prefs, flags);
    // The size is unknown until the rows are written; PopChunk settles it. Each step runs only if
    // the one before returned 0, and a failure yields an empty vector, not a partial file.
    LONG r = PushChunk(iff, ID_QVPF, ID_FORM, IFFSIZE_UNKNOWN);
    if (r == 0) r = vlio_WritePrefsRows(iff, &slots);
    if (r == 0) r = PopChunk(iff);
    MemIFF::close(iff);
    return r == 0 ? m.bytes : Bytes{};
}

// The names of the records that differ between two areas ("" when none); lists by their contents.
inline std::string Differences(PrefArea &x, PrefArea &y) {
    std::string out;
// Compares raw bytes, padding included. Lists need LST, because their link pointers differ between
// two areas even when the contents agree.
#define REC(f) if (std::memcmp(&x.f, &y.f, sizeof x.f) != 0) out += #f " ";
#define LST(f) if (!prf_IsEqualLists(&x.f, &y.f)) out += #f " ";
    REC(as_Loaded) REC(as_AsciiPrefs) REC(as_StartPrefs) REC(as_PgePrefs) REC(as_DispPrefs) REC(as_DocPrefs)
    REC(as_ParPrefs) REC(as_PrtPrefs) REC(as_SplPrefs) REC(as_HyPrefs) REC(as_TypePrefs) REC(as_ColorPrefs)
    REC(as_PicPrefs) REC(as_LinePrefs) REC(as_BoxPrefs) REC(as_OvalPrefs) REC(as_PalettePrefs)
    LST(as_StylePrefs) LST(as_IdxStylePrefs) LST(as_TofCStylePrefs) LST(as_OLStylePrefs) LST(as_FNStylePrefs)
    LST(as_BibStylePrefs) LST(as_TofIStylePrefs) LST(as_MacroPrefs) LST(as_FontPrefs) LST(as_RTFFontPrefs)
    REC(as_SColPrefs) REC(as_ScreenColors) REC(as_IdxPrefs) REC(as_TOCPrefs) REC(as_TOIPrefs) REC(as_ENOPrefs)
    REC(as_BibPrefs) REC(as_OutlinePrefs) REC(as_DocSavePrefs) REC(as_SectPrefs) REC(as_TBlkPrefs)
    REC(as_HFPrefs) REC(as_PNPrefs) REC(as_ShapePrefs) REC(as_GrammarPrefs) REC(as_ACFlags) LST(as_ACList)
    REC(as_TablePrefs) REC(as_StoryPrefs) REC(as_FTPSPrefs)
    if (!bst_StripsEqual(&x.as_ButtonStrips, &y.as_ButtonStrips)) out += "as_ButtonStrips ";
#undef REC
#undef LST
    return out;
}

} // namespace prf_test
