/* "line.dob": a straight line from a start point by an end offset, with an optional arrowhead at the end. */
#ifndef SB_OBJECTS_LINE_H
#define SB_OBJECTS_LINE_H

#include "plat/exec.h"
#include "plat/qvshell.h"

PLAT_EXTERN_C_BEGIN

#define LINE_CLASS "line.dob"

struct LineData {
    LONG   ld_X, ld_Y;            /* start point, 1/720 inch */
    LONG   ld_Width, ld_Height;   /* end point = start + this offset */
    WORD   ld_Weight;             /* 1/720 inch: 0 none, 1 hairline */
    UBYTE  ld_Arrow;
    UBYTE  ld_Pad;
    LONG   ld_Colour;
    WORD   ld_WrapMode;
    WORD   ld_WrapDistance;
    UWORD *ld_Path;               /* the outline path, a pool copy, or NULL */
    LONG   ld_PathSize;           /* its bytes */
};

struct ShellClass *line_MakeClass(struct QvShellBase *base);
IPTR line_DoMethod(struct Hook *hook, APTR object, APTR message);

/* The line's length in 1/720 inch from its offset, the squares summed in 64 bits; 0 answers 1. */
LONG line_Length(LONG width, LONG height);

PLAT_EXTERN_C_END

#endif
