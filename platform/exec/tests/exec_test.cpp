// exec: memory, lists, tasks and signals, the exec lock, ports.
#include "plat/boot.h"
#include "plat/exec.h"
#include "plat/timer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "exec/process_hooks.h"
#include "testkit/fixture.h"

namespace rt {
// These are declared by hand instead of through a header. A changed parameter list shows up only
// as a link error, and a changed return type may not show up at all, so keep them in step with the
// definitions.
bool ForbidWithin(UQUAD micros);
int ExecLockDepth();
IPTR PoolLiveBlocks(APTR pool);
} // namespace rt

namespace {

constexpr UQUAD kSafety = 30ull * 1000 * 1000;   // only a guard against hanging CI, never a measured time

// Tests use logged() to look for a piece of text in the debug output that the fixture captures,
// which is how they check errors that are reported rather than returned.
class Exec : public rt_test::SysrootFixture {
protected:
    bool logged(const char *part) { return Debug().Contains(part); }
};

TEST_F(Exec, AllocMemClearsAndRefusesOverflow) {
    auto *p = static_cast<unsigned char *>(AllocMem(4096, MEMF_CLEAR));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(p[i], 0) << i;
    FreeMem(p, 4096);
    EXPECT_EQ(AllocMem(0, MEMF_ANY), nullptr);
    // The largest possible size wraps round as soon as a header or rounding is added, and a small
    // block would then pass for a huge one. The two sizes 8 below the maximum check that the
    // refusal covers the range near the top, not just the maximum itself.
    EXPECT_EQ(AllocMem(~static_cast<IPTR>(0), MEMF_CLEAR), nullptr);
    EXPECT_EQ(AllocMem(~static_cast<IPTR>(0) - 8, MEMF_ANY), nullptr);
    EXPECT_EQ(AllocVec(~static_cast<IPTR>(0) - 8, MEMF_ANY), nullptr);

    auto *v = static_cast<unsigned char *>(AllocVec(100, MEMF_CLEAR));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v[99], 0);
    FreeVec(v);
    FreeVec(nullptr);
    EXPECT_GT(AvailMem(MEMF_ANY), 0u);
}

#ifndef NDEBUG
// Built only without NDEBUG, because the test relies on a size check in debug builds. The block
// has 64 bytes and is freed as 32, and the log must name the size that was passed in.
TEST_F(Exec, FreeMemReportsAWrongSize) {
    void *p = AllocMem(64, MEMF_ANY);
    FreeMem(p, 32);
    EXPECT_TRUE(logged("FreeMem: size 32"));
}
#endif

TEST_F(Exec, ListsKeepOrderAndPriority) {
    struct List l;
    NewList(&l);
    EXPECT_TRUE(IsListEmpty(&l));
    EXPECT_EQ(RemHead(&l), nullptr);
    EXPECT_EQ(RemTail(&l), nullptr);
    struct Node n[5] = {};
    const char *names[5] = {"a", "b", "c", "d", "e"};
    const BYTE pri[5] = {0, 5, 0, -3, 5};
    // Step by step the list becomes a, then ba, bac, bacd and beacd. Node e has the same priority
    // as b, so it goes behind b but ahead of the zeros.
    for (int i = 0; i < 5; ++i) {
        n[i].ln_Name = const_cast<char *>(names[i]);
        n[i].ln_Pri = pri[i];
        Enqueue(&l, &n[i]);
    }
    std::string order;
    // The walk ends at the node whose ln_Succ is null. That is the list's own end marker and not
    // an entry, so its name must not be read.
    for (struct Node *x = l.lh_Head; x->ln_Succ; x = x->ln_Succ) order += x->ln_Name;
    EXPECT_EQ(order, "beacd");   // by priority, first come first among equals
    EXPECT_EQ(FindName(&l, "c"), &n[2]);
    EXPECT_EQ(FindName(&l, "C"), nullptr);
    // Taking out c, then the head b and the tail d, leaves e and a. Inserting z after e gives eza,
    // and c at the head gives ceza.
    Remove(&n[2]);
    EXPECT_EQ(RemHead(&l), &n[1]);
    EXPECT_EQ(RemTail(&l), &n[3]);
    struct Node z = {};
    z.ln_Name = const_cast<char *>("z");
    Insert(&l, &z, &n[4]);
    AddHead(&l, &n[2]);
    order.clear();
    for (struct Node *x = l.lh_Head; x->ln_Succ; x = x->ln_Succ) order += x->ln_Name;
    EXPECT_EQ(order, "ceza");
}

TEST_F(Exec, MainThreadIsAProcess) {
    ASSERT_NE(SysBase, nullptr);
    EXPECT_EQ(SysBase->LibNode.lib_Version, 45);
    struct Task *me = FindTask(nullptr);
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->tc_Node.ln_Type, NT_PROCESS);
    EXPECT_EQ(FindTask(me->tc_Node.ln_Name), me);
    auto *pr = reinterpret_cast<struct Process *>(me);
    // The value is written through one pointer and read back through a fresh lookup. This shows
    // that FindTask returns the same record each time and that a full Process lies behind the Task
    // pointer.
    pr->pr_Result2 = 205;
    EXPECT_EQ(reinterpret_cast<struct Process *>(FindTask(nullptr))->pr_Result2, 205);
    // SetTaskPri returns the previous priority, so the first call yields 0 and the second yields 3
    // while putting the old value back.
    EXPECT_EQ(SetTaskPri(me, 3), 0);
    EXPECT_EQ(SetTaskPri(me, 0), 3);
}

TEST_F(Exec, SignalsAllocateFromTheUserHalfAndLogExhaustion) {
    std::vector<BYTE> got;
    // Bits 16 to 31 give 16 signals, so this loop uses up the whole upper half and the next
    // request must return -1. It works only if the task holds none of those bits beforehand.
    for (int i = 0; i < 16; ++i) {
        BYTE s = AllocSignal(-1);
        ASSERT_GE(s, 16);
        got.push_back(s);
    }
    EXPECT_EQ(AllocSignal(-1), -1);
    EXPECT_TRUE(logged("no free signal"));
    FreeSignal(got.back());
    // Passing a number instead of -1 asks for that very bit, which is free again after the line
    // above.
    EXPECT_EQ(AllocSignal(got.back()), got.back());
    for (BYTE s : got) FreeSignal(s);

    struct Task *me = FindTask(nullptr);
    Signal(me, 1u << 12);
    // SetSignal(0, 0) changes nothing and returns the pending bits, so it serves as a peek. Wait
    // then returns only the bit that arrived, 12 and not 13, and clears it, as the second peek
    // shows.
    EXPECT_EQ(SetSignal(0, 0) & (1u << 12), 1u << 12);
    EXPECT_EQ(Wait((1u << 12) | (1u << 13)), 1u << 12);
    EXPECT_EQ(SetSignal(0, 0) & (1u << 12), 0u);
    // Nobody sends bit 13, so the wait runs out after 1000 microseconds and returns 0.
    EXPECT_EQ(rt_WaitTimeout(1u << 13, 1000), 0u);
}

// Lives on the test's stack while a child process uses it. The child's last access is reading
// parent for its Signal call, because the test may return soon after that.
struct Handshake {
    struct Task *parent;
    std::atomic<int> step {0};
};

// The child takes Forbid and signals while the parent sits in Wait inside its own Forbid.
TEST_F(Exec, WaitInsideForbidLetsAnotherTaskForbid) {
    Handshake h;
    h.parent = FindTask(nullptr);
    // Two levels are taken so that the wait has to give up the whole nesting. If it dropped only
    // one, the child would block in its own Forbid and the signal would never come.
    Forbid();
    Forbid();
    struct Process *child = rt_CreateProcess("forbidder", [](APTR a) {
        auto *h = static_cast<Handshake *>(a);
        Forbid();
        h->step = 1;
        Signal(h->parent, SIGF_SINGLE);
        Permit();
    }, &h, 0);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(rt_WaitTimeout(SIGF_SINGLE, kSafety), SIGF_SINGLE);
    EXPECT_EQ(h.step.load(), 1);
    EXPECT_EQ(rt::ExecLockDepth(), 2);   // Wait took the whole nesting back
    Permit();
    Permit();
    EXPECT_EQ(rt::ExecLockDepth(), 0);
}

TEST_F(Exec, ProcessEndingInsideForbidFreesTheLock) {
    Handshake h;
    h.parent = FindTask(nullptr);
    ASSERT_NE(rt_CreateProcess("ender", [](APTR a) {
        auto *h = static_cast<Handshake *>(a);
        // Neither level is matched by a Permit, so the thread ends at depth 2 and the runtime
        // itself has to let go of the lock.
        Forbid();
        Forbid();
        Signal(h->parent, SIGF_SINGLE);
    }, &h, 0), nullptr);
    EXPECT_EQ(rt_WaitTimeout(SIGF_SINGLE, kSafety), SIGF_SINGLE);
    // A bounded attempt turns a lock that was never freed into a failed test instead of a hang.
    ASSERT_TRUE(rt::ForbidWithin(kSafety));
    Permit();
    ASSERT_TRUE(rt::ForbidWithin(kSafety));   // and it is not held on a stale depth
    // The child signals while it still holds the lock, so the lock can be had only once the child
    // has ended. Its name must be off the task list by then.
    EXPECT_EQ(FindTask("ender"), nullptr);
    Permit();
}


// Wake-ups signalled inside Forbid wait for its release; more sleepers than one release keeps at once, and a
// release by Wait inside Forbid, must still wake every one of them.
struct Sleepers {
    // The children share this record: slots hands each one its own index in tasks, ready counts
    // those that have stored their pointer, and woke counts those whose wait returned.
    struct Task *parent = nullptr;
    struct Task *tasks[20] = {};
    std::atomic<int> slots {0};
    std::atomic<int> ready {0};
    std::atomic<int> woke {0};
};

TEST_F(Exec, SignalsInsideForbidWakeEverySleeper) {
    SetWatchdogMillis(0);   // its periodic look at the signals would hide a lost wake-up
    Sleepers sl;
    sl.parent = FindTask(nullptr);
    for (int i = 0; i < 20; ++i)
        ASSERT_NE(rt_CreateProcess("sleeper", [](APTR a) {
            auto *sl = static_cast<Sleepers *>(a);
            struct Task *parent = sl->parent;   // the record may be gone once the last wake is counted
            sl->tasks[sl->slots++] = FindTask(nullptr);
            // Raised only after the pointer is stored, so once the parent reads 20 here it may use
            // every entry in tasks.
            sl->ready++;
            if (Wait(SIGF_SINGLE) == SIGF_SINGLE) sl->woke++;
            Signal(parent, SIGF_SINGLE);
        }, &sl, 0), nullptr);
    const UQUAD until = rt_MonotonicMicros() + kSafety;
    // Being ready is not enough, since a child may still be on its way into Wait. Signalling it
    // then would not test a wake-up, so each task must also show TS_WAIT. The atomic load is
    // needed because other threads write that field.
    auto asleep = [&] {
        if (sl.ready.load() < 20) return false;
        for (struct Task *t : sl.tasks)
            if (__atomic_load_n(&t->tc_State, __ATOMIC_ACQUIRE) != TS_WAIT) return false;
        return true;
    };
    while (!asleep()) {
        ASSERT_LT(rt_MonotonicMicros(), until);
        // With an empty mask no signal can end this wait, so it is a plain pause of 1000
        // microseconds between looks.
        rt_WaitTimeout(0, 1000);
    }
    Forbid();
    Forbid();
    for (struct Task *t : sl.tasks) Signal(t, SIGF_SINGLE);
    // This only lowers the depth from 2 to 1, so the lock is still held and the wake-ups have to
    // go out when the wait below releases it. That loop checks woke instead of counting signals,
    // because several sleepers set the same bit and their signals can merge into one.
    Permit();
    while (sl.woke.load() < 20) ASSERT_NE(rt_WaitTimeout(SIGF_SINGLE, kSafety), 0u) << sl.woke.load();
    Permit();
    EXPECT_EQ(rt::ExecLockDepth(), 0);
}

// Eight processes each send 10,000 messages to one server port and wait for every reply.
struct RoundTrip {
    struct MsgPort *server = nullptr;
    struct Task *parent = nullptr;
    std::atomic<int> done {0};
    std::atomic<long> replies {0};
    std::atomic<bool> bad {false};
};
constexpr int kClients = 8;
constexpr int kTrips = 10000;

// msg has to stay the first member, because the server casts the Message pointer it receives back
// to a CountedMsg.
struct CountedMsg {
    struct Message msg;
    int client;
    int seq;
};

TEST_F(Exec, EightThreadsTenThousandRoundTripsLoseNothing) {
    RoundTrip rt;
    rt.server = CreateMsgPort();
    ASSERT_NE(rt.server, nullptr);
    rt.parent = FindTask(nullptr);
    for (int c = 0; c < kClients; ++c) {
        ASSERT_NE(rt_CreateProcess("client", [](APTR a) {
            auto *rt = static_cast<RoundTrip *>(a);
            // One counter is shared by all the clients, since they all run this same lambda.
            static std::atomic<int> ids {0};
            int id = ids++;
            struct MsgPort *reply = CreateMsgPort();
            CountedMsg m {};
            m.msg.mn_ReplyPort = reply;
            m.msg.mn_Length = sizeof m;
            m.client = id;
            for (int i = 0; i < kTrips; ++i) {
                m.seq = i;
                // Each client reuses a single message. Until the reply arrives it belongs to the
                // server, so it must not be changed or sent again before then.
                PutMsg(rt->server, &m.msg);
                struct Message *back = nullptr;
                while (!(back = GetMsg(reply))) WaitPort(reply);
                // The server turns seq into -seq - 1, so 0 comes back as -1 and 5 as -6. The extra
                // 1 makes even sequence 0 change, and a message answered twice would return to 5
                // and be caught.
                if (back != &m.msg || back->mn_Node.ln_Type != NT_REPLYMSG || m.seq != -i - 1) rt->bad = true;
                rt->replies++;
            }
            DeleteMsgPort(reply);
            rt->done++;
            Signal(rt->parent, SIGF_SINGLE);
        }, &rt, 0), nullptr) << c;
    }
    long served = 0;
    // The server stops after 8 * 10,000 = 80,000 messages. It waits only when the queue is empty,
    // because one port signal can stand for several messages and waiting after each one could
    // stall.
    while (served < long(kClients) * kTrips) {
        struct Message *m = GetMsg(rt.server);
        if (!m) {
            ASSERT_NE(rt_WaitTimeout(1u << rt.server->mp_SigBit, kSafety), 0u) << "served " << served;
            continue;
        }
        auto *cm = reinterpret_cast<CountedMsg *>(m);
        cm->seq = -cm->seq - 1;
        ReplyMsg(m);
        ++served;
    }
    while (rt.done.load() < kClients) ASSERT_NE(rt_WaitTimeout(SIGF_SINGLE, kSafety), 0u);
    EXPECT_FALSE(rt.bad.load());
    EXPECT_EQ(rt.replies.load(), long(kClients) * kTrips);
    EXPECT_EQ(GetMsg(rt.server), nullptr);
    DeleteMsgPort(rt.server);
}

TEST_F(Exec, PortsPublicAndReplyWithoutPort) {
    struct MsgPort *p = CreateMsgPort();
    ASSERT_NE(p, nullptr);
    p->mp_Node.ln_Name = const_cast<char *>("SCRIBORA.1");
    AddPort(p);
    EXPECT_EQ(FindPort("SCRIBORA.1"), p);
    EXPECT_EQ(FindPort("scribora.1"), nullptr);
    // No reply port is set, so ReplyMsg has nowhere to send the message and only marks it
    // NT_FREEMSG.
    struct Message m {};
    PutMsg(p, &m);
    Forbid();   // other code walks the queue under Forbid
    EXPECT_EQ(p->mp_MsgList.lh_Head, &m.mn_Node);
    Permit();
    // WaitPort returns the first message but leaves it queued, which is why GetMsg yields the same
    // one afterwards.
    EXPECT_EQ(WaitPort(p), &m);
    EXPECT_EQ(GetMsg(p), &m);
    ReplyMsg(&m);
    EXPECT_EQ(m.mn_Node.ln_Type, NT_FREEMSG);
    RemPort(p);
    EXPECT_EQ(FindPort("SCRIBORA.1"), nullptr);
    DeleteMsgPort(p);

    struct MsgPort *q = CreateMsgPort();   // deleted while public: must not stay on the list
    q->mp_Node.ln_Name = const_cast<char *>("LEFT");
    AddPort(q);
    DeleteMsgPort(q);
    EXPECT_EQ(FindPort("LEFT"), nullptr);
    EXPECT_TRUE(logged("was not removed"));
}

// The semaphore under test, plus step, through which the child reports how far it got: 1 or -1 for
// its attempts and 2 once it has held the lock.
struct SemTest {
    struct SignalSemaphore sem;
    struct Task *parent;
    std::atomic<int> inside {0};
    std::atomic<int> step {0};
};

TEST_F(Exec, SemaphoreExclusionAndSharing) {
    SemTest t;
    InitSemaphore(&t.sem);
    t.parent = FindTask(nullptr);
    ObtainSemaphore(&t.sem);
    ObtainSemaphore(&t.sem);   // recursive
    // A successful attempt by the owner also adds a level, so three releases are needed further
    // down.
    EXPECT_TRUE(AttemptSemaphore(&t.sem));
    ASSERT_NE(rt_CreateProcess("locker", [](APTR a) {
        auto *t = static_cast<SemTest *>(a);
        t->step = AttemptSemaphore(&t->sem) ? -1 : 1;   // held elsewhere: must fail
        Signal(t->parent, SIGF_SINGLE);
        ObtainSemaphore(&t->sem);                       // sleeps until the parent lets go
        t->step = 2;
        ReleaseSemaphore(&t->sem);
        Signal(t->parent, SIGF_SINGLE);
    }, &t, 0), nullptr);
    ASSERT_NE(rt_WaitTimeout(SIGF_SINGLE, kSafety), 0u);
    EXPECT_EQ(t.step.load(), 1);
    // Wait until the child is queued, then release all three levels.
    for (;;) {
        Forbid();
        // A count of 1 means the locker is waiting in ObtainSemaphore. Without this check the
        // releases could run before it sleeps, and the hand-over to a waiter would go untested.
        bool queued = t.sem.ss_QueueCount == 1;
        Permit();
        if (queued) break;
        std::this_thread::yield();
    }
    ReleaseSemaphore(&t.sem);
    ReleaseSemaphore(&t.sem);
    // Two of the three levels are gone, and the child must still be shut out.
    EXPECT_EQ(t.step.load(), 1);
    ReleaseSemaphore(&t.sem);
    ASSERT_NE(rt_WaitTimeout(SIGF_SINGLE, kSafety), 0u);
    EXPECT_EQ(t.step.load(), 2);

    // Shared: two readers at once, a writer is refused until both are gone.
    ObtainSemaphoreShared(&t.sem);
    t.step = 0;
    ASSERT_NE(rt_CreateProcess("reader", [](APTR a) {
        auto *t = static_cast<SemTest *>(a);
        bool shared = AttemptSemaphoreShared(&t->sem);
        // The parent and this reader both hold the semaphore shared at this point, so an exclusive
        // attempt has to fail.
        bool excl = AttemptSemaphore(&t->sem);
        t->step = shared && !excl ? 1 : -1;
        if (shared) ReleaseSemaphore(&t->sem);
        Signal(t->parent, SIGF_SINGLE);
    }, &t, 0), nullptr);
    ASSERT_NE(rt_WaitTimeout(SIGF_SINGLE, kSafety), 0u);
    EXPECT_EQ(t.step.load(), 1);
    ReleaseSemaphore(&t.sem);
    EXPECT_EQ(t.sem.ss_NestCount, 0);

    t.sem.ss_Link.ln_Name = const_cast<char *>("shared.sem");
    AddSemaphore(&t.sem);
    EXPECT_EQ(FindSemaphore("shared.sem"), &t.sem);
    RemSemaphore(&t.sem);
    EXPECT_EQ(FindSemaphore("shared.sem"), nullptr);
}

TEST_F(Exec, PoolsCountLiveBlocksAndCheckSizes) {
    EXPECT_EQ(CreatePool(MEMF_ANY, 100, 200), nullptr);   // threshold above puddle size
    APTR pool = CreatePool(MEMF_CLEAR, 4096, 1024);
    ASSERT_NE(pool, nullptr);
    std::vector<void *> blocks;
    // Sizes run from 7 to 2100 bytes and cross the threshold of 1024 between i = 146 (1022) and i
    // = 147 (1029), so small and large blocks are both covered.
    for (int i = 1; i <= 300; ++i) {
        auto *b = static_cast<unsigned char *>(AllocPooled(pool, static_cast<IPTR>(i * 7)));
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(reinterpret_cast<IPTR>(b) % 16, 0u);
        ASSERT_EQ(b[i * 7 - 1], 0);
        // Filling the block exposes overlaps: a later block that shared this memory could find
        // 0xAB in its last byte instead of 0.
        std::memset(b, 0xAB, static_cast<size_t>(i * 7));
        blocks.push_back(b);
    }
    EXPECT_EQ(rt::PoolLiveBlocks(pool), 300u);
    // Block i was allocated with (i + 1) * 7 bytes, and the same size must be given back. Freeing
    // the even indices 0 to 298 removes 150 of the 300.
    for (size_t i = 0; i < blocks.size(); i += 2) FreePooled(pool, blocks[i], (i + 1) * 7);
    EXPECT_EQ(rt::PoolLiveBlocks(pool), 150u);
    EXPECT_EQ(AllocPooled(pool, ~static_cast<IPTR>(0) - 4), nullptr);
    // 5000 bytes do not fit in a 4096-byte puddle, so this request must be met in another way.
    void *v = AllocVecPooled(pool, 5000);
    ASSERT_NE(v, nullptr);
    FreeVecPooled(pool, v);
    // Index 1 is odd, so the loop above left it live. Its real size is 14.
    FreePooled(pool, blocks[1], 99);   // wrong size is reported
    EXPECT_TRUE(logged("FreePooled: size 99"));
    DeletePool(pool);                  // frees what is left
}

// Each argument takes one 64-bit slot, whatever its type. Zero bytes are dropped so that a
// terminator does not end up in the string and spoil the comparisons.
std::string fmtSlots(const char *f, std::vector<UQUAD> args) {
    std::string out;
    RawDoFmt(f, args.data(), [](UBYTE c, APTR d) { if (c) static_cast<std::string *>(d)->push_back(char(c)); }, &out);
    return out;
}

std::string fmtVa(const char *f, ...) {
    std::string out;
    va_list ap;
    va_start(ap, f);
    NewRawDoFmt(f, [](UBYTE c, APTR d) { if (c) static_cast<std::string *>(d)->push_back(char(c)); }, &out, ap);
    va_end(ap);
    return out;
}

TEST_F(Exec, RawDoFmtTable) {
    // A length byte of 5, written in octal, followed by the text, which is the form %b reads.
    static const char bstr[] = "\005Hello";
    auto p = [](const void *x) { return static_cast<UQUAD>(reinterpret_cast<IPTR>(x)); };
    // Integer formats use only the low 32 bits of a slot: 0x1FFFFFFFE prints as -2 with %d, and
    // 0x10000000A as a with %x. A precision too long for any integer must not wrap and cut the
    // text, and an unknown letter or a lone percent sign at the end is copied as it stands.
    struct Case {
        const char *fmt;
        std::vector<UQUAD> args;
        const char *want;
    } cases[] = {
        {"%ld%lc%04.ld", {2, ',', 5000}, "2,5000"},
        {"%04.ld", {7}, "0007"},
        {"%ld", {0xFFFFFFFFu}, "-1"},
        {"%d|%u", {0x1FFFFFFFEull, 0xFFFFFFFFu}, "-2|4294967295"},
        {"[%5ld][%-5ld][%05ld]", {42, 42, static_cast<UQUAD>(-42)}, "[   42][42   ][-0042]"},
        {"%lx %x", {0xBEEF, 0x100000000ull | 0xA}, "beef a"},
        {"%s|%.3s|%-6s|%6s", {p("text"), p("abcdef"), p("ab"), p("ab")}, "text|abc|ab    |    ab"},
        {"%b", {p(bstr)}, "Hello"},
        {"%c%c", {'o', 'k'}, "ok"},
        {"100%%", {}, "100%"},
        {"%s", {0}, ""},
        {"%.99999999999999999999s", {p("long")}, "long"},
        {"%q%", {}, "%q%"},
    };
    for (const Case &c : cases) EXPECT_EQ(fmtSlots(c.fmt, c.args), c.want) << c.fmt;

    std::string wide = fmtSlots(   // widths are clamped, never overflow
        "%99999999999999999999999d|", {1});
    // The field is cut to 4096 characters and the bar makes 4097. The digit is therefore at index
    // 4095 and the bar right after it.
    EXPECT_EQ(wide.size(), 4097u);
    EXPECT_EQ(wide.substr(4095), "1|");

    UQUAD three[3] = {1, 2, 3};
    char buf[32];
    // Two slots are consumed, so the returned pointer is at index 2, where a caller could carry on
    // with the remaining arguments.
    EXPECT_EQ(RawDoFmt("%ld %ld", three, RAWFMTFUNC_STRING, buf), &three[2]);   // after the last slot used
    EXPECT_STREQ(buf, "1 2");

    EXPECT_EQ(fmtVa("%ld%lc%04.ld", 2, ',', 5000), "2,5000");
    EXPECT_EQ(fmtVa("%d:%s:%lu", -3, "x", 7u), "-3:x:7");
}

TEST_F(Exec, DebugLinesStayWholeAcrossThreads) {
    std::vector<std::thread> th;
    for (int i = 0; i < 4; ++i)
        th.emplace_back([i] {
            // One call produces two lines, so the test also covers text that is split at a newline
            // while other threads write.
            for (int k = 0; k < 200; ++k) rt_Debug("writer %d line %d end\nsecond %d\n", i, k, i);
        });
    for (auto &t : th) t.join();
    int writers = 0, seconds = 0;
    for (const auto &l : Debug().Lines()) {
        if (l.rfind("writer ", 0) == 0) {
            ++writers;
            EXPECT_EQ(l.substr(l.size() - 4), " end") << l;
        } else if (l.rfind("second ", 0) == 0) {
            ++seconds;
            // "second " has seven characters and the writer number one digit, so any other length
            // means that lines were mixed.
            EXPECT_EQ(l.size(), 8u) << l;
        }
    }
    EXPECT_EQ(writers, 800);
    EXPECT_EQ(seconds, 800);
}

// With neither a sink nor a capture a debug line is one load of a flag: its arguments are not evaluated.
// The capture turns the flag on again, and the lines come in order as before.
TEST_F(Exec, DebugLineWhileOffFormatsNothing) {
    if (std::getenv("SCRIBORA_DEBUG")) GTEST_SKIP() << "debug output is on in this environment";
    int evaluated = 0;
    // Counts its own calls: the first line prints 1, the one while output is off must not call it,
    // and the last therefore prints 2 and not 3.
    auto arg = [&evaluated] { return ++evaluated; };
    rt_Debug("on %d\n", arg());
    Debug().Stop();
    EXPECT_FALSE(rt_DebugOn());
    rt_Debug("off %d\n", arg());
    Debug().Start();
    EXPECT_TRUE(rt_DebugOn());
    rt_Debug("again %d\n", arg());
    EXPECT_EQ(evaluated, 2);
    // Other code may log too, so only this test's own lines are compared.
    std::vector<std::string> mine;
    for (const auto &l : Debug().Lines())
        if (l.rfind("on ", 0) == 0 || l.rfind("off ", 0) == 0 || l.rfind("again ", 0) == 0) mine.push_back(l);
    EXPECT_EQ(mine, (std::vector<std::string> {"on 1", "again 2"}));
}

struct WatchState {
    struct Task *task = nullptr;
    ULONG mask = 0;
};

TEST_F(Exec, WatchdogNamesTheLongWaitAndDumpShowsQueues) {
    WatchState ws;
    rt_SetWaitWatchdog(1, [](struct Task *t, ULONG mask, void *d) {
        auto *ws = static_cast<WatchState *>(d);
        ws->task = t;
        ws->mask = mask;
        rt_DumpTasks();
        // The mask is what the task waits for, so Wait returns it as if another task had
        // signalled. Nothing else in the test sends that bit.
        Signal(t, mask);   // end the wait from inside the watchdog
    }, &ws);
    struct MsgPort *p = CreateMsgPort();
    p->mp_Node.ln_Name = const_cast<char *>("queued");
    struct Message m1 {}, m2 {};
    PutMsg(p, &m1);
    PutMsg(p, &m2);
    EXPECT_EQ(Wait(0x8000u), 0x8000u);
    EXPECT_EQ(ws.task, FindTask(nullptr));
    EXPECT_EQ(ws.mask, 0x8000u);
    EXPECT_TRUE(logged("waits 0x00008000"));
    EXPECT_TRUE(logged("port 'queued'"));
    EXPECT_TRUE(logged(": 2 messages"));
    // The callback holds a pointer to ws on this stack, so it has to be removed before the test
    // returns.
    rt_SetWaitWatchdog(0, nullptr, nullptr);
    // Both messages are local variables, so they are taken off the queue before the port goes
    // away.
    GetMsg(p);
    GetMsg(p);
    DeleteMsgPort(p);
}

// The hooks are plain functions without a user pointer, so their results have to go into static
// storage.
struct HookLog {
    static inline std::vector<std::string> events;
};

TEST_F(Exec, ProcessHooksRunInParentAndEndingThread) {
    // Static because its address is registered and the test never takes it back, so the table has
    // to outlive the test body.
    static const rt::ProcessHooks hooks = {
        [](struct Process *parent, struct Process *child) {
            HookLog::events.push_back(std::string("created ") + child->pr_Task.tc_Node.ln_Name +
                                      (parent == reinterpret_cast<struct Process *>(FindTask(nullptr)) ? " by parent" : ""));
        },
        [](struct Process *p) {
            HookLog::events.push_back(std::string("ending ") + p->pr_Task.tc_Node.ln_Name +
                                      (p == reinterpret_cast<struct Process *>(FindTask(nullptr)) ? " itself" : ""));
        },
    };
    HookLog::events.clear();
    rt::AddProcessHooks(&hooks);
    rt::AddProcessHooks(&hooks);   // once only
    struct Task *parent = FindTask(nullptr);
    // Set before the child is created, so that the child can be seen to start with its parent's
    // value.
    reinterpret_cast<struct Process *>(parent)->pr_CLI = 0x1234;
    // The child's function captures nothing and gets a null argument, so it can reach only static
    // variables.
    static struct Task *s_parent;
    static BPTR s_cli;
    s_parent = parent;
    struct Process *child = rt_CreateProcess("hooked", [](APTR) {
        auto *me = reinterpret_cast<struct Process *>(FindTask(nullptr));
        s_cli = me->pr_CLI;
        Signal(s_parent, SIGF_SINGLE);
    }, nullptr, 1000);
    ASSERT_NE(child, nullptr);
    ASSERT_NE(rt_WaitTimeout(SIGF_SINGLE, kSafety), 0u);
    ASSERT_TRUE(rt::ForbidWithin(kSafety));
    Permit();
    // The child's ending hook runs before it leaves the task list.
    while (FindTask("hooked")) std::this_thread::yield();
    EXPECT_EQ(s_cli, BPTR(0x1234));
    // Had the second registration counted, each hook would have run twice and left four events.
    ASSERT_EQ(HookLog::events.size(), 2u);
    EXPECT_EQ(HookLog::events[0], "created hooked by parent");
    EXPECT_EQ(HookLog::events[1], "ending hooked itself");
}

// Runs without the fixture because the variable has to be set before rt_Boot, and the test boots
// the runtime twice itself.
TEST(ExecNoFixture, DebugSinkWritesTheFileNamedBySCRIBORA_DEBUG) {
    char path[] = "/tmp/exec_debug_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    setenv("SCRIBORA_DEBUG", path, 1);
    ASSERT_EQ(rt_Boot(0, nullptr), 0);
    // The text ends without a newline, yet the file must end with one, so the sink has to finish
    // the last line.
    rt_Debug("first %d\nsecond", 1);
    rt_Shutdown();   // closes the sink; the next boot reads the variable again
    unsetenv("SCRIBORA_DEBUG");
    ASSERT_EQ(rt_Boot(0, nullptr), 0);
    rt_Debug("not written\n");
    rt_Shutdown();
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "first 1\nsecond\n");
    std::remove(path);
}

// A thread the layer did not start gets a record on first use and loses it when it ends.
TEST_F(Exec, ForeignThreadGetsARecordForItsLifetime) {
    struct Task *parent = FindTask(nullptr);
    std::atomic<struct Task *> seen {nullptr};
    std::thread th([&] {
        struct Task *me = FindTask(nullptr);
        seen = me;
        struct MsgPort *p = CreateMsgPort();
        // The message sits on this thread's stack, so the thread must not leave before the reply
        // is back. The loop below makes sure of that.
        struct Message m {};
        m.mn_ReplyPort = p;
        struct MsgPort *target = &reinterpret_cast<struct Process *>(parent)->pr_MsgPort;
        PutMsg(target, &m);
        while (!GetMsg(p)) WaitPort(p);
        DeleteMsgPort(p);
    });
    struct MsgPort *mine = &reinterpret_cast<struct Process *>(parent)->pr_MsgPort;
    struct Message *m = nullptr;
    while (!(m = GetMsg(mine))) ASSERT_NE(rt_WaitTimeout(1u << mine->mp_SigBit, kSafety), 0u);
    ASSERT_NE(seen.load(), nullptr);
    EXPECT_NE(seen.load(), parent);
    EXPECT_EQ(seen.load()->tc_Node.ln_Type, NT_PROCESS);
    // These checks have to come before ReplyMsg. The thread is still waiting for its answer, so
    // its record exists; after the reply it may end and the pointer in seen would be stale.
    EXPECT_EQ(FindTask("thread"), seen.load());
    ReplyMsg(m);
    th.join();
    EXPECT_EQ(FindTask("thread"), nullptr);
}

// Shutdown names a process that never ended; the process can still end later on its own.
TEST_F(Exec, ShutdownLogsAProcessStillRunning) {
    static std::atomic<int> state;
    // Being static, state keeps its value when the test is repeated in one program run, so it is
    // reset here.
    state = 0;
    struct Process *p = rt_CreateProcess("sleeper", [](APTR) {
        state = 1;
        Wait(1u << 12);
        state = 2;
    }, nullptr, 0);
    ASSERT_NE(p, nullptr);
    while (state.load() != 1) std::this_thread::yield();
    // state is 1, so the child has started and cannot finish until bit 12 is sent. Shutdown
    // therefore has to go ahead with the process still alive.
    rt_Shutdown();
    EXPECT_TRUE(logged("process 'sleeper' still running at shutdown"));
    Signal(&p->pr_Task, 1u << 12);   // its record stays until its thread ends
    while (state.load() != 2) std::this_thread::yield();
    ASSERT_EQ(rt_Boot(0, nullptr), 0);   // a fresh runtime knows nothing of it
    EXPECT_EQ(FindTask("sleeper"), nullptr);
}

} // namespace
