// Dates, times and numbers as text: the program's own calendar (a year divisible by 4 is a leap year), its
// five date styles in three orders, the two clocks, roman numerals, letters and page-number texts, and the
// locale's formats through FormatDate.
#include "sections/datetime.h"

#include "app/loctables.h"
#include "app/shared.h"
#include "app/window.h"
#include "sections/section.h"

#include "plat/dos.h"
#include "plat/intuition.h"
#include "plat/locale.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>

namespace {

// Turns dates, times and numbers into text in buffers of the caller. Days since 1 January 1978 and
// minutes since midnight are first split into the fields of a record, which the text functions
// then read. The pieces of a date are appended, so they need a terminated buffer, while the
// functions for a whole date or time empty it first. Page numbers are built from a number text, a
// prefix and perhaps a word or the section's name. Locale texts arrive one character at a time
// through a hook that keeps to its buffer.
constexpr char kNbsp = char(0xA0);

// Days up to the end of each month, so the entry before a month is the number of days ahead of it:
// 59 before March, or 60 in the leap table.
const WORD kCommon[12] = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
const WORD kLeap[12] = {31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// weekday form (0 none, 1 short, 2 full), month form (0 number, 1 short, 2 full), two-digit year
struct Style {
    WORD weekday, month, twoDigits;
};
const Style kStyles[5] = {{0, 0, 1}, {0, 1, 0}, {0, 2, 0}, {1, 1, 0}, {2, 2, 0}};

// Appends within a 40-byte date or time buffer.
void append(STRPTR buffer, const char *text) {
    const size_t used = std::strlen(reinterpret_cast<char *>(buffer));
    // The last byte is kept for the terminator; text that does not fit is cut.
    if (used >= DTF_TEXTSIZE - 1) return;
    std::strncat(reinterpret_cast<char *>(buffer), text, DTF_TEXTSIZE - 1 - used);
}

void appendChar(STRPTR buffer, char c) {
    const char s[2] = {c, 0};
    append(buffer, s);
}

const char *name(LONG index) {
    // The short month names start at 0, the full ones at 12, the short weekdays at 24 and the full
    // ones at 32. An index outside the table or a missing name gives an empty text.
    if (index < 0 || index >= 42) return "";
    CONST_STRPTR s = DateNames[index];
    return s ? reinterpret_cast<const char *>(s) : "";
}

// Appends to a buffer of `size` bytes, never past it.
void put(char *buffer, LONG size, const char *text) {
    const size_t used = std::strlen(buffer);
    // The signed comparison also covers a size of 0 or 1, where nothing can be appended.
    if (LONG(used) >= size - 1) return;
    std::strncat(buffer, text, size_t(size - 1) - used);
}

} // namespace

extern "C" WORD dtf_YearLength(WORD year) { return year % 4 == 0 ? 366 : 365; }

extern "C" const WORD *dtf_MonthTable(WORD year) { return year % 4 == 0 ? kLeap : kCommon; }

extern "C" void dtf_DaysToDate(LONG days, struct DateTimeRec *d) {
    WORD year = 1978;
    // A negative count is taken as day 0, 1 January 1978.
    if (days < 0) days = 0;
    while (days >= dtf_YearLength(year)) {
        days -= dtf_YearLength(year);
        ++year;
    }
    const WORD *table = dtf_MonthTable(year);
    WORD m = 0;
    while (m < 11 && table[m] <= days) ++m;
    d->dt_Year = year;
    d->dt_Month = WORD(m + 1);
    // Day 59 of 1978: the entries 31 and 59 are not above it but 90 is, so m is 2, the month is 3
    // and the day is 59 + 1 - 59 = 1, which is 1 March.
    d->dt_Day = WORD(days + 1 - (m > 0 ? table[m - 1] : 0));
}

extern "C" void dtf_MinutesToTime(LONG minutes, struct DateTimeRec *t) {
    t->dt_Hour = WORD(minutes / 60);
    t->dt_Minute = WORD(minutes % 60);
}

extern "C" void dtf_GetNow(struct DateTimeRec *now, WORD mode) {
    if (!now) return;
    ULONG secs = 0, micros = 0;
    CurrentTime(&secs, &micros);
    // The system clock counts seconds from 1 January 1978, the day the calendar above starts with.
    // Fields that the mode does not ask for are left as they were.
    if (mode == DTF_DATE || mode == DTF_BOTH) dtf_DaysToDate(LONG(secs / 86400), now);
    if (mode == DTF_TIME || mode == DTF_BOTH) dtf_MinutesToTime(LONG((secs % 86400) / 60), now);
}

extern "C" WORD dtf_Weekday(const struct DateTimeRec *d) {
    LONG month = d->dt_Month, year = d->dt_Year;
    // The year is counted from March, so January and February become months 11 and 12 of the year
    // before and a leap day falls at its very end.
    if (month < 3) {
        month += 10;
        year -= 1;
    } else {
        month -= 2;
    }
    const LONG c = year / 100, y = year % 100;
    // The result is 0 for Sunday to 6 for Saturday. For 1 January 1978 the month is 11, c is 19
    // and y is 77: 4 + 1 + 28 + 77 + 19 - 38 + 77 = 168, which divides by 7 and gives 0. The 77 is
    // a multiple of 7 and does not change the remainder.
    const LONG w = c / 4 + d->dt_Day + (13 * month - 1) / 5 + y + y / 4 - 2 * c + 77;
    // The second remainder keeps the result within 0 to 6 even if the sum is negative.
    return WORD(((w % 7) + 7) % 7);
}

extern "C" void dtf_WeekdayText(STRPTR buffer, const struct DateTimeRec *d, WORD full) {
    append(buffer, name((full ? 32 : 24) + dtf_Weekday(d)));
}

extern "C" void dtf_MonthText(STRPTR buffer, WORD month, WORD form) {
    // The number is written unchecked, while a name is appended only for months 1 to 12.
    if (form == 0) {
        char n[8];
        std::snprintf(n, sizeof n, "%d", int(month));
        append(buffer, n);
        return;
    }
    if (month >= 1 && month <= 12) append(buffer, name((form == 2 ? 12 : 0) + month - 1));
}

extern "C" void dtf_DayText(STRPTR buffer, WORD day) {
    char n[8];
    std::snprintf(n, sizeof n, "%d", int(day));
    append(buffer, n);
}

extern "C" void dtf_YearText(STRPTR buffer, WORD year, WORD twoDigits) {
    char n[8];
    // the two-digit year is the year modulo 100, whatever the year's length
    if (twoDigits) std::snprintf(n, sizeof n, "%02d", int(((year % 100) + 100) % 100));
    else std::snprintf(n, sizeof n, "%d", int(year));
    append(buffer, n);
}

extern "C" void dtf_DateText(STRPTR buffer, const struct DateTimeRec *d, WORD style, WORD order) {
    buffer[0] = 0;
    // An unknown style falls back to the first one, the plain numeric date.
    const Style &s = kStyles[style >= 0 && style <= 4 ? style : 0];
    if (s.weekday) {
        dtf_WeekdayText(buffer, d, s.weekday == 2);
        appendChar(buffer, ',');
        // Non-breaking spaces join the parts, so that a line break does not split the date.
        appendChar(buffer, kNbsp);
    }
    const char nbsp[2] = {kNbsp, 0};
    const char commaNbsp[3] = {',', kNbsp, 0};
    if (s.month == 0) {
        // The orders are month, day, year for 0, year, month, day for 1 and day, month, year for
        // 2. Another value adds nothing.
        switch (order) {
        case 0:
            dtf_MonthText(buffer, d->dt_Month, 0), append(buffer, "/"), dtf_DayText(buffer, d->dt_Day);
            append(buffer, "/"), dtf_YearText(buffer, d->dt_Year, s.twoDigits);
            break;
        case 1:
            dtf_YearText(buffer, d->dt_Year, s.twoDigits), append(buffer, "/"), dtf_MonthText(buffer, d->dt_Month, 0);
            append(buffer, "/"), dtf_DayText(buffer, d->dt_Day);
            break;
        case 2:
            dtf_DayText(buffer, d->dt_Day), append(buffer, "/"), dtf_MonthText(buffer, d->dt_Month, 0);
            append(buffer, "/"), dtf_YearText(buffer, d->dt_Year, s.twoDigits);
            break;
        default: break;
        }
        return;
    }
    switch (order) {
    case 0:
        dtf_MonthText(buffer, d->dt_Month, s.month), append(buffer, nbsp), dtf_DayText(buffer, d->dt_Day);
        append(buffer, commaNbsp), dtf_YearText(buffer, d->dt_Year, s.twoDigits);
        break;
    case 1:
        dtf_YearText(buffer, d->dt_Year, s.twoDigits), append(buffer, commaNbsp);
        dtf_MonthText(buffer, d->dt_Month, s.month), append(buffer, nbsp), dtf_DayText(buffer, d->dt_Day);
        break;
    case 2:
        dtf_DayText(buffer, d->dt_Day), append(buffer, nbsp), dtf_MonthText(buffer, d->dt_Month, s.month);
        append(buffer, nbsp), dtf_YearText(buffer, d->dt_Year, s.twoDigits);
        break;
    default: break;
    }
}

extern "C" void dtf_ClockText(STRPTR buffer, WORD hour, WORD minute) {
    char n[24];
    std::snprintf(n, sizeof n, "%d:%02d", int(hour), int(minute));
    buffer[0] = 0;
    append(buffer, n);
}

extern "C" void dtf_TimeText(STRPTR buffer, struct DateTimeRec *t, WORD hours24) {
    if (hours24) {
        dtf_ClockText(buffer, t->dt_Hour, t->dt_Minute);
        return;
    }
    // Read before the hour is changed, because the twelve-hour form rewrites dt_Hour in the
    // caller's record: 0 becomes 12 and 13 becomes 1.
    const bool pm = t->dt_Hour >= 12;
    if (t->dt_Hour == 0) t->dt_Hour = 12;
    else if (t->dt_Hour > 12) t->dt_Hour = WORD(t->dt_Hour - 12);
    dtf_ClockText(buffer, t->dt_Hour, t->dt_Minute);
    appendChar(buffer, kNbsp);
    append(buffer, pm ? "PM" : "AM");
}

// The digits are the letters for 1, 5, 10, 50, 100, 500 and 1000 in that order. 1994 gives M, then
// CM, XC and IV. The longest result, for 3888, has 15 letters, so the buffer needs 16 bytes.
extern "C" void dtf_RomanText(WORD number, STRPTR buffer, CONST_STRPTR digits) {
    char *out = reinterpret_cast<char *>(buffer);
    out[0] = 0;
    if (number < 0) return;
    // Numbers start over at 4000, as there is no letter above the one for 1000; 0 and 4000 both
    // become "0".
    LONG n = number % 4000;
    if (n == 0) {
        std::strcpy(out, "0");
        return;
    }
    const char *d = reinterpret_cast<const char *>(digits);
    char *p = out;
    for (int i = 0; i < n / 1000; ++i) *p++ = d[6];
    n %= 1000;
    // hundreds, tens and units with their one, five and ten letters
    const int places[3][3] = {{4, 5, 6}, {2, 3, 4}, {0, 1, 2}};
    const LONG scale[3] = {100, 10, 1};
    for (int k = 0; k < 3; ++k) {
        const LONG digit = n / scale[k];
        n %= scale[k];
        const char one = d[places[k][0]], five = d[places[k][1]], ten = d[places[k][2]];
        if (digit == 9) *p++ = one, *p++ = ten;
        else if (digit == 4) *p++ = one, *p++ = five;
        else {
            if (digit >= 5) *p++ = five;
            for (LONG i = 0; i < digit % 5; ++i) *p++ = one;
        }
    }
    *p = 0;
}

extern "C" void dtf_LetterText(WORD number, STRPTR buffer, WORD lower) {
    char *out = reinterpret_cast<char *>(buffer);
    if (number < 1) {
        std::strcpy(out, "0");
        return;
    }
    char *p = out;
    // There is no letter for zero, so 1 is taken off before each division: Z is 26 and AA is 27.
    // For 28 the loop writes B, goes on with 27 / 26 = 1 and writes A.
    for (LONG n = number; n > 0; n = (n - 1) / 26) *p++ = char((lower ? 'a' : 'A') + (n - 1) % 26);
    *p = 0;
    // The letters came out last one first, so they are turned round: BA becomes AB.
    for (char *a = out, *b = p - 1; a < b; ++a, --b) {
        const char c = *a;
        *a = *b;
        *b = c;
    }
}

extern "C" void dtf_NumberText(STRPTR buffer, WORD number, WORD format) {
    switch (format) {
    case 1: dtf_RomanText(number, buffer, reinterpret_cast<CONST_STRPTR>("IVXLCDM")); break;
    case 2: dtf_RomanText(number, buffer, reinterpret_cast<CONST_STRPTR>("ivxlcdm")); break;
    case 3: dtf_LetterText(number, buffer, 0); break;
    case 4: dtf_LetterText(number, buffer, 1); break;
    // The caller's buffer must hold at least 24 bytes, since this form is given that size.
    default: std::snprintf(reinterpret_cast<char *>(buffer), 24, "%d", int(number)); break;
    }
}

extern "C" void dtf_FormatPageNumber(struct CTAppData *ad, struct Section *sec, STRPTR buffer, LONG size, WORD index,
                                     WORD number) {
    if (!buffer || size <= 0) return;
    char *out = reinterpret_cast<char *>(buffer);
    out[0] = 0;
    if (!ad) return;
    const struct PgePrefs &pg = ad->ad_Prefs.dp_PgePrefs;
    // The section's own settings count only if numbering goes by section and a section was given;
    // otherwise the document's apply.
    const bool bySection = pg.pg_Numbering == 1 && sec;
    const UBYTE kind = bySection ? sec->sec_Prefs.se_PageText : pg.pg_PageText;
    const UBYTE format = bySection ? sec->sec_Prefs.se_NumberFormat : pg.pg_NumberFormat;
    char prefix[10];
    std::memcpy(prefix, bySection ? sec->sec_Prefs.se_Prefix : pg.pg_Prefix, 9);
    // Ended by hand, because a prefix that fills all nine bytes brings no terminator.
    prefix[9] = 0;
    char digits[24];
    dtf_NumberText(reinterpret_cast<STRPTR>(digits), number, format);
    char sectionName[33] = "";
    if (sec) {
        std::memcpy(sectionName, sec->sec_Name, 32);
        sectionName[32] = 0;
    }
    // With pg_Pages set, odd indexes carry the name on the other side: for a section Intro, prefix
    // A- and number 4, an even index gives "Intro    A-4" and an odd one "A-4    Intro".
    const bool nameLast = kind == 2 && pg.pg_Pages && (index & 1);
    // A negative index leaves out the word and the section name, so only prefix and number remain.
    if (index >= 0 && kind == 1) {
        CONST_STRPTR word = GetTableString(SectionDialogStrings, reinterpret_cast<CONST_STRPTR>("Z"), 0);
        put(out, size, word ? reinterpret_cast<const char *>(word) : "Page");
        put(out, size, " ");
    } else if (index >= 0 && kind == 2 && !nameLast) {
        put(out, size, sectionName);
        put(out, size, "    ");
    }
    put(out, size, prefix);
    put(out, size, digits);
    if (index >= 0 && nameLast) {
        put(out, size, "    ");
        put(out, size, sectionName);
    }
}

extern "C" IPTR dtf_PutCharHook(struct Hook *hook, APTR, APTR character) {
    auto *o = static_cast<struct DtfOutput *>(hook->h_Data);
    const char c = char(IPTR(character));
    // The character comes as the pointer's value. A zero is not stored, and a character that finds
    // the buffer full is dropped. The text is terminated again after every call, so it is complete
    // whenever the calls stop.
    if (c && o->dto_Next < o->dto_End) *o->dto_Next++ = UBYTE(c);
    *o->dto_Next = 0;
    return 0;
}

extern "C" void dtf_LocaleText(struct AppShared *shared, STRPTR buffer, WORD mode) {
    buffer[0] = 0;
    // The locale set for dates goes before the general one. If there is none, the buffer stays
    // empty as set above.
    const struct Locale *locale = shared ? (shared->as_DateLocale ? shared->as_DateLocale : shared->as_Locale) : nullptr;
    if (!locale || !LocaleBase) return;
    // Mode 3 asks for the time; every other mode gives the date.
    CONST_STRPTR format = mode == 3 ? locale->loc_TimeFormat : locale->loc_DateFormat;
    if (!format) return;
    struct DateStamp now;
    DateStamp(&now);
    // The end points at the last byte, which is reserved for the terminator the hook writes.
    struct DtfOutput out = {buffer, buffer + DTF_TEXTSIZE - 1};
    struct Hook hook;
    std::memset(&hook, 0, sizeof hook);
    hook.h_Entry = dtf_PutCharHook;
    hook.h_Data = &out;
    FormatDate(locale, format, &now, &hook);
}
