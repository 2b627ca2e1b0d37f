// A FORM FTXT read into the text edit that has the caret. The program's own form rebuilds paragraphs, formats,
// tab stops, runs, fonts, styles and endnotes; another program's text goes in like typed text. Clip data is
// outside input: every count, size, index and id is checked before it is used, and a reading that fails puts
// the caret's paragraph back as it was.
#include "fileio/ftxtread.h"
#include "fileio/clipboard.h"
#include "ftxtchunks.h"

#include "app/window.h"
#include "sections/section.h"
#include "text/edit.h"
#include "text/tdraw.h"
#include "text/te.h"
#include "sections/endnotes.h"
#include "stories/storycmds.h"
#include "pending/styles.h"

#include "plat/dos.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

using namespace ftxt_chunk;

namespace {

constexpr ULONG kRun = sizeof(struct TextAttr);

struct TextPara *nextParaOrTail(struct TextPara *p) { return reinterpret_cast<struct TextPara *>(p->tp_Node.mln_Succ); }

// The offset of run k's first character, as the sum of the lengths before it: with runs of 5, 3
// and 4, run 2 starts at 8.
LONG runStart(struct TextPara *p, LONG k) {
    LONG s = 0;
    for (LONG i = 0; i < k; ++i) s += TA_ARRAY(p)[i].Len;
    return s;
}

// One reading's state, zeroed at the start so that the clean-up can test its pointers.
// ftxt_CheckClip uses it too, but fills in only the handle, the flags and the paragraph counts.
struct ReadState {
    struct IFFHandle *iff;
    struct WinContext *wc;
    struct CTAppData *ad;
    struct te *te;
    ULONG flags;
    UBYTE phase;
    LONG srcType, dstType;
    UBYTE defStyle;
    // The header's count of paragraphs, which paraN, the formats met so far, may not exceed.
    ULONG paraCount;
    ULONG paraN;
    struct FtxtFontMap fonts;
    struct FontRemap *remap;
    struct FtxtStyleMap *styles;
    // The last VLAT chunk's run. It reaches the text only when a CHRS chunk follows, and it stays
    // in force until another VLAT replaces it.
    struct TextAttr pending;
    bool havePending;
    LONG enStart, enNext;        // the number the first and the next pasted marker get
    bool dropMarkers, master;
    struct ReflowRange rr;
};

bool isMaster(struct te *te) { return te->te_Body && te->te_Body != te; }

// an attribute run from outside brought to the model's rules
void cleanAttr(struct TextAttr *a, const struct TextAttr *caret) {
    // A mode not listed becomes plain text instead of a refusal. Whether a page or number field
    // may go in at this place is decided afterwards in onChars.
    switch (a->Mode) {
    case TAM_TEXT: case TAM_TAB: case TAM_DATE: case TAM_TIME: case TAM_PAGE: case TAM_MERGE: case TAM_NUMBER: break;
    default: a->Mode = TAM_TEXT;
    }
    // A size outside 4 to 360 takes the size at the caret, or 20 when there is no run there: 400
    // pasted into text of size 24 becomes 24.
    if (a->FSize < 4 || a->FSize > 360) a->FSize = caret ? caret->FSize : 20;
    if (TA_SCRIPT(a) > 2 || TA_CASE(a) > 2) a->ScriptCase = 0;
    if (a->Color > 16) a->Color = 0;
    if (a->Mode == TAM_TEXT) a->Offset = 0;
}

// Characters and their run at the caret. The caret's run is split where the caret stands inside it; an empty
// run takes the new one over; an equal text run grows.
LONG insertRun(ReadState &st, struct TextAttr run, CONST_STRPTR chars, LONG n) {
    // Keeps the sum of the run lengths equal to the paragraph's character count. The characters go
    // in first and the run second, and if the run finds no memory the characters are taken out
    // again.
    struct te *te = st.te;
    struct TextCaret *c = &te->te_CaretFrom;
    struct TextPara *P = c->Para;
    // The clip's font id means nothing in this document. It is mapped before the comparison with
    // the caret's run, which would otherwise compare ids from two numberings.
    const LONG mapped = tcb_MapFontId(te, st.remap, run.FontID);
    if (mapped < 0) return IFFERR_NOMEM;
    run.FontID = UWORD(mapped);
    run.Len = n;
    const LONG off = c->DataOff;
    LONG idx = tmv_AttrIndexAt(P, off);
    if (idx < 0) return IFFERR_NOMEM;
    const LONG in = off - runStart(P, idx);
    struct TextAttr *runs = TA_ARRAY(P);
    const bool empty = runs[idx].Len == 0;
    // A run without characters changes nothing unless the paragraph is empty, where it sets the
    // attributes that later text takes on.
    if (n == 0) {
        // an empty paragraph keeps the attributes its text had
        if (empty && TA_COUNT(P) == 1) {
            run.Mode = TAM_TEXT;
            run.Offset = 0;
            runs[idx] = run;
        }
        return 0;
    }
    if (te_InsMidStream(&P->tpData, off, 1, n)) return IFFERR_NOMEM;
    std::memcpy(TP_TEXT(P) + off, chars, size_t(n));
    auto undoChars = [&] {
        std::memmove(TP_TEXT(P) + off, TP_TEXT(P) + off + n, size_t(TP_CHARS(P) - off - n));
        P->tpData.DataLength -= ULONG(n);
    };
    runs = TA_ARRAY(P);
    if (empty) {
        runs[idx] = run;
    } else if (off > 0 && te_AttrsEqual(&runs[idx], &run) && in > 0) {
        // in may equal the run's length here, so equal text put in at the run's end extends it as
        // well.
        runs[idx].Len += n;
    } else if (in > 0 && in < runs[idx].Len) {
        // Two slots are opened behind the caret's run for the new run and the second half. A run
        // of 10 with the caret at 4 and 3 new characters becomes 4, 3 and 6.
        if (te_InsMidStream(&P->tpAttrs, idx + 1, LONG(kRun), 2)) {
            undoChars();
            return IFFERR_NOMEM;
        }
        // The insertion may have moved the array, so the old pointer must not be used.
        runs = TA_ARRAY(P);
        // The second half is copied while the first still has its full length; shortening the
        // first one earlier would lose the remainder.
        runs[idx + 2] = runs[idx];
        runs[idx + 2].Len = runs[idx].Len - in;
        runs[idx].Len = in;
        runs[idx + 1] = run;
        ++idx;
    } else {
        // At the paragraph's start the new run goes before all others, elsewhere directly after
        // the caret's run.
        const LONG at = off == 0 ? 0 : idx + 1;
        if (te_InsMidStream(&P->tpAttrs, at, LONG(kRun), 1)) {
            undoChars();
            return IFFERR_NOMEM;
        }
        TA_ARRAY(P)[at] = run;
        idx = at;
    }
    // The caret moves past the new characters, so the next CHRS chunk carries on behind them.
    c->DataOff += n;
    c->Attr = WORD(idx);
    return 0;
}

LONG readRuler(ReadState &st, struct TextPara *p) {
    UBYTE b[kVLRL];
    std::memset(b, 0, sizeof b);
    // A chunk shorter than a full ruler is refused before the paragraph is touched.
    if (ReadChunkBytes(st.iff, b, kVLRL) != kVLRL) return IFFERR_MANGLED;
    TakeRuler(p, b);
    // The ruler carries the clip's style id, which ftxt_MapId translates with the map ftxt_Read
    // built.
    p->tpStyleId = ftxt_MapId(st.styles, st.srcType, RulerStyle(b));
    p->tpTabs.DataLength = 0;   // the room stays: a failed reading puts the old stops back without memory
    return 0;
}

// The caret at the end of its paragraph's half, a new empty paragraph after it, the caret at its start.
LONG splitAtCaret(ReadState &st) {
    struct te *te = st.te;
    struct TextCaret *c = &te->te_CaretFrom;
    c->Attr = tmv_AttrIndexAt(c->Para, c->DataOff);
    // The caret stays in the first half after this. onRuler depends on that: it fills the first
    // half, or steps to the new paragraph with toNextPara.
    if (te_SplitPara(te, 0, 1)) return IFFERR_NOMEM;
    return 0;
}

void toNextPara(ReadState &st) {
    struct TextCaret *c = &st.te->te_CaretFrom;
    c->Para = nextParaOrTail(c->Para);
    c->DataOff = 0;
    c->Attr = 0;
    // The new paragraph has no fitted lines yet. finishDisplay finds the caret's line once the
    // reflow has made them.
    c->Line = nullptr;
}

// Places each paragraph format of the clip. Pasting X, Y and Z into "ab|cd": the first format
// splits it into "ab" and "cd", and X makes "abX". The second splits after X and moves to the new
// empty paragraph for Y. The third, being the last, only moves on to "cd", and Z makes "Zcd".
LONG onRuler(ReadState &st) {
    ++st.paraN;
    struct TextCaret *c = &st.te->te_CaretFrom;
    // a format beyond the header's count (or with none) would fill the paragraph after the caret's
    if (st.paraCount == 0 || st.paraN > st.paraCount) return IFFERR_MANGLED;
    // A clip of one paragraph goes into the running text: the caret's paragraph keeps its own
    // format, and without FTXT_TABS its own tab stops as well.
    if (st.paraCount == 1) {
        st.phase = 1;
        return 0;
    }
    if (st.paraN == 1) {
        st.phase = 2;
        // Asked before the split, because a caret at the start of a filled paragraph also leaves
        // an empty first half, whose format must not be replaced.
        const bool wasEmpty = TP_CHARS(c->Para) == 0;
        if (LONG err = splitAtCaret(st)) return err;
        if (wasEmpty) {
            if (LONG err = readRuler(st, c->Para)) return err;
            st.flags |= FTXT_TABS;
        }
        return 0;
    }
    st.flags |= FTXT_TABS;
    if (st.paraN < st.paraCount) {
        st.phase = 3;
        if (LONG err = splitAtCaret(st)) return err;
    } else {
        st.phase = 4;
    }
    // For the last format this is the paragraph holding the text from after the caret, so that
    // text takes on the clip's last format.
    toNextPara(st);
    return readRuler(st, c->Para);
}

LONG onTab(ReadState &st) {
    // Stops count only where the clip's ruler was taken over. An unread chunk needs no care, as
    // the next ParseIFF goes past it.
    if (!(st.flags & FTXT_TABS)) return 0;
    UBYTE b[kVLTB];
    if (ReadChunkBytes(st.iff, b, kVLTB) != kVLTB) return IFFERR_MANGLED;
    struct TabStop t;
    TakeTab(&t, b);
    // in order among the paragraph's stops; one at a place already taken, or of no kind, is left out
    if (t.ts_Kind == 0) return 0;
    if (te_InsertTabStop(st.te->te_CaretFrom.Para, t.ts_Kind, t.ts_Leader, t.ts_Pos) < 0) return IFFERR_NOMEM;
    return 0;
}

LONG onAttr(ReadState &st) {
    if (st.paraN == 0) return IFFERR_MANGLED;   // a run before any paragraph format
    UBYTE b[kVLAT];
    if (ReadChunkBytes(st.iff, b, kVLAT) != kVLAT) return IFFERR_MANGLED;
    TakeAttr(&st.pending, b);
    st.havePending = true;
    return 0;
}

// the chunk's bytes as they arrive, never more than it holds
LONG readChars(ReadState &st, struct DataStream *into, LONG limit) {
    // A negative limit reads the whole chunk; otherwise limit is the most that into may hold. A
    // limit of 5000 gives reads of 4096 and 904, and a shorter chunk simply ends the loop early.
    UBYTE buf[4096];
    for (;;) {
        LONG want = limit < 0 ? LONG(sizeof buf) : limit - LONG(into->DataLength);
        if (want <= 0) return 0;
        if (want > LONG(sizeof buf)) want = LONG(sizeof buf);
        const LONG got = ReadChunkBytes(st.iff, buf, want);
        if (got < 0) return got;
        if (got == 0) return 0;
        if (!AppendDataStream(into, buf, ULONG(got))) return IFFERR_NOMEM;
    }
}

LONG onPlainChars(ReadState &st) {
    struct DataStream text;
    InitDataStream(te_Pool(st.te), &text);
    LONG err = readChars(st, &text, -1);
    if (!err && text.DataLength) {
        // tcb_InsertStream wants a range to fill in, but this one is dropped: ftxt_Read reflows
        // with its own range, which starts at the caret's first line.
        struct ReflowRange scratch{};
        scratch.rr_TE = st.te;
        if (tcb_InsertStream(st.te, LONG(text.DataLength), &scratch, reinterpret_cast<CONST_STRPTR>(text.Data)))
            err = IFFERR_NOMEM;
    }
    FreeDataStream(&text);
    return err;
}

LONG onChars(ReadState &st) {
    if (!st.havePending || st.paraN == 0) return IFFERR_MANGLED;
    // A copy is cleaned and changed, so pending stays as read for another CHRS chunk under the
    // same attributes.
    struct TextAttr run = st.pending;
    const struct TextCaret *c = &st.te->te_CaretFrom;
    const WORD ci = tmv_AttrIndexAt(c->Para, c->DataOff);
    cleanAttr(&run, ci >= 0 ? &TA_ARRAY(c->Para)[ci] : nullptr);
    // A page field goes in only when the target is a master. Elsewhere it is left out without
    // failing the paste.
    if (run.Mode == TAM_PAGE && !st.master) return 0;
    if (run.Mode == TAM_NUMBER) {
        if (st.dropMarkers) return 0;
        // A marker's number is kept in Offset. The clip's own characters are ignored, and a single
        // "*" stands in the text whatever the chunk holds.
        run.Offset = st.enNext++;
        return insertRun(st, run, reinterpret_cast<CONST_STRPTR>("*"), 1);
    }
    // The run's stated length is only an upper limit, and the bytes really read decide: a run
    // claiming 50 with a chunk of 12 goes in as 12.
    LONG len = st.pending.Len < 0 ? 0 : st.pending.Len;
    struct DataStream text;
    InitDataStream(te_Pool(st.te), &text);
    LONG err = readChars(st, &text, len);
    if (!err) {
        len = LONG(text.DataLength);
        // a tab run is one tab character; anything else in it is text
        if (run.Mode == TAM_TAB && (len != 1 || text.Data[0] != '\t')) run.Mode = TAM_TEXT;
        err = insertRun(st, run, reinterpret_cast<CONST_STRPTR>(text.Data), len);
    }
    FreeDataStream(&text);
    return err;
}

// The first chunk is already current when this starts, since startParse stopped on it, so each
// turn handles a chunk before parsing on. Reaching the end of the form is the normal way out.
LONG readParas(ReadState &st) {
    LONG err = 0;
    for (;;) {
        struct ContextNode *cn = CurrentChunk(st.iff);
        if (!cn) return IFFERR_MANGLED;
        if (cn->cn_Type == ID_FTXT) {
            // A form without the program's header gives only its characters; its other stop chunks
            // are passed over.
            if (st.flags & FTXT_PLAIN) {
                if (cn->cn_ID == ID_CHRS) err = onPlainChars(st);
            } else {
                switch (cn->cn_ID) {
                case ID_VLRL: err = onRuler(st); break;
                case ID_VLTB: err = onTab(st); break;
                case ID_VLAT: err = onAttr(st); break;
                case ID_CHRS: err = onChars(st); break;
                default: break;
                }
            }
        }
        if (err) return err;
        err = ParseIFF(st.iff, IFFPARSE_SCAN);
        if (err == IFFERR_EOF) return 0;
        if (err) return err;
    }
}

// The endnote texts this reading has put in. They lie next to each other in the list from first to
// last, which lets removeEndnotes take them out by count alone.
struct Notes {
    struct Node *after = nullptr;   // the text before the first one put in; NULL: they start the list
    struct Node *first = nullptr, *last = nullptr;
    LONG count = 0;
};

bool addNote(struct CTAppData *ad, Notes &n, const char *text, size_t len) {
    struct PrefList *list = &ad->ad_IndexLists[1];
    struct Node *node = AllocNode(ULONG(len + 1));
    if (!node) return false;
    std::memcpy(node->ln_Name, text, len);
    node->ln_Name[len] = 0;
    // Each text goes behind the previous one, which keeps the clip's order. The first goes behind
    // the anchor, or to the head of the list when there is none.
    struct Node *prev = n.last ? n.last : n.after;
    if (prev) Insert(reinterpret_cast<struct List *>(&list->pl_List), node, prev);
    else AddHead(reinterpret_cast<struct List *>(&list->pl_List), node);
    if (!n.first) n.first = node;
    n.last = node;
    // The list's count and the reading's count move together, and every removal below lowers the
    // list's count again.
    ++list->pl_Count;
    ++n.count;
    return true;
}

// The endnote texts of the clip after the text before the caret's next marker number.
LONG readEndnotes(ReadState &st, Notes &notes) {
    if (st.dropMarkers) return 0;
    struct PrefList *list = &st.ad->ad_IndexLists[1];
    const LONG count = LONG(list->pl_Count);
    struct EndnotePos pos{};
    // Marker numbers start at 1. A result out of range means the new texts go to the end of the
    // list: with 5 texts, 0 becomes 6.
    LONG next = en_RenumberMarkers(st.ad, &pos, 0, 0);
    if (next < 1 || next > count + 1) next = count + 1;
    st.enNext = st.enStart = next;
    LONG k = 1;
    // Stops on text next - 1, the one the new texts follow: for 3 it is the second text. For 1 the
    // loop does not run and the anchor stays null.
    for (struct MinNode *n = list->pl_List.mlh_Head; n && n->mln_Succ && k < next; n = n->mln_Succ, ++k)
        notes.after = reinterpret_cast<struct Node *>(n);
    struct CollectionItem *ci = FindCollection(st.iff, ID_FTXT, ID_VLEN);
    // No texts in the clip is not an error, because matchEndnotes supplies blanks for the markers.
    if (!ci || !ci->ci_Data) return 0;
    const char *p = static_cast<const char *>(ci->ci_Data);
    const char *end = p + (ci->ci_Size > 0 ? ci->ci_Size : 0);
    // The texts lie one after another, each ended by a zero byte, and an empty one ends the list.
    // A last text without its zero byte runs to the end of the data.
    while (p < end && *p) {
        const char *z = static_cast<const char *>(std::memchr(p, 0, size_t(end - p)));
        const size_t len = z ? size_t(z - p) : size_t(end - p);
        if (!addNote(st.ad, notes, p, len)) return IFFERR_NOMEM;
        p += len + 1;
    }
    return 0;
}

void removeEndnotes(struct CTAppData *ad, Notes &notes) {
    struct Node *n = notes.first;
    for (LONG i = 0; i < notes.count && n; ++i) {
        struct Node *next = n->ln_Succ;
        Remove(n);
        FreeNode(n);
        --ad->ad_IndexLists[1].pl_Count;
        n = next;
    }
    // The anchor is kept and the rest cleared, so a second call would remove nothing.
    notes = Notes{notes.after};
}

// as many texts as markers went in: a surplus text goes, a marker without one gets a blank
LONG matchEndnotes(ReadState &st, Notes &notes) {
    // Runs after the text is in, when the number of markers is known. Three texts for two markers
    // lose the last one; no texts for two markers gain two blanks. Where markers are dropped both
    // numbers stay 0 and so do the texts.
    const LONG markers = st.enNext - st.enStart;
    while (notes.count > markers && notes.last) {
        // Taken before the node is freed, and only while another of the new texts remains, so that
        // last does not step back onto a text that was there before.
        struct Node *prev = notes.count > 1 ? notes.last->ln_Pred : nullptr;
        Remove(notes.last);
        FreeNode(notes.last);
        --st.ad->ad_IndexLists[1].pl_Count;
        --notes.count;
        notes.last = prev;
        if (!prev) notes.first = nullptr;
    }
    while (notes.count < markers)
        if (!addNote(st.ad, notes, " ", 1)) return IFFERR_NOMEM;
    return 0;
}

// the caret of the reading: a selection deleted, a caret inside a field or tab run moved to its end
LONG prepareCaret(ReadState &st) {
    struct te *te = st.te;
    // This happens before ftxt_BeginInsert, so a later failure does not bring the selection back.
    // That is why the clip is checked whole beforehand.
    if (te->te_CaretMode == TCM_SELECT && tcb_DeleteSel(te)) return IFFERR_NOMEM;
    struct TextCaret *c = &te->te_CaretFrom;
    te->te_CaretMode = TCM_INSERT;
    const WORD i = tmv_AttrIndexAt(c->Para, c->DataOff);
    if (i >= 0) {
        const struct TextAttr *r = &TA_ARRAY(c->Para)[i];
        const LONG in = c->DataOff - runStart(c->Para, i);
        // Text put inside a field would split its run in two. With the caret 2 characters into a
        // run of 6 it moves on by 4, to the run's end.
        if (r->Mode != TAM_TEXT && in > 0 && in < r->Len) {
            c->DataOff += r->Len - in;
            struct TextLine *h = c->Line;
            te_FindCaretLine(te, c, &h, 0);
        }
    }
    c->Attr = tmv_AttrIndexAt(c->Para, c->DataOff);
    te->te_CaretTo = *c;
    return 0;
}

struct TextLine *prevLine(struct TextLine *l) {
    struct MinNode *p = l->tl_Node.mln_Pred;
    // The node before the first line is the list's head, known by having no predecessor, and it is
    // not a line.
    return p && p->mln_Pred ? reinterpret_cast<struct TextLine *>(p) : nullptr;
}

void finishDisplay(ReadState &st) {
    struct te *te = st.te;
    struct TextCaret *c = &te->te_CaretFrom;
    c->Attr = tmv_AttrIndexAt(c->Para, c->DataOff);
    // The reflow's first line can belong to an earlier paragraph when several were pasted, and is
    // then no start for the search.
    struct TextLine *h = st.rr.rr_OutFirst && st.rr.rr_OutFirst->tlPara == c->Para ? st.rr.rr_OutFirst
                                                                                      : tei_FirstLineOfPara(te, c->Para);
    c->Line = nullptr;
    te_FindCaretLine(te, c, &h, 0);
    te->te_CaretTo = *c;
    te->te_CaretMode = TCM_INSERT;
    tcr_RelocateCaret(te);
    if (te->teColumns > 1) tg_FirstVisibleLine(&st.rr);
    if (te->te_Flags & TEF_CHANGEDLINE) te->te_ChangedLine = st.rr.rr_OutFirst;
    else if (st.rr.rr_OutFirst) tg_RedrawFromLine(te, st.rr.rr_OutFirst, 1, 1, 0);   // the caret shown at once
}

// One paragraph is enough, as ftxt_EndInsert has already removed the ones the reading added.
void refitCaretPara(struct te *te) {
    struct ReflowRange again{};
    again.rr_TE = te;
    again.rr_FirstPara = te->te_CaretFrom.Para;
    again.rr_StopPara = nextParaOrTail(te->te_CaretFrom.Para);
    te_ReflowParas(&again);
}

LONG readHeader(ReadState &st) {
    struct CollectionItem *ci = FindCollection(st.iff, ID_FTXT, ID_VLCH);
    if (!ci) {
        // Text from another program has no VLCH chunk. From the clipboard it is read as plain
        // text, from a clip file it is refused.
        if (st.flags & FTXT_FILE) return FTXT_ERR_MISSING;
        st.flags |= FTXT_PLAIN;
        return 0;
    }
    UBYTE h[kVLCH];
    std::memset(h, 0, sizeof h);
    // A shorter header leaves the rest zero. If the paragraph count is among the missing fields it
    // is 0, and the first ruler is then refused.
    std::memcpy(h, ci->ci_Data, size_t(ci->ci_Size < kVLCH ? (ci->ci_Size > 0 ? ci->ci_Size : 0) : kVLCH));
    if (get16(h) != 0) return FTXT_ERR_VERSION;
    st.paraCount = get32(h + 4);
    st.srcType = LONG(get32(h + 8) & 0xFF);
    return 0;
}

// Pairs of form type and chunk id. The 5 and the 4 in startParse count pairs, so they must change
// along with these two tables.
const LONG kCollect[] = {ID_FTXT, ID_VLCH, ID_FTXT, ID_VLFI, ID_FTXT, ID_VLFD, ID_FTXT, ID_VLSD, ID_FTXT, ID_VLEN};
// The text chunks, which have to be handled in file order. The collected chunks are looked up
// while the parse stands on the first of these, so they must come before it in the form.
const LONG kStops[] = {ID_FTXT, ID_VLRL, ID_FTXT, ID_VLTB, ID_FTXT, ID_VLAT, ID_FTXT, ID_CHRS};

// the first stop chunk: no text in the clip at all (an empty form, fonts only, an object clip) is a missing chunk
LONG startParse(struct IFFHandle *iff) {
    LONG err = CollectionChunks(iff, kCollect, 5);
    if (!err) err = StopChunks(iff, kStops, 4);
    if (!err) {
        err = ParseIFF(iff, IFFPARSE_SCAN);
        if (err == IFFERR_EOF || err == IFFERR_EOC) err = FTXT_ERR_MISSING;
    }
    return err;
}

} // namespace

// Walks the clip under the rules that onRuler, onTab, onAttr and onChars apply, without needing a
// window or a text. A rule changed there has to change here too, or a clip could pass the check
// and fail halfway through the reading. Returns 0 at the form's end.
LONG ftxt_CheckClip(struct IFFHandle *iff, ULONG flags) {
    ReadState st{};
    st.iff = iff;
    st.flags = flags & (FTXT_FILE | FTXT_CLIP);
    LONG err = startParse(iff);
    if (!err) err = readHeader(st);
    if (!err && !(st.flags & FTXT_PLAIN) && !FindCollection(iff, ID_FTXT, ID_VLFI)) err = FTXT_ERR_MISSING;
    // Plays the part of havePending: set by the first run and kept, so characters before any run
    // are refused.
    bool attr = false;
    while (!err) {
        struct ContextNode *cn = CurrentChunk(iff);
        if (!cn) return IFFERR_MANGLED;
        if (cn->cn_Type == ID_FTXT && !(st.flags & FTXT_PLAIN)) {
            UBYTE b[kVLRL];
            switch (cn->cn_ID) {
            case ID_VLRL:
                ++st.paraN;
                if (st.paraCount == 0 || st.paraN > st.paraCount || ReadChunkBytes(iff, b, kVLRL) != kVLRL)
                    return IFFERR_MANGLED;
                break;
            case ID_VLTB:
                if (ReadChunkBytes(iff, b, kVLTB) != kVLTB) return IFFERR_MANGLED;
                break;
            case ID_VLAT:
                if (st.paraN == 0 || ReadChunkBytes(iff, b, kVLAT) != kVLAT) return IFFERR_MANGLED;
                attr = true;
                break;
            case ID_CHRS:
                if (!attr || st.paraN == 0) return IFFERR_MANGLED;
                break;
            default: break;
            }
        }
        err = ParseIFF(iff, IFFPARSE_SCAN);
        if (err == IFFERR_EOF) return 0;
    }
    return err;
}

LONG ftxt_ReadFontMap(struct IFFHandle *iff, struct MemPool *pool, struct FtxtFontMap *map, LONG type, LONG infoId,
                      LONG dataId) {
    // Everything is initialised before the first return, so the caller can free fm_Records
    // whatever the result is.
    std::memset(map->fm_Info, 0, sizeof map->fm_Info);
    map->fm_Count = 0;
    InitDataStream(pool, &map->fm_Records);
    struct CollectionItem *info = FindCollection(iff, type, infoId);
    if (!info) return FTXT_ERR_MISSING;
    std::memcpy(map->fm_Info, info->ci_Data,
                size_t(info->ci_Size < LONG(sizeof map->fm_Info) ? (info->ci_Size > 0 ? info->ci_Size : 0)
                                                                  : LONG(sizeof map->fm_Info)));
    // An upper limit, not a demand: with 3 announced and 2 records present fm_Count becomes 2, and
    // records beyond the announced number are ignored.
    const UWORD want = get16(map->fm_Info + 6);
    for (struct CollectionItem *d = FindCollection(iff, type, dataId); d && map->fm_Count < want; d = d->ci_Next) {
        UBYTE raw[kVLFD];
        std::memset(raw, 0, sizeof raw);
        std::memcpy(raw, d->ci_Data, size_t(d->ci_Size < kVLFD ? (d->ci_Size > 0 ? d->ci_Size : 0) : kVLFD));
        struct FontName f;
        TakeFont(&f, raw);
        if (!AppendDataStream(&map->fm_Records, &f, sizeof f)) return IFFERR_NOMEM;
        ++map->fm_Count;
    }
    return 0;
}

// Reads the form in at the caret in an order that keeps failures cheap: header, fonts and styles
// first, then the selection deleted, endnote texts added, undo state taken, text read, and lines
// fitted last. Each stage runs only if those before it succeeded. Returns 0 or the error.
LONG ftxt_Read(struct WinContext *window, struct IFFHandle *iff, ULONG flags) {
    ReadState st{};
    st.iff = iff;
    st.wc = window;
    st.ad = window ? static_cast<struct CTAppData *>(window->wc_Data) : nullptr;
    st.te = st.ad ? st.ad->ad_CurTE : nullptr;
    st.flags = flags & (FTXT_FILE | FTXT_CLIP);
    // Nothing has been allocated yet, so this return needs no clean-up.
    if (!st.te || !st.te->te_CaretFrom.Para) return IFFERR_READ;
    struct te *te = st.te;
    st.master = isMaster(te);
    // Masters, stories and table cells take no endnote markers, so no texts are added for them
    // either.
    st.dropMarkers = st.master || (te->te_Flags & (TEF_STORY | TEF_CELL));
    st.dstType = st.ad->ad_CurSection ? st.ad->ad_CurSection->sec_Type : 5;
    {
        struct TextPara *cp = te->te_CaretFrom.Para;
        st.defStyle = (te->te_CaretMode == TCM_SELECT ? te->te_CaretFrom.Para : cp)->tpStyleId;
    }
    InitDataStream(te_Pool(te), &st.fonts.fm_Records);
    LONG err = 0;
    // begun says there is an undo state to go back to. changed says the caret or the selection may
    // have moved, so the display and the hooks need an update even after an error.
    bool begun = false, changed = false;
    Notes notes;
    struct FtxtInsertState undo{};
    InitDataStream(te_Pool(te), &undo.is_Runs);

    err = startParse(iff);
    if (!err) err = readHeader(st);
    if (!err && !(st.flags & FTXT_PLAIN)) {
        err = ftxt_ReadFontMap(iff, te_Pool(te), &st.fonts, ID_FTXT, ID_VLFI, ID_VLFD);
        if (!err) {
            const UWORD count = st.fonts.fm_Count;
            st.remap = tcb_MapFonts(te, &count, reinterpret_cast<const struct FontName *>(st.fonts.fm_Records.Data));
            if (!st.remap) err = IFFERR_NOMEM;
        }
        if (!err) {
            struct FtxtStyleMapping m{te, st.srcType, st.dstType, st.defStyle};
            st.styles = ftxt_MapStyles(&m, FindCollection(iff, ID_FTXT, ID_VLSD), -1);
            if (!st.styles) err = IFFERR_NOMEM;
        }
    }
    if (!err) {
        // Up to here the document's text is untouched, so a clip whose fonts or styles cannot be
        // mapped leaves the selection standing.
        err = prepareCaret(st);
        changed = !err;
    }
    if (!err) {
        struct TextCaret *c = &te->te_CaretFrom;
        st.rr.rr_TE = te;
        st.rr.rr_FirstPara = c->Para;
        st.rr.rr_FirstLine = c->Line;
        if (c->Line) {
            struct TextLine *p = prevLine(c->Line);
            // The fitting starts one line earlier within the paragraph, because new text at the
            // start of a line can change where the line before it breaks.
            if (p && p->tlPara == c->Para) st.rr.rr_FirstLine = p;
        }
        if (!(st.flags & FTXT_PLAIN)) err = readEndnotes(st, notes);
    }
    if (!err) {
        // Taken after the selection is gone and the caret has left any field, so the undo returns
        // to exactly this state.
        begun = ftxt_BeginInsert(&undo, te);
        if (!begun) err = IFFERR_NOMEM;
    }
    if (!err) err = readParas(st);
    if (!err) err = matchEndnotes(st, notes);
    if (err && begun) {
        ftxt_EndInsert(&undo, te);
        // plain text went in through the engine, which keeps the lines in step as it goes: fit them again
        if (st.flags & FTXT_PLAIN) refitCaretPara(te);
    }
    // The texts are added before the undo state is taken, so their removal has its own test and
    // does not depend on begun.
    if (err && notes.count) removeEndnotes(st.ad, notes);
    if (!err) {
        // The caret now stands in the last paragraph read, so the range covers every new paragraph
        // and ends after it.
        st.rr.rr_StopPara = nextParaOrTail(te->te_CaretFrom.Para);
        if ((te->te_Flags & TEF_STORY) && st.rr.rr_FirstLine) stg_SetFrame(te, st.rr.rr_FirstLine->tlFrame);
        if (te_ReflowParas(&st.rr)) {
            // the lines could not be fitted: the text goes back and is fitted as it was
            ftxt_EndInsert(&undo, te);
            if (notes.count) removeEndnotes(st.ad, notes);
            refitCaretPara(te);
            err = IFFERR_NOMEM;
        } else if (notes.count) {
            struct EndnotePos pos{};
            en_CaretPos(st.ad, &pos);
            // matchEndnotes has made the count of texts equal to the markers put in, so this is
            // the amount by which the later numbers have to move.
            en_RenumberMarkers(st.ad, &pos, WORD(notes.count), 0);
        }
    }
    if (changed) {
        if (err) {
            struct TextCaret *c = &te->te_CaretFrom;
            // The restored caret carries a line pointer from before the reading, and the refit may
            // have replaced that line.
            c->Line = nullptr;
            struct TextLine *h = tei_FirstLineOfPara(te, c->Para);
            te_FindCaretLine(te, c, &h, 0);
            te->te_CaretTo = *c;
            tcr_RelocateCaret(te);
            if (te->te_Flags & TEF_CHANGEDLINE) te->te_ChangedLine = h;
            else if (h) tg_RedrawFromLine(te, h, 0, 1, 0);
        } else {
            finishDisplay(st);
        }
    }
    // Every path after the first check comes through here, so success and failure free the same
    // things.
    FreeDataStream(&undo.is_Runs);
    FreeDataStream(&st.fonts.fm_Records);
    if (st.remap) tcb_FreeFontMap(te, st.remap);
    if (st.styles) FreePoolMem(te_Pool(te), st.styles);
    // Also looked at after an error, since mapping the clip's fonts may have changed the list
    // before the reading failed.
    if (te->te_FontsChanged) {
        bp_FillFontPopup(window);
        te->te_FontsChanged = 0;
    }
    if (changed) {
        // Called after a failure as well: the selection may have been deleted even though nothing
        // was pasted.
        if (te->te_CaretHook) te->te_CaretHook(window, te);
        if (te->te_EditHook) te->te_EditHook(window, te);
    }
    if (err) rt_Debug("[Scribora] %s(): error %ld\n", __func__, long(err));
    if (err && window) DisplayBeep(window->wc_Window ? window->wc_Window->WScreen : nullptr);
    return err;
}
