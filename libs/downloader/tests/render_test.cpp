// An own outline font on a page: ghostscript renders "ABC" in the downloaded font, and the ink lies where
// the hand-drawn glyphs are.
#include <png.h>

#include <string>
#include <vector>

#include "helpers.h"

namespace dl_test {
namespace {

struct Gray {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    int at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

Gray ReadPng(const std::string &path) {
    Gray g;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return g;
    image.format = PNG_FORMAT_GRAY;
    g.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, g.pixels.data(), 0, nullptr)) return Gray{};
    g.width = int(image.width);
    g.height = int(image.height);
    return g;
}

class Render : public Downloader {};

TEST_F(Render, PageWithABCHasInkWhereTheGlyphsAre) {
    Font f;
    f.glyphs = {LetterA(), LetterB(), LetterC()};
    std::string font;
    ASSERT_EQ(Download(Put("abc.ofnt", f.image()), &font), 1);
    ASSERT_FALSE(font.empty());
    // 100 pt at 72 dpi: one font unit is 0.1 pixel; glyph origins at x 0, 100, 200 on the baseline y 20
    Put("page.ps", "%!PS\n" + font + "/Serif findfont 100 scalefont setfont\n0 20 moveto (ABC) show\nshowpage\n");
    Run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r72 -g300x100 -sOutputFile='" + Host("page.png") + "' '" +
        Host("page.ps") + "' 2>&1");
    const Gray page = ReadPng(Host("page.png"));
    ASSERT_EQ(page.width, 300);
    ASSERT_EQ(page.height, 100);
    // (x, y) in font units of a glyph -> pixel; PNG rows run from the top
    auto pixel = [&](int glyph, int x, int y) { return page.at(glyph * 100 + x / 10, 100 - 1 - (20 + y / 10)); };
    const struct {
        const char *what;
        int glyph, x, y;
        bool ink;
    } probes[] = {
        {"A: left leg", 0, 260, 150, true},       {"A: apex", 0, 500, 650, true},
        {"A: between the legs", 0, 500, 150, false}, {"A: right of the legs", 0, 950, 300, false},
        {"B: bowl", 1, 500, 350, true},           {"B: left of the bowl", 1, 50, 350, false},
        {"B: stem", 1, 200, 650, true},           {"B: above", 1, 500, 750, false},
        {"C: back", 2, 200, 350, true},           {"C: top arm", 2, 800, 600, true},
        {"C: bottom arm", 2, 800, 100, true},     {"C: opening", 2, 800, 350, false},
        {"below the baseline", 1, 500, -100, false},
    };
    for (const auto &p : probes) {
        const int v = pixel(p.glyph, p.x, p.y);
        if (p.ink)
            EXPECT_LT(v, 64) << p.what;
        else
            EXPECT_GT(v, 192) << p.what;
    }
}

} // namespace
} // namespace dl_test
