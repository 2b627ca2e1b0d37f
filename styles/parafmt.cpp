// Paragraph formats: a ParPrefs record written into a paragraph's indents and flags and read back, and the
// paragraph at the caret. One table of flag bits serves both ways and the window set-up's defaults.
#include "styles/formats.h"

#include "app/window.h"
#include "prefs/records.h"
#include "text/edit.h"
#include "text/te.h"
#include "text/textmodel.h"

// Converts between a ParPrefs record and a paragraph's fields. A table index is the record's
// pp_Align or pp_Spacing value, so pf_FormatFlags looks a flag up by index and pf_GetParaFormat
// searches the same table for the way back. Reordering a row would change the meaning of stored
// records.
const UWORD pf_AlignFlags[4] = {TPF_LEFT, TPF_RIGHT, TPF_CENTER, TPF_JUSTIFY};
const UWORD pf_SpacingFlags[4] = {TPF_SINGLE, TPF_ONEHALF, TPF_DOUBLE, TPF_VARIABLE};

namespace {

WORD indexOf(const UWORD *bits, UWORD value, WORD fallback) {
    for (WORD i = 0; i < 4; i++)
        if (bits[i] == value) return i;
    return fallback;
}

} // namespace

UWORD pf_FormatFlags(UWORD flags, const struct ParPrefs *format) {
    UWORD f = UWORD(flags & PF_KEPTFLAGS);
    const WORD align = format->pp_Align, spacing = format->pp_Spacing;
    // A value outside 0 to 3 adds no flag here; for spacing likewise.
    if (align >= 0 && align <= 3) f |= pf_AlignFlags[align];
    if (spacing >= 0 && spacing <= 3) f |= pf_SpacingFlags[spacing];
    if (format->pp_Hyphenate) f |= TPF_HYPHEN;
    else f &= UWORD(~TPF_HYPHEN);
    return f;
}

struct TextPara *pf_CurrentPara(struct CTAppData *ad, struct TextPara **last) {
    struct te *te = ad ? ad->ad_CurTE : nullptr;
    struct TextPara *para = te ? te->te_CaretFrom.Para : nullptr;
    // Outside a selection both ends are the caret's paragraph, so a caller can walk from first to
    // last either way.
    if (last) *last = te && te->te_CaretMode == TCM_SELECT ? te->te_CaretTo.Para : para;
    return para;
}

void pf_SetParaFormat(struct TextPara *para, struct CTAppData *ad, const struct ParPrefs *format, WORD indents) {
    if (!para) para = pf_CurrentPara(ad, nullptr);
    if (!para || !format) return;
    // With indents 0 the paragraph keeps its four measures and takes over just the flags.
    if (indents) {
        para->tpLeft = format->pp_Left;
        para->tpRight = format->pp_Right;
        para->tpFirst = format->pp_First;
        para->tpHotZone = format->pp_HotZone;
    }
    para->tpFlags = pf_FormatFlags(para->tpFlags, format);
}

void pf_GetParaFormat(const struct TextPara *para, struct ParPrefs *format) {
    if (!para || !format) return;
    format->pp_Left = WORD(para->tpLeft);
    format->pp_Right = WORD(para->tpRight);
    format->pp_First = WORD(para->tpFirst);
    format->pp_Hyphenate = (para->tpFlags & TPF_HYPHEN) ? 1 : 0;
    format->pp_HotZone = para->tpHotZone;
    format->pp_Reserved = 0;
    // The record's own value is the fallback, so pp_Align and pp_Spacing must be set before the
    // call.
    format->pp_Align = indexOf(pf_AlignFlags, UWORD(para->tpFlags & TPF_ALIGNMASK), format->pp_Align);
    format->pp_Spacing = indexOf(pf_SpacingFlags, UWORD(para->tpFlags & TPF_SPACEMASK), format->pp_Spacing);
}
