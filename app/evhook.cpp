// The document window's event hook: the handler list first, then input, ARexx, attention, IPC, quiesce and
// after-open; input events by class, the raw-key procedure, the save reminder and the menu walk.
#include "app/winproc.h"
#include "app/cmd.h"
#include "app/handlers.h"
#include "app/pens.h"
#include "app/window.h"

#include "app/loc.h"
#include "graphics/render.h"
#include "app/menus.h"
#include "app/fkeys.h"
#include "gui/msgreq.h"
#include "objects/rcontext.h"
#include "objects/objdoc.h"
#include "objects/select.h"
#include "pending/objects.h"
#include "pending/proofing.h"
#include "sections/ptab.h"
#include "sections/sections.h"
#include "gui/bar.h"
#include "gui/toolwin.h"
#include "app/viewopts.h"
#include "app/winface.h"
#include "plat/intuition.h"
#include "plat/keymap.h"
#include "plat/stubs/qvshell.h"
#include "app/scroll.h"
#include "text/tcmove.h"
#include "text/tdraw.h"
#include "text/typing.h"

// Sorts a document window's events and runs the work for each. They enter at ctm_EventHook; what
// the handler list leaves goes on by event type, and input goes to ctm_DoEvent, which branches on
// the message class. Menu picks and the save reminder do not run their commands on the spot: they
// queue them with cmd_Defer, and ctm_DoAttention drains the queue. The steps share the CTAppData
// hung on wc_Data, where ad_Busy keeps the tick work away while a key is handled.
extern "C" struct Library *IntuitionBase;

namespace {

constexpr ULONG kDOBM_REMOVE = 0x204, kOM_DISPOSE = 0x102;
// A raw key or button release is the press code with bit 0x80 set: 0x68 pressed, 0xE8 released.
// The Control and Alt codes below are releases in the same way.
constexpr UWORD kSelectDown = 0x68, kSelectUp = 0xE8, kMenuDown = 0x69;
constexpr UWORD kKeyF1 = 0x50, kKeyF10 = 0x59, kKeyBackspace = 0x41, kKeyDel = 0x46, kCursorFirst = 0x4C,
                kCursorLast = 0x4F, kQualFirst = 0x60, kQualLast = 0x67, kCtrlUp = 0xE3, kAltUpL = 0xE4,
                kAltUpR = 0xE5, kPadPoint = 0x3C, kCommaKey = 0x38;
constexpr LONG kReminderDefault = 300;

struct CTAppData *dataOf(struct WinContext *wc) { return static_cast<struct CTAppData *>(wc->wc_Data); }

// Without an Intuition base every window counts as active, so the callers' tests let the event
// through.
bool isActive(struct WinContext *wc) {
    if (!IntuitionBase) return true;
    return reinterpret_cast<struct IntuitionBase *>(IntuitionBase)->ActiveWindow == wc->wc_Window;
}

// A window without a text counts as not blocked, so its pens are still released and obtained
// again.
bool redrawBlocked(struct te *te) { return te && te->te_RedrawLock; }

// ad_FirstChangeTime starts the interval. ctm_DocStatus sets it at the first change, and it starts
// afresh here whatever the answer, so a refusal puts the next question off by a whole interval.
void saveReminder(struct WinContext *wc, struct CTAppData *ad, struct IntuiMessage *im) {
    const UWORD options = ad->ad_Prefs.dp_DocPrefs.dp_Options;
    if (!(options & DOCOPT_AUTOSAVE)) return;
    if (ad->ad_DocStatus != DOCSTATUS_NEW && ad->ad_DocStatus != DOCSTATUS_MODIFIED) return;
    // an interval of 0 (from a file) would ask on every tick
    LONG interval = ad->ad_Prefs.dp_DocPrefs.dp_AutoSave;
    if (interval <= 0) interval = kReminderDefault;
    // With a first change at 1000 and an interval of 300, ticks up to second 1299 return here and
    // the one at 1300 goes on.
    if (im->Seconds < ad->ad_FirstChangeTime + ULONG(interval)) return;
    // a document read with content left out is never saved over without a word
    bool save = ad->ad_Prefs.dp_DocPrefs.dp_NoWarn != 0 && !ad->ad_PartlyRead;
    if (!save) save = rq_EasyRequest(wc, 2, 0, 0, 2, ReminderStrings, "T", "T", 2, 0) == 0;
    if (save) cmd_Defer(wc, CMD_SAVE, 0, 0, 0);
    ULONG seconds = 0, micros = 0;
    // The clock is read again instead of using im->Seconds, because the question may have stood
    // open for a long time.
    CurrentTime(&seconds, &micros);
    ad->ad_FirstChangeTime = seconds;
}

// One pick can hold several items: each item names the next, and the walk ends at MENUNULL or at a
// code with no item behind it.
void menuPick(struct WinContext *wc, struct IntuiMessage *im) {
    struct Menu *strip = wc->wc_Window ? wc->wc_Window->MenuStrip : nullptr;
    for (UWORD code = im->Code; code != MENUNULL;) {
        struct MenuItem *item = strip ? ItemAddress(strip, code) : nullptr;
        if (!item) break;
        const ULONG command = ULONG(IPTR(GTMENUITEM_USERDATA(item)));
        // Numbers count from 0, so the third sub-item gives 2; an item without a sub-menu gives
        // its own place. ctm_MenuItemArg then clears the number for commands that take none.
        IPTR arg = SUBNUM(code) != NOSUB ? SUBNUM(code) : ITEMNUM(code);
        ctm_MenuItemArg(item, command, &arg);
        if (command) cmd_Defer(wc, command, arg, 0, 0);   // titles, bars and sub-menu parents run nothing
        code = ctm_MenuNextSelect(item);
    }
}

void mouseButtons(struct WinContext *wc, struct CTAppData *ad, struct IntuiMessage *im) {
    if (!isActive(wc)) return;
    switch (im->Code) {
    case kSelectDown:
    case kSelectUp:
        if (ad->ad_Prefs.dp_DispPrefs.dsp_ClickTabs) ptab_Click(wc, im);
        break;
    case kMenuDown:
        if (struct te *te = ad->ad_CurTE) {
            struct TextCaret caret = {};
            // The right button goes further only when the pointer's place can be turned into a
            // caret; elsewhere the press does nothing.
            if (tcr_PointToCaret(te, im->MouseX, im->MouseY, &caret, 2)) sp_right_mouse(ad, wc, &caret);
        }
        break;
    default:
        break;
    }
}

// The wheel and the PC keys: the wheel scrolls three lines a notch; Page Up and Down scroll a view's height
// and take the caret with them; Home and End move the caret to the line's (with Control the text's) ends.
void viewKey(struct CTAppData *ad, struct te *te, UWORD code, UWORD qual) {
    switch (code) {
    case NM_WHEEL_UP:
    case NM_WHEEL_DOWN: {
        const struct TextLine *l = te->te_CaretFrom.Line;
        // Turns the caret line's height from page units into screen pixels. A line of 240 on a
        // page 15840 high, shown 792 pixels tall, gives 12, so a notch scrolls 36. The product is
        // taken in long long so that it cannot overflow a LONG.
        LONG line = l && te->te_PageHeight > 0 ? LONG((long long)l->tlLineHt * te->tePageHtSPix / te->te_PageHeight) : 0;
        // Covers a caret without a line, a page height of 0 and a view so small that the line
        // rounds to 0; the notch then scrolls 48 pixels.
        if (line <= 0) line = 16;
        // The two toggles stand around the scroll and must stay a pair: an early return between
        // them would leave the caret's state flipped.
        tcr_ToggleInsertCaret(te);
        vs_ScrollBy(te, -1, -1, 0, code == NM_WHEEL_UP ? -3 * line : 3 * line);
        tcr_ToggleInsertCaret(te);
        ad->ad_ViewScrolled = 1;
        return;
    }
    case RAWKEY_PAGEUP:
    case RAWKEY_PAGEDOWN: {
        const LONG height = *te->teDspHtPtr;
        tcr_ToggleInsertCaret(te);
        vs_ScrollBy(te, -1, -1, 0, code == RAWKEY_PAGEUP ? -height : height);
        tcr_ToggleInsertCaret(te);
        ad->ad_ViewScrolled = 1;
        tmv_PageKey(te, code == RAWKEY_PAGEDOWN, height, qual);
        return;
    }
    case RAWKEY_HOME:
    case RAWKEY_END: tmv_LineEndKey(te, code == RAWKEY_END, qual); return;
    default: return;
    }
}

void rawKey(struct WinContext *wc, struct CTAppData *ad, struct IntuiMessage *im) {
    // Saved and put back at done, not simply cleared, since the flag may already be set by an
    // outer caller. For that reason every path leaves through done and none returns directly.
    const UBYTE busy = ad->ad_Busy;
    ad->ad_Busy |= ADBUSY_BUSY;
    const UWORD code = im->Code, qual = im->Qualifier;
    struct te *te = ad->ad_CurTE;
    bool command = false;
    // Only presses fall in this range; a release has 0x80 added and goes on to the test below.
    if (code >= kKeyF1 && code <= kKeyF10) {
        ctm_HandleFunctionKey(wc, ad, code - kKeyF1, qual);
        goto done;
    }
    if (qual & IEQUALIFIER_CONTROL) ad->ad_CtrlHeld = 1;
    // Must follow the line above: a Control release that still carries the qualifier would
    // otherwise leave the key marked as held.
    if (code == kCtrlUp) ad->ad_CtrlHeld = 0;
    if (code & 0x80) goto alt;
    // an Amiga key the input server did not take as a menu shortcut (a ghosted item, no item) is no text
    command = rt_KeyKind(code, qual) == KEYKIND_COMMAND;
    // Tested before object mode, so scrolling and paging neither leave that mode nor drop the
    // selection.
    if (rt_KeyKind(code, qual) == KEYKIND_VIEW) {
        if (te) viewKey(ad, te, code, qual);
        goto done;
    }
    // ctrl_key takes only the zoom characters and returns 0 for the rest, which go on as ordinary
    // keys.
    if (ad->ad_CtrlHeld && ctrl_key(wc, im)) goto done;
    // A text that is a cell or a story takes its keys as typing even in object mode.
    if (ad->ad_ObjectMode && !(te && (te->te_Flags & (TEF_CELL | TEF_STORY)))) {
        if (code == kKeyBackspace || code == kKeyDel) {
            // With nothing to delete the key still stops short of the text, so Backspace in object
            // mode never removes a character there.
            if (gob_app_ActiveSettingsKind(ad)) {
                gob_app_DeleteSelection(ad);
                goto done;
            }
            goto alt;
        }
        if (code >= kCursorFirst && code <= kCursorLast) {
            if (gob_app_ActiveSettingsKind(ad)) gob_app_NudgeSelection(wc, code, qual);
            goto alt;
        }
        // Pressing a bare qualifier such as Shift must not end object mode, nor must an Amiga key
        // on the next line.
        if (code >= kQualFirst && code <= kQualLast) goto alt;
        if (command) goto alt;
        // any other key leaves object mode and is typed (the tool bar's mode-1 button group joins with it)
        gob_app_DeselectAll(ad);
        ad->ad_ObjectMode = 0;
        tw_SendToolCmd(wc, 201, CMD_TOOLMODE, 0);
        gob_app_UpdateToolFlags(ad);
    }
    if (te && !command) {
        // Changed in the message itself, because te_KeyInput is handed im and not the local code.
        if (ad->ad_Prefs.dp_DocPrefs.dp_Decimal == 1 && im->Code == kPadPoint) im->Code = kCommaKey;
        if (te_KeyInput(wc, te, im)) goto done;
    }
alt:
    // The release codes are tested as well, since the qualifier may already be gone when Alt comes
    // up.
    if ((qual & (IEQUALIFIER_LALT | IEQUALIFIER_RALT)) || code == kAltUpL || code == kAltUpR) ms_setmouse(wc, im);
done:
    ad->ad_Busy = busy;
}

} // namespace

// Ends the walk after the two section commands, so further items of the same pick are not run. The
// item must not be null here, unlike in ctm_MenuItemArg.
UWORD ctm_MenuNextSelect(struct MenuItem *item) {
    const ULONG command = ULONG(IPTR(GTMENUITEM_USERDATA(item)));
    if (command == CMD_NEWSECTION || command == CMD_REMOVESECTION) return MENUNULL;
    return item->NextSelect;
}

// An item's own command replaces the one passed in; the passed one counts only when item is null.
void ctm_MenuItemArg(struct MenuItem *item, ULONG command, IPTR *arg) {
    if (item) command = ULONG(IPTR(GTMENUITEM_USERDATA(item)));
    if (command != CMD_REMOVESECTION && command != CMD_USERMENUITEM && command != CMD_DEFINESTYLES) *arg = 0;
}

// Returns -2 for handled, unknown and missing messages alike, so the result does not tell whether
// anything was done.
WORD ctm_DoEvent(struct WinContext *wc, struct IntuiMessage *im) {
    struct CTAppData *ad = dataOf(wc);
    if (!im || !ad) return -2;
    // Ticks and mouse moves come in a steady stream and would drown the log.
    if (im->Class != IDCMP_INTUITICKS && im->Class != IDCMP_MOUSEMOVE)
        rt_Debug("[Scribora] %s: class 0x%lx code 0x%lx\n", "ctm_DoEvent", (unsigned long)im->Class,
                 (unsigned long)im->Code);
    struct te *te = ad->ad_CurTE;
    switch (im->Class) {
    case IDCMP_CHANGEWINDOW:
        ctm_SizePrepare(wc, nullptr);
        ctm_SizeWin(wc);
        ctm_DrawMain(wc);
        break;
    case IDCMP_SIZEVERIFY:
        ctm_SizePrepare(wc, im);
        break;
    case IDCMP_INTUITICKS:
        // A busy window skips the whole tick, so no relayout or save question comes in the middle
        // of a key.
        if (te && !(ad->ad_Busy & ADBUSY_BUSY)) {
            ptab_Relayout(wc);
            if (ptab_ViewMoved(wc)) vopt_RelayoutWindow(wc, 1, 0);   // more or fewer page-tab rows
            bar_UpdateStatus(wc, 63, 1);
            saveReminder(wc, ad, im);
        }
        break;
    case IDCMP_INACTIVEWINDOW:
        ms_MoveRulerMarkers(wc, -1, -1);
        ptab_Forget(wc);   // no release comes to a window gone inactive: the tab strip's press is over
        if (!(ad->ad_WinState & 0x2) && !redrawBlocked(te)) ctm_ReleasePens(wc, PENREL_OBTAINED | PENREL_INACTIVE);
        break;
    case IDCMP_ACTIVEWINDOW:
        if (!redrawBlocked(te)) ctm_ReallocPens(wc);
        sp_StartAtCaret(wc);
        ad->ad_PointerShape = -1;
        break;
    case IDCMP_MENUVERIFY:
        // Intuition also sends this message to windows that are not active. It waits for the reply
        // before it shows the menus, so they are brought up to date here.
        if (isActive(wc)) {
            ms_SetPointer(wc, 0);
            mnu_UpdateMenus(wc, im);
        }
        break;
    case IDCMP_MENUPICK:
        menuPick(wc, im);
        break;
    case IDCMP_MOUSEMOVE:
        if (te) ms_setmouse(wc, im);
        break;
    case IDCMP_MOUSEBUTTONS:
        mouseButtons(wc, ad, im);
        break;
    case IDCMP_RAWKEY:
        rawKey(wc, ad, im);
        break;
    default:
        break;
    }
    return -2;
}

LONG ctm_DoAttention(struct WinContext *wc) {
    struct CTAppData *ad = dataOf(wc);
    if (!wc->wc_Attention || !ad) return 1;
    if (wc->wc_Attention & ATTN_DEFERREDCMD) {
        // Cleared before the queue runs: a flag raised again by one of its commands then survives
        // for the next call.
        wc->wc_Attention &= ~ULONG(ATTN_DEFERREDCMD);
        cmd_DrainQueue(wc, ad);
    }
    // The order must match ad_Modeless, as the same index picks the flag and the requester.
    const ULONG flags[3] = {ATTN_CLOSEMODELESS1, ATTN_CLOSEMODELESS2, ATTN_CLOSEMODELESS3};
    for (int i = 0; i < 3; ++i)
        if (wc->wc_Attention & flags[i]) {
            wc->wc_Attention &= ~flags[i];
            CloseModelessRequester(&ad->ad_Modeless[i]);
        }
    return 1;
}

LONG ctm_EventHook(struct Hook *, struct WinContext *wc, struct WinEvent *ev) {
    // Stays 1 for a quiesce event, and for a handled one unless the handler list writes its own
    // result.
    LONG result = 1;
    if (!ev) return 0;
    if (!hl_DispatchEvent(wc, ev, &result)) {
        switch (ev->we_Type) {
        case WEV_IDCMP: result = ctm_DoEvent(wc, static_cast<struct IntuiMessage *>(ev->we_Message)); break;
        case WEV_REXX:
            result = ctm_DoRexxEvent(wc, static_cast<CONST_STRPTR>(ev->we_Message), static_cast<CONST_STRPTR>(ev->we_Extra),
                                     ev->we_Flags);
            break;
        case WEV_ATTENTION: result = ctm_DoAttention(wc); break;
        case WEV_IPC: result = ctm_HandleIPC(wc); break;
        case WEV_QUIESCE: ctm_Quiesce(ev->we_Message, wc); break;
        case WEV_AFTEROPEN: result = ctm_AftOpenWin(wc); break;
        default: result = 0; break;
        }
    }
    // the story objects park an object that must go once the event is over
    struct CTAppData *ad = dataOf(wc);
    if (struct RenderContext *rc = ad ? ad->ad_Render : nullptr)
        if (APTR object = rc->rc_DisposeObject) {
            struct ShellMsg remove = {kDOBM_REMOVE}, dispose = {kOM_DISPOSE};
            DoShellMethodA(object, &remove);
            DoShellMethodA(object, &dispose);
        }
    return result;
}
