/* The edit-part commands: the window edits the body or one of the master pages. */
#ifndef SB_APP_EDITPART_H
#define SB_APP_EDITPART_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct CommandMsg;

/* 58 (argument 1 the part), 237 body, 238 right master page, 239 left master page: 1 switched; 0 for the left
 * master page of a document without facing pages (nothing switched). The tool bar and the tools palette
 * show the edited part either way. */
LONG cmd_EditPart(struct WinContext *wc, struct CTAppData *ad, struct CommandMsg *msg);

PLAT_EXTERN_C_END

#endif
