// "box.dob": a rectangle with square corners, or with corners rounded by a fixed radius whatever its size (a box
// smaller than two radii gets overlapping curves, drawn as they come).
#include "shape.h"

#include "graphics/path.h"
#include "graphics/render.h"
#include "objects/registry.h"

namespace shape {

// The turned points into the path's unit: pixel centres in eighths of a device pixel unless in document units.
void placePoints(struct RenderContext *rc, struct GeoPoint *p, LONG count, LONG rotation, bool docUnits) {
    if (rotation) {
        const struct GeoRotation rot = {0, 0, geo_Cos(rotation), geo_Sin(rotation)};
        geo_RotatePointsCS(p, count, &rot, 12);
    }
    if (docUnits) return;
    for (LONG i = 0; i < count; ++i) {
        p[i].x = geo_MulDivRound(p[i].x, rc->rc_XRes, 720) * 8 + 4;
        p[i].y = geo_MulDivRound(p[i].y, rc->rc_YRes, 720) * 8 + 4;
    }
}

bool buildBox(struct RenderContext *rc, const struct ShapeData *d, struct PathBuffer *path, bool docUnits) {
    const LONG w = d->sd_Width, h = d->sd_Height;
    if (!d->sd_Variant) {
        struct GeoPoint p[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        placePoints(rc, p, 4, d->sd_Rotation, docUnits);
        return path_AddQuad(rc, path, p);
    }
    const LONG r = BOX_CORNER_RADIUS, k = BOX_CORNER_CONTROL;
    struct GeoPoint p[16] = {{k, 0},     {r, 0},     {w - r, 0}, {w - k, 0}, {w, k},     {w, r},
                             {w, h - r}, {w, h - k}, {w - k, h}, {w - r, h}, {r, h},     {k, h},
                             {0, h - k}, {0, h - r}, {0, r},     {0, k}};
    placePoints(rc, p, 16, d->sd_Rotation, docUnits);
    return path_AddRoundRect(rc, path, p, FALSE) && path_Close(rc, path);
}

} // namespace shape

struct ShellClass *box_MakeClass(struct QvShellBase *base) {
    return gob_MakeClass(BOX_CLASS, DOCOBJECT_CLASS, sizeof(struct ShapeData), box_DoMethod, base);
}

IPTR box_DoMethod(struct Hook *hook, APTR object, APTR message) {
    return shape::dispatch(SHELLCLASS_FROM_HOOK(hook), object, message, shape::BOX);
}
