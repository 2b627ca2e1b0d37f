// libFuzzer target: the .font and .otag readers on arbitrary bytes. Whatever they accept must be
// self-consistent: every indirect tag value points inside the copy of the file.
#include "diskfont/fontfiles.h"

#include "plat/fontengine.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    rt::diskfont::FontFile ff;
    rt::diskfont::ParseFontFile(data, size, ff);
    rt::diskfont::OTag ot;
    if (rt::diskfont::ParseOTag(data, size, ot)) {
        if (ot.tags.empty() || ot.tags.back().ti_Tag != TAG_DONE) std::abort();
        const auto lo = reinterpret_cast<IPTR>(ot.raw.data()), hi = lo + size;
        for (const TagItem &t : ot.tags)
            if ((t.ti_Tag & OT_Indirect) && t.ti_Tag != TAG_DONE && (t.ti_Data < lo || t.ti_Data >= hi)) std::abort();
    }
    return 0;
}
