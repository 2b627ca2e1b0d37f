/* "draw.dob": free shapes. An origin and the point data (objects/drawdata.h) relative to it; outline, bounds,
 * path, handles and stored form all come from these. Every point, Bezier control points included, is a vertex. */
#ifndef SB_OBJECTS_DRAWING_H
#define SB_OBJECTS_DRAWING_H

#include "plat/exec.h"
#include "plat/qvshell.h"

#include <stddef.h>

PLAT_EXTERN_C_BEGIN

#define DRAW_CLASS "draw.dob"

#define DRAWF_CLOSED 0x1   /* the figure ends at its start */

/* the outline's mark: built by the drawing itself (an outline without it is rebuilt) */
#define DRAW_PA_OWN 0x8

struct DrawData {
    LONG   dr_X, dr_Y;            /* origin, 1/720 inch */
    WORD   dr_Weight;             /* 1/720 inch; 0 not stroked */
    WORD   dr_Filled;
    LONG   dr_LineColour;
    LONG   dr_FillColour;
    WORD   dr_WrapMode;
    WORD   dr_WrapDistance;
    UBYTE *dr_Points;             /* the record list in a pool block of exactly dr_PointsSize, or NULL */
    LONG   dr_PointsSize;
    ULONG  dr_Flags;              /* DRAWF_ */
    UWORD *dr_Path;               /* the path cache, a pool copy, or NULL */
    LONG   dr_PathSize;           /* its bytes */
};
/* the undo block: the fields from the origin to the flags, the point data a private copy */
#define DRAW_STATESIZE (offsetof(struct DrawData, dr_Flags) + sizeof(ULONG))
PLAT_STATIC_ASSERT(offsetof(struct DrawData, dr_Points) == 24, "point data after the run-around fields");
PLAT_STATIC_ASSERT(offsetof(struct DrawData, dr_Flags) == 36, "flags after the point-data size");

struct ShellClass *draw_MakeClass(struct QvShellBase *base);
IPTR draw_DoMethod(struct Hook *hook, APTR object, APTR message);

PLAT_EXTERN_C_END

#endif
