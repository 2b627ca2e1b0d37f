// Tag helpers over utility: control tags (TAG_IGNORE, TAG_MORE, TAG_SKIP) are followed, never answered.
#include "core/internal.h"

extern "C" IPTR qvs_GetTagValue(Tag tag, IPTR defaultValue, const struct TagItem *tags, struct QvShellBase *) {
    return GetTagData(tag, defaultValue, tags);
}

extern "C" struct TagItem *qvs_NextTagEntry(struct TagItem **cursor, struct QvShellBase *) {
    return cursor ? NextTagItem(cursor) : nullptr;
}
