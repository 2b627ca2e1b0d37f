/* Scripted answers for requesters, menus, pop-ups and file requesters, so that no test waits for a person.
 * Every requester of the layer consults the queue first: the first entry whose kind and match fit is taken
 * (FIFO). In test mode (SCRIBORA_TEST=1) a requester without a matching entry is logged as
 * "[REQ] unscripted ..." and ends as cancelled instead of waiting; SCRIBORA_REQSCRIPT names a file of answers
 * for end-to-end runs of the real program (one per line: kind|match|button|text|value), read in test mode
 * only (a user's session never answers a requester by itself). Every requester shown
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
#define RQK_MODELESS   10
#define RQK_STANDALONE 11
#define RQK_POLLED     12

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

/* The text form of answers (one answer per "answer <kind> \"<match>\"" line, its steps on the lines after it,
 * "end" or the next answer closing it; "answer open <kind> ..." is served by an open requester). Queued in
 * order; FALSE (and a "[REQ] failed" line) when the text does not parse, nothing queued then. */
BOOL  rt_ReqScriptLoad(CONST_STRPTR text);
/* Like rt_ReqScriptTake, with the answer's steps (newline-separated, NULL for a one-line answer) in *steps,
 * to be freed with rt_ReqScriptFreeSteps. With RQTF_OPEN only "answer open" entries fit, and nothing is logged
 * when none does; without it they never fit. RQTF_QUIET: no "[REQ] unscripted" line. */
#define RQTF_OPEN  1
#define RQTF_QUIET 2
BOOL  rt_ReqScriptTakeSteps(ULONG kind, CONST_STRPTR title, CONST_STRPTR key, ULONG flags,
                            struct rt_ReqAnswer *answer, STRPTR *steps);
void  rt_ReqScriptFreeSteps(STRPTR steps);
/* "[REQ] failed <text>": fails the test like an unscripted requester. */
void  rt_ReqFailed(CONST_STRPTR what, CONST_STRPTR title);
CONST_STRPTR rt_ReqKindName(ULONG kind);

/* The non-interactive switch (set by the program before set-up when it runs a conversion): every requester
 * writes its title and lines to the console and answers its cancel at once, without opening. */
void  rt_SetNonInteractive(BOOL on);
BOOL  rt_NonInteractive(void);
/* The console lines of a requester that did not open: the title, then each line. */
void  rt_ReqSayOnConsole(CONST_STRPTR title, CONST_STRPTR const *lines, ULONG count);

PLAT_EXTERN_C_END

#endif
