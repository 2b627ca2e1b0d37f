/* The Object Settings dialog's working parts: the line-weight table, the colour list's selection, the default
 * records of the six settings kinds with their snapshot, what a settings page shows of a record and what its
 * leave step writes back, the text-block page's flow choice, the position page's arithmetic and which pages a
 * command opens. The frame dialog calls the same pieces. */
#ifndef SB_OBJECTS_OBPREFS_H
#define SB_OBJECTS_OBPREFS_H

#include "prefs/records.h"
#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct WinContext;
struct RequesterObject;

/* ---- the line weights ---- */
#define OBPRF_WEIGHTS 10
/* 0, 1, 5, 10, 20, 40, 60, 80, 100, 120 (1/10 point) */
void obprf_InitWeightTable(WORD *table);
/* The entry of a weight; 0 ("None") for a weight not in the table. */
WORD obprf_WeightToIndex(WORD weight);
/* The selected entry of a colour list object; -1 when it cannot be read. */
LONG obprf_GetColourGadget(struct RequesterObject *gadget);

/* ---- the default records ---- */
/* settings kinds and the mask bits of their pages */
#define OBK_GRAPHICS 0
#define OBK_LINE     1
#define OBK_BOX      2
#define OBK_OVAL     3
#define OBK_SHAPE    4
#define OBK_TEXTBLOCK 5
#define OBK_KINDS    6
#define OBPRF_MASK(kind) (1u << (kind))
#define OBPRF_ALL    0xFFFFu

/* Every kind's default record as the document had it before the dialog. */
struct ObprfSnapshot {
    struct GarPrefs  sn_Pict;
    struct LinePrefs sn_Line;
    struct GarPrefs  sn_Box;
    struct GarPrefs  sn_Oval;
    struct GarPrefs  sn_Shape;
    struct TBlkPrefs sn_TBlk;
};

/* A kind's default record in the document and its size (54, 56 or 264 bytes); NULL for another kind. */
APTR obprf_DefaultRecord(struct CTAppData *ad, WORD kind, ULONG *size);
/* Its place in a snapshot. */
APTR obprf_SnapshotRecord(struct ObprfSnapshot *snap, WORD kind);
/* The preference part of a kind (12, 13, 14, 15, 39, 24), -1 for another kind. */
WORD obprf_PrefPart(WORD kind);
/* The mask's default records into the snapshot, and back. */
void obprf_SaveDefaults(struct CTAppData *ad, struct ObprfSnapshot *snap, UWORD mask);
void obprf_RestoreDefaults(struct CTAppData *ad, const struct ObprfSnapshot *snap, UWORD mask);
/* The mask's default records become the application's (under its lock); the preferences file is then written
 * once, after the lock is let go. 0 written, else the write's failure; -1 without an application. */
LONG obprf_StoreDefaults(struct WinContext *wc, struct CTAppData *ad, UWORD mask);
/* The kinds of the mask whose default record differs from the snapshot. */
UWORD obprf_ChangedDefaults(struct CTAppData *ad, const struct ObprfSnapshot *snap, UWORD mask);

/* ---- the settings pages (kinds 0-4) ---- */
/* A page's controls. A value it cannot show is shown as the control's first sensible choice, and it stays as
 * stored unless that control was changed. */
struct ObprfPageView {
    WORD pv_Flow;          /* the choice 0-4 (0 left vertical ... 4 none) */
    WORD pv_Weight;        /* the weight entry */
    WORD pv_LineColour;    /* the line colour list's entry */
    WORD pv_Background;    /* kind 0: 0 solid, 1 transparent; kinds 2-4 the interior: 0 solid, 1 transparent */
    WORD pv_FillColour;    /* kinds 2-4 */
    WORD pv_Link;          /* kind 0: 0 save the graphic, 1 save a link */
    WORD pv_Display;       /* kind 0: the screen display entry 0-2 */
    WORD pv_ApplyAll;      /* kind 0: "Apply to All" */
    LONG pv_Distance;      /* the distance field's value */
};

/* What each control may do now. */
struct ObprfEnable {
    BOOL en_Distance;
    BOOL en_LineColour;
    BOOL en_FillColour;
    BOOL en_Contour;       /* kind 0: the two contour flows */
};

/* The page's controls for a record's style fields. */
void obprf_ShowHead(WORD kind, const struct ObjHead *head, struct ObprfPageView *view);
/* The enabling of the controls; for kind 0 a contour flow that may not be chosen becomes its vertical flow
 * (the EPS flag forbids them). */
void obprf_Dependencies(WORD kind, struct ObprfPageView *view, BOOL eps, struct ObprfEnable *en);
#define OBPRF_DISTANCE_MIN 9
#define OBPRF_DISTANCE_MAX 1440
/* The leave step: the controls now against those shown, into head (which holds the stored values). FALSE,
 * head untouched, when the distance is needed and outside its limits. */
BOOL obprf_LeaveHead(WORD kind, const struct ObprfPageView *shown, const struct ObprfPageView *now,
                     struct ObjHead *head);

/* The text-block page's flow choice (0 left, 1 right, 2 none) for a flow value, and the value of a choice. */
WORD obprf_BlockFlowChoice(WORD flow);
WORD obprf_BlockFlowValue(WORD choice);
/* The three Type Specs words a text block has no use for (style, script, case): set to -1, and put back. */
void obprf_HideBlockWords(struct TypePrefs *type, UWORD saved[3]);
void obprf_PutBackBlockWords(struct TypePrefs *type, const UWORD saved[3]);

/* ---- the exchange buffer ---- */
#define OBPRF_RECORD   284   /* a settings record */
#define OBPRF_STYLE    268   /* its bytes a settings page writes; the position follows */
struct ObprfExchange {
    UBYTE ex_Before[OBPRF_RECORD];
    UBYTE ex_After[OBPRF_RECORD];
};
/* "Before" as the first page set it up; "after" starts as its copy. */
void obprf_ExchangeBegin(struct ObprfExchange *ex, const void *record);
/* A settings page's leave step: its style bytes only; the position page's: the four position fields only. */
void obprf_ExchangeStyle(struct ObprfExchange *ex, const void *record);
void obprf_ExchangePosition(struct ObprfExchange *ex, const LONG rect[4]);
BOOL obprf_ExchangeChanged(const struct ObprfExchange *ex);

/* ---- the position page ---- */
/* The five fields: X, Y, Page, then End X and End Y for lines or Width and Height. */
struct ObprfPosition {
    LONG pf_X, pf_Y, pf_Page, pf_X2, pf_Y2;
};
#define OBPRF_COORD_MIN (-32767)
#define OBPRF_COORD_MAX 32767
/* The fields for a rectangle (left, top across pages, width, height; a line's end as its offset). A page height
 * of 0 shows page 1 and the top as it is. */
void obprf_ShowPosition(BOOL line, const LONG rect[4], LONG pageHeight, struct ObprfPosition *pos);
/* The leave step: the fields entered against those shown, into rect (which holds the stored values); a field
 * left as it was keeps its stored part. FALSE, rect untouched, for a page below 1 or a changed field outside its
 * limits (X, Y and the end -32767..32767, width and height 1..32767). */
BOOL obprf_LeavePosition(BOOL line, const struct ObprfPosition *shown, const struct ObprfPosition *entered,
                         LONG pageHeight, LONG rect[4]);

/* ---- which pages open ---- */
#define OBPRF_MAXTABS 7
#define OBPRF_POSITION_TAB 6   /* the Position page among the tab kinds */
/* The pages a command opens: kinds into tabs (OBPRF_POSITION_TAB for Position), their count; 0 when nothing
 * opens. active is 1 + the active object's settings kind, 0 without one (other values open nothing). */
WORD obprf_ChoosePages(ULONG command, WORD active, LONG selected, WORD tabs[OBPRF_MAXTABS]);


/* ---- the dialog ---- */
struct TabPage;
struct ObjectGroup;
struct ObjectSettings;

/* One run of the Object Settings dialog: what its pages share. */
struct ObprfDialog {
    struct WinContext   *od_Window;    /* the document window */
    struct CTAppData    *od_Data;
    struct ObprfExchange od_Exchange;  /* the active object's record as shown, and as confirmed */
    struct ObprfSnapshot od_Snapshot;  /* the default records before the dialog */
    BOOL                 od_Active;    /* an object is active: the pages edit the selection */
    BOOL                 od_KeepDefaults; /* the edited default records stay (no object, or Save) */
    UWORD                od_Mask;      /* the kinds of the pages shown */
    BOOL                 od_ApplyAll;  /* "Apply to All" was on when the Imported Graphics page was left */
};

/* Runs the dialog of a settings command (122, 194-198, 284, 287) over the document window: -1 cancelled or
 * nothing to open, 0 Save, 1 Use. */
LONG obprf_ObjectSettings(struct WinContext *window, ULONG command);
/* The pages' set-up steps (the page's user data is the dialog run): a settings page of kinds 0-4, the Text
 * Blocks page, the Position page. TRUE when the page is ready, FALSE when memory ran out. */
BOOL obprf_InitPage(struct TabPage *page, WORD kind);
BOOL obprf_PageTextBlocks(struct TabPage *page);
BOOL obprf_PagePosition(struct TabPage *page);
/* A settings page's leave step: 0 stored, 1 the page stays open. */
WORD obprf_LeavePage(struct TabPage *page, struct ObjectGroup *group, LONG button);
/* The Position requester over a settings record's rectangle (the Text Blocks page's): -1 cancelled or not
 * opened, 0 confirmed. */
LONG obprf_PositionRequester(struct WinContext *window, struct ObjectSettings *os);
/* What a confirmed dialog changes: the default records of the mask against the snapshot (every picture's
 * display with "Apply to All"), and with an active object the exchange buffer, applied to the selection as one
 * undo step with the text re-fitted around it. The document is marked modified on a change. TRUE on a change. */
BOOL obprf_ApplySettings(struct WinContext *window, struct ObprfDialog *dlg, UWORD mask);

PLAT_EXTERN_C_END

#endif
