// The window's view and request commands: rulers, attribute values and rotation asked for,
// and the page setup, paragraph and type specs dialogs.
#include "app/wincmds.h"

#include "app/attrcmds.h"
#include "app/cmd.h"
#include "app/dispatch.h"
#include "app/window.h"
#include "gui/guistate.h"
#include "gui/toolwin.h"
#include "gui/valuereq.h"
#include "styles/formats.h"
#include "objects/objdoc.h"
#include "pending/objects.h"
#include "pending/styles.h"
#include "app/viewopts.h"
#include "plat/calllog.h"

// Carries out the ruler, value and rotation commands and opens one of three dialogs. A number the
// user is asked for is read from ad_AskedValue, and only once the requester was not cancelled. A
// new ruler mode is stored in both the window's state and its display preferences before the
// window is laid out again.
extern "C" LONG cmd_ShowRulers(struct WinContext *wc, struct CTAppData *ad, struct CommandMsg *msg) {
    // Other commands carry the mode as their distance from CMD_RULERSTOP: that command itself is
    // 0, the one two above it 2.
    const LONG mode = msg->cm_Command == CMD_SHOWRULERS ? LONG(msg->cm_Arg1) : LONG(msg->cm_Command) - CMD_RULERSTOP;
    if (mode < 0 || mode > 2) return 0;   // a macro's argument: nothing changes
    if (mode != ad->ad_RulerMode) {
        ad->ad_RulerMode = WORD(mode);
        ad->ad_Prefs.dp_DispPrefs.dsp_Rulers = UBYTE(mode);
        vopt_RelayoutWindow(wc, 1, 1);
        com_FixGUI(wc, 2, 9);
    }
    return 1;
}

extern "C" LONG cmd_AskAttrValue(struct WinContext *wc, struct CTAppData *ad, WORD kind) {
    if (vr_AskValue(wc, kind) == REQ_CANCEL) {
        if (kind == VR_FONTSIZE) bp_ShowFormat(wc, 4);
        return 0;
    }
    ctm_ChangeFSS(wc, ad, kind, ad->ad_AskedValue);
    return 1;
}

extern "C" LONG cmd_RotateOther(struct WinContext *wc, struct CTAppData *ad, struct CommandMsg *msg, WORD kind) {
    LONG angle;
    if (msg->cm_Arg1) {
        angle = LONG(msg->cm_Arg2);
    } else {
        if (vr_AskValue(wc, kind) == REQ_CANCEL) return 0;
        angle = ad->ad_AskedValue;
    }
    // For this kind the angle is a target, so the present rotation comes off: 90 asked with 30
    // there turns by 60.
    if (kind == VR_ROTATETO) angle -= gob_app_ActiveRotation(ad);
    gob_app_RotateSelection(ad, angle);
    return 1;
}

extern "C" LONG cmd_OpenSettingsDialog(struct WinContext *wc, WORD kind) {
    LONG r;
    switch (kind) {
    case 3: r = pgs_DoPageSetup(wc); break;
    case 4: r = pf_DoParagraphDialog(wc, nullptr); break;
    case 10: r = cf_DoTypeSpecsDialog(wc, nullptr, 1); break;
    default: return 0;
    }
    // Only -1 counts as failure; a dialog result of 0 still gives 1.
    return r != -1;
}
