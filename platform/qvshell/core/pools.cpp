// Memory pools (MemPool: 8 bytes pointing at state made on first use) and puddle pools (exec pools).
//
// Every block has a 16-byte header. Small blocks come from size classes carved out of 8 KiB puddles and go
// back to their class's free list; large blocks are a malloc each, on a list of their own. In sanitizer
// builds every block is its own malloc, so ASan sees overruns and leaks inside a pool; each pool counts its
// live blocks either way (MEMPOOL_LIVE_BLOCKS).
#include "core/internal.h"

#include <atomic>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

#if defined(SB_SANITIZER_BUILD) && !defined(QVS_POOL_PUDDLES)   // the test of the puddle path sets it
constexpr bool kOwnBlocks = true;
#else
constexpr bool kOwnBlocks = false;
#endif

constexpr IPTR kMaxBlock = IPTR(1) << 40;   // nothing the program asks of a pool comes near
constexpr IPTR kPuddleSize = 8192;
constexpr ULONG kBlockMagic = 0x51504F4Cu;   // "QPOL"
constexpr ULONG kFreeMagic = 0x51504652u;
constexpr ULONG kLarge = 0xFFFFu;

// Data sizes of the classes; larger blocks are large blocks.
constexpr IPTR kClassSize[] = {16, 32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024, 1536, 2048};
constexpr int kClasses = sizeof(kClassSize) / sizeof(kClassSize[0]);

struct BlockHeader {      // 16 bytes before every block
    IPTR size;            // bytes asked for
    ULONG magic;
    ULONG sizeClass;      // index into kClassSize, or kLarge
};
static_assert(sizeof(BlockHeader) == 16, "16-byte block header");

struct LargeLink {        // before the header of a large block: the pool's list of large blocks
    LargeLink *next;
    LargeLink *prev;
};
static_assert(sizeof(LargeLink) == 16, "keeps the data 16-byte aligned");

struct Puddle {
    Puddle *next;
    IPTR used;
};
static_assert(sizeof(Puddle) == 16, "keeps the data 16-byte aligned");

struct FreeBlock {
    FreeBlock *next;
};

struct PoolState {
    IPTR live;                        // first: MEMPOOL_LIVE_BLOCKS reads it
    LargeLink large;                  // circular list head
    Puddle *puddles;
    FreeBlock *freeList[kClasses];
#ifndef NDEBUG
    std::atomic<int> users{0};
#endif
};

// One process uses a pool at a time; two at once corrupt its lists, so debug builds stop right there.
struct UseGuard {
#ifndef NDEBUG
    PoolState *st;
    explicit UseGuard(PoolState *s) : st(s) {
        if (st && st->users.fetch_add(1) != 0) {
            rt_Debug("qvshell: a memory pool is used by two processes at once");
            assert(!"memory pool used by two processes at once");
        }
    }
    ~UseGuard() {
        if (st) st->users.fetch_sub(1);
    }
#else
    explicit UseGuard(PoolState *) {}
#endif
};

int classOf(IPTR size) {
    for (int i = 0; i < kClasses; ++i)
        if (size <= kClassSize[i]) return i;
    return -1;
}

PoolState *stateOf(struct MemPool *pool, bool make) {
    auto *st = static_cast<PoolState *>(pool->mp_State);
    if (st || !make) return st;
    st = new (std::nothrow) PoolState();
    if (!st) return nullptr;
    st->large.next = st->large.prev = &st->large;
    pool->mp_State = st;
    return st;
}

APTR allocLarge(PoolState *st, IPTR size, ULONG cls) {
    auto *link = static_cast<LargeLink *>(std::malloc(sizeof(LargeLink) + sizeof(BlockHeader) + size));
    if (!link) return nullptr;
    link->next = st->large.next;
    link->prev = &st->large;
    st->large.next->prev = link;
    st->large.next = link;
    auto *h = reinterpret_cast<BlockHeader *>(link + 1);
    h->size = size;
    h->magic = kBlockMagic;
    h->sizeClass = cls;
    std::memset(h + 1, 0, size);
    return h + 1;
}

APTR allocSmall(PoolState *st, IPTR size, int cls) {
    BlockHeader *h;
    if (FreeBlock *fb = st->freeList[cls]) {
        st->freeList[cls] = fb->next;
        h = reinterpret_cast<BlockHeader *>(fb) - 1;
    } else {
        IPTR need = sizeof(BlockHeader) + kClassSize[cls];
        Puddle *p = st->puddles;
        if (!p || kPuddleSize - sizeof(Puddle) - p->used < need) {
            p = static_cast<Puddle *>(std::malloc(kPuddleSize));
            if (!p) return nullptr;
            p->next = st->puddles;
            p->used = 0;
            st->puddles = p;
        }
        h = reinterpret_cast<BlockHeader *>(reinterpret_cast<UBYTE *>(p + 1) + p->used);
        p->used += need;
    }
    h->size = size;
    h->magic = kBlockMagic;
    h->sizeClass = ULONG(cls);
    std::memset(h + 1, 0, kClassSize[cls]);
    return h + 1;
}

void freeAll(PoolState *st) {
    for (LargeLink *l = st->large.next; l != &st->large;) {
        LargeLink *next = l->next;
        std::free(l);
        l = next;
    }
    for (Puddle *p = st->puddles; p;) {
        Puddle *next = p->next;
        std::free(p);
        p = next;
    }
}

} // namespace

extern "C" void qvs_InitMemPool(struct MemPool *pool, struct QvShellBase *) {
    if (pool) pool->mp_State = nullptr;
}

extern "C" void qvs_FreeMemPool(struct MemPool *pool, struct QvShellBase *) {
    if (!pool || !pool->mp_State) return;
    auto *st = static_cast<PoolState *>(pool->mp_State);
    {
        UseGuard use(st);
        freeAll(st);
    }
    delete st;
    pool->mp_State = nullptr;
}

extern "C" APTR qvs_AllocPoolMem(struct MemPool *pool, IPTR size, struct QvShellBase *) {
    if (!pool || size > kMaxBlock) return nullptr;
    PoolState *st = stateOf(pool, true);
    if (!st) return nullptr;
    UseGuard use(st);
    int cls = classOf(size);
    APTR block = (kOwnBlocks || cls < 0) ? allocLarge(st, size, cls < 0 ? kLarge : ULONG(cls))
                                         : allocSmall(st, size, cls);
    if (block) ++st->live;
    return block;
}

extern "C" APTR qvs_AllocPoolArray(struct MemPool *pool, IPTR size, IPTR count, struct QvShellBase *base) {
    IPTR total;
    if (__builtin_mul_overflow(size, count, &total)) return nullptr;
    return qvs_AllocPoolMem(pool, total, base);
}

extern "C" void qvs_FreePoolMem(struct MemPool *pool, APTR block, struct QvShellBase *) {
    if (!pool || !block) return;
    PoolState *st = stateOf(pool, false);
    auto *h = static_cast<BlockHeader *>(block) - 1;
    if (!st || h->magic != kBlockMagic) {
        rt_Debug("qvshell: FreePoolMem of a block that is not a live block of this pool (%p)", block);
        return;
    }
    UseGuard use(st);
    h->magic = kFreeMagic;
    --st->live;
    if (kOwnBlocks || h->sizeClass == kLarge) {
        auto *link = reinterpret_cast<LargeLink *>(h) - 1;
        link->prev->next = link->next;
        link->next->prev = link->prev;
        std::free(link);
        return;
    }
    auto *fb = static_cast<FreeBlock *>(block);
    fb->next = st->freeList[h->sizeClass];
    st->freeList[h->sizeClass] = fb;
}

// Puddle pools are exec pools; their blocks come cleared.
extern "C" APTR qvs_CreatePuddlePool(ULONG requirements, IPTR puddleSize, IPTR threshSize, struct QvShellBase *) {
    return CreatePool(requirements | MEMF_CLEAR, puddleSize, threshSize);
}

extern "C" APTR qvs_AllocPuddle(APTR pool, IPTR size, struct QvShellBase *) {
    return pool ? AllocPooled(pool, size) : nullptr;
}

extern "C" void qvs_FreePuddle(APTR pool, APTR block, IPTR size, struct QvShellBase *) {
    if (pool && block) FreePooled(pool, block, size);
}

extern "C" void qvs_DeletePuddlePool(APTR pool, struct QvShellBase *) {
    if (pool) DeletePool(pool);
}
