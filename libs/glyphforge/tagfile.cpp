// The tag file (".otag"): big-endian {tag, value} items, OT_FileIdent = the file size first, ended by TAG_DONE.
// Its items become the native list behind the raw copy; nothing of a damaged file is used: an indirect value
// outside the file, an engine name that does not end inside it, and TAG_MORE/TAG_SKIP (whose values every
// reader of the list would follow as a pointer or a count) refuse the font.
#include "gf_base.h"

#include "plat/utility.h"

#include <cstring>

namespace {

ULONG gf_BE32(const UBYTE *p) { return (ULONG(p[0]) << 24) | (ULONG(p[1]) << 16) | (ULONG(p[2]) << 8) | p[3]; }

// File items to the native list, in file order up to and including the first TAG_DONE.
BOOL gf_ConvertTags(UBYTE *buffer, ULONG size, struct TagItem *list) {
    const ULONG items = size / 8;
    ULONG k = 0;
    for (; k < items; ++k) {
        const ULONG tag = gf_BE32(buffer + 8 * k), value = gf_BE32(buffer + 8 * k + 4);
        if (tag == TAG_MORE || tag == TAG_SKIP) return FALSE;
        list[k].ti_Tag = tag;
        if (tag & OT_Indirect) {
            if (value >= size) return FALSE;
            list[k].ti_Data = IPTR(buffer + value);
        } else {
            list[k].ti_Data = IPTR(value);
        }
        if (tag == TAG_DONE) return TRUE;
    }
    list[k].ti_Tag = TAG_DONE;   // the room holds one item more than the file can: the list always ends
    list[k].ti_Data = 0;
    return TRUE;
}

} // namespace

BOOL gf_ParseTagFile(UBYTE *buffer, ULONG size, struct TagItem *list) {
    if (size > GF_MAX_TAGFILE || !gf_ConvertTags(buffer, size, list)) return FALSE;
    if (list[0].ti_Tag != OT_FileIdent || list[0].ti_Data != size) return FALSE;
    auto engine = reinterpret_cast<const UBYTE *>(GetTagData(OT_Engine, 0, list));
    return engine && std::memchr(engine, 0, size_t(buffer + size - engine)) != nullptr;
}
