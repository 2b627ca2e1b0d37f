// Line fitting: how much of a paragraph goes on one line from an offset, with blanks, tabs of four kinds,
// the line height from the largest size, and the hyphenated head of the first word pulled up onto the
// previous line.
#include "text/te.h"

#include "objects/wrap.h"
#include "pending/objects.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>

namespace {

// Fits one line of a paragraph per call and writes the result into the TextLine. ti_FitLineWP
// places the line between the column edges and the page's objects, may move the head of a word
// back to the previous line with tfl_HyphSplit and headWidth, and then takes characters run by run
// until the room or the text ends. Measure supplies the widths. The FitState carries the offset in
// and the consumed count and vertical position out, and tab runs get their computed width stored
// in Offset.
const char kFile[] = "txtfitline";
const char kFunc[] = "ti_FitLineWP";

// Measures characters for one run at a time. use must be called before chr or number, since both
// read the run or font it sets.
struct Measure {
    explicit Measure(struct te *t) : te(t) {}
    struct te *te;
    const struct TextAttr *run = nullptr;
    struct FontDef *font = nullptr;
    struct FontDef *capFont = nullptr;
    mutable LONG widths[256];   // the run's widths as they are asked for; -1 not yet

    void use(const struct TextAttr *a) {
        // The widths belong to a run and are kept as long as the same run is asked for again.
        if (a == run) return;
        run = a;
        // Bytes of 0xFF make every LONG -1, the mark for a width not measured yet.
        std::memset(widths, 0xFF, sizeof(widths));
        font = tf_FontForAttr(te, a);
        capFont = font;
        if (TA_CASE(a) == 1) {
            struct TextAttr plain = *a;
            // Clearing the upper four bits leaves the run without its case setting, so capFont is
            // the font the capitals have at full size.
            plain.ScriptCase = UBYTE(plain.ScriptCase & 0x0F);
            capFont = tf_FontForAttr(te, &plain);
            font = tf_FontForAttr(te, a);   // found again: the cache may have moved when the capitals' size joined it
        }
    }
    LONG chr(UBYTE c) const {
        if (widths[c] >= 0) return widths[c];
        LONG w;
        // Without a case setting a character is measured as it stands. Otherwise those with class
        // bit 0x01 use capFont unchanged, and the rest are measured as their entry in the
        // upper-case table.
        if (TA_CASE(run) == 0) w = tf_CharWidth(font, c);
        else if (QvShellBase->qb_ClassTable[c] & 0x01) w = tf_CharWidth(capFont, c);
        else w = tf_CharWidth(font, QvShellBase->qb_UpperTable[c]);
        return widths[c] = w;
    }
    // Measures the digits of the value as one text: a run of Mode TAM_NUMBER shows this number,
    // not its stored characters.
    LONG number(LONG value) const {
        char num[16];
        std::snprintf(num, sizeof(num), "%ld", long(value));
        return tf_TextWidth(font, reinterpret_cast<CONST_STRPTR>(num), LONG(std::strlen(num)));
    }
};

LONG runSize(const struct TextAttr *a, bool variable) { return variable ? a->Leading : a->FSize; }

// The width of the hyphenated head: its characters in the fonts of the runs they stand in, an added
// character of a kind-2 split, and the hyphen in the font of the last run measured.
LONG headWidth(Measure &m, struct TextPara *para, LONG start, const char *head, LONG j, WORD kind) {
    // With 2 characters left in the first run, a head of 4 takes two widths there and two from the
    // next run. Runs with nothing left are skipped, and past the last run its font serves on.
    LONG w = 0;
    LONG rest = 0;
    WORD idx = 0;
    const struct TextAttr *a = tf_GetAttr(para, start, &rest, &idx);
    const LONG nruns = TA_COUNT(para);
    for (LONG i = 0; i < j && a; ++i) {
        while (rest <= 0 && idx + 1 < nruns) {
            ++idx;
            a = &TA_ARRAY(para)[idx];
            rest = a->Len;
        }
        m.use(a);
        w += m.chr(UBYTE(head[i]));
        --rest;
    }
    if (!a) return w;
    m.use(a);
    // In a kind-2 split j leaves out the added character, so it stands at head[j] and is measured
    // here.
    if (kind == 2) {
        UBYTE c = UBYTE(head[j]);
        if (TA_CASE(a) != 0 && (QvShellBase->qb_ClassTable[c] & 0x02)) c = QvShellBase->qb_UpperTable[c];
        w += tf_CharWidth(m.font, c);
    }
    const LONG hyphen = tf_CharWidth(m.font, '-');
    rt_Debug("[%s] %s(): qChar_Width(-): %d\n", kFile, kFunc, int(hyphen));
    return w + hyphen;
}

WORD hyphMethod(struct te *te) {
    struct CTAppData *ad = te_AppData(te);
    return ad ? WORD(BYTE(ad->ad_Prefs.dp_HyPrefs.hy_Method)) : 0;
}

UBYTE decimalMark(struct te *te) {
    struct CTAppData *ad = te_AppData(te);
    return ad && ad->ad_Prefs.dp_DocPrefs.dp_Decimal == 1 ? ',' : '.';
}

} // namespace

// Returns the kind of split, but 0 means both an ordinary break and none at all, so the caller has
// to look at head[0]. A failed split empties both parts.
WORD tfl_HyphSplit(CONST_STRPTR word, STRPTR head, STRPTR tail, WORD pos, WORD mode, APTR rec) {
    rt_Debug("[Scribora] %s()\n", "tfl_HyphSplit");
    LONG result;
    if (mode == 0) {
        result = sah_split(word, head, tail, pos, 0, rec);
    } else {
        LONG flag = 0;
        result = hy_split(word, head, tail, pos, 0, &flag, rec);
        if (mode == 1 && !flag) head[0] = 0;
    }
    if (result) head[0] = tail[0] = 0;
    if (!head[0]) return 0;
    // the kind of a non-standard break of the patterns, whatever their language
    const size_t hl = std::strlen(reinterpret_cast<const char *>(head));
    const size_t tl = std::strlen(reinterpret_cast<const char *>(tail));
    const size_t wl = std::strlen(reinterpret_cast<const char *>(word));
    // Splitting Zucker into Zuk and ker keeps 6 characters but changes c to k, kind 1. Schiffahrt
    // into Schiff and fahrt makes 11 out of 10, kind 2.
    if (hl + tl > wl) return 2;
    if (head[hl - 1] != word[hl - 1]) return 1;
    return 0;
}

// Returns 1 when the line is fitted. It returns 0 when no run is found at the offset, or when the
// previous line's head was given back; fsOffset then stands at the start of that word and this
// line has to be fitted again.
WORD ti_FitLineWP(struct te *te, struct FitState *fs) {
    rt_Debug("[Scribora] %s()\n", kFunc);
    LONG off = fs->fsOffset, rem = fs->fsRemaining;
    struct TextPara *para = fs->fsPara;
    struct TextLine *line = fs->fsLine;
    struct TextLine *prev = fs->fsPrevLine;

    LONG runRest = 0;
    WORD ri = 0;
    const struct TextAttr *a = tf_GetAttr(para, off, &runRest, &ri);
    if (!a) return 0;
    const bool variable = (para->tpFlags & TPF_VARIABLE) != 0;
    const UBYTE *text = TP_TEXT(para);
    Measure m(te);

    line->tlSpaces = 0;
    LONG largest = runSize(a, variable);
    LONG lineHt = tei_SpacingHeight(te, largest, para);
    rt_Debug("[Scribora] %s: lineHt = %d\n", kFunc, int(lineHt));
    line->tlPara = para;
    line->tlDataOff = off;
    // The next line reads these fields through fsPrevLine, so values from an earlier fit must not
    // remain.
    line->tlHyMps = line->tlSpMps = line->tlHyChrs = line->tlSpChrs = 0;
    line->tlHyKind = line->tlHyChar = 0;
    line->tlXOff = UWORD(off == 0 ? para->tpFirst : para->tpLeft);
    const WORD col = line->tlColumn < TE_MAXCOLUMNS ? WORD(line->tlColumn) : 0;
    const LONG colLeft = te->te_ColLeft[col];
    // The cast to WORD restores the sign of a negative indent: -10 is stored as 65526 and read
    // back as -10.
    LONG left = colLeft + WORD(line->tlXOff);
    LONG right = te->te_ColRight[col] - para->tpRight;
    rt_Debug("[Scribora] %s: lft = %d, rgt = %d\n", kFunc, int(left), int(right));
    // Indents that cross leave a span one unit wide, as both edges belong to the line.
    if (right < left) right = left;
    line->tlXOff2 = WORD(right - left + 1);

    LONG firstW = 0;
    if (rem != 0 && text[off] != 9) {
        m.use(a);
        firstW = a->Mode == TAM_NUMBER ? m.number(a->Offset) : m.chr(text[off]);
    }

    // room among the page's objects: move down while they leave none
    const LONG keepL = left, keepR = right;
    // A span is taken if it holds the first character or if no object touches it. Otherwise the
    // line moves down by its height and starts again from the full span, because the call narrows
    // left and right. Cells and stories skip the objects.
    for (int tries = 0;; ++tries) {
        if (te->te_Flags & (TEF_CELL | TEF_STORY)) fs->fsWrapped = 0;
        else fs->fsWrapped = gob_app_WrapSpan(te, fs->fsY, lineHt, &left, &right);
        if (right >= left && (right - left + 1 >= firstW || (left == keepL && right == keepR && left == right) ||
                              fs->fsWrapped == 0))
            break;
        if (tries > 10000) { left = keepL; right = keepR; break; }   // objects that never leave room
        fs->fsY += lineHt;
        left = keepL;
        right = keepR;
    }
    const LONG width = right - left + 1;
    line->tlXOff = UWORD(left - colLeft);
    line->tlXOff2 = WORD(width);

    // An empty paragraph, or a span with no usable width beside an object, gives a line of 0
    // bytes.
    if ((width <= 1 && fs->fsWrapped) || rem == 0) {
        line->tlLineHt = WORD(lineHt);
        line->tlMps = WORD(width);
        line->tlBytes = 0;
        fs->fsConsumed = 0;
        return 1;
    }

    // hyphenation: the head of this line's first word onto the end of the previous line
    LONG t = 0;
    // off > 0 keeps a paragraph's first line out, since the line before it belongs to another
    // paragraph.
    if (te->teHyphInit && (para->tpFlags & TPF_HYPHEN) && off > 0 && a->Mode == TAM_TEXT && prev) {
        const WORD mode = hyphMethod(te);
        // The room for a head. If one is there already its width is added back, otherwise the
        // trailing blanks are taken off, because they will stand before the head: tlMps 100 with
        // blanks of 10 leaves 90.
        const WORD room = WORD(prev->tlMps + (prev->tlHyMps ? prev->tlHyMps : -prev->tlSpMps));
        const LONG total = TP_CHARS(para);
        WORD k = prev->tlHyChrs;
        // A word is tried only when more than the hot zone is free, and only from 3 to 20
        // characters; counting stops at 21, which fails the test below.
        if (room > para->tpHotZone) {
            for (LONG i = off; i < total; ++i) {
                if (tcr_IsWordChar(text[i], 1)) break;   // class 1: a character that is not a word character
                ++k;
                if (k > 20) break;
            }
        }
        if (room > para->tpHotZone && k >= 3 && k <= 20) {
            char word[48], head[48], tail[48];
            // A head moved earlier is already behind off, so the word starts that many characters
            // before it.
            const LONG start = off - prev->tlHyChrs;
            std::memcpy(word, text + start, size_t(k));
            word[k] = 0;
            WORD split = tfl_HyphSplit(reinterpret_cast<CONST_STRPTR>(word), reinterpret_cast<STRPTR>(head),
                                       reinterpret_cast<STRPTR>(tail), WORD(k - 1), mode, te->te_HyphRec);
            if (!head[0]) {
                if (prev->tlHyMps != 0) {
                    // the previous head no longer splits: give it back
                    fs->fsOffset -= prev->tlHyChrs;
                    fs->fsRemaining += prev->tlHyChrs;
                    prev->tlBytes = WORD(prev->tlBytes - prev->tlHyChrs);
                    prev->tlSpaces = WORD(prev->tlSpaces - prev->tlSpChrs);
                    // Undoes the move: 50 left beside a head of 40 and blanks of 10 becomes 100
                    // again. This must come before the head's fields are cleared.
                    prev->tlMps = WORD(prev->tlMps + prev->tlHyMps + prev->tlSpMps);
                    prev->tlHyChrs = prev->tlHyMps = 0;
                    prev->tlHyKind = 0;
                    return 0;
                }
            } else {
                bool brk = false;
                LONG hw = 0, j = 0;
                for (;;) {
                    j = LONG(std::strlen(head)) - (split == 2 ? 1 : 0);
                    if (j == prev->tlHyChrs) { brk = true; break; }
                    // The change against the head already there. It can be negative: 3 characters
                    // where 5 stood gives -2, and two characters return to this line.
                    t = j - prev->tlHyChrs;
                    hw = headWidth(m, para, start, head, j, split);
                    if (hw <= room) break;
                    // Too wide, so the word is cut to this head and split again for a shorter one.
                    k = WORD(j);
                    split = tfl_HyphSplit(reinterpret_cast<CONST_STRPTR>(word), reinterpret_cast<STRPTR>(head),
                                          reinterpret_cast<STRPTR>(tail), WORD(k - 1), mode, te->te_HyphRec);
                    if (!head[0]) break;
                }
                rt_Debug("[%s] %s(): lmicros %ld mps %ld hybrk %ld\n", kFile, kFunc, long(hw), long(room),
                         long(brk));
                if (hw > room || brk || !head[0]) {
                    t = 0;
                } else {
                    // The trailing blanks now stand between words and count as spaces, but only
                    // once, when the line had no head before.
                    if (prev->tlHyChrs == 0) prev->tlSpaces = WORD(prev->tlSpaces + prev->tlSpChrs);
                    prev->tlHyChrs = WORD(j);
                    prev->tlHyMps = WORD(hw);
                    prev->tlMps = WORD(room - hw);
                    prev->tlBytes = WORD(prev->tlBytes + t);
                    prev->tlHyKind = UBYTE(split);
                    if (split == 1) prev->tlHyChar = UBYTE(head[j - 1]);
                    else if (split == 2) prev->tlHyChar = UBYTE(head[j]);
                    off += t;
                    rem -= t;
                    // The new offset may lie in another run, so the run and its rest are looked up
                    // again.
                    a = tf_GetAttr(para, off, &runRest, &ri);
                    line->tlDataOff = off;
                }
            }
        }
    }

    // the main loop
    const LONG avail = width;
    LONG leftRoom = width, used = 0, chars = 0;
    // used and chars hold what is sure to stay on the line. The current word, the blanks before it
    // and a pending tab are kept apart until a blank, a tab or the end confirms them.
    LONG wordW = 0, wordN = 0, blW = 0, blN = 0;
    LONG leftTabs = 0, pend2W = 0, pend2N = 0;
    struct {
        bool active = false;
        struct TextAttr *run = nullptr;
        LONG gap = 0, textW = 0;
        UWORD kind = 0;
    } al;
    bool tabsInit = false;
    LONG origin = 0, lastStop = 0, stopIdx = 0;
    const LONG nstops = TS_COUNT(para);
    const struct TabStop *stops = TS_ARRAY(para);
    const UBYTE mark = decimalMark(te);
    bool overflow = false, ended = false, centreEnd = false;
    UBYTE lastChar = 0;
    LONG lastW = 0;
    struct TextAttr *runs = TA_ARRAY(para);
    const LONG nruns = TA_COUNT(para);
    LONG pos = off;
    bool firstRun = true;
    LONG largestBefore = largest;   // the largest size before the current run raised it

    if (rem <= 0) ended = true;
    while (!overflow && !ended) {
        struct TextAttr *run = &runs[ri];
        LONG n = firstRun ? runRest : run->Len;
        if (n > rem) n = rem;
        if (n < 0) n = 0;
        firstRun = false;
        LONG done = 0;
        if (run->Mode == TAM_TAB && n > 0) {
            if (!tabsInit) {
                tabsInit = true;
                origin = off == 0 ? para->tpFirst : para->tpLeft;
                lastStop = nstops > 0 ? stops[nstops - 1].ts_Pos : 0;
            } else if (al.active && al.kind == TABK_CENTER) {
                // The centred text has not used up any room so far, so its right half is taken off
                // now. Exactly 0 left means the text fits and only the new tab does not.
                leftRoom -= al.textW / 2 + blW;
                if (leftRoom <= 0) {
                    overflow = true;
                    centreEnd = leftRoom == 0;
                }
            }
            if (!overflow) {
                const LONG reached = origin + avail - leftRoom;
                LONG stop;
                UWORD kind = TABK_LEFT;
                if (reached >= lastStop) {
                    const LONG iv = te->te_TabInterval > 0 ? te->te_TabInterval : 1;
                    // The next multiple beyond the position: with an interval of 50, 120 goes to
                    // 150 and 150 to 200.
                    stop = ((iv + reached) / iv) * iv;
                } else {
                    while (stopIdx < nstops && stops[stopIdx].ts_Pos <= reached) ++stopIdx;
                    stop = stops[stopIdx].ts_Pos;
                    kind = stops[stopIdx].ts_Kind;
                }
                const LONG next = stop - origin;
                if (next > avail) {
                    overflow = true;
                } else {
                    leftRoom = avail - next;
                    run->Offset = stop - reached;
                    const LONG tabW = run->Offset;
                    used += wordW + blW + pend2W;
                    chars += wordN + blN + pend2N;
                    wordW = wordN = blW = blN = pend2W = pend2N = 0;
                    al.active = false;
                    if (kind == TABK_RIGHT || kind == TABK_CENTER || kind == TABK_DECIMAL) {
                        used += tabW;
                        chars += 1;
                        al.active = true;
                        al.run = run;
                        al.gap = tabW;
                        al.textW = 0;
                        al.kind = kind;
                    } else if (++leftTabs == 1) {
                        used += tabW;
                        chars += 1;
                    } else {
                        pend2W = tabW;
                        pend2N = 1;
                    }
                    lastChar = 9;
                    lastW = tabW;
                    done = 1;
                }
            }
        } else if (n > 0) {
            m.use(run);
            const bool number = run->Mode == TAM_NUMBER;
            for (LONG i = 0; i < (number ? 1 : n) && !overflow; ++i) {
                const UBYTE c = number ? UBYTE('0') : text[pos + i];
                LONG w = number ? m.number(run->Offset) : m.chr(c);
                lastChar = c;
                lastW = w;
                if (c == ' ' && !number) {
                    if (al.active) {
                        blW += w;
                        ++blN;
                        ++done;
                        continue;
                    }
                    if (pend2N) {
                        chars += 1;
                        used += pend2W;
                        pend2W = pend2N = 0;
                    }
                    if (wordN > 0) {
                        chars += wordN + blN;
                        used += wordW + blW;
                        line->tlSpaces = WORD(line->tlSpaces + blN);
                        wordW = wordN = blW = blN = 0;
                    }
                    // Blanks may push the room below 0 without ending the line; the next character
                    // then overflows.
                    leftRoom -= w;
                    blW += w;
                    ++blN;
                    ++done;
                    continue;
                }
                if (al.active) {
                    al.textW += w + blW;
                    if (al.kind == TABK_DECIMAL && c == mark) {
                        al.active = false;
                        al.textW -= w;
                    } else if (al.kind == TABK_RIGHT || al.kind == TABK_DECIMAL) {
                        // The text eats into the tab's gap, which used already holds. With a gap
                        // of 50 and characters of 20 the tab shrinks to 30, then 10; the third
                        // passes the gap by 10, and only that is charged.
                        if (al.textW > al.gap) {
                            const LONG over = al.textW - blW - al.gap;
                            if (over > leftRoom) { overflow = true; break; }
                            w = over;
                            al.run->Offset = 0;
                            al.active = false;
                        } else {
                            al.run->Offset = al.gap - al.textW;
                            w = 0;
                        }
                    } else {
                        const LONG half = al.textW / 2, restW = al.textW - half;
                        if (half > leftRoom) { overflow = true; break; }
                        if (restW > al.gap) {
                            const LONG over = (al.textW - blW) / 2 - al.gap;
                            if (leftRoom < over + half) { overflow = true; break; }
                            w = over;
                            al.run->Offset = 0;
                            al.active = false;
                            leftRoom -= half + over;
                        } else {
                            al.run->Offset = al.gap - restW;
                            w = 0;
                        }
                    }
                    // The width has gone into textW, but blN stays so that the blanks still count
                    // as characters.
                    blW = 0;
                }
                if (leftRoom < w) { overflow = true; break; }
                wordW += w;
                wordN += number ? n : 1;
                leftRoom -= w;
                done += number ? n : 1;
            }
        }
        if (overflow) {
            // A run that placed fewer than two characters before the overflow does not raise the
            // line's height.
            if (done < 2) largest = largestBefore;
            break;
        }
        pos += n;
        rem -= n;
        if (rem <= 0 || ri + 1 >= nruns) {
            ended = true;
            break;
        }
        ++ri;
        largestBefore = largest;
        const LONG s = runSize(&runs[ri], variable);
        if (s > largest) largest = s;
    }

    if (overflow && !centreEnd) {
        // With no blank or pending tab to break at, the word is cut. Otherwise it is left out and
        // the blanks before it become trailing blanks.
        if (blN == 0 && pend2N == 0) {
            chars += wordN;   // a word longer than the line is cut where it overflowed
            used += wordW;
        } else {
            chars += blN;
            line->tlSpMps = WORD(blW);
            line->tlSpChrs = WORD(blN);
        }
    } else {
        chars += wordN + blN + pend2N;
        used += wordW + pend2W;
        if (lastChar != ' ') {
            used += blW;
            line->tlSpaces = WORD(line->tlSpaces + blN);
        } else {
            line->tlSpMps = WORD(blW);
            line->tlSpChrs = WORD(blN);
        }
    }
    // At least one character is taken when no object narrows the line, or a column thinner than a
    // character would never advance.
    if (chars <= 0 && fs->fsRemaining - t > 0 && fs->fsWrapped == 0) {
        chars = 1;
        used = lastW;
    }
    line->tlLineHt = WORD(tei_SpacingHeight(te, largest, para));
    line->tlMps = WORD(avail - used);
    line->tlBytes = WORD(chars);
    // Counted from fsOffset, which was not moved, so the characters given to the previous line are
    // included.
    fs->fsConsumed = t + chars;
    return 1;
}
