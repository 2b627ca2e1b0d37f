// Pictures from files: the picture object loaded from its file and placed inside the visible area.
#include "objects/create.h"
#include "objects/settings.h"

#include "objects/docobject.h"
#include "objects/objundo.h"
#include "objects/rcontext.h"
#include "objects/select.h"

#include "app/window.h"
#include "graphics/render.h"

#include "plat/calllog.h"
#include "plat/dos.h"
#include "plat/stubs/qvshell.h"

// Makes a picture object from a file and places it on the current page near the top left of what
// the user sees. gob_app_NewImage opens the file, creates the object and has it load itself from
// the open stream; it hands back a loaded object or null. gob_app_InsertPicture takes that object,
// fits its size to the view and sets its place, then makes it active and selected and begins an
// undo step before the redraw. It answers 0 for success and 1 when no object could be made.
APTR gob_app_NewImage(struct CTAppData *ad, CONST_STRPTR path) {
    if (!ad || !ad->ad_Render || !path) return nullptr;
    struct ShellStream *file = OpenStream(path, MODE_OLDFILE);
    if (!file) return nullptr;
    const struct TagItem tags[] = {{DOBA_Document, IPTR(ad)},
                                   {DOBA_Page, rc_CurrentPage(ad->ad_Render)},
                                   {IMGA_FileName, IPTR(path)},
                                   {TAG_DONE, 0}};
    APTR o = NewShellObjectA(nullptr, IMAGE_CLASS, tags);
    if (o) {
        struct dobLoadFile load = {DOBM_LOADFILE, file, 0};
        // A nonzero answer means the load failed: the object is disposed here, so a caller never
        // gets one without its picture.
        if (DoShellMethodA(o, &load)) {
            struct ShellMsg dispose = {OM_DISPOSE};
            DoShellMethodA(o, &dispose);
            o = nullptr;
        }
    }
    CloseStream(file);
    return o;
}

LONG gob_app_InsertPicture(struct WinContext *window, struct CTAppData *ad, CONST_STRPTR path) {
    rt_ReportCall("gob_app_InsertPicture", RT_CALL_STR3, IPTR(window), IPTR(ad), IPTR(path));
    auto *o = static_cast<struct DocObject *>(gob_app_NewImage(ad, path));
    if (!o) return 1;
    struct RenderContext *rc = ad->ad_Render;
    auto *h = static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder);
    LONG w = LONG(dob_Get(o, IMGA_PictureWidth)), ht = LONG(dob_Get(o, IMGA_PictureHeight));
    const LONG visible = rc_DisplayWidthDoc(rc);
    // a picture wider than the view is placed at the view's width, its aspect kept
    if (w > 0 && visible > 0 && visible < w) {
        // The height is scaled first, while w still holds the old width: 7200 by 3600 in a view of
        // 5400 becomes 5400 by 2700. QUAD keeps the product from overflowing.
        ht = LONG(QUAD(ht) * visible / w);
        w = visible;
    }
    o->do_Flags = UWORD((o->do_Flags | DOBF_FROMFILE) & ~DOBF_NOTLOADED);
    // Scroll position to 1/720 inch: at a resolution of 72, a scroll of 36 gives 360, and 432 with
    // the margin. A zero resolution skips the division.
    const LONG left = (rc->rc_XRes ? geo_MulDivRound(rc_ScrollX(rc), 720, rc->rc_XRes) : 0) + 72;
    const LONG top = (rc->rc_YRes ? geo_MulDivRound(rc_ScrollY(rc), 720, rc->rc_YRes) : 0) + 144;
    const struct TagItem place[] = {{DOBA_Left, IPTR(left)}, {DOBA_Top, IPTR(top)}, {DOBA_Width, IPTR(w)},
                                    {DOBA_Height, IPTR(ht)}, {TAG_DONE, 0}};
    SetShellAttrsA(o, place);
    rc_ApplyDefaults(rc, o, 0);
    if (window) rc_SetBusy(rc, TRUE);
    if (h) h->doh_ActiveObject = o;
    gob_app_SetTool(rc, 1);
    gob_app_SelectObject(ad, o, 0);
    ad->ad_Pens.pt_Flags |= 1;
    gundo_BeginObjectStep(ad);
    if (window) rc_RedrawBand(rc, o->do_Rect.y, o->do_Rect.y + o->do_Rect.h, 1, o->do_Rect.x);
    return 0;
}
