/* asl: the file and font requesters (version 45). System library calls are plain C functions without a base.
 * The requesters are the shell's file browser (qvshell.library, opened when a requester first runs); its
 * scripted answers are of kind "file" for both the file and the font requester. Strings the requesters hand
 * back (fr_File, fr_Drawer, the font's ta_Name) are whole, never cut to a size, and live until the next
 * AslRequest or FreeAslRequest. */
#ifndef PLAT_ASL_H
#define PLAT_ASL_H

#include "plat/exec.h"
#include "plat/graphics.h"
#include "plat/utility.h"
#include "plat/intuition.h"

#define ASLNAME "asl.library"

#define ASL_FileRequest 0
#define ASL_FontRequest 1

#define ASL_TB (TAG_USER + 0x80000)
#define ASLFR_TitleText      (ASL_TB + 1)    /* STRPTR */
#define ASLFR_Window         (ASL_TB + 2)    /* struct Window *: the parent */
#define ASLFR_InitialLeftEdge (ASL_TB + 3)
#define ASLFR_InitialTopEdge (ASL_TB + 4)
#define ASLFR_InitialWidth   (ASL_TB + 5)
#define ASLFR_InitialHeight  (ASL_TB + 6)
#define ASLFR_InitialFile    (ASL_TB + 8)
#define ASLFR_InitialDrawer  (ASL_TB + 9)
#define ASLFR_InitialPattern (ASL_TB + 10)
#define ASLFR_PositiveText   (ASL_TB + 18)
#define ASLFR_NegativeText   (ASL_TB + 19)
#define ASLFR_SleepWindow    (ASL_TB + 43)   /* the parent is busy (no input) while the requester runs */
#define ASLFR_DoSaveMode     (ASL_TB + 44)
#define ASLFR_DoPatterns     (ASL_TB + 46)   /* a pattern field */
#define ASLFR_DrawersOnly    (ASL_TB + 47)
#define ASLFR_RejectIcons    (ASL_TB + 60)   /* ".info" files hidden */
#define ASLFR_IntuiMsgFunc   (ASL_TB + 70)   /* struct Hook *: (hook, IntuiMessage *, requester) for the
                                                parent's messages while the requester runs */
#define ASLFO_TitleText      ASLFR_TitleText
#define ASLFO_Window         ASLFR_Window
#define ASLFO_PositiveText   ASLFR_PositiveText
#define ASLFO_SleepWindow    ASLFR_SleepWindow
#define ASLFO_InitialName    (ASL_TB + 10)
#define ASLFO_InitialSize    (ASL_TB + 11)

struct FileRequester {
    STRPTR fr_File;      /* the chosen file's name */
    STRPTR fr_Drawer;    /* its drawer ("Home:docs") */
    STRPTR fr_Pattern;
    WORD   fr_LeftEdge, fr_TopEdge, fr_Width, fr_Height;   /* where the requester was */
    APTR   fr_UserData;
    APTR   fr_Private;
};

struct FontRequester {
    struct FontAttr fo_Attr;   /* ta_Name without ".font" is the family; ta_YSize the size */
    WORD   fo_LeftEdge, fo_TopEdge, fo_Width, fo_Height;
    APTR   fo_UserData;
    APTR   fo_Private;
};

PLAT_EXTERN_C_BEGIN

APTR AllocAslRequest(ULONG type, const struct TagItem *tags);
/* TRUE when the user chose (a file, or a font); FALSE when cancelled or the requester could not run. */
BOOL AslRequest(APTR requester, const struct TagItem *tags);
void FreeAslRequest(APTR requester);

PLAT_EXTERN_C_END

#endif
