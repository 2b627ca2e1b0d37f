/* The table of program entry points the macro library reaches through ad_MacroFuncs of a window's data: 48
 * pointer-sized slots in a fixed order (44 functions, the two paper tables, two functions). The library
 * compiles against this header, so a changed argument type is a compile error there; slot offsets are fixed.
 * Every call runs on the window's own process. Lengths are 1/720 inch; object ids are 32-bit, 0 none. */
#ifndef SB_APP_MACROTABLE_H
#define SB_APP_MACROTABLE_H

#include <stddef.h>
#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
/* Declared at file scope because the slots take only pointers to these types. A struct first named
   inside a parameter list would be a separate type there, and callers' pointers would not match
   it. */
struct CTAppData;
struct IntuiMessage;
struct FontName;
struct te;
struct ValueDesc;
struct TextPara;
struct TextAttr;
struct TablePrefs;
struct Rect32;
struct ObjectSettings;   /* the object records slots 13 and 14 exchange (the object code's) */

#define MFT_SLOTS       48
/* Seven keyword sizes plus the closing 0. A new size means raising this together with both arrays. */
#define MFT_PAPER_SIZES 8

/* The order of the fields is the contract with the library: a call goes through whatever pointer
   lies at the slot's offset. The asserts below pin the fields, not the functions stored in them. */
struct MacroFunctionTable {
    void   (*mft_DocStatus)(struct WinContext *wc, WORD status);                                   /* 0 */
    void   (*mft_SizePrepare)(struct WinContext *wc, struct IntuiMessage *message);               /* 1 */
    /* The size comes back through two WORDs, so at 1/720 inch the largest side is 32767, about
       45.5 inches. */
    WORD   (*mft_GetPageSize)(struct WinContext *wc, WORD *width, WORD *height);                  /* 2 */
    BOOL   (*mft_SetFontFromPath)(struct WinContext *wc, CONST_STRPTR path, struct FontName *rec,
                                  WORD report);                                                   /* 3 */
    LONG   (*mft_InsertText)(struct te *te, CONST_STRPTR text, WORD flag);                        /* 4 */
    UWORD  (*mft_DStrToMP)(WORD unit, CONST_STRPTR text, WORD comma, LONG *value);                /* 5 */
    /* No buffer size is passed here, unlike slot 8, so the caller must supply enough room for the
       text. */
    void   (*mft_MPtoDStr)(LONG value, WORD unit, STRPTR text, WORD comma);                       /* 6 */
    UWORD  (*mft_RequestText)(struct WinContext *wc, struct ValueDesc *vd);                       /* 7 */
    LONG   (*mft_GetStdDirPath)(WORD index, STRPTR buffer, LONG size);                            /* 8 */
    UWORD  (*mft_FindStyle)(struct WinContext *wc, CONST_STRPTR name);                            /* 9 */
    struct TextAttr *(*mft_GetAttr)(struct TextPara *para, LONG offset, LONG *rest, WORD *index); /* 10 */
    void   (*mft_GetSectionPages)(struct CTAppData *ad, WORD index, WORD *first, WORD *last);     /* 11 */
    void   (*mft_RenumberPages)(struct CTAppData *ad);                                            /* 12 */
    /* Slots 13 and 14 share one record type, so a caller can fetch the settings, change some and
       hand the same record back. Slots 15 and 16 pair up likewise, with the box as a second
       record. */
    BOOL   (*mft_GetObjectParams)(struct CTAppData *ad, struct ObjectSettings *params);             /* 13 */
    BOOL   (*mft_SetObjectParams)(struct CTAppData *ad, struct ObjectSettings *params);             /* 14 */
    BOOL   (*mft_GetTablePrefs)(struct CTAppData *ad, struct TablePrefs *prefs, struct Rect32 *box); /* 15 */
    BOOL   (*mft_SetTablePrefs)(struct CTAppData *ad, struct TablePrefs *prefs, struct Rect32 *box); /* 16 */
    LONG   (*mft_GetObjectRotation)(struct CTAppData *ad);                                        /* 17 */
    /* Slots 18 to 20 have identical types and differ only in what the last WORD means. The
       compiler would accept one of these functions in another's slot, so check the order when
       filling the table. With x 720 and y 1440 the position is 1 inch by 2 inches. */
    ULONG  (*mft_DrawLine)(struct CTAppData *ad, LONG x, LONG y, LONG w, LONG h, WORD arrow);     /* 18 */
    ULONG  (*mft_DrawBox)(struct CTAppData *ad, LONG x, LONG y, LONG w, LONG h, WORD bevel);      /* 19 */
    ULONG  (*mft_DrawOval)(struct CTAppData *ad, LONG x, LONG y, LONG w, LONG h, WORD arc);       /* 20 */
    ULONG  (*mft_DrawTextBlock)(struct CTAppData *ad, LONG x, LONG y, LONG w, LONG h,
                                CONST_STRPTR text);                                               /* 21 */
    ULONG  (*mft_InsertImage)(struct CTAppData *ad, CONST_STRPTR file, LONG x, LONG y, LONG w, LONG h,
                              WORD linked);                                                       /* 22 */
    ULONG  (*mft_CreateTable)(struct CTAppData *ad, LONG x, LONG y);                              /* 23 */
    BOOL   (*mft_SelectObject)(struct CTAppData *ad, ULONG id, WORD add);                         /* 24 */
    ULONG  (*mft_GetCurrentObject)(struct CTAppData *ad, WORD *kind);                             /* 25 */
    BOOL   (*mft_ObjectToFront)(struct CTAppData *ad, ULONG id);                                  /* 26 */
    BOOL   (*mft_ObjectToBack)(struct CTAppData *ad, ULONG id);                                   /* 27 */
    /* Start a walk here, then pass each id to slot 29 until 0 comes back. Use the same selected
       value throughout. */
    ULONG  (*mft_FirstObject)(struct CTAppData *ad, WORD selected);                               /* 28 */
    ULONG  (*mft_NextObject)(struct CTAppData *ad, ULONG id, WORD selected);                      /* 29 */
    BOOL   (*mft_SetObjectTitle)(struct CTAppData *ad, CONST_STRPTR title);                       /* 30 */
    /* No path handle passes between slots 31 to 34; the path being built is reached through ad
       alone. Call start, then lines and curves, then the end, which is the one that returns a
       ULONG instead of a BOOL. */
    BOOL   (*mft_StartPath)(struct CTAppData *ad, LONG x, LONG y);                                /* 31 */
    BOOL   (*mft_PathLineTo)(struct CTAppData *ad, LONG x, LONG y);                               /* 32 */
    BOOL   (*mft_PathCurveTo)(struct CTAppData *ad, LONG x1, LONG y1, LONG x2, LONG y2, LONG x3,
                              LONG y3);                                                           /* 33 */
    ULONG  (*mft_EndPath)(struct CTAppData *ad, WORD close);                                      /* 34 */
    /* rows picks the dimension and is not a count: one number comes back, so learning both rows
       and columns takes two calls. */
    LONG   (*mft_GetTableSize)(struct CTAppData *ad, WORD rows);                                  /* 35 */
    LONG   (*mft_TableInsert)(struct CTAppData *ad, WORD rows, LONG before, LONG count, LONG width); /* 36 */
    LONG   (*mft_GetColumnWidth)(struct CTAppData *ad, LONG column);                              /* 37 */
    /* width is a WORD although slot 37 returns a LONG, so keep it at 32767 or below. */
    LONG   (*mft_SetColumnWidth)(struct CTAppData *ad, LONG column, WORD width);                  /* 38 */
    BOOL   (*mft_GetActiveCell)(struct CTAppData *ad, LONG *row, LONG *column);                   /* 39: from 0 */
    /* Add 1 to both results of slot 39 before passing them here: row 2, column 0 from there is row
       3, column 1 here. */
    LONG   (*mft_SetActiveCell)(struct CTAppData *ad, LONG row, LONG column);                     /* 40: from 1 */
    ULONG  (*mft_NewFrame)(struct CTAppData *ad, LONG x, LONG y, LONG width);                     /* 41 */
    ULONG  (*mft_AttachNewFrame)(struct CTAppData *ad, LONG x, LONG y, LONG width);               /* 42 */
    LONG   (*mft_MakeFrameActive)(struct CTAppData *ad);                                          /* 43 */
    /* Slots 44 and 45 hold data addresses, not functions. The table carries no length for them, so
       limit the index with MFT_PAPER_SIZES. */
    const WORD *mft_PaperWidths;                                                                  /* 44 */
    const WORD *mft_PaperHeights;                                                                 /* 45 */
    /* Hands out two pointers that the caller keeps and gives back to slot 47, so each entry needs
       its matching leave. */
    void   (*mft_EnterCellText)(struct CTAppData *ad, struct te **te, struct te **saved);         /* 46 */
    void   (*mft_LeaveCellText)(struct CTAppData *ad, struct te *te, struct te *saved);           /* 47 */
};
/* 48 * 8 is 384 bytes, which also stops a build with pointers of another size. It catches an added
   or dropped slot; the offset checks below catch a reordering. */
PLAT_STATIC_ASSERT(sizeof(struct MacroFunctionTable) == MFT_SLOTS * 8, "48 pointer-sized slots");
/* For example, mft_PaperWidths in slot 44 must lie at byte 352. The field's name serves as the
   message, so a failure says which slot moved. */
#define MFT_AT(field, slot) PLAT_STATIC_ASSERT(offsetof(struct MacroFunctionTable, field) == (slot) * 8, #field)
MFT_AT(mft_DocStatus, 0); MFT_AT(mft_SizePrepare, 1); MFT_AT(mft_GetPageSize, 2); MFT_AT(mft_SetFontFromPath, 3);
MFT_AT(mft_InsertText, 4); MFT_AT(mft_DStrToMP, 5); MFT_AT(mft_MPtoDStr, 6); MFT_AT(mft_RequestText, 7);
MFT_AT(mft_GetStdDirPath, 8); MFT_AT(mft_FindStyle, 9); MFT_AT(mft_GetAttr, 10); MFT_AT(mft_GetSectionPages, 11);
MFT_AT(mft_RenumberPages, 12); MFT_AT(mft_GetObjectParams, 13); MFT_AT(mft_SetObjectParams, 14);
MFT_AT(mft_GetTablePrefs, 15); MFT_AT(mft_SetTablePrefs, 16); MFT_AT(mft_GetObjectRotation, 17);
MFT_AT(mft_DrawLine, 18); MFT_AT(mft_DrawBox, 19); MFT_AT(mft_DrawOval, 20); MFT_AT(mft_DrawTextBlock, 21);
MFT_AT(mft_InsertImage, 22); MFT_AT(mft_CreateTable, 23); MFT_AT(mft_SelectObject, 24);
MFT_AT(mft_GetCurrentObject, 25); MFT_AT(mft_ObjectToFront, 26); MFT_AT(mft_ObjectToBack, 27);
MFT_AT(mft_FirstObject, 28); MFT_AT(mft_NextObject, 29); MFT_AT(mft_SetObjectTitle, 30); MFT_AT(mft_StartPath, 31);
MFT_AT(mft_PathLineTo, 32); MFT_AT(mft_PathCurveTo, 33); MFT_AT(mft_EndPath, 34); MFT_AT(mft_GetTableSize, 35);
MFT_AT(mft_TableInsert, 36); MFT_AT(mft_GetColumnWidth, 37); MFT_AT(mft_SetColumnWidth, 38);
MFT_AT(mft_GetActiveCell, 39); MFT_AT(mft_SetActiveCell, 40); MFT_AT(mft_NewFrame, 41);
MFT_AT(mft_AttachNewFrame, 42); MFT_AT(mft_MakeFrameActive, 43); MFT_AT(mft_PaperWidths, 44);
MFT_AT(mft_PaperHeights, 45); MFT_AT(mft_EnterCellText, 46); MFT_AT(mft_LeaveCellText, 47);
#undef MFT_AT

/* The paper sizes by the PAGESETUP keyword number (USLetter, USLegal, A4, B5, Custom, A3, A5), then 0. */
extern const WORD mft_PaperWidths[MFT_PAPER_SIZES];
/* Runs parallel to mft_PaperWidths: one index picks both sides of a sheet. */
extern const WORD mft_PaperHeights[MFT_PAPER_SIZES];

/* The one table every document window's ad_MacroFuncs points at. */
extern const struct MacroFunctionTable MacroFunctionTable;

PLAT_EXTERN_C_END

#endif
