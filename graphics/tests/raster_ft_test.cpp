// Our fill against the font engine's monochrome rasteriser on the same outlines: wherever the two differ, the
// pixel lies within a pixel of the outline.
#include "raster_fixture.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <functional>

namespace {

using render_test::RasterFixture;

// Fills each path twice, with our rasteriser and with FreeType, and accepts a differing pixel only
// near the outline. Convert() walks the path once and produces both FreeType's outline and a
// polyline in pixels; Compare() renders the two bitmaps and measures stray pixels against that
// polyline with Distance(). The path must be finished with its end word before Compare() runs. The
// FreeType library lives as long as one test, inside the base fixture's set-up and tear-down.
class RasterAgainstReference : public RasterFixture {
protected:
    void SetUp() override {
        RasterFixture::SetUp();
        ASSERT_EQ(FT_Init_FreeType(&ft_), 0);
    }
    void TearDown() override {
        FT_Done_FreeType(ft_);
        RasterFixture::TearDown();
    }

    // The path in the reference's terms (26.6, y up from the bitmap's bottom) and as a polyline for distances.
    void Convert(std::vector<FT_Vector> &pts, std::vector<char> &tags, std::vector<short> &ends,
                 std::vector<std::vector<std::pair<double, double>>> &lines) {
        struct PathCursor cur;
        struct PathStep st;
        path_StartWalk(&cur, Path()->pb_Words, Path()->pb_Length);
        // Path units are eighths of a pixel and 26.6 units are 64ths, hence the factor 8: x = 512
        // becomes 4096, which is pixel 64. FreeType's y grows upwards, so y = 0 becomes 768 x 8 =
        // 6144, the top of 96 rows.
        auto ftp = [](LONG x, LONG y) { return FT_Vector{FT_Pos(x) * 8, FT_Pos(H * 8 - y) * 8}; };
        auto pix = [](LONG x, LONG y) { return std::make_pair(x / 8.0, y / 8.0); };
        for (;;) {
            path_NextStep(&cur, &st);
            if (st.ps_Command == PATH_END) break;
            if (st.ps_Command == PATH_MOVE) {
                // A contour is closed by the index of its last point, known only when the next
                // figure begins. The final figure gets its index after the loop.
                if (!pts.empty()) ends.push_back(short(pts.size() - 1));
                pts.push_back(ftp(st.ps_P[0], st.ps_P[1]));
                tags.push_back(FT_CURVE_TAG_ON);
                // Each move opens a new polyline, and the line and curve branches append to the
                // latest one, so a path has to begin with a move.
                lines.push_back({pix(st.ps_P[0], st.ps_P[1])});
            } else if (st.ps_Command == PATH_LINE) {
                pts.push_back(ftp(st.ps_P[0], st.ps_P[1]));
                tags.push_back(FT_CURVE_TAG_ON);
                lines.back().push_back(pix(st.ps_P[0], st.ps_P[1]));
            } else {
                for (int i = 0; i < 3; i++) {
                    pts.push_back(ftp(st.ps_P[2 * i], st.ps_P[2 * i + 1]));
                    // A cubic is two control points followed by a point on the curve; the start is
                    // the last point already in the outline.
                    tags.push_back(i < 2 ? FT_CURVE_TAG_CUBIC : FT_CURVE_TAG_ON);
                }
                // The curve is sampled as 64 chords from its start (ps_X0, ps_Y0). Counting begins
                // at 1 because that start is already in the polyline.
                for (int k = 1; k <= 64; k++) {
                    const double t = k / 64.0, u = 1 - t;
                    const double x = u * u * u * st.ps_X0 + 3 * u * u * t * st.ps_P[0] + 3 * u * t * t * st.ps_P[2] +
                                     t * t * t * st.ps_P[4];
                    const double y = u * u * u * st.ps_Y0 + 3 * u * u * t * st.ps_P[1] + 3 * u * t * t * st.ps_P[3] +
                                     t * t * t * st.ps_P[5];
                    lines.back().push_back({x / 8, y / 8});
                }
            }
        }
        if (!pts.empty()) ends.push_back(short(pts.size() - 1));
    }

    // Distance in pixels from a point to the nearest segment of any figure.
    static double Distance(const std::vector<std::vector<std::pair<double, double>>> &lines, double px, double py) {
        double best = 1e9;
        for (const auto &fig : lines)
            for (size_t i = 0; i < fig.size(); i++) {
                // The wrap adds the edge from the last point to the first, which a fill closes
                // even if the path never draws it.
                const auto a = fig[i], b = fig[(i + 1) % fig.size()];   // figures close back to their start
                const double dx = b.first - a.first, dy = b.second - a.second, len = dx * dx + dy * dy;
                // Projects the point onto the segment; a segment of no length, as where a figure
                // returns to its own start, counts as a single point. The clamp below keeps the
                // foot between the two ends.
                double t = len > 0 ? ((px - a.first) * dx + (py - a.second) * dy) / len : 0;
                t = t < 0 ? 0 : t > 1 ? 1 : t;
                best = std::min(best, std::hypot(px - a.first - t * dx, py - a.second - t * dy));
            }
        return best;
    }

    // Fills the path both ways and checks every differing pixel; answers the number that differ.
    int Compare(const char *what) {
        std::vector<FT_Vector> pts;
        std::vector<char> tags;
        std::vector<short> ends;
        std::vector<std::vector<std::pair<double, double>>> lines;
        Convert(pts, tags, ends, lines);
        // The outline only borrows the vectors, so they must stay unchanged until the bitmap is
        // drawn. Its flags stay zero, which selects the non-zero winding rule: overlaps and the
        // middle of the star are filled, so our fill has to follow the same rule.
        FT_Outline outline = {};
        outline.n_points = short(pts.size());
        outline.n_contours = short(ends.size());
        outline.points = pts.data();
        outline.tags = tags.data();
        outline.contours = ends.data();
        // 16 bytes a row for 96 rows, zeroed here because FreeType draws into the bitmap without
        // clearing it.
        std::vector<unsigned char> mono((W / 8) * H);
        FT_Bitmap bitmap = {};
        bitmap.rows = H;
        bitmap.width = W;
        // A positive pitch puts the top row first, so row y matches row y of our bitmap after the
        // flip in Convert().
        bitmap.pitch = W / 8;
        bitmap.buffer = mono.data();
        bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
        bitmap.num_grays = 2;
        EXPECT_EQ(FT_Outline_Get_Bitmap(ft_, &outline, &bitmap), 0) << what;
        // The fixture's bitmap is shared by all the shapes and filling only sets pixels, so the
        // previous shape must go first.
        Clear();
        Fill({0, 0, W, H});
        int differ = 0, filled = 0;
        for (LONG y = 0; y < H; y++)
            for (LONG x = 0; x < W; x++) {
                // The leftmost pixel is the highest bit: (10, 2) is in byte 2 x 16 + 1 = 33, under
                // the mask 0x20.
                const bool ref = mono[size_t(y * (W / 8) + x / 8)] & (0x80 >> (x & 7));
                filled += ref;
                if (ref == Set(x, y)) continue;
                differ++;
                // Measured from the pixel's centre, so 1.5 allows one pixel beyond the half pixel
                // to its own edge.
                EXPECT_LE(Distance(lines, x + 0.5, y + 0.5), 1.5) << what << " at " << x << "," << y;
            }
        // Two blank bitmaps would agree everywhere; this makes sure that the reference drew
        // something.
        EXPECT_GT(filled, 0) << what;
        return differ;
    }

    FT_Library ft_ = nullptr;
};

// Four cubic arcs around (cx, cy) in eighths, in either direction.
void Ellipse(struct RenderContext *rc, struct PathBuffer *p, LONG cx, LONG cy, LONG rx, LONG ry, BOOL reverse) {
    // Control points at about 0.552 of the radius make a cubic follow a quarter circle closely: a
    // radius of 320 gives 320 x 552 / 1000 = 176.
    const LONG kx = rx * 552 / 1000, ky = ry * 552 / 1000;
    const struct GeoPoint q[12] = {{cx + rx, cy},      {cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry},
                                   {cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy},      {cx - rx, cy - ky},
                                   {cx - kx, cy - ry}, {cx, cy - ry},      {cx + kx, cy - ry}, {cx + rx, cy - ky}};
    ASSERT_TRUE(path_AddOval(rc, p, q, reverse));
}

void Polygon(struct RenderContext *rc, struct PathBuffer *p, std::vector<struct GeoPoint> pts) {
    ASSERT_TRUE(path_MoveTo(rc, p, pts[0].x, pts[0].y));
    // The index wraps at the last step, so the polygon draws its closing edge back to pts[0]. At
    // least one point is needed.
    for (size_t i = 1; i <= pts.size(); i++) ASSERT_TRUE(path_LineTo(rc, p, pts[i % pts.size()].x, pts[i % pts.size()].y));
}

TEST_F(RasterAgainstReference, ADozenShapes) {
    const struct {
        const char *what;
        std::function<void(struct RenderContext *, struct PathBuffer *)> build;
    } shapes[] = {
        {"circle", [](auto rc, auto p) { Ellipse(rc, p, 512, 384, 320, 320, FALSE); }},
        {"thin ellipse", [](auto rc, auto p) { Ellipse(rc, p, 500, 400, 460, 36, TRUE); }},
        {"ring", [](auto rc, auto p) { Ellipse(rc, p, 512, 384, 340, 340, FALSE); Ellipse(rc, p, 512, 384, 200, 160, TRUE); }},
        {"overlapping discs", [](auto rc, auto p) { Ellipse(rc, p, 400, 384, 240, 240, FALSE); Ellipse(rc, p, 600, 384, 240, 240, FALSE); }},
        {"star", [](auto rc, auto p) { Polygon(rc, p, {{512, 40}, {760, 700}, {100, 280}, {920, 280}, {260, 700}}); }},
        {"sliver", [](auto rc, auto p) { Polygon(rc, p, {{20, 100}, {1000, 130}, {1000, 141}}); }},
        {"needle", [](auto rc, auto p) { Polygon(rc, p, {{500, 10}, {513, 10}, {700, 760}}); }},
        {"square with a hole", [](auto rc, auto p) {
             Polygon(rc, p, {{80, 80}, {900, 80}, {900, 700}, {80, 700}});
             // Runs the opposite way round to the outer square, so the windings cancel to 0 and
             // the hole stays empty. The ring gets the same effect from its reversed inner
             // ellipse.
             Polygon(rc, p, {{300, 300}, {300, 500}, {600, 500}, {600, 300}}); }},
        {"rotated square", [](auto rc, auto p) { Polygon(rc, p, {{512, 50}, {850, 384}, {512, 718}, {174, 384}}); }},
        {"arrow", [](auto rc, auto p) { Polygon(rc, p, {{100, 300}, {600, 300}, {600, 150}, {950, 384}, {600, 618}, {600, 468}, {100, 468}}); }},
        {"rounded box", [](auto rc, auto p) {
             const struct GeoPoint q[16] = {{100, 100}, {180, 100}, {820, 100}, {864, 100}, {900, 136}, {900, 180},
                                            {900, 600}, {900, 644}, {864, 680}, {820, 680}, {180, 680}, {136, 680},
                                            {100, 644}, {100, 600}, {100, 180}, {100, 136}};
             ASSERT_TRUE(path_AddRoundRect(rc, p, q, FALSE)); }},
        {"s-curve", [](auto rc, auto p) {
             // The control points lie above and below the bitmap, at y = -200 and 1000 against a
             // range of 0 to 768. The figure is never led back to its start, so the closing edge
             // is left to both fills.
             ASSERT_TRUE(path_MoveTo(rc, p, 100, 700));
             ASSERT_TRUE(path_CurveTo(rc, p, 100, -200, 900, 1000, 950, 60));
             ASSERT_TRUE(path_LineTo(rc, p, 1000, 700)); }},
    };
    for (const auto &s : shapes) {
        rc_ResetPath(&rc_);
        s.build(&rc_, Path());
        // Adds the end word, which the shape builders above leave out.
        End();
        Compare(s.what);
    }
}

} // namespace
