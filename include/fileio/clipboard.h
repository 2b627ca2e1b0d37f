/* Text to the clipboard as an IFF FORM FTXT. */
#ifndef SB_FILEIO_CLIPBOARD_H
#define SB_FILEIO_CLIPBOARD_H

#include "plat/iffparse.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;

#define ID_FTXT MAKE_ID('F', 'T', 'X', 'T')
#define ID_CHRS MAKE_ID('C', 'H', 'R', 'S')

/* Writes clipboard unit 0: the string (a FORM FTXT holding one CHRS of its characters, no NUL) or, for NULL,
 * the window's selection. TRUE when it failed; the unit then keeps the clip it had. */
BOOL ftxt_CopyToClip(struct WinContext *window, CONST_STRPTR text);
/* FORM FTXT with one CHRS chunk of the string's bytes; the iffparse code (0 written). */
LONG ftxt_WriteString(struct IFFHandle *iff, CONST_STRPTR text);

PLAT_EXTERN_C_END

#endif
