/* The built-in texts and the table descriptions that genstrings.py makes from strings/strings.txt. */
#ifndef SB_APP_LOCDATA_H
#define SB_APP_LOCDATA_H

#include "app/loctables.h"
#include "plat/types.h"

/* entry n of a catalog has id n; {0, NULL} after the last */
struct loc_BuiltIn {
    QUAD         id;
    CONST_STRPTR text;
};

struct loc_Catalog {
    CONST_STRPTR              lc_FileName;
    const struct loc_BuiltIn *lc_Texts;
    LONG                      lc_Count;
};

enum { LOCE_KEY = 1, LOCE_FIXED, LOCE_ID, LOCE_LOCALE, LOCE_NULL };

struct loc_Entry {
    UBYTE        le_Kind;
    UBYTE        le_Catalog;   /* LOCE_ID: catalog number */
    LONG         le_Value;     /* LOCE_ID: id; LOCE_LOCALE: GetLocaleStr number */
    CONST_STRPTR le_Text;      /* key, fixed text, or the locale string's text without locale.library */
};

struct loc_Table {
    CONST_STRPTR            lt_Name;
    STRPTR                 *lt_Strings;   /* keyed: lt_Count + 1 slots, the last stays NULL */
    const struct loc_Entry *lt_Entries;
    LONG                    lt_Count;
    UBYTE                   lt_Keyed;
    UBYTE                   lt_DateLocale; /* filled by loc_OpenLocale, else by loc_OpenCatalogs */
};

#define LOC_CATALOGS 4

PLAT_EXTERN_C_BEGIN
extern const struct loc_Catalog loc_BuiltInCatalogs[LOC_CATALOGS];   /* catalog numbers 1..4 */
extern const struct loc_Table   loc_Tables[];                        /* lt_Name NULL after the last */
PLAT_EXTERN_C_END

#endif
