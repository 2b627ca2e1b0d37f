// A page layer's objects into the running PostScript job (shifted back on even pages of facing documents) or
// into the current PDF page.
#include "objects/objdraw.h"

#include "objects/docobject.h"

#include "app/window.h"
#include "graphics/render.h"
#include "print/psjob.h"
#include "sections/section.h"
#include "sections/sections.h"

#include "plat/stubs/qvshell.h"

namespace {

// Reads ad without a test: both printing methods return before this when it is null.
APTR viewOf(struct CTAppData *ad, ULONG code) {
    auto *h = static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder);
    return h && h->doh_view_ht ? ht_Lookup(h->doh_view_ht, code) : nullptr;
}

// Device rows to 720ths of an inch: row 600 at 300 dpi gives 1440, two inches.
LONG docY(struct RenderContext *rc, LONG y) { return geo_MulDivRound(y, 720, rc->rc_YRes); }

// The section a page code belongs to: the current one when it is that, else the one of its type and number.
const struct Section *sectionOf(struct CTAppData *ad, ULONG code) {
    const struct Section *cur = ad->ad_CurSection;
    // The type is the code's top byte, the number its middle 16 bits, the layer its low byte:
    // 0x02000301 is type 2, number 3, layer 1.
    const UBYTE type = UBYTE(code >> 24);
    // The cast to UWORD cuts off the type, the one to WORD restores the sign: 0xFFFF becomes -1.
    const WORD number = WORD(UWORD(code >> 8));
    if (cur && cur->sec_Type == type && cur->sec_Number == number) return cur;
    if (const struct Section *s = sect_Find(ad, type, number, -1, nullptr, nullptr)) return s;
    // May be null, so the caller tests the result.
    return cur;
}

// The comment text has to end in a newline: a PostScript comment runs to the end of its line and
// would swallow the number. Only x is shifted.
void putOffset(struct PSJob *job, CONST_STRPTR comment, LONG offset) {
    ps_Puts(job, comment);
    ps_PutFixed(job, offset, 10);
    ps_Puts(job, reinterpret_cast<CONST_STRPTR>("0 translate\n"));
}

} // namespace

// Changes the job's coordinate origin and page index for the length of one message and puts both
// back.
void gob_app_PrintObjectsPS(struct CTAppData *ad, struct te *, LONG, LONG y, ULONG pageCode) {
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    auto *job = ad ? static_cast<struct PSJob *>(ad->ad_PSJob) : nullptr;
    if (!rc || !job) return;
    struct dobPrintPS msg = {DOBM_PRINTPS, job, {0, docY(rc, y), job->pj_PageWidth, job->pj_PageHeight}};
    LONG offset = 0;
    // An odd index counts as an even page, so index 1 is page 2. With se_Outside 720 and se_Inside
    // 1080 the offset is -360, and +360 is written at the end.
    if (ad->ad_Prefs.dp_PgePrefs.pg_Pages && (job->pj_CurrentPage & 1)) {
        if (const struct Section *s = sectionOf(ad, pageCode))
            offset = LONG(s->sec_Prefs.se_Outside) - LONG(s->sec_Prefs.se_Inside);
    }
    if (offset) putOffset(job, reinterpret_cast<CONST_STRPTR>("% Offsetting graphics for even page\n"), offset);
    const LONG index = job->pj_CurrentPage;
    if (pageCode & 0xFF) {
        // master-page objects lie in page coordinates
        job->pj_CurrentPage = 0;
        msg.dp_Clip.y = 0;
    }
    // A layer without a view prints nothing, yet both translations are still written and cancel
    // out.
    if (APTR view = viewOf(ad, pageCode)) DoShellMethodA(view, &msg);
    // The index belongs to the job, so it must be back before anything else reads it.
    job->pj_CurrentPage = index;
    if (offset)
        putOffset(job, reinterpret_cast<CONST_STRPTR>("% Correcting graphics offset for even page\n"), -offset);
}

// Unlike the PostScript path, this shifts no even pages and treats master layers like the body;
// the clip's size comes from the page preferences.
void gob_app_PrintObjectsPDF(struct CTAppData *ad, struct te *, LONG, LONG y, ULONG pageCode) {
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    if (!rc || !ad->ad_PDFJob) return;
    const struct PgePrefs &page = ad->ad_Prefs.dp_PgePrefs;
    struct dobPrintPDF msg = {DOBM_PRINTPDF, ad->ad_PDFJob, nullptr,
                              {0, docY(rc, y), LONG(page.pg_Width), LONG(page.pg_Height)}};
    if (APTR view = viewOf(ad, pageCode)) DoShellMethodA(view, &msg);
}
