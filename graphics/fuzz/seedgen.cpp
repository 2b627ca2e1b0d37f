// Seeds of the paths fuzz target: the shapes the tests draw, built by the path builders, behind headers for a
// few clips, pens and resolutions.
#include "paths.h"

#include "graphics/path.h"
#include "graphics/render.h"

#include "plat/boot.h"
#include "plat/exec.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Builds a few paths with the real path builders and writes each behind one or two headers, in the
// form the fuzz target reads. The builders need the runtime booted and this library base opened
// first, so main does that before it touches the pool. The shapes share the one path buffer of the
// render context, which is reset between them, and the same words under another header exercise
// another clip, pen and resolution.
extern "C" struct QvShellBase *QvShellBase;

namespace {

// Writes the 16 header bytes, then pb_Length words of two bytes, both as they lie in memory, so
// the seeds suit machines of the same byte order. The folder must exist; a file that can't be
// opened ends the program with 1.
void write(const std::string &dir, const char *name, const paths_fuzz::Header &h, const struct PathBuffer *p) {
    const std::string path = dir + "/" + name;
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) std::exit(1);
    std::fwrite(&h, sizeof h, 1, f);
    std::fwrite(p->pb_Words, 2, size_t(p->pb_Length), f);
    std::fclose(f);
}

// Four cubic curves: points 0, 3, 6 and 9 lie on the oval, the others are control points. The
// factor 0.552 brings a cubic close to a quarter circle; a radius of 240 gives 240 * 552 / 1000 =
// 132.
void oval(struct RenderContext *rc, struct PathBuffer *p, LONG cx, LONG cy, LONG rx, LONG ry, BOOL reverse) {
    const LONG kx = rx * 552 / 1000, ky = ry * 552 / 1000;
    const struct GeoPoint q[12] = {{cx + rx, cy},      {cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry},
                                   {cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy},      {cx - rx, cy - ky},
                                   {cx - kx, cy - ry}, {cx, cy - ry},      {cx + kx, cy - ry}, {cx + rx, cy - ky}};
    path_AddOval(rc, p, q, reverse);
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string dir = argv[1];
    if (rt_Boot(0, nullptr) != 0) return 1;
    QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
    if (!QvShellBase) return 1;
    struct RenderContext rc = {};
    InitMemPool(&rc.rc_Pool);
    struct PathBuffer *p = &rc.rc_Path;
    path_InitBuffer(&rc, p);
    const paths_fuzz::Header plain = {0, 0, 63, 63, 0, 0, 10, 0, 0};
    // By the header's rules this is a clip of 41 x 11 pixels drawn at (13, 25), with a pen of
    // 60/720 inch at 300 dpi.
    const paths_fuzz::Header band = {-20, 30, 40, 10, 5, 17, 60, 1, 0};
    // The clip starts 255 below the largest 32-bit value, so its right edge, 64 further, still
    // fits.
    const paths_fuzz::Header far = {0x7FFFFF00, -0x7FFFFF00, 63, 63, 31, 31, 1000, 3, 0};

    const struct GeoPoint quad[4] = {{4, 4}, {580, 4}, {580, 580}, {4, 580}};
    path_AddQuad(&rc, p, quad);
    write(dir, "quad", plain, p);
    write(dir, "quad-band", band, p);

    rc_ResetPath(&rc);
    oval(&rc, p, 256, 256, 240, 240, FALSE);
    oval(&rc, p, 256, 256, 120, 100, TRUE);
    path_Close(&rc, p);
    write(dir, "ring", plain, p);
    write(dir, "ring-far", far, p);

    rc_ResetPath(&rc);
    const struct GeoPoint star[5] = {{400, 40}, {635, 724}, {20, 300}, {780, 300}, {165, 724}};
    path_MoveTo(&rc, p, star[0].x, star[0].y);
    // The fifth step wraps to star[0]. The lines cross, so the middle is enclosed twice, where
    // non-zero and even-odd filling differ.
    for (int i = 1; i <= 5; i++) path_LineTo(&rc, p, star[i % 5].x, star[i % 5].y);
    path_Close(&rc, p);
    write(dir, "star", band, p);

    rc_ResetPath(&rc);
    const struct GeoPoint r16[16] = {{100, 100}, {180, 100}, {420, 100}, {464, 100}, {500, 136}, {500, 180},
                                     {500, 400}, {500, 444}, {464, 480}, {420, 480}, {180, 480}, {136, 480},
                                     {100, 444}, {100, 400}, {100, 180}, {100, 136}};
    path_AddRoundRect(&rc, p, r16, TRUE);
    path_Close(&rc, p);
    write(dir, "roundrect", plain, p);

    rc_ResetPath(&rc);   // every form of line, two figures and coordinates near the ends of the range
    path_MoveTo(&rc, p, 10, 10);
    path_LineTo(&rc, p, 100, 20);
    path_LineTo(&rc, p, 100, 400);
    path_LineTo(&rc, p, 300, 400);
    path_LineTo(&rc, p, -40000, 5);
    path_MoveTo(&rc, p, -0x7FFFFFF0, -0x7FFFFFF0);
    // The two ends are 4294967264 apart on each axis, more than 32 bits hold, so differences must
    // be taken in 64 bits.
    path_LineTo(&rc, p, 0x7FFFFFF0, 0x7FFFFFF0);
    path_CurveTo(&rc, p, -0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFF0, -0x7FFFFFF0, 3, 4);
    path_Close(&rc, p);
    write(dir, "forms", band, p);
    write(dir, "forms-far", far, p);

    // Torn down in reverse: the buffer before its pool, and the library only after the last pool
    // call.
    path_FreeBuffer(&rc, p);
    FreeMemPool(&rc.rc_Pool);
    CloseLibrary(&QvShellBase->qb_Library);
    rt_Shutdown();
    return 0;
}
