/*
 * Turns calls to the PostScript, PDF and print-job entry points into log records with fixed
 * results. Each function passes at most three words to pnd_Report, with a mask saying which of
 * them is a string, and leaves its arguments unchanged. Counted text first goes through pnd_Text
 * to gain a terminator. No state is kept between calls, so no order is needed.
 */
#include "pending/printing.h"
#include "pending/report.h"

LONG ps_SelectFont(struct te *a1, struct FontDef *a2) {
    pnd_Report("ps_SelectFont", 0, IPTR(a1), IPTR(a2));
    return 0;
}
// The text goes to the log without a length, so it must be NUL-terminated, unlike in
// ps_ShowJustified.
void ps_ShowText(struct te *a1, CONST_STRPTR a2, LONG a3, LONG, LONG, UBYTE) {
    pnd_Report("ps_ShowText", PND_S2, IPTR(a1), IPTR(a2), IPTR(a3));
}
void ps_ShowJustified(struct te *a1, CONST_STRPTR a2, LONG count, LONG, LONG, LONG, UBYTE, LONG) {
    // The named copy must outlive the report, which reads its c_str(). A null text or a count of 0
    // or less gives an empty string.
    const std::string text = pnd_Text(a2, count);
    pnd_Report("ps_ShowJustified", PND_S2, IPTR(a1), IPTR(text.c_str()), IPTR(count));
}
void pdf_RunColour(struct te *a1, const struct TextAttr *a2) { pnd_Report("pdf_RunColour", 0, IPTR(a1), IPTR(a2)); }
void pdf_ShowText(struct te *a1, const struct TextAttr *a2, CONST_STRPTR a3, LONG count, LONG, LONG, LONG, UBYTE, LONG,
                  LONG, LONG) {
    const std::string text = pnd_Text(a3, count);
    // Three words are the limit, so the text takes the last one and the count shows only as the
    // length of the copy.
    pnd_Report("pdf_ShowText", PND_S3, IPTR(a1), IPTR(a2), IPTR(text.c_str()));
}
void pdf_ShowGlyphText(struct te *a1, const struct TextAttr *a2, struct TextLine *a3, UBYTE, LONG, LONG, UBYTE,
                       struct FontDef *) {
    pnd_Report("pdf_ShowGlyphText", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
// -1 is the cancelled answer; 0 would not tell the caller that.
LONG prq_PrintDialog(struct WinContext *a1) {
    pnd_Report("prq_PrintDialog", 0, IPTR(a1));
    return -1;
}
// Neither resolution word is written, so a caller must test for FALSE before reading them.
BOOL prq_QueryPrinter(struct WinContext *a1, LONG a2, WORD *, WORD *) {
    pnd_Report("prq_QueryPrinter", 0, IPTR(a1), IPTR(a2));
    return FALSE;
}
// 1 means failure here, whereas in ps_AddDocFont the same value means success.
LONG prt_Print(struct WinContext *a1, WORD a2) {
    pnd_Report("prt_Print", 0, IPTR(a1), IPTR(a2));
    return 1;
}
LONG mm_MailMerge(struct WinContext *a1, APTR a2) {
    pnd_Report("mm_MailMerge", 0, IPTR(a1), IPTR(a2));
    return 0;
}
LONG pdf_ExportFile(struct WinContext *a1, CONST_STRPTR a2) {
    pnd_Report("pdf_ExportFile", PND_S2, IPTR(a1), IPTR(a2));
    return 0;
}
BOOL prt_PollAbort(APTR a1) {
    pnd_Report("prt_PollAbort", 0, IPTR(a1));
    return FALSE;
}
void pdf_SetStrokeColour(struct RenderContext *a1, ULONG a2) { pnd_Report("pdf_SetStrokeColour", 0, IPTR(a1), a2); }
void pdf_SetLineWidth(struct RenderContext *a1, LONG a2) { pnd_Report("pdf_SetLineWidth", 0, IPTR(a1), IPTR(a2)); }
// Coordinates are signed: -1 reaches the log as a word with all bits set.
void pdf_MoveTo(struct RenderContext *a1, LONG a2, LONG a3) { pnd_Report("pdf_MoveTo", 0, IPTR(a1), IPTR(a2), IPTR(a3)); }
void pdf_LineTo(struct RenderContext *a1, LONG a2, LONG a3) { pnd_Report("pdf_LineTo", 0, IPTR(a1), IPTR(a2), IPTR(a3)); }
void pdf_Stroke(struct RenderContext *a1) { pnd_Report("pdf_Stroke", 0, IPTR(a1)); }
LONG pdf_DrawObject(APTR a1, const struct dobPrintPDF *a2, const UWORD *a3, LONG) {
    pnd_Report("pdf_DrawObject", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
// Answers 1 for a picture not placed, while pdf_DrawObject and pdf_DrawEllipse answer 0.
LONG pdf_DrawPicture(APTR a1, APTR a2, APTR a3) {
    pnd_Report("pdf_DrawPicture", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 1;
}
LONG pdf_DrawEllipse(APTR a1, struct ShapeData *a2, const struct dobPrintPDF *a3) {
    pnd_Report("pdf_DrawEllipse", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    return 0;
}
// TRUE lets the caller carry on although no font enters the job's list.
BOOL ps_AddDocFont(struct PSJob *a1, UWORD a2) {
    pnd_Report("ps_AddDocFont", 0, IPTR(a1), IPTR(a2));
    return TRUE;
}
LONG pdf_ShowTextBlock(struct RenderContext *, const struct dobPrintPDF *, UWORD font, LONG, LONG, LONG, LONG, LONG,
                       LONG angle, CONST_STRPTR text, LONG length) {
    const std::string t = pnd_Text(text, length);
    // The context and message are left out so that font, text and angle fit in the three words.
    pnd_Report("pdf_ShowTextBlock", PND_S2, IPTR(font), IPTR(t.c_str()), IPTR(angle));
    return 0;
}
LONG pdf_PageQuery(struct RenderContext *a1) {
    pnd_Report("pdf_PageQuery", 0, IPTR(a1));
    return 0;
}
