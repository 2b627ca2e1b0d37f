/* Layer calls between graphics and diskfont: a disk font is opened with its rows and baseline, and its glyphs
 * are rendered when first needed. A font opened without any (tf_CharLoc NULL) gets them all on first use; a
 * font opened with a strike of cells has tf_CharLoc entries that say RT_GLYPH_UNBUILT until that glyph is
 * drawn in (its tf_CharSpace and tf_CharKern entries with it). graphics asks for what it reads: the whole
 * font in SetFont, Text, TextLength, TextExtent and TextFit, one glyph where it meets an unbuilt entry. */
#ifndef PLAT_FONTGLYPHS_H
#define PLAT_FONTGLYPHS_H

#include "plat/graphics.h"

#define RT_GLYPH_UNBUILT 0xFFFFFFFFUL   /* a tf_CharLoc entry whose glyph is not rendered yet */

PLAT_EXTERN_C_BEGIN

/* Renders glyph entry `index` of tf (index - tf_LoChar of a code; hi - lo + 1 for codes outside the range), or
 * every glyph not rendered yet when index < 0; the entry is stored last with release order. Does nothing for
 * a font that is not the builder's or has them. */
typedef void (*rt_FontGlyphBuilder)(struct TextFont *tf, LONG index);
void rt_SetFontGlyphBuilder(rt_FontGlyphBuilder builder);

/* Every glyph of tf, rendered now when they are not yet (for code that reads a font's arrays itself). */
void rt_FontGlyphs(struct TextFont *tf);

PLAT_EXTERN_C_END

#endif
