// The drawing class's pieces between its two files: drawing.cpp (attributes, geometry, output, the
// dispatcher) and drawedit.cpp (hits, handles, drags, the polygon entry, undo states).
#pragma once

#include "objects/docobject.h"
#include "objects/drawdata.h"
#include "objects/drawing.h"

struct PointArray;

namespace drawcls {

struct DrawData *dataOf(struct ShellClass *cl, APTR object);
// The class frame's steps, over the drawing's DrawData: the outline of origin and points, built when missing
// (NULL without points, or memory); a level above 3 (unsigned) frees the outline and the path, -1 the point
// data too; the bounds from the outline.
struct PointArray *outline(struct DocObject *o, void *data);
void flushCache(struct DocObject *o, void *data, SIPTR level);
void updateBounds(struct DocObject *o, void *data);
// the point data replaced by a pool copy of exactly length bytes (none without memory)
void installPoints(struct DocObject *o, struct DrawData *d, const UBYTE *records, ULONG length);
// the records of a stream on the render context's pool, made exact and installed; FALSE when the stream failed
bool installStream(struct DocObject *o, struct DrawData *d, struct DataStream *stream, bool ok);

IPTR hitTest(struct DocObject *o, struct DrawData *d, struct dobHitTest *msg);
IPTR drawHandles(struct DocObject *o, struct DrawData *d, struct dobDrawHandles *msg);
IPTR dragStart(struct ShellClass *cl, struct DocObject *o, struct DrawData *d, struct dobDragStart *msg);
IPTR dragMove(struct DocObject *o, struct DrawData *d, struct dobDrag *msg);
IPTR drawDrag(struct DocObject *o, struct DrawData *d, struct dobDrawHandles *msg);
IPTR dragEnd(struct DocObject *o, struct DrawData *d, struct dobDrag *msg);
IPTR handleInput(struct ShellClass *cl, struct DocObject *o, struct DrawData *d, struct dobActivate *msg);
IPTR saveState(struct ShellClass *cl, struct DocObject *o, struct DrawData *d, struct dobState *msg);
IPTR skipState(struct ShellClass *cl, struct DocObject *o, struct dobState *msg);
IPTR exchangeState(struct ShellClass *cl, struct DocObject *o, struct DrawData *d, struct dobState *msg);
IPTR freeState(struct ShellClass *cl, struct DocObject *o, struct dobState *msg);

} // namespace drawcls
