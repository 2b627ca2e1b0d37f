// A new endnote marker at the caret: it takes the number of the marker that follows (or the next one after all),
// the later markers move on by one, and the text the Insert Endnote requester appended moves to its place.
#include "sections/endnotes.h"
#include "sections/fields.h"

#include "app/window.h"
#include "gui/guistate.h"
#include "prefs/records.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/stubs/qvshell.h"

namespace {

// the marker run that ends at the caret
struct TextAttr *markerBefore(struct TextPara *p, LONG off) {
    LONG start = 0;
    for (LONG k = 0; k < TA_COUNT(p); ++k) {
        struct TextAttr *r = TA_ARRAY(p) + k;
        if (r->Mode == TAM_NUMBER && start + r->Len == off) return r;
        start += r->Len;
    }
    return nullptr;
}

void dropLast(struct PrefList *notes) {
    struct Node *last = RemTail(reinterpret_cast<struct List *>(&notes->pl_List));
    if (!last) return;
    FreeNode(last);
    --notes->pl_Count;
}

} // namespace

extern "C" LONG en_InsertMarker(struct WinContext *wc) {
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    struct te *te = ad ? ad->ad_CurTE : nullptr;
    if (!ad || !te || !te->te_CaretFrom.Para) return -1;
    struct PrefList *notes = en_List(ad);
    if (notes->pl_Count == 0) return -1;   // the requester appended the new text
    struct EndnotePos pos{};
    LONG n = en_RenumberMarkers(ad, &pos, 0, 0);
    const LONG count = LONG(notes->pl_Count);   // the new text counted
    if (n < 1 || n > count) n = count;
    if (dtf_InsertFieldRun(te, reinterpret_cast<CONST_STRPTR>("*"), TAM_NUMBER)) {
        dropLast(notes);
        return -1;
    }
    struct TextCaret *c = &te->te_CaretFrom;
    if (struct TextAttr *m = markerBefore(c->Para, c->DataOff)) m->Offset = n;
    en_CaretPos(ad, &pos);
    if (pos.ep_Para) en_RenumberMarkers(ad, &pos, 1, 0);
    if (n < count) {
        struct List *l = reinterpret_cast<struct List *>(&notes->pl_List);
        struct Node *fresh = RemTail(l);
        struct Node *before = nullptr;   // text n - 1
        LONG k = 1;
        for (struct Node *t = l->lh_Head; t->ln_Succ && k < n; t = t->ln_Succ, ++k) before = t;
        if (before) Insert(l, fresh, before);
        else AddHead(l, fresh);
    }
    com_FixGUI(wc, 1, 2);
    return 0;
}
