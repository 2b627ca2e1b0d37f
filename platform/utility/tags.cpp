// Tag lists: walking with the control tags, lookup, filtering, and cloned lists.
#include "plat/exec.h"
#include "plat/utility.h"

extern "C" struct TagItem *NextTagItem(struct TagItem **tagListPtr) {
    if (!tagListPtr) return nullptr;
    for (;;) {
        TagItem *t = *tagListPtr;
        if (!t) return nullptr;
        switch (t->ti_Tag) {
        case TAG_DONE:
            *tagListPtr = nullptr;
            return nullptr;
        case TAG_IGNORE:
            *tagListPtr = t + 1;
            break;
        case TAG_MORE:   // ti_Data continues the list; NULL ends it
            *tagListPtr = reinterpret_cast<TagItem *>(t->ti_Data);
            break;
        case TAG_SKIP:   // this item and ti_Data more
            *tagListPtr = t + 1 + t->ti_Data;
            break;
        default:
            *tagListPtr = t + 1;
            return t;
        }
    }
}

extern "C" struct TagItem *FindTagItem(Tag tagValue, const struct TagItem *tagList) {
    auto *walk = const_cast<TagItem *>(tagList);
    while (TagItem *t = NextTagItem(&walk))
        if (t->ti_Tag == tagValue) return t;
    return nullptr;
}

extern "C" IPTR GetTagData(Tag tagValue, IPTR defaultValue, const struct TagItem *tagList) {
    const TagItem *t = FindTagItem(tagValue, tagList);
    return t ? t->ti_Data : defaultValue;
}

extern "C" BOOL TagInArray(Tag tagValue, const Tag *tagArray) {
    if (!tagArray) return FALSE;
    for (; *tagArray != TAG_DONE; ++tagArray)
        if (*tagArray == tagValue) return TRUE;
    return FALSE;
}

// Tags that do not pass the filter become TAG_IGNORE; the answer is the number of tags left.
extern "C" ULONG FilterTagItems(struct TagItem *tagList, const Tag *filterArray, ULONG logic) {
    if (!tagList || !filterArray) return 0;
    ULONG kept = 0;
    TagItem *walk = tagList;
    while (TagItem *t = NextTagItem(&walk)) {
        const bool listed = TagInArray(t->ti_Tag, filterArray);
        const bool keep = logic == TAGFILTER_AND ? listed : logic == TAGFILTER_NOT ? !listed : true;
        if (keep)
            ++kept;
        else
            t->ti_Tag = TAG_IGNORE;
    }
    return kept;
}

extern "C" struct TagItem *AllocateTagItems(ULONG numTags) {
    if (numTags == 0) return nullptr;
    // Cleared memory is a list of TAG_DONE items.
    return static_cast<TagItem *>(AllocVec(static_cast<IPTR>(numTags) * sizeof(TagItem), MEMF_PUBLIC | MEMF_CLEAR));
}

extern "C" void FreeTagItems(struct TagItem *tagList) {
    FreeVec(tagList);
}

// A flat copy of the tags NextTagItem sees (control tags resolved), ending in TAG_DONE.
extern "C" struct TagItem *CloneTagItems(const struct TagItem *tagList) {
    ULONG n = 0;
    auto *walk = const_cast<TagItem *>(tagList);
    while (NextTagItem(&walk)) ++n;
    TagItem *clone = AllocateTagItems(n + 1);
    if (!clone) return nullptr;
    RefreshTagItemClones(clone, tagList);
    return clone;
}

// The clone must come from CloneTagItems of a list with the same tags.
extern "C" void RefreshTagItemClones(struct TagItem *clone, const struct TagItem *original) {
    if (!clone) return;
    TagItem *out = clone;
    auto *walk = const_cast<TagItem *>(original);
    while (TagItem *t = NextTagItem(&walk)) *out++ = *t;
    out->ti_Tag = TAG_DONE;
    out->ti_Data = 0;
}
