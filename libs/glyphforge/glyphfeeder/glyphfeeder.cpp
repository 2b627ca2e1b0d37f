// glyphfeeder.library (PROGDIR:Libs): the program's font driver plug-in. For now it claims no font, so every
// font goes to the outline engine its tag file names.
#include "glyphforge/glyphforge.h"

#include "plat/library.h"

namespace {

const char gfd_Version[] = "$VER: glyphfeeder.library 1.0 (21.12.2026)";

struct FontInfo *gfd_OpenFont(CONST_STRPTR, struct Library *) { return nullptr; }

void gfd_CloseFont(struct FontInfo *, struct Library *) {}

APTR gfd_Funcs[] = {RT_LIB_STANDARD_SLOTS, RT_LIBFUNC(gfd_OpenFont), RT_LIBFUNC(gfd_CloseFont), RT_LIB_TABLE_END};

} // namespace

RT_LIBRARY("glyphfeeder.library", 1, 0, gfd_Version + 6, struct Library, gfd_Funcs, nullptr);
