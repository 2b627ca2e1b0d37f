/* A document window's pens: the screen pens of the 16 palette colours, held only while the window is active. */
#ifndef SB_APP_PENS_H
#define SB_APP_PENS_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;

/* pe_Flags */
#define PENF_HELD    0x1   /* obtained and held */
#define PENF_REGAIN  0x2   /* obtain again when the window becomes active */

struct PenEntry {
    ULONG pe_Colour;       /* 0xRRGGBB */
    UWORD pe_Flags;
    WORD  pe_Pen;          /* -1 none */
    char  pe_Name[16];
};
PLAT_STATIC_ASSERT(sizeof(struct PenEntry) == 24, "PenEntry is 24 bytes");

#define PEN_ENTRIES 16
#define PEN_BLOCK_SIZE (PEN_ENTRIES * sizeof(struct PenEntry) + PEN_ENTRIES * sizeof(WORD))   /* 416 */

/* pt_Flags */
#define PENTF_ACTIVE 0x1

/* ad_Pens of the window data */
struct PenTable {
    UWORD            pt_Flags;
    WORD             pt_Count;      /* entries, 16 while there is a block */
    struct PenEntry *pt_Entries;    /* one cleared block: the entries, then the index array */
    WORD             pt_Obtained;   /* entries in pt_Order */
    WORD            *pt_Order;      /* entry indices in the order their pens were obtained */
};

/* ctm_ReleasePens modes */
#define PENREL_OBTAINED 0x1
#define PENREL_INACTIVE 0x2
#define PENREL_ALL      0x4

void ctm_InitPenEntries(struct WinContext *wc, struct CTAppData *ad);
LONG ctm_GetPen(struct WinContext *wc, LONG entry);
void ctm_ReleasePens(struct WinContext *wc, ULONG mode);
void ctm_ReallocPens(struct WinContext *wc);
void ctm_FreePens(struct WinContext *wc, struct CTAppData *ad);

PLAT_EXTERN_C_END

#endif
