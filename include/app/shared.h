/* AppShared: what every window of the application shares (the shell's sa_Shared, read and written under the
 * application lock). The preference area comes first; the application core's own fields follow. */
#ifndef SB_APP_SHARED_H
#define SB_APP_SHARED_H

#include "prefs/area.h"
#include "gui/iconimage.h"
#include "plat/graphics.h"

#define ASF_OLDPAGEEJECT (1UL << 2)

struct Locale;
struct Catalog;
struct TextFont;
struct ToolWinServer;

/* as_Catalogs slots; catalog numbers are another order (1 main, 2 General, 3 Ackn, 4 GCS) */
#define LOC_SLOT_MAIN    0
#define LOC_SLOT_ACKN    1
#define LOC_SLOT_GENERAL 2
#define LOC_SLOT_GCS     3
#define LOC_SLOTS        4

struct AppShared {
    struct PrefArea as_Prefs;

    /* the drawers of the application (locks; as_MacroDrawer2 a second lock of the macro drawer) */
    BPTR            as_DocDrawer;
    BPTR            as_FontDrawer;
    BPTR            as_GfxDrawer;
    BPTR            as_MacroDrawer;
    BPTR            as_MacroDrawer2;
    BPTR            as_TextClipDrawer;
    BPTR            as_TemplateDrawer;
    /* the screen font (also the own screen's) and the ruler font */
    struct TextFont *as_ScrFont;
    struct TextFont *as_RulerFont;
    struct FontAttr as_ScrFontAttr;
    struct FontAttr as_RulerFontAttr;
    struct ToolWinServer *as_ToolWinServer;
    ULONG           as_Flags;              /* ASF_ */
    WORD            as_FileReqBox[4];      /* the file requester's last left, top, width, height; -1 none */
    WORD            as_ConvertResult;      /* what the automatic conversion answered (1 done) */

    /* localisation: the preset names are compared by address */
    CONST_STRPTR    as_LocaleName;         /* preset of the catalog locale, NULL the user's default */
    CONST_STRPTR    as_LocaleLanguage;     /* the catalogs' language when that preset has no file, else NULL */
    struct Locale  *as_Locale;             /* the catalog locale */
    struct Catalog *as_Catalogs[LOC_SLOTS];
    CONST_STRPTR    as_DateLocaleName;     /* preset of the date locale */
    struct Locale  *as_DateLocale;         /* month and day names */

    /* the pictures of the button strips, the bar and the tool bar (gui/iconimage.h) */
    struct IconImageSet as_ButtonImages;
    struct IconImageSet as_IconImages;

    UWORD           spell_active;          /* background spell checking is on */
    char            as_SpellLanguage[8];   /* the running speller's language, "none" when none */
};

#endif
