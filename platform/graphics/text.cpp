// Bitmap fonts: the font list, OpenFont with the provider hook, drawing and measuring text with soft styles.
#include "graphics/gfx_state.h"

#include "plat/fontglyphs.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace rt::gfx {
namespace {

// Where one character's bits lie in the font's strike and how far it moves the pen. A default
// Glyph has no bits and no advance, so drawGlyph skips it.
struct Glyph {
    long long bitOffset = 0;
    int bitWidth = 0;
    int space = 0;
    int kern = 0;
};

void buildGlyph(const TextFont *f, LONG idx);

// Looks a character up in the font's parallel tables. Codes outside tf_LoChar..tf_HiChar share the
// one slot after the last character: with 32..126 that is index 95, so each table needs hi - lo +
// 2 entries.
Glyph glyphOf(const TextFont *f, UBYTE ch) {
    Glyph g;
    const int lo = f->tf_LoChar, hi = std::max<int>(f->tf_HiChar, lo);
    const int idx = (ch >= lo && ch <= hi) ? ch - lo : hi - lo + 1;
    if (f->tf_CharLoc) {
        const ULONG *locs = static_cast<const ULONG *>(f->tf_CharLoc);
        ULONG loc = __atomic_load_n(&locs[idx], __ATOMIC_ACQUIRE);
        // The builder fills the slot through the font, so the entry is loaded again afterwards. If
        // it is still unbuilt, zero stands in: the glyph is blank but keeps its spacing and
        // kerning.
        if (loc == RT_GLYPH_UNBUILT) {   // a glyph drawn in on first use
            buildGlyph(f, idx);
            loc = __atomic_load_n(&locs[idx], __ATOMIC_ACQUIRE);
            if (loc == RT_GLYPH_UNBUILT) loc = 0;
        }
        // The high half is the bit offset and the low half the width: 0x00300008 means 8 bits
        // starting at bit 48.
        g.bitOffset = loc >> 16;
        g.bitWidth = static_cast<int>(loc & 0xFFFF);
    }
    g.space = f->tf_CharSpace ? static_cast<const WORD *>(f->tf_CharSpace)[idx] : f->tf_XSize;
    g.kern = f->tf_CharKern ? static_cast<const WORD *>(f->tf_CharKern)[idx] : 0;
    return g;
}

// A font that names no smear gets 1, so soft bold still moves the second strike by a pixel.
int smearOf(const TextFont *f) { return f->tf_BoldSmear ? f->tf_BoldSmear : 1; }

// Text and measure both take their advance from here, which keeps drawn and measured widths equal.
// Soft bold widens the step only when the font is not bold by itself.
int advanceOf(const RastPort *rp, const TextFont *f, const Glyph &g) {
    int a = g.space + rp->TxSpacing;
    if ((rp->AlgoStyle & FSF_BOLD) && !(f->tf_Style & FSF_BOLD)) a += smearOf(f);
    return a;
}

// Width is the pen movement; minX and maxX are the inclusive ink bounds relative to the start. The
// start value of -1 for maxX makes empty text 0 pixels wide, as maxX - minX + 1.
struct Measure {
    long long width = 0;
    long long minX = 0, maxX = -1;
};

// Walks the text without drawing it. With dir -1, s points at the last character and the walk goes
// towards lower addresses, so s must have count characters on that side.
Measure measure(const RastPort *rp, const TextFont *f, const UBYTE *s, ULONG count, long dir = 1) {
    Measure m;
    const bool bold = (rp->AlgoStyle & FSF_BOLD) && !(f->tf_Style & FSF_BOLD);
    const bool italic = (rp->AlgoStyle & FSF_ITALIC) && !(f->tf_Style & FSF_ITALIC);
    const int slant = italic ? f->tf_Baseline / 2 : 0;
    for (ULONG i = 0; i < count; ++i) {
        const Glyph g = glyphOf(f, s[static_cast<long>(i) * dir]);
        const long long x = m.width + g.kern;
        m.minX = std::min(m.minX, x);
        // Soft styles can push ink past the advance. An 8-bit glyph at x 0 with smear 1 and a
        // slant of 3 ends at 0 + 8 - 1 + 1 + 3 = 11.
        if (g.bitWidth) m.maxX = std::max(m.maxX, x + g.bitWidth - 1 + (bold ? smearOf(f) : 0) + slant);
        m.width += advanceOf(rp, f, g);
    }
    // Trailing blanks have no ink but still belong to the extent, so maxX reaches at least the
    // last pixel the pen passed.
    m.maxX = std::max(m.maxX, m.width - 1);
    return m;
}

void drawGlyph(Surface &s, const Ink &ink, const Clip &c, const TextFont *f, const Glyph &g, long long x, long long top,
               bool italic) {
    const uint8_t *data = static_cast<const uint8_t *>(f->tf_CharData);
    if (!data || g.bitWidth <= 0) return;
    if (!italic) {
        blitTemplate(s, ink, c, data, g.bitOffset, f->tf_Modulo, x, top, g.bitWidth, f->tf_YSize);
        return;
    }
    for (int r = 0; r < f->tf_YSize; ++r) {
        // Soft italic blits row by row, each shifted by half its distance from the baseline. With
        // a baseline of 6, row 0 moves right by 3, row 6 stays put and row 8 moves left by 1.
        const int shift = (f->tf_Baseline - r) / 2;
        blitTemplate(s, ink, c, data + static_cast<size_t>(r) * f->tf_Modulo, g.bitOffset, f->tf_Modulo, x + shift,
                     top + r, g.bitWidth, 1);
    }
}

List &fontList() { return base().TextFonts; }

// The font's glyph builder (diskfont's), read without the font lock on every text call.
rt_FontGlyphBuilder g_glyphBuilder = nullptr;

// A font opened without its glyphs gets them before anything reads them.
inline void ready(const TextFont *f) {
    if (f && !__atomic_load_n(&f->tf_CharLoc, __ATOMIC_ACQUIRE)) rt_FontGlyphs(const_cast<TextFont *>(f));
}

// Asks for the single slot idx, where rt_FontGlyphs passes -1 instead. With no builder installed
// nothing happens and glyphOf falls back to a blank glyph.
void buildGlyph(const TextFont *f, LONG idx) {
    if (rt_FontGlyphBuilder b = __atomic_load_n(&g_glyphBuilder, __ATOMIC_ACQUIRE)) b(const_cast<TextFont *>(f), idx);
}

} // namespace
} // namespace rt::gfx

using namespace rt::gfx;

extern "C" {

// Draws at the pen, whose cp_y is the baseline, and leaves cp_x after the last character. The pen
// moves even when there is no surface or the clip is empty, since callers may go on from that
// position.
LONG Text(struct RastPort *rp, CONST_STRPTR string, ULONG count) {
    if (rp) ready(rp->Font);   // before the layer lock: building a font opens the engine
    LayerLock lk(rp);
    if (!rp || !string || !count) return 0;
    TextFont *f = rp->Font;
    if (!f) return 0;
    const UBYTE *str = reinterpret_cast<const UBYTE *>(string);
    Surface s;
    Clip c;
    const bool drawable = surfaceOf(targetOf(rp), s) && !(c = clipFor(rp, s)).empty();
    const bool bold = (rp->AlgoStyle & FSF_BOLD) && !(f->tf_Style & FSF_BOLD);
    const bool italic = (rp->AlgoStyle & FSF_ITALIC) && !(f->tf_Style & FSF_ITALIC);
    const bool underline = (rp->AlgoStyle & FSF_UNDERLINED) && !(f->tf_Style & FSF_UNDERLINED);
    // The position is kept in 64 bits so that a long string cannot overflow on the way; it is
    // clamped only when stored back in cp_x.
    long long x = rp->cp_x;
    const long long top = static_cast<long long>(rp->cp_y) - f->tf_Baseline;
    if (drawable) {
        const Ink base = inkFor(rp, s);
        const bool jam2 = (base.mode & JAM2) && !(base.mode & COMPLEMENT);
        const bool inv = base.mode & INVERSVID;
        Ink fg = base, bgFill = base;
        // JAM2 is split into a background fill of the whole character cell and a JAM1 glyph on
        // top. Otherwise the second strike of soft bold would paint background over the first.
        // Inverse video is resolved here by swapping the two pens.
        if (jam2) {
            fg.mode = JAM1;
            fg.fg = inv ? base.bg : base.fg;
            bgFill.mode = JAM1;
            bgFill.fg = inv ? base.fg : base.bg;
        }
        for (ULONG i = 0; i < count; ++i) {
            const Glyph g = glyphOf(f, str[i]);
            const int adv = advanceOf(rp, f, g);
            if (jam2 && adv > 0) fillRect(s, bgFill, c, x, top, x + adv - 1, top + f->tf_YSize - 1);
            drawGlyph(s, fg, c, f, g, x + g.kern, top, italic);
            if (bold) drawGlyph(s, fg, c, f, g, x + g.kern + smearOf(f), top, italic);
            if (underline && adv > 0) {
                Ink ul = fg;
                // In the split JAM2 case the mode is already plain JAM1, so this matters only for
                // the other modes: the line keeps their remaining flags but not the inversion.
                if (ul.mode & INVERSVID) ul.mode &= ~INVERSVID;
                // The underline lies one row below the baseline and spans the full advance, so the
                // lines of neighbouring characters join up.
                fillRect(s, ul, c, x, rp->cp_y + 1LL, x + adv - 1, rp->cp_y + 1LL);
            }
            x += adv;
        }
    } else {
        x += measure(rp, f, str, count).width;
    }
    rp->cp_x = static_cast<LONG>(std::clamp<long long>(x, INT32_MIN, INT32_MAX));
    return 0;
}

// Returns the pen movement, not the ink width, so slanted or kerned overhang is not included. The
// result is held within a WORD: 40000 pixels come back as 32767.
WORD TextLength(struct RastPort *rp, CONST_STRPTR string, ULONG count) {
    if (!rp || !rp->Font || !string) return 0;
    ready(rp->Font);
    const long long w = measure(rp, rp->Font, reinterpret_cast<const UBYTE *>(string), count).width;
    return static_cast<WORD>(std::clamp<long long>(w, -32768, 32767));
}

// The result is cleared first, so a missing RastPort or font yields all zeros. A null string with
// a font counts as empty text: width 0 and MaxX -1, but the font's full height.
void TextExtent(struct RastPort *rp, CONST_STRPTR string, ULONG count, struct TextExtent *te) {
    if (!te) return;
    std::memset(te, 0, sizeof(*te));
    if (!rp || !rp->Font) return;
    const TextFont *f = rp->Font;
    ready(f);
    const Measure m = string ? measure(rp, f, reinterpret_cast<const UBYTE *>(string), count) : Measure{};
    te->te_Width = static_cast<UWORD>(std::clamp<long long>(m.width, 0, 0xFFFF));
    te->te_Height = f->tf_YSize;
    te->te_Extent.MinX = static_cast<WORD>(std::clamp<long long>(m.minX, -32768, 32767));
    te->te_Extent.MaxX = static_cast<WORD>(std::clamp<long long>(m.maxX, -32768, 32767));
    // Vertical bounds are relative to the baseline: a height of 8 with a baseline of 6 gives rows
    // -6 to 1.
    te->te_Extent.MinY = static_cast<WORD>(-static_cast<int>(f->tf_Baseline));
    te->te_Extent.MaxY = static_cast<WORD>(f->tf_YSize - f->tf_Baseline - 1);
}

// Returns how many characters fit into both the box and the constraining extent. A negative
// strDirection means string points at the last character and is read backwards. When even the
// font's height does not fit, the answer is 0 and te stays cleared.
ULONG TextFit(struct RastPort *rp, CONST_STRPTR string, ULONG strLen, struct TextExtent *te,
              const struct TextExtent *constrainingExtent, LONG strDirection, ULONG constrainingBitWidth,
              ULONG constrainingBitHeight) {
    if (te) std::memset(te, 0, sizeof(*te));
    if (!rp || !rp->Font || !string) return 0;
    const TextFont *f = rp->Font;
    ready(f);
    unsigned long long maxW = constrainingBitWidth, maxH = constrainingBitHeight;
    if (constrainingExtent) {
        // Extents are inclusive, hence the + 1. An inverted extent counts as 0 rather than
        // wrapping to a huge unsigned limit.
        const long long cw = static_cast<long long>(constrainingExtent->te_Extent.MaxX) - constrainingExtent->te_Extent.MinX + 1;
        const long long ch = static_cast<long long>(constrainingExtent->te_Extent.MaxY) - constrainingExtent->te_Extent.MinY + 1;
        maxW = std::min<unsigned long long>(maxW, cw > 0 ? cw : 0);
        maxH = std::min<unsigned long long>(maxH, ch > 0 ? ch : 0);
    }
    if (f->tf_YSize > maxH) return 0;
    const long dir = strDirection < 0 ? -1 : 1;
    const UBYTE *s = reinterpret_cast<const UBYTE *>(string);
    ULONG n = 0;
    // Each round measures the whole prefix again, because ink bounds depend on every glyph so far.
    // With plain 8-pixel glyphs and a limit of 20, two fit (16) and the third (24) ends the loop.
    for (; n < strLen; ++n) {
        const Measure m = measure(rp, f, s, n + 1, dir);
        if (static_cast<unsigned long long>(m.maxX - std::min<long long>(m.minX, 0) + 1) > maxW) break;
    }
    if (te) {
        // The last measurement in the loop may be of the prefix that was too wide, so the accepted
        // length is measured afresh.
        const Measure m = measure(rp, f, s, n, dir);
        te->te_Width = static_cast<UWORD>(std::clamp<long long>(m.width, 0, 0xFFFF));
        te->te_Height = f->tf_YSize;
        te->te_Extent = {static_cast<WORD>(m.minX), static_cast<WORD>(-static_cast<int>(f->tf_Baseline)),
                         static_cast<WORD>(std::clamp<long long>(m.maxX, -32768, 32767)),
                         static_cast<WORD>(f->tf_YSize - f->tf_Baseline - 1)};
    }
    return n;
}

// Copies the font's metrics into the RastPort and drops its soft styles, so SetSoftStyle has to
// come after SetFont. The font's open count is not touched; the caller keeps the font open.
LONG SetFont(struct RastPort *rp, struct TextFont *font) {
    if (!rp || !font) return FALSE;
    ready(font);
    rp->Font = font;
    rp->TxHeight = font->tf_YSize;
    rp->TxWidth = font->tf_XSize;
    rp->TxBaseline = font->tf_Baseline;
    rp->AlgoStyle = 0;
    return TRUE;
}

void AskFont(struct RastPort *rp, struct FontAttr *ta) {
    if (!ta) return;
    std::memset(ta, 0, sizeof(*ta));
    if (!rp || !rp->Font) return;
    // This is the font's own name string, not a copy, so it is valid only as long as the font is.
    ta->ta_Name = rp->Font->tf_Message.mn_Node.ln_Name;
    ta->ta_YSize = rp->Font->tf_YSize;
    ta->ta_Style = static_cast<UBYTE>(rp->Font->tf_Style | rp->AlgoStyle);
    ta->ta_Flags = rp->Font->tf_Flags;
}

// Only styles the font lacks by itself can be added in software; with no font set there are none.
ULONG AskSoftStyle(struct RastPort *rp) {
    if (!rp || !rp->Font) return 0;
    return ~static_cast<ULONG>(rp->Font->tf_Style) & (FSF_UNDERLINED | FSF_BOLD | FSF_ITALIC);
}

// Changes only the bits that are both enabled and possible. For a bold font, asking for bold and
// italic sets just italic in AlgoStyle, yet the returned style has both bits, since the font's own
// style is added.
ULONG SetSoftStyle(struct RastPort *rp, ULONG style, ULONG enable) {
    if (!rp) return 0;
    const ULONG can = enable & AskSoftStyle(rp);
    rp->AlgoStyle = static_cast<UBYTE>((rp->AlgoStyle & ~can) | (style & can));
    return rp->AlgoStyle | (rp->Font ? rp->Font->tf_Style : 0);
}

// Tries the list for name and size, then the provider, then the nearest size of that name. List
// matches are counted in tf_Accessors here; a provider's font is returned as it comes.
struct TextFont *OpenFont(const struct FontAttr *ta) {
    if (!ta || !ta->ta_Name) return nullptr;
    rt_FontProvider provider;
    {
        std::lock_guard<std::mutex> g(state().fontMutex);
        List &l = fontList();
        TextFont *exact = nullptr;
        for (Node *n = l.lh_Head; n && n->ln_Succ; n = n->ln_Succ) {
            // The cast works because the list node is the first member of the font, through
            // tf_Message.
            TextFont *f = reinterpret_cast<TextFont *>(n);
            if (!n->ln_Name || strcasecmp(n->ln_Name, ta->ta_Name) != 0 || f->tf_YSize != ta->ta_YSize) continue;
            // The first font of the right size is kept unless a later one matches the style
            // exactly and the kept one does not.
            if (!exact || ((f->tf_Style ^ ta->ta_Style) == 0 && (exact->tf_Style ^ ta->ta_Style) != 0)) exact = f;
        }
        if (exact) {
            ++exact->tf_Accessors;
            return exact;
        }
        // The hook is copied under the lock but called after its release: a provider that calls
        // AddFont or OpenFont takes the same non-recursive mutex and would deadlock.
        provider = state().fontProvider;
    }
    if (provider)
        if (TextFont *f = provider(ta)) return f;
    // The nearest size of the same name.
    std::lock_guard<std::mutex> g(state().fontMutex);
    // The list is searched anew, since it may have changed while the lock was free. Style is
    // ignored, and on a tie the earlier entry wins: asked for 10, sizes 8 and 12 are equally near.
    List &l = fontList();
    TextFont *best = nullptr;
    for (Node *n = l.lh_Head; n && n->ln_Succ; n = n->ln_Succ) {
        TextFont *f = reinterpret_cast<TextFont *>(n);
        if (!n->ln_Name || strcasecmp(n->ln_Name, ta->ta_Name) != 0) continue;
        if (!best || std::abs(int(f->tf_YSize) - int(ta->ta_YSize)) < std::abs(int(best->tf_YSize) - int(ta->ta_YSize)))
            best = f;
    }
    if (best) ++best->tf_Accessors;
    return best;
}

// Only lowers the open count, never below zero. The font stays on the list and in memory.
void CloseFont(struct TextFont *tf) {
    if (!tf) return;
    std::lock_guard<std::mutex> g(state().fontMutex);
    if (tf->tf_Accessors) --tf->tf_Accessors;
}

void AddFont(struct TextFont *tf) {
    if (!tf) return;
    std::lock_guard<std::mutex> g(state().fontMutex);
    Node *n = &tf->tf_Message.mn_Node;
    List &l = fontList();
    for (Node *x = l.lh_Head; x && x->ln_Succ; x = x->ln_Succ)
        if (x == n) return;   // already on the list
    tf->tf_Message.mn_Node.ln_Type = NT_FONT;
    tf->tf_Flags &= ~FPF_REMOVED;
    // AddTail by hand: the list belongs to graphics and needs no exec lock.
    n->ln_Succ = reinterpret_cast<Node *>(&l.lh_Tail);
    // The old last node must be read before lh_TailPred is overwritten, or the chain would lose
    // its link to the new font.
    n->ln_Pred = l.lh_TailPred;
    l.lh_TailPred->ln_Succ = n;
    l.lh_TailPred = n;
}

void RemFont(struct TextFont *tf) {
    if (!tf) return;
    std::lock_guard<std::mutex> g(state().fontMutex);
    Node *n = &tf->tf_Message.mn_Node;
    if (!(tf->tf_Flags & FPF_REMOVED) && n->ln_Succ && n->ln_Pred) {
        List &l = fontList();
        // The font is unlinked only when it is really found on this list, so stray link values in
        // a font never added are not followed.
        for (Node *x = l.lh_Head; x && x->ln_Succ; x = x->ln_Succ)
            if (x == n) {
                n->ln_Pred->ln_Succ = n->ln_Succ;
                n->ln_Succ->ln_Pred = n->ln_Pred;
                // Cleared links, together with FPF_REMOVED, make a second RemFont skip the
                // unlinking.
                n->ln_Succ = n->ln_Pred = nullptr;
                break;
            }
    }
    tf->tf_Flags |= FPF_REMOVED;
}

// The release store pairs with the acquire loads in buildGlyph and rt_FontGlyphs, so a thread that
// sees the builder also sees what was set up before it.
void rt_SetFontGlyphBuilder(rt_FontGlyphBuilder builder) {
    __atomic_store_n(&g_glyphBuilder, builder, __ATOMIC_RELEASE);
}

void rt_FontGlyphs(struct TextFont *tf) {
    if (!tf) return;
    if (rt_FontGlyphBuilder b = __atomic_load_n(&g_glyphBuilder, __ATOMIC_ACQUIRE)) b(tf, -1);
}

void rt_SetFontProvider(rt_FontProvider provider) {
    std::lock_guard<std::mutex> g(state().fontMutex);
    state().fontProvider = provider;
}

// Opens the default font on first need and caches it. A failed open leaves the cache empty, so a
// later call tries again. The mutex is not held across OpenFont, which locks it itself.
struct TextFont *rt_DefaultFont(void) {
    {
        std::lock_guard<std::mutex> g(state().fontMutex);
        if (base().DefaultFont || !state().fontProvider) return base().DefaultFont;
    }
    // A provider that sets up RastPorts of its own while making the font gets none (no recursion).
    static thread_local bool inside = false;
    if (inside) return nullptr;
    inside = true;
    static char topaz[] = "topaz.font";
    FontAttr ta{topaz, 8, FS_NORMAL, 0};
    TextFont *f = OpenFont(&ta);   // kept open for the run
    inside = false;
    std::lock_guard<std::mutex> g(state().fontMutex);
    // Two threads can get here with a font each. The first to store wins, and the other gives its
    // open count back.
    if (!base().DefaultFont) base().DefaultFont = f;
    else if (f && f->tf_Accessors) --f->tf_Accessors;
    return base().DefaultFont;
}

} // extern "C"
