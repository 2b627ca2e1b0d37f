// A seam on the shell's node calls: counts AllocNode, fails the nth one, and knows which nodes are alive.
#pragma once

#include "plat/library.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <set>

// Replaces three shell library entries, slots 40 to 42, with static functions for as long as a
// NodeWatch exists, and puts the old ones back in its destructor. The replacements reach the
// object's counts and live set through self_, so one watch may exist at a time. Nodes allocated
// before the watch began are not in the live set.
extern "C" struct QvShellBase *QvShellBase;

namespace gui_test {

class NodeWatch {
public:
    NodeWatch() {
        self_ = this;
        lib_ = &QvShellBase->qb_Library;
        alloc_ = SetFunction(lib_, RT_LIB_SLOT_OFFSET(40), RT_LIBFUNC(allocNode));
        free_ = SetFunction(lib_, RT_LIB_SLOT_OFFSET(41), RT_LIBFUNC(freeNode));
        freeList_ = SetFunction(lib_, RT_LIB_SLOT_OFFSET(42), RT_LIBFUNC(freeNodeList));
    }
    ~NodeWatch() {
        SetFunction(lib_, RT_LIB_SLOT_OFFSET(40), alloc_);
        SetFunction(lib_, RT_LIB_SLOT_OFFSET(41), free_);
        SetFunction(lib_, RT_LIB_SLOT_OFFSET(42), freeList_);
        self_ = nullptr;
    }
    NodeWatch(const NodeWatch &) = delete;

    void FailAt(int n) { failAt_ = calls_ + n; }   // the nth AllocNode from now answers NULL
    int Calls() const { return calls_; }
    size_t Live() const { return live_.size(); }

private:
    using AllocFn = struct Node *(*)(ULONG, struct QvShellBase *);
    using FreeFn = void (*)(struct Node *, struct QvShellBase *);

    static struct Node *allocNode(ULONG size, struct QvShellBase *base) {
        // Counting comes first, so a failed call counts too: after 3 calls FailAt(1) sets 4 and
        // the next call fails. With failAt_ at 0 none does.
        if (++self_->calls_ == self_->failAt_) return nullptr;
        struct Node *n = reinterpret_cast<AllocFn>(self_->alloc_)(size, base);
        if (n) self_->live_.insert(n);
        return n;
    }
    static void freeNode(struct Node *n, struct QvShellBase *base) {
        if (!n) return;
        self_->live_.erase(n);
        reinterpret_cast<FreeFn>(self_->free_)(n, base);
    }
    static void freeNodeList(struct List *list, struct QvShellBase *base) {
        // A zeroed list has no head for RemHead to follow. Nodes go through freeNode so that live_
        // loses each one.
        if (!list || !list->lh_Head) return;
        while (struct Node *n = RemHead(list)) freeNode(n, base);
    }

    static inline NodeWatch *self_ = nullptr;
    struct Library *lib_;
    APTR alloc_, free_, freeList_;
    int calls_ = 0, failAt_ = 0;
    std::set<struct Node *> live_;
};

} // namespace gui_test
