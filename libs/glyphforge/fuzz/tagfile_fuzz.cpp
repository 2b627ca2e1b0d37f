// libFuzzer target: the tag file check on arbitrary bytes. Whatever it accepts must be safe to hand on: the
// list ends inside its room, every indirect value points inside the file, the engine name ends inside it.
#include "gf_base.h"

#include "plat/utility.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > GF_MAX_TAGFILE) return 0;
    const ULONG n = ULONG(size);
    std::vector<UBYTE> buffer(gf_TagListOffset(n) + (size_t(n / 8) + 1) * sizeof(struct TagItem) + 8, 0);
    if (n) std::memcpy(buffer.data(), data, n);
    auto *list = reinterpret_cast<struct TagItem *>(buffer.data() + gf_TagListOffset(n));
    if (!gf_ParseTagFile(buffer.data(), n, list)) return 0;
    const IPTR lo = IPTR(buffer.data()), hi = lo + n;
    ULONG k = 0;
    for (; list[k].ti_Tag != TAG_DONE; ++k) {
        if (k > n / 8) std::abort();   // ran past the room
        if ((list[k].ti_Tag & OT_Indirect) && (list[k].ti_Data < lo || list[k].ti_Data >= hi)) std::abort();
        if (list[k].ti_Tag == TAG_MORE || list[k].ti_Tag == TAG_SKIP) std::abort();
    }
    const auto *engine = reinterpret_cast<const char *>(GetTagData(OT_Engine, 0, list));
    if (!engine || !std::memchr(engine, 0, size_t(hi - IPTR(engine)))) std::abort();
    return 0;
}
