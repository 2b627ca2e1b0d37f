// A render context with its path buffer and a cleared one-plane bitmap to fill and stroke into.
#pragma once

#include "services_fixture.h"

#include "graphics/path.h"
#include "graphics/raster.h"

#include <string>
#include <vector>

namespace render_test {

class RasterFixture : public ServiceFixture {
protected:
    static constexpr LONG W = 128, H = 96;
    void SetUp() override {
        ServiceFixture::SetUp();
        ASSERT_TRUE(path_InitBuffer(&rc_, &rc_.rc_Path));
        bm_ = AllocBitMap(W, H, 1, BMF_CLEAR, nullptr);
        ASSERT_NE(bm_, nullptr);
        InitRastPort(&rp_);
        rp_.BitMap = bm_;
    }
    void TearDown() override {
        rc_FreeEdgeTable(&rc_);
        path_FreeBuffer(&rc_, &rc_.rc_Path);
        if (bm_) FreeBitMap(bm_);
        ServiceFixture::TearDown();
    }
    void Clear() {
        SetAPen(&rp_, 0);
        RectFill(&rp_, 0, 0, W - 1, H - 1);
    }
    bool Set(LONG x, LONG y) { return ReadPixel(&rp_, x, y) == 1; }
    // The pixels set, one string per row ('#' set), rows y0 .. y1 and columns x0 .. x1.
    std::vector<std::string> Rows(LONG x0, LONG y0, LONG x1, LONG y1) {
        std::vector<std::string> out;
        for (LONG y = y0; y <= y1; y++) {
            std::string s;
            for (LONG x = x0; x <= x1; x++) s += Set(x, y) ? '#' : '.';
            out.push_back(s);
        }
        return out;
    }
    LONG Count(LONG x0, LONG y0, LONG x1, LONG y1) {
        LONG n = 0;
        for (LONG y = y0; y <= y1; y++)
            for (LONG x = x0; x <= x1; x++) n += Set(x, y);
        return n;
    }
    // Fills the render context's path into the bitmap: table for the clip's rows, pen 1.
    void Fill(const struct Rect32 &clip, struct GeoPoint origin = {0, 0}) {
        struct EdgeTable *t = rc_EdgeTableFor(&rc_, &clip);
        ASSERT_NE(t, nullptr);
        t->et_FillPen = 1;
        path_ToEdges(&rc_, t, rc_.rc_Path.pb_Words, rc_.rc_Path.pb_Length);
        ras_FillSpans(t, &rp_, &clip, &origin);
        ras_FreeEdges(t);
    }
    struct PathBuffer *Path() { return &rc_.rc_Path; }
    void Quad(LONG x0, LONG y0, LONG x1, LONG y1, bool reverse = false) {   // a rectangle in eighths
        struct GeoPoint q[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        if (reverse) std::swap(q[1], q[3]);
        ASSERT_TRUE(path_AddQuad(&rc_, Path(), q));
        Path()->pb_Length--;   // the end word: more figures may follow
    }
    void End() { ASSERT_TRUE(path_Close(&rc_, Path())); }

    struct BitMap *bm_ = nullptr;
    struct RastPort rp_ {};
};

} // namespace render_test
