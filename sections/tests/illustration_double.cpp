// The walk over the titled objects through the object layer's seam: it hands out the records a test put into
// g_illustrations, one per call, and NULL after the last. Installed when the test binary starts.
#include "objects/illustration.h"
#include "objects/create.h"

#include <vector>

namespace gen_test {
std::vector<struct IllustrationRec> g_illustrations;
}

namespace {
APTR walk(struct CTAppData *, APTR cursor, struct IllustrationRec *out) {
    const size_t next = cursor ? size_t(reinterpret_cast<IPTR>(cursor)) : 0;
    if (next >= gen_test::g_illustrations.size()) return nullptr;
    *out = gen_test::g_illustrations[next];
    return reinterpret_cast<APTR>(IPTR(next + 1));
}
const bool g_installed = (gob_SetIllustrationSeam(walk), true);
} // namespace
