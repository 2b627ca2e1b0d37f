/* The user menu: its item record (the payload of a node of a MacroPrefs list) and the User Menu page of the
 * Preferences dialog that edits the document's list and its function-key table. */
#ifndef SB_PREFS_USERMENUPAGE_H
#define SB_PREFS_USERMENUPAGE_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct TabPage;
struct Node;

/* Type */
#define UMT_AREXX     0   /* Data: the script's path */
#define UMT_TEXTCLIP  1   /* Data: the clip file's path */
#define UMT_MENU      2   /* Command: the menu command; Data: its display name */
#define UMT_COMMAND   3   /* Data: the macro command string */
#define UMT_TYPESPECS 4   /* Data: a TypePrefs (Flags bit 0) */
#define UMT_KINDS     5

#define UMF_TYPEPREFS 0x01   /* Flags: Data holds character settings */

#define UMI_DATA_SIZE 166
#define UMI_NAME_SIZE 34

#pragma pack(push, 1)
struct UserMenuItem {
    UBYTE umi_Type;                     /* 0: UMT_ */
    UBYTE umi_Pad1;
    WORD  umi_Command;                  /* 2: UMT_MENU's command, -1 none */
    WORD  umi_FKey;                     /* 4: function-key slot - 1 (0..79), -1 none */
    UBYTE umi_Flags;                    /* 6: UMF_ */
    UBYTE umi_Reserved[17];
    UBYTE umi_Data[UMI_DATA_SIZE];      /* 24: texts NUL-terminated */
    char  umi_Name[UMI_NAME_SIZE];      /* 190: the menu item's text */
};
#pragma pack(pop)
PLAT_STATIC_ASSERT(offsetof(struct UserMenuItem, umi_Command) == 2, "umi_Command at 2");
PLAT_STATIC_ASSERT(offsetof(struct UserMenuItem, umi_FKey) == 4, "umi_FKey at 4");
PLAT_STATIC_ASSERT(offsetof(struct UserMenuItem, umi_Flags) == 6, "umi_Flags at 6");
PLAT_STATIC_ASSERT(offsetof(struct UserMenuItem, umi_Data) == 24, "umi_Data at 24");
PLAT_STATIC_ASSERT(offsetof(struct UserMenuItem, umi_Name) == 190, "umi_Name at 190");
PLAT_STATIC_ASSERT(sizeof(struct UserMenuItem) == 224, "UserMenuItem is 224 bytes");

/* The page's init hook: 1 set up, 0 when its state cannot be had (the dialog does not open). */
ULONG ump_InitPage(struct TabPage *page);

/* New items' nodes come from AllocNode, or from this seam (tests make it fail); NULL restores it. */
typedef struct Node *(*UmpNodeFunc)(ULONG payload);
void ump_SetNodeSeam(UmpNodeFunc fn);

PLAT_EXTERN_C_END

#endif
