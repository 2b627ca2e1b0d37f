/* Layer calls between graphics and diskfont: a disk font is opened with its sizes and baseline, and its
 * glyphs (tf_CharData, tf_CharLoc, tf_CharSpace, tf_CharKern, tf_Modulo, tf_XSize) are built when first
 * needed: graphics asks for them in SetFont, Text, TextLength, TextExtent and TextFit. */
#ifndef PLAT_FONTGLYPHS_H
#define PLAT_FONTGLYPHS_H

#include "plat/graphics.h"

PLAT_EXTERN_C_BEGIN

/* Builds the glyphs of tf; does nothing for a font that has them (tf_CharLoc set) or is not the builder's. */
typedef void (*rt_FontGlyphBuilder)(struct TextFont *tf);
void rt_SetFontGlyphBuilder(rt_FontGlyphBuilder builder);

/* The glyphs of tf, built now when they are not yet (graphics calls it before it reads them). */
void rt_FontGlyphs(struct TextFont *tf);

PLAT_EXTERN_C_END

#endif
