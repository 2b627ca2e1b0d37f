// The character format conversions: stored formats (TypePrefs) to the text engine's runs and back, and the
// Apply Options to the parts ctm_ChangeFSS changes.
#include "styles/formats.h"
#include "text/textmodel.h"

// one bit per ApplyOptions box: the ChangeFSS attribute kind it selects
// (font 0, colour 9, size 1, leading 4, width 6, oblique 8, position 3, case 7, style 2)
const UWORD cf_ApplyMask[APPLY_KINDS] = {0x001, 0x200, 0x002, 0x010, 0x040, 0x100, 0x008, 0x080, 0x004};

const UWORD cf_PositionOfChoice[3] = {0, 2, 1};

extern "C" UWORD cf_StyleToButtons(UWORD style) {
    style &= TAS_EDITMASK;
    if (!style) return SBOX_PLAIN;
    UWORD boxes = 0;
    if (style & TAS_UNDERLINE) boxes |= SBOX_ULINE;
    else if (style & TAS_DOUBLEULINE) boxes |= SBOX_DOUBLE;
    else if (style & TAS_STRIKE) boxes |= SBOX_STRIKE;
    if (style & TAS_BOLD) boxes |= SBOX_BOLD;
    if (style & TAS_ITALIC) boxes |= SBOX_ITALIC;
    return boxes;
}

extern "C" UWORD cf_ButtonsToStyle(UWORD boxes) {
    UWORD style = 0;
    if (boxes & SBOX_ULINE) style = TAS_UNDERLINE;
    else if (boxes & SBOX_DOUBLE) style = TAS_DOUBLEULINE;
    else if (boxes & SBOX_STRIKE) style = TAS_STRIKE;
    if (boxes & SBOX_BOLD) style |= TAS_BOLD;
    if (boxes & SBOX_ITALIC) style |= TAS_ITALIC;
    return style;
}
