/* The section tab strip: page tabs above the document view (one per page of the current section) and section
 * tabs below it (one per section), framing the view like a ring binder. One strip per document window, in
 * CTAppData's ad_PageTabs; which rows are shown is the window's dsp_ClickTabs (bit 0 page tabs, bit 2 section
 * tabs). The window calls the ptab_ entries (gui/ptabcall.cpp), which answer nothing while the window has no
 * strip; ptab_Create makes one. */
#ifndef SB_SECTIONS_PTAB_H
#define SB_SECTIONS_PTAB_H

#include "plat/exec.h"
#include "plat/qvshell.h"

PLAT_EXTERN_C_BEGIN

struct RastPort;
struct IntuiMessage;
struct PageTabs;

#define PTAB_SHOW_PAGES    0x1
#define PTAB_SHOW_SECTIONS 0x4
#define PTAB_MAXTABWIDTH   240
#define PTAB_LABELSIZE     40

struct PageTabNode {
    struct WinBox ptn_Box, ptn_Inner;
    WORD ptn_Baseline;
    WORD ptn_Page;        /* the page of the section it shows, from 0 */
    WORD ptn_Row, ptn_Place;
};

struct SectionTabNode {
    struct WinBox stn_Box, stn_Inner;
    WORD stn_Section;     /* the section's place in ad_Sections */
    WORD stn_Place;
    WORD stn_Plus;        /* the "+" tab */
};

/* What the strip does, filled by ptab_Create; the window's entries go through it. */
struct PageTabOps {
    void (*pto_Free)(struct PageTabs *tabs);
    void (*pto_Layout)(struct PageTabs *tabs, struct WinBox *box, LONG mode);
    void (*pto_Refresh)(struct PageTabs *tabs);
    void (*pto_Relayout)(struct PageTabs *tabs);
    void (*pto_GoToPage)(struct PageTabs *tabs, LONG page);
    void (*pto_Click)(struct PageTabs *tabs, struct IntuiMessage *message);
    void (*pto_Forget)(struct PageTabs *tabs);
    void (*pto_Draw)(struct PageTabs *tabs);
    LONG (*pto_DrawPages)(struct PageTabs *tabs, WORD clear);
};

/* The page-tab rows for a usable width and box height (pure arithmetic). */
struct PageRows {
    WORD pr_RowsUsable;   /* a quarter of the height in rows */
    WORD pr_Rows;         /* rows used */
    WORD pr_TabsPerRow;
    WORD pr_TabWidth;
    WORD pr_RowsShown;
    WORD pr_TabsShown;
};

/* The section row for a width E (pure arithmetic); widths[i] the label widths of the names in mode 0. */
struct SectionRow {
    WORD sr_Mode;         /* 0 names, 1 short labels, 2 short labels and a "+" tab */
    WORD sr_TabWidth;
    WORD sr_Shown;        /* tabs in the row, the "+" tab included */
    WORD sr_First;        /* the section of the first tab */
};

struct PageTabs {
    /* the two fields the section commands set: -1 forgets the current page; 0 asks for the section row to be
     * laid out again (the number of sections when it was last laid out) */
    WORD pt_CurrentPage;
    WORD pt_SectionTab;
    const struct PageTabOps *pt_Ops;
    struct MemPool *pt_Pool;         /* the window's pool: the record, its raster ports and its nodes */
    struct WinContext *pt_Window;
    APTR pt_Data;                    /* the window's CTAppData */
    struct RastPort *pt_PageRP, *pt_SectionRP;
    struct WinBox pt_Box;            /* the window box the strip was laid out in */
    struct WinBox pt_FrameBox;       /* the frame around the document view */
    struct WinBox pt_PageBox;        /* the frame inset by 5: the document view */
    struct PageTabNode *pt_PageTabs;
    WORD pt_PageTabCount;            /* nodes allocated */
    WORD pt_CurPageTab;              /* index of the highlighted page tab, -1 none */
    WORD pt_PressedPageTab;          /* -1 none */
    char pt_Label[PTAB_LABELSIZE];
    WORD pt_RowH;                    /* T: 1.8 x the ruler font's height, at least 1 */
    WORD pt_PageRows, pt_RowsShown, pt_TabsPerRow, pt_TabsShown;
    WORD pt_PageCount;
    WORD pt_FirstTabPage;            /* the page of the first visible tab */
    WORD pt_PressedPage;             /* -1 none */
    WORD pt_BackPen;
    WORD pt_PageTabWidth;
    struct SectionTabNode *pt_SectionTabs;
    WORD pt_SectionTabCount;         /* nodes allocated */
    WORD pt_CurSectionTab, pt_PressedSectionTab;   /* indexes, -1 none */
    WORD pt_SectionTabsShown;
    WORD pt_LabelMode;
    WORD pt_SectionTabWidth;
    WORD pt_CurSection;              /* follows ad_CurSectionIndex */
    WORD pt_FirstSection;            /* the section of the first visible section tab */
    WORD pt_PressedSection;          /* -1 none */
    WORD pt_Shows;                   /* PTAB_SHOW_ as last laid out */
    WORD pt_Border;                  /* the window's border style */
    WORD pt_PageW, pt_PageH;         /* the page in window pixels */
    WORD pt_ViewMoved;               /* laid out again in the same box, the view box changed */
};

/* The strip of a window (its CTAppData's), from the window's pool: one page-tab node and two section-tab
 * nodes to start; NULL when anything cannot be allocated (nothing kept). ptab_Free gives it all back. */
struct PageTabs *ptab_Create(struct WinContext *window);

/* The window's entries (gui/ptabcall.cpp); each does nothing while the window has no strip. */
void ptab_Free(APTR tabs);
void ptab_Size(struct WinContext *window, WORD *width, WORD *height);
void ptab_Layout(APTR tabs, struct WinBox *box, LONG mode);   /* mode 0 full, 1 only when the box changed */
void ptab_Refresh(struct WinContext *window);
void ptab_Relayout(struct WinContext *window);
void ptab_GoToPage(struct WinContext *window, LONG page);
void ptab_Click(struct WinContext *window, struct IntuiMessage *message);
void ptab_Forget(struct WinContext *window);   /* the window went inactive: a press is forgotten */
void ptab_Draw(struct WinContext *window);
LONG ptab_DrawPages(struct WinContext *window, WORD clear);   /* 0: nothing drawn */
/* Whether the strip, laid out again for a new page count or section list, moved the document view since it
 * was last asked: the window then lays itself out again (at a tick, outside any text operation). */
BOOL ptab_ViewMoved(struct WinContext *window);

/* The arithmetic, open for the tests. */
WORD ptab_RowHeight(WORD fontHeight);
void ptab_PageRows(WORD width, WORD boxWidth, WORD boxHeight, WORD rowH, WORD pages, struct PageRows *out);
void ptab_SectionRow(WORD width, WORD count, WORD widest, WORD current, struct SectionRow *out);
WORD ptab_CurPage(LONG top, LONG pageHeight);
/* label cut with "..." until it is no wider than maxWidth (empty when "..." alone is wider) */
void ptab_FitLabel(struct RastPort *rp, CONST_STRPTR text, WORD maxWidth, char *out, LONG size);

PLAT_EXTERN_C_END

#endif
