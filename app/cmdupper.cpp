// Handlers of commands 115 to 329: objects, find and replace, languages, generated sections and their lists,
// index entries, styles, macros, strips and palettes, settings pages, margins and tabs, cursor keys, the
// document palette, indents, rotation, views, bold and italic, undo, section creation, tables and frames, and
// the save and export commands.
#include "app/cmdcall.h"
#include "app/editpart.h"
#include "app/attrcmds.h"
#include "app/pens.h"
#include "app/about.h"
#include "gui/strip.h"
#include "gui/toolwin.h"

#include "text/attrs.h"
#include "text/edit.h"
#include "text/indent.h"
#include "text/tcmove.h"
#include "text/tdraw.h"
#include "sections/section.h"
#include "sections/generate.h"

#include "app/viewopts.h"
#include "gui/guistate.h"
#include "gui/msgreq.h"
#include "app/doclife.h"
#include "app/macros.h"
#include "app/wincmds.h"
#include "app/update.h"
#include "app/docstatus.h"
#include "fileio/ftxtread.h"
#include "fileio/docopen.h"
#include "sections/endnotes.h"
#include "fileio/docsave.h"
#include "fileio/filereq.h"
#include "objects/objdoc.h"
#include "objects/obprefs.h"
#include "objects/select.h"
#include "pending/objects.h"
#include "sections/sord.h"
#include "sections/secdlg.h"
#include "prefs/dialog.h"
#include "pending/printing.h"
#include "pending/proofing.h"
#include "sections/ptab.h"
#include "sections/index.h"
#include "sections/secdlg.h"
#include "sections/sections.h"
#include "stories/storycmds.h"
#include "pending/styles.h"
#include "styles/guides.h"
#include "styles/styles.h"
#include "styles/tabs.h"
#include "styles/formats.h"
#include "pending/tables.h"
#include "app/winface.h"
#include "app/viewopts.h"

#include "plat/stubs/qvshell.h"

#include <cstring>

namespace cmdx {
namespace {

// The size of the find text buffer, including its closing zero.
constexpr size_t kFindText = sizeof(CTAppData::ad_FindText);

CONST_STRPTR str(IPTR a) { return reinterpret_cast<CONST_STRPTR>(a); }
// Slot 0 of the modeless windows belongs to the find window. The callers take null to mean that it
// is not open.
struct WinContext *findWindow(const Call &c) { return c.ad->ad_Modeless[0].ms_Requester; }

// With a text and an open find window it searches at once. With a text but no window the text is
// stored first and the window then opened, so the search itself is left to the user. Without a
// text it just opens the window.
LONG Find(Call &c) {
    struct WinContext *find = findWindow(c);
    if (c.a1() && find) {
        Bracket b(c.ad);
        return fr_FindNext(find, str(c.a1()));
    }
    if (c.a1()) {
        std::strncpy(c.ad->ad_FindText, reinterpret_cast<const char *>(c.a1()), kFindText - 1);
        // strncpy adds no closing zero when the text fills the space, so the last byte is set by
        // hand and a longer text is cut off there.
        c.ad->ad_FindText[kFindText - 1] = 0;
    }
    return fr_OpenFindWindow(c.wc) != nullptr;
}

// Has three answers: 0 when no find window is open, 1 when fr_FindNext reports success and 2 when
// it does not. A caller must not read every nonzero value as a match.
LONG FindNext(Call &c) {
    struct WinContext *find = findWindow(c);
    if (!find) return 0;
    Bracket b(c.ad);
    return fr_FindNext(find, nullptr) ? 1 : 2;
}

// Shared by the endnote, bibliography and index lists. A dialog answer other than 0 leaves the
// document's status alone.
LONG EditList(Call &c, LONG (*dialog)(struct WinContext *, APTR), APTR list) {
    if (dialog(c.wc, list) != 0) return 0;
    ctm_DocStatus(c.wc, DOCSTATUS_MODIFIED);
    return 1;
}

LONG IndexMark(Call &c, bool selection, LONG (*mark)(struct CTAppData *)) {
    if (TableState(c) || NotMain(c) || MasterPage(c)) return 0;
    Bracket b(c.ad);
    // The caret mode must match what the command works on: marking a word needs a plain caret, the
    // other two index commands need a selection. A mismatch gives 0 without calling mark.
    if ((CaretMode(c) == TCM_SELECT) != selection) return 0;
    return mark(c.ad);
}

// The dialog sets the caret paragraph's format, and the handler then copies it over the rest of a
// selection. The returns for a cancelled dialog or a null te come before BusyOn, so BusyOff is
// always reached after it.
LONG ParagraphDialog(Call &c) {
    if (TableSelection(c)) return 0;
    Bracket b(c.ad);
    if (!cmd_OpenSettingsDialog(c.wc, 4)) return 0;
    struct te *te = c.te();
    if (!te) return 0;
    BusyOn(c);
    com_FixGUI(c.wc, 15, 1);
    WORD failed = 0;
    struct TextPara *last = te->te_CaretFrom.Para;
    if (te->te_CaretMode == TCM_SELECT) {
        // what the dialog edits: the indents, the hot zone, alignment, spacing and hyphenation; every
        // paragraph keeps its own tab stops
        static const WORD kParts[] = {-1, -2, -3, -4, 0, 1, 3};
        // Copies one part at a time from the first selected paragraph to the last. After a failure
        // the remaining parts are skipped, and the redraw below still covers what was changed.
        for (WORD part : kParts)
            if (!failed) last = rul_CopyParaFormat(te, te->te_CaretFrom.Para, te->te_CaretTo.Para, &failed, part);
    }
    dw_UpdateView(c.ad, te, te->te_CaretFrom.Para, last, 1, 2);
    BusyOff(c);
    return failed == 0;
}

LONG TypeSpecs(Call &c) {
    Bracket b(c.ad);
    const LONG r = cmd_OpenSettingsDialog(c.wc, 10);
    if (r && c.te()) {
        BusyOn(c);
        // The dialog's result becomes the source attribute, and ctm_ChangeFSS applies it through
        // the change mask. ApplyStyleRecord ends in the same two steps.
        c.te()->te_SourceAttr = c.ad->ad_TypeSpecsAttr;
        ctm_ChangeFSS(c.wc, c.ad, FSS_SOURCE, c.ad->ad_ChangeMask);
        BusyOff(c);
    }
    return r;
}

// the style kind of a section type for the Styles dialog
LONG SectionStyleKind(const struct CTAppData *ad) {
    // Without a current section the answer is 0, the same as for section types that have no case
    // below, such as 1, 2 and 5.
    if (!ad->ad_CurSection) return 0;
    switch (ad->ad_CurSection->sec_Type) {
    case 0: return 2;   // outline
    case 3: return 3;   // contents
    case 4: return 4;   // illustrations
    case 6: return 5;   // endnotes
    case 7: return 6;   // bibliography
    case 8: return 7;   // index
    default: return 0;
    }
}

LONG DocColor(Call &c) {
    // an index names one of the 16 entries; a macro may pass anything
    if (c.a1() > 15) return 0;
    struct ColorEntry *e = &c.ad->ad_Prefs.dp_ColorPrefs.cp_Colors[c.a1()];
    // The name is optional. It is checked before anything is stored, so an empty or too long name
    // leaves the colour value unchanged as well.
    if (c.a3()) {
        const size_t n = std::strlen(reinterpret_cast<const char *>(c.a3()));
        // The longest name is one less than the field, because the copy below takes n + 1 bytes to
        // include the closing zero.
        if (n < 1 || n > sizeof(e->ce_Name) - 1) return 0;
        std::memcpy(e->ce_Name, reinterpret_cast<const char *>(c.a3()), n + 1);
    }
    e->ce_RGB = ULONG(c.a2());
    // The pens are set up again from the changed entry before the window is drawn, so that the
    // drawing uses the new colour.
    ctm_InitPenEntries(c.wc, c.ad);
    ctm_DrawMain(c.wc);
    return 1;
}

// The three indent commands differ only in fn; the undo step is registered first, and if it is
// refused the paragraphs stay as they are.
LONG Indent(Call &c, LONG (*fn)(struct WinContext *)) {
    if (TableSelection(c)) return 0;
    Bracket b(c.ad);
    if (!UndoStep(c, UA_INDENT, und_FormatHook, 0, nullptr)) return 0;
    return fn(c.wc);
}

// The value is a code, not a set of bits: 0 and 1 turn bold on and off, 2 and 3 do the same for
// italic, and 4 makes the text plain.
LONG BoldItalic(Call &c, WORD value) {
    Bracket b(c.ad);
    if (!UndoStep(c, UA_STYLE2, und_AttrHook, 0, reinterpret_cast<APTR>(&cmd_SetBoldItalic))) return 0;
    return cmd_SetBoldItalic(c.wc, c.ad, value, 1);
}

LONG Undo(Call &c) {
    // A graphic step is undone without the bracket that the text steps run in.
    if (c.ad->ad_Undo.uc_Action == UA_GRAPHIC) return und_UndoRedo(c.ad);
    Bracket b(c.ad);
    return und_UndoRedo(c.ad);
}

// Asks for the new section and then runs the same handler as CMD_NEWSECTION with a message built
// here. A cancelled dialog answers -1, not 0.
LONG CreateSection(Call &c) {
    struct SectionRequest req;
    std::memset(&req, 0, sizeof(req));
    if (crsec_CreateSectionDialog(c.wc, &req) == -1) return -1;
    IPTR placement = 0;
    // The dialog counts placements from -1 and the command from 1: -1 becomes 3, 0 becomes 1 and 1
    // becomes 2. Any other value stays 0.
    switch (req.sr_Placement) {
    case -1: placement = 3; break;
    case 0: placement = 1; break;
    case 1: placement = 2; break;
    default: break;
    }
    // The name pointer leads into req on this stack frame, so the message has to be handled before
    // this function returns. The direct call below does that.
    struct CommandMsg msg = {CMD_NEWSECTION, req.sr_Type, IPTR(req.sr_Name), placement};
    return cmd_Section(c.wc, c.ad, &msg);
}

LONG ToggleToolBar(Call &c) {
    Bracket b(c.ad);
    UBYTE &mode = c.ad->ad_Prefs.dp_DispPrefs.dsp_CommandStrip;
    // Switches between 1 and 2. A value other than 2, including 0, becomes 2. The name is a
    // reference into the preferences, so this already changes the document's setting.
    mode = mode == 2 ? 1 : 2;
    bp_SwitchPanelMode(c.wc, c.ad);
    ctm_DocStatus(c.wc, DOCSTATUS_MODIFIED);
    return 0;
}

LONG ApplyStyleRecord(Call &c) {
    if (!c.a1() || TableSelection(c)) return 0;
    Bracket b(c.ad);
    // a user-menu entry's or a strip button's 166-byte character format
    auto *format = reinterpret_cast<struct TypePrefs *>(c.a1());
    // The format's font is opened before the format is turned into an attribute. If that fails,
    // neither te_SourceAttr nor the change mask is touched.
    if (!c.te() || !sty_OpenStyleFont(c.wc, c.ad, format)) return 0;
    cf_FormatToAttr(c.te(), format, &c.te()->te_SourceAttr);
    // The record lists what is not to be applied, so its flags are inverted to get what is: 0x0003
    // becomes 0xFFFC. The cast is needed because ~ works on an int and would set the upper bits
    // too.
    c.ad->ad_ChangeMask = cf_StyleFlagsToMask(c.ad, UWORD(~format->tp_NotApplied));
    ctm_ChangeFSS(c.wc, c.ad, FSS_SOURCE, c.ad->ad_ChangeMask);
    return 0;
}

LONG NewOrChangeStyle(Call &c) {
    if (c.cmd() == CMD_MAKENEWSTYLE) {
        // Without a current section the type becomes 0xFF, which fails the test below. New styles
        // can be made only in sections of type 1, 2 or 5.
        const UBYTE type = c.ad->ad_CurSection ? c.ad->ad_CurSection->sec_Type : 0xFF;
        if (type != 5 && type != 1 && type != 2) return 0;
    }
    if (TableState(c)) return 0;
    if (c.cmd() == CMD_CHANGESTYLE) {
        struct te *te = c.te();
        // A style ID of 0 gives CMD_CHANGESTYLE nothing to change, so such a paragraph is refused
        // before the style record is built.
        if (!te || !te->te_CaretFrom.Para || te->te_CaretFrom.Para->tpStyleId == 0) return 0;
    }
    struct NewStyle style;
    std::memset(&style, 0, sizeof(style));
    {
        Bracket b(c.ad);
        // every main number in use: no style can be made
        if (!sty_StyleFromPara(c.wc, &style, c.cmd())) return 0;
    }
    // The third argument is the address of a local record, so the command must run now. Through
    // cmd_Defer it would run after this function had returned and the record was gone. The inner
    // block above has also closed its bracket by this point.
    return cmd_RunNow(c.wc, CMD_DEFINESTYLES, 0, 0, IPTR(&style));
}

LONG ArrangeSections(Call &c) {
    // A null order means there is nothing to rearrange. Otherwise the order belongs to this
    // function, which frees it after it has been applied.
    if (struct SectionOrder *order = sord_Build(c.wc)) {
        sord_Apply(c.wc, order);
        sord_Free(order);
    }
    return 0;
}

} // namespace

// Single commands are handled in the switch and whole blocks of numbers by the range tests after
// it. The answers differ by command: some handlers return 0 even after doing their work, so keep a
// command's value when moving its case.
LONG Upper(Call &c) {
    struct WinContext *wc = c.wc;
    struct CTAppData *ad = c.ad;
    const ULONG cmd = c.cmd();
    switch (cmd) {
    case CMD_OBJECTTOFRONT:
    case CMD_OBJECTTOBACK: {
        const LONG r = cmd == CMD_OBJECTTOFRONT ? gob_app_SelectionToFront(wc) : gob_app_SelectionToBack(wc);
        // The caret is toggled only when the order of the objects was in fact changed.
        if (r && c.te()) tcr_ToggleInsertCaret(c.te());
        return 0;
    }
    case CMD_GROUP:
    case CMD_UNGROUP: {
        const LONG r = cmd == CMD_GROUP ? gob_app_GroupSelection(wc) : gob_app_UngroupSelection(wc);
        if (r && c.te()) tcr_ToggleInsertCaret(c.te());
        return 1;
    }
    case CMD_LOCK: gob_app_LockSelection(wc); return 1;
    case CMD_UNLOCK: gob_app_UnlockSelection(wc); return 1;
    case CMD_DELETEOBJECT: gob_app_DeleteSelection(ad); return 1;
    case CMD_OBJECTSETTINGS: case CMD_IMPORTPREFS: case CMD_LINEPREFS: case CMD_BOXPREFS: case CMD_OVALPREFS:
    case CMD_TEXTBLOCKPREFS: case CMD_SHAPEPREFS: case CMD_OBJECTOPTIONS:
        return obprf_ObjectSettings(wc, cmd) != -1;
    case CMD_FIND: return Find(c);
    case CMD_FINDNEXT: return FindNext(c);
    case CMD_SETFINDCASE:
    case CMD_SETFINDWORD: {
        const WORD on = WORD(c.a1());
        // With the find window open, the option is set through the window. Otherwise it goes into
        // ad_FindFlags.
        if (struct WinContext *find = findWindow(c)) {
            if (cmd == CMD_SETFINDCASE) fr_SetCaseOption(find, on);
            else fr_SetWordOption(find, on);
        } else if (cmd == CMD_SETFINDCASE) {
            fr_SetCaseFlag(&ad->ad_FindFlags, on);
        } else {
            fr_SetWordFlag(&ad->ad_FindFlags, on);
        }
        return 1;
    }
    case CMD_REPLACE: return fr_OpenReplaceWindow(wc) != nullptr;
    case CMD_SPELLER: case CMD_THESAURUS: return 0;
    case CMD_STATISTICS: {
        if (TableState(c)) return 0;
        Bracket b(ad);
        return stat_DoStatistics(wc) != -1;
    }
    case CMD_SORTASCENDING:
    case CMD_SORTDESCENDING: {
        Bracket b(ad);
        return cmd_Sort(wc, cmd == CMD_SORTDESCENDING ? 1 : 0);
    }
    case CMD_EDITENDNOTES: return EditList(c, en_EditEntriesDialog, &ad->ad_IndexLists[1]);
    case CMD_EDITBIBLIOGRAPHY: return EditList(c, bib_EditEntriesDialog, &ad->ad_IndexLists[2]);
    case CMD_EDITINDEXLIST: return EditList(c, idx_EditEntriesDialog, &ad->ad_IndexLists[0]);
    case CMD_INSERTENDNOTE:
        // The marker needs a plain caret outside an object's text. The dialog comes first, so
        // cancelling it inserts no marker.
        if (ObjectEditing(c) || CaretMode(c) != TCM_INSERT) return 0;
        if (en_EditDialog(wc) == -1) return 0;
        return en_InsertMarker(wc) == 0;
    case CMD_INDEXWORD: return IndexMark(c, false, idx_MarkWord);
    case CMD_INDEXSELECTEDWORDS: return IndexMark(c, true, idx_MarkEachWord);
    case CMD_INDEXSELECTION: return IndexMark(c, true, idx_MarkSelection);
    case CMD_ADDINDEXENTRY:
        if (!c.a1()) return 0;
        // The entry's length is passed without the closing zero.
        return idx_AddEntry(&ad->ad_IndexLists[0], str(c.a1()), LONG(std::strlen(reinterpret_cast<const char *>(c.a1())))) != -1;
    case CMD_DELETEINDEXENTRY:
        return c.a1() && idx_RemoveEntry(&ad->ad_IndexLists[0], str(c.a1())) != 0;
    case CMD_APPLYSTYLE: {
        if (TableState(c)) return 0;
        Bracket b(ad);
        return sty_ApplyStyle(wc, WORD(c.a1()), 2);
    }
    case CMD_UNUSED165: return 0;
    case CMD_USERMENUITEM: ctm_doMacro(wc, nullptr, 3, 0, LONG(c.a1())); return 1;
    case CMD_RUNMACRO: ctm_doMacro(wc, nullptr, 0, -1, 0); return 1;
    case CMD_RUNCOMMANDSTRING: ctm_doMacro(wc, nullptr, 2, -1, 1); return 1;
    case CMD_OPENTEXTCLIP: {
        Bracket b(ad);
        ctm_doMacro(wc, nullptr, 1, -1, 0);
        return 1;
    }
    case CMD_NEWPARAGRAPH: {
        Bracket b(ad);
        struct te *te = c.te();
        if (!te) return 0;
        // The edit hook runs before the selection is deleted and the paragraph is split, so it
        // still sees the text as it was.
        if (te->te_EditHook) te->te_EditHook(wc, te);
        if (te->te_CaretMode == TCM_SELECT) tcb_DeleteSel(te);
        te_NewParagraph(te, 0);
        return 1;
    }
    case CMD_NEXTBUTTONSTRIP:
        bst_LayoutStrip(wc, ad);
        // Stored after the layout call, so the preferences remember the strip that is now shown,
        // and the document then counts as modified.
        ad->ad_Prefs.dp_DispPrefs.dsp_Strip = UBYTE(ad->ad_Strip.ss_Shown);
        ctm_DocStatus(wc, DOCSTATUS_MODIFIED);
        return 0;
    case CMD_DRAWBUTTONSTRIP: bst_DrawStripBox(wc, ad); return 0;
    case CMD_DISPLAYPREFS:
        if (c.a1()) {
            // the update reads and writes a whole display record through the buffer
            if (c.a2() < sizeof(struct DispPrefs)) return 0;
            struct UpdRecord r = {{0, 0, c.a1(), IPTR(&ad->ad_Prefs.dp_DispPrefs), 0, 0}};
            upd_Dispatch(wc, PP_DISPLAY, 1, &r);
            return 1;
        }
        return pfd_DoPrefs(wc, cmd, 0) != -1;
    case CMD_DOCITEMPREFS:
        if (c.a1()) {
            struct UpdRecord r = {{0, c.a1(), IPTR(&ad->ad_Prefs.dp_DocPrefs), IPTR(&ad->ad_Prefs.dp_DocPrefs), 1,
                                   IPTR(&ad->ad_Prefs.dp_HyPrefs)}};
            upd_Dispatch(wc, PP_DOC, 1, &r);
            return 1;
        }
        return pfd_DoPrefs(wc, cmd, 0) != -1;
    case CMD_ASCIIPREFS: case CMD_STARTUPPREFS: case CMD_SPELLERPREFS: case CMD_COLORPREFS: case CMD_DOCSAVEPREFS:
    case CMD_SCREENCOLORPREFS: case CMD_USERMENUPREFS: case CMD_BUTTONSTRIPPREFS: case CMD_HYPHENATIONPREFS:
    case CMD_AUTOCORRECTPREFS:
        return pfd_DoPrefs(wc, cmd, 0) != -1;
    case CMD_UNUSED181: return 0;
    case CMD_TYPESPECS: return TypeSpecs(c);
    case CMD_PARAGRAPH: return ParagraphDialog(c);
    case CMD_DEFINESTYLES:
        if (TableState(c)) return 0;
        // Any a1 from the caller is replaced by the style kind of the current section. The third
        // argument stays as it is, and NewOrChangeStyle uses it to pass its style record.
        c.msg->cm_Arg1 = IPTR(SectionStyleKind(ad));
        return cmd_StylePreset(wc, ad, c.msg);
    case CMD_DEFINEMAINSTYLES: case CMD_DEFINEOUTLINESTYLES: case CMD_DEFINECONTENTSSTYLES:
    case CMD_DEFINEILLUSTRATIONSSTYLES: case CMD_DEFINEENDNOTESTYLES: case CMD_DEFINEBIBLIOGRAPHYSTYLES:
    case CMD_DEFINEINDEXSTYLES:
        return TableState(c) ? 0 : cmd_StylePreset(wc, ad, c.msg);
    case CMD_LEFTMARGIN: case CMD_RIGHTMARGIN: case CMD_INDENT: case CMD_HOTZONE: {
        // Indexed by the command's distance from CMD_LEFTMARGIN, so the order must follow the
        // command numbers: CMD_INDENT, two further on, picks TIK_FIRST.
        static const WORD kKinds[] = {TIK_LEFT, TIK_RIGHT, TIK_FIRST, TIK_HOTZONE};
        Bracket b(ad);
        return te_SetParaIndent(wc, LONG(c.a1()), kKinds[cmd - CMD_LEFTMARGIN], WORD(c.a2()));
    }
    case CMD_SETTAB: {
        Bracket b(ad);
        return cmd_SetTab(wc, LONG(c.a1()), WORD(c.a2()), WORD(c.a3()));
    }
    case CMD_REDRAW: {
        struct te *te = c.te();
        if (!te) return 0;
        // Starts at the first paragraph with no last one given, and the visible rectangle is drawn
        // after that.
        dw_UpdateView(ad, te, reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_Head), nullptr, 0, 0);
        tdr_UpdateRect(te, te->teRect, 2);
        tcr_ToggleInsertCaret(te);
        return 1;
    }
    case CMD_CURSOR: {
        Bracket b(ad);
        return c.te() && tmv_CursorKey(c.te(), UWORD(c.a1()), UWORD(c.a2()), -1, -1) != 0;
    }
    case CMD_MOVETOLINE:
    case CMD_MOVETOPARA: {
        Bracket b(ad);
        // Both commands go through the cursor key function with a special key code. a1 takes the
        // qualifier's place there, while a2 and a3 fill the two arguments that CMD_CURSOR sets to
        // -1.
        const UWORD key = cmd == CMD_MOVETOLINE ? TMV_KEY_GOTOLINE : TMV_KEY_GOTOPARA;
        return c.te() && tmv_CursorKey(c.te(), key, UWORD(c.a1()), LONG(c.a2()), LONG(c.a3())) != 0;
    }
    case CMD_DELETE:
    case CMD_BACKSPACE: {
        Bracket b(ad);
        return c.te() ? cmd_DeleteKey(c.te(), cmd == CMD_DELETE ? 1 : 0) : 0;
    }
    case CMD_DOCCOLOR: return DocColor(c);
    case CMD_BULLET: {
        if (TableSelection(c)) return 0;
        Bracket b(ad);
        return te_AddBullets(wc);
    }
    case CMD_INDENTLEFT: return Indent(c, te_IndentLeft);
    case CMD_INDENTRIGHT: return Indent(c, te_IndentRight);
    case CMD_HANGINGINDENT: return Indent(c, te_HangingIndent);
    case CMD_ROTATETOOTHER: return cmd_RotateOther(wc, ad, c.msg, 10);
    case CMD_ROTATEBYOTHER: return cmd_RotateOther(wc, ad, c.msg, 11);
    case CMD_EDITBODY: case CMD_EDITRIGHTMASTER: case CMD_EDITLEFTMASTER: return cmd_EditPart(wc, ad, c.msg);
    case CMD_RULERSTOP: case CMD_RULERSBOTH: case CMD_RULERSNONE: return cmd_ShowRulers(wc, ad, c.msg);
    case CMD_TOOLBARICONS: case CMD_TOOLBARPANEL: case CMD_TOOLBAROFF: vopt_ViewMode(wc, c.msg); return 0;
    case CMD_BOLD: return BoldItalic(c, 0);
    case CMD_BOLDOFF: return BoldItalic(c, 1);
    case CMD_ITALIC: return BoldItalic(c, 2);
    case CMD_ITALICOFF: return BoldItalic(c, 3);
    case CMD_PLAIN: return BoldItalic(c, 4);
    case CMD_UNDO: return Undo(c);
    case CMD_MAKETEXTBLOCK: return cmd_MakeTextBlock(wc, ad);
    case CMD_EASYHEADERFOOTER: case CMD_EASYPAGENUMBER: ezhf_EasyDialog(wc, ad, cmd); return 0;
    case CMD_ABOUT: return ab_ShowAbout(wc);
    case CMD_PREFERENCES: case CMD_VIEWOPTIONS: case CMD_TOOLPREFS: return pfd_DoPrefs(wc, cmd, 0);
    case CMD_CREATESECTION: return CreateSection(c);
    case CMD_APPLYSTYLEDIALOG: {
        if (TableState(c)) return 0;
        Bracket b(ad);
        WORD position = 0;
        if (!sty_AskStyle(wc, &position)) return 0;
        return sty_ApplyStyle(wc, position, 2);
    }
    case CMD_TOGGLETOOLBAR: return ToggleToolBar(c);
    case CMD_ZOOMSET: mag_Dialog(wc); return 0;
    case CMD_VIEW: {
        const UBYTE zoom = UBYTE(c.a1());
        if (!zoom) return 0;   // no magnification of 0 %
        const UBYTE old = ad->ad_Prefs.dp_DispPrefs.dsp_Zoom;
        // The new zoom must be stored before the relayout, which works from the preferences. If
        // the relayout fails, the old value goes back, so the setting matches what is on screen.
        ad->ad_Prefs.dp_DispPrefs.dsp_Zoom = zoom;
        if (dw_Relayout(wc, 2)) return 1;
        ad->ad_Prefs.dp_DispPrefs.dsp_Zoom = old;   // the fonts did not open at the new scale
        return 0;
    }
    case CMD_BUTTONSTRIPLEFT: case CMD_BUTTONSTRIPTOP: case CMD_BUTTONSTRIPRIGHT: case CMD_BUTTONSTRIPBOTTOM: {
        // The stored positions do not follow the command order: left is 2, top 1, right 3 and
        // bottom 4.
        static const UBYTE kPos[] = {2, 1, 3, 4};
        ad->ad_Prefs.dp_DispPrefs.dsp_StripPos = kPos[cmd - CMD_BUTTONSTRIPLEFT];
        vopt_RelayoutWindow(wc, 1, 1);
        return 0;
    }
    case CMD_GRAMMAR: return 0;
    case CMD_OPENPREFS: prf_OpenPrefSet(wc); return 0;
    case CMD_SAVEPREFS: prf_SavePrefSet(wc); return 0;
    case CMD_OPENSTYLES: ssf_LoadStyles(wc); return 0;
    case CMD_SAVESTYLES: ssf_SaveStyles(wc); return 0;
    // A template is opened through CMD_OPEN with a2 set to 1, so it follows the same choice
    // between this window and a new one.
    case CMD_NEWFROMTEMPLATE: return cmd_RunNow(wc, CMD_OPEN, c.a1(), 1, 0);
    case CMD_APPLYSTYLERECORD: return ApplyStyleRecord(c);
    case CMD_MAKENEWSTYLE:
    case CMD_CHANGESTYLE: return NewOrChangeStyle(c);
    case CMD_CREATETABLE: return tblcmd_TablePrefs(wc);
    case CMD_DELAUTOCORRECTWORD: return c.a1() ? acp_DelAutoCorrectWord(wc, str(c.a1())) : 0;
    case CMD_ADDAUTOCORRECTWORD:
        return c.a1() && c.a2() ? acp_AddAutoCorrectWord(wc, str(c.a1()), str(c.a2())) : 0;
    case CMD_ARRANGESECTIONS: return ArrangeSections(c);
    case CMD_TABLEINSERTROWS: return tblcmd_InsertRows(wc, WORD(c.a1()), LONG(c.a2()), LONG(c.a3()));
    case CMD_TABLEINSERTCOLUMNS: return tblcmd_InsertColumns(wc, WORD(c.a1()), LONG(c.a2()), LONG(c.a3()));
    case CMD_TABLEDELETEROWS: return tblcmd_DeleteRows(wc, LONG(c.a1()), LONG(c.a2()), LONG(c.a3()));
    case CMD_TABLEDELETECOLUMNS: return tblcmd_DeleteColumns(wc, LONG(c.a1()), LONG(c.a2()), LONG(c.a3()));
    case CMD_TABLEPREFS: return tbprf_TablePrefs(wc, cmd) != -1;
    case CMD_FONTMAPPREFS: return pfd_DoPrefs(wc, cmd, c.a1());
    // the frame calls answer 0 when the frame was made; the command answers 1 then
    case CMD_NEWFRAME: return stg_NewFlow(ad, &ad->ad_Prefs.dp_StoryPrefs, -1, -1, -1, 1) == 0;
    case CMD_ATTACHNEWFRAME:
        // The last argument tells whether a position was given. With a1 and a2 both 0 it is 0, so
        // a frame at exactly 0, 0 cannot be asked for here.
        return stg_AddFrame(ad, LONG(c.a1()), LONG(c.a2()), 0, WORD(UWORD(c.a3())), c.a1() || c.a2() ? 1 : 0) == 0;
    case CMD_FRAMEPREFS: return frp_FramePrefs(wc) != -1;
    case CMD_USESNAPTOGUIDES: return sg_ToggleSnap(wc, ad);
    case CMD_SHOWSNAPTOGUIDES: return sg_ToggleShow(wc, ad);
    case CMD_SETSNAPTOGUIDE: return sg_AddGuide(wc, ad, WORD(c.a1()), LONG(c.a2()));
    case CMD_REMOVESNAPTOGUIDE: return sg_RemoveGuide(wc, ad, WORD(c.a1()), LONG(c.a2()));
    case CMD_INSERTTEXTFILE: return ftxt_InsertTextFile(wc, ad);
    case CMD_EXPORTPDF: return c.a1() && pdf_ExportFile(wc, str(c.a1())) != 0;
    case CMD_EXPORT: return ctf_Export(wc) != 0;
    // Saves in the native format whatever the document's own is, unlike CMD_SAVENAMED, which takes
    // the format from a2.
    case CMD_SAVETARGET: return c.a1() && ctf_SaveFileName(wc, str(c.a1()), FTYPE_NATIVE) != 0;
    default: break;
    }
    if (cmd >= CMD_LANGNONE && cmd <= CMD_LANGDOCUMENT) {
        sp_switch_language(ad, wc, cmd);
        return 0;
    }
    if (cmd >= CMD_CREATEOUTLINE && cmd <= CMD_CREATEINDEX) {
        // The page tabs are redrawn only when the generated section was reached.
        const LONG r = sect_GoToGenerated(wc, ad, cmd);
        if (r) ptab_Refresh(wc);
        return r;
    }
    if (cmd >= CMD_ROTATETO0 && cmd <= CMD_ROTATETO315) return cmd_RotateTo(ad, c.msg);
    if (cmd >= CMD_ROTATEBY1 && cmd <= CMD_ROTATEBYM1) return cmd_RotateBy(ad, c.msg);
    if (cmd >= CMD_BUTTONSTRIP1 && cmd <= CMD_HIDEBUTTONSTRIP) {
        vopt_ViewMode2(wc, c.msg);
        return 0;
    }
    if (cmd >= CMD_SHOWBUTTONPALETTE && cmd <= CMD_HIDESTYLEPALETTE) {
        vopt_ViewCommand(wc, ad, cmd);
        return 1;
    }
    if (cmd >= CMD_PRINTAREAGUIDES && cmd <= CMD_HIDEPAGEGUIDES) {
        vopt_DisplayToggle(wc, ad, cmd);
        return 0;
    }
    return 0;   // the unused numbers
}

} // namespace cmdx
