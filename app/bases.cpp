// The library bases the program defines (the start-up opens them).
#include "app/bases.h"
#include "plat/qvshell.h"
#include "plat/stubs/glyphforge.h"

extern "C" {
// Defines the global library base pointers, with C linkage so that their names stay plain for the
// library calls. Each starts null, so a library may be called only after its base has been set.
struct QvShellBase *QvShellBase = nullptr;
struct Library *PixStoreBase = nullptr;
struct Library *GfxBase = nullptr;
struct Library *LayersBase = nullptr;
struct Library *IntuitionBase = nullptr;
struct Library *DiskfontBase = nullptr;
struct Library *IconBase = nullptr;
struct Library *CyberGfxBase = nullptr;
struct Library *IFFParseBase = nullptr;
struct Library *PopupMenuBase = nullptr;
struct Library *SbSpellBase = nullptr;
struct Library *SbPdfBase = nullptr;
struct Library *AslBase = nullptr;
struct Library *GlyphForgeBase = nullptr;
}
