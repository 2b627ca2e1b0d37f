// The walk over the titled objects of every view for the table of illustrations: built at the first call into a
// list of its own in the render context (nodes from its pool), handed out one node per call, freed after the last.
#include "objects/create.h"

#include "objects/docobject.h"
#include "objects/illustration.h"

#include "app/window.h"
#include "graphics/render.h"

#include "plat/stubs/qvshell.h"

namespace {

struct IllusNode {
    struct MinNode         in_Link;
    struct IllustrationRec in_Rec;
};

struct List *listOf(struct RenderContext *rc) {
    struct MinList *l = &rc->rc_Illustrations;
    if (!l->mlh_Head) NewList(reinterpret_cast<struct List *>(l));   // a cleared context: never used yet
    return reinterpret_cast<struct List *>(l);
}

void freeAll(struct RenderContext *rc) {
    while (struct Node *n = RemTail(listOf(rc))) rc_Free(rc, n, sizeof(struct IllusNode));
}

UBYTE layerOf(ULONG code) {
    switch (code & 0xFF) {
    case DOB_LAYER_RIGHT: return ILLUS_RIGHT;
    case DOB_LAYER_LEFT: return ILLUS_LEFT;
    default: return UBYTE(code & 0xFF);
    }
}

// Named objects of a list (members of groups too, relative to their group's top) in list order.
void collect(struct RenderContext *rc, struct MinList *members, ULONG code, LONG offset, int depth) {
    if (!members || depth > 64) return;
    for (struct MinNode *n = members->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        if (dob_IsDeleted(reinterpret_cast<struct DocObject *>(n))) continue;   // kept for the undo step only
        const auto *name = reinterpret_cast<CONST_STRPTR>(dob_Get(n, DOBA_Name));
        const LONG top = LONG(dob_Get(n, DOBA_Top));
        if (name) {
            if (auto *node = static_cast<struct IllusNode *>(rc_Alloc(rc, sizeof(struct IllusNode), RCMEM_CLEAR))) {
                node->in_Rec.ir_Title = name;
                node->in_Rec.ir_Y = offset + top;
                node->in_Rec.ir_Section = WORD(UWORD(code >> 8));
                node->in_Rec.ir_Type = UBYTE(code >> 24);
                node->in_Rec.ir_Layer = layerOf(code);
                AddTail(listOf(rc), reinterpret_cast<struct Node *>(node));
            }
        }
        collect(rc, reinterpret_cast<struct MinList *>(dob_Get(n, GRPA_Members)), code, offset + top, depth + 1);
    }
}

} // namespace

namespace {
IllustrationWalkFn g_walk = nullptr;
} // namespace

void gob_SetIllustrationSeam(IllustrationWalkFn fn) { g_walk = fn; }

APTR gob_app_NextIllustration(struct CTAppData *ad, APTR cursor, struct IllustrationRec *out) {
    if (g_walk) return g_walk(ad, cursor, out);
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    auto *h = ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
    if (!rc) return nullptr;
    struct List *list = listOf(rc);
    if (!cursor) {
        freeAll(rc);   // what a walk stopped early left
        if (h)
            for (struct MinNode *v = h->doh_top_object_list.mlh_Head; v->mln_Succ; v = v->mln_Succ)
                collect(rc, reinterpret_cast<struct MinList *>(dob_Get(v, GRPA_Members)),
                        ULONG(dob_Get(v, VIEWA_PageCode)), 0, 0);
    }
    struct Node *next = cursor ? static_cast<struct Node *>(cursor)->ln_Succ : list->lh_Head;
    if (!next || !next->ln_Succ) {
        freeAll(rc);
        return nullptr;
    }
    if (out) *out = reinterpret_cast<struct IllusNode *>(next)->in_Rec;
    return next;
}
