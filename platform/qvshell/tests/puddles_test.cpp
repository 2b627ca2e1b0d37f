// The pool code of release builds (size classes in puddles), compiled into this test on its own: the
// library in the sanitizer tree gives every block its own malloc instead.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "qvshell_slots.h"

namespace {

TEST(QvShellPuddles, ClassesReuseFreedBlocksClearedAndCountThem) {
    struct MemPool pool = {};
    std::mt19937 rng(7);
    std::vector<std::pair<UBYTE *, IPTR>> live;
    for (int i = 0; i < 60000; ++i) {
        if (live.empty() || rng() % 3 != 0) {
            IPTR size = (rng() % 20 == 0) ? 2049 + rng() % 5000 : rng() % 2049;
            auto *b = static_cast<UBYTE *>(qvs_AllocPoolMem(&pool, size, nullptr));
            ASSERT_NE(b, nullptr);
            ASSERT_EQ(reinterpret_cast<IPTR>(b) % 16, 0u);
            for (IPTR k = 0; k < size; ++k) ASSERT_EQ(b[k], 0) << "block of " << size << " not cleared";
            std::memset(b, 0xEE, size);   // dirty it for the next user of the block
            live.emplace_back(b, size);
        } else {
            size_t k = rng() % live.size();
            qvs_FreePoolMem(&pool, live[k].first, nullptr);
            live[k] = live.back();
            live.pop_back();
        }
    }
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&pool), live.size());
    for (auto &b : live) qvs_FreePoolMem(&pool, b.first, nullptr);
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&pool), 0u);
    qvs_FreeMemPool(&pool, nullptr);
    EXPECT_EQ(pool.mp_State, nullptr);
}

TEST(QvShellPuddles, FreeMemPoolSweepsPuddlesAndLargeBlocks) {
    struct MemPool pool = {};
    for (int i = 0; i < 5000; ++i) ASSERT_NE(qvs_AllocPoolMem(&pool, IPTR(i % 3000), nullptr), nullptr);
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&pool), 5000u);
    qvs_FreeMemPool(&pool, nullptr);   // LeakSanitizer checks that nothing stays behind
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&pool), 0u);
}

} // namespace
