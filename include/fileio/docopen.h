/* Opening a document: the file's type from its first bytes, and the file read into the window by the reader of
 * its type. */
#ifndef SB_FILEIO_DOCOPEN_H
#define SB_FILEIO_DOCOPEN_H

#include "fileio/filter.h"
#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;

/* bytes looked at to decide a file's type */
#define DETECT_BYTES 32

/* The type of the file at path: FTYPE_NATIVE for a FORM QVRT, else what the file-type library says (FTYPE_ASCII
 * when it is not there or knows nothing), -1 when the file cannot be opened or read. An empty file is an empty
 * document: FTYPE_NATIVE when its name ends in ".sb", else FTYPE_ASCII. *filterLib is
 * the name of the library that reads the type, NULL for none (valid until the next detection in the process). */
LONG ctf_DetectFileType(CONST_STRPTR path, struct WinContext *wc, CONST_STRPTR *filterLib);
/* The file's size in bytes, 0 when it cannot be opened. */
QUAD ctf_FileSize(CONST_STRPTR path);
/* Opens DocPath into the window: TRUE when the document was read and made ready. On failure the user was told
 * (a path that cannot be opened by what it lacks, freq_TellNotOpened) and the window's document is closed (the
 * caller resets it). */
BOOL ctf_OpenDocPath(struct WinContext *wc);

PLAT_EXTERN_C_END

#endif
