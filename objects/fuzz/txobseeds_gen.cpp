// Writes the TXOB fuzz target's seeds: the chunk bodies text blocks write through their class, plain, large and
// sheared with PostScript's special characters, turned, without text, and one whose stored length is then made to
// claim far more than the chunk holds.
#include "drawenv.h"

#include "fuzz_boot.h"

#include "objects/txtbox.h"

#include <fstream>
#include <string>

extern "C" struct Library *GlyphForgeBase;

namespace {

ULONG be32(const std::vector<UBYTE> &b, size_t at) {
    return ULONG(b[at]) << 24 | ULONG(b[at + 1]) << 16 | ULONG(b[at + 2]) << 8 | b[at + 3];
}

// the TXOB body the block writes with its record (empty when it writes none)
std::vector<UBYTE> Written(APTR block) {
    MemIFF m;
    std::vector<UBYTE> body;
    struct IFFHandle *iff = m.open(IFFF_WRITE);
    if (!iff) return body;
    ULONG counter = 0;
    struct dobWrite write = {DOBM_WRITE, iff, DOBWRITE_DOCUMENT, &counter};
    const bool ok = PushChunk(iff, MAKE_ID('Q', 'V', 'R', 'T'), ID_FORM, IFFSIZE_UNKNOWN) == 0 &&
                    DoShellMethodA(block, &write) == 0 && PopChunk(iff) == 0;
    MemIFF::close(iff);
    if (!ok) return body;
    // the chunks of the FORM: the record first, then the text
    for (size_t at = 12; at + 8 <= m.bytes.size();) {
        const size_t n = be32(m.bytes, at + 4);
        if (at + 8 + n > m.bytes.size()) break;
        if (std::memcmp(&m.bytes[at], "TXOB", 4) == 0) {
            body.assign(m.bytes.begin() + long(at + 8), m.bytes.begin() + long(at + 8 + n));
            break;
        }
        at += 8 + n + (n & 1);
    }
    return body;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    static const struct FuzzLibrary more[] = {{&GlyphForgeBase, "glyphforge.library", 39}};
    sb_FuzzBoot(&argv, more, 1);
    draw_env::Open();
    std::string specials;
    for (int i = 0; i < 20; ++i) specials += "a(b)\\c ";
    struct Seed {
        const char *name;
        UWORD size, oblique, colour;
        LONG rotation;
        std::string text;
        bool longLength;
    } const seeds[] = {
        {"plain", 12, 0, 0, 0, "Hello", false},
        {"square", 24, 3, 5, 0, specials, false},
        {"turned", 18, 0, 2, 135, "turned about its baseline", false},
        {"empty", 12, 0, 0, 0, "", false},
        {"longlength", 12, 0xFFFF, 0xFFFF, 0, "abc", true},
    };
    for (const Seed &s : seeds) {
        struct TypePrefs type = {};
        std::strcpy(type.tp_Font.fn_Name, "Vera Sans.font");
        std::strcpy(type.tp_Font.fn_Path, "FONTS:");
        type.tp_Size = s.size;
        type.tp_Leading = s.size;
        type.tp_Width = 100;
        type.tp_Oblique = s.oblique;
        type.tp_Colour = s.colour;
        const struct TagItem tags[] = {{DOBA_Document, IPTR(draw_env::g_ad)}, {TXBA_TypeSpec, IPTR(&type)},
                                       {TXBA_Text, IPTR(s.text.c_str())},     {DOBA_Left, 720},
                                       {DOBA_Top, 720},                       {DOBA_Rotation, IPTR(s.rotation)},
                                       {TAG_DONE, 0}};
        APTR block = NewShellObjectA(nullptr, TXTBOX_CLASS, tags);
        if (!block) return 1;
        std::vector<UBYTE> body = Written(block);
        draw_env::Dispose(block);
        if (body.size() != TXOB_FIXED + s.text.size()) return 1;
        if (s.longLength)
            for (int i = 0; i < 4; ++i) body[176 + size_t(i)] = 0xFF;   // a length far past the chunk's end
        std::ofstream out(std::string(argv[1]) + "/" + s.name, std::ios::binary);
        out.write(reinterpret_cast<const char *>(body.data()), std::streamsize(body.size()));
        if (!out) return 1;
    }
    return 0;
}
