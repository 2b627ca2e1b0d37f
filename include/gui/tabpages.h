/* Tabbed-page dialogs: one requester, a block of tabs over a page frame, one object group per page, a row of
 * buttons; and the tab strip, a single row of tabs under a page object whose sub-objects are the pages. */
#ifndef SB_GUI_TABPAGES_H
#define SB_GUI_TABPAGES_H

#include "plat/qvshell.h"
#include "plat/utility.h"

PLAT_EXTERN_C_BEGIN

struct TabPage;
struct IntuiMessage;

#define TPG_KIND 999   /* the first word of a tabbed group's data block */
#define TPG_DATASIZE 256

typedef ULONG (*TabBuildFunc)(struct TabPage *page);   /* low 16 bits 0 fail the requester */
typedef void (*TabShownFunc)(struct TabPage *page);
typedef void (*TabRefreshFunc)(struct TabPage *page, IPTR value);
typedef void (*TabEndFunc)(struct TabPage *page);
/* value 0: a tab switch; else the pressed button. Non-zero refuses. */
typedef WORD (*TabLeaveFunc)(struct TabPage *page, struct ObjectGroup *group, LONG value);
typedef IPTR (*TabAttentionFunc)(struct WinContext *requester, struct ObjectGroup *group);

/* One page (400 bytes, zeroed by tpg_Create). */
struct TabPage {
    TabBuildFunc       tp_Build;        /* 0 */
    TabShownFunc       tp_Shown;        /* 8 */
    TabRefreshFunc     tp_Refresh;      /* 16 */
    TabEndFunc         tp_End;          /* 24 */
    TabLeaveFunc       tp_Leave;        /* 32 */
    TabAttentionFunc   tp_Attention;    /* 40 */
    struct WinContext *tp_Owner;        /* 48 */
    struct WinContext *tp_Requester;    /* 56 */
    APTR               tp_UserData;     /* 64: what tpg_GetGadget gives */
    struct ObjectGroup *tp_Group;       /* 72 */
    HOOKFUNC           tp_HookEntry;    /* 80: the item hook's function and data */
    APTR               tp_HookData;     /* 88 */
    struct Hook        tp_ItemHook;     /* 96: built from the two above */
    const struct TemplateEntry *tp_Template;   /* 136 */
    WORD               tp_Count;        /* 144: objects of the page's group */
    WORD               tp_First;        /* 146: first template slot given to CreateGroupObjects */
    WORD               tp_Main;         /* 148: slot of the main object (the outermost group) */
    WORD               tp_TitleWidth;   /* 150 */
    CONST_STRPTR const *tp_Labels;      /* 152: the page's label table (section "T") */
    CONST_STRPTR       tp_Title;        /* 160 */
    /* the GUI state kept while another page is shown */
    WORD               tp_SavedReady;   /* 168: GUI 52 */
    WORD               tp_SavedRowId;   /* 170: GUI 54 */
    WORD               tp_SavedActive;  /* 172: GUI 58 */
    WORD               tp_SavedField;   /* 174: GUI 60 */
    APTR               tp_SavedLimits;  /* 176: GUI 64 */
    APTR               tp_SavedCheck;   /* 184: GUI 72 */
    APTR               tp_SavedButton;  /* 192: GUI 80 */
    APTR               tp_SavedRefresh; /* 200: GUI 96 */
    UBYTE              tp_Reserved[192];
};
PLAT_STATIC_ASSERT(offsetof(struct TabPage, tp_ItemHook) == 96, "tp_ItemHook at 96");
PLAT_STATIC_ASSERT(offsetof(struct TabPage, tp_Count) == 144, "tp_Count at 144");
PLAT_STATIC_ASSERT(offsetof(struct TabPage, tp_SavedRefresh) == 200, "tp_SavedRefresh at 200");
PLAT_STATIC_ASSERT(sizeof(struct TabPage) == 400, "a page record is 400 bytes");

/* One tab (32 bytes): inclusive window coordinates. */
struct TabEntry {
    WORD            tb_Left, tb_Top, tb_Right, tb_Bottom;   /* 0 */
    WORD            tb_InnerLeft, tb_InnerTop, tb_InnerRight;   /* 8 */
    WORD            tb_Pad14;
    struct TabPage *tb_Page;                                /* 16 */
    WORD            tb_TitleX, tb_TitleY;                   /* 24 */
    WORD            tb_Row;                                 /* 28: 0 the front row */
    WORD            tb_Column;                              /* 30 */
};
PLAT_STATIC_ASSERT(offsetof(struct TabEntry, tb_Page) == 16, "tb_Page at 16");
PLAT_STATIC_ASSERT(sizeof(struct TabEntry) == 32, "a tab entry is 32 bytes");

struct TabbedPages {
    UQUAD                tpg_Kind;          /* 0: TPG_KIND */
    struct RequesterDesc tpg_Desc;          /* 8: what com_DoModal runs */
    struct WinContext   *tpg_Owner;         /* 160 */
    struct WinContext   *tpg_Requester;     /* 168 */
    struct TabPage      *tpg_Pages;         /* 176 */
    struct TabEntry     *tpg_Tabs;          /* 184 */
    CONST_STRPTR const  *tpg_TitleTable;    /* 192 */
    CONST_STRPTR         tpg_TitleSection;  /* 200 */
    WORD tpg_Left, tpg_Top, tpg_Right, tpg_Bottom;   /* 208: the page frame */
    WORD tpg_FirstTitle;     /* 216 */
    WORD tpg_ButtonStyle;    /* 218 */
    WORD tpg_Count;          /* 220 */
    WORD tpg_TabRows;        /* 222 */
    WORD tpg_TabsPerRow;     /* 224 */
    WORD tpg_WidestPage;     /* 226 */
    WORD tpg_HighestPage;    /* 228 */
    WORD tpg_TabWidth;       /* 230 */
    WORD tpg_PageMargin;     /* 232: vertical page margin */
    WORD tpg_TopMargin;      /* 234 */
    WORD tpg_RowWidth;       /* 236 */
    WORD tpg_FrameGap;       /* 238 */
    WORD tpg_Current;        /* 240: the page shown */
    WORD tpg_Pressed;        /* 242: -2 after creation, -1 none */
    WORD tpg_DefaultButton;  /* 244: copied to GUI 56 */
    WORD tpg_Pad246[5];
};
PLAT_STATIC_ASSERT(offsetof(struct TabbedPages, tpg_Desc) == 8, "tpg_Desc at 8");
PLAT_STATIC_ASSERT(offsetof(struct TabbedPages, tpg_Left) == 208, "tpg_Left at 208");
PLAT_STATIC_ASSERT(sizeof(struct TabbedPages) <= TPG_DATASIZE, "TabbedPages fits the requester's data block");

/* N pages from the owner's pool; NULL for N < 1 or when memory runs out (nothing left allocated). */
struct TabbedPages *tpg_Create(struct WinContext *owner, WORD count);
void tpg_Free(struct TabbedPages *tp);
/* The current page's user data for a tabbed group's data block, else the block itself. */
APTR tpg_GetGadget(APTR data);
void tpg_InitHook(struct Hook *hook, HOOKFUNC function, APTR data);

/* The group's hooks (the shell calls them). */
UWORD tpg_InitPages(struct WinContext *requester, struct RequesterLayout *layout, APTR hookData);
void tpg_SizeTabs(struct TabbedPages *tp, struct WinContext *requester, struct RequesterLayout *layout, APTR hookData);
void tpg_PlaceTabs(struct WinContext *requester);
/* The row width of perRow tabs for the widest title and page; the tab width in *tabWidth. */
WORD tpg_RowWidth(WORD perRow, WORD maxTitle, WORD widest, WORD *tabWidth);
void tpg_RefreshHook(struct WinContext *requester);
UWORD tpg_EndHook(struct EndCheckMsg *msg);
IPTR tpg_EventHook(struct Hook *hook, APTR requester, APTR event);
IPTR tpg_ButtonHook(struct RequesterObject *object, IPTR index, IPTR, IPTR);
void tpg_PageRefresh(struct WinContext *requester, IPTR value);

/* Drawing and clicks (tabs by index into the tab entries). */
void tpg_DrawTab(struct WinContext *requester, WORD tab, WORD withTitle, WORD withBorder, WORD erase, WORD unselect);
void tpg_DrawTitle(struct WinContext *requester, WORD tab, WORD highlighted);
/* 0 when the message was taken (a tab changed). */
WORD tpg_HandleClick(struct WinContext *requester, struct IntuiMessage *message);
void tpg_SelectTab(struct WinContext *requester);

/* The open group of a requester (its data block), NULL for another requester. */
struct TabbedPages *tpg_OfRequester(struct WinContext *requester);
/* Tests: called with every tabbed dialog's open group once it is on the screen with its tabs placed, before a
 * scripted answer runs (so a test can click tabs of a dialog the program opens). NULL removes it. */
typedef void (*TabsOpenedFunc)(struct WinContext *requester, struct TabbedPages *group);
void tpg_SetOpenedSeam(TabsOpenedFunc fn);

/* ---- the tab strip ---- */

#define TPC_MAXTABS 12

struct TabStripTab {
    struct RequesterObject *tt_Page;
    UQUAD        tt_Id;
    CONST_STRPTR tt_Title;
    WORD tt_Left, tt_Top, tt_Right, tt_Bottom;
    WORD tt_InnerLeft, tt_InnerTop, tt_InnerRight;
    WORD tt_TitleX, tt_TitleY, tt_TitleWidth;
    WORD tt_SavedLeft, tt_SavedTop;
};

struct TabStrip;
typedef WORD (*TabChangeFunc)(struct WinContext *requester, struct TabStrip *ts, WORD currentId);

struct TabStrip {
    struct WinContext      *ts_Requester;
    struct RequesterObject *ts_PageObject;
    CONST_STRPTR const     *ts_TitleTable;
    CONST_STRPTR            ts_TitleSection;
    TabChangeFunc           ts_Change;   /* non-zero allows; none allows */
    WORD                    ts_Slots;    /* sub-object slots of the page object to look at (the dialog's) */
    struct TabStripTab      ts_Tabs[TPC_MAXTABS];
    WORD ts_FirstTitle;
    WORD ts_Count;
    WORD ts_Left, ts_Top, ts_Right, ts_Bottom;
    WORD ts_TopMargin, ts_LowerMargin, ts_GapAbove, ts_GapBelow, ts_FrameGap;
    WORD ts_RowWidth, ts_FrameHeight, ts_TabWidth;
    WORD ts_Current, ts_Pressed;
    WORD ts_Fixed;
    WORD ts_PageLeft, ts_PageTop;   /* the page object's place when the strip was laid out */
};

void tpc_Layout(struct WinContext *requester, struct ObjectGroup *group, struct RequesterObject *pageObject,
                struct TabStrip *ts);
void tpc_Draw(struct TabStrip *ts);
/* 0 when a tab was changed (the message is taken), 1 otherwise. */
WORD tpc_HandleClick(struct WinContext *requester, struct IntuiMessage *message, struct TabStrip *ts);
WORD tpc_TabAt(struct TabStrip *ts, struct IntuiMessage *message);
WORD tpc_SelectTab(struct WinContext *requester, struct TabStrip *ts);
void tpc_DrawTab(struct WinContext *requester, struct TabStrip *ts, WORD tab, WORD withTitle, WORD withBorder,
                 WORD erase, WORD unselect);
void tpc_Highlight(struct WinContext *requester, struct TabStrip *ts, WORD tab, WORD highlighted);

PLAT_EXTERN_C_END

#endif
