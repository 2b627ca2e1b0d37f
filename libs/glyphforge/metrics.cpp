// Measuring: advances of characters and strings, fitting, the underline position and the texts of a font
// description.
#include "gf_base.h"

// A width measured once is read from the slot without a lock; the first one builds the glyph.
WORD gf_CharWidth(struct SizedFont *sf, UBYTE code) {
    if (!sf) return 1;
    if (const LONG known = __atomic_load_n(&sf->sf_Slots[code].gs_Measured, __ATOMIC_ACQUIRE))
        return WORD(UWORD(known & 0xFFFF));
    if (!gf_IsEngineFont(sf->sf_Typeface->ty_FontInfo)) return 0;   // driver fonts have no widths here
    struct GlyphImage *gi = gf_ObtainGlyph(sf, code);
    if (!gi) return 0;
    const WORD w = gi->gi_Advance;
    gf_UnlockGlyphSlot(sf, code);
    return w;
}

LONG gf_UnderlinePos(const struct SizedFont *sf) {
    return (LONG(sf->sf_Size) * sf->sf_Typeface->ty_FontInfo->fi_UnderlinePos) / 1000;
}

WORD gf_FitText(struct SizedFont *sf, CONST_STRPTR text, WORD length, WORD spacing, WORD available) {
    if (!sf || !text) return 0;
    for (WORD i = 0; i < length; ++i) {
        const WORD w = WORD(spacing + gf_CharWidth(sf, UBYTE(text[i])));
        if (available < w) return i;
        available = WORD(available - w);
    }
    return length;
}

// The sum and each width count as signed 16-bit values; a sum outside 0..65535 answers the sentinel.
UWORD gf_TextWidth(struct SizedFont *sf, CONST_STRPTR text, WORD length, WORD spacing) {
    if (!text) return 0;
    UWORD sum = 0;
    for (WORD i = 0; i < length; ++i) {
        const WORD w = WORD(spacing + gf_CharWidth(sf, UBYTE(text[i])));
        const LONG t = LONG(WORD(sum)) + LONG(w);
        if (t < 0 || t > 65535) return GF_WIDTH_OVERFLOW;
        sum = UWORD(t);
    }
    return sum;
}

STRPTR gf_GetInfoMember(struct SizedFont *sf, WORD member) {
    if (!sf || member < 0 || member >= GF_INFO_TEXTS) return nullptr;
    return sf->sf_Typeface->ty_FontInfo->fi_Text[member];
}
