// Object groups, objects and the building calls (InitRequesterGroup, AddGroupObject, CreateGroupObjects,
// SetupPopupObject, the item-hook protocol).
#include "toolkit/internal.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace qvs::gui {

namespace {

// The size of Obj rounded up to a multiple of 16, so 200 bytes would become 208. NewObject puts
// the public object this far behind its Obj in the same block, and ObjOf steps back by the same
// distance, so both must use this constant.
constexpr size_t kObjRoom = (sizeof(Obj) + 15) & ~size_t(15);

// Indexed by row style. Each row lists label numbers for ShellLabel and must end in -1, because
// the columns after it are filled with zeros and 0 is a label number too. Six columns leave room
// for five labels.
const LONG kStyleLabels[][6] = {
    {-1}, {0, 1, -1}, {2, 3, 1, -1}, {-1}, {-1}, {-1}, {0, -1}, {0, 7, 1, -1}, {7, 0, 1, -1}, {8, -1}, {-1},
    {2, 19, 20, 3, 1, -1}, {3, 1, -1},
};

// Gives the number of gadget slots NewObject allocates behind the public object. Kinds with a
// single gadget ignore te_W2; the default takes te_W2 but at least 1.
LONG elementCount(const struct TemplateEntry &e) {
    switch (e.te_Kind) {
    case OBJK_LIST: case OBJK_PANELLIST: case OBJK_GAUGE: case OBJK_SLIDER: case OBJK_CYCLE: case OBJK_POPUP:
    case OBJK_FRAME: case OBJK_GRID: case OBJK_DISPLAY:
        return 1;
    case OBJK_FIELDS: return e.te_W1 == FIELDF_CHOICE ? 1 : std::max<LONG>(1, e.te_W2);
    case OBJK_TABS: {   // one gadget slot per page, at least one per entry of its page list
        LONG pages = 0;
        if (e.te_Spec && e.te_Spec->ls_Members) {
            // A member count of 0 means the list is ended by LS_END alone; the scan then gives up
            // after 128 members.
            const LONG n = e.te_Spec->ls_MemberCount ? e.te_Spec->ls_MemberCount : 128;
            while (pages < n && e.te_Spec->ls_Members[pages] != LS_END) pages++;
        }
        // With te_W2 at 2 and five listed pages this gives 5; with neither it gives 1.
        return std::max<LONG>({1, e.te_W2, pages});
    }
    default: return std::max<LONG>(1, e.te_W2);
    }
}

} // namespace

// Finds the Obj by stepping back kObjRoom bytes and then checks its back pointer. It reads memory
// in front of the pointer, so only objects laid out by NewObject may be passed. Null gives null,
// which lets callers pass empty slots.
Obj *ObjOf(struct RequesterObject *pub) {
    if (!pub) return nullptr;
    auto *o = reinterpret_cast<Obj *>(reinterpret_cast<UBYTE *>(pub) - kObjRoom);
    return o->pub == pub ? o : nullptr;
}

const Obj *ObjOf(const struct RequesterObject *pub) { return ObjOf(const_cast<struct RequesterObject *>(pub)); }

// Allocates the group head and its slot array as one cleared block, so unused slots are null. The
// capacity is held between 1 and 1024. The group is entered in r.groups, and FreeGroup is its
// counterpart.
struct ObjectGroup *NewGroup(Req &r, LONG capacity) {
    capacity = std::clamp<LONG>(capacity, 1, 1024);
    auto *g = static_cast<struct ObjectGroup *>(
        AllocVec(offsetof(struct ObjectGroup, og_Objects) + sizeof(APTR) * size_t(capacity), MEMF_ANY | MEMF_CLEAR));
    if (!g) return nullptr;
    g->og_Requester = r.wc;
    g->og_Capacity = UWORD(capacity);
    try {
        // The vector may throw when it grows; the block is in no list yet and has to be freed
        // here.
        r.groups.push_back(g);
    } catch (...) {
        FreeVec(g);
        return nullptr;
    }
    return g;
}

// The kind's dispose runs first, while the elements and registrations still exist. Afterwards the
// targets and the requester's focus, click and held pointers are dropped, so none refers to the
// freed block. The group slot is left to the caller: FreeGroup clears it, NewObject overwrites it.
void FreeObject(Req &r, Obj *o) {
    if (!o) return;
    if (o->ops && o->ops->dispose) o->ops->dispose(*o);
    UnregisterTarget(r.base, o->pub);
    for (Element &e : o->elems) UnregisterTarget(r.base, &e);
    if (r.focus == o) r.focus = nullptr;
    if (r.lastClickObj == o) r.lastClickObj = nullptr;
    if (r.held == o) r.held = nullptr;
    void *block = o;
    // The Obj was constructed in place inside a larger raw block, so destructor and release are
    // separate steps.
    o->~Obj();
    ::operator delete(block);
}

void FreeGroup(Req &r, struct ObjectGroup *g) {
    if (!g) return;
    // Goes over the whole capacity rather than og_Count; empty slots are null and FreeObject
    // ignores them.
    for (int i = 0; i < g->og_Capacity; i++) {
        FreeObject(r, ObjOf(g->og_Objects[i]));
        g->og_Objects[i] = nullptr;
    }
    r.groups.erase(std::remove(r.groups.begin(), r.groups.end(), g), r.groups.end());
    // The window context and the layout may both name this group as the current one, and each link
    // is cleared only if it does.
    if (r.wc->wc_GUI.gui_Group == g) r.wc->wc_GUI.gui_Group = nullptr;
    if (r.layout && r.layout->rl_Group == g) r.layout->rl_Group = nullptr;
    FreeVec(g);
}

// Makes the object of an entry in slot `slot` (replacing what was there).
Obj *NewObject(Req &r, struct ObjectGroup *g, int slot, const struct TemplateEntry &entry, CONST_STRPTR const *labels,
               CONST_STRPTR section) {
    const KindOps *ops = KindFor(entry.te_Kind);
    if (!g || !ops || slot < 0 || slot >= g->og_Capacity) return nullptr;
    LONG n = elementCount(entry);
    // AddStandardRow writes six gadget slots into a row made this way, while elementCount would
    // allow for just one.
    if (entry.te_Kind == OBJK_ROW && entry.te_Spec == nullptr && entry.te_W2 == 0) n = 6;
    // One block holds the Obj, the public head up to ro_Gadgets, and n gadget slots.
    const size_t size = kObjRoom + offsetof(struct RequesterObject, ro_Gadgets) + sizeof(struct GadgetSlot) * size_t(n);
    void *block = ::operator new(size, std::nothrow);
    if (!block) return nullptr;
    std::memset(block, 0, size);
    Obj *o = new (block) Obj;
    o->pub = reinterpret_cast<struct RequesterObject *>(static_cast<UBYTE *>(block) + kObjRoom);
    o->ops = ops;
    o->req = &r;
    o->group = g;
    o->slot = slot;
    o->entry = entry;
    // The group's label table and section only fill gaps; an entry that names its own keeps them.
    if (labels && !entry.te_StringTable) o->entry.te_StringTable = labels;   // the table is for entries without one
    if (section && !entry.te_Section) o->entry.te_Section = section;
    o->pub->ro_Group = g;
    o->pub->ro_Id = OBJECT_ID(slot);
    o->pub->ro_Value = entry.te_Value;
    try {
        // Rows, and fields other than choice fields, have one spec per element, so a row with
        // te_W2 at 3 takes three from te_Spec, which must hold that many. Other kinds take one,
        // and without te_Spec there are none.
        const LONG specs = entry.te_Spec ? (entry.te_Kind == OBJK_ROW || (entry.te_Kind == OBJK_FIELDS &&
                                                                          entry.te_W1 != FIELDF_CHOICE)
                                                ? std::max<LONG>(1, entry.te_W2) : 1)
                                         : 0;
        for (LONG i = 0; i < specs; i++) o->specs.push_back(entry.te_Spec[i]);
        // Reserved up front because element addresses are handed out below; the vector must not
        // move its contents after that.
        o->elems.reserve(size_t(n));
        o->hidden = (entry.te_W5 & TEF_HIDDEN) != 0;
        o->disabled = (entry.te_W5 & TEF_DISABLED) != 0;
        // A refusal by the kind takes the same way out as a failed allocation. The slot is still
        // untouched then, so an object already in it survives.
        if (!ops->create || !ops->create(*o)) throw 0;
        // Elements beyond n would have no gadget slot to point at them.
        if (LONG(o->elems.size()) > n) o->elems.resize(size_t(n));
    } catch (...) {
        o->~Obj();
        ::operator delete(block);
        return nullptr;
    }
    // Runs only after the element list has its final length, since the slots and the target
    // registry keep plain pointers into it.
    for (size_t i = 0; i < o->elems.size(); i++) {
        Element &e = o->elems[i];
        e.owner = o;
        e.index = int(i);
        o->pub->ro_Gadgets[i].gs_Element = &e;
        o->pub->ro_Gadgets[i].gs_Kind = entry.te_Kind;
        RegisterTarget(r.base, &e, TGT_ELEMENT, o);
    }
    if (o->hidden)
        for (size_t i = 0; i < o->elems.size(); i++) o->pub->ro_Gadgets[i].gs_Flags |= GSF_HIDDEN;
    if (ops->measure) {   // made and sized: the layout places it later
        LONG w = 0, h = 0;
        ops->measure(*o, w, h);
        o->pub->ro_Width = w;
        o->pub->ro_Height = h;
    }
    RegisterTarget(r.base, o->pub, TGT_OBJECT, o);
    // The previous object goes only now that its replacement is complete.
    if (Obj *old = ObjOf(g->og_Objects[slot])) FreeObject(r, old);
    g->og_Objects[slot] = o->pub;
    // og_Count is the highest used slot plus one, not a number of objects: replacing slot 0 in a
    // group with count 5 leaves it at 5.
    g->og_Count = WORD(std::max<int>(g->og_Count, slot + 1));
    return o;
}

// Creates a main row without specs in slot 0 and then fills in its elements from kStyleLabels,
// instead of keeping those the kind made. A style outside the table gets no buttons, like style 0.
Obj *AddStandardRow(Req &r, struct ObjectGroup *g, LONG style) {
    struct TemplateEntry e;
    std::memset(&e, 0, sizeof e);
    e.te_Kind = OBJK_ROW;
    e.te_W1 = 2;
    e.te_W3 = TEL_NONE;
    e.te_W5 = TEF_MAINROW;
    e.te_Value = -1;
    Obj *o = NewObject(r, g, 0, e);
    if (!o) return nullptr;
    o->elems.clear();
    const LONG *labels = style >= 0 && size_t(style) < sizeof kStyleLabels / sizeof kStyleLabels[0]
                             ? kStyleLabels[style] : kStyleLabels[0];
    // Style 0 is stored as 1 to keep kindData non-null for it as well.
    o->kindData = reinterpret_cast<APTR>(IPTR(style ? style : 1));   // a standard row
    for (int i = 0; labels[i] >= 0; i++) {
        Element el;
        el.owner = o;
        el.index = i;
        el.label = ShellLabel(r.wc, int(labels[i]));
        o->elems.push_back(el);
    }
    // All six slots are rewritten, because NewObject may have filled some from the elements just
    // cleared. Style 7 has three labels, so slots 0 to 2 get elements and 3 to 5 become empty.
    for (size_t i = 0; i < 6; i++) {
        o->pub->ro_Gadgets[i].gs_Element = i < o->elems.size() ? &o->elems[i] : nullptr;
        o->pub->ro_Gadgets[i].gs_Kind = i < o->elems.size() ? OBJK_ROW : 0;
        if (i < o->elems.size()) RegisterTarget(r.base, &o->elems[i], TGT_ELEMENT, o);
    }
    r.wc->wc_GUI.gui_RowId = WORD(OBJECT_ID(0));
    return o;
}

// Slots first … from table[first …], with the item-hook events 1 and 4 per entry, then (when asked) the
// layout, 7 per entry and 0 once.
bool BuildObjects(Req &r, struct ObjectGroup *g, LONG first, const struct TemplateEntry *table, LONG count,
                  CONST_STRPTR const *labels, CONST_STRPTR section, struct Hook *itemHook, bool layoutAfter) {
    std::vector<std::pair<int, Obj *>> made;
    // The index serves both table and group: with first at 1 and count at 4, entries 1 to 3 go to
    // slots 1 to 3 and entry 0 is skipped.
    for (LONG i = first; i < count && i < g->og_Capacity; i++) {
        // A copy, so that the hook's answers do not change the caller's table.
        struct TemplateEntry e = table[i];
        if (e.te_Kind == OBJK_PLACEHOLDER || e.te_Kind == 0) {
            // The slot stays empty but is counted, so a later qvs_AddGroupObject goes behind it. A
            // zero kind does not end the table.
            g->og_Count = WORD(std::max<LONG>(g->og_Count, i + 1));
            continue;
        }
        struct ItemHookMsg m;
        std::memset(&m, 0, sizeof m);
        m.ihm_Slot = WORD(i);
        // Starts at 1 or more, so an entry is hidden through this field only if the hook sets it
        // to 0.
        m.ihm_Visible = WORD(std::max<int>(1, e.te_W2));
        m.ihm_Label = -1;
        m.ihm_Value = e.te_Value;
        m.ihm_Entry = &e;
        m.ihm_Requester = r.wc;
        if (itemHook) {
            m.ihm_Event = ITEMEV_BEFORE;
            // An answer of -1 stops the build; objects made so far stay in the group.
            if (LONG(CallHookPkt(itemHook, r.wc, &m)) == -1) return false;
        }
        if (m.ihm_Visible == 0) e.te_W5 |= TEF_HIDDEN;
        if (m.ihm_Label >= 0) e.te_W3 = m.ihm_Label;
        // Always taken from the message, so a value the hook writes into the entry itself is lost.
        e.te_Value = m.ihm_Value;
        Obj *o = NewObject(r, g, int(i), e, labels, section);
        if (!o) return false;
        if (m.ihm_Labels && o->ops->set) o->ops->set(*o, GUIA_PopupLabels, IPTR(m.ihm_Labels));
        if (m.ihm_Notify) o->changeHook = m.ihm_Notify;
        made.push_back({int(i), o});
        if (itemHook) {
            // The same message is sent again, but nothing is read back from it after this call.
            m.ihm_Event = ITEMEV_MADE;
            m.ihm_Object = o->pub;
            CallHookPkt(itemHook, r.wc, &m);
        }
    }
    if (!layoutAfter) return true;
    // Placement needs the whole group, so the placed events wait for a second pass over the
    // objects made above.
    LayoutGroup(r, g, r.layout);
    if (itemHook) {
        for (auto &p : made) {
            struct ItemHookMsg m;
            std::memset(&m, 0, sizeof m);
            m.ihm_Event = ITEMEV_PLACED;
            m.ihm_Slot = WORD(p.first);
            m.ihm_Visible = WORD(p.second->hidden ? 0 : 1);
            m.ihm_Label = -1;
            m.ihm_Value = p.second->pub->ro_Value;
            m.ihm_Entry = &p.second->entry;
            m.ihm_Object = p.second->pub;
            m.ihm_Requester = r.wc;
            CallHookPkt(itemHook, r.wc, &m);
        }
        struct ItemHookMsg m;
        std::memset(&m, 0, sizeof m);
        m.ihm_Event = ITEMEV_ALLMADE;
        m.ihm_Slot = -1;
        m.ihm_Label = -1;
        m.ihm_Requester = r.wc;
        CallHookPkt(itemHook, r.wc, &m);
    }
    return true;
}

bool BuildPlain(Req &r, const struct TemplateEntry *table, LONG count, struct Hook *itemHook, ReqEndHook endHook,
                ReqValueHook valueHook, const WORD layout[5], bool countsRow) {
    // A count of 0 is accepted and yields just the standard row.
    if (!table || count < 0) return false;
    struct ObjectGroup *g = NewGroup(r, GROUP_CAPACITY);
    if (!g) return false;
    // Set before anything is built; if a later step fails, the group remains current and listed in
    // r.groups.
    r.wc->wc_GUI.gui_Group = g;
    r.layout->rl_Group = g;
    const bool ownRow = count > 0 && table[0].te_Kind == OBJK_ROW && (table[0].te_W5 & TEF_MAINROW);
    if (layout) {
        // Zero or negative gaps keep the requester's present value.
        if (layout[0] > 0) r.hGap = layout[0];
        if (layout[1] > 0) r.vGap = layout[1];
    }
    if (endHook) r.wc->wc_GUI.gui_EndHook = reinterpret_cast<APTR>(endHook);
    // Assigned even when null, unlike the end hook, which keeps its earlier value.
    r.valueHook = valueHook;
    // table[0] is slot 0 when it is a main row; otherwise the row of the style is added and the table's
    // entries take slots 1 …
    std::vector<struct TemplateEntry> shifted;
    if (!ownRow) {
        if (!AddStandardRow(r, g, layout ? layout[3] : ROWSTYLE_OK_CANCEL)) return false;
        // With countsRow the count includes the row added here: a count of 4 then means three
        // table entries for slots 1 to 3, otherwise four for slots 1 to 4.
        const LONG n = std::max<LONG>(countsRow ? count - 1 : count, 0);
        shifted.resize(size_t(n + 1));   // value-initialised: slot 0 starts zeroed
        // BuildObjects uses one index for table and slot, hence the shifted copy; it starts at 1,
        // so this entry is only padding.
        shifted[0].te_Kind = OBJK_PLACEHOLDER;
        for (LONG i = 0; i < n; i++) shifted[size_t(i + 1)] = table[i];
        if (!BuildObjects(r, g, 1, shifted.data(), n + 1, nullptr, nullptr, itemHook, true)) return false;
    } else {
        if (!BuildObjects(r, g, 0, table, count, nullptr, nullptr, itemHook, true)) return false;
    }
    r.laidOut = true;
    r.wc->wc_GUI.gui_ObjectsReady = 1;
    return true;
}

} // namespace qvs::gui

using namespace qvs::gui;

// Starts a group to be filled by qvs_AddGroupObject. The three unnamed numbers are ignored, and
// only the first entry of the buffer is cleared. The group becomes current only once its row
// exists.
extern "C" struct ObjectGroup *qvs_InitRequesterGroup(struct WinContext *wc, struct TemplateEntry *buffer, LONG, LONG,
                                                      LONG, LONG style, struct QvShellBase *) {
    Req *r = ReqOf(wc);
    if (!r) return nullptr;
    struct ObjectGroup *g = NewGroup(*r, GROUP_CAPACITY);
    if (!g) return nullptr;
    if (buffer) std::memset(buffer, 0, sizeof *buffer);
    if (!AddStandardRow(*r, g, style)) {
        FreeGroup(*r, g);
        return nullptr;
    }
    wc->wc_GUI.gui_Group = g;
    r->layout->rl_Group = g;
    return g;
}

extern "C" struct ObjectGroup *qvs_CreateObjectGroup(struct WinContext *wc, IPTR, LONG count, struct QvShellBase *) {
    Req *r = ReqOf(wc);
    if (!r || count <= 0) return nullptr;
    struct ObjectGroup *g = NewGroup(*r, count);
    if (!g) return nullptr;
    // Only the first group becomes the current one; further groups exist beside it.
    if (!wc->wc_GUI.gui_Group) {
        wc->wc_GUI.gui_Group = g;
        r->layout->rl_Group = g;
    }
    return g;
}

extern "C" BOOL qvs_CreateGroupObjects(struct ObjectGroup *g, LONG first, const struct TemplateEntry *table,
                                       CONST_STRPTR const *labels, CONST_STRPTR section, struct Hook *itemHook,
                                       struct QvShellBase *) {
    Req *r = g ? ReqOf(g->og_Requester) : nullptr;
    if (!r || !table) return FALSE;
    // The capacity stands in for the table's length, so the table must be readable up to index
    // og_Capacity - 1, with placeholder or zero kinds for slots to leave empty.
    return BuildObjects(*r, g, first, table, g->og_Capacity, labels, section, itemHook, false) ? TRUE : FALSE;
}

extern "C" void qvs_DisposeObjectGroup(struct ObjectGroup *g, struct QvShellBase *) {
    Req *r = g ? ReqOf(g->og_Requester) : nullptr;
    // Only a group the requester still lists is freed.
    if (r && std::find(r->groups.begin(), r->groups.end(), g) != r->groups.end()) FreeGroup(*r, g);
}

// Appends at og_Count. After qvs_InitRequesterGroup that is 1, so two display entries take slots 1
// and 2; a main row added next goes to slot 0 and the count stays 3.
extern "C" struct RequesterObject *qvs_AddGroupObject(struct ObjectGroup *g, const struct TemplateEntry *entry,
                                                      struct QvShellBase *) {
    Req *r = g ? ReqOf(g->og_Requester) : nullptr;
    if (!r || !entry) return nullptr;
    int slot = g->og_Count;
    if (entry->te_Kind == OBJK_ROW && (entry->te_W5 & TEF_MAINROW)) slot = 0;   // replaces the automatic row
    if (slot >= g->og_Capacity) return nullptr;
    Obj *o = NewObject(*r, g, slot, *entry);
    if (!o) return nullptr;
    // Also covers an ordinary row that happens to be the first object of an empty group.
    if (slot == 0 && o->entry.te_Kind == OBJK_ROW) r->wc->wc_GUI.gui_RowId = WORD(OBJECT_ID(0));
    return o->pub;
}

extern "C" void qvs_SetLayoutSpec(struct LayoutSpec *spec, LONG a, LONG b, LONG c, struct QvShellBase *) {
    if (!spec) return;
    std::memset(spec, 0, sizeof *spec);
    spec->ls_A = WORD(a);
    spec->ls_B = WORD(b);
    spec->ls_C = WORD(c);
}

extern "C" void qvs_SetLayoutSpecSized(struct LayoutSpec *spec, LONG a, LONG b, LONG c, LONG width, LONG maxLen,
                                       struct QvShellBase *base) {
    // Must come first, as it clears the whole spec, including the fields set below.
    qvs_SetLayoutSpec(spec, a, b, c, base);
    if (!spec) return;
    spec->ls_Width = WORD(width);
    spec->ls_MaxLen = WORD(maxLen);
    spec->ls_Flags = LSF_SIZED;
}

extern "C" BOOL qvs_SetupPopupObject(struct WinContext *wc, const struct TemplateEntry *table, LONG count,
                                     struct Hook *itemHook, ReqEndHook endHook, ReqValueHook valueHook,
                                     const WORD *layout, struct QvShellBase *) {
    Req *r = ReqOf(wc);
    if (!r) return FALSE;
    WORD lay[5] = {4, 0, 1, ROWSTYLE_OK_CANCEL, 0};
    // Copies all five words, so a caller's layout must be that long; the defaults are replaced
    // together, not one by one.
    if (layout) std::memcpy(lay, layout, sizeof lay);
    const bool ownRow = count > 0 && table && table[0].te_Kind == OBJK_ROW && (table[0].te_W5 & TEF_MAINROW);
    // Without a main row of its own, the table is one entry shorter than count says: a count of 3
    // reads two entries.
    return BuildPlain(*r, table, count, itemHook, endHook, valueHook, lay, !ownRow) ? TRUE : FALSE;
}

extern "C" struct RequesterObject *qvs_SetupListObject(struct WinContext *wc, const struct TemplateEntry *entry,
                                                       struct List *list, LONG rows, LONG selected,
                                                       struct QvShellBase *base) {
    Req *r = ReqOf(wc);
    if (!r || !entry) return nullptr;
    struct ObjectGroup *g = CurrentGroup(*r);
    if (!g) return nullptr;
    struct TemplateEntry e = *entry;
    // The kind is forced, so the entry's own te_Kind does not matter; rows of 0 or less keep its
    // te_Aux1.
    e.te_Kind = OBJK_LIST;
    if (rows > 0) e.te_Aux1 = WORD(rows);
    e.te_Value = selected;
    struct RequesterObject *o = qvs_AddGroupObject(g, &e, base);
    if (o && list) {
        Obj *ob = ObjOf(o);
        ob->ops->set(*ob, GUIA_ListItems, IPTR(list));
        // Written again after the list is attached, so the caller's selection holds whatever the
        // set call left there.
        ob->pub->ro_Value = selected;
        ShowListRow(*ob, selected);   // a preselected row opens in sight
    }
    return o;
}
