// The position page's fields for an object's rectangle (tops counted across pages) and back.
#include "objects/obprefs.h"

namespace {

// The checks work on long long so that sums and products can be formed first and tested
// afterwards.
bool fits(long long v, long long lo, long long hi) { return v >= lo && v <= hi; }
bool isLong(long long v) { return fits(v, -2147483647LL - 1, 2147483647LL); }

} // namespace

// A line's rect[2] and rect[3] are offsets from its start and are shown as an end point; other
// objects show them as a size. With a page height of 1000, a top of 2500 shows as page 3, Y 500. A
// negative top, or no page height, gives page 1 with the top unchanged.
extern "C" void obprf_ShowPosition(BOOL line, const LONG rect[4], LONG pageHeight, struct ObprfPosition *pos) {
    if (!rect || !pos) return;
    long long top = rect[1];
    long long page = pageHeight > 0 && top >= 0 ? top / pageHeight + 1 : 1;
    long long y = top - (page - 1) * (pageHeight > 0 ? pageHeight : 0);
    pos->pf_X = rect[0];
    pos->pf_Y = LONG(y);
    pos->pf_Page = LONG(page);
    long long x2 = line ? (long long)rect[0] + rect[2] : rect[2];
    // The end is counted from the start's page, so it may exceed the page height: Y 500 with an
    // offset of 700 shows 1200.
    long long y2 = line ? y + rect[3] : rect[3];
    pos->pf_X2 = isLong(x2) ? LONG(x2) : rect[2];
    pos->pf_Y2 = isLong(y2) ? LONG(y2) : rect[3];
}

// Results are gathered in out and copied to rect only after every check has passed, so FALSE means
// the rectangle is unchanged.
extern "C" BOOL obprf_LeavePosition(BOOL line, const struct ObprfPosition *shown,
                                    const struct ObprfPosition *entered, LONG pageHeight, LONG rect[4]) {
    if (!shown || !entered || !rect) return FALSE;
    if (entered->pf_Page < 1) return FALSE;
    bool xChanged = entered->pf_X != shown->pf_X, yChanged = entered->pf_Y != shown->pf_Y;
    bool pageChanged = entered->pf_Page != shown->pf_Page;
    bool x2Changed = entered->pf_X2 != shown->pf_X2, y2Changed = entered->pf_Y2 != shown->pf_Y2;
    // Only changed fields are checked for range, so an object already outside the limits can still
    // have its other fields edited.
    auto coord = [](bool changed, LONG v) { return !changed || fits(v, OBPRF_COORD_MIN, OBPRF_COORD_MAX); };
    if (!coord(xChanged, entered->pf_X) || !coord(yChanged, entered->pf_Y)) return FALSE;
    if (line) {
        if (!coord(x2Changed, entered->pf_X2) || !coord(y2Changed, entered->pf_Y2)) return FALSE;
    } else {
        if (x2Changed && !fits(entered->pf_X2, 1, OBPRF_COORD_MAX)) return FALSE;
        if (y2Changed && !fits(entered->pf_Y2, 1, OBPRF_COORD_MAX)) return FALSE;
    }
    long long out[4] = {rect[0], rect[1], rect[2], rect[3]};
    long long height = pageHeight > 0 ? pageHeight : 0;
    if (xChanged) out[0] = entered->pf_X;
    // Y and page together make the top, so a change to either recomputes it: page 3, Y 500 and
    // height 1000 give 2500.
    if (yChanged || pageChanged) out[1] = (long long)entered->pf_Y + height * (entered->pf_Page - 1LL);
    if (line) {
        // Moving only the start keeps the end where it was: X going from 10 to 30 with X2 at 100
        // shortens the offset from 90 to 70. A change of page alone moves both ends and leaves the
        // offsets as they are.
        if (xChanged || x2Changed) out[2] = (long long)entered->pf_X2 - entered->pf_X;
        if (yChanged || y2Changed) out[3] = (long long)entered->pf_Y2 - entered->pf_Y;
    } else {
        if (x2Changed) out[2] = entered->pf_X2;
        if (y2Changed) out[3] = entered->pf_Y2;
    }
    // Fields within range can still combine to too much: page 3000001 at height 1000 puts the top
    // at 3000000000, beyond a LONG.
    for (long long v : out)
        if (!isLong(v)) return FALSE;
    for (int i = 0; i < 4; i++) rect[i] = LONG(out[i]);
    return TRUE;
}
