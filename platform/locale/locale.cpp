// locale: the default locale and presets, the language texts, FormatDate and the Latin-1 character
// classes. Catalogs are in catalog.cpp.
#include "plat/locale.h"

#include "boot/bootparts.h"
#include "libraries/builtin.h"
#include "locale/preset.h"
#include "utility/latin1.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

// ---- languages ---------------------------------------------------------------------------------------

struct Language {
    const char *name;   // as in loc_LanguageName without ".language"
    // Indexed by the string numbers of GetLocaleStr, so the order in the table must follow DAY_1,
    // ABDAY_1, MON_1 and the others; entry 0 is unused.
    const char *text[MAXSTRMSG];
    const char *dateTimeFormat, *dateFormat, *timeFormat;
    const char *shortDateTimeFormat, *shortDateFormat, *shortTimeFormat;
    const char *decimalPoint, *groupSeparator;
};

// Texts are ISO-8859-1; literals are split after each \x escape so that no letter joins the escape.
const Language kLanguages[] = {
    {"english",
     {"", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
      "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat",
      "January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
      "November", "December",
      "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
      "Yes", "No", "AM", "PM"},
     "%A %e %B %Y %H:%M:%S", "%A %e %B %Y", "%H:%M:%S", "%d-%b-%y %H:%M", "%d-%b-%y", "%H:%M", ".", ","},
    {"deutsch",
     {"", "Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag",
      "So", "Mo", "Di", "Mi", "Do", "Fr", "Sa",
      "Januar", "Februar", "M\xe4" "rz", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
      "November", "Dezember",
      "Jan", "Feb", "M\xe4" "r", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez",
      "Ja", "Nein", "vorm.", "nachm."},
     "%A, %e. %B %Y %H:%M:%S", "%A, %e. %B %Y", "%H:%M:%S", "%d.%m.%y %H:%M", "%d.%m.%y", "%H:%M", ",", "."},
    {"fran\xe7" "ais",
     {"", "dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi",
      "dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam.",
      "janvier", "f\xe9" "vrier", "mars", "avril", "mai", "juin", "juillet", "ao\xfb" "t", "septembre",
      "octobre", "novembre", "d\xe9" "cembre",
      "janv.", "f\xe9" "vr.", "mars", "avr.", "mai", "juin", "juil.", "ao\xfb" "t", "sept.", "oct.", "nov.",
      "d\xe9" "c.",
      "Oui", "Non", "AM", "PM"},
     "%A %e %B %Y %H:%M:%S", "%A %e %B %Y", "%H:%M:%S", "%d/%m/%y %H:%M", "%d/%m/%y", "%H:%M", ",", " "},
};

const Language &english() { return kLanguages[0]; }

// Compares bytes exactly, so case matters and français must be spelled in Latin-1.
const Language *findLanguage(const std::string &name) {
    for (const Language &l : kLanguages)
        if (name == l.name) return &l;
    return nullptr;
}

// The language of a POSIX locale name ("de_DE.UTF-8", "fr", "C").
const Language &languageOfPosix(const char *posix) {
    struct Map {
        const char *code;
        const char *language;
    } static const kCodes[] = {{"en", "english"}, {"de", "deutsch"}, {"fr", "fran\xe7" "ais"}};
    // The first two letters decide, unless a third letter follows: "de_DE.UTF-8" and "de" give
    // deutsch, "deu" and "C" give english. After a match of two letters posix[2] is at worst the
    // NUL.
    if (posix)
        for (const Map &m : kCodes)
            if (std::strncmp(posix, m.code, 2) == 0 && !std::isalpha(static_cast<unsigned char>(posix[2])))
                if (const Language *l = findLanguage(m.language)) return *l;
    return english();
}

// A locale with the texts it points at.
struct LocaleImpl {
    // OpenLocale hands out its address, and CloseLocale and languageOf cast it back, so it must
    // stay the first member.
    Locale pub{};   // first: the caller's pointer
    const Language *language = &english();
    std::string localeName, languageName;
    std::string prefLanguages[10];
    std::string dateTime, date, time, shortDateTime, shortDate, shortTime, decimalPoint, groupSeparator;
    // Group sizes as raw bytes, not readable text.
    std::string grouping;

    // Points the public fields at the strings of this object. It has to run after the last change
    // to them, since an assignment may move a string's buffer, and the object must not be copied
    // or moved afterwards.
    void link() {
        pub.loc_LocaleName = localeName.data();
        pub.loc_LanguageName = languageName.data();
        // An empty entry becomes null, which ends the list for readers such as OpenCatalogA. With
        // all ten in use there is no null, so readers must also stop at 10.
        for (int i = 0; i < 10; ++i) pub.loc_PrefLanguages[i] = prefLanguages[i].empty() ? nullptr : prefLanguages[i].data();
        pub.loc_DateTimeFormat = dateTime.data();
        pub.loc_DateFormat = date.data();
        pub.loc_TimeFormat = time.data();
        pub.loc_ShortDateTimeFormat = shortDateTime.data();
        pub.loc_ShortDateFormat = shortDate.data();
        pub.loc_ShortTimeFormat = shortTime.data();
        pub.loc_DecimalPoint = decimalPoint.data();
        pub.loc_GroupSeparator = groupSeparator.data();
        pub.loc_Grouping = reinterpret_cast<UBYTE *>(grouping.data());
    }
};

// Fills in the defaults of lang. The name is passed separately because a preset may name a
// language without a table here: it then gets the english texts but keeps its own name.
void setLanguage(LocaleImpl &l, const Language &lang, const std::string &languageName) {
    l.language = &lang;
    l.languageName = languageName + ".language";
    l.dateTime = lang.dateTimeFormat;
    l.date = lang.dateFormat;
    l.time = lang.timeFormat;
    l.shortDateTime = lang.shortDateTimeFormat;
    l.shortDate = lang.shortDateFormat;
    l.shortTime = lang.shortTimeFormat;
    l.decimalPoint = lang.decimalPoint;
    l.groupSeparator = lang.groupSeparator;
    // One group size of 3, then the end of the list.
    l.grouping = std::string("\3", 1);   // std::string keeps the terminating 0
    l.prefLanguages[0] = languageName;
    // English comes second as the fallback, but is not listed twice.
    if (languageName != "english") l.prefLanguages[1] = "english";
}

// Valid only for null, which means english, or for a locale made by OpenLocale, as the cast
// reaches behind the public part.
const Language &languageOf(const Locale *locale) {
    return locale ? *reinterpret_cast<const LocaleImpl *>(locale)->language : english();
}

// ---- dates -------------------------------------------------------------------------------------------

struct Civil {
    long long year;
    // month and day count from 1, yday from 0, and wday from 0 for Sunday.
    int month, day, yday, wday, hour, minute, second;
};

// Rounds down where / rounds towards zero: floorDiv(-1, 86400) is -1, not 0. Dates before 1978
// depend on it.
long long floorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool leap(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Reduces the stamp to whole seconds since 1 January 1978, splits them into day and time of day,
// then turns the day number into a calendar date using integers only.
Civil civilOf(const struct DateStamp &ds) {
    // Out-of-range minutes or ticks carry into the day, so every stamp has one date.
    long long secs = (long long)ds.ds_Days * 86400 + (long long)ds.ds_Minute * 60 + floorDiv(ds.ds_Tick, TICKS_PER_SECOND);
    long long days = floorDiv(secs, 86400);
    // Lies in 0 to 86399 even for negative stamps: one second before the epoch gives day -1 and
    // rest 86399, which is 23:59:59 on 31 December 1977.
    long long rest = secs - days * 86400;
    Civil c{};
    c.hour = int(rest / 3600);
    c.minute = int(rest / 60 % 60);
    c.second = int(rest % 60);
    // The remainder of a floored division, so earlier days also give 0 to 6: day -1 gives 6, a
    // Saturday.
    c.wday = int(days - floorDiv(days, 7) * 7);   // 1 January 1978 was a Sunday
    // Days since 1 March 0000 of the proleptic Gregorian calendar, then eras of 400 years.
    long long z = days + 722390;   // 1978-01-01 is day 722389 after 0000-03-01
    // An era has 146097 days, after which the calendar repeats. Day 0 gives z 722390, era 4 and
    // doe 138002.
    long long era = floorDiv(z, 146097);
    long long doe = z - era * 146097;
    // Takes the leap days out before dividing by 365, so that the last day of a leap year does not
    // slip into the next. For doe 138002 this is (138002 - 94 + 3) / 365 = 377.
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    // The day within a year that starts on 1 March, which puts the leap day last; the example
    // gives 306.
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Counting from March, month lengths repeat every five months, or 153 days. For doy 306 mp is
    // 10, and the lines below yield day 1 and month 1.
    long long mp = (5 * doy + 2) / 153;
    c.day = int(doy - (153 * mp + 2) / 5 + 1);
    c.month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the year that began the March before, so they add one: 377 +
    // 1600 + 1 = 1978.
    c.year = yoe + era * 400 + (c.month <= 2);
    static const int kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // The leap day counts only from March on: 1 March 2000 is 59 + 0 + 1 = 60.
    c.yday = kBefore[c.month - 1] + c.day - 1 + (c.month > 2 && leap(c.year));
    return c;
}

// Sends formatted output to the hook one character at a time; without a hook or its entry the
// output is dropped.
struct Out {
    struct Hook *hook;
    const Locale *locale;
    void put(char ch) const {
        // Through UBYTE, so that a Latin-1 letter such as 0xE4 arrives as 228 and is not
        // sign-extended.
        if (hook && hook->h_Entry) hook->h_Entry(hook, const_cast<Locale *>(locale), reinterpret_cast<APTR>(IPTR(UBYTE(ch))));
    }
    void puts(const char *s) const {
        while (*s) put(*s++);
    }
    void num(long long v, int width, char fill) const {
        char buf[24];
        int n = 0;
        bool neg = v < 0;
        // Negating as unsigned avoids the overflow that -v would have for the smallest long long.
        unsigned long long u = neg ? 0ULL - (unsigned long long)v : (unsigned long long)v;
        do {
            buf[n++] = char('0' + u % 10);
            u /= 10;
        } while (u);
        if (neg) buf[n++] = '-';
        // Digits were collected lowest first, so the fill goes out before the buffer is emptied
        // backwards: 7 with width 2 and '0' gives "07".
        for (int i = n; i < width; ++i) put(fill);
        while (n) put(buf[--n]);
    }
};

// Expands fmt in one pass. Composite codes call format again with a fixed template that holds only
// simpler codes, so the recursion ends.
void format(const Out &o, const Language &lang, const char *fmt, const Civil &c) {
    auto text = [&](int n) { o.puts(lang.text[n]); };
    // Midnight and noon both show as 12, and 13 becomes 1.
    int hour12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
    for (const char *p = fmt; *p; ++p) {
        if (*p != '%') {
            o.put(*p);
            continue;
        }
        char code = *++p;
        switch (code) {
        case 'a': text(ABDAY_1 + c.wday); break;
        // wday 0 is Sunday, which matches the first day in the language tables.
        case 'A': text(DAY_1 + c.wday); break;
        case 'b':
        case 'h': text(ABMON_1 + c.month - 1); break;
        case 'B': text(MON_1 + c.month - 1); break;
        case 'c': format(o, lang, "%a %b %d %H:%M:%S %Y", c); break;
        case 'C': format(o, lang, "%a %b %e %T %Y", c); break;
        case 'd': o.num(c.day, 2, '0'); break;
        case 'D':
        case 'x': format(o, lang, "%m/%d/%y", c); break;
        case 'e': o.num(c.day, 2, ' '); break;
        case 'H': o.num(c.hour, 2, '0'); break;
        case 'I': o.num(hour12, 2, '0'); break;
        case 'j': o.num(c.yday + 1, 3, '0'); break;
        case 'm': o.num(c.month, 2, '0'); break;
        case 'M': o.num(c.minute, 2, '0'); break;
        case 'n': o.put('\n'); break;
        case 'p': text(c.hour < 12 ? AM_STR : PM_STR); break;
        case 'q': o.num(c.hour, 1, '0'); break;
        case 'Q': o.num(hour12, 1, '0'); break;
        case 'r': format(o, lang, "%I:%M:%S %p", c); break;
        case 'R': format(o, lang, "%H:%M", c); break;
        case 'S': o.num(c.second, 2, '0'); break;
        case 't': o.put('\t'); break;
        case 'T':
        case 'X': format(o, lang, "%H:%M:%S", c); break;
        // Weeks starting on Sunday; days before the first Sunday are in week 0. In 1978, 1 January
        // was a Sunday: (0 + 7 - 0) / 7 = 1, and 8 January gives 2.
        case 'U': o.num((c.yday + 7 - c.wday) / 7, 2, '0'); break;
        case 'w': o.num(c.wday, 1, '0'); break;
        // The same with Monday as day 0 of the week: Sunday 1 January 1978 gives (0 + 7 - 6) / 7 =
        // 0, the next day 1.
        case 'W': o.num((c.yday + 7 - (c.wday + 6) % 7) / 7, 2, '0'); break;
        // % keeps the sign of the year, so 100 is added to stay in 0 to 99: year -1 gives 99.
        case 'y': o.num(((c.year % 100) + 100) % 100, 2, '0'); break;
        case 'Y': o.num(c.year, 4, '0'); break;
        case '%': o.put('%'); break;
        case '\0':   // a lone % at the end
            o.put('%');
            // Must leave here, as the loop's ++p would step past the end of the string.
            return;
        default:     // an unknown code is shown as written
            o.put('%');
            o.put(code);
            break;
        }
    }
}

// ---- Latin-1 character classes ---------------------------------------------------------------------

bool upper1(ULONG c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }
// 0xF7 is the division sign, as 0xD7 is the multiplication sign in upper1. 0xAA, 0xB5 and 0xBA are
// ª, µ and º, lower case letters outside the main range.
bool lower1(ULONG c) {
    return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7) || c == 0xAA || c == 0xB5 || c == 0xBA;
}
bool digit1(ULONG c) { return c >= '0' && c <= '9'; }
bool cntrl1(ULONG c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
// The upper bound is needed because cntrl1 is false for values above 0xFF, which belong to none of
// these classes.
bool print1(ULONG c) { return c <= 0xFF && !cntrl1(c); }
// Leaves out the space and the no-break space 0xA0, which print1 accepts.
bool graph1(ULONG c) { return print1(c) && c != 0x20 && c != 0xA0; }

// ---- the base ----------------------------------------------------------------------------------------

char g_name[] = "locale.library";
char g_idString[] = "locale.library 45.0\r\n";
struct LocaleBase g_localeBase;

bool bootLocale(int, char **) {
    // Starts from an empty base, so a second boot after shutdownLocale finds nothing left over.
    g_localeBase = {};
    g_localeBase.lb_LibNode.lib_Node.ln_Type = NT_LIBRARY;
    g_localeBase.lb_LibNode.lib_Node.ln_Name = g_name;
    g_localeBase.lb_LibNode.lib_Version = 45;
    g_localeBase.lb_LibNode.lib_IdString = g_idString;
    rt_RegisterBuiltinLibrary(&g_localeBase.lb_LibNode);
    LocaleBase = &g_localeBase;
    return true;
}

void shutdownLocale() {
    LocaleBase = nullptr;
    g_localeBase = {};
}

}  // namespace

RT_BOOT_PART(locale, rt::BOOT_LOCALE, bootLocale, shutdownLocale);

extern "C" {

struct LocaleBase *LocaleBase = nullptr;

// Without a name the environment chooses the language; with one, the preset is read and laid over
// the defaults of its language. Null means no memory or an unreadable preset. The result is
// released with CloseLocale.
struct Locale *OpenLocale(CONST_STRPTR name) {
    auto *l = new (std::nothrow) LocaleImpl;
    if (!l) return nullptr;
    try {
        if (!name) {
            const char *posix = std::getenv("LC_ALL");
            // An empty LC_ALL counts as unset, so LANG decides.
            if (!posix || !*posix) posix = std::getenv("LANG");
            const Language &lang = languageOfPosix(posix);
            setLanguage(*l, lang, lang.name);
            l->localeName = lang.name;
        } else {
            rt::locale::Preset p;
            if (!rt::locale::ReadPreset(name, p)) {
                delete l;
                return nullptr;
            }
            const Language *lang = findLanguage(p.language);
            setLanguage(*l, lang ? *lang : english(), p.language.empty() ? std::string("english") : p.language);
            l->localeName = p.name;
            if (!p.prefLanguages.empty()) {
                // The preset's list replaces the defaults completely; without clearing, the
                // english set by setLanguage could remain behind a shorter list.
                for (auto &s : l->prefLanguages) s.clear();
                for (size_t i = 0; i < p.prefLanguages.size() && i < 10; ++i) l->prefLanguages[i] = p.prefLanguages[i];
            }
            // A key missing from the preset leaves the default of the language in place.
            auto take = [](std::string &field, const std::string *value) {
                if (value) field = *value;
            };
            take(l->dateTime, p.get("datetimeformat"));
            take(l->date, p.get("dateformat"));
            take(l->time, p.get("timeformat"));
            take(l->shortDateTime, p.get("shortdatetimeformat"));
            take(l->shortDate, p.get("shortdateformat"));
            take(l->shortTime, p.get("shorttimeformat"));
            take(l->decimalPoint, p.get("decimalpoint"));
            take(l->groupSeparator, p.get("groupseparator"));
            if (!p.grouping.empty()) l->grouping.assign(p.grouping.begin(), p.grouping.end());
        }
    } catch (const std::bad_alloc &) {
        delete l;
        return nullptr;
    }
    // Comes last, when no string changes any more.
    l->link();
    return &l->pub;
}

void CloseLocale(struct Locale *locale) { delete reinterpret_cast<LocaleImpl *>(locale); }

// Gives an empty string, never null, for numbers out of range or without a text. The texts are
// static and stay valid after CloseLocale.
CONST_STRPTR GetLocaleStr(const struct Locale *locale, ULONG stringNum) {
    if (stringNum == 0 || stringNum >= MAXSTRMSG) return "";
    const char *s = languageOf(locale).text[stringNum];
    return s ? s : "";
}

void FormatDate(const struct Locale *locale, CONST_STRPTR fmtTemplate, const struct DateStamp *date,
                struct Hook *putCharFunc) {
    Out o{putCharFunc, locale};
    if (fmtTemplate && date) format(o, languageOf(locale), fmtTemplate, civilOf(*date));
    // The closing NUL is sent even when the template or date is null, so a hook that fills a
    // buffer still gets its end.
    o.put('\0');
}

// The table covers one byte; larger values come back unchanged.
ULONG ConvToUpper(const struct Locale *, ULONG c) { return c <= 0xFF ? rt_Latin1Upper[c] : c; }
ULONG ConvToLower(const struct Locale *, ULONG c) { return c <= 0xFF ? rt_Latin1Lower[c] : c; }
BOOL IsAlpha(const struct Locale *, ULONG c) { return upper1(c) || lower1(c); }
BOOL IsDigit(const struct Locale *, ULONG c) { return digit1(c); }
BOOL IsXDigit(const struct Locale *, ULONG c) { return digit1(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Accepts the space and the controls from tab to carriage return, but not the no-break space 0xA0.
BOOL IsSpace(const struct Locale *, ULONG c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }
BOOL IsUpper(const struct Locale *, ULONG c) { return upper1(c); }
BOOL IsLower(const struct Locale *, ULONG c) { return lower1(c); }
BOOL IsAlNum(const struct Locale *, ULONG c) { return upper1(c) || lower1(c) || digit1(c); }
// Whatever is visible but neither letter nor digit, so the signs 0xD7 and 0xF7 count as
// punctuation.
BOOL IsPunct(const struct Locale *, ULONG c) { return graph1(c) && !upper1(c) && !lower1(c) && !digit1(c); }
BOOL IsPrint(const struct Locale *, ULONG c) { return print1(c); }
BOOL IsGraph(const struct Locale *, ULONG c) { return graph1(c); }
BOOL IsCntrl(const struct Locale *, ULONG c) { return cntrl1(c); }

}  // extern "C"
