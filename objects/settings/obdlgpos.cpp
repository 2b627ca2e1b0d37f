// The Object Settings dialog's Position page and the Position requester of the Text Blocks page: one layout of
// five fields (X, Y and Page, then a line's end or the width and height), shown from a rectangle whose top
// counts across pages and written back to it.
#include "obdlgint.h"

#include "prefs/dialog/pagekit.h"

#include "app/loctables.h"
#include "app/window.h"
#include "gui/measure.h"
#include "gui/modal.h"

#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

using namespace pfk;

namespace {

// the position texts (section "T")
enum : WORD {
    T_ORIGIN = 0, T_X = 1, T_Y = 2, T_PAGE = 3, T_END = 4, T_LEFTTOP = 5, T_DIMENSIONS = 6, T_WIDTH = 7, T_HEIGHT = 8
};
enum : WORD { S_X = 1, S_Y, S_PAGE, S_FIRST, S_X2, S_Y2, S_SECOND, S_MAIN, S_COUNT };
const WORD kFields[5] = {S_X, S_Y, S_PAGE, S_X2, S_Y2};
const WORD kPositionTitle = 7;   // "Position" of the dialog's section "R"

struct PositionData {
    struct ObprfExchange *exchange;   // the page's: the rectangle of "before" in, of "after" out
    LONG *rect;                       // the requester's: the record's rectangle, in and out
    bool line;
    LONG pageHeight;
    struct ObprfPosition shown;
    obdlg::Shown fields[5];
};

LONG &fieldOf(struct ObprfPosition &p, int i) {
    LONG *f[5] = {&p.pf_X, &p.pf_Y, &p.pf_Page, &p.pf_X2, &p.pf_Y2};
    return *f[i];
}

int indexOf(WORD slot) {
    for (int i = 0; i < 5; i++)
        if (kFields[i] == slot) return i;
    return -1;
}

// The requester's data: a tabbed page's hook data, or the pointer the item hook left in a plain requester's
// data block.
PositionData *dataOf(struct WinContext *req) {
    if (!req) return nullptr;
    if (tpg_OfRequester(req)) return static_cast<PositionData *>(obdlg::CurrentPageData(req));
    return req->wc_Data ? *static_cast<PositionData **>(req->wc_Data) : nullptr;
}

void limitsOf(const PositionData *d, int field, LONG *minimum, LONG *maximum) {
    *minimum = OBPRF_COORD_MIN;
    *maximum = OBPRF_COORD_MAX;
    if (field == 2) *minimum = 1;   // the page
    if (field >= 3 && !(d && d->line)) *minimum = 1;   // width and height
}

void limits(struct RequesterObject *object, WORD, WORD *unit, WORD *comma, WORD *minimum, WORD *maximum) {
    const int field = indexOf(WORD(object->ro_Id - 2));
    LONG lo = 0, hi = 0;
    limitsOf(dataOf(OBJECT_REQUESTER(object)), field, &lo, &hi);
    *unit = field == 2 ? MU_NONE : MU_INCH;   // the page is a whole number, the rest measures in the window's unit
    *comma = field == 2 ? -1 : 0;
    *minimum = WORD(lo);
    *maximum = WORD(hi);
}

WORD fieldCheck(struct RequesterObject *object, WORD field, WORD *value) {
    return indexOf(WORD(object->ro_Id - 2)) >= 0 ? com_EditAmtStr(object, field, value) : 1;
}

const struct TemplateEntry *positionTemplate() {
    static struct TemplateEntry e[S_COUNT];
    static struct LayoutSpec specs[3];
    static const WORD kFirst[] = {S_X, S_Y, S_PAGE, LS_END};
    static const WORD kSecond[] = {S_X2, S_Y2, LS_END};
    static const WORD kMain[] = {S_FIRST, S_SECOND, LS_END};
    static const bool made = [] {
        Placeholder(e[0]);
        const WORD labels[5] = {T_X, T_Y, T_PAGE, T_WIDTH, T_HEIGHT};
        for (int i = 0; i < 5; i++) {
            Entry(e[kFields[i]], OBJK_FIELDS, FIELDF_TEXT, 1, labels[i]);
            e[kFields[i]].te_W4 = 10;
            e[kFields[i]].te_W6 = 12;
        }
        Group(e[S_FIRST], specs[0], OBJK_FRAME, 1, T_LEFTTOP, kFirst);
        Group(e[S_SECOND], specs[1], OBJK_FRAME, 1, T_DIMENSIONS, kSecond);
        Group(e[S_MAIN], specs[2], OBJK_GRID, 1, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

IPTR items(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *d = static_cast<PositionData *>(hook->h_Data);
    if (!d) return 0;
    struct WinContext *req = m->ihm_Requester;
    const bool tabbed = tpg_OfRequester(req) != nullptr;
    if (!tabbed && req->wc_Data) *static_cast<PositionData **>(req->wc_Data) = d;
    if (m->ihm_Event == ITEMEV_BEFORE) {
        if (d->line) {   // a line's origin and end point
            if (m->ihm_Slot == S_FIRST) m->ihm_Label = T_ORIGIN;
            if (m->ihm_Slot == S_SECOND) m->ihm_Label = T_END;
            if (m->ihm_Slot == S_X2) m->ihm_Label = T_X;
            if (m->ihm_Slot == S_Y2) m->ihm_Label = T_Y;
        }
        return 0;
    }
    if (m->ihm_Event == ITEMEV_MADE) {
        const int i = indexOf(m->ihm_Slot);
        if (i >= 0) obdlg::ShowMeasure(m->ihm_Object, fieldOf(d->shown, i), i == 2 ? 0 : ISV_MEASURE, &d->fields[i]);
    }
    if (tabbed) {
        struct TabbedPages *tp = tpg_OfRequester(req);
        if (!AllMade(m, &tp->tpg_Pages[tp->tpg_Current])) return 0;
    } else if (m->ihm_Event != ITEMEV_ALLMADE && !(m->ihm_Event == ITEMEV_MADE && m->ihm_Slot == S_MAIN)) {
        return 0;
    }
    req->wc_GUI.gui_LimitsHook = reinterpret_cast<APTR>(limits);
    req->wc_GUI.gui_StringCheck = reinterpret_cast<APTR>(fieldCheck);
    return 0;
}

// All five fields must be amounts within their limits; a field left as shown keeps its stored part.
bool readFields(PositionData *d, struct ObjectGroup *g, LONG rect[4]) {
    struct ObprfPosition entered = d->shown;
    for (int i = 0; i < 5; i++) {
        LONG lo = 0, hi = 0, v = 0;
        limitsOf(d, i, &lo, &hi);
        if (!obdlg::ReadMeasure(Object(g, kFields[i]), d->fields[i], lo, hi, &v)) return false;
        fieldOf(entered, i) = v;
    }
    return obprf_LeavePosition(d->line, &d->shown, &entered, d->pageHeight, rect) != 0;
}

WORD leave(struct TabPage *page, struct ObjectGroup *g, LONG) {
    auto *d = static_cast<PositionData *>(page->tp_HookData);
    if (!d || !g) return 0;
    LONG rect[4];
    std::memcpy(rect, d->exchange->ex_Before + OBPRF_STYLE, sizeof rect);
    if (!readFields(d, g, rect)) return 1;
    obprf_ExchangePosition(d->exchange, rect);
    return 0;
}

void endPage(struct TabPage *page) {
    obdlg::FreePageData(page, page->tp_HookData);
    page->tp_HookData = nullptr;
}

void setUp(PositionData *d, struct CTAppData *ad, WORD kind, const LONG rect[4]) {
    d->line = kind == OBK_LINE;
    d->pageHeight = obdlg::PageHeight(ad);
    obprf_ShowPosition(d->line, rect, d->pageHeight, &d->shown);
}

// The requester's end check: the fields into the record's rectangle, or the requester stays.
UWORD endCheck(struct EndCheckMsg *msg) {
    PositionData *d = msg ? dataOf(msg->ecm_Requester) : nullptr;
    if (!d || !d->rect) return 0;
    LONG rect[4];
    std::memcpy(rect, d->rect, sizeof rect);
    if (!readFields(d, static_cast<struct ObjectGroup *>(msg->ecm_Requester->wc_GUI.gui_Group), rect)) return 1;
    std::memcpy(d->rect, rect, sizeof rect);
    return 0;
}

} // namespace

BOOL obprf_PagePosition(struct TabPage *page) {
    auto *dlg = page ? static_cast<struct ObprfDialog *>(page->tp_UserData) : nullptr;
    if (!dlg || !dlg->od_Data) return FALSE;
    auto *d = static_cast<PositionData *>(obdlg::AllocPageData(page, sizeof(PositionData)));
    if (!d) return FALSE;
    d->exchange = &dlg->od_Exchange;
    struct ObjectSettings before;
    std::memcpy(&before, dlg->od_Exchange.ex_Before, sizeof before);
    setUp(d, dlg->od_Data, before.os_Kind, &before.os_Left);
    InstallItemHook(page, items, d);
    page->tp_Leave = leave;
    page->tp_End = endPage;
    page->tp_Template = positionTemplate();
    page->tp_Count = S_COUNT;
    page->tp_First = 1;
    page->tp_Main = S_MAIN;
    page->tp_Labels = ObjectPositionStrings;
    return TRUE;
}

LONG obprf_PositionRequester(struct WinContext *window, struct ObjectSettings *os) {
    struct CTAppData *ad = com_DocData(window);
    if (!window || !os || !ad) return -1;
    PositionData d;
    std::memset(&d, 0, sizeof d);
    d.rect = &os->os_Left;
    setUp(&d, ad, os->os_Kind, &os->os_Left);
    struct Hook hook;
    tpg_InitHook(&hook, items, &d);
    // the title is the dialog's, the labels the position texts
    struct TemplateEntry e[S_COUNT - 1];
    std::memcpy(e, positionTemplate() + 1, sizeof e);   // the shell adds the button row in slot 0
    for (struct TemplateEntry &t : e) {
        t.te_StringTable = ObjectPositionStrings;
        t.te_Section = reinterpret_cast<CONST_STRPTR>("T");
    }
    struct RequesterDesc desc;
    std::memset(&desc, 0, sizeof desc);
    desc.rd_StringTable = ObjectSettingsStrings;
    desc.rd_Section = reinterpret_cast<CONST_STRPTR>("R");
    desc.rd_TitleIndex = kPositionTitle;
    desc.rd_ButtonStyle = ROWSTYLE_OK_CANCEL;
    desc.rd_Template = e;
    desc.rd_TemplateCount = S_COUNT - 1;
    desc.rd_ItemHook = &hook;
    desc.rd_EndHook = reinterpret_cast<APTR>(endCheck);
    desc.rd_DataSize = sizeof(PositionData *);
    const UWORD r = com_DoModal(window, &desc);
    return r == REQ_CANCEL ? -1 : 0;
}
