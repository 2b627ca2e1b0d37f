/* The undo context of a document window (one step: the last undoable action) and the text engine's steps. */
#ifndef SCRIBORA_TEXT_UNDO_H
#define SCRIBORA_TEXT_UNDO_H

#include "plat/exec.h"
#include "plat/utility.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct WinContext;
struct te;
struct TextPara;

/* messages to a step's action hook: (hook, hook, struct UndoMsg *) -> non-zero for success */
#define UM_CREATE 0
#define UM_STORE  1
#define UM_END    2
#define UM_UNDO   3
#define UM_REDO   4
#define UM_FREE   5

enum {
    UA_NONE, UA_JUSTIFY, UA_SPACING, UA_HYPHENATION, UA_SIZE, UA_GRAPHIC, UA_WIDTH, UA_LEADING, UA_STYLE,
    UA_POSITION, UA_CASE, UA_COLOR, UA_OBLIQUE, UA_FONT, UA_STYLE2, UA_DELETE, UA_CLEAR, UA_CUT, UA_PASTE,
    UA_FORMATTING, UA_INDENT, UA_TYPING, UA_EDITING, UA_COUNT
};

/* text step kinds */
#define UT_BACKSPACE    1
#define UT_DELETE       2
#define UT_DELSELECTION 3
#define UT_CUTCLEAR     4
#define UT_PASTE        5

struct UndoMsg {
    IPTR um_Id;
    APTR um_Arg;   /* the caller's value when non-zero, else its data */
};

struct UndoStepHook {
    struct Hook        ush_Hook;
    struct CTAppData  *ush_AppData;
    struct WinContext *ush_Window;
    WORD               ush_Action;
};

#define UMENU_NUMBER 0xF801   /* menu 1, item 0 */

struct UndoCtx {
    struct WinContext  *uc_Window;
    WORD                uc_State;    /* 0 created, 1 continued, 2 undone, 3 redone */
    WORD                uc_Action;
    struct UndoStepHook uc_Hook;
    CONST_STRPTR        uc_Label;    /* the Undo item's text */
    BOOL                uc_Enabled;
};


void und_Init(struct WinContext *wc, struct CTAppData *ad);
void und_Free(struct CTAppData *ad, WORD unused);
void und_Flush(struct CTAppData *ad);
LONG und_CanUndo(struct CTAppData *ad);
LONG und_Begin(struct CTAppData *ad, WORD id, HOOKFUNC hook, LONG value, APTR data);   /* 2, 1 or 0 */
LONG und_End(struct CTAppData *ad, WORD unused);
LONG und_UndoRedo(struct CTAppData *ad);
void und_SetUndoMenu(struct CTAppData *ad, WORD id);
void und_SetRedoMenu(struct CTAppData *ad, WORD id);
void und_SetStepHook(struct UndoStepHook *hook, HOOKFUNC function, APTR data);
CONST_STRPTR und_UndoText(WORD id);
CONST_STRPTR und_RedoText(WORD id);

/* the command function an attribute or paragraph step re-applies through: (window, data, value, apply) */
typedef LONG (*UndoCmdFunc)(struct WinContext *wc, struct CTAppData *ad, LONG value, LONG apply);

/* the text engine's action hooks */
IPTR und_TextHook(struct Hook *hook, APTR object, APTR msg);
IPTR und_TypingHook(struct Hook *hook, APTR object, APTR msg);
IPTR und_FormatHook(struct Hook *hook, APTR object, APTR msg);
IPTR und_AttrHook(struct Hook *hook, APTR object, APTR msg);
IPTR und_JustifyHook(struct Hook *hook, APTR object, APTR msg);
IPTR und_SpacingHook(struct Hook *hook, APTR object, APTR msg);
IPTR und_HyphenHook(struct Hook *hook, APTR object, APTR msg);
IPTR und_DragHook(struct Hook *hook, APTR object, APTR msg);

/* und_CopyPara what bits */
#define UCP_FORMAT 1
#define UCP_CHARS  2
#define UCP_RUNS   4
#define UCP_TABS   8
struct TextPara *und_CopyPara(struct WinContext *wc, struct TextPara *para, WORD what);

PLAT_EXTERN_C_END

#endif
