/* Arranging the main sections: the record of their new order and applying it to the document. */
#ifndef SB_SECTIONS_SORD_H
#define SB_SECTIONS_SORD_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct Section;

/* one entry per main section (an AllocNode payload), in the order the user arranges */
struct SectionOrderEntry {
    struct Node    *soe_Node;      /* the section's node in ad_Sections */
    struct Section *soe_Section;
    WORD            soe_Start;     /* its place among the main sections when the record was made, from 0 */
};

struct SectionOrder {
    struct List so_Entries;
    WORD        so_Count;
    APTR        so_EndnoteMap;      /* 8 bytes per endnote; NULL without endnotes */
    ULONG       so_EndnoteMapSize;
};

/* the Arrange Sections requester over the window's main sections: the record in the order the user chose,
 * NULL when cancelled or when memory runs out */
struct SectionOrder *sord_Build(struct WinContext *window);
/* the record of the document's main sections in their present order; NULL when memory runs out */
struct SectionOrder *sord_Collect(struct CTAppData *ad);
/* the new number of the main section numbered `old` (its entry's place), `old` when no entry started there */
WORD sord_NewNumber(const struct SectionOrder *order, WORD old);
/* the order applied to the window's document when it changed; 1 */
LONG sord_Apply(struct WinContext *window, struct SectionOrder *order);
/* entries, endnote map and record freed; NULL is allowed */
void sord_Free(struct SectionOrder *order);

PLAT_EXTERN_C_END

#endif
