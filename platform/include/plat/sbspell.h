/* sbspell.library (any version): spelling and hyphenation. Its slots: plat/stubs/sbspell.h, generated from
 * platform/sbspell/slots.tsv. Words are ISO-8859-1 as the program's text is; the library converts them to the
 * dictionary's own character set and back.
 *
 * HyphOpen(path) opens a hyphenation pattern file (a platform path, "PROGDIR:SBSpell/hyph_en_US.dic"): its
 * handle, or NULL when the file is missing or unreadable. The patterns are loaded on the handle's first HyphWord
 * (a handle never asked costs no load); HyphClose(handle) frees it (NULL is allowed).
 * HyphWord(handle, word, length, leftMin, rightMin, breaks, maxBreaks) finds the legal hyphenation points of
 * a word, capitals and small letters alike: at least leftMin characters before each and rightMin after it
 * (the minima of the call, whatever the file says). It fills up to maxBreaks records, shortest head first,
 * and answers their count, or -1 for no handle (or patterns that no longer load) or a word of more than HYPH_MAXWORD characters. */
#ifndef PLAT_SBSPELL_H
#define PLAT_SBSPELL_H

#include "plat/types.h"

#define SBSPELL_NAME "sbspell.library"

#define HYPH_MAXWORD 47   /* longest word HyphWord takes */
#define HYPH_MAXREPL 7    /* longest replacement text of a non-standard break */

/* One hyphenation point. The head is the word's first hb_Keep characters followed by hb_Pre; the tail is
 * hb_Post followed by the word's characters from hb_Keep + hb_Cut on. An ordinary break has hb_Cut 0 and both
 * texts empty; a non-standard one (German "Schiffahrt": "Schiff-" and "fahrt") replaces hb_Cut characters. */
struct HyphBreak {
    UBYTE hb_Keep;
    UBYTE hb_Cut;
    char  hb_Pre[HYPH_MAXREPL + 1];
    char  hb_Post[HYPH_MAXREPL + 1];
};

#endif
