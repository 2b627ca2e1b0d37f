// Paragraph streams, freeing, run comparison and the run and character-class helpers the engine shares.
#include "text/te.h"

#include "plat/stubs/qvshell.h"

// Opens a gap of count records of size bytes before record index. Returns 0 on success, also when
// count is zero or less, and 1 when the byte total overflows 32 bits or memory runs out. With 5
// records, index 3 and count 2, records 3 and 4 move to 5 and 6; slots 3 and 4 are not cleared, so
// the caller must fill them.
LONG te_InsMidStream(struct DataStream *stream, LONG index, LONG size, LONG count) {
    if (count <= 0) return 0;
    const LONG records = LONG(stream->DataLength) / size;
    const UQUAD bytes = UQUAD(count) * UQUAD(size > 0 ? size : 0);
    if (bytes > 0xFFFFFFFFull || !ExtendDataStream(stream, nullptr, ULONG(bytes))) {
        rt_Debug("[TXTEDIT] %s(): ERROR: no memory!?\n", "te_InsMidStream");
        return 1;
    }
    // ExtendDataStream without data only makes room; the length is ours to raise
    UBYTE *base = static_cast<UBYTE *>(stream->Data);
    if (records > index)
        CopyBytes(base + index * size, base + (index + count) * size, IPTR(records - index) * IPTR(size));
    stream->DataLength += ULONG(bytes);
    return 0;
}

void te_InitParaStreams(struct MemPool *pool, struct TextPara *para) {
    InitDataStream(pool, &para->tpData);
    InitDataStream(pool, &para->tpAttrs);
    InitDataStream(pool, &para->tpTabs);
}

// The streams are members of the paragraph, so they go before its own memory does. Null is
// accepted; the paragraph must already be off its list.
void tei_FreePara(struct MemPool *pool, struct TextPara *para) {
    if (!para) return;
    FreeDataStream(&para->tpData);
    FreeDataStream(&para->tpAttrs);
    FreeDataStream(&para->tpTabs);
    FreePoolMem(pool, para);
}

void tei_FreeParaList(struct te *te, struct List *list) {
    struct Node *n;
    // Only the list's tail marker has no successor, so an empty list ends here at once. Each node
    // is unlinked before it is freed, which keeps the head valid.
    while ((n = list->lh_Head)->ln_Succ) {
        Remove(n);
        tei_FreePara(te_Pool(te), reinterpret_cast<struct TextPara *>(n));
    }
}

// Two runs match only when both are text runs; Len is left out, so runs of different length can
// still match.
BOOL te_AttrsEqual(const struct TextAttr *a, const struct TextAttr *b) {
    return a->Mode == TAM_TEXT && b->Mode == TAM_TEXT && a->FSize == b->FSize && a->FontID == b->FontID &&
           a->Style == b->Style && a->Leading == b->Leading && a->ScriptCase == b->ScriptCase &&
           a->Width == b->Width && a->Oblique == b->Oblique && a->Color == b->Color;
}

// An offset on a boundary belongs to the run that ends there: with lengths 3 and 4, offset 3 gives
// run 0 and offset 4 gives run 1. Offsets past the end give the last run. Without runs the result
// is null and *index stays untouched.
struct TextAttr *tcr_AttrRunAt(struct TextPara *para, LONG offset, WORD *index) {
    const LONG n = TA_COUNT(para);
    if (n <= 0) return nullptr;
    struct TextAttr *runs = TA_ARRAY(para);
    LONG end = 0, i = 0;
    for (; i < n - 1; ++i) {
        end += runs[i].Len;
        if (end >= offset) break;
    }
    if (index) *index = WORD(i);
    return &runs[i];
}

WORD tmv_AttrIndexAt(struct TextPara *para, LONG offset) {
    WORD i = 0;
    return tcr_AttrRunAt(para, offset, &i) ? i : -1;
}

// With run lengths 3 and 4, offset 5 gives 2, but offset 3 gives 3, the end of run 0, not 0.
LONG te_OffsetInRun(struct TextPara *para, LONG offset) {
    WORD idx = 0;
    if (!tcr_AttrRunAt(para, offset, &idx)) return 0;
    const struct TextAttr *runs = TA_ARRAY(para);
    LONG start = 0;
    for (WORD i = 0; i < idx; ++i) start += runs[i].Len;
    return offset - start;
}

BOOL tcr_IsLatin1Letter(UBYTE c) { return c >= 192 && c != 215 && c != 247; }

// Class 0 answers whether c is a word character, any other class whether it is not: the word scans pass the
// class of the character they started on.
BOOL tcr_IsWordChar(UBYTE c, WORD cls) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == 39 ||
                      (c >= 91 && c <= 96) || c == 126 || tcr_IsLatin1Letter(c);
    return (cls == 0 ? word : !word) ? TRUE : FALSE;
}
