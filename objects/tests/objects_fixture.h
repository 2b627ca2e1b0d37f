// The object layer's tests: a booted runtime with the shell open, a window context with its pool, a zeroed
// window data with its handler list, and a ledger of the shell's pool and puddle calls that can fail the nth.
#pragma once

#include "testkit/fixture.h"

#include "app/handlers.h"
#include "app/window.h"
#include "objects/holder.h"

#include "plat/library.h"
#include "plat/stubs/qvshell.h"

#include <cstring>
#include <memory>
#include <set>

// Puts a window context and its application data around the opened shell library, and lets a test
// make one chosen allocation fail and then count what is still held. AllocLedger replaces six
// library entries with functions that forward to the saved originals. Its state is static because
// those entries receive no object, so only one ledger can be in use at a time, and only while the
// library is open. ObjectsFixture opens the library before anything else in its own set-up and
// closes it after the holder, the handler list and the pool are gone.
extern "C" struct QvShellBase *QvShellBase;

namespace dob_test {

// AllocPoolArray, AllocPoolMem, CreatePuddlePool and AllocPuddle of the shell while it is set: the nth call
// from now fails (0 the first, -1 none); live counts what was had and not yet given back.
struct AllocLedger {
    static inline LONG failAt = -1;
    static inline std::set<APTR> livePool, livePuddlePools;
    static inline APTR poolArray, poolMem, poolFree, puddleCreate, puddleDelete, puddleAlloc;
    // Counts down over all the watched allocation calls together. With failAt at 2 the calls see
    // 2, 1 and 0: two pass, the third fails and leaves -1, so later calls pass again.
    static bool failNow() {
        if (failAt < 0) return false;
        return failAt-- == 0;
    }
    static APTR PoolArray(struct MemPool *p, IPTR s, IPTR c, struct QvShellBase *b) {
        if (failNow()) return nullptr;
        APTR r = reinterpret_cast<APTR (*)(struct MemPool *, IPTR, IPTR, struct QvShellBase *)>(poolArray)(p, s, c, b);
        if (r) livePool.insert(r);
        return r;
    }
    static APTR PoolMem(struct MemPool *p, IPTR s, struct QvShellBase *b) {
        if (failNow()) return nullptr;
        APTR r = reinterpret_cast<APTR (*)(struct MemPool *, IPTR, struct QvShellBase *)>(poolMem)(p, s, b);
        if (r) livePool.insert(r);
        return r;
    }
    // Erasing a block the ledger does not know does nothing, so blocks had before the ledger was
    // set can be freed while it is active.
    static void PoolFree(struct MemPool *p, APTR block, struct QvShellBase *b) {
        livePool.erase(block);
        reinterpret_cast<void (*)(struct MemPool *, APTR, struct QvShellBase *)>(poolFree)(p, block, b);
    }
    static APTR PuddleCreate(ULONG req, IPTR size, IPTR thresh, struct QvShellBase *b) {
        if (failNow()) return nullptr;
        APTR r = reinterpret_cast<APTR (*)(ULONG, IPTR, IPTR, struct QvShellBase *)>(puddleCreate)(req, size, thresh, b);
        if (r) livePuddlePools.insert(r);
        return r;
    }
    static void PuddleDelete(APTR pool, struct QvShellBase *b) {
        livePuddlePools.erase(pool);
        reinterpret_cast<void (*)(APTR, struct QvShellBase *)>(puddleDelete)(pool, b);
    }
    // Takes part in the countdown but is not recorded: this storage goes when its puddle pool is
    // deleted, and the pool itself is counted.
    static APTR PuddleAlloc(APTR pool, IPTR size, struct QvShellBase *b) {
        if (failNow()) return nullptr;
        return reinterpret_cast<APTR (*)(APTR, IPTR, struct QvShellBase *)>(puddleAlloc)(pool, size, b);
    }
    // SetFunction returns the entry it replaces, so one helper both installs a function and hands
    // back the original to restore.
    static APTR set(LONG slot, APTR f) { return SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(slot), f); }
    // The counters are reset before the entries are replaced, so nothing from an earlier ledger is
    // counted. The slot numbers have to match those in the destructor.
    explicit AllocLedger(LONG fail = -1) {
        failAt = fail;
        livePool.clear();
        livePuddlePools.clear();
        poolArray = set(166, RT_LIBFUNC(PoolArray));
        poolFree = set(167, RT_LIBFUNC(PoolFree));
        poolMem = set(168, RT_LIBFUNC(PoolMem));
        puddleCreate = set(304, RT_LIBFUNC(PuddleCreate));
        puddleAlloc = set(305, RT_LIBFUNC(PuddleAlloc));
        puddleDelete = set(307, RT_LIBFUNC(PuddleDelete));
    }
    // Puts back the entries found at construction. Anything else that replaces one of these slots
    // meanwhile has to undo it first, or it is overwritten here.
    ~AllocLedger() {
        set(166, poolArray);
        set(167, poolFree);
        set(168, poolMem);
        set(304, puddleCreate);
        set(305, puddleAlloc);
        set(307, puddleDelete);
        failAt = -1;
    }
    // Puddle pools count once each, whatever was taken from them. A call that failed and cleaned
    // up after itself brings this back to its earlier value.
    static size_t Live() { return livePool.size() + livePuddlePools.size(); }
};

class ObjectsFixture : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        SysrootFixture::SetUp();
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        ASSERT_NE(QvShellBase, nullptr);
        std::memset(&wc_, 0, sizeof wc_);
        ad_ = std::make_unique<CTAppData>();
        std::memset(ad_.get(), 0, sizeof(CTAppData));
        wc_.wc_Data = ad_.get();
        ad_->ad_Handlers = hl_NewList(&wc_);
        ASSERT_NE(ad_->ad_Handlers, nullptr);
    }
    void TearDown() override {
        // The holder goes first, while the handler list and the pool still exist. A test that
        // deleted its holder itself has to set the pointer to null, or it would be deleted twice.
        if (ad_->ad_ObjectHolder) doh_Delete(&wc_, static_cast<struct ObjectHolder *>(ad_->ad_ObjectHolder));
        ad_->ad_ObjectHolder = nullptr;
        hl_FreeList(&wc_, ad_->ad_Handlers);
        FreeMemPool(&wc_.wc_GUI.gui_Pool);
        ad_.reset();
        if (QvShellBase) CloseLibrary(&QvShellBase->qb_Library);
        QvShellBase = nullptr;
        SysrootFixture::TearDown();
    }
    // Null until something has made the holder, and again after the tear-down.
    struct ObjectHolder *Holder() const { return static_cast<struct ObjectHolder *>(ad_->ad_ObjectHolder); }

    struct WinContext wc_ {};
    std::unique_ptr<CTAppData> ad_;
};

} // namespace dob_test
