// mkfontfiles: writes "Name.font" and "Name.otag" for an outline font file (TrueType, OpenType, Type 1), so
// that the layer's diskfont and the program find it through ftengine.library. A host tool of the build.
//
//   mkfontfiles [--name NAME] [--sizes 8,10,12] [--engine ftengine] --out DIR FONTFILE
//   mkfontfiles --print FONTFILE          (the name it would choose)
//
// Name.font: big-endian UWORD 0x0F03, UWORD count, then per offered size a 260-byte entry (file name
// "Name/size" in 254 bytes, UWORD tag count 0, UWORD y size, UBYTE style, UBYTE flags).
// Name.otag: big-endian 8-byte items (tag, value) ending in TAG_DONE; indirect items (bit 15) point at
// data after the items. The first item is OT_FileIdent with the file size.
#include "plat/fontengine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Describes an outline font in two small files, so that it can be found by name and size. main
// reads the options, opens the font with FreeType, settles the name and takes the space width,
// pitch and family from the face, then releases FreeType. FontFile and OTagFile each build a
// complete file in memory as a byte vector, filled in through the PutBE helpers, and WriteFile
// stores it. With --print the run ends once the name is known, and nothing is written.
constexpr unsigned kFontEntry = 260;

// Stores the low 16 bits, high byte first, so 0x0F03 becomes 0F 03. The vector must already reach
// past the position, because nothing here grows it.
void PutBE16(std::vector<uint8_t> &v, size_t at, uint32_t x) {
    v[at] = uint8_t(x >> 8);
    v[at + 1] = uint8_t(x);
}
void PutBE32(std::vector<uint8_t> &v, size_t at, uint32_t x) {
    v[at] = uint8_t(x >> 24);
    v[at + 1] = uint8_t(x >> 16);
    v[at + 2] = uint8_t(x >> 8);
    v[at + 3] = uint8_t(x);
}

// A plain style is dropped only when it is the whole string: "Book" gives nothing, while "Book
// Oblique" gives "Book Italic".
std::string StyleWords(std::string style) {
    // "Oblique" counts as italic for the program's sibling names; the regular styles add nothing
    for (const char *plain : {"Regular", "Roman", "Book", "Normal", "Medium"})
        if (style == plain) return "";
    // The replacement does not contain the searched word, so the loop comes to an end.
    for (size_t p; (p = style.find("Oblique")) != std::string::npos;) style.replace(p, 7, "Italic");
    return style;
}

// Joins family and style, so "Sans" with "Bold Oblique" gives "Sans Bold Italic", and "Sans" with
// "Regular" stays "Sans". FreeType may leave either name null, hence the fallbacks.
std::string DefaultName(FT_Face face) {
    std::string family = face->family_name ? face->family_name : "Unnamed";
    if (family.rfind("Bitstream ", 0) == 0) family = family.substr(10);
    const std::string style = StyleWords(face->style_name ? face->style_name : "");
    return style.empty() ? family : family + " " + style;
}

bool WriteFile(const std::filesystem::path &p, const std::vector<uint8_t> &data) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data.data()), std::streamsize(data.size()));
    // If the file could not be opened, the stream is already in its failed state, the write does
    // nothing and this gives false.
    return bool(out);
}

std::vector<uint8_t> FontFile(const std::string &name, const std::vector<unsigned> &sizes, bool fixed) {
    // Everything starts as zero, which also ends and pads the names. Two sizes take 4 + 2 * 260 =
    // 524 bytes.
    std::vector<uint8_t> v(4 + kFontEntry * sizes.size(), 0);
    PutBE16(v, 0, OFID_OUTLINE);
    PutBE16(v, 2, uint32_t(sizes.size()));
    for (size_t i = 0; i < sizes.size(); ++i) {
        const size_t at = 4 + kFontEntry * i;
        const std::string entry = name + "/" + std::to_string(sizes[i]);
        // Copies at most 253 of the 254 bytes, so a terminating zero remains.
        std::memcpy(&v[at], entry.data(), std::min<size_t>(entry.size(), 253));
        PutBE16(v, at + 254, 0);
        PutBE16(v, at + 256, sizes[i]);
        v[at + 258] = 0;                                   // style
        // The bits add up to 2 + 64 = 66 for a fixed-width font and 98 with the proportional bit.
        v[at + 259] = uint8_t((1 << 1) | (1 << 6) | (fixed ? 0 : (1 << 5)));   // disk font, designed, proportional
    }
    return v;
}

std::vector<uint8_t> OTagFile(const std::string &engine, const std::string &family, const std::string &path,
                              uint32_t spaceWidth, bool fixed, const std::vector<unsigned> &sizes) {
    struct Item {
        uint32_t tag, value;
        std::vector<uint8_t> data;   // indirect data, if any
    };
    // Strings are stored with a closing zero byte.
    auto text = [](const std::string &s) {
        std::vector<uint8_t> d(s.begin(), s.end());
        d.push_back(0);
        return d;
    };
    // A count followed by the sizes, 16 bits each: three sizes take 8 bytes.
    std::vector<uint8_t> avail(2 + 2 * sizes.size());
    PutBE16(avail, 0, uint32_t(sizes.size()));
    for (size_t i = 0; i < sizes.size(); ++i) PutBE16(avail, 2 + 2 * i, sizes[i]);
    // The order matters: the first entry is filled in by index further down, and TAG_DONE ends the
    // list.
    std::vector<Item> items = {
        {OT_FileIdent, 0, {}},
        {OT_Engine, 0, text(engine)},
        {OT_Family, 0, text(family)},
        {OT_SpecCount, 1, {}},
        {OT_Spec1_FontFile, 0, text(path)},
        {OT_SpaceWidth, spaceWidth, {}},
        {OT_IsFixed, fixed ? 1u : 0u, {}},
        {OT_AvailSizes, 0, avail},
        {TAG_DONE, 0, {}},
    };
    // Data begins behind the whole item table: nine items of 8 bytes put the first block at offset
    // 72.
    size_t data = items.size() * 8;
    std::vector<uint8_t> v(data, 0);
    for (size_t i = 0; i < items.size(); ++i) {
        Item &it = items[i];
        if (it.tag & OT_Indirect) {
            // The value of an indirect item is the offset of its data from the start of the file.
            // "ftengine" with its zero takes 9 bytes from 72 and is padded to 82, where the family
            // name follows.
            it.value = uint32_t(v.size());
            v.insert(v.end(), it.data.begin(), it.data.end());
            // Keeps each block at an even offset.
            if (v.size() & 1) v.push_back(0);
        }
    }
    // The size is known only after all data blocks are appended, so the item table is written
    // last.
    items[0].value = uint32_t(v.size());
    for (size_t i = 0; i < items.size(); ++i) {
        PutBE32(v, i * 8, items[i].tag);
        PutBE32(v, i * 8 + 4, items[i].value);
    }
    return v;
}

int Usage() {
    std::fprintf(stderr, "usage: mkfontfiles [--name NAME] [--sizes 8,10,12] [--engine ftengine] --out DIR FONTFILE\n"
                         "       mkfontfiles --print FONTFILE\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    std::string name, out, file, engine = "ftengine";
    std::vector<unsigned> sizes = {8, 10, 12, 14, 18, 24};
    bool print = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i on to the option's value, or returns null when the arguments have run out.
        auto next = [&]() -> const char * { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--name") {
            const char *n = next();
            if (!n) return Usage();
            name = n;
        } else if (a == "--out") {
            const char *n = next();
            if (!n) return Usage();
            out = n;
        } else if (a == "--engine") {
            const char *n = next();
            if (!n) return Usage();
            engine = n;
        } else if (a == "--sizes") {
            const char *n = next();
            if (!n) return Usage();
            // The given list replaces the default sizes. An empty one is refused after the loop.
            sizes.clear();
            for (const char *p = n; *p;) {
                char *end = nullptr;
                const unsigned long s = std::strtoul(p, &end, 10);
                // end == p means no number was found, as in "8,,10". Sizes run from 1 to 1000.
                if (end == p || s == 0 || s > 1000) return Usage();
                sizes.push_back(unsigned(s));
                p = *end == ',' ? end + 1 : end;
                if (*end && *end != ',') return Usage();
            }
        } else if (a == "--print") {
            print = true;
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else {
            file = a;
        }
    }
    // --out may be missing only with --print, which writes no files.
    if (file.empty() || (!print && out.empty()) || sizes.empty()) return Usage();

    FT_Library ft;
    if (FT_Init_FreeType(&ft) != 0) return 1;
    FT_Face face;
    // The units per em are divided by below, so a face that reports 0 is turned away here.
    if (FT_New_Face(ft, file.c_str(), 0, &face) != 0 || !FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        std::fprintf(stderr, "mkfontfiles: %s is not an outline font\n", file.c_str());
        return 1;
    }
    if (name.empty()) name = DefaultName(face);
    if (print) {
        std::printf("%s\n", name.c_str());
        return 0;
    }
    // A slash would change the path of the files and of the entries. With 200 characters, a slash
    // and at most four digits, an entry takes 205 and fits its field uncut.
    if (name.size() > 200 || name.find('/') != std::string::npos) {
        std::fprintf(stderr, "mkfontfiles: bad name \"%s\"\n", name.c_str());
        return 1;
    }
    // the space's advance as a fraction of the em x 8192 (the program's blank-glyph rule turns it back)
    uint32_t space = OT_DEFAULT_SPACEWIDTH;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    // Index 0 means the font has no glyph for the space, and the default width stays.
    if (FT_UInt gi = FT_Get_Char_Index(face, ' ')) {
        FT_Fixed adv = 0;
        // Half an em is added to round to the nearest: an advance of 278 in an em of 1000 gives
        // (2277376 + 500) / 1000 = 2277.
        if (FT_Get_Advance(face, gi, FT_LOAD_NO_SCALE, &adv) == 0)
            space = uint32_t((uint64_t(adv) * 8192 + face->units_per_EM / 2) / face->units_per_EM);
    }
    const bool fixed = FT_IS_FIXED_WIDTH(face);
    // The path is stored in the .otag file, so it is made absolute to hold from any working
    // directory.
    const std::string abs = std::filesystem::absolute(file).lexically_normal().string();
    // Copied into a string because the face owns family_name and FT_Done_Face frees it.
    std::string family = face->family_name ? face->family_name : name;
    if (family.rfind("Bitstream ", 0) == 0) family = family.substr(10);
    FT_Done_Face(face);
    FT_Done_FreeType(ft);

    std::error_code ec;
    // The error code only keeps this from throwing; a directory that could not be made shows up
    // when the files are written.
    std::filesystem::create_directories(out, ec);
    const std::filesystem::path dir(out);
    // If the first file fails, the second is not attempted.
    if (!WriteFile(dir / (name + OFSUFFIX), FontFile(name, sizes, fixed)) ||
        !WriteFile(dir / (name + OTSUFFIX), OTagFile(engine, family, abs, space, fixed, sizes))) {
        std::fprintf(stderr, "mkfontfiles: cannot write into %s\n", out.c_str());
        return 1;
    }
    return 0;
}
