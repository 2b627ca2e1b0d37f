// The points an outline path passes through, for the drawing classes' tests.
#pragma once

#include "graphics/path.h"

#include <vector>

namespace dob_test {

struct Pt {
    LONG x, y;
    bool operator==(const Pt &) const = default;
};

// In the path's order (a curve's two controls and its end), up to its end.
inline std::vector<Pt> PathPoints(const UWORD *words, LONG bytes) {
    std::vector<Pt> out;
    struct PathCursor cur;
    path_StartWalk(&cur, words, bytes / 2);
    for (;;) {
        struct PathStep step;
        path_NextStep(&cur, &step);
        if (step.ps_Command == PATH_END) break;
        const int n = step.ps_Command == PATH_CURVE ? 3 : 1;
        for (int i = 0; i < n; ++i) out.push_back({step.ps_P[2 * i], step.ps_P[2 * i + 1]});
    }
    return out;
}

} // namespace dob_test
