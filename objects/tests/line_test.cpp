// The line class: attributes, bounds (with the long-line length), the filled band and arrowhead on a 1-plane
// bitmap, hit tests, end-point drags and undo states.
#include "pathwalk.h"
#include "probe_class.h"

#include "graphics/path.h"
#include "graphics/render.h"
#include "objects/line.h"
#include "print/psjob.h"

#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/keymap.h"

#include <gtest/gtest.h>

namespace dob_test {
namespace {

class Lines : public RootFixture {
protected:
    struct DocObject *Line(LONG x, LONG y, LONG w, LONG h, std::initializer_list<struct TagItem> more = {}) {
        std::vector<struct TagItem> tags = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_Left, IPTR(x)},
                                            {DOBA_Top, IPTR(y)}, {DOBA_Width, IPTR(w)}, {DOBA_Height, IPTR(h)}};
        tags.insert(tags.end(), more.begin(), more.end());
        tags.push_back({TAG_DONE, 0});
        APTR o = NewShellObjectA(nullptr, LINE_CLASS, tags.data());
        if (o) made_.push_back(o);
        return static_cast<struct DocObject *>(o);
    }
    static struct LineData *L(APTR o) {
        return static_cast<struct LineData *>(SHELL_INST_DATA(gob_Classes[GOB_LINE], o));
    }
};

TEST_F(Lines, AttributesAnswerTheLinesOwnGeometry) {
    struct DocObject *o = Line(100, 200, -50, 30, {{DOBA_LineWeight, 20}, {DOBA_ShapeVariant, 5},
                                                    {DOBA_WrapDistance, 0xFFFF}, {DOBA_LineColour, 3}});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(LONG(dob_Get(o, DOBA_Width)), -50);
    EXPECT_EQ(LONG(dob_Get(o, DOBA_Height)), 30);
    EXPECT_EQ(dob_Get(o, LINEA_Arrow), 1u);
    EXPECT_EQ(dob_Get(o, DOBA_ShapeVariant), 1u);
    EXPECT_EQ(SIPTR(dob_Get(o, DOBA_WrapDistance)), -1);
    EXPECT_EQ(dob_Get(o, DOBA_LineWeight), 20u);
    EXPECT_EQ(dob_Get(o, DOBA_Type), IPTR(OT_LINE));
    EXPECT_EQ(dob_Get(o, DOBA_SettingsKind), IPTR(SK_LINE));
    struct Rect32 r = {};
    const struct TagItem get[] = {{DOBA_Rect, IPTR(&r)}, {TAG_DONE, 0}};
    struct ShellOpGet og = {OM_GET, const_cast<struct TagItem *>(get)};
    EXPECT_EQ(Send(o, &og), 1u);
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.w, -50);
    auto *pa = reinterpret_cast<struct PointArray *>(dob_Get(o, DOBA_Outline));
    ASSERT_NE(pa, nullptr);
    EXPECT_EQ(pa->pa_Count, 2);
    EXPECT_EQ(pa->pa_Doc[1].x, 50);
    EXPECT_EQ(pa->pa_Doc[1].y, 230);
    Set(o, {{DOBA_LineColourName, IPTR("no such colour")}});
    EXPECT_EQ(dob_Get(o, DOBA_LineColour), 3u);
}

TEST_F(Lines, BoundsOfTheThickLine) {
    struct Case {
        LONG w, h, weight, arrow, wrap, dist;
        struct Rect32 want;
    } cases[] = {
        {720, 0, 10, 0, 0, 0, {1000, 995, 720, 10}},        // horizontal: the band about the line
        {0, -720, 10, 0, 0, 0, {995, 280, 10, 720}},        // upward: mirrored
        {0, 0, 40, 0, 0, 0, {1000, 1000, 1, 1}},            // zero length: every corner on the start
        {0, 0, 40, 0, 1, 20, {980, 980, 40, 40}},           // ... grown by the run-around distance
        {720, 0, 1, 1, 0, 0, {1000, 978, 720, 45}},         // hairline with an arrowhead: the least head
        {720, 0, 20, 1, 0, 0, {1000, 970, 720, 60}},        // three times the weight
    };
    for (const Case &c : cases) {
        struct DocObject *o = Line(1000, 1000, c.w, c.h, {{DOBA_LineWeight, IPTR(c.weight)},
                                                           {DOBA_ShapeVariant, IPTR(c.arrow)},
                                                           {DOBA_WrapMode, IPTR(c.wrap)},
                                                           {DOBA_WrapDistance, IPTR(c.dist)}});
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->do_Rect.x, c.want.x) << c.w << "," << c.h;
        EXPECT_EQ(o->do_Rect.y, c.want.y) << c.w << "," << c.h;
        EXPECT_EQ(o->do_Rect.w, c.want.w) << c.w << "," << c.h;
        EXPECT_EQ(o->do_Rect.h, c.want.h) << c.w << "," << c.h;
    }
}

// Lines past about 64 inches: width² + height² does not fit 32 bits.
TEST_F(Lines, LongLinesKeepTheirLength) {
    EXPECT_EQ(line_Length(3, 4), 5);
    EXPECT_EQ(line_Length(0, 0), 1);
    EXPECT_EQ(line_Length(60000, 80000), 100000);
    EXPECT_EQ(line_Length(-2000000, 0), 2000000);
    struct DocObject *o = Line(0, 0, 60000, 80000, {{DOBA_LineWeight, 10}});
    ASSERT_NE(o, nullptr);
    // the band's corners turned by cosine 0.6, sine 0.8: x from -4 to 60003, y from 3 to 80003 (less -3)
    EXPECT_EQ(o->do_Rect.x, -4);
    EXPECT_EQ(o->do_Rect.w, 60008);
    EXPECT_EQ(o->do_Rect.y, -3);
    EXPECT_EQ(o->do_Rect.h, 80006);
}

TEST_F(Lines, BandAndArrowheadFilledOnAOnePlaneBitmap) {
    RC()->rc_Flags |= RC_PRINTING;   // the fill pen is the 12-bit colour: white sets the one plane
    const LONG ink = 2;
    ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[ink].ce_RGB = 0xFFFFFF;
    struct BitMap *bm = AllocBitMap(120, 60, 1, BMF_CLEAR, nullptr);
    ASSERT_NE(bm, nullptr);
    struct RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = bm;
    // from (10, 20) to (90, 20) pixels at 72 dpi, 40 units (4 pixels) thick
    struct DocObject *band = Line(100, 200, 800, 0, {{DOBA_LineWeight, 40}, {DOBA_LineColour, IPTR(ink)}});
    ASSERT_NE(band, nullptr);
    struct dobDraw draw = {DOBM_DRAW, &rp, {0, 0, 120, 60}, {0, 0}, nullptr};
    EXPECT_EQ(Send(band, &draw), 1u);
    EXPECT_EQ(draw.dd_Area.x, 0);   // given back as it came
    const bool on = ReadPixel(&rp, 50, 18) != 0;
    EXPECT_TRUE(on);
    EXPECT_NE(ReadPixel(&rp, 50, 21), 0);
    EXPECT_EQ(ReadPixel(&rp, 50, 16), 0);
    EXPECT_EQ(ReadPixel(&rp, 50, 23), 0);
    EXPECT_EQ(ReadPixel(&rp, 9, 20), 0);
    EXPECT_EQ(ReadPixel(&rp, 91, 20), 0);
    // an arrowed hairline from (10, 45) to (100, 45): the head is 6.75 pixels long and 4.5 wide
    struct DocObject *arrow = Line(100, 450, 900, 0, {{DOBA_LineWeight, 1}, {DOBA_ShapeVariant, 1}, {DOBA_LineColour, IPTR(ink)}});
    ASSERT_NE(arrow, nullptr);
    Send(arrow, &draw);
    EXPECT_NE(ReadPixel(&rp, 94, 43), 0);   // the head's base, above the shaft
    EXPECT_NE(ReadPixel(&rp, 94, 46), 0);   // and below
    EXPECT_EQ(ReadPixel(&rp, 60, 43), 0);   // the shaft is no thicker than a hairline
    EXPECT_EQ(ReadPixel(&rp, 101, 45), 0);  // nothing past the tip
    FreeBitMap(bm);
}

TEST_F(Lines, HitsWithinThreePixels) {
    // from (10, 10) to (60, 10) pixels at 72 dpi
    struct DocObject *o = Line(100, 100, 500, 0, {{DOBA_LineWeight, 10}});
    ASSERT_NE(o, nullptr);
    struct Case {
        struct GeoPoint at;
        IPTR want;
    } cases[] = {
        {{30, 13}, HDL_INSIDE}, {{30, 14}, 0}, {{30, 7}, HDL_INSIDE}, {{30, 6}, 0},
        {{58, 11}, HDL_LINEEND}, {{12, 9}, HDL_LINESTART}, {{64, 10}, 0},
    };
    for (const Case &c : cases) {
        struct dobHitTest hit = {DOBM_HITTEST, {0, 0}, c.at};
        EXPECT_EQ(Send(o, &hit), c.want) << c.at.x << "," << c.at.y;
    }
    // both ends in the probe: the end point wins
    struct DocObject *shortLine = Line(100, 300, 20, 0);
    struct dobHitTest hit = {DOBM_HITTEST, {0, 0}, {11, 30}};
    EXPECT_EQ(Send(shortLine, &hit), IPTR(HDL_LINEEND));
    shortLine->do_Flags |= DOBF_PENDING;
    hit.dh_Dev = {500, 500};
    EXPECT_EQ(Send(shortLine, &hit), IPTR(HDL_LINEEND));
}

TEST_F(Lines, DraggingAnEndPointSetsTheGeometry) {
    struct DocObject *o = Line(100, 100, 500, 0);
    ASSERT_NE(o, nullptr);
    struct DragState *drag = Drag();
    drag->ds_Object = o;
    drag->ds_Handle = HDL_LINEEND;
    drag->ds_Transform.mode = DTM_RESIZE;
    drag->ds_Transform.newX = 300;
    drag->ds_Transform.newY = 50;
    struct dobDrag move = {DOBM_DRAGMOVE, drag};
    EXPECT_EQ(Send(o, &move), 0u);
    // the feedback drawn at 72 dpi between move and end does not leak pixels into the geometry
    struct BitMap *bm = AllocBitMap(80, 40, 1, BMF_CLEAR, nullptr);
    ASSERT_NE(bm, nullptr);
    struct RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = bm;
    SetDrMd(&rp, COMPLEMENT);
    struct dobDrawHandles dd = {DOBM_DRAWDRAG, drag, &rp, {0, 0, 80, 40}, {0, 0}};
    Send(o, &dd);
    FreeBitMap(bm);
    struct dobDrag end = {DOBM_DRAGEND, drag};
    Send(o, &end);
    EXPECT_EQ(LONG(dob_Get(o, DOBA_Left)), 100);
    EXPECT_EQ(LONG(dob_Get(o, DOBA_Width)), 200);
    EXPECT_EQ(LONG(dob_Get(o, DOBA_Height)), -50);
    drag->ds_Object = nullptr;
    struct dobDragStart start = {DOBM_DRAGSTART, drag, nullptr};
    drag->ds_Handle = 0x100;
    EXPECT_EQ(Send(o, &start), 1u);
}

// An end point's drag: Alt turns the line about its middle (not a new line's), Shift or the constrained line
// tool keeps it to 45-degree steps, Control puts the pointer on the grid.
TEST_F(Lines, EndPointDragModesByQualifier) {
    struct DocObject *o = Line(1000, 1000, 800, 400);
    ASSERT_NE(o, nullptr);
    ad_->ad_SnapLength = 720;
    ad_->ad_SnapCount = 8;   // a grid of 90 units
    struct Case {
        UWORD qualifier;
        UWORD flags;
        UBYTE mode, constraint;
        LONG anchorX, newX;
    } cases[] = {
        {0, 0, DTM_RESIZE, DTC_NONE, 1000, 1043},
        {IEQUALIFIER_LALT, 0, DTM_ROTATE, DTC_NONE, 1400, 1043},
        {IEQUALIFIER_LALT, DOBF_PENDING, DTM_RESIZE, DTC_NONE, 1000, 1043},
        {IEQUALIFIER_LSHIFT, 0, DTM_RESIZE, DTC_45DEGREES, 1000, 1043},
        {0, DOBF_CONSTRAINED, DTM_RESIZE, DTC_45DEGREES, 1000, 1043},
        {IEQUALIFIER_CONTROL, 0, DTM_RESIZE, DTC_NONE, 1000, 1080},
    };
    struct DragState *drag = Drag();
    for (const Case &c : cases) {
        o->do_Flags = UWORD((o->do_Flags & ~(DOBF_PENDING | DOBF_CONSTRAINED)) | c.flags);
        drag->ds_Handle = HDL_LINEEND;
        drag->ds_Transform = {};
        drag->ds_Transform.newX = 1043;
        drag->ds_Transform.newY = 1043;
        struct IntuiMessage im = {};
        im.Qualifier = c.qualifier;
        struct dobDragStart start = {DOBM_DRAGSTART, drag, &im};
        Send(o, &start);
        const struct GeoTransform &tf = drag->ds_Transform;
        EXPECT_EQ(tf.mode, c.mode) << c.qualifier << "/" << c.flags;
        EXPECT_EQ(tf.constraint, c.constraint) << c.qualifier << "/" << c.flags;
        EXPECT_EQ(tf.anchorX, c.anchorX) << c.qualifier << "/" << c.flags;
        EXPECT_EQ(tf.oldX, 1800) << c.qualifier << "/" << c.flags;   // the end point is the one dragged
        if (c.mode == DTM_RESIZE) {
            EXPECT_EQ(tf.newX, c.newX) << c.qualifier << "/" << c.flags;
        }
    }
    o->do_Flags &= UWORD(~(DOBF_PENDING | DOBF_CONSTRAINED));
}

TEST_F(Lines, UndoStatesExchangeTheFields) {
    struct DocObject *o = Line(100, 100, 500, 0, {{DOBA_LineWeight, 10}});
    ASSERT_NE(o, nullptr);
    struct dobState ns = {DOBM_NEWSTATE, DOBSTATE_CHANGE, nullptr};
    auto *state = reinterpret_cast<struct ObjectState *>(Send(o, &ns));
    ASSERT_NE(state, nullptr);
    Set(o, {{DOBA_Width, 0}, {DOBA_Height, 700}, {DOBA_LineWeight, 40}, {DOBA_ShapeVariant, 1}});
    const struct Rect32 changed = o->do_Rect;
    struct dobState restore = {DOBM_RESTORESTATE, DOBSTATE_CHANGE, state};
    Send(o, &restore);
    EXPECT_EQ(L(o)->ld_Width, 500);
    EXPECT_EQ(L(o)->ld_Height, 0);
    EXPECT_EQ(L(o)->ld_Weight, 10);
    EXPECT_EQ(L(o)->ld_Arrow, 0);
    EXPECT_EQ(o->do_Rect.h, 10);   // the bounds follow
    Send(o, &restore);
    EXPECT_EQ(L(o)->ld_Height, 700);
    EXPECT_EQ(L(o)->ld_Arrow, 1);
    EXPECT_EQ(o->do_Rect.w, changed.w);
    struct dobState dispose = {DOBM_DISPOSESTATE, DOBSTATE_CHANGE, state};
    Send(o, &dispose);
}

TEST_F(Lines, OutlinePathsInTheirUnits) {
    int job = 0;
    struct Case {
        LONG w, h, weight, dpi;
        bool printing;
        std::vector<Pt> want;
    } cases[] = {
        // a hairline collapses at 72 dpi: pushed an eighth to each side, the direction rounded to whole pixels
        {720, 0, 1, 72, false, {{0, -1}, {576, -1}, {576, 1}, {0, 1}, {0, -1}}},
        {0, 720, 1, 72, false, {{1, 0}, {1, 576}, {-1, 576}, {-1, 0}, {1, 0}}},
        // a point thick at 300 dpi: eighths of a pixel
        {720, 0, 10, 300, false, {{0, -16}, {2400, -16}, {2400, 16}, {0, 16}, {0, -16}}},
        // in 1/720 inch for a PostScript job
        {720, 0, 10, 72, true, {{0, -5}, {720, -5}, {720, 5}, {0, 5}, {0, -5}}},
        // no weight: there and back, on screen in whole pixels
        {720, 360, 0, 72, false, {{0, 0}, {576, 288}, {0, 0}}},
        {720, 360, 0, 72, true, {{0, 0}, {720, 360}, {0, 0}}},
    };
    for (const Case &c : cases) {
        gob_app_SetResolution(&wc_, ad_.get(), c.dpi, c.dpi);
        RC()->rc_Flags = c.printing ? (RC()->rc_Flags | RC_PRINTING) : (RC()->rc_Flags & ~ULONG(RC_PRINTING));
        ad_->ad_PSJob = c.printing ? &job : nullptr;
        struct DocObject *o = Line(100, 100, c.w, c.h, {{DOBA_LineWeight, IPTR(c.weight)}});
        ASSERT_NE(o, nullptr);
        struct BitMap *bm = AllocBitMap(8, 8, 1, BMF_CLEAR, nullptr);
        struct RastPort rp;
        InitRastPort(&rp);
        rp.BitMap = bm;
        struct dobDraw draw = {DOBM_DRAW, &rp, {0, 0, 8, 8}, {0, 0}, nullptr};
        Send(o, &draw);   // the first use builds the cache, in the job's unit while a job prints
        FreeBitMap(bm);
        ASSERT_NE(L(o)->ld_Path, nullptr) << c.w << "," << c.h << " at " << c.dpi;
        EXPECT_EQ(PathPoints(L(o)->ld_Path, L(o)->ld_PathSize), c.want) << c.w << "," << c.h << " at " << c.dpi;
    }
    ad_->ad_PSJob = nullptr;
}

TEST_F(Lines, HandlesAtBothEndsAndNoOutlineWithoutMemory) {
    struct DocObject *o = Line(100, 100, 400, 0, {{DOBA_LineWeight, 10}});
    ASSERT_NE(o, nullptr);
    struct BitMap *bm = AllocBitMap(80, 40, 1, BMF_CLEAR, nullptr);
    ASSERT_NE(bm, nullptr);
    struct RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = bm;
    SetDrMd(&rp, COMPLEMENT);
    struct dobDrawHandles dh = {DOBM_DRAWHANDLES, Drag(), &rp, {0, 0, 80, 40}, {0, 0}};
    Send(o, &dh);
    EXPECT_NE(ReadPixel(&rp, 8, 10), 0);    // the start's box, (10, 10) less 2
    EXPECT_NE(ReadPixel(&rp, 52, 12), 0);   // the end's, (50, 10) plus 2
    EXPECT_EQ(ReadPixel(&rp, 30, 10), 0);   // no handle between them
    FreeBitMap(bm);
    // without memory for the outline: no outline, no hit, no drag
    struct dobFlushCache flush = {DOBM_FLUSHCACHE, 4};
    Send(o, &flush);
    RC()->rc_FailAlloc = 1;
    EXPECT_EQ(dob_Get(o, DOBA_Outline), 0u);
    struct DragState *drag = Drag();
    drag->ds_Handle = HDL_LINEEND;
    struct dobDragStart start = {DOBM_DRAGSTART, drag, nullptr};
    EXPECT_EQ(Send(o, &start), 0u);
    RC()->rc_FailAlloc = 0;
    EXPECT_NE(dob_Get(o, DOBA_Outline), 0u);
}

TEST_F(Lines, PostScriptAndPdfOutput) {
    struct PSJob *job = ps_OpenJob(ad_.get(), 0);
    ASSERT_NE(job, nullptr);
    RC()->rc_Flags |= RC_PRINTING;
    const auto print = [&](struct DocObject *o) {
        struct dobFlushCache flush = {DOBM_FLUSHCACHE, 4};
        Send(o, &flush);
        struct dobPrintPS msg = {DOBM_PRINTPS, job, {0, 0, 6120, 7920}};
        EXPECT_EQ(Send(o, &msg), 0u);
        ps_Write(job, nullptr, 0);
        ULONG n = 0;
        CONST_STRPTR t = ps_MemoryText(job, &n);
        std::string out(reinterpret_cast<const char *>(t), n);
        job->pj_MemLength = 0;
        return out;
    };
    // a plain line of one point from (72, 144) to (144, 144) points on a letter page: y up from the bottom
    struct DocObject *plain = Line(720, 1440, 720, 0, {{DOBA_LineWeight, 10}});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(print(plain), "clw crgb 0 15 div sg\n1 slw 72 648 m 144 648 l st srgb slw\n");
    // an arrowed line: its outline filled in the line colour (the head rounded to whole units)
    struct DocObject *arrow = Line(720, 1440, 720, 0, {{DOBA_LineWeight, 10}, {DOBA_ShapeVariant, 1}});
    EXPECT_EQ(print(arrow), "gs 72 648 tr 1 -1 scale n\n"
                            "0 -0.50 m\n65.30 0 rl\n0 -1.70 rl\n6.70 2.20 rl\n-6.70 2.30 rl\n0 -1.80 rl\n"
                            "-65.30 0 rl\n0 -1 rl\n"
                            "0 15 div sg\nfill\ngr\n");
    // without weight nothing at all
    EXPECT_EQ(print(Line(720, 1440, 720, 0, {{DOBA_LineWeight, 0}})), "");
    EXPECT_EQ(print(Line(720, 1440, 720, 0, {{DOBA_LineWeight, 0}, {DOBA_ShapeVariant, 1}})), "");
    // PDF: the stroke in whole points, at least one, from the start relative to the page's corner
    struct DocObject *thick = Line(800, 1500, -300, 200, {{DOBA_LineWeight, 45}});
    struct DocObject *thin = Line(800, 1500, 10, 0, {{DOBA_LineWeight, 5}});
    struct dobPrintPDF pdf = {DOBM_PRINTPDF, nullptr, nullptr, {100, 1000, 6120, 7920}};
    Calls().Clear();
    Send(thick, &pdf);
    Send(thin, &pdf);
    Send(Line(0, 0, 100, 100, {{DOBA_LineWeight, 0}}), &pdf);
    const auto widths = Calls().Of("pdf_SetLineWidth");
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_EQ(LONG(widths[0].args[1]), 4);
    EXPECT_EQ(LONG(widths[1].args[1]), 1);
    const auto moves = Calls().Of("pdf_MoveTo"), lines = Calls().Of("pdf_LineTo");
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(LONG(moves[0].args[1]), 700);
    EXPECT_EQ(LONG(moves[0].args[2]), 500);
    EXPECT_EQ(LONG(lines[0].args[1]), -300);
    EXPECT_EQ(LONG(lines[0].args[2]), 200);
    EXPECT_EQ(Calls().Count("pdf_Stroke"), 2u);
    EXPECT_EQ(Calls().Count("pdf_SetStrokeColour"), 2u);
    EXPECT_EQ(Calls().Count("pdf_DrawObject"), 0u);
    ad_->ad_PDFJob = job;
    Send(arrow, &pdf);   // the outline goes to the path output
    ASSERT_EQ(Calls().Count("pdf_DrawObject"), 1u);
    EXPECT_EQ(Calls().Of("pdf_DrawObject")[0].args[0], IPTR(arrow));
    ad_->ad_PDFJob = nullptr;
    ps_Close(ad_.get());
}

} // namespace
} // namespace dob_test
