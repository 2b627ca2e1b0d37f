// The selection of the current list: selecting and deselecting (handles drawn and erased in complement mode),
// the counts the menus ask, the pending object of the current tool.
#include "objects/select.h"

#include "../docroot.h"

#include "app/window.h"
#include "graphics/render.h"
#include "objects/line.h"

#include "plat/calllog.h"
#include "plat/stubs/qvshell.h"

namespace {

struct ObjectHolder *holderOf(struct CTAppData *ad) {
    return ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
}

struct DocObject *objectOf(struct MinNode *n) { return reinterpret_cast<struct DocObject *>(n); }

// DOBM_DRAWHANDLES over the visible area into the complement RastPort: a second call erases.
void drawHandles(struct RenderContext *rc, APTR object) {
    // Without a complement RastPort there is nothing to draw into, and the selection works without
    // visible handles.
    if (!rc || !rc->rc_XorRP) return;
    struct dobDrawHandles m = {DOBM_DRAWHANDLES, static_cast<struct DragState *>(rc->rc_DragState), rc->rc_XorRP,
                               {}, {}};
    rc_VisibleRect(rc, &m.dh_Visible);
    rc_ViewOrigin(rc, &m.dh_Origin);
    DoShellMethodA(object, &m);
}

} // namespace

// Makes the object selected and active. Flags 0 does only that; any other value first deselects
// everything unless SEL_KEEP is set, and SEL_HANDLES also draws the handles.
void gob_app_SelectObject(struct CTAppData *ad, APTR object, ULONG flags) {
    auto *o = static_cast<struct DocObject *>(object);
    struct ObjectHolder *h = holderOf(ad);
    if (!o || !h) return;
    if (flags) {
        // deselecting everything erases this object's handles too, so they are drawn again below
        if (!(flags & SEL_KEEP)) gob_app_DeselectAll(ad);
        // The handles of an object that is still selected are taken to be on the screen already,
        // and drawing them again in complement mode would erase them. The test therefore has to
        // come before the bit is set below.
        if ((flags & SEL_HANDLES) && !(o->do_Flags & DOBF_SELECTED)) drawHandles(ad->ad_Render, o);
    }
    o->do_Flags |= DOBF_SELECTED;
    // With several objects selected, the one selected last is the active one.
    h->doh_ActiveObject = o;
}

void gob_app_DeselectAll(struct CTAppData *ad) {
    rt_ReportCall("gob_app_DeselectAll", 0, IPTR(ad), 0, 0);
    struct ObjectHolder *h = holderOf(ad);
    if (!h) return;
    // Cleared even when there is no current list to walk.
    h->doh_ActiveObject = nullptr;
    if (!h->doh_currentlist) return;
    for (struct MinNode *n = h->doh_currentlist->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        struct DocObject *o = objectOf(n);
        if (!(o->do_Flags & DOBF_SELECTED)) continue;
        // Editing ends while the object is still marked selected and before its handles are
        // erased.
        if (o->do_Flags & DOBF_EDITING) {
            struct ShellMsg end = {DOBM_ENDEDIT};
            DoShellMethodA(o, &end);
        }
        // Erases by drawing a second time, which is right only while the selected bit still stands
        // for handles on the screen; the bit is cleared directly after.
        drawHandles(ad->ad_Render, o);
        o->do_Flags &= UWORD(~DOBF_SELECTED);
    }
}

namespace {

// pred is asked about selected objects only. Without a holder or a current list the count is 0.
template <typename F> LONG countSelected(struct CTAppData *ad, F &&pred) {
    struct ObjectHolder *h = holderOf(ad);
    if (!h || !h->doh_currentlist) return 0;
    LONG n = 0;
    for (struct MinNode *node = h->doh_currentlist->mlh_Head; node->mln_Succ; node = node->mln_Succ)
        if ((objectOf(node)->do_Flags & DOBF_SELECTED) && pred(objectOf(node))) ++n;
    return n;
}

} // namespace

LONG gob_app_CountSelected(struct CTAppData *ad) {
    return countSelected(ad, [](struct DocObject *) { return true; });
}

// 0 means no active object. Kinds are moved up by one to keep that value free, so kind 0 is
// returned as 1.
LONG gob_app_ActiveSettingsKind(struct CTAppData *ad) {
    rt_ReportCall("gob_app_ActiveSettingsKind", 0, IPTR(ad), 0, 0);
    struct ObjectHolder *h = holderOf(ad);
    if (!h || !h->doh_ActiveObject) return 0;
    return 1 + LONG(dob_Get(h->doh_ActiveObject, DOBA_SettingsKind));
}

// A yes or no answer: one selected object with DOBF_NOGROUP is enough for 1.
LONG gob_app_SelectionHasFlag8000(struct CTAppData *ad) {
    return countSelected(ad, [](struct DocObject *o) { return (o->do_Flags & DOBF_NOGROUP) != 0; }) ? 1 : 0;
}

LONG gob_app_CountSelectedTables(struct CTAppData *ad) {
    return countSelected(ad, [](struct DocObject *o) { return dob_Get(o, DOBA_Type) == OT_TABLE; });
}

// Creates the object for the current tool and keeps it as the holder's single pending object,
// disposing the one before. The new object is known to the holder only and is not put into the
// current list here. Null means no holder, no such tool or a failed creation.
APTR gob_app_NewToolObject(struct CTAppData *ad) {
    struct ObjectHolder *h = holderOf(ad);
    if (!h) return nullptr;
    if (h->doh_PendingObject) {
        APTR old = h->doh_PendingObject;
        // Taken out of the holder before the disposal, so nothing called meanwhile can reach the
        // dying object through it.
        h->doh_PendingObject = nullptr;
        struct ShellMsg dispose = {OM_DISPOSE};
        DoShellMethodA(old, &dispose);
        h->doh_PendingObject = nullptr;   // disposing clears what names it; kept clear either way
    }
    struct Tool {
        CONST_STRPTR cls;
        UWORD flags;
    };
    // Indexed by ad_ObjectMode, so the order of the rows matters: mode 2 makes a LINE_CLASS object
    // with DOBF_CONSTRAINED, mode 3 the same without it.
    static const struct Tool kTools[] = {
        {DOCOBJECT_CLASS, DOBF_RUBBERBAND | DOBF_FRAMEBAND},
        {DOCOBJECT_CLASS, DOBF_RUBBERBAND},
        {LINE_CLASS, DOBF_CONSTRAINED},
        {LINE_CLASS, 0},
        {"box.dob", 0},
        {"ellipse.dob", 0},
        {"box.dob", 0},
        {"ellipse.dob", 0},
        {"draw.dob", 0},
    };
    const WORD tool = ad->ad_ObjectMode;
    // Modes outside 0 to 8 have no object. The earlier pending object is gone by now, so such a
    // mode leaves the holder without one.
    if (tool < 0 || tool >= WORD(sizeof kTools / sizeof kTools[0])) return nullptr;
    const struct TagItem tags[] = {{DOBA_Document, IPTR(ad)},
                                   {DOBA_Page, ad->ad_Render ? rc_CurrentPage(ad->ad_Render) : 0},
                                   {TAG_DONE, 0}};
    auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, kTools[tool].cls, tags));
    if (!o) return nullptr;
    o->do_Flags |= UWORD(kTools[tool].flags | DOBF_PENDING);
    h->doh_PendingObject = o;
    return o;
}
