// Fuzz target: any bytes as a shell start's arguments (NUL-separated, the program's name first) through the
// option parser, and as the tool types of the program's icon ("KEY=value" lines) through the look-ups the
// start makes. Nothing is read past an argument, every lock the parse takes is let go, and a -A target that
// was taken fits its field.
#include "app/startup.h"
#include "fuzz_boot.h"

#include "plat/dos.h"
#include "plat/icon.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *, char ***argv) {
    sb_FuzzBoot(argv, nullptr, 0);
    return 0;
}

namespace {

std::vector<std::string> split(const uint8_t *data, size_t size, char separator) {
    std::vector<std::string> out(1);
    for (size_t i = 0; i < size && out.size() <= 64; i++) {
        if (char(data[i]) == separator) out.emplace_back();
        else out.back() += char(data[i]);
    }
    return out;
}

void unlockAll(struct StartupData *sd) {
    for (BPTR *lock : {&sd->sd_DocDir, &sd->sd_DocDrawer, &sd->sd_FontDrawer, &sd->sd_GfxDrawer, &sd->sd_MacroDrawer,
                       &sd->sd_TextClipDrawer, &sd->sd_TemplateDrawer})
        if (*lock) UnLock(*lock), *lock = 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // the first byte says which reader, the rest is its input
    if (size < 1) return 0;
    const bool toolTypes = data[0] & 1;
    std::vector<std::string> words = split(data + 1, size - 1, toolTypes ? '\n' : '\0');
    if (!toolTypes) {
        std::vector<char *> argv;
        for (std::string &w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        auto *sd = static_cast<struct StartupData *>(std::calloc(1, sizeof(struct StartupData)));
        if (!sd) return 0;
        std::strcpy(sd->sd_ProgName, "Scribora");
        m_ParseArgs(sd, LONG(words.size()), argv.data(), 0);
        if (std::memchr(sd->sd_Target, 0, sizeof sd->sd_Target) == nullptr) std::abort();
        if (std::memchr(sd->sd_DocName, 0, sizeof sd->sd_DocName) == nullptr) std::abort();
        m_TargetCommand(reinterpret_cast<CONST_STRPTR>(sd->sd_Target));
        unlockAll(sd);
        std::free(sd);
        return 0;
    }
    std::vector<CONST_STRPTR> tt;
    for (const std::string &w : words) tt.push_back(reinterpret_cast<CONST_STRPTR>(w.c_str()));
    tt.push_back(nullptr);
    for (const char *key : {"NOICON", "MAKEBACKUP", "BORDEROFF", "OLDPAGEEJECT", "DOCDRAWER", "FONTDRAWER", "GFXDRAWER",
                            "MACRODRAWER", "TEXTCLIPDRAWER", "TEMPLATEDRAWER"}) {
        CONST_STRPTR value = FindToolType(tt.data(), reinterpret_cast<CONST_STRPTR>(key));
        if (!value) continue;
        // the value lies inside one of the tool types
        bool inside = false;
        for (const std::string &w : words)
            if (value >= reinterpret_cast<CONST_STRPTR>(w.c_str()) && value <= reinterpret_cast<CONST_STRPTR>(w.c_str() + w.size()))
                inside = true;
        if (!inside) std::abort();
        if (BPTR lock = Lock(value, SHARED_LOCK)) UnLock(lock);
    }
    return 0;
}
