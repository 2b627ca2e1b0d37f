// Drawing laid-out lines: each line run by run at its aligned position with fonts, pens, raises, tab gaps,
// field numbers, justification, case changes and the hyphen of a split word; the lines of a band; the typed
// characters of the fast path. Screen and printer device draw through glyphforge, PostScript and PDF through
// their output drivers.
#include "text/tdraw.h"

#include "graphics/render.h"
#include "app/pens.h"
#include "pending/printing.h"
#include "pending/proofing.h"
#include "plat/cybergraphics.h"
#include "plat/graphics.h"
#include "plat/stubs/glyphforge.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>

namespace {

// te_OutputKind counts only while te_Printing is set, so a view drawn on screen is never taken for
// driver output.
bool isPS(const struct te *te) { return te->te_Printing && (te->te_OutputKind == TOUT_PS1 || te->te_OutputKind == TOUT_PS2); }
bool isPDF(const struct te *te) { return te->te_Printing && te->te_OutputKind == TOUT_PDF; }
bool isDriver(const struct te *te) { return isPS(te) || isPDF(te); }

struct RenderContext *renderOf(struct te *te) {
    struct CTAppData *ad = te_AppData(te);
    return ad ? ad->ad_Render : nullptr;
}
// The slot lives in the application data and is shared by its views, which is why tdr_DrawLine and
// tdr_DrawTypedChars refill it before drawing. Null without application data.
ULONG *markSlot(struct te *te) {
    struct CTAppData *ad = te_AppData(te);
    return ad ? &ad->ad_MarkPen : nullptr;
}

UBYTE upper(UBYTE c) { return QvShellBase->qb_UpperTable[c]; }
bool isCapital(UBYTE c) { return (QvShellBase->qb_ClassTable[c] & 0x01) != 0; }
// True for a character whose upper-case form differs from it, so digits and signs without one do
// not count.
bool isSmall(UBYTE c) { return upper(c) != c; }

// Null for a missing font as well as for one without a glyphforge font; the drawing code tests
// this before each glyphforge call.
struct SizedFont *sized(struct FontDef *f) { return f ? f->glyphforgespec : nullptr; }

// The pen of a run: the window's pen for its colour on screen, the 12-bit colour in output.
void runPen(struct te *te, const struct TextAttr *a) {
    if (te->te_Printing) {
        te->te_TextPen = WORD(rc_Colour12(renderOf(te), a->Color));
        return;
    }
    const LONG pen = ctm_GetPen(te->te_Window, a->Color);
    // When no pen can be had, te_TextPen keeps its previous value and the run is drawn with that.
    if (pen >= 0) te->te_TextPen = WORD(pen);
}

// The justification spread of a line: per blank and what is left to give.
struct Spread {
    bool on = false;
    LONG perBlank = 0, extra = 0;
    // Gives the widening for the next blank and takes it off the remainder, so the blanks together
    // never receive more than extra.
    LONG take() {
        if (!on || extra <= 0) return 0;
        const LONG s = perBlank < extra ? perBlank : extra;
        extra -= s;
        return s;
    }
};

} // namespace

// The pointer itself is stored, so the trace must stay valid until another one or null is set;
// tdr_DrawLine reads it for each line.
void tdr_SetLineTrace(struct te *te, struct TELineTrace *trace) { te->te_LineTrace = trace; }

// Smoothing needs the display option and a CyberGraphX bitmap; a rastport without a bitmap gives
// FALSE.
BOOL tdr_SmoothText(struct RastPort *rp, struct te *te) {
    struct CTAppData *ad = te_AppData(te);
    if (!ad || !(ad->ad_DisplayOptions & 0x10) || !rp || !rp->BitMap) return FALSE;
    return GetCyberMapAttr(rp->BitMap, CYBRMATTR_ISCYBERGFX) != 0;
}

// Stores the pen for colour 4 in the slot handed to the glyph drawing calls. Red stands in when
// that colour comes back as 0.
void tdr_FillMarkSlot(struct te *te) {
    ULONG *slot = markSlot(te);
    if (!slot) return;
    struct RenderContext *rc = renderOf(te);
    // output takes 12-bit colours for pens, the screen real pens: a 12-bit value as a screen pen would be
    // another colour (or none) on a palette screen
    if (te->te_Printing) {
        const ULONG c12 = rc_Colour12(rc, 4);
        *slot = c12 ? c12 : 0xF00;
        return;
    }
    const ULONG rgb = rc_ColourRGB(rc, 4);
    const LONG pen = rc_ObtainMarkPen(rc, rgb ? rgb : 0xFF0000);
    *slot = pen >= 0 ? ULONG(pen) : 0;
}

// x0 and y0 are the unaligned line start and the baseline, relative to the band and in document
// units. The return value is the x after the last thing drawn, which tdr_DrawRectLines uses as the
// print extent. The loop walks the attribute runs the line covers, then the hyphen is added from
// the last run's font and style.
LONG tdr_DrawLine(struct te *te, struct TextLine *line, WORD x0, WORD y0, struct RastPort *rp, WORD mode) {
    struct TextPara *p = line->tlPara;
    if (te->te_LineTrace && te->te_LineTrace->tl_Drawn) te->te_LineTrace->tl_Drawn(te->te_LineTrace->tl_Data, te, line);
    if (mode == TDM_SPELL && !te->te_Printing) line->tlSpellDirty = 0;
    tdr_FillMarkSlot(te);
    // Lets a running blit finish before glyphs are written into the bitmap.
    WaitBlit();
    if (!te->te_Printing && mode != TDM_SPELL) sp_spell_line(te, line);

    WORD x = x0, y = y0;
    const UWORD align = p->tpFlags & TPF_ALIGNMASK;
    Spread spread;
    // tlMps is the width left over in the line: right alignment shifts by all of it, centring by
    // half, and justification shares it among the blanks.
    if (align == TPF_RIGHT) x = WORD(x + line->tlMps);
    else if (align == TPF_CENTER) x = WORD(x + WORD(line->tlMps) / 2);
    else if (align == TPF_JUSTIFY) {
        // The paragraph's last line ends where its characters end, and it stays unjustified.
        const bool last = line->tlDataOff + line->tlBytes == TP_CHARS(p);
        if (!last && line->tlSpaces != 0) {
            spread.on = true;
            // Rounded up, with take() stopping at the total: 10 units over 4 blanks give 3 each,
            // handed out as 3, 3, 3 and 1.
            spread.perBlank = line->tlMps / line->tlSpaces + (line->tlMps % line->tlSpaces ? 1 : 0);
            spread.extra = line->tlMps;
        }
    }

    struct TextAttr *runs = TA_ARRAY(p);
    const LONG nruns = TA_COUNT(p);
    if (!runs || nruns <= 0) return x;
    LONG rest = 0;
    WORD index = 0;
    // rest is how much of the first run lies at or after the line's start. With one run that is
    // the remainder of the paragraph; otherwise tf_GetAttr finds the run and its remainder.
    if (nruns == 1) rest = TP_CHARS(p) - line->tlDataOff;
    else if (!tf_GetAttr(p, line->tlDataOff, &rest, &index)) return x;
    // With hyphen kind 1 the line's last character is replaced, so it is held back here and
    // tlHyChar is drawn in its place after the loop.
    LONG todo = line->tlBytes - (line->tlHyKind == 1 ? 1 : 0);
    const UBYTE *text = TP_TEXT(p) + line->tlDataOff;
    const BOOL smooth = te->te_Printing ? FALSE : tdr_SmoothText(rp, te);
    ULONG *slot = markSlot(te);
    struct TextAttr *lastRun = &runs[index];
    struct FontDef *lastFont = nullptr;
    bool onlyTabs = true;

    for (LONG r = index; r < nruns && todo > 0; ++r) {
        struct TextAttr *a = &runs[r];
        // The first run may have begun on an earlier line, so only its rest counts; later runs
        // count in full, cut to what the line still holds.
        LONG n = r == index ? rest : a->Len;
        if (n > todo) n = todo;
        if (n <= 0) continue;
        lastRun = a;
        // A tab is one character of text, and its Offset holds the gap's width as laid out.
        if (a->Mode == TAM_TAB) {
            x = WORD(x + a->Offset);
            text += 1;
            todo -= 1;
            continue;
        }
        onlyTabs = false;
        // Raises and drops apply to this run alone; y is put back at the end of the pass.
        const WORD keepY = y;
        // y grows downwards, so subtracting raises. With FSize 12 a number or script 2 goes up by
        // 39 units and script 1 goes down by 36.
        if (a->Mode == TAM_NUMBER) y = WORD(y - LONG(a->FSize) * 330 / 100);
        else if (TA_SCRIPT(a) == 1) y = WORD(y + LONG(a->FSize) * 3);
        else if (TA_SCRIPT(a) == 2) y = WORD(y - LONG(a->FSize) * 330 / 100);
        struct FontDef *font = tf_FontForAttr(te, a);
        lastFont = font;
        runPen(te, a);
        const ULONG rgb = ULONG(rc_ColourRGB(renderOf(te), a->Color));
        if (isPS(te)) ps_SelectFont(te, font);
        if (isPDF(te)) pdf_RunColour(te, a);

        char num[16];
        const UBYTE *chars = text;
        LONG count = n;
        // A number run prints the value in Offset instead of its text. count is the number of
        // digits drawn, while the characters used up in the paragraph are settled at the end of
        // the pass.
        if (a->Mode == TAM_NUMBER) {
            std::snprintf(num, sizeof(num), "%ld", long(a->Offset));
            chars = reinterpret_cast<const UBYTE *>(num);
            count = LONG(std::strlen(num));
        }
        const UBYTE low = UBYTE(a->Style & 0x0F);
        // Justified runs and runs with a case change go character by character, because each blank
        // may widen and each letter may change its form or font.
        if (spread.on || TA_CASE(a) != 0) {
            struct FontDef *capFont = font;
            // Case 1 is small capitals: true capitals use the font the run would have without the
            // case bits, and other characters are upper-cased in the run's own font.
            if (TA_CASE(a) == 1) {
                struct TextAttr plain = *a;
                plain.ScriptCase = UBYTE(plain.ScriptCase & 0x0F);
                capFont = tf_FontForAttr(te, &plain);
                font = tf_FontForAttr(te, a);   // found again: the cache may have moved for the capitals' size
                lastFont = font;
            }
            char conv[256];
            LONG nconv = 0;
            const WORD startX = x;
            struct FontDef *selected = font;
            for (LONG i = 0; i < count; ++i) {
                UBYTE c = chars[i];
                // The share is added before the blank itself, so the blank's own width still
                // follows.
                if (c == ' ') x = WORD(x + spread.take());
                struct FontDef *f = font;
                if (TA_CASE(a) != 0) {
                    if (TA_CASE(a) == 1 && isCapital(c)) f = capFont;
                    else c = upper(c);
                }
                if (isDriver(te)) {
                    // capFont and the run's font can alternate within a word; the PostScript font
                    // is selected again just when it changes.
                    if (isPS(te) && f != selected) {
                        ps_SelectFont(te, f);
                        selected = f;
                    }
                    const LONG w = tf_CharWidth(f, c);
                    const char one[2] = {char(c), 0};
                    // Small capitals are shown one at a time since neighbours may need different
                    // fonts. Other text is gathered in conv and shown as one string after the
                    // loop.
                    if (TA_CASE(a) == 1) {
                        if (isPS(te)) ps_ShowJustified(te, one, 1, x, y, te->te_TextPen, low, w);
                        else pdf_ShowText(te, a, one, 1, x, y, te->te_TextPen, low, w,
                                          sized(f) ? FontUnderlinePos(sized(f)) : 0, 0);
                    } else if (nconv < LONG(sizeof(conv))) {
                        conv[nconv++] = char(c);
                    }
                    x = WORD(x + w);
                } else if (sized(f)) {
                    // x is passed by address and moved on by the call, so no width is added here
                    // as in the driver branch.
                    DrawFontChar(sized(f), rp, c, &x, &y, ULONG(te->te_TextPen), rgb, low, smooth, slot, mode);
                }
            }
            // The width x - startX includes the spread given to the blanks, so the driver gets the
            // justified width of the whole string.
            if (isDriver(te) && TA_CASE(a) != 1 && nconv > 0) {
                if (isPS(te)) ps_ShowJustified(te, conv, nconv, startX, y, te->te_TextPen, low, x - startX);
                else pdf_ShowText(te, a, conv, nconv, startX, y, te->te_TextPen, low, x - startX, 0, 0);
            }
        } else if (isDriver(te)) {
            // The drivers do not move x, so the measured width is both passed to them and added
            // afterwards.
            const LONG w = tf_TextWidth(font, reinterpret_cast<CONST_STRPTR>(chars), count);
            if (isPS(te)) ps_ShowJustified(te, reinterpret_cast<CONST_STRPTR>(chars), count, x, y, te->te_TextPen, low, w);
            else pdf_ShowText(te, a, reinterpret_cast<CONST_STRPTR>(chars), count, x, y, te->te_TextPen, low, w, 0, 0);
            x = WORD(x + w);
        } else if (sized(font)) {
            DrawFontText(sized(font), rp, reinterpret_cast<CONST_STRPTR>(chars), count, &x, &y, 0,
                         ULONG(te->te_TextPen), rgb, a->Style, smooth, slot, mode);
        }
        y = keepY;
        // The text moves on by the run's own length, not by the digits printed: a one-character
        // field showing 128 uses up one character.
        if (a->Mode == TAM_NUMBER) n = r == index ? rest : a->Len;
        text += n;
        todo -= n;
    }

    // the hyphen of a split word, after the character it may replace
    if (line->tlHyMps != 0) {
        UBYTE extra = 0;
        // A kind other than 0 brings an extra character before the hyphen. With kind 1, a line
        // holding "Zuc" and tlHyChar 'k' draws "Zu" in the loop and "k-" here. Other nonzero kinds
        // add the character without holding one back.
        if (line->tlHyKind != 0) {
            extra = line->tlHyChar;
            if (TA_CASE(lastRun) != 0 && isSmall(extra)) extra = upper(extra);
        }
        // lastFont is still null when the loop met nothing but tabs.
        struct FontDef *font = lastFont ? lastFont : tf_FontForAttr(te, lastRun);
        const UBYTE style = lastRun->Style;
        if (isPS(te)) {
            // The character and the hyphen go out as one string with their joint width.
            if (extra) {
                const char two[3] = {char(extra), '-', 0};
                const LONG w = tf_TextWidth(font, two, 2);
                ps_ShowJustified(te, two, 2, x, y, te->te_TextPen, UBYTE(style & 0x0F), w);
                x = WORD(x + w);
            } else {
                ps_ShowText(te, "-", x, y, te->te_TextPen, UBYTE(style & 0x0F));
                x = WORD(x + tf_CharWidth(font, '-'));
            }
        } else if (isPDF(te)) {
            // The PDF driver also receives the line and the extra character; x is then moved by
            // the widths of what was added.
            pdf_ShowGlyphText(te, lastRun, line, extra, x, y, UBYTE(style & 0x0F), font);
            x = WORD(x + (extra ? tf_CharWidth(font, extra) : 0) + tf_CharWidth(font, '-'));
        } else if (sized(font)) {
            const ULONG rgb = ULONG(rc_ColourRGB(renderOf(te), lastRun->Color));
            if (extra) DrawFontChar(sized(font), rp, extra, &x, &y, ULONG(te->te_TextPen), rgb, style, smooth, slot, mode);
            DrawFontChar(sized(font), rp, '-', &x, &y, ULONG(te->te_TextPen), rgb, style, smooth, slot, mode);
        }
    }

    // output extras
    if (te->te_Printing) {
        struct FontDef *font = lastFont ? lastFont : tf_FontForAttr(te, lastRun);
        if (te->te_OutputKind == TOUT_PRINTER || te->te_OutputKind == TOUT_PRINTER3) {
            if (!onlyTabs && sized(font)) {
                // The blank is drawn through copies of x and y, so the returned line end does not
                // move.
                WORD bx = x, by = y;
                DrawFontChar(sized(font), rp, ' ', &bx, &by, ULONG(te->te_TextPen), 0, 0, FALSE, slot, mode);
            }
        } else if (onlyTabs) {
            // The loop skips font selection for tabs, so for PostScript the font has to be
            // selected before this blank.
            if (isPS(te)) ps_SelectFont(te, font);
            ps_ShowText(te, " ", x, y, te->te_TextPen, 0);
        }
    }
    return x;
}

// A page's pixel height is rounded, so converting a position in one go drifts further with each
// page. Here whole pages count with their exact height and only the rest is converted. With pages
// of 8418 units and 842 pixels, ypx 1684 is two pages or 16836 units; a yunits of 16840 gives a
// correction of 4.
LONG tdr_PageYCorrection(struct te *te, LONG ypx, LONG yunits) {
    const LONG page = te->tePageHtSPix ? ypx / te->tePageHtSPix : 0;
    return yunits - (page * te->te_PageHeight + tei_PixelToDocY(te, ypx - page * te->tePageHtSPix));
}

// Null when no line lies in the frame. An empty list is fine, since its head is then the tail node
// without a successor.
struct TextLine *tdr_FirstFrameLine(struct te *te, UWORD frame) {
    for (struct MinNode *n = te->te_Lines.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *l = reinterpret_cast<struct TextLine *>(n);
        if (l->tlFrame == frame) return l;
    }
    return nullptr;
}

// Finds the first line, at or after start, that touches the rectangle given in document units. If
// the list runs out, the last line looked at is returned although it may not touch the rectangle,
// so callers must test it again. Null means no column or no line fits.
struct TextLine *tdr_FindLineInRect(struct te *te, LONG x1, LONG x2, LONG y1, LONG y2, WORD *column,
                                    struct TextLine *start) {
    const LONG px = te->te_XDpi ? 720 / te->te_XDpi : 0;
    const LONG ncols = te->teColumns < 1 ? 1 : (te->teColumns > TE_MAXCOLUMNS ? TE_MAXCOLUMNS : te->teColumns);
    LONG i = 0;
    // The first column that reaches at least a pixel into the rectangle from either side.
    for (; i < ncols; ++i)
        if (te->te_ColRight[i] >= x1 + px && te->te_ColLeft[i] <= x2 - px) break;
    if (i == ncols) return nullptr;
    // Moves on to the first column starting right of x2, or to the last column. With left edges at
    // 0, 2000 and 4000 and x2 at 1500, i is 0 and j is 1.
    LONG j = i;
    while (j < ncols - 1 && te->te_ColLeft[j] <= x2) ++j;
    if (column) *column = WORD(j);
    struct MinNode *n = start ? &start->tl_Node : te->te_Lines.mlh_Head;
    struct TextLine *cand = nullptr;
    for (; n->mln_Succ; n = n->mln_Succ) {
        auto *l = reinterpret_cast<struct TextLine *>(n);
        if (l->tlColumn < i) continue;
        cand = l;
        const LONG bottom = l->tlYOff + l->tlLineHt;
        if (bottom > y1 && l->tlYOff < y2) return l;
        if (l->tlYOff >= y2 && bottom > y1 && tcr_LineInkTop(l) < y2) return l;   // its accents reach up here
        // A line below the rectangle ends the search only from column j on; before that, a later
        // column may still reach back up into it.
        if (l->tlYOff >= y2 && l->tlColumn >= j) return nullptr;
    }
    return cand;
}

// Draws the lines meeting a band into rp. Width, height, xpx and ypx are pixels, while xunits,
// yunits and the shifts are document units. A null start means the list's head, or for a story the
// first line of its current frame.
void tdr_DrawRectLines(struct RastPort *rp, struct te *te, LONG width, LONG height, LONG xpx, LONG ypx,
                       LONG xunits, LONG yunits, LONG xshift, LONG yshift, struct TextLine *start, WORD mode) {
    const LONG c = tdr_PageYCorrection(te, ypx, yunits);
    LONG top = yunits - c;
    LONG bottom = tei_PixelToDocY(te, ypx + height) - c;
    const LONG right = PixelsToUnitsX(&te->te_DPI, WORD(xpx + width));
    const bool story = (te->te_Flags & TEF_STORY) != 0;
    if (story && !start) start = tdr_FirstFrameLine(te, te->te_CurFrame);
    WORD column = 0;
    struct TextLine *line = tdr_FindLineInRect(te, xunits, right, top, bottom, &column, start);
    if (!line) return;
    // Where line heights are no whole number of pixels a row holds the end of one line and the start of the
    // next. It is the lower line's (its ascenders reach there, the upper line's descenders do not): a line
    // ending in the band's first row is left out, one starting in its last row is drawn, or its ink there
    // would be lost whenever a band ends in that row (the redraw of the line above, a band's edge).
    const LONG pix = te->te_YDpi ? 720 / te->te_YDpi : 0;
    top += pix;
    const UWORD frame = line->tlFrame;
    for (struct MinNode *n = &line->tl_Node; n->mln_Succ; n = n->mln_Succ) {
        auto *l = reinterpret_cast<struct TextLine *>(n);
        // A story shows one frame at a time: drawing ends at the next frame's first line, or at a
        // line that reaches below the body.
        if (story && (l->tlFrame != frame || l->tlYOff + l->tlLineHt > te->teBodyBot)) break;
        if (l->tlYOff + l->tlLineHt - 1 < top) continue;
        if (l->tlYOff >= bottom && tcr_LineInkTop(l) >= bottom) {
            // Below the band, lines of earlier columns are just passed over, because the next
            // column starts at the top again; the column found by the search ends the loop.
            if (l->tlColumn == column) break;
            continue;
        }
        if (l->tlBytes <= 0) continue;
        const LONG col = l->tlColumn < TE_MAXCOLUMNS ? l->tlColumn : 0;
        const WORD x = WORD(te->te_ColLeft[col] + xshift + l->tlXOff - xunits);
        // top was moved down by one pixel for the test above, so pix is added back to keep the
        // baseline relative to the band's real top.
        const WORD y = WORD(l->tlYOff + l->tlBaseLine - top + pix + yshift);
        const LONG end = tdr_DrawLine(te, l, x, y, rp, mode);
        // Keeps the furthest line end seen in the body's te_PrintExtent when another view
        // belonging to it is printed.
        if (te->te_Printing && te->te_Body && te->te_Body != te && end > te->te_Body->te_PrintExtent)
            te->te_Body->te_PrintExtent = end;
        // Waiting keys can end the drawing between two lines, but not within a story.
        if (!story && tdr_DrawAborted(te)) break;
    }
}

// Draws the characters just typed at the caret without laying out or searching lines. xoff is the
// pixel offset in the buffer. te_TextPen must already hold the pen, as it is not set here.
void tdr_DrawTypedChars(struct te *te, struct RastPort *rp, LONG xoff) {
    auto *cv = static_cast<struct TECurValues *>(te->te_CaretFrom.cvals ? te->te_CaretFrom.cvals : &te->cvals);
    auto *a = static_cast<struct TextAttr *>(cv->cvAttr);
    auto *font = static_cast<struct FontDef *>(cv->cvFont);
    struct TextLine *line = te->te_CaretFrom.Line;
    // The window is required because its wc_KeyCount says how many characters of cvText to draw.
    if (!a || !font || !line || !cv->cvText || !te->te_Window) return;
    tdr_FillMarkSlot(te);
    WORD x = WORD(PixelsToUnitsX(&te->te_DPI, WORD(xoff)));
    // The caret's top row as a document pixel, which is turned into units page by page, as in
    // tdr_PageYCorrection.
    const LONG bandPx = *te->teTopValPtr + te->te_CaretFrom.cy1 - te->teRect[1];
    const LONG page = te->tePageHtSPix > 0 ? bandPx / te->tePageHtSPix : 0;
    const LONG top = page * te->te_PageHeight + tei_PixelToDocY(te, bandPx - page * te->tePageHtSPix);
    WORD y = WORD(line->tlYOff + line->tlBaseLine - top);
    // The same raises as in tdr_DrawLine, so a typed character does not jump when its line is
    // redrawn later.
    if (a->Mode == TAM_NUMBER) y = WORD(y - LONG(a->FSize) * 330 / 100);
    else if (TA_SCRIPT(a) == 1) y = WORD(y + LONG(a->FSize) * 3);
    else if (TA_SCRIPT(a) == 2) y = WORD(y - LONG(a->FSize) * 330 / 100);
    const ULONG rgb = ULONG(rc_ColourRGB(renderOf(te), a->Color));
    const BOOL smooth = tdr_SmoothText(rp, te);
    ULONG *slot = markSlot(te);
    const auto *text = static_cast<const UBYTE *>(cv->cvText);
    const LONG n = te->te_Window->wc_KeyCount;
    if (TA_CASE(a) == 0) {
        if (sized(font))
            DrawFontText(sized(font), rp, reinterpret_cast<CONST_STRPTR>(text), n, &x, &y, 0, ULONG(te->te_TextPen),
                         rgb, a->Style, smooth, slot, 2);
        return;
    }
    struct FontDef *capFont = font;
    if (TA_CASE(a) == 1) {
        struct TextAttr plain = *a;
        plain.ScriptCase = UBYTE(plain.ScriptCase & 0x0F);
        capFont = tf_FontForAttr(te, &plain);
        font = tf_FontForAttr(te, a);   // found again: the cache may have moved for the capitals' size
    }
    for (LONG i = 0; i < n; ++i) {
        UBYTE c = text[i];
        struct FontDef *f = font;
        // Capitals of small-capitals text keep their form in the larger font; for the other case
        // settings each character is upper-cased.
        if (TA_CASE(a) == 1 && isCapital(c)) f = capFont;
        else c = upper(c);
        if (sized(f)) DrawFontChar(sized(f), rp, c, &x, &y, ULONG(te->te_TextPen), rgb, a->Style, smooth, slot, 2);
    }
}
