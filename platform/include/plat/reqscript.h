/* Scripted answers for requesters, menus, pop-ups and file requesters, so that no test waits for a person.
 * Every requester of the layer consults the queue first: the first entry whose kind and match fit is taken
 * (FIFO). In test mode (SCRIBORA_TEST=1) a requester without a matching entry is logged as
 * "[REQ] unscripted ..." and ends as cancelled instead of waiting; SCRIBORA_REQSCRIPT names a file of answers
 * for end-to-end runs of the real program (one per line: kind|match|button|text|value). Every requester shown
 * is logged: "[REQ] <kind> \"<title>\" <buttons>". */
#ifndef PLAT_REQSCRIPT_H
#define PLAT_REQSCRIPT_H

#include "plat/types.h"

#define RQK_ANY        0
#define RQK_EASY       1   /* EasyRequestArgs, AutoRequest */
#define RQK_MODAL      2   /* the shell's modal requesters */
#define RQK_MESSAGE    3
#define RQK_LIST       4
#define RQK_FILE       5
#define RQK_FONT       6
#define RQK_POPUP      7
#define RQK_SCREENMODE 8
#define RQK_MENU       9

/* what an answer does before it ends the requester */
#define RQA_NONE       0
#define RQA_SETFIELD   1   /* string/number field `index` gets `text` */
#define RQA_SETVALUE   2   /* object `index` gets `value` */
#define RQA_CHOOSE     3   /* list entry `value` */
#define RQA_FILE       4   /* file path `text` */
#define RQA_FONT       5   /* font `text`, size `value` */
#define RQA_POPUP      6   /* pop-up item `value` */

#define RQ_MAXACTIONS 8

struct rt_ReqAction {
    ULONG rqa_Kind;
    LONG  rqa_Index;
    LONG  rqa_Value;
    char  rqa_Text[256];
};

struct rt_ReqAnswer {
    ULONG ra_Kind;            /* RQK_*, RQK_ANY matches every kind */
    char  ra_Match[128];      /* title or string-table section key; "" matches any */
    LONG  ra_Button;          /* the end button counted from the left from 0; -1 cancels */
    ULONG ra_NumActions;
    struct rt_ReqAction ra_Actions[RQ_MAXACTIONS];
};

PLAT_EXTERN_C_BEGIN

void  rt_ReqScriptPush(const struct rt_ReqAnswer *answer);
/* Takes the first entry that fits; FALSE when there is none (then, in test mode, it is logged as unscripted). */
BOOL  rt_ReqScriptTake(ULONG kind, CONST_STRPTR title, CONST_STRPTR key, struct rt_ReqAnswer *answer);
void  rt_ReqScriptClear(void);
ULONG rt_ReqScriptPending(void);
BOOL  rt_TestMode(void);
/* One "[REQ] ..." line for a requester shown. */
void  rt_ReqLog(ULONG kind, CONST_STRPTR title, CONST_STRPTR buttons);

PLAT_EXTERN_C_END

#endif
