// The Arrange Sections requester: the main sections in a list the user reorders by dragging, with the place
// of the chosen one beside it. OK gives the record of the new order; Cancel or no memory gives none.
#include "sections/sord.h"

#include "app/loctables.h"
#include "app/window.h"
#include "gui/modal.h"
#include "sections/section.h"

#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>

namespace {

enum : WORD { S_LIST = 1, S_PLACE, S_COUNT };
enum : WORD { T_TITLE = 0, T_SECTIONS = 1, T_ORDER = 2 };
const LONG kNameChars = 23;
const WORD kRows = 9;
const LONG kListChars = 18;

struct OrderState {
    struct SectionOrder *order;
    struct Node *selected;   // the chosen entry
    WORD place;              // and its place
    WORD refreshing;         // the list is being shown again: its selection is not the user's
    struct ObjectGroup *group;
    struct Hook render;
    struct LayoutSpec listSpec;
    char placeText[12];
};

OrderState *stateOf(struct WinContext *req) {
    return req && req->wc_Data ? *static_cast<OrderState **>(req->wc_Data) : nullptr;
}

struct RequesterObject *object(OrderState *st, WORD slot) {
    if (!st->group || slot < 0 || slot >= st->group->og_Count) return nullptr;
    return st->group->og_Objects[slot];
}

struct SectionOrderEntry *entryOf(struct Node *n) { return reinterpret_cast<struct SectionOrderEntry *>(n->ln_Name); }

struct Node *entryAt(struct SectionOrder *order, LONG place) {
    LONG i = 0;
    for (struct Node *n = order->so_Entries.lh_Head; n && n->ln_Succ; n = n->ln_Succ, ++i)
        if (i == place) return n;
    return nullptr;
}

void showPlace(OrderState *st, LONG place) {
    std::snprintf(st->placeText, sizeof st->placeText, "%ld", long(place + 1));
    if (struct RequesterObject *o = object(st, S_PLACE)) SetDisplayText(o, reinterpret_cast<CONST_STRPTR>(st->placeText), -1);
}

// The list shown again after a move, the chosen place selected and in view.
void refreshList(OrderState *st) {
    struct RequesterObject *list = object(st, S_LIST);
    if (!list) return;
    st->refreshing = 1;
    IPTR top = 0;
    GetGuiAttr(list, GUIA_ListTop, &top);
    LONG first = LONG(top);
    if (st->place < first) first = st->place;
    if (st->place >= first + kRows) first = st->place - kRows + 1;
    const struct TagItem off[] = {{GUIA_ListItems, IPTR(-1)}, {TAG_DONE, 0}};
    SetGuiAttrsA(list, off);
    const struct TagItem on[] = {{GUIA_ListItems, IPTR(&st->order->so_Entries)},
                                 {GUIA_ListSelected, IPTR(LONG(st->place))},
                                 {GUIA_ListTop, IPTR(first)},
                                 {TAG_DONE, 0}};
    SetGuiAttrsA(list, on);
    RefreshObject(list, REFRESH_REDRAW);
    st->refreshing = 0;
}

// A drop of the pressed entry on a place of the list: the entry goes in front of the entry at that place
// once it is out of the list, or to the end past the last row. A drop outside the list changes nothing.
void drop(OrderState *st, struct RequesterObject *list, const struct PanelListMsg *m) {
    const LONG from = m->plm_Row;
    const WORD count = st->order->so_Count;
    if (from < 0 || from >= count) return;
    const IPTR at[3] = {PNLM_ROWAT, IPTR(LONG(m->plm_MouseX)), IPTR(LONG(m->plm_MouseY))};
    LONG target = LONG(DoShellMethodA(list, const_cast<IPTR *>(at)));
    if (target == -1) return;
    if (target < 0 || target >= count) target = count - 1;   // the free place past the last row: the end
    showPlace(st, target);
    struct Node *moved = entryAt(st->order, from);
    if (!moved) return;
    st->selected = moved;
    if (target == from) {
        st->place = WORD(from);
        return;
    }
    Remove(moved);
    struct Node *before = entryAt(st->order, target);
    if (before) Insert(&st->order->so_Entries, moved, before->ln_Pred);
    else AddTail(&st->order->so_Entries, moved);
    st->place = WORD(target);
    refreshList(st);
}

// The release that ends a drag came from the mouse (not the window going, nor the requester ending).
bool released(const struct PanelListMsg *m) {
    const struct IntuiMessage *im = m->plm_Message;
    return im && ((im->Class == IDCMP_MOUSEBUTTONS && im->Code == SELECTUP) || im->Class == IDCMP_GADGETUP);
}

void drawRow(const struct PanelListMsg *m) {
    struct RastPort *rp = m->plm_RastPort;
    if (!rp || !m->plm_Pens || !m->plm_Node) return;
    const WORD *box = m->plm_Box;
    const bool sel = m->plm_Selected != 0;
    SetDrMd(rp, JAM1);
    SetAPen(rp, ULONG(m->plm_Pens[sel ? STDPEN_FILL : STDPEN_BACKGROUND]));
    RectFill(rp, box[0], box[1], box[2], box[3]);
    if (!rp->Font) return;
    const char *name = entryOf(m->plm_Node)->soe_Section->sec_Name;
    ULONG n = ULONG(strnlen(name, size_t(kNameChars)));
    const LONG room = box[2] - box[0] - 3;
    while (n > 0 && TextLength(rp, reinterpret_cast<CONST_STRPTR>(name), n) > room) n--;
    if (!n) return;
    SetAPen(rp, ULONG(m->plm_Pens[sel ? STDPEN_FILLTEXT : STDPEN_TEXT]));
    Move(rp, box[0] + 2, box[1] + (box[3] - box[1] + 1 - LONG(rp->Font->tf_YSize)) / 2 + rp->Font->tf_Baseline);
    Text(rp, reinterpret_cast<CONST_STRPTR>(name), n);
}

IPTR sord_RenderHook(struct Hook *hook, APTR panel, APTR message) {
    auto *st = static_cast<OrderState *>(hook->h_Data);
    auto *m = static_cast<struct PanelListMsg *>(message);
    if (!st || !m) return 1;
    switch (m->plm_Type) {
    case PLMSG_DRAWROW: drawRow(m); break;
    case PLMSG_RELEASE:
        if (released(m)) drop(st, static_cast<struct RequesterObject *>(panel), m);
        break;
    default: break;   // rows of the font's height; the press selects through the list's hook
    }
    return 1;
}

IPTR sord_SelectRow(struct RequesterObject *list, IPTR now, IPTR, IPTR) {
    OrderState *st = stateOf(OBJECT_REQUESTER(list));
    if (!st || st->refreshing) return 0;
    const LONG row = LONG(now);
    struct Node *n = row >= 0 ? entryAt(st->order, row) : nullptr;
    if (!n) return 0;
    st->selected = n;
    st->place = WORD(row);
    showPlace(st, row);
    return 0;
}

UWORD sord_Init(struct WinContext *req, struct RequesterLayout *layout, APTR hookData) {
    auto *st = static_cast<OrderState *>(layout->rl_UserData);
    if (!st || !req->wc_Data) return 0;
    *static_cast<OrderState **>(req->wc_Data) = st;
    struct TemplateEntry buffer;
    st->group = InitRequesterGroup(req, &buffer, 2, 0, -1, ROWSTYLE_OK_CANCEL);
    if (!st->group) return 0;

    struct TemplateEntry e;
    std::memset(&e, 0, sizeof e);
    e.te_Kind = OBJK_PANELLIST;
    e.te_W2 = 1;
    e.te_W3 = T_SECTIONS;
    e.te_W4 = -1;
    e.te_W5 = TEF_LABELABOVE;
    e.te_W6 = -1;
    e.te_Value = 0;
    e.te_Aux1 = kRows;
    e.te_Aux2 = 0;
    e.te_Hook = sord_SelectRow;
    std::memset(&st->listSpec, 0, sizeof st->listSpec);
    st->listSpec.ls_Flags = LSF_PIXELS;
    st->listSpec.ls_Width = WORD(kListChars * GetRequesterCharWidth(req) + 27);
    st->listSpec.ls_Items = &st->order->so_Entries;
    st->listSpec.ls_Hook = &st->render;
    e.te_Spec = &st->listSpec;
    if (!AddGroupObject(st->group, &e)) return 0;

    std::memset(&e, 0, sizeof e);
    e.te_Kind = OBJK_DISPLAY;
    e.te_W1 = 1;
    e.te_W2 = 1;
    e.te_W3 = T_ORDER;
    e.te_W4 = 4;
    e.te_W6 = -1;
    e.te_Value = -1;
    e.te_Aux1 = e.te_Aux2 = -1;
    if (!AddGroupObject(st->group, &e)) return 0;

    req->wc_GUI.gui_ObjectsReady = 1;
    if (!FinishRequesterLayout(req, layout, hookData)) return 0;
    showPlace(st, 0);
    return 1;
}

} // namespace

extern "C" struct SectionOrder *sord_Build(struct WinContext *window) {
    struct SectionOrder *order = sord_Collect(com_DocData(window));
    if (!order) return nullptr;
    OrderState st;
    std::memset(&st, 0, sizeof st);
    st.order = order;
    st.selected = order->so_Entries.lh_Head && order->so_Entries.lh_Head->ln_Succ ? order->so_Entries.lh_Head : nullptr;
    st.render.h_Entry = reinterpret_cast<HOOKFUNC>(rt_HookEntry);
    st.render.h_SubEntry = reinterpret_cast<HOOKFUNC>(sord_RenderHook);
    st.render.h_Data = &st;

    struct RequesterDesc d;
    InitRequesterDesc(&d, RDK_MODAL);
    d.rd_StringTable = SectionOrderStrings;
    d.rd_Section = reinterpret_cast<CONST_STRPTR>("T");
    d.rd_TitleIndex = T_TITLE;
    d.rd_InitHook = reinterpret_cast<APTR>(sord_Init);
    d.rd_DataSize = sizeof(OrderState *);
    d.rd_UserData = &st;
    if (com_DoModal(window, &d) == REQ_CANCEL) {
        sord_Free(order);
        return nullptr;
    }
    return order;
}
