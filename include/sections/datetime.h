/* Dates, times and numbers as text: the clock as a calendar date and a time of day, the program's five date
 * styles in three orders, the 12- and 24-hour clock, roman numerals, letters, page-number texts and the
 * locale's own formats. Every text fits its buffer: dates and times 40 bytes (at most 39 characters). */
#ifndef SB_SECTIONS_DATETIME_H
#define SB_SECTIONS_DATETIME_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct Section;
struct AppShared;
struct Hook;
struct Locale;

struct DateTimeRec {
    WORD dt_Year;     /* from 1978 on */
    WORD dt_Month;    /* 1..12 */
    WORD dt_Day;      /* 1..31 */
    WORD dt_Hour;     /* 0..23 */
    WORD dt_Minute;   /* 0..59 */
};
PLAT_STATIC_ASSERT(sizeof(struct DateTimeRec) == 10, "DateTimeRec is 10 bytes");

#define DTF_TEXTSIZE 40   /* a date or time text's buffer */
#define DTF_PAGESIZE 64   /* a page-number text's buffer */

/* dtf_GetNow modes */
#define DTF_TIME 0
#define DTF_DATE 1
#define DTF_BOTH 2

/* The clock's date (mode 1), time (0) or both (2) into the record; other modes fill nothing. */
void dtf_GetNow(struct DateTimeRec *now, WORD mode);
void dtf_DaysToDate(LONG days, struct DateTimeRec *date);           /* days since 1 January 1978 */
void dtf_MinutesToTime(LONG minutes, struct DateTimeRec *time);     /* minutes of the day */
const WORD *dtf_MonthTable(WORD year);                              /* the day each month ends at */
WORD dtf_YearLength(WORD year);                                     /* a year divisible by 4 has 366 */
WORD dtf_Weekday(const struct DateTimeRec *date);                   /* 0 Sunday */

/* The date in a style (0..4, any other 0) and an order (0 month-day-year, 1 year-month-day, 2 day-month-year;
 * any other: the weekday part only). Blanks are non-breaking (0xA0). */
void dtf_DateText(STRPTR buffer, const struct DateTimeRec *date, WORD style, WORD order);
/* The time as H:MM, or with hours24 0 as H:MM, a non-breaking blank and AM or PM; then dt_Hour is left in
 * its 12-hour form. */
void dtf_TimeText(STRPTR buffer, struct DateTimeRec *time, WORD hours24);
void dtf_ClockText(STRPTR buffer, WORD hour, WORD minute);
/* parts of a date text, each appended to the buffer */
void dtf_WeekdayText(STRPTR buffer, const struct DateTimeRec *date, WORD full);
void dtf_MonthText(STRPTR buffer, WORD month, WORD form);           /* 0 its number, 1 short name, 2 name */
void dtf_DayText(STRPTR buffer, WORD day);
void dtf_YearText(STRPTR buffer, WORD year, WORD twoDigits);

/* A number in a format: 0 arabic, 1 upper-case roman, 2 lower-case roman, 3 upper-case letters, 4 lower-case
 * letters (any other: arabic). The buffer holds 24 bytes. */
void dtf_NumberText(STRPTR buffer, WORD number, WORD format);
void dtf_RomanText(WORD number, STRPTR buffer, CONST_STRPTR digits);   /* "IVXLCDM" or "ivxlcdm" */
void dtf_LetterText(WORD number, STRPTR buffer, WORD lower);
/* A page's number text: the label (by the document's or, numbering by section, the section's settings),
 * the prefix and the number, within size bytes. A negative page index gives no label. */
void dtf_FormatPageNumber(struct CTAppData *ad, struct Section *section, STRPTR buffer, LONG size, WORD index,
                          WORD number);

/* The locale's date (mode 2) or time (mode 3) of now, by the locale of the application, into 40 bytes. */
void dtf_LocaleText(struct AppShared *shared, STRPTR buffer, WORD mode);
/* FormatDate's put-character hook: its data is a DtfOutput; the text stops at 39 characters and is always
 * ended. */
struct DtfOutput {
    STRPTR dto_Next;
    STRPTR dto_End;   /* the last byte: room for the NUL */
};
IPTR dtf_PutCharHook(struct Hook *hook, APTR locale, APTR character);

PLAT_EXTERN_C_END

#endif
