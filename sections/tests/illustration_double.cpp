// The object layer's walk over the titled objects, standing in for the pending one: it hands out the records a
// test put into g_illustrations, one per call, and NULL after the last.
#include "objects/illustration.h"
#include "objects/create.h"

#include <vector>

namespace gen_test {
std::vector<struct IllustrationRec> g_illustrations;
}

APTR gob_app_NextIllustration(struct CTAppData *, APTR cursor, struct IllustrationRec *out) {
    const size_t next = cursor ? size_t(reinterpret_cast<IPTR>(cursor)) : 0;
    if (next >= gen_test::g_illustrations.size()) return nullptr;
    *out = gen_test::g_illustrations[next];
    return reinterpret_cast<APTR>(IPTR(next + 1));
}
