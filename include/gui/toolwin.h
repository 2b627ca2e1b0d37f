/* The tool-window process: one process of the application opens, draws and handles the floating palettes;
 * document windows send it requests ("qvTOOL", answered) and shell IPC messages (no answer awaited). */
#ifndef SB_GUI_TOOLWIN_H
#define SB_GUI_TOOLWIN_H

#include "plat/exec.h"
#include "plat/intuition.h"
#include "plat/qvshell.h"
#include "prefs/records.h"

PLAT_EXTERN_C_BEGIN

struct ToolWindowHandler;
struct TextFont;
struct AppShared;

#define TOOLCMD_OPEN      1
#define TOOLCMD_CLOSE     2
#define TOOLCMD_CLEAR     3
#define TOOLCMD_ADDITEM   4
#define TOOLCMD_DONE      5
#define TOOLCMD_DROPOWNER 6

#define TOOLWIN_TOOLS   201
#define TOOLWIN_BUTTONS 202
#define TOOLWIN_STYLES  203

#define TOOLRES_DONE       0
#define TOOLRES_NOWINDOW   1
#define TOOLRES_NOTRUNNING 3

#define IPCCMD_TOOLWIN_SELECT 256
#define TOOLWIN_GADGETID 0x4D53

struct ToolWinServer {
    struct ToolWindowHandler *tws_Handler;
    struct ShellApp          *tws_App;
    struct MsgPort           *twh_ipcPort;   /* the command port; NULL once the process is gone */
    LONG                      tws_Running;   /* read and cleared under Forbid */
    struct MsgPort           *tws_WindowPort;
    struct MemPool            tws_Pool;
    struct SignalSemaphore    tws_Lock;      /* the window list and the handler registration */
    struct List               tws_Windows;
    struct PalettePlace      *tws_Places;    /* the three placements (201, 202, 203), in AppShared */
};

/* TOOLCMD_OPEN: twd_Source is the items' TextFont (kind 1) or a PanelImageDesc (kind 0) whose pictures live
 * as long as the application; twd_Background the pictures' background colour. */
struct ToolWinDesc {
    APTR  twd_Source;
    UWORD twd_Kind;   /* 1 text items, 0 pictures */
    UWORD twd_Id;
    WORD  twd_Left, twd_Top;
    WORD  twd_CellWidth, twd_CellHeight;
    WORD  twd_Columns, twd_Rows;
    WORD  twd_Resizable;
    WORD  twd_Pad;
    ULONG twd_Background;
};

struct ToolItemDesc {
    IPTR  tid_Value;   /* text window: the item's text (copied); pictures: the picture number, -1 none */
    UWORD tid_Group;   /* 0 none */
    UWORD tid_Flags;   /* bit 0 selected */
    LONG  tid_Command;
    IPTR  tid_Args[3];
};

struct ToolWinMsg {
    struct Message     twm_Message;
    struct WinContext *twm_Owner;
    UWORD              twm_Command;
    UWORD              twm_Id;
    union {
        struct ToolWinDesc  twm_Desc;
        struct ToolItemDesc twm_Item;
    };
    LONG               twm_Result;
    UWORD              twm_Posted;   /* shares another request's reply port; freed once answered */
};

struct ToolWindow;

/* An item of a tool window (the process's pool); a text item keeps a copy of its text. */
struct ToolItem {
    struct Node        ti_Node;
    struct ToolWindow *ti_Window;
    struct Gadget     *ti_Gadget;   /* NULL: no cell */
    IPTR               ti_Value;
    UWORD              ti_Group;
    UWORD              ti_Flags;    /* bit 0 selected */
    LONG               ti_Command;
    IPTR               ti_Args[3];
    char              *ti_Text;
};

/* An item's gadget: id TOOLWIN_GADGETID, user data ((number + 0x100) << 16) | window id. */
struct ItemGadget {
    struct Gadget    ig_Gadget;
    struct ToolItem *ig_Item;
};

struct ToolWindow {
    struct Node            tw_Node;
    struct ToolWinServer  *tw_Server;
    UWORD                  tw_Id, tw_Kind;
    struct TextFont       *tw_Font;
    UWORD                  tw_Widest;
    struct PanelImageDesc  tw_Image;
    LONG                  *tw_Pens;     /* one per plane; -1 not obtained */
    ULONG                  tw_Background;
    LONG                   tw_BackPen;
    struct Window         *tw_Window;
    struct WinContext     *tw_Owner;
    struct ToolItem       *tw_Pressed;
    struct List            tw_Items;
    struct Gadget         *tw_Gadgets;
    ULONG                  tw_GadgetCount;
    WORD                   tw_CellWidth, tw_CellHeight;
    UWORD                  tw_Columns, tw_Rows;
    WORD                   tw_Resizable;
};

/* Set-up (application start-up and end). */
struct ToolWinServer *tw_AllocServer(struct ShellApp *app, struct Screen *screen);
void tw_FreeServer(struct ToolWinServer *server);
ULONG tw_StartServer(struct ShellApp *app);
/* The command port while the process runs, else NULL. */
struct MsgPort *tw_ServerPort(struct AppShared *shared);

/* Requests of a document window. */
struct ToolWinMsg *tw_AllocMsg(struct WinContext *wc);
LONG tw_DoMsg(struct WinContext *wc, struct ToolWinMsg *msg);
void tw_FreeMsg(struct WinContext *wc, struct ToolWinMsg *msg);
/* Requests posted without waiting: each carries `extra` bytes after it (a text item's own copy of its text)
 * and shares the reply port of `with`. tw_PostMsg gives 0 when the request went out (the window then frees it
 * when tw_DoMsgAfter collects its answer), else TOOLRES_NOTRUNNING (the caller frees it with tw_FreeMsg). */
struct ToolWinMsg *tw_AllocPostMsg(struct WinContext *wc, struct ToolWinMsg *with, ULONG extra);
LONG tw_PostMsg(struct WinContext *wc, struct ToolWinMsg *msg);
/* tw_DoMsg after `posted` requests sharing msg's reply port: their answers are collected and freed. */
LONG tw_DoMsgAfter(struct WinContext *wc, struct ToolWinMsg *msg, ULONG posted);
/* tw_DoMsg while `*posted` requests sharing msg's reply port are out: the answers of those that come in first
 * are collected, freed and counted off *posted (the rest are left for tw_DoMsgAfter). */
LONG tw_DoMsgAmid(struct WinContext *wc, struct ToolWinMsg *msg, ULONG *posted);
/* Tests: the nth tw_AllocPostMsg from now answers NULL, as when the window's pool has no room (0: none). */
void tw_FailPostAlloc(ULONG nth);

/* The palettes (the document window's side). Results: 0 done, 1 no such palette, 3 not sent. */
#define TW_TOOLITEMS      28
#define TW_CMD_APPLYSTYLE 164
LONG tw_OpenToolWindows(struct WinContext *wc);   /* the palettes whose placement was open */
LONG tw_OpenToolsPalette(struct WinContext *wc);
LONG tw_OpenButtonsPalette(struct WinContext *wc);
LONG tw_OpenStylePalette(struct WinContext *wc);
LONG tw_CloseToolWindow(struct WinContext *wc, UWORD id);
/* Refills the open palettes from the window (its owner then); bits 0-2: palettes 201-203 filled. */
ULONG tw_SyncToolWindows(struct WinContext *wc);
void tw_RefreshStylePalette(struct WinContext *wc);
LONG tw_UpdateToolsPalette(struct WinContext *wc, struct ToolWinMsg *msg);
LONG tw_UpdateButtonsPalette(struct WinContext *wc, struct ToolWinMsg *msg);
LONG tw_FillStylePalette(struct WinContext *wc, struct ToolWinMsg *msg);
/* The window's strip set becomes the strips of `fresh` (left empty): the strip and the button palette show
 * them before the strips the window had are freed, so no palette item holds an action that is gone. */
void tw_ReplaceStrips(struct WinContext *wc, struct PrefList *fresh);
/* Tests: the style palette's look-ups (sect_CurrentStyleList, sect_StyleIndex) replaced; NULL restores. */
struct CTAppData;
typedef APTR (*StyleListFunc)(struct CTAppData *ad);
typedef WORD (*StyleIndexFunc)(struct CTAppData *ad, APTR list, WORD styleId);
void tw_SetStyleSeams(StyleListFunc list, StyleIndexFunc index);
/* Marks the item (command, value) of palette id without waiting; 0. */
LONG tw_SendToolCmd(struct WinContext *wc, LONG id, LONG command, LONG value);

/* The process's entry (launched by tw_StartServer; tests start it themselves). */
void tw_ServerEntry(void);

PLAT_EXTERN_C_END

#endif
