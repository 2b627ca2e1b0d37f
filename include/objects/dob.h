/* The vocabulary of the document objects: method numbers, message records, attribute tags, object flags,
 * type codes and settings kinds. One header for every class (and for the stories, tables and the macro
 * library that speak to them).
 *
 * A message is a method id in an 8-byte slot followed by 8-byte slots: a rectangle takes two, a point one. */
#ifndef SB_OBJECTS_DOB_H
#define SB_OBJECTS_DOB_H

#include "graphics/geo.h"
#include "plat/exec.h"
#include "plat/qvshell.h"
#include "plat/utility.h"

#include <stddef.h>

PLAT_EXTERN_C_BEGIN

struct RastPort;
struct IFFHandle;
struct WinContext;
struct WinHandler;
struct WinHandlerMsg;
struct IntuiMessage;
struct DragState;
struct HashTable;
struct ObjectState;

/* ---- methods -------------------------------------------------------------------------------- */

/* OM_NEW 0x101, OM_DISPOSE 0x102, OM_SET 0x103, OM_GET 0x104 come with the shell */
#define DOBM_ADDHEAD        0x201
#define DOBM_ADDTAIL        0x202
#define DOBM_INSERT         0x203
#define DOBM_REMOVE         0x204
#define DOBM_SETDEVICE      0x206
#define DOBM_RENUMBERED     0x207   /* reserved: never sent */
#define DOBM_READ           0x208
#define DOBM_WRITE          0x209
#define DOBM_LOADFILE       0x20A
#define DOBM_ASSIGNID       0x20B
#define DOBM_RESERVED20C    0x20C   /* reserved: never sent */
#define DOBM_FLUSHCACHE     0x20D
#define DOBM_OBTAINPENS     0x20E
#define DOBM_RELEASEPENS    0x20F
#define DOBM_DRAW           0x210
#define DOBM_PRINTPS        0x211
#define DOBM_PRINTPDF       0x212
#define DOBM_WRAPSPAN       0x213
#define DOBM_CONTOURSPAN    0x214
#define DOBM_HITTEST        0x215
#define DOBM_SETPOINTER     0x216
#define DOBM_ACTIVATE       0x217
#define DOBM_HANDLEINPUT    0x218
#define DOBM_DEACTIVATE     0x219
#define DOBM_DRAWHANDLES    0x21A
#define DOBM_DRAGSTART      0x21B
#define DOBM_DRAGMOVE       0x21D
#define DOBM_DRAWDRAG       0x21E
#define DOBM_DRAGEND        0x21F
#define DOBM_SAVESTATE      0x221
#define DOBM_SKIPSTATE      0x222
#define DOBM_EXCHANGESTATE  0x223
#define DOBM_FREESTATE      0x224
#define DOBM_NEWSTATE       0x225
#define DOBM_CHECKSTATE     0x226
#define DOBM_RESTORESTATE   0x227
#define DOBM_DISPOSESTATE   0x228
#define DOBM_ENDEDIT        0x229
#define DOBM_USESFONT       0x22A
#define DOBM_ENTERTEXT      0x22B
#define DOBM_LEAVETEXT      0x22C
#define DOBM_BINDSECTION    0x22D
#define DOBM_DRAWTEXTRECT   0x22E
#define DOBM_ADDMEMBER      0x300
#define DOBM_UNGROUP        0x301
#define DOBM_BROADCAST      0x302
#define DOBM_BROADCASTPTR   0x303
#define DOBM_REPLACEFONT    0x400

#define THINGM_INSERTROWS       0x500
#define THINGM_INSERTCOLUMNS    0x501
#define THINGM_DELETEROWS       0x502
#define THINGM_DELETECOLUMNS    0x503
#define THINGM_DELETESELECTION  0x504
#define THINGM_TEXTCHANGED      0x505
/* the table attributes the window asks of an active table */
#define THGA_RowsSelected       0x9900000CUL
#define THGA_ColumnsSelected    0x9900000DUL
#define THGA_InsertRowsMsg      0x9900000EUL   /* get: the table fills in the caller's THINGM_INSERTROWS */
#define THGA_InsertColumnsMsg   0x9900000FUL
#define THGA_CellEditing        0x99000010UL   /* non-zero while one of its cells is being edited */
/* the counts; a column's width and the active cell are pairs of LONGs (get: the store's first word says
 * which column), columns, rows and cells counted from 0 */
#define THGA_Columns            0x99000005UL
#define THGA_Rows               0x99000006UL
#define THGA_ColumnWidth        0x99000011UL
#define THGA_ActiveCell         0x99000012UL

/* THINGM_INSERTROWS, THINGM_INSERTCOLUMNS: count rows or columns of width at the position */
struct thingInsert {
    ULONG MethodID;
    SIPTR ti_Position, ti_Count, ti_Width;
};

#define STORYM_TEXTCHANGED      0x600
#define STORYM_LINKFRAME        0x601
#define STORYM_SETFRAME         0x602
#define STORYM_INVALIDATE       0x603
#define STORYM_REFLOWALL        0x604
#define STORYM_CLEARMARKS       0x605
#define STORYM_FINDFRAME        0x606
#define STORYM_RESETLINKS       0x607
#define STORYM_MATCHLINK        0x608
#define STORYM_CLEARTEFLAG      0x609
#define STORYM_FRAMEPAGE        0x60A
#define STORYM_CHECKFIT         0x60B
#define STORYM_ACTIVATEFIRST    0x60C
#define STORYM_TRIMFRAMES       0x60D
#define STORYM_SETFLAG400       0x60E

/* ---- attribute tags --------------------------------------------------------------------------- */

#define DOBA_Document          0x91000002UL   /* set only; required at OM_NEW */
#define DOBA_ID                0x91000003UL
#define DOBA_Page              0x91000004UL
#define DOBA_Name              0x91000005UL
#define DOBA_Left              0x91000006UL
#define DOBA_Top               0x91000007UL
#define DOBA_Width             0x91000008UL
#define DOBA_Height            0x91000009UL
#define DOBA_Rect              0x9100000AUL   /* struct Rect32 *; get copies 16 bytes to the store */
#define DOBA_Size              0x9100000BUL   /* get: two LONGs */
#define DOBA_Outline           0x9100000CUL   /* get: struct PointArray * */
#define DOBA_WrapMode          0x9100000DUL
#define DOBA_WrapDistance      0x9100000EUL
#define DOBA_LineColour        0x9100000FUL
#define DOBA_LineColourName    0x91000010UL
#define DOBA_LineWeight        0x91000011UL
#define DOBA_FillColour        0x91000012UL
#define DOBA_FillColourName    0x91000013UL
#define DOBA_Filled            0x91000014UL
#define DOBA_ShapeVariant      0x91000015UL
#define DOBA_Rotation          0x91000016UL
#define DOBA_Locked            0x91000017UL
#define DOBA_SettingsKind      0x91000018UL
#define DOBA_Type              0x91000019UL
#define DOBA_Editing           0x9100001AUL

/* the story frames' attributes (stories/story.h) */
#define STORYA_Settings    0x9A000001UL   /* 212 bytes of a StoryPrefs: set copies in, get copies out */
#define STORYA_NewText     0x9A000002UL   /* at creation: non-zero lays the text out at once */
#define STORYA_Editing     0x9A000003UL
#define STORYA_TextEdit    0x9A000004UL   /* at creation: the flow te to join; get: the flow te */
#define STORYA_IsLastFrame 0x9A000005UL   /* get: the store holds a frame number; 1 when that live frame is last */
#define STORYA_Continues   0x9A000006UL   /* get: a next frame, else the overflow bit */
#define STORYA_LinkClick   0x9A000007UL   /* get: the pointer tool's double click on it started a link */

#define GRPA_Members           0x92000001UL
#define GRPA_MemberCount       0x92000002UL

#define IMGA_FileName          0x93000001UL
#define IMGA_PictureWidth      0x93000002UL
#define IMGA_PictureHeight     0x93000003UL
#define IMGA_CropLeft          0x93000004UL
#define IMGA_CropTop           0x93000005UL
#define IMGA_CropWidth         0x93000006UL
#define IMGA_CropHeight        0x93000007UL
#define IMGA_CropRect          0x93000008UL
#define IMGA_Display           0x93000009UL
#define IMGA_Linked            0x9300000AUL
#define IMGA_IsEPS             0x9300000CUL

#define LINEA_Arrow            0x94000001UL

#define TXBA_Text              0x95000001UL
#define TXBA_TypeSpec          0x95000002UL

#define VIEWA_PageCode         0x97000001UL

#define DRAWA_Path             0x98000001UL
#define DRAWA_Points           0x98000002UL
#define DRAWA_PointsSize       0x98000003UL
#define DRAWA_Closed           0x98000004UL

/* wrap mode bits */
#define DOBWRAP_LEFT     0x1
#define DOBWRAP_RIGHT    0x2
#define DOBWRAP_CONTOUR  0x4

/* ---- object flags (DocObject.do_Flags) ------------------------------------------------------- */

#define DOBF_SELECTED    0x0001
#define DOBF_PENDING     0x0002   /* the current tool's pending object: hits answer 0x22 */
#define DOBF_RUBBERBAND  0x0004
#define DOBF_FRAMEBAND   0x0008
#define DOBF_PICPENS     0x0010
#define DOBF_CUBECHANGED 0x0020
#define DOBF_TURNS       0x0040   /* turns as a whole */
#define DOBF_CONSTRAINED 0x0080   /* a line of the constrained line tool */
#define DOBF_NOPICTURE   0x0100
#define DOBF_NOTLOADED   0x0200
#define DOBF_FROMFILE    0x0400
#define DOBF_LOCKED      0x0800
#define DOBF_DISPOSE     0x1000   /* disposed when its activation ends */
#define DOBF_EDITING     0x2000
#define DOBF_HIGHLIGHT   0x4000
#define DOBF_NOGROUP     0x8000

/* page codes */
#define DOB_PAGE_DELETED 0xFFFFFFFFUL
#define DOB_PAGECODE(type, number, layer) \
    ((ULONG)(type) << 24 | ((ULONG)(number) & 0xFFFF) << 8 | ((ULONG)(layer) & 0xFF))
#define DOB_LAYER_BODY   0
#define DOB_LAYER_RIGHT  3
#define DOB_LAYER_LEFT   4

/* ---- type codes and settings kinds ------------------------------------------------------------ */

#define OT_LINE      1
#define OT_BOX       2
#define OT_ELLIPSE   4
#define OT_TEXTBLOCK 5
#define OT_ELLIPSE6  6   /* older records only */
#define OT_DRAW      7
#define OT_GROUP     8
#define OT_VIEW      9
#define OT_TABLE     10
#define OT_STORY     11
#define OT_IMAGE     128

#define SK_GRAPHICS   0
#define SK_LINE       1
#define SK_RECTANGLE  2
#define SK_OVAL       3
#define SK_SHAPE      4
#define SK_TEXTBLOCK  5
#define SK_TABLE      6
#define SK_STORY      7
#define SK_GROUP      (-2)

/* ---- handle codes ------------------------------------------------------------------------------ */

#define HDL_NONE        0
#define HDL_TOPLEFT     0x11
#define HDL_TOPRIGHT    0x12
#define HDL_BOTRIGHT    0x22
#define HDL_BOTLEFT     0x21
#define HDL_TOP         0x14
#define HDL_RIGHT       0x42
#define HDL_BOTTOM      0x24
#define HDL_LEFT        0x41
#define HDL_INSIDE      0x44
#define HDL_LINESTART   0x33
#define HDL_LINEEND     0x55
#define HDL_POINT       0x100   /* + the point's index */

/* ---- messages ---------------------------------------------------------------------------------- */

/* a rectangle or point argument starts its own slot */
#ifdef __cplusplus
#define DOB_SLOT alignas(8)
#else
#define DOB_SLOT _Alignas(8)
#endif

/* DOBM_ADDHEAD, DOBM_ADDTAIL */
struct dobList {
    ULONG           MethodID;
    struct MinList *dl_List;
};
/* DOBM_INSERT */
struct dobInsert {
    ULONG           MethodID;
    struct MinList *di_List;
    struct MinNode *di_Pred;
};
/* DOBM_SETDEVICE */
struct dobSetDevice {
    ULONG MethodID;
    IPTR  ds_Printing;
    IPTR  ds_XDpi, ds_YDpi;
};
/* DOBM_READ */
struct dobRead {
    ULONG             MethodID;
    struct IFFHandle *dr_IFF;
};
/* DOBM_WRITE: mode 1 a document (stored ids renumbered), 2 the clipboard */
struct dobWrite {
    ULONG             MethodID;
    struct IFFHandle *dw_IFF;
    IPTR              dw_Mode;
    ULONG            *dw_Counter;
};
#define DOBWRITE_DOCUMENT 1
#define DOBWRITE_CLIP     2
/* DOBM_LOADFILE */
struct ShellStream;
struct dobLoadFile {
    ULONG MethodID;
    struct ShellStream *dl_File;   /* a qvshell stream (OpenStream) */
    IPTR  dl_Offset;
};
/* DOBM_ASSIGNID */
struct dobAssignId {
    ULONG             MethodID;
    ULONG            *da_Counter;
    struct HashTable *da_Map;
};
/* DOBM_FLUSHCACHE: a level above 3 (unsigned) frees geometry, -1 everything */
struct dobFlushCache {
    ULONG MethodID;
    SIPTR df_Level;
};
/* DOBM_DRAW */
struct dobDraw {
    ULONG            MethodID;
    struct RastPort *dd_RPort;
    DOB_SLOT struct Rect32    dd_Area;     /* device pixels */
    DOB_SLOT struct GeoPoint  dd_Dest;     /* where the area's top left lies in the RastPort */
    APTR             dd_Band;     /* the print-band record, or NULL */
};
/* DOBM_PRINTPS */
struct dobPrintPS {
    ULONG         MethodID;
    APTR          dp_Job;
    DOB_SLOT struct Rect32 dp_Clip;        /* 1/720 inch */
};
/* DOBM_PRINTPDF */
struct dobPrintPDF {
    ULONG         MethodID;
    APTR          dp_PDF;
    APTR          dp_Page;
    DOB_SLOT struct Rect32 dp_Clip;
};
/* DOBM_WRAPSPAN: the free span [left, right) of the line is narrowed in place */
struct dobWrapSpan {
    ULONG         MethodID;
    DOB_SLOT struct Rect32 dw_Line;
    SIPTR         dw_Left, dw_Right;
};
/* DOBM_CONTOURSPAN */
struct dobContourSpan {
    ULONG          MethodID;
    struct Rect32 *dc_Rect;
};
/* DOBM_HITTEST */
struct dobHitTest {
    ULONG           MethodID;
    DOB_SLOT struct GeoPoint dh_Doc;
    DOB_SLOT struct GeoPoint dh_Dev;
};
/* DOBM_SETPOINTER */
struct dobSetPointer {
    ULONG              MethodID;
    struct WinContext *dp_Window;
    SIPTR              dp_Handle;
};
/* DOBM_ACTIVATE, DOBM_HANDLEINPUT, DOBM_DEACTIVATE */
struct dobActivate {
    ULONG                 MethodID;
    struct WinHandler    *da_Handler;
    struct WinHandlerMsg *da_Msg;
};
/* DOBM_DRAWHANDLES, DOBM_DRAWDRAG */
struct dobDrawHandles {
    ULONG             MethodID;
    struct DragState *dh_Drag;
    struct RastPort  *dh_RPort;
    DOB_SLOT struct Rect32     dh_Visible;   /* device pixels */
    DOB_SLOT struct GeoPoint   dh_Origin;    /* where the visible rectangle's top left lies in the RastPort */
};
/* DOBM_DRAGSTART */
struct dobDragStart {
    ULONG                MethodID;
    struct DragState    *ds_Drag;
    struct IntuiMessage *ds_Event;
};
/* DOBM_DRAGMOVE, DOBM_DRAGEND */
struct dobDrag {
    ULONG             MethodID;
    struct DragState *dd_Drag;
};
/* DOBM_SAVESTATE .. DOBM_DISPOSESTATE (DOBM_NEWSTATE reads only the mode) */
struct dobState {
    ULONG               MethodID;
    IPTR                ds_Mode;
    struct ObjectState *ds_State;
};
#define DOBSTATE_CHANGE  0
#define DOBSTATE_CREATED 1
#define DOBSTATE_DELETED 2
/* DOBM_USESFONT */
struct dobUsesFont {
    ULONG MethodID;
    IPTR  du_Font;
};
/* DOBM_DRAWTEXTRECT */
struct dobTextRect {
    ULONG         MethodID;
    DOB_SLOT struct Rect32 dt_Rect;
};
/* DOBM_ADDMEMBER */
struct dobMember {
    ULONG MethodID;
    APTR  dm_Object;
};
/* DOBM_BROADCAST: the embedded message starts at 8, laid out as a message of its own */
struct dobBroadcast {
    ULONG MethodID;
    ULONG db_Pad;
    ULONG db_MethodID;            /* the embedded message's id ... */
    ULONG db_Pad2;
    IPTR  db_Args[8];             /* ... and its slots */
};
#define DOB_EMBEDDED(msg) ((APTR)((UBYTE *)(msg) + 8))
/* DOBM_BROADCASTPTR */
struct dobBroadcastPtr {
    ULONG MethodID;
    APTR  db_Message;
};
/* DOBM_REPLACEFONT */
struct dobReplaceFont {
    ULONG MethodID;
    IPTR  dr_Old, dr_New;
};

PLAT_STATIC_ASSERT(offsetof(struct dobList, dl_List) == 8, "first argument at 8");
PLAT_STATIC_ASSERT(offsetof(struct dobInsert, di_Pred) == 16, "8-byte slots");
PLAT_STATIC_ASSERT(offsetof(struct dobSetDevice, ds_YDpi) == 24, "8-byte slots");
PLAT_STATIC_ASSERT(offsetof(struct dobWrite, dw_Counter) == 24, "8-byte slots");
PLAT_STATIC_ASSERT(offsetof(struct dobDraw, dd_Area) == 16, "a rectangle after the RastPort");
PLAT_STATIC_ASSERT(offsetof(struct dobDraw, dd_Dest) == 32, "a rectangle takes two slots");
PLAT_STATIC_ASSERT(offsetof(struct dobDraw, dd_Band) == 40, "a point takes one slot");
PLAT_STATIC_ASSERT(offsetof(struct dobPrintPS, dp_Clip) == 16, "the clip after the job");
PLAT_STATIC_ASSERT(offsetof(struct dobPrintPDF, dp_Clip) == 24, "the clip after the page");
PLAT_STATIC_ASSERT(offsetof(struct dobWrapSpan, dw_Line) == 8, "the rectangle at 8, not at 4");
PLAT_STATIC_ASSERT(offsetof(struct dobWrapSpan, dw_Left) == 24, "a rectangle takes two slots");
PLAT_STATIC_ASSERT(offsetof(struct dobWrapSpan, dw_Right) == 32, "8-byte slots");
PLAT_STATIC_ASSERT(offsetof(struct dobHitTest, dh_Doc) == 8, "a point takes one slot");
PLAT_STATIC_ASSERT(offsetof(struct dobHitTest, dh_Dev) == 16, "a point takes one slot");
PLAT_STATIC_ASSERT(offsetof(struct dobDrawHandles, dh_Visible) == 24, "two slots before the rectangle");
PLAT_STATIC_ASSERT(offsetof(struct dobDrawHandles, dh_Origin) == 40, "a rectangle takes two slots");
PLAT_STATIC_ASSERT(offsetof(struct dobState, ds_State) == 16, "8-byte slots");
PLAT_STATIC_ASSERT(offsetof(struct dobTextRect, dt_Rect) == 8, "the rectangle at 8");
PLAT_STATIC_ASSERT(offsetof(struct dobBroadcast, db_MethodID) == 8, "the embedded message at 8");
PLAT_STATIC_ASSERT(offsetof(struct dobBroadcast, db_Args) == 16, "laid out as a message");

PLAT_EXTERN_C_END

#endif
