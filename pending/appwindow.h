// Stand-ins for the document window's own modules (save question, document status, views, settings updates,
// menu state) that the commands call.
#pragma once
#include "plat/exec.h"
#include "app/update.h"
#include "app/docstatus.h"
PLAT_EXTERN_C_BEGIN
struct WinContext;
struct CTAppData;
struct te;
struct TextPara;
/* the settings updates whose callees are not built: nothing is brought up to date */
void upd_PgePrefs(struct WinContext *window, const struct UpdRecord *args);
void upd_ToolStrip(struct WinContext *window, const struct UpdRecord *args);
void upd_ToolWindows(struct WinContext *window, const struct UpdRecord *args);
void upd_TablePrefs(struct WinContext *window, const struct UpdRecord *args);
void upd_StoryPrefs(struct WinContext *window, const struct UpdRecord *args);
PLAT_EXTERN_C_END
