// The selection as a FORM FTXT: the clip header, the fonts and styles the copied text uses, the texts of its
// endnotes, then per paragraph its format, tab stops and covered runs with their characters. Any FTXT reader
// finds the characters; a line feed after every paragraph but the last gives it the paragraph breaks.
#include "fileio/clipboard.h"
#include "ftxtchunks.h"

#include "app/window.h"
#include "fileio/fontmarks.h"
#include "sections/section.h"
#include "sections/sections.h"
#include "text/te.h"
#include "text/edit.h"
#include "sections/endnotes.h"

#include <cstring>

using namespace ftxt_chunk;

namespace {

// Writes the selected text and its formatting into an IFF handle that is already open for writing.
// ftxt_WriteSelection drives the steps in a fixed order and stops at the first error. The steps
// share one walk over the selected paragraphs and one calculation of the runs each paragraph
// contributes, so the header's count and the paragraphs written agree. Both rest on the two carets
// of the current text, with the start caret's paragraph not after the end caret's.
struct TextPara *nextPara(struct TextPara *p) {
    struct MinNode *n = p->tp_Node.mln_Succ;
    // The list's tail node has no successor, so reaching it means p was the last paragraph.
    return n && n->mln_Succ ? reinterpret_cast<struct TextPara *>(n) : nullptr;
}

// Sums the lengths before run k: with runs of 4, 3 and 5 characters, run 2 starts at 7.
LONG runStart(struct TextPara *p, LONG k) {
    LONG s = 0;
    for (LONG i = 0; i < k; ++i) s += TA_ARRAY(p)[i].Len;
    return s;
}

// The size is declared up front, so a short write is an error; size 0 gives an empty chunk.
LONG chunk(struct IFFHandle *iff, LONG id, const void *data, LONG size) {
    LONG err = PushChunk(iff, 0, id, size);
    if (err) return err;
    if (size > 0) {
        const LONG n = WriteChunkBytes(iff, data, size);
        if (n < 0) return n;
        if (n != size) return IFFERR_WRITE;
    }
    return PopChunk(iff);
}

// Null unless there is a real selection with both ends set; the writers turn that null into
// IFFERR_WRITE.
struct te *selectionTE(struct CTAppData *ad) {
    struct te *te = ad ? ad->ad_CurTE : nullptr;
    if (!te || te->te_CaretMode != TCM_SELECT || !te->te_CaretFrom.Para || !te->te_CaretTo.Para) return nullptr;
    return te;
}

// the paragraphs of the selection, first to last; each one's covered runs
template <typename F> LONG eachSelPara(struct te *te, F f) {
    const struct TextCaret *from = &te->te_CaretFrom, *to = &te->te_CaretTo;
    for (struct TextPara *p = from->Para; p; p = nextPara(p)) {
        const bool last = p == to->Para;
        // A nonzero result from f ends the walk and becomes its result.
        if (LONG err = f(p, last)) return err;
        if (last) break;
    }
    return 0;
}

// Without a current section the type falls back to 5, the kind whose styles are matched by name on
// paste.
WORD sectionType(struct CTAppData *ad) { return ad && ad->ad_CurSection ? WORD(ad->ad_CurSection->sec_Type) : 5; }

const struct NewStyle *findStyle(struct CTAppData *ad, UBYTE number) {
    struct PrefList *list = sect_StyleList(ad, sectionType(ad));
    if (!list) return nullptr;
    for (struct MinNode *n = list->pl_List.mlh_Head; n && n->mln_Succ; n = n->mln_Succ) {
        auto *s = reinterpret_cast<const struct NewStyle *>(reinterpret_cast<struct Node *>(n)->ln_Name);
        if (s && s->ns_Number == number) return s;
    }
    return nullptr;
}

} // namespace

// Turns a style number into a zero-based index within its kind: type 3, number 112 gives 112 - 110
// = 2. The result can be negative or large, so callers accept 0 to 255 only. The paste side builds
// its map with the same function, so a changed base affects both.
LONG ftxt_StyleIndex(LONG type, LONG number) {
    static const LONG bases[9] = {120, 1, 1, 110, 160, 1, 140, 150, 101};
    if (type < 0 || type > 8) return -1;
    return number - bases[type];
}

// Returns how many runs of para the selection covers, with the covered lengths of the first and
// last. For runs of 4, 3 and 5 characters and a selection from 4 to 9 within the paragraph, the
// start falls on run 1 and the end 2 into run 2: the result is 2, with counts 3 and 2. A paragraph
// strictly between the carets keeps its full runs.
LONG ftxt_SelRuns(const struct TextCaret *from, const struct TextCaret *to, struct TextPara *para,
                  struct TextAttr **runs, LONG *firstCount, LONG *lastCount) {
    const LONG n = TA_COUNT(para);
    if (runs) *runs = nullptr;
    // This exit leaves both counts untouched, so a caller that reads them must set them first.
    if (n <= 0) return 0;
    struct TextAttr *r = TA_ARRAY(para);
    LONG first = 0, inFirst = 0, last = n - 1, inLast = r[n - 1].Len;
    if (para == from->Para) {
        first = tmv_AttrIndexAt(para, from->DataOff);
        inFirst = from->DataOff - runStart(para, first);
        // a start at a run's end belongs to the next run; at the paragraph's end the last run stays, with
        // nothing of it covered, so the paragraph break after it still travels
        if (inFirst >= r[first].Len && TP_CHARS(para) > 0 && first + 1 < n) {
            ++first;
            inFirst = 0;
        }
    }
    if (para == to->Para) {
        last = tmv_AttrIndexAt(para, to->DataOff);
        inLast = to->DataOff - runStart(para, last);
    }
    // Moving the start to the next run can put it past the end's run, as when both carets sit on
    // one run boundary. One run with nothing covered is then reported.
    if (last < first) last = first, inLast = inFirst;
    if (runs) *runs = &r[first];
    if (first == last) {
        const LONG d = inLast - inFirst < 0 ? 0 : inLast - inFirst;
        if (firstCount) *firstCount = d;
        if (lastCount) *lastCount = d;
    } else {
        if (firstCount) *firstCount = r[first].Len - inFirst;
        if (lastCount) *lastCount = inLast;
    }
    return last - first + 1;
}

void ftxt_MarkSelFonts(struct CTAppData *ad, struct te *te) {
    if (!ad || !te || te->te_CaretMode != TCM_SELECT || !te->te_CaretFrom.Para) return;
    eachSelPara(te, [&](struct TextPara *p, bool) -> LONG {
        struct TextAttr *r = nullptr;
        const LONG n = ftxt_SelRuns(&te->te_CaretFrom, &te->te_CaretTo, p, &r, nullptr, nullptr);
        for (LONG i = 0; i < n; ++i) vlio_MarkFont(ad, r[i].FontID);
        return 0;
    });
}

LONG ftxt_WriteHeader(struct IFFHandle *iff, struct CTAppData *ad) {
    struct te *te = selectionTE(ad);
    if (!te) return IFFERR_WRITE;
    ULONG count = 0;
    eachSelPara(te, [&](struct TextPara *p, bool) -> LONG {
        // Counts just the paragraphs ftxt_WriteParas will write, as it skips those without runs
        // too.
        if (ftxt_SelRuns(&te->te_CaretFrom, &te->te_CaretTo, p, nullptr, nullptr, nullptr) > 0) ++count;
        return 0;
    });
    UBYTE b[kVLCH];
    PutHeader(b, count, ULONG(sectionType(ad)) & 0xFF);
    return chunk(iff, ID_VLCH, b, kVLCH);
}

LONG ftxt_WriteFonts(struct IFFHandle *iff, struct CTAppData *ad) {
    const LONG used = vlio_MarkFonts(ad, ID_FTXT);
    UBYTE info[kVLFI];
    PutFontInfo(info, UWORD(used));
    LONG err = chunk(iff, ID_VLFI, info, kVLFI);
    const LONG n = LONG(ad->ad_DocFonts.DataLength / sizeof(struct FontName));
    const auto *f = reinterpret_cast<const struct FontName *>(ad->ad_DocFonts.Data);
    for (LONG i = 0; i < n && !err; ++i) {
        const WORD id = WORD(f[i].fn_ID);
        // Entries with a negative id get no VLFD chunk.
        if (id < 0) continue;
        UBYTE b[kVLFD];
        PutFont(b, f[i], UWORD(id));
        err = chunk(iff, ID_VLFD, b, kVLFD);
    }
    // Reached after a failed chunk too, so the marks don't outlast this write.
    vlio_ResetFontMarks(ad);
    return err;
}

LONG ftxt_WriteStyles(struct IFFHandle *iff, struct CTAppData *ad, struct te *te, ULONG *count, LONG type) {
    if (!te) return IFFERR_WRITE;
    // One bit per style index, 256 in all: index 10 is bit 2 of byte 1.
    UBYTE seen[32] = {0};
    ULONG written = 0;
    const WORD secType = sectionType(ad);
    auto one = [&](struct TextPara *p, bool) -> LONG {
        if (!p->tpStyleId) return 0;
        const LONG idx = ftxt_StyleIndex(secType, p->tpStyleId);
        if (idx < 0 || idx > 255 || (seen[idx >> 3] & (1 << (idx & 7)))) return 0;
        // Set before the lookup, so a number without a record is searched for once, not again for
        // each paragraph using it.
        seen[idx >> 3] |= UBYTE(1 << (idx & 7));
        const struct NewStyle *s = findStyle(ad, p->tpStyleId);
        if (!s) return 0;
        ++written;
        return chunk(iff, ID_VLSD, s, kVLSD);   // the working record is the chunk's layout, field for field
    };
    LONG err = 0;
    if (type == ID_FTXT) {
        if (!te->te_CaretFrom.Para) return IFFERR_WRITE;
        err = eachSelPara(te, one);
    } else {
        // Any type other than FTXT takes the styles of the whole text, not just the selection.
        for (struct MinNode *n = te->te_Paras.mlh_Head; n && n->mln_Succ && !err; n = n->mln_Succ)
            err = one(reinterpret_cast<struct TextPara *>(n), false);
    }
    if (!err && count) *count = written;
    return err;
}

LONG ftxt_WriteEndnotes(struct IFFHandle *iff, struct CTAppData *ad) {
    struct te *te = selectionTE(ad);
    if (!te) return IFFERR_WRITE;
    LONG first = 0;
    const LONG count = en_CountMarkers(te, &te->te_CaretFrom, &te->te_CaretTo, &first);
    if (count <= 0) return 0;
    LONG err = PushChunk(iff, 0, ID_VLEN, IFFSIZE_UNKNOWN);
    if (err) return err;
    LONG number = 1;
    for (struct MinNode *n = ad->ad_IndexLists[1].pl_List.mlh_Head; n && n->mln_Succ && !err;
         n = n->mln_Succ, ++number) {
        // Numbers run from 1 in list order: with first 3 and count 2, notes 3 and 4 are written
        // and the loop ends at 5.
        if (number < first) continue;
        if (number >= first + count) break;
        const char *text = reinterpret_cast<struct Node *>(n)->ln_Name;
        // an empty text would end the list for the reader: it travels as one blank
        if (!text || !*text) text = " ";
        // The terminating zero travels with each text, and one more zero after the last ends the
        // list.
        const LONG len = LONG(std::strlen(text)) + 1;
        if (WriteChunkBytes(iff, text, len) != len) err = IFFERR_WRITE;
    }
    const UBYTE end = 0;
    if (!err && WriteChunkBytes(iff, &end, 1) != 1) err = IFFERR_WRITE;
    return err ? err : PopChunk(iff);
}

LONG ftxt_WriteParas(struct IFFHandle *iff, struct CTAppData *ad) {
    struct te *te = selectionTE(ad);
    if (!te) return IFFERR_WRITE;
    return eachSelPara(te, [&](struct TextPara *p, bool last) -> LONG {
        struct TextAttr *r = nullptr;
        LONG firstCount = 0, lastCount = 0;
        const LONG n = ftxt_SelRuns(&te->te_CaretFrom, &te->te_CaretTo, p, &r, &firstCount, &lastCount);
        if (n <= 0) return 0;
        UBYTE b[kVLRL];
        PutRuler(b, *p);
        if (LONG err = chunk(iff, ID_VLRL, b, kVLRL)) return err;
        for (LONG t = 0; t < TS_COUNT(p); ++t) {
            UBYTE tb[kVLTB];
            PutTab(tb, TS_ARRAY(p)[t]);
            if (LONG err = chunk(iff, ID_VLTB, tb, kVLTB)) return err;
        }
        // Offset of the next character to write: the start caret's in the first paragraph, 0 in
        // later ones, then advanced by each run's written length.
        LONG at = p == te->te_CaretFrom.Para ? te->te_CaretFrom.DataOff : 0;
        for (LONG i = 0; i < n; ++i) {
            // With a single run the first test wins, which is right because ftxt_SelRuns sets both
            // counts alike there.
            LONG len = i == 0 ? firstCount : i == n - 1 ? lastCount : r[i].Len;
            if (len < 0) len = 0;
            // Keeps the copy inside the paragraph's text: at 10 with 12 characters, a length of 5
            // becomes 2.
            if (at + len > TP_CHARS(p)) len = TP_CHARS(p) - at;
            UBYTE ab[kVLAT];
            // Stores the covered length, not the run's own, so it matches the characters that
            // follow.
            PutAttr(ab, r[i], len);
            if (LONG err = chunk(iff, ID_VLAT, ab, kVLAT)) return err;
            const bool lf = i == n - 1 && !last;
            // The declared size must equal the bytes written below: 5 characters plus the line
            // feed make 6, while the VLAT before it still says 5.
            if (LONG err = PushChunk(iff, 0, ID_CHRS, len + (lf ? 1 : 0))) return err;
            if (len > 0 && WriteChunkBytes(iff, TP_TEXT(p) + at, len) != len) return IFFERR_WRITE;
            if (lf && WriteChunkBytes(iff, "\n", 1) != 1) return IFFERR_WRITE;
            if (LONG err = PopChunk(iff)) return err;
            at += len;
        }
        return 0;
    });
}

LONG ftxt_WriteSelection(struct WinContext *window, struct IFFHandle *iff) {
    auto *ad = window ? static_cast<struct CTAppData *>(window->wc_Data) : nullptr;
    // an insertion point is never copied: the unit keeps its clip
    struct te *te = selectionTE(ad);
    // Checked before the form is opened, so nothing has been written when there is no selection; a
    // null window ends here too.
    if (!te) return IFFERR_WRITE;
    LONG err = PushChunk(iff, ID_FTXT, ID_FORM, IFFSIZE_UNKNOWN);
    if (!err) err = ftxt_WriteHeader(iff, ad);
    if (!err) err = ftxt_WriteFonts(iff, ad);
    if (!err) err = ftxt_WriteStyles(iff, ad, te, nullptr, ID_FTXT);
    if (!err) err = ftxt_WriteEndnotes(iff, ad);
    if (!err) err = ftxt_WriteParas(iff, ad);
    // Closes the form, and only when every step before it succeeded.
    if (!err) err = PopChunk(iff);
    return err;
}
