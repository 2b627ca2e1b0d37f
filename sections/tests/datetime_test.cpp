// Dates, times and numbers as the exact bytes of their texts (0xA0: the non-breaking blank).
#include "../../text/tests/text_fixture.h"

#include "sections/datetime.h"
#include "app/loc.h"
#include "app/window.h"

#include <cstdlib>
#include <string>

namespace {

// Checks the dtf_ functions by comparing what they produce with exact expected values. SetUp
// builds a zeroed AppShared and opens the catalogs and the locale on it once the base fixture is
// up, because the month and day names come from there; TearDown closes and frees it before the
// base fixture goes. Most tests run a table of cases in a loop, with expectations that carry on
// after a failure, and buffers filled with 'x' show whether a call wrote past its size.
class DateText : public txt_test::TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        shared_ = static_cast<AppShared *>(std::calloc(1, sizeof(AppShared)));
        loc_OpenCatalogs(shared_, nullptr);
        loc_OpenLocale(shared_, nullptr);   // the month and day names
    }
    void TearDown() override {
        // The catalogs are closed first, since the call works on the block that is freed next.
        loc_CloseCatalogs(shared_);
        std::free(shared_);
        TextFixture::TearDown();
    }
    AppShared *shared_ = nullptr;
    static std::string S(const char *b) { return std::string(b); }
};

TEST_F(DateText, TheCalendar) {
    // Day 0 is 1 January 1978 and weekday 0 is Sunday. 1978 and 1979 have 365 days each, so day
    // 730 opens 1980 and 31 + 28 more reach 29 February; 789 modulo 7 is 5, a Friday.
    const struct {
        LONG days;
        WORD y, m, d, weekday;
    } cases[] = {{0, 1978, 1, 1, 0}, {365, 1979, 1, 1, 1}, {730 + 31 + 28, 1980, 2, 29, 5}, {10286, 2006, 3, 1, 3}};
    for (const auto &c : cases) {
        struct DateTimeRec d = {};
        dtf_DaysToDate(c.days, &d);
        EXPECT_EQ(d.dt_Year, c.y) << c.days;
        EXPECT_EQ(d.dt_Month, c.m) << c.days;
        EXPECT_EQ(d.dt_Day, c.d) << c.days;
        EXPECT_EQ(dtf_Weekday(&d), c.weekday) << c.days;
    }
    EXPECT_EQ(dtf_YearLength(2100), 366);   // no century rule
    EXPECT_EQ(dtf_YearLength(2005), 365);
    // Entries are running totals to the end of a month: 31 + 29 = 60 for February of a leap year.
    EXPECT_EQ(dtf_MonthTable(2004)[1], 60);
    struct DateTimeRec t = {};
    dtf_MinutesToTime(13 * 60 + 5, &t);
    EXPECT_EQ(t.dt_Hour, 13);
    EXPECT_EQ(t.dt_Minute, 5);
}

TEST_F(DateText, EveryStyleInEveryOrder) {
    const struct DateTimeRec d = {2005, 3, 5, 0, 0};
    // The literals are split after \xA0 where a digit or a letter from A to F follows, because a
    // hex escape takes in as many hex digits as it finds.
    const struct {
        WORD style, order;
        const char *text;
    } cases[] = {
        {0, 0, "3/5/05"},
        {0, 1, "05/3/5"},
        {0, 2, "5/3/05"},
        {1, 0, "Mar\xA0" "5,\xA0" "2005"},
        {1, 1, "2005,\xA0Mar\xA0" "5"},
        {2, 0, "March\xA0" "5,\xA0" "2005"},
        {2, 2, "5\xA0March\xA0" "2005"},
        {3, 0, "Sat,\xA0Mar\xA0" "5,\xA0" "2005"},
        {4, 2, "Saturday,\xA0" "5\xA0March\xA0" "2005"},
        {7, 0, "3/5/05"},   // any other style is style 0
        {-1, 0, "3/5/05"},
        {0, 3, ""},          // any other order: the weekday part alone
        {4, 3, "Saturday,\xA0"},
    };
    for (const auto &c : cases) {
        char b[DTF_TEXTSIZE];
        dtf_DateText(reinterpret_cast<STRPTR>(b), &d, c.style, c.order);
        EXPECT_EQ(S(b), c.text) << c.style << "/" << c.order;
    }
    // years a filter may hand in: the two-digit year is the year modulo 100, the text stays in its buffer
    const struct {
        WORD year;
        WORD style;
        const char *text;
    } years[] = {{5, 0, "3/5/05"}, {32767, 0, "3/5/67"}, {-3, 0, "3/5/97"}, {32767, 4, nullptr}};
    for (const auto &y : years) {
        // The buffer is eight bytes longer than the function may use, so the first byte past the
        // limit can be checked for a stray write.
        char b[DTF_TEXTSIZE + 8];
        std::memset(b, 'x', sizeof b);
        const struct DateTimeRec odd = {y.year, 3, 5, 0, 0};
        dtf_DateText(reinterpret_cast<STRPTR>(b), &odd, y.style, 0);
        EXPECT_LT(std::strlen(b), size_t(DTF_TEXTSIZE)) << y.year;
        EXPECT_EQ(b[DTF_TEXTSIZE], 'x') << y.year;
        // The last row has no fixed text; it is there for the length, with weekday and month
        // written in full.
        if (y.text) {
            EXPECT_EQ(S(b), y.text) << y.year;
        }
    }
}

// With h24 at 0 the call also changes the record: hour 13 becomes 1 and hour 0 becomes 12, so
// dt_Hour no longer tells morning from afternoon.
TEST_F(DateText, BothClocks) {
    const struct {
        WORD hour, minute, h24;
        const char *text;
        WORD hourAfter;
    } cases[] = {{0, 7, 1, "0:07", 0},       {0, 7, 0, "12:07\xA0" "AM", 12}, {12, 30, 0, "12:30\xA0PM", 12},
                 {13, 0, 0, "1:00\xA0PM", 1}, {9, 5, 0, "9:05\xA0" "AM", 9},    {23, 59, 1, "23:59", 23}};
    for (const auto &c : cases) {
        struct DateTimeRec t = {2005, 1, 1, c.hour, c.minute};
        char b[DTF_TEXTSIZE];
        dtf_TimeText(reinterpret_cast<STRPTR>(b), &t, c.h24);
        EXPECT_EQ(S(b), c.text) << c.hour << ":" << c.minute;
        EXPECT_EQ(t.dt_Hour, c.hourAfter) << c.hour;
    }
}

TEST_F(DateText, NumbersInEveryFormat) {
    const struct {
        WORD n, format;
        const char *text;
    } cases[] = {{1994, 1, "MCMXCIV"}, {3999, 1, "MMMCMXCIX"}, {4000, 1, "0"}, {4001, 1, "I"}, {8001, 1, "I"},
                 {0, 1, "0"},          {-5, 1, ""},           {14, 2, "xiv"}, {1, 3, "A"},    {26, 3, "Z"},
                 {27, 3, "AA"},        {52, 3, "AZ"},         {53, 3, "BA"},  {702, 3, "ZZ"}, {703, 4, "aaa"},
                 {0, 3, "0"},          {-3, 4, "0"},          {42, 0, "42"},  {42, 9, "42"},  {-7, 0, "-7"}};
    for (const auto &c : cases) {
        char b[24];
        dtf_NumberText(reinterpret_cast<STRPTR>(b), c.n, c.format);
        EXPECT_EQ(S(b), c.text) << c.n << " in " << c.format;
    }
}

TEST_F(DateText, PageNumberTexts) {
    struct Section sec = {};
    std::strcpy(sec.sec_Name, "Name");
    struct PgePrefs &pg = ad_->ad_Prefs.dp_PgePrefs;
    const struct {
        WORD numbering, kind, format;
        const char *prefix;
        UBYTE facing;
        WORD index, number;
        const char *text;
    } cases[] = {
        {0, 1, 0, "", 0, 3, 12, "Page 12"},
        {0, 2, 2, "", 0, 0, 4, "Name    iv"},
        {0, 0, 0, "A-", 0, 2, 3, "A-3"},
        {0, 2, 0, "", 1, 1, 12, "12    Name"},   // an odd page of facing pages: the name last
        {0, 2, 0, "", 1, 2, 12, "Name    12"},
        {0, 2, 0, "", 0, 1, 12, "Name    12"},
        {0, 1, 0, "x", 0, -1, 7, "x7"},          // no page: prefix and number alone
        {1, 1, 3, "", 0, 0, 2, "B"},              // by section: the section's settings (kind 0, letters)
    };
    for (const auto &c : cases) {
        pg.pg_Numbering = c.numbering;
        pg.pg_PageText = UBYTE(c.kind);
        pg.pg_NumberFormat = UBYTE(c.format);
        std::strcpy(pg.pg_Prefix, c.prefix);
        pg.pg_Pages = c.facing;
        // The section's settings differ from the document's, so a mix-up shows: number 12 by
        // section would read L instead of Page 12.
        sec.sec_Prefs.se_PageText = 0;
        sec.sec_Prefs.se_NumberFormat = 3;
        char b[DTF_PAGESIZE];
        dtf_FormatPageNumber(ad_, &sec, reinterpret_cast<STRPTR>(b), sizeof b, c.index, c.number);
        EXPECT_EQ(S(b), c.text) << c.index << " " << c.number;
    }
    // the longest text there is fits a page-number field, and a small buffer is never overrun
    std::memset(sec.sec_Name, 'N', 31);
    sec.sec_Name[31] = 0;
    pg.pg_Numbering = 1;
    sec.sec_Prefs.se_PageText = 2;
    sec.sec_Prefs.se_NumberFormat = 1;
    std::strcpy(sec.sec_Prefs.se_Prefix, "PPPPPPPP");
    char b[DTF_PAGESIZE];
    // 31 name letters, 4 blanks, 8 prefix letters and 15 Roman ones make 58 characters; 3888 has
    // the longest Roman form below 4000.
    dtf_FormatPageNumber(ad_, &sec, reinterpret_cast<STRPTR>(b), sizeof b, 0, 3888);
    EXPECT_EQ(S(b), std::string(31, 'N') + "    PPPPPPPPMMMDCCCLXXXVIII");
    char small[12];
    std::memset(small, 'x', sizeof small);
    // Told 8 bytes, the call may write 7 characters and the ending zero; small[8] lies just
    // beyond.
    dtf_FormatPageNumber(ad_, &sec, reinterpret_cast<STRPTR>(small), 8, 0, 3888);
    EXPECT_EQ(S(small), "NNNNNNN");
    EXPECT_EQ(small[8], 'x');
}

TEST_F(DateText, NowFromTheFrozenClockInEachMode) {
    rt_test::Clock::Freeze({2005, 3, 5, 13, 45});
    const struct {
        WORD mode;
        struct DateTimeRec expect;
    } cases[] = {{DTF_TIME, {0, 0, 0, 13, 45}}, {DTF_DATE, {2005, 3, 5, 0, 0}}, {DTF_BOTH, {2005, 3, 5, 13, 45}},
                 {7, {0, 0, 0, 0, 0}}};
    for (const auto &c : cases) {
        struct DateTimeRec now = {};
        dtf_GetNow(&now, c.mode);
        EXPECT_EQ(std::memcmp(&now, &c.expect, sizeof now), 0) << c.mode << ": " << now.dt_Year << "-" << now.dt_Month
                                                              << "-" << now.dt_Day << " " << now.dt_Hour << ":"
                                                              << now.dt_Minute;
    }
    rt_test::Clock::Thaw();
}

// The locale's formats go through the put-character hook, which stops at 39 characters and always ends the text.
TEST_F(DateText, TheLocaleHookStaysInItsBuffer) {
    char b[DTF_TEXTSIZE + 4];
    std::memset(b, 'x', sizeof b);
    // The second pointer marks the last byte of the buffer, which is kept for the ending zero.
    struct DtfOutput out = {reinterpret_cast<STRPTR>(b), reinterpret_cast<STRPTR>(b) + DTF_TEXTSIZE - 1};
    struct Hook hook = {};
    hook.h_Data = &out;
    // The character travels as the value of the pointer argument, not behind it; 60 are sent to
    // pass the limit, then a zero to end the text.
    for (int i = 0; i < 60; ++i) dtf_PutCharHook(&hook, nullptr, reinterpret_cast<APTR>(IPTR('a' + i % 26)));
    dtf_PutCharHook(&hook, nullptr, nullptr);
    EXPECT_EQ(std::strlen(b), size_t(DTF_TEXTSIZE - 1));
    EXPECT_EQ(b[DTF_TEXTSIZE], 'x');
}

} // namespace
