// Handlers of commands 0 to 114: files and printing, quitting and closing, the clipboard, rulers, fields,
// zoom, pages and sections, tools, and the character and paragraph formats.
#include "app/cmdcall.h"
#include "app/editpart.h"
#include "app/attrcmds.h"
#include "app/shared.h"

#include "text/attrs.h"
#include "text/edit.h"
#include "text/tdraw.h"
#include "sections/section.h"
#include "fileio/docfonts.h"
#include "gui/valuereq.h"

#include "app/viewopts.h"
#include "gui/guistate.h"
#include "gui/msgreq.h"
#include "app/doclife.h"
#include "app/wincmds.h"
#include "app/menus.h"
#include "app/update.h"
#include "app/docstatus.h"
#include "fileio/ftxtread.h"
#include "fileio/docsave.h"
#include "fileio/filereq.h"
#include "objects/rcontext.h"
#include "objects/select.h"
#include "objects/objclip.h"
#include "pending/objects.h"
#include "gui/toolwin.h"
#include "prefs/dialog.h"
#include "pending/printing.h"
#include "sections/ptab.h"
#include "sections/secdlg.h"
#include "sections/fields.h"
#include "sections/sections.h"
#include "pending/styles.h"
#include "styles/tabs.h"
#include "app/viewopts.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstring>


namespace cmdx {
namespace {

CONST_STRPTR str(IPTR a) { return reinterpret_cast<CONST_STRPTR>(a); }

// Asks the whole application to quit by broadcasting a SHUTDOWN message through the shell, with a1
// and a2 passed along. The answer is 1 only when a reply comes back with im_Res1 at 0. No window,
// no application, no reply port or no message sent all give 0.
LONG Quit(Call &c) {
    struct ShellApp *app = c.wc ? c.wc->wc_App : nullptr;
    if (!app) return 0;
    struct MsgPort *port = CreateIPCPort(nullptr, 0, 0);
    if (!port) return 0;
    // The application stays locked while its launch block and port are read for the send. The wait
    // for the reply comes after the unlock.
    LockShellApp(app);
    struct qvIPCM *sent =
        SendIPCMsg(&app->sa_LaunchBlock, port, app->sa_Port, IPCCMD_BROADCAST, IPCCMD_SHUTDOWN, c.a1(), c.a2(), 0);
    UnlockShellApp(app);
    LONG result = 0;
    if (sent) {
        // the shell replies a broadcast before it forwards it, so this window's own SHUTDOWN comes later
        WaitPort(port);
        // The message that comes back is the one sent above and belongs to this handler again, so
        // it is freed here, before the port it arrived on is deleted.
        auto *reply = reinterpret_cast<struct qvIPCM *>(GetMsg(port));
        if (reply) {
            if (reply->im_Res1 == 0) result = 1;
            FreeIPCMsg(reply);
        }
    }
    DeleteIPCPort(port);
    return result;
}

// Ends the window's loop if its close function agrees. A window without wc_CloseFn, or one whose
// function answers 0, stays open and the command answers 0.
LONG Close(Call &c) {
    if (!c.wc) return 0;
    // The low word of a1 is the code and bit 15 records whether a2 was set, so a1 = 3 with a2 = 1
    // gives 0x8003. It is stored before wc_CloseFn runs, so that function can already read it.
    c.wc->wc_GUI.wc_CloseCode = WORD(UWORD(c.a1()) | (c.a2() ? 0x8000 : 0));
    if (c.wc->wc_CloseFn && c.wc->wc_CloseFn(c.wc)) {
        c.wc->wc_GUI.wc_EndLoop = 1;
        return 1;
    }
    return 0;
}

// 15, 16, 18: the selected objects in object mode (unless the active object's text is edited), else the text
// selection in the cell bracket
LONG CutCopyClear(Call &c) {
    struct CTAppData *ad = c.ad;
    if (ad->ad_ObjectMode && !ObjectEditing(c)) {
        // With no active settings kind there is nothing to act on, and the command ends here. It
        // does not fall back to the text selection.
        if (!gob_app_ActiveSettingsKind(ad)) return 0;
        switch (c.cmd()) {
        case CMD_CUT: return gob_app_CutSelection(ad);
        case CMD_COPY: return gob_app_CopySelection(ad);
        default: gob_app_DeleteSelection(ad); return 1;
        }
    }
    Bracket b(ad);
    struct te *te = c.te();
    // Text is cut, copied or cleared only in selection mode; a plain caret gives 0 before an undo
    // step is registered.
    if (!te || te->te_CaretMode != TCM_SELECT) return 0;
    switch (c.cmd()) {
    case CMD_CUT:
        // The undo step is registered before the text changes, and a refused step stops the
        // command with the text untouched. Copy registers none, so the previous step can still be
        // undone after it.
        if (!UndoStep(c, UA_CUT, und_TextHook, UT_CUTCLEAR, nullptr)) return 0;
        return tcb_Cut(te);
    case CMD_COPY: return tcb_Copy(te) == 0;
    default:
        if (!UndoStep(c, UA_CLEAR, und_TextHook, UT_CUTCLEAR, nullptr)) return 0;
        return tcb_Clear(te) == 0;
    }
}

// Pastes objects if the clipboard yields some, otherwise text. The tcb_PasteOK test stands in
// front of both, so without a te neither kind is pasted.
LONG Paste(Call &c) {
    if (!c.te() || tcb_PasteOK(c.te()) == 0) return 0;
    // A nonzero answer from the object paste is the command's result. Only 0 lets the text paste
    // go on, and the table selection test below therefore blocks text but not objects.
    if (LONG r = gob_app_PasteObjects(c.ad)) return r;
    if (TableSelection(c)) return 0;
    Bracket b(c.ad);
    if (!UndoStep(c, UA_PASTE, und_TextHook, UT_PASTE, nullptr)) return 0;
    return ftxt_PasteClip(c.wc) == 0;
}

// Stores the caret paragraph's format in ad_RulerClip, from where PasteRuler takes it.
LONG CopyRuler(Call &c) {
    if (TableSelection(c)) return 0;
    Bracket b(c.ad);
    struct te *te = c.te();
    if (!te) return 0;
    const WORD mode = te->te_CaretMode;
    // The copy runs in insertion mode even when text is selected, so it concerns the caret
    // paragraph and the single clip record. The real mode is put back before the result is looked
    // at, so a failed copy restores it too.
    te->te_CaretMode = TCM_INSERT;
    WORD failed = 0;
    rul_CopyParaFormat(te, te->te_CaretFrom.Para, &c.ad->ad_RulerClip, &failed, -100);
    te->te_CaretMode = mode;
    return failed == 0;
}

// Works in two steps: the clip goes to the caret paragraph, then that paragraph serves as the
// source for the rest of a selection. Once BusyOn has run there is no early return; a null te sets
// failed instead, so BusyOff is reached on each path.
LONG PasteRuler(Call &c) {
    if (TableSelection(c)) return 1;
    BusyOn(c);
    WORD failed = 0;
    {
        Bracket b(c.ad);
        struct te *te = c.te();
        if (te) {
            // the clip's links lead nowhere: it goes to the caret paragraph alone, in insertion mode; the
            // spread over the selection then runs in the selection's own mode
            const WORD mode = te->te_CaretMode;
            te->te_CaretMode = TCM_INSERT;
            rul_CopyParaFormat(te, &c.ad->ad_RulerClip, te->te_CaretFrom.Para, &failed, -100);
            te->te_CaretMode = mode;
            // The redraw needs the last paragraph touched. That is the caret paragraph itself,
            // unless the spread over a selection runs and answers with a later one.
            struct TextPara *last = te->te_CaretFrom.Para;
            if (!failed && mode == TCM_SELECT)
                last = rul_CopyParaFormat(te, te->te_CaretFrom.Para, te->te_CaretTo.Para, &failed, -100);
            // The redraw is done after a failed copy as well, since some paragraphs may already
            // have their new format.
            dw_UpdateView(c.ad, te, te->te_CaretFrom.Para, last, 1, 2);
            com_FixGUI(c.wc, 15, 3);
        } else {
            failed = 1;
        }
    }
    BusyOff(c);
    return failed == 0;
}

// Lower passes kind 2 for dates and 3 for times. The answer is 1 whenever the update was run,
// whether or not the text holds such a field.
LONG UpdateDateTime(Call &c, WORD kind) {
    if (TableSelection(c)) return 0;
    Bracket b(c.ad);
    if (!c.te()) return 0;
    // Formatting value 2 selects the variant that also needs the shared data from the call; other
    // values use the plain one.
    if (c.ad->ad_Prefs.dp_DocPrefs.dp_Formatting == 2) dtf_UpdateDateFieldsLocale(c.shared(), c.te(), kind);
    else dtf_UpdateDateFields(c.te(), kind);
    return 1;
}

// Announces changed settings of one part. The part number goes into the first word of the record
// as well as into the dispatch call, and the remaining words stay 0.
void SettingsUpdate(Call &c, WORD part) {
    struct UpdRecord r = {};
    r.ur_Words[0] = IPTR(part);
    upd_Dispatch(c.wc, part, 1, &r);
}

// With a1 set, a2 is the page number to show; otherwise the user is asked, and a2, if not 0, is
// the number offered. Page numbers start at te_FirstPage, while the scrolling below works with an
// index from 0.
LONG GoToPage(Call &c) {
    struct CTAppData *ad = c.ad;
    struct te *te = c.te();
    if (MasterPage(c) || !te) return 0;
    const LONG top = te->teTopValPtr ? *te->teTopValPtr : 0;
    LONG page;
    if (c.a1()) {
        page = LONG(c.a2());
    } else {
        // a page height of 0 counts as one page
        const LONG current = te->tePageHtSPix > 0 ? top / te->tePageHtSPix : 0;
        // The number offered is the page at the top of the view. With top = 1700, a page height of
        // 800 pixels and te_FirstPage = 1, current is 2 and page 3 is offered. The requester
        // leaves the user's answer in the same field.
        ad->ad_GotoPage = c.a2() ? WORD(c.a2()) : WORD(current + te->te_FirstPage);
        if (vr_AskValue(c.wc, VR_GOTOPAGE) == REQ_CANCEL) return 0;
        page = ad->ad_GotoPage;
    }
    sect_NumberPages(ad);
    // Turns the page number into an index from 0: page 5 in a document that starts at page 3 gives
    // 2.
    LONG index = page - te->te_FirstPage;
    LONG last = 0;
    if (te->te_PageHeight > 0) {
        struct MinNode *tail = te->te_Lines.mlh_TailPred;
        // In an empty Exec list the tail pointer leads to the list header, whose mln_Pred reads as
        // null. That case counts as offset 0, so an empty text has just page index 0.
        const LONG y = tail && tail->mln_Pred ? reinterpret_cast<struct TextLine *>(tail)->tlYOff : 0;
        // Finds the page holding the last line. With that line at 1500 and a page height of 700,
        // (1500 + 700) / 700 - 1 = 2, the page that runs from 1400 to 2099.
        last = (y + te->te_PageHeight) / te->te_PageHeight - 1;
        if (last < 0) last = 0;
    }
    // A number past the end goes to the last page and one before te_FirstPage goes to the first,
    // so a page out of range is not an error.
    if (index > last) index = last;
    if (index < 0) index = 0;
    // From here on ad_GotoPage holds the index from 0, no longer the page number that the
    // requester was given.
    ad->ad_GotoPage = WORD(index);
    // The distance is relative to the present top and signed, so a negative one scrolls back. At 0
    // nothing needs to move and the command still counts as done.
    const LONG distance = tei_DocYToPixel(te, index * te->te_PageHeight) - top + 1;
    if (distance == 0) return 1;
    if (ad->ad_Prefs.dp_DispPrefs.dsp_ClickTabs) ptab_GoToPage(c.wc, index);
    // The caret call is a toggle, so the two calls around the scroll must stay paired. A return
    // between them would leave the caret in the wrong state.
    tcr_ToggleInsertCaret(te);
    vs_ScrollBy(te, -1, -1, 0, distance);
    tcr_ToggleInsertCaret(te);
    ad->ad_ViewScrolled = 1;
    return 1;
}

// With a1 set, a2 is the section index; otherwise a dialog asks for it. A cancelled dialog becomes
// -1, so one test below turns away both that and a negative a2.
LONG GoToSection(Call &c) {
    struct CTAppData *ad = c.ad;
    WORD index;
    if (c.a1()) {
        index = WORD(c.a2());
    } else {
        index = 0;
        if (!sect_ChooseDialog(c.wc, &index)) index = -1;
    }
    if (index < 0) return 0;
    // Objects are deselected before the section changes. The selection is therefore gone even if
    // sect_Show then fails.
    gob_app_DeselectAll(ad);
    if (!sect_Show(c.wc, nullptr, -1, -1, index, 0, 0, 1)) return 0;
    if (auto *tabs = static_cast<struct PageTabs *>(ad->ad_PageTabs)) {
        // The tab record is reset before ptab_Refresh runs, so the refresh starts without a
        // current page. A section picked in the dialog also sets pt_SectionTab back to 0.
        tabs->pt_CurrentPage = -1;
        if (!c.a1()) tabs->pt_SectionTab = 0;
    }
    ptab_Refresh(c.wc);
    if (ad->ad_Prefs.dp_DispPrefs.dsp_ClickTabs) {
        UpdateWindowScrollers(c.wc);
        rul_DrawRulers(c.wc, ad);
    }
    com_FixGUI(c.wc, 0, 32);
    com_FixGUI(c.wc, 3, 7);
    // Both the tool buttons of this window and the tool window are brought in line with the
    // current edit part.
    SelectToolButton(ad, 7, ad->ad_EditPartButton);
    tw_SendToolCmd(c.wc, TOOLWIN_TOOLS, CMD_EDITPART, ULONG(LONG(ad->ad_EditPart)));
    if (c.a1()) tw_RefreshStylePalette(c.wc);
    return 1;
}

// With a1 set, the font comes from that path; otherwise the user picks one. Either way cmd_Font
// gets the font's ID.
LONG Font(Call &c) {
    Bracket b(c.ad);
    if (!UndoStep(c, UA_FONT, und_AttrHook, 0, reinterpret_cast<APTR>(&cmd_Font))) return 0;
    struct te *te = c.te();
    if (!te) return 0;
    if (c.a1()) {
        struct FontName rec;
        std::memset(&rec, 0, sizeof(rec));
        if (!ctf_SetFontFromPath(c.wc, str(c.a1()), &rec, 1)) return 0;
        // The exact-font flag is meant for this one cmd_Font call. It is set just before it and
        // cleared just after, which is why the result is kept in r instead of being returned
        // directly.
        te->te_Flags = (te->te_Flags | TEF_EXACTFONT) & ~ULONG(TEF_MATCHEDVAR | TEF_VARFROMOUT);
        const LONG r = cmd_Font(c.wc, c.ad, rec.fn_ID, 1);
        te->te_Flags &= ~ULONG(TEF_EXACTFONT);
        return r;
    }
    // A value below 0 means no font was chosen or opened. Only -2 brings up a message; the others
    // end the command silently.
    const WORD n = ctf_openFont(c.wc);
    if (n == -2) crsec_CantOpenMsg(c.wc);
    if (n < 0) return 0;
    te->te_Flags &= ~ULONG(TEF_EXACTFONT | TEF_MATCHEDVAR | TEF_VARFROMOUT);
    return cmd_Font(c.wc, c.ad, n, 1);
}

// 62-65 with the value requester's limits for a given value
LONG AttrValue(Call &c, WORD action, UndoCmdFunc fn, WORD askKind, LONG lo, LONG hi) {
    Bracket b(c.ad);
    const WORD value = WORD(c.a2());
    // Both limits are allowed values: for the font size, 4 and 360 pass while 3 and 361 are
    // refused. The test comes before the undo step, so a refused value leaves the last step alone.
    if (c.a1() && (value < lo || value > hi)) return 0;
    if (!UndoStep(c, action, und_AttrHook, 0, reinterpret_cast<APTR>(fn))) return 0;
    if (c.a1()) return fn(c.wc, c.ad, value, 1);
    // Without a given value the requester named by askKind takes over; lo and hi are not handed to
    // it.
    return cmd_AskAttrValue(c.wc, c.ad, askKind);
}

// 66-68 and 270-277: the window's value, the paragraphs through the handler, a1 rewritten for the notice
LONG Paragraph(Call &c) {
    const ULONG cmd = c.cmd();
    WORD value;
    WORD action;
    HOOKFUNC hook;
    UndoCmdFunc fn;
    WORD *slot;
    ULONG notice = cmd;
    if (cmd == CMD_JUSTIFY || (cmd >= CMD_ALIGNLEFT && cmd <= CMD_ALIGNFULL)) {
        if (cmd == CMD_JUSTIFY && c.a1() > 3) return 0;
        // The direct commands carry their value in their number: CMD_ALIGNFULL, three after
        // CMD_ALIGNLEFT, gives 3, the same as CMD_JUSTIFY with a1 = 3.
        value = cmd == CMD_JUSTIFY ? WORD(c.a1()) : WORD(cmd - CMD_ALIGNLEFT);
        action = UA_JUSTIFY, hook = und_JustifyHook, fn = cmd_Justify, slot = &c.ad->ad_ParaAlign;
        notice = CMD_JUSTIFY;
    } else if (cmd == CMD_SPACING || (cmd >= CMD_SPACINGSINGLE && cmd <= CMD_SPACINGVARIABLE)) {
        if (cmd == CMD_SPACING && c.a1() > 3) return 0;
        value = cmd == CMD_SPACING ? WORD(c.a1()) : WORD(cmd - CMD_SPACINGSINGLE);
        action = UA_SPACING, hook = und_SpacingHook, fn = cmd_Spacing, slot = &c.ad->ad_ParaSpacing;
        notice = CMD_SPACING;
    } else {
        value = c.a1() ? 1 : 0;
        action = UA_HYPHENATION, hook = und_HyphenHook, fn = cmd_Hyphen, slot = &c.ad->ad_ParaHyphen;
    }
    if (TableSelection(c)) return 0;
    Bracket b(c.ad);
    // The undo step must come before the window's field is overwritten, and a refused step leaves
    // the field as it was.
    if (!UndoStep(c, action, hook, 0, reinterpret_cast<APTR>(fn))) return 0;
    *slot = value;
    // The handler gets zeros because the value has already been stored in the window's field.
    fn(c.wc, c.ad, 0, 0);
    // The tool window is told in one form, whichever command came in: CMD_ALIGNFULL is reported as
    // CMD_JUSTIFY with argument 3.
    c.msg->cm_Arg1 = IPTR(value);
    c.notice = TOOLWIN_TOOLS;
    c.noticeCommand = notice;
    return 1;
}

LONG FontByNumber(Call &c) {
    Bracket b(c.ad);
    if (!UndoStep(c, UA_FONT, und_AttrHook, 0, reinterpret_cast<APTR>(&cmd_Font))) return 0;
    struct te *te = c.te();
    // a1 is an index from 0 into the document's font table. The comparison is unsigned, so a
    // negative number arrives as a huge one and is refused too.
    if (!te || c.a1() >= IPTR(c.ad->ad_DocFontCount)) return 0;
    const auto *rec = reinterpret_cast<const struct FontName *>(c.ad->ad_DocFonts.Data);
    if (!rec) return 0;
    te->te_Flags &= ~ULONG(TEF_EXACTFONT | TEF_MATCHEDVAR | TEF_VARFROMOUT);
    return cmd_Font(c.wc, c.ad, rec[c.a1()].fn_ID, 1);
}

// The handler takes the preset from the command message itself. The function fn is not called
// here; it is only handed to the undo step.
LONG Preset(Call &c, WORD action, UndoCmdFunc fn, LONG (*handler)(struct WinContext *, struct CTAppData *,
                                                                  struct CommandMsg *)) {
    Bracket b(c.ad);
    if (!UndoStep(c, action, und_AttrHook, 0, reinterpret_cast<APTR>(fn))) return 0;
    return handler(c.wc, c.ad, c.msg);
}

// Applies a fixed value that Lower's switch supplies, as against Preset, whose handler works it
// out from the message.
LONG Valued(Call &c, WORD action, UndoCmdFunc fn, WORD value) {
    Bracket b(c.ad);
    if (!UndoStep(c, action, und_AttrHook, 0, reinterpret_cast<APTR>(fn))) return 0;
    return fn(c.wc, c.ad, value, 1);
}

LONG FontColor(Call &c) {
    Bracket b(c.ad);
    if (c.a1() && (WORD(c.a2()) < 0 || WORD(c.a2()) > 15)) return 0;
    UWORD colour = UWORD(c.a2());
    if (!c.a1()) {
        // the chooser is asked first: a cancelled one leaves the last undo step as it was
        struct te *te = c.te();
        colour = 0;
        if (te && te->te_CaretFrom.Para) {
            WORD index = 0;
            // The chooser opens on the colour of the text run at the caret. Without a paragraph or
            // a run it opens on colour 0.
            if (struct TextAttr *run = tf_GetAttr(te->te_CaretFrom.Para, te->te_CaretFrom.DataOff, nullptr, &index))
                colour = run->Color;
        }
        if (clr_ChooseTextColor(c.wc, &colour) == -1 || colour > 15) return 0;
    }
    if (!UndoStep(c, UA_COLOR, und_AttrHook, 0, reinterpret_cast<APTR>(&cmd_FontColor))) return 0;
    return cmd_FontColor(c.wc, c.ad, WORD(colour), 1);
}

} // namespace

// The single commands are handled in the switch, and the four blocks of preset commands by range
// tests after it. A number that neither part knows gives 0.
LONG Lower(Call &c) {   // also 270-277, which share 66 and 67's handler
    struct WinContext *wc = c.wc;
    struct CTAppData *ad = c.ad;
    const ULONG cmd = c.cmd();
    switch (cmd) {
    case CMD_NONE: DisplayBeep(nullptr); return 0;
    case CMD_NEW: return cmd_NewWindow(wc, c.a1(), 0);
    case CMD_OPEN:
        // A window whose document is still new is reused for the opened file; otherwise the file
        // gets a window of its own.
        if (ad->ad_DocStatus == DOCSTATUS_NEW) return cmd_OpenByName(wc, c.a1(), c.a2());
        // A zero a1 is passed on as -1, so cmd_NewWindow can tell it from CMD_NEW, which hands
        // over a plain 0 when it has no argument.
        return cmd_NewWindow(wc, c.a1() ? c.a1() : IPTR(-1), c.a2());
    case CMD_SAVE:
        // A document without a name goes through the save requester. The two calls report success
        // differently, ctf_save with 1 and ctf_SaveDoc with 0, hence the two comparisons.
        if (!ad->DocName[0]) return ctf_save(wc) == 1;
        return ctf_SaveDoc(wc, ad, ad->ad_DocFormat, 1) == 0;
    case CMD_SAVEAS: return ctf_save(wc) == 1;
    case CMD_SAVENAMED: return c.a1() && ctf_SaveFileName(wc, str(c.a1()), WORD(c.a2())) != 0;   // 0: its own format
    case CMD_SAVETEXTCLIP: {
        Bracket b(ad);
        return CaretMode(c) == TCM_SELECT ? ctf_saveClip(wc) : 0;
    }
    case CMD_UNUSED7: return 0;
    case CMD_IMPORTGRAPHIC: return dtf_InsertSpecial(wc, ad, 0);
    case CMD_PRINT:
        if (MasterPage(c)) return 0;
        if (!c.a1()) {
            // The dialog has three outcomes: -1 gives 0, any other nonzero value ends the command
            // as done without printing here, and 0 goes on to prt_Print. A nonzero a1 skips the
            // dialog.
            const LONG r = prq_PrintDialog(wc);
            if (r == -1) return 0;
            if (r != 0) return 1;
        }
        return prt_Print(wc, 0) == 0;
    case CMD_PRINTMERGE: return MasterPage(c) ? 0 : mm_MailMerge(wc, nullptr);
    case CMD_DELETEFILE: return cmd_DeleteFile(wc, str(c.a1()), 1);
    case CMD_QUIT: return Quit(c);
    case CMD_CLOSE: return Close(c);
    case CMD_CLEARDOC:
        gob_app_DeselectAll(ad);
        // A nonzero a1 drops the document without asking about changes. If the user cancels the
        // question, the document stays, but its objects are already deselected.
        if (!c.a1() && !ctm_SaveChanges(wc)) return 0;
        dw_CloseDocument(wc);
        return dw_NewDocument(wc, ad, 2) != 0;
    case CMD_CUT:
    case CMD_COPY:
    case CMD_CLEARSEL: return CutCopyClear(c);
    case CMD_PASTE: return Paste(c);
    case CMD_SELECTALL: {
        if (TableSelection(c)) return 0;
        Bracket b(ad);
        if (!c.te()) return 0;
        tcr_SelectAll(c.te());
        com_FixGUI(wc, 15, 15);
        return 1;
    }
    case CMD_COPYRULER: return CopyRuler(c);
    case CMD_PASTERULER: return PasteRuler(c);
    case CMD_INSERTDATE:
    case CMD_INSERTTIME: {
        if (TableSelection(c)) return 0;
        Bracket b(ad);
        return dtf_InsertSpecial(wc, ad, cmd == CMD_INSERTDATE ? 1 : 2);
    }
    case CMD_INSERTPAGENUMBER: {
        // Page numbers go only into text outside the body, and not while a table is in play.
        if (TableState(c) || BodyText(c)) return 0;
        Bracket b(ad);
        return dtf_InsertSpecial(wc, ad, 3);
    }
    case CMD_INSERTMERGEFIELD:
        if (ObjectEditing(c) || MasterPage(c)) return 0;
        return dtf_InsertSpecial(wc, ad, 4);
    case CMD_UPDATEDATE: return UpdateDateTime(c, 2);
    case CMD_UPDATETIME: return UpdateDateTime(c, 3);
    case CMD_UPDATEMERGEFIELD:
        if (ObjectEditing(c) || MasterPage(c) || !c.te() || !mnu_SelectionIsMergeField(c.te())) return 0;
        dtf_UpdateMergeField(c.te(), nullptr);
        return 1;
    case CMD_PAGESETUP: {
        if (MasterPage(c)) return 0;
        // A nonzero a1 means the settings are already in place: the dialog is skipped and just the
        // update is sent. A cancelled dialog sends none.
        const LONG r = c.a1() ? 1 : cmd_OpenSettingsDialog(wc, 3);
        if (r) SettingsUpdate(c, PP_PAGE);
        return r;
    }
    case CMD_ZOOM: case CMD_ZOOMNORMAL: case CMD_ZOOM25: case CMD_ZOOM50: case CMD_ZOOM75:
    case CMD_ZOOM125: case CMD_ZOOM150: case CMD_ZOOM200: case CMD_ZOOM400:
        return cmd_Zoom(wc, ad, c.msg);
    case CMD_INSERTPAGEBREAK: return ObjectEditing(c) ? 0 : dtf_InsertPageBreak(wc, ad);
    case CMD_REMOVEPAGEBREAK: return ObjectEditing(c) ? 0 : dtf_RemovePageBreak(wc, ad);
    case CMD_GOTOPAGE: return GoToPage(c);
    case CMD_SECTIONSETUP: {
        if (c.a1()) {
            SettingsUpdate(c, PP_PAGE);
            return 1;
        }
        struct Section *s = ad->ad_CurSection;
        return secdlg_SectionDialog(wc, ad, s ? s->sec_Type : 0,
                                    s ? reinterpret_cast<CONST_STRPTR>(s->sec_Name) : nullptr) != -1;
    }
    case CMD_GOTOSECTION: return GoToSection(c);
    case CMD_NEWSECTION: case CMD_NEWOUTLINESECTION: case CMD_NEWTITLEPAGESECTION:
    case CMD_NEWPREFACESECTION: case CMD_NEWCONTENTSSECTION: case CMD_NEWILLUSTRATIONSSECTION:
    case CMD_NEWTEXTSECTION: case CMD_NEWENDNOTESSECTION: case CMD_NEWBIBLIOGRAPHYSECTION:
    case CMD_NEWINDEXSECTION:
        return cmd_Section(wc, ad, c.msg);
    case CMD_REMOVESECTION: {
        // a1 counts as a section number only when a3 is set, because 0 is a possible number too.
        // Otherwise -1 is passed.
        const LONG r = sect_DeleteCmd(wc, ad, c.a3() ? LONG(ULONG(c.a1())) : -1, WORD(c.a2()));
        ptab_Refresh(wc);
        if (c.a2()) tw_RefreshStylePalette(wc);
        return r;
    }
    case CMD_FINDCURSOR:
        if (ObjectEditing(c) || !c.te()) return 0;
        tcr_ToggleInsertCaret(c.te());
        tg_PlaceCaret(c.te(), &c.te()->te_CaretFrom);
        tcr_ToggleInsertCaret(c.te());
        return 1;
    case CMD_SELECTDRAWTOOL:
        if (c.a1() > 3) return 0;   // a shift: the palette has tools 0-3
        ad->ad_DrawTool = WORD(c.a1());
        SelectToolButton(ad, 3, LONG(c.a1()));
        c.notice = TOOLWIN_TOOLS;
        return 1;
    case CMD_TOOLMODE:
        if (c.a1() > 9) return 0;   // the palette's modes 0-9
        // A nonzero a2 switches the mode but keeps the selected objects.
        if (!c.a2()) gob_app_DeselectAll(ad);
        ad->ad_ObjectMode = WORD(c.a1());
        SelectToolButton(ad, 5, LONG(c.a1()));
        // Comes after ad_ObjectMode is stored, so the flags are worked out for the new mode.
        gob_app_UpdateToolFlags(ad);
        c.notice = TOOLWIN_TOOLS;
        return 1;
    case CMD_EDITPART: return cmd_EditPart(wc, ad, c.msg);
    case CMD_SHOWRULERS: return cmd_ShowRulers(wc, ad, c.msg);
    case CMD_BUTTONSTRIPPOS: vopt_ViewMode2(wc, c.msg); return 1;
    case CMD_FONT: return Font(c);
    case CMD_FONTSIZE: return AttrValue(c, UA_SIZE, cmd_SetAttrValue, 1, 4, 360);
    case CMD_LEADING: return AttrValue(c, UA_LEADING, cmd_Leading, 4, 4, 255);
    case CMD_WIDTH: return AttrValue(c, UA_WIDTH, cmd_Width, 6, 4, 255);
    case CMD_OBLIQUE: return AttrValue(c, UA_OBLIQUE, cmd_Oblique, 8, -20, 20);
    case CMD_JUSTIFY: case CMD_SPACING: case CMD_HYPHEN:
    case CMD_ALIGNLEFT: case CMD_ALIGNRIGHT: case CMD_ALIGNCENTER: case CMD_ALIGNFULL:
    case CMD_SPACINGSINGLE: case CMD_SPACINGONEHALF: case CMD_SPACINGDOUBLE: case CMD_SPACINGVARIABLE:
        return Paragraph(c);
    case CMD_FONTBYNUMBER: return FontByNumber(c);
    case CMD_NOUNDERLINE: return Valued(c, UA_STYLE, cmd_SetStyleFlags, 0);
    case CMD_UNDERLINE: return Valued(c, UA_STYLE, cmd_SetStyleFlags, 1);
    case CMD_DUNDERLINE: return Valued(c, UA_STYLE, cmd_SetStyleFlags, 2);
    case CMD_STRIKETHRU: return Valued(c, UA_STYLE, cmd_SetStyleFlags, 4);
    case CMD_POSNORMAL: return Valued(c, UA_POSITION, cmd_SetAttrKind3, 0);
    case CMD_SUPERSCRIPT: return Valued(c, UA_POSITION, cmd_SetAttrKind3, 2);
    case CMD_SUBSCRIPT: return Valued(c, UA_POSITION, cmd_SetAttrKind3, 1);
    case CMD_CASENORMAL: return Valued(c, UA_CASE, cmd_SetAttrKind7, 0);
    case CMD_SMALLCAPS: return Valued(c, UA_CASE, cmd_SetAttrKind7, 1);
    case CMD_ALLCAPS: return Valued(c, UA_CASE, cmd_SetAttrKind7, 2);
    case CMD_FONTCOLOR: return FontColor(c);
    default: break;
    }
    // The undo action and function of a preset are those of the matching free-value command, so
    // CMD_SIZE8 is undone in the same way as CMD_FONTSIZE.
    if (cmd >= CMD_SIZE8 && cmd <= CMD_SIZE72) return Preset(c, UA_SIZE, cmd_SetAttrValue, cmd_FontSizePreset);
    if (cmd >= CMD_LEADING8 && cmd <= CMD_LEADING16) return Preset(c, UA_LEADING, cmd_Leading, cmd_LeadingPreset);
    if (cmd >= CMD_WIDTH50 && cmd <= CMD_WIDTH150) return Preset(c, UA_WIDTH, cmd_Width, cmd_WidthPreset);
    if (cmd >= CMD_OBLIQUE0 && cmd <= CMD_OBLIQUE12) return Preset(c, UA_OBLIQUE, cmd_Oblique, cmd_ObliquePreset);
    return 0;
}

} // namespace cmdx
