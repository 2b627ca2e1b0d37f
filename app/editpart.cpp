// The edit-part commands: the body or a master page becomes the window's text.
#include "app/editpart.h"

#include "app/cmdcall.h"
#include "app/dispatch.h"
#include "gui/toolwin.h"
#include "text/teda.h"

LONG cmd_EditPart(struct WinContext *wc, struct CTAppData *ad, struct CommandMsg *msg) {
    if (!wc || !ad || !msg) return 0;
    WORD part;
    switch (msg->cm_Command) {
    case CMD_EDITBODY: part = EDITPART_BODY; break;
    case CMD_EDITRIGHTMASTER: part = EDITPART_RIGHT; break;
    case CMD_EDITLEFTMASTER: part = EDITPART_LEFT; break;
    default: part = WORD(msg->cm_Arg1); break;
    }
    // 58's part comes from macros: an unknown one leaves the window, tool bar and palette alone
    if (part < EDITPART_BODY || part > EDITPART_LEFT) return 0;
    LONG result = 0;
    if (part != EDITPART_LEFT || ad->ad_Prefs.dp_PgePrefs.pg_Pages) {
        teda_ChangeTE2(wc, part, 0, 1);
        result = 1;
    }
    cmdx::SelectToolButton(ad, 7, ad->ad_EditPartButton);
    tw_SendToolCmd(wc, TOOLWIN_TOOLS, CMD_EDITPART, ULONG(LONG(ad->ad_EditPart)));
    return result;
}
