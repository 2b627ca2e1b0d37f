/* locale: the user's language and formats, day and month names, date formatting, Latin-1 character
 * classes and case conversion, and catalogs (translated program texts). System library calls are plain C
 * functions without a base. */
#ifndef PLAT_LOCALE_H
#define PLAT_LOCALE_H

#include "plat/exec.h"
#include "plat/utility.h"
#include "plat/dos.h"

struct LocaleBase {
    struct Library lb_LibNode;
    BOOL           lb_SysPatches;
};

/* A locale. Every text is ISO-8859-1 and lives as long as the locale. */
struct Locale {
    STRPTR loc_LocaleName;          /* the preset's name, or the language for the default locale */
    STRPTR loc_LanguageName;        /* "english.language", "deutsch.language", "français.language" */
    STRPTR loc_PrefLanguages[10];   /* for catalogs, most wanted first, NULL after the last */
    ULONG  loc_Flags;
    STRPTR loc_DateTimeFormat;      /* FormatDate templates */
    STRPTR loc_DateFormat;
    STRPTR loc_TimeFormat;
    STRPTR loc_ShortDateTimeFormat;
    STRPTR loc_ShortDateFormat;
    STRPTR loc_ShortTimeFormat;
    STRPTR loc_DecimalPoint;
    STRPTR loc_GroupSeparator;
    UBYTE *loc_Grouping;            /* digits per group from the decimal point, 0 ends */
};

/* GetLocaleStr numbers */
#define DAY_1    1   /* Sunday */
#define DAY_2    2
#define DAY_3    3
#define DAY_4    4
#define DAY_5    5
#define DAY_6    6
#define DAY_7    7   /* Saturday */
#define ABDAY_1  8
#define ABDAY_2  9
#define ABDAY_3  10
#define ABDAY_4  11
#define ABDAY_5  12
#define ABDAY_6  13
#define ABDAY_7  14
#define MON_1    15  /* January */
#define MON_2    16
#define MON_3    17
#define MON_4    18
#define MON_5    19
#define MON_6    20
#define MON_7    21
#define MON_8    22
#define MON_9    23
#define MON_10   24
#define MON_11   25
#define MON_12   26
#define ABMON_1  27
#define ABMON_2  28
#define ABMON_3  29
#define ABMON_4  30
#define ABMON_5  31
#define ABMON_6  32
#define ABMON_7  33
#define ABMON_8  34
#define ABMON_9  35
#define ABMON_10 36
#define ABMON_11 37
#define ABMON_12 38
#define YESSTR   39
#define NOSTR    40
#define AM_STR   41
#define PM_STR   42
#define MAXSTRMSG 43

struct Catalog {
    struct Node cat_Link;
    STRPTR      cat_Language;
    UWORD       cat_Version;
    UWORD       cat_Revision;
};

/* OpenCatalogA tags */
#define OC_TagBase         (TAG_USER + 0x90000)
#define OC_BuiltInLanguage (OC_TagBase + 1)
#define OC_BuiltInCodeSet  (OC_TagBase + 2)
#define OC_Version         (OC_TagBase + 3)
#define OC_Language        (OC_TagBase + 4)

PLAT_EXTERN_C_BEGIN

extern struct LocaleBase *LocaleBase;

/* NULL: the user's default locale, from LC_ALL, else LANG ("de_DE.UTF-8" → deutsch; a language without a
 * preset gives english). A name: a preset file (ISO-8859-1 text, see platform/locale/README.md); NULL
 * when it cannot be read. */
struct Locale *OpenLocale(CONST_STRPTR name);
void  CloseLocale(struct Locale *locale);

/* Never NULL: an empty string for a number without a text. */
CONST_STRPTR GetLocaleStr(const struct Locale *locale, ULONG stringNum);

/* Calls putCharFunc->h_Entry(hook, locale, (APTR)character) for each character of the formatted date and
 * once more with 0 at the end. The DateStamp is local time. */
void  FormatDate(const struct Locale *locale, CONST_STRPTR fmtTemplate, const struct DateStamp *date,
                 struct Hook *putCharFunc);

/* ISO-8859-1; characters above 255 are answered unchanged / FALSE. */
ULONG ConvToUpper(const struct Locale *locale, ULONG character);
ULONG ConvToLower(const struct Locale *locale, ULONG character);
BOOL  IsAlpha(const struct Locale *locale, ULONG character);
BOOL  IsDigit(const struct Locale *locale, ULONG character);
BOOL  IsXDigit(const struct Locale *locale, ULONG character);
BOOL  IsSpace(const struct Locale *locale, ULONG character);
BOOL  IsUpper(const struct Locale *locale, ULONG character);
BOOL  IsLower(const struct Locale *locale, ULONG character);
BOOL  IsPunct(const struct Locale *locale, ULONG character);
BOOL  IsAlNum(const struct Locale *locale, ULONG character);
BOOL  IsPrint(const struct Locale *locale, ULONG character);
BOOL  IsGraph(const struct Locale *locale, ULONG character);
BOOL  IsCntrl(const struct Locale *locale, ULONG character);

/* Looks for PROGDIR:Catalogs/<language>/<name>, then LOCALE:Catalogs/<language>/<name>, for OC_Language or
 * else each of the locale's preferred languages (locale NULL: the default locale's), and stops at
 * OC_BuiltInLanguage ("english" unless given; NULL: none). OC_Version non-zero takes only a catalog of that
 * version. NULL when nothing fits; a file that is not a well-formed catalog is passed over. */
struct Catalog *OpenCatalogA(const struct Locale *locale, CONST_STRPTR name, const struct TagItem *tags);
void  CloseCatalog(struct Catalog *catalog);
/* The catalog's text for id, or defaultString (always for a NULL catalog). */
CONST_STRPTR GetCatalogStr(const struct Catalog *catalog, LONG stringNum, CONST_STRPTR defaultString);

PLAT_EXTERN_C_END

#endif
