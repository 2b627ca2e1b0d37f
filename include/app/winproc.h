/* A document window's process: its placement, set-up, event hook, IPC, quiesce, shutdown hook and teardown. */
#ifndef SB_APP_WINPROC_H
#define SB_APP_WINPROC_H

#include "plat/qvshell.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct MenuItem;
struct SpellRequest;

/* What the placement is computed from (the screen, the saved box, the window count) and what it gives. */
struct WinPlaceIn {
    WORD  wpi_ScreenWidth, wpi_ScreenHeight;
    BOOL  wpi_Interlaced;
    WORD  wpi_BarHeight;                 /* the screen's title bar */
    WORD  wpi_Visible[4];                /* left, top, right, bottom of the visible area */
    WORD  wpi_Saved[4];                  /* left, top, width, height; width -1: none */
    LONG  wpi_WindowCount;
    ULONG wpi_Sequence;                  /* of the process, from 1 */
    WORD  wpi_LeftBorder, wpi_TopBorder, wpi_FontHeight;
};
struct WinPlaceOut {
    WORD wpo_Left, wpo_Top, wpo_Width, wpo_Height;
    WORD wpo_MinWidth, wpo_MinHeight;
    WORD wpo_Cascaded;
};
void ctm_PlaceWindow(const struct WinPlaceIn *in, struct WinPlaceOut *out);

struct WinContext *ctm_OpenWindow(struct ShellApp *app, struct LaunchMsg *lm);
WORD ctm_AppInit(struct WinContext *wc, BPTR document);
/* The shell's shutdown hook: answers 0 and leaves the end to the window, whose close may still be refused. */
LONG ctm_ShutDownHook(struct Hook *hook, struct ShellApp *app, ULONG *command);
/* After a close the shutdown asked for went through: the last window broadcasts the end of the application. */
void ctm_EndIfLastWindow(struct WinContext *wc);
void ctm_Quiesce(APTR message, struct WinContext *wc);
void ctm_FreeMain(struct WinContext *wc);

LONG ctm_EventHook(struct Hook *hook, struct WinContext *wc, struct WinEvent *event);
WORD ctm_DoEvent(struct WinContext *wc, struct IntuiMessage *message);
LONG ctm_DoAttention(struct WinContext *wc);
LONG ctm_HandleIPC(struct WinContext *wc);
/* What the macro library's entry receives for one ARexx command: the window, the command's name and its
 * arguments, and the sender's flags (REXXF_RESTRICTED for a script that came with a document). While it
 * runs, the window's ad_SenderFlags hold the same flags, so that the command hook itself refuses what a
 * restricted sender may not do (cmd_RefusedWhenRestricted). */
struct RexxCommandRecord {
    struct WinContext *rr_Window;
    CONST_STRPTR       rr_Command;
    CONST_STRPTR       rr_Args;
    ULONG              rr_Flags;
};
UWORD ctm_DoRexxEvent(struct WinContext *wc, CONST_STRPTR command, CONST_STRPTR args, ULONG flags);
UWORD ctm_MenuNextSelect(struct MenuItem *item);
void ctm_MenuItemArg(struct MenuItem *item, ULONG command, IPTR *arg);
WORD ctm_AftOpenWin(struct WinContext *wc);

/* The block a speller request carries (allocated by the speller client with AllocVec). */
struct TextLine;
struct SpellRequest {
    struct CTAppData *sr_Doc;
    struct TextLine  *sr_Line;
    ULONG             sr_Offset;
    ULONG             sr_Length;
    char              sr_Word[64];
};
WORD verify_data(struct SpellRequest *request);

/* commands on a document window's IPC port */
#define IPCCMD_NOP          1
#define IPCCMD_RUNCOMMAND   128
#define IPCCMD_SPELL_SPELL  0x70000004UL
#define IPCCMD_SPELL_IS_ACT 0x70000006UL

#define CTM_PROCESS_NAME "Scribora_Process"
#define CTM_REXX_BASENAME "Scribo"

PLAT_EXTERN_C_END

#endif
