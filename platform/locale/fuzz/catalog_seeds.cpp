// Writes the fuzz target's seeds (catalogs from our own writer) into the folder given; fails when one does not
// read back.
#include "locale/catalog_file.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {
// Builds three sample catalogs with EncodeCatalog, and main writes them as seed0.catalog to
// seed2.catalog into the folder named by its argument. Each one must first pass ParseCatalog; a
// failure ends the run with 1, a wrong argument count with 2.
std::vector<std::vector<UBYTE>> seeds() {
    using rt::catalog::CatalogData;
    std::vector<std::vector<UBYTE>> out;
    CatalogData two;
    two.versionString = "$VER: Scribora.catalog 1.0";
    two.language = "deutsch";
    two.strings = {{148, "Abbrechen"}, {1146, "Unbenannt"}};
    out.push_back(rt::catalog::EncodeCatalog(two));
    CatalogData many;
    many.language = "fran\xe7" "ais";
    // Lengths run from 0 to 8, so with the NUL each padding of 0 to 3 bytes occurs; the ids rise
    // from 0 to 273.
    for (ULONG i = 0; i < 40; ++i) many.strings.emplace_back(i * 7, std::string(i % 9, char('a' + i % 26)));
    out.push_back(rt::catalog::EncodeCatalog(many));
    // With no data the writer still emits CSET and an empty STRS, which the reader accepts.
    out.push_back(rt::catalog::EncodeCatalog(CatalogData{}));
    return out;
}
}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) return 2;
    const auto all = seeds();
    for (size_t i = 0; i < all.size(); ++i) {
        rt::catalog::CatalogData back;
        if (!rt::catalog::ParseCatalog(all[i].data(), all[i].size(), back)) {
            std::fprintf(stderr, "seed %zu from the writer does not read back\n", i);
            return 1;
        }
        std::ofstream f(std::string(argv[1]) + "/seed" + std::to_string(i) + ".catalog", std::ios::binary);
        f.write(reinterpret_cast<const char *>(all[i].data()), std::streamsize(all[i].size()));
    }
    return 0;
}
