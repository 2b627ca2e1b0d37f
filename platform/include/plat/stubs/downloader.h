/* Slot stubs of downloader.library (version 1): Type 1 font programs for PostScript output.
 * The base is DOWNLOADER_BASE_VAR (default: the global DownloaderBase); define it before including to use
 * another. */
#ifndef PLAT_STUBS_DOWNLOADER_H
#define PLAT_STUBS_DOWNLOADER_H

#include "plat/exec.h"
#include "plat/stubs/lvo.h"

#define DOWNLOADER_NAME    "downloader.library"
#define DOWNLOADER_VERSION 1

#ifndef DOWNLOADER_BASE_VAR
#define DOWNLOADER_BASE_VAR DownloaderBase
PLAT_EXTERN_C_BEGIN
extern struct Library *DownloaderBase;
PLAT_EXTERN_C_END
#endif

/* Writes the font file at `path` into `output` (a dos handle open for writing) as a Type 1 font program.
 * 0 when a binary, Macintosh or plain-text Type 1 font was copied whole; 1 otherwise (also always after
 * the system's own outline font, written or not). */
static inline LONG DownloadFont(BPTR output, CONST_STRPTR path) {
    return rt::LVO<LONG(BPTR, CONST_STRPTR, struct Library *)>(DOWNLOADER_BASE_VAR, 5)(output, path,
                                                                                        DOWNLOADER_BASE_VAR);
}

#endif
