/*
 * Selection and tool object calls are only reported, but rc_ApplyDefaults does real work: it
 * numbers a new object and adds it to the current list. It goes from the render context to its
 * document and on to that document's object holder, where both the id counter and the list are
 * kept.
 */
#include "pending/objlayer.h"
#include "pending/report.h"

#include "app/window.h"
#include "graphics/render.h"
#include "objects/dob.h"
#include "objects/holder.h"
#include "plat/stubs/qvshell.h"

void gob_app_SelectObject(struct CTAppData *a1, APTR a2, ULONG a3) {
    pnd_Report("gob_app_SelectObject", 0, IPTR(a1), IPTR(a2), IPTR(a3));
}
APTR gob_app_NewToolObject(struct CTAppData *a1) {
    pnd_Report("gob_app_NewToolObject", 0, IPTR(a1));
    return nullptr;
}
void rc_ApplyDefaults(struct RenderContext *a1, APTR a2, LONG a3) {
    pnd_Report("rc_ApplyDefaults", 0, IPTR(a1), IPTR(a2), IPTR(a3));
    struct CTAppData *ad = a1 ? a1->rc_Document : nullptr;
    auto *h = ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
    // A null context, document, holder or object ends the call here, after the report but before
    // an id is used up.
    if (!h || !a2) return;
    // The counter is raised before it is read, so after a last id of 4 the object gets 5.
    const struct TagItem tags[] = {{DOBA_ID, ++h->doh_LastID}, {TAG_DONE, 0}};
    SetShellAttrsA(a2, tags);
    // The object is added only once it has its id, so it does not enter the list unnumbered.
    struct dobList add = {DOBM_ADDTAIL, h->doh_currentlist};
    DoShellMethodA(a2, &add);
}
