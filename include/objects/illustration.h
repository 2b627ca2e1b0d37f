/* An illustration: a titled object on a section's pages, as the object layer's walk over the page views hands
 * it out (the table of illustrations lists them). */
#ifndef SB_OBJECTS_ILLUSTRATION_H
#define SB_OBJECTS_ILLUSTRATION_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

/* ir_Layer */
#define ILLUS_BODY   0
#define ILLUS_RIGHT  1   /* the right master page */
#define ILLUS_LEFT   2   /* the left master page */

struct IllustrationRec {
    CONST_STRPTR ir_Title;     /* the object's name, in the object pool */
    LONG         ir_Y;         /* document units, from the top of the layer's stacked pages */
    WORD         ir_Section;   /* the section's number */
    UBYTE        ir_Type;      /* the section's type */
    UBYTE        ir_Layer;
};
PLAT_STATIC_ASSERT(sizeof(struct IllustrationRec) == 16, "an illustration record is 16 bytes");

PLAT_EXTERN_C_END

#endif
