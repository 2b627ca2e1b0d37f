// The bracket around an insertion at the caret, and plain text inserted at the caret (a string, a file).
#include "fileio/ftxtread.h"
#include "fileio/filereq.h"

#include "app/window.h"
#include "text/edit.h"
#include "text/tdraw.h"
#include "text/te.h"
#include "stories/storycmds.h"

#include "plat/dos.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

struct TextPara *nextParaOrTail(struct TextPara *p) { return reinterpret_cast<struct TextPara *>(p->tp_Node.mln_Succ); }

// a stream's bytes put back: the stream keeps at least the room it had when they were saved
void putBack(struct DataStream *into, const UBYTE *bytes, ULONG n) {
    // BeginInsert saved n bytes out of this same stream, so the room is normally still there and
    // the copy needs no memory. Only a smaller buffer goes through an append, started from length
    // 0.
    if (into->BufferLength < n) {
        into->DataLength = 0;
        if (!AppendDataStream(into, bytes, n)) return;
    } else if (n) {
        std::memcpy(into->Data, bytes, n);
    }
    into->DataLength = n;
}

} // namespace

// Records what ftxt_EndInsert needs to take an insertion back. Runs, tab stops and format fields
// are copied, but of the text only lengths are kept: the characters before and after the caret
// must survive in the paragraphs. The caller initialises is_Runs beforehand and frees it
// afterwards, also when this fails.
BOOL ftxt_BeginInsert(struct FtxtInsertState *s, struct te *te) {
    if (!s || !te || !te->te_CaretFrom.Para) return FALSE;
    struct TextPara *p = te->te_CaretFrom.Para;
    s->is_Runs.DataLength = 0;
    if (p->tpAttrs.DataLength && !AppendDataStream(&s->is_Runs, p->tpAttrs.Data, p->tpAttrs.DataLength)) return FALSE;
    // The tab stops go straight behind the runs in the one stream, so with 40 bytes of runs they
    // start at byte 40. EndInsert finds them by is_RunBytes.
    if (p->tpTabs.DataLength && !AppendDataStream(&s->is_Runs, p->tpTabs.Data, p->tpTabs.DataLength)) {
        s->is_Runs.DataLength = 0;
        return FALSE;
    }
    s->is_Caret = te->te_CaretFrom;
    s->is_Para = p;
    // This may be the list's tail node instead of a paragraph, so it is only compared and asked
    // for its predecessor. It must stay in the list until EndInsert.
    s->is_Next = nextParaOrTail(p);
    s->is_Length = TP_CHARS(p);
    // With 10 characters and the caret at 4, is_Length is 10 and is_Tail is 6. The head, 4, is
    // worked out from the two later.
    s->is_Tail = TP_CHARS(p) - te->te_CaretFrom.DataOff;
    if (s->is_Tail < 0) s->is_Tail = 0;
    s->is_RunBytes = p->tpAttrs.DataLength;
    s->is_TabBytes = p->tpTabs.DataLength;
    s->is_Left = p->tpLeft;
    s->is_Right = p->tpRight;
    s->is_First = p->tpFirst;
    s->is_HotZone = p->tpHotZone;
    s->is_Flags = p->tpFlags;
    s->is_Zero = p->tpZero;
    s->is_StyleId = p->tpStyleId;
    return TRUE;
}

// Puts the caret's paragraph back as BeginInsert found it and frees the paragraphs the insertion
// added. Lines are not touched: the caller refits them and looks up the caret's line again.
void ftxt_EndInsert(struct FtxtInsertState *s, struct te *te) {
    if (!s || !te || !s->is_Para) return;
    struct TextPara *p = s->is_Para;
    struct TextPara *last = reinterpret_cast<struct TextPara *>(s->is_Next->tp_Node.mln_Pred);
    const LONG head = s->is_Length - s->is_Tail;
    // the text after the caret lies at the end of the paragraph before the saved successor
    if (last == p) {
        // If 3 characters went in at 4 of 10, the tail of 6 now starts at 7 and moves down to 4,
        // and the length is cut from 13 to 10. The two ranges overlap, hence memmove.
        const LONG from = TP_CHARS(p) - s->is_Tail;
        if (from != head && s->is_Tail > 0) std::memmove(TP_TEXT(p) + head, TP_TEXT(p) + from, size_t(s->is_Tail));
        p->tpData.DataLength = ULONG(s->is_Length);
    } else if (p->tpData.BufferLength >= ULONG(s->is_Length)) {
        // The old buffer still has room for the whole text, so the tail comes back from the last
        // paragraph without an allocation.
        if (s->is_Tail > 0)
            std::memcpy(TP_TEXT(p) + head, TP_TEXT(last) + TP_CHARS(last) - s->is_Tail, size_t(s->is_Tail));
        p->tpData.DataLength = ULONG(s->is_Length);
    } else if (head == 0) {
        // the split at the paragraph's start handed its buffer on: the tail goes back with it (nothing before it)
        if (s->is_Tail > 0)
            std::memmove(TP_TEXT(last), TP_TEXT(last) + TP_CHARS(last) - s->is_Tail, size_t(s->is_Tail));
        // The last paragraph now holds just the tail, which is the whole old text when the head is
        // 0. Swapping the two streams returns it without memory, and the other buffer leaves with
        // the paragraph removed below.
        last->tpData.DataLength = ULONG(s->is_Tail);
        struct DataStream t = p->tpData;
        p->tpData = last->tpData;
        last->tpData = t;
    } else if (ExtendDataStream(&p->tpData, nullptr, ULONG(s->is_Length) - p->tpData.DataLength)) {
        // TP_TEXT(p) is taken after the extension, which may have moved the buffer.
        std::memcpy(TP_TEXT(p) + head, TP_TEXT(last) + TP_CHARS(last) - s->is_Tail, size_t(s->is_Tail));
        p->tpData.DataLength = ULONG(s->is_Length);
    }
    putBack(&p->tpAttrs, s->is_Runs.Data, s->is_RunBytes);
    putBack(&p->tpTabs, s->is_Runs.Data + s->is_RunBytes, s->is_TabBytes);
    p->tpLeft = s->is_Left;
    p->tpRight = s->is_Right;
    p->tpFirst = s->is_First;
    p->tpHotZone = s->is_HotZone;
    p->tpFlags = s->is_Flags;
    p->tpZero = s->is_Zero;
    p->tpStyleId = s->is_StyleId;
    // This has to follow the tail's return above, because the last of these paragraphs held it.
    // The next pointer is read before the paragraph is freed.
    for (struct TextPara *q = nextParaOrTail(p); q != s->is_Next;) {
        struct TextPara *n = nextParaOrTail(q);
        Remove(reinterpret_cast<struct Node *>(q));
        tei_FreePara(te_Pool(te), q);
        q = n;
    }
    te->te_CaretFrom = s->is_Caret;
    te->te_CaretTo = s->is_Caret;
    te->te_CaretMode = TCM_INSERT;
}

// Returns 0 when the text went in or there was nothing to insert, 1 on failure. A selection is
// deleted before the undo state is taken, so a failed insertion restores the text without that
// selection.
LONG ftxt_InsertText(struct WinContext *window, struct CTAppData *ad, struct te *te, CONST_STRPTR bytes, LONG count) {
    if (!te || !te->te_CaretFrom.Para || (!bytes && count > 0)) return 1;
    if (count <= 0) return 0;
    struct TextCaret *c = &te->te_CaretFrom;
    if (te->te_CaretMode == TCM_SELECT) {
        if (tcb_DeleteSel(te)) return 1;
        te->te_CaretMode = TCM_INSERT;
    }
    // Looked up again because deleting a selection can change both the runs and the caret's place
    // among them.
    c->Attr = tmv_AttrIndexAt(c->Para, c->DataOff);
    struct FtxtInsertState undo{};
    InitDataStream(te_Pool(te), &undo.is_Runs);
    if (!ftxt_BeginInsert(&undo, te)) {
        FreeDataStream(&undo.is_Runs);
        return 1;
    }
    struct ReflowRange rr{};
    rr.rr_TE = te;
    LONG err = tcb_InsertStream(te, count, &rr, bytes);
    rr.rr_TE = te;
    if (!err) {
        if ((te->te_Flags & TEF_STORY) && rr.rr_FirstLine) stg_SetFrame(te, rr.rr_FirstLine->tlFrame);
        err = te_ReflowParas(&rr);
        if (err) {
            ftxt_EndInsert(&undo, te);
            // After the undo only the caret's paragraph is left to fit, so the range stops at its
            // successor.
            struct ReflowRange again{};
            again.rr_TE = te;
            again.rr_FirstPara = te->te_CaretFrom.Para;
            again.rr_StopPara = nextParaOrTail(te->te_CaretFrom.Para);
            te_ReflowParas(&again);
        }
    } else {
        // the engine kept the lines in step as it inserted: they are fitted to the restored text again
        ftxt_EndInsert(&undo, te);
        struct ReflowRange again{};
        again.rr_TE = te;
        again.rr_FirstPara = te->te_CaretFrom.Para;
        again.rr_StopPara = nextParaOrTail(te->te_CaretFrom.Para);
        te_ReflowParas(&again);
    }
    FreeDataStream(&undo.is_Runs);
    c->Attr = tmv_AttrIndexAt(c->Para, c->DataOff);
    // The reflow's first line is a valid start for the search only if it succeeded and the line
    // belongs to the caret's paragraph. Otherwise the search starts at that paragraph's first
    // line.
    struct TextLine *h = !err && rr.rr_OutFirst && rr.rr_OutFirst->tlPara == c->Para ? rr.rr_OutFirst
                                                                                   : tei_FirstLineOfPara(te, c->Para);
    c->Line = nullptr;
    te_FindCaretLine(te, c, &h, 0);
    te->te_CaretTo = *c;
    tcr_RelocateCaret(te);
    if (!err) {
        if (te->teColumns > 1) tg_FirstVisibleLine(&rr);
        // With TEF_CHANGEDLINE set the line is only noted here and nothing is redrawn.
        if (te->te_Flags & TEF_CHANGEDLINE) te->te_ChangedLine = rr.rr_OutFirst;
        else if (rr.rr_OutFirst) tg_RedrawFromLine(te, rr.rr_OutFirst, 1, 1, 0);   // the caret shown at once
        if (te->te_DirtyHook) te->te_DirtyHook(window);
        if (te->te_EditHook) te->te_EditHook(window, te);
        if (ad && te == ad->ad_CurTE && te->te_CaretHook) te->te_CaretHook(window, te);
    }
    return err ? 1 : 0;
}

// Returns 1 when the file went in, the opposite sense to ftxt_InsertText. A cancelled request
// returns 0 without a beep, while other failures beep. An empty file counts as inserted.
LONG ftxt_InsertTextFile(struct WinContext *window, struct CTAppData *ad) {
    if (!window || !ad) return 0;
    char path[FREQ_PATH_SIZE];
    path[0] = 0;
    if (!ctf_SelectClip(window, reinterpret_cast<STRPTR>(path)) || !path[0]) return 0;
    struct te *te = ad->ad_CurTE;
    LONG result = 0;
    BPTR f = te ? Open(reinterpret_cast<CONST_STRPTR>(path), MODE_OLDFILE) : 0;
    if (f) {
        // read as the bytes arrive: the file's size is only a hint
        struct DataStream text;
        InitDataStream(te_Pool(te), &text);
        UBYTE buf[8192];
        LONG n = 0;
        bool ok = true;
        while (ok && (n = Read(f, buf, sizeof buf)) > 0) ok = AppendDataStream(&text, buf, ULONG(n));
        Close(f);
        // n is 0 only at the end of the file, so a read error or a failed append inserts nothing
        // instead of the part that was read.
        if (ok && n == 0)
            result = ftxt_InsertText(window, ad, te, reinterpret_cast<CONST_STRPTR>(text.Data), LONG(text.DataLength)) == 0;
        FreeDataStream(&text);
    }
    if (!result) DisplayBeep(window->wc_Window ? window->wc_Window->WScreen : nullptr);
    return result;
}
