// The clipboard double: a selection copy keeps the current te's selection (its characters, CR between
// paragraphs) and writes them as the clip's one CHRS; paste inserts the kept text at the caret with the
// attributes there and re-fits it, leaving the caret after it; while a move is in progress (te_Flags 0x10)
// it stores the first changed line instead of drawing.
#include "clipboard_double.h"

#include "pending/clipboard.h"
#include "text/edit.h"
#include "text/tdraw.h"
#include "app/window.h"

namespace clip_double {
bool on = false;
std::string held;
} // namespace clip_double

namespace {
struct te *current(struct WinContext *wc) {
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    return ad ? ad->ad_CurTE : nullptr;
}
} // namespace

LONG ftxt_WriteSelection(struct WinContext *wc, struct IFFHandle *iff) {
    struct te *te = current(wc);
    if (!clip_double::on || !te) return IFFERR_WRITE;
    std::string s;
    for (struct TextPara *p = te->te_CaretFrom.Para;; p = reinterpret_cast<struct TextPara *>(p->tp_Node.mln_Succ)) {
        const LONG from = p == te->te_CaretFrom.Para ? te->te_CaretFrom.DataOff : 0;
        const LONG to = p == te->te_CaretTo.Para ? te->te_CaretTo.DataOff : TP_CHARS(p);
        s.append(reinterpret_cast<const char *>(TP_TEXT(p)) + from, size_t(to - from));
        if (p == te->te_CaretTo.Para || !p->tp_Node.mln_Succ->mln_Succ) break;
        s += '\r';
    }
    clip_double::held = s;
    return ftxt_WriteString(iff, reinterpret_cast<CONST_STRPTR>(s.c_str()));
}

LONG ftxt_PasteClip(struct WinContext *wc) {
    struct te *te = current(wc);
    if (!clip_double::on || !te) return 1;
    struct ReflowRange rr{};
    rr.rr_TE = te;
    const std::string &s = clip_double::held;
    if (tcb_InsertStream(te, LONG(s.size()), &rr, reinterpret_cast<CONST_STRPTR>(s.data()))) return 1;
    if (te_ReflowParas(&rr)) return 1;
    tcr_RelocateCaret(te);
    if (te->te_Flags & TEF_CHANGEDLINE) te->te_ChangedLine = rr.rr_OutFirst;
    else tg_RedrawFromLine(te, rr.rr_OutFirst, 0, 1, 0);
    return 0;
}

BOOL ftxt_BeginInsert(struct FtxtInsertState *, struct te *) { return TRUE; }
void ftxt_EndInsert(struct FtxtInsertState *, struct te *) {}
