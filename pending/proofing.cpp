/*
 * Answers the speller, statistics and find calls with fixed results after logging them. Text
 * arguments are marked by position, PND_S1 to PND_S3, so the debug line can print them. Apart from
 * sc_isword, which sets its caller's known flag, the functions write to none of their arguments.
 */
#include "pending/proofing.h"
#include "pending/report.h"

LONG sp_ask_language_change(struct AppShared *a1, struct WinContext *a2, CONST_STRPTR a3) {
    pnd_Report("sp_ask_language_change", PND_S3, IPTR(a1), IPTR(a2), IPTR(a3));
    // 0 keeps the running language, so no switch follows from this answer.
    return 0;
}
LONG sp_get_language_command(CONST_STRPTR a1) {
    pnd_Report("sp_get_language_command", PND_S1, IPTR(a1));
    return 0;
}
void sp_spell_line(struct te *a1, struct TextLine *a2) { pnd_Report("sp_spell_line", 0, IPTR(a1), IPTR(a2)); }
LONG sc_isword(CONST_STRPTR a1, LONG count, WORD *known, APTR) {
    // The word is not terminated, so it is cut out first: "cat sat" with a count of 3 logs as
    // "cat".
    const std::string text = pnd_Text(a1, count);
    pnd_Report("sc_isword", PND_S1, IPTR(text.c_str()), IPTR(count), IPTR(known));
    // Reported before this write, the log holds the flag's address, not its new value. A null
    // pointer is skipped, and the result 0 still means answered.
    if (known)
        *known = 1;
    return 0;
}
void sp_kill_thread(struct AppShared *a1, struct WinContext *a2, LONG a3) {
    pnd_Report("sp_kill_thread", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
void sp_StartAtCaret(struct WinContext *a1) { pnd_Report("sp_StartAtCaret", 0, IPTR(a1)); }
void sp_right_mouse(struct CTAppData *a1, struct WinContext *a2, struct TextCaret *a3) {
    pnd_Report("sp_right_mouse", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
void sp_set_spell_style(struct te *a1, struct TextLine *a2, LONG a3, LONG, LONG) {
    pnd_Report("sp_set_spell_style", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
void sp_switch_language(struct CTAppData *a1, struct WinContext *a2, ULONG a3) {
    pnd_Report("sp_switch_language", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
LONG stat_DoStatistics(struct WinContext *a1) {
    pnd_Report("stat_DoStatistics", 0, IPTR(a1));
    return -1;
}
LONG fr_FindNext(struct WinContext *a1, CONST_STRPTR a2) {
    pnd_Report("fr_FindNext", PND_S2, IPTR(a1), IPTR(a2));
    return 0;
}
// Callers must cope with a null window, as no find window comes back.
struct WinContext *fr_OpenFindWindow(struct WinContext *a1) {
    pnd_Report("fr_OpenFindWindow", 0, IPTR(a1));
    return nullptr;
}
struct WinContext *fr_OpenReplaceWindow(struct WinContext *a1) {
    pnd_Report("fr_OpenReplaceWindow", 0, IPTR(a1));
    return nullptr;
}
void fr_SetCaseOption(struct WinContext *a1, WORD a2) { pnd_Report("fr_SetCaseOption", 0, IPTR(a1), IPTR(a2)); }
void fr_SetWordOption(struct WinContext *a1, WORD a2) { pnd_Report("fr_SetWordOption", 0, IPTR(a1), IPTR(a2)); }
// Only the address of the options word is logged; the word itself keeps its value.
void fr_SetCaseFlag(WORD *a1, WORD a2) { pnd_Report("fr_SetCaseFlag", 0, IPTR(a1), IPTR(a2)); }
void fr_SetWordFlag(WORD *a1, WORD a2) { pnd_Report("fr_SetWordFlag", 0, IPTR(a1), IPTR(a2)); }
