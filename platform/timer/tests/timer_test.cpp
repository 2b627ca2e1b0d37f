// The clock service and timer.device.
#include "plat/boot.h"
#include "plat/timer.h"
#include "testkit/fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Checks timer.device and the clock behind it, mostly by freezing time so that the moment a
// request falls due is exact. SetUp builds a reply port, one request on it and an open device, and
// TearDown undoes them in reverse, so a test has to leave the device open when it ends. The
// fixture's tests share that single request, which may be sent again only after it was waited for,
// aborted or dropped. The TimerNoBoot tests use no fixture: they boot and shut down themselves, or
// need no boot for plain arithmetic.
class Timer : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        SysrootFixture::SetUp();
        port = CreateMsgPort();
        ASSERT_NE(port, nullptr);
        req = reinterpret_cast<struct TimeRequest *>(CreateIORequest(port, sizeof(struct TimeRequest)));
        ASSERT_NE(req, nullptr);
        ASSERT_EQ(OpenDevice(TIMERNAME, UNIT_VBLANK, &req->tr_node, 0), 0);
        EXPECT_NE(req->tr_node.io_Device, nullptr);
    }
    void TearDown() override {
        CloseDevice(&req->tr_node);
        DeleteIORequest(&req->tr_node);
        DeleteMsgPort(port);
        SysrootFixture::TearDown();
    }
    // Returns while the request is still in flight, because SendIO does not wait. The caller
    // collects it with WaitIO.
    void addRequest(ULONG secs, ULONG micros) {
        req->tr_node.io_Command = TR_ADDREQUEST;
        req->tr_time.tv_secs = secs;
        req->tr_time.tv_micro = micros;
        SendIO(&req->tr_node);
    }
    struct MsgPort *port = nullptr;
    struct TimeRequest *req = nullptr;
};

TEST_F(Timer, FrozenClockDrivesGetSysTimeAndRequests) {
    rt_ClockFreeze(1000000, 250000);
    EXPECT_TRUE(rt_ClockIsFrozen());
    struct TimeVal tv;
    GetSysTime(&tv);
    EXPECT_EQ(tv.tv_secs, 1000000u);
    EXPECT_EQ(tv.tv_micro, 250000u);

    req->tr_node.io_Command = TR_GETSYSTIME;
    ASSERT_EQ(DoIO(&req->tr_node), 0);
    EXPECT_EQ(req->tr_time.tv_secs, 1000000u);
    EXPECT_EQ(req->tr_time.tv_micro, 250000u);

    addRequest(5, 0);
    EXPECT_EQ(CheckIO(&req->tr_node), nullptr);
    // The clock is now 4.999999 s past the send, one microsecond short of the 5 s asked for.
    rt_ClockAdvance(4, 999999);
    EXPECT_EQ(CheckIO(&req->tr_node), nullptr);
    rt_ClockAdvance(0, 1);   // due requests are replied before Advance returns
    EXPECT_EQ(CheckIO(&req->tr_node), &req->tr_node);
    EXPECT_EQ(WaitIO(&req->tr_node), 0);
    EXPECT_EQ(GetMsg(port), nullptr);   // WaitIO took it off the port
    GetSysTime(&tv);
    EXPECT_EQ(tv.tv_secs, 1000005u);
    EXPECT_EQ(tv.tv_micro, 250000u);

    rt_ClockThaw();
    EXPECT_FALSE(rt_ClockIsFrozen());
    GetSysTime(&tv);
    EXPECT_GT(tv.tv_secs, 1000000000u);   // real local time since 1978
}

TEST_F(Timer, RealRequestCompletesAndAbortWorks) {
    addRequest(0, 1000);
    EXPECT_EQ(WaitIO(&req->tr_node), 0);

    rt_ClockFreeze(100, 0);
    addRequest(60, 0);
    EXPECT_EQ(CheckIO(&req->tr_node), nullptr);
    EXPECT_EQ(AbortIO(&req->tr_node), 0);
    // WaitIO hands back io_Error, which the abort set before replying.
    EXPECT_EQ(WaitIO(&req->tr_node), IOERR_ABORTED);
    EXPECT_NE(AbortIO(&req->tr_node), 0);   // nothing left to abort
}

TEST_F(Timer, CloseDeviceDropsAPendingRequest) {
    rt_ClockFreeze(100, 0);
    addRequest(1, 0);
    CloseDevice(&req->tr_node);
    EXPECT_TRUE(Debug().Contains("still pending; dropped"));
    rt_ClockAdvance(5, 0);   // nothing is replied into the request any more
    EXPECT_EQ(GetMsg(port), nullptr);
    // TearDown closes the device once more, so it has to be open again.
    ASSERT_EQ(OpenDevice(TIMERNAME, UNIT_MICROHZ, &req->tr_node, 0), 0);
}

TEST_F(Timer, ThawKeepsWhatIsLeftOfAFrozenWait) {
    rt_ClockFreeze(100, 0);
    addRequest(0, 2000);
    // Half of the 2000 microseconds pass in frozen time, so thawing has 1000 left to convert.
    rt_ClockAdvance(0, 1000);
    EXPECT_EQ(CheckIO(&req->tr_node), nullptr);
    rt_ClockThaw();   // the remaining 1 ms runs in real time
    EXPECT_EQ(WaitIO(&req->tr_node), 0);
}

TEST(TimerNoBoot, TimeArithmetic) {
    struct TimeVal a = {10, 900000}, b = {1, 200000};
    // 900000 + 200000 micros make 1100000, so one second carries over: 10.9 + 1.2 = 12.1.
    AddTime(&a, &b);
    EXPECT_EQ(a.tv_secs, 12u);
    EXPECT_EQ(a.tv_micro, 100000u);
    SubTime(&a, &b);
    EXPECT_EQ(a.tv_secs, 10u);
    EXPECT_EQ(a.tv_micro, 900000u);
    struct TimeVal c = a;
    EXPECT_EQ(CmpTime(&a, &c), 0);
    // The sign is the reverse of strcmp's: -1 means the first time is the later one.
    EXPECT_EQ(CmpTime(&a, &b), -1);
    EXPECT_EQ(CmpTime(&b, &a), 1);
}

// Real time counts local seconds since 1 January 1978 (252460800 s after the Unix epoch).
TEST(TimerNoBoot, RealClockIsLocalTimeSince1978) {
    const char *old = std::getenv("TZ");
    // A copy is needed because setenv may invalidate the pointer getenv returned.
    std::string saved = old ? old : "";
    setenv("TZ", "EST5", 1);   // five hours west of UTC, no summer time
    // Boot comes after setenv because clockInit calls tzset, which reads TZ.
    ASSERT_EQ(rt_Boot(0, nullptr), 0);
    struct TimeVal tv;
    GetSysTime(&tv);
    long long expect = static_cast<long long>(std::time(nullptr)) - 5 * 3600 - 252460800LL;
    // The two clocks are read one after the other, so a few seconds of difference are allowed.
    EXPECT_LE(std::llabs(static_cast<long long>(tv.tv_secs) - expect), 5);
    EXPECT_LT(tv.tv_micro, 1000000u);
    rt_Shutdown();
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    // Makes the C library take up the restored zone for whatever runs next in this process.
    tzset();
}

TEST(TimerNoBoot, UnknownUnitFailsToOpen) {
    ASSERT_EQ(rt_Boot(0, nullptr), 0);
    struct TimeRequest tr = {};
    EXPECT_EQ(OpenDevice(TIMERNAME, 9, &tr.tr_node, 0), IOERR_OPENFAIL);
    EXPECT_EQ(tr.tr_node.io_Device, nullptr);
    EXPECT_EQ(OpenDevice("nothing.device", 0, &tr.tr_node, 0), IOERR_OPENFAIL);
    rt_Shutdown();
}

} // namespace
