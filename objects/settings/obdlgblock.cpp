// The Object Settings dialog's Text Blocks page: the block's content, its place through the Position
// requester, its character format through the Type Specs dialog, and how text flows around it.
#include "obdlgint.h"

#include "prefs/dialog/pagekit.h"

#include "app/loctables.h"
#include "app/window.h"
#include "gui/measure.h"
#include "gui/modal.h"
#include "styles/formats.h"

#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

using namespace pfk;

namespace {

// the page's labels (section "T" of the text-block texts)
enum : WORD {
    // The gap between 7 and 10 belongs to the three radio texts, which are read as a run from
    // T_LEFT.
    T_CONTENT = 0, T_POSITION = 1, T_COORDINATES = 2, T_DEFINE = 3, T_TYPESPECS = 4, T_FLOWGROUP = 5,
    T_OPTIONS = 6, T_LEFT = 7, T_DISTANCE = 10
};
enum : WORD {
    // Slots start at 1 because entry 0 of the template is a placeholder; each number is also the
    // index of its template entry.
    S_CONTENT = 1, S_POSITION, S_COORDINATES, S_DEFINE, S_TYPESPECS, S_FLOW, S_DISTANCE, S_FLOWGROUP, S_MAIN,
    S_COUNT
};
const WORD kContentChars = 37;
// Radio choices count from 0, so this is the last of the three.
const WORD kChoiceNone = 2;

// The page's working copy: the requesters opened from here edit os, and only leave passes it on.
// The shown choice and distance are kept to tell which fields were left alone.
struct BlockData {
    struct ObprfDialog *dlg;
    struct ObjectSettings os;
    WORD shownChoice;
    obdlg::Shown distance;
};

// Goes through the current page, so the cast holds only for objects of this page while it is on
// show.
BlockData *dataOf(struct RequesterObject *object) {
    return object ? static_cast<BlockData *>(obdlg::CurrentPageData(OBJECT_REQUESTER(object))) : nullptr;
}

// The distance means nothing without a flow, so it is ghosted then. Only a choice made by the user
// moves the cursor into the field, not the first set-up.
void ghostDistance(struct ObjectGroup *g, bool focus) {
    struct RequesterObject *distance = Object(g, S_DISTANCE);
    const bool on = Value(g, S_FLOW) != kChoiceNone;
    Ghost(distance, !on);
    if (focus && on && distance) com_ActivateString(OBJECT_REQUESTER(distance), distance, 0);
}

IPTR flowChanged(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    if (object) ghostDistance(object->ro_Group, true);
    return 0;
}

IPTR positionPressed(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    // The position is edited directly in the working copy.
    if (BlockData *d = dataOf(object)) obprf_PositionRequester(OBJECT_REQUESTER(object), &d->os);
    return 0;
}

// The Type Specs dialog on the block's format; style, script and case do not apply to a block.
IPTR definePressed(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    BlockData *d = dataOf(object);
    if (!d) return 0;
    UWORD saved[3];
    // The three words are hidden before the dialog and put back after it whatever the answer, so
    // the block's stored values survive a dialog that does not offer them.
    obprf_HideBlockWords(&d->os.os_Type, saved);
    cf_DoTypeSpecsDialog(OBJECT_REQUESTER(object), &d->os.os_Type, 0);
    obprf_PutBackBlockWords(&d->os.os_Type, saved);
    return 0;
}

// The entry keeps a pointer to spec, so the spec has to live as long as the template.
void button(struct TemplateEntry &e, struct LayoutSpec &spec, WORD label, ObjectHookFunc hook) {
    Entry(e, OBJK_ROW, 2, 1, TEL_NONE, hook);
    SetLayoutSpec(&spec, 0, label, 0);
    e.te_Spec = &spec;
}

const struct TemplateEntry *blockTemplate() {
    // Static because the page holds on to the returned template after this function is left.
    static struct TemplateEntry e[S_COUNT];
    static struct LayoutSpec specs[7];
    static const WORD kCoordinates[] = {S_POSITION, LS_END};
    static const WORD kTypeSpecs[] = {S_DEFINE, LS_END};
    static const WORD kFlow[] = {S_FLOW, S_DISTANCE, LS_END};
    static const WORD kMain[] = {S_CONTENT, LS_NEXTROW, S_COORDINATES, S_TYPESPECS, LS_NEXTROW, S_FLOWGROUP, LS_END};
    // Initialising this static runs the set-up once, on the first call; later calls hand back the
    // same finished entries.
    static const bool made = [] {
        Placeholder(e[0]);
        Entry(e[S_CONTENT], OBJK_FIELDS, FIELDF_TEXT, 1, T_CONTENT);
        e[S_CONTENT].te_W4 = 30;
        e[S_CONTENT].te_W6 = kContentChars;
        button(e[S_POSITION], specs[0], T_POSITION, positionPressed);
        Group(e[S_COORDINATES], specs[1], OBJK_FRAME, 1, T_COORDINATES, kCoordinates);
        button(e[S_DEFINE], specs[2], T_DEFINE, definePressed);
        Group(e[S_TYPESPECS], specs[3], OBJK_FRAME, 1, T_TYPESPECS, kTypeSpecs);
        Entry(e[S_FLOW], OBJK_RADIO, 1, 3, T_OPTIONS, flowChanged);
        Texts(e[S_FLOW], specs[4], T_LEFT, 3);
        Entry(e[S_DISTANCE], OBJK_FIELDS, FIELDF_TEXT, 1, T_DISTANCE);
        e[S_DISTANCE].te_W4 = 10;
        e[S_DISTANCE].te_W6 = 12;
        Group(e[S_FLOWGROUP], specs[5], OBJK_FRAME, 1, T_FLOWGROUP, kFlow);
        Group(e[S_MAIN], specs[6], OBJK_GRID, 1, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

void distanceLimits(struct RequesterObject *, WORD, WORD *unit, WORD *comma, WORD *minimum, WORD *maximum) {
    *unit = MU_INCH;   // the window's unit is used
    *comma = 0;
    *minimum = OBPRF_DISTANCE_MIN;
    *maximum = OBPRF_DISTANCE_MAX;
}

// Only the distance is checked as an amount; the content is free text and passes with 1.
WORD fieldCheck(struct RequesterObject *object, WORD field, WORD *value) {
    return object->ro_Id == OBJECT_ID(S_DISTANCE) ? com_EditAmtStr(object, field, value) : 1;
}

IPTR items(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *d = static_cast<BlockData *>(hook->h_Data);
    if (!d) return 0;
    // Values and visibility are set before the object exists, while texts have to wait for the
    // made event, which supplies the object.
    if (m->ihm_Event == ITEMEV_BEFORE) {
        if (m->ihm_Slot == S_FLOW) m->ihm_Value = d->shownChoice;
        // The position applies to a single object, so the button and its frame are both hidden
        // otherwise.
        if ((m->ihm_Slot == S_POSITION || m->ihm_Slot == S_COORDINATES) && !(d->os.os_Flags & OSF_ONE)) m->ihm_Visible = 0;
        return 0;
    }
    if (m->ihm_Event == ITEMEV_MADE && m->ihm_Slot == S_DISTANCE)
        obdlg::ShowMeasure(m->ihm_Object, d->os.os_FlowDistance, ISV_MEASURE, &d->distance);
    if (m->ihm_Event == ITEMEV_MADE && m->ihm_Slot == S_CONTENT) {
        char text[kContentChars + 1];
        // Copies at most 37 characters and adds the zero itself, so a stored text that fills its
        // space is still shown correctly.
        const size_t n = strnlen(d->os.os_Text, size_t(kContentChars));
        std::memcpy(text, d->os.os_Text, n);
        text[n] = 0;
        SetObjectText(m->ihm_Object, 0, reinterpret_cast<CONST_STRPTR>(text));
    }
    struct TabbedPages *tp = tpg_OfRequester(m->ihm_Requester);
    struct TabPage *page = tp ? &tp->tpg_Pages[tp->tpg_Current] : nullptr;
    // The rest waits until the last object is made, because ghosting needs both the flow and the
    // distance object.
    if (!page || !AllMade(m, page)) return 0;
    m->ihm_Requester->wc_GUI.gui_LimitsHook = reinterpret_cast<APTR>(distanceLimits);
    m->ihm_Requester->wc_GUI.gui_StringCheck = reinterpret_cast<APTR>(fieldCheck);
    ghostDistance(page->tp_Group, false);
    return 0;
}

// The content must be readable and, unless the flow is none, the distance an amount in its limits; a flow or
// distance left as shown keeps its stored value.
WORD leave(struct TabPage *page, struct ObjectGroup *g, LONG) {
    // Both fields are checked before anything is written, so a refused page, answered with 1,
    // leaves the working copy and the defaults as they were.
    auto *d = static_cast<BlockData *>(page->tp_HookData);
    if (!d || !g) return 0;
    STRPTR typed = nullptr;
    WORD error = 0;
    struct RequesterObject *content = Object(g, S_CONTENT);
    if (!content || com_BufferOK(content, 0, 0, &typed, &error)) return 1;
    const WORD choice = WORD(Value(g, S_FLOW, d->shownChoice));
    // Starts from the stored distance, which therefore survives when the flow is none and the
    // field is not read.
    LONG distance = d->os.os_FlowDistance;
    if (choice != kChoiceNone &&
        !obdlg::ReadMeasure(Object(g, S_DISTANCE), d->distance, OBPRF_DISTANCE_MIN, OBPRF_DISTANCE_MAX, &distance))
        return 1;
    // Cleared as a whole first, so no rest of a longer text stays behind; the records are compared
    // byte by byte later, and such a rest would also count as a difference.
    std::memset(d->os.os_Text, 0, sizeof d->os.os_Text);
    std::memcpy(d->os.os_Text, typed, strnlen(reinterpret_cast<const char *>(typed), size_t(kContentChars)));
    if (choice != d->shownChoice) d->os.os_TextFlow = obprf_BlockFlowValue(choice);
    d->os.os_FlowDistance = WORD(distance);
    // Writes the live default record, even when an object is edited; the dialog's snapshot is what
    // undoes this. The record is the run of bytes from the line colour on, so it must be copied
    // after the fields above are set.
    std::memcpy(&d->dlg->od_Data->ad_Prefs.dp_TBlkPrefs, &d->os.os_LineColour, sizeof(struct TBlkPrefs));
    obprf_ExchangeStyle(&d->dlg->od_Exchange, &d->os);
    obprf_ExchangePosition(&d->dlg->od_Exchange, &d->os.os_Left);
    return 0;
}

// The pointer is cleared because the dialog calls tp_End once more for pages whose data is still
// set, which would otherwise free it twice.
void endPage(struct TabPage *page) {
    obdlg::FreePageData(page, page->tp_HookData);
    page->tp_HookData = nullptr;
}

} // namespace

BOOL obprf_PageTextBlocks(struct TabPage *page) {
    auto *dlg = page ? static_cast<struct ObprfDialog *>(page->tp_UserData) : nullptr;
    if (!dlg || !dlg->od_Data) return FALSE;
    struct CTAppData *ad = dlg->od_Data;
    auto *d = static_cast<BlockData *>(obdlg::AllocPageData(page, sizeof(BlockData)));
    if (!d) return FALSE;
    d->dlg = dlg;
    d->os.os_Kind = OBK_TEXTBLOCK;
    // Without an active object, or when its settings cannot be read, the page starts from the
    // document's default record.
    if (!dlg->od_Active || !mft_GetObjectParams(ad, &d->os))
        std::memcpy(&d->os.os_LineColour, &ad->ad_Prefs.dp_TBlkPrefs, sizeof(struct TBlkPrefs));
    // Set again because mft_GetObjectParams was given the same record to fill.
    d->os.os_Kind = OBK_TEXTBLOCK;
    // The exchange gets the settings before the user can edit them.
    obprf_ExchangeBegin(&dlg->od_Exchange, &d->os);
    d->shownChoice = obprf_BlockFlowChoice(d->os.os_TextFlow);
    InstallItemHook(page, items, d);
    page->tp_Leave = leave;
    page->tp_End = endPage;
    page->tp_Template = blockTemplate();
    page->tp_Count = S_COUNT;
    // Skips the placeholder at 0.
    page->tp_First = 1;
    page->tp_Main = S_MAIN;
    page->tp_Labels = TextBlockPageStrings;
    return TRUE;
}
