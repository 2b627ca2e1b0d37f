// Picture colours and the row converters on a bare picture record: the colour of an index, half-bright, the grey
// ramp of pictures without (or past) a palette, hold-and-modify, true colour and transparency.
#include "graphics/picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds the smallest picture record that the colour lookups and row converters accept, with no
// window or bitmap behind it; the tests then adjust its fields and call the converters directly.
// The record points into its own object (render context, header and palette), so a Pic must stay
// where it was built and not be copied. A picture without colours gets both a null palette and
// PICF_NOPALETTE.
struct Pic {
    struct RenderContext rc {};
    struct PictureInstance pic {};
    std::vector<struct PicColour> palette;
    struct BitMapHeader header {};
    Pic(UWORD depth, std::vector<ULONG> colours, ULONG mode = 0) {
        pic.pi_Render = &rc;
        pic.pi_Depth = depth;
        pic.pi_ModeID = mode;
        for (ULONG c : colours) palette.push_back({c, ULONG(-1)});
        // Taken only after the last push_back, which could have moved the entries.
        pic.pi_Palette = palette.empty() ? nullptr : palette.data();
        pic.pi_PaletteCount = ULONG(palette.size());
        if (palette.empty()) pic.pi_Flags |= PICF_NOPALETTE;
        header.bmh_Depth = UBYTE(depth);
        pic.pi_Header = &header;
        rc.rc_Flags = RC_PRINTING;   // 12-bit colours
    }
};

TEST(PicColour, ColourOfAnIndex) {
    std::vector<ULONG> p32(32, 0);
    p32[1] = 0xFF8040;
    // Six planes with 32 colours: index 33 is 32 + 1, so each channel of colour 1 is halved, 0xFF
    // to 0x7F, 0x80 to 0x40 and 0x40 to 0x20.
    Pic ehb(6, p32, PIC_MODE_EHB);
    EXPECT_EQ(pic_ColourOf(&ehb.pic, 33), 0x7F4020u) << "half-bright: index 1 halved";
    Pic grey(4, {});
    EXPECT_EQ(pic_ColourOf(&grey.pic, 15), 0xFFFFFFu);
    // The ramp spreads 0 to 255 over the highest index: 8 x 255 / 15 = 136 = 0x88.
    EXPECT_EQ(pic_ColourOf(&grey.pic, 8), 0x888888u);
    Pic shortPalette(4, {0x102030, 0x405060});
    EXPECT_EQ(pic_ColourOf(&shortPalette.pic, 1), 0x405060u);
    EXPECT_EQ(pic_ColourOf(&shortPalette.pic, 15), 0xFFFFFFu) << "past the palette: the grey ramp, no read past it";
    // The high four bits of each channel remain: 0x10, 0x20, 0x30 give 0x123.
    EXPECT_EQ(pic_Colour12Of(&shortPalette.pic, 0), 0x123u);
    EXPECT_EQ(pic_ColourCount(&grey.pic), 16u);
    // The half-bright copies count too: 64 colours from 32 palette entries.
    EXPECT_EQ(pic_ColourCount(&ehb.pic), 64u);
    Pic ham(6, {}, PIC_MODE_HAM);
    EXPECT_EQ(pic_ColourCount(&ham.pic), 4096u);
}

TEST(PicColour, RowsConvertAsTheIlbmStandardHasThem) {
    struct Case {
        const char *what;
        UWORD depth;
        std::vector<ULONG> palette;
        ULONG mode;
        std::vector<UWORD> in, out;
    } cases[] = {
        {"HAM6", 6, {0, 0, 0, 0, 0, 0x112233}, PIC_MODE_HAM, {0x05, 0x1F, 0x2F, 0x3F}, {0x123, 0x12F, 0xF2F, 0xFFF}},
        {"HAM8", 8, {0x102030}, PIC_MODE_HAM, {0x00, 0x7F, 0xBF, 0xC0}, {0x123, 0x12F, 0xF2F, 0xF0F}},
        {"palette", 2, {0xFF0000, 0x00FF00, 0x0000FF}, 0, {0, 1, 2, 3}, {0xF00, 0x0F0, 0x00F, 0xFFF}},
        {"grey ramp", 2, {}, 0, {0, 1, 2, 3}, {0x000, 0x555, 0xAAA, 0xFFF}},
    };
    // In the hold-and-modify rows the top two bits choose: 0 takes a palette colour, 1 replaces
    // blue, 2 red, 3 green, and the rest is held from the pixel before. HAM6: 0x05 gives 0x123,
    // 0x1F makes blue F, 0x2F red F, 0x3F green F. In the palette case index 3 is past three
    // colours and falls to the grey ramp.
    for (const Case &c : cases) {
        Pic p(c.depth, c.palette, c.mode);
        std::vector<UWORD> row = c.in;
        pic_RowToPens(&p.pic, nullptr, row.data(), ULONG(row.size()), 0, nullptr);
        EXPECT_EQ(row, c.out) << c.what;
    }
    Pic deep(12, {});
    // Assigned, not added, so the PICF_NOPALETTE set by the constructor is gone.
    deep.pic.pi_Flags = PICF_TRUECOLOUR;
    std::vector<UWORD> row = {0xABC, 0x123};
    pic_RowToPens(&deep.pic, nullptr, row.data(), 2, 0x1000, nullptr);
    EXPECT_EQ(row, (std::vector<UWORD>{0x1ABC, 0x1123})) << "12-bit colours stay, the or-bits added";
}

TEST(PicColour, ATransparentColourGoesOnlyWithoutFill) {
    // All sixteen colours are alike, so only the index can tell pixel 7 from pixel 6.
    Pic p(4, std::vector<ULONG>(16, 0x808080));
    p.header.bmh_Masking = mskHasTransparentColor;
    p.header.bmh_Transparent = 7;
    for (bool transparent : {false, true}) {
        p.pic.pi_Flags = UWORD(transparent ? PICF_TRANSPARENT : 0);
        std::vector<UWORD> row = {7, 6};
        pic_RowToPens(&p.pic, nullptr, row.data(), 2, 0x1000, nullptr);
        // A transparent pixel becomes plain 0, without the or-bits; a drawn one is 0x1000 | 0x888.
        // The header's masking alone is not enough: PICF_TRANSPARENT must be set as well.
        EXPECT_EQ(row[0], transparent ? 0 : 0x1888) << transparent;
        EXPECT_EQ(row[1], 0x1888);
    }
}

TEST(PicColour, DeviceRowsMapToTheSourceWithoutDividingByNothing) {
    Pic p(1, {});
    p.pic.pi_DevBox = {100, 200, 8, 8};
    p.pic.pi_Source = {0, 0, 2, 2};
    // Eight device rows from 200 show two source rows: 203 gives 3 x 2 / 8 = 0, 204 gives 4 x 2 /
    // 8 = 1. Rows above or below the box clamp to the first or last source row.
    const struct {
        LONG y;
        LONG row;
    } rows[] = {{150, 0}, {200, 0}, {203, 0}, {204, 1}, {207, 1}, {400, 1}};
    for (const auto &r : rows) EXPECT_EQ(pic_DeviceRowToSource(&p.pic, r.y), r.row) << r.y;
    EXPECT_EQ(pic_DeviceColumnToSource(&p.pic, 104), 1);
    // A device height of 0 would be the divisor for rows, and with a source width of 0 the last
    // column would be -1. Both must answer 0.
    p.pic.pi_DevBox.h = 0;
    p.pic.pi_Source.w = 0;
    EXPECT_EQ(pic_DeviceRowToSource(&p.pic, 300), 0);
    EXPECT_EQ(pic_DeviceColumnToSource(&p.pic, 300), 0);
}

} // namespace
