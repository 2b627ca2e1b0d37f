// Stand-ins for the speller's language questions.
#pragma once
#include "prefs/prefs.h"
PLAT_EXTERN_C_BEGIN
/* 0 keep the running language, 1 switch, 2 the default command */
LONG sp_ask_language_change(struct AppShared *shared, struct WinContext *window, CONST_STRPTR language);
/* the speller-language command of a language, 0 when there is none */
LONG sp_get_language_command(CONST_STRPTR language);
struct te;
struct TextLine;
/* hands a drawn line's unchecked words to the speller: nothing */
void sp_spell_line(struct te *te, struct TextLine *line);
/* the dictionary lookup of a word (not terminated): 0 answered, *known non-zero for a known word; answers
 * every word as known */
LONG sc_isword(CONST_STRPTR word, LONG length, WORD *known, APTR speller);
struct CTAppData;
struct AppShared;
struct WinContext;
/* the speller process for a window: none runs; no word is marked */
struct TextCaret;
void sp_kill_thread(struct AppShared *shared, struct WinContext *window, LONG how);
void sp_StartAtCaret(struct WinContext *window);
void sp_right_mouse(struct CTAppData *ad, struct WinContext *window, struct TextCaret *caret);
void sp_set_spell_style(struct te *te, struct TextLine *line, LONG offset, LONG length, LONG answer);
/* the speller's languages, statistics and the Find window: none open, nothing found or counted */
struct CTAppData;
void sp_switch_language(struct CTAppData *ad, struct WinContext *window, ULONG command);
LONG stat_DoStatistics(struct WinContext *window);                                        /* -1: failed */
LONG fr_FindNext(struct WinContext *find, CONST_STRPTR text);                             /* 0: not found */
struct WinContext *fr_OpenFindWindow(struct WinContext *window);                          /* NULL */
struct WinContext *fr_OpenReplaceWindow(struct WinContext *window);                       /* NULL */
void fr_SetCaseOption(struct WinContext *find, WORD on);
void fr_SetWordOption(struct WinContext *find, WORD on);
void fr_SetCaseFlag(WORD *options, WORD on);                                              /* nothing */
void fr_SetWordFlag(WORD *options, WORD on);                                              /* nothing */
PLAT_EXTERN_C_END
