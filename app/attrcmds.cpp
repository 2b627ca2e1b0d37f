// The handlers that families of commands share, and ctm_ChangeFSS, the one place where a character attribute
// is applied: to the selected runs, or to the pending attributes the next typed characters take.
#include "app/attrcmds.h"
#include "app/cmdcall.h"

#include "text/attrs.h"
#include "text/edit.h"

#include "gui/guistate.h"
#include "gui/msgreq.h"
#include "app/doclife.h"
#include "app/macros.h"
#include "app/wincmds.h"
#include "app/update.h"
#include "app/docstatus.h"
#include "objects/objdoc.h"
#include "pending/objects.h"
#include "gui/toolwin.h"
#include "sections/ptab.h"
#include "sections/sections.h"
#include "pending/styles.h"
#include "styles/styles.h"

#include "plat/stubs/qvshell.h"

namespace {

// Carries out attribute, paragraph, zoom, section, style and rotation commands. Preset commands
// first turn their number into a value through cmd_PresetValue, then take the same path as a
// command that brings its own value. Character attributes pass through attr, which either applies
// them with ctm_ChangeFSS or only shows the present format. Most handlers work on the current text
// edit or the settings in the window's CTAppData and answer 1 for done and 0 for refused or
// failed.
struct Preset {
    // The commands of a row are numbered consecutively from this one, so the third command of the
    // width row picks 85. The count marks how many of the nine values are in use.
    ULONG first;
    WORD  values[9];
    WORD  count;
};
// Rows are picked by the PRESET_ index, so their order must match it.
const Preset kPresets[] = {
    {CMD_SIZE8, {8, 10, 12, 14, 18, 24, 36, 72}, 8},
    {CMD_LEADING8, {8, 9, 10, 11, 12, 13, 14, 15, 16}, 9},
    {CMD_WIDTH50, {50, 70, 85, 95, 100, 105, 115, 130, 150}, 9},
    {CMD_OBLIQUE0, {0, 2, 3, 4, 6, 8, 10, 12}, 8},
    {CMD_ROTATETO0, {0, 45, 90, 135, 180, 225, 270, 315}, 8},
    {CMD_ROTATEBY1, {1, 2, 5, -5, -2, -1}, 6},
};

// the zoom bytes of commands 31 to 38
const UBYTE kZoom[] = {20, 5, 10, 15, 25, 30, 40, 80};

// With apply set the value is applied and show is ignored. Without it nothing changes: the show
// bits choose what the tool bar displays, and 0 displays nothing. The answer is 1 in each case.
LONG attr(struct WinContext *wc, struct CTAppData *ad, WORD mode, LONG value, LONG apply, UWORD show) {
    if (apply) {
        ad->ad_AttrValue = WORD(value);
        ctm_ChangeFSS(wc, ad, mode, WORD(value));
    } else if (show) {
        bp_ShowFormat(wc, show);
    }
    return 1;
}

void editHook(struct WinContext *wc, struct te *te) {
    if (te && te->te_EditHook) te->te_EditHook(wc, te);
}

} // namespace

void ctm_ChangeFSS(struct WinContext *wc, struct CTAppData *ad, WORD mode, WORD value) {
    rt_Debug("[Scribora] %s(mode %d, value %d)\n", "ctm_ChangeFSS", int(mode), int(value));
    struct te *te = ad ? ad->ad_CurTE : nullptr;
    if (!te) return;
    // The change to a selection can fail for lack of memory, which is reported to the user; the
    // refresh and the edit hook below run all the same.
    if (te->te_CaretMode == TCM_SELECT) {
        if (tat_ChangeSelAttr(te, mode, value)) UpdateWindowScrollers(wc);
        else ctm_NotEnufMemMsg(wc);
    } else {
        tat_SetPendingAttr(te, mode, value);
    }
    com_FixGUI(wc, 1, 2);
    editHook(wc, te);
}

LONG cmd_Font(struct WinContext *wc, struct CTAppData *ad, LONG v, LONG a) { return attr(wc, ad, TAK_FONT, v, a, 8); }
LONG cmd_SetAttrValue(struct WinContext *wc, struct CTAppData *ad, LONG v, LONG a) {
    return attr(wc, ad, TAK_SIZE, v, a, 4);
}
LONG cmd_SetStyleFlags(struct WinContext *wc, struct CTAppData *ad, LONG v, LONG a) {
    return attr(wc, ad, TAK_LINE, v, a, 16);
}
LONG cmd_SetAttrKind3(struct WinContext *wc, struct CTAppData *ad, LONG v, LONG a) {
    return attr(wc, ad, TAK_SCRIPT, v, a, 0);
}
LONG cmd_Leading(struct WinContext *wc, struct CTAppData *ad, LONG v, LONG a) {
    return attr(wc, ad, TAK_LEADING, v, a, 0);
}
LONG cmd_Width(struct WinContext *wc, struct CTAppData *ad, LONG v, LONG a) { return attr(wc, ad, TAK_WIDTH, v, a, 0); }
LONG cmd_SetAttrKind7(struct WinContext *wc, struct CTAppData *ad, LONG v, LONG a) {
    return attr(wc, ad, TAK_CASE, v, a, 0);
}
LONG cmd_Oblique(struct WinContext *wc, struct CTAppData *ad, LONG v, LONG a) {
    return attr(wc, ad, TAK_OBLIQUE, v, a, 0);
}
LONG cmd_FontColor(struct WinContext *wc, struct CTAppData *ad, LONG v, LONG a) {
    return attr(wc, ad, TAK_COLOR, v, a, 0);
}
LONG cmd_SetBoldItalic(struct WinContext *wc, struct CTAppData *ad, LONG v, LONG a) {
    return attr(wc, ad, TAK_BOLDITAL, v, a, 16);
}

// The first argument is a flag here, not a value: zero applies the setting before it is shown,
// anything else only shows it.
LONG cmd_Justify(struct WinContext *wc, struct CTAppData *ad, LONG showOnly, LONG) {
    if (!showOnly) cmd_ApplyParaCmd(wc, ad, 0);
    bp_ShowFormat(wc, 1);
    return 1;
}
LONG cmd_Spacing(struct WinContext *wc, struct CTAppData *ad, LONG showOnly, LONG) {
    if (!showOnly) cmd_ApplyParaCmd(wc, ad, 1);
    bp_ShowFormat(wc, 2);
    return 1;
}
LONG cmd_Hyphen(struct WinContext *wc, struct CTAppData *ad, LONG showOnly, LONG) {
    if (!showOnly) cmd_ApplyParaCmd(wc, ad, 3);
    // The icon strip and the tools window each show this state, so both get the value as it stands
    // after the command.
    cmdx::SelectToolButton(ad, 2, ad->ad_ParaHyphen);
    tw_SendToolCmd(wc, TOOLWIN_TOOLS, CMD_HYPHEN, ULONG(LONG(ad->ad_ParaHyphen)));
    return 1;
}

// Leading's first command plus 2 gives 10. A table or command out of range gives 0, which is also
// a real entry of the oblique and rotation rows, so callers cannot tell the two apart.
WORD cmd_PresetValue(WORD table, ULONG command) {
    if (table < 0 || table >= WORD(sizeof(kPresets) / sizeof(kPresets[0]))) return 0;
    const Preset &p = kPresets[table];
    return command >= p.first && command < p.first + ULONG(p.count) ? p.values[command - p.first] : 0;
}

LONG cmd_FontSizePreset(struct WinContext *wc, struct CTAppData *ad, struct CommandMsg *msg) {
    return cmd_SetAttrValue(wc, ad, cmd_PresetValue(PRESET_SIZE, msg->cm_Command), 1);
}
LONG cmd_LeadingPreset(struct WinContext *wc, struct CTAppData *ad, struct CommandMsg *msg) {
    return cmd_Leading(wc, ad, cmd_PresetValue(PRESET_LEADING, msg->cm_Command), 1);
}
LONG cmd_WidthPreset(struct WinContext *wc, struct CTAppData *ad, struct CommandMsg *msg) {
    return cmd_Width(wc, ad, cmd_PresetValue(PRESET_WIDTH, msg->cm_Command), 1);
}
LONG cmd_ObliquePreset(struct WinContext *wc, struct CTAppData *ad, struct CommandMsg *msg) {
    return cmd_Oblique(wc, ad, cmd_PresetValue(PRESET_OBLIQUE, msg->cm_Command), 1);
}

// Answers 0 when no zoom is meant, and cmd_Zoom then keeps the present one. For CMD_ZOOM, argument
// 0 picks the first entry and 2 to 8 the entry one below: 4 gives kZoom[3], 15. Argument 1 and
// those above 8 give 0.
UBYTE cmd_ZoomByte(ULONG command, IPTR a1) {
    if (command == CMD_ZOOM) {
        if (a1 == 0) return kZoom[0];
        if (a1 >= 2 && a1 <= 8) return kZoom[a1 - 1];
        return 0;
    }
    return command >= CMD_ZOOMNORMAL && command <= CMD_ZOOM400 ? kZoom[command - CMD_ZOOMNORMAL] : 0;
}

LONG cmd_Zoom(struct WinContext *wc, struct CTAppData *ad, struct CommandMsg *msg) {
    // The layout reads the zoom from the settings, so the new one is stored before dw_Relayout and
    // the old one kept for a failure.
    const UBYTE old = ad->ad_Prefs.dp_DispPrefs.dsp_Zoom;
    if (const UBYTE zoom = cmd_ZoomByte(msg->cm_Command, msg->cm_Arg1)) ad->ad_Prefs.dp_DispPrefs.dsp_Zoom = zoom;
    if (dw_Relayout(wc, WORD(msg->cm_Arg2))) return 1;
    ad->ad_Prefs.dp_DispPrefs.dsp_Zoom = old;   // the fonts did not open at the new scale
    return 0;
}

LONG cmd_Section(struct WinContext *wc, struct CTAppData *ad, struct CommandMsg *msg) {
    const ULONG cmd = msg->cm_Command;
    UWORD type = 0;
    // The cast is unsigned, so a negative argument turns into a large number and is refused by the
    // limit below: -1 becomes 65535.
    if (cmd == CMD_NEWSECTION) type = UWORD(msg->cm_Arg1);
    else if (cmd >= CMD_NEWOUTLINESECTION && cmd <= CMD_NEWINDEXSECTION) type = UWORD(cmd - CMD_NEWOUTLINESECTION);
    if (type > 8) return 0;   // no such section: nothing is made, and a macro must not read success
    const auto name = reinterpret_cast<CONST_STRPTR>(msg->cm_Arg2);
    LONG result;
    if (type == 1 || type == 2 || type == 5) {
        result = sect_GoTo(wc, ad, WORD(type), 0, 1, name, WORD(msg->cm_Arg3));
    } else {
        // These types ignore the third argument, and on success the tab strip goes back to section
        // tab 0 before it is refreshed.
        result = sect_GoTo(wc, ad, WORD(type), 2, 1, name, -1);
        if (result)
            if (auto *tabs = static_cast<struct PageTabs *>(ad->ad_PageTabs)) tabs->pt_SectionTab = 0;
    }
    ptab_Refresh(wc);
    cmdx::SelectToolButton(ad, 7, ad->ad_EditPartButton);
    if (cmd == CMD_NEWSECTION) tw_RefreshStylePalette(wc);
    return result;
}

LONG cmd_StylePreset(struct WinContext *wc, struct CTAppData *ad, struct CommandMsg *msg) {
    // Indexed by the distance from CMD_DEFINEMAINSTYLES. Kind 1 has no command of its own, so the
    // second command gives 2 and the last 7.
    static const WORD kKinds[] = {0, 2, 3, 4, 5, 6, 7};   // 185-191
    const ULONG cmd = msg->cm_Command;
    WORD kind = 0;
    APTR style = nullptr;
    if (cmd == CMD_DEFINESTYLES) {
        kind = WORD(msg->cm_Arg1);
        style = reinterpret_cast<APTR>(msg->cm_Arg3);
    } else if (cmd >= CMD_DEFINEMAINSTYLES && cmd <= CMD_DEFINEINDEXSTYLES) {
        kind = kKinds[cmd - CMD_DEFINEMAINSTYLES];
    }
    // Leaves before the busy pointer is set and before any text is touched.
    if (sdlg_DoStylesDialog(wc, kind, style) == -1) return 0;
    if (wc && wc->wc_Window) SetBusyPointer(wc->wc_Window);
    com_FixGUI(wc, 0, 32);
    const LONG result = sty_ReapplyChanged(wc, kind);
    editHook(wc, ad->ad_CurTE);
    // Same test as when the pointer was set, and no return lies between the two, so the busy
    // pointer does not stay behind.
    if (wc && wc->wc_Window) ClearBusyPointer(wc->wc_Window);
    return result;
}

LONG cmd_RotateTo(struct CTAppData *ad, struct CommandMsg *msg) {
    // RotateSelection takes a turn, not a final angle, so the present rotation is subtracted: 90
    // wanted at 45 turns by 45, and at 180 by -90.
    gob_app_RotateSelection(ad, cmd_PresetValue(PRESET_ROTATETO, msg->cm_Command) - gob_app_ActiveRotation(ad));
    return 1;
}

LONG cmd_RotateBy(struct CTAppData *ad, struct CommandMsg *msg) {
    // These values are turns already and go through unchanged; the negative ones turn the other
    // way.
    gob_app_RotateSelection(ad, cmd_PresetValue(PRESET_ROTATEBY, msg->cm_Command));
    return 1;
}
