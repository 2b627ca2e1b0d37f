/* Window handler lists: handlers that see a document window's events before the window's own handling.
 * The list and its nodes live in the window's pool. */
#ifndef SB_APP_HANDLERS_H
#define SB_APP_HANDLERS_H

#include <stddef.h>
#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct WinEvent;
struct WinHandler;
struct WinHandlerList;

/* Built on the caller's stack for each call. wm_Event NULL: a notification (a kind, or the list going). */
struct WinHandlerMsg {
    struct WinEvent       *wm_Event;
    LONG                  *wm_Result;    /* the event hook's result; handlers may set it */
    struct WinHandlerList *wm_List;
    LONG                   wm_DocX, wm_DocY;   /* input events: the mouse in 1/720 inch */
    LONG                   wm_DevX, wm_DevY;   /* and in device pixels */
};

typedef LONG (*WinHandlerFunc)(struct WinHandler *handler, struct WinHandlerMsg *msg);

/* 64 bytes from the window's pool; ln_Pri is the priority and the kind (127 goes to the head). */
struct WinHandler {
    struct Node    wh_Node;
    WinHandlerFunc wh_Func;
    APTR           wh_Data;
    ULONG          wh_Size1, wh_Size2;   /* added to the list's totals while it is in the list */
    UBYTE          wh_Reserved[8];
};
PLAT_STATIC_ASSERT(sizeof(struct WinHandler) == 64, "WinHandler is 64 bytes");

/* From the window's pool (48 bytes with 64-bit pointers). */
struct WinHandlerList {
    struct List        hl_List;
    struct WinContext *hl_Window;
    ULONG              hl_Total1, hl_Total2;
};

#define HANDLER_PRI_HEAD    127
#define HANDLER_PRI_TOOLWIN 100

struct WinHandlerList *hl_NewList(struct WinContext *wc);
void  hl_FreeList(struct WinContext *wc, struct WinHandlerList *list);
struct WinHandler *hl_AllocHandler(struct WinContext *wc);
void  hl_FreeHandler(struct WinContext *wc, struct WinHandler *handler);
LONG  hl_AddHandler(struct WinHandlerList *list, struct WinHandler *handler);
LONG  hl_RemHandler(struct WinHandlerList *list, struct WinHandler *handler);
void  hl_NotifyKind(struct WinHandlerList *list, LONG kind);
LONG  hl_DispatchEvent(struct WinContext *wc, struct WinEvent *event, LONG *result);
LONG  add_ToolWinActHandler(struct WinHandlerList *list);
LONG  tw_handlewmsg(struct WinHandler *handler, struct WinHandlerMsg *msg);

#define IPCCMD_TOOLWIN_BUTTONHIT 64

PLAT_EXTERN_C_END

#endif
