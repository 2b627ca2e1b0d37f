// The ruler guides' lists, their hit test and the guide commands. A horizontal guide is a y within the page
// and shows on every page; a position outside the page is reduced into it.
#include "styles/guides.h"

#include "app/docstatus.h"
#include "app/window.h"
#include "plat/calllog.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"
#include "prefs/records.h"
#include "text/tdraw.h"
#include "text/te.h"

namespace {

struct List *listOf(struct PrefList *l) { return reinterpret_cast<struct List *>(&l->pl_List); }

// y reduced into [0, h); h <= 0 has no page
LONG intoPage(LONG y, LONG h) { return ((y % h) + h) % h; }

// The greatest distance that still counts as a hit: 1440 / 72 gives 20, and a dpi above 1440 gives
// 0, an exact match. Without a resolution the result is -1, and sg_HitGuide skips that direction.
LONG tolerance(WORD dpi) { return dpi > 0 ? 1440 / dpi : -1; }

LONG distance(LONG a, LONG b) { return a > b ? a - b : b - a; }

}  // namespace

// The position is the first LONG of the block ln_Name points to, so these nodes must not be
// handled as named by text.
LONG sg_GuidePosition(const struct Node *node) { return *reinterpret_cast<const LONG *>(node->ln_Name); }

// Keeps the list ascending and without duplicates, and returns 1 just when a node was added. With
// 100, 200 and 400 in the list, 300 stops the search at 400 and goes in before it. The duplicate
// test comes before the limit, so a full list still reports a guide it already holds.
WORD sg_InsertGuide(struct PrefList *list, LONG position, WORD *already) {
    if (already) *already = 0;
    if (!list) return 0;
    struct List *l = listOf(list);
    struct Node *before = nullptr;
    for (struct Node *n = l->lh_Head; n->ln_Succ; n = n->ln_Succ) {
        const LONG p = sg_GuidePosition(n);
        if (p == position) {
            if (already) *already = 1;
            return 0;
        }
        if (p > position) {
            before = n;
            break;
        }
    }
    if (list->pl_Count >= SG_MAXGUIDES) return 0;
    struct Node *node = AllocNode(2 * sizeof(LONG));
    if (!node) return 0;
    reinterpret_cast<LONG *>(node->ln_Name)[0] = position;
    // Exec's Insert puts a node behind the given one; for the first guide ln_Pred is the list
    // header itself, which makes the new node the head.
    if (before) Insert(l, node, before->ln_Pred);
    else AddTail(l, node);
    list->pl_Count++;
    return 1;
}

// Forgets the hit first when it is this node, so ad_HitGuide never points to freed memory. The
// node must belong to the given list, or the wrong count goes down.
void sg_RemoveGuideNode(struct CTAppData *ad, struct PrefList *list, struct Node *node) {
    if (!list || !node) return;
    if (ad && ad->ad_HitGuide == node) {
        ad->ad_HitGuide = nullptr;
        ad->ad_GuideFlags &= ~ULONG(GUIDEF_HITDIR);
    }
    Remove(node);
    FreeNode(node);
    if (list->pl_Count) list->pl_Count--;
}

// Clears the last hit before any test, so a miss leaves none behind. List 1 is compared with x
// before list 0 with y, so the x guide wins where two cross.
BOOL sg_HitGuide(struct CTAppData *ad, LONG x, LONG y) {
    rt_ReportCall("sg_HitGuide", 0, IPTR(ad), IPTR(x), IPTR(y));
    if (!ad) return FALSE;
    ad->ad_HitGuide = nullptr;
    ad->ad_GuideFlags &= ~ULONG(GUIDEF_HITDIR);
    struct te *te = ad->ad_CurTE;
    if (!(ad->ad_GuideFlags & GUIDEF_SHOW) || !te) return FALSE;
    const LONG tx = tolerance(te->te_XDpi), ty = tolerance(te->te_YDpi);
    if (tx >= 0)
        for (struct Node *n = listOf(&ad->ad_GuideLists[1])->lh_Head; n->ln_Succ; n = n->ln_Succ)
            if (distance(x, sg_GuidePosition(n)) <= tx) {
                ad->ad_HitGuide = n;
                ad->ad_GuideFlags |= 0x8;
                return TRUE;
            }
    // Without a positive height the modulo in intoPage would divide by zero.
    if (ty < 0 || te->te_PageHeight <= 0) return FALSE;
    // With a page height of 1000, y = 2300 becomes 300 and y = -100 becomes 900.
    const LONG yy = intoPage(y, te->te_PageHeight);
    for (struct Node *n = listOf(&ad->ad_GuideLists[0])->lh_Head; n->ln_Succ; n = n->ln_Succ)
        if (distance(yy, sg_GuidePosition(n)) <= ty) {
            ad->ad_HitGuide = n;
            ad->ad_GuideFlags |= 0x4;
            return TRUE;
        }
    return FALSE;
}

LONG sg_ToggleSnap(struct WinContext *wc, struct CTAppData *ad) {
    ad->ad_GuideFlags ^= GUIDEF_SNAP;
    ctm_DocStatus(wc, DOCSTATUS_MODIFIED);
    return 1;
}

LONG sg_ToggleShow(struct WinContext *wc, struct CTAppData *ad) {
    ad->ad_GuideFlags ^= GUIDEF_SHOW;
    if (struct te *te = ad->ad_CurTE) {
        tdr_UpdateRect(te, te->teRect, TDM_NORMAL);
        tcr_ToggleInsertCaret(te);
    }
    ctm_DocStatus(wc, DOCSTATUS_MODIFIED);
    return 1;
}

// Returns 1 when the guide is in the list afterwards, new or not, but marks the document modified
// just for a new one.
LONG sg_AddGuide(struct WinContext *wc, struct CTAppData *ad, WORD direction, LONG position) {
    if (direction == 0) {
        const LONG h = ad->ad_CurTE ? ad->ad_CurTE->te_PageHeight : 0;
        if (h <= 0) return 0;   // no page to lay the guide on
        position = intoPage(position, h);
    }
    WORD already = 0;
    if (sg_InsertGuide(&ad->ad_GuideLists[direction ? 1 : 0], position, &already)) {
        ctm_DocStatus(wc, DOCSTATUS_MODIFIED);
        return 1;
    }
    return already ? 1 : 0;
}

// Numbers count from 1 in order of position, so removing guide 2 turns guide 3 into guide 2. The
// loop must end at the removal, since the freed node has no successor to step to.
LONG sg_RemoveGuide(struct WinContext *wc, struct CTAppData *ad, WORD direction, LONG number) {
    struct PrefList *list = &ad->ad_GuideLists[direction ? 1 : 0];
    if (number < 1) return 0;
    LONG i = 1;
    for (struct Node *n = listOf(list)->lh_Head; n->ln_Succ; n = n->ln_Succ, i++)
        if (i == number) {
            sg_RemoveGuideNode(ad, list, n);
            ctm_DocStatus(wc, DOCSTATUS_MODIFIED);
            return 1;
        }
    return 0;
}
