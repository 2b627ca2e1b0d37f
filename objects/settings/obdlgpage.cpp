// The Object Settings dialog's settings page of imported graphics, lines, rectangles, ovals and shapes: the
// record of the selection or the kind's defaults shown in its controls, the controls' dependencies, and the
// leave step writing what was changed back to the record, the kind's defaults and the exchange buffer.
#include "obdlgint.h"

#include "prefs/dialog/pagekit.h"

#include "app/loctables.h"
#include "app/window.h"
#include "gui/measure.h"
#include "gui/modal.h"
#include "objects/colours.h"
#include "sections/section.h"

#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstring>
#include <initializer_list>

using namespace pfk;

namespace {

// the page's labels (section "T" of the object settings texts)
enum : WORD {
    // Some values are the first of a run that is read by count: T_LEFTVERTICAL with 5 texts covers
    // 2 to 6, T_SOLID with 2 covers 26 and 27, T_CROSSBOX with 3 covers 32 to 34. The gaps in the
    // numbering are the rest of those runs, so a new text must not be put inside one.
    T_FLOWGROUP = 0, T_OPTIONS = 1, T_LEFTVERTICAL = 2, T_DISTANCE = 7, T_BORDER = 8, T_LINEOPTIONS = 9,
    T_WEIGHT = 10, T_COLOR = 11, T_FILL = 12, T_SCREEN = 13, T_APPLYALL = 14, T_WEIGHTS = 15, T_BACKGROUND = 25,
    T_SOLID = 26, T_SAVELINK = 28, T_SAVEGRAPHIC = 29, T_INTERIOR = 31, T_CROSSBOX = 32, T_TITLE = 35
};

// Slots: the flow and border groups and the title are every kind's; the fill and screen groups follow.
enum : WORD {
    // Slots 1 to 7 mean the same for every kind. From 8 on the three lists overlap: 8 is
    // S_LINEMAIN, S_INTERIOR or S_BACKGROUND, so such a slot says nothing until the page's kind is
    // known.
    S_FLOW = 1, S_DISTANCE, S_FLOWGROUP, S_WEIGHT, S_COLOUR, S_BORDER, S_TITLE,
    // lines
    S_LINEMAIN = 8, S_LINECOUNT,
    // rectangles, ovals, shapes
    S_INTERIOR = 8, S_FILLCOLOUR, S_BOXFILL, S_BOXMAIN, S_BOXCOUNT,
    // imported graphics
    S_BACKGROUND = 8, S_LINK, S_FILLGROUP, S_DISPLAY, S_APPLYALL, S_SCREEN, S_PICMAIN, S_PICCOUNT
};
// The last of the five flow choices, counted from 0; with it the leave step does not read the
// distance field.
const WORD kFlowNone = 4;
const WORD kTitleChars = 32;

// One block per page, cleared when allocated, reached through the page's hook data and freed by
// endPage. The label lists live inside it, so it must outlast the controls that show them.
struct PageData {
    struct ObprfDialog *dlg;
    WORD kind;
    bool titleEditable;
    bool eps;
    // The working record: filled when the page is set up and replaced only at the end of a leave
    // step that succeeded.
    struct ObjectSettings os;
    struct ObprfPageView shown;   // what the controls showed first (before the dependencies)
    struct ObprfPageView start;   // what they start with
    obdlg::Shown distance;
    LabelList colours, weights, background, link, display;
};

bool boxLike(WORD kind) { return kind == OBK_BOX || kind == OBK_OVAL || kind == OBK_SHAPE; }
// Whatever is neither a line nor a graphic counts as box-like here, in slotCount and in
// templateOf; obprf_InitPage has checked the kind's range before they are used.
WORD mainSlot(WORD kind) { return kind == OBK_LINE ? S_LINEMAIN : kind == OBK_GRAPHICS ? S_PICMAIN : S_BOXMAIN; }
WORD slotCount(WORD kind) { return kind == OBK_LINE ? S_LINECOUNT : kind == OBK_GRAPHICS ? S_PICCOUNT : S_BOXCOUNT; }

void measureField(struct TemplateEntry &e, WORD label) {
    Entry(e, OBJK_FIELDS, FIELDF_TEXT, 1, label);
    e.te_W4 = 10;
    e.te_W6 = 12;
}

IPTR flowChanged(struct RequesterObject *object, IPTR, IPTR, IPTR);
IPTR choiceChanged(struct RequesterObject *object, IPTR, IPTR, IPTR);

// The groups every kind shares: flow and distance, weight and line colour (the border's label is the kind's).
void common(struct TemplateEntry *e, struct LayoutSpec *specs, WORD border) {
    static const WORD kFlow[] = {S_FLOW, S_DISTANCE, LS_END};
    static const WORD kBorder[] = {S_WEIGHT, S_COLOUR, LS_END};
    // Slot 0 is only a filler that lets the slot numbers index the array directly; the page starts
    // at tp_First = 1.
    Placeholder(e[0]);
    Entry(e[S_FLOW], OBJK_RADIO, 1, 5, T_OPTIONS, flowChanged);
    Texts(e[S_FLOW], specs[0], T_LEFTVERTICAL, 5);
    measureField(e[S_DISTANCE], T_DISTANCE);
    Group(e[S_FLOWGROUP], specs[1], OBJK_FRAME, 1, T_FLOWGROUP, kFlow);
    Entry(e[S_WEIGHT], OBJK_POPUP, 0, 0, T_WEIGHT, choiceChanged);
    Entry(e[S_COLOUR], OBJK_LIST, 1, 1, T_COLOR);
    e[S_COLOUR].te_W4 = 14;
    e[S_COLOUR].te_W6 = OBPRF_NAME_CHARS + 1;
    e[S_COLOUR].te_Aux1 = 6;
    e[S_COLOUR].te_Aux2 = 0;
    // The shared groups use up specs[0] to specs[2], so each kind's own groups must go on from
    // specs[3].
    Group(e[S_BORDER], specs[2], OBJK_FRAME, 1, border, kBorder);
    Entry(e[S_TITLE], OBJK_FIELDS, FIELDF_TEXT, 1, T_TITLE);
    e[S_TITLE].te_W4 = 24;
    e[S_TITLE].te_W6 = kTitleChars;
}

const struct TemplateEntry *lineTemplate() {
    static struct TemplateEntry e[S_LINECOUNT];
    static struct LayoutSpec specs[4];
    static const WORD kMain[] = {S_FLOWGROUP, S_BORDER, LS_NEXTROW, S_TITLE, LS_END};
    // The static initialiser fills the table on the first call only. Each later page of this kind
    // gets the same table, so anything that depends on the selection has to come from the items
    // hook instead.
    static const bool made = [] {
        common(e, specs, T_LINEOPTIONS);
        Group(e[S_LINEMAIN], specs[3], OBJK_GRID, 1, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

const struct TemplateEntry *boxTemplate() {
    static struct TemplateEntry e[S_BOXCOUNT];
    static struct LayoutSpec specs[5];
    static const WORD kFill[] = {S_INTERIOR, S_FILLCOLOUR, LS_END};
    static const WORD kMain[] = {S_FLOWGROUP, S_BORDER, LS_NEXTROW, S_BOXFILL, S_TITLE, LS_END};
    static const bool made = [] {
        common(e, specs, T_BORDER);
        Entry(e[S_INTERIOR], OBJK_POPUP, 0, 0, T_INTERIOR, choiceChanged);
        Entry(e[S_FILLCOLOUR], OBJK_LIST, 1, 1, T_COLOR);
        e[S_FILLCOLOUR].te_W4 = 14;
        e[S_FILLCOLOUR].te_W6 = OBPRF_NAME_CHARS + 1;
        e[S_FILLCOLOUR].te_Aux1 = 6;
        e[S_FILLCOLOUR].te_Aux2 = 0;
        Group(e[S_BOXFILL], specs[3], OBJK_FRAME, 1, T_FILL, kFill);
        Group(e[S_BOXMAIN], specs[4], OBJK_GRID, 1, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

const struct TemplateEntry *pictureTemplate() {
    static struct TemplateEntry e[S_PICCOUNT];
    static struct LayoutSpec specs[6];
    static const WORD kFill[] = {S_BACKGROUND, S_LINK, LS_END};
    static const WORD kScreen[] = {S_DISPLAY, S_APPLYALL, LS_END};
    static const WORD kMain[] = {S_FLOWGROUP, S_BORDER, LS_NEXTROW, S_FILLGROUP, S_SCREEN, LS_NEXTROW, S_TITLE, LS_END};
    static const bool made = [] {
        common(e, specs, T_BORDER);
        Entry(e[S_BACKGROUND], OBJK_POPUP, 0, 0, T_BACKGROUND, choiceChanged);
        Entry(e[S_LINK], OBJK_POPUP, 0, 0, T_SAVELINK);
        Group(e[S_FILLGROUP], specs[3], OBJK_FRAME, 1, T_FILL, kFill);
        Entry(e[S_DISPLAY], OBJK_POPUP, 0, 0, TEL_NONE);
        Entry(e[S_APPLYALL], OBJK_CHECK, 1, 1, TEL_NONE);
        Texts(e[S_APPLYALL], specs[4], T_APPLYALL, 1);
        Group(e[S_SCREEN], specs[5], OBJK_FRAME, 1, T_SCREEN, kScreen);
        // The six entries of specs are taken by now (three shared, fill, the check box's text,
        // screen), so the main group needs a layout of its own.
        static struct LayoutSpec mainSpec;
        Group(e[S_PICMAIN], mainSpec, OBJK_GRID, 1, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

const struct TemplateEntry *templateOf(WORD kind) {
    return kind == OBK_LINE ? lineTemplate() : kind == OBK_GRAPHICS ? pictureTemplate() : boxTemplate();
}

// The control callbacks are handed only the object; the page's data is found through its
// requester, and is null when that shows no tabbed page.
PageData *dataOf(struct RequesterObject *object) {
    return object ? static_cast<PageData *>(obdlg::CurrentPageData(OBJECT_REQUESTER(object))) : nullptr;
}

// The controls as they are now (a colour list that cannot be read keeps what it showed).
struct ObprfPageView controls(const PageData *d, struct ObjectGroup *g) {
    // Beginning with the start values means that whatever is not read below, such as the distance
    // or the fields of another kind, keeps a defined value.
    struct ObprfPageView v = d->start;
    v.pv_Flow = WORD(Value(g, S_FLOW, v.pv_Flow));
    v.pv_Weight = WORD(Value(g, S_WEIGHT, v.pv_Weight));
    const LONG line = obprf_GetColourGadget(Object(g, S_COLOUR));
    if (line >= 0) v.pv_LineColour = WORD(line);
    if (d->kind == OBK_GRAPHICS) {
        v.pv_Background = WORD(Value(g, S_BACKGROUND, v.pv_Background));
        v.pv_Link = WORD(Value(g, S_LINK, v.pv_Link));
        v.pv_Display = WORD(Value(g, S_DISPLAY, v.pv_Display));
        v.pv_ApplyAll = Box(g, S_APPLYALL, 0) ? 1 : 0;
    } else if (boxLike(d->kind)) {
        // The box kinds keep their interior choice in the same pv_Background field that a graphic
        // uses for its background, though the two are different slots.
        v.pv_Background = WORD(Value(g, S_INTERIOR, v.pv_Background));
        const LONG fill = obprf_GetColourGadget(Object(g, S_FILLCOLOUR));
        if (fill >= 0) v.pv_FillColour = WORD(fill);
    }
    return v;
}

void enableChoice(struct RequesterObject *o, WORD choice, bool on) {
    if (!o) return;
    APTR element = o->ro_Gadgets[choice].gs_Element;
    if (on) EnableGuiGadget(element);
    else DisableGuiGadget(element);
}

// The controls' enabling for what they show; a contour flow that may not be chosen becomes its vertical one.
// focus: the distance field takes the input focus when it is on.
void depend(PageData *d, struct ObjectGroup *g, bool focus) {
    struct ObprfPageView v = controls(d, g);
    // Kept because obprf_Dependencies may change v.pv_Flow; the comparison below then writes the
    // radio group only when the choice was really moved.
    const WORD flow = v.pv_Flow;
    struct ObprfEnable en;
    obprf_Dependencies(d->kind, &v, d->eps, &en);
    struct RequesterObject *flowObject = Object(g, S_FLOW);
    if (flowObject && v.pv_Flow != flow) SetObjectValue(flowObject, v.pv_Flow);
    if (d->kind == OBK_GRAPHICS && flowObject) {
        // Choices 1 and 3 are the contour flows: they stand for wrap modes 5 (left 1 + contour 4)
        // and 6 (right 2 + contour 4). Only a graphic has them switched here.
        enableChoice(flowObject, 1, en.en_Contour);
        enableChoice(flowObject, 3, en.en_Contour);
        RefreshObject(flowObject, REFRESH_REDRAW);
    }
    struct RequesterObject *distance = Object(g, S_DISTANCE);
    Ghost(distance, !en.en_Distance);
    Ghost(Object(g, S_COLOUR), !en.en_LineColour);
    if (boxLike(d->kind)) Ghost(Object(g, S_FILLCOLOUR), !en.en_FillColour);
    // Focus is asked for only when the user changed a control. While the page is being built it is
    // false, so opening the page does not pull the cursor into the distance field.
    if (focus && en.en_Distance && distance) com_ActivateString(OBJECT_REQUESTER(distance), distance, 0);
}

IPTR flowChanged(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    if (PageData *d = dataOf(object)) depend(d, object->ro_Group, true);
    return 0;
}

// Weight, background and interior share this callback. It runs the whole dependency step again,
// because these choices can decide whether a colour list is enabled.
IPTR choiceChanged(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    if (PageData *d = dataOf(object)) depend(d, object->ro_Group, true);
    return 0;
}

void distanceLimits(struct RequesterObject *, WORD, WORD *unit, WORD *comma, WORD *minimum, WORD *maximum) {
    *unit = MU_INCH;   // the window's unit is used
    *comma = 0;
    *minimum = OBPRF_DISTANCE_MIN;
    *maximum = OBPRF_DISTANCE_MAX;
}

// The field check on leaving a field: the distance is a measurement, the title any text.
WORD fieldCheck(struct RequesterObject *object, WORD field, WORD *value) {
    return object->ro_Id == OBJECT_ID(S_DISTANCE) ? com_EditAmtStr(object, field, value) : 1;
}

// The list's items and selected row, scrolled so that the selected row is among those shown.
void setList(struct RequesterObject *o, struct List *items, LONG selected) {
    const struct TagItem tags[] = {{GUIA_ListItems, IPTR(items)}, {GUIA_ListSelected, IPTR(selected)}, {TAG_DONE, 0}};
    SetGuiAttrsA(o, tags);
    IPTR visible = 0;
    // Scrolling is needed only when the row lies below the first screenful; without a usable
    // visible count the list stays at its top.
    if (selected > 0 && GetGuiAttr(o, GUIA_ListVisible, &visible) && LONG(visible) > 0 && selected >= LONG(visible)) {
        // Makes the selected row the last one visible: with row 7 selected and 6 rows visible the
        // top becomes 2, showing rows 2 to 7.
        const struct TagItem top[] = {{GUIA_ListTop, IPTR(selected - LONG(visible) + 1)}, {TAG_DONE, 0}};
        SetGuiAttrsA(o, top);
    }
}

// Called for each control before and after it is made. Before, it supplies labels, value and
// visibility; after, it fills in what needs an existing object; once the whole page is made, it
// installs the field hooks and applies the dependencies.
IPTR items(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *d = static_cast<PageData *>(hook->h_Data);
    if (!d) return 0;
    const struct ObprfPageView &v = d->start;
    const bool picture = d->kind == OBK_GRAPHICS, box = boxLike(d->kind);
    if (m->ihm_Event == ITEMEV_BEFORE) {
        switch (m->ihm_Slot) {
        case S_FLOW: m->ihm_Value = v.pv_Flow; break;
        case S_WEIGHT:
            m->ihm_Labels = &d->weights.list;
            m->ihm_Value = v.pv_Weight;
            break;
        case S_TITLE:
            // The title is hidden rather than disabled; obprf_LeavePage tests the same flag and
            // then leaves the record's title alone.
            if (!d->titleEditable) m->ihm_Visible = 0;
            break;
        default: break;
        }
        // These tests need the kind as well as the slot, since the same number is another control
        // on another kind's page.
        if (picture && m->ihm_Slot == S_BACKGROUND) m->ihm_Labels = &d->background.list, m->ihm_Value = v.pv_Background;
        if (picture && m->ihm_Slot == S_LINK) m->ihm_Labels = &d->link.list, m->ihm_Value = v.pv_Link;
        if (picture && m->ihm_Slot == S_DISPLAY) m->ihm_Labels = &d->display.list, m->ihm_Value = v.pv_Display;
        // The box starts unchecked whatever the record's flags say, so applying to all must be
        // chosen anew each time the page is made.
        if (picture && m->ihm_Slot == S_APPLYALL) m->ihm_Value = 0;
        if (box && m->ihm_Slot == S_INTERIOR) m->ihm_Labels = &d->background.list, m->ihm_Value = v.pv_Background;
        return 0;
    }
    if (m->ihm_Event == ITEMEV_MADE) {
        struct RequesterObject *o = m->ihm_Object;
        // a pop-up takes its labels after it is made, its value checked against none by then: set it again
        if (m->ihm_Labels) SetObjectValue(o, m->ihm_Value);
        // The text shown is remembered in d->distance, so that an untouched field gives back the
        // stored value instead of one worked out again from its text.
        if (m->ihm_Slot == S_DISTANCE) obdlg::ShowMeasure(o, v.pv_Distance, ISV_MEASURE, &d->distance);
        if (m->ihm_Slot == S_COLOUR) setList(o, &d->colours.list, v.pv_LineColour);
        if (box && m->ihm_Slot == S_FILLCOLOUR) setList(o, &d->colours.list, v.pv_FillColour);
        if (m->ihm_Slot == S_TITLE) {
            char title[kTitleChars + 1];
            // The record's title may fill its field without a NUL, so the length is bounded and
            // the terminator added in the local copy.
            const size_t n = strnlen(d->os.os_Title, size_t(kTitleChars));
            std::memcpy(title, d->os.os_Title, n);
            title[n] = 0;
            SetObjectText(o, 0, reinterpret_cast<CONST_STRPTR>(title));
        }
    }
    struct TabbedPages *tp = tpg_OfRequester(m->ihm_Requester);
    struct TabPage *page = tp ? &tp->tpg_Pages[tp->tpg_Current] : nullptr;
    // depend reads and sets several controls, so it has to wait until all of them exist.
    if (!page || !AllMade(m, page)) return 0;
    // These hooks belong to the whole requester, and the Position page sets its own pair there.
    // Each page therefore installs its own when its controls are complete.
    m->ihm_Requester->wc_GUI.gui_LimitsHook = reinterpret_cast<APTR>(distanceLimits);
    m->ihm_Requester->wc_GUI.gui_StringCheck = reinterpret_cast<APTR>(fieldCheck);
    depend(d, page->tp_Group, false);
    return 0;
}

// Also runs after makeLabels failed halfway; lists not reached by then are still in the cleared
// state of the allocation.
void freeLabels(PageData *d) {
    for (LabelList *l : {&d->colours, &d->weights, &d->background, &d->link, &d->display}) FreeLabels(*l);
}

void endPage(struct TabPage *page) {
    auto *d = static_cast<PageData *>(page->tp_HookData);
    if (!d) return;
    // The lists lie inside the block, so their labels must go before the block does.
    freeLabels(d);
    obdlg::FreePageData(page, d);
    page->tp_HookData = nullptr;
}

WORD leave(struct TabPage *page, struct ObjectGroup *g, LONG button) { return obprf_LeavePage(page, g, button); }

bool makeLabels(PageData *d, struct CTAppData *ad) {
    // The list header must be initialised before names can be added, and it has to be valid even
    // if building them fails.
    NewList(&d->colours.list);
    d->colours.made = obprf_BuildColourNameList(&d->colours.list, ad->ad_Prefs.dp_ColorPrefs.cp_Colors) != 0;
    if (!d->colours.made) return false;
    if (!MakeLabels(d->weights, ObjectSettingsStrings, T_WEIGHTS, OBPRF_WEIGHTS)) return false;
    if (d->kind == OBK_GRAPHICS)
        return MakeLabels(d->background, ObjectSettingsStrings, T_SOLID, 2) &&
               MakeLabels(d->link, ObjectSettingsStrings, T_SAVEGRAPHIC, 2) &&
               MakeLabels(d->display, ObjectSettingsStrings, T_CROSSBOX, 3);
    if (boxLike(d->kind)) return MakeLabels(d->background, ObjectSettingsStrings, T_SOLID, 2);
    return true;
}

} // namespace

namespace obdlg {

bool TitleEditable(struct CTAppData *ad, const struct ObjectSettings &os) {
    const struct Section *s = ad ? ad->ad_CurSection : nullptr;
    // ad_CurTE is tested on its own first, so that a missing text and a section without a main
    // text do not count as equal.
    return (os.os_Flags & OSF_ONE) && s && ad->ad_CurTE && ad->ad_CurTE == s->sec_main && s->sec_Type == SECT_MAIN;
}

} // namespace obdlg

// Returns FALSE with nothing left allocated when the dialog data is missing, the kind is outside
// OBK_GRAPHICS to OBK_SHAPE, or memory runs out. The page's fields are set last, once nothing can
// fail any more.
BOOL obprf_InitPage(struct TabPage *page, WORD kind) {
    auto *dlg = page ? static_cast<struct ObprfDialog *>(page->tp_UserData) : nullptr;
    if (!dlg || !dlg->od_Data || kind < OBK_GRAPHICS || kind > OBK_SHAPE) return FALSE;
    struct CTAppData *ad = dlg->od_Data;
    auto *d = static_cast<PageData *>(obdlg::AllocPageData(page, sizeof(PageData)));
    if (!d) return FALSE;
    d->dlg = dlg;
    d->kind = kind;
    d->os.os_Kind = kind;
    if (!dlg->od_Active || !mft_GetObjectParams(ad, &d->os)) {
        ULONG size = 0;
        // The default record is laid over the settings from os_LineColour on, so the order of the
        // fields there must match the preference records. Without a default record the fields stay
        // cleared.
        if (const void *defaults = obprf_DefaultRecord(ad, kind, &size))
            std::memcpy(&d->os.os_LineColour, defaults, size);
    }
    // mft_GetObjectParams overwrites os_Kind with the active object's kind; the page's own kind is
    // put back, since the controls are chosen by it.
    d->os.os_Kind = kind;
    // The Position page takes its kind and rectangle from this exchange's ex_Before, so the record
    // has to be complete, kind included, when it is handed over.
    obprf_ExchangeBegin(&dlg->od_Exchange, &d->os);
    d->titleEditable = dlg->od_Active && obdlg::TitleEditable(ad, d->os);
    d->eps = (d->os.os_Flags & OSF_EPS) != 0;
    if (!makeLabels(d, ad)) {
        // Freed by hand because the hook data and tp_End are not set yet, so endPage could not do
        // it.
        freeLabels(d);
        obdlg::FreePageData(page, d);
        return FALSE;
    }
    auto *head = reinterpret_cast<const struct ObjHead *>(&d->os.os_LineColour);
    obprf_ShowHead(kind, head, &d->shown);
    d->start = d->shown;
    struct ObprfEnable en;
    // Called for what it may change in d->start, such as a flow that is not allowed; d->shown
    // keeps the record's own values. The enabling in en is dropped, as there are no controls yet;
    // depend works it out again later.
    obprf_Dependencies(kind, &d->start, d->eps, &en);
    InstallItemHook(page, items, d);
    page->tp_Leave = leave;
    page->tp_End = endPage;
    page->tp_Template = templateOf(kind);
    page->tp_Count = slotCount(kind);
    page->tp_First = 1;
    page->tp_Main = mainSlot(kind);
    page->tp_Labels = ObjectSettingsStrings;
    return TRUE;
}

// Returns 0 when the page may be left and 1 when an entry was refused. All changes go into local
// copies until the last check has passed, so a refusal leaves the record, the defaults and the
// exchange as they were.
WORD obprf_LeavePage(struct TabPage *page, struct ObjectGroup *g, LONG) {
    auto *d = page ? static_cast<PageData *>(page->tp_HookData) : nullptr;
    if (!d || !g) return 0;
    struct ObprfPageView now = controls(d, g);
    // Set to the shown distance so that a field which is not read counts as unchanged.
    now.pv_Distance = d->shown.pv_Distance;
    // With no flow the distance field is skipped, so an unusable entry left in it cannot hold the
    // user on the page.
    if (now.pv_Flow != kFlowNone) {
        LONG v = 0;
        if (!obdlg::ReadMeasure(Object(g, S_DISTANCE), d->distance, OBPRF_DISTANCE_MIN, OBPRF_DISTANCE_MAX, &v)) return 1;
        now.pv_Distance = v;
    }
    struct ObjectSettings os = d->os;
    if (d->titleEditable) {
        const char *title = obdlg::FieldText(Object(g, S_TITLE));
        // The whole field is cleared first: "Logo" copied over "Letterhead" would otherwise read
        // "Logoerhead".
        std::memset(os.os_Title, 0, sizeof os.os_Title);
        std::memcpy(os.os_Title, title, strnlen(title, size_t(kTitleChars)));
    }
    if (!obprf_LeaveHead(d->kind, &d->shown, &now, reinterpret_cast<struct ObjHead *>(&os.os_LineColour))) return 1;
    if (d->kind == OBK_GRAPHICS) {
        // The flag is written both ways, because the record may still carry it from an earlier
        // leave step.
        if (now.pv_ApplyAll) os.os_Flags |= OSF_ALL;
        else os.os_Flags &= UWORD(~OSF_ALL);
        d->dlg->od_ApplyAll = now.pv_ApplyAll != 0;   // another page's leave step may write "after" later
    }
    // From here on nothing can be refused; a later leave step starts from this record.
    d->os = os;
    ULONG size = 0;
    // The settings become the kind's defaults even when they came from a selected object. Only the
    // default record's own size is copied, starting at os_LineColour.
    if (void *defaults = obprf_DefaultRecord(d->dlg->od_Data, d->kind, &size)) std::memcpy(defaults, &os.os_LineColour, size);
    obprf_ExchangeStyle(&d->dlg->od_Exchange, &os);
    return 0;
}
