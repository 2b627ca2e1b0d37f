// The DRAW chunk: a drawing's point data stored byte for byte. A body from a file or the clipboard is checked
// before it becomes the point data; a damaged one leaves the drawing without points and the reading goes on.
#include "objects/drawdata.h"

#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/drawing.h"

#include "plat/iffparse.h"

namespace {

void dropPoints(struct RenderContext *rc, struct DrawData *d) {
    if (d->dr_Points && rc) rc_Free(rc, d->dr_Points, ULONG(d->dr_PointsSize));
    d->dr_Points = nullptr;
    d->dr_PointsSize = 0;
}

} // namespace

LONG draw_ReadChunk(struct DocObject *object, struct DrawData *d, struct IFFHandle *iff) {
    struct ContextNode *cn = CurrentChunk(iff);
    if (!cn || cn->cn_ID != ID_DRAW) return 0;
    struct ContextNode *parent = ParentChunk(cn);
    if (!parent || parent->cn_ID != ID_FORM) return 0;
    struct RenderContext *rc = dob_Render(object);
    if (!rc) return IFFERR_NOMEM;
    dropPoints(rc, d);
    // a claimed size is never trusted with memory: past the largest list there is nothing to read
    const LONG size = cn->cn_Size - cn->cn_Scan;
    if (size < DRAW_ENDSIZE || ULONG(size) > DRAW_MAXBYTES) return 0;
    auto *block = static_cast<UBYTE *>(rc_Alloc(rc, ULONG(size), 0));
    if (!block) return IFFERR_NOMEM;
    if (ReadChunkBytes(iff, block, size) != size) {
        rc_Free(rc, block, ULONG(size));   // a part of a list is no list
        return IFFERR_READ;
    }
    if (!draw_CheckRecords(block, ULONG(size))) {
        rc_Free(rc, block, ULONG(size));
        return 0;
    }
    d->dr_Points = block;
    d->dr_PointsSize = size;
    return 0;
}

LONG draw_WriteChunk(struct DocObject *, struct DrawData *d, struct IFFHandle *iff) {
    if (!d->dr_Points) return 0;
    if (LONG err = PushChunk(iff, 0, ID_DRAW, d->dr_PointsSize)) return err;
    const LONG written = WriteChunkBytes(iff, d->dr_Points, d->dr_PointsSize);
    const LONG popped = PopChunk(iff);
    if (written != d->dr_PointsSize) return written < 0 ? written : IFFERR_WRITE;
    return popped;
}
