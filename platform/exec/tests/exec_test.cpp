// exec: memory, lists, tasks and signals, the exec lock, ports.
#include "plat/boot.h"
#include "plat/exec.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace rt {
bool ForbidWithin(UQUAD micros);
int ExecLockDepth();
} // namespace rt

namespace {

constexpr UQUAD kSafety = 30ull * 1000 * 1000;   // only a guard against hanging CI, never a measured time

class Exec : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(rt_Boot(0, nullptr), 0);
        rt_SetDebugCapture([](const char *line, void *d) { static_cast<Exec *>(d)->lines.emplace_back(line); }, this);
    }
    void TearDown() override {
        rt_SetDebugCapture(nullptr, nullptr);
        rt_Shutdown();
    }
    bool logged(const char *part) const {
        for (const auto &l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

TEST_F(Exec, AllocMemClearsAndRefusesOverflow) {
    auto *p = static_cast<unsigned char *>(AllocMem(4096, MEMF_CLEAR));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(p[i], 0) << i;
    FreeMem(p, 4096);
    EXPECT_EQ(AllocMem(0, MEMF_ANY), nullptr);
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
    for (int i = 0; i < 5; ++i) {
        n[i].ln_Name = const_cast<char *>(names[i]);
        n[i].ln_Pri = pri[i];
        Enqueue(&l, &n[i]);
    }
    std::string order;
    for (struct Node *x = l.lh_Head; x->ln_Succ; x = x->ln_Succ) order += x->ln_Name;
    EXPECT_EQ(order, "beacd");   // by priority, first come first among equals
    EXPECT_EQ(FindName(&l, "c"), &n[2]);
    EXPECT_EQ(FindName(&l, "C"), nullptr);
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
    pr->pr_Result2 = 205;
    EXPECT_EQ(reinterpret_cast<struct Process *>(FindTask(nullptr))->pr_Result2, 205);
    EXPECT_EQ(SetTaskPri(me, 3), 0);
    EXPECT_EQ(SetTaskPri(me, 0), 3);
}

TEST_F(Exec, SignalsAllocateFromTheUserHalfAndLogExhaustion) {
    std::vector<BYTE> got;
    for (int i = 0; i < 16; ++i) {
        BYTE s = AllocSignal(-1);
        ASSERT_GE(s, 16);
        got.push_back(s);
    }
    EXPECT_EQ(AllocSignal(-1), -1);
    EXPECT_TRUE(logged("no free signal"));
    FreeSignal(got.back());
    EXPECT_EQ(AllocSignal(got.back()), got.back());
    for (BYTE s : got) FreeSignal(s);

    struct Task *me = FindTask(nullptr);
    Signal(me, 1u << 12);
    EXPECT_EQ(SetSignal(0, 0) & (1u << 12), 1u << 12);
    EXPECT_EQ(Wait((1u << 12) | (1u << 13)), 1u << 12);
    EXPECT_EQ(SetSignal(0, 0) & (1u << 12), 0u);
    EXPECT_EQ(rt_WaitTimeout(1u << 13, 1000), 0u);
}

struct Handshake {
    struct Task *parent;
    std::atomic<int> step {0};
};

// The child takes Forbid and signals while the parent sits in Wait inside its own Forbid.
TEST_F(Exec, WaitInsideForbidLetsAnotherTaskForbid) {
    Handshake h;
    h.parent = FindTask(nullptr);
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
        Forbid();
        Forbid();
        Signal(h->parent, SIGF_SINGLE);
    }, &h, 0), nullptr);
    EXPECT_EQ(rt_WaitTimeout(SIGF_SINGLE, kSafety), SIGF_SINGLE);
    ASSERT_TRUE(rt::ForbidWithin(kSafety));
    Permit();
    ASSERT_TRUE(rt::ForbidWithin(kSafety));   // and it is not held on a stale depth
    EXPECT_EQ(FindTask("ender"), nullptr);
    Permit();
}

} // namespace
