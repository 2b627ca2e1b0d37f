// The two readers of .otag files, glyphforge's and diskfont's, refuse the same damaged files: each hands the
// converted list to an engine, which would follow TAG_MORE/TAG_SKIP or an offset from the file as a pointer.
#include "gf_test.h"

#include "plat/diskfont.h"
#include "plat/dos.h"

#include <cstring>

namespace gf_test {
namespace {

void Put32(std::vector<uint8_t> &bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (24 - 8 * i));
}

struct Damaged {
    const char *name;
    std::vector<uint8_t> bytes;
};

// Item 1 (bytes 8-15) of every SquareFontTags() file is OT_Engine.
std::vector<Damaged> DamagedTagFiles() {
    std::vector<Damaged> all;
    all.push_back({"TagMore", SquareFontTags().Add(TAG_MORE, 16).Bytes()});
    all.push_back({"TagSkip", SquareFontTags().Add(TAG_SKIP, 1).Bytes()});
    all.push_back({"TagMoreFirst", OTagBuilder().Add(TAG_MORE, 8).AddText(OT_Engine, GF_TESTENGINE_OTAG).Bytes()});
    {
        std::vector<uint8_t> b = SquareFontTags().Bytes();
        Put32(b, 12, uint32_t(b.size()));   // the engine name just past the end
        all.push_back({"EngineAtEnd", b});
    }
    all.push_back({"FamilyFar", SquareFontTags().Add(OT_Family, 0xFFFFFF00u).Bytes()});
    all.push_back({"IndirectFar", SquareFontTags().Add(OT_Level2 | OT_Indirect | 0x7F, 0x7FFFFFFFu).Bytes()});
    {
        std::vector<uint8_t> b = SquareFontTags().Bytes();
        b.back() = 'x';   // the engine name, the file's last text, loses its end
        all.push_back({"Unterminated", b});
    }
    all.push_back({"IdentOver", SquareFontTags().Bytes(+1)});
    all.push_back({"IdentUnder", SquareFontTags().Bytes(-8)});
    {
        std::vector<uint8_t> b = SquareFontTags().Bytes();
        Put32(b, 0, OT_Family);   // no OT_FileIdent first
        all.push_back({"NoIdent", b});
    }
    all.push_back({"NoEngine", OTagBuilder().Add(GF_TE_ADVANCE, 1000).Bytes()});
    {
        std::vector<uint8_t> b = SquareFontTags().Bytes();
        b.resize((1u << 20) + 8, 0);   // a well-formed list in a file over 1 MiB
        Put32(b, 4, uint32_t(b.size()));
        all.push_back({"Huge", b});
    }
    all.push_back({"Empty", {}});
    {
        std::vector<uint8_t> b = SquareFontTags().Bytes();
        b.resize(8);   // OT_FileIdent alone, naming a larger file
        all.push_back({"IdentOnly", b});
    }
    return all;
}

class TwinReaders : public GlyphForgeTest {
protected:
    void PrepareFonts() override {
        for (const Damaged &d : DamagedTagFiles()) WriteFontFiles(FontDir(), d.name, d.bytes);
    }

    // diskfont's reader, through its open call for a font directory.
    struct TextFont *DiskfontOpen(const std::string &name) {
        char dir[512];
        if (!rt_PlatformPath(FontDir().c_str(), dir, sizeof dir)) return nullptr;
        const std::string file = name + ".font";
        FontAttr ta{const_cast<STRPTR>(file.c_str()), 12, FS_NORMAL, 0};
        return rt_OpenFontInDir(dir, &ta);
    }
};

TEST_F(TwinReaders, BothRefuseEveryDamagedTagFile) {
    // Both open the sound file, so a refusal below is the reader's.
    struct SizedFont *sf = Open(kSquare);
    ASSERT_NE(sf, nullptr);
    CloseSizedFont(sf);
    struct TextFont *tf = DiskfontOpen("Square");
    ASSERT_NE(tf, nullptr);
    CloseFont(tf);

    for (const Damaged &d : DamagedTagFiles()) {
        const std::string path = std::string("SYS:TestFonts/") + d.name + ".font";
        EXPECT_EQ(Open(path.c_str()), nullptr) << "glyphforge: " << d.name;
        EXPECT_EQ(DiskfontOpen(d.name), nullptr) << "diskfont: " << d.name;
    }
    EXPECT_EQ(Typefaces(), 0);
}

} // namespace
} // namespace gf_test
