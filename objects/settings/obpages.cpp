// Which pages a settings command opens, by the active object's settings kind and the selection.
#include "objects/obprefs.h"

namespace {

// The page command of each settings kind.
const ULONG kPageCommand[OBK_KINDS] = {194, 195, 196, 197, 284, 198};
const ULONG kAll = 287, kActive = 122;

WORD pageOf(ULONG command) {
    for (WORD k = 0; k < OBK_KINDS; k++)
        if (kPageCommand[k] == command) return k;
    return -1;
}

} // namespace

extern "C" WORD obprf_ChoosePages(ULONG command, WORD active, LONG selected, WORD tabs[OBPRF_MAXTABS]) {
    if (!tabs) return 0;
    if (active == 0) {
        if (command == kAll) {
            for (WORD k = 0; k < OBK_KINDS; k++) tabs[k] = k;
            return OBK_KINDS;
        }
        WORD k = pageOf(command);
        if (k < 0) return 0;
        tabs[0] = k;
        return 1;
    }
    if (active < 1 || active > OBK_KINDS) return 0;   // groups, tables and text frames have no page here
    WORD kind = WORD(active - 1);
    if (command != kAll && command != kActive && pageOf(command) != kind) return 0;
    tabs[0] = kind;
    if (kind > OBK_OVAL || selected > 1) return 1;
    tabs[1] = OBPRF_POSITION_TAB;
    return 2;
}
