// Walking a te's paragraph and line lists. Two conventions, named apart so that no caller mistakes one for the
// other: nextPara/prevPara/nextLine/prevLine answer null past either end of the list; the *OrTail/*OrHead forms
// answer the list's sentinel there (the tail for a step forward, the head for a step back), as a ReflowRange's
// stop paragraph and the shell's list calls take it. isPara/isLine tell a real node from a sentinel or null.
#pragma once

#include "text/te.h"

namespace text_list {

inline bool isNode(const struct MinNode *n) { return n && n->mln_Succ && n->mln_Pred; }
inline bool isPara(const struct TextPara *p) { return p && isNode(&p->tp_Node); }
inline bool isLine(const struct TextLine *l) { return l && isNode(&l->tl_Node); }

inline struct TextPara *paraOrNull(struct MinNode *n) {
    return isNode(n) ? reinterpret_cast<struct TextPara *>(n) : nullptr;
}
inline struct TextLine *lineOrNull(struct MinNode *n) {
    return isNode(n) ? reinterpret_cast<struct TextLine *>(n) : nullptr;
}

// null at the ends
inline struct TextPara *nextPara(struct TextPara *p) { return paraOrNull(p->tp_Node.mln_Succ); }
inline struct TextPara *prevPara(struct TextPara *p) { return paraOrNull(p->tp_Node.mln_Pred); }
inline struct TextLine *nextLine(struct TextLine *l) { return lineOrNull(l->tl_Node.mln_Succ); }
inline struct TextLine *prevLine(struct TextLine *l) { return lineOrNull(l->tl_Node.mln_Pred); }
inline struct TextPara *firstPara(struct te *te) { return paraOrNull(te->te_Paras.mlh_Head); }
inline struct TextPara *lastPara(struct te *te) { return paraOrNull(te->te_Paras.mlh_TailPred); }
inline struct TextLine *firstLine(struct te *te) { return lineOrNull(te->te_Lines.mlh_Head); }
inline struct TextLine *lastLine(struct te *te) { return lineOrNull(te->te_Lines.mlh_TailPred); }

// the sentinel at the ends
inline struct TextPara *nextParaOrTail(struct TextPara *p) {
    return reinterpret_cast<struct TextPara *>(p->tp_Node.mln_Succ);
}
inline struct TextPara *prevParaOrHead(struct TextPara *p) {
    return reinterpret_cast<struct TextPara *>(p->tp_Node.mln_Pred);
}
inline struct TextLine *nextLineOrTail(struct TextLine *l) {
    return reinterpret_cast<struct TextLine *>(l->tl_Node.mln_Succ);
}
inline struct TextLine *prevLineOrHead(struct TextLine *l) {
    return reinterpret_cast<struct TextLine *>(l->tl_Node.mln_Pred);
}
// the tail sentinel of the paragraph list: a ReflowRange that runs to the end stops here
inline struct TextPara *paraTail(struct te *te) {
    return reinterpret_cast<struct TextPara *>(&te->te_Paras.mlh_Tail);
}

} // namespace text_list
