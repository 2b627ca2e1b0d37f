// Stand-ins for the window's command helpers (new windows, opening by name, settings dialogs, edit parts,
// rulers, value requests, paragraph formats, tabs, deletion keys, rotation, text blocks, sorting):
// each answers 0, nothing done.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct CTAppData;
struct CommandMsg;
struct te;
LONG cmd_NewWindow(struct WinContext *window, IPTR launch, IPTR flag);
LONG cmd_OpenByName(struct WinContext *window, IPTR document, IPTR flag);
LONG cmd_DeleteFile(struct WinContext *window, CONST_STRPTR path, WORD ask);
LONG cmd_OpenSettingsDialog(struct WinContext *window, WORD which);          /* 0: cancelled */
LONG cmd_ShowRulers(struct WinContext *window, struct CTAppData *ad, struct CommandMsg *msg);
LONG cmd_AskAttrValue(struct WinContext *window, struct CTAppData *ad, WORD kind);   /* 0: cancelled */
/* gives the window's alignment (part 0), spacing (1) or hyphenation (3) value to the selected paragraphs */
LONG cmd_ApplyParaCmd(struct WinContext *window, struct CTAppData *ad, WORD part);
LONG cmd_SetTab(struct WinContext *window, LONG position, WORD kind, WORD noRedraw);
LONG cmd_DeleteKey(struct te *te, WORD forward);
LONG cmd_RotateOther(struct WinContext *window, struct CTAppData *ad, struct CommandMsg *msg, WORD request);
LONG cmd_MakeTextBlock(struct WinContext *window, struct CTAppData *ad);
LONG cmd_Sort(struct WinContext *window, WORD descending);
PLAT_EXTERN_C_END
