// The render context's units and output state: printing tests, snapping, document to device rectangles.
#include "graphics/render.h"

#include "app/window.h"

#include <cstdint>

BOOL rc_IsPrintingPS(struct RenderContext *rc) {
    return rc && (rc->rc_Flags & RC_PRINTING) && rc->rc_Document && rc->rc_Document->ad_PSJob;
}

BOOL rc_IsPrintingPDF(struct RenderContext *rc) {
    return rc && (rc->rc_Flags & RC_PRINTING) && rc->rc_Document && rc->rc_Document->ad_PDFJob;
}

namespace {
// |v| to the nearest multiple of step (halves away from zero), the sign kept; step > 0.
int64_t roundToStep(int64_t v, int64_t step) {
    const int64_t a = v < 0 ? -v : v;
    const int64_t m = (a + step / 2) / step * step;
    return v < 0 ? -m : m;
}

LONG clampLong(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : LONG(v); }
} // namespace

LONG rc_SnapToGrid(struct RenderContext *rc, LONG v) {
    if (!rc || !rc->rc_Document) return v;
    const struct CTAppData *ad = rc->rc_Document;
    // a count of 0, or a length below the count, is no step
    if (ad->ad_SnapCount <= 0) return v;
    const LONG step = ad->ad_SnapLength / ad->ad_SnapCount;
    if (step <= 0) return v;
    return clampLong(roundToStep(v, step));
}

LONG rc_SnapToDevice(LONG length, LONG dpi, LONG pixels) {
    const LONG d = geo_MulDivRound(pixels, 720, dpi);
    if (d <= 0) return length;
    int64_t n = ((length < 0 ? -int64_t(length) : int64_t(length)) + d / 2) / d;
    if (n < 1) n = 1;
    return clampLong(length < 0 ? -n * d : n * d);
}

namespace {
void convert(struct Rect32 *r, LONG xmul, LONG xdiv, LONG ymul, LONG ydiv) {
    const LONG x0 = geo_MulDivRound(r->x, xmul, xdiv), x1 = geo_MulDivRound(LONG(int64_t(r->x) + r->w), xmul, xdiv);
    const LONG y0 = geo_MulDivRound(r->y, ymul, ydiv), y1 = geo_MulDivRound(LONG(int64_t(r->y) + r->h), ymul, ydiv);
    r->x = x0;
    r->y = y0;
    r->w = LONG(int64_t(x1) - x0);
    r->h = LONG(int64_t(y1) - y0);
}
} // namespace

void rc_DocToDevice(struct RenderContext *rc, struct Rect32 *r) { convert(r, rc->rc_XRes, 720, rc->rc_YRes, 720); }

void rc_DeviceToDoc(struct RenderContext *rc, struct Rect32 *r) { convert(r, 720, rc->rc_XRes, 720, rc->rc_YRes); }

void rc_SetSnapUnit(struct CTAppData *ad, WORD unit) {
    // the top ruler's major interval and its ticks: an eighth inch, a twentieth centimetre, a pica's 24th
    switch (unit) {
    case 1: ad->ad_SnapLength = 567; ad->ad_SnapCount = 20; break;
    case 2: ad->ad_SnapLength = 720; ad->ad_SnapCount = 24; break;
    default: ad->ad_SnapLength = 720; ad->ad_SnapCount = 8; break;
    }
}
