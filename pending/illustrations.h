// Stand-in for the object layer's walk over the titled objects of the page views: no object is met.
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct CTAppData;
struct IllustrationRec;
/* the node after the cursor (the first for NULL) with its record copied out; NULL after the last */
APTR gob_app_NextIllustration(struct CTAppData *ad, APTR cursor, struct IllustrationRec *out);   /* NULL */
PLAT_EXTERN_C_END
