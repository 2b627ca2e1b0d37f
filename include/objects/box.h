/* "box.dob" and "ellipse.dob": a rectangle (square or rounded corners) and an oval (or a quarter arc) inscribed
 * in one, each with a border, an optional fill and a rotation about the rectangle's top-left corner. */
#ifndef SB_OBJECTS_BOX_H
#define SB_OBJECTS_BOX_H

#include "plat/exec.h"
#include "plat/qvshell.h"

#include <stddef.h>

PLAT_EXTERN_C_BEGIN

struct DocObject;

#define BOX_CLASS     "box.dob"
#define ELLIPSE_CLASS "ellipse.dob"

/* The corner rounding of a rounded box and its curve's control offset, 1/720 inch, whatever the box's size. */
#define BOX_CORNER_RADIUS  136
#define BOX_CORNER_CONTROL 61

struct ShapeData {
    LONG   sd_X, sd_Y;              /* top-left corner of the unturned rectangle, 1/720 inch */
    LONG   sd_Width, sd_Height;     /* made non-negative whenever the bounds are computed */
    WORD   sd_Weight;               /* border, 1/720 inch; 0 none */
    UBYTE  sd_Variant;              /* box: rounded corners; ellipse: a quarter arc */
    UBYTE  sd_Filled;
    WORD   sd_Rotation;             /* degrees 0..359, clockwise about (x, y) */
    LONG   sd_LineColour;           /* document colours */
    LONG   sd_FillColour;
    WORD   sd_WrapMode;
    WORD   sd_WrapDistance;
    UWORD *sd_Path;                 /* the outline path, a pool copy, or NULL */
    LONG   sd_PathSize;             /* its bytes */
};
PLAT_STATIC_ASSERT(offsetof(struct ShapeData, sd_Weight) == 16, "the weight after the rectangle");
PLAT_STATIC_ASSERT(offsetof(struct ShapeData, sd_LineColour) == 24, "colours after the rotation");

struct ShellClass *box_MakeClass(struct QvShellBase *base);
IPTR box_DoMethod(struct Hook *hook, APTR object, APTR message);
struct ShellClass *ellipse_MakeClass(struct QvShellBase *base);
IPTR ellipse_DoMethod(struct Hook *hook, APTR object, APTR message);

/* The ellipse's outline path into its cache when it is empty, in the unit the render context is in (1/720 inch
 * while a PostScript or PDF job prints, else eighths of a device pixel): 1 when there is a path. The PDF output
 * calls it for the ellipses it draws. */
LONG ellipse_BuildPath(struct DocObject *object, struct ShapeData *data);

PLAT_EXTERN_C_END

#endif
