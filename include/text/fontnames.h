/* The built-in font names of older documents and preference files ("QuorSerif", "QuorSans" and their
 * _Bold/_Italic/_BoldItalic forms), mapped in place onto the Vera families; FALSE leaves any other name alone.
 * A leaf of its own: the text engine and the preferences reader both take it. */
#ifndef SCRIBORA_TEXT_FONTNAMES_H
#define SCRIBORA_TEXT_FONTNAMES_H

#include "plat/types.h"

PLAT_EXTERN_C_BEGIN

BOOL tf_MapBuiltinFont(char *name, WORD size);

PLAT_EXTERN_C_END

#endif
