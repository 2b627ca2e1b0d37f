// The icon image loader: good, cut and crafted files, missing files and their message, paths too long for the
// buffer, and the picture files the build installs.
#include "gui/iconimage.h"
#include "app/stddir.h"
#include "prefs/tests/shell_fixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#ifdef SB_SANITIZER_BUILD
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);   // the sanitizer's allocator
#endif

namespace {

// Bytes the program holds on the heap; 0 where the allocator cannot say.
size_t heapInUse() {
#ifdef SB_SANITIZER_BUILD
    return __sanitizer_get_current_allocated_bytes();
#else
    return 0;
#endif
}

using Bytes = std::vector<UBYTE>;

void put32(Bytes &b, ULONG v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(UBYTE(v >> s));
}
Bytes header(ULONG count, ULONG words, ULONG width, ULONG height, ULONG planes) {
    Bytes b;
    for (ULONG v : {count, words, width, height, planes}) put32(b, v);
    return b;
}
// two 16x2 pictures of two planes, then the palette: 44 bytes
Bytes goodFile() {
    Bytes b = header(2, 1, 16, 2, 2);
    for (int i = 0; i < 16; i++) b.push_back(UBYTE(0xA0 + i));
    put32(b, 0x80000001);
    put32(b, 0x00FF0000);
    return b;
}

void writeFile(const std::string &path, const Bytes &b) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
}

struct Loaded {
    UWORD ok = 0;
    QUAD count = -7;
    UWORD words = 7, width = 7, height = 7, planes = 7;
    UWORD *pixels = nullptr;
    ULONG *palette = nullptr;
    QUAD pixelBytes = -7, paletteBytes = -7;
    explicit Loaded(const char *name) {
        ok = bst_LoadIconImage(name, &count, &words, &width, &height, &planes, &pixels, &pixelBytes, &palette,
                               &paletteBytes);
    }
    ~Loaded() {
        if (pixels) FreeMem(pixels, IPTR(pixelBytes));
        if (palette) FreeMem(palette, IPTR(paletteBytes));
    }
    Loaded(const Loaded &) = delete;
};

class IconImage : public ShellFixture {
protected:
    std::string filesDir() const { return ProgDir() + "/SBFiles/"; }
    std::string filesPath() {   // the files directory as the loader names it
        char dir[256];
        EXPECT_NE(m_GetStdDirPath(STDDIR_FILES, dir, sizeof dir), 0);
        return dir;
    }
    // the start-up messages, from the call log
    size_t messages() { return Calls().Count("m_StartupMessage"); }
    bool shown(const std::string &text) {
        for (const rt_test::Call &c : Calls().Of("m_StartupMessage"))
            if (c.text[0] == text) return true;
        return false;
    }
};

TEST_F(IconImage, GoodFile) {
    Bytes file = goodFile();
    writeFile(filesDir() + "good.b", file);
    file.insert(file.end(), {1, 2, 3});   // nothing after the palette is read
    writeFile(filesDir() + "longer.b", file);
    for (const char *name : {"good.b", "longer.b"}) {
        SCOPED_TRACE(name);
        Loaded l(name);
        ASSERT_EQ(l.ok, 1);
        EXPECT_EQ(l.count, 2);
        EXPECT_EQ(l.words, 1);
        EXPECT_EQ(l.width, 16);
        EXPECT_EQ(l.height, 2);
        EXPECT_EQ(l.planes, 2);
        ASSERT_EQ(l.pixelBytes, 16);
        EXPECT_EQ(std::memcmp(l.pixels, file.data() + 20, 16), 0);   // kept as stored
        ASSERT_EQ(l.paletteBytes, 8);
        EXPECT_EQ(l.palette[0], 0x80000001u);
        EXPECT_EQ(l.palette[1], 0x00FF0000u);
    }
    EXPECT_EQ(messages(), 0u);
}

TEST_F(IconImage, DamagedFilesFailSilently) {
    auto with = [](Bytes head, size_t pixelBytes, size_t paletteBytes) {
        head.resize(head.size() + pixelBytes + paletteBytes, 0x55);
        return head;
    };
    const Bytes good = goodFile();
    struct Case {
        const char *what;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"cut header", Bytes(good.begin(), good.begin() + 19)},
        {"cut pixels", Bytes(good.begin(), good.begin() + 35)},
        {"palette a word short", Bytes(good.begin(), good.end() - 4)},
        {"palette a byte short", Bytes(good.begin(), good.end() - 1)},
        {"no pictures", with(header(0, 1, 16, 2, 2), 0, 8)},
        {"no words", with(header(2, 0, 0, 2, 2), 0, 8)},
        {"no rows", with(header(2, 1, 16, 0, 2), 0, 8)},
        {"wider than its words", with(header(2, 1, 17, 2, 2), 16, 8)},
        {"no planes", with(header(2, 1, 16, 2, 0), 0, 0)},
        {"nine planes", with(header(1, 1, 16, 1, 9), 18, 36)},
        {"negative words", with(header(1, 0x8000, 16, 1, 1), 64, 4)},
        {"negative height", with(header(1, 1, 16, 0xFFFF, 1), 64, 4)},
        {"more pictures than bytes", with(header(1000, 1, 16, 2, 2), 16, 8)},
        {"gigabytes", with(header(0xFFFFFFFF, 0x7FFF, 0xFFFF, 0x7FFF, 8), 64, 32)},
    };
    int i = 0;
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string name = "bad" + std::to_string(i++) + ".b";
        writeFile(filesDir() + name, c.file);
        Loaded l(name.c_str());
        EXPECT_EQ(l.ok, 0);
        EXPECT_EQ(l.pixels, nullptr);   // outputs of the blocks are left alone
        EXPECT_EQ(l.palette, nullptr);
        EXPECT_EQ(l.pixelBytes, -7);
    }
    EXPECT_EQ(messages(), 0u);

    // a short palette under large pictures holds no memory afterwards: half a megabyte of pixels would show
    writeFile(filesDir() + "big.b", with(header(256, 2, 32, 64, 8), 256 * 2 * 64 * 8 * 2, 28));
    const size_t before = heapInUse();
    EXPECT_EQ(Loaded("big.b").ok, 0);
    EXPECT_LT(heapInUse(), before + 256 * 1024);

    Loaded nine("bad10.b");   // the header is given back once read
    EXPECT_EQ(nine.planes, 9);
    EXPECT_EQ(nine.count, 1);
}

TEST_F(IconImage, MissingFileIsReported) {
    Loaded l("nothere.b");
    EXPECT_EQ(l.ok, 0);
    EXPECT_EQ(l.count, -7);
    const std::string dir = filesPath();
    EXPECT_EQ(dir.substr(dir.size() - 8), "SBFiles/");
    EXPECT_TRUE(shown("ERROR: Unable to open \"" + dir + "nothere.b\""));
    EXPECT_EQ(messages(), 1u);
}

// The program's directory so deep that the files directory and a picture name pass the 128-byte path buffer.
class IconImageDeep : public IconImage {
protected:
    void PrepareSysroot() override {
        deep_ = SysDir() + "/" + std::string(110, 'd');
        std::filesystem::create_directories(deep_ + "/SBFiles");
        ::setenv("SCRIBORA_PROGDIR", deep_.c_str(), 1);   // the fixture puts its own value back
    }
    std::string deep_;
};

TEST_F(IconImageDeep, PathLongerThanTheBufferIsNotCut) {
    const std::string dir = filesPath();
    ASSERT_EQ(dir, "SYS:" + std::string(110, 'd') + "/SBFiles/");
    writeFile(deep_ + "/SBFiles/buttlace.b", goodFile());
    writeFile(deep_ + "/SBFiles/butt", goodFile());   // the name a cut path would open
    Loaded l("buttlace.b");
    EXPECT_EQ(l.ok, 0);
    EXPECT_EQ(l.pixels, nullptr);
    EXPECT_TRUE(shown("ERROR: Unable to open \"" + dir + "buttlace.b\""));
    // one that just fits: 127 characters
    writeFile(deep_ + "/SBFiles/fits", goodFile());
    ASSERT_EQ((dir + "fits").size(), 127u);
    Loaded fits("fits");
    EXPECT_EQ(fits.ok, 1);
    EXPECT_EQ(messages(), 1u);
}

} // namespace
