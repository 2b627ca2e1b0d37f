/*
 * Tests the locale library through its public calls: the default locale chosen from the
 * environment, its strings, date formatting, Latin-1 character classes and preset files. A test
 * sets the environment first and then opens a locale, as the choice of language is expected to
 * follow the variables at that moment. Dates go through a hook that gathers the characters and
 * checks how they were delivered. The fixture puts the variables back afterwards, so tests do not
 * influence one another, and a derived fixture adds preset files of its own.
 */
#include "plat/boot.h"
#include "plat/locale.h"
#include "testkit/fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The shared fixture, keeping the locale environment of the process as it was.
class LocaleTest : public rt_test::SysrootFixture {
protected:
    // Records the variables before the shared set-up runs, so TearDown restores what the process
    // had before either of them.
    void SetUp() override {
        for (const char *v : {"LC_ALL", "LANG", "TZ"}) {
            const char *s = std::getenv(v);
            // The value is copied because a later setenv may invalidate getenv's pointer. The flag
            // tells an unset variable from one set to an empty string.
            saved_.push_back({v, s ? std::string(s) : std::string(), s != nullptr});
        }
        SysrootFixture::SetUp();
    }
    void TearDown() override {
        for (auto &s : saved_) {
            if (s.set) setenv(s.name, s.value.c_str(), 1);
            else unsetenv(s.name);
        }
        // The C library keeps its time zone data until told otherwise, so it has to read the
        // restored TZ again.
        tzset();
        SysrootFixture::TearDown();
    }
    // nullptr removes a variable while "" sets it to nothing; the two are different cases for the
    // choice of language.
    static void setLang(const char *lcAll, const char *lang) {
        if (lcAll) setenv("LC_ALL", lcAll, 1);
        else unsetenv("LC_ALL");
        if (lang) setenv("LANG", lang, 1);
        else unsetenv("LANG");
    }

private:
    struct Saved {
        const char *name;
        std::string value;
        bool set;
    };
    std::vector<Saved> saved_;
};

// Receives what FormatDate sends, one character per call. The hook points back at this object, so
// it must not be copied or moved once built.
struct Collect {
    struct Hook hook {};
    std::string text;
    int nuls = 0;
    bool nulLast = false;
    const void *object = nullptr;
    Collect() {
        // Without captures the lambda converts to the plain function pointer a hook needs; the
        // object is reached through h_Data instead.
        hook.h_Entry = [](struct Hook *h, APTR obj, APTR msg) -> IPTR {
            auto *c = static_cast<Collect *>(h->h_Data);
            c->object = obj;
            // The message pointer is itself the character, not the address of one.
            char ch = char(IPTR(msg));
            // Set anew on each call, so it ends up true only if the NUL was the very last
            // character sent.
            c->nulLast = ch == 0;
            if (ch) c->text += ch;
            else c->nuls++;
            return 0;
        };
        hook.h_Data = this;
    }
};

// Fifty ticks make a second; the values may lie outside their usual ranges.
struct DateStamp stamp(LONG days, LONG minute, LONG tick) { return {days, minute, tick}; }

// Formats a date and checks the hook protocol on the way: one NUL, at the end, and the locale as
// the object. The NUL is not part of the returned text.
std::string format(const Locale *loc, const char *fmt, const struct DateStamp &ds) {
    Collect c;
    FormatDate(loc, fmt, &ds, &c.hook);
    EXPECT_EQ(c.nuls, 1) << fmt;
    EXPECT_TRUE(c.nulLast) << "the text ends with one NUL: " << fmt;
    EXPECT_EQ(c.object, loc) << "the hook's object is the locale";
    return c.text;
}

TEST_F(LocaleTest, BaseIsSetAtBootAndOpensByName) {
    ASSERT_NE(LocaleBase, nullptr);
    EXPECT_EQ(LocaleBase->lb_LibNode.lib_Version, 45);
    struct Library *lib = OpenLibrary("locale.library", 45);
    EXPECT_EQ(lib, &LocaleBase->lb_LibNode);
    // The library is version 45, so a request for 46 must fail even though it is already open.
    EXPECT_EQ(OpenLibrary("locale.library", 46), nullptr);
    CloseLibrary(lib);
    rt_Shutdown();
    EXPECT_EQ(LocaleBase, nullptr);
    // Boots again to show that the base comes back after a shutdown, which also leaves the runtime
    // up for the fixture's TearDown.
    ASSERT_EQ(rt_Boot(0, nullptr), 0);
    EXPECT_NE(LocaleBase, nullptr);
}

TEST_F(LocaleTest, DefaultLocaleFollowsLcAllThenLang) {
    // LC_ALL beats LANG, but an empty LC_ALL counts as unset, so LANG's French wins there. An
    // unsupported language falls back to English, and "deu" does as well: beginning with "de" is
    // not enough.
    struct Case {
        const char *lcAll, *lang, *language;
    } cases[] = {
        {nullptr, "de_DE.UTF-8", "deutsch"},  {nullptr, "fr_FR", "fran\xe7" "ais"}, {nullptr, "en_GB.UTF-8", "english"},
        {nullptr, "C", "english"},            {nullptr, nullptr, "english"},       {nullptr, "es_ES.UTF-8", "english"},
        {"de_AT", "fr_FR.UTF-8", "deutsch"},  {"", "fr_FR.UTF-8", "fran\xe7" "ais"}, {nullptr, "deu", "english"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-"));
        setLang(c.lcAll, c.lang);
        Locale *loc = OpenLocale(nullptr);
        ASSERT_NE(loc, nullptr);
        // The language name carries the suffix ".language", while the list of preferred languages
        // holds the bare name.
        EXPECT_EQ(std::string(loc->loc_LanguageName), std::string(c.language) + ".language");
        EXPECT_STREQ(loc->loc_PrefLanguages[0], c.language);
        ASSERT_NE(loc->loc_DateFormat, nullptr);
        ASSERT_NE(loc->loc_TimeFormat, nullptr);
        CloseLocale(loc);
    }
}

TEST_F(LocaleTest, LocaleStringsAreNeverNull) {
    struct Case {
        const char *lang;
        ULONG id;
        const char *text;
    } cases[] = {
        {"C", DAY_1, "Sunday"},          {"C", ABDAY_7, "Sat"},        {"C", MON_3, "March"},
        {"C", ABMON_12, "Dec"},          {"C", YESSTR, "Yes"},         {"C", NOSTR, "No"},
        {"C", AM_STR, "AM"},             {"C", PM_STR, "PM"},          {"de_DE", DAY_1, "Sonntag"},
        {"de_DE", MON_3, "M\xe4" "rz"},  {"de_DE", ABMON_10, "Okt"},   {"de_DE", YESSTR, "Ja"},
        {"fr_FR", DAY_2, "lundi"},       {"fr_FR", MON_8, "ao\xfb" "t"}, {"fr_FR", NOSTR, "Non"},
    };
    for (const Case &c : cases) {
        setLang(nullptr, c.lang);
        Locale *loc = OpenLocale(nullptr);
        EXPECT_STREQ(GetLocaleStr(loc, c.id), c.text) << c.lang << " " << c.id;
        CloseLocale(loc);
    }
    for (const char *lang : {"C", "de_DE", "fr_FR"}) {
        setLang(nullptr, lang);
        Locale *loc = OpenLocale(nullptr);
        // The range runs past the ids in use. All of them must give a string, though only those
        // from DAY_1 to PM_STR must give one that is not empty.
        for (ULONG id = 0; id < 100; ++id) {
            CONST_STRPTR s = GetLocaleStr(loc, id);
            ASSERT_NE(s, nullptr) << lang << " " << id;
            if (id >= DAY_1 && id <= PM_STR) {
                EXPECT_STRNE(s, "") << lang << " " << id;
            }
        }
        EXPECT_NE(GetLocaleStr(loc, 0xFFFFFFFF), nullptr);
        CloseLocale(loc);
    }
    // LANG is still fr_FR at this point, yet a null locale answers in English.
    EXPECT_STREQ(GetLocaleStr(nullptr, DAY_1), "Sunday");
}

TEST_F(LocaleTest, FormatDateCodes) {
    setLang(nullptr, "C");
    Locale *loc = OpenLocale(nullptr);
    // Day 0 is 1 January 1978. The 48 years up to 2026 have 17520 days plus 12 leap days, and 63
    // more lead to 5 March: 17595. The 25 ticks beyond the ninth second are half a second, which
    // %S drops.
    const struct DateStamp thu{17595, 14 * 60 + 7, 9 * 50 + 25};   // Thursday 5 March 2026, 14:07:09.5
    const struct DateStamp epoch{0, 0, 0};                          // Sunday 1 January 1978, midnight
    const struct DateStamp newYearsEve{8400, 23 * 60 + 59, 59 * 50};   // Sunday 31 December 2000, 23:59:59
    // The two later dates separate the week counts: %U starts weeks on Sunday, %W on Monday. 1
    // January 1978 is a Sunday, so %U gives 01 and %W still 00; 31 December 2000, a Sunday and day
    // 366, gives 53 and 52. An unknown code such as %k and a lone % at the end are copied as they
    // stand.
    struct Case {
        const struct DateStamp *ds;
        const char *fmt, *text;
    } cases[] = {
        {&thu, "%a|%A|%b|%B|%h", "Thu|Thursday|Mar|March|Mar"},
        {&thu, "%c", "Thu Mar 05 14:07:09 2026"},
        {&thu, "%C", "Thu Mar  5 14:07:09 2026"},
        {&thu, "%d|%e|%D|%x", "05| 5|03/05/26|03/05/26"},
        {&thu, "%H|%I|%q|%Q|%p|%M|%S", "14|02|14|2|PM|07|09"},
        {&thu, "%r|%R|%T|%X", "02:07:09 PM|14:07|14:07:09|14:07:09"},
        {&thu, "%j|%U|%W|%w|%m|%y|%Y", "064|09|09|4|03|26|2026"},
        {&thu, "a%nb%tc%%d", "a\nb\tc%d"},
        {&thu, "%k and %", "%k and %"},
        {&epoch, "%a %j %U %W %I %Q %p %y", "Sun 001 01 00 12 12 AM 78"},
        {&newYearsEve, "%a %j %U %W %T", "Sun 366 53 52 23:59:59"},
    };
    // A date stamp is local time already, so the host's time zone must not shift the result; the
    // zones lie on both sides of UTC.
    for (const char *tz : {"UTC", "Pacific/Auckland", "America/New_York"}) {
        setenv("TZ", tz, 1);
        tzset();
        for (const Case &c : cases) EXPECT_EQ(format(loc, c.fmt, *c.ds), c.text) << tz << " " << c.fmt;
    }
    // Minutes and ticks beyond their range carry into the day; days before 1978 count back.
    EXPECT_EQ(format(loc, "%Y-%m-%d %T", stamp(0, 1440, 0)), "1978-01-02 00:00:00");
    EXPECT_EQ(format(loc, "%Y-%m-%d %a", stamp(-1, 0, 0)), "1977-12-31 Sat");
    // 50 * 86400 ticks are exactly one day.
    EXPECT_EQ(format(loc, "%Y-%m-%d", stamp(0, 0, 50 * 86400)), "1978-01-02");
    // 730 days for 1978 and 1979, then 31 and 28 more, reach 29 February of the leap year 1980.
    EXPECT_EQ(format(loc, "%Y-%m-%d %a", stamp(789, 0, 0)), "1980-02-29 Fri");
    CloseLocale(loc);
}

TEST_F(LocaleTest, FormatDateUsesTheLocalesNamesAndFormats) {
    setLang(nullptr, "de_DE.UTF-8");
    Locale *loc = OpenLocale(nullptr);
    const struct DateStamp thu{17595, 14 * 60 + 7, 0};
    // Two spaces before the 5, because the day is padded to two columns with a blank.
    EXPECT_EQ(format(loc, loc->loc_DateFormat, thu), "Donnerstag,  5. M\xe4" "rz 2026");
    EXPECT_EQ(format(loc, loc->loc_TimeFormat, thu), "14:07:00");
    EXPECT_EQ(format(loc, loc->loc_ShortDateFormat, thu), "05.03.26");
    EXPECT_STREQ(loc->loc_DecimalPoint, ",");
    CloseLocale(loc);
}

TEST_F(LocaleTest, Latin1CaseAndClasses) {
    // alpha, digit, xdigit, space, upper, lower, punct, print, graph, cntrl
    constexpr unsigned A = 1, D = 2, X = 4, S = 8, U = 16, L = 32, P = 64, R = 128, G = 256, C = 512;
    // The classes are bits, so one comparison covers ten predicates: 'a' is A + X + L + R + G, or
    // 421. The rows pick the exceptions of Latin-1. 0xD7 and 0xF7 lie among the letters but are
    // punctuation; 0xDF, 0xFF and 0xB5 are lower case without an upper-case partner in the set, so
    // they map to themselves; 0xA0 is printable but not a space; 0x100 is beyond the set and
    // belongs to no class.
    struct Case {
        ULONG ch, upper, lower;
        unsigned classes;
    } cases[] = {
        {'a', 'A', 'a', A | X | L | R | G},  {'Z', 'Z', 'z', A | U | R | G},        {'7', '7', '7', D | X | R | G},
        {' ', ' ', ' ', S | R},              {'\t', '\t', '\t', S | C},            {'!', '!', '!', P | R | G},
        {0x7F, 0x7F, 0x7F, C},               {0x85, 0x85, 0x85, C},                {0xA0, 0xA0, 0xA0, R},
        {0xBF, 0xBF, 0xBF, P | R | G},       {0xC4, 0xC4, 0xE4, A | U | R | G},    {0xE4, 0xC4, 0xE4, A | L | R | G},
        {0xD7, 0xD7, 0xD7, P | R | G},       {0xF7, 0xF7, 0xF7, P | R | G},        {0xDF, 0xDF, 0xDF, A | L | R | G},
        {0xFF, 0xFF, 0xFF, A | L | R | G},   {0xB5, 0xB5, 0xB5, A | L | R | G},    {0xDE, 0xDE, 0xFE, A | U | R | G},
        {0x100, 0x100, 0x100, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "character 0x" << std::hex << c.ch);
        EXPECT_EQ(ConvToUpper(nullptr, c.ch), c.upper);
        EXPECT_EQ(ConvToLower(nullptr, c.ch), c.lower);
        // The predicates may return any non-zero value for true, so each is reduced to its bit
        // before the comparison.
        unsigned got = (IsAlpha(nullptr, c.ch) ? A : 0) | (IsDigit(nullptr, c.ch) ? D : 0) |
                       (IsXDigit(nullptr, c.ch) ? X : 0) | (IsSpace(nullptr, c.ch) ? S : 0) |
                       (IsUpper(nullptr, c.ch) ? U : 0) | (IsLower(nullptr, c.ch) ? L : 0) |
                       (IsPunct(nullptr, c.ch) ? P : 0) | (IsPrint(nullptr, c.ch) ? R : 0) |
                       (IsGraph(nullptr, c.ch) ? G : 0) | (IsCntrl(nullptr, c.ch) ? C : 0);
        EXPECT_EQ(got, c.classes);
        EXPECT_EQ(bool(IsAlNum(nullptr, c.ch)), bool(c.classes & (A | D)));
    }
}

TEST_F(LocaleTest, WithoutCatalogsTheDefaultTextIsAnswered) {
    Locale *loc = OpenLocale(nullptr);
    const TagItem tags[] = {{OC_Version, 1}, {TAG_DONE, 0}};
    Catalog *cat = OpenCatalogA(loc, "Scribora.catalog", tags);
    EXPECT_EQ(cat, nullptr);
    // The failed open leaves cat null, and the lookup and both closes must take that as it is.
    EXPECT_STREQ(GetCatalogStr(cat, 652, "OK"), "OK");
    CloseCatalog(cat);
    CloseLocale(loc);
    CloseLocale(nullptr);
}

// Presets: the build's presets under SYS:Prefs/Presets/Locales (the fixture links them), and one of the
// test's own in PROGDIR:.
class LocalePreset : public LocaleTest {
protected:
    void PrepareSysroot() override {
        // "Name" and "Deutsch" are capitalised to show that keys and the language are folded to
        // lower case, while the value Testland keeps its capital. The comment and the empty line
        // must be skipped.
        write("test.prefs",
              "# a test preset\n"
              "Name = Testland\n"
              "language = Deutsch\n"
              "preflanguages = deutsch, fran\xe7" "ais, english\n"
              "\n"
              "dateformat = %d.%m.%Y (%a)\n"
              "decimalpoint = ,\n"
              "grouping = 3, 2\n");
        write("other.prefs", "language = klingon\n");
        // Has no '=', which makes the whole preset invalid.
        write("broken.prefs", "language deutsch\n");
    }
    void write(const char *name, const std::string &text) {
        std::ofstream(ProgDir() + "/" + name, std::ios::binary) << text;
    }
};

TEST_F(LocalePreset, PresetsSelectTheLanguage) {
    // The klingon preset names a language without texts: the name is kept, but the strings are
    // English. It sets no name either, so the locale is called "other" after its file.
    struct Case {
        const char *path, *localeName, *language, *day1;
    } cases[] = {
        {"SYS:Prefs/Presets/Locales/deutsch.prefs", "deutsch", "deutsch", "Sonntag"},
        {"SYS:Prefs/Presets/Locales/fran\xe7" "ais.prefs", "fran\xe7" "ais", "fran\xe7" "ais", "dimanche"},
        {"SYS:Prefs/Presets/Locales/english.prefs", "english", "english", "Sunday"},
        {"PROGDIR:test.prefs", "Testland", "deutsch", "Sonntag"},
        {"PROGDIR:other.prefs", "other", "klingon", "Sunday"},
    };
    // With the environment at C, a German or French answer can only come from the preset.
    setLang(nullptr, "C");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        Locale *loc = OpenLocale(c.path);
        ASSERT_NE(loc, nullptr);
        EXPECT_STREQ(loc->loc_LocaleName, c.localeName);
        EXPECT_EQ(std::string(loc->loc_LanguageName), std::string(c.language) + ".language");
        EXPECT_STREQ(GetLocaleStr(loc, DAY_1), c.day1);
        CloseLocale(loc);
    }
}

TEST_F(LocalePreset, PresetValuesOverrideTheLanguageDefaults) {
    Locale *loc = OpenLocale("PROGDIR:test.prefs");
    ASSERT_NE(loc, nullptr);
    EXPECT_EQ(format(loc, loc->loc_DateFormat, stamp(17595, 0, 0)), "05.03.2026 (Do)");
    EXPECT_STREQ(loc->loc_TimeFormat, "%H:%M:%S") << "the language's default";
    EXPECT_STREQ(loc->loc_DecimalPoint, ",");
    // The preset's "3, 2" is stored as the bytes 3 and 2 with a zero appended, so it can be
    // compared as a C string.
    EXPECT_STREQ(reinterpret_cast<const char *>(loc->loc_Grouping), "\3\2");
    EXPECT_STREQ(loc->loc_PrefLanguages[1], "fran\xe7" "ais");
    EXPECT_STREQ(loc->loc_PrefLanguages[2], "english");
    // The list of preferred languages ends with a null pointer after the three entries of the
    // preset.
    EXPECT_EQ(loc->loc_PrefLanguages[3], nullptr);
    CloseLocale(loc);
    // A preset that is malformed or missing gives no locale at all, not the default one.
    EXPECT_EQ(OpenLocale("PROGDIR:broken.prefs"), nullptr);
    EXPECT_EQ(OpenLocale("PROGDIR:missing.prefs"), nullptr);
}

}  // namespace
