// The macro table's object entries that choose, walk, name and query objects and drive the active table and
// text frame. Arguments come from scripts: a NULL pointer, an unknown id or a cell outside the table answers 0
// and changes nothing.
#include "objects/objmacros.h"
#include "app/macrotable.h"
#include "app/window.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/holder.h"
#include "objects/rcontext.h"
#include "objects/objdoc.h"
#include "pending/objects.h"
#include "objects/select.h"
#include "objects/settings.h"
#include "plat/stubs/qvshell.h"

namespace {

struct ObjectHolder *holderOf(struct CTAppData *ad) {
    return ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
}

struct DocObject *active(struct CTAppData *ad) {
    struct ObjectHolder *h = holderOf(ad);
    return h ? h->doh_ActiveObject : nullptr;
}

// The last real node's successor is the list's tail marker, whose own mln_Succ is null. Testing
// that keeps the marker from being taken for an object.
struct DocObject *next(struct DocObject *o) {
    auto *n = reinterpret_cast<struct DocObject *>(o->do_Link.mln_Succ);
    return n && n->do_Link.mln_Succ ? n : nullptr;
}

bool selected(const struct DocObject *o) { return (o->do_Flags & DOBF_SELECTED) != 0; }

LONG get(APTR object, ULONG attr) { return LONG(dob_Get(object, attr)); }

// The active object only if it is a table; the entries that change a column width or the active
// cell go through this.
struct DocObject *table(struct CTAppData *ad) {
    struct DocObject *o = active(ad);
    return o && get(o, DOBA_Type) == OT_TABLE ? o : nullptr;
}

// The attribute's value is the address of a local pair, which is valid only until this call
// returns.
BOOL setPair(APTR object, ULONG attr, LONG a, LONG b) {
    LONG pair[2] = {a, b};
    const struct TagItem tags[] = {{attr, IPTR(pair)}, {TAG_DONE, 0}};
    return SetShellAttrsA(object, const_cast<struct TagItem *>(tags)) != 0;
}

// The pair goes both ways: a caller may put an index in it before the call and find the answer
// beside it afterwards, as mft_GetColumnWidth does.
BOOL getPair(APTR object, ULONG attr, LONG pair[2]) {
    const struct TagItem tags[] = {{attr, IPTR(pair)}, {TAG_DONE, 0}};
    struct ShellOpGet og = {OM_GET, const_cast<struct TagItem *>(tags)};
    return DoShellMethodA(object, &og) != 0;
}

} // namespace

// Both the list and the page must match, so an object in the current list but on another page does
// not count.
extern "C" BOOL mft_InCurrentList(struct CTAppData *ad, struct DocObject *object) {
    struct ObjectHolder *h = holderOf(ad);
    if (!h || !object || !h->doh_currentlist || !ad->ad_Render) return FALSE;
    // every list edit keeps the object's list, so this is one comparison, never a walk
    return object->do_List == h->doh_currentlist && object->do_Page == rc_CurrentPage(ad->ad_Render);
}

extern "C" struct DocObject *mft_FindObject(struct CTAppData *ad, ULONG id) {
    struct ObjectHolder *h = holderOf(ad);
    // Id 0 is refused before the look-up because the entries here use 0 for "no object".
    if (!h || !ad->ad_Render || !id) return nullptr;
    struct IdNode *n = idh_Lookup(h->doh_ID_ht, id);
    // The hash node is embedded in its object and the macro steps back from one to the other, so
    // the null test has to come first.
    struct DocObject *o = n ? DOCOBJECT_OF_IDNODE(n) : nullptr;
    return o && mft_InCurrentList(ad, o) ? o : nullptr;
}

extern "C" BOOL mft_SelectObject(struct CTAppData *ad, ULONG id, WORD add) {
    // Tested ahead of the id, so a document without a holder answers FALSE even for id 0, which
    // otherwise clears the selection and succeeds.
    if (!holderOf(ad)) return FALSE;
    if (id == 0) {
        gob_app_DeselectAll(ad);
        return TRUE;
    }
    struct DocObject *o = mft_FindObject(ad, id);
    if (!o) return FALSE;
    // In mode 0 the old selection is dropped and tool 1 chosen before the object is selected, so
    // "add" has nothing earlier to add to in that case.
    if (ad->ad_ObjectMode == 0) {
        gob_app_DeselectAll(ad);
        gob_app_SetTool(ad->ad_Render, 1);
    }
    // "multiple" adds the object to the selected ones, as the pointer tool's shift press does
    gob_app_SelectObject(ad, o, add ? ULONG(SEL_HANDLES | SEL_KEEP) : ULONG(MFT_SELECT_HANDLES));
    return TRUE;
}

// Answers the active object's id and puts its kind in *kind. A type the switch does not list still
// gives its id, with kind 0; with no active object *kind is left alone.
extern "C" ULONG mft_GetCurrentObject(struct CTAppData *ad, WORD *kind) {
    struct DocObject *o = active(ad);
    if (!o || !kind) return 0;
    WORD k = 0;
    switch (get(o, DOBA_Type)) {
    case OT_IMAGE: k = 1; break;
    // One type can give two kinds, told apart by a second attribute: a line is 2 without an arrow
    // and 3 with one. Boxes and ellipses are split the same way by their shape variant.
    case OT_LINE: k = get(o, LINEA_Arrow) ? 3 : 2; break;
    case OT_BOX: k = get(o, DOBA_ShapeVariant) ? 5 : 4; break;
    case OT_ELLIPSE:
    case OT_ELLIPSE6: k = get(o, DOBA_ShapeVariant) ? 9 : 6; break;
    case OT_TEXTBLOCK: k = 7; break;
    case OT_GROUP: k = 8; break;
    case OT_DRAW: k = 10; break;
    case OT_TABLE: k = 11; break;
    case OT_STORY: k = 12; break;
    default: break;
    }
    *kind = k;
    return o->do_ID;
}

extern "C" ULONG mft_FirstObject(struct CTAppData *ad, WORD onlySelected) {
    struct ObjectHolder *h = holderOf(ad);
    if (!h || !h->doh_currentlist) return 0;
    // In an empty list the head is already the tail marker, whose successor is null, so the loop
    // ends at once and the answer is 0.
    for (auto *o = reinterpret_cast<struct DocObject *>(h->doh_currentlist->mlh_Head); o && o->do_Link.mln_Succ;
         o = reinterpret_cast<struct DocObject *>(o->do_Link.mln_Succ))
        if (!onlySelected || selected(o)) return o->do_ID;
    return 0;
}

// Id 0 means "start from the active object". The starting object is never the answer, so a script
// can pass each result back in until it gets 0.
extern "C" ULONG mft_NextObject(struct CTAppData *ad, ULONG id, WORD onlySelected) {
    struct DocObject *o = id ? mft_FindObject(ad, id) : active(ad);
    // mft_FindObject has already checked the list and page for a given id; only the active object
    // still needs that check.
    if (!o || (!id && !mft_InCurrentList(ad, o))) return 0;
    for (o = next(o); o; o = next(o))
        if (!onlySelected || selected(o)) return o->do_ID;
    return 0;
}

extern "C" BOOL mft_SetObjectTitle(struct CTAppData *ad, CONST_STRPTR title) {
    struct DocObject *o = active(ad);
    if (!o || !title) return FALSE;
    const struct TagItem tags[] = {{DOBA_Name, IPTR(title)}, {TAG_DONE, 0}};
    SetShellAttrsA(o, const_cast<struct TagItem *>(tags));
    // TRUE says that there was an active object and a title to give it; the result of setting the
    // attribute is not looked at.
    return TRUE;
}

extern "C" LONG mft_GetTableSize(struct CTAppData *ad, WORD rows) {
    struct DocObject *o = active(ad);
    if (!o) return 0;
    LONG columns = get(o, THGA_Columns), count = get(o, THGA_Rows);
    return rows ? count : columns;
}

extern "C" LONG mft_TableInsert(struct CTAppData *ad, WORD rows, LONG before, LONG count, LONG width) {
    struct DocObject *o = active(ad);
    // Both counts must be above 0, so an object that reports no columns or no rows is never sent
    // the insert message.
    if (!o || get(o, THGA_Columns) <= 0 || get(o, THGA_Rows) <= 0) return 0;
    // the position is the table's own reading of the macro's "before"
    struct thingInsert msg = {ULONG(rows ? THINGM_INSERTROWS : THINGM_INSERTCOLUMNS), SIPTR(before) - 2, count,
                              width};
    return LONG(DoShellMethodA(o, &msg));
}

extern "C" LONG mft_GetColumnWidth(struct CTAppData *ad, LONG column) {
    struct DocObject *o = active(ad);
    // Macro columns count from 1 and the range test must come before the index is made: column 3
    // becomes index 2 below, and the width comes back in pair[1].
    if (!o || column < 1 || column > get(o, THGA_Columns)) return 0;
    LONG pair[2] = {column - 1, 0};
    return getPair(o, THGA_ColumnWidth, pair) ? pair[1] : 0;
}

extern "C" LONG mft_SetColumnWidth(struct CTAppData *ad, LONG column, WORD width) {
    struct DocObject *o = table(ad);
    if (!o || column < 1 || column > get(o, THGA_Columns)) return 0;
    // Answers 1 when the attribute call reports success and 0 otherwise, not the width that was
    // set.
    return setPair(o, THGA_ColumnWidth, column - 1, width);
}

extern "C" BOOL mft_GetActiveCell(struct CTAppData *ad, LONG *row, LONG *column) {
    struct DocObject *o = active(ad);
    if (!o || !row || !column || !gob_app_TableAttr10(ad)) return FALSE;
    // Read into a local pair first, so the caller's row and column stay untouched when the query
    // fails.
    LONG pair[2] = {0, 0};
    if (!getPair(o, THGA_ActiveCell, pair)) return FALSE;
    *row = pair[0];
    *column = pair[1];
    return TRUE;
}

extern "C" LONG mft_SetActiveCell(struct CTAppData *ad, LONG row, LONG column) {
    struct DocObject *o = table(ad);
    if (!o || row < 1 || row > get(o, THGA_Rows) || column < 1 || column > get(o, THGA_Columns)) return 0;
    // Rows and columns count from 1 for the script and from 0 for the table, so cell 1,1 is sent
    // as 0,0.
    return setPair(o, THGA_ActiveCell, row - 1, column - 1);
}

extern "C" LONG mft_MakeFrameActive(struct CTAppData *ad) {
    struct DocObject *o = active(ad);
    if (!o || get(o, DOBA_Type) != OT_STORY) return 0;
    // o was fetched before this call, so the activation below still reaches the same frame even if
    // deselecting changes which object is active.
    gob_app_DeselectAll(ad);
    gob_app_SetTool(ad->ad_Render, 0);
    struct dobActivate act = {DOBM_ACTIVATE, nullptr, nullptr};
    DoShellMethodA(o, &act);
    return 1;
}
