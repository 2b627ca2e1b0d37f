// The Paragraph dialog: indents, line spacing, alignment and hyphenation of the paragraph at the caret, or of
// a format record a caller hands in (a style's, a table cell's).
#include "styles/formats.h"

#include "dlgkit.h"

#include "app/loctables.h"
#include "app/window.h"
#include "gui/measure.h"
#include "gui/modal.h"
#include "prefs/records.h"
#include "text/textmodel.h"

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
    // The values follow the order in which build adds the objects, after slot 0, which is already
    // taken. The hooks find the objects by these numbers, so a new object needs its place in both.
    S_DEFAULT = 1, S_INDENTS, S_SPACING, S_ALIGN, S_HYPHEN, S_HOTZONE, S_HYPHFRAME, S_GRID,
    S_INDENTSFRAME, S_SPACINGFRAME, S_ALIGNFRAME   // the frames the shell draws around 2, 3 and 4
};
// the dialog's labels, section "T" of the paragraph dialogs' table
enum : WORD {
    T_TITLE = 0, T_SETDEFAULT = 1, T_INDENTS = 2, T_LEFT = 3, T_RIGHT = 4, T_FIRST = 5, T_SPACING = 6,
    T_SINGLE = 7, T_ALIGN = 11, T_ALIGNLEFT = 12, T_ENABLE = 16, T_NO = 17, T_HOTZONE = 19, T_HYPHENATION = 20
};
enum : WORD { MODE_PARAGRAPH = 1, MODE_RECORD = 2 };
const WORD kFieldChars = 9, kFieldMax = 16;

// format is a working copy that fills the fields at the start; target is null in MODE_PARAGRAPH
// and the caller's record in MODE_RECORD.
struct ParaDialog {
    struct CTAppData *ad;
    struct ParPrefs *target;
    WORD mode;
    struct ParPrefs format;
    bool ready;
    struct ObjectGroup *group;
    struct LayoutSpec specs[9];
};

ParaDialog *dialogOf(struct WinContext *req) {
    return req && req->wc_Data ? *static_cast<ParaDialog **>(req->wc_Data) : nullptr;
}

// Null for a slot outside the group, or before the group is made.
struct RequesterObject *objectAt(const ParaDialog *d, WORD slot) {
    if (!d->group || slot < 0 || slot >= d->group->og_Count) return nullptr;
    return d->group->og_Objects[slot];
}


// Hot Zone is typed only while hyphenation is on.
void hyphenRule(ParaDialog *d) {
    // Called by initHook for the starting state and by hyphenChanged for each later choice.
    struct RequesterObject *enable = objectAt(d, S_HYPHEN), *zone = objectAt(d, S_HOTZONE);
    if (!enable || !zone) return;
    if (enable->ro_Value) EnableObject(zone);
    else DisableObject(zone);
}

IPTR hyphenChanged(struct RequesterObject *o, IPTR, IPTR, IPTR) {
    ParaDialog *d = dialogOf(OBJECT_REQUESTER(o));
    // Changes that arrive before initHook has finished are ignored.
    if (d && d->ready) hyphenRule(d);
    return 0;
}

// Every measurement in the document's unit, from 0 to what the 16-bit fields hold.
void limits(struct RequesterObject *, WORD, WORD *unit, WORD *comma, WORD *minimum, WORD *maximum) {
    *unit = MU_INCH;
    *comma = 0;
    *minimum = 0;
    *maximum = PF_MAX_UNITS;
}


// A stored value outside the choices falls back to the first: with four choices 3 stays 3, while 4
// and -1 become 0.
LONG offered(LONG v, LONG count) { return v >= 0 && v < count ? v : 0; }

// Adds the objects in slot order and gives up at the first that fails. The radio choices use the
// format's own numbers, so a choice's place in the list is the value stored.
bool build(ParaDialog *d) {
    static const WORD kHyphenation[] = {S_HYPHEN, S_HOTZONE, LS_END};
    static const WORD kGrid[] = {S_INDENTSFRAME, LS_NEXTROW, S_SPACINGFRAME, S_ALIGNFRAME, LS_NEXTROW, S_HYPHFRAME, LS_END};
    static const WORD kIndents[] = {S_INDENTS, LS_END}, kSpacing[] = {S_SPACING, LS_END}, kAlign[] = {S_ALIGN, LS_END};
    struct TemplateEntry e;
    struct LayoutSpec indents[3];

    entry(e, OBJK_CHECK, 1, 1, TEL_NONE);
    texts(e, d->specs[0], T_SETDEFAULT, 1);
    e.te_Value = 0;
    // The box is hidden, not left out: without it every later object would move down one slot and
    // the S_ numbers would be wrong.
    if (d->mode == MODE_RECORD) e.te_W5 = TEF_HIDDEN;   // Set Default is for the paragraph at the caret only
    if (!AddGroupObject(d->group, &e)) return false;

    entry(e, OBJK_FIELDS, FIELDF_TEXT, 3, TEL_NONE);
    e.te_W4 = kFieldChars;
    e.te_W6 = kFieldMax;
    // Fields 0, 1 and 2 take labels 3, 4 and 5: Left, Right and First. initHook and endCheck
    // address the fields in this same order.
    for (WORD i = 0; i < 3; i++) SetLayoutSpec(&indents[i], i, T_LEFT + i, 0);
    e.te_Spec = indents;
    if (!AddGroupObject(d->group, &e)) return false;

    entry(e, OBJK_RADIO, 1, 4, TEL_NONE);
    texts(e, d->specs[1], T_SINGLE, 4);
    e.te_Value = offered(d->format.pp_Spacing, 4);
    if (!AddGroupObject(d->group, &e)) return false;

    entry(e, OBJK_RADIO, 1, 4, TEL_NONE);
    texts(e, d->specs[2], T_ALIGNLEFT, 4);
    e.te_Value = offered(d->format.pp_Align, 4);
    if (!AddGroupObject(d->group, &e)) return false;

    entry(e, OBJK_CYCLE, 0, 0, T_ENABLE, hyphenChanged);
    texts(e, d->specs[3], T_NO, 2);
    e.te_Value = d->format.pp_Hyphenate ? 1 : 0;
    if (!AddGroupObject(d->group, &e)) return false;

    // A single field, so it carries its name as the object's own label and needs no spec for field
    // labels.
    entry(e, OBJK_FIELDS, FIELDF_TEXT, 1, T_HOTZONE);
    e.te_W4 = kFieldChars;
    e.te_W6 = kFieldMax;
    if (!AddGroupObject(d->group, &e)) return false;

    entry(e, OBJK_FRAME, 2, 2, T_HYPHENATION);
    members(e, d->specs[4], kHyphenation);
    if (!AddGroupObject(d->group, &e)) return false;

    // The grid has three rows: indents, then spacing beside alignment, then hyphenation. It names
    // frames that the loop below adds, so their slots must stay 9 to 11.
    entry(e, OBJK_GRID, 1, 1, TEL_NONE);
    members(e, d->specs[5], kGrid);
    if (!AddGroupObject(d->group, &e)) return false;

    const struct {
        WORD label;
        const WORD *members;
    } frames[] = {{T_INDENTS, kIndents}, {T_SPACING, kSpacing}, {T_ALIGN, kAlign}};
    for (WORD i = 0; i < 3; i++) {
        entry(e, OBJK_FRAME, 1, 1, frames[i].label);
        // Six specs are used above, so the frames take 6, 7 and 8, the last of the nine.
        members(e, d->specs[6 + i], frames[i].members);
        if (!AddGroupObject(d->group, &e)) return false;
    }
    return true;
}

UWORD endCheck(struct EndCheckMsg *msg);

// Builds the dialog, fills its fields from the working copy and then installs the hooks; 0 reports
// a failure to the shell.
UWORD initHook(struct WinContext *req, struct RequesterLayout *layout, APTR hookData) {
    auto *d = static_cast<ParaDialog *>(layout->rl_UserData);
    if (!d || !req->wc_Data) return 0;
    *static_cast<ParaDialog **>(req->wc_Data) = d;
    struct TemplateEntry buffer;
    d->group = InitRequesterGroup(req, &buffer, 2, 0, -1, ROWSTYLE_OK_CANCEL);
    if (!d->group || !build(d)) return 0;
    struct RequesterObject *indents = objectAt(d, S_INDENTS);
    com_initStrObjValue(indents, 0, ISV_MEASURE, ULONG(LONG(d->format.pp_Left)));
    com_initStrObjValue(indents, 1, ISV_MEASURE, ULONG(LONG(d->format.pp_Right)));
    com_initStrObjValue(indents, 2, ISV_MEASURE, ULONG(LONG(d->format.pp_First)));
    com_initStrObjValue(objectAt(d, S_HOTZONE), 0, ISV_MEASURE, ULONG(LONG(d->format.pp_HotZone)));
    // For a record the box is hidden, so it takes no part in this step.
    if (d->mode == MODE_PARAGRAPH) com_ExpandSetDefault(objectAt(d, 0), objectAt(d, S_DEFAULT));
    // Called directly, since hyphenChanged does nothing until ready is set.
    hyphenRule(d);
    d->ready = true;
    req->wc_GUI.gui_ObjectsReady = 1;
    // The dialog opens with the cursor in the Left field.
    req->wc_GUI.gui_ActiveObject = WORD(OBJECT_ID(S_INDENTS));
    req->wc_GUI.gui_ActiveField = 0;
    req->wc_GUI.gui_LimitsHook = reinterpret_cast<APTR>(limits);
    req->wc_GUI.gui_EndHook = reinterpret_cast<APTR>(endCheck);
    return FinishRequesterLayout(req, layout, hookData) ? 1 : 0;
}

// OK: the four measurements must be amounts in their limits (the first that is not keeps the dialog open),
// then the format goes to the paragraph or the record.
UWORD endCheck(struct EndCheckMsg *msg) {
    ParaDialog *d = msg ? dialogOf(msg->ecm_Requester) : nullptr;
    if (!d) return 0;
    // Starts from the format read at the beginning, so anything in ParPrefs that the dialog does
    // not offer keeps its value.
    struct ParPrefs f = d->format;
    struct RequesterObject *indents = objectAt(d, S_INDENTS), *zone = objectAt(d, S_HOTZONE);
    WORD left = 0, right = 0, first = 0, hot = 0;
    // Hot Zone must read even while hyphenation is off and the field is disabled. Nothing has been
    // written yet when this returns 1.
    if (!indents || !zone || !com_EditAmtStr(indents, 0, &left) || !com_EditAmtStr(indents, 1, &right) ||
        !com_EditAmtStr(indents, 2, &first) || !com_EditAmtStr(zone, 0, &hot))
        return 1;
    f.pp_Left = left;
    f.pp_Right = right;
    f.pp_First = first;
    f.pp_HotZone = hot;
    // This hook is installed after build has added every slot, so the choices are read without a
    // null test.
    f.pp_Spacing = WORD(objectAt(d, S_SPACING)->ro_Value);
    f.pp_Align = WORD(objectAt(d, S_ALIGN)->ro_Value);
    f.pp_Hyphenate = WORD(objectAt(d, S_HYPHEN)->ro_Value);
    if (d->mode == MODE_PARAGRAPH) {
        pf_SetParaFormat(nullptr, d->ad, &f, 1);
        // With the box ticked, the whole format just applied also becomes the document's default.
        if (objectAt(d, S_DEFAULT)->ro_Value & 1) d->ad->ad_Prefs.dp_ParPrefs = f;
    } else {
        std::memcpy(d->target, &f, sizeof f);
    }
    return 0;
}

} // namespace

// A null target means the paragraph at the caret, otherwise the caller's record is edited and
// changes just on OK. Returns -1 without document data, without a current paragraph or on Cancel,
// and 0 otherwise.
LONG pf_DoParagraphDialog(struct WinContext *wc, struct ParPrefs *target) {
    ParaDialog d;
    std::memset(&d, 0, sizeof d);
    d.ad = com_DocData(wc);
    if (!d.ad) return -1;
    d.target = target;
    if (target) {
        d.mode = MODE_RECORD;
        std::memcpy(&d.format, target, sizeof d.format);
    } else {
        d.mode = MODE_PARAGRAPH;
        struct TextPara *para = pf_CurrentPara(d.ad, nullptr);
        if (!para) return -1;
        pf_GetParaFormat(para, &d.format);
    }
    struct RequesterDesc desc;
    InitRequesterDesc(&desc, RDK_MODAL);
    desc.rd_StringTable = ParaDialogStrings;
    desc.rd_Section = reinterpret_cast<CONST_STRPTR>("T");
    desc.rd_TitleIndex = T_TITLE;
    desc.rd_InitHook = reinterpret_cast<APTR>(initHook);
    desc.rd_LayoutHook = reinterpret_cast<APTR>(com_MoveObjs);
    desc.rd_DataSize = sizeof(ParaDialog *);
    // d lives on this stack frame, which stays in place while com_DoModal runs the dialog.
    desc.rd_UserData = &d;
    return com_DoModal(wc, &desc) == REQ_CANCEL ? -1 : 0;
}
