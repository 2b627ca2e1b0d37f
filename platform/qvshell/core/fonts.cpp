// OpenFontInDir: diskfont's font by directory and attribute.
#include "core/internal.h"
#include "plat/diskfont.h"

extern "C" struct TextFont *qvs_OpenFontInDir(CONST_STRPTR dir, const struct FontAttr *attr, struct QvShellBase *) {
    return attr && attr->ta_Name ? rt_OpenFontInDir(dir, attr) : nullptr;
}
