// The macro table's entries that make objects (lines, boxes, ovals, text blocks) and stack them; what they
// share: placing a new object and adding it to the current page as the only selected one.
#include "objects/objmacros.h"
#include "app/window.h"
#include "graphics/render.h"
#include "objects/box.h"
#include "objects/create.h"
#include "objects/docobject.h"
#include "objects/memberindex.h"
#include "objects/holder.h"
#include "objects/line.h"
#include "objects/txtbox.h"
#include "pending/objects.h"
#include "objects/select.h"
#include "objects/settings.h"
#include "plat/stubs/qvshell.h"

namespace {

// Makes and restacks page objects for macros, with results a macro can test: the makers return the
// new object's id or 0, the stacking calls TRUE or FALSE. A maker first has the place checked, so
// that a refused one creates nothing, then makes the object, gives it its rectangle and adds it to
// the page. Tables and pictures are built by the application's own routines and join that path
// part way. In the shared placing step -1 means "choose for me", so it cannot be used as a real
// coordinate there.
bool fits(LONG v) { return v >= -MFT_COORD_LIMIT && v <= MFT_COORD_LIMIT; }

IPTR send(APTR o, APTR msg) { return DoShellMethodA(o, msg); }

// the top left corner of the visible area in 1/720 inch
void visibleCorner(struct RenderContext *rc, LONG *x, LONG *y) {
    // Only the corner matters, so the rectangle has no size; the conversion from device units
    // happens in place.
    struct Rect32 r = {rc_ScrollX(rc), rc_ScrollY(rc), 0, 0};
    rc_DeviceToDoc(rc, &r);
    *x = r.x;
    *y = r.y;
}

// TAG_MORE carries on in the caller's list and does not come back, so that list needs its own
// TAG_DONE. Without one to follow, the entry itself becomes the end.
struct DocObject *make(struct CTAppData *ad, CONST_STRPTR cls, const struct TagItem *more) {
    struct TagItem tags[] = {{DOBA_Document, IPTR(ad)}, {TAG_MORE, IPTR(more)}, {TAG_DONE, 0}};
    if (!more) tags[1].ti_Tag = TAG_DONE;
    return static_cast<struct DocObject *>(NewShellObjectA(nullptr, cls, tags));
}

ULONG drawNew(struct CTAppData *ad, CONST_STRPTR cls, LONG x, LONG y, LONG w, LONG h, WORD variant) {
    if (!mft_UsablePlace(ad, x, y, w, h)) return 0;
    const struct TagItem more[] = {{DOBA_ShapeVariant, IPTR(SIPTR(variant))}, {TAG_DONE, 0}};
    struct DocObject *o = make(ad, cls, more);
    if (!o) return 0;
    mft_PlaceObject(ad, o, x, y, w, h);
    mft_AddToPage(ad, o);
    return o->do_ID;
}

// the object of the id made the only selected one, or the active object for 0; in the current list
struct DocObject *stackTarget(struct CTAppData *ad, ULONG id) {
    auto *h = ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
    if (!h) return nullptr;
    // Id 0 leaves the selection alone, and an active object outside the current list counts as
    // none.
    if (!id) return h->doh_ActiveObject && mft_InCurrentList(ad, h->doh_ActiveObject) ? h->doh_ActiveObject : nullptr;
    // The lookup comes before anything is deselected, so an unknown id leaves the selection as it
    // was.
    struct DocObject *o = mft_FindObject(ad, id);
    if (!o) return nullptr;
    gob_app_DeselectAll(ad);
    gob_app_SelectObject(ad, o, MFT_SELECT_HANDLES);
    return o;
}

// The value of where is itself the method sent, DOBM_ADDHEAD or DOBM_ADDTAIL. The object must
// leave its list before it is added again, because its node can be linked in only one place at a
// time.
BOOL restack(struct CTAppData *ad, ULONG id, ULONG where) {
    struct DocObject *o = stackTarget(ad, id);
    if (!o) return FALSE;
    struct MinList *list = static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder)->doh_currentlist;
    struct ShellMsg remove = {DOBM_REMOVE};
    send(o, &remove);
    struct dobList add = {where, list};
    send(o, &add);
    return TRUE;
}

} // namespace

// The callers rely on this for the document, render context and holder, which they then use
// unchecked. Each number is tested before the sums, and the sums catch far edges: x at
// MFT_COORD_LIMIT with w of 1 fits singly but is refused together.
extern "C" BOOL mft_UsablePlace(struct CTAppData *ad, LONG x, LONG y, LONG w, LONG h) {
    if (!ad || !ad->ad_Render || !ad->ad_ObjectHolder) return FALSE;
    if (!fits(x) || !fits(y) || !fits(w) || !fits(h)) return FALSE;
    return fits(x + w) && fits(y + h);
}

// The position is chosen per axis, so x of -1 with y of 720 takes only x from the visible corner.
// The size is chosen as a whole: -1 for either w or h drops the other value too.
extern "C" void mft_PlaceObject(struct CTAppData *ad, struct DocObject *o, LONG x, LONG y, LONG w, LONG h) {
    struct RenderContext *rc = ad->ad_Render;
    struct Rect32 r = o->do_Rect;
    LONG cornerX = 0, cornerY = 0;
    visibleCorner(rc, &cornerX, &cornerY);
    r.x = x == -1 ? cornerX + MFT_AUTO_OFFSET : x;
    r.y = y == -1 ? cornerY + MFT_AUTO_OFFSET : y;
    if (w == -1 || h == -1) {
        // the picture's own size; a zero divisor or no picture size gives the standard square
        LONG size[2] = {0, 0};
        const struct TagItem get[] = {{DOBA_Size, IPTR(size)}, {TAG_DONE, 0}};
        struct ShellOpGet og = {OM_GET, const_cast<struct TagItem *>(get)};
        send(o, &og);
        const LONG pw = LONG(dob_Get(o, IMGA_PictureWidth)), ph = LONG(dob_Get(o, IMGA_PictureHeight));
        if (pw > 0 && ph > 0 && size[0] > 0) {
            r.w = pw;
            // The height follows the proportions in DOBA_Size: a size of 300 by 200 with a picture
            // width of 1440 gives 200 * 1440 / 300 = 960. The product is taken in long long, as it
            // can outgrow a LONG.
            r.h = LONG((long long)size[1] * ph / size[0]);
        } else {
            r.w = r.h = MFT_AUTO_SIZE;
        }
    } else {
        r.w = w;
        r.h = h;
    }
    const struct TagItem set[] = {{DOBA_Left, IPTR(SIPTR(r.x))}, {DOBA_Top, IPTR(SIPTR(r.y))},
                                  {DOBA_Width, IPTR(SIPTR(r.w))}, {DOBA_Height, IPTR(SIPTR(r.h))}, {TAG_DONE, 0}};
    SetShellAttrsA(o, const_cast<struct TagItem *>(set));
}

extern "C" void mft_AddToPage(struct CTAppData *ad, struct DocObject *o) {
    dob_SetPage(o, rc_CurrentPage(ad->ad_Render));
    rc_ApplyDefaults(ad->ad_Render, o, 0);
    gob_app_SelectObject(ad, o, MFT_SELECT_HANDLES);
}

extern "C" ULONG mft_DrawLine(struct CTAppData *ad, LONG x, LONG y, LONG w, LONG h, WORD arrow) {
    return drawNew(ad, reinterpret_cast<CONST_STRPTR>(LINE_CLASS), x, y, w, h, arrow);
}

extern "C" ULONG mft_DrawBox(struct CTAppData *ad, LONG x, LONG y, LONG w, LONG h, WORD bevel) {
    return drawNew(ad, reinterpret_cast<CONST_STRPTR>(BOX_CLASS), x, y, w, h, bevel);
}

extern "C" ULONG mft_DrawOval(struct CTAppData *ad, LONG x, LONG y, LONG w, LONG h, WORD arc) {
    return drawNew(ad, reinterpret_cast<CONST_STRPTR>(ELLIPSE_CLASS), x, y, w, h, arc);
}

// The width given here only lasts until the text is set, when DOBA_Width of 0 replaces it. The
// text goes in last, after rc_ApplyDefaults has run on the block.
extern "C" ULONG mft_DrawTextBlock(struct CTAppData *ad, LONG x, LONG y, LONG w, LONG h, CONST_STRPTR text) {
    if (!text || !mft_UsablePlace(ad, x, y, w, h)) return 0;
    struct DocObject *o = make(ad, reinterpret_cast<CONST_STRPTR>(TXTBOX_CLASS), nullptr);
    if (!o) return 0;
    mft_PlaceObject(ad, o, x, y, w, h);
    mft_AddToPage(ad, o);
    // the block measures itself from its text
    const struct TagItem set[] = {{DOBA_Width, 0}, {TXBA_Text, IPTR(text)}, {TAG_DONE, 0}};
    SetShellAttrsA(o, const_cast<struct TagItem *>(set));
    return o->do_ID;
}

// The tail of the list is the front of the stack and the head is the back.
extern "C" BOOL mft_ObjectToFront(struct CTAppData *ad, ULONG id) { return restack(ad, id, DOBM_ADDTAIL); }

extern "C" BOOL mft_ObjectToBack(struct CTAppData *ad, ULONG id) { return restack(ad, id, DOBM_ADDHEAD); }

// No size is asked for, so zeros stand in for the check. The position goes to gob_app_MakeTable as
// given, without mft_PlaceObject, so a -1 is not replaced by the visible corner here.
extern "C" ULONG mft_CreateTable(struct CTAppData *ad, LONG x, LONG y) {
    if (!mft_UsablePlace(ad, x, y, 0, 0)) return 0;
    auto *t = static_cast<struct DocObject *>(gob_app_MakeTable(ad, &ad->ad_Prefs.dp_TablePrefs, x, y));
    if (!t) return 0;
    mft_AddToPage(ad, t);
    return t->do_ID;
}

extern "C" ULONG mft_InsertImage(struct CTAppData *ad, CONST_STRPTR file, LONG x, LONG y, LONG w, LONG h, WORD linked) {
    if (!file || !mft_UsablePlace(ad, x, y, w, h)) return 0;
    // the picture comes in selected alone: a file that cannot be read leaves the selection as it was
    if (gob_app_InsertPicture(ad->ad_Render->rc_Window, ad, file) != 0) return 0;
    // The insertion returns only a status, so the new picture is picked up as the active object.
    // It is placed afterwards because an automatic size needs the picture's own measurements, and
    // mft_AddToPage is not called for it.
    struct DocObject *o = static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder)->doh_ActiveObject;
    if (!o) return 0;
    mft_PlaceObject(ad, o, x, y, w, h);
    const struct TagItem set[] = {{IMGA_Linked, IPTR(SIPTR(linked))}, {TAG_DONE, 0}};
    SetShellAttrsA(o, const_cast<struct TagItem *>(set));
    return o->do_ID;
}
