// Catalogs: a German catalog made with mkcatalog overrides exactly its ids; the language search through
// PROGDIR: and LOCALE:; versions and the built-in language; malformed files; mkcatalog's own errors.
#include "plat/dos.h"
#include "plat/locale.h"
#include "plat/utility.h"

#include "locale/catalog_file.h"
#include "testkit/fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;

// mkcatalog's exit code (-1 when it could not run); its error output is left to the test's.
int mkcatalog(std::vector<std::string> args) {
    args.insert(args.begin(), MKCATALOG);
    // These pointers go into the strings of args, so args must not change between here and the
    // spawn; the null at the end is what posix_spawn expects.
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, MKCATALOG, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int st = 0;
    waitpid(pid, &st, 0);
    // A tool killed by a signal gives -1 as well, which no test takes for an ordinary refusal.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Makes the missing parent directories first and writes in binary, so the bytes of the text reach
// the file unchanged.
void writeFile(const fs::path &p, const std::string &text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

void writeBytes(const fs::path &p, const std::vector<UBYTE> &b) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
}

// Each catalog gets revision 3, so version 2 reads "$VER: T.catalog 2.3". The language inside is
// "x" wherever the file is put; the tests that find it do so by the name of its directory.
std::vector<UBYTE> catalogOf(UWORD version, std::vector<std::pair<ULONG, std::string>> strings) {
    rt::catalog::CatalogData c;
    c.versionString = "$VER: T.catalog " + std::to_string(version) + ".3";
    c.language = "x";
    c.strings = std::move(strings);
    return rt::catalog::EncodeCatalog(c);
}

class CatalogTest : public rt_test::SysrootFixture {
protected:
    void PrepareSysroot() override {
        // the German catalog the program would find, made by the tool
        writeFile(Root() + "/de.txt",
                  "# two texts of the main catalog\n"
                  "148: Abbrechen\n"
                  "  1146 :   Schlie\xc3\x9f" "en\\n\\x41\n");
        fs::create_directories(ProgDir() + "/Catalogs/deutsch");
        ASSERT_EQ(mkcatalog({"-l", "deutsch", "-v", "1", "-n", "Scribora.catalog", Root() + "/de.txt",
                             ProgDir() + "/Catalogs/deutsch/Scribora.catalog"}), 0);
        writeFile(HomeDir() + "/deutsch.prefs", "language = deutsch\npreflanguages = deutsch, english\n");
        writeFile(HomeDir() + "/search.prefs", "preflanguages = dansk, deutsch, english\n");
        writeFile(HomeDir() + "/englishfirst.prefs", "preflanguages = english, deutsch\n");
        // the search: PROGDIR: and a LOCALE: of this test (assigned after boot)
        writeBytes(ProgDir() + "/Catalogs/deutsch/T.catalog", catalogOf(1, {{1, "progdir-de"}}));
        // Each T.catalog holds a text for id 1 that names its own place, so the text read back
        // tells which file the search chose. The Danish one alone has version 2, which lets a
        // requested version decide between languages.
        writeBytes(ProgDir() + "/Catalogs/english/T.catalog", catalogOf(1, {{1, "english"}}));
        writeBytes(Root() + "/loc/Catalogs/deutsch/T.catalog", catalogOf(1, {{1, "locale-de"}}));
        writeBytes(Root() + "/loc/Catalogs/dansk/T.catalog", catalogOf(2, {{1, "locale-da"}}));
        // The directory name is UTF-8, while the test asks for the language in Latin-1. The
        // literal is split because a hex escape takes in every hex digit that follows, and the "a"
        // of "ais" is one.
        writeBytes(Root() + "/loc/Catalogs/fran\xc3\xa7" "ais/T.catalog", catalogOf(1, {{1, "locale-fr"}}));
    }
    // Points LOCALE: at the loc directory under the test's root; a test has to call this before it
    // opens catalogs from there. The lock is not released here, since a successful AssignLock
    // takes it over.
    void useTestLocaleDir() {
        char name[512];
        ASSERT_TRUE(rt_PlatformPath((Root() + "/loc").c_str(), name, sizeof name));
        ASSERT_TRUE(AssignLock("LOCALE", Lock(name, SHARED_LOCK)));
    }
};

TEST_F(CatalogTest, GermanTwoStringCatalogOverridesExactlyThoseIds) {
    struct Locale *de = OpenLocale("Home:deutsch.prefs");
    ASSERT_NE(de, nullptr);
    const TagItem tags[] = {{OC_Version, 1}, {TAG_DONE, 0}};
    struct Catalog *cat = OpenCatalogA(de, "Scribora.catalog", tags);
    ASSERT_NE(cat, nullptr);
    EXPECT_STREQ(cat->cat_Language, "deutsch");
    EXPECT_EQ(cat->cat_Version, 1);
    EXPECT_STREQ(GetCatalogStr(cat, 148, "Cancel"), "Abbrechen");
    EXPECT_STREQ(GetCatalogStr(cat, 1146, "Untitled"), "Schlie\xdf" "en\nA");   // ISO-8859-1, escapes done
    // Direct neighbours of the two ids, a few more distant ones, zero and a negative id: a lookup
    // that took the nearest entry would fail here.
    for (LONG id : {0, 147, 149, 652, 1145, 1147, 1240, -1}) {
        const char *def = "built-in";
        // Compares pointers, not text: for an unknown id the caller's own default must come back.
        EXPECT_EQ(GetCatalogStr(cat, id, def), def) << id;
    }
    CloseCatalog(cat);
    CloseLocale(de);
    // A null catalog is a normal argument: the default text is answered and closing does nothing,
    // so a program can run on without a catalog.
    EXPECT_STREQ(GetCatalogStr(nullptr, 148, "Cancel"), "Cancel");
    CloseCatalog(nullptr);
}

TEST_F(CatalogTest, LanguageSearchVersionsAndTheBuiltInLanguage) {
    useTestLocaleDir();
    // Marks a tag to be left out. It is compared by address, which keeps nullptr free as a real
    // value: a built-in language of nullptr is passed on as a tag, whereas unset sends no tag at
    // all.
    const char *unset = "unset";
    // The rows for search.prefs prefer dansk, deutsch, english in that order. Asked for version 1,
    // the search passes over the Danish version 2 and takes the German file in PROGDIR:. Version 0
    // accepts what comes first, the Danish one, and version 3 matches nothing. Reaching the
    // built-in language ends the search without a catalog, as the program's own texts are already
    // in it.
    struct Case {
        const char *preset;    // nullptr: the locale NULL
        const char *language;  // OC_Language, or unset
        ULONG version;
        const char *builtIn;   // OC_BuiltInLanguage, or unset
        const char *expect;    // text of id 1, nullptr: no catalog
    } const cases[] = {
        {"Home:search.prefs", unset, 1, unset, "progdir-de"},   // dansk is version 2; PROGDIR: before LOCALE:
        {"Home:search.prefs", unset, 0, unset, "locale-da"},
        {"Home:search.prefs", unset, 2, unset, "locale-da"},
        {"Home:search.prefs", unset, 3, unset, nullptr},
        {"Home:englishfirst.prefs", unset, 0, unset, nullptr},      // the built-in language comes first
        {"Home:englishfirst.prefs", unset, 0, nullptr, "english"},  // no built-in language
        {"Home:englishfirst.prefs", unset, 0, "deutsch", "english"},
        {nullptr, "fran\xe7" "ais", 1, unset, "locale-fr"},        // Latin-1 names reach UTF-8 directories
        {"Home:search.prefs", "English", 0, unset, nullptr},
        {"Home:search.prefs", "deutsch", 1, "deutsch", nullptr},
        {"Home:search.prefs", "dansk", 0, unset, "locale-da"},
        {"Home:search.prefs", "../deutsch", 0, unset, nullptr},    // a language is a name, not a path
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.preset ? c.preset : "NULL") + " " + (c.language ? c.language : "NULL") + " v" +
                     std::to_string(c.version));
        struct Locale *loc = c.preset ? OpenLocale(c.preset) : nullptr;
        if (c.preset) {
            ASSERT_NE(loc, nullptr);
        }
        std::vector<TagItem> tags;
        tags.push_back({OC_Version, c.version});
        // Compares the pointers on purpose; the row holds the very pointer of unset when the tag
        // is to be omitted.
        if (c.language != unset) tags.push_back({OC_Language, IPTR(c.language)});
        if (c.builtIn != unset) tags.push_back({OC_BuiltInLanguage, IPTR(c.builtIn)});
        tags.push_back({TAG_DONE, 0});
        struct Catalog *cat = OpenCatalogA(loc, "T.catalog", tags.data());
        if (c.expect) {
            ASSERT_NE(cat, nullptr);
            EXPECT_STREQ(GetCatalogStr(cat, 1, "default"), c.expect);
            // The 3 comes from the ".3" that catalogOf puts behind the version.
            EXPECT_EQ(cat->cat_Revision, 3);
        } else {
            EXPECT_EQ(cat, nullptr);
        }
        // In some rows the catalog or the locale is null, so both calls must accept that too.
        CloseCatalog(cat);
        CloseLocale(loc);
    }
    struct Locale *loc = OpenLocale("Home:search.prefs");
    // A null tag list is allowed, and a missing file or a null name gives no catalog.
    EXPECT_EQ(OpenCatalogA(loc, "Missing.catalog", nullptr), nullptr);
    EXPECT_EQ(OpenCatalogA(loc, nullptr, nullptr), nullptr);
    CloseLocale(loc);
}

// Each damaged file replaces the German T.catalog in PROGDIR:, the first place searched. The open
// must still succeed with the German one in LOCALE:, and the debug output must show that the bad
// file was noticed and not just missed.
TEST_F(CatalogTest, MalformedCatalogsAreRefusedAndTheSearchGoesOn) {
    useTestLocaleDir();
    const std::vector<UBYTE> good = catalogOf(1, {{1, "progdir-de"}, {2, "two"}});
    // Overwrites bytes in a copy of the good catalog without changing its length, so each case
    // differs from a readable file in one field. The patch has to fit behind its offset.
    auto with = [&](size_t at, std::vector<UBYTE> bytes) {
        std::vector<UBYTE> b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + long(at));
        return b;
    };
    // offsets in `good`: FORM 0, size 4, CTLG 8, FVER 12 (its size 16), LANG, CSET, STRS
    const size_t strs = size_t(std::search(good.begin(), good.end(), std::begin("STRS"), std::begin("STRS") + 4) - good.begin());
    // Behind the STRS id come its size, then the first string's id at +8 and its length at +12.
    // Cutting at +14 therefore splits that length, and the patches at +12 set it to 256 or
    // 0xFFFFFFFC. The second would wrap to 4 in 32-bit arithmetic if 8 were added, and so slip
    // past a careless bounds check.
    struct Bad {
        const char *what;
        std::vector<UBYTE> bytes;
    } const cases[] = {
        {"empty", {}},
        {"only the FORM header", std::vector<UBYTE>(good.begin(), good.begin() + 12)},
        {"cut inside STRS", std::vector<UBYTE>(good.begin(), good.begin() + long(strs) + 14)},
        {"not a FORM", with(0, {'L', 'I', 'S', 'T'})},
        {"not a CTLG", with(8, {'C', 'T', 'L', 'X'})},
        {"FORM larger than the file", with(4, {0, 0, 0x10, 0})},
        {"FORM smaller than its type", with(4, {0, 0, 0, 2})},
        {"chunk larger than the FORM", with(16, {0x7F, 0xFF, 0xFF, 0xFF})},
        {"string longer than STRS", with(strs + 12, {0, 0, 1, 0})},
        {"string length near 2^32", with(strs + 12, {0xFF, 0xFF, 0xFF, 0xFC})},
        {"no STRS", with(strs, {'S', 'T', 'R', 'X'})},
    };
    for (const Bad &b : cases) {
        SCOPED_TRACE(b.what);
        writeBytes(ProgDir() + "/Catalogs/deutsch/T.catalog", b.bytes);
        // Cleared for each case, so that a message from the case before cannot satisfy the check
        // below.
        Debug().Clear();
        const TagItem tags[] = {{OC_Language, IPTR("deutsch")}, {TAG_DONE, 0}};
        struct Catalog *cat = OpenCatalogA(nullptr, "T.catalog", tags);
        ASSERT_NE(cat, nullptr);   // the well-formed one in LOCALE:
        EXPECT_STREQ(GetCatalogStr(cat, 1, "default"), "locale-de");
        EXPECT_TRUE(Debug().Contains("is not a catalog"));
        CloseCatalog(cat);
    }
    // the well-formed original, and a catalog whose last string goes without padding, do read
    writeBytes(ProgDir() + "/Catalogs/deutsch/T.catalog", good);
    const TagItem tags[] = {{OC_Language, IPTR("deutsch")}, {TAG_DONE, 0}};
    struct Catalog *cat = OpenCatalogA(nullptr, "T.catalog", tags);
    ASSERT_NE(cat, nullptr);
    EXPECT_STREQ(GetCatalogStr(cat, 2, "default"), "two");
    CloseCatalog(cat);
    rt::catalog::CatalogData d;
    // The sizes are exact: 11 is 4 for the id, 4 for the length and 3 for "abc"; 23 is that plus 4
    // for CTLG and 8 for the chunk header. No byte follows the text, so a reader that insists on
    // padding would run past the end.
    const UBYTE unpadded[] = {'F', 'O', 'R', 'M', 0, 0, 0, 23, 'C', 'T', 'L', 'G', 'S', 'T', 'R', 'S', 0, 0, 0, 11,
                              0, 0, 0, 9, 0, 0, 0, 3, 'a', 'b', 'c'};
    ASSERT_TRUE(rt::catalog::ParseCatalog(unpadded, sizeof unpadded, d));
    ASSERT_EQ(d.strings.size(), 1u);
    EXPECT_EQ(d.strings[0].second, "abc");
}

TEST_F(CatalogTest, MkcatalogRefusesWhatItCannotWrite) {
    const std::string out = Root() + "/out.catalog";
    // In order: a duplicate id, an id that is no number, a missing colon, an unknown escape, a hex
    // escape of one digit, a NUL in the text, a character outside Latin-1, a byte that is not
    // valid UTF-8, and a negative id.
    for (const char *text : {"1: a\n1: b\n", "x: a\n", "1 a\n", "1: \\q\n", "1: \\x4\n", "1: \\x00\n",
                             "1: \xe2\x82\xac\n", "1: \xff\n", "-1: a\n"}) {
        SCOPED_TRACE(text);
        writeFile(Root() + "/bad.txt", text);
        // Exactly 1 is expected: the helper's -1 for a tool that did not start or crashed must not
        // count as a refusal.
        EXPECT_EQ(mkcatalog({Root() + "/bad.txt", out}), 1);
    }
    writeFile(Root() + "/latin1.txt", "0x10: \xff\n");   // bytes as they stand with --latin1
    ASSERT_EQ(mkcatalog({"--latin1", Root() + "/latin1.txt", out}), 0);
    std::ifstream in(out, std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration.
    std::vector<UBYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rt::catalog::CatalogData d;
    ASSERT_TRUE(rt::catalog::ParseCatalog(bytes.data(), bytes.size(), d));
    // With no name or version given, the tool takes the output file's name and 1.0.
    EXPECT_EQ(d.versionString, "$VER: out.catalog 1.0");
    ASSERT_EQ(d.strings.size(), 1u);
    // The id 0x10 was read as hexadecimal, giving 16.
    EXPECT_EQ(d.strings[0], (std::pair<ULONG, std::string>{16, "\xff"}));
}

}  // namespace
