// Catalogs: OpenCatalogA searches PROGDIR:Catalogs/<language>/<name>, then LOCALE:Catalogs/<language>/<name>,
// for each language wanted, and stops at the built-in language (its texts are the program's own).
#include "plat/dos.h"
#include "plat/locale.h"
#include "plat/utility.h"

#include "locale/catalog_file.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace {

// Opens the catalog of translated texts that suits the wanted languages and answers lookups by
// string id. OpenCatalogA lists the languages and hands candidate paths to load, which gets the
// bytes from readFile, has ParseCatalog decode them and moves the strings into a CatalogImpl. The
// caller holds a pointer to pub, which CloseCatalog and GetCatalogStr cast back, so it must come
// from OpenCatalogA. A null catalog is a normal result: lookups then give the caller's default
// text.
struct CatalogImpl {
    Catalog pub{};   // first: the caller's pointer
    std::string language;
    std::vector<ULONG> ids;             // sorted
    std::vector<std::string> texts;     // texts[i] belongs to ids[i]
};

// The file's bytes; false when it cannot be read or is too large to be a catalog.
bool readFile(const std::string &path, std::vector<UBYTE> &out) {
    BPTR fh = Open(path.c_str(), MODE_OLDFILE);
    if (!fh) return false;
    out.clear();
    UBYTE buf[8192];
    LONG n;
    bool ok = true;
    while ((n = Read(fh, buf, sizeof buf)) > 0) {
        // Tested before the append, so out never grows past the limit, however long the file is.
        if (out.size() + size_t(n) > rt::catalog::kMaxCatalogSize) {
            ok = false;
            break;
        }
        out.insert(out.end(), buf, buf + n);
    }
    if (n < 0) ok = false;
    Close(fh);
    return ok;
}

CatalogImpl *load(const std::string &path, const std::string &language, ULONG wantVersion) {
    std::vector<UBYTE> bytes;
    if (!readFile(path, bytes)) return nullptr;
    rt::catalog::CatalogData data;
    if (!rt::catalog::ParseCatalog(bytes.data(), bytes.size(), data)) {
        rt_Debug("locale: %s is not a catalog\n", path.c_str());
        return nullptr;
    }
    // Version 0 accepts any catalog; another value must match exactly, and a mismatch sends the
    // search on to the next folder or language.
    if (wantVersion && data.version != wantVersion) {
        rt_Debug("locale: %s has version %lu, not %lu\n", path.c_str(), (unsigned long)data.version,
                 (unsigned long)wantVersion);
        return nullptr;
    }
    auto *c = new (std::nothrow) CatalogImpl;
    if (!c) return nullptr;
    c->language = language;
    c->ids.reserve(data.strings.size());
    c->texts.reserve(data.strings.size());
    // ParseCatalog leaves the ids ascending and unique, the order the binary search in
    // GetCatalogStr depends on.
    for (auto &[sid, text] : data.strings) {
        c->ids.push_back(sid);
        c->texts.push_back(std::move(text));
    }
    // These point into c->language, so that string must not change once they are set.
    c->pub.cat_Link.ln_Name = c->language.data();
    c->pub.cat_Language = c->language.data();
    c->pub.cat_Version = data.version;
    c->pub.cat_Revision = data.revision;
    return c;
}

}  // namespace

extern "C" {

struct Catalog *OpenCatalogA(const struct Locale *locale, CONST_STRPTR name, const struct TagItem *tags) {
    if (!name || !*name) return nullptr;
    auto builtIn = reinterpret_cast<CONST_STRPTR>(GetTagData(OC_BuiltInLanguage, IPTR("english"), tags));
    auto language = reinterpret_cast<CONST_STRPTR>(GetTagData(OC_Language, 0, tags));
    ULONG version = ULONG(GetTagData(OC_Version, 0, tags));

    std::vector<std::string> languages;
    if (language) {
        languages.emplace_back(language);
    } else {
        // The default locale is opened only when the caller gave none; its names are copied into
        // languages before it is closed.
        struct Locale *own = locale ? nullptr : OpenLocale(nullptr);
        const struct Locale *l = locale ? locale : own;
        if (l)
            for (int i = 0; i < 10 && l->loc_PrefLanguages[i]; ++i) languages.emplace_back(l->loc_PrefLanguages[i]);
        if (own) CloseLocale(own);
    }
    for (const std::string &lang : languages) {
        if (lang.empty() || lang.find_first_of(":/") != std::string::npos) continue;
        // Stops instead of skipping: with deutsch, english, français and built-in english,
        // français is never tried, because the program's own texts are preferred to it.
        if (builtIn && Stricmp(lang.c_str(), builtIn) == 0) break;   // the program's own texts
        for (const char *dir : {"PROGDIR:Catalogs/", "LOCALE:Catalogs/"})
            if (CatalogImpl *c = load(std::string(dir) + lang + "/" + name, lang, version)) return &c->pub;
    }
    return nullptr;
}

void CloseCatalog(struct Catalog *catalog) { delete reinterpret_cast<CatalogImpl *>(catalog); }

CONST_STRPTR GetCatalogStr(const struct Catalog *catalog, LONG stringNum, CONST_STRPTR defaultString) {
    if (!catalog) return defaultString;
    auto *c = reinterpret_cast<const CatalogImpl *>(catalog);
    auto it = std::lower_bound(c->ids.begin(), c->ids.end(), ULONG(stringNum));
    if (it == c->ids.end() || *it != ULONG(stringNum)) return defaultString;
    // The text belongs to the catalog and is gone after CloseCatalog.
    return c->texts[size_t(it - c->ids.begin())].c_str();
}

}  // extern "C"
