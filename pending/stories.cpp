#include "pending/stories.h"

WORD stg_FrameByNumber(struct te *, UWORD) { rt_Debug("pending: stg_FrameByNumber\n"); return 1; }
void stg_SetFrame(struct te *, UWORD) { rt_Debug("pending: stg_SetFrame\n"); }
void stg_CheckFit(struct te *, struct TextLine *) { rt_Debug("pending: stg_CheckFit\n"); }
void stg_SetPageFields(struct te *, LONG) { rt_Debug("pending: stg_SetPageFields\n"); }
WORD stg_ActiveStoryAttr3(struct CTAppData *) {
    rt_Debug("pending: stg_ActiveStoryAttr3\n");
    return 0;
}
