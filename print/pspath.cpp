// Colours and grey levels of the PostScript output, and the path operators of the objects' outlines.
#include "print/psjob.h"

#include "app/window.h"
#include "graphics/path.h"
#include "graphics/render.h"
#include "objects/dob.h"

#include "plat/exec.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

namespace {

// Writes colours and outlines as PostScript text into a print job. A 12-bit colour, four bits each
// for red, green and blue, becomes either a grey level from 0 to 15 or three fractions of 15. An
// outline is walked step by step, with absolute moves and with lines and curves relative to the
// current point. psp_DrawObject joins the two: it asks the object for its attributes, moves the
// origin to its top left corner, writes the path and then paints it.
CONST_STRPTR S(const char *s) { return reinterpret_cast<CONST_STRPTR>(s); }

// The weights add up to 100, so the level stays within 0 to 15. 0xF80 gives (0 * 11 + 15 * 30 + 8
// * 59) / 100 = 922 / 100, cut to 9.
LONG greyOf(ULONG c) {
    const ULONG r = (c >> 8) & 0xF, g = (c >> 4) & 0xF, b = c & 0xF;
    return LONG((b * 11 + r * 30 + g * 59) / 100);
}

} // namespace

LONG ps_GreyLevel(struct PSJob *job, ULONG colour) {
    // Keeps the index inside the map's 4096 entries.
    colour &= 0xFFF;
    if (job && job->pj_GreyMap) return job->pj_GreyMap[colour];
    return greyOf(colour);
}

void ps_MakeGreyMap(struct PSJob *job) {
    if (!job || job->pj_GreyMap) return;
    auto *map = static_cast<UBYTE *>(AllocVec(4096, 0));
    // Without memory the job stays without a map, and ps_GreyLevel works out each level itself.
    if (!map) return;
    for (ULONG c = 0; c < 4096; ++c) map[c] = UBYTE(greyOf(c));
    job->pj_GreyMap = map;
}

void ps_SetColour(struct PSJob *job, ULONG colour) {
    const LONG r = LONG((colour >> 8) & 0xF), g = LONG((colour >> 4) & 0xF), b = LONG(colour & 0xF);
    // Equal parts are written as grey even in a colour job: 0x777 becomes "7 15 div sg".
    if ((r == g && g == b) || !(job && (job->pj_Flags & PSJF_COLOUR))) {
        ps_Printf(job, S("%ld 15 div sg\n"), ps_GreyLevel(job, colour));
        return;
    }
    ps_PutFixed(job, r, 15);
    ps_PutFixed(job, g, 15);
    ps_PutFixed(job, b, 15);
    ps_Puts(job, S("srgb\n"));
}

void psp_MoveTo(struct PSJob *job, LONG x, LONG y) {
    ps_PutFixed(job, x, 10);
    ps_PutFixed(job, y, 10);
    ps_Puts(job, S("m\n"));
}

void psp_LineTo(struct PSJob *job, LONG dx, LONG dy) {
    ps_PutFixed(job, dx, 10);
    ps_PutFixed(job, dy, 10);
    ps_Puts(job, S("rl\n"));
}

void psp_CurveTo(struct PSJob *job, LONG dx1, LONG dy1, LONG dx2, LONG dy2, LONG dx3, LONG dy3) {
    const LONG v[6] = {dx1, dy1, dx2, dy2, dx3, dy3};
    for (LONG n : v) ps_PutFixed(job, n, 10);
    ps_Puts(job, S("rc\n"));
}

void psp_PutPath(struct PSJob *job, const UWORD *path, LONG count) {
    struct PathCursor cur;
    path_StartWalk(&cur, path, count);
    for (;;) {
        struct PathStep s;
        path_NextStep(&cur, &s);
        const LONG *p = s.ps_P;
        switch (s.ps_Command) {
        case PATH_MOVE: psp_MoveTo(job, p[0], p[1]); break;
        case PATH_LINE: psp_LineTo(job, p[0] - s.ps_X0, p[1] - s.ps_Y0); break;
        case PATH_CURVE:
            psp_CurveTo(job, p[0] - s.ps_X0, p[1] - s.ps_Y0, p[2] - s.ps_X0, p[3] - s.ps_Y0, p[4] - s.ps_X0,
                        p[5] - s.ps_Y0);
            break;
        // The end of the path, or a step of another kind, ends the walk.
        default: return;
        }
    }
}

LONG psp_DrawObject(APTR object, const struct dobPrintPS *msg, const UWORD *path, LONG count) {
    if (!object || !msg || !msg->dp_Job) return 0;
    auto *job = static_cast<struct PSJob *>(msg->dp_Job);
    UQUAD left = 0, top = 0, line = 0, weight = 0, fill = 0, filled = 0, type = 0;
    const struct TagItem tags[] = {{DOBA_Left, IPTR(&left)},         {DOBA_Top, IPTR(&top)},
                                   {DOBA_LineColour, IPTR(&line)},   {DOBA_LineWeight, IPTR(&weight)},
                                   {DOBA_FillColour, IPTR(&fill)},   {DOBA_Filled, IPTR(&filled)},
                                   {DOBA_Type, IPTR(&type)},         {TAG_DONE, 0}};
    struct ShellOpGet get = {OM_GET, const_cast<struct TagItem *>(tags)};
    DoShellMethodA(object, &get);
    // Without an owner or a render context both colours fall back to 0, which is black.
    struct RenderContext *rc = job->pj_Owner ? job->pj_Owner->ad_Render : nullptr;
    const ULONG line12 = rc ? rc_Colour12(rc, LONG(line)) : 0, fill12 = rc ? rc_Colour12(rc, LONG(fill)) : 0;
    const struct Rect32 &page = msg->dp_Clip;
    ps_Puts(job, S("gs "));
    ps_PutFixed(job, LONG(QUAD(left)) - page.x, 10);
    // PostScript's y runs upwards, so the top is measured from the page's lower edge, and the
    // scale of 1 -1 lets the path keep its downward y. With page.y 0, a height of 7920 and a top
    // of 720, y is 7200, written as 720.
    ps_PutFixed(job, page.y + page.h - LONG(QUAD(top)), 10);
    ps_Puts(job, S("tr 1 -1 scale n\n"));
    psp_PutPath(job, path, count);
    if (type == OT_LINE) {
        ps_SetColour(job, line12);
        ps_Puts(job, S("fill\n"));
    } else {
        if (filled) {
            ps_SetColour(job, fill12);
            // PostScript's fill clears the path, so it runs on a saved state and leaves the path
            // for the stroke below.
            ps_Puts(job, S("gs fill gr\n"));
        }
        if (WORD(weight)) {
            ps_PutFixed(job, WORD(weight), 10);
            ps_Puts(job, S("slw 1 slc 1 slj\n"));
            ps_SetColour(job, line12);
            ps_Puts(job, S("st\n"));
        }
    }
    ps_Puts(job, S("gr\n"));
    return 0;
}
