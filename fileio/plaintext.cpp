// Plain text in and out: bytes become paragraphs under the window's ASCII settings, and the laid-out lines
// of the current section's body become text written through the one write path.
#include "fileio/plaintext.h"
#include "fileio/docfonts.h"
#include "fileio/safewrite.h"

#include "app/macros.h"
#include "app/window.h"
#include "sections/section.h"
#include "styles/formats.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/dos.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// Import splits bytes into paragraphs of runs, and export turns laid-out lines back into bytes,
// both under the ASCII settings in ad_Prefs. asc_ImportFile reads the whole file, lets
// asc_FromUTF8 convert it in place and passes it to asc_TextToParas, which has asc_NewPara append
// each paragraph. asc_ExportFile walks te_Lines twice through the same code, first to count and
// then to fill, so the text edit must be laid out beforehand. ad_TextUTF8, set on import, decides
// whether the export is encoded as UTF-8 again.
bool hasParas(const struct te *te) { return te->te_Paras.mlh_Head && te->te_Paras.mlh_Head->mln_Succ; }

// The single run has length 0 but carries the model's format, so the paragraph still has a run for
// the caret to point at. The local stream can be freed because asc_NewPara copies it.
bool emptyPara(struct te *te, const struct TextAttr &model) {
    struct DataStream runs;
    InitDataStream(te_Pool(te), &runs);
    struct TextAttr a = model;
    a.Len = 0;
    a.Mode = TAM_TEXT;
    const bool ok = AppendDataStream(&runs, &a, sizeof a) && asc_NewPara(te, nullptr, 0, &runs);
    FreeDataStream(&runs);
    return ok;
}

void caretToStart(struct te *te) {
    if (!hasParas(te)) return;
    auto *p = reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_Head);
    struct TextCaret &c = te->te_CaretFrom;
    c.Para = p;
    // No line is known for the paragraph at this point; the caret is given by paragraph and offset
    // alone.
    c.Line = nullptr;
    c.DataOff = 0;
    c.Attr = 0;
    c.AttrPtr = TA_ARRAY(p);
    te->te_CaretTo = c;
    te->te_CaretMode = 0;
}

} // namespace

extern "C" void asc_FirstRun(struct CTAppData *ad, struct TextAttr *a) { asc_TypeRun(ad, &ad->ad_Prefs.dp_TypePrefs, a); }

extern "C" void asc_TypeRun(struct CTAppData *ad, const struct TypePrefs *format, struct TextAttr *a) {
    // A copy is worked on, so the ids and default sizes filled in below never reach the stored
    // preferences.
    struct TypePrefs tp = *format;
    const UWORD id = ctf_FindFont(ad, reinterpret_cast<CONST_STRPTR>(tp.tp_Font.fn_Name));
    if (id != DOCFONT_NOTFOUND) {
        tp.tp_Font.fn_ID = id;
    } else {
        // before the window's font table is filled the ids are those it is given: 0 the default font, 1 the
        // character format's own
        const bool sans = strncasecmp(tp.tp_Font.fn_Name, DOCFONT_DEFAULT, sizeof tp.tp_Font.fn_Name) == 0 ||
                          !tp.tp_Font.fn_Name[0];
        // Read as (sans or a filled table) ? 0 : 1. A font name missing from a filled table
        // therefore falls back to id 0.
        tp.tp_Font.fn_ID = sans || ad->ad_DocFontCount ? 0 : 1;
    }
    // a format record never filled in (sizes 0) gives the program's default format
    const bool set = tp.tp_Size >= 4 && tp.tp_Size <= 360;
    // A size of 10 with leading 0 gives leading 12. A size of 0 gives size 12, leading 14 and
    // width 100, whatever leading and width the record holds.
    const UWORD size = set ? tp.tp_Size : 12;
    tp.tp_Leading = set && tp.tp_Leading ? tp.tp_Leading : UWORD(size + 2);
    tp.tp_Width = set && tp.tp_Width ? tp.tp_Width : 100;
    tp.tp_Size = size;
    // no text edit: the font's own id, whatever the style
    cf_FormatToAttr(nullptr, &tp, a);
}

// Copies chars and runs into a new paragraph from the text edit's pool, so the caller keeps both.
// The lengths of the runs should add up to count. The paragraph joins the list as the last step,
// so a failure returns null and leaves the text as it was.
extern "C" struct TextPara *asc_NewPara(struct te *te, CONST_STRPTR chars, LONG count, struct DataStream *runs) {
    struct MemPool *pool = te_Pool(te);
    auto *p = static_cast<struct TextPara *>(AllocPoolArray(pool, sizeof(struct TextPara), 1));
    if (!p) return nullptr;
    te_InitParaStreams(pool, p);
    if ((count > 0 && !PutDataStream(&p->tpData, chars, ULONG(count))) ||
        (runs->DataLength && !PutDataStream(&p->tpAttrs, runs->Data, runs->DataLength))) {
        tei_FreePara(pool, p);
        return nullptr;
    }
    p->tpLeft = te->te_DefLeft;
    p->tpRight = te->te_DefRight;
    p->tpFirst = te->te_DefFirst;
    p->tpFlags = UWORD(te->te_DefFlags);
    p->tpHotZone = te->te_DefHotZone;
    p->tpZero = UBYTE(te->te_DefSpare);
    p->tpStyleId = 0;
    AddTail(reinterpret_cast<struct List *>(&te->te_Paras), reinterpret_cast<struct Node *>(p));
    return p;
}

// Works in place: line feeds that do not end a paragraph and other control characters are
// overwritten with blanks, so a caller that needs the bytes again must keep a copy. On failure the
// paragraphs are freed, a memory message is shown and FALSE comes back.
extern "C" BOOL asc_TextToParas(struct CTAppData *ad, struct te *te, UBYTE *bytes, LONG length, WORD append) {
    if (!ad || !te || length < 0) return FALSE;
    const struct AsciiPrefs &ap = ad->ad_Prefs.dp_AsciiPrefs;
    if (!append) tei_FreeParaList(te, reinterpret_cast<struct List *>(&te->te_Paras));
    struct TextAttr model;
    asc_FirstRun(ad, &model);
    struct DataStream runs;
    InitDataStream(te_Pool(te), &runs);
    bool ok = true;
    LONG pos = 0;
    // The body runs at least once, so an empty input still gives one paragraph with an empty run.
    do {
        // one paragraph: its text is [start, end); `text` counts the characters of the run being gathered
        const LONG start = pos;
        // Stays -1 until a line end fixes it; if the bytes run out first, the paragraph ends at
        // pos.
        LONG end = -1;
        LONG text = 0;
        bool lastWasLF = false, none = false;
        runs.DataLength = 0;
        auto flush = [&](LONG n, UBYTE mode) {
            struct TextAttr a = model;
            a.Len = n;
            a.Mode = mode;
            return AppendDataStream(&runs, &a, sizeof a) != FALSE;
        };
        while (ok && pos < length) {
            const UBYTE c = bytes[pos];
            if (c == 13) {
                end = pos++;
                break;
            }
            if (c == 9) {
                // Text gathered so far must become a run before the tab does, to keep the runs in
                // text order: "ab", tab, "c" gives a text run of 2, a tab run of 1 and a text run
                // of 1.
                if (text > 0) ok = flush(text, TAM_TEXT);
                if (ok) ok = flush(1, TAM_TAB);
                text = 0;
                lastWasLF = false;
                ++pos;
                continue;
            }
            if (c == 10) {
                if (ap.ap_NewLinePara) {
                    end = pos++;
                    break;
                }
                // With neither line-feed setting on, a line feed only joins lines: "a", line feed,
                // "b" becomes "a b" in one paragraph.
                if (!ap.ap_BlankLinePara) {
                    bytes[pos++] = ' ';
                    ++text;
                    lastWasLF = false;
                    continue;
                }
                if (pos == length - 1 && pos == start) {   // a last lone line feed adds no paragraph
                    none = true;
                    ++pos;
                    break;
                }
                if (lastWasLF) {   // a blank line: the blank the first line feed became goes
                    end = pos - 1;
                    // The blank was counted in text but now lies outside [start, end), so the run
                    // must shrink with it. For "a", two line feeds, "b" the first paragraph has
                    // end 1 and text 1, and the next starts at "b".
                    --text;
                    ++pos;
                    break;
                }
                // Whether this line feed is a soft break or half of a blank line shows only at the
                // next byte, so it becomes a blank for now and lastWasLF remembers it.
                if (pos + 1 < length) {
                    bytes[pos] = ' ';
                    ++text;
                } else {
                    end = pos;   // the text's last line feed ends it
                }
                lastWasLF = true;
                ++pos;
                continue;
            }
            // One blank replaces one byte, so offsets and run lengths stay in step.
            if (c < 32) bytes[pos] = ' ';
            ++text;
            lastWasLF = false;
            ++pos;
        }
        if (!ok || none) break;
        if (end < 0) end = pos;
        // a paragraph has at least one run, an empty one when it has no text
        if ((text > 0 || runs.DataLength == 0) && !flush(text, TAM_TEXT)) ok = false;
        // end - start equals the sum of the run lengths gathered above, which the runs need in
        // order to address the text.
        if (ok && !asc_NewPara(te, reinterpret_cast<CONST_STRPTR>(bytes + start), end - start, &runs)) ok = false;
    } while (ok && pos < length);
    FreeDataStream(&runs);
    if (!ok) {
        tei_FreeParaList(te, reinterpret_cast<struct List *>(&te->te_Paras));
        ctm_NotEnufMemMsg(te->te_Window);
    }
    // no conversion leaves a text without a paragraph
    if (!hasParas(te)) emptyPara(te, model);
    // A replaced text needs a new caret, since the old one may refer to paragraphs freed above.
    if (!append || !te->te_CaretFrom.Para) caretToStart(te);
    return ok ? TRUE : FALSE;
}

// Needs DocPath and ad_FileSize set by an earlier open. Returns FALSE, without touching the text,
// when the file cannot be opened, is too large or does not match that size.
extern "C" BOOL asc_ImportFile(struct WinContext *wc) {
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    struct te *te = ad && ad->ad_CurSection ? ad->ad_CurSection->sec_main : nullptr;
    if (!te) return FALSE;
    BPTR fh = Open(reinterpret_cast<CONST_STRPTR>(ad->DocPath), MODE_OLDFILE);
    if (!fh) return FALSE;
    // the length the open measured; a file that changed since is not read in part
    const bool sized = ad->ad_FileSize >= 0 && ad->ad_FileSize < ASC_MAXFILE;
    const LONG size = sized ? LONG(ad->ad_FileSize) : 0;
    // An empty file still gets a buffer of one byte, so that null means only failure and the empty
    // text is converted too.
    UBYTE *buffer = sized ? static_cast<UBYTE *>(AllocPoolArray(&wc->wc_GUI.gui_Pool, size ? ULONG(size) : 1, 1))
                          : nullptr;
    BOOL ok = FALSE;
    if (buffer) {
        LONG got = 0;
        while (got < size) {
            const LONG n = Read(fh, buffer + got, size - got);
            if (n <= 0) break;
            got += n;
        }
        // exactly the file's length: a short read converts nothing
        UBYTE extra;
        // The extra read must find the end of the file. If 100 bytes were measured and a 101st is
        // there, the file has grown and nothing is converted.
        if (got == size && Read(fh, &extra, 1) == 0) {
            LONG length = size, unshown = 0;
            // The conversion shortens length when it applies, and the flag is kept so that a later
            // export can restore the encoding.
            ad->ad_TextUTF8 = asc_FromUTF8(buffer, &length, &unshown) ? 1 : 0;
            ad->ad_TextUnshown = unshown;
            ok = asc_TextToParas(ad, te, buffer, length, 0);
        }
        FreePoolMem(&wc->wc_GUI.gui_Pool, buffer);
    }
    Close(fh);
    return ok;
}

// ---- export --------------------------------------------------------------------------------------------------

extern "C" LONG asc_ExportLine(const struct AsciiPrefs *ap, struct DataStream *out, const struct TextLine *line,
                               LONG *left, LONG *run, LONG *inRun) {
    // left, run and inRun belong to the paragraph and carry over from line to line, because one
    // run may span several lines. left counts the characters still to come and marks the
    // paragraph's last line when it reaches 0.
    struct TextPara *p = line->tlPara;
    const LONG runs = TA_COUNT(p);
    const struct TextAttr *attrs = TA_ARRAY(p);
    const UBYTE *chars = TP_TEXT(p);
    LONG at = line->tlDataOff;
    LONG rest = line->tlBytes;
    *left -= rest;
    auto put = [&](const void *data, ULONG n) { return n == 0 || AppendDataStream(out, data, n) != FALSE; };
    while (rest > 0 && *run < runs) {
        const struct TextAttr &a = attrs[*run];
        const LONG inThis = a.Len - *inRun;
        // Empty runs and runs used up by an earlier line are stepped over without output.
        if (inThis <= 0) {
            ++*run;
            *inRun = 0;
            continue;
        }
        if (a.Mode == TAM_TAB || a.Mode == TAM_NUMBER) {
            char number[16];
            const int n = a.Mode == TAM_TAB ? 1 : std::snprintf(number, sizeof number, "%ld", long(a.Offset));
            if (a.Mode == TAM_TAB) number[0] = 9;
            if (!put(number, ULONG(n))) return ASC_NOMEM;
            // The stored characters of a tab or number run are passed over, not copied. A number
            // run of length 1 with Offset 12 writes "12" but moves on by one character.
            const LONG skip = inThis < rest ? inThis : rest;
            rest -= skip;
            at += skip;
            *inRun += skip;
            if (*inRun >= a.Len) {
                ++*run;
                *inRun = 0;
            }
            continue;
        }
        const LONG take = inThis < rest ? inThis : rest;
        if (at < 0 || at + take > TP_CHARS(p) || !put(chars + at, ULONG(take))) return at < 0 ? ASC_WRITEERR : ASC_NOMEM;
        rest -= take;
        at += take;
        *inRun += take;
        if (*inRun >= a.Len) {
            ++*run;
            *inRun = 0;
        }
    }
    static const char lf[2] = {10, 10};
    if (ap->ap_NewLineOut) {
        // The hyphen is not in the stored text, so it is written only where the line break that
        // needs it is written too.
        if (line->tlHyChrs && !put("-", 1)) return ASC_NOMEM;
        if (!put(lf, 1)) return ASC_NOMEM;
    }
    // After the paragraph's last line one line feed is enough if the line already ended with one;
    // otherwise two are needed. Either way "ab" is followed by two line feeds.
    if (*left <= 0 && ap->ap_BlankLineOut && !put(lf, ap->ap_NewLineOut ? 1 : 2)) return ASC_NOMEM;
    return ASC_OK;
}

extern "C" LONG asc_ExportText(const struct AsciiPrefs *ap, struct CTAppData *ad, struct DataStream *out) {
    struct te *te = ad && ad->ad_CurSection ? ad->ad_CurSection->sec_main : nullptr;
    if (!te || !te->te_Lines.mlh_Head) return ASC_OK;
    const struct TextPara *para = nullptr;
    LONG left = 0, run = 0, inRun = 0;
    for (struct MinNode *n = te->te_Lines.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        const auto *line = reinterpret_cast<const struct TextLine *>(n);
        if (!line->tlPara) continue;
        // The counters restart when the paragraph changes, which relies on the lines of one
        // paragraph standing together in te_Lines.
        if (line->tlPara != para) {
            para = line->tlPara;
            left = TP_CHARS(para);
            run = 0;
            inRun = 0;
        }
        if (LONG r = asc_ExportLine(ap, out, line, &left, &run, &inRun)) return r;
    }
    return ASC_OK;
}

extern "C" LONG asc_ExportFile(struct WinContext *wc, struct CTAppData *ad, UQUAD freeBytes) {
    if (!wc || !ad) return ASC_WRITEERR;
    const struct AsciiPrefs *ap = &ad->ad_Prefs.dp_AsciiPrefs;
    // measure, then fill one buffer of exactly that length
    struct DataStream count;
    InitDataStream(nullptr, &count);
    // In this mode appends add to DataLength without storing, so both passes run the same code and
    // must agree on the length.
    count.BufferLength = DATASTREAM_COUNTING;
    if (LONG r = asc_ExportText(ap, ad, &count)) return r;
    const ULONG length = count.DataLength;
    struct DataStream text;
    InitDataStream(&wc->wc_GUI.gui_Pool, &text);
    if (length && !AppendDataStream(&text, nullptr, length)) return ASC_NOMEM;
    LONG status = asc_ExportText(ap, ad, &text);
    if (status == ASC_OK && ad->ad_TextUTF8 && length) {
        // a document from a UTF-8 file goes back as UTF-8
        const ULONG wide = asc_UTF8Length(static_cast<const UBYTE *>(text.Data), length);
        struct DataStream utf8;
        InitDataStream(&wc->wc_GUI.gui_Pool, &utf8);
        if (!AppendDataStream(&utf8, nullptr, wide)) {
            status = ASC_NOMEM;
        } else {
            asc_ToUTF8(static_cast<const UBYTE *>(text.Data), length, static_cast<UBYTE *>(utf8.Data));
            // Appending null data only reserves room, so the length is set by hand once the bytes
            // are in place.
            utf8.DataLength = wide;
            FreeDataStream(&text);
            // The buffer changes owner here: text now holds it, and the one FreeDataStream at the
            // end releases it. Freeing utf8 as well would release it twice.
            text = utf8;
        }
    }
    // Checked on the final, encoded length and before swr_BeginFor, so a text that is too long
    // never starts a write.
    if (status == ASC_OK && UQUAD(text.DataLength) > freeBytes) status = ASC_DISKFULL;
    if (status == ASC_OK) {
        struct SafeWrite sw;
        status = swr_BeginFor(wc, &sw, reinterpret_cast<CONST_STRPTR>(ad->DocPath));
        if (status == SWR_OK) status = swr_WriteBuffer(&sw, text.Data, text.DataLength);
    }
    FreeDataStream(&text);
    return status;
}
