/* The font requester of the font commands: the system's font requester run over the document window. */
#ifndef SCRIBORA_FILEIO_FONTREQ_H
#define SCRIBORA_FILEIO_FONTREQ_H

#include "plat/qvshell.h"
#include "prefs/records.h"

PLAT_EXTERN_C_BEGIN

#define FREQ_CHOSEN    0
#define FREQ_CANCELLED 2   /* also: no requester could be made */

/* Runs the requester (title NULL: the requester's own). On FREQ_CHOSEN the record holds the font's file name,
 * the path "FONTS:" and, in fn_ID, the chosen point size; otherwise the record is unchanged. */
UWORD freq_FontRequest(struct WinContext *wc, CONST_STRPTR title, CONST_STRPTR button, struct FontName *out);

PLAT_EXTERN_C_END

#endif
