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

// ---- classframe.cpp: the skeleton every drawing class is written on ------------------------------------------

// Where a class keeps the attributes every drawing class answers alike. A null pointer: the class keeps no such
// field and the tag is its own (or the root's) to answer. Values are taken as every class takes them: places,
// sizes and colours as 32 bits, the run-around mode and distance as their low 16 bits (the mode read back
// unsigned, the distance sign-extended), a colour name through the palette (a name not in it keeps the colour).
struct CommonFields {
    LONG *x, *y;               // DOBA_Left, DOBA_Top and DOBA_Rect's corner
    LONG *width, *height;      // DOBA_Width, DOBA_Height and DOBA_Rect's size; null: the root's (only the corner)
    WORD *wrapMode;            // DOBA_WrapMode (a change tells the member index)
    WORD *wrapDistance;        // DOBA_WrapDistance (likewise)
    LONG *lineColour;          // DOBA_LineColour, DOBA_LineColourName
    LONG *fillColour;          // DOBA_FillColour, DOBA_FillColourName
};

// What a set tells its class: bits of the frame's; a class's own set answers bits above them.
enum : ULONG {
    SET_RESIZED = 0x1,         // a width or height took another value
    SET_FAILED = 0x2,          // a tag could not be applied: OM_NEW gives the object up, OM_SET answers 0
    SET_OWN = 0x100,           // the first bit a class may use for itself
};

// The class's part of a frame, over its own instance data. setOwn, getOwn, afterSet and outline may be null.
struct ClassFrame {
    bool turns;                                           // DOBF_TURNS set (else cleared) on a new object
    struct CommonFields (*fields)(void *data);
    ULONG (*setOwn)(struct DocObject *o, void *data, const struct TagItem *tag);   // a tag not common; bits
    bool (*getOwn)(struct DocObject *o, void *data, ULONG tag, UQUAD *store);      // FALSE: not the class's
    void (*afterSet)(struct DocObject *o, void *data, ULONG bits);   // null: caches emptied, bounds again
    void (*flush)(struct DocObject *o, void *data, SIPTR level);    // DOBM_FLUSHCACHE's levels, -1 at OM_DISPOSE
    void (*bounds)(struct DocObject *o, void *data);                // the root's rectangles from the class's
    struct PointArray *(*outline)(struct DocObject *o, void *data); // built before the root answers DOBA_Outline
    ULONG stateSize;   // the fixed undo block at the start of the data; 0: the class answers the state methods
};

// The tags of an attribute list: the common ones into the fields, the others to setOwn, in the list's order;
// the bits of both. getAttrs answers the number of tags served (with a place to store) by either.
ULONG setAttrs(struct DocObject *o, const struct CommonFields &f, struct TagItem *tags,
               ULONG (*setOwn)(struct DocObject *, void *, const struct TagItem *), void *data);
IPTR getAttrs(struct DocObject *o, const struct CommonFields &f, struct TagItem *tags,
              bool (*getOwn)(struct DocObject *, void *, ULONG, UQUAD *), void *data);
// The methods every drawing class answers alike, each after (OM_DISPOSE: before) the superclass: OM_NEW,
// OM_DISPOSE, OM_SET, OM_GET, DOBM_SETDEVICE, DOBM_FLUSHCACHE and, with a state size, the state methods over
// the fixed block. TRUE with *result when the frame answered; FALSE: the class's own method.
bool runFrame(const struct ClassFrame &frame, struct ShellClass *cl, APTR object, APTR message, IPTR *result);

} // namespace dob
