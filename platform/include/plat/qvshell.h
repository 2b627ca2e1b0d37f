/* qvshell.library: the application shell. Records the program lays out or reads, the library base with the
 * fields filter libraries read directly, and the constants of its calls. The calls themselves are slot stubs in
 * plat/stubs/qvshell.h, generated from platform/qvshell/slots.tsv. */
#ifndef PLAT_QVSHELL_H
#define PLAT_QVSHELL_H

#include <stddef.h>
#include "plat/exec.h"
#include "plat/utility.h"
#include "plat/dos.h"
#include "plat/intuition.h"

#define QVSHELL_NAME    "qvshell.library"
#define QVSHELL_VERSION 2

struct IFFHandle;
struct TextFont;
struct FontAttr;
struct IntuitionBase;

/* ---- the library base ------------------------------------------------------------------------- */

/* Character classes of qb_ClassTable (ISO-8859-1). */
#define QVCF_UPPER 0x01   /* capital letter */
#define QVCF_LOWER 0x02   /* small letter */
#define QVCF_DIGIT 0x04   /* 0-9 */
#define QVCF_SPACE 0x08   /* blank, tab, LF, VT, FF, CR */

struct QvShellBase {
    struct Library        qb_Library;
    struct DosLibrary    *qb_DOSBase;          /* the dos.library base the shell's users may call through */
    struct IntuitionBase *qb_IntuitionBase;    /* NULL while intuition cannot be opened */
    UBYTE                 qb_UpperTable[256];  /* index with (UBYTE)c */
    UBYTE                 qb_LowerTable[256];
    UBYTE                 qb_ClassTable[256];  /* QVCF_ bits */
    UBYTE                 qb_FoldTable[256];   /* case folding for comparisons (= lower case, as Stricmp) */
    APTR                  qb_Private;
};
PLAT_STATIC_ASSERT(sizeof(struct Library) == 64, "Library is 64 bytes");
PLAT_STATIC_ASSERT(offsetof(struct QvShellBase, qb_DOSBase) == 64, "qb_DOSBase at 64");
PLAT_STATIC_ASSERT(offsetof(struct QvShellBase, qb_IntuitionBase) == 72, "qb_IntuitionBase at 72");
PLAT_STATIC_ASSERT(offsetof(struct QvShellBase, qb_UpperTable) == 80, "qb_UpperTable at 80");
PLAT_STATIC_ASSERT(offsetof(struct QvShellBase, qb_LowerTable) == 336, "qb_LowerTable at 336");
PLAT_STATIC_ASSERT(offsetof(struct QvShellBase, qb_ClassTable) == 592, "qb_ClassTable at 592");
PLAT_STATIC_ASSERT(offsetof(struct QvShellBase, qb_FoldTable) == 848, "qb_FoldTable at 848");

/* ---- lists ------------------------------------------------------------------------------------ */

/* A node from AllocNode: ln_Name points at the cleared payload that follows the record. */
struct ShellNode {
    struct Node sn_Node;
    ULONG       sn_PayloadSize;
    ULONG       sn_Reserved;
};
PLAT_STATIC_ASSERT(sizeof(struct ShellNode) == 40, "ShellNode is 40 bytes");
#define SHELLNODE_PAYLOAD_SIZE(node) (((struct ShellNode *)(node))->sn_PayloadSize)

/* ---- memory pools and data streams ------------------------------------------------------------ */

/* 8 bytes: a pointer to state made on first use. All zero is an empty pool; FreeMemPool makes it zero again.
 * One process uses a pool at a time. */
struct MemPool {
    APTR mp_State;
};
PLAT_STATIC_ASSERT(sizeof(struct MemPool) == 8, "MemPool is 8 bytes");
/* Blocks of the pool not freed yet (FreeMemPool takes them all); for leak checks in tests. */
#define MEMPOOL_LIVE_BLOCKS(pool) ((pool)->mp_State ? *(const IPTR *)(pool)->mp_State : (IPTR)0)

/* A growable byte buffer. Data NULL with BufferLength 0xFFFFFFFF is a counting stream: appends only add
 * to DataLength. */
struct DataStream {
    ULONG           DataLength;
    ULONG           BufferLength;
    UBYTE          *Data;
    struct MemPool *Pool;
};
PLAT_STATIC_ASSERT(sizeof(struct DataStream) == 24, "DataStream is 24 bytes");
PLAT_STATIC_ASSERT(offsetof(struct DataStream, Data) == 8, "DataStream.Data at 8");
PLAT_STATIC_ASSERT(offsetof(struct DataStream, Pool) == 16, "DataStream.Pool at 16");
#define DATASTREAM_COUNTING 0xFFFFFFFFUL

/* ---- streams ---------------------------------------------------------------------------------- */

struct ShellStream;   /* opaque: a dos handle with its buffer */

#define STREAM_OFFSET_BEGINNING (-1)
#define STREAM_OFFSET_CURRENT     0
#define STREAM_OFFSET_END         1

/* ---- pens ------------------------------------------------------------------------------------- */

/* pi_StdPens: the screen's standard pens, in this order (byte 0 is the background, not the guides). */
#define STDPEN_BACKGROUND    0
#define STDPEN_TEXT          1
#define STDPEN_SHINE         2
#define STDPEN_SHADOW        3
#define STDPEN_FILL          4
#define STDPEN_FILLTEXT      5
#define STDPEN_HIGHLIGHTTEXT 6
#define STDPEN_BAR           7

#define PIF_TRUECOLOR 0x0001   /* no palette: ObtainRgbPen gives exact pens */

/* ReservePen modes */
#define RESERVEPEN_EXCLUSIVE 0   /* the pen alone, set to the colour given */
#define RESERVEPEN_SHARED    2   /* a shared pen keeping its colour: it takes part in best-pen matching */

/* A screen's pen information (CreateScreenPens). Pens obtained through it are recorded with the task that
 * obtained them; ReleaseAllPens gives back the calling task's. */
struct PenInfo {
    UBYTE            pi_StdPens[8];
    ULONG            pi_NumColors;   /* 2^depth; 2^24 on a true-colour screen */
    UWORD            pi_Depth;
    UWORD            pi_Flags;       /* PIF_ */
    struct Screen   *pi_Screen;
    struct ColorMap *pi_ColorMap;
    APTR             pi_Private;
};
PLAT_STATIC_ASSERT(offsetof(struct PenInfo, pi_StdPens) == 0, "pi_StdPens at 0");
PLAT_STATIC_ASSERT(offsetof(struct PenInfo, pi_NumColors) == 8, "pi_NumColors at 8");

/* ---- windows and their loop ------------------------------------------------------------------- */

struct LaunchMsg;
struct WinContext;

/* WinEvent types */
#define WEV_IDCMP     0
#define WEV_REXX      1
#define WEV_ATTENTION 2
#define WEV_IPC       3
#define WEV_QUIESCE   6
#define WEV_AFTEROPEN 7

/* What the event hook gets: h_Entry(hook, WinContext *, WinEvent *). */
struct WinEvent {
    ULONG we_Type;
    APTR  we_Message;   /* WEV_IDCMP: the IntuiMessage; WEV_REXX: the command name */
    APTR  we_Extra;     /* WEV_REXX: the argument string */
    ULONG we_Flags;     /* WEV_REXX: REXXF_RESTRICTED when a restricted script sent it (the program reads
                           only the first three words) */
};
PLAT_STATIC_ASSERT(offsetof(struct WinEvent, we_Message) == 8, "we_Message at 8");
PLAT_STATIC_ASSERT(offsetof(struct WinEvent, we_Extra) == 16, "we_Extra at 16");
PLAT_STATIC_ASSERT(offsetof(struct WinEvent, we_Flags) == 24, "we_Flags at 24");

/* ARexx hosts (platform/rexx): SendARexxCommand's flags */
struct ARexxHost;
#define REXXF_COMMANDLINE 0x1     /* the text is a command line run as a one-line macro, else a script file */
#define REXXF_RESTRICTED  0x100   /* a script that came with a document: sandboxed, its own window only */

typedef void (*AppWinFunc)(struct WinContext *wc);
typedef WORD (*AppCloseFunc)(struct WinContext *wc);   /* non-zero lets the window close */

/* AppWindowDesc.awd_Flags: the shell's flag words */
#define AWDF_SIZEGADGET  0   /* non-zero: a size gadget */
#define AWDF_DRAGBAR     1
#define AWDF_DEPTHGADGET 2
#define AWDF_CLOSEGADGET 3
#define AWDF_BACKDROP    4
#define AWDF_ACTIVATE    5
#define AWDF_SCROLLERS   6   /* -1 both, 0 none, 1 vertical, 2 horizontal */
#define AWD_SCROLL_VERT  1
#define AWD_SCROLL_HORIZ 2

/* The window description the program zeroes and fills for OpenAppWindow. */
struct AppWindowDesc {
    struct Screen    *awd_Screen;        /* 0: NULL with type 1: the default public screen */
    UWORD             awd_ScreenType;    /* 8: CUSTOMSCREEN 15 or WBENCHSCREEN 1 */
    UWORD             awd_Pad10[3];
    struct FontAttr   awd_Font;          /* 16: copied; the window's font when it can be opened */
    struct ShellApp  *awd_App;           /* 32 */
    CONST_STRPTR const *awd_Strings;     /* 40: the title is string 0 of awd_Section */
    CONST_STRPTR      awd_Section;       /* 48 */
    struct LaunchMsg *awd_LaunchMsg;     /* 56 */
    struct Hook       awd_EventHook;     /* 64: embedded; copied into the context */
    AppWinFunc        awd_SizeFn;        /* 104: called once by OpenAppWindow */
    AppWinFunc        awd_DrawFn;        /* 112 */
    AppCloseFunc      awd_CloseFn;       /* 120 */
    AppWinFunc        awd_FreeFn;        /* 128: called by CloseAppWindow */
    ULONG             awd_DataSize;      /* 136: bytes of zeroed window data (wc_Data) */
    ULONG             awd_Words[4];      /* 140: 0, 0, -1, -1 (kept, unused) */
    WORD              awd_Left, awd_Top, awd_Width, awd_Height;   /* 156 */
    WORD              awd_MaxWidth, awd_MaxHeight;                /* 164: -1 no limit */
    WORD              awd_MinWidth, awd_MinHeight;                /* 168 */
    WORD              awd_Flags[7];      /* 172: AWDF_ indexes */
    WORD              awd_Cascaded;      /* 186 */
};
PLAT_STATIC_ASSERT(offsetof(struct AppWindowDesc, awd_ScreenType) == 8, "awd_ScreenType at 8");
PLAT_STATIC_ASSERT(offsetof(struct AppWindowDesc, awd_Font) == 16, "awd_Font at 16");
PLAT_STATIC_ASSERT(offsetof(struct AppWindowDesc, awd_App) == 32, "awd_App at 32");
PLAT_STATIC_ASSERT(offsetof(struct AppWindowDesc, awd_Strings) == 40, "awd_Strings at 40");
PLAT_STATIC_ASSERT(offsetof(struct AppWindowDesc, awd_LaunchMsg) == 56, "awd_LaunchMsg at 56");
PLAT_STATIC_ASSERT(offsetof(struct AppWindowDesc, awd_EventHook) == 64, "awd_EventHook at 64");
PLAT_STATIC_ASSERT(offsetof(struct AppWindowDesc, awd_SizeFn) == 104, "awd_SizeFn at 104");
PLAT_STATIC_ASSERT(offsetof(struct AppWindowDesc, awd_FreeFn) == 128, "awd_FreeFn at 128");
PLAT_STATIC_ASSERT(offsetof(struct AppWindowDesc, awd_DataSize) == 136, "awd_DataSize at 136");
PLAT_STATIC_ASSERT(offsetof(struct AppWindowDesc, awd_Left) == 156, "awd_Left at 156");
PLAT_STATIC_ASSERT(offsetof(struct AppWindowDesc, awd_MaxWidth) == 164, "awd_MaxWidth at 164");
PLAT_STATIC_ASSERT(offsetof(struct AppWindowDesc, awd_MinWidth) == 168, "awd_MinWidth at 168");
PLAT_STATIC_ASSERT(offsetof(struct AppWindowDesc, awd_Flags) == 172, "awd_Flags at 172");
PLAT_STATIC_ASSERT(offsetof(struct AppWindowDesc, awd_Cascaded) == 186, "awd_Cascaded at 186");
PLAT_STATIC_ASSERT(sizeof(struct AppWindowDesc) == 192, "AppWindowDesc is 192 bytes");

/* A window's GUI record (wc_GUI): laid out like a RequesterDesc where the program reads fixed offsets. The
 * description's event hook (its bytes 32-71) is not copied here: it lives in wc_EventHook, so bytes 40-63 are
 * free for the parent, the result, the ready flag and the active object. Fields the program names without an
 * offset follow the fixed ones. */
struct GuiRecord {
    struct MemPool     gui_Pool;           /* 0: the window's pool, freed with the window */
    APTR               gui_Group;          /* 8: the current object group */
    CONST_STRPTR       gui_Section;        /* 16 */
    UWORD              gui_TitleIndex;     /* 24 */
    UWORD              gui_Pad26[3];
    CONST_STRPTR const *gui_StringTable;   /* 32: the description's table (its offset 8 is the group here) */
    struct WinContext *gui_Parent;         /* 40 */
    LONG               gui_Result;         /* 48 */
    WORD               gui_ObjectsReady;   /* 52 */
    WORD               gui_RowId;          /* 54: id of the group's slot-0 row (2), 0 without one */
    WORD               gui_DefaultButton;  /* 56: 1 = Return in the last field presses button 0 */
    WORD               gui_ActiveObject;   /* 58 */
    WORD               gui_ActiveField;    /* 60 */
    UWORD              gui_Pad62;
    APTR               gui_LimitsHook;     /* 64 */
    APTR               gui_StringCheck;    /* 72 */
    APTR               gui_ButtonHook;     /* 80: default object hook of objects whose entry has none */
    APTR               gui_EndHook;        /* 88 */
    APTR               gui_RefreshHook;    /* 96 */
    APTR               gui_OpenedHook;     /* 104: (requester) once after the first draw */
    WORD               gui_EndFlag;        /* 112: 1 ends a requester's loop (also honoured by RunWindowLoop) */
    UWORD              gui_Pad114[2];
    UWORD              gui_IsRequester;    /* 118: 0 in a document window */
    UWORD              gui_Word120;
    WORD               gui_TabRowHeight;   /* 122 */
    WORD               wc_EndLoop;         /* 124: 1 ends the window loop */
    WORD               gui_Interlaced;     /* 126: the screen is interlaced or tall */
    WORD               wc_CloseCode;       /* 128: bits 0-14 close flags, bit 15 force */
    UWORD              gui_Pad130[3];
};
PLAT_STATIC_ASSERT(offsetof(struct GuiRecord, gui_Group) == 8, "gui_Group at 8");
PLAT_STATIC_ASSERT(offsetof(struct GuiRecord, gui_Section) == 16, "gui_Section at 16");
PLAT_STATIC_ASSERT(offsetof(struct GuiRecord, gui_TitleIndex) == 24, "gui_TitleIndex at 24");
PLAT_STATIC_ASSERT(offsetof(struct GuiRecord, gui_Parent) == 40, "gui_Parent at 40");
PLAT_STATIC_ASSERT(offsetof(struct GuiRecord, gui_Result) == 48, "gui_Result at 48");
PLAT_STATIC_ASSERT(offsetof(struct GuiRecord, gui_ObjectsReady) == 52, "gui_ObjectsReady at 52");
PLAT_STATIC_ASSERT(offsetof(struct GuiRecord, gui_RowId) == 54, "gui_RowId at 54");
PLAT_STATIC_ASSERT(offsetof(struct GuiRecord, gui_DefaultButton) == 56, "gui_DefaultButton at 56");
PLAT_STATIC_ASSERT(offsetof(struct GuiRecord, gui_ActiveObject) == 58, "gui_ActiveObject at 58");
PLAT_STATIC_ASSERT(offsetof(struct GuiRecord, gui_ActiveField) == 60, "gui_ActiveField at 60");
PLAT_STATIC_ASSERT(offsetof(struct GuiRecord, gui_LimitsHook) == 64, "gui_LimitsHook at 64");
PLAT_STATIC_ASSERT(offsetof(struct GuiRecord, gui_StringCheck) == 72, "gui_StringCheck at 72");
PLAT_STATIC_ASSERT(offsetof(struct GuiRecord, gui_ButtonHook) == 80, "gui_ButtonHook at 80");
PLAT_STATIC_ASSERT(offsetof(struct GuiRecord, gui_EndHook) == 88, "gui_EndHook at 88");
PLAT_STATIC_ASSERT(offsetof(struct GuiRecord, gui_RefreshHook) == 96, "gui_RefreshHook at 96");
PLAT_STATIC_ASSERT(offsetof(struct GuiRecord, gui_OpenedHook) == 104, "gui_OpenedHook at 104");
PLAT_STATIC_ASSERT(offsetof(struct GuiRecord, gui_EndFlag) == 112, "gui_EndFlag at 112");
PLAT_STATIC_ASSERT(offsetof(struct GuiRecord, gui_IsRequester) == 118, "gui_IsRequester at 118");
PLAT_STATIC_ASSERT(offsetof(struct GuiRecord, gui_TabRowHeight) == 122, "gui_TabRowHeight at 122");
PLAT_STATIC_ASSERT(offsetof(struct GuiRecord, wc_EndLoop) == 124, "wc_EndLoop at 124");
PLAT_STATIC_ASSERT(offsetof(struct GuiRecord, gui_Interlaced) == 126, "gui_Interlaced at 126");
PLAT_STATIC_ASSERT(offsetof(struct GuiRecord, wc_CloseCode) == 128, "wc_CloseCode at 128");
PLAT_STATIC_ASSERT(sizeof(struct GuiRecord) == 136, "GuiRecord is 136 bytes");

/* ss_Flags */
#define SCROLLERF_REFRESH 0x40000000UL   /* updates redraw the gadget; cleared while it is out of the window */

/* One of the window's two scrollers: a proportional gadget and the scroll values it shows. */
struct ShellScroller {
    struct Gadget      ss_Gadget;        /* first: the gadget's address is the scroller's */
    struct PropInfo    ss_Prop;
    struct Image       ss_Knob;
    ULONG              ss_Flags;
    LONG               ss_Orientation;   /* 1 vertical, 0 horizontal */
    APTR               ss_UserData;      /* the text edit it scrolls */
    struct WinContext *ss_Context;
    LONG              *ss_Total;         /* the scroll values it shows (the window's by default) */
    LONG              *ss_Visible;
    LONG              *ss_Top;
    /* Call-backs while the user moves it: new offset and the change. Without ss_Move the shell stores the
     * offset in *ss_Top itself. */
    void (*ss_Move)(struct ShellScroller *scroller, LONG offset, LONG delta);
    void (*ss_Start)(struct ShellScroller *scroller);
    void (*ss_End)(struct ShellScroller *scroller);
};

struct WinBox {
    WORD wb_Left, wb_Top, wb_Right, wb_Bottom;   /* inclusive window coordinates */
};

/* The record the shell makes for every window it opens for the program. The fields up to wc_EventTarget
 * are the program's, in its order; the rest are the shell's own. */
struct WinContext {
    struct Window        *wc_Window;        /* 0 */
    struct PenInfo       *wc_DrawInfo;      /* 8 */
    struct ShellApp      *wc_App;           /* 16 */
    APTR                  wc_Data;          /* 24 */
    ULONG                 wc_Kind;          /* 32: 1 document window */
    ULONG                 wc_Attention;     /* 36: raised by the window's own code */
    ULONG                 wc_IPCSigMask;    /* 40 */
    ULONG                 wc_Pad44;
    struct MsgPort       *wc_IPCPort;       /* 48 */
    AppCloseFunc          wc_CloseFn;       /* 56 */
    struct GuiRecord      wc_GUI;           /* 64 */
    APTR                  wc_RexxHost;      /* 200 */
    STRPTR                wc_RexxResult;    /* 208: = wc_MacroResult, a block of the window's pool */
    UWORD                 wc_QuiesceCount;  /* 216 */
    UWORD                 wc_Pad218[3];
    struct ShellScroller *wc_VScroller;     /* 224 */
    struct ShellScroller *wc_HScroller;     /* 232 */
    struct WinBox         wc_InnerBox;      /* 240: inside the borders and scrollers */
    struct Gadget        *wc_Gadget1;       /* 248, 256: two further gadgets of the shell */
    struct Gadget        *wc_Gadget2;
    void                (*wc_RexxErrorFn)(struct WinContext *wc, LONG error, LONG severity);   /* 264 */
    UBYTE                 wc_KeyBuf[32];    /* 272 */
    UWORD                 wc_KeyCount;      /* 304 */
    UWORD                 wc_ScreenFlags;   /* 306: 1 allows the coloured page background */
    LONG                  wc_TotalWidth;    /* 308: the scroll values, window pixels */
    LONG                  wc_TotalHeight;
    LONG                  wc_VisibleWidth;
    LONG                  wc_VisibleHeight;
    LONG                  wc_Top;
    LONG                  wc_Left;          /* 328 */
    ULONG                 wc_Pad332;
    APTR                  wc_EventTarget;   /* 336 */
    /* the shell's own */
    struct Hook           wc_EventHook;     /* 344 */
    AppWinFunc            wc_SizeFn;
    AppWinFunc            wc_DrawFn;
    AppWinFunc            wc_FreeFn;
    struct LaunchMsg     *wc_LaunchMsg;
    APTR                  wc_Private;
};
#define wc_MacroResult wc_RexxResult
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_DrawInfo) == 8, "wc_DrawInfo at 8");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_App) == 16, "wc_App at 16");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_Data) == 24, "wc_Data at 24");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_Kind) == 32, "wc_Kind at 32");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_Attention) == 36, "wc_Attention at 36");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_IPCSigMask) == 40, "wc_IPCSigMask at 40");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_IPCPort) == 48, "wc_IPCPort at 48");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_CloseFn) == 56, "wc_CloseFn at 56");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_GUI) == 64, "wc_GUI at 64");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_RexxHost) == 200, "wc_RexxHost at 200");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_RexxResult) == 208, "wc_RexxResult at 208");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_QuiesceCount) == 216, "wc_QuiesceCount at 216");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_VScroller) == 224, "wc_VScroller at 224");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_HScroller) == 232, "wc_HScroller at 232");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_InnerBox) == 240, "wc_InnerBox at 240");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_Gadget1) == 248, "wc_Gadget1 at 248");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_RexxErrorFn) == 264, "wc_RexxErrorFn at 264");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_KeyBuf) == 272, "wc_KeyBuf at 272");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_KeyCount) == 304, "wc_KeyCount at 304");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_ScreenFlags) == 306, "wc_ScreenFlags at 306");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_TotalWidth) == 308, "wc_TotalWidth at 308");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_Left) == 328, "wc_Left at 328");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_EventTarget) == 336, "wc_EventTarget at 336");
PLAT_STATIC_ASSERT(offsetof(struct WinContext, wc_EventHook) == 344, "wc_EventHook at 344");

/* ---- requesters: descriptions and modeless slots ---------------------------------------------- */

struct TemplateEntry;
struct ObjectGroup;
struct RequesterObject;

/* rd_Kind */
#define RDK_MODAL      0
#define RDK_POLLED     1   /* OpenRequester: served by DispatchPendingMsgs (progress windows) */
#define RDK_MODELESS   2   /* set by OpenModelessRequester */
#define RDK_STANDALONE 3   /* OpenRequester: its own port, the caller's RunWindowLoop */

/* gui_IsRequester */
#define GUIREQ_MODAL      1
#define GUIREQ_MODELESS   2
#define GUIREQ_STANDALONE 3
#define GUIREQ_POLLED     4

/* A requester description, zeroed and filled by the caller. The event hook's links, entry and sub-entry lie
 * at 32-63; its data word would fall on the limits hook at 64, so the shell's copy of the hook has no data. */
struct RequesterDesc {
    UWORD               rd_Kind;           /* 0 */
    UWORD               rd_TemplateCount;  /* 2: entries in rd_Template */
    UWORD               rd_Pad4[2];
    CONST_STRPTR const *rd_StringTable;    /* 8: sections of a key and its strings, NULL-ended */
    CONST_STRPTR        rd_Section;        /* 16 */
    UWORD               rd_TitleIndex;     /* 24: the title within the section */
    UWORD               rd_ButtonStyle;    /* 26: standard-row style of a template requester; 0 = 1 */
    LONG                rd_Value;          /* 28: initial value, copied to GUI 28 */
    struct MinNode      rd_EventLinks;     /* 32: the event hook, when there is one */
    HOOKFUNC            rd_EventEntry;     /* 48 */
    HOOKFUNC            rd_EventSubEntry;  /* 56 */
    APTR                rd_LimitsHook;     /* 64 */
    APTR                rd_InitHook;       /* 72 */
    APTR                rd_LayoutHook;     /* 80 */
    APTR                rd_EndHook;        /* 88 */
    APTR                rd_RefreshHook;    /* 96 */
    const struct TemplateEntry *rd_Template;   /* 104: built by the shell when there is no init hook */
    UQUAD               rd_DataSize;       /* 112: bytes of zeroed requester data (wc_Data) */
    APTR                rd_UserData;       /* 120: for the init hook */
    struct Hook        *rd_ItemHook;       /* 128: item hook of template building */
    UBYTE               rd_Reserved136[16];
};
PLAT_STATIC_ASSERT(offsetof(struct RequesterDesc, rd_TemplateCount) == 2, "rd_TemplateCount at 2");
PLAT_STATIC_ASSERT(offsetof(struct RequesterDesc, rd_StringTable) == 8, "rd_StringTable at 8");
PLAT_STATIC_ASSERT(offsetof(struct RequesterDesc, rd_Section) == 16, "rd_Section at 16");
PLAT_STATIC_ASSERT(offsetof(struct RequesterDesc, rd_TitleIndex) == 24, "rd_TitleIndex at 24");
PLAT_STATIC_ASSERT(offsetof(struct RequesterDesc, rd_EventLinks) == 32, "the event hook at 32");
PLAT_STATIC_ASSERT(offsetof(struct RequesterDesc, rd_EventEntry) == 48, "the event hook's entry at 48");
PLAT_STATIC_ASSERT(offsetof(struct RequesterDesc, rd_LimitsHook) == 64, "rd_LimitsHook at 64");
PLAT_STATIC_ASSERT(offsetof(struct RequesterDesc, rd_InitHook) == 72, "rd_InitHook at 72");
PLAT_STATIC_ASSERT(offsetof(struct RequesterDesc, rd_ButtonStyle) == 26, "rd_ButtonStyle at 26");
PLAT_STATIC_ASSERT(offsetof(struct RequesterDesc, rd_Value) == 28, "rd_Value at 28");
PLAT_STATIC_ASSERT(offsetof(struct RequesterDesc, rd_LayoutHook) == 80, "rd_LayoutHook at 80");
PLAT_STATIC_ASSERT(offsetof(struct RequesterDesc, rd_EndHook) == 88, "rd_EndHook at 88");
PLAT_STATIC_ASSERT(offsetof(struct RequesterDesc, rd_RefreshHook) == 96, "rd_RefreshHook at 96");
PLAT_STATIC_ASSERT(offsetof(struct RequesterDesc, rd_Template) == 104, "rd_Template at 104");
PLAT_STATIC_ASSERT(offsetof(struct RequesterDesc, rd_ItemHook) == 128, "rd_ItemHook at 128");
PLAT_STATIC_ASSERT(offsetof(struct RequesterDesc, rd_DataSize) == 112, "rd_DataSize at 112");
PLAT_STATIC_ASSERT(offsetof(struct RequesterDesc, rd_UserData) == 120, "rd_UserData at 120");
PLAT_STATIC_ASSERT(sizeof(struct RequesterDesc) == 152, "RequesterDesc is 152 bytes");

/* A modeless-requester slot (32 bytes, in the owner's data). The first word is the requester it holds, NULL
 * while it is empty; InitModelessSlot clears all of it. */
struct ModelessSlot {
    struct WinContext *ms_Requester;   /* 0 */
    struct WinContext *ms_Parent;      /* 8: the window whose loop serves it */
    APTR               ms_Reserved[2];
};
PLAT_STATIC_ASSERT(sizeof(struct ModelessSlot) == 32, "ModelessSlot is 32 bytes");

/* ---- the requester engine: templates, objects, layout ----------------------------------------- */

/* Object kinds (te_Kind) */
#define OBJK_ROW         1    /* button row: value = pressed index */
#define OBJK_FIELDS      2    /* field family: W1 3 choice list, 5 text, 6 digits */
#define OBJK_CHECK       3    /* check boxes: value = bit mask */
#define OBJK_CYCLE       4
#define OBJK_POPUP       5    /* pop-up choice */
#define OBJK_SLIDER      6
#define OBJK_DISPLAY     7
#define OBJK_FRAME       8    /* titled frame over member slots */
#define OBJK_RADIO       9
#define OBJK_GAUGE       10
#define OBJK_TEXTBOX     11
#define OBJK_TABS        12   /* tab-page holder */
#define OBJK_GRID        13   /* layout grid over member slots */
#define OBJK_LIST        14
#define OBJK_PANELLIST   15
#define OBJK_COUNT       16
#define OBJK_PLACEHOLDER 0xFFFF   /* slot 0 of page tables */

/* Field forms (te_W1 of kind 2) */
#define FIELDF_CHOICE 3
#define FIELDF_TEXT   5
#define FIELDF_DIGITS 6

/* te_W3 */
#define TEL_AUTO (-1)   /* the next unused string after the title */
#define TEL_NONE (-2)

/* te_W5 flags */
#define TEF_MAINROW     0x0001
#define TEF_FRAMED      0x0002
#define TEF_DISABLED    0x0004
#define TEF_HIDDEN      0x0008
#define TEF_LABELABOVE  0x0010
#define TEF_TWOLINES    0x0020
#define TEF_READONLY    0x0040
#define TEF_LASTCANCELS 0x0080

/* Standard-row styles (InitRequesterGroup's last argument, rd_ButtonStyle) */
#define ROWSTYLE_OK_CANCEL       1
#define ROWSTYLE_SAVE_USE_CANCEL 2
#define ROWSTYLE_OK              6
#define ROWSTYLE_OK_SELECT       7
#define ROWSTYLE_SELECT_OK       8
#define ROWSTYLE_STOP            9
#define ROWSTYLE_PREFS           11
#define ROWSTYLE_USE_CANCEL      12

/* A result of DoModalRequester: Cancel, Esc, the close gadget, a failed requester. */
#define REQ_CANCEL 0xFFFF

/* Where an object is placed and what its elements are (40 bytes). */
struct LayoutSpec {
    WORD        ls_A;          /* 0: element position, field index or element count */
    WORD        ls_B;          /* 2: string of the element's text; 0 for a field = the object's label */
    WORD        ls_C;          /* 4: LSC_ */
    WORD        ls_Width;      /* 6 */
    WORD        ls_MaxLen;     /* 8 */
    WORD        ls_Columns;    /* 10 */
    UWORD       ls_Flags;      /* 12: LSF_ */
    UWORD       ls_MemberCount;/* 14 */
    const WORD *ls_Members;    /* 16: member slots; -1 next row or page, -2 ends */
    APTR        ls_Items;      /* 24: List* or char** */
    struct Hook *ls_Hook;      /* 32: row text, formatter, render */
};
#define LSC_ACTIVE   1
#define LSC_DISABLED 2
#define LSC_HIDDEN   4
#define LSF_SIZED    1
#define LSF_PIXELS   2
#define LSF_MEMBERS  4
#define LSF_TEXTS    8   /* ls_B names the first element text, also when it is string 0 */
#define LS_NEXTROW   (-1)
#define LS_END       (-2)
PLAT_STATIC_ASSERT(offsetof(struct LayoutSpec, ls_Width) == 6, "ls_Width at 6");
PLAT_STATIC_ASSERT(offsetof(struct LayoutSpec, ls_Flags) == 12, "ls_Flags at 12");
PLAT_STATIC_ASSERT(offsetof(struct LayoutSpec, ls_MemberCount) == 14, "ls_MemberCount at 14");
PLAT_STATIC_ASSERT(offsetof(struct LayoutSpec, ls_Members) == 16, "ls_Members at 16");
PLAT_STATIC_ASSERT(offsetof(struct LayoutSpec, ls_Items) == 24, "ls_Items at 24");
PLAT_STATIC_ASSERT(offsetof(struct LayoutSpec, ls_Hook) == 32, "ls_Hook at 32");
PLAT_STATIC_ASSERT(sizeof(struct LayoutSpec) == 40, "LayoutSpec is 40 bytes");

/* Object hook of a template entry; its arguments depend on the kind (object first). */
typedef IPTR (*ObjectHookFunc)(struct RequesterObject *object, IPTR a, IPTR b, IPTR c);

/* A template entry (56 bytes): one object. */
struct TemplateEntry {
    UWORD               te_Kind;         /* 0: OBJK_ */
    UWORD               te_W1;           /* 2: form */
    UWORD               te_W2;           /* 4: element count */
    WORD                te_W3;           /* 6: own label (string index), TEL_AUTO, TEL_NONE */
    WORD                te_W4;           /* 8: width in characters; -1 from the LayoutSpec or the widest label */
    WORD                te_W5;           /* 10: TEF_ */
    WORD                te_W6;           /* 12: maximum length / characters shown; -1 none */
    UWORD               te_Pad14;
    CONST_STRPTR const *te_StringTable;  /* 16: NULL = the requester's */
    CONST_STRPTR        te_Section;      /* 24 */
    LONG                te_Value;        /* 32: initial value; -1 none */
    WORD                te_Aux1;         /* 36: lists visible rows; sliders minimum; -1 automatic */
    WORD                te_Aux2;         /* 38: lists top row; sliders and gauges maximum */
    ObjectHookFunc      te_Hook;         /* 40 */
    struct LayoutSpec  *te_Spec;         /* 48: one LayoutSpec, or W2 of them for rows and multi-field objects */
};
PLAT_STATIC_ASSERT(offsetof(struct TemplateEntry, te_W1) == 2, "te_W1 at 2");
PLAT_STATIC_ASSERT(offsetof(struct TemplateEntry, te_W3) == 6, "te_W3 at 6");
PLAT_STATIC_ASSERT(offsetof(struct TemplateEntry, te_W6) == 12, "te_W6 at 12");
PLAT_STATIC_ASSERT(offsetof(struct TemplateEntry, te_StringTable) == 16, "te_StringTable at 16");
PLAT_STATIC_ASSERT(offsetof(struct TemplateEntry, te_Section) == 24, "te_Section at 24");
PLAT_STATIC_ASSERT(offsetof(struct TemplateEntry, te_Value) == 32, "te_Value at 32");
PLAT_STATIC_ASSERT(offsetof(struct TemplateEntry, te_Aux1) == 36, "te_Aux1 at 36");
PLAT_STATIC_ASSERT(offsetof(struct TemplateEntry, te_Aux2) == 38, "te_Aux2 at 38");
PLAT_STATIC_ASSERT(offsetof(struct TemplateEntry, te_Hook) == 40, "te_Hook at 40");
PLAT_STATIC_ASSERT(offsetof(struct TemplateEntry, te_Spec) == 48, "te_Spec at 48");
PLAT_STATIC_ASSERT(sizeof(struct TemplateEntry) == 56, "TemplateEntry is 56 bytes");

/* The current group of a requester: only its objects are shown and hit-tested. A group never moves. */
struct ObjectGroup {
    struct WinContext      *og_Requester;   /* 0: so **object is the requester */
    UWORD                   og_Capacity;    /* 8 */
    WORD                    og_Count;       /* 10: number of objects */
    UWORD                   og_Width;       /* 12: size of the laid-out objects */
    UWORD                   og_Height;      /* 14 */
    struct RequesterObject *og_Objects[1];  /* 16: og_Capacity pointers, slot 0 first (id = slot + 2) */
};
PLAT_STATIC_ASSERT(offsetof(struct ObjectGroup, og_Capacity) == 8, "og_Capacity at 8");
PLAT_STATIC_ASSERT(offsetof(struct ObjectGroup, og_Count) == 10, "og_Count at 10");
PLAT_STATIC_ASSERT(offsetof(struct ObjectGroup, og_Width) == 12, "og_Width at 12");
PLAT_STATIC_ASSERT(offsetof(struct ObjectGroup, og_Objects) == 16, "og_Objects at 16");
#define OBJECT_ID(slot)   ((ULONG)(slot) + 2)
#define OBJECT_SLOT(id)   ((LONG)(id) - 2)
#define GROUP_CAPACITY    128

/* One element of an object: a gadget record or a sub-object. Empty slots are skipped. */
struct GadgetSlot {
    APTR  gs_Element;   /* 0 */
    ULONG gs_Kind;      /* 8: element kind */
    ULONG gs_Flags;     /* 12: GSF_ */
};
#define GSF_DISABLED  0x1
#define GSF_HIDDEN    0x2
#define GSF_WIDETAB   0x4   /* a tab 16 pixels wider */
#define GSF_SUBOBJECT 0x8
PLAT_STATIC_ASSERT(sizeof(struct GadgetSlot) == 16, "GadgetSlot is 16 bytes");

/* An object of a requester; the shell's own data lies before the pointer. */
struct RequesterObject {
    struct ObjectGroup *ro_Group;      /* 0 */
    ULONG               ro_Id;         /* 8 */
    LONG                ro_Value;      /* 12: entry, button, level, bit mask */
    LONG                ro_Left;       /* 16: window coordinates */
    LONG                ro_Top;        /* 20 */
    LONG                ro_Width;      /* 24 */
    LONG                ro_Height;     /* 28 */
    struct GadgetSlot   ro_Gadgets[1]; /* 32: gadget 0 first */
};
PLAT_STATIC_ASSERT(offsetof(struct RequesterObject, ro_Id) == 8, "ro_Id at 8");
PLAT_STATIC_ASSERT(offsetof(struct RequesterObject, ro_Value) == 12, "ro_Value at 12");
PLAT_STATIC_ASSERT(offsetof(struct RequesterObject, ro_Left) == 16, "ro_Left at 16");
PLAT_STATIC_ASSERT(offsetof(struct RequesterObject, ro_Height) == 28, "ro_Height at 28");
PLAT_STATIC_ASSERT(offsetof(struct RequesterObject, ro_Gadgets) == 32, "ro_Gadgets at 32");
#define OBJECT_REQUESTER(o) ((o)->ro_Group->og_Requester)

/* The layout record: the second argument of an init hook (288 bytes, the shell's). */
struct RequesterLayout {
    struct RequesterDesc rl_Desc;       /* 0: a copy of the description */
    APTR                 rl_UserData;   /* 152: rd_UserData */
    struct ObjectGroup  *rl_Group;      /* 160: the current group */
    APTR                 rl_HookData;   /* 168: the window's Screen* */
    UBYTE                rl_Private[96];
    UWORD                rl_Width;      /* 272: given by an init hook before FinishRequesterLayout */
    UWORD                rl_Height;     /* 274 */
    UWORD                rl_Flags;      /* 276: RLF_ */
    UWORD                rl_Pad[5];
};
#define RLF_SIZEGIVEN 1
PLAT_STATIC_ASSERT(offsetof(struct RequesterLayout, rl_UserData) == 152, "rl_UserData at 152");
PLAT_STATIC_ASSERT(offsetof(struct RequesterLayout, rl_Group) == 160, "rl_Group at 160");
PLAT_STATIC_ASSERT(offsetof(struct RequesterLayout, rl_HookData) == 168, "rl_HookData at 168");
PLAT_STATIC_ASSERT(offsetof(struct RequesterLayout, rl_Width) == 272, "rl_Width at 272");
PLAT_STATIC_ASSERT(offsetof(struct RequesterLayout, rl_Height) == 274, "rl_Height at 274");
PLAT_STATIC_ASSERT(offsetof(struct RequesterLayout, rl_Flags) == 276, "rl_Flags at 276");
PLAT_STATIC_ASSERT(sizeof(struct RequesterLayout) == 288, "RequesterLayout is 288 bytes");

/* Hooks of a requester description and GUI record. */
typedef UWORD (*ReqInitHook)(struct WinContext *requester, struct RequesterLayout *layout, APTR hookData);
typedef void (*ReqLayoutHook)(struct WinContext *requester);
typedef void (*ReqRefreshHook)(struct WinContext *requester, IPTR mode);
typedef void (*ReqOpenedHook)(struct WinContext *requester);
typedef WORD (*ReqStringCheck)(struct RequesterObject *object, WORD field, WORD *value);

/* What the end check (and a close hook) gets: 0 lets the requester end. */
struct EndCheckMsg {
    struct WinContext      *ecm_Requester;   /* 0 */
    struct ObjectGroup     *ecm_Group;       /* 8 */
    QUAD                    ecm_Button;      /* 16: 0 for Return */
    struct RequesterObject *ecm_Object;      /* 24: the object concerned */
    QUAD                    ecm_Field;       /* 32 */
    APTR                    ecm_Data;        /* 40: the data block */
};
typedef UWORD (*ReqEndHook)(struct EndCheckMsg *msg);
/* SetupPopupObject's value hook: after an accepted end, to read the objects. */
typedef void (*ReqValueHook)(struct WinContext *requester);
PLAT_STATIC_ASSERT(offsetof(struct EndCheckMsg, ecm_Object) == 24, "ecm_Object at 24");
PLAT_STATIC_ASSERT(offsetof(struct EndCheckMsg, ecm_Data) == 40, "ecm_Data at 40");

/* Item-hook events */
#define ITEMEV_ALLMADE 0   /* once when all exist (slot -1, objects NULL) */
#define ITEMEV_BEFORE  1   /* before the object is made: -1 fails the building */
#define ITEMEV_MADE    4   /* made and sized */
#define ITEMEV_PLACED  7

/* CallHookPkt(itemHook, requester, &msg) */
struct ItemHookMsg {
    UWORD                   ihm_Event;       /* 0 */
    WORD                    ihm_Slot;        /* 2 */
    WORD                    ihm_Visible;     /* 4: labels shown; 0 hides the object */
    WORD                    ihm_Label;       /* 6: label override, -1 */
    LONG                    ihm_Value;       /* 8: initial value */
    LONG                    ihm_Pad12;
    struct Hook            *ihm_Notify;      /* 16 */
    struct List            *ihm_Labels;      /* 24 */
    struct TemplateEntry   *ihm_Entry;       /* 32: an editable copy */
    struct RequesterObject *ihm_Object;      /* 40 */
    struct RequesterObject *ihm_Attached;    /* 48: attached label or level display */
    struct WinContext      *ihm_Requester;   /* 56 */
};
PLAT_STATIC_ASSERT(offsetof(struct ItemHookMsg, ihm_Value) == 8, "ihm_Value at 8");
PLAT_STATIC_ASSERT(offsetof(struct ItemHookMsg, ihm_Notify) == 16, "ihm_Notify at 16");
PLAT_STATIC_ASSERT(offsetof(struct ItemHookMsg, ihm_Entry) == 32, "ihm_Entry at 32");
PLAT_STATIC_ASSERT(offsetof(struct ItemHookMsg, ihm_Requester) == 56, "ihm_Requester at 56");

/* Attribute ids of SetGuiAttrsA / GetGuiAttr */
#define GUIA_Context        0x91000001UL   /* WinContext (creation tag) */
#define GUIA_SliderMin      0x92000001UL
#define GUIA_SliderMax      0x92000002UL
#define GUIA_Top            0x92000003UL   /* slider level or scroller top */
#define GUIA_Visible        0x92000004UL
#define GUIA_Total          0x92000005UL
#define GUIA_SliderMoveFunc 0x92000009UL
#define GUIA_ListItems      0x93000001UL   /* List*, -1 detaches */
#define GUIA_ListSelected   0x93000002UL
#define GUIA_ListTop        0x93000003UL
#define GUIA_ListVisible    0x93000004UL
#define GUIA_ListRows       0x93000005UL
#define GUIA_ListInnerWidth 0x93000006UL
#define GUIA_ListSelectHook 0x93000007UL
#define GUIA_ListValidHook  0x93000008UL
#define GUIA_ListRowHook    0x93000009UL
#define GUIA_FieldLabel     0x94000002UL
#define GUIA_FieldText      0x94000004UL   /* valid until the field changes */
#define GUIA_TextColumns    0x94000005UL
#define GUIA_TextRows       0x94000006UL
#define GUIA_GaugeMax       0x96000001UL
#define GUIA_GaugeValue     0x96000002UL
#define GUIA_PopupLabels    0x97000001UL
#define GUIA_PopupSelected  0x97000002UL
#define GUIA_PopupHook      0x97000003UL
#define GUIA_PopupFitWidth  0x97000009UL
#define GUIA_PopupGhosted   0x9700000AUL
#define GUIA_PopupRows      0x9700000BUL
#define ICSA_Panel         0x98100001UL
#define ICSA_Frame         0x98100002UL
#define ICSA_Gap           0x98100003UL
#define ICSA_Laced         0x98100004UL
#define ICSA_CellPadding   0x98100006UL
#define PNLA_RastPort      0x98200001UL
#define PNLA_ColorMap      0x98200002UL
#define PNLA_Owner         0x98200003UL
#define GUIA_CycleChanging 0x92000010UL   /* ours: pre-change hook of a cycle (object, new, old) -> 0 refuses */

/* List methods (DoShellMethodA on a list object) and the scroller's */
#define RQM_LISTBEEP      0x211   /* {id, flag}: beep, list kept */
#define RQM_LISTSELECT    0x212   /* {id, index, 1}: a new row */
#define RQM_LISTNONE      0x213
#define RQM_SCROLLERTOP   0x204   /* {id, top}: knob moved, no move call-back */

/* A panel list's render hook (its LayoutSpec's ls_Hook): CallHookPkt(hook, object, &msg). */
#define PLMSG_ITEMSIZE  592   /* answer in plm_Box: right = item width - 1, bottom = item height - 1 */
#define PLMSG_ITEMWIDTH 593   /* the same box, for the row's width */
#define PLMSG_DRAWROW   594   /* draw row plm_Row (plm_Node) into plm_Box of plm_RastPort */
#define PLMSG_DRAGBEGIN 595   /* after the press on a row: a drag of row plm_Row begins at plm_MouseX/Y */
#define PLMSG_RELEASE   596   /* the press that began it is let go: plm_Message is the select-up (or the
                                 window going inactive, or NULL when the requester goes meanwhile) */
#define PLMSG_DRAGMOVE  597   /* the pointer moves while the press is held */
#define PLMSG_PRESS     598   /* a press on row plm_Row (negative: on no row) */
struct PanelListMsg {
    ULONG            plm_Type;       /* 0: PLMSG_ */
    LONG             plm_Row;        /* 4 */
    struct Node     *plm_Node;       /* 8 */
    WORD             plm_Box[4];     /* 16: left, top, right, bottom (inclusive) */
    struct RastPort *plm_RastPort;   /* 24 */
    const UBYTE     *plm_Pens;       /* 32: the basic pens (STDPEN_ order) */
    LONG             plm_Selected;   /* 40 */
    WORD             plm_MouseX;     /* 44: the pointer in the window (press, drag messages) */
    WORD             plm_MouseY;     /* 46 */
    struct IntuiMessage *plm_Message; /* 48: the message behind a press, move or release */
};
PLAT_STATIC_ASSERT(offsetof(struct PanelListMsg, plm_Node) == 8, "plm_Node at 8");
PLAT_STATIC_ASSERT(offsetof(struct PanelListMsg, plm_Box) == 16, "plm_Box at 16");
PLAT_STATIC_ASSERT(offsetof(struct PanelListMsg, plm_RastPort) == 24, "plm_RastPort at 24");
PLAT_STATIC_ASSERT(offsetof(struct PanelListMsg, plm_Selected) == 40, "plm_Selected at 40");
PLAT_STATIC_ASSERT(offsetof(struct PanelListMsg, plm_MouseX) == 44, "plm_MouseX at 44");
PLAT_STATIC_ASSERT(offsetof(struct PanelListMsg, plm_Message) == 48, "plm_Message at 48");

/* ResizeObject flags */
#define RSZ_LEFT  1   /* added width left of the contents */
#define RSZ_BELOW 4
#define RSZ_RIGHT 8

/* RefreshObject modes */
#define REFRESH_FRAME  1
#define REFRESH_REDRAW 2

/* ---- ready-made requesters -------------------------------------------------------------------- */

/* DoMessageRequester's description (120 bytes). */
struct MessageDesc {
    UWORD               md_Buttons;        /* 0: 0 = one "OK"; above 4 cannot be shown */
    UWORD               md_Default;        /* 2: default button */
    UWORD               md_Beep;           /* 4: DisplayBeep first */
    UWORD               md_Lines;          /* 6: above 32 cannot be shown */
    CONST_STRPTR const *md_Table;          /* 8 */
    CONST_STRPTR        md_TitleSection;   /* 16: NULL = none */
    WORD                md_TitleIndex;     /* 24: -1 = the application's sa_ProgName */
    UWORD               md_Pad26[3];
    CONST_STRPTR        md_ButtonSection;  /* 32 */
    WORD                md_ButtonIndex[4]; /* 40 */
    CONST_STRPTR        md_LineSection;    /* 48 */
    WORD                md_LineIndex[32];  /* 56 */
};
#define MSGDESC_MAXBUTTONS 4
#define MSGDESC_MAXLINES   32
PLAT_STATIC_ASSERT(offsetof(struct MessageDesc, md_Table) == 8, "md_Table at 8");
PLAT_STATIC_ASSERT(offsetof(struct MessageDesc, md_TitleSection) == 16, "md_TitleSection at 16");
PLAT_STATIC_ASSERT(offsetof(struct MessageDesc, md_TitleIndex) == 24, "md_TitleIndex at 24");
PLAT_STATIC_ASSERT(offsetof(struct MessageDesc, md_ButtonSection) == 32, "md_ButtonSection at 32");
PLAT_STATIC_ASSERT(offsetof(struct MessageDesc, md_ButtonIndex) == 40, "md_ButtonIndex at 40");
PLAT_STATIC_ASSERT(offsetof(struct MessageDesc, md_LineSection) == 48, "md_LineSection at 48");
PLAT_STATIC_ASSERT(offsetof(struct MessageDesc, md_LineIndex) == 56, "md_LineIndex at 56");
PLAT_STATIC_ASSERT(sizeof(struct MessageDesc) == 120, "MessageDesc is 120 bytes");

/* DoListRequester's description (64 bytes). */
struct ListRequestDesc {
    CONST_STRPTR const *lq_Table;        /* 0 */
    CONST_STRPTR        lq_Section;      /* 8 */
    UWORD               lq_TitleIndex;   /* 16 */
    UWORD               lq_PromptIndex;  /* 18 */
    UWORD               lq_Width;        /* 20: characters */
    UWORD               lq_Rows;         /* 22: visible rows; 0 = 10 */
    CONST_STRPTR        lq_RowFormat;    /* 24: only %s with an optional precision */
    struct List        *lq_List;         /* 32 */
    LONG                lq_Selected;     /* 40: preselected row, -1 */
    LONG                lq_Pad44;
    struct Hook        *lq_LabelHook;    /* 48: (hook, node, NULL) -> text; NULL = the node's name */
    ULONG               lq_Flags;        /* 56: LQF_ */
    ULONG               lq_Pad60;
};
#define LQF_DOUBLECLICK 1   /* a double click is OK */
PLAT_STATIC_ASSERT(offsetof(struct ListRequestDesc, lq_TitleIndex) == 16, "lq_TitleIndex at 16");
PLAT_STATIC_ASSERT(offsetof(struct ListRequestDesc, lq_RowFormat) == 24, "lq_RowFormat at 24");
PLAT_STATIC_ASSERT(offsetof(struct ListRequestDesc, lq_List) == 32, "lq_List at 32");
PLAT_STATIC_ASSERT(offsetof(struct ListRequestDesc, lq_Selected) == 40, "lq_Selected at 40");
PLAT_STATIC_ASSERT(offsetof(struct ListRequestDesc, lq_LabelHook) == 48, "lq_LabelHook at 48");
PLAT_STATIC_ASSERT(offsetof(struct ListRequestDesc, lq_Flags) == 56, "lq_Flags at 56");
PLAT_STATIC_ASSERT(sizeof(struct ListRequestDesc) == 64, "ListRequestDesc is 64 bytes");

/* ---- button panels ---------------------------------------------------------------------------- */

struct ButtonPanel;

/* A panel entry (32 bytes); a zero kind ends the table. */
struct PanelEntry {
    UWORD pe_Kind;      /* 0: PEK_ */
    UWORD pe_Group;     /* 2: group number or index */
    ULONG pe_Flags;     /* 4: PEF_ */
    ULONG pe_Mask;      /* 8 */
    ULONG pe_Value;     /* 12: icon */
    APTR  pe_UserData;  /* 16 */
    APTR  pe_Reserved;  /* 24 */
};
#define PEK_END    0
#define PEK_HEADER 1
#define PEK_BUTTON 2
#define PEF_ONEOF      0x00000001UL
#define PEF_PUSH       0x00000002UL
#define PEF_TOGGLE     0x00000010UL
#define PEF_REPORTDOWN 0x20000000UL
#define PEF_OWNBUTTON  0x40000000UL   /* a header that is its own single button */
PLAT_STATIC_ASSERT(offsetof(struct PanelEntry, pe_Flags) == 4, "pe_Flags at 4");
PLAT_STATIC_ASSERT(offsetof(struct PanelEntry, pe_Mask) == 8, "pe_Mask at 8");
PLAT_STATIC_ASSERT(offsetof(struct PanelEntry, pe_Value) == 12, "pe_Value at 12");
PLAT_STATIC_ASSERT(offsetof(struct PanelEntry, pe_UserData) == 16, "pe_UserData at 16");
PLAT_STATIC_ASSERT(sizeof(struct PanelEntry) == 32, "PanelEntry is 32 bytes");

/* ---- the tool-window handler ------------------------------------------------------------------ */

/* One per screen: its tool windows come in front of a main window on that screen when the main window is
 * activated. */
struct ToolWindowHandler;

/* ---- objects ---------------------------------------------------------------------------------- */

#ifndef OM_NEW
#define OM_NEW     0x101
#define OM_DISPOSE 0x102
#define OM_SET     0x103
#define OM_GET     0x104
#endif

#define SHELL_ROOTCLASS "qvrootclass"

/* A class. The dispatcher is called as h_Entry(&cl->cl_Dispatcher, object, message); for OM_NEW the object
 * argument is the class being instantiated. SHELLCLASS_FROM_HOOK gives the class back from the hook. */
struct ShellClass {
    struct Node        cl_Node;           /* ln_Name = cl_ID; on the public class list after AddShellClass */
    struct Hook        cl_Dispatcher;
    struct ShellClass *cl_Super;
    CONST_STRPTR       cl_ID;
    UWORD              cl_InstOffset;     /* where this class's instance data starts in an object */
    UWORD              cl_InstSize;
    ULONG              cl_SubclassCount;
    ULONG              cl_ObjectCount;
    IPTR               cl_UserData;
    ULONG              cl_Flags;          /* the shell's own */
};
PLAT_STATIC_ASSERT(offsetof(struct ShellClass, cl_Dispatcher) == 32, "cl_Dispatcher at 32");
PLAT_STATIC_ASSERT(offsetof(struct ShellClass, cl_Super) == 72, "cl_Super at 72");
PLAT_STATIC_ASSERT(offsetof(struct ShellClass, cl_ID) == 80, "cl_ID at 80");
PLAT_STATIC_ASSERT(offsetof(struct ShellClass, cl_InstOffset) == 88, "cl_InstOffset at 88");
PLAT_STATIC_ASSERT(offsetof(struct ShellClass, cl_InstSize) == 90, "cl_InstSize at 90");
PLAT_STATIC_ASSERT(offsetof(struct ShellClass, cl_SubclassCount) == 92, "cl_SubclassCount at 92");
PLAT_STATIC_ASSERT(offsetof(struct ShellClass, cl_ObjectCount) == 96, "cl_ObjectCount at 96");
PLAT_STATIC_ASSERT(offsetof(struct ShellClass, cl_UserData) == 104, "cl_UserData at 104");

#define SHELLCLASS_FROM_HOOK(h) \
    ((struct ShellClass *)((UBYTE *)(h) - offsetof(struct ShellClass, cl_Dispatcher)))

/* The shell's bookkeeping sits before the object pointer, so an object starts with its own data
 * (a document object with its own MinNode). */
struct ShellObjectHeader {
    IPTR               oh_Size;           /* bytes of the block after the header */
    struct ShellClass *oh_Class;
};
PLAT_STATIC_ASSERT(sizeof(struct ShellObjectHeader) == 16, "object header is 16 bytes");
#define SHELL_OBJECT_HEADER(o) ((struct ShellObjectHeader *)(o) - 1)
#define SHELL_OBJECT_CLASS(o)  (SHELL_OBJECT_HEADER(o)->oh_Class)
#define SHELL_INST_DATA(cl, o) ((APTR)((UBYTE *)(o) + (cl)->cl_InstOffset))

/* Messages: a method id, then 8-byte words. */
struct ShellMsg {
    ULONG MethodID;
};
/* OM_NEW and OM_SET */
struct ShellOpSet {
    ULONG           MethodID;
    struct TagItem *ops_AttrList;
    APTR            ops_GInfo;
};
PLAT_STATIC_ASSERT(offsetof(struct ShellOpSet, ops_AttrList) == 8, "ops_AttrList at 8");
/* OM_GET: a tag list of {attribute, pointer to a 64-bit store} */
struct ShellOpGet {
    ULONG           MethodID;
    struct TagItem *opg_AttrList;
};

/* LockShellList keys */
#define SHELLLIST_CLASSES 1
#define SHELLLIST_APPS    2

/* ---- the application record ------------------------------------------------------------------- */

/* What SendIPCMsg takes to start a document window. */
struct ShellLaunchBlock {
    LONG sa_WindowCount;    /* document windows of the application */
    LONG lb_Reserved;
    APTR lb_Private;
};

struct ShellApp {
    ULONG                   sa_Flags;         /* bit 2: sa_Screen is the program's own */
    struct MsgPort         *sa_Port;
    struct ShellLaunchBlock sa_LaunchBlock;
    APTR                    sa_PenInfo;
    APTR                    sa_Screen;        /* struct Screen * */
    APTR                    sa_Shared;
    void                  (*sa_FreeShared)(struct ShellApp *app);
    STRPTR                 *sa_AppStrings;
    STRPTR                 *sa_AppStrings2;
    LONG                    sa_PubSigBit;
    char                    sa_ProgName[32];
    char                    sa_ProgDirPath[128];
    char                    sa_LibsPath[128];
    char                    sa_FontsPath[256];
    char                    sa_Target[128];
    /* the shell's own */
    char                    sa_Name[32];
    char                    sa_ProcessName[32];
    APTR                    sa_LaunchEntry;
    struct SignalSemaphore  sa_Lock;          /* LockShellApp: nests within one process */
    APTR                    sa_Private;
};
#define SAF_OWNSCREEN (1UL << 2)
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_Port) < offsetof(struct ShellApp, sa_LaunchBlock), "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_LaunchBlock) < offsetof(struct ShellApp, sa_PenInfo), "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_PenInfo) < offsetof(struct ShellApp, sa_Screen), "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_Screen) < offsetof(struct ShellApp, sa_Shared), "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_Shared) < offsetof(struct ShellApp, sa_FreeShared), "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_FreeShared) < offsetof(struct ShellApp, sa_AppStrings), "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_AppStrings) < offsetof(struct ShellApp, sa_AppStrings2), "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_AppStrings2) < offsetof(struct ShellApp, sa_PubSigBit), "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_PubSigBit) < offsetof(struct ShellApp, sa_ProgName), "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_ProgDirPath) == offsetof(struct ShellApp, sa_ProgName) + 32, "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_LibsPath) == offsetof(struct ShellApp, sa_ProgDirPath) + 128, "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_FontsPath) == offsetof(struct ShellApp, sa_LibsPath) + 128, "ShellApp order");
PLAT_STATIC_ASSERT(offsetof(struct ShellApp, sa_Target) == offsetof(struct ShellApp, sa_FontsPath) + 256, "ShellApp order");

/* ---- menus ------------------------------------------------------------------------------------ */

struct Menu;
struct MenuItem;
struct NewMenu;
struct FontAttr;

/* What CreateMenuStrip answers: the intuition strip first (for SetMenuStrip), then the shell's own state. */
struct MenuHandle {
    struct Menu *mh_Strip;
    APTR         mh_Private;
};
PLAT_STATIC_ASSERT(offsetof(struct MenuHandle, mh_Strip) == 0, "the handle starts with the strip");

/* ---- IPC messages ----------------------------------------------------------------------------- */

#define IPCCMD_OPENWINDOW 2
#define IPCCMD_LAUNCH     4
#define IPCCMD_SHUTDOWN   8
#define IPCCMD_BROADCAST  16
#define IPCCMD_QUIT       512

/* A message from SendIPCMsg: named "qvIPCM"; the receiver sets im_Res1 before it replies. */
struct qvIPCM {
    struct Message im_Message;
    ULONG          im_Command;
    UQUAD          im_Arg0;
    UQUAD          im_Arg1;
    UQUAD          im_Arg2;
    UQUAD          im_Arg3;
    QUAD           im_Res1;
};
PLAT_STATIC_ASSERT(offsetof(struct qvIPCM, im_Command) == 48, "im_Command at 48");
PLAT_STATIC_ASSERT(offsetof(struct qvIPCM, im_Arg0) == 56, "im_Arg0 at 56");
PLAT_STATIC_ASSERT(offsetof(struct qvIPCM, im_Arg3) == 80, "im_Arg3 at 80");
PLAT_STATIC_ASSERT(offsetof(struct qvIPCM, im_Res1) == 88, "im_Res1 at 88");

/* ---- processes and launches ------------------------------------------------------------------ */

/* The shell's record of one launched process (made per launch, freed after its LaunchMsg came back). */
struct ProcessIPCRecord {
    struct Hook     pir_ShutdownHook;   /* called by the shell for an IPCCMD_SHUTDOWN broadcast: (hook, app, &command) */
    ULONG           pir_Flags;
    ULONG           pir_Sequence;       /* from 1, per application, in launch order */
    struct MsgPort *pir_Port;           /* the process's IPC port, stored by the process */
};
#define PIRF_PORT 0x20000000UL          /* set by the process once pir_Port holds its port */
PLAT_STATIC_ASSERT(offsetof(struct ProcessIPCRecord, pir_Flags) == 40, "pir_Flags at 40");
PLAT_STATIC_ASSERT(offsetof(struct ProcessIPCRecord, pir_Port) == 48, "pir_Port at 48");

/* What a launched process finds on its pr_MsgPort. The process replies it as its last action. */
struct LaunchMsg {
    struct Message           lm_Message;
    BPTR                     lm_DirLock;   /* the shell's; the process makes it current for its life */
    struct ShellApp         *lm_App;
    struct ProcessIPCRecord *lm_IPC;
    ULONG                    lm_Kind;      /* LAUNCH_WINDOW or LAUNCH_ENTRY */
    ULONG                    lm_Result;    /* set by the process */
    IPTR                     lm_Document;  /* document lock (taken over and cleared by the process) or data */
    ULONG                    lm_DocArg;
};
#define LAUNCH_WINDOW 2   /* from IPCCMD_OPENWINDOW */
#define LAUNCH_ENTRY  4   /* from IPCCMD_LAUNCH */
PLAT_STATIC_ASSERT(offsetof(struct LaunchMsg, lm_DirLock) == 48, "lm_DirLock at 48");
PLAT_STATIC_ASSERT(offsetof(struct LaunchMsg, lm_Kind) == 72, "lm_Kind at 72");
PLAT_STATIC_ASSERT(offsetof(struct LaunchMsg, lm_Document) == 80, "lm_Document at 80");


/* ---- GUI classes, button panels, frame images ------------------------------------------------- */

#ifndef GA_Dummy
#define GA_Dummy  (TAG_USER + 0x30000)
#define GA_Left   (GA_Dummy + 1)
#define GA_Top    (GA_Dummy + 3)
#define GA_Width  (GA_Dummy + 5)
#define GA_Height (GA_Dummy + 7)
#endif

/* "popupclass" */
#define POPUP_CLASS      "popupclass"   /* GUIA_Popup*: labels a List of nodes (ln_Name); the hook gets
                                           (hook, object, (IPTR) new index) on every change */

/* "iconstripclass" */
#define ICONSTRIP_CLASS  "iconstripclass"   /* ICSA_: frame a sunk bevel round the box; gap and cell padding
                                               of the default layout */

/* "panelclass": a drag image drawn by its owner's hook */
#define PANEL_CLASS      "panelclass"   /* PNLA_; the owner hook draws the image on message 591 */
#define PNLM_SHOW        577            /* {method, x, y}: shows the image there */
#define PNLM_ROWAT       578            /* {method, x, y}: row under the point, -1 outside; on a panel list
                                           (a requester object) the row, -1 outside it, -2 inside on no row */
#define PNLMSG_DRAW      591

/* "filereqclass" and the font requester of asl */
#define FILEREQ_CLASS    "filereqclass"
#define FRQA_StartLock   0x99000001UL   /* BPTR: the drawer shown first (the caller keeps it) */
#define FRQA_StartName   0x99000002UL
#define FRQA_Title       0x99000003UL
#define FRQA_PositiveText 0x99000004UL
#define FRQA_FormatText  0x99000005UL   /* the format button's label; no button without it */
#define FRQA_FormatTitle 0x99000006UL
#define FRQA_Formats     0x99000007UL   /* struct List * of format names */
#define FRQA_Format      0x99000008UL   /* selected format index (also read back with GetGuiAttr) */
#define FRQA_SaveMode    0x99000009UL
#define FRQA_Pattern     0x9900000AUL   /* files shown: "#?" (or "*") any run, "?" one character, any case */
#define FRQA_RejectIcons 0x9900000BUL   /* ".info" files hidden (the default) */
#define FRQA_DrawersOnly 0x9900000CUL
#define FRQA_SleepWindow 0x9900000DUL   /* struct Window *: busy while the browser runs */
#define FRQA_MsgHook     0x9900000EUL   /* struct Hook *: (hook, IntuiMessage *, requester) for the messages
                                           of FRQA_Window while a person answers the browser */
#define FRQA_Window      0x99000015UL
#define FRQA_NegativeText 0x99000016UL  /* the Cancel button's label (the shell's without it) */
#define FRQA_Left        0x9900000FUL   /* the browser's box: given, and read back after a run */
#define FRQA_Top         0x99000010UL
#define FRQA_Width       0x99000011UL
#define FRQA_Height      0x99000012UL
#define FRQA_Drawer      0x99000013UL   /* the chosen drawer (read) or the start drawer by name (given) */
#define FRQA_File        0x99000014UL   /* the chosen file name (read) */
#define FRQM_REQUEST     0x221          /* {method, id, BPTR *lock, STRPTR *name} -> non-zero when chosen; the
                                           caller unlocks the lock, the name lives until the object goes */

#define FONTREQ_CLASS    "fontreqclass"
#define FNTA_Title       0x99100001UL
#define FNTA_PositiveText 0x99100002UL
#define FNTA_InitialName 0x99100003UL
#define FNTA_InitialSize 0x99100004UL
#define FNTA_SleepWindow 0x99100005UL
#define FNTM_REQUEST     0x222          /* {method, STRPTR *name, LONG *size} -> non-zero when chosen; the name
                                           ("Vera Sans.font") lives until the object goes */

/* A shell gadget record: an intuition gadget the loop hands its messages to the hook for. */
struct ShellGadget {
    struct Gadget      sg_Gadget;   /* first: the gadget's address is the record's */
    struct WinContext *sg_Owner;
    LONG             (*sg_Hook)(struct ShellGadget *gadget, struct IntuiMessage *message);
};

/* CreateFrameImage kinds */
#define FRAME_BUTTON 0x12           /* a button's bevel */
#define FRAME_RAISED 0x80000000UL   /* raised (shine above and left) */

/* ---- button panel records --------------------------------------------------------------------- */

/* The pictures of a panel: pid_Count pictures of pid_Planes planes; a picture's rows lie one after another,
 * each row its planes in order, each plane pid_Words 16-bit words (leftmost pixel in the top bit). A palette
 * entry per plane: bit 31 set = standard pen (low byte, 0-6), else 0xRRGGBB. */
struct PanelImageDesc {
    const UWORD *pid_Pixels;    /* 0 */
    UWORD        pid_Words;     /* 8 */
    UWORD        pid_Width;     /* 10 */
    UWORD        pid_Height;    /* 12 */
    UWORD        pid_Planes;    /* 14 */
    ULONG        pid_Count;     /* 16 */
    ULONG        pid_Pad20;
    const ULONG *pid_Palette;   /* 24 */
};
PLAT_STATIC_ASSERT(sizeof(struct PanelImageDesc) == 32, "PanelImageDesc is 32 bytes");

/* What CreateButtonPanel answers; the program sets the hooks, the pictures and the background. */
struct ButtonPanel {
    struct Hook               pnl_Hook;         /* 0: (hook, panel, message) for 561-565 */
    struct Hook              *pnl_LayoutHook;   /* 40: 574 and 575; NULL: PanelDefaultAction */
    struct PanelImageDesc     pnl_Image;        /* 48 */
    ULONG                     pnl_Background;   /* 80: 0xRRGGBB */
    ULONG                     pnl_Pad84;
    APTR                      pnl_UserData;     /* 88: the program's icon data */
    const struct PanelEntry  *pnl_Entries;      /* 96: the entries (the panel's button list), read only */
    ULONG                     pnl_Count;        /* 104: entries, the end entry not counted */
    ULONG                     pnl_Pad108;
    struct WinContext        *pnl_Window;       /* 112 */
    APTR                      pnl_Private;      /* 120 */
};
PLAT_STATIC_ASSERT(offsetof(struct ButtonPanel, pnl_LayoutHook) == 40, "pnl_LayoutHook at 40");
PLAT_STATIC_ASSERT(offsetof(struct ButtonPanel, pnl_Image) == 48, "pnl_Image at 48");
PLAT_STATIC_ASSERT(offsetof(struct ButtonPanel, pnl_Background) == 80, "pnl_Background at 80");
PLAT_STATIC_ASSERT(offsetof(struct ButtonPanel, pnl_UserData) == 88, "pnl_UserData at 88");
PLAT_STATIC_ASSERT(offsetof(struct ButtonPanel, pnl_Entries) == 96, "pnl_Entries at 96");

/* Panel messages (the first word of each) */
#define PNLMSG_HIT      561   /* struct PanelHitMsg */
#define PNLMSG_HELPON   562   /* struct PanelHitMsg: the pointer rests on a button */
#define PNLMSG_HELPOFF  563   /* struct PanelHitMsg: it left */
#define PNLMSG_MISSED   564   /* struct PanelHitMsg: a press let go off its button (no hit) */
#define PNLMSG_DRAG     565   /* struct PanelDragMsg */
#define PNLMSG_LAYOUT   574   /* struct PanelLayoutMsg */
#define PNLMSG_DRAWCELL 575   /* struct PanelDrawMsg */

struct PanelHitMsg {
    ULONG                    phm_Type;
    ULONG                    phm_Position;     /* the entry's place in the panel */
    const struct PanelEntry *phm_Entry;        /* the button's entry (the header of a single button) */
    LONG                     phm_Group;        /* its group's number */
    LONG                     phm_Index;        /* its index in the group */
    ULONG                    phm_State;        /* one-of: the group's new mask; toggles: index << 24 | new mask;
                                                  push: the entry's value */
    ULONG                    phm_GroupState;   /* the group's new mask */
};
struct PanelDragMsg {
    ULONG                pdm_Type;
    ULONG                pdm_Pad;
    struct IntuiMessage *pdm_Message;   /* a press off the buttons, then moves, ticks and the release */
};
struct PanelLayoutMsg {
    ULONG                    plm_Type;
    ULONG                    plm_Pad;
    const struct PanelEntry *plm_Entry;   /* the first message of a pass: pnl_Entries itself */
    const UWORD             *plm_Image;   /* the entry's picture, NULL without one (headers) */
    struct WinBox           *plm_Box;     /* to fill; left past right: no cell */
    WORD                     plm_X, plm_Y;   /* running cursor, starting at the strip's left and top */
};
struct PanelDrawMsg {
    ULONG                    pdr_Type;
    ULONG                    pdr_State;   /* 1 selected (pressed or set) */
    const struct PanelEntry *pdr_Entry;   /* NULL: the cell without its picture */
    struct RastPort         *pdr_RastPort;
    const struct WinBox     *pdr_Box;
};

#endif
