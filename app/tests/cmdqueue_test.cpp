// The command table, packing deferred arguments, the drain's order, nesting and bound.
#include "window_fixture.h"

#include "app/winproc.h"

#include <gtest/gtest.h>

namespace {

using win_test::WindowFixture;

// Tests queue with cmd_Defer and drain with Attention(). Each command that ran leaves a record in
// seen_, and onCommand_ sees its message while it runs.
class CmdQueue : public WindowFixture {
protected:
    // The packed bytes of the only queued command (-1 when nothing was queued).
    LONG PackedOfOnly() {
        // Exactly one node must be queued; two or more also give -1, so a case must start from an
        // empty queue.
        if (Queued() != 1) return -1;
        // The payload is a CommandMsg followed by the copied bytes, so 0 means queued with nothing
        // copied, which is not the same as -1.
        return LONG(SHELLNODE_PAYLOAD_SIZE(ad_->DeferredCmdQueue.lh_Head)) - LONG(sizeof(struct CommandMsg));
    }
};

TEST(CommandTable, SpotRows) {
    struct Row {
        ULONG command, k1, k2, k3;
        UWORD undo;
    };
    // The kinds can be read against the packing cases below: 173 takes a buffer (4) and its length
    // (3), 216 a string (5) as its third argument, and 2 a lock (6) as its first.
    const Row rows[] = {
        {173, 4, 3, 0, 0},      {216, 2, 2, 5, 0},    {2, 6, 1, 0, 0},   {1, 6, 0, 0, 0},   {304, 6, 0, 0, 0},
        {57, 2, 1, 0, 0xFFFF},  {62, 1, 2, 0, 4},     {15, 0, 0, 0, 17}, {218, 0, 0, 0, 20}, {220, 0, 0, 0, 20},
        {0, 0, 0, 0, 0},        {329, 1, 5, 0, 0},    {44, 2, 5, 2, 0},  {278, 0, 0, 0, 0xFFFF},
    };
    for (const Row &r : rows) {
        const CommandDesc &d = CommandDescTable[r.command];
        SCOPED_TRACE(r.command);
        EXPECT_EQ(CMDDESC_ARG(d.cd_Descriptor, 1), r.k1);
        EXPECT_EQ(CMDDESC_ARG(d.cd_Descriptor, 2), r.k2);
        EXPECT_EQ(CMDDESC_ARG(d.cd_Descriptor, 3), r.k3);
        EXPECT_EQ(d.cd_UndoKind, r.undo);
    }
    // every entry: class 0, high bits and the reserved word zero
    EXPECT_EQ(sizeof(CommandDescTable) / sizeof(CommandDescTable[0]), 330u);
    for (const CommandDesc &d : CommandDescTable) {
        // The mask leaves only bits 4 to 15 free to be non-zero.
        EXPECT_EQ(d.cd_Descriptor & 0xFFFF000Fu, 0u);
        EXPECT_EQ(d.cd_Reserved, 0);
    }
}

// Copied data is padded to a multiple of 4. Ten buffer bytes take 12; "red" with its terminator is
// 4 and stays 4; "blue" is 5 and takes 8; both strings together take 4 + 8 = 12.
TEST_F(CmdQueue, PackingByTheArgumentKinds) {
    static char buffer[10] = "abcdefghi";
    static char red[] = "red", blue[] = "blue";
    struct Case {
        const char *what;
        ULONG command;
        IPTR a1, a2, a3;
        LONG packed;   // -1: nothing queued
    } cases[] = {
        {"buffer of 10 with its length", 173, IPTR(buffer), 10, 0, 12},
        {"buffer without a length", 173, IPTR(buffer), 0, 0, -1},
        {"length without a buffer", 173, 0, 10, 0, -1},
        {"3-character string", 216, 1, 2, IPTR(red), 4},
        {"4-character string", 216, 1, 2, IPTR(blue), 8},
        {"a lock cannot be deferred", 2, 0x1234, 0, 0, -1},
        {"no lock: queued", 2, 0, 1, 0, 0},
        {"a NULL string", 11, 0, 0, 0, 0},
        {"two strings in order", 310, IPTR(red), IPTR(blue), 0, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a refused case would find the node of the case before and report its size.
        FreeNodeList(&ad_->DeferredCmdQueue);
        wc_.wc_Attention = 0;
        cmd_Defer(&wc_, c.command, c.a1, c.a2, c.a3);
        EXPECT_EQ(PackedOfOnly(), c.packed);
        // A refused command must not raise the flag either.
        EXPECT_EQ(wc_.wc_Attention, c.packed < 0 ? 0u : ULONG(ATTN_DEFERREDCMD));
    }
}

TEST_F(CmdQueue, CopiesReachTheCommandAfterTheSenderFreedItsOwn) {
    auto text = std::make_unique<std::string>("light green");
    auto bytes = std::make_unique<std::vector<UBYTE>>(std::vector<UBYTE>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    cmd_Defer(&wc_, 216, 5, 6, IPTR(text->c_str()));
    cmd_Defer(&wc_, 173, IPTR(bytes->data()), 10, 0);
    cmd_Defer(&wc_, 11, 0, 0, 0);   // a NULL string stays NULL
    // Both sources are gone before the drain, so a queue that kept only the pointers would hand
    // freed memory to the hook.
    text.reset();
    bytes.reset();
    std::string got;
    std::vector<UBYTE> gotBytes;
    // The contents are copied out while the command runs, because seen_ holds only the argument
    // values, which are pointers here.
    onCommand_ = [&](const CommandMsg &m) {
        if (m.cm_Command == 216) got = reinterpret_cast<const char *>(m.cm_Arg3);
        if (m.cm_Command == 173) gotBytes.assign(reinterpret_cast<const UBYTE *>(m.cm_Arg1),
                                                 reinterpret_cast<const UBYTE *>(m.cm_Arg1) + m.cm_Arg2);
    };
    Attention();
    ASSERT_EQ(seen_.size(), 3u);
    EXPECT_EQ(got, "light green");
    EXPECT_EQ(seen_[0].a1, 5u);
    EXPECT_EQ(seen_[0].a2, 6u);
    EXPECT_EQ(seen_[1].a2, 10u);
    EXPECT_EQ(gotBytes, (std::vector<UBYTE>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(seen_[2].a1, 0u);
}

TEST_F(CmdQueue, DeferralsRunInOrderAndNestedOnesInTheSameDrain) {
    cmd_Defer(&wc_, 10, 0, 0, 0);
    cmd_Defer(&wc_, 16, 0, 0, 0);
    cmd_Defer(&wc_, 19, 0, 0, 0);
    onCommand_ = [&](const CommandMsg &m) {
        // 19 is still waiting when 16 queues 20, so 20 goes behind it and runs last.
        if (m.cm_Command == 16) cmd_Defer(&wc_, 20, 0, 0, 0);
    };
    ASSERT_TRUE(wc_.wc_Attention & ATTN_DEFERREDCMD);
    Attention();
    std::vector<ULONG> order;
    for (const auto &s : seen_) order.push_back(s.command);
    EXPECT_EQ(order, (std::vector<ULONG>{10, 16, 19, 20}));
    // the nested deferral raised the flag again, but the next attention finds nothing
    EXPECT_TRUE(wc_.wc_Attention & ATTN_DEFERREDCMD);
    Attention();
    EXPECT_EQ(seen_.size(), 4u);
    EXPECT_EQ(Queued(), 0);
}

// The table has 330 entries, so 329 is the last number accepted. 0xFFFFFFFF would pass as -1 if
// the bound were compared as signed.
TEST_F(CmdQueue, NumbersPastTheTableAreRefused) {
    cmd_Defer(&wc_, 330, 0, 0, 0);
    cmd_Defer(&wc_, 0xFFFFFFFFu, 0, 0, 0);
    EXPECT_EQ(Queued(), 0);
    EXPECT_EQ(wc_.wc_Attention, 0u);
    EXPECT_EQ(Debug().Count("cmd_Defer: command"), 2u);
    cmd_Defer(&wc_, 329, 0, 0, 0);
    EXPECT_EQ(Queued(), 1);
}

TEST_F(CmdQueue, ACommandThatQueuesItselfStopsAtTheBound) {
    // Each run queues one successor, so the queue never empties by itself. The drain stops after
    // CMD_DRAIN_LIMIT runs, leaving the last successor queued and the flag up for the next
    // attention.
    onCommand_ = [&](const CommandMsg &m) { cmd_Defer(&wc_, m.cm_Command, 0, 0, 0); };
    cmd_Defer(&wc_, 10, 0, 0, 0);
    Attention();
    EXPECT_EQ(seen_.size(), size_t(CMD_DRAIN_LIMIT));
    EXPECT_EQ(Queued(), 1);
    EXPECT_TRUE(wc_.wc_Attention & ATTN_DEFERREDCMD);
    EXPECT_TRUE(Debug().Contains("cmd_DrainQueue"));
    // With nothing queuing a successor, the leftover command runs once and the queue ends empty.
    onCommand_ = nullptr;
    Attention();
    EXPECT_EQ(seen_.size(), size_t(CMD_DRAIN_LIMIT) + 1);
    EXPECT_EQ(Queued(), 0);
}

TEST_F(CmdQueue, RunNowHandsTheArgumentsAsTheyAreAndAnswersTheHook) {
    char target[] = "out.pdf";
    EXPECT_EQ(cmd_RunNow(&wc_, 327, IPTR(target), 0, 0), 1);
    ASSERT_EQ(seen_.size(), 1u);
    // The caller's buffer outlives the direct call, so the hook can get the same pointer.
    EXPECT_EQ(seen_[0].a1, IPTR(target));   // no copy
    EXPECT_EQ(Queued(), 0);
}

} // namespace

namespace {

// The window's teardown drops what is still queued without running it (the nodes are freed: ASan shows a
// leak otherwise).
TEST_F(CmdQueue, TeardownDropsQueuedCommandsUnrun) {
    static char text[] = "a string copied into the node";
    cmd_Defer(&wc_, 10, 0, 0, 0);
    // One node is bare and this one carries a packed string, so teardown has to free both sorts.
    cmd_Defer(&wc_, 216, 1, 2, IPTR(text));
    ASSERT_EQ(Queued(), 2);
    ctm_FreeMain(&wc_);
    EXPECT_TRUE(seen_.empty());
    EXPECT_EQ(Queued(), 0);
    EXPECT_TRUE(Debug().Contains("[Scribora] ctm_FreeMain: 26 queued commands"));
}

} // namespace
