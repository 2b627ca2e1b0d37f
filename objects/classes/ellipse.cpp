// "ellipse.dob": an oval inscribed in its rectangle, or a quarter arc from the rectangle's top-left to its
// bottom-right corner bulging towards the top right (never filled). Its run-around by contour follows the
// true outline.
#include "shape.h"

#include "graphics/path.h"
#include "graphics/render.h"
#include "objects/registry.h"

namespace shape {

bool buildEllipse(struct RenderContext *rc, const struct ShapeData *d, struct PathBuffer *path, bool docUnits) {
    const LONG w = d->sd_Width, h = d->sd_Height;
    const bool arc = d->sd_Variant != 0;
    const LONG rx = arc ? w : w >> 1, ry = arc ? h : h >> 1;
    // 37/67: the control distance of a cubic quarter circle
    const LONG kx = geo_MulDivRound(rx, 37, 67), ky = geo_MulDivRound(ry, 37, 67);
    if (arc) {
        struct GeoPoint p[4] = {{0, 0}, {kx, 0}, {w, h - ky}, {w, h}};
        placePoints(rc, p, 4, d->sd_Rotation, docUnits);
        return path_MoveTo(rc, path, p[0].x, p[0].y) &&
               path_CurveTo(rc, path, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y) && path_Close(rc, path);
    }
    struct GeoPoint p[12] = {{rx, 0},      {rx + kx, 0}, {w, ry - ky}, {w, ry}, {w, ry + ky}, {rx + kx, h},
                             {rx, h},      {rx - kx, h}, {0, ry + ky}, {0, ry}, {0, ry - ky}, {rx - kx, 0}};
    placePoints(rc, p, 12, d->sd_Rotation, docUnits);
    return path_AddOval(rc, path, p, FALSE) && path_Close(rc, path);
}

} // namespace shape

LONG ellipse_BuildPath(struct DocObject *object, struct ShapeData *data) {
    return object && data && shape::cachedPath(object, data, shape::ELLIPSE) ? 1 : 0;
}

struct ShellClass *ellipse_MakeClass(struct QvShellBase *base) {
    return gob_MakeClass(ELLIPSE_CLASS, DOCOBJECT_CLASS, sizeof(struct ShapeData), ellipse_DoMethod, base);
}

IPTR ellipse_DoMethod(struct Hook *hook, APTR object, APTR message) {
    return shape::dispatch(SHELLCLASS_FROM_HOOK(hook), object, message, shape::ELLIPSE);
}
