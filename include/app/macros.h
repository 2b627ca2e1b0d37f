/* User macros of a document window: the user menu's entries, scripts, typed ARexx lines and text clips, the
 * ARexx error report the shell calls, and the not-enough-memory message code everywhere shows. */
#ifndef SB_APP_MACROS_H
#define SB_APP_MACROS_H

#include <stddef.h>
#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;

/* ume_Kind (the same numbers as a strip button's action) */
#define UME_SCRIPT    0   /* ume_Data: the script's path */
#define UME_TEXTCLIP  1   /* ume_Data: the clip file's path */
#define UME_COMMAND   2   /* ume_Command */
#define UME_REXXLINE  3   /* ume_Data: an ARexx command line */
#define UME_STYLE     4   /* ume_Data: a TypePrefs record */

#define UME_DATA_SIZE 166

/* The mark the document reader puts in ln_Type of the user-menu and strip nodes it makes from a file (never
 * stored): scripts of such entries run restricted unless they are the user's own. */
#define UME_FROMDOCUMENT 0x80

#pragma pack(push, 1)
/* A user menu entry: the 224-byte payload of a node of the MacroPrefs lists. A strip button's action has the
 * same layout (with no key slot), so both reach ctm_doMacro as an entry. */
struct UserMenuEntry {
    UBYTE ume_Kind;
    UBYTE ume_Pad0;
    WORD  ume_Command;            /* UME_COMMAND: the command, -1 none */
    WORD  ume_KeySlot;            /* the function-key slot (0..79), -1 none */
    UBYTE ume_Flags;              /* 1: ume_Data holds character settings */
    UBYTE ume_Pad1[17];
    UBYTE ume_Data[UME_DATA_SIZE];
    char  ume_Name[34];           /* the menu item's text */
};
#pragma pack(pop)
PLAT_STATIC_ASSERT(offsetof(struct UserMenuEntry, ume_Command) == 2, "ume_Command at 2");
PLAT_STATIC_ASSERT(offsetof(struct UserMenuEntry, ume_KeySlot) == 4, "ume_KeySlot at 4");
PLAT_STATIC_ASSERT(offsetof(struct UserMenuEntry, ume_Flags) == 6, "ume_Flags at 6");
PLAT_STATIC_ASSERT(offsetof(struct UserMenuEntry, ume_Data) == 24, "ume_Data at 24");
PLAT_STATIC_ASSERT(offsetof(struct UserMenuEntry, ume_Name) == 190, "ume_Name at 190");
PLAT_STATIC_ASSERT(sizeof(struct UserMenuEntry) == 224, "UserMenuEntry is 224 bytes");

/* ctm_doMacro modes */
#define MACRO_ASKSCRIPT 0   /* the script file requester */
#define MACRO_ASKCLIP   1   /* the text clip file requester */
#define MACRO_ASKLINE   2   /* the ARexx command line requester */
#define MACRO_USERMENU  3   /* selector 0: the list's entry at index - 2; 1: the entry of key slot index - 1 */
#define MACRO_ENTRY     4   /* the entry given */

#define MACRO_PATH_SIZE 256

void ctm_doMacro(struct WinContext *wc, APTR entry, LONG mode, LONG selector, LONG index);
void ctm_ReportArexxError(struct WinContext *wc, LONG error, LONG severity);
void ctm_NotEnufMemMsg(struct WinContext *wc);

/* The line the ARexx line requester shows next (the last one typed), "" when none. */
CONST_STRPTR ctm_LastRexxLine(struct WinContext *wc);
/* Frees the remembered line (the window's teardown; the pool goes with the window anyway). */
void ctm_FreeRexxLine(struct WinContext *wc);

PLAT_EXTERN_C_END

#endif
