/* The document's index: its entries (a sorted list of words and phrases, compared without case through the
 * shell's ISO 8859-1 tables), marking them from the text, the Edit Index Entries requester, and the Index
 * section that lists every entry found in the Main sections with its pages under letter headers. */
#ifndef SB_SECTIONS_INDEX_H
#define SB_SECTIONS_INDEX_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct Section;
struct TextPara;
struct PrefList;
struct DataStream;
struct TabPage;
struct te;

/* An entry is a shell node whose payload is this record, followed by the text and its NUL (the document
 * reader makes its nodes with the same layout). */
struct IndexEntry {
    STRPTR ie_Text;    /* the text bytes after the record */
    ULONG *ie_Pages;   /* the page bitmap while the Index section is generated, else NULL */
};
#define IDX_ENTRY(node) ((struct IndexEntry *)((struct Node *)(node))->ln_Name)

/* A page bitmap: word 0 holds the number of words (itself included); page p is bit p % 32 of word 1 + p / 32. */
#define IDX_PAGEWORDS(total) ((((ULONG)(total) + 31) / 32) + 1)

/* the Index section's element codes and its options (IdxPrefs ix_Flags) */
#define GEN_IDX_TITLE  101
#define GEN_IDX_BLANK  102
#define GEN_IDX_LETTER 103
#define GEN_IDX_ENTRY  104
#define IDXF_TITLE     0x1
#define IDXF_LETTERS   0x2
#define IDXF_PAGEBITS  0x7   /* what the options page writes */

/* the longest selection a mark takes */
#define IDX_MAXMARK 255

/* the document's index entries */
struct PrefList *idx_List(struct CTAppData *ad);

/* A new entry node holding a copy of the text, no pages; NULL when out of memory. */
struct Node *idx_NewEntry(CONST_STRPTR text, LONG length);
/* The text trimmed of white space at both ends goes into the list in order: its place from 0, or -1 when
 * nothing is left, an entry equal to it apart from case is there, or memory ran out. */
LONG idx_AddEntry(APTR list, CONST_STRPTR text, LONG length);
/* The entry equal to the text apart from case removed and freed: 1, else 0. */
LONG idx_RemoveEntry(APTR list, CONST_STRPTR text);
/* Every entry's page bitmap for that many pages, cleared: 1, or 0 when memory ran out (the bitmaps made stay
 * until idx_FreePageRefs). */
LONG idx_AllocPageRefs(struct PrefList *list, LONG total);
/* Every entry's page bitmap freed. */
void idx_FreePageRefs(struct PrefList *list);
/* Marks a page in an entry's bitmap when the bitmap holds it. */
void idx_MarkPage(struct IndexEntry *entry, LONG page);
/* Finds every entry in the Main sections' text and marks the pages (document-wide) it is found on; 0 when
 * memory ran out. */
LONG idx_CollectPages(struct WinContext *wc, struct PrefList *list);
/* The runs of marked pages first..last of a bitmap, as page texts of the section numbered from `number`
 * (", " between runs, `separator` within a run), appended to the stream: 0, or 1 when memory ran out. */
LONG idx_PageListText(struct CTAppData *ad, struct Section *section, struct DataStream *out, const ULONG *pages,
                      LONG first, LONG last, LONG number, CONST_STRPTR separator);
/* A paragraph of the Index section from the template (its last run without length or mode, its tab stops,
 * indents, hot zone and flags without 0x7030), the code as its style, holding the text; appended to the
 * body. NULL when memory ran out. */
struct TextPara *idx_NewGenPara(struct WinContext *wc, struct te *te, struct TextPara *model, UBYTE code,
                                CONST_STRPTR text, LONG length);
/* The Index section's paragraphs from the collected pages (total pages in all): 1, or 0 when memory ran out. */
LONG idx_WriteSection(struct WinContext *wc, struct TextPara *model, LONG total);
/* The Index section (the section list's rebuilding): 1 done, 0 failed (the memory message shown). */
LONG idx_BuildSection(struct WinContext *window, struct TextPara *model);

/* The word at the caret, each word of the selection, the selection as one entry: 1 on success. */
LONG idx_MarkWord(struct CTAppData *ad);
LONG idx_MarkEachWord(struct CTAppData *ad);
LONG idx_MarkSelection(struct CTAppData *ad);

/* The Edit Index Entries requester over the list: 0 when confirmed (the list rebuilt), -1 otherwise. */
LONG idx_EditEntriesDialog(struct WinContext *window, APTR list);

/* The Index options page (a TabPage's set-up call, the document as the page's user data). */
ULONG idx_OptionsPage(struct TabPage *page);

PLAT_EXTERN_C_END

#endif
