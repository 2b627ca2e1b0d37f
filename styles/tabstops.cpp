// The ruler's paragraph operations: a paragraph's tab stops by kind code, and copying parts of one paragraph's
// format to others (Copy and Paste Ruler, a ruler change spread over a selection).
#include "styles/tabs.h"

#include "app/macros.h"
#include "text/edit.h"
#include "text/te.h"

#include "plat/stubs/qvshell.h"

namespace {

struct TextPara *nextOf(struct TextPara *p) {
    struct MinNode *n = p->tp_Node.mln_Succ;
    return n && n->mln_Succ ? reinterpret_cast<struct TextPara *>(n) : nullptr;
}

void setFlags(struct TextPara *d, UWORD mask, UWORD from) { d->tpFlags = UWORD((d->tpFlags & ~mask) | (from & mask)); }

// One part into dest; FALSE when the tab stops could not be copied (dest unchanged).
bool copyPart(struct TextPara *dest, const struct TextPara *src, WORD part) {
    switch (part) {
    case RULPART_LEFT: dest->tpLeft = src->tpLeft; return true;
    case RULPART_RIGHT: dest->tpRight = src->tpRight; return true;
    case RULPART_FIRST: dest->tpFirst = src->tpFirst; return true;
    case RULPART_HOTZONE: dest->tpHotZone = src->tpHotZone; return true;
    case RULPART_ALIGN: setFlags(dest, TPF_ALIGNMASK, src->tpFlags); return true;
    case RULPART_SPACING: setFlags(dest, TPF_SPACEMASK, src->tpFlags); return true;
    case RULPART_HYPHEN: setFlags(dest, TPF_HYPHEN, src->tpFlags); return true;
    case RULPART_TABS: return te_SetTabStops(dest, TS_ARRAY(src), TS_COUNT(src)) != FALSE;
    case RULPART_ALL:
        // the stops first: a paragraph they fail for keeps all of its format
        if (!te_SetTabStops(dest, TS_ARRAY(src), TS_COUNT(src))) return false;
        dest->tpLeft = src->tpLeft;
        dest->tpRight = src->tpRight;
        dest->tpFirst = src->tpFirst;
        dest->tpHotZone = src->tpHotZone;
        dest->tpFlags = UWORD((src->tpFlags & TPF_SPLITMASK) | (dest->tpFlags & TPF_PAGEBREAK));
        return true;
    default: return true;   // no such part: nothing copied
    }
}

} // namespace

extern "C" LONG rul_InsertTabStop(struct WinContext *, struct CTAppData *, struct TextPara *para, LONG position,
                                  WORD kind, WORD leader, WORD) {
    static const UWORD kKinds[] = {TABK_LEFT, TABK_RIGHT, TABK_CENTER, TABK_DECIMAL};
    if (!para || kind < TABCODE_LEFT || kind > TABCODE_DECIMAL) return 1;   // no stop kind: nothing changed
    if (position < 0) position = 0;
    return te_InsertTabStop(para, kKinds[kind - TABCODE_LEFT], UWORD(leader), position);
}

extern "C" WORD rul_HasTabStop(const struct TextPara *para, LONG position) {
    return para ? te_HasTabStop(para, position) : 0;
}

extern "C" void rul_RemoveTabStop(struct CTAppData *, struct TextPara *para, LONG n) {
    const LONG count = para ? TS_COUNT(para) : 0;
    if (n < 0 || n >= count) return;
    struct TabStop *stops = TS_ARRAY(para);
    if (n < count - 1) CopyBytes(stops + n + 1, stops + n, IPTR(count - 1 - n) * sizeof(struct TabStop));
    para->tpTabs.DataLength -= sizeof(struct TabStop);
}

extern "C" struct TextPara *rul_CopyParaFormat(struct te *te, struct TextPara *src, struct TextPara *last,
                                               WORD *failed, WORD part) {
    if (failed) *failed = 0;
    if (!te || !src || !last) return src;
    const bool spread = te->te_CaretMode == TCM_SELECT && te->te_CaretFrom.Para != te->te_CaretTo.Para;
    struct TextPara *p = spread ? nextOf(src) : (last == src ? nullptr : last);
    struct TextPara *done = src;
    while (p) {
        if (!copyPart(p, src, part)) {
            ctm_NotEnufMemMsg(te->te_Window);
            if (failed) *failed = 1;
            return src;
        }
        done = p;
        if (!spread || p == last) break;
        p = nextOf(p);
    }
    return done;
}
