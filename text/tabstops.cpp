// A paragraph's tab stops: the one keeper of their order (ascending positions, no two equal, a stop of kind 0
// ends the list), which every writer of a paragraph's stops goes through.
#include "text/textmodel.h"

#include "plat/stubs/qvshell.h"

#include <algorithm>
#include <cstring>

namespace {

// The stops of src in order, the first of equal positions kept, up to a stop of kind 0; the count kept.
LONG ordered(struct TabStop *stops, LONG count) {
    LONG n = 0;
    while (n < count && stops[n].ts_Kind != 0) ++n;
    std::stable_sort(stops, stops + n, [](const struct TabStop &a, const struct TabStop &b) { return a.ts_Pos < b.ts_Pos; });
    LONG kept = 0;
    for (LONG i = 0; i < n; ++i)
        if (kept == 0 || stops[kept - 1].ts_Pos != stops[i].ts_Pos) stops[kept++] = stops[i];
    return kept;
}

} // namespace

extern "C" BOOL te_SetTabStops(struct TextPara *para, const struct TabStop *src, LONG count) {
    if (count < 0) count = 0;
    if (count > 0 && !para->tpTabs.Pool) return FALSE;
    struct DataStream fresh;
    InitDataStream(para->tpTabs.Pool, &fresh);
    if (count > 0) {
        const UQUAD bytes = UQUAD(count) * sizeof(struct TabStop);
        if (bytes > 0xFFFFFFFFull || !ExtendDataStream(&fresh, nullptr, ULONG(bytes))) {
            FreeDataStream(&fresh);
            return FALSE;
        }
        auto *stops = reinterpret_cast<struct TabStop *>(fresh.Data);
        std::memmove(stops, src, size_t(bytes));   // src may lie in the paragraph's own stream
        fresh.DataLength = ULONG(ordered(stops, count) * LONG(sizeof(struct TabStop)));
    }
    FreeDataStream(&para->tpTabs);
    para->tpTabs = fresh;
    return TRUE;
}

extern "C" LONG te_NormaliseTabs(struct TextPara *para) {
    const LONG kept = ordered(TS_ARRAY(para), TS_COUNT(para));
    para->tpTabs.DataLength = ULONG(kept * LONG(sizeof(struct TabStop)));
    return kept;
}

extern "C" WORD te_HasTabStop(const struct TextPara *para, LONG position) {
    const auto *stops = reinterpret_cast<const struct TabStop *>(para->tpTabs.Data);
    const LONG n = TS_COUNT(para);
    for (LONG i = 0; i < n; ++i)
        if (stops[i].ts_Pos == position) return 1;
    return 0;
}

extern "C" WORD te_InsertTabStop(struct TextPara *para, UWORD kind, UWORD leader, LONG position) {
    if (te_HasTabStop(para, position)) return 1;
    LONG i = 0;
    const LONG n = TS_COUNT(para);
    while (i < n && TS_ARRAY(para)[i].ts_Pos <= position) ++i;
    // room a caller reserved is used here: the insert itself allocates only when there is none
    if (te_InsMidStream(&para->tpTabs, i, sizeof(struct TabStop), 1)) return -1;
    struct TabStop *t = &TS_ARRAY(para)[i];
    t->ts_Kind = kind;
    t->ts_Leader = leader;
    t->ts_Pos = position;
    te_NormaliseTabs(para);   // a list read with its order broken is put right on the way
    return 0;
}
