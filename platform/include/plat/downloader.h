/* downloader.library (version 1): Type 1 font programs for PostScript output. Its slots: plat/stubs/downloader.h,
 * generated from libs/downloader/slots.tsv.
 *
 * DownloadFont(output, path) writes the font file at `path` into `output` (a dos handle open for writing) as a
 * Type 1 font program: 0 when a binary, Macintosh or plain-text Type 1 font was copied whole; 1 otherwise (also
 * always after the system's own outline font, written or not). */
#ifndef PLAT_DOWNLOADER_H
#define PLAT_DOWNLOADER_H

#include "plat/dos.h"

#define DOWNLOADER_NAME    "downloader.library"
#define DOWNLOADER_VERSION 1

#endif
