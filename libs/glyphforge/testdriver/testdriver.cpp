// gftestdriver.library: a font driver plug-in for tests. It claims the paths ending in ".gtd" (any case) and
// describes them with fixed texts and underline values; slot 7 answers how many of its fonts are open, slot 8 how often it was asked.
#include "testengine/testengine.h"

#include "glyphforge/glyphforge.h"

#include "plat/library.h"
#include "gftestdriver_slots.h"

#include <cstdio>
#include <cstring>

struct TestDriverBase {
    struct Library td_Lib;
    LONG td_OpenFonts;
    LONG td_Attempts;
};

namespace {

const char td_Version[] = "$VER: gftestdriver.library 1.0 (21.12.2026)";

BOOL td_Claims(CONST_STRPTR path) {
    const size_t n = path ? std::strlen(path) : 0;
    if (n < 4) return FALSE;
    const char *s = path + n - 4;
    return s[0] == '.' && (s[1] | 0x20) == 'g' && (s[2] | 0x20) == 't' && (s[3] | 0x20) == 'd';
}

} // namespace

extern "C" {

struct FontInfo *td_OpenFont(CONST_STRPTR path, struct TestDriverBase *base) {
    base->td_Attempts++;
    if (!td_Claims(path)) return nullptr;
    auto *fi = static_cast<struct FontInfo *>(AllocVec(sizeof(struct FontInfo), MEMF_PUBLIC | MEMF_CLEAR));
    if (!fi) return nullptr;
    for (int i = 0; i < GF_INFO_TEXTS; ++i) std::snprintf(fi->fi_Text[i], GF_INFO_TEXTLEN, GF_TESTDRIVER_TEXT "%d", i);
    std::snprintf(fi->fi_Text[GF_INFO_PSNAME], GF_INFO_TEXTLEN, "%s", GF_TESTDRIVER_PSNAME);
    fi->fi_UnderlinePos = GF_TESTDRIVER_ULPOS;
    fi->fi_UnderlineThick = GF_TESTDRIVER_ULTHICK;
    base->td_OpenFonts++;
    return fi;
}

void td_CloseFont(struct FontInfo *fi, struct TestDriverBase *base) {
    if (!fi) return;
    base->td_OpenFonts--;
    FreeVec(fi);
}

LONG td_OpenFonts(struct TestDriverBase *base) { return base->td_OpenFonts; }
LONG td_Attempts(struct TestDriverBase *base) { return base->td_Attempts; }

} // extern "C"

RT_LIBRARY(GF_TESTDRIVER_NAME, 1, 0, td_Version + 6, struct TestDriverBase, td_FunctionTable, nullptr);
