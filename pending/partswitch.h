// Stand-ins the switch of the edited part calls (their owners: the sections, the stories).
#pragma once
#include "plat/exec.h"
PLAT_EXTERN_C_BEGIN
struct te;
struct CTAppData;
void stg_RefreshPageFields(struct CTAppData *ad, struct te *te); /* nothing: no story frames */
PLAT_EXTERN_C_END
