// utility: tag walking, hooks, the Latin-1 comparisons, dates and the base.
#include "plat/boot.h"
#include "plat/timer.h"
#include "plat/utility.h"
#include "testkit/fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Exercises the utility calls through their public interface: tag lists, hooks, string comparison,
// dates and arithmetic. Tables of cases drive the larger tests, and each failure message names the
// case or its input. walk turns a tag list into the vector of tags a caller would see, and kDates
// is used in both directions of the date conversion. The last test is not built on the fixture,
// because it boots and shuts down the runtime itself.
class Utility : public rt_test::SysrootFixture {};

constexpr Tag T1 = TAG_USER + 1, T2 = TAG_USER + 2, T3 = TAG_USER + 3, T4 = TAG_USER + 4, T5 = TAG_USER + 5;

// The parameter is a copy of the pointer, so NextTagItem can advance it without disturbing the
// caller's list. A finished walk must leave it NULL.
std::vector<Tag> walk(TagItem *list) {
    std::vector<Tag> seen;
    while (TagItem *t = NextTagItem(&list)) seen.push_back(t->ti_Tag);
    EXPECT_EQ(list, nullptr);
    return seen;
}

TEST_F(Utility, TagWalkHonoursTheControlTags) {
    // Data of 666 marks items that the walk must not return.
    TagItem tail[] = {{T5, 5}, {TAG_DONE, 0}};
    TagItem middle[] = {{TAG_IGNORE, 77}, {T4, 4}, {TAG_MORE, reinterpret_cast<IPTR>(tail)}, {T1, 666}};
    // Trace: T1 is returned, TAG_SKIP 2 jumps over the next T2 and T3, the second T2 is returned,
    // and TAG_MORE enters middle. There T4 is returned and TAG_MORE leads to tail with T5; the T1
    // behind that TAG_MORE is never reached.
    TagItem head[] = {{T1, 1}, {TAG_SKIP, 2}, {T2, 666}, {T3, 666}, {T2, 2},
                      {TAG_MORE, reinterpret_cast<IPTR>(middle)}};
    TagItem endsInNullMore[] = {{T3, 3}, {TAG_MORE, 0}, {T4, 666}};
    TagItem skipZero[] = {{TAG_SKIP, 0}, {T1, 1}, {TAG_DONE, 0}};
    // TAG_SKIP 1 passes itself and T1, which lands on TAG_END.
    TagItem onlyControl[] = {{TAG_IGNORE, 0}, {TAG_SKIP, 1}, {T1, 666}, {TAG_END, 0}};

    struct Case {
        const char *name;
        TagItem *list;
        std::vector<Tag> expected;
    } cases[] = {
        {"chain of three lists", head, {T1, T2, T4, T5}},
        {"TAG_MORE with NULL ends the walk", endsInNullMore, {T3}},
        {"TAG_SKIP 0 skips only itself", skipZero, {T1}},
        {"control tags only", onlyControl, {}},
        {"NULL list", nullptr, {}},
    };
    for (const auto &c : cases) EXPECT_EQ(walk(c.list), c.expected) << c.name;
    EXPECT_EQ(NextTagItem(nullptr), nullptr);

    // Lookups follow the same walk: skipped and ignored items are invisible.
    EXPECT_EQ(FindTagItem(T5, head), &tail[0]);
    EXPECT_EQ(GetTagData(T2, 9, head), 2u);
    // The one T3 in this list lies under TAG_SKIP, so the default 9 comes back.
    EXPECT_EQ(GetTagData(T3, 9, head), 9u);
    EXPECT_EQ(GetTagData(T1, 9, head), 1u);             // the first T1, not the one after TAG_MORE
    // middle does hold a TAG_IGNORE item, but the walk consumes control tags itself and so cannot
    // find one.
    EXPECT_EQ(FindTagItem(TAG_IGNORE, middle), nullptr);
    EXPECT_EQ(GetTagData(T1, 9, nullptr), 9u);
}

TEST_F(Utility, FilterAndTagArrays) {
    const Tag wanted[] = {T2, T4, TAG_DONE};
    EXPECT_TRUE(TagInArray(T4, wanted));
    EXPECT_FALSE(TagInArray(T3, wanted));
    EXPECT_FALSE(TagInArray(T1, nullptr));

    // TAG_SKIP 1 hides T3, which leaves T1, T2, T4 and T5 for the filter to judge: two are in
    // wanted and two are not.
    TagItem list[] = {{T1, 1}, {T2, 2}, {TAG_SKIP, 1}, {T3, 3}, {T4, 4}, {T5, 5}, {TAG_DONE, 0}};
    TagItem copy[7];
    std::copy(std::begin(list), std::end(list), copy);
    EXPECT_EQ(FilterTagItems(copy, wanted, TAGFILTER_AND), 2u);
    EXPECT_EQ(walk(copy), (std::vector<Tag>{T2, T4}));
    EXPECT_EQ(copy[3].ti_Tag, T3);   // a skipped item is not touched

    // The first filter overwrote the tags of T1 and T5 in copy, so the second one needs a fresh
    // list.
    std::copy(std::begin(list), std::end(list), copy);
    EXPECT_EQ(FilterTagItems(copy, wanted, TAGFILTER_NOT), 2u);
    EXPECT_EQ(walk(copy), (std::vector<Tag>{T1, T5}));
}

TEST_F(Utility, ClonesAreFlatAndRefreshable) {
    TagItem tail[] = {{T3, 3}, {TAG_DONE, 0}};
    // Seven items in two arrays flatten to four: T1, T2, T3 and the closing TAG_DONE.
    TagItem head[] = {{T1, 1}, {TAG_IGNORE, 0}, {T2, 2}, {TAG_MORE, reinterpret_cast<IPTR>(tail)}};
    TagItem *clone = CloneTagItems(head);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone[0].ti_Tag, T1);
    EXPECT_EQ(clone[1].ti_Tag, T2);
    EXPECT_EQ(clone[2].ti_Tag, T3);
    EXPECT_EQ(clone[3].ti_Tag, TAG_DONE);

    // One value and one tag are spoiled on purpose; the refresh must write both back from the
    // original.
    clone[1].ti_Data = 99;
    clone[2].ti_Tag = TAG_IGNORE;
    RefreshTagItemClones(clone, head);
    EXPECT_EQ(GetTagData(T2, 0, clone), 2u);
    EXPECT_EQ(GetTagData(T3, 0, clone), 3u);
    FreeTagItems(clone);

    // A NULL list has no tags, yet the clone still gets one item for TAG_DONE, so the result is a
    // list and not NULL.
    TagItem *empty = CloneTagItems(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0].ti_Tag, TAG_DONE);
    FreeTagItems(empty);
    FreeTagItems(nullptr);

    TagItem *fresh = AllocateTagItems(4);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(walk(fresh), std::vector<Tag>{});
    FreeTagItems(fresh);
    EXPECT_EQ(AllocateTagItems(0), nullptr);
}

// Records the three arguments in order. The answer 42 differs from the 0 that the glue gives when
// there is nothing to call.
IPTR subEntry(Hook *hook, APTR object, APTR message) {
    auto *seen = static_cast<std::vector<APTR> *>(hook->h_Data);
    seen->push_back(hook);
    seen->push_back(object);
    seen->push_back(message);
    return 42;
}

TEST_F(Utility, HookGlueCallsTheSubEntry) {
    std::vector<APTR> seen;
    Hook hook{};
    // The call takes two steps: CallHookPkt calls h_Entry, and rt_HookEntry passes the same
    // arguments on to h_SubEntry.
    hook.h_Entry = rt_HookEntry;
    hook.h_SubEntry = subEntry;
    hook.h_Data = &seen;
    int object = 0, message = 0;
    EXPECT_EQ(CallHookPkt(&hook, &object, &message), 42u);
    EXPECT_EQ(seen, (std::vector<APTR>{&hook, &object, &message}));
    EXPECT_EQ(CallHookPkt(nullptr, &object, &message), 0u);
    // h_Entry is still set, so this 0 comes from rt_HookEntry and not from CallHookPkt.
    hook.h_SubEntry = nullptr;
    EXPECT_EQ(CallHookPkt(&hook, &object, &message), 0u);
}

// Latin-1 text written with escapes so that the source's own encoding does not matter.
TEST_F(Utility, StricmpUsesTheLatin1Table) {
    struct Case {
        const char *a, *b;
        int sign;
    } cases[] = {
        {"Gr\xFC\xDF" "e", "GR\xDC\xDF" "E", 0},   // Grüße / GRÜßE
        {"Gr\xFC\xDF" "e", "GR\xDC" "SSE", 1},     // ß has no upper-case letter: not "SS"
        {"\xC0\xC9\xCE\xD5\xDE", "\xE0\xE9\xEE\xF5\xFE", 0},
        {"\xD7", "\xF7", -1},                       // × and ÷ are no case pair
        {"\xFF", "\xDF", 1},                        // ÿ and ß stay themselves
        {"abc", "ABD", -1},
        {"ABC", "ab", 1},
        {"", "", 0},
        {"_", "a", -1},                             // compared in lower case
    };
    for (const auto &c : cases) {
        const LONG r = Stricmp(c.a, c.b);
        // Stricmp returns a difference of character codes, so the result is reduced to -1, 0 or 1
        // before it is compared.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
        // Swapping the arguments must turn the sign around, or stay 0 for equal strings.
        const LONG back = Stricmp(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " / " << c.a;
    }
    EXPECT_EQ(Strnicmp("\xC4pfel", "\xE4PFEL und", 5), 0);
    // The sixth position compares the terminator of the first string with the space of the second.
    EXPECT_NE(Strnicmp("\xC4pfel", "\xE4PFEL und", 6), 0);
    EXPECT_EQ(Strnicmp("abc", "xyz", 0), 0);
    EXPECT_EQ(Stricmp(nullptr, ""), 0);

    EXPECT_EQ(ToUpper(0xE9), 0xC9);
    EXPECT_EQ(ToLower(0xC9), 0xE9);
    EXPECT_EQ(ToUpper(0xDF), 0xDF);
    EXPECT_EQ(ToUpper(0xFF), 0xFF);
    EXPECT_EQ(ToUpper(0xF7), 0xF7);
    EXPECT_EQ(ToLower(0xD7), 0xD7);
    EXPECT_EQ(ToUpper(0xB5), 0xB5);
    // Lowering a character first must not lose its upper-case form, over the whole byte range.
    for (unsigned c = 0; c < 256; ++c) EXPECT_EQ(ToUpper(ToLower(c)), ToUpper(c)) << c;
}

struct DateCase {
    ULONG seconds;
    ClockData cd;   // sec, min, hour, mday, month, year, wday
};
// Example: 68214645 is 789 whole days and 45045 seconds. 789 days are the 730 of 1978 and 1979
// plus 59, which is 29 February 1980; 45045 seconds are 12:30:45, and 789 % 7 gives weekday 5.
const DateCase kDates[] = {
    {0, {0, 0, 0, 1, 1, 1978, 0}},
    {86399, {59, 59, 23, 1, 1, 1978, 0}},
    {31536000, {0, 0, 0, 1, 1, 1979, 1}},
    {68214645, {45, 30, 12, 29, 2, 1980, 5}},
    {699407999, {59, 59, 23, 29, 2, 2000, 2}},
    {3855081600u, {0, 0, 0, 1, 3, 2100, 1}},     // 2100 is no leap year
    {0xFFFFFFFFu, {15, 28, 6, 7, 2, 2114, 3}},
};

// The seconds count local wall-clock time, so the host's zone must not change any result.
TEST_F(Utility, DatesRoundTripInEveryTimeZone) {
    const char *old = std::getenv("TZ");
    // Copied, because the setenv calls below may invalidate the string getenv returned.
    const std::string saved = old ? old : "";
    for (const char *tz : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "NZST-12NZDT,M9.5.0,M4.1.0/3"}) {
        setenv("TZ", tz, 1);
        // Makes the C library take up the new TZ value.
        tzset();
        for (const auto &d : kDates) {
            ClockData cd{};
            Amiga2Date(d.seconds, &cd);
            EXPECT_EQ(cd.year, d.cd.year) << tz << " " << d.seconds;
            EXPECT_EQ(cd.month, d.cd.month) << tz << " " << d.seconds;
            EXPECT_EQ(cd.mday, d.cd.mday) << tz << " " << d.seconds;
            EXPECT_EQ(cd.hour, d.cd.hour) << tz << " " << d.seconds;
            EXPECT_EQ(cd.min, d.cd.min) << tz << " " << d.seconds;
            EXPECT_EQ(cd.sec, d.cd.sec) << tz << " " << d.seconds;
            EXPECT_EQ(cd.wday, d.cd.wday) << tz << " " << d.seconds;
            EXPECT_EQ(Date2Amiga(&d.cd), d.seconds) << tz;
            EXPECT_EQ(CheckDate(&d.cd), d.seconds) << tz;
        }
    }
    // An unset TZ is restored as unset, which is not the same as an empty one.
    if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
    tzset();
}

// The system time is local time since 1978 (the fixture's zone is never UTC), so its conversion shows the
// host's local date and time.
TEST_F(Utility, SystemTimeConvertsToTheHostsLocalTime) {
    bool compared = false;
    for (int attempt = 0; attempt < 5 && !compared; ++attempt) {
        // the same clock the system time reads (time() may run a tick behind it)
        auto now = [] {
            timespec ts{};
            clock_gettime(CLOCK_REALTIME, &ts);
            return ts.tv_sec;
        };
        const time_t before = now();
        TimeVal tv{};
        GetSysTime(&tv);
        // Both readings must fall in the same second, or the two conversions could rightly differ
        // by one; up to five attempts are made.
        if (now() != before) continue;   // a second boundary passed in between
        tm lt{};
        localtime_r(&before, &lt);
        ClockData cd{};
        Amiga2Date(tv.tv_secs, &cd);
        // tm_year counts from 1900 and tm_mon from 0, while ClockData holds the full year and
        // months from 1.
        EXPECT_EQ(cd.year, lt.tm_year + 1900);
        EXPECT_EQ(cd.month, lt.tm_mon + 1);
        EXPECT_EQ(cd.mday, lt.tm_mday);
        EXPECT_EQ(cd.hour, lt.tm_hour);
        EXPECT_EQ(cd.min, lt.tm_min);
        EXPECT_EQ(cd.sec, lt.tm_sec);
        EXPECT_EQ(cd.wday, lt.tm_wday);
        compared = true;
    }
    // Without this the test would pass even if no attempt had compared anything.
    EXPECT_TRUE(compared);
}

TEST_F(Utility, CheckDateRefusesImpossibleDates) {
    // Each entry breaks one rule, with the fields in the order sec, min, hour, mday, month, year,
    // wday.
    const ClockData bad[] = {
        {0, 0, 0, 30, 2, 2000, 0},    // 30 February
        {0, 0, 0, 29, 2, 2100, 0},    // not a leap year
        {0, 0, 0, 31, 4, 1990, 0},
        {0, 0, 0, 0, 5, 1990, 0},
        {0, 0, 0, 1, 13, 1990, 0},
        {0, 0, 0, 1, 0, 1990, 0},
        {0, 0, 24, 1, 1, 1990, 0},
        {0, 60, 0, 1, 1, 1990, 0},
        {60, 0, 0, 1, 1, 1990, 0},
        {59, 59, 23, 31, 12, 1977, 0},
        {16, 28, 6, 7, 2, 2114, 0},   // one second past the 32-bit count
    };
    for (const auto &c : bad) EXPECT_EQ(CheckDate(&c), 0u) << c.year << "-" << c.month << "-" << c.mday;
    // Date2Amiga takes whatever it gets without reading outside its tables.
    const ClockData month0{0, 0, 0, 1, 0, 1979, 0};
    // Month 0 of 1979 is carried back to December 1978, and 1 December is 334 days after 1
    // January.
    EXPECT_EQ(Date2Amiga(&month0), 334u * 86400);   // December 1978
}

TEST_F(Utility, ArithmeticWrapsAndNeverTraps) {
    // -4900000000 does not fit in 32 bits; its low half read as signed is -605032704.
    EXPECT_EQ(SMult32(-70000, 70000), static_cast<LONG>(static_cast<ULONG>(-4900000000LL)));
    EXPECT_EQ(UMult32(0x10000u, 0x10001u), 0x10000u);
    EXPECT_EQ(SMult64(INT_MIN, INT_MIN), 4611686018427387904LL);
    EXPECT_EQ(UMult64(0xFFFFFFFFu, 0xFFFFFFFFu), 0xFFFFFFFE00000001ULL);
    // Division truncates towards zero, so the answer is -3 and not -4.
    EXPECT_EQ(SDivMod32(-7, 2), -3);
    EXPECT_EQ(SDivMod32(7, 0), 0);
    EXPECT_EQ(SDivMod32(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(UDivMod32(7, 2), 3u);
    EXPECT_EQ(UDivMod32(7, 0), 0u);
}

// Uses plain TEST, since the fixture would bring its own setup into a test of boot and shutdown.
TEST(UtilityBoot, BaseComesAndGoesWithTheRuntime) {
    ASSERT_EQ(rt_Boot(0, nullptr), 0);
    ASSERT_NE(UtilityBase, nullptr);
    EXPECT_EQ(UtilityBase->ub_LibNode.lib_Version, 45);
    struct Library *lib = OpenLibrary("utility.library", 45);
    EXPECT_EQ(lib, &UtilityBase->ub_LibNode);
    EXPECT_EQ(lib->lib_OpenCnt, 1);
    CloseLibrary(lib);
    // The base announces version 45, so a request for 46 must fail.
    EXPECT_EQ(OpenLibrary("utility.library", 46), nullptr);
    rt_Shutdown();
    EXPECT_EQ(UtilityBase, nullptr);
}

} // namespace
