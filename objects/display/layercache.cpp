// The view's look under its text, kept row by row for the rows of the view (include/objects/layercache.h).
#include "objects/layercache.h"

#include "objects/docobject.h"
#include "objects/holder.h"
#include "objects/memberindex.h"

#include "app/window.h"
#include "graphics/dbuf.h"
#include "graphics/offscreen.h"
#include "graphics/render.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/graphics.h"
#include "plat/qvshell.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// Holds what the kept picture depends on. The defaulted comparison covers each field, so one
// difference makes olc_Take refuse and olc_Keep start over. Something new that changes the look
// under the text needs a field here and a value in keyOf.
struct Key {
    struct te *k_TE;
    ULONG      k_Code;
    LONG       k_XRes, k_YRes;
    LONG       k_Top, k_Left, k_Width, k_Height;   // the view in the document's device pixels
    LONG       k_Total, k_PageHeight, k_PageWidth;
    LONG       k_BackPen, k_DeskPen, k_EdgePen;
    struct te *k_Masters[2];
    ULONG      k_MasterLines;   // what the master pages' lines are (their text is drawn under the body's)
    LONG       k_Options;       // the body and page options, the first page's mode
    UQUAD      k_Places, k_Looks;
    // A copy of rc_CacheEpoch: raising that counter puts the kept rows out of use without touching
    // this cache.
    ULONG      k_Epoch;
    bool operator==(const Key &) const = default;
};

struct Span {   // the columns of a row that are kept, x0 .. x1 - 1 (none when x0 >= x1)
    LONG x0 = 0, x1 = 0;
};

struct Cache {
    struct OffscreenBitmap *bitmap = nullptr;
    // May exceed the view in the key, because olc_Keep reuses a bitmap that is large enough.
    LONG                    width = 0, height = 0;   // the bitmap's
    Key                     key{};
    // One entry for each row of the view; entry 0 is document row k_Top.
    std::vector<Span>       rows;
};

Cache *cacheOf(struct RenderContext *rc) { return static_cast<Cache *>(rc->rc_LayerCache); }

// Must pass before keyOf runs: it checks the three value pointers that keyOf reads through.
bool usable(struct RenderContext *rc, struct te *te) {
    struct CTAppData *ad = te ? te_AppData(te) : nullptr;
    if (!ad || te != ad->ad_CurTE || (rc->rc_Flags & RC_PRINTING) || te->te_Printing) return false;
    if ((te->te_Flags & (TEF_CELL | TEF_STORY)) || te->te_DrawMode == DBUF_CACHEMODE || !te->teTopValPtr ||
        !te->teLftValPtr || !te->teTotHtPtr)
        return false;
    auto *h = static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder);
    if (!h || h->doh_ActiveObject) return false;
    for (struct te *m : {te->te_Owner, te->te_LMaster})
        if (m && m != te && m->te_HasPageField) return false;
    return true;
}

// Computed afresh on each call, with a walk over the master lines, so a change there is noticed
// without anyone reporting it.
Key keyOf(struct RenderContext *rc, struct te *te) {
    Key k{};
    k.k_TE = te;
    k.k_Code = rc_PageCodeOfTe(rc, te);
    k.k_XRes = rc->rc_XRes;
    k.k_YRes = rc->rc_YRes;
    k.k_Top = *te->teTopValPtr;
    k.k_Left = *te->teLftValPtr;
    // The edges in teRect are inclusive: 10 to 109 is 100 columns.
    k.k_Width = te->teRect[2] - te->teRect[0] + 1;
    k.k_Height = te->teRect[3] - te->teRect[1] + 1;
    k.k_Total = *te->teTotHtPtr;
    k.k_PageHeight = te->tePageHtSPix;
    k.k_PageWidth = te->tePageWdSPix;
    k.k_BackPen = te->te_BackPen;
    const struct PenInfo *pi = te->te_Window ? te->te_Window->wc_DrawInfo : nullptr;
    k.k_DeskPen = pi ? pi->pi_StdPens[4] : -1;
    k.k_EdgePen = pi ? pi->pi_StdPens[3] : -1;
    k.k_Options = LONG(te->te_PageOption) << 16 | LONG(te->te_BodyOption) << 8 | te->te_FirstPageMode;
    k.k_Masters[0] = te->te_Owner;
    k.k_Masters[1] = te->te_LMaster;
    // An FNV-1a style fold. The order of the values counts, and with no master to walk the start
    // value stays as it is.
    ULONG h = 2166136261u;   // the master lines' places and extents, folded
    auto fold = [&h](ULONG v) { h = (h ^ v) * 16777619u; };
    for (struct te *m : k.k_Masters) {
        if (!m || m == te) continue;
        for (struct MinNode *n = m->te_Lines.mlh_Head; n && n->mln_Succ; n = n->mln_Succ) {
            const auto *l = reinterpret_cast<const struct TextLine *>(n);
            fold(ULONG(IPTR(l->tlPara)));
            fold(ULONG(l->tlDataOff));
            fold(ULONG(l->tlBytes));
            fold(ULONG(l->tlYOff));
            // The line's place is folded by now; only its text is left out when the range does not
            // fit the paragraph. Offset 5 with 10 bytes needs at least 15 characters.
            if (!l->tlPara || l->tlDataOff < 0 || l->tlBytes <= 0 || l->tlDataOff + l->tlBytes > TP_CHARS(l->tlPara))
                continue;
            const UBYTE *text = TP_TEXT(l->tlPara) + l->tlDataOff;
            for (LONG i = 0; i < l->tlBytes; ++i) fold(text[i]);
        }
    }
    k.k_MasterLines = h;
    k.k_Places = dob_PlaceCount();
    k.k_Looks = dob_LookCount();
    k.k_Epoch = rc->rc_CacheEpoch;
    return k;
}

// The band lies in the view the cache holds.
bool inView(const Key &k, LONG x, LONG y, LONG width, LONG rows) {
    // The sums are made in QUAD so that a large x or y cannot overflow. With k_Top 500 and
    // k_Height 300, y 700 takes 100 rows (800 <= 800) but not 101.
    return width > 0 && rows > 0 && x >= k.k_Left && QUAD(x) + width <= QUAD(k.k_Left) + k.k_Width && y >= k.k_Top &&
           QUAD(y) + rows <= QUAD(k.k_Top) + k.k_Height;
}

} // namespace

// All or nothing: TRUE means the whole rectangle was copied to the origin of rp's bitmap. On FALSE
// that bitmap is untouched, and gob_app_DrawObjects draws the objects and hands the result to
// olc_Keep.
BOOL olc_Take(struct RenderContext *rc, struct te *te, struct RastPort *rp, LONG x, LONG y, LONG width, LONG rows) {
    Cache *c = rc ? cacheOf(rc) : nullptr;
    if (!c || !c->bitmap || !rp || !rp->BitMap || !usable(rc, te)) return FALSE;
    if (!(c->key == keyOf(rc, te)) || !inView(c->key, x, y, width, rows)) return FALSE;
    // From document to view coordinates: with k_Top 1000, y 1020 is row 20. inView has made sure
    // that the rows stay inside c->rows.
    const LONG cx = x - c->key.k_Left, cy = y - c->key.k_Top;
    // One row with a gap in the wanted columns refuses the whole band.
    for (LONG r = cy; r < cy + rows; ++r)
        if (c->rows[size_t(r)].x0 > cx || c->rows[size_t(r)].x1 < cx + width) return FALSE;
    if (!obm_Lock(c->bitmap)) {   // its pixels are gone
        c->rows.assign(c->rows.size(), Span{});
        return FALSE;
    }
    BltBitMap(obm_BitMapOf(c->bitmap), cx, cy, rp->BitMap, 0, 0, width, rows, 0xC0, 0xFF, nullptr);
    // The blit may still be running when BltBitMap returns, so it has to end before the bitmap is
    // unlocked.
    WaitBlit();
    obm_Unlock(c->bitmap);
    return TRUE;
}

// Expects the picture of the rectangle at the origin of rp's bitmap, just as olc_Take delivers it.
void olc_Keep(struct RenderContext *rc, struct te *te, struct RastPort *rp, LONG x, LONG y, LONG width, LONG rows) {
    if (!rc || !rp || !rp->BitMap || !usable(rc, te)) return;
    const Key k = keyOf(rc, te);
    if (k.k_Width <= 0 || k.k_Height <= 0 || !inView(k, x, y, width, rows)) return;
    Cache *c = cacheOf(rc);
    if (!c) {
        c = new (std::nothrow) Cache;
        if (!c) return;
        // Attached even before there is a bitmap, so olc_Free finds it whatever happens next.
        rc->rc_LayerCache = c;
    }
    // A new Cache has a null k_TE and so comes through here too. A bitmap of 800 by 600 serves a
    // view of 700 by 500 again, but is replaced for one of 900 by 500.
    if (!(c->key == k)) {
        if (c->bitmap && (c->width < k.k_Width || c->height < k.k_Height)) {
            obm_Release(c->bitmap);
            c->bitmap = nullptr;
        }
        if (!c->bitmap) {
            c->bitmap = obm_Obtain(rc, 0, k.k_Width, k.k_Height, OBM_SCREEN);
            c->width = c->bitmap ? k.k_Width : 0;
            c->height = c->bitmap ? k.k_Height : 0;
            if (c->bitmap) obm_Unlock(c->bitmap);   // locked only while it is used
        }
        // Stored even when no bitmap could be had: later calls with the same key then return early
        // instead of asking again.
        c->key = k;
        c->rows.assign(size_t(std::max<LONG>(k.k_Height, 0)), Span{});
    }
    if (!c->bitmap) return;
    if (!obm_Lock(c->bitmap)) {
        // The key stays, so a later call that gets the lock can fill the rows again.
        c->rows.assign(c->rows.size(), Span{});
        return;
    }
    const LONG cx = x - k.k_Left, cy = y - k.k_Top;
    BltBitMap(rp->BitMap, 0, 0, obm_BitMapOf(c->bitmap), cx, cy, width, rows, 0xC0, 0xFF, nullptr);
    WaitBlit();
    obm_Unlock(c->bitmap);
    // A row remembers one unbroken span. With 0 to 100 kept, a band from 100 to 150 touches it and
    // gives 0 to 150; a band from 200 to 250 leaves a gap, so it replaces the old span rather than
    // claim columns that were not drawn.
    for (LONG r = cy; r < cy + rows; ++r) {
        Span &s = c->rows[size_t(r)];
        if (s.x0 < s.x1 && s.x0 <= cx + width && cx <= s.x1) {
            s.x0 = std::min(s.x0, cx);
            s.x1 = std::max(s.x1, cx + width);
        } else {
            s = {cx, cx + width};
        }
    }
}

void olc_Free(struct RenderContext *rc) {
    Cache *c = rc ? cacheOf(rc) : nullptr;
    if (!c) return;
    obm_Release(c->bitmap);
    delete c;
    // Cleared so that a second call does nothing and olc_Keep can start a new cache.
    rc->rc_LayerCache = nullptr;
}
