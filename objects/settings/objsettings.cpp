// The settings record between the objects and the Object Settings dialog, the macros and the document defaults:
// read from the active object, applied to the selection, and given to every new object.
#include "objects/settings.h"

#include "objects/docobject.h"
#include "objects/drag.h"
#include "objects/pointer.h"
#include "objects/select.h"

#include "app/window.h"
#include "graphics/render.h"

#include "plat/stubs/qvshell.h"

#include <cstdint>
#include <cstring>

namespace {

struct ObjectHolder *holderOf(struct CTAppData *ad) {
    return ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
}

// text flow code <-> wrap mode bits (1 left, 2 right, 4 contour)
constexpr LONG kWrapOfFlow[5] = {1, 5, 2, 6, 0};

WORD flowOfWrap(LONG wrap) {
    if ((wrap & DOBWRAP_CONTOUR) && (wrap & DOBWRAP_RIGHT)) return 3;
    if (wrap & DOBWRAP_CONTOUR) return 1;
    if (wrap & DOBWRAP_RIGHT) return 2;
    if (wrap & DOBWRAP_LEFT) return 0;
    return 4;
}

// a NUL-terminated copy of at most size - 1 characters of a string that may lack its NUL within max bytes
void copyBounded(char *to, size_t size, const char *from, size_t max) {
    size_t n = 0;
    if (from)
        while (n < max && n + 1 < size && from[n]) ++n;
    std::memcpy(to, from ? from : "", n);
    to[n] = 0;
}

// the document's default record of a settings kind, NULL for kinds without one
const void *defaultsOf(struct CTAppData *ad, LONG kind) {
    struct DocPrefsArea &p = ad->ad_Prefs;
    switch (kind) {
    case SK_GRAPHICS: return &p.dp_PicPrefs;
    case SK_LINE: return &p.dp_LinePrefs;
    case SK_RECTANGLE: return &p.dp_BoxPrefs;
    case SK_OVAL: return &p.dp_OvalPrefs;
    case SK_SHAPE: return &p.dp_ShapePrefs;
    case SK_TEXTBLOCK: return &p.dp_TBlkPrefs;
    default: return nullptr;
    }
}

constexpr int64_t kPlaceLimit = 0x3FFFFFFF;

// One step of a drag on the active object (and the others selected with it) as the pointer's release runs it:
// the move step works the outline out in document units and the end step applies it. Nothing draws the
// feedback in between, so the points stay in document units (the drawing of it leaves them in pixels).
void dragStep(struct RenderContext *rc, struct MinList *list, struct DragState *drag, UBYTE mode,
              struct GeoPoint from, struct GeoPoint to) {
    struct GeoTransform &t = drag->ds_Transform;
    t.mode = mode;
    t.constraint = DTC_NONE;
    t.oldX = from.x;
    t.oldY = from.y;
    t.newX = to.x;
    t.newY = to.y;
    ptr_DragMove(list, drag);
    ptr_EndDrag(rc, drag, 0, drag->ds_Handle);
}

// A turned object's angle set: it turns about its corner at (left, top), which stays. The damage holds its
// place on either side.
void turnTo(struct DragState *drag, struct DocObject *o, LONG angle) {
    ptr_AddDamage(drag, &o->do_Rect);
    const struct TagItem tags[] = {{DOBA_Rotation, IPTR(angle)}, {TAG_DONE, 0}};
    SetShellAttrsA(o, tags);
    ptr_AddDamage(drag, &o->do_Rect);
}

// A drawing's size is the extent of its points grown by the line weight and the run-around distance, and a
// resize scales the points: the step runs from the extent to the size asked less that growth, so the size
// read back is the one asked. Asked no larger than the growth, the points are left one unit across; a size
// below 1 (a macro's) scales the whole size as before, and a drawing without extent on an axis keeps it.
void pointExtent(struct DocObject *drawing, LONG width, LONG height, const struct ObjectSettings *os,
                 struct GeoPoint *from, struct GeoPoint *to) {
    auto *pa = reinterpret_cast<struct PointArray *>(dob_Get(drawing, DOBA_Outline));
    if (!pa || pa->pa_Count < 2) return;
    struct Rect32 extent;
    geo_BoundPoints(pa->pa_Doc + 1, pa->pa_Count - 1, &extent);   // element 0 is the origin, not a vertex
    auto axis = [](LONG span, LONG size, LONG asked, LONG *f, LONG *t) {
        if (asked < 1) return;
        const int64_t less = int64_t(asked) - (int64_t(size) - span);
        *f = span;
        *t = less > 1 ? LONG(less) : 1;
    };
    axis(extent.w, width, os->os_Width, &from->x, &to->x);
    axis(extent.h, height, os->os_Height, &from->y, &to->y);
}

// The record's place and size for the active object, through the pointer tool's drag so that it is undone,
// drawn (the drag's damage) and applied like a drag of the mouse: first the resize about the top left corner
// (a line by its end point, a story by its bottom-right corner), then the move. The drag state is left as it
// was but for its damage.
void placeActive(struct CTAppData *ad, struct ObjectHolder *h, struct DocObject *active, const struct ObjectSettings *os) {
    struct RenderContext *rc = ad->ad_Render;
    auto *drag = rc ? static_cast<struct DragState *>(rc->rc_DragState) : nullptr;
    if (!drag) return;
    const LONG left = LONG(dob_Get(active, DOBA_Left)), top = LONG(dob_Get(active, DOBA_Top));
    const LONG width = LONG(dob_Get(active, DOBA_Width)), height = LONG(dob_Get(active, DOBA_Height));
    const bool resize = os->os_Width != width || os->os_Height != height;
    const bool move = os->os_Left != left || os->os_Top != top;
    if (!resize && !move) return;
    // a macro's record may hold anything: a place whose corners or steps pass the outline's 32 bits is refused
    const int64_t values[] = {os->os_Left, os->os_Top, int64_t(os->os_Left) + os->os_Width,
                              int64_t(os->os_Top) + os->os_Height, int64_t(left) + width, int64_t(top) + height,
                              int64_t(os->os_Left) - left, int64_t(os->os_Top) - top,
                              int64_t(os->os_Width) - width, int64_t(os->os_Height) - height};
    for (int64_t v : values)
        if (v < -kPlaceLimit || v > kPlaceLimit) return;
    struct DocObject *const object = drag->ds_Object;
    const LONG handle = drag->ds_Handle;
    const struct GeoTransform transform = drag->ds_Transform;
    drag->ds_Object = active;
    drag->ds_Transform = {};
    drag->ds_Transform.anchorX = left;
    drag->ds_Transform.anchorY = top;
    struct MinList *list = h->doh_currentlist;
    if (resize) {
        const LONG kind = LONG(dob_Get(active, DOBA_SettingsKind));
        if (kind == SK_LINE) drag->ds_Handle = HDL_LINEEND;
        else if (kind == SK_STORY) drag->ds_Handle = HDL_BOTRIGHT;
        struct GeoPoint from = {width, height}, to = {os->os_Width, os->os_Height};
        if (dob_Get(active, DOBA_Type) == OT_DRAW) pointExtent(active, width, height, os, &from, &to);
        // A turned object takes the size along its own sides: it is turned straight about its corner for the
        // resize and back after it. The others selected go along as before, along the page.
        const LONG angle = (active->do_Flags & DOBF_LOCKED) ? 0 : LONG(dob_Get(active, DOBA_Rotation));
        if (angle) turnTo(drag, active, 0);
        dragStep(rc, list, drag, DTM_RESIZE, {left + from.x, top + from.y}, {left + to.x, top + to.y});
        if (angle && drag->ds_Object) turnTo(drag, drag->ds_Object, angle);
    }
    if (move) dragStep(rc, list, drag, DTM_MOVE, {left, top}, {os->os_Left, os->os_Top});
    ptr_DrawOutline(rc, drag, nullptr, nullptr);
    rc->rc_WrapCache.wsc_Valid = 0;   // the objects' shapes changed under the run-around's last answer
    drag->ds_Object = object;
    drag->ds_Handle = handle;
    drag->ds_Transform = transform;
}

size_t defaultsSize(LONG kind) {
    switch (kind) {
    case SK_LINE: return sizeof(struct LinePrefs);
    case SK_TEXTBLOCK: return sizeof(struct TBlkPrefs);
    default: return sizeof(struct GarPrefs);
    }
}

} // namespace

BOOL mft_GetObjectParams(struct CTAppData *ad, struct ObjectSettings *os) {
    if (!os) return FALSE;
    os->os_Title[0] = 0;
    struct ObjectHolder *h = holderOf(ad);
    struct DocObject *o = h ? h->doh_ActiveObject : nullptr;
    if (!o) return FALSE;
    if (gob_app_CountSelected(ad) == 1) os->os_Flags |= OSF_ONE;
    if (os->os_Flags & OSF_ONE) {
        os->os_Left = LONG(dob_Get(o, DOBA_Left));
        os->os_Top = LONG(dob_Get(o, DOBA_Top));
        os->os_Width = LONG(dob_Get(o, DOBA_Width));
        os->os_Height = LONG(dob_Get(o, DOBA_Height));
    }
    os->os_Kind = WORD(LONG(dob_Get(o, DOBA_SettingsKind)));
    // names and texts read from documents run to 255 characters: each copy keeps to its field
    if (auto *text = reinterpret_cast<const char *>(dob_Get(o, TXBA_Text)))
        copyBounded(os->os_Text, sizeof os->os_Text, text, 256);
    if (auto *name = reinterpret_cast<const char *>(dob_Get(o, DOBA_Name)))
        copyBounded(os->os_Title, sizeof os->os_Title, name, 256);
    // the type spec is copied into the store, whole: the record's own field is the store
    const struct TagItem type[] = {{TXBA_TypeSpec, IPTR(&os->os_Type)}, {TAG_DONE, 0}};
    struct ShellOpGet getType = {OM_GET, const_cast<struct TagItem *>(type)};
    if (os->os_Kind == SK_TEXTBLOCK) DoShellMethodA(o, &getType);
    if (dob_Get(o, IMGA_IsEPS)) os->os_Flags |= OSF_EPS;
    os->os_TextFlow = flowOfWrap(LONG(dob_Get(o, DOBA_WrapMode)));
    os->os_FlowDistance = WORD(LONG(dob_Get(o, DOBA_WrapDistance)));
    os->os_LineWeight = WORD(LONG(dob_Get(o, DOBA_LineWeight)));
    os->os_LineColour = LONG(dob_Get(o, DOBA_LineColour));
    os->os_FillColour = LONG(dob_Get(o, DOBA_FillColour));
    const bool filled = dob_Get(o, DOBA_Filled) != 0;
    if (os->os_Kind == SK_GRAPHICS) {
        os->os_Fill = filled ? 0 : 1;
        os->os_Link = dob_Get(o, IMGA_Linked) ? 1 : 0;
        static const UBYTE kDisplay[3] = {2, 1, 3};   // IMGA_Display 0, 1, 2
        const IPTR d = dob_Get(o, IMGA_Display);
        os->os_Display = d < 3 ? kDisplay[d] : 2;
    } else {
        os->os_Fill = filled ? 100 : 0;
    }
    return TRUE;
}

void gob_app_ApplyObjectSettings(APTR object, const struct ObjectSettings *os) {
    if (!object || !os) return;
    const LONG flow = os->os_TextFlow >= 0 && os->os_TextFlow < 5 ? kWrapOfFlow[os->os_TextFlow] : 0;
    const bool filled = os->os_Kind == SK_GRAPHICS ? os->os_Fill == 0 : os->os_Fill != 0;
    IPTR display = 0;   // 2 and the 0 read as 2: the preview
    if (os->os_Display == 3) display = 2;
    else if (os->os_Display == 1) display = 1;
    char text[OS_TEXT_TAKEN + 1];
    copyBounded(text, sizeof text, os->os_Text, sizeof os->os_Text);
    struct TagItem tags[] = {{DOBA_WrapMode, IPTR(flow)},
                             {DOBA_WrapDistance, IPTR(LONG(os->os_FlowDistance))},
                             {DOBA_LineColour, IPTR(os->os_LineColour)},
                             {DOBA_FillColour, IPTR(os->os_FillColour)},
                             {DOBA_Filled, filled ? 1u : 0u},
                             {DOBA_LineWeight, IPTR(LONG(os->os_LineWeight))},
                             {IMGA_Linked, os->os_Link},
                             {IMGA_Display, display},
                             {TAG_DONE, 0},
                             {TAG_DONE, 0},
                             {TAG_DONE, 0}};
    if (os->os_Kind == SK_TEXTBLOCK) {
        tags[8] = {TXBA_TypeSpec, IPTR(&os->os_Type)};
        tags[9] = {TXBA_Text, IPTR(text)};
    }
    SetShellAttrsA(object, tags);
    if (struct RenderContext *rc = dob_Render(static_cast<struct DocObject *>(object))) rc->rc_PenTablePicture = nullptr;
}

BOOL mft_SetObjectParams(struct CTAppData *ad, struct ObjectSettings *os) {
    struct ObjectHolder *h = holderOf(ad);
    struct DocObject *active = h ? h->doh_ActiveObject : nullptr;
    if (!active || !os) return FALSE;
    if (os->os_Flags & OSF_ONE) {
        placeActive(ad, h, active, os);
        active = h->doh_ActiveObject;   // the end step may have put another object in its place
        if (!active) return TRUE;
    }
    if (os->os_Flags & OSF_POSITION) return TRUE;
    gob_app_ApplyObjectSettings(active, os);
    if (os->os_Title[0]) {
        char title[OS_TITLE_MAX];
        copyBounded(title, sizeof title, os->os_Title, sizeof os->os_Title);
        const struct TagItem name[] = {{DOBA_Name, IPTR(title)}, {TAG_DONE, 0}};
        SetShellAttrsA(active, name);
    }
    for (struct MinNode *n = h->doh_currentlist->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *o = reinterpret_cast<struct DocObject *>(n);
        if (o != active && (o->do_Flags & DOBF_SELECTED)) gob_app_ApplyObjectSettings(o, os);
    }
    return TRUE;
}

void rc_ApplyDefaults(struct RenderContext *rc, APTR object, LONG) {
    struct CTAppData *ad = rc ? rc->rc_Document : nullptr;
    struct ObjectHolder *h = holderOf(ad);
    auto *o = static_cast<struct DocObject *>(object);
    if (!h || !o) return;
    const struct TagItem id[] = {{DOBA_ID, ++h->doh_LastID}, {TAG_DONE, 0}};
    SetShellAttrsA(o, id);
    const LONG kind = LONG(dob_Get(o, DOBA_SettingsKind));
    if (const void *defaults = defaultsOf(ad, kind)) {
        struct ObjectSettings os;
        std::memset(&os, 0, sizeof os);
        os.os_Kind = WORD(kind);
        std::memcpy(&os.os_LineColour, defaults, defaultsSize(kind));
        gob_app_ApplyObjectSettings(o, &os);
    }
    struct dobList add = {DOBM_ADDTAIL, h->doh_currentlist};
    DoShellMethodA(o, &add);
}
