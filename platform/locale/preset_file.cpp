// Reading a preset through dos, so that platform paths (SYS:Prefs/Presets/Locales/…) work.
#include "locale/preset.h"

#include "plat/dos.h"

namespace rt::locale {

bool ReadPreset(CONST_STRPTR path, Preset &out) {
    constexpr LONG kMax = 64 * 1024;
    BPTR fh = Open(path, MODE_OLDFILE);
    if (!fh) return false;
    std::string text;
    char buf[4096];
    LONG n;
    bool ok = true;
    while ((n = Read(fh, buf, sizeof buf)) > 0) {
        text.append(buf, size_t(n));
        // Checked after each piece, so the text never outgrows the limit by more than one buffer.
        if (LONG(text.size()) > kMax) {
            ok = false;
            break;
        }
    }
    if (n < 0) ok = false;
    Close(fh);
    if (!ok) return false;
    std::string p(path);
    // Cuts after the last colon or slash: "PROGDIR:test.prefs" is passed on as "test.prefs", from
    // which the parser takes the default name.
    size_t cut = p.find_last_of(":/");
    return ParsePreset(text, cut == std::string::npos ? p : p.substr(cut + 1), out);
}

}  // namespace rt::locale
