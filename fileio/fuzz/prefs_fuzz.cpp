// Fuzz target: the preferences reader takes any bytes as a FORM QVPF into a preset area and frees it again.
// The runtime must be booted and qvshell open: fuzz_init.cpp does that in LLVMFuzzerInitialize.
#include "fileio/fuzz/memiff.h"
#include "fileio/prefsfile.h"
#include "prefs/prefs.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    auto *shared = static_cast<struct AppShared *>(std::calloc(1, sizeof(struct AppShared)));
    if (!shared) return 0;
    std::memcpy(shared->as_SpellLanguage, "none", 5);
    prf_PresetPrefs(shared);
    MemIFF m;
    m.bytes.assign(data, data + size);
    if (struct IFFHandle *iff = m.open(IFFF_READ)) {
        struct PrefSlotTable slots;
        vlio_PrefsSlots(&slots, &shared->as_Prefs, PRF_FLAG_USER | PRF_FLAG_STYLES);
        vlio_ReadPrefsFile(iff, &slots, nullptr, shared);
        MemIFF::close(iff);
    }
    // what was read must be a sound area: lists sane, counts true
    const struct PrefList *lists[] = {&shared->as_Prefs.as_StylePrefs, &shared->as_Prefs.as_MacroPrefs,
                                      &shared->as_Prefs.as_FontPrefs, &shared->as_Prefs.as_ACList};
    for (auto *l : lists)
        if (!prf_IsListSane(l)) std::abort();
    prf_FreePrefs(shared);
    std::free(shared);
    return 0;
}
