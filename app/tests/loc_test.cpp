// Localisation: texts by catalog and id with and without catalogs, a German catalog from mkcatalog, the
// catalog locale's preset and its language, the preset path limit, the tables of the catalog and date locales,
// and the built-in texts when locale.library is not there.
#include "app/loc.h"

#include "plat/locale.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"
#include "testkit/fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// Opens the program's catalogs and locales in a private system tree and checks what loc_GetString
// and the global text tables then hold. The fixture gives each test a zeroed AppShared, which
// loc_OpenCatalogs and loc_OpenLocale fill and loc_CloseCatalogs empties. A derived fixture adds
// German and Klingon catalogs compiled by the mkcatalog tool. The tables are globals refilled by
// each open and close, so a test opens what it needs before it reads them.
extern char **environ;

namespace {

namespace fs = std::filesystem;

// Runs the tool and waits for it. The answer is its exit status, or -1 if it could not start or
// was ended by a signal, so only 0 means that a catalog was made.
int mkcatalog(std::vector<std::string> args) {
    args.insert(args.begin(), MKCATALOG);
    std::vector<char *> argv;
    // The pointers are taken after the program's path has been inserted in front, since the
    // insertion moves the strings.
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, MKCATALOG, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int st = 0;
    waitpid(pid, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Makes the parent directories first, as an ofstream does not create them. The stream closes at
// the end of its statement, so the tool can read the file at once.
void writeFile(const fs::path &p, const std::string &text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Holds the AppShared and the shell library's base for one test. The helpers build catalogs and
// look up table entries.
class LocTest : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SysrootFixture::SetUp());
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        ASSERT_NE(QvShellBase, nullptr);
        // Zeroed memory stands for a program that has opened nothing yet: catalogs, locales and
        // names are all null.
        shared_ = static_cast<AppShared *>(std::calloc(1, sizeof(AppShared)));
    }
    void TearDown() override {
        // The catalogs are closed while the libraries and the system tree are still there. The
        // null checks cover a SetUp that stopped at an assertion, before one of the pointers was
        // set.
        if (shared_) loc_CloseCatalogs(shared_);
        std::free(shared_);
        if (QvShellBase) CloseLibrary(&QvShellBase->qb_Library);
        QvShellBase = nullptr;
        // The base fixture goes last, the reverse of SetUp.
        SysrootFixture::TearDown();
    }

    // a catalog of the program in PROGDIR:Catalogs/<language>/, made by the tool as a translator would
    void MakeCatalog(const std::string &language, const std::string &name, const std::string &lines) {
        const std::string src = Root() + "/" + language + "-" + name + ".txt";
        writeFile(src, lines);
        const std::string dir = ProgDir() + "/Catalogs/" + language;
        fs::create_directories(dir);
        // The name given with -n is also the file's name, and each line of the source reads "id:
        // text". A tool failure ends this helper only, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(mkcatalog({"-l", language, "-v", "1", "-n", name, src, dir + "/" + name}), 0) << name;
    }

    // Index 0 is the string right after the key. A null answer becomes "<NULL>", because a
    // std::string cannot be built from a null pointer; that also keeps the end of a table apart
    // from an empty text.
    std::string Table(STRPTR *table, const char *key, LONG index) {
        STRPTR s = GetTableString(const_cast<CONST_STRPTR *>(table), key, index);
        return s ? s : "<NULL>";
    }

    AppShared *shared_ = nullptr;
};

// Clears LocaleBase for a scope, as if locale.library had not opened.
struct NoLocaleLibrary {
    // Member initialisers run before the constructor's body, so the old base is saved before it is
    // cleared.
    struct LocaleBase *saved = LocaleBase;
    NoLocaleLibrary() { LocaleBase = nullptr; }
    ~NoLocaleLibrary() { LocaleBase = saved; }
};

// No catalog is installed, so the texts come from the built-in tables. An id outside its table
// gives an empty string and never null: catalog 2 ends at id 48, so 49 is empty. A catalog number
// outside 1 to 4 is read as catalog 1.
TEST_F(LocTest, BuiltInTextsByCatalogAndId) {
    loc_OpenCatalogs(shared_, nullptr);
    ASSERT_NE(shared_->as_Locale, nullptr);
    for (struct Catalog *cat : shared_->as_Catalogs) EXPECT_EQ(cat, nullptr);   // none installed
    struct Case {
        LONG catalog, id;
        const char *text;
    } cases[] = {
        {1, 652, "OK"}, {1, 1240, "Swedish"}, {1, 0, "# of"}, {1, 1146, "Untitled"}, {1, 148, "Cancel"},
        {1, 150, "Can't close screen.\nPlease close all visitor windows\non the Scribora screen."},
        {1, 1241, "New Document"},                 // the first of the program's own ids
        {0, 652, "OK"}, {7, 652, "OK"}, {-3, 652, "OK"},   // any other number: the main catalog
        {2, 0, "One"}, {2, 32, "May"}, {2, 48, "US English"},
        {3, 42, "Scribora uses the following OpenSource packages:"}, {4, 0, "Could not initialise Grammar Checker."},
        {1, 4, ""}, {3, 0, "Scribora"}, {4, 90, ""},   // numbers the catalogs use, with and without a text of ours
        {1, -1, ""}, {1, LOC_CATALOG1_COUNT, ""}, {1, 0x7fffffff, ""},   // outside the tables
        {2, 49, ""}, {3, 43, ""}, {4, 91, ""}, {2, -1, ""},
    };
    for (const Case &c : cases) {
        STRPTR s = loc_GetString(shared_, c.catalog, c.id);
        ASSERT_NE(s, nullptr) << c.catalog << "/" << c.id;
        EXPECT_STREQ(s, c.text) << c.catalog << "/" << c.id;
    }
    // Works without an AppShared too, from the built-in texts.
    EXPECT_STREQ(loc_GetString(nullptr, 1, 652), "OK");
}

// The German set leaves out the GCS catalog and most ids on purpose, so that one test sees both
// translated and built-in texts. Id 5000 lies past the table of catalog 1. Klingon has a main
// catalog but no locale preset.
class GermanCatalogs : public LocTest {
protected:
    void PrepareSysroot() override {
        ASSERT_NO_FATAL_FAILURE(MakeCatalog("deutsch", "Scribora.catalog",
                                            "652: Gut\n1241: Neues Dokument\n869: Speichern\n5000: zu weit\n"));
        ASSERT_NO_FATAL_FAILURE(MakeCatalog("deutsch", "Scribora-General.catalog", "0: Eins\n"));
        ASSERT_NO_FATAL_FAILURE(MakeCatalog("deutsch", "Scribora-Ackn.catalog", "42: Danksagung\n"));
        ASSERT_NO_FATAL_FAILURE(MakeCatalog("klingon", "Scribora.catalog", "652: Qapla'\n"));
    }
};

TEST_F(GermanCatalogs, TranslatedIdsFromTheCatalogTheRestBuiltIn) {
    // Static, because AppShared keeps the pointer and not a copy: the check below compares
    // addresses. A caller's string must live as long as the catalogs are open.
    static const char kDeutsch[] = "deutsch";
    loc_OpenCatalogs(shared_, kDeutsch);
    EXPECT_EQ(shared_->as_LocaleName, kDeutsch);
    EXPECT_EQ(shared_->as_LocaleLanguage, nullptr);   // the preset file exists
    EXPECT_NE(shared_->as_Catalogs[LOC_SLOT_MAIN], nullptr);
    // No German GCS catalog was made, so the slot stays null and catalog 4 answers with its
    // built-in text further down.
    EXPECT_EQ(shared_->as_Catalogs[LOC_SLOT_GCS], nullptr);

    EXPECT_STREQ(loc_GetString(shared_, 1, 652), "Gut");
    EXPECT_STREQ(loc_GetString(shared_, 1, 148), "Cancel");
    // An unknown catalog number falls back to the main catalog, and there to the translated text.
    EXPECT_STREQ(loc_GetString(shared_, 9, 652), "Gut");
    EXPECT_STREQ(loc_GetString(shared_, 2, 0), "Eins");          // catalog 2 is General ...
    EXPECT_STREQ(loc_GetString(shared_, 3, 42), "Danksagung");   // ... and 3 Ackn, whatever the slot order
    // Id 1 is missing from the German General catalog; each id falls back on its own, not the
    // catalog as a whole.
    EXPECT_STREQ(loc_GetString(shared_, 2, 1), "Two");
    EXPECT_STREQ(loc_GetString(shared_, 4, 0), "Could not initialise Grammar Checker.");
    EXPECT_STREQ(loc_GetString(shared_, 1, 5000), "");           // translated, but outside the table

    // the tables follow the catalog and the catalog locale
    EXPECT_EQ(Table(AppStrings, "BUTTONTEXT", 0), "Gut");
    // Id 148 has no German line, so the table keeps the built-in text next to a translated one.
    EXPECT_EQ(Table(AppStrings, "BUTTONTEXT", 1), "Cancel");
    // None of the catalogs holds this word: it is the locale's own YESSTR, so it changes with the
    // locale and not with the catalog.
    EXPECT_EQ(Table(AppStrings, "BUTTONTEXT", 2), "Ja");
    EXPECT_EQ(Table(AppStrings, "APPLTEXT", 0), "Scribora 7.0");   // fixed texts stay
    // The one translation of id 869 reaches each place that uses the id, here two tables and,
    // below, a command name.
    EXPECT_EQ(Table(ShellTexts, "B", 2), "Speichern");
    EXPECT_EQ(Table(FileReqStrings, "B", 1), "Speichern");
    // Command 1 takes its name from id 1241, the same id as "New Document" in the built-in texts.
    EXPECT_STREQ(CommandNames[1], "Neues Dokument");
    EXPECT_STREQ(CommandNames[3], "Speichern");   // the command shares the id of the same text

    // another preset refills everything; english stops the search at the built-in language
    static const char kEnglish[] = "english";
    // Opened over the German set without a close in between. The old catalog must be dropped, or
    // "Gut" would remain in the tables.
    loc_OpenCatalogs(shared_, kEnglish);
    EXPECT_EQ(shared_->as_Catalogs[LOC_SLOT_MAIN], nullptr);
    EXPECT_STREQ(loc_GetString(shared_, 1, 652), "OK");
    EXPECT_EQ(Table(AppStrings, "BUTTONTEXT", 0), "OK");
    EXPECT_EQ(Table(AppStrings, "BUTTONTEXT", 2), "Yes");
    EXPECT_STREQ(CommandNames[1], "New Document");
}

TEST_F(GermanCatalogs, PresetWithoutFileAsksTheCatalogsForItsLanguage) {
    static const char kKlingon[] = "klingon";   // no SYS:Prefs/Presets/Locales/klingon.prefs
    // Asked for directly, a preset without a file gives no locale at all; the fallback to the
    // default locale is made by loc_OpenCatalogs.
    EXPECT_EQ(loc_OpenLocalePrefs(kKlingon), nullptr);
    loc_OpenCatalogs(shared_, kKlingon);
    ASSERT_NE(shared_->as_Locale, nullptr);          // the user's default locale
    // Set only when the preset has no file: the name itself then serves as the language for the
    // catalog search. With the German preset above it stayed null.
    EXPECT_EQ(shared_->as_LocaleLanguage, kKlingon);
    EXPECT_STREQ(loc_GetString(shared_, 1, 652), "Qapla'");
    loc_OpenCatalogs(shared_, kKlingon);             // the same preset keeps its locale and its language
    EXPECT_STREQ(loc_GetString(shared_, 1, 652), "Qapla'");
    // The fourth PST string is another use of id 652, so it follows the catalog as well.
    EXPECT_EQ(Table(AppStrings, "PST", 3), "Qapla'");
}

TEST_F(GermanCatalogs, WithoutLocaleLibraryTheBuiltInTexts) {
    loc_OpenCatalogs(shared_, "deutsch");
    ASSERT_STREQ(loc_GetString(shared_, 1, 652), "Gut");
    // Ends with the test's scope, before TearDown, so the German catalog opened above is closed
    // with the library's base back in place.
    NoLocaleLibrary none;
    EXPECT_STREQ(loc_GetString(shared_, 1, 652), "OK");   // the open catalog is not asked

    // A second AppShared, so that the library can be missing from the very start, and shared_ with
    // its open catalog is left alone.
    AppShared *fresh = static_cast<AppShared *>(std::calloc(1, sizeof(AppShared)));
    loc_OpenCatalogs(fresh, nullptr);
    loc_OpenLocale(fresh, nullptr);
    EXPECT_EQ(fresh->as_Locale, nullptr);
    EXPECT_EQ(fresh->as_DateLocale, nullptr);
    EXPECT_EQ(Table(AppStrings, "BUTTONTEXT", 0), "OK");
    // The yes and no strings normally come from the locale. A null in their place would end the
    // table early, and PST behind them could not be found.
    EXPECT_EQ(Table(AppStrings, "BUTTONTEXT", 3), "No");   // locale strings in English, the table not cut
    EXPECT_EQ(Table(AppStrings, "PST", 0), "ScriboraPubScreen");
    EXPECT_EQ(Table(ShellTexts, "B", 21), "Invalid String");
    EXPECT_STREQ(CommandNames[12], "Quit");
    EXPECT_STREQ(DateNames[12], "January");
    EXPECT_STREQ(DateNames[40], "AM");
    // Closing must also work when nothing could be opened. It comes before the free, as it reads
    // the structure.
    loc_CloseCatalogs(fresh);
    std::free(fresh);
}

// The sum is 26 for the directory, 71 for the name, 6 for ".prefs" and 1 for the NUL, together
// 104. One more character makes 105 and must be refused.
TEST_F(LocTest, PresetPathMustFitItsBuffer) {
    // "SYS:Prefs/Presets/Locales/" + name + ".prefs" + NUL: 71 characters fill the 104 bytes
    const std::string fits(71, 'f'), tooLong(72, 'f');
    const std::string dir = SysDir() + "/Prefs/Presets/Locales/";
    writeFile(dir + fits + ".prefs", "language = deutsch\n");
    // The file for the long name does exist, so a null answer below comes from the length and not
    // from a missing file.
    writeFile(dir + tooLong + ".prefs", "language = deutsch\n");

    struct Locale *l = loc_OpenLocalePrefs(fits.c_str());
    ASSERT_NE(l, nullptr);
    EXPECT_STREQ(GetLocaleStr(l, YESSTR), "Ja");
    // A locale from loc_OpenLocalePrefs belongs to the caller, who closes it.
    CloseLocale(l);
    EXPECT_EQ(loc_OpenLocalePrefs(tooLong.c_str()), nullptr);   // never the file of a cut name
    EXPECT_EQ(loc_OpenLocalePrefs(std::string(500, 'x').c_str()), nullptr);

    l = loc_OpenLocalePrefs("deutsch");   // the build's presets are in the test's SYS:Prefs
    ASSERT_NE(l, nullptr);
    EXPECT_STREQ(GetLocaleStr(l, NOSTR), "Nein");
    CloseLocale(l);
    // No name gives a locale too, where an unknown name gives null.
    l = loc_OpenLocalePrefs(nullptr);
    EXPECT_NE(l, nullptr);
    CloseLocale(l);
}

// Each section: its first and last string, and what follows the last (the next key, or the table's end).
TEST_F(LocTest, EverySectionOfTheTables) {
    // English is chosen so that the locale's strings match the English texts expected below,
    // whatever the default locale is.
    loc_OpenCatalogs(shared_, "english");
    // count is the number of strings in the section, without its key, so the last string has index
    // count - 1.
    struct Section {
        const char *table;
        STRPTR *strings;
        const char *key;
        LONG count;
        const char *first, *last, *next;
    } sections[] = {
        {"ScreenModeStrings", ScreenModeStrings, "T", 12, "Scribora 7.0", "Number of Colours", "<NULL>"},
        {"AppStrings", AppStrings, "BUTTONTEXT", 4, "OK", "No", "FOPENERR"},
        {"AppStrings", AppStrings, "FOPENERR", 8, "File Open Error.", "This is a drawer, not a file:", "APPLTEXT"},
        {"AppStrings", AppStrings, "APPLTEXT", 9, "Scribora 7.0", "Untitled.PS", "APPINITERR"},
        {"AppStrings", AppStrings, "APPINITERR", 3, "OK", "Could not allocate screen buffer.", "INVMACRO"},
        {"AppStrings", AppStrings, "INVMACRO", 4, "OK", "Could not start ARexx macro.", "SAVEREQ"},
        {"AppStrings", AppStrings, "SAVEREQ", 2, "Export...", "Select a file format", "MISC"},
        {"AppStrings", AppStrings, "MISC", 2, "Delete Section and all items in it?", "Section was not deleted.", "UTF8TEXT"},
        {"AppStrings", AppStrings, "UTF8TEXT", 2, "Plain Text", "Characters of the file that the document cannot show, each now a \"?\":", "PST"},
        {"AppStrings", AppStrings, "PST", 4, "ScriboraPubScreen", "OK", "<NULL>"},
        {"ShellTexts", ShellTexts, "B", 22, "OK", "Invalid String", "<NULL>"},
        {"FileReqStrings", FileReqStrings, "T", 16, "Open Document", "Select template for new document", "B"},
        {"FileReqStrings", FileReqStrings, "B", 6, "Open", "Cancel", "M"},
        {"FileReqStrings", FileReqStrings, "M", 2, "Nothing was deleted.", "Are you sure you want to delete:", "<NULL>"},
        {"SectionStrings", SectionStrings, "T", 11, "Section", "Index", "<NULL>"},
        {"SectionChooserStrings", SectionChooserStrings, "T", 3, "Go To Section", "Choose a Section", "<NULL>"},
        {"StyleStrings", StyleStrings, "PS", 1, "No Style", "No Style", "PA"},
        {"StyleStrings", StyleStrings, "PA", 4, "Left", "Full", "SP"},
        {"StyleStrings", StyleStrings, "SP", 4, "1.0", "Variable", "<NULL>"},
    };
    for (const Section &s : sections) {
        SCOPED_TRACE(std::string(s.table) + " " + s.key);
        EXPECT_EQ(Table(s.strings, s.key, 0), s.first);
        EXPECT_EQ(Table(s.strings, s.key, s.count - 1), s.last);
        // The lookup counts on from the key and does not stop at the section's end. BUTTONTEXT has
        // 4 strings, so index 3 is "No" and index 4 is the next key, FOPENERR. A string too many
        // or too few in a section shows up here.
        EXPECT_EQ(Table(s.strings, s.key, s.count), s.next);
    }
    // Entries from inside the sections, which the first and last strings do not cover. The empty
    // texts at APPLTEXT 5 and 7 are real entries: they keep their place and do not end the table.
    struct Spot {
        STRPTR *strings;
        const char *key;
        LONG index;
        const char *text;
    } spots[] = {
        {AppStrings, "APPLTEXT", 1, "Untitled"}, {AppStrings, "APPLTEXT", 2, "(Right Master Page)"},
        {AppStrings, "APPLTEXT", 4, "(Body)"}, {AppStrings, "APPLTEXT", 5, ""}, {AppStrings, "APPLTEXT", 7, ""},
        {AppStrings, "APPLTEXT", 8, "Untitled.PS"}, {AppStrings, "PST", 1, "Scribora  Request"},
        {AppStrings, "PST", 2, "Can't close screen.\nPlease close all visitor windows\non the Scribora screen."},
        {AppStrings, "FOPENERR", 2, "Unknown file type."}, {AppStrings, "BUTTONTEXT", 2, "Yes"},
        {ShellTexts, "B", 4, "Yes"}, {ShellTexts, "B", 10, "OK"}, {ShellTexts, "B", 13, "Cancel"},
        {FileReqStrings, "T", 6, "PostScript"}, {FileReqStrings, "B", 4, "Yes"},
        {ScreenModeStrings, "T", 5, "Ask at Startup."}, {SectionStrings, "T", 1, "All Sections"},
        {SectionStrings, "T", 7, "Main"}, {StyleStrings, "PA", 2, "Centre"}, {StyleStrings, "SP", 1, "1.5"},
    };
    for (const Spot &s : spots) EXPECT_EQ(Table(s.strings, s.key, s.index), s.text) << s.key << " " << s.index;
}

TEST_F(LocTest, CommandNames) {
    loc_OpenCatalogs(shared_, nullptr);
    // ASSERT, not EXPECT, since the comparisons below would otherwise meet the null pointer.
    for (LONG i = 0; i < LONG(sizeof CommandNames / sizeof CommandNames[0]); ++i)
        ASSERT_NE(CommandNames[i], nullptr) << i;   // a command without a name has the empty text
    struct Case {
        int command;
        const char *name;
    } cases[] = {
        {0, ""}, {12, "Quit"}, {130, ""}, {145, ""}, {326, ""}, {329, ""}, {330, "INVALID"}, {1, "New Document"},
        {95, "Text Width 75%"}, {193, "Preferences: BUttons"}, {288, "Preferences: View"}, {327, "Export as PDF..."},
        {328, "Export..."}, {217, "Bullet"}, {325, ""},
    };
    for (const Case &c : cases) EXPECT_STREQ(CommandNames[c.command], c.name) << c.command;
    // The last valid command is 330, "INVALID"; a command added to the table changes this count.
    EXPECT_EQ(sizeof CommandNames / sizeof CommandNames[0], 331u);
    // Compares the addresses: both commands point to the same string, not to two equal ones.
    EXPECT_EQ(CommandNames[288], CommandNames[173]);   // one text, one id
}

// The layout, by index: 0 to 11 short months, 12 to 23 full months, 24 to 30 short days from
// Sunday, 31 null, 32 to 38 full days, 39 null, then AM and PM, 42 in all.
TEST_F(LocTest, DateNamesFromTheDateLocale) {
    loc_OpenCatalogs(shared_, "english");
    loc_OpenLocale(shared_, "deutsch");
    ASSERT_NE(shared_->as_DateLocale, nullptr);
    EXPECT_EQ(sizeof DateNames / sizeof DateNames[0], 42u);
    EXPECT_STREQ(DateNames[0], "Jan");
    // The a-umlaut is the single byte E4. The r after it is not a hex digit, so the escape ends
    // where it should.
    EXPECT_STREQ(DateNames[2], "M\xe4r");
    EXPECT_STREQ(DateNames[12], "Januar");
    EXPECT_STREQ(DateNames[23], "Dezember");
    EXPECT_STREQ(DateNames[24], "So");
    EXPECT_EQ(DateNames[31], nullptr);
    EXPECT_STREQ(DateNames[32], "Sonntag");
    EXPECT_STREQ(DateNames[38], "Samstag");
    EXPECT_EQ(DateNames[39], nullptr);
    // Same address, not just the same text: the entry points into the open locale, so it is good
    // only until that locale is closed.
    EXPECT_EQ(DateNames[40], GetLocaleStr(shared_->as_DateLocale, AM_STR));
    EXPECT_STREQ(DateNames[40], "vorm.");
    EXPECT_STREQ(DateNames[41], "nachm.");
    EXPECT_EQ(Table(AppStrings, "BUTTONTEXT", 2), "Yes");   // the catalog locale is another one

    // A new date locale replaces the old one and refills the names without a close by the caller.
    loc_OpenLocale(shared_, "english");
    EXPECT_STREQ(DateNames[12], "January");
    EXPECT_STREQ(DateNames[40], "AM");
}

TEST_F(LocTest, ClosingLeavesTheBuiltInTexts) {
    loc_OpenCatalogs(shared_, "deutsch");
    loc_OpenLocale(shared_, "deutsch");
    // Closing also puts the built-in texts back into the tables; entries that pointed into the
    // closed locales would otherwise be left dangling.
    loc_CloseCatalogs(shared_);
    EXPECT_EQ(shared_->as_Locale, nullptr);
    EXPECT_EQ(shared_->as_DateLocale, nullptr);
    EXPECT_EQ(shared_->as_LocaleName, nullptr);
    EXPECT_EQ(Table(AppStrings, "BUTTONTEXT", 2), "Yes");
    EXPECT_STREQ(DateNames[12], "January");
    // The same AppShared can be used again after a close, and TearDown closes this second set.
    loc_OpenCatalogs(shared_, "deutsch");   // and opens again
    EXPECT_EQ(Table(AppStrings, "BUTTONTEXT", 2), "Ja");
}

} // namespace
