#include "pending/objects.h"

WORD gob_app_WrapSpan(struct te *, LONG, LONG, LONG *, LONG *) { rt_Debug("pending: gob_app_WrapSpan\n"); return 0; }
LONG gob_app_WrapBottom(struct CTAppData *, LONG, LONG, LONG *) { rt_Debug("pending: gob_app_WrapBottom\n"); return 0; }
LONG gob_app_TextChanged(struct te *, LONG) { rt_Debug("pending: gob_app_TextChanged\n"); return 0; }
void gob_app_RedrawSelection(struct CTAppData *) { rt_Debug("pending: gob_app_RedrawSelection\n"); }
void gob_app_DrawObjects(struct te *, LONG, LONG, LONG, LONG, LONG, LONG) { rt_Debug("pending: gob_app_DrawObjects\n"); }
void gob_app_DrawSelection(struct te *, LONG, LONG, LONG, LONG, LONG, LONG) {
    rt_Debug("pending: gob_app_DrawSelection\n");
}
void gob_app_DrawEditRect(struct CTAppData *, const WORD *) { rt_Debug("pending: gob_app_DrawEditRect\n"); }
