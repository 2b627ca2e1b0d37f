/* The RTF font names of a document: which document font an RTF font name resolves to on import, and the map
 * of RTF names for every document font an export writes, both by the document's font substitution list. */
#ifndef SB_PREFS_FONTMAP_H
#define SB_PREFS_FONTMAP_H

#include "plat/qvshell.h"
#include "prefs/records.h"

#include <stddef.h>

PLAT_EXTERN_C_BEGIN

struct CTAppData;

#pragma pack(push, 1)
struct FontMapEntry {
    char  RtfName[48];   /* the RTF name to write, empty when there is none */
    WORD  Number;        /* -1 the font is not used, 0 no RTF name, 1..n among the distinct RTF names */
    UWORD Style;         /* 0 plain, 1 bold, 2 italic, 3 bold italic */
    WORD  FontId;        /* the document font's id, negated when the document does not use it */
};
#pragma pack(pop)
PLAT_STATIC_ASSERT(sizeof(struct FontMapEntry) == 54, "FontMapEntry is 54 bytes");
PLAT_STATIC_ASSERT(offsetof(struct FontMapEntry, Number) == 48, "Number at 48");
PLAT_STATIC_ASSERT(offsetof(struct FontMapEntry, Style) == 50, "Style at 50");
PLAT_STATIC_ASSERT(offsetof(struct FontMapEntry, FontId) == 52, "FontId at 52");

/* Handed to the export filter; from the window's pool. */
struct FontMap {
    struct WinContext *fm_Window;     /* whose pool holds the map */
    QUAD              fm_EntryCount;  /* document fonts when the map was built */
    QUAD              fm_UsedCount;   /* of them used by the document */
    QUAD              fm_RtfCount;    /* distinct RTF names given out */
    struct DataStream fm_Entries;     /* one FontMapEntry per document font, in table order */
};
PLAT_STATIC_ASSERT(sizeof(struct FontMap) == 56, "FontMap is 56 bytes");
PLAT_STATIC_ASSERT(offsetof(struct FontMap, fm_EntryCount) == 8, "fm_EntryCount at 8");
PLAT_STATIC_ASSERT(offsetof(struct FontMap, fm_UsedCount) == 16, "fm_UsedCount at 16");
PLAT_STATIC_ASSERT(offsetof(struct FontMap, fm_RtfCount) == 24, "fm_RtfCount at 24");
PLAT_STATIC_ASSERT(offsetof(struct FontMap, fm_Entries) == 32, "fm_Entries at 32");

/* The argument record of the font substitution command (318): a kind and an RTF name or a FontName. */
struct FontMapPreset {
    UWORD fp_Kind;   /* FMAP_PRESET_ */
    APTR  fp_Data;
};
PLAT_STATIC_ASSERT(offsetof(struct FontMapPreset, fp_Data) == 8, "fp_Data at 8");
#define FMAP_PRESET_RTFNAME 0   /* fp_Data: an RTF font name */
#define FMAP_PRESET_FONT    1   /* fp_Data: a FontName */

/* The import's mode word (the caller sets 0 before the first call of an import) */
#define FMAP_UNDECIDED 0
#define FMAP_ASK       1   /* ask about each unmapped font */
#define FMAP_FALLBACK  2   /* every unmapped font gets the fallback font */
#define FMAP_CANCELLED 3

/* ac_CreateFontMap modes */
#define FMAP_EXPORT_ASK       0   /* ask when a font is unmapped */
#define FMAP_EXPORT_ASKEACH   1   /* ask about each unmapped font */
#define FMAP_EXPORT_OWNNAMES  2   /* every font by its own name, variant words removed */

#define FMAP_CANCEL 0xFFFF

/* The document font id for an RTF font name and style; FMAP_CANCEL when the user cancelled (the mode word is
 * then FMAP_CANCELLED, and further calls answer 0 at once). */
UWORD ac_ResolveFont(struct WinContext *wc, CONST_STRPTR rtfName, WORD *mode, WORD style);
/* 0 with the map in *map, -1 cancelled, -2 failed (a style's font, no memory); *map NULL unless 0. */
WORD ac_CreateFontMap(struct WinContext *wc, struct FontMap **map, WORD mode);
void ac_FreeFontMap(struct FontMap *map);

/* The fonts of every style of the document's sections: mode 1 makes them available (0 when one cannot be),
 * mode 2 marks them used. */
UWORD fmap_CheckStyleFonts(struct WinContext *wc, struct CTAppData *ad, WORD mode);
/* The general question (kind 0 import, 1 export): 1 define, 2 the fallback, 3 cancel. */
WORD fmap_AskUnmapped(struct WinContext *wc, WORD kind);
/* The question about one font: 1 define, 2 the fallback. */
WORD fmap_AskFont(struct WinContext *wc, WORD kind, CONST_STRPTR name);
/* Appends the font with a new id: the id, or FMAP_CANCEL without memory. */
UWORD fmap_AddDocFont(struct CTAppData *ad, struct FontName *font);
/* The id of the font's bold, italic or bold italic sibling (added when it is on disk only), else fontId;
 * 0 for an id the table lacks. */
UWORD fmap_StyleVariant(struct WinContext *wc, struct CTAppData *ad, WORD style, UWORD fontId);
void fmap_NumberRtfNames(struct FontMap *map);

PLAT_EXTERN_C_END

#endif
