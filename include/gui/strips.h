/* Button strip sets: up to eight named strips of buttons, each button a picture and a user action. The
 * application keeps the default set in its preferences, every document window a copy of its own. */
#ifndef SB_GUI_STRIPS_H
#define SB_GUI_STRIPS_H

#include <stddef.h>
#include "plat/exec.h"
#include "prefs/records.h"

/* A set is a counted list {u16 count; list of strip nodes}, the form prf_CopyListHdrs copies. */
typedef struct PrefList ButtonStripSet;

#define BST_MAXSTRIPS   8
#define BST_NAMELEN     32

/* Payload of a strip node (72 bytes). */
struct ButtonStrip {
    struct PrefList bs_Buttons;      /* counted list of button nodes (StripButton payloads) */
    ULONG           bs_Reserved;     /* always 0 */
    ULONG           bs_Id;           /* 1..8: the strip's place in the set */
    char            bs_Name[BST_NAMELEN];
};
PLAT_STATIC_ASSERT(sizeof(struct ButtonStrip) == 72, "ButtonStrip is 72 bytes");

/* User action kinds */
#define UA_AREXXSCRIPT 0   /* ua_Data: file name */
#define UA_TEXTCLIP    1   /* ua_Data: file name */
#define UA_MENU        2   /* ua_Command */
#define UA_AREXXCMD    3   /* ua_Data: command string */
#define UA_TYPESPECS   4   /* ua_Data: a TypePrefs record */

#pragma pack(push, 1)
/* What a button (or a user menu entry) does. A menu-command button carries only the first eight bytes. */
struct UserAction {
    UBYTE ua_Kind;
    UBYTE ua_Pad0;
    UWORD ua_Command;      /* UA_MENU: the command number */
    UWORD ua_Pad1;
    UBYTE ua_Flags;        /* 1: ua_Data holds character settings (UA_TYPESPECS) */
    UBYTE ua_Pad2;
    UBYTE ua_Reserved[16];
    UBYTE ua_Data[166];    /* texts NUL-terminated, at most 165 characters */
    UBYTE ua_Name[34];     /* not used by buttons */
};

/* Payload of a button node: 16 bytes for a menu-command button, 232 for the other kinds. */
struct StripButton {
    LONG              sb_Icon;    /* picture in the button image set */
    LONG              sb_Flags;   /* SBF_ */
    struct UserAction sb_Action;
};
#pragma pack(pop)
PLAT_STATIC_ASSERT(offsetof(struct UserAction, ua_Data) == 24, "the action's text starts at byte 24");
PLAT_STATIC_ASSERT(sizeof(struct UserAction) == 224, "UserAction is 224 bytes");
PLAT_STATIC_ASSERT(sizeof(struct StripButton) == 232, "StripButton is 232 bytes");

#define SBF_SPACEAFTER    0x1   /* an extra space follows the button */
#define SB_MENUBUTTONSIZE 16    /* payload of a UA_MENU button */

PLAT_EXTERN_C_BEGIN
/* Fills the set with the eight default strips; out of memory leaves it empty. */
void  bst_DefaultStrips(ButtonStripSet *set);
/* Frees every strip and its buttons; the set is left empty (count 0). */
void  bst_FreeStrips(ButtonStripSet *set);
/* 1 when both sets hold the same buttons strip by strip (names and ids are not compared), else 0. */
UWORD bst_StripsEqual(const ButtonStripSet *a, const ButtonStripSet *b);
/* Makes dst an independent copy of src: 0, or 1 out of memory (dst is then empty). */
UWORD bst_CopyStrips(const ButtonStripSet *src, ButtonStripSet *dst);
/* Hands every node of src to dst (initialised first); src is left as it was for the caller to reset. */
void  bst_MoveList(struct MinList *dst, struct MinList *src);
PLAT_EXTERN_C_END

#endif
