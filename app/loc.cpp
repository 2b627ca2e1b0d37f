// Localisation: texts by catalog and id, the catalog and date locales, and the string tables filled from them.
#include "app/loc.h"
#include "app/locdata.h"

#include "plat/locale.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

char g_noText[1];   // "" for ids without a text; writable type only, never written

const LONG kSlotCatalog[LOC_SLOTS] = {LOC_MAIN, LOC_ACKN, LOC_GENERAL, LOC_GCS};

LONG slotOf(LONG catalog) {
    switch (catalog) {
    case LOC_GENERAL: return LOC_SLOT_GENERAL;
    case LOC_ACKN: return LOC_SLOT_ACKN;
    case LOC_GCS: return LOC_SLOT_GCS;
    default: return LOC_SLOT_MAIN;
    }
}

// The first two steps of both openers: a locale opened with another preset is closed; none open → the preset's,
// else (a preset without a file) the user's default, whose catalogs are then asked for the preset's language.
void reopen(CONST_STRPTR &name, struct Locale *&locale, CONST_STRPTR preset, CONST_STRPTR *language) {
    if (locale && preset != name) {
        CloseLocale(locale);
        locale = nullptr;
    }
    name = preset;
    if (locale) return;
    if (language) *language = nullptr;
    locale = loc_OpenLocalePrefs(preset);
    if (!locale && preset) {
        locale = OpenLocale(nullptr);
        if (language) *language = preset;
    }
}

// Every table of the one locale, entry by entry. Locale strings fall back to their English text when
// locale.library is not there, so no keyed table is ever cut short by a NULL.
void fill(struct AppShared *shared, bool date) {
    struct Locale *locale = date ? shared->as_DateLocale : shared->as_Locale;
    for (const struct loc_Table *t = loc_Tables; t->lt_Name; ++t) {
        if (bool(t->lt_DateLocale) != date) continue;
        for (LONG i = 0; i < t->lt_Count; ++i) {
            const struct loc_Entry &e = t->lt_Entries[i];
            CONST_STRPTR s = nullptr;
            switch (e.le_Kind) {
            case LOCE_KEY:
            case LOCE_FIXED: s = e.le_Text; break;
            case LOCE_ID: s = loc_GetString(shared, e.le_Catalog, e.le_Value); break;
            case LOCE_LOCALE: s = LocaleBase && locale ? GetLocaleStr(locale, ULONG(e.le_Value)) : e.le_Text; break;
            default: break;
            }
            t->lt_Strings[i] = const_cast<STRPTR>(s);
        }
        if (t->lt_Keyed) t->lt_Strings[t->lt_Count] = nullptr;
    }
}

} // namespace

extern "C" STRPTR loc_GetString(struct AppShared *shared, LONG catalog, LONG id) {
    if (catalog != LOC_GENERAL && catalog != LOC_ACKN && catalog != LOC_GCS) catalog = LOC_MAIN;
    const struct loc_Catalog &builtIn = loc_BuiltInCatalogs[catalog - 1];
    if (id < 0 || id >= builtIn.lc_Count) return g_noText;   // ids reach here from tables and macros
    CONST_STRPTR text = builtIn.lc_Texts[id].text;
    if (LocaleBase && shared) {
        if (const struct Catalog *cat = shared->as_Catalogs[slotOf(catalog)]) {
            CONST_STRPTR translated = GetCatalogStr(cat, id, text);
            if (translated) text = translated;
        }
    }
    return const_cast<STRPTR>(text);
}

extern "C" void loc_OpenCatalogs(struct AppShared *shared, CONST_STRPTR preset) {
    if (!shared) return;
    if (LocaleBase) {
        reopen(shared->as_LocaleName, shared->as_Locale, preset, &shared->as_LocaleLanguage);
        for (LONG slot = 0; slot < LOC_SLOTS; ++slot) {
            if (shared->as_Catalogs[slot]) CloseCatalog(shared->as_Catalogs[slot]);
            CONST_STRPTR language = shared->as_LocaleLanguage;
            const struct TagItem tags[] = {{OC_Version, 1},
                                           {language ? ULONG(OC_Language) : ULONG(TAG_IGNORE), IPTR(language)},
                                           {TAG_DONE, 0}};
            shared->as_Catalogs[slot] =
                OpenCatalogA(shared->as_Locale, loc_BuiltInCatalogs[kSlotCatalog[slot] - 1].lc_FileName, tags);
        }
    }
    fill(shared, false);
}

extern "C" void loc_OpenLocale(struct AppShared *shared, CONST_STRPTR preset) {
    if (!shared) return;
    if (LocaleBase) reopen(shared->as_DateLocaleName, shared->as_DateLocale, preset, nullptr);
    fill(shared, true);
}

extern "C" struct Locale *loc_OpenLocalePrefs(CONST_STRPTR preset) {
    if (!preset) return OpenLocale(nullptr);
    static const char kDir[] = "SYS:Prefs/Presets/Locales/", kSuffix[] = ".prefs";
    // a name that does not fit is no preset file, never the file of a shorter name
    if (sizeof kDir - 1 + std::strlen(preset) + sizeof kSuffix > LOC_PRESETPATH_SIZE) return nullptr;
    char path[LOC_PRESETPATH_SIZE];
    FormatText(path, "SYS:Prefs/Presets/Locales/%s.prefs", preset);
    return OpenLocale(path);
}

extern "C" void loc_CloseCatalogs(struct AppShared *shared) {
    if (!shared) return;
    if (LocaleBase) {
        for (struct Catalog *&cat : shared->as_Catalogs)
            if (cat) CloseCatalog(cat);
        if (shared->as_Locale) CloseLocale(shared->as_Locale);
        if (shared->as_DateLocale) CloseLocale(shared->as_DateLocale);
    }
    for (struct Catalog *&cat : shared->as_Catalogs) cat = nullptr;
    shared->as_Locale = shared->as_DateLocale = nullptr;
    shared->as_LocaleName = shared->as_DateLocaleName = shared->as_LocaleLanguage = nullptr;
    // the tables pointed into what was closed: back to the built-in texts
    fill(shared, false);
    fill(shared, true);
}
