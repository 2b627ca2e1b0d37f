/* The start-up screen choice: the Startup page of the Preferences dialog and the screen-mode requester that
 * start-up shows before the program has a screen of its own. Both edit a StartPrefs over the display modes of
 * the display database, sorted by name. */
#ifndef SB_PREFS_STARTUP_H
#define SB_PREFS_STARTUP_H

#include "plat/exec.h"
#include "prefs/records.h"

PLAT_EXTERN_C_BEGIN

struct TabPage;
struct WinContext;
struct ViewPort;
struct ObjectGroup;

/* StartPrefs.st_ScreenType and st_ModeFlags */
#define STPRF_WORKBENCH 0
#define STPRF_NEWSCREEN 1
#define STPRF_ASK       3
#define STPRF_INTERLACE 0x1
#define STPRF_SAMEASWB  0x2
#define STPRF_MODEID    0x8

#define STPRF_SAMEASWB_ID (-1)   /* the mode id of "Same As Workbench" */

/* The payload of a mode list node. */
struct DisplayModeEntry {
    LONG dme_ModeID;     /* STPRF_SAMEASWB_ID for "Same As Workbench" */
    LONG dme_MaxDepth;
    char dme_Name[32];
};

/* The state of either form; in the stand-alone requester it is the requester's data block, whose first word
 * (0) tells it from a tabbed group's. */
struct StartupPage {
    UWORD              sp_Zero;
    struct StartPrefs *sp_Prefs;
    struct List        sp_Modes;
    struct Node       *sp_Selected;
    LONG               sp_WbDepth;
    LONG               sp_WbMaxDepth;
    char               sp_Colours[16];
    /* ours */
    UWORD              sp_Standalone;   /* the stand-alone requester's (offers two screen types) */
};

/* The mode list: the display database's available Workbench-capable modes by name, "Same As Workbench"
 * last. FALSE when memory ran out (the entries made so far stay). */
BOOL stprf_BuildModeList(struct List *modes);
/* Adds one entry: id -1 at the end; a name already listed takes the new id and depth (the node is freed);
 * otherwise before the first name that compares greater, byte by byte. */
void stprf_SortModes(struct List *modes, struct Node *node);
/* A new mode node, or NULL. */
struct Node *stprf_NewMode(LONG id, LONG maxDepth, CONST_STRPTR name);
void stprf_FreeModes(struct List *modes);
/* The dimension record's maximum depth of a mode; 4 when it cannot be read. */
LONG stprf_ModeMaxDepth(ULONG modeId);
/* What is stored: the cycle's entry (0, 1, 2 = ask), the slider's level (< 0: unreadable) and the selection. */
void stprf_StoreChoice(struct StartPrefs *prefs, LONG entry, LONG level, const struct DisplayModeEntry *selected);

/* The Startup page's init hook: 1, also without memory (an empty page). */
ULONG stprf_InitPage(struct TabPage *page);

/* Runs the stand-alone requester on the StartPrefs (window may be NULL: the default public screen) and
 * answers its result; -1 when it could not be opened or did not complete. */
WORD stprf_ScreenModeRequester(struct WinContext *window, struct ViewPort *wbViewPort, struct StartPrefs *prefs);

PLAT_EXTERN_C_END

#endif
