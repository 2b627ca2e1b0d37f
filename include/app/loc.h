/* Localisation: the texts of the program by catalog and id, the locales and catalogs of the user's language,
 * and the string tables filled from them (declared in the generated app/loctables.h). */
#ifndef SB_APP_LOC_H
#define SB_APP_LOC_H

#include "app/shared.h"
#include "app/loctables.h"

/* catalog numbers for loc_GetString; any other number means the main catalog */
#define LOC_MAIN    1
#define LOC_GENERAL 2
#define LOC_ACKN    3
#define LOC_GCS     4

#define LOC_PRESETPATH_SIZE 104   /* "SYS:Prefs/Presets/Locales/<name>.prefs" with its NUL */

PLAT_EXTERN_C_BEGIN

/* The catalog's translation of id, else the built-in text; "" for an id outside the catalog's table. Never
 * NULL. shared may be NULL (built-in texts only). */
STRPTR loc_GetString(struct AppShared *shared, LONG catalog, LONG id);

/* (Re)opens the catalog locale from the preset (NULL: the user's default) and the four catalogs, then
 * refills every table of the catalog locale. Without locale.library the tables get the built-in texts. */
void loc_OpenCatalogs(struct AppShared *shared, CONST_STRPTR preset);

/* (Re)opens the date locale from the preset (NULL: the user's default) and refills DateNames. */
void loc_OpenLocale(struct AppShared *shared, CONST_STRPTR preset);

/* The preset's locale, or the user's default for NULL. NULL when the preset file cannot be read, or its path
 * would not fit LOC_PRESETPATH_SIZE. */
struct Locale *loc_OpenLocalePrefs(CONST_STRPTR preset);

/* Closes both locales and the catalogs and empties every table (they point into them). */
void loc_CloseCatalogs(struct AppShared *shared);

PLAT_EXTERN_C_END

#endif
