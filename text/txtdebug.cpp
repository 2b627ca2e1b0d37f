// The integrity check of the current section's body text and the dumps of the text records. Both only write
// to the debug output.
#include "text/te.h"

#include "sections/section.h"

#include <cstring>
#include <initializer_list>

namespace {

// Prints and cross-checks the lists of a te through rt_Debug. td_IntegrityCheck packs the
// section's te, app data and margins into a Walk, runs checkLines, and goes on to checkParas and
// the closing dumps only while the code is still 0. A checker returns at its first finding, except
// that checkLines notes code 22 and keeps walking. The td_D functions need no check before them
// and change nothing in the records they print. List loops stop at the node whose successor is
// null, which is the list's tail marker, so an empty list runs no round.
#define D rt_Debug

// Turns a pointer into the number the %lx fields take. Some dumps also pass it through long to
// %ld, so one address can appear in decimal and in hex. A null pointer prints as 0.
unsigned long hex(const void *p) { return (unsigned long)(uintptr_t)p; }

// The values both checks share, gathered once by td_IntegrityCheck. There ad is known to be set
// and columns is at least 1; summary reads ad without a test and so depends on that.
struct Walk {
    struct te *te;
    struct CTAppData *ad;
    // These stand in the unit of tlYOff, since checkLines adds and compares them with it
    // unconverted.
    LONG columns, pageHeight, top, bottom, header, footer;
};

// Finds the zero-based position by counting from the list head, so the third paragraph gives 2.
// Paragraphs store no number of their own that could be read here.
LONG paraNumber(struct te *te, struct TextPara *para) {
    LONG i = 0;
    for (struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ, ++i)
        if (reinterpret_cast<struct TextPara *>(n) == para) return i;
    // A paragraph that is not in the list gives -1, which no real position can be.
    return -1;
}

// The number n is the caller's zero-based count of lines already passed, not something stored in
// the line.
void lineDetail(struct TextLine *l, LONG n) {
    D("     *** line %ld\n", long(n));
    D("     *** lineNode %ld  (hex) %lx\n", long(hex(l)), hex(l));
}
void paraHex(struct TextPara *p) { D("     *** para %ld (hex) %lx\n", long(hex(p)), hex(p)); }
void paraDetail(struct te *te, struct TextPara *p) {
    D("     *** para %ld\n", long(paraNumber(te, p)));
    D("     *** paraNode %ld  (hex) %lx\n", long(hex(p)), hex(p));
}

// Stage 1: the line table.
LONG checkLines(const Walk &w) {
    // One pass compares each line with the line before it, which the prev variables remember. They
    // hold placeholders until the first round ends, so every test that looks back asks for any
    // first. A table without lines returns 0.
    struct te *te = w.te;
    LONG code = 0;
    LONG prevCol = 0, prevY = -1, prevOff = -1, prevBytes = -1, count = 0, sum = 0;
    struct TextPara *firstPara = reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_Head);
    struct TextPara *prevPara = firstPara;
    bool any = false;
    for (struct MinNode *n = te->te_Lines.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *l = reinterpret_cast<struct TextLine *>(n);
        struct TextPara *p = l->tlPara;
        const LONG col = l->tlColumn, y = l->tlYOff;
        // Columns count from 0, so with two columns 0 and 1 pass and 2 gives code 1.
        if (col >= w.columns) {
            D("     *** ERROR: Column out of range!\n");
            lineDetail(l, count);
            D("     *** column num %ld\n", long(col));
            return 1;
        }
        // Within one column each line must start strictly lower than the last. When the column
        // changes the offset may jump back up, so this test is left out there.
        if (any && col == prevCol && y <= prevY) {
            D("     *** ERROR: ltYOff less than previous tlYOff!\n");
            lineDetail(l, count);
            D("     *** tlYOff %ld\n", long(y));
            return 3;
        }
        // A line stays in its column or moves to the next one. With three columns, going from 0 to
        // 2 gives code 2. From the last column the test does not apply, which lets the walk wrap
        // to column 0 of the next page.
        if (any && col != prevCol && col != prevCol + 1 && prevCol != w.columns - 1) {
            D("     *** ERROR: Column out of Sequence!\n");
            lineDetail(l, count);
            D("     *** column num %ld\n", long(col));
            return 2;
        }
        // tlYOff runs on through the whole document, so the page comes from a division. The test
        // for a zero height keeps that division from failing and puts the line on page 0.
        const LONG page = w.pageHeight ? y / w.pageHeight : 0;
        const LONG pageTop = page * w.pageHeight;
        // the page whose band the first-page mode widens to the full margins has no header or footer band
        const UBYTE mode = te->te_FirstPageMode;
        const bool full = (mode == 1 && page == 0) || (mode == 2 && page != 0);
        const LONG header = full ? 0 : w.header, footer = full ? 0 : w.footer;
        // With a page height of 1000, top and bottom 100, header and footer 50, page 2 begins at
        // 2000 and accepts offsets from 2150 to 2850. A line at 2100 is reported, unless the
        // first-page mode drops the header band, when the lower limit becomes 2100. Only the
        // line's offset is tested, not its height.
        if (y < pageTop + header + w.top || y > pageTop + w.pageHeight - w.bottom - footer) {
            D("     *** ERROR: tlYOff within header or footer area!\n");
            lineDetail(l, count);
            D("     *** tlYOff %ld\n", long(y));
            // The code is noted and the walk goes on, so further lines in a margin are listed too.
            // A later finding that returns replaces the 22.
            code = 22;
        }
        // A further line of the same paragraph is checked against its predecessor here; a line
        // that opens a paragraph goes to the other branch.
        if (any && p == prevPara) {
            // Starts must rise strictly: lines of one paragraph at 0, 12 and 12 give code 9 at the
            // third.
            if (l->tlDataOff <= prevOff) {
                D("     *** ERROR: tlDataOff less than previous paragraph line!\n");
                lineDetail(l, count);
                D("     *** tlDataOff %ld\n", long(l->tlDataOff));
                return 9;
            }
            if (l->tlBytes < 0) {
                D("     *** ERROR: tlBytes is negative!\n");
                lineDetail(l, count);
                D("     *** tlBytes %ld para %ld (hex) %lx\n", long(l->tlBytes), long(hex(p)), hex(p));
                return 8;
            }
            // The end may equal the paragraph's length, as it does on the last line, but may not
            // pass it.
            if (l->tlDataOff + l->tlBytes > TP_CHARS(p)) {
                D("     *** ERROR: tlBytes + tlDataOff exceeds length of paragraph!\n");
                lineDetail(l, count);
                D("     *** tlDataOff %ld tlBytes %ld para %ld (hex) %lx\n", long(l->tlDataOff), long(l->tlBytes),
                  long(hex(p)), hex(p));
                return 7;
            }
        } else {
            if (!any && p != firstPara) {
                D("     *** ERROR: The first line's paragraph is not the first paragraph!\n");
                lineDetail(l, count);
                paraHex(p);
                return 5;
            }
            // A new paragraph closes the previous one, so that one's totals are settled now, while
            // prevOff, prevBytes and sum still describe it.
            if (any) {
                // The last line must end exactly where its paragraph ends.
                if (prevOff + prevBytes != TP_CHARS(prevPara)) {
                    D("     *** ERROR: tlDataOff + tlBytes not equal to paragraph bytes!\n");
                    D("     *** line %ld\n", long(count - 1));
                    paraHex(prevPara);
                    D("     *** tlDataOff %ld tlBytes %ld paraBytes %ld\n", long(prevOff), long(prevBytes),
                      long(TP_CHARS(prevPara)));
                    return 10;
                }
                // The end alone would miss a gap in the middle. For 10 characters, lines of 4
                // bytes at 0 and at 6 end at 10 and pass the test above, but their sum is 8 and
                // gives code 10.
                if (sum != TP_CHARS(prevPara)) {
                    D("     *** ERROR: Sum of tlBytes not equal to paragraph bytes!\n");
                    D("     *** line %ld\n", long(count - 1));
                    paraHex(prevPara);
                    D("     *** sumtlBytes %ld paraBytes %ld\n", long(sum), long(TP_CHARS(prevPara)));
                    return 10;
                }
                // Lines must visit the paragraphs in list order without skipping one. An empty
                // paragraph in between therefore needs a line of its own, with offset 0 and 0
                // bytes.
                if (reinterpret_cast<struct TextPara *>(prevPara->tp_Node.mln_Succ) != p) {
                    D("     *** ERROR: Line's paragraph not in sequence!\n");
                    lineDetail(l, count);
                    paraHex(p);
                    return 4;
                }
            }
            if (l->tlDataOff != 0) {
                D("     *** ERROR: tlDataOff not 0 for first line of a paragraph!\n");
                lineDetail(l, count);
                D("     *** tlDataOff %ld para %ld (hex) %lx\n", long(l->tlDataOff), long(hex(p)), hex(p));
                return 6;
            }
            // The offset is known to be 0 by now, so the byte count alone is the line's end.
            if (l->tlBytes > TP_CHARS(p)) {
                D("     *** ERROR: tlBytes + tlDataOff exceeds length of paragraph!\n");
                lineDetail(l, count);
                D("     *** tlDataOff %ld tlBytes %ld para %ld (hex) %lx\n", long(l->tlDataOff), long(l->tlBytes),
                  long(hex(p)), hex(p));
                return 7;
            }
            if (l->tlBytes < 0) {
                D("     *** ERROR: tlBytes is negative!\n");
                lineDetail(l, count);
                D("     *** tlBytes %ld para %ld (hex) %lx\n", long(l->tlBytes), long(hex(p)), hex(p));
                return 8;
            }
            // Cleared only after the previous paragraph was compared; the shared code below then
            // adds this line's bytes as the first of the new total.
            sum = 0;
        }
        prevCol = col;
        prevY = y;
        prevPara = p;
        prevOff = l->tlDataOff;
        prevBytes = l->tlBytes;
        ++count;
        sum += l->tlBytes;
        any = true;
    }
    // The last paragraph has no following line to trigger its closing tests, so they are repeated
    // after the loop. They run only when no code was noted, which leaves a 22 as it is.
    if (code == 0 && any) {
        if (prevOff + prevBytes != TP_CHARS(prevPara)) {
            D("     *** ERROR: tlDataOff + tlBytes not equal to paragraph bytes!\n");
            D("     *** line %ld\n", long(count - 1));
            paraHex(prevPara);
            D("     *** tlDataOff %ld tlBytes %ld paraBytes %ld\n", long(prevOff), long(prevBytes),
              long(TP_CHARS(prevPara)));
            code = 10;
        }
        if (sum != TP_CHARS(prevPara)) {
            D("     *** ERROR: Sum of tlBytes not equal to paragraph bytes!\n");
            D("     *** line %ld\n", long(count - 1));
            paraHex(prevPara);
            D("     *** sumtlBytes %ld paraBytes %ld\n", long(sum), long(TP_CHARS(prevPara)));
            code = 10;
        }
    }
    return code;
}

// Looks through the document's font table one record after another. The number of records comes
// from the stream's length in bytes, and an empty table or missing app data makes every font
// unknown.
bool fontKnown(struct CTAppData *ad, UWORD id) {
    if (!ad) return false;
    const LONG n = LONG(ad->ad_DocFonts.DataLength / sizeof(struct FontName));
    auto *recs = reinterpret_cast<struct FontName *>(ad->ad_DocFonts.Data);
    for (LONG i = 0; i < n; ++i)
        if (recs[i].fn_ID == id) return true;
    return false;
}

// Stage 2: the paragraphs.
LONG checkParas(const Walk &w) {
    // Takes the paragraphs in list order and tests each one's streams before its runs, because the
    // runs are read out of the attribute stream. The total of the runs and the caret offsets are
    // tested last. The first finding ends the whole walk.
    struct te *te = w.te;
    LONG pn = 0;
    for (struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ, ++pn) {
        auto *p = reinterpret_cast<struct TextPara *>(n);
        // Printed before the tests, so the last number in the output is the paragraph that failed.
        D("     *** paragraph #%d\n", int(pn));
        // The names below stand in the same order as these streams, as one index picks from both.
        const struct DataStream *streams[3] = {&p->tpData, &p->tpAttrs, &p->tpTabs};
        static const char *const names[3] = {"Character", "Attribute", "Tab"};
        for (int s = 0; s < 3; ++s) {
            // A completely filled buffer, with both lengths equal, is valid.
            if (streams[s]->DataLength > streams[s]->BufferLength) {
                D("     *** ERROR: %s stream length greater than stream buffer!\n", names[s]);
                paraDetail(te, p);
                D("     *** dataLength %ld bufferLength %ld\n", long(streams[s]->DataLength),
                  long(streams[s]->BufferLength));
                return 11;
            }
        }
        // Even an empty paragraph keeps one run, which carries the font and size for text still to
        // come.
        const LONG nruns = TA_COUNT(p);
        if (nruns < 1) {
            D("     *** ERROR: Paragraph contains less than one attribute!\n");
            paraDetail(te, p);
            D("     *** numAttrs %ld\n", long(nruns));
            return 13;
        }
        LONG total = 0;
        for (LONG i = 0; i < nruns; ++i) {
            const struct TextAttr *a = &TA_ARRAY(p)[i];
            // Both helpers capture by reference, so they report the run the loop stands on when
            // they are called.
            auto paraAttr = [&] { D("     *** para %ld attr %ld\n", long(pn), long(i)); };
            auto node = [&] { D("     *** paraNode %ld  (hex) %lx\n", long(hex(p)), hex(p)); };
            if (a->Len < 0) {
                D("     *** ERROR: Attribute length less than zero!\n");
                paraAttr(); node();
                D("     *** attrlen %ld\n", long(a->Len));
                return 12;
            }
            // A run of length 0 is allowed only as the sole run, which is how an empty paragraph
            // looks. Next to other runs it would cover no character.
            if (nruns > 1 && a->Len == 0) {
                D("     *** ERROR: Zero length attribute found!\n");
                paraAttr(); node();
                D("     *** attrlen %ld\n", long(a->Len));
                return 14;
            }
            // Both limits are valid sizes: 4 and 360 pass, 3 and 361 give code 16.
            if (a->FSize < 4 || a->FSize > 360) {
                D("     *** ERROR: Font Size out of range!\n");
                paraAttr();
                D("     *** Font Size %ld\n", long(a->FSize));
                return 16;
            }
            // The ID must be in the document's own font table, which ad holds; the te's FontNames
            // are not consulted here.
            if (!fontKnown(w.ad, a->FontID)) {
                D("     *** ERROR: Font ID not found!\n");
                paraAttr();
                D("     *** Font ID %ld\n", long(a->FontID));
                return 17;
            }
            // Script and case are numbered 0 to 2, and the colour below runs from 0 to 16
            // inclusive.
            if (TA_SCRIPT(a) > 2) {
                D("     *** ERROR: Invalid attribute script!\n");
                paraAttr();
                D("     *** Script %ld (hex) %lx\n", long(TA_SCRIPT(a)), (unsigned long)TA_SCRIPT(a));
                return 19;
            }
            if (TA_CASE(a) > 2) {
                D("     *** ERROR: Invalid attribute case!\n");
                paraAttr();
                D("     *** Case %ld (hex) %lx\n", long(TA_CASE(a)), (unsigned long)TA_CASE(a));
                return 20;
            }
            if (a->Color > 16) {
                D("     *** ERROR: Invalid attribute color!\n");
                paraAttr();
                D("     *** Color %ld\n", long(a->Color));
                return 23;
            }
            // A new run mode has to be added to this list, or every document that uses it fails
            // with code 21.
            switch (a->Mode) {
            case TAM_TEXT: case TAM_TAB: case TAM_DATE: case TAM_TIME: case TAM_PAGE: case TAM_MERGE: case TAM_NUMBER:
                break;
            default:
                D("     *** ERROR: Invalid attribute mode!\n");
                paraAttr();
                D("     *** Mode %ld (hex) %lx\n", long(a->Mode), (unsigned long)a->Mode);
                return 21;
            }
            total += a->Len;
        }
        // The runs must cover the text exactly: runs of 4 and 5 for 10 characters leave the last
        // one without attributes and give code 15.
        if (total != TP_CHARS(p)) {
            D("     *** ERROR: Total attribute lengths not equal to paragraph data length!\n");
            D("     *** para %ld attr %ld\n", long(pn), long(nruns));
            D("     *** paraNode %ld  (hex) %lx\n", long(hex(p)), hex(p));
            D("     *** total length %ld paraDataLen %ld\n", long(total), long(TP_CHARS(p)));
            return 15;
        }
        // the caret's ends lie within their paragraph
        for (const struct TextCaret *c : {&te->te_CaretFrom, &te->te_CaretTo}) {
            // A caret is judged only when the walk reaches its own paragraph. The offset may equal
            // the length, which puts the caret behind the last character, so 5 characters allow 0
            // to 5.
            if (c->Para != p || (c->DataOff >= 0 && c->DataOff <= TP_CHARS(p))) continue;
            D("     *** ERROR: Caret offset outside its paragraph!\n");
            D("     *** para %ld offset %ld paraDataLen %ld\n", long(pn), long(c->DataOff), long(TP_CHARS(p)));
            return 24;
        }
    }
    return 0;
}

// Only prints and finds nothing wrong by itself; the column count is the one from the Walk,
// already raised to at least 1.
void summary(const Walk &w) {
    struct CTAppData *ad = w.ad;
    D("        CTAppData:\n");
    D("         DocWinTitle: %s\n", ad->DocWinTitle);
    D("         DocName: %s\n", ad->DocName);
    D("         DocPath: %s\n", ad->DocPath);
    D("         DocDir: %s\n", ad->DocDir);
    D("         Number of Sections: %d\n", int(ad->ad_SectionCount));
    D("         Number of Text Sections: %d\n", int(ad->ad_TextSectionCount));
    D("         Number of Document Columns: %d\n", int(w.columns));
    const struct TablePrefs &t = ad->ad_Prefs.dp_TablePrefs;
    D("        TablePrefs:\n");
    D("         tp_Columns: %d\n", int(t.tp_Columns));
    D("         tp_Rows: %d\n", int(t.tp_Rows));
    D("         tp_Style: %d\n", int(t.tp_Style));
    D("         tp_StyleFlags: %d\n", int(t.tp_StyleFlags));
    D("         tp_TextFlow: %d\n", int(t.tp_TextFlow));
    D("         tp_FlowDist: %d\n", int(t.tp_FlowDist));
    D("         tp_RowHtMethod: %d\n", int(t.tp_RowHtMethod));
    D("         tp_RowHt: %d\n", int(t.tp_RowHt));
    D("         tp_SpaceBtwn: %d\n", int(t.tp_SpaceBtwn));
}

} // namespace

// Returns 0 or the code of the finding that ended the check. Only the body text sec_main of the
// current section is walked, not its master texts.
LONG td_IntegrityCheck(struct WinContext *wc) {
    struct CTAppData *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    struct Section *sec = ad ? ad->ad_CurSection : nullptr;
    // the program's text is ISO-8859-1: the registered sign is the byte 0xAE
    D("---- Velloran\xAE Internal Document Integrity Check V1.1 ----\n\n");
    // Without a window context, app data, section or body text there is nothing to walk, and that
    // counts as a pass with code 0.
    if (!sec || !sec->sec_main) {
        D("\n");
        D("---- Integrity Check Complete - No Errors Detected ----\n\n");
        return 0;
    }
    const struct SectionPrefs &sp = sec->sec_Prefs;
    // A column count of 0 or less becomes 1, since with 0 every line would fail the column range
    // test.
    Walk w{sec->sec_main, ad, sp.se_Columns > 0 ? sp.se_Columns : 1, sec->sec_main->te_PageHeight,
           sp.se_Top, sp.se_Bottom, sp.se_Header, sp.se_Footer};
    D("  -- Checking line table ...\n");
    LONG code = checkLines(w);
    if (code == 0) {
        D("  -- Checking paragraph data ...\n");
        code = checkParas(w);
        if (code == 0) {
            D("  -- Checking document objects ...\n");
            summary(w);
            // The line table is walked once more and this result becomes the final code. The
            // carets and lines are dumped after it whatever it found.
            code = checkLines(w);
            td_DCarets(w.te);
            D("========== td_DLines ==========\n");
            td_DLines(w.te);
        }
    }
    D("\n");
    if (code == 0) D("---- Integrity Check Complete - No Errors Detected ----\n\n");
    else D("---- Integrity Check Failed! ----\n\n");
    return code;
}

// Gives each flag a fixed place in a 17-character field, so that the fields of several paragraphs
// line up. The caller supplies 18 bytes. Left alignment with double spacing shows L in place 0, 2
// in place 5 and blanks elsewhere.
void td_FlagField(UWORD f, char out[18]) {
    std::memset(out, ' ', 17);
    out[17] = 0;
    // with more than one alignment bit the last of left, right, centre, justified shows
    if (f & TPF_JUSTIFY) out[0] = 'F';
    else if (f & TPF_CENTER) out[0] = 'C';
    else if (f & TPF_RIGHT) out[0] = 'R';
    else if (f & TPF_LEFT) out[0] = 'L';
    if (f & TPF_KEEP10) out[2] = 'C';
    if (f & TPF_PAGEBREAK) out[3] = 'P';
    // One place shows the spacing, and the first match wins: variable before double, double before
    // one and a half, that before single.
    if (f & TPF_VARIABLE) out[5] = 'V';
    else if (f & TPF_DOUBLE) out[5] = '2';
    else if (f & TPF_ONEHALF) out[5] = 'H';
    else if (f & TPF_SINGLE) out[5] = '1';
    if (f & TPF_KEEP400) out[7] = 'B';
    if (f & TPF_KEEP800) out[8] = 'A';
    if (f & TPF_KEEP1000) out[10] = 'T';
    if (f & TPF_EDITED) out[12] = 'S';
    if (f & TPF_HYPHEN) out[13] = 'H';
}

void td_DParas(struct te *te) {
    D("td_DParas!\n");
    for (struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ)
        td_DPara(te, reinterpret_cast<struct TextPara *>(n));
}

// Prints one paragraph in full: node, flags, text, runs and tab stops. The te is not used, so only
// the paragraph has to be valid.
void td_DPara(struct te *, struct TextPara *p) {
    char flags[18];
    td_FlagField(p->tpFlags, flags);
    D("Node %lx\n", hex(p));
    D("  Links:  Pred %lx Succ %lx\n", hex(p->tp_Node.mln_Pred), hex(p->tp_Node.mln_Succ));
    D("  Flags: %s\n", flags);
    D("  Style Id: %ld\n", long(p->tpStyleId));
    D("  DataLength %ld  BufferLength %ld\n", long(p->tpData.DataLength), long(p->tpData.BufferLength));
    char text[64];
    // At most 60 characters are shown, which with the closing zero fits the 64-byte buffer. A
    // paragraph of 61 characters prints 60 and three dots, one of 60 prints whole.
    const LONG n = TP_CHARS(p) > 60 ? 60 : TP_CHARS(p);
    // An empty paragraph skips the copy, so its text pointer is not read.
    if (n > 0) std::memcpy(text, TP_TEXT(p), size_t(n));
    text[n] = 0;
    D("  Data %s%s\n", text, TP_CHARS(p) > 60 ? "..." : "");
    D("  Attrs %ld DataLength %ld BufferLength %ld \n", long(TA_COUNT(p)), long(p->tpAttrs.DataLength),
      long(p->tpAttrs.BufferLength));
    for (LONG i = 0; i < TA_COUNT(p); ++i) {
        const struct TextAttr *a = &TA_ARRAY(p)[i];
        D("    %ld  Len %ld FID %ld FSize %ld Styl %ld Scpt %ld Case %ld Clr %ld Md %ld Lead %ld Wid %ld Off %ld\n",
          long(i), long(a->Len), long(a->FontID), long(a->FSize), long(a->Style), long(TA_SCRIPT(a)),
          long(TA_CASE(a)), long(a->Color), long(a->Mode), long(a->Leading), long(a->Width), long(a->Offset));
    }
    D("  Tabs %ld DataLength %ld BufferLength %ld\n", long(TS_COUNT(p)), long(p->tpTabs.DataLength),
      long(p->tpTabs.BufferLength));
    for (LONG i = 0; i < TS_COUNT(p); ++i) {
        const struct TabStop *t = &TS_ARRAY(p)[i];
        D("    %ld  Type %ld Leader %ld Pos %ld\n", long(i), long(t->ts_Kind), long(t->ts_Leader), long(t->ts_Pos));
    }
}

// Adds the indents and the hot zone, which td_DPara does not print, for the paragraph holding the
// caret's From end. With no paragraph there it prints nothing.
void td_DCaretPara(struct te *te) {
    struct TextPara *p = te->te_CaretFrom.Para;
    if (!p) return;
    D("\nfm %ld lm %ld rm %ld hz %d\n", long(p->tpFirst), long(p->tpLeft), long(p->tpRight), int(p->tpHotZone));
    td_DPara(te, p);
}

// The two ends come as arguments and the te supplies only the mode, so a pair other than the te's
// own carets can be printed as well.
void td_DCaret(struct te *te, struct TextCaret *from, struct TextCaret *to) {
    D("========== td_DCaret ==========\n");
    D("Caret Mode %ld\n", long(te->te_CaretMode));
    D("Caret %p From Para %p Line %p Attr %ld DataOff %ld\n", (void *)from, (void *)from->Para, (void *)from->Line,
      long(from->Attr), long(from->DataOff));
    D(" cx %ld cy1 %ld cy2 %ld\n", long(from->cx), long(from->cy1), long(from->cy2));
    D(" cvals %ld\n", long(hex(from->cvals)));
    D("Caret %p To   Para %p Line %p Attr %ld DataOff %ld\n", (void *)to, (void *)to->Para, (void *)to->Line,
      long(to->Attr), long(to->DataOff));
    D(" cx %ld cy1 %ld cy2 %ld\n", long(to->cx), long(to->cy1), long(to->cy2));
    D(" cvals %ld\n", long(hex(to->cvals)));
}

void td_DCarets(struct te *te) { td_DCaret(te, &te->te_CaretFrom, &te->te_CaretTo); }

// Prints each line with its links, paragraph and text. It does not rely on the checks having
// passed, so a null paragraph or an offset outside the text is handled here.
void td_DLines(struct te *te) {
    for (struct MinNode *n = te->te_Lines.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *l = reinterpret_cast<struct TextLine *>(n);
        D("[DEBUG] \n");
        D("[DEBUG] Line Node %p\n", (void *)l);
        D("[DEBUG]   Links:  Pred %p Succ %p\n", (void *)l->tl_Node.mln_Pred, (void *)l->tl_Node.mln_Succ);
        D("[DEBUG]   Para 0x%p\n", (void *)l->tlPara);
        D("[DEBUG]     Para DataLength %ld\n", long(l->tlPara ? TP_CHARS(l->tlPara) : 0));
        // the line's characters, cut to the buffer and to the paragraph
        char text[256];
        LONG len = 0;
        // When this test fails, len stays 0 and the text prints empty while the raw numbers still
        // appear below.
        if (l->tlPara && l->tlDataOff >= 0 && l->tlDataOff <= TP_CHARS(l->tlPara)) {
            len = l->tlBytes;
            // A line at offset 290 with 20 bytes in a paragraph of 300 is cut to 10. The next test
            // keeps one byte of the buffer for the closing zero, and a negative count becomes 0.
            if (len > TP_CHARS(l->tlPara) - l->tlDataOff) len = TP_CHARS(l->tlPara) - l->tlDataOff;
            if (len > LONG(sizeof(text)) - 1) len = sizeof(text) - 1;
            if (len < 0) len = 0;
            if (len) std::memcpy(text, TP_TEXT(l->tlPara) + l->tlDataOff, size_t(len));
        }
        text[len] = 0;
        D("[DEBUG]     Data %s\n", text);
        D("[DEBUG] tlDataOff %d col %d Yf %d X %d X2 %d LHt %d Bse %d tlBytes %d Mps %d S %d spM %d spC %d hyC %d\n",
          int(l->tlDataOff), int(l->tlColumn), int(l->tlYOff), int(l->tlXOff), int(l->tlXOff2), int(l->tlLineHt),
          int(l->tlBaseLine), int(l->tlBytes), int(l->tlMps), int(l->tlSpaces), int(l->tlSpMps), int(l->tlSpChrs),
          int(l->tlHyChrs));
    }
}

// One row per line for comparing lines at a glance. Unlike td_DLines it shows tlHyMps, but no
// addresses and no text.
void td_DLineValues(struct te *te) {
    for (struct MinNode *n = te->te_Lines.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *l = reinterpret_cast<struct TextLine *>(n);
        D("dOf %ld c %ld XOf %ld XOf2 %ld YOff %ld Byt %ld Mps %ld Sps %ld sMp %ld sChr %ld hMp %ld hChr %ld\n",
          long(l->tlDataOff), long(l->tlColumn), long(l->tlXOff), long(l->tlXOff2), long(l->tlYOff), long(l->tlBytes),
          long(l->tlMps), long(l->tlSpaces), long(l->tlSpMps), long(l->tlSpChrs), long(l->tlHyMps), long(l->tlHyChrs));
    }
}

// Lists the te's two font tables. Either may be absent; its count is then 0 and its loop does not
// run.
void td_DFonts(struct te *te) {
    const LONG n = te->te_FontNames ? LONG(te->te_FontNames->DataLength / sizeof(struct FontName)) : 0;
    D("\n\nFonts in FontNames: %ld\n", long(n));
    for (LONG i = 0; i < n; ++i) {
        const struct FontName *f = reinterpret_cast<struct FontName *>(te->te_FontNames->Data) + i;
        D("  id %ld path <%s> name <%s>\n", long(f->fn_ID), f->fn_Path, f->fn_Name);
    }
    const LONG m = te->te_FontDefs ? LONG(te->te_FontDefs->DataLength / sizeof(struct FontDef)) : 0;
    D("\nFontDefs: %ld\n", long(m));
    for (LONG i = 0; i < m; ++i) {
        const struct FontDef *d = reinterpret_cast<struct FontDef *>(te->te_FontDefs->Data) + i;
        D("  id          %ld\n", long(d->id));
        D("    micropoints %ld\n", long(d->micropoints));
        D("    outputspec\n");
        D("      xdpi      %ld\n", long(d->outputspec.os_XRes));
        D("      ydpi      %ld\n", long(d->outputspec.os_YRes));
        D("    glyphforgespec   %ld\n", long(hex(d->glyphforgespec)));
        D("    width       %ld\n", long(d->width));
    }
}

// The first values after the rectangle are read through pointers kept in the te, so these must be
// set before the call. The numbers are those in force at the moment of the dump.
void td_DTE(struct te *te) {
    D("teRect: left %ld top %ld right %ld bottom %ld\n", long(te->teRect[0]), long(te->teRect[1]),
      long(te->teRect[2]), long(te->teRect[3]));
    D("*teTotHtPtr  %ld\n", long(*te->teTotHtPtr));
    D("*teDspHtPtr  %ld\n", long(*te->teDspHtPtr));
    D("*teTopValPtr %ld\n", long(*te->teTopValPtr));
    D("*teLftValPtr %ld\n", long(*te->teLftValPtr));
    D("*teTotWdPtr  %ld\n", long(*te->teTotWdPtr));
    D("*teDspWdPtr  %ld\n", long(*te->teDspWdPtr));
    D("teBodyTop    %ld\n", long(te->teBodyTop));
    D("teBodyBot    %ld\n", long(te->teBodyBot));
    D("teBodyTop2   %ld\n", long(te->teBodyTop2));
    D("teBodyBot2   %ld\n", long(te->teBodyBot2));
    D("tePageHtSPix %ld\n", long(te->tePageHtSPix));
    D("tePageWdSPix %ld\n", long(te->tePageWdSPix));
    D("teDocBottom  %ld\n", long(te->teDocBottom));
    D("teHdrMargin  %ld\n", long(te->teHdrMargin));
    D("teFtrMargin  %ld\n", long(te->teFtrMargin));
    D("teTopMargin  %ld\n", long(te->teTopMargin));
    D("teBotMargin  %ld\n", long(te->teBotMargin));
    D("teHyphInit   %ld\n", long(te->teHyphInit));
    D("te_DPI       %ld %ld\n", long(te->te_DPI.os_XRes), long(te->te_DPI.os_YRes));
    D("te_XDpi YDpi %ld %ld\n\n", long(te->te_XDpi), long(te->te_YDpi));
}

void td_DDisplay(struct CTAppData *ad) {
    if (!ad) return;
    const struct DispPrefs &d = ad->ad_Prefs.dp_DispPrefs;
    D("Display prefs %ld %ld\n", long(d.dsp_DpiX), long(d.dsp_DpiY));
    D("screenRes     %ld %ld\n", long(ad->ad_ScreenXDpi), long(ad->ad_ScreenYDpi));
    D("normalRes     %ld %ld\n", long(ad->ad_ScreenXDpi), long(ad->ad_ScreenYDpi));
    // With no current te the remaining values print as 0, while the preferences and screen values
    // above still show.
    struct te *te = ad->ad_CurTE;
    D("te_DPI        %ld %ld\n", long(te ? te->te_DPI.os_XRes : 0), long(te ? te->te_DPI.os_YRes : 0));
    D("te_XDpi YDpi  %ld %ld\n\n", long(te ? te->te_XDpi : 0), long(te ? te->te_YDpi : 0));
}

// Walks the document's sections and prints the addresses of their texts, where 0 means the section
// has none.
void td_DSections(struct CTAppData *ad) {
    if (!ad) return;
    D("Sections:\n");
    for (struct Node *n = ad->ad_Sections.lh_Head; n && n->ln_Succ; n = n->ln_Succ) {
        // The list links the sec_Node inside each Section, so its offset is subtracted to reach
        // the start of the record. A plain cast would be right only if the node were the first
        // member.
        auto *sec = reinterpret_cast<struct Section *>(reinterpret_cast<UBYTE *>(n) - offsetof(struct Section, sec_Node));
        D("  %s Type %ld Order %ld\n", sec->sec_Name, long(sec->sec_Type), long(sec->sec_Order));
        D("    txt   = %lx\n", hex(sec->sec_main));
        D("    lmast = %lx\n", hex(sec->sec_lmast));
        D("    rmast = %lx\n", hex(sec->sec_rmast));
        D("    Prefs: firstPage = %ld format = %ld prefix = \"%s\"\n", long(sec->sec_Prefs.se_FirstPage),
          long(sec->sec_Prefs.se_NumberFormat), sec->sec_Prefs.se_Prefix);
    }
}
