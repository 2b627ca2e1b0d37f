// Caret movement: the cursor keys with their qualifiers, go to line and paragraph, the Delete key's step and the
// word and sentence units of multi-click selection.
#include "text/tcmove.h"
#include "text/tdraw.h"
#include "text/edit.h"
#include "stories/storycmds.h"
#include "plat/stubs/qvshell.h"
#include "text/tlist.h"

using text_list::nextPara;
using text_list::prevPara;
using text_list::nextLine;
using text_list::prevLine;
using text_list::firstPara;
using text_list::lastPara;
using text_list::firstLine;
using text_list::lastLine;

namespace {

// Works out where a caret key, a go-to command or a multi-click puts the caret or selection, and
// applies it to the text edit. The key entry points turn their input into a direction and a kind
// and call tmv_MoveCaret. That fills a MoveState from the current carets, lets one mover compute
// the result from the moving end, orders it against the fixed end and hands both to applyMove.
// tmv_SelectUnitAt instead runs a forward and a backward scan itself. tmv_NextChar changes the
// caret directly, without a MoveState.
struct End {
    struct TextPara *para;
    LONG             off;
    struct TextLine *line;   // none: found afterwards
};

// The working data of one move. The movers read `moving` and write `result`; `first` and `second`
// are the ends in text order, as applyMove expects them.
struct MoveState {
    struct te *te;
    WORD       backward;
    WORD       kind;
    UWORD      extend;
    End        moving, fixed, result, first, second;
    LONG       number, column;
    // Only scanForward looks at this bit.
    UBYTE      options;      // bit 0: scans stop at a paragraph end
};

bool isStory(const struct te *te) { return (te->te_Flags & TEF_STORY) != 0; }
bool isFieldRun(const struct TextAttr *a) {
    return a->Mode == TAM_DATE || a->Mode == TAM_TIME || a->Mode == TAM_PAGE || a->Mode == TAM_MERGE ||
           a->Mode == TAM_NUMBER;
}

LONG lineEnd(const struct TextLine *l) { return l->tlDataOff + l->tlBytes; }

// The position after the last character reads as 13, so a paragraph's end also counts as a
// sentence end.
UBYTE charAt(struct TextPara *p, LONG off) { return off < TP_CHARS(p) ? TP_TEXT(p)[off] : UBYTE(13); }

LONG paraIndex(struct te *te, struct TextPara *p) {
    LONG i = 0;
    for (struct TextPara *q = firstPara(te); q; q = nextPara(q), ++i)
        if (q == p) return i;
    return -1;
}
LONG lineIndex(struct te *te, struct TextLine *l) {
    LONG i = 0;
    for (struct TextLine *q = firstLine(te); q; q = nextLine(q), ++i)
        if (q == l) return i;
    return -1;
}

bool isWordLetter(UBYTE c) {
    // An apostrophe (39) and a hyphen (45) count as letters, so "don't" and "well-known" are one
    // word each.
    return c == 39 || c == 45 || (QvShellBase->qb_ClassTable[c] & 0x07) != 0 || tcr_IsLatin1Letter(c);
}
bool isSentenceEnd(UBYTE c) { return c == 13 || c == '!' || c == '.' || c == '?'; }
// In sentences a space is neither break nor body. Scans therefore pass over the blanks after a
// full stop and land on the first real character.
bool isSentenceChar(UBYTE c) { return c != ' ' && !isSentenceEnd(c); }
bool isBreak(WORD kind, UBYTE c) { return kind == 2 ? isSentenceEnd(c) : !isWordLetter(c); }
bool isBody(WORD kind, UBYTE c) { return kind == 2 ? isSentenceChar(c) : isWordLetter(c); }

bool stepForward(End &e, UBYTE *c) {
    // The place after the last character is a position of its own: a paragraph of 2 characters is
    // walked as 0, 1, 2, then 0 of the next. At the end of the text nothing is changed and false
    // is returned.
    if (e.off + 1 > TP_CHARS(e.para)) {
        struct TextPara *n = nextPara(e.para);
        if (!n) return false;
        e.para = n;
        e.off = 0;
    } else {
        e.off++;
    }
    // The known line may not hold the new offset, so it is dropped and found again when needed.
    e.line = nullptr;
    *c = charAt(e.para, e.off);
    return true;
}
bool stepBackward(End &e, UBYTE *c) {
    if (e.off - 1 < 0) {
        struct TextPara *p = prevPara(e.para);
        if (!p) return false;
        e.para = p;
        e.off = TP_CHARS(p);
    } else {
        e.off--;
    }
    e.line = nullptr;
    *c = charAt(e.para, e.off);
    return true;
}

// a result inside a field moves to the field's end or start; with walk the result's line follows
void skipField(MoveState &s, bool forward, bool walk) {
    End &r = s.result;
    const WORD i = tmv_AttrIndexAt(r.para, r.off);
    if (i < 0 || i >= TA_COUNT(r.para)) return;
    const struct TextAttr *run = &TA_ARRAY(r.para)[i];
    if (!isFieldRun(run)) return;
    const LONG o = te_OffsetInRun(r.para, r.off);
    // Standing at either edge of a field is allowed; only positions between its bytes are moved.
    // In a field of 8 at distance 3, forward adds 5 and backward takes off 3.
    if (o == 0 || o == run->Len) return;
    r.off = forward ? r.off + run->Len - o : r.off - o;
    if (!walk || !r.line) return;
    if (forward) {
        for (struct TextLine *n; lineEnd(r.line) < r.off && (n = nextLine(r.line));) r.line = n;
    } else {
        for (struct TextLine *p; r.off < r.line->tlDataOff && (p = prevLine(r.line));) r.line = p;
    }
}

struct TextLine *movingLine(MoveState &s) {
    // Looked up only when a mover needs it, then kept in the moving end for later calls.
    if (!s.moving.line) {
        struct TextCaret c{};
        c.Para = s.moving.para;
        c.DataOff = s.moving.off;
        te_FindCaretLine(s.te, &c, nullptr, 0);
        s.moving.line = c.Line;
    }
    return s.moving.line;
}

void charRight(MoveState &s) {
    End &m = s.moving;
    if (m.off < TP_CHARS(m.para)) {
        s.result = {m.para, m.off + 1, nullptr};
        skipField(s, true, false);
    } else if (!nextPara(m.para)) {
        s.result = m;
    } else {
        struct TextLine *l = movingLine(s);
        // Crossing into the next paragraph, the line after the current one is already known to be
        // the right one, which saves a search.
        s.result = {nextPara(m.para), 0, l ? nextLine(l) : nullptr};
    }
}
void charLeft(MoveState &s) {
    End &m = s.moving;
    if (m.off > 0) {
        s.result = {m.para, m.off - 1, nullptr};
        skipField(s, false, false);
    } else if (!prevPara(m.para)) {
        s.result = m;
    } else {
        struct TextLine *l = movingLine(s);
        struct TextPara *p = prevPara(m.para);
        s.result = {p, TP_CHARS(p), l ? prevLine(l) : nullptr};
    }
}

void paraMove(MoveState &s) {
    End &m = s.moving;
    if (!s.backward) {
        struct TextPara *n = nextPara(m.para);
        s.result = n ? End{n, 0, nullptr} : End{m.para, TP_CHARS(m.para), nullptr};
    } else {
        struct TextPara *p = prevPara(m.para);
        // Going back first reaches the start of the own paragraph; only from there does it go on
        // to the previous one.
        s.result = (m.off == 0 && p) ? End{p, 0, nullptr} : End{m.para, 0, nullptr};
    }
}

void textMove(MoveState &s) {
    if (s.backward) {
        s.result = {firstPara(s.te), 0, nullptr};
    } else {
        struct TextPara *p = lastPara(s.te);
        s.result = {p, TP_CHARS(p), nullptr};
    }
}

void lineStartEnd(MoveState &s) {
    struct TextLine *l = movingLine(s);
    if (!l) {
        s.result = s.moving;
        return;
    }
    s.result = {s.moving.para, s.backward ? l->tlDataOff : lineEnd(l), l};
    // The direction is turned round on purpose: a line start inside a field moves on to the
    // field's end, a line end back to its start, so the caret is not drawn to the neighbouring
    // line.
    skipField(s, s.backward != 0, false);
}

// the offset on `to` at the distance of the moving end from its line's start
LONG sameDistance(MoveState &s, struct TextLine *from, struct TextLine *to) {
    // Measures the text before the moving end in pixels-independent line width and asks for the
    // characters that fit it on the other line. The count is held within that line, so a shorter
    // line gives its end.
    const LONG w = tf_LineTextWidth(s.te, from, reinterpret_cast<CONST_STRPTR>(TP_TEXT(from->tlPara) + from->tlDataOff),
                                    s.moving.off - from->tlDataOff);
    LONG m = tf_LineCharsAtX(s.te, w, to);
    if (m > to->tlBytes) m = to->tlBytes;
    if (m < 0) m = 0;
    return to->tlDataOff + m;
}

void lineDown(MoveState &s) {
    struct TextLine *l = movingLine(s);
    struct TextLine *n = l ? nextLine(l) : nullptr;
    if (!n) {
        // There is no line below, so the caret goes to the end of the paragraph.
        s.result = {s.moving.para, TP_CHARS(s.moving.para), l};
        return;
    }
    s.result = {n->tlPara, s.kind == 5 ? n->tlDataOff : sameDistance(s, l, n), n};
    skipField(s, true, true);
}
void lineUp(MoveState &s) {
    struct TextLine *l = movingLine(s);
    if (!l) {
        s.result = s.moving;
        return;
    }
    // Kind 5 goes to the start of its own line first and to the line above only when already
    // there.
    if (s.kind == 5 && s.moving.off != l->tlDataOff) {
        s.result = {s.moving.para, l->tlDataOff, l};
    } else {
        struct TextLine *p = prevLine(l);
        if (!p) {
            s.result = {s.moving.para, 0, l};
            return;
        }
        s.result = {p->tlPara, s.kind == 5 ? p->tlDataOff : sameDistance(s, l, p), p};
    }
    skipField(s, false, true);
}

void goToLine(MoveState &s) {
    struct TextLine *l = firstLine(s.te);
    // Lines count from 0. A number past the end leaves no line, and the result is the end of the
    // text's last line.
    for (LONG i = 0; l && i < s.number; ++i) l = nextLine(l);
    if (!l) {
        struct TextLine *last = lastLine(s.te);
        struct TextPara *p = last ? last->tlPara : lastPara(s.te);
        s.result = {p, TP_CHARS(p), last};
        return;
    }
    const LONG col = s.column > l->tlBytes ? l->tlBytes : s.column;
    s.result = {l->tlPara, l->tlDataOff + col, l};
    // A column inside a field is moved on in the direction of travel, so the caret does not end up
    // back on the side it came from.
    skipField(s, !s.backward, true);
}
void goToPara(MoveState &s) {
    struct TextPara *p = firstPara(s.te);
    for (LONG i = 0; p && i < s.number; ++i) p = nextPara(p);
    if (!p) {
        struct TextPara *last = lastPara(s.te);
        s.result = {last, TP_CHARS(last), nullptr};
        return;
    }
    s.result = {p, s.column > TP_CHARS(p) ? TP_CHARS(p) : s.column, nullptr};
    skipField(s, !s.backward, false);
}

void scanForward(MoveState &s) {
    bool seen = false;
    for (End pos = s.moving;;) {
        UBYTE c;
        if (!stepForward(pos, &c)) {
            struct TextPara *p = lastPara(s.te);
            s.result = {p, TP_CHARS(p), lastLine(s.te)};
            return;
        }
        if (isBreak(s.kind, c)) seen = true;
        // A body character counts only after a break, so the rest of the current unit is passed
        // first. In "ab cd" from offset 0, the space at 2 sets `seen` and the result is 3.
        if (isBody(s.kind, c) && seen) {
            s.result = pos;
            skipField(s, true, false);
            return;
        }
        // With the option set, a unit that ends its paragraph ends there instead of running on
        // into the next one.
        if ((s.options & 1) && c == 13) {
            s.result = pos;
            return;
        }
        s.moving = pos;
    }
}
void scanBackward(MoveState &s) {
    End last{};
    bool has = false;
    for (End pos = s.moving;;) {
        UBYTE c;
        if (!stepBackward(pos, &c)) {
            s.result = {firstPara(s.te), 0, firstLine(s.te)};
            return;
        }
        // Keeps the earliest body character met so far; the break before it ends the scan. In "Hi.
        // Go on." from offset 9 it passes the space at 6, keeps 4 and stops at the full stop at 2.
        if (isBody(s.kind, c)) {
            last = pos;
            has = true;
        } else if (isBreak(s.kind, c) && has) {
            s.result = last;
            skipField(s, false, false);
            return;
        }
        s.moving = pos;
    }
}

void runMover(MoveState &s) {
    // Kinds: 0 character, 1 word, 2 sentence, 3 paragraph, 4 line, 5 line starts, 6 ends of the
    // line, 7 ends of the text, 8 go to line, 9 go to paragraph.
    switch (s.kind) {
    case 0: s.backward ? charLeft(s) : charRight(s); break;
    case 1:
    case 2: s.backward ? scanBackward(s) : scanForward(s); break;
    case 3: paraMove(s); break;
    case 4:
    case 5: s.backward ? lineUp(s) : lineDown(s); break;
    case 6: lineStartEnd(s); break;
    case 7: textMove(s); break;
    case 8: goToLine(s); break;
    case 9: goToPara(s); break;
    default: s.result = s.moving; break;
    }
}

End endOf(const struct TextCaret &c) { return {c.Para, c.DataOff, c.Line}; }

void initMove(MoveState &s) {
    struct te *te = s.te;
    // te_ActiveEnd names the end that moves: 1 for te_CaretTo, 2 for te_CaretFrom, 0 for none
    // chosen. Both ends must be read before it is changed below, so that a move without extending
    // still starts from the old active end.
    s.moving = endOf(te->te_ActiveEnd == 1 ? te->te_CaretTo : te->te_CaretFrom);
    s.fixed = endOf(te->te_ActiveEnd == 2 ? te->te_CaretTo : te->te_CaretFrom);
    if (!s.extend) te->te_ActiveEnd = 0;
    else if (te->te_ActiveEnd == 0) te->te_ActiveEnd = s.backward ? 2 : 1;
}

// exchanges the ends when the second lies before the first; true when it did
bool orderEnds(struct te *te, End &a, End &b) {
    // Offsets start again in each paragraph, so the paragraphs' places in the list are compared
    // first.
    const LONG ia = paraIndex(te, a.para), ib = paraIndex(te, b.para);
    if (ib < ia || (ib == ia && b.off < a.off)) {
        End t = a;
        a = b;
        b = t;
        return true;
    }
    return false;
}

// Leaves the Line field alone; applyMove fills it from the known line or by a search.
void setCaret(struct TextCaret *c, const End &e) {
    c->Para = e.para;
    c->DataOff = e.off;
    c->Attr = tmv_AttrIndexAt(e.para, e.off);
    c->AttrPtr = (c->Attr >= 0 && c->Attr < TA_COUNT(e.para)) ? &TA_ARRAY(e.para)[c->Attr] : nullptr;
}

void applyMove(MoveState &s, bool show) {
    struct te *te = s.te;
    struct TextLine *old = te->te_CaretFrom.Line;
    // The frame is noted before te_CaretFrom gets its new line, to tell below whether a story's
    // caret changed frame.
    const UWORD oldFrame = old ? old->tlFrame : 0;
    setCaret(&te->te_CaretFrom, s.first);
    if (s.first.line) {
        te->te_CaretFrom.Line = s.first.line;
    } else {
        struct TextLine *hint = old;
        te_FindCaretLine(te, &te->te_CaretFrom, &hint, 0);
        struct TextLine *l = te->te_CaretFrom.Line, *n = l ? nextLine(l) : nullptr;
        // a line end inside a paragraph is shown at the next line's start
        if (l && te->te_CaretFrom.DataOff == lineEnd(l) && n && n->tlPara == l->tlPara) te->te_CaretFrom.Line = n;
    }
    if (s.extend) {
        setCaret(&te->te_CaretTo, s.second);
        if (s.second.line) {
            te->te_CaretTo.Line = s.second.line;
        } else {
            struct TextLine *hint = te->te_CaretFrom.Line;
            te->te_CaretTo.Line = nullptr;
            te_FindCaretLine(te, &te->te_CaretTo, &hint, 0);
        }
        te->te_CaretMode = 2;
        if (show) tg_PlaceCaret(te, te->te_ActiveEnd == 1 ? &te->te_CaretTo : &te->te_CaretFrom);
        tcr_SetCaretMode(te, 1);
    } else {
        // The frame is switched before the caret is placed, since its new line belongs to the
        // other frame.
        if (isStory(te) && te->te_CaretFrom.Line && te->te_CaretFrom.Line->tlFrame != oldFrame)
            stg_SetFrame(te, te->te_CaretFrom.Line->tlFrame);
        tcr_SetCaretMode(te, 0);
        if (show) tg_PlaceCaret(te, &te->te_CaretFrom);
    }
    // Matches the toggle the key functions make before the move: one with the old position, one
    // with the new.
    if (show) tcr_ToggleCaret(te);
}

} // namespace

BOOL tmv_IsWordSeparator(UBYTE c) { return !isWordLetter(c); }

static WORD targetIsBefore(struct te *te, UWORD key, LONG number, LONG column) {
    // Has to pick the same end that initMove will move, or the direction would be judged from the
    // wrong place.
    const struct TextCaret &m = (te->te_CaretMode == 1 && te->te_ActiveEnd == 1) ? te->te_CaretTo : te->te_CaretFrom;
    LONG n, c;
    if (key == TMV_KEY_GOTOPARA) {
        n = paraIndex(te, m.Para);
        c = m.DataOff;
    } else {
        n = m.Line ? lineIndex(te, m.Line) : 0;
        c = m.Line ? m.DataOff - m.Line->tlDataOff : m.DataOff;
    }
    return (number < n || (number == n && column < c)) ? 1 : 0;
}

WORD tmv_CursorKey(struct te *te, UWORD key, UWORD qualifier, LONG number, LONG column) {
    if (!te || !te->te_CaretFrom.Para) return 0;
    // a macro can pass negative targets: both count from 0
    if (number < 0) number = 0;
    if (column < 0) column = 0;
    const bool ctrl = (qualifier & TMV_QUAL_CTRL) != 0, alt = (qualifier & TMV_QUAL_ALT) != 0;
    WORD backward = 0, kind = 0;
    switch (key) {
    case TMV_KEY_LEFT:
    case TMV_KEY_RIGHT:
        backward = key == TMV_KEY_LEFT;
        // Control and Alt together are tested first, as either alone selects another kind.
        kind = ctrl && alt ? 6 : ctrl ? 1 : alt ? 2 : 0;
        break;
    case TMV_KEY_UP:
    case TMV_KEY_DOWN:
        backward = key == TMV_KEY_UP;
        kind = ctrl && alt ? 7 : ctrl ? 5 : alt ? 3 : 4;
        break;
    case TMV_KEY_GOTOLINE:
    case TMV_KEY_GOTOPARA:
        backward = targetIsBefore(te, key, number, column);
        kind = key == TMV_KEY_GOTOLINE ? 8 : 9;
        break;
    default: break;
    }
    if (isStory(te) && te->te_CaretFrom.Line) stg_SetFrame(te, te->te_CaretFrom.Line->tlFrame);
    tcr_ToggleCaret(te);
    return tmv_MoveCaret(te, backward, kind, qualifier & TMV_QUAL_SHIFT, number, column);
}

WORD tmv_LineEndKey(struct te *te, WORD end, UWORD qualifier) {
    if (!te || !te->te_CaretFrom.Para) return 0;
    if (isStory(te) && te->te_CaretFrom.Line) stg_SetFrame(te, te->te_CaretFrom.Line->tlFrame);
    tcr_ToggleCaret(te);
    return tmv_MoveCaret(te, end ? 0 : 1, (qualifier & TMV_QUAL_CTRL) ? 7 : 6, qualifier & TMV_QUAL_SHIFT, 0, 0);
}

WORD tmv_PageKey(struct te *te, WORD down, LONG pixels, UWORD qualifier) {
    if (!te || !te->te_CaretFrom.Para || pixels <= 0) return 0;
    const struct TextCaret &m = (te->te_CaretMode == 1 && te->te_ActiveEnd == 1) ? te->te_CaretTo : te->te_CaretFrom;
    struct TextLine *l = m.Line;
    if (!l) return 0;
    // the height in the document's units, by the page's scale
    const LONG height = te->tePageHtSPix > 0 ? LONG((long long)pixels * te->te_PageHeight / te->tePageHtSPix) : pixels;
    const LONG column = m.DataOff - l->tlDataOff;
    LONG index = lineIndex(te, l);
    const LONG from = l->tlYOff;
    for (struct TextLine *n = down ? nextLine(l) : prevLine(l); n; n = down ? nextLine(n) : prevLine(n)) {
        l = n;
        index += down ? 1 : -1;
        // Stops at the first line at least the given height away, or at the last one there is. The
        // index is kept in step because the move is then made as a go-to-line with the same column
        // in bytes.
        if ((down ? l->tlYOff - from : from - l->tlYOff) >= height) break;
    }
    if (isStory(te) && te->te_CaretFrom.Line) stg_SetFrame(te, te->te_CaretFrom.Line->tlFrame);
    tcr_ToggleCaret(te);
    return tmv_MoveCaret(te, down ? 0 : 1, 8, qualifier & TMV_QUAL_SHIFT, index, column);
}

WORD tmv_MoveCaret(struct te *te, WORD backward, WORD kind, UWORD extend, LONG number, LONG column) {
    // Copies of the old state, needed at the end to tell whether anything moved.
    const struct TextCaret from = te->te_CaretFrom, to = te->te_CaretTo;
    const WORD mode = te->te_CaretMode;
    MoveState s{};
    s.te = te;
    s.backward = backward;
    s.kind = kind;
    s.extend = extend;
    initMove(s);
    if (kind >= 0 && kind <= 9) {
        s.number = number < 0 ? 0 : number;
        s.column = column < 0 ? 0 : column;
        runMover(s);
    } else {
        s.result = s.moving;
    }
    switch (te->te_ActiveEnd) {
    case 2:
        s.first = s.result;
        s.second = s.fixed;
        // The moving end has passed the fixed one, so the other end becomes active. Moving the
        // front of 5 to 9 forward to 12 gives 9 to 12, and te_CaretTo moves from then on.
        if (orderEnds(te, s.first, s.second) && !backward) te->te_ActiveEnd = 1;
        break;
    case 1:
        s.first = s.fixed;
        s.second = s.result;
        if (orderEnds(te, s.first, s.second) && backward) te->te_ActiveEnd = 2;
        break;
    default: s.first = s.second = s.result; break;
    }
    // Ends that meet leave no selection, so the move finishes as a plain caret.
    if (s.extend && s.first.para == s.second.para && s.first.off == s.second.off) {
        s.extend = 0;
        te->te_ActiveEnd = 0;
    }
    applyMove(s, true);
    WORD moved = 1;
    // The second end is compared only if there was a selection before; without one its contents do
    // not matter.
    if (te->te_CaretMode == mode && te->te_CaretFrom.DataOff == from.DataOff && te->te_CaretFrom.Line == from.Line &&
        te->te_CaretFrom.Para == from.Para &&
        (mode == 0 || (te->te_CaretTo.DataOff == to.DataOff && te->te_CaretTo.Line == to.Line)))
        moved = 0;
    if (isStory(te) && te->te_CaretFrom.Line && from.Line && te->te_CaretFrom.Line->tlFrame != from.Line->tlFrame)
        tcr_SetCurrentPara(te->te_Window, nullptr);
    // Called even when nothing moved.
    if (te->te_CaretHook) te->te_CaretHook(te->te_Window, te);
    return moved;
}

WORD tmv_NextChar(struct te *te) {
    // A selection is collapsed to its end, and 0 tells the caller that no step was made.
    if (te->te_CaretMode == 1) {
        te->te_CaretFrom = te->te_CaretTo;
        te->te_CaretMode = 0;
        return 0;
    }
    struct TextCaret &c = te->te_CaretFrom;
    struct TextLine *l = c.Line;
    if (!l) return 0;
    if (c.DataOff == lineEnd(l)) {
        struct TextLine *n = nextLine(l);
        if (!n) return 0;
        tcr_ToggleInsertCaret(te);
        const bool same = n->tlPara == c.Para;
        c.Line = n;
        c.Para = n->tlPara;
        // Within a paragraph the line end and the next line's start are the same offset, so the
        // step needs one more. Into a new paragraph, crossing the break is itself the step.
        c.DataOff = n->tlDataOff + (same ? 1 : 0);
    } else {
        c.DataOff++;
    }
    if (c.DataOff == 0) return 1;
    const WORD i = tmv_AttrIndexAt(c.Para, c.DataOff);
    if (i >= 0 && i < TA_COUNT(c.Para) && isFieldRun(&TA_ARRAY(c.Para)[i])) {
        // The step has entered a field by one byte; the rest is added so that it is passed whole.
        // With a field of 8 at offset 4, the caret goes from 5 to 12.
        c.DataOff += TA_ARRAY(c.Para)[i].Len - 1;
        if (c.DataOff > lineEnd(c.Line)) te_FindCaretLine(te, &c, nullptr, 0);
    }
    return 1;
}

WORD tmv_SelectUnitAt(struct te *te, struct TextCaret *caret, WORD kind) {
    te->te_ActiveEnd = 0;
    MoveState s{};
    s.te = te;
    s.kind = kind;
    s.moving = s.fixed = endOf(*caret);
    s.options = 1;
    scanForward(s);
    s.second = s.result;
    // The back scan starts from the end just found, not from the caret, so it comes back to the
    // start of the clicked unit. In a text that opens with "ab cd", a click at 1 gives end 3, then
    // start 0: the blank after the word is included.
    s.moving = s.result;
    scanBackward(s);
    s.first = s.result;
    s.extend = (s.first.para == s.second.para && s.first.off == s.second.off) ? 0 : 1;
    // Without showing: the caret is neither placed nor toggled here, which is left to the caller.
    applyMove(s, false);
    return WORD(s.extend);
}
WORD tmv_SelectWordAt(struct te *te, struct TextCaret *caret) { return tmv_SelectUnitAt(te, caret, 1); }
WORD tmv_SelectSentenceAt(struct te *te, struct TextCaret *caret) { return tmv_SelectUnitAt(te, caret, 2); }
