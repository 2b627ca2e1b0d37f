// Stand-ins the switch of the edited part calls (their owners: the sections, the document view, the stories).
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct te;
struct CTAppData;
void view_ForPage(struct CTAppData *ad, struct te *te);          /* nothing: no view objects yet */
void stg_RefreshPageFields(struct CTAppData *ad, struct te *te); /* nothing: no story frames */
PLAT_EXTERN_C_END
