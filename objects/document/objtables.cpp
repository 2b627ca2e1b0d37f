// Tables and the table settings: made from a TablePrefs record, read back into one, changed from one.
#include "objects/create.h"
#include "objects/settings.h"

#include "objects/docobject.h"
#include "objects/drag.h"
#include "objects/objundo.h"
#include "objects/pointer.h"
#include "objects/rcontext.h"
#include "objects/select.h"

#include "app/window.h"
#include "graphics/render.h"

#include "plat/calllog.h"
#include "plat/stubs/qvshell.h"

#include <cstddef>
#include <cstring>

namespace {

// Carries table settings between a TablePrefs record and table objects. One path reads the active
// or first selected table into a record, another writes a record to every selected table of the
// current list, and a third builds a new table from a record and puts it into the document. The
// fills, lines and cells travel as one raw block of bytes, while the other settings go as single
// attributes. All of it works on the object holder and render context hung on the application
// data, and gives up early when what it needs of them is absent.
struct ObjectHolder *holderOf(struct CTAppData *ad) {
    return ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
}
bool isTable(APTR o) { return dob_Get(o, DOBA_Type) == OT_TABLE; }

// the settings block: the fills, lines and cells of the record
constexpr size_t kBlockAt = offsetof(struct TablePrefs, tp_Fills);
// The block is every byte from tp_Fills up to, but not including, tp_Flow. Its size follows the
// record's layout, so a field moved into or out of that span changes what TBLA_Settings carries.
constexpr size_t kBlockSize = offsetof(struct TablePrefs, tp_Flow) - kBlockAt;

// The active object wins if it is a table, selected or not; otherwise the first selected table in
// list order is taken. The caller must have checked h and its current list. The walk stops at the
// node without a successor, which is the list's end marker and no object.
struct DocObject *tableOf(struct ObjectHolder *h) {
    if (h->doh_ActiveObject && isTable(h->doh_ActiveObject)) return h->doh_ActiveObject;
    for (struct MinNode *n = h->doh_currentlist->mlh_Head; n->mln_Succ; n = n->mln_Succ)
        if ((reinterpret_cast<struct DocObject *>(n)->do_Flags & DOBF_SELECTED) && isTable(n))
            return reinterpret_cast<struct DocObject *>(n);
    return nullptr;
}

// The visible area's top left in 1/720 inch, 72 right and 144 down: where new objects go.
void newPlace(struct RenderContext *rc, LONG *left, LONG *top) {
    *left = (rc->rc_XRes ? geo_MulDivRound(rc_ScrollX(rc), 720, rc->rc_XRes) : 0) + 72;
    *top = (rc->rc_YRes ? geo_MulDivRound(rc_ScrollY(rc), 720, rc->rc_YRes) : 0) + 144;
}

} // namespace

// Fills the record from the table tableOf finds, and *rect with its rectangle when rect is given.
// FALSE means no table or no record.
BOOL mft_GetTablePrefs(struct CTAppData *ad, struct TablePrefs *prefs, struct Rect32 *rect) {
    struct ObjectHolder *h = holderOf(ad);
    struct DocObject *t = h && h->doh_currentlist && prefs ? tableOf(h) : nullptr;
    if (!t) return FALSE;   // no table: the record stays as it was
    if (rect) {
        const struct TagItem get[] = {{DOBA_Rect, IPTR(rect)}, {TAG_DONE, 0}};
        struct ShellOpGet msg = {OM_GET, const_cast<struct TagItem *>(get)};
        DoShellMethodA(t, &msg);
    }
    // Columns, rows and column width come from the document's preferences, not from the table: the
    // record shows the defaults for these three.
    const struct TablePrefs &defaults = ad->ad_Prefs.dp_TablePrefs;
    prefs->tp_Columns = defaults.tp_Columns;
    prefs->tp_Rows = defaults.tp_Rows;
    prefs->tp_ColumnWidth = defaults.tp_ColumnWidth;
    prefs->tp_RowHtMethod = UWORD(dob_Get(t, TBLA_RowHtMode));
    prefs->tp_RowHt = UWORD(dob_Get(t, TBLA_RowHt));
    prefs->tp_SpaceBtwn = UWORD(dob_Get(t, TBLA_Spacing));
    prefs->tp_Style = UWORD(dob_Get(t, TBLA_Style));
    prefs->tp_StyleFlags = UWORD(dob_Get(t, TBLA_StyleFlags));
    // Without a block from the table, the record keeps the fills, lines and cells it came with.
    if (const void *block = reinterpret_cast<const void *>(dob_Get(t, TBLA_Settings)))
        std::memcpy(reinterpret_cast<UBYTE *>(prefs) + kBlockAt, block, kBlockSize);
    const LONG wrap = LONG(dob_Get(t, DOBA_WrapMode));
    // The left bit is tested first and gives 1, the right bit gives 3, and neither gives 4.
    // mft_SetTablePrefs turns 1 and 3 back into wrap modes 1 and 2.
    prefs->tp_Flow = (wrap & DOBWRAP_LEFT) ? 1 : (wrap & DOBWRAP_RIGHT) ? 3 : 4;
    prefs->tp_FlowDistance = WORD(LONG(dob_Get(t, DOBA_WrapDistance)));
    // a name read from a document runs to 255 characters: the record's field takes what fits
    const auto *name = reinterpret_cast<const char *>(dob_Get(t, DOBA_Name));
    // Stops one short of the field's size to leave room for the zero: a field of 32 bytes would
    // take 31 characters. A null name leaves n at 0 and the record gets an empty name.
    size_t n = 0;
    while (name && n + 1 < sizeof prefs->tp_Name && name[n]) ++n;
    if (n) std::memcpy(prefs->tp_Name, name, n);
    prefs->tp_Name[n] = 0;
    return TRUE;
}

// Applies the record to every selected table of the current list, so one call can change several.
// TRUE says the arguments were usable, even if no table was selected.
BOOL mft_SetTablePrefs(struct CTAppData *ad, struct TablePrefs *prefs, struct Rect32 *rect) {
    rt_ReportCall("mft_SetTablePrefs", 0, IPTR(ad), IPTR(prefs), IPTR(rect));
    struct ObjectHolder *h = holderOf(ad);
    if (!h || !h->doh_currentlist || !prefs || !ad->ad_Render) return FALSE;
    auto *drag = static_cast<struct DragState *>(ad->ad_Render->rc_DragState);
    // Clears the drag state's flags before the loop, so that damage gathered earlier is not
    // counted with that of this change.
    if (drag) drag->ds_Flags = 0;
    const IPTR wrap = prefs->tp_Flow == 1 ? 1 : prefs->tp_Flow == 3 ? 2 : 0;
    char name[sizeof prefs->tp_Name];
    // A local copy with a forced zero at its end, as the record's name may fill its field without
    // one.
    std::memcpy(name, prefs->tp_Name, sizeof name);
    name[sizeof name - 1] = 0;
    for (struct MinNode *n = h->doh_currentlist->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *t = reinterpret_cast<struct DocObject *>(n);
        if (!(t->do_Flags & DOBF_SELECTED) || !isTable(t)) continue;
        // The rectangle is added before the attributes change and again after them, so the damage
        // covers both the old area and the new one.
        ptr_AddDamage(drag, &t->do_Rect);
        // Name and rectangle go together: without rect neither is touched, and with it each
        // selected table gets the same two.
        if (rect) {
            const struct TagItem place[] = {{DOBA_Rect, IPTR(rect)}, {DOBA_Name, IPTR(name)}, {TAG_DONE, 0}};
            SetShellAttrsA(t, place);
        }
        const struct TagItem tags[] = {{DOBA_WrapMode, wrap},
                                       {DOBA_WrapDistance, IPTR(LONG(prefs->tp_FlowDistance))},
                                       {TBLA_RowHtMode, prefs->tp_RowHtMethod},
                                       {TBLA_RowHt, prefs->tp_RowHt},
                                       {TBLA_Spacing, prefs->tp_SpaceBtwn},
                                       {TBLA_Style, prefs->tp_Style},
                                       {TBLA_StyleFlags, prefs->tp_StyleFlags},
                                       {TBLA_Settings, IPTR(reinterpret_cast<UBYTE *>(prefs) + kBlockAt)},
                                       {TAG_DONE, 0}};
        SetShellAttrsA(t, tags);
        ptr_AddDamage(drag, &t->do_Rect);
    }
    return TRUE;
}

// Creates the table object but puts it into no list: that, the selection and the undo step are
// left to the caller, as in gob_app_NewTable. Null comes back when an argument is unusable or the
// object cannot be made.
APTR gob_app_MakeTable(struct CTAppData *ad, const struct TablePrefs *prefs, LONG left, LONG top) {
    struct ObjectHolder *h = holderOf(ad);
    if (!h || !prefs || !ad->ad_Render) return nullptr;
    // Only method 2 takes the row height from the record; the others start at 90. Four such rows
    // give a height of 4 * 90 + 180 = 540, and three columns of 1440 a width of 4500.
    const LONG rowHt = prefs->tp_RowHtMethod == 2 ? LONG(prefs->tp_RowHt) : 90;
    const LONG columns = WORD(prefs->tp_Columns), rows = WORD(prefs->tp_Rows);
    const IPTR wrap = prefs->tp_Flow == 4 ? 0 : prefs->tp_Flow == 3 ? 2 : 1;
    const struct TagItem tags[] = {{DOBA_Document, IPTR(ad)},
                                   {DOBA_Page, rc_CurrentPage(ad->ad_Render)},
                                   {DOBA_ID, h->doh_LastID + 1},
                                   {DOBA_Left, IPTR(left)},
                                   {DOBA_Top, IPTR(top)},
                                   {DOBA_Width, IPTR(columns * prefs->tp_ColumnWidth + 180)},
                                   {DOBA_Height, IPTR(rows * rowHt + 180)},
                                   {DOBA_WrapMode, wrap},
                                   {DOBA_WrapDistance, IPTR(LONG(prefs->tp_FlowDistance))},
                                   {TBLA_Settings, IPTR(reinterpret_cast<const UBYTE *>(prefs) + kBlockAt)},
                                   {TBLA_RowHtMode, prefs->tp_RowHtMethod},
                                   {TBLA_RowHt, prefs->tp_RowHt},
                                   {TBLA_ColWidth, IPTR(prefs->tp_ColumnWidth)},
                                   {TBLA_Rows, IPTR(rows)},
                                   {TBLA_Columns, IPTR(columns)},
                                   {TAG_DONE, 0}};
    APTR t = NewShellObjectA(nullptr, TABLE_CLASS, tags);
    if (t) ++h->doh_LastID;   // the id is taken: the next object gets another
    return t;
}

// The answer is reversed from the functions above: TRUE means failure, FALSE that the table is in
// place.
BOOL gob_app_NewTable(struct CTAppData *ad, const struct TablePrefs *prefs) {
    rt_ReportCall("gob_app_NewTable", 0, IPTR(ad), IPTR(prefs), 0);
    struct ObjectHolder *h = holderOf(ad);
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    if (!h || !rc) return TRUE;
    LONG left, top;
    newPlace(rc, &left, &top);
    auto *t = static_cast<struct DocObject *>(gob_app_MakeTable(ad, prefs, left, top));
    if (!t) return TRUE;
    rc->rc_PenTablePicture = nullptr;
    // The table joins the current list before it is selected and the undo step begins, so both
    // find it already in the document.
    struct dobList add = {DOBM_ADDTAIL, h->doh_currentlist};
    DoShellMethodA(t, &add);
    gob_app_SelectObject(ad, t, 0);
    gundo_BeginObjectStep(ad);
    gob_app_SetTool(rc, 1);
    rc_RedrawBand(rc, t->do_Rect.y, t->do_Rect.y + t->do_Rect.h, 1, t->do_Rect.x);
    return FALSE;
}
