// What the box and the ellipse share: their record (ShapeData), attributes, bounds, drawing from a cached
// outline path, the conversion into a drawing and the undo block. Each class adds its own path.
#pragma once

#include "objects/box.h"
#include "objects/docobject.h"

struct PathBuffer;
struct RenderContext;

namespace shape {

enum Kind { BOX, ELLIPSE };

struct ShapeData *dataOf(struct ShellClass *cl, APTR o);
// The outline relative to (x, y) into path (after rc_ResetPath), in 1/720 inch when docUnits, else eighths of
// a device pixel at the pixel centres; false when a word could not be written.
bool buildBox(struct RenderContext *rc, const struct ShapeData *d, struct PathBuffer *path, bool docUnits);
bool buildEllipse(struct RenderContext *rc, const struct ShapeData *d, struct PathBuffer *path, bool docUnits);
// Points turned by the rotation about (0, 0) (1/4096 sines, rounded), then, unless docUnits, into eighths of a
// device pixel at the pixel centres.
void placePoints(struct RenderContext *rc, struct GeoPoint *p, LONG count, LONG rotation, bool docUnits);
// The cached path, built when the cache is empty in the unit the render context is in; false without one.
bool cachedPath(struct DocObject *o, struct ShapeData *d, Kind kind);
// The common dispatcher of both classes.
IPTR dispatch(struct ShellClass *cl, APTR object, APTR message, Kind kind);

} // namespace shape
