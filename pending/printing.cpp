#include "pending/printing.h"

void ps_SelectFont(struct te *, struct FontDef *) { rt_Debug("pending: ps_SelectFont\n"); }
void ps_ShowText(struct te *, CONST_STRPTR, LONG, LONG, LONG, UBYTE) { rt_Debug("pending: ps_ShowText\n"); }
void ps_ShowJustified(struct te *, CONST_STRPTR, LONG, LONG, LONG, LONG, UBYTE, LONG) {
    rt_Debug("pending: ps_ShowJustified\n");
}
void pdf_RunColour(struct te *, const struct TextAttr *) { rt_Debug("pending: pdf_RunColour\n"); }
void pdf_ShowText(struct te *, const struct TextAttr *, CONST_STRPTR, LONG, LONG, LONG, LONG, UBYTE, LONG, LONG,
                  LONG) {
    rt_Debug("pending: pdf_ShowText\n");
}
void pdf_ShowGlyphText(struct te *, const struct TextAttr *, struct TextLine *, UBYTE, LONG, LONG, UBYTE,
                       struct FontDef *) {
    rt_Debug("pending: pdf_ShowGlyphText\n");
}
