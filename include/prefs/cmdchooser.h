/* The two command choosers: a list of the commands of a window's menus, and a list of the macro library's
 * command names. Each builds its list for one call and frees it before it returns. */
#ifndef SB_PREFS_CMDCHOOSER_H
#define SB_PREFS_CMDCHOOSER_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct Menu;
struct List;
struct Hook;

/* Output buffers hold at least UMP_CHOICE_SIZE bytes (an item's or a button's data field): a longer name is
 * cut there, always with its zero. */
#define UMP_CHOICE_SIZE 166

#define UMP_MACRO_LIBRARY     "sbmacro.library"
#define UMP_MACRO_VERSION     3
#define UMP_MACRO_NAME_SLOT   6    /* GetMacroCommandName (WORD index, base) -> name or NULL */

/* One entry of a chooser's list: the payload of an AllocNode node, ln_Name pointing at it. */
struct MenuChoice {
    UWORD mc_Command;              /* the string chooser leaves it 0 */
    char  mc_Name[2];              /* NUL-terminated, as long as the node was made for */
};

/* 1 chosen, 0 cancelled or the library not opened (then nothing is shown). window is the requester's
 * parent; the macro library comes from its application's libraries directory. Confirmed without a selection
 * the output is "". */
UWORD ump_SelectStringCommand(struct WinContext *window, CONST_STRPTR current, STRPTR out);
/* 1 chosen (*command and out hold the command and its display name), else 0 with both unchanged: cancelled,
 * confirmed without a selection, or no memory. *command on entry is preselected when it is offered. */
UWORD ump_SelectMenuCommand(struct WinContext *window, struct Menu *strip, UWORD *command, STRPTR out);

/* Appends an entry; FALSE when memory ran out (the list keeps what it had). */
BOOL ump_AddMenuChoice(struct List *list, CONST_STRPTR name, UWORD command);
/* The list requester's label hook: (hook, node, NULL) -> the entry's name. */
IPTR ump_ChoiceText(struct Hook *hook, APTR node, APTR unused);

PLAT_EXTERN_C_END

#endif
