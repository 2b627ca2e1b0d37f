// The built-in font names of older documents and preference files, mapped onto the Vera families.
#include "text/fontnames.h"
#include "text/te.h"
#include "text/nocase.h"

#include <cstdio>

using text_nocase::eqNoCase;
using text_nocase::startsNoCase;

BOOL tf_MapBuiltinFont(char *name, WORD size) {
    if (!name || size <= 0) return FALSE;
    const char *family;
    size_t sep;
    bool serif;
    if (startsNoCase(name, "QuorSerif")) { family = "Vera Serif"; sep = 9; serif = true; }
    else if (startsNoCase(name, "QuorSans")) { family = "Vera Sans"; sep = 8; serif = false; }
    else return FALSE;
    // the suffix names the variant; an unknown one gives the plain family
    WORD variant = FONTV_PLAIN;
    if (name[sep] == '_') {
        const char *suffix = name + sep + 1;
        if (eqNoCase(suffix, "Bold")) variant = FONTV_BOLD;
        else if (eqNoCase(suffix, "Italic")) variant = FONTV_ITALIC;
        else if (eqNoCase(suffix, "BoldItalic")) variant = FONTV_BOLDITALIC;
    }
    if (serif) {
        if (variant == FONTV_ITALIC) variant = FONTV_PLAIN;          // no italic serif face
        if (variant == FONTV_BOLDITALIC) variant = FONTV_BOLD;
    }
    static const char *const suffix[4] = {"", " Bold", " Italic", " Bold Italic"};
    std::snprintf(name, size_t(size), "%s%s.font", family, suffix[variant]);
    return TRUE;
}

