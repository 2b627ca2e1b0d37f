// qvshell.library's core, opened by name and called through the generated stubs.
#include "shell_fixture.h"
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "plat/stubs/lvo.h"
#include "plat/stubs/qvshell.h"
#include "testkit/fixture.h"

// Checks the library from the caller's side, from the base and its tables through pools, streams,
// lists and text to classes, objects and the application lock. The calls go through the global
// base defined here. Tests that allocate give their blocks back before they end, and many then
// check that the live count is zero or that a free is refused while something still depends on the
// item. The class tests plug small dispatchers into the library and watch the order in which a
// message climbs from a class to its superclasses.
struct QvShellBase *QvShellBase = nullptr;

namespace {

class QvShell : public qvs_test::ShellFixture {};

// ---- library frame ---------------------------------------------------------------------------------

TEST_F(QvShell, BaseCarriesVersionTablesAndDos) {
    EXPECT_EQ(QvShellBase->qb_Library.lib_Version, QVSHELL_VERSION);
    EXPECT_STREQ(QvShellBase->qb_Library.lib_Node.ln_Name, QVSHELL_NAME);
    EXPECT_NE(QvShellBase->qb_DOSBase, nullptr);

    // The columns are character, class bits, upper and lower form. The Latin-1 rows pick the
    // exceptions: 0xDF is a lower-case letter with no capital, so it maps to itself, 0xD7 and 0xF7
    // lie among the accented letters but are signs, and 0xA0, the no-break space, does not count
    // as space.
    struct { UBYTE c; UBYTE cls; UBYTE upper; UBYTE lower; } cases[] = {
        {'A', QVCF_UPPER, 'A', 'a'}, {'z', QVCF_LOWER, 'Z', 'z'}, {'7', QVCF_DIGIT, '7', '7'},
        {' ', QVCF_SPACE, ' ', ' '}, {'\t', QVCF_SPACE, '\t', '\t'}, {'\r', QVCF_SPACE, '\r', '\r'},
        {0xC4, QVCF_UPPER, 0xC4, 0xE4}, {0xE4, QVCF_LOWER, 0xC4, 0xE4}, {0xDF, QVCF_LOWER, 0xDF, 0xDF},
        {0xD7, 0, 0xD7, 0xD7}, {0xF7, 0, 0xF7, 0xF7}, {0xA0, 0, 0xA0, 0xA0}, {'-', 0, '-', '-'},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(int(c.c));
        EXPECT_EQ(QvShellBase->qb_ClassTable[c.c], c.cls);
        EXPECT_EQ(QvShellBase->qb_UpperTable[c.c], c.upper);
        EXPECT_EQ(QvShellBase->qb_LowerTable[c.c], c.lower);
    }
}

TEST_F(QvShell, UnusedSlotsNameThemselvesAndAnswerZero) {
    using Fn = IPTR (*)(struct QvShellBase *);
    EXPECT_EQ(RT_LVO(Fn, QvShellBase, 120)(QvShellBase), 0u);       // inside a reserved range
    EXPECT_EQ(RT_LVO(Fn, QvShellBase, 375)(QvShellBase), 0u);       // UpdateMsg, not built yet
    // The slot number is part of the text, and the function's name follows in brackets where the
    // slot has one.
    EXPECT_TRUE(Debug().Contains("qvshell: slot 120 is not implemented"));
    EXPECT_TRUE(Debug().Contains("qvshell: slot 375 (UpdateMsg) is not implemented"));
}

// ---- pools -----------------------------------------------------------------------------------------

TEST_F(QvShell, PoolArrayRefusesOverflowingSizes) {
    struct MemPool pool;
    InitMemPool(&pool);
    const IPTR big = IPTR(1) << 33;
    // 2^33 times 2^33 is 2^66, whose low 64 bits are zero, so an unchecked product would ask for
    // an empty block. The last pair, 2^41 times 1, does not wrap at all and must be refused for
    // its size alone.
    struct { IPTR size, count; } refused[] = {{big, big}, {~IPTR(0), 2}, {2, ~IPTR(0)}, {IPTR(1) << 41, 1}};
    for (auto &r : refused) EXPECT_EQ(AllocPoolArray(&pool, r.size, r.count), nullptr) << r.size << " x " << r.count;
    auto *a = static_cast<UBYTE *>(AllocPoolArray(&pool, 12, 10));
    ASSERT_NE(a, nullptr);
    // 12 times 10 gives 120 bytes, and the array form clears them just as the single block form
    // does.
    for (int i = 0; i < 120; ++i) EXPECT_EQ(a[i], 0);
    FreePoolMem(&pool, a);
    FreeMemPool(&pool);
    EXPECT_EQ(pool.mp_State, nullptr);
}

TEST_F(QvShell, PoolBlocksComeClearedAndNullFreesAreHarmless) {
    struct MemPool pool = {};   // a cleared pool needs no InitMemPool
    for (IPTR size : {IPTR(1), IPTR(40), IPTR(2048), IPTR(5000), IPTR(100000)}) {
        auto *b = static_cast<UBYTE *>(AllocPoolMem(&pool, size));
        ASSERT_NE(b, nullptr);
        // Dirties the block before it goes back, so that a recycled block shows whether clearing
        // happens on reuse and not only on fresh memory.
        std::memset(b, 0xA5, size);
        FreePoolMem(&pool, b);
        auto *again = static_cast<UBYTE *>(AllocPoolMem(&pool, size));   // often the same block
        ASSERT_NE(again, nullptr);
        for (IPTR i = 0; i < size; ++i) ASSERT_EQ(again[i], 0) << size << " at " << i;
        FreePoolMem(&pool, again);
    }
    FreePoolMem(&pool, nullptr);
    // The null free must not be counted either, so the total is still zero after it.
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&pool), 0u);
    FreeMemPool(&pool);
    FreeMemPool(&pool);   // twice: nothing left the second time
}

TEST_F(QvShell, MillionMixedPoolAllocationsLeaveNothing) {
    struct MemPool pool;
    InitMemPool(&pool);
    // The fixed seed gives the same sequence of sizes and frees on each run, so a failure can be
    // repeated.
    std::mt19937 rng(4);
    std::vector<UBYTE *> live;
    for (int i = 0; i < 1000000; ++i) {
        // Two rounds in three allocate, so the live set grows by about one block every three
        // rounds; an empty set forces an allocation because there is nothing to pick.
        if (live.empty() || rng() % 3 != 0) {
            // About one block in sixteen has 2049 to 8048 bytes, the others 1 to 300, so small and
            // large requests are mixed in one pool.
            IPTR size = (rng() % 16 == 0) ? 2049 + rng() % 6000 : 1 + rng() % 300;
            auto *b = static_cast<UBYTE *>(AllocPoolMem(&pool, size));
            ASSERT_NE(b, nullptr);
            b[0] = b[size - 1] = 0x5A;   // the whole block belongs to the caller
            live.push_back(b);
        } else {
            size_t k = rng() % live.size();
            FreePoolMem(&pool, live[k]);
            // The last entry fills the gap, which keeps removal cheap; the order of the vector
            // does not matter because victims are picked at random.
            live[k] = live.back();
            live.pop_back();
        }
        // Caps the memory in use. The set passes 4000 time and again during the million rounds, so
        // the pool is also emptied and refilled many times.
        if (live.size() > 4000) {
            for (UBYTE *b : live) FreePoolMem(&pool, b);
            live.clear();
        }
    }
    for (UBYTE *b : live) FreePoolMem(&pool, b);
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&pool), 0u);   // freed one by one, not swept up by FreeMemPool
    FreeMemPool(&pool);
}

TEST_F(QvShell, FreeMemPoolTakesWhatIsLeft) {
    struct MemPool pool;
    InitMemPool(&pool);
    // Sizes run 1, 98, 195 and so on up to 9604, so the sweep below meets small and large blocks
    // alike.
    for (int i = 0; i < 100; ++i) ASSERT_NE(AllocPoolMem(&pool, IPTR(1 + i * 97)), nullptr);
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&pool), 100u);
    FreeMemPool(&pool);   // LeakSanitizer would report the blocks otherwise
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&pool), 0u);
}

TEST_F(QvShell, PuddlePoolsHandOutClearedBlocks) {
    APTR pool = CreatePuddlePool(0, 768, 24);
    ASSERT_NE(pool, nullptr);
    auto *a = static_cast<UBYTE *>(AllocPuddle(pool, 24));
    // 4000 bytes are more than either size given when the pool was made, so this request must work
    // beyond them and still come back cleared.
    auto *b = static_cast<UBYTE *>(AllocPuddle(pool, 4000));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(a[i], 0);
    for (int i = 0; i < 4000; ++i) ASSERT_EQ(b[i], 0);
    FreePuddle(pool, a, 24);
    DeletePuddlePool(pool);   // takes b with it
}

// ---- data streams ----------------------------------------------------------------------------------

using AppendFn = BOOL (*)(struct DataStream *, CONST_APTR, ULONG);
struct AppendOp {
    const char *name;
    AppendFn fn;
};
// Lambdas without captures convert to plain function pointers, so the four stubs share one type
// whatever form each has, and the same checks can loop over them.
const AppendOp kAppendOps[] = {
    {"AppendDataStream", [](struct DataStream *s, CONST_APTR d, ULONG n) { return AppendDataStream(s, d, n); }},
    {"ExtendDataStream", [](struct DataStream *s, CONST_APTR d, ULONG n) { return ExtendDataStream(s, d, n); }},
    {"AddToDataStream", [](struct DataStream *s, CONST_APTR d, ULONG n) { return AddToDataStream(s, d, n); }},
    {"PutDataStream", [](struct DataStream *s, CONST_APTR d, ULONG n) { return PutDataStream(s, d, n); }},
};

TEST_F(QvShell, DataStreamContractIsTheSameForAllFourAppends) {
    for (const AppendOp &op : kAppendOps) {
        SCOPED_TRACE(op.name);
        struct MemPool pool = {};
        struct DataStream ds;
        InitDataStream(&pool, &ds);
        EXPECT_EQ(ds.DataLength, 0u);
        EXPECT_EQ(ds.Data, nullptr);
        EXPECT_EQ(ds.Pool, &pool);

        // no bytes to an empty stream: nothing changes (and nothing is moved to a missing buffer)
        ASSERT_TRUE(op.fn(&ds, "x", 0));
        EXPECT_EQ(ds.DataLength, 0u);

        // data: copied and counted; the buffer grows to powers of two from 32
        ASSERT_TRUE(op.fn(&ds, "hello", 5));
        EXPECT_EQ(ds.DataLength, 5u);
        // Five bytes already take the smallest buffer of 32.
        EXPECT_EQ(ds.BufferLength, 32u);
        EXPECT_EQ(std::memcmp(ds.Data, "hello", 5), 0);
        std::string forty(40, 'x');
        ASSERT_TRUE(op.fn(&ds, forty.data(), 40));
        EXPECT_EQ(ds.DataLength, 45u);
        // 5 + 40 = 45 no longer fits in 32, so the buffer doubles to 64; the compare below shows
        // that the old bytes came along.
        EXPECT_EQ(ds.BufferLength, 64u);
        EXPECT_EQ(std::memcmp(ds.Data, "hellox", 6), 0);

        // NULL: room only, the length stays and the caller writes
        ASSERT_TRUE(op.fn(&ds, nullptr, 100));
        EXPECT_EQ(ds.DataLength, 45u);
        EXPECT_GE(ds.BufferLength - ds.DataLength, 100u);
        // 45 bytes in use plus 100 asked for make 145, and the next power of two is 256. That
        // leaves 211 bytes free, more than the caller asked for.
        EXPECT_EQ(ds.BufferLength, 256u);
        EXPECT_EQ(std::memcmp(ds.Data, "hellox", 6), 0);

        // a part of itself
        ASSERT_TRUE(op.fn(&ds, ds.Data, 5));
        // Source and target share one buffer here. 45 + 5 = 50 fits in 256, so the copy lands at
        // offset 45 without a larger buffer.
        EXPECT_EQ(std::memcmp(ds.Data + 45, "hello", 5), 0);

        // more than the length field holds: refused, nothing changed
        struct DataStream before = ds;
        // With 50 bytes in use the 32-bit sum would wrap to 34, which looks as if it fits in 256,
        // so the check has to catch the overflow before it compares sizes.
        EXPECT_FALSE(op.fn(&ds, nullptr, 0xFFFFFFF0u));
        // Compares the whole record, so the pointer and both lengths must be untouched after a
        // refusal.
        EXPECT_EQ(std::memcmp(&before, &ds, sizeof ds), 0);

        // trim keeps data and length
        TrimDataStream(&ds);
        EXPECT_EQ(ds.DataLength, 50u);
        // Trimming cuts to the exact length, so the buffer size need not be a power of two
        // afterwards.
        EXPECT_EQ(ds.BufferLength, 50u);
        EXPECT_EQ(std::memcmp(ds.Data, "hellox", 6), 0);
        EXPECT_EQ(std::memcmp(ds.Data + 45, "hello", 5), 0);

        FreeDataStream(&ds);
        EXPECT_EQ(ds.Data, nullptr);
        EXPECT_EQ(ds.DataLength, 0u);
        EXPECT_EQ(ds.BufferLength, 0u);
        EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&pool), 0u);

        // counting stream: no buffer, only the length moves
        struct DataStream counter = {0, DATASTREAM_COUNTING, nullptr, &pool};
        // The marker sits in BufferLength, which is why no real buffer is ever looked for.
        EXPECT_TRUE(op.fn(&counter, "abc", 3));
        EXPECT_TRUE(op.fn(&counter, nullptr, 1000));
        EXPECT_TRUE(op.fn(&counter, "de", 2));
        // 3 + 2 = 5: the call with a null source adds nothing, just as it leaves the length alone
        // in an ordinary stream.
        EXPECT_EQ(counter.DataLength, 5u);
        EXPECT_EQ(counter.Data, nullptr);
        EXPECT_EQ(counter.BufferLength, DATASTREAM_COUNTING);
        EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&pool), 0u);
        FreeMemPool(&pool);
    }
}

TEST_F(QvShell, TrimOfAnEmptyStreamFreesItsBuffer) {
    struct MemPool pool = {};
    struct DataStream ds;
    InitDataStream(&pool, &ds);
    // Asking for room without data gives a buffer with length zero, the state in which trimming
    // has nothing to keep.
    ASSERT_TRUE(PutDataStream(&ds, nullptr, 10));
    TrimDataStream(&ds);
    EXPECT_EQ(ds.Data, nullptr);
    EXPECT_EQ(ds.BufferLength, 0u);
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&pool), 0u);
    FreeMemPool(&pool);
}

// ---- lists, hooks, bytes ---------------------------------------------------------------------------

TEST_F(QvShell, NodesCarryAClearedPayloadAndTextNodesCopies) {
    struct List list;
    InitList(&list);
    struct Node *n = AllocNode(48);
    ASSERT_NE(n, nullptr);
    // Header and payload are one block, and ln_Name points just past the header, so the payload is
    // reached through the name field and goes when the node is freed.
    EXPECT_EQ(n->ln_Name, reinterpret_cast<char *>(n) + sizeof(struct ShellNode));
    EXPECT_EQ(SHELLNODE_PAYLOAD_SIZE(n), 48u);
    for (int i = 0; i < 48; ++i) EXPECT_EQ(n->ln_Name[i], 0);
    AddTail(&list, n);
    char text[] = "Untitled";
    struct Node *t = AddTextNode(&list, text);
    ASSERT_NE(t, nullptr);
    // Changing the source afterwards shows that the node holds its own copy of the text.
    text[0] = 'X';
    EXPECT_STREQ(t->ln_Name, "Untitled");
    EXPECT_EQ(list.lh_TailPred, t);
    struct Node *lone = NewTextNode("");
    ASSERT_NE(lone, nullptr);
    EXPECT_STREQ(lone->ln_Name, "");
    // This node was never linked, so FreeNodeList below would not reach it, while the other two go
    // with the list.
    FreeNode(lone);
    FreeNode(nullptr);
    FreeNodeList(&list);
    EXPECT_TRUE(IsListEmpty(&list));
}

IPTR addHook(struct Hook *h, APTR object, APTR message) {
    // Adds up all three inputs, so one that gets lost changes the result: 100 + 1 + 2 = 103.
    return reinterpret_cast<IPTR>(h->h_Data) + reinterpret_cast<IPTR>(object) + reinterpret_cast<IPTR>(message);
}

TEST_F(QvShell, InvokeHookCallsTheEntryAndSkipsAnEmptyOne) {
    struct Hook h = {};
    EXPECT_EQ(InvokeHook(&h, (APTR)1, (APTR)2), 0u);
    EXPECT_EQ(InvokeHook(nullptr, (APTR)1, (APTR)2), 0u);
    h.h_Entry = addHook;
    h.h_Data = (APTR)100;
    EXPECT_EQ(InvokeHook(&h, (APTR)1, (APTR)2), 103u);
}

TEST_F(QvShell, CopyBytesMovesOverlapsBothWays) {
    char up[] = "abcdefgh";
    // The source comes first. Five bytes move up by two inside the same array; a plain forward
    // copy would read bytes it had just written and give "abababah".
    CopyBytes(up, up + 2, 5);
    EXPECT_STREQ(up, "ababcdeh");
    char down[] = "abcdefgh";
    // Moving down needs the other direction: copying from the end would overwrite bytes still to
    // be read.
    CopyBytes(down + 2, down, 5);
    EXPECT_STREQ(down, "cdefgfgh");
}

// ---- text ------------------------------------------------------------------------------------------

TEST_F(QvShell, GetTableStringCountsFromTheKeyToTheEndOfTheTable) {
    // Keys and strings share one flat array ended by nullptr. Index 0 is the entry right after the
    // key, so "APPLTEXT" with 4 would give "(Body)".
    CONST_STRPTR appStrings[] = {
        "BUTTONTEXT", "OK", "Cancel", "Yes", "No",
        "APPLTEXT", "Scribora 7.0", "Untitled", "(Right Master Page)", "(Left Master Page)", "(Body)", "", "", "",
        "Untitled.PS",
        "T", "Section", "All Sections",
        "T", "Go To Section",
        "PST", "ScriboraPubScreen", "Scribora  Request", "OK",
        nullptr};
    EXPECT_STREQ(GetTableString(appStrings, "APPLTEXT", 8), "Untitled.PS");
    EXPECT_STREQ(GetTableString(appStrings, "APPLTEXT", 0), "Scribora 7.0");
    EXPECT_STREQ(GetTableString(appStrings, "APPLTEXT", 5), "");
    // "OK" to "No" are 0 to 3, so 4 lands on the next key, which is returned like any other
    // string.
    EXPECT_STREQ(GetTableString(appStrings, "BUTTONTEXT", 4), "APPLTEXT");   // sections cannot be told apart
    EXPECT_STREQ(GetTableString(appStrings, "T", 1), "All Sections");        // the first "T"
    EXPECT_STREQ(GetTableString(appStrings, "PST", 2), "OK");
    EXPECT_EQ(GetTableString(appStrings, "PST", 3), nullptr);               // past the end of the table
    EXPECT_EQ(GetTableString(appStrings, "MISC", 0), nullptr);              // missing key
    // Counting back by one would land on the key itself, so a negative index is refused.
    EXPECT_EQ(GetTableString(appStrings, "PST", -1), nullptr);
    EXPECT_EQ(GetTableString(nullptr, "PST", 0), nullptr);
}

TEST_F(QvShell, FormatTextSpeaksThePlatformsFormatLanguage) {
    char buffer[64];
    ULONG q = 25000;
    // 25000 splits into 2 and 5000 around the separator. The return value is the buffer, so a call
    // can be used directly as an argument.
    EXPECT_EQ(FormatText(buffer, "%ld%lc%04.ld", (LONG)(q / 10000), (LONG)',', (LONG)(q % 10000)), buffer);
    EXPECT_STREQ(buffer, "2,5000");
    // The empty precision must not cancel the zero padding. C's printf ignores the 0 flag once a
    // precision is given and would print the 5 with leading spaces.
    FormatText(buffer, "%ld%lc%04.ld", (LONG)0, (LONG)'.', (LONG)5);
    EXPECT_STREQ(buffer, "0.0005");
    FormatText(buffer, "%s - %s", "Scribora 7.0", "Created");
    EXPECT_STREQ(buffer, "Scribora 7.0 - Created");
    // Written as a subtraction because 2147483648 does not fit a 32-bit integer before the minus
    // sign is applied.
    FormatText(buffer, "%ld", (LONG)-2147483647 - 1);
    EXPECT_STREQ(buffer, "-2147483648");
}

TEST_F(QvShell, ComparisonsOverLatin1) {
    EXPECT_EQ(CompareStrings("Brief", "Brief"), 0);
    EXPECT_LT(CompareStrings("Brief", "Briefe"), 0);
    // 0xE4 is 228 and "z" is 122; read as signed char the first would be -28 and sort before it.
    EXPECT_GT(CompareStrings("\xE4", "z"), 0);   // bytes compare unsigned
    EXPECT_NE(CompareStrings("a", "A"), 0);
    // The literals are split because a hex escape takes in every hex digit that follows, and "e"
    // is one.
    EXPECT_EQ(CompareStringsNoCase("Gr\xFC\xDF" "e", "GR\xDC\xDF" "E"), 0);
    EXPECT_NE(CompareStringsNoCase("Gr\xFC\xDF" "e", "GRUSSE"), 0);
    // The first three letters agree and the fourth, "u" against "e", does not, so the limits 3 and
    // 4 sit on either side of the difference.
    EXPECT_EQ(CompareStringsN("Tabulon", "Tabelle", 3), 0);
    EXPECT_NE(CompareStringsN("Tabulon", "Tabelle", 4), 0);
    EXPECT_EQ(CompareStringsN("ab", "ab", 10), 0);                 // stops at the NUL
    EXPECT_EQ(CompareStringsNoCaseN("NAME", "name of field", 4), 0);
    EXPECT_EQ(CompareCharsNoCase("a\0B\xC9", "A\0b\xE9", 4), 0);    // exactly four, NULs included
    EXPECT_LT(CompareCharsNoCase("a\0a", "a\0b", 3), 0);
    EXPECT_EQ(CompareCharsNoCase("x", "y", 0), 0);
}

TEST_F(QvShell, TagHelpersFollowControlTags) {
    struct TagItem more[] = {{0x80000003, 30}, {TAG_DONE, 0}};
    // TAG_IGNORE drops only itself, TAG_SKIP with 1 also drops the item after it, and TAG_MORE
    // carries on in the other list and never returns, so this array needs no TAG_DONE.
    struct TagItem tags[] = {{0x80000001, 10}, {TAG_IGNORE, 0}, {TAG_SKIP, 1}, {0x80000002, 20},
                             {TAG_MORE, (IPTR)more}};
    std::vector<ULONG> seen;
    struct TagItem *cursor = tags, *t;
    while ((t = NextTagEntry(&cursor))) seen.push_back(t->ti_Tag);
    EXPECT_EQ(seen, (std::vector<ULONG>{0x80000001, 0x80000003}));
    EXPECT_EQ(GetTagValue(0x80000003, 7, tags), 30u);
    // A skipped tag counts as absent, so the caller's default of 7 comes back.
    EXPECT_EQ(GetTagValue(0x80000002, 7, tags), 7u);   // skipped
    EXPECT_EQ(GetTagValue(0x80000001, 7, nullptr), 7u);
}

// ---- objects ---------------------------------------------------------------------------------------

struct Trace {
    std::vector<std::string> calls;
};
// levelDispatch uses this without a check, so it must point at a live Trace before a message
// reaches any class made by makeLevel.
Trace *gTrace = nullptr;

// The class keeps only a pointer to this in its hook, so a Level must outlive the class that uses
// it.
struct Level {   // hook data of each test class
    const char *name;
    ULONG attr;     // the attribute this level answers
    IPTR offset;    // where in its instance data the level keeps it
};

IPTR *slotOf(struct ShellClass *cl, APTR o) {
    auto *lv = static_cast<Level *>(cl->cl_Dispatcher.h_Data);
    // The macro finds this class's own part of the object and the offset then steps inside it: for
    // "box" the word lies 8 bytes into its 16.
    return reinterpret_cast<IPTR *>(static_cast<UBYTE *>(SHELL_INST_DATA(cl, o)) + lv->offset);
}

// Each level calls its superclass first for OM_NEW/OM_SET/OM_GET and last for OM_DISPOSE, as the program's
// classes do, and keeps one attribute in its own instance data.
IPTR levelDispatch(struct Hook *hook, APTR object, APTR message) {
    // The class comes from the hook that is running, not from the object. With the object's own
    // class, "shape" would look up the superclass of "box" and call itself without end.
    struct ShellClass *cl = SHELLCLASS_FROM_HOOK(hook);
    auto *lv = static_cast<Level *>(hook->h_Data);
    auto *msg = static_cast<struct ShellMsg *>(message);
    gTrace->calls.push_back(std::string(lv->name) + ":" + std::to_string(msg->MethodID));
    switch (msg->MethodID) {
    case OM_NEW: {
        // The object exists only once the superclass call returns, so instance data cannot be
        // touched earlier. A null result is passed on, and the levels below then fail too.
        APTR o = reinterpret_cast<APTR>(DoShellSuperMethodA(cl, object, message));
        if (!o) return 0;
        // All levels read the same tag list and pick out their own attribute; one that is not
        // listed starts at 0.
        auto *ops = static_cast<struct ShellOpSet *>(message);
        *slotOf(cl, o) = GetTagValue(lv->attr, 0, ops->ops_AttrList);
        return reinterpret_cast<IPTR>(o);
    }
    case OM_SET: {
        DoShellSuperMethodA(cl, object, message);
        auto *ops = static_cast<struct ShellOpSet *>(message);
        struct TagItem *cursor = ops->ops_AttrList, *t;
        // Walks the whole list, so a repeated tag is stored each time and the last one wins, while
        // GetTagValue in OM_NEW takes the first.
        while ((t = NextTagEntry(&cursor)))
            if (t->ti_Tag == lv->attr) *slotOf(cl, object) = t->ti_Data;
        return 0;
    }
    case OM_GET: {
        DoShellSuperMethodA(cl, object, message);
        auto *opg = static_cast<struct ShellOpGet *>(message);
        struct TagItem *cursor = opg->opg_AttrList, *t;
        // For OM_GET the tag data is the address of the caller's 64-bit variable, so a narrower
        // variable would be overrun.
        while ((t = NextTagEntry(&cursor)))
            if (t->ti_Tag == lv->attr) *reinterpret_cast<UQUAD *>(t->ti_Data) = *slotOf(cl, object);
        return 1;
    }
    case OM_DISPOSE:
        // Nothing may use the object after this call, since the superclass chain ends its life.
        return DoShellSuperMethodA(cl, object, message);
    default:
        return DoShellSuperMethodA(cl, object, message);
    }
}

struct ShellClass *makeLevel(const char *id, const char *superId, ULONG size, Level *lv) {
    struct ShellClass *cl = MakeShellClass(id, superId, nullptr, size, 0);
    if (!cl) return nullptr;
    // The hook is filled in before the class is added, so nobody can find it by id while it has no
    // dispatcher.
    cl->cl_Dispatcher.h_Entry = levelDispatch;
    cl->cl_Dispatcher.h_Data = lv;
    return cl;
}

TEST_F(QvShell, ThreeLevelClassChainGetsOffsetsAndDispatchersRight) {
    Trace trace;
    gTrace = &trace;
    // "doc" keeps its word behind the MinNode, "shape" at the start of its data and "box" in its
    // second half, so a wrong offset at one level reads another place.
    Level la{"doc", 0x91000001, sizeof(struct MinNode)}, lb{"shape", 0x92000001, 0}, lc{"box", 0x93000001, 8};
    IPTR key = LockShellList(SHELLLIST_CLASSES);
    EXPECT_EQ(key, IPTR(SHELLLIST_CLASSES));
    // the first level holds a MinNode plus one word: document objects start with their own list link
    struct ShellClass *a = makeLevel("test.doc", SHELL_ROOTCLASS, sizeof(struct MinNode) + 8, &la);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(AddShellClass(a));
    struct ShellClass *b = makeLevel("test.shape", "test.doc", 24, &lb);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(AddShellClass(b));
    struct ShellClass *c = makeLevel("test.box", "test.shape", 16, &lc);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(AddShellClass(c));
    struct ShellClass *dup = MakeShellClass("test.box", "test.shape", nullptr, 4, 0);
    // Making a class with a used id succeeds; only adding it is refused, and the class is then
    // still the caller's to free.
    ASSERT_NE(dup, nullptr);
    EXPECT_FALSE(AddShellClass(dup));   // the id is taken
    EXPECT_TRUE(FreeShellClass(dup));
    UnlockShellList(key);

    // Each offset is the sum of the sizes above it. With 8-byte pointers a MinNode has 16 bytes,
    // which gives 0, 24 and 48.
    EXPECT_EQ(a->cl_InstOffset, 0);
    EXPECT_EQ(b->cl_InstOffset, sizeof(struct MinNode) + 8);
    EXPECT_EQ(c->cl_InstOffset, sizeof(struct MinNode) + 8 + 24);
    EXPECT_EQ(c->cl_Super, b);
    EXPECT_EQ(b->cl_Super, a);
    EXPECT_EQ(MakeShellClass("test.orphan", "no.such.class", nullptr, 4, 0), nullptr);

    struct TagItem tags[] = {{0x91000001, 11}, {TAG_IGNORE, 5}, {0x93000001, 33}, {TAG_DONE, 0}};
    APTR o = NewShellObjectA(nullptr, "test.box", tags);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(SHELL_OBJECT_CLASS(o), c);
    EXPECT_EQ(c->cl_ObjectCount, 1u);
    // 257 is OM_NEW. Each level records its call before passing it up, so the trace runs from
    // "box" to "doc", although the data is filled in the opposite order.
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"box:257", "shape:257", "doc:257"}));

    // the object pointer is the object's own MinNode: the shell's bookkeeping lies before it
    auto *link = static_cast<struct MinNode *>(o);
    EXPECT_EQ(link->mln_Succ, nullptr);
    struct MinList holder;
    NewList(reinterpret_cast<struct List *>(&holder));
    // Linking writes both pointers at the start of the object. The class lookup and the two
    // attributes checked afterwards must survive that.
    AddTail(reinterpret_cast<struct List *>(&holder), reinterpret_cast<struct Node *>(link));
    EXPECT_EQ(holder.mlh_Head, link);
    Remove(reinterpret_cast<struct Node *>(link));
    EXPECT_EQ(SHELL_OBJECT_CLASS(o), c);
    EXPECT_EQ(*slotOf(a, o), 11u);
    EXPECT_EQ(*slotOf(c, o), 33u);

    trace.calls.clear();
    // Attribute 0x91000001 is left out on purpose, so "doc" must still answer 11 further down.
    struct TagItem set[] = {{0x92000001, 22}, {0x93000001, 44}, {TAG_DONE, 0}};
    SetShellAttrsA(o, set);
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"box:259", "shape:259", "doc:259"}));

    trace.calls.clear();
    UQUAD va = 0, vb = 0, vc = 0;
    struct TagItem get[] = {{0x91000001, (IPTR)&va}, {0x92000001, (IPTR)&vb}, {0x93000001, (IPTR)&vc}, {TAG_DONE, 0}};
    struct ShellOpGet opg = {OM_GET, get};
    EXPECT_EQ(DoShellMethodA(o, &opg), 1u);
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"box:260", "shape:260", "doc:260"}));
    EXPECT_EQ(va, 11u);
    EXPECT_EQ(vb, 22u);
    EXPECT_EQ(vc, 44u);

    key = LockShellList(SHELLLIST_CLASSES);
    // Each refusal has its own cause: the class of a live object, then a class that others derive
    // from. A refused free leaves the class usable, as the dispose below needs it.
    EXPECT_FALSE(FreeShellClass(c));   // an object lives
    EXPECT_FALSE(FreeShellClass(a));   // a subclass lives
    UnlockShellList(key);

    trace.calls.clear();
    DisposeShellObject(o);
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"box:258", "shape:258", "doc:258"}));
    EXPECT_EQ(c->cl_ObjectCount, 0u);

    key = LockShellList(SHELLLIST_CLASSES);
    // From the leaf up, because each class can go only when its subclass has gone.
    EXPECT_TRUE(FreeShellClass(c));
    EXPECT_TRUE(FreeShellClass(b));
    EXPECT_TRUE(FreeShellClass(a));
    UnlockShellList(key);
    EXPECT_EQ(NewShellObjectA(nullptr, "test.box", nullptr), nullptr);
    // The Trace is a local variable, so the global pointer must not outlive this test.
    gTrace = nullptr;
}

IPTR passUp(struct Hook *hook, APTR object, APTR message) {
    // Handles nothing itself, so creating and disposing of objects is left entirely to the root
    // class.
    return DoShellSuperMethodA(SHELLCLASS_FROM_HOOK(hook), object, message);
}

// Odd sizes at every level, each level's data led by a pointer and a 64-bit word: typed access to every
// level must be aligned (the sanitizer build stops on a misaligned one).
TEST_F(QvShell, InstanceDataOfOddSizedLevelsIsAligned) {
    struct LevelData {
        APTR ptr;
        UQUAD wide;
        UBYTE tail[1];
    };
    // The fields before tail take 16 bytes, so these sizes leave room for tail[0] but not for the
    // padding that sizeof(LevelData) would add. Only the named fields may be written, never a
    // whole struct.
    const ULONG sizes[] = {17, 21, 19};   // offsetof(tail) + 1, + 5, + 3
    const char *ids[] = {"odd.one", "odd.two", "odd.three"};
    std::vector<struct ShellClass *> chain;
    IPTR key = LockShellList(SHELLLIST_CLASSES);
    for (int i = 0; i < 3; ++i) {
        struct ShellClass *cl = MakeShellClass(ids[i], i ? ids[i - 1] : SHELL_ROOTCLASS, nullptr, sizes[i], 0);
        ASSERT_NE(cl, nullptr);
        cl->cl_Dispatcher.h_Entry = passUp;
        ASSERT_TRUE(AddShellClass(cl));
        chain.push_back(cl);
    }
    UnlockShellList(key);
    // The first level's 17 bytes round up to 24; 24 + 21 = 45 then rounds up to 48.
    EXPECT_EQ(chain[1]->cl_InstOffset, 24);
    EXPECT_EQ(chain[2]->cl_InstOffset, 48);

    APTR o = NewShellObjectA(chain[2], nullptr, nullptr);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(SHELL_OBJECT_HEADER(o)->oh_Size % 8, 0u);
    EXPECT_GE(SHELL_OBJECT_HEADER(o)->oh_Size, IPTR(48 + 19));
    for (int i = 0; i < 3; ++i) {
        auto *d = static_cast<LevelData *>(SHELL_INST_DATA(chain[size_t(i)], o));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(d) % 8, 0u) << ids[i];
        d->ptr = d;
        // Each level gets a different multiple of the pattern, and the values are read back only
        // after all levels are written, so an overlap shows up as a changed value.
        d->wide = 0x0102030405060708ull * UQUAD(i + 1);
        d->tail[0] = UBYTE(i);
    }
    for (int i = 0; i < 3; ++i) {   // no level's fields overlap another's
        auto *d = static_cast<LevelData *>(SHELL_INST_DATA(chain[size_t(i)], o));
        EXPECT_EQ(d->ptr, d);
        EXPECT_EQ(d->wide, 0x0102030405060708ull * UQUAD(i + 1));
        EXPECT_EQ(d->tail[0], UBYTE(i));
    }
    DisposeShellObject(o);

    // the rounding counts against the 0xFFFF bound of the UWORD fields
    struct Bound {
        ULONG superSize, size;
        // 0xFFF8 + 7 is exactly 0xFFFF and passes; one more byte makes 0x10000. 0xFFF9 + 6 is also
        // 0xFFFF, but the offset is first rounded up to 0x10000, so it is refused.
        bool made;
    } bounds[] = {{0xFFF8, 7, true}, {0xFFF8, 8, false}, {0xFFF9, 6, false}};
    key = LockShellList(SHELLLIST_CLASSES);
    for (const Bound &b : bounds) {
        struct ShellClass *big = MakeShellClass(nullptr, SHELL_ROOTCLASS, nullptr, b.superSize, 0);
        ASSERT_NE(big, nullptr);
        // A class without an id cannot be looked up by name, so the superclass is passed by
        // pointer. Neither class is ever added to the list.
        struct ShellClass *sub = MakeShellClass(nullptr, nullptr, big, b.size, 0);
        EXPECT_EQ(sub != nullptr, b.made) << b.superSize << " + " << b.size;
        if (sub) { EXPECT_TRUE(FreeShellClass(sub)); }
        EXPECT_TRUE(FreeShellClass(big));
    }
    // Runs backwards so that subclasses go before the class they derive from.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) EXPECT_TRUE(FreeShellClass(*it));
    UnlockShellList(key);
}

TEST_F(QvShell, RootClassAnswersZeroToWhatItDoesNotKnow) {
    APTR o = NewShellObjectA(nullptr, SHELL_ROOTCLASS, nullptr);
    ASSERT_NE(o, nullptr);
    // 0x201 is none of the methods the tests above use, so the root class has to fall through to
    // its answer of zero.
    struct ShellMsg other = {0x201};
    EXPECT_EQ(DoShellMethodA(o, &other), 0u);
    EXPECT_EQ(SetShellAttrsA(o, nullptr), 0u);
    DisposeShellObject(o);
    DisposeShellObject(nullptr);
}

// ---- the application record ------------------------------------------------------------------------

struct LockProbe {
    struct ShellApp *app;
    struct Task *parent;
    ULONG got;
};

void probeEntry(APTR arg) {
    auto *p = static_cast<LockProbe *>(arg);
    // Must run in another task: a semaphore lets its owner in again, so the same attempt from the
    // parent would succeed even while it is held.
    p->got = AttemptSemaphore(&p->app->sa_Lock);
    if (p->got) ReleaseSemaphore(&p->app->sa_Lock);
    // Signalled last, because the parent reads got as soon as it wakes and may then leave the
    // frame that holds the probe.
    Signal(p->parent, SIGBREAKF_CTRL_F);
}

TEST_F(QvShell, LockShellAppNestsWithinOneProcess) {
    struct ShellApp *app = CreateShellApp("Scribora", "Scribora_Process", nullptr, nullptr);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->sa_PubSigBit, -1);
    LockShellApp(app);
    // Two locks need two unlocks, so the single unlock that follows must leave the application
    // held.
    LockShellApp(app);   // main holds a level and calls code that locks again
    UnlockShellApp(app);

    // 99 is a value the first probe must replace, so the 0 expected below can only come from a
    // failed attempt.
    LockProbe probe{app, FindTask(nullptr), 99};
    // Clears a signal left over from earlier; otherwise Wait would return at once and got would be
    // read before the probe had set it.
    SetSignal(0, SIGBREAKF_CTRL_F);
    ASSERT_NE(rt_CreateProcess("probe", probeEntry, &probe, 0), nullptr);
    Wait(SIGBREAKF_CTRL_F);
    EXPECT_EQ(probe.got, 0u);   // one level is still held

    UnlockShellApp(app);
    probe.got = 99;
    ASSERT_NE(rt_CreateProcess("probe", probeEntry, &probe, 0), nullptr);
    Wait(SIGBREAKF_CTRL_F);
    EXPECT_NE(probe.got, 0u);

    // Static because a lambda turned into a plain function pointer cannot capture a local. The
    // separate assignment resets it if the test runs again in the same process.
    static int freed;
    freed = 0;
    app->sa_FreeShared = [](struct ShellApp *) { ++freed; };
    // Deleting the record calls the hook once, which is where shared data tied to the application
    // gets its chance to be freed.
    DeleteShellApp(app);
    EXPECT_EQ(freed, 1);
}

} // namespace
