/* The PostScript interpreter's parameter block, kept in the render context, and its set-up: the memory sizes,
 * two call-backs that answer 0, the context as user data and one "NIL:" handle as input, output and error. */
#ifndef SCRIBORA_GRAPHICS_EPS_H
#define SCRIBORA_GRAPHICS_EPS_H

#include "plat/exec.h"
#include "plat/dos.h"

PLAT_EXTERN_C_BEGIN

struct RenderContext;

typedef LONG (*PsInterpCallback)(APTR userData);

struct PsInterpParams {
    APTR             pip_Planes[24];        /* the slice's planes, then the mask plane */
    ULONG            pip_PlaneSize;
    UWORD            pip_Depth;             /* above 11 given as 3 */
    UWORD            pip_PlanesWithMask;    /* depth + 1 with a mask, else 0 */
    UBYTE            pip_Reserved[8];
    UWORD            pip_BytesPerRow;
    UWORD            pip_Width;
    UWORD            pip_Rows;
    UWORD            pip_SliceTop;
    UWORD            pip_Height;
    UWORD            pip_XDpi, pip_YDpi;    /* kept equal to the render context's */
    WORD             pip_Fixed;             /* -1 */
    ULONG            pip_Memory[4];
    APTR             pip_UserData;          /* the render context */
    PsInterpCallback pip_Callbacks[2];
    BPTR             pip_Files[3];          /* input, output, error */
};

#define EPS_MEMORY0 50000
#define EPS_MEMORY1 60000
#define EPS_MEMORY2 10000
#define EPS_MEMORY3 20000

/* Fills the block and opens the handle (the block's files stay 0 when it cannot be opened). 0. */
LONG eps_InitInterpreter(struct RenderContext *rc);
/* Closes the handle once. */
void eps_CloseInterpreterIO(struct RenderContext *rc);

PLAT_EXTERN_C_END

#endif
