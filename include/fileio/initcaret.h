/* Putting a built text's caret at its start. The text engine does the work; the program installs it at start-up,
 * so this library calls into the text engine without linking it. */
#ifndef SB_FILEIO_INITCARET_H
#define SB_FILEIO_INITCARET_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct te;
typedef void (*CaretStartFunc)(struct te *te);

/* the caret at offset 0 of the first paragraph and line, run 0, an insertion point; nothing while none is installed */
void ctf_InitCaret(struct te *te);
void ctf_SetCaretStart(CaretStartFunc func);   /* NULL: none */

PLAT_EXTERN_C_END

#endif
