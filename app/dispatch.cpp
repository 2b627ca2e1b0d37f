// The command hook of a document window: the frame that every command passes (busy flag, the undo step as the
// command's undo kind says, the cell bracket around the step's end, the tool palette's notice) and the
// helpers its handlers share.
#include "app/cmdcall.h"

#include "sections/section.h"

#include "objects/objdoc.h"
#include "pending/objects.h"
#include "gui/toolwin.h"
#include "objects/tblcmd.h"
#include "pending/tables.h"

#include "plat/calllog.h"
#include "plat/stubs/qvshell.h"

namespace {

const struct CmdCellBracket kTables = {tblcmd_EnterCellTE, tblcmd_LeaveCellTE};
// Holds a valid table from startup, and cmd_SetCellBracket puts kTables back for null, so Bracket
// calls through it without a test.
const struct CmdCellBracket *g_bracket = &kTables;

} // namespace

// cmd_Dispatch asks this for senders flagged REXXF_RESTRICTED. A command not named here passes, so
// a new command that such scripts must not run needs its own case.
BOOL cmd_RefusedWhenRestricted(ULONG command) {
    switch (command) {
    case CMD_OPEN: case CMD_SAVE: case CMD_SAVEAS: case CMD_SAVENAMED: case CMD_SAVETEXTCLIP:
    case CMD_IMPORTGRAPHIC: case CMD_PRINT: case CMD_PRINTMERGE: case CMD_DELETEFILE:
    case CMD_QUIT: case CMD_CLOSE: case CMD_CLEARDOC:
    case CMD_CUT: case CMD_COPY: case CMD_PASTE: case CMD_OPENTEXTCLIP:
    case CMD_IMPORTPREFS: case CMD_OPENPREFS: case CMD_SAVEPREFS: case CMD_SAVESTYLES:
    case CMD_INSERTTEXTFILE: case CMD_EXPORTPDF: case CMD_EXPORT: case CMD_SAVETARGET:
        return TRUE;
    default:
        return FALSE;
    }
}

void cmd_SetCellBracket(const struct CmdCellBracket *bracket) { g_bracket = bracket ? bracket : &kTables; }

namespace cmdx {

// cb_Enter fills te_ and saved_, and the destructor hands both back to cb_Leave. Each end reads
// g_bracket afresh, so the table must not be swapped while a Bracket is alive.
Bracket::Bracket(struct CTAppData *ad) : ad_(ad) { g_bracket->cb_Enter(ad_, &te_, &saved_); }
Bracket::~Bracket() { g_bracket->cb_Leave(ad_, te_, saved_); }

bool TableSelection(const Call &c) { return gob_app_TableSelection(c.ad) != 0; }
bool TableState(const Call &c) { return gob_app_TableAttr10(c.ad) != 0; }
bool ObjectEditing(const Call &c) { return gob_app_ActiveIsEditing(c.ad) != 0; }
bool MasterPage(const Call &c) { return c.ad->ad_EditPart != 0; }
bool BodyText(const Call &c) { return c.ad->ad_EditPart == 0; }
// A window without a current section also counts as not main; that test comes first and keeps
// sec_Type from being read through null.
bool NotMain(const Call &c) { return !c.ad->ad_CurSection || c.ad->ad_CurSection->sec_Type != 5; }

// Any nonzero answer from und_Begin lets the handler go on, but cmd_Dispatch ends the step only
// when c.undo is 2.
bool UndoStep(Call &c, WORD action, HOOKFUNC hook, LONG data, APTR extra) {
    c.undo = und_Begin(c.ad, action, hook, data, extra);
    return c.undo != 0;
}

WORD CaretMode(const Call &c) { return c.te() ? c.te()->te_CaretMode : -1; }

UBYTE ToolBarMode(const struct CTAppData *ad) { return ad->ad_Prefs.dp_DispPrefs.dsp_CommandStrip; }

// Turns a button number into a one-bit mask: n = 3 gives 8. Numbers outside 0 to 31 do nothing,
// which also keeps the shift from being undefined for a negative n.
void SelectToolButton(struct CTAppData *ad, ULONG group, LONG n) {
    if (ToolBarMode(ad) != 1 || !ad->ad_ToolBar || n < 0 || n > 31) return;
    SelectPanelButtons(static_cast<struct ButtonPanel *>(ad->ad_ToolBar), group, 1UL << n);
}

void BusyOn(const Call &c) {
    if (c.wc && c.wc->wc_Window) SetBusyPointer(c.wc->wc_Window);
}
void BusyOff(const Call &c) {
    if (c.wc && c.wc->wc_Window) ClearBusyPointer(c.wc->wc_Window);
}

} // namespace cmdx

IPTR cmd_Dispatch(struct Hook *hook, APTR object, APTR message) {
    auto *ad = reinterpret_cast<struct CTAppData *>(hook);   // the hook starts the window data
    auto *msg = static_cast<struct CommandMsg *>(message);
    if (!ad || !msg) return 0;
    // the window core's tests read the commands that reach the hook (327 and 329 with their target path)
    const bool path = msg->cm_Command == CMD_EXPORTPDF || msg->cm_Command == CMD_SAVETARGET;
    rt_ReportCall("cmd_Dispatch", path ? RT_CALL_STR3 : 0, IPTR(object), IPTR(msg->cm_Command), msg->cm_Arg1);
    // Tested before the busy flag is touched, so this early return has nothing to restore.
    if ((ad->ad_SenderFlags & REXXF_RESTRICTED) && cmd_RefusedWhenRestricted(msg->cm_Command)) {
        rt_Debug("[Scribora] %s: command %lu refused for a restricted script\n", "cmd_Dispatch",
                 static_cast<unsigned long>(msg->cm_Command));
        return 0;
    }
    // The old value is put back at the end instead of the bit being cleared, so a command
    // dispatched from inside another leaves the outer one still marked busy.
    const UBYTE busy = ad->ad_Busy;
    ad->ad_Busy |= ADBUSY_BUSY;
    ad->ad_PointerShape = -1;
    cmdx::Call c{static_cast<struct WinContext *>(object), ad, msg, -1, 0, msg->cm_Command};
    LONG result = 0;
    const ULONG command = msg->cm_Command;
    // Guards the index into CommandDescTable; a number at or past CMD_COUNT runs no handler and
    // returns 0.
    if (command < CMD_COUNT) {
        const UWORD kind = CommandDescTable[command].cd_UndoKind;
        if (kind == UNDOKIND_NONE) und_Begin(ad, UA_NONE, nullptr, 0, nullptr);
        // Lower takes the commands before CMD_OBJECTTOFRONT and the run from CMD_ALIGNLEFT to
        // CMD_SPACINGVARIABLE; Upper takes the rest. A command added to either handler must fall
        // in its range.
        const bool lower = command < CMD_OBJECTTOFRONT || (command >= CMD_ALIGNLEFT && command <= CMD_SPACINGVARIABLE);
        result = lower ? cmdx::Lower(c) : cmdx::Upper(c);
        // Runs after the handler because it depends on its result: 0 replaces the step with
        // UA_NONE, while success with c.undo at 2 closes it under the command's kind.
        // UNDOKIND_KEEP gets neither.
        if (kind != UNDOKIND_NONE && kind != UNDOKIND_KEEP) {
            if (result == 0) {
                und_Begin(ad, UA_NONE, nullptr, 0, nullptr);
            } else if (c.undo == 2) {
                // Lives until the closing brace, so cb_Leave runs only after und_End has returned.
                cmdx::Bracket b(ad);
                und_End(ad, WORD(kind));
            }
        }
        if (c.notice) tw_SendToolCmd(c.wc, c.notice, c.noticeCommand, ULONG(msg->cm_Arg1));
    }
    ad->ad_Busy = busy;
    return IPTR(result);
}
