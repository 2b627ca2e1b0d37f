// The generated stubs: each calls its own slot with the base as the last argument.
#include <gtest/gtest.h>

#include <cstring>

#include "plat/stubs/qvshell.h"

namespace {

// Checks that the library stubs reach the right vector and pass their arguments and the base
// through, using fake functions in a hand-built jump table. A fake records its slot number, base
// and arguments in the shared seen, which the test reads before the next stub call overwrites it.
struct Seen {
    int slot = 0;
    const void *base = nullptr;
    IPTR a = 0, b = 0;
} seen;

IPTR fakeLockShellList(ULONG key, struct QvShellBase *base) {
    seen = {14, base, key, 0};
    return 77;
}
APTR fakeAllocPoolArray(struct MemPool *pool, IPTR size, IPTR count, struct QvShellBase *base) {
    seen = {166, base, size, count};
    return pool;
}
STRPTR fakeFormatText(STRPTR buffer, CONST_STRPTR format, va_list args, struct QvShellBase *base) {
    // Braced initialisers are evaluated left to right, so a gets the first variadic argument and b
    // the second.
    seen = {37, base, (IPTR)va_arg(args, LONG), (IPTR)va_arg(args, LONG)};
    std::strcpy(buffer, format);
    return buffer;
}

TEST(QvShellStubs, CallTheirSlotWithTheBaseLast) {
    constexpr int kSlots = 400;
    static APTR block[kSlots + 1 + sizeof(struct QvShellBase) / sizeof(APTR) + 1];
    // Slot n sits at vectors[-n], so slot 14 is 14 pointers below the base. The entries from here
    // upward give the base structure its room.
    APTR *vectors = block + kSlots + 1;    // the base lies after the vectors
    vectors[-14] = (APTR)&fakeLockShellList;
    vectors[-166] = (APTR)&fakeAllocPoolArray;
    vectors[-37] = (APTR)&fakeFormatText;
    QvShellBase = reinterpret_cast<struct QvShellBase *>(vectors);

    EXPECT_EQ(LockShellList(SHELLLIST_CLASSES), 77u);
    EXPECT_EQ(seen.slot, 14);
    EXPECT_EQ(seen.base, QvShellBase);
    EXPECT_EQ(seen.a, 1u);

    struct MemPool pool = {};
    EXPECT_EQ(AllocPoolArray(&pool, 24, 3), &pool);
    EXPECT_EQ(seen.slot, 166);
    EXPECT_EQ(seen.base, QvShellBase);
    EXPECT_EQ(seen.a, 24u);
    EXPECT_EQ(seen.b, 3u);

    char buffer[16];
    EXPECT_EQ(FormatText(buffer, "fmt", (LONG)-5, (LONG)9), buffer);   // variadic stub, va_list slot
    EXPECT_EQ(seen.slot, 37);
    EXPECT_EQ((LONG)seen.a, -5);
    EXPECT_EQ(seen.b, 9u);
    EXPECT_STREQ(buffer, "fmt");
    // Clears the global so that no later call goes through the fake table.
    QvShellBase = nullptr;
}

} // namespace
