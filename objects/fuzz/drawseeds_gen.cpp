// Writes the DRAW fuzz target's seeds: the bodies drawings of every path command form write.
#include "drawenv.h"

#include "fuzz_boot.h"

#include "graphics/path.h"
#include "graphics/render.h"

#include <fstream>
#include <string>

// Takes the output directory, which must exist, and writes one file per seed into it. A file holds
// the bare DRAW body with no FORM or chunk header, as the fuzz target wraps its input itself.
int main(int argc, char **argv) {
    if (argc < 2) return 1;
    sb_FuzzBoot(&argv);
    draw_env::Open();
    struct RenderContext *rc = draw_env::g_ad->ad_Render;
    struct PathBuffer path = {};
    if (!path_InitBuffer(rc, &path)) return 1;
    struct Seed {
        const char *name;
        void (*build)(struct RenderContext *, struct PathBuffer *);
    } seeds[] = {
        {"triangle",
         [](struct RenderContext *r, struct PathBuffer *p) {
             path_MoveTo(r, p, 0, 0), path_LineTo(r, p, 720, 0), path_LineTo(r, p, 0, 360), path_LineTo(r, p, 0, 0);
         }},
        {"curves",
         [](struct RenderContext *r, struct PathBuffer *p) {
             // The second curve goes beyond 16 bits in both directions, with -40000 and 70000.
             path_MoveTo(r, p, 10, 10), path_CurveTo(r, p, 100, 0, 200, 300, 400, 400);
             path_CurveTo(r, p, -40000, 5, 70000, -3, 9, 9);
         }},
        {"lines",   // short, vertical, horizontal and 32-bit lines, two figures
         [](struct RenderContext *r, struct PathBuffer *p) {
             // The steps are (5, -2), then 802 down, then 85 to the left; the second figure's line
             // spans 110000 across.
             path_MoveTo(r, p, 100, 100), path_LineTo(r, p, 105, 98), path_LineTo(r, p, 105, 900);
             path_LineTo(r, p, 20, 900), path_MoveTo(r, p, -50000, 40000), path_LineTo(r, p, 60000, 3);
         }},
        {"end", [](struct RenderContext *, struct PathBuffer *) {}},
    };
    for (const Seed &s : seeds) {
        // One buffer serves all seeds, so the previous path has to go first.
        path_Empty(&path);
        s.build(rc, &path);
        APTR o = draw_env::NewDrawing(720, 720, &path);
        if (!o) return 1;
        const std::vector<UBYTE> body = draw_env::Written(o);
        draw_env::Dispose(o);
        std::ofstream out(std::string(argv[1]) + "/" + s.name, std::ios::binary);
        out.write(reinterpret_cast<const char *>(body.data()), std::streamsize(body.size()));
        // An empty body is a failure too, so even the seed without path commands has to produce
        // some bytes.
        if (!out || body.empty()) return 1;
    }
    path_FreeBuffer(rc, &path);
    return 0;
}
