// Writes the fuzz target's seeds into the folder given: fonts from the test writer that reach every path code,
// stems, composites and the name modes, and each of them again with every glyph offset bent to the image's end.
#include <cstdio>
#include <string>

#include "downloader.h"
#include "ownfont_writer.h"

namespace {

using namespace dl_test;

bool save(const std::string &path, const Bytes &b) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) return 2;
    std::vector<Bytes> seeds;
    Font abc;
    abc.glyphs = {LetterA(), LetterB(), LetterC()};
    seeds.push_back(abc.image());

    Font mixed;
    mixed.nameField = ScrambledName("Mixed-Bold", DL_SCRAMBLE_START, DL_SCRAMBLE_STEP);
    Glyph a{301};
    a.vstems = {{10, 20, 0}, {10, 30, 0}};
    a.hstems = {{0, 5, 0}};
    a.path.move(0, 0).code(4).lineBy(5, 5).curveBy(1, 2, 3, 4, 5, 6).vline(9).hline(-9).move(100, 100).end();
    Glyph accented{402};
    accented.path.composite(301, 250, 0, 754);
    mixed.glyphs = {a, accented, LetterA(), LetterA()};
    seeds.push_back(mixed.image());

    Font empty;
    empty.nameField = Bytes{3};
    seeds.push_back(empty.image());

    for (size_t n = 0; n < seeds.size(); ++n) {
        const std::string base = std::string(argv[1]) + "/seed-" + std::to_string(n);
        Bytes bent = seeds[n];
        const WORD count = dl_Word(bent.data() + DL_OFF_COUNT);
        for (WORD i = 0; i < count; ++i)
            set32(bent, DL_OFF_CODES + 2 * size_t(count) + 4 * size_t(i), uint32_t(bent.size() - 1 - i));
        if (!save(base, seeds[n]) || !save(base + "-bent", bent)) return 1;
    }
    return 0;
}
