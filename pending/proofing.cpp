#include "pending/proofing.h"

LONG sp_ask_language_change(struct AppShared *, struct WinContext *, CONST_STRPTR) {
    rt_Debug("pending: sp_ask_language_change\n");
    return 0;
}
LONG sp_get_language_command(CONST_STRPTR) {
    rt_Debug("pending: sp_get_language_command\n");
    return 0;
}
void sp_spell_line(struct te *, struct TextLine *) { rt_Debug("pending: sp_spell_line\n"); }
LONG sc_isword(CONST_STRPTR, LONG, WORD *known, APTR) {
    rt_Debug("pending: sc_isword\n");
    if (known) *known = 1;
    return 0;
}
