// The Index section: every entry looked for at the word starts of the Main sections' text, the pages it is
// found on gathered in its bitmap, then one paragraph per entry found with its page list, under letter headers.
#include "gencommon.h"
#include "indexintern.h"

#include "app/loctables.h"
#include "app/macros.h"
#include "styles/styles.h"

#include <cstring>

namespace {

// Calls f on each Main section in the order of the document's section list. That order is what
// makes the running `base` sums in pageList and idx_CollectPages agree, so both have to go through
// here. A list whose head is null is taken as having no sections.
template <class F> void eachMain(struct CTAppData *ad, F f) {
    if (!ad->ad_Sections.lh_Head) return;
    for (struct Node *n = ad->ad_Sections.lh_Head; n->ln_Succ; n = n->ln_Succ) {
        struct Section *sec = gen::SectionOf(n);
        if (sec->sec_Type == SECT_MAIN) f(sec);
    }
}

// The number of page bits a bitmap needs: the Main sections' pages laid end to end, so 5 and 3
// pages give bits 0 to 7.
LONG totalPages(struct CTAppData *ad) {
    LONG total = 0;
    eachMain(ad, [&](struct Section *sec) { total += sect_PageCount(sec); });
    return total;
}

// The list's tail is no line: it is known by its null successor or by its address, and either
// gives null.
struct TextLine *lineAfter(struct te *te, struct TextLine *l) {
    auto *n = reinterpret_cast<struct TextLine *>(l->tl_Node.mln_Succ);
    return n && n->tl_Node.mln_Succ && n != reinterpret_cast<struct TextLine *>(&te->te_Lines.mlh_Tail) ? n : nullptr;
}

struct TextLine *firstLine(struct te *te) {
    auto *l = reinterpret_cast<struct TextLine *>(te->te_Lines.mlh_Head);
    return l && l->tl_Node.mln_Succ ? l : nullptr;
}

// Walks a text edit's lines forward along its paragraphs: the lines stand in paragraph order.
struct LineWalk {
    struct te *te;
    // Where the walk stands. It moves forward only, so paragraphs have to be asked for in list
    // order.
    struct TextLine *at;
    // the paragraph's first line; a paragraph without lines leaves the walk where it was
    struct TextLine *start(struct TextPara *p) {
        // The search begins at the line reached last, not at the top, which keeps a scan of the
        // whole text edit to one pass when each paragraph has lines.
        for (struct TextLine *l = at; l; l = lineAfter(te, l))
            if (l->tlPara == p) return at = l;
        return nullptr;
    }
    // the page of the line holding an offset of the paragraph the walk started (a page height of 0 or less
    // counts page 0)
    LONG pageOf(struct TextLine *&line, LONG offset) {
        if (!line) return 0;
        // `line` is the caller's and stays advanced, so the offsets passed for one paragraph must
        // not fall. With lines starting at 0, 40 and 85, offset 50 stops at the line of 40, as 85
        // lies beyond it.
        for (struct TextLine *n = lineAfter(te, line); n && n->tlPara == line->tlPara && n->tlDataOff <= offset;
             n = lineAfter(te, n))
            line = n;
        // Pages count from 0: a line at 1700 with a page height of 800 is on page 2.
        return te->te_PageHeight > 0 ? line->tlYOff / te->te_PageHeight : 0;
    }
};

// Marks the entries found in one text edit. `base` is the bit of the section's first page and
// `count` the section's pages.
void scanEdit(struct te *te, struct Node *const *table, LONG base, LONG count) {
    LineWalk walk{te, firstLine(te)};
    for (struct MinNode *m = te->te_Paras.mlh_Head; m && m->mln_Succ; m = m->mln_Succ) {
        auto *p = reinterpret_cast<struct TextPara *>(m);
        const UBYTE *text = TP_TEXT(p);
        const LONG length = TP_CHARS(p);
        struct TextLine *line = walk.start(p);
        LONG i = 0;
        while (i < length && idx::IsBlank(text[i])) ++i;
        // At the top of each turn i stands on the first character of a word; the two loops at the
        // end move it past this word and the blanks after it.
        while (i < length) {
            const UBYTE c = text[i];
            // The table gives the first entry of the letter, and the walk ends at the first entry
            // of another letter, so the list has to be in order without case. A hit does not end
            // it: "apple" and "apple pie" can both be marked at one place.
            for (struct Node *n = table[c]; n && idx::Upper(idx::TextOf(n)[0]) == idx::Upper(c); n = idx::Next(n)) {
                CONST_STRPTR entry = idx::TextOf(n);
                const LONG size = LONG(std::strlen(reinterpret_cast<const char *>(entry)));
                // An entry has to fit in what is left of the paragraph: at 16 of 20 characters one
                // of 5 is passed over. No entry is found across two paragraphs.
                if (size == 0 || i + size > length) continue;
                if (CompareCharsNoCase(reinterpret_cast<CONST_STRPTR>(text + i), entry, ULONG(size)) != 0) continue;
                // A letter right after the match means a longer word: "cat" is not found in "cats"
                // but is found in "cat,".
                if (i + size < length && idx::IsLetter(text[i + size])) continue;
                // The page is that of the match's first character, even when the entry runs on to
                // the next line.
                const LONG page = walk.pageOf(line, i);
                // A page past the section's count would set a bit that belongs to the next
                // section.
                if (page < count) idx_MarkPage(IDX_ENTRY(n), base + page);
            }
            while (i < length && !idx::IsBlank(text[i])) ++i;
            while (i < length && idx::IsBlank(text[i])) ++i;
        }
    }
}

// Nothing to add counts as success, so false means only that the stream could not take the data.
bool append(struct DataStream *s, const void *data, LONG length) {
    return length <= 0 || AppendDataStream(s, data, ULONG(length));
}

bool appendText(struct DataStream *s, const char *text) { return append(s, text, LONG(std::strlen(text))); }

// The entry's page list: over the whole document, or section by section each with its own numbers.
bool pageList(struct CTAppData *ad, struct DataStream *out, const ULONG *pages, LONG total) {
    if (ad->ad_Prefs.dp_PgePrefs.pg_Numbering != 1) {
        struct Section *first = nullptr;
        eachMain(ad, [&](struct Section *sec) {
            if (!first) first = sec;
        });
        // The whole document is numbered on from its first Main section, so a range may run over a
        // section's end: bits 3 and 4 with a first page of 1 give "4-5".
        const LONG number = first ? first->sec_Prefs.se_FirstPage : 1;
        return idx_PageListText(ad, first, out, pages, 0, total - 1, number, reinterpret_cast<CONST_STRPTR>("-")) == 0;
    }
    // Each section lists only its own bits, so a range ends with the section. With sections of 5
    // and 3 pages, both numbered from 1, bits 4 and 5 are listed as 5 and 1 and not as a range.
    LONG base = 0;
    bool ok = true;
    eachMain(ad, [&](struct Section *sec) {
        const LONG count = sect_PageCount(sec);
        CONST_STRPTR separator = reinterpret_cast<CONST_STRPTR>(sec->sec_Prefs.se_Prefix[0] ? "--" : "-");
        // After a failure the remaining sections are still visited but add nothing.
        if (ok) ok = idx_PageListText(ad, sec, out, pages, base, base + count - 1, sec->sec_Prefs.se_FirstPage, separator) == 0;
        base += count;
    });
    return ok;
}

} // namespace

// Fills the entries' bitmaps, which idx_AllocPageRefs must have made for all the Main sections'
// pages. 0 means no document or no memory for the table.
extern "C" LONG idx_CollectPages(struct WinContext *wc, struct PrefList *list) {
    struct CTAppData *ad = gen::DocOf(wc);
    if (!ad) return 0;
    struct MemPool *pool = &wc->wc_GUI.gui_Pool;
    auto **table = static_cast<struct Node **>(AllocPoolArray(pool, sizeof(struct Node *), 256));
    if (!table) return 0;
    // A null slot ends scanEdit's entry loop at once, so letters without an entry cost nothing.
    std::memset(table, 0, 256 * sizeof(struct Node *));
    // each first letter's slots (both cases) point at the first entry starting with it
    LONG previous = -1;
    for (struct Node *n = idx::First(list); n; n = idx::Next(n)) {
        const UBYTE c = idx::TextOf(n)[0];
        // Only the first entry of a run counts: with apple, Apricot and bear, both slots of A
        // point at apple and both of B at bear.
        if (idx::Upper(c) == previous) continue;
        previous = idx::Upper(c);
        table[idx::Upper(c)] = n;
        table[idx::Lower(c)] = n;
    }
    LONG base = 0;
    eachMain(ad, [&](struct Section *sec) {
        const LONG count = sect_PageCount(sec);
        struct TextEditWalk walk = {};
        walk.tw_Doc = ad;
        walk.tw_Section = sec;
        walk.tw_Flags = TWF_MAINONLY;   // the body and its story flows
        while (struct te *te = sty_NextTextEdit(&walk)) scanEdit(te, table, base, count);
        base += count;
    });
    FreePoolMem(pool, table);
    return 1;
}

// Adds the marked pages from `first` to `last`, both included, as numbers and ranges; `number` is
// the page number of bit `first`. Bits 0, 1, 2 and 5 with number 1 and separator "-" come to pages
// 1-3, 6. It returns 0 when all went in and 1 on failure, the reverse of its neighbours.
extern "C" LONG idx_PageListText(struct CTAppData *ad, struct Section *section, struct DataStream *out,
                                 const ULONG *pages, LONG first, LONG last, LONG number, CONST_STRPTR separator) {
    char text[GEN_PAGETEXT];
    for (LONG page = first; page <= last;) {
        if (!idx::Marked(pages, page)) {
            ++page;
            continue;
        }
        // The run is cut at `last`, which keeps it inside the caller's section.
        LONG end = page;
        while (end < last && idx::Marked(pages, end + 1)) ++end;
        // The stream's length decides on the comma, not the page, so a list carried on from an
        // earlier section is joined correctly.
        if (out->DataLength && !appendText(out, ", ")) return 1;
        gen_PageText(ad, section, WORD(number + (page - first)), text, sizeof text);
        if (!appendText(out, text)) return 1;
        if (end > page) {
            gen_PageText(ad, section, WORD(number + (end - first)), text, sizeof text);
            if (!appendText(out, reinterpret_cast<const char *>(separator)) || !appendText(out, text)) return 1;
        }
        page = end + 1;
    }
    return 0;
}

// Makes a paragraph aside and links it at the body's end only when it is complete; on failure it
// is freed and the text edit's list is as before. A code of 0 applies no look.
extern "C" struct TextPara *idx_NewGenPara(struct WinContext *wc, struct te *te, struct TextPara *model, UBYTE code,
                                           CONST_STRPTR text, LONG length) {
    if (!te) return nullptr;
    auto *p = static_cast<struct TextPara *>(AllocPoolArray(te_Pool(te), sizeof(struct TextPara), 1));
    if (!p) return nullptr;
    te_InitParaStreams(te_Pool(te), p);
    struct TextAttr run;
    // The model's last attribute run gives the text its look; without one a cleared run of width
    // 100 stands in.
    if (model && TA_COUNT(model)) run = TA_ARRAY(model)[TA_COUNT(model) - 1];
    else {
        std::memset(&run, 0, sizeof run);
        run.Width = 100;
    }
    // The run starts out empty and gets its length once the text is in, so that it covers exactly
    // the characters stored.
    run.Len = 0;
    run.Mode = TAM_TEXT;
    run.Offset = 0;
    bool ok = AppendDataStream(&p->tpAttrs, &run, sizeof run) != 0;
    if (model) {
        p->tpLeft = model->tpLeft;
        p->tpRight = model->tpRight;
        p->tpFirst = model->tpFirst;
        p->tpHotZone = model->tpHotZone;
        p->tpFlags = UWORD(model->tpFlags & ~0x7030);
        ok = ok && append(&p->tpTabs, model->tpTabs.Data, LONG(model->tpTabs.DataLength));
    }
    p->tpStyleId = code;
    // The look goes on after the model's settings have been copied, and before the text.
    if (ok && code) ok = gen_ApplyLook(wc, p, code) != GENLOOK_FAILED;
    if (ok && length > 0) {
        ok = append(&p->tpData, text, length);
        if (ok) TA_ARRAY(p)[0].Len = length;
    }
    if (!ok) {
        tei_FreePara(te_Pool(te), p);
        return nullptr;
    }
    AddTail(reinterpret_cast<struct List *>(&te->te_Paras), reinterpret_cast<struct Node *>(p));
    return p;
}

// Writes the paragraphs from the filled bitmaps; `total` has to be the page count they were made
// for. Paragraphs written before a failure stay in the body.
extern "C" LONG idx_WriteSection(struct WinContext *wc, struct TextPara *model, LONG total) {
    struct CTAppData *ad = gen::DocOf(wc);
    struct te *te = gen::Body(ad);
    if (!te) return 0;
    const ULONG flags = ad->ad_Prefs.dp_IdxPrefs.ix_Flags;
    auto para = [&](UBYTE code, const void *text, LONG length) {
        return idx_NewGenPara(wc, te, model, code, static_cast<CONST_STRPTR>(text), length) != nullptr;
    };
    bool made = false;
    if (flags & IDXF_TITLE) {
        CONST_STRPTR title = GetTableString(DialogStrings, reinterpret_cast<CONST_STRPTR>("T"), 89);
        if (!title) title = reinterpret_cast<CONST_STRPTR>("");
        if (!para(GEN_IDX_TITLE, title, LONG(std::strlen(reinterpret_cast<const char *>(title)))) ||
            !para(GEN_IDX_BLANK, "", 0))
            return 0;
        made = true;
    }
    // Both streams are used again for each entry by setting their length to 0. Failures leave the
    // loop by break, not return, so that both are freed below.
    struct DataStream pages, line;
    InitDataStream(nullptr, &pages);
    InitDataStream(nullptr, &line);
    bool ok = true;
    // -1 equals no character, so the first entry found gets its header.
    LONG letter = -1;
    for (struct Node *n = idx::First(idx_List(ad)); n && ok; n = idx::Next(n)) {
        pages.DataLength = 0;
        if (!pageList(ad, &pages, IDX_ENTRY(n)->ie_Pages, total)) {
            ok = false;
            break;
        }
        if (pages.DataLength == 0) continue;   // not found
        CONST_STRPTR text = idx::TextOf(n);
        const UBYTE header = idx::Upper(text[0]);
        if ((flags & IDXF_LETTERS) && header != letter) {
            // An empty paragraph parts the letter groups but does not come before the first.
            // Entries without pages were passed over above, so no header stands without an entry.
            ok = (letter < 0 || para(GEN_IDX_BLANK, "", 0)) && para(GEN_IDX_LETTER, &header, 1);
            letter = header;
            if (!ok) break;
        }
        line.DataLength = 0;
        ok = appendText(&line, reinterpret_cast<const char *>(text)) && appendText(&line, "    ") &&
             append(&line, pages.Data, LONG(pages.DataLength)) && para(GEN_IDX_ENTRY, line.Data, LONG(line.DataLength));
        made = made || ok;
    }
    FreeDataStream(&pages);
    FreeDataStream(&line);
    if (!ok) return 0;
    // With no title and no entry found, one empty paragraph is written so that the body still has
    // one.
    return made || para(0, "", 0) ? 1 : 0;
}

// Runs the steps in the order they need: bitmaps made, filled, written out and freed, then the
// layout. Any failed step leads to the memory message.
extern "C" LONG idx_BuildSection(struct WinContext *wc, struct TextPara *model) {
    struct CTAppData *ad = gen::DocOf(wc);
    struct te *te = gen::Body(ad);
    if (!te) return 0;
    bool ok;
    {
        // The inner block ends this object's life before the message or gen_Finish.
        gen::Busy busy(wc);
        struct PrefList *list = idx_List(ad);
        const LONG total = totalPages(ad);
        ok = idx_AllocPageRefs(list, total) && idx_CollectPages(wc, list) && idx_WriteSection(wc, model, total);
        // The bitmaps are freed after a failed step too; they are needed only until the paragraphs
        // are written.
        idx_FreePageRefs(list);
        ok = ok && gen_Relayout(te);
    }
    if (!ok) {
        ctm_NotEnufMemMsg(wc);
        return 0;
    }
    gen_Finish(wc, te);
    return 1;
}
