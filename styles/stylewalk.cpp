// The walk over a section's text edits: for each layer (body, right master, left master) its own text edit,
// then the story flows whose frames lie in the layer's page view, each flow once.
#include "styles/styles.h"

#include "app/window.h"
#include "graphics/render.h"
#include "objects/dob.h"
#include "objects/docobject.h"
#include "objects/holder.h"
#include "sections/section.h"
#include "stories/story.h"
#include "text/te.h"

#include "plat/stubs/qvshell.h"

namespace {

constexpr WORD kLayers = 3;

struct te *layerTE(const struct TextEditWalk *w) {
    const struct Section *s = w->tw_Section;
    switch (w->tw_Layer) {
    case 0: return s->sec_main;
    case 1: return s->sec_rmast;
    case 2: return s->sec_lmast;
    default: return nullptr;
    }
}

struct te *storyTE(struct MinNode *n) {
    auto *o = reinterpret_cast<struct DocObject *>(n);
    if (dob_IsDeleted(o) || dob_Get(o, DOBA_Type) != OT_STORY) return nullptr;
    return reinterpret_cast<struct te *>(dob_Get(o, STORYA_TextEdit));
}

// The layer is left: the flows it returned lose their mark again.
void leaveLayer(struct TextEditWalk *w) {
    if (w->tw_View) {
        struct dobBroadcast msg = {};
        msg.MethodID = DOBM_BROADCAST;
        msg.db_MethodID = STORYM_CLEARTEFLAG;
        DoShellMethodA(w->tw_View, &msg);
        // the mark is the walk's own: it is gone however the frames answered
        auto *members = reinterpret_cast<struct MinList *>(dob_Get(w->tw_View, GRPA_Members));
        for (struct MinNode *n = members ? members->mlh_Head : nullptr; n && n->mln_Succ; n = n->mln_Succ)
            if (struct te *te = storyTE(n)) te->te_Flags &= ~ULONG(TEF_WALKED);
    }
    w->tw_View = nullptr;
    w->tw_Member = nullptr;
    w->tw_Flags &= UBYTE(~TWF_RETURNED);
    ++w->tw_Layer;
}

APTR viewFor(struct TextEditWalk *w, struct te *te) {
    auto *h = w->tw_Doc ? static_cast<struct ObjectHolder *>(w->tw_Doc->ad_ObjectHolder) : nullptr;
    if (!h || !h->doh_view_ht) return nullptr;
    return ht_Lookup(h->doh_view_ht, rc_PageCodeOfSection(nullptr, w->tw_Section, te));
}

} // namespace

extern "C" struct te *sty_NextTextEdit(struct TextEditWalk *w) {
    if (!w || !w->tw_Section) return nullptr;
    while (w->tw_Layer >= 0 && w->tw_Layer < kLayers) {
        // the masters are not main text; a layer without a text edit passes on to the next
        struct te *te = (w->tw_Flags & TWF_MAINONLY) && w->tw_Layer > 0 ? nullptr : layerTE(w);
        if (!te) {
            leaveLayer(w);
            continue;
        }
        if (!(w->tw_Flags & TWF_RETURNED)) {
            w->tw_Flags |= TWF_RETURNED;
            w->tw_Member = nullptr;
            w->tw_View = nullptr;
            return te;
        }
        struct MinNode *n = nullptr;
        if (!w->tw_View) {
            w->tw_View = viewFor(w, te);
            auto *members = w->tw_View ? reinterpret_cast<struct MinList *>(dob_Get(w->tw_View, GRPA_Members)) : nullptr;
            n = members ? members->mlh_Head : nullptr;
        } else if (w->tw_Member) {
            n = w->tw_Member->mln_Succ;
        }
        for (; n && n->mln_Succ; n = n->mln_Succ) {
            struct te *flow = storyTE(n);
            if (!flow || (flow->te_Flags & TEF_WALKED)) continue;
            flow->te_Flags |= TEF_WALKED;
            w->tw_Member = n;
            return flow;
        }
        leaveLayer(w);
    }
    return nullptr;
}
