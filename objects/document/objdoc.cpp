// The operations other parts apply to all objects of a document: they reach every object through the views
// (DOBM_BROADCAST, groups passing it on to their members), and the renumbering of page codes.
#include "objects/objdoc.h"

#include "app/window.h"
#include "fileio/docfonts.h"
#include "objects/docobject.h"
#include "objects/memberindex.h"
#include "objects/group.h"
#include "objects/holder.h"
#include "sections/section.h"
#include "sections/sections.h"

#include "plat/calllog.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// Reaches a document's objects through the holder's list of views, either by broadcasting one
// message or by walking views and members directly. Broadcast answers are or'ed together, which
// the font functions turn into a yes or no. Renumbering has a single rule, gob_app_RenumberCode,
// applied in turn to the views, their members, the keys of the view table and the active page, so
// that these agree afterwards. Without a holder nothing is sent or renumbered.
struct ObjectHolder *holderOf(struct CTAppData *ad) {
    return ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
}

// The message to every object of every view; the answers or'ed.
IPTR broadcast(struct CTAppData *ad, struct dobBroadcast *msg) {
    struct ObjectHolder *h = holderOf(ad);
    if (!h) return 0;
    IPTR any = 0;
    // A nonzero answer does not end the loop: each view gets the message, which a font replacement
    // depends on.
    for (struct MinNode *n = h->doh_top_object_list.mlh_Head; n->mln_Succ; n = n->mln_Succ) any |= DoShellMethodA(n, msg);
    return any;
}

IPTR broadcastPtr(struct CTAppData *ad, APTR message) {
    struct ObjectHolder *h = holderOf(ad);
    if (!h) return 0;
    struct dobBroadcastPtr msg = {DOBM_BROADCASTPTR, message};
    IPTR any = 0;
    for (struct MinNode *n = h->doh_top_object_list.mlh_Head; n->mln_Succ; n = n->mln_Succ) any |= DoShellMethodA(n, &msg);
    return any;
}

struct Renumber {
    // from and delta count only while map is null; with a map, its answer alone decides.
    WORD type, from, delta;
    PageMapFn map;
    APTR data;
    bool apply(ULONG code, ULONG *out) const {
        return gob_app_RenumberCode(code, type, from, delta, map, data, out) != FALSE;
    }
};

// A deleted object keeps its code, but its members are still visited. The recursion ends where
// dob_Get answers 0 for GRPA_Members.
void shiftObjectCodes(struct MinList *list, const Renumber &r) {
    for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *o = reinterpret_cast<struct DocObject *>(n);
        ULONG code;
        if (!dob_IsDeleted(o) && r.apply(o->do_Page, &code)) dob_SetPage(o, code);
        if (auto *members = reinterpret_cast<struct MinList *>(dob_Get(o, GRPA_Members))) shiftObjectCodes(members, r);
    }
}

// The view table's keys follow without any memory: the nodes are taken out into a chain of their own and entered
// again by their new keys (nothing can fail half way, so no layer keeps a stale key).
void rekeyViews(struct ObjectHolder *h, const Renumber &r) {
    struct IdTable *t = &h->doh_view_ht->ht_Table;
    struct IdNode *chain = nullptr;
    for (struct IdNode *n = idh_First(t); n;) {
        // Taken while n is still in the table, since in_Next is reused for the chain just below.
        struct IdNode *next = idh_Next(n);
        idh_Remove(t, n);
        n->in_Next = chain;
        chain = n;
        n = next;
    }
    // Entering begins only when the table is empty. Otherwise the walk could meet a node again
    // under its new key and shift it twice, and with a delta of 1 a key moved from 3 to 4 would
    // meet the old 4.
    while (chain) {
        struct IdNode *n = chain;
        chain = chain->in_Next;
        n->in_Next = nullptr;
        ULONG code;
        // A key the rule does not touch goes back in unchanged.
        if (r.apply(n->in_Key, &code)) n->in_Key = code;
        idh_Insert(t, n);
    }
}

void shiftPageViews(struct CTAppData *ad, const Renumber &r) {
    struct ObjectHolder *h = holderOf(ad);
    if (!h) return;
    for (struct MinNode *n = h->doh_top_object_list.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        ULONG code;
        const ULONG old = ULONG(dob_Get(n, VIEWA_PageCode));
        // A view whose code stays is passed over together with its members, so objects are
        // renumbered only under a view that moves.
        if (!r.apply(old, &code)) continue;
        const struct TagItem tags[] = {{VIEWA_PageCode, code}, {TAG_DONE, 0}};
        SetShellAttrsA(n, tags);
        if (auto *members = reinterpret_cast<struct MinList *>(dob_Get(n, GRPA_Members))) shiftObjectCodes(members, r);
    }
    if (h->doh_view_ht) rekeyViews(h, r);
    ULONG code;
    if (h->doh_ActivePage && r.apply(h->doh_ActivePage, &code)) h->doh_ActivePage = code;
}

} // namespace

// A code holds the type in its top 8 bits, the number in the middle 16 and the layer in the low 8.
// With type 1, from 3 and delta 1, 0x01000302 becomes 0x01000402. On FALSE, *out is not written,
// so callers read it only after TRUE.
BOOL gob_app_RenumberCode(ULONG code, WORD type, WORD from, WORD delta, PageMapFn map, APTR data, ULONG *out) {
    if (code == DOB_PAGE_DELETED || WORD(code >> 24) != type) return FALSE;
    const WORD number = WORD((code >> 8) & 0xFFFF);
    WORD now;
    if (map) {
        now = map(data, number);
        if (now == number) return FALSE;
    } else {
        if (number < from) return FALSE;
        // The number is signed; a result of -1 is put back as 0xFFFF through the UWORD cast,
        // without spilling into the type bits.
        now = WORD(number + delta);
    }
    *out = (code & 0xFF0000FFUL) | (ULONG(UWORD(now)) << 8);
    return TRUE;
}

void gob_app_ShiftPageViews(struct CTAppData *ad, WORD type, WORD from, WORD delta) {
    rt_ReportCall("gob_app_ShiftPageViews", 0, IPTR(ad), IPTR(type), IPTR(from));
    shiftPageViews(ad, {type, from, delta, nullptr, nullptr});
}

void gob_app_MapPageViews(struct CTAppData *ad, WORD type, WORD from, PageMapFn map, APTR data) {
    rt_ReportCall("gob_app_MapPageViews", 0, IPTR(ad), IPTR(type), IPTR(from));
    // The map has to be there, because a null one would make the rule fall back to a shift by
    // delta. from is passed on but not consulted.
    if (map) shiftPageViews(ad, {type, from, 0, map, data});
}

// Only an id found in the document's font table is asked about; any other answers FALSE without a
// broadcast. The message points into the table itself, so the table must stay in place until the
// broadcast returns.
BOOL gob_app_FontInUse(struct CTAppData *ad, UWORD font) {
    if (!ad) return FALSE;
    const auto *fonts = reinterpret_cast<const struct FontName *>(ad->ad_DocFonts.Data);
    const LONG n = LONG(ad->ad_DocFonts.DataLength / sizeof(struct FontName));
    for (LONG i = 0; i < n; ++i) {
        if (fonts[i].fn_ID != font) continue;
        struct dobBroadcast msg = {DOBM_BROADCAST, 0, DOBM_USESFONT, 0, {IPTR(&fonts[i])}};
        return broadcast(ad, &msg) ? TRUE : FALSE;
    }
    return FALSE;
}

BOOL gob_app_ReplaceFont(struct CTAppData *ad, const struct FontName *oldFont, const struct FontName *newFont) {
    if (!oldFont || !newFont) return FALSE;
    struct dobReplaceFont msg = {DOBM_REPLACEFONT, IPTR(oldFont), IPTR(newFont)};
    return broadcastPtr(ad, &msg) ? TRUE : FALSE;
}

void gob_app_BindSections(struct CTAppData *ad) {
    struct dobBroadcast msg = {DOBM_BROADCAST, 0, DOBM_BINDSECTION, 0, {}};
    broadcast(ad, &msg);
}

void gob_app_SetAllPictureDisplay(struct CTAppData *ad, LONG display) {
    // The caller's 3 becomes 2 and 2 becomes 0, while other values pass unchanged, so 1 stays 1.
    const LONG value = display == 3 ? 2 : display == 2 ? 0 : display;
    const struct TagItem tags[] = {{IMGA_Display, IPTR(value)}, {TAG_DONE, 0}};
    struct dobBroadcast msg = {DOBM_BROADCAST, 0, OM_SET, 0, {IPTR(tags)}};
    broadcast(ad, &msg);
}

struct te *gob_app_SectionTE(struct CTAppData *ad, ULONG pageCode) {
    if (!ad) return nullptr;
    const UBYTE layer = UBYTE(pageCode & 0xFF);
    // Checked before the section is looked up, so that past this point a layer neither body nor
    // right can only be left.
    if (layer != DOB_LAYER_BODY && layer != DOB_LAYER_RIGHT && layer != DOB_LAYER_LEFT) return nullptr;
    struct Section *s = sect_Find(ad, WORD(pageCode >> 24), WORD((pageCode >> 8) & 0xFFFF), -1, nullptr, nullptr);
    if (!s) return nullptr;
    return layer == DOB_LAYER_BODY ? s->sec_main : layer == DOB_LAYER_RIGHT ? s->sec_rmast : s->sec_lmast;
}
