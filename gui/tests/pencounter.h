// A seam on the shell's pen calls: counts ObtainRgbPen (slot 235) and ReleaseRgbPen (236) and how often each
// pen is held, so a test sees pens kept or given back twice. One at a time: its counts are shared.
#pragma once

#include "plat/library.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <map>

extern "C" struct QvShellBase *QvShellBase;

namespace gui_test {

struct PenCounter {
    static inline APTR obtainOrig = nullptr, releaseOrig = nullptr;
    static inline int obtains = 0, releases = 0, overReleases = 0;
    static inline std::map<LONG, int> held;
    static LONG Obtain(struct PenInfo *pi, ULONG rgb, ULONG flags, struct QvShellBase *base) {
        const LONG pen = reinterpret_cast<LONG (*)(struct PenInfo *, ULONG, ULONG, struct QvShellBase *)>(
            obtainOrig)(pi, rgb, flags, base);
        if (pen >= 0) {
            ++obtains;
            ++held[pen];
        }
        return pen;
    }
    static void Release(struct PenInfo *pi, LONG pen, struct QvShellBase *base) {
        ++releases;
        if (held[pen]-- <= 0) ++overReleases;
        reinterpret_cast<void (*)(struct PenInfo *, LONG, struct QvShellBase *)>(releaseOrig)(pi, pen, base);
    }
    PenCounter() {
        obtains = releases = overReleases = 0;
        held.clear();
        obtainOrig = SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(235), RT_LIBFUNC(Obtain));
        releaseOrig = SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(236), RT_LIBFUNC(Release));
    }
    ~PenCounter() {
        SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(235), obtainOrig);
        SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(236), releaseOrig);
    }
    static int Held() {
        int n = 0;
        for (auto &[pen, count] : held) n += count;
        return n;
    }
};

} // namespace gui_test
