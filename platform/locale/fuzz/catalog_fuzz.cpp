// libFuzzer target: the catalog reader on arbitrary bytes. What it accepts has each id once, in order.
#include "locale/catalog_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    rt::catalog::CatalogData c;
    if (rt::catalog::ParseCatalog(data, size, c))
        for (size_t i = 1; i < c.strings.size(); ++i)
            if (c.strings[i - 1].first >= c.strings[i].first) std::abort();
    return 0;
}
