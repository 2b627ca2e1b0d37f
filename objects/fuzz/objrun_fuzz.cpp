// Fuzz target: any bytes as a FORM QVRT of object chunks, read through the run reader into a window's holder.
// Afterwards every container's count is its list's, the ids in the id table are unique, and everything is
// disposed and freed again. The runtime is booted and qvshell open (fuzz_init.cpp); the classes are made once.
#include "objects/docobject.h"
#include "fileio/docread.h"
#include "objects/group.h"
#include "objects/holder.h"
#include "objects/objrecord.h"
#include "objects/rcontext.h"
#include "objects/registry.h"

#include "../../fileio/fuzz/memiff.h"

#include "app/handlers.h"
#include "app/window.h"
#include "graphics/render.h"

#include "plat/stubs/qvshell.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

// the chunks of a document's object run and the document's chunks that end it
LONG declareStops(struct IFFHandle *iff) {
    static const char kIds[] = "GINFGRTXTIFFEPSFDTRWTXOBDRAWTABLTCLSSTRYSCLSCELLCLLERULETABSATTRCHRSSHD1PDF TBDYRMSTLMST";
    constexpr int n = (sizeof kIds - 1) / 4;
    LONG pairs[2 * (n + 1)];
    for (int i = 0; i < n; i++) {
        pairs[2 * i] = MAKE_ID('Q', 'V', 'R', 'T');
        pairs[2 * i + 1] = MAKE_ID(kIds[4 * i], kIds[4 * i + 1], kIds[4 * i + 2], kIds[4 * i + 3]);
    }
    pairs[2 * n] = MAKE_ID('I', 'L', 'B', 'M');
    pairs[2 * n + 1] = MAKE_ID('B', 'O', 'D', 'Y');
    const LONG ilbm = MAKE_ID('I', 'L', 'B', 'M');
    const LONG props[] = {ilbm, MAKE_ID('B', 'M', 'H', 'D'), ilbm, MAKE_ID('C', 'M', 'A', 'P'), ilbm,
                          MAKE_ID('C', 'A', 'M', 'G')};
    LONG r = PropChunks(iff, props, 3);
    if (r == 0) r = StopChunks(iff, pairs, n + 1);
    return r == 0 ? StopOnExit(iff, MAKE_ID('Q', 'V', 'R', 'T'), ID_FORM) : r;
}

// counts in step, ids unique, each object's list its own, no view below the top (a view's own count is made afresh
// when it is written: after a paste into its members it may lag)
void check(struct MinList *list, std::set<ULONG> &ids, int depth, bool viewCounts = true) {
    if (depth > GOB_MAXNESTING + 2) std::abort();
    for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *o = reinterpret_cast<struct DocObject *>(n);
        if (o->do_List != list) std::abort();   // the reader's moves keep each object's list
        if (o->do_ID && !ids.insert(o->do_ID).second) std::abort();
        if (depth > 0 && dob_Get(o, DOBA_Type) == OT_VIEW) std::abort();
        if (auto *members = reinterpret_cast<struct MinList *>(dob_Get(o, GRPA_Members))) {
            LONG count = 0;
            for (struct MinNode *m = members->mlh_Head; m->mln_Succ; m = m->mln_Succ) count++;
            if ((depth > 0 || viewCounts) && LONG(dob_Get(o, GRPA_MemberCount)) != count) std::abort();
            check(members, ids, depth + 1, viewCounts);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool classes = gob_app_MakeClasses() == 1;
    if (!classes) std::abort();
    struct WinContext wc;
    std::memset(&wc, 0, sizeof wc);
    auto *ad = static_cast<struct CTAppData *>(std::calloc(1, sizeof(struct CTAppData)));
    if (!ad) return 0;
    wc.wc_Data = ad;
    ad->ad_Handlers = hl_NewList(&wc);
    if (ad->ad_Handlers && gob_app_NewRenderContext(&wc, ad) && doh_Setup(ad->ad_Handlers)) {
        gob_app_SetResolution(&wc, ad, 72, 72);
        MemIFF m;
        m.bytes.assign(data, data + size);
        if (struct IFFHandle *iff = m.open(IFFF_READ)) {
            struct DocLeftOut leftOut = {};
            if (declareStops(iff) == 0 && ParseIFF(iff, IFFPARSE_SCAN) == 0)
                gob_app_ReadDocGOBs(iff, ad, &leftOut);
            MemIFF::close(iff);
        }
        auto *h = static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder);
        std::set<ULONG> ids;
        check(&h->doh_top_object_list, ids, 0);
        // the id table holds exactly the objects' ids, each once
        std::multiset<ULONG> table;
        for (struct IdNode *n = idh_First(h->doh_ID_ht); n; n = idh_Next(n)) table.insert(n->in_Key);
        if (table.size() != ids.size() || std::set<ULONG>(table.begin(), table.end()) != ids) std::abort();
        if (ad->ad_Render->rc_ReadList || (ad->ad_Render->rc_Flags & (RC_LOADING | RC_READING))) std::abort();

        // the same bytes pasted: into a view's members, fresh ids, the pasted ones selected
        if (APTR view = view_New(ad, DOB_PAGECODE(5, 0, 0))) {
            h->doh_currentlist = reinterpret_cast<struct MinList *>(dob_Get(view, GRPA_Members));
            MemIFF paste;
            paste.bytes.assign(data, data + size);
            if (struct IFFHandle *iff = paste.open(IFFF_READ)) {
                if (declareStops(iff) == 0 && ParseIFF(iff, IFFPARSE_SCAN) == 0) {
                    ad->ad_Render->rc_Flags |= RC_CLIPTRANSFER;
                    gob_app_ReadDocGOBs(iff, ad, nullptr);
                    ad->ad_Render->rc_Flags &= ~RC_CLIPTRANSFER;
                }
                MemIFF::close(iff);
            }
            std::set<ULONG> pasted;
            check(&h->doh_top_object_list, pasted, 0, false);
            for (struct MinNode *n = h->doh_currentlist->mlh_Head; n->mln_Succ; n = n->mln_Succ)
                if (dob_Get(n, DOBA_Type) == OT_VIEW) std::abort();   // no view among the pasted
            h->doh_currentlist = &h->doh_top_object_list;
        }
    }
    if (ad->ad_ObjectHolder) doh_Delete(&wc, static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder));
    gob_app_FreeRenderContext(&wc, ad);
    if (ad->ad_Handlers) hl_FreeList(&wc, ad->ad_Handlers);
    FreeDataStream(&ad->ad_DocFonts);   // text blocks read enter their fonts
    FreeMemPool(&wc.wc_GUI.gui_Pool);
    std::free(ad);
    return 0;
}
