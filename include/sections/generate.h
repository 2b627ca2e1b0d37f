/* The generated sections' content: the paragraphs every generator builds by element code (the number of a
 * style in the list of the section's type), the common ending of a generator, and the generators of the table
 * of contents, the table of illustrations, the outline and the bibliography with their options pages and the
 * bibliography's entry requester. A generator fills the current section's body, which the section list has
 * saved and emptied; it answers 1, or 0 when it failed (the section list then puts the old text back). */
#ifndef SB_SECTIONS_GENERATE_H
#define SB_SECTIONS_GENERATE_H

#include "plat/exec.h"
#include "sections/section.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct te;
struct TextPara;
struct TextLine;
struct TabPage;
struct NewStyle;
struct IllustrationRec;

/* element codes */
#define GEN_TOC_TITLE   110
#define GEN_TOC_BLANK   111
#define GEN_TOC_LEVEL1  112
#define GEN_TOC_LEVEL8  119
#define GEN_OL_TITLE    120
#define GEN_OL_BLANK    121
#define GEN_OL_LEVEL1   122
#define GEN_OL_LEVEL8   129
#define GEN_BIB_TITLE   150
#define GEN_BIB_BLANK   151
#define GEN_BIB_ENTRY   152
#define GEN_TOI_TITLE   160
#define GEN_TOI_SECTION 161
#define GEN_TOI_BLANK   162
#define GEN_TOI_ENTRY   163

/* option flags */
#define TOCF_TITLE      0x4
#define TOIF_TITLE      0x2
#define TOIF_SEPARATE   0x4
#define TOIF_NAMES      0x8
#define OLF_TITLE       0x1
#define OLF_ROMANFIRST  0x2   /* "I. A. 1. a." */
#define OLF_LETTERFIRST 0x4   /* "A. I. a. 1." */
#define BIBF_TITLE      0x1

/* ---- generated paragraphs (genpara.cpp) ---- */

/* gen_ApplyLook */
#define GENLOOK_APPLIED  1
#define GENLOOK_MISSING  0    /* no style of that number in the current section's list */
#define GENLOOK_FAILED  (-1)  /* its font could not be had or it could not be applied */

/* The look of an element code: its style in the current section's list, its font opened, applied. */
WORD gen_ApplyLook(struct WinContext *wc, struct TextPara *para, UBYTE code);
/* Puts a tab stop into a paragraph in position order: 0 done, 1 a stop was there already (it stays),
 * -1 out of memory. */
WORD gen_InsertTabStop(struct TextPara *para, UWORD kind, UWORD leader, LONG position);
/* The width of the text a generated line may fill (where the right-aligned page numbers go). */
LONG gen_TextWidth(struct te *te);
/* The page number of a line or an object at a vertical position of a section: the position divided by the
 * page height of the edit being generated (a page height of 0 or less counts page 0), plus the section's
 * first page. */
WORD gen_PageOf(struct te *te, struct Section *section, LONG y);
/* The section's page-number text (prefix and number) of that page into buf (size bytes). */
void gen_PageText(struct CTAppData *ad, struct Section *section, WORD page, char *buf, LONG size);
/* Appends the tab and the page text to an entry with two runs copied from its last run (the tab, mode 1; the
 * text, mode 0). FALSE when memory ran out. */
BOOL gen_AppendPageText(struct TextPara *para, CONST_STRPTR text, LONG length);

/* A paragraph from the template (its last run, indents, hot zone and flags without 0x7030), holding the text,
 * with the code as its style number and the code's look when the list has it (else the template's look);
 * appended to the text edit. NULL when memory ran out or the look could not be applied. */
struct TextPara *toi_InsertGenPara(struct WinContext *wc, struct te *te, struct TextPara *model, UBYTE code,
                                   CONST_STRPTR text, LONG length);
/* A paragraph with the text edit's default indents, hot zone and flags (without 0x7030) and the code as its
 * style number. Without a text: a copy of the source's characters and runs without tabs and endnote markers.
 * With a text: the text in one run like the source's first (mode 0), with the code's look; a code the list
 * lacks fails. Appended to the text edit; NULL on failure. */
struct TextPara *outl_InsertGenPara(struct WinContext *wc, struct te *te, struct TextPara *source, UBYTE code,
                                    CONST_STRPTR text, LONG length);
/* Removes tab characters and tab runs, and endnote markers with their characters (one run stays). */
void outl_StripTabs(struct TextPara *para);
/* Lays the whole text edit out anew and puts the caret at its start; 0 when the layout failed. */
BOOL gen_Relayout(struct te *te);
/* What every generator does at its end: the caret, the whole view, the scrollers and the rulers. */
void gen_Finish(struct WinContext *wc, struct te *te);

/* A heading found by the contents and outline generators: the line that starts its paragraph, its section
 * and its level code. */
struct GenHeading {
    struct TextLine *gh_Line;
    struct Section  *gh_Section;
    WORD             gh_Level;
};

/* ---- the table of contents (toc.cpp) ---- */
LONG toc_BuildSection(struct WinContext *wc, struct TextPara *model);
LONG toc_WriteSection(struct WinContext *wc, struct GenHeading *headings, LONG count, struct TextPara *model);
LONG toc_FinishEntry(struct WinContext *wc, struct TextPara *entry, LONG pageLength, WORD level);

/* ---- the outline (outline.cpp) ---- */
LONG outl_BuildSection(struct WinContext *wc, struct TextPara *model);
LONG outl_WriteSection(struct WinContext *wc, struct GenHeading *headings, LONG count, struct TextPara *model);
LONG outl_PrefixNumber(struct TextPara *para, CONST_STRPTR number, const struct TabStop *stop);
LONG outl_ApplyStyle(struct WinContext *wc, WORD level, struct TextPara *para);

/* ---- the table of illustrations (toi.cpp) ---- */
struct GenIllustration {
    struct MinNode gi_Node;
    CONST_STRPTR   gi_Title;
    LONG           gi_Y;
    WORD           gi_Section;
    UBYTE          gi_Type;
    UBYTE          gi_Layer;
};
/* Collects the titled objects of the Main sections' bodies into the list, sorted; FALSE when memory ran out
 * (the list holds what was collected). */
BOOL toi_Collect(struct WinContext *wc, struct MinList *list);
/* By section type, section number and vertical position; after the records equal to it. */
void toi_InsertSorted(struct MinList *list, struct GenIllustration *node);
LONG toi_WriteSection(struct WinContext *wc, struct MinList *list, struct TextPara *model);
void toi_FreeList(struct WinContext *wc, struct MinList *list);
LONG toi_BuildSection(struct WinContext *wc, struct TextPara *model);

/* ---- the bibliography (bib.cpp, bibreq.cpp) ---- */
LONG bib_BuildSection(struct WinContext *wc, struct TextPara *model);
/* The Edit Bibliography Entries requester over the document's entry list (a PrefList of text nodes): 0 when
 * confirmed (the list replaced), -1 when cancelled or it could not be shown (the list unchanged). */
LONG bib_EditEntriesDialog(struct WinContext *wc, APTR entries);

/* ---- the options pages the section settings dialog hosts (optpages.cpp) ---- */
/* Page builders (a TabPage's set-up call): the page's user data is the document (CTAppData); each edits the
 * document's options record of its type when it is left. */
ULONG toc_OptionsPage(struct TabPage *page);
ULONG toi_OptionsPage(struct TabPage *page);
ULONG outl_OptionsPage(struct TabPage *page);
ULONG bib_OptionsPage(struct TabPage *page);

PLAT_EXTERN_C_END

#endif
