// The object clipboard: the selected objects of the current list as one FORM QVRT on clipboard unit 0, in the
// chunks a document stores them in; a paste reads whatever objects a clip holds with fresh ids on the current
// page, selected, moved where the user sees them, as one undo step.
#include "objects/objclip.h"

#include "app/window.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/drag.h"
#include "objects/holder.h"
#include "objects/objrecord.h"
#include "objects/objundo.h"
#include "objects/pointer.h"
#include "objects/select.h"

#include "plat/clipboard.h"
#include "plat/iffparse.h"
#include "plat/stubs/qvshell.h"

namespace {

constexpr LONG ID(char a, char b, char c, char d) { return MAKE_ID(a, b, c, d); }
const LONG kQVRT = ID('Q', 'V', 'R', 'T'), kILBM = ID('I', 'L', 'B', 'M');

const LONG kProps[] = {kILBM, ID('B', 'M', 'H', 'D'), kILBM, ID('C', 'M', 'A', 'P'), kILBM, ID('C', 'A', 'M', 'G')};
const LONG kCollections[] = {kQVRT, ID('T', 'B', 'F', 'I'), kQVRT, ID('T', 'B', 'F', 'D'), kQVRT, ID('S', 'T', 'F', 'I'),
                             kQVRT, ID('S', 'T', 'F', 'D'), kQVRT, ID('V', 'L', 'S', 'D'), kQVRT, ID('S', 'T', 'S', 'I')};
const LONG kStops[] = {kQVRT, ID('G', 'I', 'N', 'F'), kQVRT, ID('G', 'R', 'T', 'X'), kQVRT, ID('T', 'I', 'F', 'F'),
                       kQVRT, ID('E', 'P', 'S', 'F'), kQVRT, ID('D', 'T', 'R', 'W'),
                       kQVRT, ID('T', 'X', 'O', 'B'), kQVRT, ID('D', 'R', 'A', 'W'),
                       kQVRT, ID('T', 'A', 'B', 'L'), kQVRT, ID('T', 'C', 'L', 'S'), kQVRT, ID('S', 'T', 'R', 'Y'),
                       kQVRT, ID('S', 'C', 'L', 'S'), kQVRT, ID('C', 'E', 'L', 'L'), kQVRT, ID('C', 'L', 'L', 'E'),
                       kQVRT, ID('R', 'U', 'L', 'E'), kQVRT, ID('T', 'A', 'B', 'S'), kQVRT, ID('A', 'T', 'T', 'R'),
                       kQVRT, ID('C', 'H', 'R', 'S'), kILBM, ID('B', 'O', 'D', 'Y')};
constexpr LONG pairs(size_t bytes) { return LONG(bytes / (2 * sizeof(LONG))); }

struct ObjectHolder *holderOf(struct CTAppData *ad) {
    return ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
}

// Where the paste goes: 1/8 inch right of and below where it was copied from when any of it is in sight, else
// its top edge 1/5 inch below the top of the window, its x kept.
void place(struct CTAppData *ad, struct ObjectHolder *h, struct RenderContext *rc, struct DragState *drag) {
    struct MinList *list = h->doh_currentlist;
    struct Rect32 visible;
    rc_VisibleRect(rc, &visible);
    LONG top = 0, seen = 0;
    bool first = true;
    struct DocObject *last = nullptr, *lastSeen = nullptr;
    for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *o = reinterpret_cast<struct DocObject *>(n);
        if (!(o->do_Flags & DOBF_SELECTED)) continue;
        if (first || o->do_Rect.y < top) top = o->do_Rect.y;
        first = false;
        last = o;
        struct Rect32 meet;
        if (geo_IntersectRect(&o->do_DevRect, &visible, &meet)) {
            ++seen;
            lastSeen = o;
        }
    }
    if (!last) return;
    // with none in sight the last selected object leads the move (else nothing would move)
    drag->ds_Object = lastSeen ? lastSeen : last;
    const LONG visibleTop = geo_MulDivRound(rc_ScrollY(rc), 720, rc->rc_YRes);
    drag->ds_Transform = {};
    drag->ds_Transform.mode = DTM_MOVE;
    if (seen) {
        drag->ds_Transform.newX = 90;
        drag->ds_Transform.newY = 90;
    } else {
        drag->ds_Transform.newY = visibleTop + 144 - top;
    }
    ptr_DragMove(list, drag);
    ptr_DrawDrag(rc, drag);
    // the feedback left the moved points at the window's resolution: the end applies them in document units,
    // as the pointer tool's release does
    ptr_DragMove(list, drag);
    ptr_EndDrag(rc, drag, 0, 0);
    for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *o = reinterpret_cast<struct DocObject *>(n);
        if (o->do_Flags & DOBF_SELECTED) ptr_AddDamage(drag, &o->do_Rect);
    }
    h->doh_ActiveObject = last;
    drag->ds_Object = nullptr;
    (void)ad;
}

} // namespace

BOOL gob_app_CopySelection(struct CTAppData *ad) {
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    if (!rc) return FALSE;
    struct IFFHandle *iff = AllocIFF();
    if (!iff) return FALSE;
    bool ok = false;
    if (struct ClipboardHandle *clip = OpenClipboard(PRIMARY_CLIP)) {
        iff->iff_Stream = IPTR(clip);
        InitIFFasClip(iff);
        if (OpenIFF(iff, IFFF_WRITE) == 0) {
            if (PushChunk(iff, kQVRT, ID_FORM, IFFSIZE_UNKNOWN) == 0) {
                rc->rc_Flags |= RC_CLIPTRANSFER;
                const LONG err = gob_app_WriteAllObjects(iff, ad);
                rc->rc_Flags &= ~RC_CLIPTRANSFER;
                // an unfinished FORM is never committed: the old clip stays
                ok = err == 0 && PopChunk(iff) == 0;
            }
            CloseIFF(iff);
        }
        CloseClipboard(clip);
    }
    FreeIFF(iff);
    return ok ? TRUE : FALSE;
}

BOOL gob_app_CutSelection(struct CTAppData *ad) {
    if (!gob_app_CopySelection(ad)) return FALSE;
    gob_app_DeleteSelection(ad);
    return TRUE;
}

BOOL gob_app_PasteObjects(struct CTAppData *ad) {
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    struct ObjectHolder *h = holderOf(ad);
    auto *drag = rc ? static_cast<struct DragState *>(rc->rc_DragState) : nullptr;
    if (!rc || !h || !drag || !h->doh_currentlist) return FALSE;
    drag->ds_Flags &= UWORD(~DSF_DAMAGE);
    struct IFFHandle *iff = AllocIFF();
    if (!iff) return FALSE;
    bool read = false;
    if (struct ClipboardHandle *clip = OpenClipboard(PRIMARY_CLIP)) {
        iff->iff_Stream = IPTR(clip);
        InitIFFasClip(iff);
        if (OpenIFF(iff, IFFF_READ) == 0) {
            if (PropChunks(iff, const_cast<LONG *>(kProps), pairs(sizeof kProps)) == 0 &&
                CollectionChunks(iff, const_cast<LONG *>(kCollections), pairs(sizeof kCollections)) == 0 &&
                StopChunks(iff, const_cast<LONG *>(kStops), pairs(sizeof kStops)) == 0 &&
                ParseIFF(iff, IFFPARSE_SCAN) == 0) {
                rc->rc_Flags |= RC_CLIPTRANSFER;
                gob_app_DeselectAll(ad);
                const LONG err = gob_app_ReadDocGOBs(iff, ad, nullptr);
                read = err == 0 || err == IFFERR_EOF || err == IFFERR_EOC;
                rc->rc_Flags &= ~RC_CLIPTRANSFER;
            }
            CloseIFF(iff);
        }
        CloseClipboard(clip);
    }
    FreeIFF(iff);
    if (!read) return FALSE;
    place(ad, h, rc, drag);
    bool any = false;
    for (struct MinNode *n = h->doh_currentlist->mlh_Head; n->mln_Succ; n = n->mln_Succ)
        if (reinterpret_cast<struct DocObject *>(n)->do_Flags & DOBF_SELECTED) any = true;
    if (!any) return FALSE;
    gundo_BeginObjectStep(ad);
    if (drag->ds_Flags & DSF_DAMAGE) {
        const struct Rect32 &d = drag->ds_Damage;
        rc_RedrawBand(rc, d.y, d.y + d.h, 1, d.x);
    }
    return TRUE;
}
