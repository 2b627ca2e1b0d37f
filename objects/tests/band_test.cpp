// The printer band: no band for PostScript and PDF jobs, halving in height or width until the bitmap can be had,
// the interpreter's probe through the test qvpost.library (in SYS:Libs), and the pens the band sets.
#include "probe_class.h"

#include "graphics/eps.h"
#include "graphics/offscreen.h"
#include "pixstore/pixstore.h"
#include "graphics/render.h"
#include "objects/band.h"
#include "print/psjob.h"

#include "objects/stubs/qvpoststub.h"
#include "plat/stubs/pixstore.h"
#include "plat/graphics.h"

#include <gtest/gtest.h>

#include <cstring>

namespace dob_test {
namespace {

// only bands of at most 2000 x 700 pixels' worth of memory can be had
struct OffscreenBitmap *Limited(struct RenderContext *rc, LONG depth, LONG width, LONG height, ULONG flags) {
    if (int64_t(width) * height > 2000 * 700) return nullptr;
    return obm_Obtain(rc, depth, width, height, flags);
}

class Bands : public RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        PixStoreBase = OpenLibrary(PIXSTORE_NAME, 0);
        ASSERT_NE(PixStoreBase, nullptr);
        std::memset(&app_, 0, sizeof app_);
        wc_.wc_App = &app_;
        gob_SetBandObtainSeam(Limited);
    }
    void TearDown() override {
        gob_app_FreeBand(ad_.get());
        gob_SetBandObtainSeam(nullptr);
        wc_.wc_App = nullptr;
        if (PixStoreBase) CloseLibrary(PixStoreBase);
        PixStoreBase = nullptr;
        RootFixture::TearDown();
    }
    struct ShellApp app_;
};

TEST_F(Bands, JobsGetNoBandAndThreeHundredDots) {
    RC()->rc_Flags |= RC_PRINTING;
    struct PSJob *job = ps_OpenJob(ad_.get(), 0);
    ASSERT_NE(job, nullptr);
    job->pj_PageHeight = 7920;
    LONG w = 100, h = 100;
    EXPECT_EQ(gob_app_AllocBand(ad_.get(), &w, &h, TRUE), GOB_NOBAND);
    EXPECT_EQ(h, 792);   // eleven inches at the 72 dots it was asked at
    EXPECT_EQ(RC()->rc_XRes, 300);
    EXPECT_EQ(RC()->rc_YRes, 300);
    EXPECT_EQ(RC()->rc_BandBitmap, nullptr);
    ps_Close(ad_.get());

    int pdf = 0;
    ad_->ad_PDFJob = &pdf;
    Calls().Clear();
    EXPECT_EQ(gob_app_AllocBand(ad_.get(), &w, &h, TRUE), GOB_NOBAND);
    EXPECT_EQ(Calls().Count("pdf_PageQuery"), 1u);
    EXPECT_EQ(RC()->rc_BandBitmap, nullptr);
    ad_->ad_PDFJob = nullptr;
}

TEST_F(Bands, HalvedInHeightOrWidthUntilTheBitmapFits) {
    const struct {
        BOOL halveHeight;
        LONG w, h;
    } cases[] = {{TRUE, 2000, 375}, {FALSE, 250, 3000}};
    for (const auto &c : cases) {
        LONG w = 2000, h = 3000;
        struct RastPort *rp = gob_app_AllocBand(ad_.get(), &w, &h, c.halveHeight);
        ASSERT_NE(rp, nullptr);
        ASSERT_NE(rp, GOB_NOBAND);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        ASSERT_NE(RC()->rc_BandBitmap, nullptr);
        EXPECT_EQ(rp, RC()->rc_DrawRP);
        EXPECT_EQ(rp->BitMap, obm_BitMapOf(RC()->rc_BandBitmap));
        EXPECT_EQ(GetBitMapAttr(rp->BitMap, BMA_WIDTH), ULONG(c.w));
        // black text on white, no colour map: what the text display and the print loop read
        EXPECT_EQ(gob_app_BandWidth(ad_.get()), GOB_BAND_TEXTPEN);
        EXPECT_EQ(gob_app_BandHeight(ad_.get()), GOB_BAND_BACKPEN);
        EXPECT_EQ(gob_app_BandBitMap(ad_.get()), nullptr);
    }
    gob_app_FreeBand(ad_.get());
    EXPECT_EQ(RC()->rc_BandBitmap, nullptr);
    EXPECT_EQ(RC()->rc_DrawRP->BitMap, nullptr);
    gob_app_FreeBand(ad_.get());   // twice is harmless
    LONG w = 4000, h = 4000;
    gob_SetBandObtainSeam([](struct RenderContext *, LONG, LONG, LONG, ULONG) -> struct OffscreenBitmap * { return nullptr; });
    EXPECT_EQ(gob_app_AllocBand(ad_.get(), &w, &h, TRUE), nullptr);
    EXPECT_EQ(RC()->rc_BandBitmap, nullptr);
}

// With the interpreter's library the band is accepted only when an interpreter can be made beside it; a refused
// band is halved and the interpreter asked for less from then on.
TEST_F(Bands, TheInterpretersProbeDecides) {
    std::strcpy(app_.sa_LibsPath, "SYS:Libs/");
    struct Library *lib = OpenLibrary("SYS:Libs/qvpost.library", 18);
    ASSERT_NE(lib, nullptr);
    const LONG made = QvTestCreations(lib);
    LONG w = 1000, h = 600;
    EXPECT_NE(gob_app_AllocBand(ad_.get(), &w, &h, TRUE), nullptr);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(QvTestCreations(lib), made + 1);
    EXPECT_EQ(QvTestLive(lib), 0);   // the probe's interpreter is gone again
    EXPECT_EQ(RC()->rc_Interp.pip_Memory[0], ULONG(EPS_MEMORY0));

    QvTestFailCreate(1, lib);
    EXPECT_EQ(gob_app_AllocBand(ad_.get(), &w, &h, TRUE), nullptr);
    EXPECT_EQ(RC()->rc_BandBitmap, nullptr);
    const struct PsInterpParams &p = RC()->rc_Interp;
    EXPECT_EQ(p.pip_Memory[0], 5000u);
    EXPECT_EQ(p.pip_Memory[1], 5000u);
    EXPECT_EQ(p.pip_Memory[2], 1000u);
    EXPECT_EQ(p.pip_Memory[3], 1000u);
    QvTestFailCreate(0, lib);
    CloseLibrary(lib);

    std::strcpy(app_.sa_LibsPath, "SYS:NoLibsHere/");   // no library: the band is taken as it is
    w = 1000, h = 600;
    EXPECT_NE(gob_app_AllocBand(ad_.get(), &w, &h, TRUE), nullptr);
    EXPECT_EQ(h, 600);
}

} // namespace
} // namespace dob_test
