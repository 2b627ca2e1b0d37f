/* A window's document made ready after it was emptied, reset or read: its font table, sections and text edits,
 * view and interface. */
#ifndef SB_FILEIO_INITDOC_H
#define SB_FILEIO_INITDOC_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;

#include "fileio/docopen.h"   /* the file types */

/* ctf_InitDoc modes */
#define INITDOC_NEWWIN   0   /* the first document of a new window */
#define INITDOC_OLDFILE  1   /* a file was just read into the window */
#define INITDOC_RESETWIN 2   /* the window's document was emptied and starts again */

/* TRUE when the document is ready (the caret's font can be had) */
BOOL ctf_InitDoc(struct WinContext *wc, struct CTAppData *ad, WORD type, WORD mode);
/* The document closed: fonts, generated-content lists, guides and the undo step freed; a document that is not new
 * is reset to main section 0 alone with an empty text. */
void ctf_close(struct WinContext *wc);

PLAT_EXTERN_C_END

#endif
