// glyphfeeder.library (PROGDIR:Libs): the program's font driver plug-in. For now it claims no font, so every
// font goes to the outline engine its tag file names.
#include "glyphforge/glyphforge.h"

#include "plat/library.h"
#include "glyphfeeder_slots.h"

namespace {

const char gfd_Version[] = "$VER: glyphfeeder.library 1.0 (21.12.2026)";

} // namespace

extern "C" struct FontInfo *gfd_OpenFont(CONST_STRPTR, struct Library *) { return nullptr; }

extern "C" void gfd_CloseFont(struct FontInfo *, struct Library *) {}

RT_LIBRARY("glyphfeeder.library", 1, 0, gfd_Version + 6, struct Library, gfd_FunctionTable, nullptr);
