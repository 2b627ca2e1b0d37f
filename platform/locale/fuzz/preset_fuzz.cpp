// libFuzzer target: the locale preset parser on arbitrary text. What it accepts has its keys in lower case,
// its grouping ended by 0 and no empty language in the list; seeds are the presets the build installs.
#include "locale/preset.h"
#include "utility/latin1.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    rt::locale::Preset p;
    if (!rt::locale::ParsePreset(text, "fuzz.prefs", p)) return 0;
    for (const auto &kv : p.values)
        for (char c : kv.first)
            if (rt_Latin1Lower[UBYTE(c)] != UBYTE(c)) std::abort();
    if (!p.grouping.empty() && p.grouping.back() != 0) std::abort();
    for (const std::string &l : p.prefLanguages)
        if (l.empty()) std::abort();
    return 0;
}
