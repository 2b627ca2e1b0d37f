// The Type Specs dialog: one character format (typeface, colour, size, leading, width, slant, style, position,
// case) and which of its kinds are applied; on a record a caller hands in, or on the text at the caret, where
// OK leaves the run and the mask of kinds for command 182.
#include "styles/formats.h"

#include "dlgkit.h"

#include "app/loctables.h"
#include "app/macros.h"
#include "app/window.h"
#include "fileio/docfonts.h"
#include "gui/measure.h"
#include "gui/modal.h"
#include "gui/msgreq.h"
#include "objects/colours.h"
#include "prefs/records.h"
#include "text/te.h"

#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

using stydlg::entry;
using stydlg::members;
using stydlg::quiet;
using stydlg::texts;

// slots (id = slot + 2)
enum : WORD {
    // The values must follow the order in which build adds its objects, because objectAt looks
    // them up by position. Slot 0 is the OK and Cancel row, there before build runs, so Set
    // Default is 1 and the frames end at 16.
    S_DEFAULT = 1, S_NAME, S_SELECT, S_COLOUR, S_NUMBERS, S_STYLE, S_POSITION, S_CASE, S_TYPEFACE, S_APPLY, S_GRID,
    S_COLOURFRAME, S_STYLEFRAME, S_POSITIONFRAME, S_CASEFRAME, S_APPLYFRAME   // the frames around 4, 6, 7, 8, 10
};
// the labels, section "T" of the dialog's table
enum : WORD {
    // The gaps are filled by counting on from a first label: the numbers use 5 to 8, the style
    // boxes 10 to 15, the positions 17 to 19, the cases 21 to 23 and the apply boxes 26 onwards.
    T_TITLE = 0, T_SETDEFAULT = 1, T_NAME = 2, T_SELECT = 3, T_COLOR = 4, T_SIZE = 5, T_STYLE = 9, T_PLAIN = 10,
    T_POSITION = 16, T_NORMAL = 17, T_CASE = 20, T_CASENORMAL = 21, T_TYPEFACE = 24, T_APPLY = 25, T_APPLYFIRST = 26
};
// the four number fields: size, leading, width, oblique
const WORD kMinimum[4] = {4, 4, 4, -20}, kMaximum[4] = {360, 255, 255, 20};
// Indexed by number field like the limits above, so a change in field 1, leading, ticks
// APPLY_LEADING.
const UWORD kNumberKind[4] = {APPLY_SIZE, APPLY_LEADING, APPLY_WIDTH, APPLY_OBLIQUE};
const WORD kNameChars = 16, kNumberChars = 10, kNumberMax = 16;
// A style, script or case with this value opens with its group disabled and the first choice
// shown.
const UWORD kUnset = 0xFFFF;

// State of one open dialog. It lives on the stack of cf_DoTypeSpecsDialog, and the window's data
// holds only a pointer to it, so it is valid just while the modal call runs.
struct SpecsDialog {
    struct CTAppData *ad;
    struct TypePrefs *target;   // none: the text at the caret
    WORD showApply;
    struct TypePrefs format;    // the working copy
    struct List colours;
    bool coloursMade;
    // Set once the opening values are in place; until then the callbacks tick no Apply box and
    // fieldCheck lets every field pass.
    bool ready;
    // The last name shown or accepted. fieldCheck compares the field with it to tell a real change
    // from a mere visit.
    char shownName[sizeof(((struct FontName *)nullptr)->fn_Name)];
    // The same for the four numbers, in field order.
    LONG shownNumber[4];
    struct ObjectGroup *group;
    // Used by fixed index in build: 0 to 4 and 6 for labelled objects, 5 and 7 for the typeface
    // frame and the grid, 8 to 12 for the other frames, 13 to 16 for the number labels.
    struct LayoutSpec specs[17];
};

// Gives null while the window has no data or initHook has not yet stored the pointer, so every
// caller tests the result.
SpecsDialog *dialogOf(struct WinContext *req) {
    return req && req->wc_Data ? *static_cast<SpecsDialog **>(req->wc_Data) : nullptr;
}

// Null for a slot not built yet, or when there is no group at all.
struct RequesterObject *objectAt(const SpecsDialog *d, WORD slot) {
    if (!d->group || slot < 0 || slot >= d->group->og_Count) return nullptr;
    return d->group->og_Objects[slot];
}


// Never returns null: a missing object or a failed query gives an empty text that can be copied
// straight away.
CONST_STRPTR fieldText(struct RequesterObject *o, WORD field) {
    IPTR got = 0;
    if (!o || !GetGuiAttr(o->ro_Gadgets[field].gs_Element, GUIA_FieldText, &got) || !got)
        return reinterpret_cast<CONST_STRPTR>("");
    return reinterpret_cast<CONST_STRPTR>(got);
}

// A change of a field ticks its Apply Options box, while the group is shown.
void tick(SpecsDialog *d, UWORD kind) {
    // Without the showApply choice the boxes are disabled and keep their opening value.
    if (!d->ready || !d->showApply) return;
    struct RequesterObject *apply = objectAt(d, S_APPLY);
    if (!apply || (apply->ro_Value & kind)) return;
    // Bits are only ever added here: changing the size from 12 to 14 and back to 12 leaves its box
    // ticked until the user clears it.
    SetObjectValue(apply, apply->ro_Value | LONG(kind));
}

// Inverse of cf_PositionOfChoice, by search; a script value not in that table falls back to the
// first button.
LONG choiceOfPosition(UWORD script) {
    for (LONG i = 0; i < 3; i++)
        if (cf_PositionOfChoice[i] == script) return i;
    return 0;
}

// ---- the style boxes ----------------------------------------------------------------------------------------

// The group after a click on box `box` (SBOX_ bit index) that left it `on`.
UWORD styleAfterClick(UWORD boxes, WORD box, bool on) {
    // The three line styles exclude one another, while bold and italic combine freely with each
    // other and with one line style.
    const UWORD lines = SBOX_ULINE | SBOX_DOUBLE | SBOX_STRIKE, faces = SBOX_BOLD | SBOX_ITALIC;
    const UWORD bit = UWORD(1u << box);
    // Plain clears the rest, and clicking it while it is on leaves it on.
    if (bit == SBOX_PLAIN) return SBOX_PLAIN;
    UWORD kept;
    // A line box keeps only the faces: bold and underline, then double switched on, gives bold and
    // double.
    if (bit & lines) kept = UWORD((boxes & faces) | (on ? bit : 0));
    else kept = UWORD((boxes & (lines | faces) & ~bit) | (on ? bit : 0));
    // With nothing left the group returns to Plain, so switching off a lone bold ticks Plain.
    return kept ? kept : SBOX_PLAIN;
}

// The clicked box's new state comes from the state argument, so the result is the same whether or
// not ro_Value already contains the click.
IPTR styleClicked(struct RequesterObject *o, IPTR box, IPTR state, IPTR) {
    SpecsDialog *d = dialogOf(OBJECT_REQUESTER(o));
    if (!d || !d->ready) return 0;
    const UWORD now = styleAfterClick(UWORD(o->ro_Value), WORD(box), state != 0);
    if (LONG(now) != o->ro_Value) SetObjectValue(o, now);
    tick(d, APPLY_STYLE);
    return 0;
}

IPTR positionChosen(struct RequesterObject *o, IPTR, IPTR, IPTR) {
    if (SpecsDialog *d = dialogOf(OBJECT_REQUESTER(o))) tick(d, APPLY_POSITION);
    return 0;
}

IPTR caseChosen(struct RequesterObject *o, IPTR, IPTR, IPTR) {
    if (SpecsDialog *d = dialogOf(OBJECT_REQUESTER(o))) tick(d, APPLY_CASE);
    return 0;
}

// the colour list's selection: (object, new row, old row)
IPTR colourChosen(struct RequesterObject *o, IPTR now, IPTR before, IPTR) {
    SpecsDialog *d = dialogOf(OBJECT_REQUESTER(o));
    // A row of -1 means no selection, and picking the current row again is no change; neither
    // ticks the box.
    if (d && LONG(now) >= 0 && LONG(now) != LONG(before)) tick(d, APPLY_COLOUR);
    return 0;
}

// ---- the typeface -----------------------------------------------------------------------------------------

void showName(SpecsDialog *d, CONST_STRPTR name) {
    // Stored before it is displayed, so that leaving the field untouched compares equal in
    // fieldCheck. strncpy may leave no terminating zero, hence the next line.
    std::strncpy(d->shownName, reinterpret_cast<const char *>(name), sizeof d->shownName - 1);
    d->shownName[sizeof d->shownName - 1] = 0;
    if (struct RequesterObject *o = objectAt(d, S_NAME)) SetObjectText(o, 0, reinterpret_cast<CONST_STRPTR>(d->shownName));
}

// The font check of a typed name: the font's id, -2 usable but not in the document, else the failure
// (the cannot-open requester shown for a font that does not open as an outline font).
WORD checkName(SpecsDialog *d, struct WinContext *req, struct FontName *font) {
    // Only the name is taken from the field; the id and path already in the record go into the
    // check with it.
    std::strncpy(font->fn_Name, reinterpret_cast<const char *>(fieldText(objectAt(d, S_NAME), 0)), sizeof font->fn_Name - 1);
    font->fn_Name[sizeof font->fn_Name - 1] = 0;
    const WORD r = ctf_CheckFont(d->ad, font);
    // nothing of an older path stays behind the one the check leaves
    const size_t used = strnlen(font->fn_Path, sizeof font->fn_Path);
    if (used < sizeof font->fn_Path) std::memset(font->fn_Path + used, 0, sizeof font->fn_Path - used);
    if (r == DOCFONT_CANTOPEN) crsec_CantOpenMsg(req);
    return r;
}

IPTR selectFont(struct RequesterObject *o, IPTR, IPTR, IPTR) {
    struct WinContext *req = OBJECT_REQUESTER(o);
    SpecsDialog *d = dialogOf(req);
    if (!d) return 0;
    // The chooser works on a copy, so cancelling or failing leaves the dialog's format alone.
    struct FontName font = d->format.tp_Font;
    const WORD r = ctf_ChooseFont(req, d->ad, &font, 1);
    // A usable font that the document lacks is accepted too; it joins the document's font table
    // only at OK.
    if (r >= 0 || r == DOCFONT_NOTINTABLE) {
        // The id is left out: endCheck takes it from its own check of the name.
        std::memcpy(d->format.tp_Font.fn_Name, font.fn_Name, sizeof font.fn_Name);
        std::memcpy(d->format.tp_Font.fn_Path, font.fn_Path, sizeof font.fn_Path);
        showName(d, reinterpret_cast<CONST_STRPTR>(font.fn_Name));
        tick(d, APPLY_TYPEFACE);
    } else if (r == DOCFONT_CANTOPEN) {
        crsec_CantOpenMsg(req);
    }
    return 0;
}

// ---- fields -----------------------------------------------------------------------------------------------

void limits(struct RequesterObject *o, WORD field, WORD *unit, WORD *comma, WORD *minimum, WORD *maximum) {
    *unit = MU_NONE;
    *comma = -1;
    // Only the number fields have limits; for other fields the minimum and maximum stay as the
    // caller set them.
    if (o && o->ro_Id == ULONG(OBJECT_ID(S_NUMBERS)) && field >= 0 && field < 4) {
        *minimum = kMinimum[field];
        *maximum = kMaximum[field];
    }
}

// A field the user leaves gets the rule OK has for it (0 keeps it active); a changed one ticks its box.
WORD fieldCheck(struct RequesterObject *o, WORD field, WORD *) {
    struct WinContext *req = OBJECT_REQUESTER(o);
    SpecsDialog *d = dialogOf(req);
    if (!d || !d->ready) return 1;
    if (o == objectAt(d, S_NAME)) {
        // Checked on a copy: the format itself is not updated here, because endCheck reads the
        // field again.
        struct FontName font = d->format.tp_Font;
        const WORD r = checkName(d, req, &font);
        if (r < 0 && r != DOCFONT_NOTINTABLE) {
            com_ActivateString(req, o, 0);
            return 0;
        }
        if (std::strcmp(font.fn_Name, d->shownName) != 0) {
            std::strcpy(d->shownName, font.fn_Name);
            tick(d, APPLY_TYPEFACE);
        }
        return 1;
    }
    if (o == objectAt(d, S_NUMBERS) && field >= 0 && field < 4) {
        WORD v = 0;
        if (!com_EditAmtStr(o, field, &v)) return 0;
        // The new number is remembered, so a later visit without a change does not tick a box the
        // user has cleared.
        if (v != d->shownNumber[field]) {
            d->shownNumber[field] = v;
            tick(d, kNumberKind[field]);
        }
    }
    return 1;
}

// ---- building -------------------------------------------------------------------------------------------


UWORD openingApply(const SpecsDialog *d) {
    // For the caret text nothing is ticked at first; the kinds get ticked as the user changes
    // them.
    if (!d->target) return 0;
    // The boxes cannot be clicked in this case, so all kinds count as applied.
    if (!d->showApply) return APPLY_ALL;
    // The record stores the kinds left out, the boxes show those applied: a record with
    // tp_NotApplied 0 opens with all nine ticked.
    return UWORD(~d->target->tp_NotApplied & APPLY_ALL);
}

// Adds the objects in slot order and stops at the first that fails. The member lists name slots,
// so a new object in the middle means renumbering the enum.
bool build(SpecsDialog *d, struct WinContext *req) {
    static const WORD kTypeface[] = {S_NAME, S_SELECT, LS_END};
    static const WORD kGrid[] = {S_TYPEFACE,      S_COLOURFRAME, LS_NEXTROW, S_NUMBERS,   LS_NEXTROW,
                                 S_POSITIONFRAME, S_CASEFRAME,   S_STYLEFRAME, LS_NEXTROW, S_APPLYFRAME, LS_END};
    static const WORD kColour[] = {S_COLOUR, LS_END}, kStyle[] = {S_STYLE, LS_END}, kPosition[] = {S_POSITION, LS_END},
                      kCase[] = {S_CASE, LS_END}, kApply[] = {S_APPLY, LS_END};
    const struct TypePrefs &f = d->format;
    struct TemplateEntry e;
    struct LayoutSpec *numbers = &d->specs[13];

    entry(e, OBJK_CHECK, 1, 1, TEL_NONE);
    texts(e, d->specs[0], T_SETDEFAULT, 1);
    e.te_Value = 0;
    // Hidden rather than left out, so that the slots after it keep their numbers.
    if (d->target) e.te_W5 = TEF_HIDDEN;   // Set Default is for the text at the caret only
    if (!AddGroupObject(d->group, &e)) return false;

    entry(e, OBJK_FIELDS, FIELDF_TEXT, 1, T_NAME);
    e.te_W4 = kNameChars;
    // One less than the record's name field, leaving room for the terminating zero.
    e.te_W6 = WORD(sizeof f.tp_Font.fn_Name - 1);
    if (!AddGroupObject(d->group, &e)) return false;

    entry(e, OBJK_ROW, 1, 1, TEL_NONE, selectFont);
    SetLayoutSpec(&d->specs[1], 0, T_SELECT, 0);
    e.te_Spec = &d->specs[1];
    if (!AddGroupObject(d->group, &e)) return false;

    entry(e, OBJK_LIST, 1, 1, TEL_NONE, colourChosen);
    e.te_W4 = 16;
    e.te_W6 = OBPRF_NAME_CHARS + 1;
    e.te_Aux1 = 4;
    e.te_Aux2 = 0;
    // A colour outside the table opens the list with no row selected.
    const LONG colour = f.tp_Colour >= 0 && f.tp_Colour < OBPRF_COLOURS ? f.tp_Colour : -1;
    // This call fills slot 4 in place of AddGroupObject.
    if (!obprf_SetColourGadget(req, &e, &d->colours, 4, colour)) return false;

    entry(e, OBJK_FIELDS, FIELDF_TEXT, 4, TEL_NONE);
    e.te_W4 = kNumberChars;
    e.te_W6 = kNumberMax;
    for (WORD i = 0; i < 4; i++) SetLayoutSpec(&numbers[i], i, WORD(T_SIZE + i), 0);
    e.te_Spec = numbers;
    if (!AddGroupObject(d->group, &e)) return false;

    entry(e, OBJK_CHECK, 1, 6, TEL_NONE, styleClicked);
    texts(e, d->specs[2], T_PLAIN, 6);
    e.te_Value = f.tp_Style == kUnset ? SBOX_PLAIN : cf_StyleToButtons(f.tp_Style);
    if (f.tp_Style == kUnset) e.te_W5 = TEF_DISABLED;
    if (!AddGroupObject(d->group, &e)) return false;

    entry(e, OBJK_RADIO, 1, 3, TEL_NONE, positionChosen);
    texts(e, d->specs[3], T_NORMAL, 3);
    e.te_Value = f.tp_Script == kUnset ? 0 : choiceOfPosition(f.tp_Script);
    if (f.tp_Script == kUnset) e.te_W5 = TEF_DISABLED;
    if (!AddGroupObject(d->group, &e)) return false;

    entry(e, OBJK_RADIO, 1, 3, TEL_NONE, caseChosen);
    texts(e, d->specs[4], T_CASENORMAL, 3);
    e.te_Value = f.tp_Case < 3 ? f.tp_Case : 0;
    if (f.tp_Case == kUnset) e.te_W5 = TEF_DISABLED;
    if (!AddGroupObject(d->group, &e)) return false;

    entry(e, OBJK_FRAME, 2, 2, T_TYPEFACE);
    members(e, d->specs[5], kTypeface);
    if (!AddGroupObject(d->group, &e)) return false;

    entry(e, OBJK_CHECK, 1, APPLY_KINDS, TEL_NONE);
    texts(e, d->specs[6], T_APPLYFIRST, APPLY_KINDS);
    // Set even when the group is disabled, since endCheck reads the mask from this value.
    e.te_Value = openingApply(d);
    if (!d->showApply) e.te_W5 = TEF_DISABLED;
    if (!AddGroupObject(d->group, &e)) return false;

    entry(e, OBJK_GRID, 1, 1, TEL_NONE);
    members(e, d->specs[7], kGrid);
    if (!AddGroupObject(d->group, &e)) return false;

    // Same order as S_COLOURFRAME to S_APPLYFRAME.
    const struct {
        WORD label;
        const WORD *members;
    } frames[] = {{T_COLOR, kColour}, {T_STYLE, kStyle}, {T_POSITION, kPosition}, {T_CASE, kCase}, {T_APPLY, kApply}};
    for (WORD i = 0; i < 5; i++) {
        entry(e, OBJK_FRAME, 1, 1, frames[i].label);
        members(e, d->specs[8 + i], frames[i].members);
        if (!AddGroupObject(d->group, &e)) return false;
    }
    return true;
}

UWORD endCheck(struct EndCheckMsg *msg);

// Returns 0 when the group or the layout cannot be made.
UWORD initHook(struct WinContext *req, struct RequesterLayout *layout, APTR hookData) {
    auto *d = static_cast<SpecsDialog *>(layout->rl_UserData);
    if (!d || !req->wc_Data) return 0;
    *static_cast<SpecsDialog **>(req->wc_Data) = d;
    struct TemplateEntry buffer;
    // Must come before build, which adds to this group.
    d->group = InitRequesterGroup(req, &buffer, 2, 0, -1, ROWSTYLE_OK_CANCEL);
    if (!d->group || !build(d, req)) return 0;
    // The texts go in after build, because showName and the number loop need the finished objects.
    showName(d, reinterpret_cast<CONST_STRPTR>(d->format.tp_Font.fn_Name));
    struct RequesterObject *numbers = objectAt(d, S_NUMBERS);
    const LONG values[4] = {d->format.tp_Size, d->format.tp_Leading, d->format.tp_Width, d->format.tp_Oblique};
    for (WORD i = 0; i < 4; i++) {
        com_initStrObjValue(numbers, i, 0, ULONG(values[i]));
        d->shownNumber[i] = values[i];
    }
    if (!d->target) com_ExpandSetDefault(objectAt(d, 0), objectAt(d, S_DEFAULT));
    // Only now do changes count as the user's own.
    d->ready = true;
    req->wc_GUI.gui_ObjectsReady = 1;
    req->wc_GUI.gui_ActiveObject = WORD(OBJECT_ID(S_NAME));
    req->wc_GUI.gui_ActiveField = 0;
    req->wc_GUI.gui_LimitsHook = reinterpret_cast<APTR>(limits);
    req->wc_GUI.gui_StringCheck = reinterpret_cast<APTR>(fieldCheck);
    req->wc_GUI.gui_EndHook = reinterpret_cast<APTR>(endCheck);
    return FinishRequesterLayout(req, layout, hookData) ? 1 : 0;
}

// The table is a byte stream, so the number of entries is its length divided by the record size.
// Null when the id is not in it.
const struct FontName *tableFont(struct CTAppData *ad, UWORD id) {
    const auto *names = reinterpret_cast<const struct FontName *>(ad->ad_DocFonts.Data);
    const LONG n = LONG(ad->ad_DocFonts.DataLength / sizeof(struct FontName));
    for (LONG i = 0; i < n; i++)
        if (names[i].fn_ID == id) return &names[i];
    return nullptr;
}

// OK: the numbers in their limits, a font that opens, then the format to the record or for the command; the
// dialog stays open at the first failure and nothing is written.
UWORD endCheck(struct EndCheckMsg *msg) {
    // A result of 1 keeps the dialog open, 0 lets it close.
    struct WinContext *req = msg ? msg->ecm_Requester : nullptr;
    SpecsDialog *d = dialogOf(req);
    if (!d) return 0;
    // All input is gathered in this copy; the target and the application data are written only
    // after the last step that can fail.
    struct TypePrefs f = d->format;
    struct RequesterObject *numbers = objectAt(d, S_NUMBERS);
    WORD v[4] = {};
    for (WORD i = 0; i < 4; i++)
        if (!com_EditAmtStr(numbers, i, &v[i])) return 1;
    f.tp_Size = UWORD(v[0]);
    f.tp_Leading = UWORD(v[1]);
    f.tp_Width = UWORD(v[2]);
    // Kept signed, as oblique runs from -20 to 20.
    f.tp_Oblique = v[3];
    const WORD id = checkName(d, req, &f.tp_Font);
    if (id < 0 && id != DOCFONT_NOTINTABLE) {
        com_ActivateString(req, objectAt(d, S_NAME), 0);
        return 1;
    }
    f.tp_Style = UWORD(cf_ButtonsToStyle(UWORD(objectAt(d, S_STYLE)->ro_Value)) & 0xFF);
    const LONG position = objectAt(d, S_POSITION)->ro_Value;
    f.tp_Script = cf_PositionOfChoice[position >= 0 && position < 3 ? position : 0];
    const LONG kase = objectAt(d, S_CASE)->ro_Value;
    f.tp_Case = UWORD(kase >= 0 && kase < 3 ? kase : 0);
    // Preset to no selection, so a failed query stores colour -1.
    IPTR row = IPTR(-1);
    GetGuiAttr(objectAt(d, S_COLOUR), GUIA_ListSelected, &row);
    f.tp_Colour = LONG(row) >= 0 && LONG(row) < OBPRF_COLOURS ? WORD(row) : WORD(-1);
    // Adding the font changes the document, so it waits until the numbers and the name have
    // passed.
    if (id == DOCFONT_NOTINTABLE) {
        struct WinContext *doc = com_DocWindow(req);
        if (!doc || !ctf_AddDocFont(doc, &f.tp_Font)) {
            ctm_NotEnufMemMsg(req);
            return 1;
        }
    } else {
        f.tp_Font.fn_ID = UWORD(id);
    }
    // The name as the table has it replaces the typed one.
    if (const struct FontName *known = tableFont(d->ad, f.tp_Font.fn_ID))
        std::memcpy(f.tp_Font.fn_Name, known->fn_Name, sizeof f.tp_Font.fn_Name);
    const UWORD apply = UWORD(objectAt(d, S_APPLY)->ro_Value & APPLY_ALL);
    // only the nine kinds: a record confirmed unchanged stays as it was
    f.tp_NotApplied = UWORD(~apply & APPLY_ALL);
    if (d->target) {
        std::memcpy(d->target, &f, sizeof f);
        return 0;
    }
    // The run and the mask go together: the mask tells which fields of the run are to be used.
    cf_FormatToAttr(d->ad->ad_CurTE, &f, &d->ad->ad_TypeSpecsAttr);
    cf_StyleFlagsToMask(d->ad, apply);
    // The whole format becomes the default, including the kinds left out.
    if (objectAt(d, S_DEFAULT)->ro_Value & 1) d->ad->ad_Prefs.dp_TypePrefs = f;
    return 0;
}

// The format of the text at the caret: the pending run when there is one (what the bar shows), else the run
// the caret stands in.
bool caretFormat(struct CTAppData *ad, struct TypePrefs *f) {
    struct te *te = ad->ad_CurTE;
    if (!te) return false;
    const struct TextAttr *run = te->te_PendingPtr;
    if (!run && te->te_CaretFrom.Para) run = tf_GetAttr(te->te_CaretFrom.Para, te->te_CaretFrom.DataOff, nullptr, nullptr);
    if (!run) return false;
    // Cleared first, so that fields cf_AttrToFormat does not set are zero.
    std::memset(f, 0, sizeof *f);
    cf_AttrToFormat(run, te, f);
    f->tp_Font.fn_ID = run->FontID;
    return true;
}

} // namespace

// Returns 0 after OK and -1 when cancelled or when there is no document data, no run at the caret
// or no memory for the colour names. The dialog edits a copy, so cancelling leaves the target
// untouched.
LONG cf_DoTypeSpecsDialog(struct WinContext *wc, struct TypePrefs *target, WORD showApply) {
    SpecsDialog d;
    // A null group and a cleared ready flag are what objectAt and the callbacks rely on before
    // initHook has finished.
    std::memset(&d, 0, sizeof d);
    d.ad = com_DocData(wc);
    if (!d.ad) return -1;
    d.target = target;
    d.showApply = showApply;
    if (target) std::memcpy(&d.format, target, sizeof d.format);
    else if (!caretFormat(d.ad, &d.format)) return -1;
    d.coloursMade = obprf_BuildColourNameList(&d.colours, d.ad->ad_Prefs.dp_ColorPrefs.cp_Colors) != 0;
    if (!d.coloursMade) {
        ctm_NotEnufMemMsg(wc);
        return -1;
    }
    struct RequesterDesc desc;
    InitRequesterDesc(&desc, RDK_MODAL);
    desc.rd_StringTable = TypeSpecsStrings;
    desc.rd_Section = reinterpret_cast<CONST_STRPTR>("T");
    desc.rd_TitleIndex = T_TITLE;
    desc.rd_InitHook = reinterpret_cast<APTR>(initHook);
    desc.rd_LayoutHook = reinterpret_cast<APTR>(com_MoveObjs);
    // Room for one pointer, which initHook fills and dialogOf reads.
    desc.rd_DataSize = sizeof(SpecsDialog *);
    desc.rd_UserData = &d;
    const UWORD r = com_DoModal(wc, &desc);
    // Freed only after the modal call, as the colour list object was given these nodes.
    FreeNodeList(&d.colours);
    return r == REQ_CANCEL ? -1 : 0;
}
