// The registry: driver plug-ins, typefaces (one per font file name) and the shared size instances.
// Lists and counters change under Forbid; typefaces are made and unmade under the registry semaphore, so two
// tasks never create the same one twice. Lock order: semaphore, then Forbid.
#include "gf_base.h"

#include <cstring>
#include <initializer_list>

namespace {

// MinList helpers: exec's list calls take the larger struct List.
void gf_NewMinList(struct MinList *l) {
    // In an empty list the head points at mlh_Tail, whose null plays the end node's mln_Succ.
    // Walks therefore stop at a node without a successor, not at a null pointer.
    l->mlh_Head = reinterpret_cast<struct MinNode *>(&l->mlh_Tail);
    l->mlh_Tail = nullptr;
    l->mlh_TailPred = reinterpret_cast<struct MinNode *>(&l->mlh_Head);
}

// In an empty list mlh_TailPred is the head itself, so the first node needs no special case.
void gf_MinAddTail(struct MinList *l, struct MinNode *n) {
    struct MinNode *tail = reinterpret_cast<struct MinNode *>(&l->mlh_Tail);
    n->mln_Succ = tail;
    n->mln_Pred = l->mlh_TailPred;
    l->mlh_TailPred->mln_Succ = n;
    l->mlh_TailPred = n;
}

// The node must be on a list; its own links are left as they were.
void gf_MinRemove(struct MinNode *n) {
    n->mln_Pred->mln_Succ = n->mln_Succ;
    n->mln_Succ->mln_Pred = n->mln_Pred;
}

LONG gf_MD(std::initializer_list<LONG> num, std::initializer_list<LONG> den) {
    return gf_MulDiv(num.begin(), LONG(num.size()), den.begin(), LONG(den.size()));
}

// Computes the four words that gf_OpenSizedFontAngle compares and stores in sf_Keys. For engine
// fonts they hold only the effective resolutions, which gf_ObtainGlyph reads back from words 0 and
// 2; size, slant and angle do not enter.
void gf_KeyWords(const struct FontInfo *fi, WORD size, WORD slant, const struct OutputSpec *spec, WORD width,
                 WORD angle, LONG words[4]) {
    if (gf_IsEngineFont(fi)) {
        // Width is a percentage: os_XRes 720 with width 50 gives 36500 / 1000 = 36. With os_YRes
        // 720, ky is 72 and word 2 becomes 0x00240048.
        const LONG kx = (LONG(spec->os_XRes) * width + 500) / 1000;   // effective horizontal dpi
        const LONG ky = (LONG(spec->os_YRes) + 5) / 10;
        words[0] = kx;
        words[1] = 0;
        words[2] = LONG((ULONG(kx) << 16) | (ULONG(ky) & 0xFFFF));
        words[3] = ky;
        return;
    }
    // Other fonts get a 2 x 2 matrix of scale, rotation and slant. The sines are scaled by 2048,
    // which the denominators take out again. Size 625 at 720 in both directions, width 100, slant
    // 0 and angle 0 give 2048, 0, 0, 2048.
    const LONG c = gf_Cos(angle), s = gf_Sin(angle);
    const LONG sx = spec->os_XRes, sy = spec->os_YRes;
    words[0] = gf_MD({128, size, sx, c, width}, {28125, 2048, 100});
    words[1] = gf_MD({128, size, sx, c, width, slant}, {28125, 2048, 100, 10}) - gf_MD({128, size, sx, s}, {28125, 2048});
    words[2] = gf_MD({128, size, sy, s, width}, {28125, 2048, 100});
    words[3] = gf_MD({128, size, sy, s, width, slant}, {28125, 2048, 100, 10}) + gf_MD({128, size, sy, c}, {28125, 2048});
}

} // namespace

// Registering a path again answers the existing node, even if the allocation failed. Node and name
// share one block, so gf_FreeDrivers releases both with one FreeVec.
struct FontDriverNode *gf_AddDriver(CONST_STRPTR path, struct GlyphForgeBase *base) {
    if (!path) return nullptr;
    const size_t len = std::strlen(path);
    // Made before Forbid (no allocation inside it), dropped again when the path is already registered.
    auto *fresh =
        static_cast<struct FontDriverNode *>(AllocVec(sizeof(struct FontDriverNode) + len + 1, MEMF_PUBLIC | MEMF_CLEAR));
    if (fresh) {
        char *copy = reinterpret_cast<char *>(fresh + 1);
        std::memcpy(copy, path, len + 1);
        fresh->fd_Node.ln_Name = copy;
    }
    Forbid();
    // Search and insertion share one Forbid, otherwise two tasks could both miss the path and add
    // it twice.
    auto *node = reinterpret_cast<struct FontDriverNode *>(FindName(&base->gfb_Drivers, path));
    if (!node && fresh) {
        AddTail(&base->gfb_Drivers, &fresh->fd_Node);
        node = fresh;
        fresh = nullptr;
    }
    Permit();
    if (fresh) FreeVec(fresh);
    return node;
}

void gf_FreeDrivers(struct GlyphForgeBase *base) {
    while (struct Node *n = RemHead(&base->gfb_Drivers)) FreeVec(n);
}

// The key is the file part alone, so the same file name in two directories gives one typeface,
// described by whichever path was opened first.
struct Typeface *gf_OpenTypeface(CONST_STRPTR path) {
    struct GlyphForgeBase *base = gf_Base;
    if (!path || !base) return nullptr;
    CONST_STRPTR name = gf_FilePart(path);
    const size_t len = std::strlen(name);
    // Too long a name is refused rather than cut, since two cut names could become the same key.
    if (len >= GF_KEY_LENGTH) return nullptr;
    char key[GF_KEY_LENGTH];
    // FindName is case-sensitive, so a to z are folded here; the <= copies the terminating null as
    // well.
    for (size_t i = 0; i <= len; ++i) {
        const char c = name[i];
        key[i] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }

    ObtainSemaphore(&base->gfb_Lock);
    Forbid();
    auto *tf = reinterpret_cast<struct Typeface *>(FindName(&base->gfb_Typefaces, key));
    if (tf) {
        tf->ty_OpenCount++;
        Permit();
        ReleaseSemaphore(&base->gfb_Lock);
        return tf;
    }
    // Forbid ends before the allocation and gf_OpenFontInfo, which may wait; the semaphore alone
    // keeps other openers out meanwhile.
    Permit();

    tf = static_cast<struct Typeface *>(AllocVec(sizeof(struct Typeface), MEMF_PUBLIC | MEMF_CLEAR));
    if (tf) {
        std::memcpy(tf->ty_Key, key, len + 1);
        tf->ty_Node.ln_Name = tf->ty_Key;
        tf->ty_Node.ln_Pri = 0;
        gf_NewMinList(&tf->ty_Instances);
        tf->ty_OpenCount = 1;
        tf->ty_FontInfo = gf_OpenFontInfo(path);
        // The typeface is not on the list yet, so freeing the block is enough.
        if (!tf->ty_FontInfo) {
            FreeVec(tf);
            tf = nullptr;
        } else {
            Forbid();
            AddHead(&base->gfb_Typefaces, &tf->ty_Node);
            Permit();
        }
    }
    ReleaseSemaphore(&base->gfb_Lock);
    return tf;
}

void gf_CloseTypeface(struct Typeface *tf) {
    struct GlyphForgeBase *base = gf_Base;
    if (!tf || !base) return;
    ObtainSemaphore(&base->gfb_Lock);
    Forbid();
    // Counting down and unlinking happen in one Forbid, so no search can find a typeface whose
    // count is 0. Freeing follows after Permit, still under the semaphore.
    const BOOL last = --tf->ty_OpenCount == 0;
    if (last) Remove(&tf->ty_Node);
    Permit();
    if (last) {
        gf_FreeFontInfo(tf->ty_FontInfo);
        FreeVec(tf);
    }
    ReleaseSemaphore(&base->gfb_Lock);
}


// Every call takes one typeface reference, also when it ends in an existing instance. An instance is shared
// only when width and resolution match too: the key words alone can agree for different widths and
// resolutions, and the instance's width and resolution decide its advances and pixel positions.
struct SizedFont *gf_OpenSizedFontAngle(CONST_STRPTR path, WORD size, WORD slant, const struct OutputSpec *spec,
                                        WORD width, WORD angle) {
    if (!spec) return nullptr;
    struct Typeface *tf = gf_OpenTypeface(path);
    if (!tf) return nullptr;
    LONG words[4];
    // Worked out before Forbid because gf_MulDiv allocates.
    gf_KeyWords(tf->ty_FontInfo, size, slant, spec, width, angle, words);

    struct SizedFont *found = nullptr;
    Forbid();
    for (auto *n = tf->ty_Instances.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *sf = reinterpret_cast<struct SizedFont *>(n);
        // Slant is not compared by itself; for fonts without an engine it shows in words 1 and 3.
        if (sf->sf_Size == size && sf->sf_Angle == angle && sf->sf_Width == width &&
            std::memcmp(sf->sf_Keys, words, sizeof(words)) == 0 && sf->sf_Spec.os_XRes == spec->os_XRes &&
            sf->sf_Spec.os_YRes == spec->os_YRes) {
            found = sf;
            found->sf_OpenCount++;
            break;
        }
    }
    if (!found) {
        // Still in the Forbid of the search, so no other task can add the same instance in
        // between. MEMF_CLEAR leaves every glyph slot empty and unmeasured.
        found = static_cast<struct SizedFont *>(AllocVec(sizeof(struct SizedFont), MEMF_PUBLIC | MEMF_CLEAR));
        if (found) {
            found->sf_Typeface = tf;
            found->sf_Size = size;
            found->sf_Width = width;
            found->sf_Angle = angle;
            std::memcpy(found->sf_Keys, words, sizeof(words));
            found->sf_Spec = *spec;
            found->sf_OpenCount = 1;
            gf_MinAddTail(&tf->ty_Instances, &found->sf_Node);
        }
    }
    Permit();
    // Without an instance nobody would return the typeface reference taken above.
    if (!found) gf_CloseTypeface(tf);
    return found;
}

void gf_CloseSizedFont(struct SizedFont *sf) {
    if (!sf) return;
    // Read first, because the instance may be freed before the typeface is closed.
    struct Typeface *tf = sf->sf_Typeface;
    Forbid();
    if (--sf->sf_OpenCount < 1) {
        gf_MinRemove(&sf->sf_Node);
        // gf_FreeGlyphSlot passes over locked glyphs, so each lock from gf_ObtainGlyph has to be
        // returned before the last close.
        for (struct GlyphSlot &slot : sf->sf_Slots) gf_FreeGlyphSlot(&slot);
        FreeVec(sf);
    }
    Permit();
    // Each close returns the one reference its open took. It waits until after Permit because
    // gf_CloseTypeface obtains the semaphore, which must come before Forbid.
    gf_CloseTypeface(tf);
}
