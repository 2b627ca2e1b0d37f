/* A document's PDF settings, kept in the window data and stored raw as the document's "PDF " chunk. */
#ifndef SB_PRINT_PDFPREFS_H
#define SB_PRINT_PDFPREFS_H

#include <stddef.h>
#include "plat/exec.h"

#define PDF_TEXTLEN 256

struct PdfPrefs {
    UBYTE pdf_Fonts;                  /* 0 include all fonts, 1 none */
    UBYTE pdf_Reserved;
    UBYTE pdf_Direction;              /* 0 portrait, 1 landscape */
    UBYTE pdf_PageSize;               /* 0..11 */
    char  pdf_Output[PDF_TEXTLEN];    /* the output file */
    char  pdf_Subject[PDF_TEXTLEN];
    char  pdf_Title[PDF_TEXTLEN];
    char  pdf_Keywords[PDF_TEXTLEN];
    char  pdf_Author[PDF_TEXTLEN];
    char  pdf_Creator[PDF_TEXTLEN];
    char  pdf_Printer[PDF_TEXTLEN];   /* the network printer's address */
    UBYTE pdf_Target;                 /* 0 file, 1 upload, 2 network printer */
};
PLAT_STATIC_ASSERT(sizeof(struct PdfPrefs) == 1797, "PdfPrefs is 1797 bytes");
PLAT_STATIC_ASSERT(offsetof(struct PdfPrefs, pdf_Subject) == 260, "Subject at 260");
PLAT_STATIC_ASSERT(offsetof(struct PdfPrefs, pdf_Printer) == 1540, "printer address at 1540");
PLAT_STATIC_ASSERT(offsetof(struct PdfPrefs, pdf_Target) == 1796, "target at 1796");

#endif
