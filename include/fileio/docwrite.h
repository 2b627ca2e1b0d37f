/* The document writer: a document window stored as a FORM QVRT file that the reader takes back into the same
 * document, written through the one write path (a failed save leaves the file there as it was). */
#ifndef SB_FILEIO_DOCWRITE_H
#define SB_FILEIO_DOCWRITE_H

#include "plat/iffparse.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct TextPara;

/* Writes the document to path: 0, -4 out of memory, -5 the temporary beside the target cannot be made, else
 * the iffparse code of the failed step (a failed write, close, backup or replace is IFFERR_WRITE). With the
 * application's backup flag the old file is kept as "<path>.bak". The font marks are reset on every path. */
LONG vlio_WriteDoc(struct WinContext *wc, struct CTAppData *ad, CONST_STRPTR path);
/* The document's chunks into a FORM QVRT on an IFF handle opened for writing: 0 or the iffparse code. */
LONG vlio_WriteDocForm(struct IFFHandle *iff, struct CTAppData *ad);
/* One paragraph's chunks (RULE, a TABS per stop, an ATTR and its CHRS per run), as the document's text holds
 * them: 0 or the iffparse code. Frames and cells write their text with it. */
LONG vlio_WritePara(struct IFFHandle *iff, const struct TextPara *p);

PLAT_EXTERN_C_END

#endif
