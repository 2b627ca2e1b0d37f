// The text state kept around a regeneration, and the character attributes at the caret.
#include "gui/guistate.h"
#include "gui/modal.h"
#include "text/attrs.h"
#include "text/edit.h"
#include "text/te.h"
#include "text/textmodel.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// Keeps a text's paragraph and line chains, top position and total height aside while new ones are
// built, later puts them back or frees them, and reports the font and style in force at the caret.
// A save records only the end nodes of both chains, so the lists have to be re-initialised before
// new nodes go in, and the record then goes to either the restore or the free, not both. The font
// and style queries fall back on the attribute run that com_GetAttr picks when they are given
// none.
bool isEmpty(const struct MinList &l) { return !l.mlh_Head || !l.mlh_Head->mln_Succ; }

// Gives a re-initialised list the saved chain first..last; its outer links point at this header still.
void relink(struct MinList *list, struct MinNode *first, struct MinNode *last) {
    NewList(reinterpret_cast<struct List *>(list));
    // A null end means nothing was saved, and the list stays empty as NewList left it.
    if (!first || !last) return;
    list->mlh_Head = first;
    first->mln_Pred = reinterpret_cast<struct MinNode *>(&list->mlh_Head);
    last->mln_Succ = reinterpret_cast<struct MinNode *>(&list->mlh_Tail);
    list->mlh_TailPred = last;
}

} // namespace

void com_SaveMPVals(struct te *te, struct MPSavedState *s) {
    // Zeroed first, so that an empty list leaves null ends, which the restore and the free take as
    // no chain.
    std::memset(s, 0, sizeof *s);
    if (!isEmpty(te->te_Paras)) {
        s->mps_FirstPara = reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_Head);
        s->mps_LastPara = reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_TailPred);
    }
    if (!isEmpty(te->te_Lines)) {
        s->mps_FirstLine = reinterpret_cast<struct TextLine *>(te->te_Lines.mlh_Head);
        s->mps_LastLine = reinterpret_cast<struct TextLine *>(te->te_Lines.mlh_TailPred);
    }
    s->mps_Top = te->teTopValPtr ? ULONG(*te->teTopValPtr) : 0;
    s->mps_SavedTop = ULONG(te->te_SavedTop);
    s->mps_Height = te->teTotHtPtr ? ULONG(*te->teTotHtPtr) : 0;
}

void com_FreeMPSaved(struct te *te, struct MPSavedState *s) {
    struct MemPool *pool = te_Pool(te);
    if (s->mps_FirstPara) {
        // The walk ends at the saved last node, not at a null link, because that node's successor
        // still points into a list header. The successor and the test for the last node are both
        // taken before the node is freed.
        for (struct MinNode *n = &s->mps_FirstPara->tp_Node;;) {
            struct MinNode *next = n->mln_Succ;
            const bool last = n == &s->mps_LastPara->tp_Node;
            tei_FreePara(pool, reinterpret_cast<struct TextPara *>(n));
            if (last) break;
            n = next;
        }
    }
    if (s->mps_FirstLine) {
        for (struct MinNode *n = &s->mps_FirstLine->tl_Node;;) {
            struct MinNode *next = n->mln_Succ;
            const bool last = n == &s->mps_LastLine->tl_Node;
            FreePoolMem(pool, n);
            if (last) break;
            n = next;
        }
    }
    // With null ends, a second call on the same record frees nothing.
    std::memset(s, 0, sizeof *s);
}

// Frees the nodes now in the lists, then ties the saved ends to the headers. The lists must no
// longer hold the saved nodes, or those would be freed and then linked in again. The record keeps
// its pointers, so com_FreeMPSaved on it afterwards would free nodes the text is using.
void com_RestMPVals(struct te *te, struct MPSavedState *s) {
    if (te->teTopValPtr) *te->teTopValPtr = LONG(s->mps_Top);
    te->te_SavedTop = LONG(s->mps_SavedTop);
    if (te->teTotHtPtr) *te->teTotHtPtr = LONG(s->mps_Height);
    tei_FreeParaList(te, reinterpret_cast<struct List *>(&te->te_Paras));
    relink(&te->te_Paras, s->mps_FirstPara ? &s->mps_FirstPara->tp_Node : nullptr,
           s->mps_LastPara ? &s->mps_LastPara->tp_Node : nullptr);
    struct MemPool *pool = te_Pool(te);
    while (!isEmpty(te->te_Lines)) {
        struct MinNode *n = te->te_Lines.mlh_Head;
        Remove(reinterpret_cast<struct Node *>(n));
        FreePoolMem(pool, n);
    }
    relink(&te->te_Lines, s->mps_FirstLine ? &s->mps_FirstLine->tl_Node : nullptr,
           s->mps_LastLine ? &s->mps_LastLine->tl_Node : nullptr);
}

// A pending attribute wins even over a paragraph passed in. The result is null without a document,
// a current text, a paragraph or any runs in it.
struct TextAttr *com_GetAttr(struct WinContext *wc, struct TextPara *para) {
    struct CTAppData *ad = com_DocData(wc);
    struct te *te = ad ? ad->ad_CurTE : nullptr;
    if (!te) return nullptr;
    if (te->te_PendingPtr) return te->te_PendingPtr;
    const struct TextCaret &c = te->te_CaretFrom;
    if (!para) para = c.Para;
    if (!para || TA_COUNT(para) == 0) return nullptr;
    // an insertion point takes the run the offset falls in; a selection the caret's run
    if (te->te_CaretMode == TCM_INSERT) {
        LONG rest = 0;
        WORD index = 0;
        return tf_GetAttr(para, c.DataOff, &rest, &index);
    }
    // The index comes from the caret, but the paragraph may be another one the caller passed, so
    // it is checked against that paragraph's count.
    if (c.Attr < 0 || c.Attr >= TA_COUNT(para)) return nullptr;
    return &TA_ARRAY(para)[c.Attr];
}

// Returns an index into the document's font table, where the count itself means no match: with 5
// fonts, 0 to 4 are hits and 5 is none. Without a document the answer is 0.
UWORD com_GetFontNameNum(struct WinContext *wc, struct TextAttr *attr) {
    struct CTAppData *ad = com_DocData(wc);
    if (!attr) attr = com_GetAttr(wc, nullptr);
    if (!ad) return 0;
    const UWORD count = ad->ad_DocFontCount;
    const auto *recs = reinterpret_cast<const struct FontName *>(ad->ad_DocFonts.Data);
    if (!attr || !recs) return count;
    for (UWORD i = 0; i < count; i++)
        if (recs[i].fn_ID == attr->FontID) return i;
    return count;
}

ULONG com_GetPBIU(struct WinContext *wc, struct TextAttr *attr) {
    if (!attr) attr = com_GetAttr(wc, nullptr);
    if (!attr) return 0;
    // Indexed by the style variant, so 1 gives bold, 2 italic and 3 both.
    static const ULONG kByVariant[4] = {BIU_PLAIN, BIU_BOLD, BIU_ITALIC, BIU_BOLD | BIU_ITALIC};
    const WORD v = tat_StyleVariant(attr->Style);
    ULONG r = v >= 0 && v <= 3 ? kByVariant[v] : 0;
    struct CTAppData *ad = com_DocData(wc);
    if (v == 0 && ad && ad->ad_CurTE) {
        // a plain run in a font whose name carries the variant shows that variant
        const WORD own = tf_FontNameVariant(ad->ad_CurTE, WORD(attr->FontID), nullptr);
        if (own >= 1 && own <= 3) r = kByVariant[own];
    }
    // Underline and plain exclude each other: a plain run reports underline alone, a bold one bold
    // with underline.
    if (attr->Style & TAS_UNDERLINE) r = (r | BIU_UNDERLINE) & ~ULONG(BIU_PLAIN);
    return r;
}
