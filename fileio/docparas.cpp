// The paragraph chunks of a document, a story or a table cell (RULE, TABS, ATTR, CHRS), and the mend that
// brings a paragraph read from a file to the text model's rules before anything else sees it.
#include "fileio/docread.h"
#include "fileio/docfonts.h"
#include "fileio/plaintext.h"

#include "app/window.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/stubs/qvshell.h"

#include <algorithm>
#include <cstring>

namespace {

// A read of the fixed part of a chunk: 0 when it is all there, else the bytes read (at least 1, so that a
// chunk with nothing in it is not taken for success) or the parser's error.
LONG readFixed(struct IFFHandle *iff, UBYTE *buf, LONG want) {
    std::memset(buf, 0, size_t(want));
    LONG n = ReadChunkBytes(iff, buf, want);
    if (n < 0) return n;
    if (n < want) return n > 0 ? n : 1;
    return 0;
}

bool knownMode(UBYTE mode) {
    switch (mode) {
    case TAM_TEXT: case TAM_TAB: case TAM_DATE: case TAM_TIME: case TAM_PAGE: case TAM_MERGE: case TAM_NUMBER:
        return true;
    default:
        return false;
    }
}

bool fontInTable(struct CTAppData *ad, UWORD id) {
    const auto *rec = reinterpret_cast<const struct FontName *>(ad->ad_DocFonts.Data);
    const ULONG n = ad->ad_DocFonts.DataLength / sizeof(struct FontName);
    for (ULONG i = 0; i < n; i++)
        if (rec[i].fn_ID == id) return true;
    return false;
}

} // namespace

LONG vlio_ReadRule(struct IFFHandle *iff, struct ContextNode *, struct TextPara *para) {
    UBYTE buf[24];
    LONG r = readFixed(iff, buf, 24);
    if (r != 0) return r;
    UBYTE native[24] = {0};
    iffcv_ReadStruct(nullptr, native, buf, &iffcv_Rule, 24);
    UWORD w[5];
    std::memcpy(w, native, sizeof w);
    para->tpLeft = WORD(w[0]);
    para->tpRight = WORD(w[1]);
    para->tpFirst = WORD(w[2]);
    para->tpHotZone = WORD(w[3]);
    para->tpFlags = w[4];
    para->tpZero = native[10];
    para->tpStyleId = native[11];
    return 0;
}

LONG vlio_ReadTabs(struct IFFHandle *iff, struct ContextNode *, struct TextPara *para) {
    UBYTE buf[8];
    LONG r = readFixed(iff, buf, 8);
    if (r != 0) return r;
    struct TabStop t = {};
    iffcv_ReadStruct(nullptr, &t, buf, &iffcv_TabStop, 8);
    return AppendDataStream(&para->tpTabs, &t, sizeof t) ? 0 : -4;
}

LONG vlio_ReadAttrs(struct IFFHandle *iff, struct ContextNode *, struct TextPara *para, struct TextAttr *last) {
    UBYTE buf[22];
    LONG r = readFixed(iff, buf, 22);
    if (r != 0) return r;
    std::memset(last, 0, sizeof *last);
    iffcv_ReadStruct(nullptr, last, buf, &iffcv_TextAttr, 22);
    // the run is as long as the characters that follow it bring
    last->Len = 0;
    return AppendDataStream(&para->tpAttrs, last, sizeof *last) ? 0 : -4;
}

LONG vlio_ReadChars(struct IFFHandle *iff, struct ContextNode *cn, struct TextPara *para, struct TextAttr *) {
    // no run yet: the characters get an empty one of their own, the mend gives it the document's format
    if (TA_COUNT(para) == 0) {
        struct TextAttr a = {};
        a.FSize = 12;
        if (!AppendDataStream(&para->tpAttrs, &a, sizeof a)) return -4;
    }
    struct TextAttr *run = TA_ARRAY(para) + TA_COUNT(para) - 1;
    const LONG want = cn ? cn->cn_Size : 0;
    LONG got = 0;
    UBYTE buf[4096];
    // read as the bytes come: nothing is set aside on the word of the size field alone
    // a number field shows one "*" whatever the file holds
    const bool number = run->Mode == TAM_NUMBER;
    if (number && run->Len == 0) {
        if (!AppendDataStream(&para->tpData, "*", 1)) return -4;
        run = TA_ARRAY(para) + TA_COUNT(para) - 1;
        run->Len = 1;
    }
    while (got < want) {
        const LONG n = ReadChunkBytes(iff, buf, std::min<LONG>(LONG(sizeof buf), want - got));
        if (n < 0) return n;
        if (n == 0) break;
        if (!number) {
            if (!AppendDataStream(&para->tpData, buf, ULONG(n))) return -4;
            run->Len += n;
        }
        got += n;
    }
    if (got < want) return got > 0 ? got : 1;
    return 0;
}

BOOL vlio_MendPara(struct CTAppData *ad, struct TextPara *para) {
    // runs add up to the text: what no run covers joins the last run
    LONG count = TA_COUNT(para);
    LONG sum = 0;
    for (LONG i = 0; i < count; i++) {
        struct TextAttr *a = TA_ARRAY(para) + i;
        if (a->Len < 0) a->Len = 0;
        if (a->Len > TP_CHARS(para) - sum) a->Len = TP_CHARS(para) - sum;
        sum += a->Len;
    }
    if (count == 0) {
        struct TextAttr a;
        asc_FirstRun(ad, &a);
        if (!AppendDataStream(&para->tpAttrs, &a, sizeof a)) return FALSE;
        count = 1;
    }
    if (sum < TP_CHARS(para)) TA_ARRAY(para)[count - 1].Len += TP_CHARS(para) - sum;
    // no empty run beside others
    if (count > 1) {
        struct TextAttr *runs = TA_ARRAY(para);
        LONG kept = 0;
        for (LONG i = 0; i < count; i++)
            if (runs[i].Len > 0) runs[kept++] = runs[i];
        if (kept == 0) kept = 1;   // no text at all: one empty run
        para->tpAttrs.DataLength = ULONG(kept) * sizeof(struct TextAttr);
        count = kept;
    }
    // every field in the ranges the engine draws
    for (LONG i = 0; i < count; i++) {
        struct TextAttr *a = TA_ARRAY(para) + i;
        if (!fontInTable(ad, a->FontID)) a->FontID = 0;
        if (a->FSize < 4) a->FSize = 4;
        if (a->FSize > 360) a->FSize = 360;
        if (TA_SCRIPT(a) > 2 || TA_CASE(a) > 2) a->ScriptCase = 0;
        if (a->Color > 16) a->Color = 0;
        if (!knownMode(a->Mode)) a->Mode = TAM_TEXT;
    }
    // tab stops ascending, none at the same place (line fitting relies on it)
    te_NormaliseTabs(para);
    return TRUE;
}

LONG vlio_FlushPara(struct WinContext *wc, struct te *te, struct TextPara *para) {
    if (!para) return 0;
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    if (!te) {   // paragraph chunks before any text's marker are not kept
        tei_FreePara(&wc->wc_GUI.gui_Pool, para);
        return 0;
    }
    if (!vlio_MendPara(ad, para)) {
        tei_FreePara(&wc->wc_GUI.gui_Pool, para);
        return -4;
    }
    AddTail(reinterpret_cast<struct List *>(&te->te_Paras), reinterpret_cast<struct Node *>(para));
    return 0;
}
