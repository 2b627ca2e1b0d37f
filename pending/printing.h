// Stand-ins for the PostScript and PDF output drivers that printed text goes to.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct te;
struct TextAttr;
struct TextLine;
struct FontDef;
LONG ps_SelectFont(struct te *te, struct FontDef *font);                                         /* 0, nothing */
void ps_ShowText(struct te *te, CONST_STRPTR text, LONG x, LONG y, LONG pen, UBYTE style);        /* nothing */
void ps_ShowJustified(struct te *te, CONST_STRPTR text, LONG count, LONG x, LONG y, LONG pen, UBYTE style,
                      LONG width);                                                                /* nothing */
void pdf_RunColour(struct te *te, const struct TextAttr *run);                                    /* nothing */
void pdf_ShowText(struct te *te, const struct TextAttr *run, CONST_STRPTR text, LONG count, LONG x, LONG y,
                  LONG pen, UBYTE style, LONG width, LONG ulinePos, LONG flag);                   /* nothing */
void pdf_ShowGlyphText(struct te *te, const struct TextAttr *run, struct TextLine *line, UBYTE extra, LONG x,
                       LONG y, UBYTE style, struct FontDef *font);                                 /* nothing */
struct WinContext;
LONG prq_PrintDialog(struct WinContext *window);                                          /* -1: cancelled */
/* the resolution of printer number printer (the print settings' one + 1): FALSE, no printer answers */
BOOL prq_QueryPrinter(struct WinContext *window, LONG printer, WORD *xdpi, WORD *ydpi);
LONG prt_Print(struct WinContext *window, WORD flag);                                     /* 1: failed */
LONG mm_MailMerge(struct WinContext *window, APTR data);                                  /* 0 */
/* writes the document as a PDF file to path: 0, nothing written */
LONG pdf_ExportFile(struct WinContext *window, CONST_STRPTR path);
/* the print job's abort test over its progress record: FALSE, never aborted */
BOOL prt_PollAbort(APTR progress);
/* the PDF output of the objects (nothing is output; the call log holds the first three words) */
struct RenderContext;
struct dobPrintPDF;
struct ShapeData;
void pdf_SetStrokeColour(struct RenderContext *rc, ULONG colour);
void pdf_SetLineWidth(struct RenderContext *rc, LONG points);
void pdf_MoveTo(struct RenderContext *rc, LONG x, LONG y);
void pdf_LineTo(struct RenderContext *rc, LONG dx, LONG dy);
void pdf_Stroke(struct RenderContext *rc);
LONG pdf_DrawObject(APTR object, const struct dobPrintPDF *msg, const UWORD *path, LONG count);   /* 0 */
LONG pdf_DrawEllipse(APTR object, struct ShapeData *data, const struct dobPrintPDF *msg);          /* 0 */
/* a picture on a PDF page (1: not placed, nothing output) */
LONG pdf_DrawPicture(APTR object, APTR pdf, APTR page);
/* the text blocks' fonts and PDF text: the font taken into the job's list (TRUE, nothing listed); one block's
 * text on a PDF page (0, nothing output; the call log holds the font, the text and the angle) */
struct PSJob;
BOOL ps_AddDocFont(struct PSJob *job, UWORD font);
/* the current PDF page's height in 1/720 inch (0: no page) */
LONG pdf_PageQuery(struct RenderContext *rc);
LONG pdf_ShowTextBlock(struct RenderContext *rc, const struct dobPrintPDF *msg, UWORD font, LONG size, LONG colour,
                       LONG width, LONG x, LONG y, LONG angle, CONST_STRPTR text, LONG length);
PLAT_EXTERN_C_END
