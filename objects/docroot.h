// The root class's methods, one file each group; the dispatcher (docobject.cpp) switches to them.
#pragma once

#include "objects/docobject.h"
#include "objects/drag.h"

struct RenderContext;

namespace dob {

struct DocObject *self(struct ShellClass *cl, APTR object);
IPTR super(struct ShellClass *cl, APTR object, APTR message);
IPTR send(APTR object, APTR message);
struct DragState *dragOf(const struct DocObject *o);
// the edit gadget, known by its extension kind
bool isEditGadget(APTR address);
// the outline, built when missing (NULL without memory)
struct PointArray *outline(struct DocObject *o);

// docspan.cpp: run-around and hits
IPTR wrapSpan(struct DocObject *o, struct dobWrapSpan *msg);
IPTR contourSpan(struct DocObject *o, struct dobContourSpan *msg);
IPTR hitTest(struct DocObject *o, struct dobHitTest *msg);
// docdrag.cpp: handles and the drag protocol
IPTR drawHandles(struct DocObject *o, struct dobDrawHandles *msg);
IPTR dragStart(struct DocObject *o, struct dobDragStart *msg);
IPTR dragMove(struct DocObject *o, struct dobDrag *msg);
IPTR drawDrag(struct DocObject *o, struct dobDrawHandles *msg);
IPTR dragEnd(struct DocObject *o, struct dobDrag *msg);
// docactivate.cpp
IPTR activate(struct DocObject *o, struct dobActivate *msg);
IPTR handleInput(struct DocObject *o, struct dobActivate *msg);
IPTR deactivate(struct DocObject *o, struct dobActivate *msg);
// docstate.cpp: the state methods after the superclass
IPTR saveState(struct ShellClass *cl, struct DocObject *o, struct dobState *msg);
IPTR skipState(struct ShellClass *cl, struct DocObject *o, struct dobState *msg);
IPTR exchangeState(struct ShellClass *cl, struct DocObject *o, struct dobState *msg);
IPTR freeState(struct ShellClass *cl, struct DocObject *o, struct dobState *msg);
IPTR newState(struct DocObject *o, struct dobState *msg);
IPTR checkState(struct DocObject *o, struct dobState *msg);
IPTR restoreState(struct DocObject *o, struct dobState *msg);
IPTR disposeState(struct DocObject *o, struct dobState *msg);
// A subclass's fixed undo block of `size` bytes at the start of its instance data: appended after the
// superclass's part (1 when it cannot be), skipped (a state without the part answers 1 to a skip), and exchanged
// with the fields (*swapped tells whether it was; the class then refreshes what depends on them).
IPTR saveBlock(struct ShellClass *cl, struct DocObject *o, const void *block, ULONG size, struct dobState *msg);
IPTR skipBlock(struct ShellClass *cl, struct DocObject *o, ULONG size, struct dobState *msg);
IPTR exchangeBlock(struct ShellClass *cl, struct DocObject *o, void *block, ULONG size, struct dobState *msg,
                   bool *swapped);

} // namespace dob
