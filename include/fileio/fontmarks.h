/* Which entries of the document font table the document uses: a used entry keeps its id (>= 0), one not in
 * use has it negated while a writer runs (id 0 cannot carry the mark and always counts as used). A marking
 * always ends with vlio_ResetFontMarks, so no negative id outlives it. */
#ifndef SB_FILEIO_FONTMARKS_H
#define SB_FILEIO_FONTMARKS_H

#include "plat/iffparse.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct MinList;

#define ID_QVRT MAKE_ID('Q', 'V', 'R', 'T')

/* flag 0: every id negated (call it once per marking); 1: every id made positive again */
void vlio_MarkAllFonts(struct CTAppData *ad, WORD flag);
/* The first entry whose id, sign aside, is `font` becomes used; nothing when there is none. */
void vlio_MarkFont(struct CTAppData *ad, UWORD font);
/* The fonts of every attribute run of a list of TextPara. */
void vlio_MarkParaFonts(struct CTAppData *ad, struct MinList *paras);
/* Entries still unused that a document object uses become used. */
void vlio_MarkObjectFonts(struct CTAppData *ad);
/* Marks for the whole document (ID_QVRT: the three text edits of every section, then the objects) or, for any
 * other form, the current selection; the number of used entries. */
LONG vlio_MarkFonts(struct CTAppData *ad, LONG form);
LONG vlio_MarkUsedFonts(struct CTAppData *ad);   /* vlio_MarkFonts for ID_QVRT */
LONG vlio_CountUsedFonts(struct CTAppData *ad);  /* entries whose id is >= 0 */
void vlio_ResetFontMarks(struct CTAppData *ad);  /* vlio_MarkAllFonts with 1 */

PLAT_EXTERN_C_END

#endif
