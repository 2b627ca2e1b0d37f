// A ruler's scale: the tick pattern of a unit at a level and the spacings at the display resolution, raised to
// a coarser level while ticks would come closer than two pixels.
#include "styles/rulers.h"

#include "app/window.h"
#include "plat/qvshell.h"

#include <cstring>

namespace {

// Builds a ruler's scale in two steps: rul_SetTickLevels picks the tick lengths for a unit and
// level, and rul_ComputeScale turns them into pixel spacings, trying levels 1 to 3 until the ticks
// are far enough apart. The drawing code walks the resulting arrays in a circle, one round per
// major interval.
void fill(struct RulerScale *rs, WORD count, const WORD *lengths) {
    rs->rs_TickCount = count;
    std::memcpy(rs->rs_Lengths, lengths, size_t(count) * sizeof(WORD));
}

}  // namespace

void rul_SetTickLevels(struct RulerScale *rs, WORD unit, WORD level, WORD direction, BOOL interlaced) {
    // Lengths rise from a to d; d marks the last tick, which closes the major interval.
    WORD a = 1, b = 2, c = 3, d = 6;
    if (interlaced) a = 2, b = 4, c = 6, d = 9;
    else if (direction == 0) a = 2, b = 4, c = 6, d = 11;
    WORD t[RUL_MAXTICKS];
    switch (unit) {
    // This unit ignores the level, so a raise repeats the same pattern until level 3 accepts it.
    case 0: {
        rs->rs_Major = 720, rs->rs_LabelStep = 1;
        static const WORD laced[16] = {1, 3, 1, 5, 1, 3, 1, 8, 1, 3, 1, 5, 1, 3, 1, 12};
        if (interlaced) return fill(rs, 16, laced);
        const WORD eight[8] = {a, b, a, c, a, b, a, d};
        return fill(rs, 8, eight);
    }
    case 1:
        rs->rs_Major = 567, rs->rs_LabelStep = 2;
        if (level == 1) {
            for (int i = 0; i < 20; i++) t[i] = a;
            t[4] = b, t[9] = c, t[14] = b, t[19] = d;
            return fill(rs, 20, t);
        }
        if (level == 2) {
            const WORD four[4] = {a, b, a, d};
            return fill(rs, 4, four);
        }
        t[0] = a, t[1] = d;
        return fill(rs, 2, t);
    case 2:
        rs->rs_Major = 720, rs->rs_LabelStep = 6;
        if (level == 1) {
            // Even indices get a, odd ones b and c in turn; the last is then replaced by d.
            for (int i = 0; i < 24; i++) t[i] = (i % 2 == 0) ? a : (i % 4 == 1 ? b : c);
            t[23] = d;
            return fill(rs, 24, t);
        }
        if (level == 2) {
            for (int i = 0; i < 12; i++) t[i] = (i % 2 == 0) ? a : b;
            t[11] = d;
            return fill(rs, 12, t);
        }
        for (int i = 0; i < 6; i++) t[i] = a;
        t[5] = d;
        return fill(rs, 6, t);
    default: return;   // no other unit is set
    }
}

void rul_ComputeScale(struct RulerScale *rs, WORD resolution, WORD unit, WORD direction, BOOL interlaced) {
    rs->rs_Direction = direction;
    rs->rs_Unit = unit;
    if (unit < 0 || unit > 2) return;
    const LONG r = resolution > 0 ? resolution : 0;
    // Length of a major interval in thousandths of a pixel: for unit 1 a resolution of 72 gives
    // 56692.
    const LONG scale = unit == 1 ? r * 1000 * 200 / 254 : r * 1000;
    for (WORD level = 1;; level++) {
        rul_SetTickLevels(rs, unit, level, direction, interlaced);
        const WORD count = rs->rs_TickCount;
        LONG previous = 0, before = 0;
        bool raised = false;
        for (WORD i = 0; i < count; i++) {
            const LONG position = (LONG(i + 1) * scale / count) / 1000;
            rs->rs_Spacings[i] = WORD(position - before);
            before = position;
            // Ticks less than two pixels apart send the loop to the next level; level 3 is taken
            // as it is. Unit 2 at 36: 24 ticks put the first at 1, too close, while 12 ticks stand
            // 3 apart.
            if (position - 1 <= previous && level + 1 <= 3) {
                raised = true;
                break;
            }
            previous = position;
        }
        if (raised) continue;
        // Puts the wider of the last two gaps first. Their sum, and so the major tick, stays put:
        // 2, 3 becomes 3, 2.
        if (count >= 2 && rs->rs_Spacings[count - 2] < rs->rs_Spacings[count - 1]) {
            const WORD s = rs->rs_Spacings[count - 2];
            rs->rs_Spacings[count - 2] = rs->rs_Spacings[count - 1];
            rs->rs_Spacings[count - 1] = s;
        }
        break;
    }
    rs->rs_Scale = scale;
}

void rul_SetRulerScale(struct WinContext *wc, struct CTAppData *ad, WORD ruler, WORD unit, WORD direction) {
    if (!ad || ruler < 0 || ruler > 1) return;
    // The direction, not the ruler's index, selects the resolution.
    const WORD r = direction == 0 ? ad->ad_DisplayScale[1] : ad->ad_DisplayScale[0];
    rul_ComputeScale(&ad->ad_Rulers[ruler], r, unit, direction, wc && wc->wc_GUI.gui_Interlaced);
}
