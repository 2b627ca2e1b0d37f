// Calendar conversion of the platform's seconds. The seconds count local wall-clock time from
// 1 January 1978, as DateStamp does, so the conversion is plain calendar arithmetic: the host time
// zone enters only where dos reads the host clock.
#include "plat/utility.h"

#include <cstdint>

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
constexpr int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

constexpr int64_t kEpochDays = daysFromCivil(1978, 1, 1);   // 1978-01-01 was a Sunday
static_assert(kEpochDays == 2922);

struct Civil {
    int64_t year;
    unsigned month, day;
};

constexpr Civil civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

bool leap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned daysInMonth(int64_t y, unsigned m) {
    static const unsigned days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : days[m - 1];
}

// Seconds of a date whose fields may be out of range; months carry into years so nothing indexes
// outside a table.
int64_t secondsOf(const ClockData &c) {
    int64_t year = c.year;
    int64_t month0 = static_cast<int64_t>(c.month) - 1;   // month 0 counts as the December before
    year += month0 >= 0 ? month0 / 12 : (month0 - 11) / 12;
    month0 = ((month0 % 12) + 12) % 12;
    const int64_t days = daysFromCivil(year, static_cast<unsigned>(month0 + 1), 1) + c.mday - 1 - kEpochDays;
    return days * kSecondsPerDay + c.hour * 3600 + c.min * 60 + c.sec;
}

} // namespace

extern "C" void Amiga2Date(ULONG seconds, struct ClockData *result) {
    if (!result) return;
    const int64_t days = seconds / kSecondsPerDay;
    const unsigned rest = static_cast<unsigned>(seconds % kSecondsPerDay);
    const Civil c = civilFromDays(days + kEpochDays);
    result->sec = static_cast<UWORD>(rest % 60);
    result->min = static_cast<UWORD>(rest / 60 % 60);
    result->hour = static_cast<UWORD>(rest / 3600);
    result->mday = static_cast<UWORD>(c.day);
    result->month = static_cast<UWORD>(c.month);
    result->year = static_cast<UWORD>(c.year);
    result->wday = static_cast<UWORD>(days % 7);
}

// No checks: fields out of range give the seconds they add up to, modulo 2^32.
extern "C" ULONG Date2Amiga(const struct ClockData *date) {
    if (!date) return 0;
    return static_cast<ULONG>(static_cast<uint64_t>(secondsOf(*date)));
}

// The seconds of a valid date that the 32-bit count can hold (1978-01-01 to 2114-02-07 06:28:15), else 0.
// wday is not checked.
extern "C" ULONG CheckDate(const struct ClockData *date) {
    if (!date) return 0;
    const ClockData &c = *date;
    if (c.sec > 59 || c.min > 59 || c.hour > 23 || c.month < 1 || c.month > 12 || c.year < 1978) return 0;
    if (c.mday < 1 || c.mday > daysInMonth(c.year, c.month)) return 0;
    const int64_t s = secondsOf(c);
    if (s < 0 || s > static_cast<int64_t>(UINT32_MAX)) return 0;
    return static_cast<ULONG>(s);
}
