// Endnote markers: counting, walking the Main bodies, renumbering, and the texts kept in step with them.
#include "sections/endnotes.h"
#include "sections/section.h"
#include "app/window.h"
#include "prefs/records.h"
#include "text/te.h"
#include "text/textmodel.h"
#include "text/edit.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

struct Section *sectionOf(struct Node *n) {
    return reinterpret_cast<struct Section *>(reinterpret_cast<char *>(n) - offsetof(struct Section, sec_Node));
}

bool isPara(struct TextPara *p) { return p && p->tp_Node.mln_Succ; }

struct TextPara *firstPara(struct te *te) {
    if (!te) return nullptr;
    struct TextPara *p = reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_Head);
    return isPara(p) ? p : nullptr;
}

struct TextPara *nextPara(struct TextPara *p) {
    struct TextPara *n = reinterpret_cast<struct TextPara *>(p->tp_Node.mln_Succ);
    return isPara(n) ? n : nullptr;
}

struct TextPara *paraOrTail(struct te *te, struct TextPara *p) {
    struct TextPara *n = p ? nextPara(p) : nullptr;
    return n ? n : reinterpret_cast<struct TextPara *>(&te->te_Paras.mlh_Tail);
}

struct CTAppData *dataOfTE(struct te *te) {
    return te && te->te_Window ? static_cast<struct CTAppData *>(te->te_Window->wc_Data) : nullptr;
}

struct TextLine *lineAfter(struct TextLine *l) {
    auto *n = reinterpret_cast<struct TextLine *>(l->tl_Node.mln_Succ);
    return n && n->tl_Node.mln_Succ ? n : nullptr;
}

// The paragraph laid out again from the line before the one holding its first changed marker (at character
// `from`; the lines before cannot change, but the marker's word may move up a line), with its section current
// meanwhile; the carets find their lines.
// Where a walk's last layout ended: the first line after that paragraph (the walk goes forward, so the next
// paragraph's lines are looked for from there rather than from the text's first line).
struct LineHint {
    struct te *te = nullptr;
    struct TextLine *line = nullptr;
};

struct TextLine *firstLine(struct te *te, struct TextPara *p, const LineHint &hint) {
    if (hint.te == te && hint.line)
        for (struct TextLine *l = hint.line; l; l = lineAfter(l))
            if (l->tlPara == p) return l;
    return tei_FirstLineOfPara(te, p);
}

void relayout(struct CTAppData *ad, struct Section *sec, struct te *te, struct TextPara *p, LONG from, LineHint &hint) {
    struct TextLine *line = firstLine(te, p, hint);
    if (!line) return;
    struct TextLine *after = line;
    while (after && after->tlPara == p) after = lineAfter(after);
    for (struct TextLine *n = lineAfter(line); n && n->tlPara == p && n->tlDataOff <= from; n = lineAfter(n)) line = n;
    if (struct TextLine *prev = reinterpret_cast<struct TextLine *>(line->tl_Node.mln_Pred);
        prev && prev->tl_Node.mln_Pred && prev->tlPara == p)
        line = prev;
    struct Section *was = ad ? ad->ad_CurSection : nullptr;
    if (ad && sec) ad->ad_CurSection = sec;
    struct ReflowRange rr{};
    rr.rr_TE = te;
    rr.rr_FirstPara = p;
    rr.rr_FirstLine = line;
    rr.rr_StopPara = paraOrTail(te, p);
    te_ReflowParas(&rr);
    hint = LineHint{te, after};   // the later paragraphs keep their lines
    // only a caret in the paragraph lost its line
    for (struct TextCaret *c : {&te->te_CaretFrom, &te->te_CaretTo})
        if (c->Para == p) {
            c->Attr = tmv_AttrIndexAt(c->Para, c->DataOff);
            c->AttrPtr = TA_COUNT(c->Para) > 0 ? TA_ARRAY(c->Para) + c->Attr : nullptr;
            te_FindCaretLine(te, c, nullptr, 0);
        }
    if (ad && sec) ad->ad_CurSection = was;
}

// A walk over runs: the rest of a text edit, then the bodies of the Main sections that follow.
struct Walk {
    struct CTAppData *ad;
    struct Node *node;      // NULL: the text edit alone
    struct Section *sec;
    struct te *te;
    struct TextPara *para;
    LONG run;

    bool valid() const { return para != nullptr; }
    struct TextAttr *attr() const { return TA_ARRAY(para) + run; }
    // on to the first paragraph of the next Main section's body that has one
    void hop() {
        para = nullptr;
        run = 0;
        while (node && node->ln_Succ && node->ln_Succ->ln_Succ) {
            node = node->ln_Succ;
            sec = sectionOf(node);
            if (sec->sec_Type != SECT_MAIN) { node = nullptr; break; }
            te = sec->sec_main;
            para = firstPara(te);
            if (para) break;
        }
    }
    void advance() {
        ++run;
        while (para && run >= TA_COUNT(para)) {
            run = 0;
            struct TextPara *n = nextPara(para);
            if (n) { para = n; continue; }
            hop();
        }
    }
    void fromPos(struct CTAppData *a, const struct EndnotePos *pos) {
        ad = a;
        node = pos->ep_Node;
        sec = pos->ep_Section;
        te = pos->ep_TE;
        para = pos->ep_Para;
        run = pos->ep_Run;
        if (para && run < 0) run = 0;
        if (para && run >= TA_COUNT(para)) { run = TA_COUNT(para) - 1; advance(); }
        else if (!para && node) hop();
    }
    void toPos(struct EndnotePos *pos) const {
        pos->ep_Node = node;
        pos->ep_Section = sec;
        pos->ep_TE = te;
        pos->ep_Para = para;
        pos->ep_Run = WORD(run);
    }
};

bool isMarker(const struct TextAttr *a) { return a->Mode == TAM_NUMBER; }

// the character offset at which a run starts
LONG runStart(struct TextPara *p, LONG run) {
    LONG start = 0;
    for (LONG k = 0; k < run && k < TA_COUNT(p); ++k) start += TA_ARRAY(p)[k].Len;
    return start;
}

// the index of the first run starting at or after a character offset
LONG runAtOrAfter(struct TextPara *p, LONG off) {
    const struct TextAttr *r = TA_ARRAY(p);
    const LONG n = TA_COUNT(p);
    LONG start = 0, k = 0;
    while (k < n && start < off) start += r[k++].Len;
    return k;
}

struct Node *nthText(struct PrefList *l, LONG n) {
    LONG k = 1;
    for (struct MinNode *m = l->pl_List.mlh_Head; m && m->mln_Succ; m = m->mln_Succ, ++k)
        if (k == n) return reinterpret_cast<struct Node *>(m);
    return nullptr;
}

// The caret of a text edit as a walk start, with the section whose body it is.
void caretWalk(struct CTAppData *ad, struct te *te, Walk &w) {
    w = Walk{ad, nullptr, nullptr, te, nullptr, 0};
    if (!te) return;
    if (ad) {
        for (struct Node *n = ad->ad_Sections.lh_Head; n && n->ln_Succ; n = n->ln_Succ)
            if (sectionOf(n)->sec_main == te) { w.node = n; w.sec = sectionOf(n); break; }
    }
    struct TextCaret *c = &te->te_CaretFrom;
    if (!c->Para) { w.para = nullptr; return; }
    w.para = c->Para;
    w.run = runAtOrAfter(c->Para, c->DataOff);
    if (w.run >= TA_COUNT(w.para)) { w.run = TA_COUNT(w.para) - 1; w.advance(); }
}

// Every marker from the walk on moved by delta; with a stop, the walk ends at the marker that had it.
void shift(Walk &w, LONG delta, LONG stop) {
    struct TextPara *changed = nullptr;
    struct te *changedTE = nullptr;
    struct Section *changedSec = nullptr;
    LONG changedAt = 0;
    LineHint hint;
    while (w.valid()) {
        if (changed && changed != w.para) {
            relayout(w.ad, changedSec, changedTE, changed, changedAt, hint);
            changed = nullptr;
        }
        struct TextAttr *a = w.attr();
        if (isMarker(a)) {
            const LONG was = a->Offset;
            a->Offset = was + delta;
            if (changed != w.para) changedAt = runStart(w.para, w.run);
            changed = w.para;
            changedTE = w.te;
            changedSec = w.sec;
            if (stop && was == stop) break;
        }
        w.advance();
    }
    if (changed) relayout(w.ad, changedSec, changedTE, changed, changedAt, hint);
}

// The markers from the walk on numbered from 1; the texts follow their markers, a marker without one gets a
// blank text, and texts no marker claimed stay after the others.
LONG reassign(Walk &w) {
    struct PrefList *list = en_List(w.ad);
    const LONG count = LONG(list->pl_Count);
    std::vector<struct Node *> old(size_t(count) + 1, nullptr), fresh;
    {
        LONG k = 1;
        for (struct MinNode *m = list->pl_List.mlh_Head; m && m->mln_Succ && k <= count; m = m->mln_Succ)
            old[size_t(k++)] = reinterpret_cast<struct Node *>(m);
    }
    std::vector<bool> used(size_t(count) + 1, false);
    struct TextPara *changed = nullptr;
    struct te *changedTE = nullptr;
    struct Section *changedSec = nullptr;
    LONG changedAt = 0, n = 0;
    LineHint hint;
    while (w.valid()) {
        if (changed && changed != w.para) {
            relayout(w.ad, changedSec, changedTE, changed, changedAt, hint);
            changed = nullptr;
        }
        struct TextAttr *a = w.attr();
        if (isMarker(a)) {
            const LONG was = a->Offset;
            struct Node *t = nullptr;
            if (was >= 1 && was <= count && !used[size_t(was)] && old[size_t(was)]) {
                t = old[size_t(was)];
                used[size_t(was)] = true;
            }
            fresh.push_back(t);
            if (a->Offset != n + 1) {
                a->Offset = n + 1;
                if (changed != w.para) changedAt = runStart(w.para, w.run);
                changed = w.para;
                changedTE = w.te;
                changedSec = w.sec;
            }
            ++n;
        }
        w.advance();
    }
    if (changed) relayout(w.ad, changedSec, changedTE, changed, changedAt, hint);
    // the list built again: the markers' texts in their order, then the unclaimed ones
    struct List *l = reinterpret_cast<struct List *>(&list->pl_List);
    std::vector<struct Node *> order;
    for (struct Node *t : fresh) {
        if (!t) {
            t = AllocNode(2);
            if (!t) continue;
            t->ln_Name[0] = ' ';
            t->ln_Name[1] = 0;
        }
        order.push_back(t);
    }
    for (LONG k = 1; k <= count; ++k)
        if (!used[size_t(k)] && old[size_t(k)]) order.push_back(old[size_t(k)]);
    for (LONG k = 1; k <= count; ++k)
        if (old[size_t(k)]) Remove(old[size_t(k)]);
    for (struct Node *t : order) AddTail(l, t);
    if (order.size() > EN_MAXCOUNT) {
        while (order.size() > EN_MAXCOUNT) {
            Remove(order.back());
            FreeNode(order.back());
            order.pop_back();
        }
    }
    list->pl_Count = UWORD(order.size());
    return 0;
}

} // namespace

struct PrefList *en_List(struct CTAppData *ad) { return &ad->ad_IndexLists[1]; }

LONG en_CountMarkers(struct te *, struct TextCaret *from, struct TextCaret *to, LONG *first) {
    if (first) *first = 0;
    if (!from || !to || !from->Para || !to->Para) return 0;
    LONG count = 0;
    for (struct TextPara *p = from->Para; p; p = nextPara(p)) {
        const struct TextAttr *r = TA_ARRAY(p);
        const LONG n = TA_COUNT(p);
        const LONG lo = p == from->Para ? from->DataOff : 0;
        const LONG hi = p == to->Para ? to->DataOff : TP_CHARS(p) + 1;
        LONG start = 0;
        for (LONG k = 0; k < n; start += r[k].Len, ++k) {
            if (start < lo || start >= hi) continue;
            if (!isMarker(&r[k]) || r[k].Len <= 0) continue;
            if (count++ == 0 && first) *first = r[k].Offset;
        }
        if (p == to->Para) break;
    }
    return count;
}

void en_RemoveEntries(struct CTAppData *ad, LONG first, LONG count) {
    if (!ad || count <= 0) return;
    struct PrefList *list = en_List(ad);
    const LONG total = LONG(list->pl_Count);
    if (first < 1) { count += first - 1; first = 1; }
    if (first > total) return;
    if (first + count - 1 > total) count = total - first + 1;
    struct Node *t = nthText(list, first);
    for (LONG k = 0; k < count && t && t->ln_Succ; ++k) {
        struct Node *next = t->ln_Succ;
        Remove(t);
        FreeNode(t);
        --list->pl_Count;
        t = next;
    }
}

void en_CaretPos(struct CTAppData *ad, struct EndnotePos *pos) {
    Walk w{};
    caretWalk(ad, ad ? ad->ad_CurTE : nullptr, w);
    w.toPos(pos);
}

LONG en_RenumberMarkers(struct CTAppData *ad, struct EndnotePos *pos, WORD delta, WORD stop) {
    if (!ad || !pos) return 0;
    Walk w{};
    if (!pos->ep_Node) {
        const LONG count = LONG(en_List(ad)->pl_Count);
        caretWalk(ad, ad->ad_CurTE, w);
        while (w.valid() && !isMarker(w.attr())) w.advance();
        w.toPos(pos);
        if (!w.valid()) return count + 1;
        const LONG n = w.attr()->Offset;
        return n >= 1 && n <= count + 1 ? n : count + 1;
    }
    w.fromPos(ad, pos);
    if (delta) {
        shift(w, delta, stop);
        w.toPos(pos);
        return 0;
    }
    reassign(w);
    return 0;
}

void en_ReorderTexts(struct CTAppData *ad, struct EndnotePos *pos) {
    // reassigning puts the texts in their new order itself; nothing is left to move
    (void)ad;
    if (pos) pos->ep_Texts = nullptr;
}

void en_DeleteRange(struct te *te, LONG first, LONG count) {
    struct CTAppData *ad = dataOfTE(te);
    if (!ad || count <= 0) return;
    en_RemoveEntries(ad, first, count);
    Walk w{};
    caretWalk(ad, te, w);
    shift(w, -count, 0);
}

LONG en_BringInStep(struct CTAppData *ad) {
    if (!ad) return 0;
    for (struct Node *n = ad->ad_Sections.lh_Head; n && n->ln_Succ; n = n->ln_Succ) {
        struct Section *s = sectionOf(n);
        if (s->sec_Type != SECT_MAIN) continue;
        struct EndnotePos pos{};
        pos.ep_Node = n;
        pos.ep_Section = s;
        pos.ep_TE = s->sec_main;
        pos.ep_Para = firstPara(s->sec_main);
        Walk w{};
        w.fromPos(ad, &pos);
        return reassign(w);
    }
    return 0;
}
