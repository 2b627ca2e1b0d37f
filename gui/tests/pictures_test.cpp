// The picture files the build installs in PROGDIR:SBFiles/, and the tool that writes them.
#include "gui/iconimage.h"
#include <png.h>
#include "gui/strips.h"
#include "prefs/prefs.h"
#include "prefs/tests/shell_fixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Pictures = ShellFixture;
namespace fs = std::filesystem;

// Checks picture files from both ends. Set loads an installed file through the program's own
// loader, and its test compares sizes and palettes between the laced and non-laced files and looks
// for the pictures that must be drawn. The tool fixtures instead write sources into a temporary
// directory, run the tool through the shell, and compare its output bytes or its error text. The
// tool's files hold a header of five big-endian longs, then each picture's rows, each row with one
// run of 16-bit words per plane, then one palette long per plane.
struct Set {
    UWORD ok = 0;
    IconImageSet s{};
    explicit Set(const char *name) {
        ok = bst_LoadIconImage(name, &s.ImgCount, &s.ImgWords, &s.ImgWidth, &s.ImgHeight, &s.ImgPlanes,
                               &s.ImgPixels, &s.ImgPixelBytes, &s.ImgPalette, &s.ImgPaletteBytes);
    }
    ~Set() {
        // The loader's buffers belong to this object, and FreeMem needs the size each was
        // allocated with, so the byte counts are kept beside the pointers.
        if (s.ImgPixels) FreeMem(s.ImgPixels, IPTR(s.ImgPixelBytes));
        if (s.ImgPalette) FreeMem(s.ImgPalette, IPTR(s.ImgPaletteBytes));
    }
    Set(const Set &) = delete;
    // A placeholder's frame fills the top row in its colour; no drawn picture does.
    bool drawn(int n, int placeholderPlane) const {
        // Finds the top row of picture n in the placeholder's plane: a laced button picture takes
        // 16 x 7 x 2 x 2 = 448 bytes, so for picture 1 and plane 2 the row starts at 448 + 8 =
        // 456.
        const UBYTE *row = reinterpret_cast<const UBYTE *>(s.ImgPixels) +
                           size_t(n) * s.ImgHeight * s.ImgPlanes * s.ImgWords * 2 + placeholderPlane * s.ImgWords * 2;
        // The leftmost pixel is the top bit, so x = 10 tests 0x20 of byte 1; one clear bit means
        // the frame's full row is absent.
        for (int x = 0; x < s.ImgWidth; x++)
            if (!(row[x / 8] & (0x80 >> (x % 8)))) return true;
        return false;
    }
};

TEST_F(Pictures, InstalledFilesHoldEveryNamedPicture) {
    struct Case {
        const char *laced, *nonlaced;
        QUAD count;
        UWORD width, height, planes;
        int placeholderPlane;
        std::set<int> named;   // pictures the program shows by number
    } cases[] = {
        {BST_BUTTONS_LACED, BST_BUTTONS_NONLACED, 176, 20, 16, 7, 2,
         {41, 49, 53, 57, 98, 99, 100, 116, 117, 122, 123, 124, 140, 157}},
        {BST_ICONS_LACED, BST_ICONS_NONLACED, 158, 16, 12, 1, 0,
         {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
          20, 24, 25, 26, 27, 28, 29, 30, 31, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45}},
    };
    // the default strips' buttons are named too
    ButtonStripSet strips;
    prf_InitPrefList(&strips);
    bst_DefaultStrips(&strips);
    // The list ends in a tail node whose ln_Succ is null, so the loop stops there without reading
    // it as an entry, and an empty list gives no turns. ln_Name holds a pointer to the strip, not
    // text.
    for (auto *n = reinterpret_cast<Node *>(strips.pl_List.mlh_Head); n->ln_Succ; n = n->ln_Succ) {
        auto *strip = reinterpret_cast<ButtonStrip *>(n->ln_Name);
        for (auto *b = reinterpret_cast<Node *>(strip->bs_Buttons.pl_List.mlh_Head); b->ln_Succ; b = b->ln_Succ)
            cases[0].named.insert(reinterpret_cast<StripButton *>(b->ln_Name)->sb_Icon);
    }
    bst_FreeStrips(&strips);

    for (auto &c : cases) {
        SCOPED_TRACE(c.laced);
        Set laced(c.laced), nonlaced(c.nonlaced);
        ASSERT_EQ(laced.ok, 1);
        ASSERT_EQ(nonlaced.ok, 1);
        for (const Set *s : {&laced, &nonlaced}) {
            EXPECT_EQ(s->s.ImgCount, c.count);
            EXPECT_EQ(s->s.ImgWidth, c.width);
            EXPECT_EQ(s->s.ImgWords, (c.width + 15) / 16);
            EXPECT_EQ(s->s.ImgPlanes, c.planes);
        }
        EXPECT_EQ(laced.s.ImgHeight, c.height);
        EXPECT_EQ(nonlaced.s.ImgHeight, c.height / 2);
        EXPECT_EQ(std::memcmp(laced.s.ImgPalette, nonlaced.s.ImgPalette, size_t(laced.s.ImgPaletteBytes)), 0);
        for (int n : c.named) {
            EXPECT_LT(n, c.count);
            EXPECT_TRUE(laced.drawn(n, c.placeholderPlane)) << "picture " << n << " is a placeholder";
        }
        // The last picture must still be a placeholder, which also shows that drawn() can answer
        // false.
        EXPECT_FALSE(laced.drawn(int(c.count) - 1, c.placeholderPlane));
    }
}

// The tool as the build runs it: a source in, two files out, or a message and nothing written.
class IconFilesTool : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/sbpic-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }
    int run(const std::string &source) {
        // The temporary stream closes at the end of the statement, so the source is written out
        // before the tool opens it.
        std::ofstream(dir_ + "/in.pic") << source;
        std::string cmd = std::string(ICONFILES_TOOL) + " " + dir_ + "/in.pic " + dir_ + "/l.b " + dir_ + "/n.b 2>" +
                          dir_ + "/err";
        return std::system(cmd.c_str());
    }
    std::vector<UBYTE> read(const char *name) {
        std::ifstream in(dir_ + "/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string dir_;
};

// Short and empty rows in the source count as rows, their missing pixels drawn in no plane.
TEST_F(IconFilesTool, WritesPlanarRowsAndPlaceholders) {
    // picture 0 drawn in two colours, picture 1 a placeholder ("1" and no frame: too low for one)
    ASSERT_EQ(run("size 18 6\ncount 2\ncolour a 80000001\ncolour b FF0000\nplaceholder b\n"
                  "picture 0 test\n"
                  "a................b\n"
                  "................b\n"
                  ".a\n"
                  "\n"
                  "bbbbbbbbbbbbbbbbbb\n"
                  "..................\n"),
              0);
    const std::vector<UBYTE> l = read("l.b"), n = read("n.b");
    // Count 2, words per row 2, width 18, height 6, planes 2.
    const std::vector<UBYTE> head = {0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 18, 0, 0, 0, 6, 0, 0, 0, 2};
    ASSERT_EQ(l.size(), 20u + 2 * 6 * 2 * 2 * 2 + 8);
    EXPECT_EQ(std::vector<UBYTE>(l.begin(), l.begin() + 20), head);
    // row 0: plane a has pixel 0, plane b pixel 17 (the second word's second bit)
    EXPECT_EQ(std::vector<UBYTE>(l.begin() + 20, l.begin() + 28), (std::vector<UBYTE>{0x80, 0, 0, 0, 0, 0, 0x40, 0}));
    EXPECT_EQ(std::vector<UBYTE>(l.begin() + 36, l.begin() + 44), (std::vector<UBYTE>{0x40, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<UBYTE>(l.end() - 8, l.end()), (std::vector<UBYTE>{0x80, 0, 0, 1, 0, 0xFF, 0, 0}));
    // non-laced: rows ORed in pairs; row 2 is rows 4 and 5
    ASSERT_EQ(n.size(), 20u + 2 * 3 * 2 * 2 * 2 + 8);
    EXPECT_EQ(n[15], 3);
    // Row 0 sets pixel 17 of plane b (0x40) and row 1 pixel 16 (0x80), which OR to 0xC0.
    EXPECT_EQ(std::vector<UBYTE>(n.begin() + 20, n.begin() + 28), (std::vector<UBYTE>{0x80, 0, 0, 0, 0, 0, 0xC0, 0}));
    EXPECT_EQ(std::vector<UBYTE>(n.begin() + 28, n.begin() + 36), (std::vector<UBYTE>{0x40, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<UBYTE>(n.begin() + 36, n.begin() + 44), (std::vector<UBYTE>{0, 0, 0, 0, 0xFF, 0xFF, 0xC0, 0}));
    // the placeholder's "1" stands in plane b only
    bool planeA = false, planeB = false;
    for (size_t row = 0; row < 6; row++) {
        // Picture 1 follows the 48 bytes of picture 0; in each 8-byte row the first 4 bytes are
        // plane a, the rest plane b.
        const size_t at = 20 + 48 + row * 8;
        planeA |= l[at] || l[at + 1] || l[at + 2] || l[at + 3];
        planeB |= l[at + 4] || l[at + 5] || l[at + 6] || l[at + 7];
    }
    EXPECT_FALSE(planeA);
    EXPECT_TRUE(planeB);
}

TEST_F(IconFilesTool, RefusesBadSources) {
    // These four lines put a picture's own line at 5 and its first row at 6, the numbers expected
    // in the messages.
    const std::string head = "size 4 2\ncount 3\ncolour a 1\nplaceholder a\n";
    struct Case {
        const char *what;
        std::string source;
        const char *message;
    } cases[] = {
        {"row too wide", head + "picture 0 x\naaaaa\n....\n", "in.pic:6: row wider"},
        {"unknown colour", head + "picture 0 x\nab\n....\n", "no colour 'b'"},
        {"picture cut short", head + "picture 0 x\na\n", "in.pic:5: picture 0 ends early"},
        {"number past the count", head + "picture 3 x\na\na\n", "outside the count"},
        {"drawn twice", head + "picture 1 x\na\na\npicture 1 y\na\na\n", "drawn twice"},
        {"same as nothing", head + "same 1 2 x\n", "is not drawn"},
        {"odd height", "size 4 3\n", "even height"},
        {"nine planes", "size 4 2\ncount 1\ncolour a 1\ncolour b 1\ncolour c 1\ncolour d 1\ncolour e 1\n"
                        "colour f 1\ncolour g 1\ncolour h 1\ncolour i 1\n", "at most 8"},
        {"no placeholder colour", "size 4 2\ncount 1\ncolour a 1\n", "placeholder"},
        {"unknown line", head + "pitcure 0\n", "unknown line"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(run(c.source), 0);
        std::vector<UBYTE> err = read("err");
        EXPECT_NE(std::string(err.begin(), err.end()).find(c.message), std::string::npos)
            << std::string(err.begin(), err.end());
        EXPECT_FALSE(fs::exists(dir_ + "/l.b"));
        EXPECT_FALSE(fs::exists(dir_ + "/n.b"));
    }
}

// A drawn set: the sheets' colours become the planes, a transparent pixel nothing, and what the non-laced sheet
// draws replaces the rows ORed in pairs; a colour that is no plane's, or a sheet of the wrong size, is refused.
class IconFilesArt : public IconFilesTool {
protected:
    // a sheet of w x h RGBA pixels, all transparent but those given (x, y, 0xRRGGBB)
    void sheet(const std::string &name, int w, int h, std::vector<std::tuple<int, int, ULONG>> px) {
        // Zero bytes give alpha 0, so a black pixel passed in, which gets alpha 255, still differs
        // from an empty one.
        std::vector<UBYTE> rgba(size_t(w * h * 4), 0);
        for (auto [x, y, c] : px) {
            UBYTE *p = &rgba[size_t((y * w + x) * 4)];
            p[0] = UBYTE(c >> 16), p[1] = UBYTE(c >> 8), p[2] = UBYTE(c), p[3] = 255;
        }
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = png_uint_32(w), image.height = png_uint_32(h);
        image.format = PNG_FORMAT_RGBA;
        // A row stride of 0 means the rows are packed with no gap, and RGBA needs no colour map.
        ASSERT_TRUE(png_image_write_to_file(&image, (dir_ + "/" + name).c_str(), 0, rgba.data(), 0, nullptr));
    }
    int art(const std::string &table, const std::string &palette) {
        std::ofstream(dir_ + "/a.table") << table;
        std::ofstream(dir_ + "/a.palette") << palette;
        // The tool gets only the base path a and finds the table, the palette and the sheets by
        // their endings.
        const std::string cmd = std::string(ICONFILES_TOOL) + " --art " + dir_ + "/a " + dir_ + "/l.b " + dir_ +
                                "/n.b 2>" + dir_ + "/err";
        return std::system(cmd.c_str());
    }
    std::string error() {
        std::vector<UBYTE> e = read("err");
        return std::string(e.begin(), e.end());
    }
};

TEST_F(IconFilesArt, SheetsBecomePlanesAndTheNonLacedDrawingItsOwn) {
    // two cells a row of 4 x 2 pictures; picture 1 drawn with a non-laced drawing of its own, 2 a placeholder
    const std::string palette = "plane 0 #000000 80000001\nplane 1 #FF0000 00FF0000\n";
    // Three pictures in two columns need two rows of cells, so the sheet is 8 x 4. Pixel (5, 1)
    // lies in the second cell at (1, 1), and its red puts it in plane 1 as bit 0x40.
    sheet("a.png", 8, 4, {{0, 0, 0x000000}, {5, 1, 0xFF0000}});
    // The non-laced sheet is half as high; x = 7 is pixel 3 of picture 1, bit 0x10.
    sheet("a-nonlaced.png", 8, 2, {{7, 0, 0x000000}});
    ASSERT_EQ(art("size 4 2\ncount 3\ncolumns 2\nplaceholder 1\n0 one\n1 nonlaced two\n", palette), 0) << error();
    const std::vector<UBYTE> l = read("l.b"), n = read("n.b");
    // laced: picture 0 row 0 plane 0 bit 0; picture 1 row 1 plane 1 bit 1
    ASSERT_EQ(l.size(), 20u + 3 * 2 * 2 * 2 + 8);
    EXPECT_EQ(std::vector<UBYTE>(l.begin() + 20, l.begin() + 28), (std::vector<UBYTE>{0x80, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<UBYTE>(l.begin() + 28, l.begin() + 36), (std::vector<UBYTE>{0, 0, 0, 0, 0, 0, 0x40, 0}));
    EXPECT_EQ(std::vector<UBYTE>(l.end() - 8, l.end()), (std::vector<UBYTE>{0x80, 0, 0, 1, 0, 0xFF, 0, 0}));
    // non-laced: picture 0 ORed (plane 0 bit 0), picture 1 its own drawing (plane 0 bit 3)
    ASSERT_EQ(n.size(), 20u + 3 * 1 * 2 * 2 + 8);
    // One row a picture, 4 bytes each. The red pixel of laced picture 1 is missing from plane 1
    // because its own drawing replaces the ORed rows.
    EXPECT_EQ(std::vector<UBYTE>(n.begin() + 20, n.begin() + 28), (std::vector<UBYTE>{0x80, 0, 0, 0, 0x10, 0, 0, 0}));

    // Five pictures in two columns need three rows of cells, hence 8 x 6; with count 3 the highest
    // number is 2, and with two planes the highest plane is 1.
    struct Case {
        const char *what;
        std::string table;
        const char *message;
    } cases[] = {
        {"a pixel of no plane", "size 4 2\ncount 3\ncolumns 2\nplaceholder 1\n0 x\n", "is no plane's colour"},
        {"the sheet's size", "size 4 2\ncount 5\ncolumns 2\nplaceholder 1\n0 x\n", "wants 8 x 6 pixels"},
        {"listed twice", "size 4 2\ncount 3\ncolumns 2\nplaceholder 1\n0 x\n0 y\n", "listed twice"},
        {"past the count", "size 4 2\ncount 3\ncolumns 2\nplaceholder 1\n3 x\n", "within the count"},
        {"no such plane", "size 4 2\ncount 3\ncolumns 2\nplaceholder 2\n", "placeholder is no plane"},
    };
    sheet("a.png", 8, 4, {{0, 0, 0x00FF00}});
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The successful run above left both files, which would make the check below fail.
        fs::remove(dir_ + "/l.b");
        fs::remove(dir_ + "/n.b");
        EXPECT_NE(art(c.table, palette), 0);
        EXPECT_NE(error().find(c.message), std::string::npos) << error();
        EXPECT_FALSE(fs::exists(dir_ + "/l.b"));
    }
}

} // namespace
