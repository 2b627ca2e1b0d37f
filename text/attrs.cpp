// Character attribute changes over the selection and into the pending attributes.
#include "text/attrs.h"
#include "text/edit.h"

#include "text/tdraw.h"

#include "plat/stubs/qvshell.h"
#include "text/tlist.h"

using text_list::nextParaOrTail;

namespace {

// The attribute streams are measured in bytes, so growing one by a run adds this much.
constexpr ULONG kRun = sizeof(struct TextAttr);

// Sums the lengths of the runs before k: for runs of 5, 3 and 4 characters, run 2 starts at 8. An
// index past the end gives the total length.
LONG runStart(struct TextPara *p, LONG k) {
    LONG s = 0;
    for (LONG i = 0; i < k && i < TA_COUNT(p); ++i) s += TA_ARRAY(p)[i].Len;
    return s;
}

} // namespace

// With after set, the characters from the offset to the run's end, else those from the run's start
// to the offset. For runs of 5 and 3, offset 6 in run 1 gives 2 and 1. The index must name an
// existing run.
LONG tat_RunOffset(struct TextPara *para, LONG offset, LONG index, WORD after) {
    const LONG s = runStart(para, index);
    return after ? s + TA_ARRAY(para)[index].Len - offset : offset - s;
}

// Only bold and italic count; the line bits have no influence on the font.
WORD tat_StyleVariant(UBYTE style) {
    const bool b = style & TAS_BOLD, i = style & TAS_ITALIC;
    return WORD(b && i ? FONTV_BOLDITALIC : b ? FONTV_BOLD : i ? FONTV_ITALIC : FONTV_PLAIN);
}

// Keeps the given id when no font exists for the styled variant.
WORD tat_StyledFontId(struct te *te, WORD id, UBYTE style, WORD strip) {
    const WORD v = tf_VariantFontId(te, id, tat_StyleVariant(style), strip);
    return v == -1 ? id : v;
}

// Combines the variant the run wants with the one the chosen font already is: wanted 1 and a font
// that is itself 2 gives 3. A plain run takes the font as chosen, and if no such variant exists
// the chosen font stays.
WORD tat_PickFontVariant(struct te *te, const struct TextAttr *run, WORD chosen) {
    const WORD wanted = tat_StyleVariant(run->Style);
    const WORD has = tf_FontNameVariant(te, chosen, nullptr);
    WORD target = 0;
    if (wanted == has || wanted == 0) target = has;
    else if (wanted == 3) target = 3;
    else if (wanted == 1) target = has == 0 ? 1 : (has == 2 || has == 3) ? 3 : 0;
    else if (wanted == 2) target = has == 0 ? 2 : (has == 1 || has == 3) ? 3 : 0;
    // A font whose variant is unknown reports a negative value and is treated as plain.
    if (target < 0) target = 0;
    const WORD v = tf_VariantFontId(te, chosen, target, 1);
    return v == -1 ? chosen : v;
}

// Changes one kind in a single run. The source run s matters only for TAK_SOURCE, and match only
// for TAK_FONT.
void tat_SetAttrField(struct te *te, WORD kind, struct TextAttr *r, const struct TextAttr *s, LONG value,
                      WORD match) {
    switch (kind) {
    case TAK_FONT: r->FontID = UWORD(match ? tat_PickFontVariant(te, r, WORD(value)) : value); break;
    case TAK_SIZE: r->FSize = UWORD(value); break;
    case TAK_LINE: r->Style = UBYTE((r->Style & ~TAS_LINEMASK) | (value & TAS_LINEMASK)); break;
    // Script and case share one byte, script in the low half and case in the high half, so each
    // change keeps the other: 0x21 with case 3 becomes 0x31.
    case TAK_SCRIPT: r->ScriptCase = UBYTE((r->ScriptCase & 0xF0) | (value & 0x0F)); break;
    case TAK_LEADING: r->Leading = UWORD(value & 0xFF); break;
    case TAK_WIDTH: r->Width = UWORD(value & 0xFF); break;
    case TAK_CASE: r->ScriptCase = UBYTE((r->ScriptCase & 0x0F) | ((value & 0xFF) << 4)); break;
    // Stored as a byte, so a slant of -5 is kept as 251.
    case TAK_OBLIQUE: r->Oblique = UBYTE(value); break;
    case TAK_COLOR: r->Color = UBYTE(value); break;
    case TAK_BOLDITAL: {
        // The font is switched to the matching variant first; where there is none, only the style
        // bits change.
        const WORD own = tf_FontNameVariant(te, WORD(r->FontID), nullptr);
        if (own >= 0) {
            const WORD v = tf_VariantFontId(te, WORD(r->FontID), tf_ApplyStyleChange(own, WORD(value)), 1);
            if (v != -1) r->FontID = UWORD(v);
        }
        switch (value) {
        case 0: r->Style |= TAS_BOLD; break;
        case 1: r->Style &= UBYTE(~TAS_BOLD); break;
        case 2: r->Style |= TAS_ITALIC; break;
        case 3: r->Style &= UBYTE(~TAS_ITALIC); break;
        // Clears the line bits along with bold and italic.
        case 4: r->Style = 0; break;
        default: break;
        }
        break;
    }
    case TAK_SOURCE:
        if (!s) break;
        // The value is a mask of the kinds to copy from the source run. Style comes before font
        // because choosing the font below looks at the run's new style.
        if (value & 0x04) {
            r->Style = s->Style;
            // Style without font: the run keeps its family but moves to the variant for the new
            // style.
            if (!(value & 0x01)) r->FontID = UWORD(tat_StyledFontId(te, WORD(r->FontID), r->Style, 1));
        }
        if (value & 0x01)
            r->FontID = (r->Style & (TAS_BOLD | TAS_ITALIC)) ? UWORD(tat_StyledFontId(te, WORD(s->FontID), r->Style, 0))
                                                            : s->FontID;
        if (value & 0x02) r->FSize = s->FSize;
        if (value & 0x08) r->ScriptCase = UBYTE((r->ScriptCase & 0xF0) | (s->ScriptCase & 0x0F));
        if (value & 0x80) r->ScriptCase = UBYTE((r->ScriptCase & 0x0F) | (s->ScriptCase & 0xF0));
        if (value & 0x10) r->Leading = s->Leading;
        if (value & 0x40) r->Width = s->Width;
        if (value & 0x100) r->Oblique = s->Oblique;
        if (value & 0x200) r->Color = s->Color;
        break;
    default: break;
    }
}

void tat_SetPendingAttr(struct te *te, WORD kind, LONG value) {
    // The first change copies the run at the caret; later ones add to that copy, so bold followed
    // by a new size keeps both.
    if (!te->te_PendingPtr) {
        struct TextCaret *c = &te->te_CaretFrom;
        // A negative index falls back to the first run, so the paragraph must have at least one.
        const WORD k = tmv_AttrIndexAt(c->Para, c->DataOff);
        te->te_Pending = TA_ARRAY(c->Para)[k < 0 ? 0 : k];
        te->te_Pending.Len = 0;
        te->te_Pending.Offset = 0;
        // a field or tab run hands on its looks, never its kind; field insertion sets the kind itself
        te->te_Pending.Mode = TAM_TEXT;
        te->te_PendingPtr = &te->te_Pending;
    }
    tat_SetAttrField(te, kind, &te->te_Pending, &te->te_SourceAttr, value, 0);
}

// The caller has already reserved room and grown the stream by one run; n is the number of runs
// from index to the end before that growth. Moving them up leaves two copies of the run, whose
// lengths are then set.
void tat_SplitRun(struct TextPara *para, LONG index, LONG count, WORD which, LONG n) {
    struct TextAttr *runs = TA_ARRAY(para);
    CopyBytes(&runs[index], &runs[index + 1], IPTR(n) * kRun);
    const LONG len = runs[index].Len;
    // count is the length of the first part when which is 0, else of the second: a run of 10 with
    // count 3 becomes 3 and 7, or 7 and 3.
    if (which == 0) {
        runs[index].Len = count;
        runs[index + 1].Len = len - count;
    } else {
        runs[index].Len = len - count;
        runs[index + 1].Len = count;
    }
}

// Returns 1 when memory runs out, else 0. te_Pending must already be filled.
LONG tat_InsertPendingRun(struct te *te) {
    struct TextCaret *c = &te->te_CaretFrom;
    struct TextPara *P = c->Para;
    const ULONG oldBytes = P->tpAttrs.DataLength;
    // Reserves room without changing DataLength, which is raised by hand once the records are
    // moved.
    if (!AddToDataStream(&P->tpAttrs, nullptr, kRun)) return 1;
    LONG at = 0;
    if (c->DataOff > 0) {
        const LONG k = tmv_AttrIndexAt(P, c->DataOff);
        const LONG a = tat_RunOffset(P, c->DataOff, k, 1);
        // At a run's end no split is needed; the new run simply follows it.
        if (a == 0) {
            at = k + 1;
        } else {
            // Inside a run two records are needed, one for the split and one for the new run. With
            // the caret at 4 in a run of 10, the lengths become 4, 0 and 6.
            if (!AddToDataStream(&P->tpAttrs, nullptr, 2 * kRun)) return 1;
            // split the caret's run round the caret, the new run between
            const LONG n = TA_COUNT(P) - k;
            P->tpAttrs.DataLength += kRun;
            tat_SplitRun(P, k, a, 1, n);
            at = k + 1;
        }
    }
    struct TextAttr *runs = TA_ARRAY(P);
    const LONG n = TA_COUNT(P);
    if (at < n) CopyBytes(&runs[at], &runs[at + 1], IPTR(n - at) * kRun);
    P->tpAttrs.DataLength += kRun;
    runs = TA_ARRAY(P);
    runs[at] = te->te_Pending;
    runs[at].Len = 0;
    runs[at].Offset = 0;
    c->Attr = WORD(at);
    (void)oldBytes;
    return 0;
}

// Splits the runs at both ends of the selection, changes the ones between, then reflows and
// redraws. Returns 0 with the text unchanged when there is no run or no memory.
LONG tat_ChangeSelAttr(struct te *te, WORD kind, LONG value) {
    struct TextCaret *from = &te->te_CaretFrom, *to = &te->te_CaretTo;
    struct TextPara *S = from->Para, *E = to->Para;
    WORD si = 0;
    LONG rest = 0;
    if (!tf_GetAttr(S, from->DataOff, &rest, &si)) return 0;
    // s counts the characters of the first run before the selection, e those of the last run after
    // it; zero means no split at that end.
    const LONG s = tat_RunOffset(S, from->DataOff, si, 0);
    LONG ei = tmv_AttrIndexAt(E, to->DataOff);
    LONG e = tat_RunOffset(E, to->DataOff, ei, 1);
    // A selection ending before the first character of a later paragraph takes nothing from it, so
    // that paragraph is neither split nor changed.
    const bool endsAtZero = to->DataOff == 0 && TP_CHARS(E) > 0 && E != S;
    if (endsAtZero) e = 0;
    const ULONG sBytes = S->tpAttrs.DataLength;
    // make room first so that nothing changes when memory runs out
    // a reservation counts from the stream's length: one paragraph reserves both records at once
    const ULONG sRoom = (s > 0 ? kRun : 0) + (E == S && e > 0 ? kRun : 0);
    if (sRoom && !AddToDataStream(&S->tpAttrs, nullptr, sRoom)) return 0;
    if (E != S && e > 0 && !AddToDataStream(&E->tpAttrs, nullptr, kRun)) {
        S->tpAttrs.DataLength = sBytes;
        return 0;
    }
    LONG first = si;
    const bool startAtEnd = s > 0 && from->DataOff == TP_CHARS(S);
    if (s > 0) {
        const LONG n = TA_COUNT(S) - si;
        S->tpAttrs.DataLength += kRun;
        tat_SplitRun(S, si, s, 0, n);
        first = si + 1;
        // The first split put one more run in front of the end run. Selecting 3 to 7 in a run of
        // 10 gives 3 and 7, then 3, 4 and 3, with run 1 the selected one.
        if (E == S) ++ei;
    }
    if (e > 0) {
        const LONG n = TA_COUNT(E) - ei;
        E->tpAttrs.DataLength += kRun;
        tat_SplitRun(E, ei, e, 1, n);
    }
    const WORD match = kind == TAK_FONT && !(te->te_Flags & TEF_EXACTFONT);
    for (struct TextPara *p = S;; p = nextParaOrTail(p)) {
        const bool last = p == E;
        if (!(last && endsAtZero)) {
            // Paragraphs between the first and the last are changed from their first run to their
            // last.
            const LONG lo = p == S ? first : 0, hi = last ? ei : TA_COUNT(p) - 1;
            for (LONG i = lo; i <= hi && i < TA_COUNT(p); ++i)
                tat_SetAttrField(te, kind, &TA_ARRAY(p)[i], &te->te_SourceAttr, value, match);
        }
        if (last || !p->tp_Node.mln_Succ) break;
    }
    if (match) te->te_Flags |= TEF_MATCHEDVAR;
    if (startAtEnd) {
        // the split left an empty run at the paragraph's end
        S->tpAttrs.DataLength -= kRun;
        if (E == S && ei >= TA_COUNT(S)) ei = TA_COUNT(S) - 1;
    }
    // the ends name the selected runs
    from->Attr = WORD(first < TA_COUNT(S) ? first : TA_COUNT(S) - 1);
    to->Attr = WORD(endsAtZero ? 0 : ei);
    struct ReflowRange rr{};
    rr.rr_TE = te;
    rr.rr_FirstPara = S;
    // The first paragraph not to reflow, the one after the selection's last.
    rr.rr_StopPara = nextParaOrTail(E);
    te_ReflowParas(&rr);
    // Line pointers from before the reflow are dropped and looked up again from the text
    // positions.
    from->Line = to->Line = nullptr;
    struct TextLine *h = nullptr;
    te_FindCaretLine(te, from, &h, 0);
    h = nullptr;
    te_FindCaretLine(te, to, &h, 0);
    if (!te->te_Active) return 1;
    tcr_RelocateCaret(te);
    tdr_UpdateRect(te, te->teRect, 2);
    return 1;
}
