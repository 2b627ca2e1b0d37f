/* The library bases the program opens itself (m_DoStartupStuff) and closes (m_CloseLibraries); zero while
 * closed. DOSBase, LocaleBase, UtilityBase and SysBase come from the platform's start-up. */
#ifndef SB_APP_BASES_H
#define SB_APP_BASES_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN
extern struct Library *GfxBase;
extern struct Library *LayersBase;
extern struct Library *IntuitionBase;
extern struct Library *DiskfontBase;
extern struct Library *IconBase;
extern struct Library *CyberGfxBase;
extern struct Library *IFFParseBase;
extern struct Library *PopupMenuBase;
extern struct Library *PixStoreBase;
extern struct Library *SbSpellBase;
extern struct Library *SbPdfBase;
extern struct Library *AslBase;
extern struct Library *GlyphForgeBase;
PLAT_EXTERN_C_END

#endif
