// Automatic fields: date, time, page-number and merge-field runs put in at the caret, their texts set anew,
// the page numbers of a master page for the page drawn, and page breaks set and taken away.
#include "sections/fields.h"
#include "sections/datetime.h"
#include "sections/sections.h"
#include "sections/secintern.h"

#include "app/macros.h"
#include "app/shared.h"
#include "app/window.h"
#include "text/attrs.h"
#include "text/edit.h"
#include "text/tdraw.h"
#include "text/te.h"
#include "text/teda.h"

#include "fileio/filereq.h"
#include "pending/mailmerge.h"
#include "styles/rulers.h"

#include "plat/calllog.h"
#include "plat/stubs/qvshell.h"

#include <cstring>
#include <initializer_list>

namespace {

constexpr UBYTE kOpenQuote = 0xAB, kCloseQuote = 0xBB;

struct CTAppData *dataOf(struct te *te) { return te_AppData(te); }

struct AppShared *sharedOf(struct WinContext *wc) {
    return wc && wc->wc_App ? static_cast<struct AppShared *>(wc->wc_App->sa_Shared) : nullptr;
}

struct TextPara *nextPara(struct te *te, struct TextPara *p) {
    // Past the last paragraph this gives the list's tail node, not null. Its mln_Succ is null, so
    // isPara ends a loop there, and relayout can take it as the exclusive stop.
    struct MinNode *n = p ? p->tp_Node.mln_Succ : nullptr;
    return n ? reinterpret_cast<struct TextPara *>(n) : reinterpret_cast<struct TextPara *>(&te->te_Paras.mlh_Tail);
}

bool isPara(struct TextPara *p) { return p && p->tp_Node.mln_Succ; }

bool localeFormats(struct CTAppData *ad) { return ad && ad->ad_Prefs.dp_DocPrefs.dp_Formatting == 2; }

// Lays the paragraphs first..stop (exclusive) out again; the carets find their lines.
void relayout(struct te *te, struct TextPara *first, struct TextPara *stop) {
    struct ReflowRange rr{};
    rr.rr_TE = te;
    rr.rr_FirstPara = first;
    rr.rr_FirstLine = tei_FirstLineOfPara(te, first);
    rr.rr_StopPara = stop;
    te_ReflowParas(&rr);
    // Para and DataOff are the caret's lasting place; Attr and the line are derived from them and
    // have to be found again after a layout.
    for (struct TextCaret *c : {&te->te_CaretFrom, &te->te_CaretTo})
        if (c->Para) {
            c->Attr = tmv_AttrIndexAt(c->Para, c->DataOff);
            te_FindCaretLine(te, c, nullptr, 0);
        }
}

void edited(struct te *te) {
    if (te->te_EditHook) te->te_EditHook(te->te_Window, te);
}

// The character offset of a run is the sum of the lengths before it: with runs of 5, 3 and 4,
// index 2 starts at 8. An index past the last run gives the paragraph's full run length.
LONG runStart(struct TextPara *p, LONG index) {
    LONG at = 0;
    for (LONG i = 0; i < index && i < TA_COUNT(p); ++i) at += TA_ARRAY(p)[i].Len;
    return at;
}

// «name» into the stream, the name given or chosen; -1 cancelled, 1 no memory, 0 done (NUL-ended)
LONG mergeText(struct te *te, CONST_STRPTR name, struct DataStream *out) {
    const UBYTE open = kOpenQuote, close = kCloseQuote, nul = 0;
    // The parts go in strictly from left to right. A failure or a cancel leaves the stream partly
    // filled, so the caller frees it whatever the result.
    if (!ExtendDataStream(out, &open, 1)) return 1;
    if (name) {
        if (!ExtendDataStream(out, name, ULONG(std::strlen(reinterpret_cast<const char *>(name))))) return 1;
    } else if (mm_ChooseFieldDialog(te->te_Window, out) == -1) {
        return -1;
    }
    // The NUL lets callers hand Data on as a C string: the name Town gives six characters and the
    // NUL.
    if (!ExtendDataStream(out, &close, 1) || !ExtendDataStream(out, &nul, 1)) return 1;
    return 0;
}

// The section whose text edits hold the te, else the current one.
struct Section *sectionOf(struct CTAppData *ad, struct te *te) {
    // A head that is null belongs to a list not set up, whose nodes cannot be walked. The master
    // page text edits count as their section's too.
    if (ad->ad_Sections.lh_Head)
        for (struct Node *n = ad->ad_Sections.lh_Head; n->ln_Succ; n = n->ln_Succ) {
            struct Section *s = sect_OfNode(n);
            if (s->sec_main == te || s->sec_rmast == te || s->sec_lmast == te) return s;
        }
    return ad->ad_CurSection;
}

} // namespace

// A field whose characters could not go in leaves no empty run of its kind behind (the paragraph's only run
// stays, as plain text).
static void dropEmptyRun(struct TextPara *P, struct TextCaret *c) {
    const LONG k = c->Attr;
    if (k < 0 || k >= TA_COUNT(P) || TA_ARRAY(P)[k].Len != 0) return;
    struct TextAttr *runs = TA_ARRAY(P);
    // A paragraph keeps at least one run, because dtf_InsertFieldRun reads the run at the caret
    // without asking whether there is one.
    if (TA_COUNT(P) == 1) {
        runs[0].Mode = TAM_TEXT;
        runs[0].Offset = 0;
        return;
    }
    // The later runs close the gap and the stream is then shortened by one record. With three runs
    // and k = 1 one run moves; for the last run nothing does.
    std::memmove(&runs[k], &runs[k + 1], size_t(TA_COUNT(P) - k - 1) * sizeof(struct TextAttr));
    P->tpAttrs.DataLength -= sizeof(struct TextAttr);
    c->Attr = tmv_AttrIndexAt(P, c->DataOff);
}

// Puts text in at the caret as a run of the given mode, replacing a selection; 0 means done, 1 not
// done. On success the caret stands right behind the run, which en_InsertMarker needs to find its
// new marker.
extern "C" LONG dtf_InsertFieldRun(struct te *te, CONST_STRPTR text, UBYTE mode) {
    if (!te || !text || !te->te_CaretFrom.Para) return 1;
    const LONG n = LONG(std::strlen(reinterpret_cast<const char *>(text)));
    // The hook is told before the first change, so it has also run when a later step fails.
    edited(te);
    struct TextCaret *from = &te->te_CaretFrom, *to = &te->te_CaretTo;
    const bool selection = te->te_CaretMode == TCM_SELECT;
    if (selection) tcr_OrderCarets(te, &from, &to);
    // room first: memory running out must not cost the selection (the start's paragraph keeps the end's tail)
    struct TextPara *P = from->Para;
    // The end paragraph's characters and runs count only when it is another paragraph than the
    // start's. If it has 40 characters and 2 runs, a one-character field asks for room for 41
    // characters and 5 runs.
    const LONG tail = selection && to->Para != P ? TP_CHARS(to->Para) : 0;
    const LONG tailRuns = selection && to->Para != P ? TA_COUNT(to->Para) : 0;
    if (!AppendDataStream(&P->tpData, nullptr, ULONG(n + tail)) ||
        !AppendDataStream(&P->tpAttrs, nullptr, ULONG((3 + tailRuns) * sizeof(struct TextAttr))))
        return 1;
    if (selection && tcb_DeleteSel(te)) return 1;
    struct TextCaret *c = &te->te_CaretFrom;
    // Deleting the selection may have changed the caret's paragraph, so P is read again and Attr
    // is brought into range before it indexes the runs.
    P = c->Para;
    if (c->Attr < 0 || c->Attr >= TA_COUNT(P)) c->Attr = tmv_AttrIndexAt(P, c->DataOff);
    // Without attributes chosen for the next insertion, the field takes its look from the run at
    // the caret. Mode, Len and Offset are left out, since they describe that run's content and not
    // its look.
    if (!te->te_PendingPtr) {
        const struct TextAttr &at = TA_ARRAY(P)[c->Attr];
        struct TextAttr &p = te->te_Pending;
        p.FontID = at.FontID;
        p.FSize = at.FSize;
        p.Color = at.Color;
        p.Style = at.Style;
        p.ScriptCase = at.ScriptCase;
        p.Oblique = at.Oblique;
        p.Reserved = at.Reserved;
        p.Width = at.Width;
        p.Leading = at.Leading;
        te->te_PendingPtr = &te->te_Pending;
    }
    te->te_Pending.Mode = mode;
    // An empty paragraph already has a run without characters. It is turned into the field's run,
    // as a second one would leave the first behind empty.
    if (TP_CHARS(P) == 0) {
        TA_ARRAY(P)[0] = te->te_Pending;
        TA_ARRAY(P)[0].Len = 0;
        TA_ARRAY(P)[0].Offset = 0;
        c->Attr = 0;
    } else if (tat_InsertPendingRun(te)) {
        te->te_Pending.Mode = 0;
        return 1;
    }
    // te_Pending outlives this call, so its mode goes back to 0 here and on the failure path
    // above; otherwise the next insertion could inherit the field's mode.
    te->te_Pending.Mode = 0;
    te->te_PendingPtr = nullptr;
    struct TextLine *line = nullptr;
    if (te_InsertChars(te, text, n, &line, 1)) {
        dropEmptyRun(P, c);
        return 1;
    }
    // The caret is moved past the field by hand: a one-character field put in at offset 5 leaves
    // it at 6. This comes before the layout, since Attr and the caret's line are looked up from
    // DataOff afterwards.
    c->DataOff += n;
    struct ReflowRange rr{};
    rr.rr_TE = te;
    rr.rr_FirstPara = P;
    // The layout begins at the line the insertion reported, or at the paragraph's first line when
    // it reported none.
    rr.rr_FirstLine = line ? line : tei_FirstLineOfPara(te, P);
    rr.rr_StopPara = nextPara(te, P);
    te_ReflowParas(&rr);
    c->Attr = tmv_AttrIndexAt(c->Para, c->DataOff);
    te_FindCaretLine(te, c, nullptr, 0);
    te->te_CaretMode = TCM_INSERT;
    // Both carets end at one place, so nothing of the former selection is left.
    te->te_CaretTo = *c;
    if (rr.rr_OutFirst) tg_RedrawFromLine(te, rr.rr_OutFirst, 0, 1, 0);
    return 0;
}

extern "C" LONG dtf_NewDate(struct te *te) {
    struct DateTimeRec now = {};
    dtf_GetNow(&now, DTF_DATE);
    char text[DTF_TEXTSIZE];
    dtf_DateText(reinterpret_cast<STRPTR>(text), &now, te->te_DateFormat, te->te_DateOrder);
    return dtf_InsertFieldRun(te, reinterpret_cast<CONST_STRPTR>(text), TAM_DATE);
}

extern "C" LONG dtf_NewTime(struct te *te) {
    struct DateTimeRec now = {};
    dtf_GetNow(&now, DTF_TIME);
    char text[DTF_TEXTSIZE];
    dtf_TimeText(reinterpret_cast<STRPTR>(text), &now, te->te_Time24);
    return dtf_InsertFieldRun(te, reinterpret_cast<CONST_STRPTR>(text), TAM_TIME);
}

// A locale that gives no text (none open) leaves the program's formats.
extern "C" LONG dtf_NewDateLocale(struct AppShared *shared, struct te *te) {
    char text[DTF_TEXTSIZE];
    dtf_LocaleText(shared, reinterpret_cast<STRPTR>(text), 2);
    if (!text[0]) return dtf_NewDate(te);
    return dtf_InsertFieldRun(te, reinterpret_cast<CONST_STRPTR>(text), TAM_DATE);
}

extern "C" LONG dtf_NewTimeLocale(struct AppShared *shared, struct te *te) {
    char text[DTF_TEXTSIZE];
    dtf_LocaleText(shared, reinterpret_cast<STRPTR>(text), 3);
    if (!text[0]) return dtf_NewTime(te);
    return dtf_InsertFieldRun(te, reinterpret_cast<CONST_STRPTR>(text), TAM_TIME);
}

// The sign is a placeholder; dtf_PageNumberText puts the number of the page in its place and, for
// a negative page, the sign back.
extern "C" LONG dtf_NewPageNumber(struct te *te) {
    return dtf_InsertFieldRun(te, reinterpret_cast<CONST_STRPTR>("#"), TAM_PAGE);
}

extern "C" LONG dtf_NewMergeField(struct te *te) {
    struct DataStream s;
    InitDataStream(te_Pool(te), &s);
    // A result of -1 is passed on unchanged, so that dtf_InsertSpecial can tell a cancelled
    // chooser from missing memory.
    LONG r = mergeText(te, nullptr, &s);
    if (r == 0) r = dtf_InsertFieldRun(te, reinterpret_cast<CONST_STRPTR>(s.Data), TAM_MERGE);
    FreeDataStream(&s);
    return r;
}

// Gives 1 when something was put in and 0 otherwise. A graphic, kind 0, is handled before the
// check for a current text edit and so does not need one.
extern "C" LONG dtf_InsertSpecial(struct WinContext *wc, struct CTAppData *ad, WORD kind) {
    if (!wc || !ad) return 0;
    if (kind == 0) return ctf_openGraphic(wc, ad) == 0;
    struct te *te = ad->ad_CurTE;
    if (!te || kind < 1 || kind > 4) return 0;
    LONG r = 1;
    switch (kind) {
    case 1: r = localeFormats(ad) ? dtf_NewDateLocale(sharedOf(wc), te) : dtf_NewDate(te); break;
    case 2: r = localeFormats(ad) ? dtf_NewTimeLocale(sharedOf(wc), te) : dtf_NewTime(te); break;
    case 3: r = dtf_NewPageNumber(te); break;
    case 4: r = dtf_NewMergeField(te); break;
    }
    if (r == -1) return 0;   // the merge field's chooser was cancelled: nothing to say
    if (r) {
        ctm_NotEnufMemMsg(wc);
        return 0;
    }
    return 1;
}

// Sets the runs first to last, both included, that have the given mode, and tells whether there
// were any. It does no layout; the callers do that when the answer is true.
extern "C" BOOL dtf_SetParaFields(struct te *te, struct TextPara *para, CONST_STRPTR text, UBYTE mode, LONG first,
                                  LONG last) {
    bool changed = false;
    LONG start = runStart(para, first);
    for (LONG i = first; i <= last && i < TA_COUNT(para); ++i) {
        struct TextAttr *run = &TA_ARRAY(para)[i];
        // Mode 0 is plain text and is left alone even when the caller asks for mode 0.
        if (run->Mode != 0 && run->Mode == mode) {
            tfd_SetFieldText(te->te_Window, te, para, text, run, start);
            changed = true;
            // Setting the text may move the run array, so the pointer is taken again before Len is
            // read.
            run = &TA_ARRAY(para)[i];
        }
        // The new length counts for the runs that follow: if a field at offset 4 grows from 8 to
        // 10 characters, the next run starts at 14 and not at 12.
        start += run->Len;
    }
    return changed;
}

extern "C" void dtf_SetFieldsInRange(struct te *te, CONST_STRPTR text, UBYTE mode, WORD selection) {
    if (!te || !te->te_Paras.mlh_Head->mln_Succ) return;
    struct TextCaret *from = &te->te_CaretFrom, *to = &te->te_CaretTo;
    if (selection) tcr_OrderCarets(te, &from, &to);
    struct TextPara *first = selection ? from->Para : reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_Head);
    struct TextPara *last = selection ? to->Para : reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_TailPred);
    // The offsets are kept from before the first change, since new texts may shift the carets.
    // They still fit where they are used, because a paragraph's bounds are worked out before its
    // own fields are set.
    const LONG startOff = from->DataOff, endOff = to->DataOff;
    for (struct TextPara *p = first; isPara(p); p = nextPara(te, p)) {
        LONG a = 0, b = TA_COUNT(p) - 1;
        if (selection && p == first) {
            a = tmv_AttrIndexAt(p, startOff);
            if (startOff != 0) ++a;   // a run begun before the selection is not the selection's
        }
        if (selection && p == last) b = tmv_AttrIndexAt(p, endOff);
        // Each paragraph is laid out by itself, and only if one of its fields was set.
        if (dtf_SetParaFields(te, p, text, mode, a, b)) relayout(te, p, nextPara(te, p));
        if (p == last) break;
    }
}

extern "C" void dtf_SetFieldsText(struct te *te, CONST_STRPTR text, UBYTE mode) {
    if (!te) return;
    struct Window *w = te->te_Window ? te->te_Window->wc_Window : nullptr;
    if (w) SetBusyPointer(w);
    // With a selection only the fields inside it change, otherwise those of the whole text.
    dtf_SetFieldsInRange(te, text, mode, te->te_CaretMode == TCM_SELECT);
    tei_Redraw(te);
    edited(te);
    if (w) ClearBusyPointer(w);
}

extern "C" void dtf_UpdateDateFields(struct te *te, WORD mode) {
    if (!te || (mode != TAM_DATE && mode != TAM_TIME)) return;
    struct DateTimeRec now = {};
    // Both date and time are fetched although one of them is shown, because the whole record is
    // kept as the stamp.
    dtf_GetNow(&now, DTF_BOTH);
    te->te_DateStamp = now;   // what a later refresh of the fields shows
    char text[DTF_TEXTSIZE];
    if (mode == TAM_DATE) dtf_DateText(reinterpret_cast<STRPTR>(text), &now, te->te_DateFormat, te->te_DateOrder);
    else dtf_TimeText(reinterpret_cast<STRPTR>(text), &now, te->te_Time24);
    dtf_SetFieldsText(te, reinterpret_cast<CONST_STRPTR>(text), UBYTE(mode));
}

extern "C" void dtf_UpdateDateFieldsLocale(struct AppShared *shared, struct te *te, WORD mode) {
    if (!te || (mode != TAM_DATE && mode != TAM_TIME)) return;
    char text[DTF_TEXTSIZE];
    dtf_LocaleText(shared, reinterpret_cast<STRPTR>(text), mode);
    if (!text[0]) return dtf_UpdateDateFields(te, mode);
    dtf_SetFieldsText(te, reinterpret_cast<CONST_STRPTR>(text), UBYTE(mode));
}

extern "C" void dtf_UpdateMergeField(struct te *te, CONST_STRPTR name) {
    struct TextCaret *c = te ? &te->te_CaretFrom : nullptr;
    if (!c || !c->Para) return;
    struct DataStream s;
    InitDataStream(te_Pool(te), &s);
    // A null name lets the user choose one. When that is cancelled or memory runs out, the field
    // keeps its text.
    if (mergeText(te, name, &s) == 0) {
        struct TextPara *p = c->Para;
        // the field: the paragraph's first run at its start, else the run after the caret's
        const LONG k = c->DataOff == 0 ? 0 : tmv_AttrIndexAt(p, c->DataOff) + 1;
        // Without a merge field at that place the name is dropped, and neither the hook nor the
        // layout runs.
        if (k < TA_COUNT(p) && TA_ARRAY(p)[k].Mode == TAM_MERGE) {
            edited(te);
            tfd_SetFieldText(te->te_Window, te, p, reinterpret_cast<CONST_STRPTR>(s.Data), &TA_ARRAY(p)[k],
                             runStart(p, k));
            relayout(te, p, nextPara(te, p));
            if (struct TextLine *l = tei_FirstLineOfPara(te, p)) tg_RedrawFromLine(te, l, 0, 1, 0);
        }
    }
    FreeDataStream(&s);
}

// Sets the page-number runs for one page, or back to the placeholder for a negative page or a text
// edit without document data. The edit hook is not called, as this serves the drawing of a page
// and is no edit by the user.
extern "C" void dtf_PageNumberText(struct te *te, LONG page) {
    rt_ReportCall("dtf_PageNumberText", 0, IPTR(te), IPTR(page), 0);
    struct CTAppData *ad = dataOf(te);
    if (!te || !te->te_Paras.mlh_Head || !te->te_Paras.mlh_Head->mln_Succ) return;
    char text[DTF_PAGESIZE] = "#";
    if (page >= 0 && ad) {
        if (!(te->te_Flags & TEF_STORY)) sect_NumberPages(ad);
        // Two numbers go in, the page as given and the page counted from te_FirstPage: page 2 with
        // a first page of 5 gives 2 and 7.
        dtf_FormatPageNumber(ad, sectionOf(ad, te), reinterpret_cast<STRPTR>(text), sizeof text, WORD(page),
                             WORD(page + te->te_FirstPage));
    }
    bool changed = false;
    // The operator |= does not short-circuit, so the paragraphs after the first change are set
    // too.
    for (struct TextPara *p = reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_Head); isPara(p);
         p = nextPara(te, p))
        changed |= dtf_SetParaFields(te, p, reinterpret_cast<CONST_STRPTR>(text), TAM_PAGE, 0, TA_COUNT(p) - 1);
    // One layout over the whole text follows once the runs are set, and none when no page-number
    // run was found.
    if (changed) relayout(te, reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_Head),
                          reinterpret_cast<struct TextPara *>(&te->te_Paras.mlh_Tail));
}

extern "C" LONG dtf_InsertPageBreak(struct WinContext *wc, struct CTAppData *ad) {
    struct te *te = ad ? ad->ad_CurTE : nullptr;
    // A page break goes only into body text, and a selection is refused rather than replaced.
    if (!te || ad->ad_EditPart != EDITPART_BODY || te->te_CaretMode == TCM_SELECT || !te->te_CaretFrom.Para) return 0;
    rul_EraseCaretMarks(wc, ad);
    te_NewParagraph(te, 1);
    edited(te);
    return 1;
}

extern "C" LONG dtf_RemovePageBreak(struct WinContext *wc, struct CTAppData *ad) {
    struct te *te = ad ? ad->ad_CurTE : nullptr;
    struct TextPara *p = te ? te->te_CaretFrom.Para : nullptr;
    // The break is a flag of the paragraph, so the caret has to be in the very paragraph that
    // carries it.
    if (!p || ad->ad_EditPart != EDITPART_BODY || !(p->tpFlags & TPF_PAGEBREAK)) return 0;
    rul_EraseCaretMarks(wc, ad);
    p->tpFlags &= UWORD(~TPF_PAGEBREAK);
    // This call switches the drawn caret and is paired with the one after the redraw; a return
    // between them would leave it switched.
    tcr_ToggleInsertCaret(te);
    struct TextPara *next = nextPara(te, p);
    // The paragraph after this one is laid out as well. With A, B and C and the caret in A, the
    // stop is C; if A is the last, the stop is the list's tail.
    relayout(te, p, isPara(next) ? nextPara(te, next) : next);
    te->te_CaretTo = te->te_CaretFrom;
    if (struct TextLine *l = tei_FirstLineOfPara(te, p)) tg_RedrawFromLine(te, l, 0, 1, 0);
    tcr_ToggleInsertCaret(te);
    edited(te);
    return 1;
}
