/*
 * Runs the own-format font reader and the Type 1 writer on arbitrary bytes and supplies starting
 * inputs for such runs. The bytes are taken as the loaded file image: once dl_CheckFont accepts
 * them, the glyphs are built, checked and written to NIL:. A glyph that breaks a checked rule
 * aborts the process, while a rejected image just ends the run with 0.
 */
#include "fuzz_entry.h"

#include <cstdlib>
#include <cstring>

#include "downloader.h"
#include "ownfont_writer.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// Every outline kept ends with its end code: a program cut by the image end never becomes a glyph.
void checkGlyphs(const struct DLFont *font) {
    for (int p = 0; p < 256; ++p) {
        const struct DLOutline *o = font->ft_Glyphs[p].gs_Outline;
        if (!o || p == 0) continue;
        check(font->ft_Glyphs[p].gs_Row != nullptr);
        check(!IsMinListEmpty(&o->ol_Path));
        // mlh_TailPred is the last element only in a list that is not empty, hence the check
        // before it.
        auto *last = reinterpret_cast<const struct DLElement *>(o->ol_Path.mlh_TailPred);
        check(last->pe_Kind == DL_ENDCHAR || last->pe_Kind == DL_COMPOSITE);
    }
}

} // namespace

int dl_FuzzOwnFont(const uint8_t *data, size_t size) {
    if (size == 0 || size > (1u << 24)) return 0;
    struct DLFont *font = dl_NewFont();
    if (!font) return 0;
    // an image of exactly the file's size, so any read past it shows
    font->ft_Image = static_cast<UBYTE *>(AllocMem(size, MEMF_PUBLIC));
    if (font->ft_Image) {
        std::memcpy(font->ft_Image, data, size);
        font->ft_Size = ULONG(size);
        if (dl_CheckFont(font)) {
            dl_BuildGlyphs(font);
            checkGlyphs(font);
            BPTR out = Open("NIL:", MODE_NEWFILE);
            dl_WriteType1(font, out);
            if (out) Close(out);
        } else {
            // A rejected image is freed here and its pointer cleared, so that dl_FreeFont does not
            // get the freed block.
            FreeMem(font->ft_Image, font->ft_Size);
            font->ft_Image = nullptr;
        }
    }
    dl_FreeFont(font);
    return 0;
}

std::vector<std::vector<uint8_t>> dl_FuzzSeeds() {
    using namespace dl_test;
    std::vector<Bytes> seeds;
    Font abc;
    abc.glyphs = {LetterA(), LetterB(), LetterC()};
    seeds.push_back(abc.image());

    Font mixed;
    mixed.nameField = ScrambledName("Mixed-Bold", DL_SCRAMBLE_START, DL_SCRAMBLE_STEP);
    Glyph a{301};
    // Both stems start at 10, so the hint code meets two that overlap.
    a.vstems = {{10, 20, 0}, {10, 30, 0}};
    a.hstems = {{0, 5, 0}};
    a.path.move(0, 0).code(4).lineBy(5, 5).curveBy(1, 2, 3, 4, 5, 6).vline(9).hline(-9).move(100, 100).end();
    Glyph accented{402};
    accented.path.composite(301, 250, 0, 754);
    // LetterA goes in twice, so the reader meets the same glyph again.
    mixed.glyphs = {a, accented, LetterA(), LetterA()};
    seeds.push_back(mixed.image());

    Font empty;
    empty.nameField = Bytes{3};
    seeds.push_back(empty.image());
    return seeds;
}
