// The test kit: a booted runtime on a fresh sysroot per test, the frozen clock, the debug output line by
// line, the call log, and the watchdog that fails a test instead of letting CI hang.
//
//     #include "testkit/fixture.h"
//
//     class MyModule : public rt_test::SysrootFixture {};
//
//     TEST_F(MyModule, Something) {
//         rt_test::Clock::Freeze({2026, 12, 21, 9, 30});
//         ...
//         EXPECT_TRUE(Debug().Contains("[Scribora] m_DoStartupStuff()"));
//         EXPECT_EQ(Calls().Count("vs_ScrollBy"), 1u);
//     }
#pragma once

#include "plat/calllog.h"
#include "plat/exec.h"
#include "plat/timer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rt_test {

// A local date and time. The platform's clock counts local time from 1 January 1978, so a date maps to a
// clock value without any time zone arithmetic.
struct Date {
    int year = 1978, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

// Seconds since 1 January 1978 for a date (days from the civil calendar, no leap seconds).
inline ULONG SecondsSince1978(const Date &d) {
    auto days = [](long y, long m, long dd) {   // days since 1 March 0000, proleptic Gregorian
        y -= m <= 2;
        const long era = (y >= 0 ? y : y - 399) / 400;
        const long yoe = y - era * 400;
        const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + dd - 1;
        return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy;
    };
    const long n = days(d.year, d.month, d.day) - days(1978, 1, 1);
    return static_cast<ULONG>(n * 86400L + d.hour * 3600L + d.minute * 60L + d.second);
}

// The clock service, frozen and moved on by hand. DateStamp, CurrentTime, timer.device, Delay and
// INTUITICKS follow it; the layer's own time-outs (and the watchdog) keep real time.
struct Clock {
    static void Freeze(const Date &d, ULONG micros = 0) { rt_ClockFreeze(SecondsSince1978(d), micros); }
    static void FreezeAt(ULONG secondsSince1978, ULONG micros = 0) { rt_ClockFreeze(secondsSince1978, micros); }
    static void Advance(ULONG seconds, ULONG micros = 0) { rt_ClockAdvance(seconds, micros); }
    static void Thaw() { rt_ClockThaw(); }
};

// The debug output, one entry per line (without the newline), in the order written.
class DebugLog {
public:
    std::vector<std::string> Lines() const;
    bool Contains(std::string_view part) const;    // some line contains `part`
    size_t Count(std::string_view part) const;     // lines containing `part`
    // the last object-tree dump a requester script's "dump" step wrote: its "requester " line, then its objects
    std::vector<std::string> RequesterDump() const;
    void Clear();
    // Adds a test failure for every line that says a test failed or the layer met what must never happen:
    // "[REQ] unscripted", "[REQ] failed", "lock order: …", a Permit without Forbid, a lock let go by a task
    // that does not hold it. The fixture's TearDown runs it, so every test is also a lock-order test; a test
    // that provokes such a line on purpose clears the log once it has checked it.
    void FailOnNeverLines() const;

    void Start();    // capture from now on (the fixture does this before boot)
    void Stop();

private:
    static void capture(const char *line, void *data);
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// The calls reported to the call log (plat/calllog.h), in the order made. A string argument is a copy taken
// at the call; the other words are as passed (a LONG argument reads back as LONG(args[i])).
struct Call {
    std::string callee;
    IPTR args[3] = {0, 0, 0};
    std::string text[3];   // the copies of the string arguments ("" for the others and for NULL)
};

class CallLog {
public:
    std::vector<Call> All() const;
    std::vector<Call> Of(std::string_view callee) const;
    size_t Count(std::string_view callee) const;
    size_t Size() const;   // every call
    void Clear();

    void Start();   // record from now on (the fixture does this before boot)
    void Stop();

private:
    static void record(const char *callee, ULONG strings, IPTR a1, IPTR a2, IPTR a3, void *data);
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
};

// Before boot, each test gets its own short temporary directory (removed afterwards):
//   sys/            SYS:      Libs/ holds links to the build's SYS:Libs files, Fonts and Locale are links to
//                             the build's shared trees (read-only by convention: never write into them);
//                             Prefs/ (the locale presets) is the test's own tree of links to the build's files
//   sys/Scribora/   PROGDIR:  Libs/ links to the build's PROGDIR:Libs files, Fonts links to its fonts;
//                             Catalogs/ and SBFiles/ (the picture files) are the test's own trees like Prefs/
//   run/            XDG_RUNTIME_DIR (0700)   tmp/ TMPDIR   home/ HOME   home/.config XDG_CONFIG_HOME
// and SCRIBORA_SYS, SCRIBORA_PROGDIR, SCRIBORA_TEST=1 and TZ. TZ is Central European time with its summer
// rule, as a POSIX rule ("CET-1CEST,M3.5.0,M10.5.0/3", no tz database needed): local time is never UTC,
// so a local/UTC mix-up shows on every machine. Then rt_Boot(0, nullptr); TearDown shuts the runtime down,
// restores the environment and removes the directory.
// A single Wait longer than WatchdogMillis() of real time dumps every task and aborts the test binary.
class SysrootFixture : public ::testing::Test {
public:
    static constexpr ULONG kWatchdogMillis = 5000;
    static constexpr const char *kTimeZone = "CET-1CEST,M3.5.0,M10.5.0/3";

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs after the directories exist and before rt_Boot: put files into the sysroot here.
    virtual void PrepareSysroot() {}
    // From PrepareSysroot: SYS:Fonts becomes the test's own drawer of links to the shared fonts, so that the
    // test may add font files of its own; answers the drawer's host path.
    std::string OwnFontsDrawer();

    DebugLog &Debug() { return debug_; }
    CallLog &Calls() { return calls_; }
    void SetWatchdogMillis(ULONG millis);   // 0 turns it off for this test

    const std::string &Root() const { return root_; }
    const std::string &SysDir() const { return sys_; }
    const std::string &ProgDir() const { return prog_; }
    const std::string &RuntimeDir() const { return run_; }
    const std::string &HomeDir() const { return home_; }
    const std::string &TmpDir() const { return tmp_; }

private:
    static void watchdogFired(struct Task *task, ULONG mask, void *data);
    void setEnv(const char *name, const std::string &value);
    void restoreEnv();

    DebugLog debug_;
    CallLog calls_;
    std::string root_, sys_, prog_, run_, home_, tmp_;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> savedEnv_;
    bool booted_ = false;
};

} // namespace rt_test
