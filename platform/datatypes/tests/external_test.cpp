// Real pictures nobody here wrote (../shared/external: PNM references of the TIFF set, the EPS set's PNG renders
// and BMP), read as a user's files are, against netpbm's decoding of the same files.
#include "dt_fixture.h"

namespace {

using dt_test::DtFixture;
using dt_test::Source;

// Checks the picture class against an independent decoder. For each listed file, netpbm supplies
// the size and reference pixels, then an object made from the same bytes in memory must report the
// same format and size, lay out, and return equal rows. The test is skipped when the folder or the
// probed tools are absent.
class External : public DtFixture {};

TEST_F(External, RealFilesDecodeAsNetpbmDecodesThem) {
    const std::string dir = ExternalDir();
    if (dir.empty()) GTEST_SKIP() << "../shared/external is not there: real files not checked";
    if (std::system("command -v ppmtoppm >/dev/null && command -v pngtopnm >/dev/null") != 0)
        GTEST_SKIP() << "netpbm is not installed (scripts/bootstrap installs it)";
    struct Case {
        const char *file, *tool, *format;
    } cases[] = {
        {"tiff-image-tiff/tests/images/minisblack-1c-8b.pgm", "ppmtoppm <", "pnm"},
        {"tiff-image-tiff/tests/images/miniswhite-1c-1b.pbm", "ppmtoppm <", "pnm"},
        {"tiff-image-tiff/tests/images/rgb-3c-8b.ppm", "ppmtoppm <", "pnm"},
        {"eps-pillow/Tests/images/eps/zero_bb.png", "pngtopnm", "png"},
        {"eps-pillow/Tests/images/eps/reqd_showpage.png", "pngtopnm", "png"},
        {"eps-pillow/Tests/images/eps/reqd_showpage_transparency.png", "pngtopnm", "png"},
        {"eps-pillow/Tests/images/eps/1.bmp", "bmptoppm", "bmp"},
    };
    for (const Case &c : cases) {
        const std::string path = dir + "/" + c.file;
        const dtw::Bytes bytes = Slurp(path);
        ASSERT_FALSE(bytes.empty()) << path;
        uint32_t w = 0, h = 0;
        // Netpbm fills w and h from the P6 header it parses; everything after this is measured
        // against those two values.
        const std::vector<uint32_t> ref = Netpbm(c.tool, path, w, h);
        ASSERT_FALSE(ref.empty()) << c.file;
        Object *o = Make(Source::Memory, bytes);
        ASSERT_NE(o, nullptr) << c.file;
        EXPECT_STREQ(reinterpret_cast<struct DataType *>(Get(o, DTA_DataType))->dtn_Header->dth_Name, c.format);
        ASSERT_EQ(Get(o, DTA_NominalHoriz), w) << c.file;
        ASSERT_EQ(Get(o, DTA_NominalVert), h) << c.file;
        ASSERT_TRUE(Layout(o)) << c.file;
        std::vector<uint32_t> rows;
        // The last argument asks for RGB rows with one spare byte each. Rows then sets the top
        // byte to 0xFF, as Netpbm does, so whole words compare equal and alpha plays no part.
        ASSERT_TRUE(Rows(o, w, h, rows, true)) << c.file;
        // Differences are counted so a bad file gives one failure, not one per pixel.
        size_t wrong = 0;
        for (size_t i = 0; i < rows.size(); ++i) wrong += rows[i] != ref[i];
        EXPECT_EQ(wrong, 0u) << c.file;
        DisposeDTObject(o);
    }
}

} // namespace
