// The text-edit bracket of the text commands: the active object's text (a table cell's, a story frame's) is the
// window's current text edit between enter and leave.
#include "objects/tblcmd.h"

#include "app/window.h"
#include "objects/objdoc.h"

#include "plat/calllog.h"

void tblcmd_EnterCellTE(struct CTAppData *ad, struct te **te, struct te **saved) {
    rt_ReportCall("tblcmd_EnterCellTE", 0, IPTR(ad), IPTR(te), IPTR(saved));
    struct te *text = ad ? gob_app_EnterActiveText(ad) : nullptr;
    if (te) *te = text;
    if (!text) return;
    if (saved) *saved = ad->ad_CurTE;
    ad->ad_CurTE = text;
}

void tblcmd_LeaveCellTE(struct CTAppData *ad, struct te *te, struct te *saved) {
    rt_ReportCall("tblcmd_LeaveCellTE", 0, IPTR(ad), IPTR(te), IPTR(saved));
    if (!ad || !te) return;
    gob_app_LeaveActiveText(ad);
    ad->ad_CurTE = saved;
}
