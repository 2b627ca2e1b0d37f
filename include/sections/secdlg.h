/* The section dialogs: Create Section (the type, name and place of a new section) and the section settings
 * dialog it opens for a type's defaults. */
#ifndef SB_SECTIONS_SECDLG_H
#define SB_SECTIONS_SECDLG_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;

/* The Create Section dialog's answer */
struct SectionRequest {
    WORD  sr_Placement;     /* 0 before the current main section, 1 after it, -1 not a main section */
    char  sr_Name[32];
    UBYTE sr_Type;
};

/* -1 when cancelled (the document's and this run's saved defaults put back), 0 when the rows cannot be made
 * (nothing shown), else the requester's result with the request filled. */
LONG crsec_CreateSectionDialog(struct WinContext *window, struct SectionRequest *request);

PLAT_EXTERN_C_END

#endif
