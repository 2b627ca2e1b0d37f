// libFuzzer target: the catalog reader on arbitrary bytes. What it accepts has each id once, in order.
// Built with CATALOG_REPLAY_MAIN it is a plain program instead: with a directory argument it writes the
// seeds (catalogs from our own writer) there; without, it replays the seeds and every cut of them.
#include "locale/catalog_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    rt::catalog::CatalogData c;
    if (rt::catalog::ParseCatalog(data, size, c))
        for (size_t i = 1; i < c.strings.size(); ++i)
            if (c.strings[i - 1].first >= c.strings[i].first) std::abort();
    return 0;
}

#ifdef CATALOG_REPLAY_MAIN
namespace {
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
    for (ULONG i = 0; i < 40; ++i) many.strings.emplace_back(i * 7, std::string(i % 9, char('a' + i % 26)));
    out.push_back(rt::catalog::EncodeCatalog(many));
    out.push_back(rt::catalog::EncodeCatalog(CatalogData{}));
    return out;
}
}  // namespace

int main(int argc, char **argv) {
    auto all = seeds();
    if (argc == 2) {
        for (size_t i = 0; i < all.size(); ++i) {
            std::ofstream f(std::string(argv[1]) + "/seed" + std::to_string(i) + ".catalog", std::ios::binary);
            f.write(reinterpret_cast<const char *>(all[i].data()), std::streamsize(all[i].size()));
        }
        return 0;
    }
    size_t n = 0;
    for (const auto &s : all) {
        rt::catalog::CatalogData c;
        if (!rt::catalog::ParseCatalog(s.data(), s.size(), c)) {
            std::fprintf(stderr, "a seed from the writer does not read back\n");
            return 1;
        }
        for (size_t cut = 0; cut <= s.size(); ++cut, ++n) LLVMFuzzerTestOneInput(s.data(), cut);
    }
    std::printf("%zu inputs replayed\n", n);
    return 0;
}
#endif
