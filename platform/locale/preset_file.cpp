// Reading a preset through dos, so that platform paths (SYS:Prefs/Presets/Locales/…) work.
#include "locale/preset.h"

namespace rt::locale {

// TODO(dos): read the file with dos Open/Read/Close once dos is on main; until then presets cannot be
// opened and OpenLocale(name) answers NULL.
bool ReadPreset(CONST_STRPTR path, Preset &out) {
    (void)path;
    (void)out;
    return false;
}

}  // namespace rt::locale
