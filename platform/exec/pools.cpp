// Exec memory pools. Small blocks are cut from puddles; a puddle is freed when its last block goes.
// Blocks above the threshold get a puddle of their own. In sanitizer builds every block does, so that
// overruns and leaks inside pools show; each pool counts its live blocks.
#include "exec/internal.h"

#include <cstdlib>
#include <cstring>

namespace {

// Cuts each block from the front of a puddle's unused space, behind a header that points back to
// the puddle; FreePooled follows that pointer to count the block out. Puddles hang on their pool's
// list, so DeletePool can release them with blocks still live. Space is not reused block by block:
// the used count grows until the whole puddle is empty. No lock is taken here, so callers that
// share a pool must serialize their calls.
constexpr IPTR kAlign = 16;
constexpr IPTR kMaxBlock = static_cast<IPTR>(1) << 47;
constexpr UQUAD kPoolMagic = 0x504F4F4C2D484452ull;

struct Pool;

struct Puddle {
    // Must stay the first member: DeletePool passes the node it takes off the list straight to
    // free.
    struct MinNode link;
    Pool *pool;
    IPTR size;    // usable bytes after the header
    IPTR used;
    IPTR live;
};

struct BlockHeader {   // 16 bytes before every block
    Puddle *puddle;
    UQUAD size;
};
static_assert(sizeof(BlockHeader) == kAlign, "block header keeps 16-byte alignment");

struct Pool {
    UQUAD magic;
    ULONG flags;
    IPTR puddleSize;
    IPTR threshSize;
    struct MinList puddles;
    Puddle *current;   // the puddle new small blocks are cut from
    IPTR liveBlocks;
};

constexpr IPTR kPuddleHead = (sizeof(Puddle) + kAlign - 1) & ~(kAlign - 1);

// Rounds up to a multiple of 16: 17 becomes 32, and 32 stays 32. Callers check sizes against
// kMaxBlock first, so the addition cannot wrap.
IPTR roundUp(IPTR n) { return (n + kAlign - 1) & ~(kAlign - 1); }

char *puddleData(Puddle *p) { return reinterpret_cast<char *>(p) + kPuddleHead; }

Puddle *newPuddle(Pool *pool, IPTR size) {
    auto *p = static_cast<Puddle *>(std::malloc(kPuddleHead + size));
    if (!p) return nullptr;
    p->pool = pool;
    p->size = size;
    p->used = 0;
    p->live = 0;
    AddTail(reinterpret_cast<struct List *>(&pool->puddles), reinterpret_cast<struct Node *>(&p->link));
    return p;
}

void freePuddle(Puddle *p) {
    Remove(reinterpret_cast<struct Node *>(&p->link));
    std::free(p);
}

Pool *asPool(APTR h, const char *who) {
    auto *pool = static_cast<Pool *>(h);
    if (!pool) return nullptr;
    if (pool->magic != kPoolMagic) {
        rt_Debug("%s: %p is not a pool\n", who, h);
        return nullptr;
    }
    return pool;
}

#ifdef SB_SANITIZER_BUILD
constexpr bool kOwnBlocks = true;
#else
constexpr bool kOwnBlocks = false;
#endif

} // namespace

namespace rt {
// For tests: the live blocks of a pool.
IPTR PoolLiveBlocks(APTR poolHeader) {
    Pool *pool = asPool(poolHeader, "PoolLiveBlocks");
    return pool ? pool->liveBlocks : 0;
}
} // namespace rt

extern "C" {

APTR CreatePool(ULONG requirements, IPTR puddleSize, IPTR threshSize) {
    if (threshSize > puddleSize || puddleSize == 0 || puddleSize > kMaxBlock) return nullptr;
    // Zeroed memory gives the pool no current puddle and a live count of 0, so the first small
    // allocation makes the first puddle.
    auto *pool = static_cast<Pool *>(std::calloc(1, sizeof(Pool)));
    if (!pool) return nullptr;
    pool->magic = kPoolMagic;
    pool->flags = requirements;
    pool->puddleSize = roundUp(puddleSize);
    pool->threshSize = threshSize;
    NewList(reinterpret_cast<struct List *>(&pool->puddles));
    return pool;
}

void DeletePool(APTR poolHeader) {
    Pool *pool = asPool(poolHeader, "DeletePool");
    if (!pool) return;
    while (struct Node *n = RemHead(reinterpret_cast<struct List *>(&pool->puddles))) std::free(n);
    pool->magic = 0;
    std::free(pool);
}

APTR AllocPooled(APTR poolHeader, IPTR memSize) {
    Pool *pool = asPool(poolHeader, "AllocPooled");
    if (!pool || memSize == 0 || memSize > kMaxBlock) return nullptr;
    IPTR need = roundUp(memSize) + sizeof(BlockHeader);
    Puddle *p = nullptr;
    // The last test covers blocks within the threshold that do not fit once the header is added.
    // With puddle size and threshold both 100, the puddle holds 112 bytes, but a 100-byte block
    // needs 112 + 16 = 128.
    if (kOwnBlocks || memSize > pool->threshSize || need > pool->puddleSize) {
        p = newPuddle(pool, need);
    } else {
        p = pool->current;
        if (!p || p->size - p->used < need) {
            // The puddle replaced here still has live blocks, since an empty current one is
            // rewound and would have had room. It stays on the list until FreePooled sees its last
            // block go.
            p = newPuddle(pool, pool->puddleSize);
            pool->current = p;
        }
    }
    if (!p) return nullptr;
    auto *h = reinterpret_cast<BlockHeader *>(puddleData(p) + p->used);
    p->used += need;
    ++p->live;
    ++pool->liveBlocks;
    h->puddle = p;
    h->size = memSize;
    if (pool->flags & MEMF_CLEAR) std::memset(h + 1, 0, memSize);
    return h + 1;
}

void FreePooled(APTR poolHeader, APTR memory, IPTR memSize) {
    Pool *pool = asPool(poolHeader, "FreePooled");
    if (!pool || !memory) return;
    BlockHeader *h = static_cast<BlockHeader *>(memory) - 1;
    Puddle *p = h->puddle;
    if (!p || p->pool != pool || p->live == 0) {
        rt_Debug("FreePooled: %p is not a live block of pool %p\n", memory, poolHeader);
        return;
    }
    // A wrong size is only reported. The free goes on, because the counts below do not depend on
    // it.
    if (memSize != h->size)
        rt_Debug("FreePooled: size %lu given for a block of %lu bytes\n", static_cast<unsigned long>(memSize),
                 static_cast<unsigned long>(h->size));
    // Cleared so that a second free of this block, while its puddle still exists, is reported
    // instead of lowering the counts again.
    h->puddle = nullptr;
    --pool->liveBlocks;
    if (--p->live == 0) {
        if (p == pool->current) p->used = 0;   // keep it for the next blocks
        else freePuddle(p);
    }
}

APTR AllocVecPooled(APTR poolHeader, IPTR memSize) { return AllocPooled(poolHeader, memSize); }

void FreeVecPooled(APTR poolHeader, APTR memory) {
    if (!memory) return;
    // The size comes from the block's own header, so the size check in FreePooled always matches.
    BlockHeader *h = static_cast<BlockHeader *>(memory) - 1;
    FreePooled(poolHeader, memory, static_cast<IPTR>(h->size));
}

} // extern "C"
