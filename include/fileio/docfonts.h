/* The document font table: FontName records with ids that grow with the position, seeded with the default
 * font; the text engine opens the fonts behind the ids. */
#ifndef SCRIBORA_FILEIO_DOCFONTS_H
#define SCRIBORA_FILEIO_DOCFONTS_H

#include "app/window.h"
#include "prefs/records.h"

PLAT_EXTERN_C_BEGIN

#define DOCFONT_DEFAULT      "Vera Sans.font"
#define DOCFONT_NOTFOUND     0xFFFF
#define DOCFONT_NOTINTABLE   (-2)
#define DOCFONT_CANTOPEN     (-3)
#define DOCFONT_CANTOPENMSG  "Can't open this file as an outline font."

BOOL ctf_InitDefaultSans(struct WinContext *wc);
BOOL ctf_AddDocFont(struct WinContext *wc, struct FontName *rec);
BOOL ctf_AddListedFonts(struct WinContext *wc, struct CTAppData *ad, WORD update);
WORD ctf_CheckFont(struct CTAppData *ad, struct FontName *rec);
BOOL ctf_TestFont(const struct FontName *rec);
UWORD ctf_FindFont(struct CTAppData *ad, CONST_STRPTR name);
BOOL ctf_FindOrAddFont(struct CTAppData *ad, struct FontName *rec);
BOOL ctf_SetFontFromPath(struct WinContext *wc, CONST_STRPTR path, struct FontName *rec, WORD showErrors);
WORD ctf_ChooseFont(struct WinContext *wc, struct CTAppData *ad, struct FontName *rec, WORD flag);
WORD ctf_openFont(struct WinContext *wc);
void ctf_CloseFonts(struct CTAppData *ad);
/* The id a new font of a table of FontName records gets: one above the largest id there is (a table read back
 * from a file need not hold its largest id last; ids marked unused by negation do not count); 0 for an empty
 * table. Document fonts and pasted fonts both take it, so no two fonts ever share an id. */
UWORD ctf_NextFontId(const struct DataStream *fonts);

PLAT_EXTERN_C_END

#endif
