// The shell's AllocNode failing after `left` more nodes, for as long as the record lives.
#pragma once

#include "plat/stubs/qvshell.h"
#include "plat/exec.h"
#include "plat/library.h"

namespace sect_test {

struct NodeFailure {
    static inline LONG left = -1;
    static inline APTR original = nullptr;
    static struct Node *Alloc(ULONG size, struct QvShellBase *base) {
        if (left == 0) return nullptr;
        if (left > 0) --left;
        return reinterpret_cast<struct Node *(*)(ULONG, struct QvShellBase *)>(original)(size, base);
    }
    explicit NodeFailure(LONG after) {
        left = after;
        original = SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(40), RT_LIBFUNC(Alloc));
    }
    ~NodeFailure() {
        SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(40), original);
        left = -1;
    }
};

} // namespace sect_test
