// The error requester of every dialog (its own file: the preferences reader's fuzz target links it alone).
#include "gui/msgreq.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

void com_ShowErr(struct WinContext *wc, WORD line1, WORD line2) {
    struct MessageDesc d;
    std::memset(&d, 0, sizeof d);
    d.md_Buttons = 1;
    d.md_Lines = 2;
    d.md_Table = const_cast<CONST_STRPTR const *>(ErrorStrings);
    d.md_TitleSection = nullptr;
    d.md_TitleIndex = -1;
    d.md_ButtonSection = reinterpret_cast<CONST_STRPTR>("BUTTONTEXT");
    d.md_ButtonIndex[0] = 0;
    d.md_LineSection = reinterpret_cast<CONST_STRPTR>("STRERRS");
    d.md_LineIndex[0] = line1;
    d.md_LineIndex[1] = line2;
    DoMessageRequester(wc, &d);
}
