/* The window and file commands the dispatcher calls: new windows and opening, deleting a file, rulers, the
 * value and rotation requests, the settings dialogs, sorting, tab stops, the deletion keys, the
 * paragraph commands and text blocks. Each answers the command's result. */
#ifndef SB_APP_WINCMDS_H
#define SB_APP_WINCMDS_H

#include <stddef.h>
#include "plat/exec.h"
#include "prefs/records.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct CommandMsg;
struct te;

/* ad_WinState: set while a document is opened as a template */
#define WINSTATE_TEMPLATE 0x800

/* The memory a new window needs free (any kind, chip). */
#define NEWWIN_MINFREE     40000
#define NEWWIN_MINFREECHIP 16000

/* a document's file name as it is stored: at most this many characters */
#define DOCNAME_MAX 47

/* The most characters of a selection a text block takes. */
#define TEXTBLOCK_MAXCHARS 37

/* A text block is asked of the object code with its settings record (objects/settings.h, kind 5): the
 * document's defaults, the selection's character format and text, and its place with OSF_ONE. */

/* 1 a new window process took the document; doc 0 an empty document, (BPTR)-1 ask, else a lock (duplicated). */
LONG cmd_NewWindow(struct WinContext *wc, BPTR doc, LONG templ);
/* Opens into this window; lock 0 asks. The result of the open (0 cancelled or failed). */
LONG cmd_OpenByName(struct WinContext *wc, BPTR lock, LONG templ);
/* 1 deleted; path NULL asks (with the question); report shows "Nothing was deleted." on failure. */
LONG cmd_DeleteFile(struct WinContext *wc, CONST_STRPTR path, WORD report);
LONG cmd_ShowRulers(struct WinContext *wc, struct CTAppData *ad, struct CommandMsg *msg);
LONG cmd_AskAttrValue(struct WinContext *wc, struct CTAppData *ad, WORD kind);
LONG cmd_RotateOther(struct WinContext *wc, struct CTAppData *ad, struct CommandMsg *msg, WORD kind);
/* 3 page setup, 4 paragraph, 10 type specs: 1 unless cancelled */
LONG cmd_OpenSettingsDialog(struct WinContext *wc, WORD kind);
LONG cmd_Sort(struct WinContext *wc, WORD descending);
/* 2 set, 1 already there, 0 failed */
LONG cmd_SetTab(struct WinContext *wc, LONG position, WORD kind, WORD noRedraw);
/* 2 deleted, 1 nothing to delete, 0 failed */
LONG cmd_DeleteKey(struct te *te, WORD forward);
LONG cmd_ApplyParaCmd(struct WinContext *wc, struct CTAppData *ad, WORD part);
LONG cmd_MakeTextBlock(struct WinContext *wc, struct CTAppData *ad);

/* How cmd_Sort orders two texts: case ignored over the shorter length, then the shorter first. */
LONG cmd_CompareTexts(CONST_STRPTR a, LONG alen, CONST_STRPTR b, LONG blen);

PLAT_EXTERN_C_END

#endif
