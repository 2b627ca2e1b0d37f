// A new text block from a settings record (command 279's "make a text block of the selected text"): placed where
// the record says, or just inside the visible area, selected and active with the pointer tool chosen, one undo
// step, its band redrawn.
#include "objects/create.h"

#include "app/window.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/holder.h"
#include "objects/objundo.h"
#include "objects/rcontext.h"
#include "objects/select.h"
#include "objects/settings.h"
#include "objects/txtbox.h"

#include "plat/calllog.h"
#include "plat/stubs/qvshell.h"

LONG gob_app_NewTextBlock(struct CTAppData *ad, struct ObjectSettings *os) {
    rt_ReportCall("gob_app_NewTextBlock", RT_CALL_STR3, IPTR(ad), IPTR(os), os ? IPTR(os->os_Text) : 0);
    auto *h = ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    if (!h || !rc || !os || !h->doh_currentlist) return 1;
    const struct TagItem tags[] = {{DOBA_Document, IPTR(ad)},
                                   {DOBA_Page, rc_CurrentPage(rc)},
                                   {DOBA_ID, h->doh_LastID + 1},
                                   {TAG_DONE, 0}};
    auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, reinterpret_cast<CONST_STRPTR>(TXTBOX_CLASS), tags));
    if (!o) return 1;
    ++h->doh_LastID;
    gob_app_ApplyObjectSettings(o, os);
    LONG left = os->os_Left, top = os->os_Top;
    if (!(os->os_Flags & OSF_ONE)) {
        left = (rc->rc_XRes ? geo_MulDivRound(rc_ScrollX(rc), 720, rc->rc_XRes) : 0) + 72;
        top = (rc->rc_YRes ? geo_MulDivRound(rc_ScrollY(rc), 720, rc->rc_YRes) : 0) + 144;
    }
    const struct TagItem place[] = {{DOBA_Left, IPTR(left)}, {DOBA_Top, IPTR(top)}, {TAG_DONE, 0}};
    SetShellAttrsA(o, place);
    struct dobList add = {DOBM_ADDTAIL, h->doh_currentlist};
    DoShellMethodA(o, &add);
    gob_app_SelectObject(ad, o, 0);
    gundo_BeginObjectStep(ad);
    gob_app_SetTool(rc, 1);
    rc_RedrawBand(rc, o->do_Rect.y, o->do_Rect.y + o->do_Rect.h, 1, o->do_Rect.x);
    return 0;
}
