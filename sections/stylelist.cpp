// The style list a kind of section takes its paragraph styles from.
#include "sections/sections.h"

#include "app/window.h"

struct PrefList *sect_StyleList(struct CTAppData *ad, WORD type) {
    if (!ad) return nullptr;
    struct DocPrefsArea &p = ad->ad_Prefs;
    switch (type) {
    case SECT_OUTLINE: return &p.dp_OLStylePrefs;
    case SECT_TOC: return &p.dp_TofCStylePrefs;
    case SECT_TOI: return &p.dp_TofIStylePrefs;
    case SECT_ENDNOTE: return &p.dp_FNStylePrefs;
    case SECT_BIB: return &p.dp_BibStylePrefs;
    case SECT_INDEX: return &p.dp_IdxStylePrefs;
    default: return &p.dp_StylePrefs;   // title page, preface, main text and anything else
    }
}
