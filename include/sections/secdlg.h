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

struct CTAppData;

/* The settings of a section type (0..8): the type's defaults entry, the page numbering, the type's options
 * and, opened from the document window itself, the current section's name. -1 cancelled (everything put
 * back), 0 saved as the application's defaults and applied, 1 applied. */
LONG secdlg_SectionDialog(struct WinContext *window, struct CTAppData *ad, WORD type, CONST_STRPTR title);

/* Easy Header/Footer (command 281) and Easy Page Number (282): the current section's master pages written
 * from the choices, which the document keeps. -1 cancelled (nothing changed), 0 also saved as the
 * application's defaults, 1 applied. */
LONG ezhf_EasyDialog(struct WinContext *window, struct CTAppData *ad, ULONG command);

/* -1 when cancelled (the document's and this run's saved defaults put back), 0 when the rows cannot be made
 * (nothing shown), else the requester's result with the request filled. */
LONG crsec_CreateSectionDialog(struct WinContext *window, struct SectionRequest *request);

PLAT_EXTERN_C_END

#endif
