// The shared fixture of the glyphforge tests: a sysroot with test fonts in SYS:TestFonts, glyphforge.library
// opened by name, and helpers for instances and off-screen raster ports.
#pragma once

#include "gf_base.h"
#include "testengine/testengine.h"
#include "testengine/testfonts.h"

#include "testkit/fixture.h"

#include "plat/cybergraphics.h"
#include "plat/graphics.h"
#include "plat/stubs/glyphforge.h"

#include <string>

namespace gf_test {

constexpr struct OutputSpec kScreen = {720, 720};   // 72 dpi: 1 pixel = 10 units
constexpr const char *kSquare = "SYS:TestFonts/Square.font";

class GlyphForgeTest : public rt_test::SysrootFixture {
protected:
    void PrepareSysroot() override {
        WriteSquareFont(FontDir(), "Square");
        WriteSquareFont(FontDir(), "Half", GF_TE_DEFAULT_ADVANCE, 128);   // coverage 128
        WriteSquareFont(FontDir(), "Gap", GF_TE_DEFAULT_ADVANCE, 255, 'Q');  // 'Q' has no glyph
        PrepareFonts();
    }
    virtual void PrepareFonts() {}

    void SetUp() override {
        SysrootFixture::SetUp();
        GlyphForgeBase = OpenLibrary(GLYPHFORGE_NAME, 39);
        ASSERT_NE(GlyphForgeBase, nullptr);
    }
    void TearDown() override {
        if (GlyphForgeBase) CloseLibrary(GlyphForgeBase);
        GlyphForgeBase = nullptr;
        if (engine_) CloseLibrary(engine_);
        engine_ = nullptr;
        SysrootFixture::TearDown();
    }

    std::string FontDir() const { return SysDir() + "/TestFonts"; }

    struct GlyphForgeBase *Base() const { return reinterpret_cast<struct GlyphForgeBase *>(GlyphForgeBase); }
    int Typefaces() const {
        int n = 0;
        for (struct Node *t = Base()->gfb_Typefaces.lh_Head; t->ln_Succ; t = t->ln_Succ) ++n;
        return n;
    }
    // The test engine (loaded by glyphforge on the first square font; opening it here keeps the same base).
    struct Library *Engine() {
        if (!engine_) engine_ = OpenLibrary(GF_TESTENGINE_NAME, 0);
        return engine_;
    }

    static struct SizedFont *Open(CONST_STRPTR path, WORD size = 120, WORD width = 100, WORD angle = 0,
                                  struct OutputSpec spec = kScreen, WORD slant = 0) {
        return OpenSizedFontExt(path, size, slant, &spec, width, angle);
    }

private:
    struct Library *engine_ = nullptr;
};

// An off-screen raster: planar 1-bit (pens) or XRGB (colours), cleared.
class Raster {
public:
    Raster(ULONG w, ULONG h, bool trueColour) {
        const ULONG flags = trueColour ? BMF_CLEAR | BMF_SPECIALFMT | SHIFT_PIXFMT(PIXFMT_XRGB8888) : BMF_CLEAR | BMF_STANDARD;
        bm_ = AllocBitMap(w, h, trueColour ? 24 : 1, flags, nullptr);
        InitRastPort(&rp_);
        rp_.BitMap = bm_;
    }
    ~Raster() {
        DeinitRastPort(&rp_);
        FreeBitMap(bm_);
    }
    Raster(const Raster &) = delete;
    Raster &operator=(const Raster &) = delete;

    struct RastPort *rp() { return &rp_; }
    bool ok() const { return bm_ != nullptr; }
    bool Set(LONG x, LONG y) { return ReadPixel(&rp_, x, y) > 0; }
    ULONG Rgb(LONG x, LONG y) { return ReadRGBPixel(&rp_, x, y); }
    void FillRgb(ULONG rgb) {
        const struct TagItem tags[] = {{RPTAG_FgColor, rgb}, {RPTAG_PenMode, FALSE}, {TAG_DONE, 0}};
        SetRPAttrsA(&rp_, tags);
        RectFill(&rp_, 0, 0, LONG(GetBitMapAttr(bm_, BMA_WIDTH)) - 1, LONG(GetBitMapAttr(bm_, BMA_HEIGHT)) - 1);
    }
    // Set pixels in a row between x0 and x1 inclusive.
    int CountRow(LONG y, LONG x0, LONG x1) {
        int n = 0;
        for (LONG x = x0; x <= x1; ++x) n += Set(x, y);
        return n;
    }

private:
    struct BitMap *bm_ = nullptr;
    struct RastPort rp_{};
};

} // namespace gf_test
