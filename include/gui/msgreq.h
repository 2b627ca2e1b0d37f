/* The message requesters: the error requester of every dialog, the easy question requester of the whole
 * program, and the missing-font questions. */
#ifndef SB_GUI_MSGREQ_H
#define SB_GUI_MSGREQ_H

#include "app/loc.h"
#include "plat/qvshell.h"

PLAT_EXTERN_C_BEGIN

struct FontName;
struct EndCheckMsg;
struct RequesterLayout;

/* lines of "STRERRS" (ErrorStrings) the toolkit itself shows */
#define ERR_INVALID_AMOUNT   0
#define ERR_TOO_SMALL        7
#define ERR_TOO_LARGE        8
#define ERR_INVALID_DATA     12
#define ERR_ENTER_SOMETHING  14
#define ERR_TOO_MANY_DECIMALS 15
#define ERR_INVALID_ENTRY    16
#define ERR_UNKNOWN          17
#define ERR_PROCESSING       18
#define ERR_CANT_UPDATE_SECTION 21
#define ERR_CANT_OPEN_PREFS  29
#define ERR_INVALID_PREFS    30
#define ERR_CANT_SAVE_PREFS  39
#define ERR_DISK_PROTECTED   40

#define EASY_BUTTONS_SIZE 128
#define EASY_BODY_SIZE    1024
#define MISSINGFONT_LINE_SIZE 192

/* "Can't open this file as an outline font." with a beep and one "OK" (a font file or a style's font). */
void crsec_CantOpenMsg(struct WinContext *wc);

/* Error requester: lines line1 and line2 of "STRERRS" and one "OK"; no title of its own. */
void com_ShowErr(struct WinContext *wc, WORD line1, WORD line2);

/* The question requester titled with the program's name: body lines first_line.. of line_section, one per row;
 * buttons first_button.. of button_section left to right, the first marked with "_" when mark is 0. Answers
 * the chosen button counted from the left from 0; the rightmost (every caller's cancel) when it cannot show. */
WORD rq_EasyRequest(struct WinContext *wc, WORD buttons, WORD mark, WORD beep, WORD lines, CONST_STRPTR const *table,
                    CONST_STRPTR button_section, CONST_STRPTR line_section, WORD first_button, WORD first_line);
/* The same requester with a body of the caller's (rows separated by "\n", shown as they stand, bounded). */
WORD rq_EasyRequestBody(struct WinContext *wc, WORD buttons, WORD mark, WORD beep, CONST_STRPTR body,
                        CONST_STRPTR const *table, CONST_STRPTR button_section, WORD first_button);
/* Appends "_" to buffer (room characters in all) when index equals marked. */
void rq_AppendText(STRPTR buffer, WORD index, WORD marked, WORD room);

/* mr_AskMissingFont answers */
#define MFA_SELECT      0   /* three buttons */
#define MFA_RETRY3      1
#define MFA_DEFAULT3    2
#define MFA_RETRY2      0   /* two buttons */
#define MFA_DEFAULT2    1

/* "Font not found." with the font's path and name in quotes: Select / Retry / Use Default when offer_select,
 * else Retry / Use Default; a cancelled or failed requester answers "Use Default". */
UWORD mr_AskMissingFont(struct WinContext *wc, const struct FontName *font, WORD offer_select);
/* The font chooser for a replacement: 1 when a document font or a usable file was chosen, 0 otherwise. */
UWORD mr_ChooseReplacementFont(struct WinContext *wc, struct FontName *font);
/* The missing-fonts list requester; the choice goes to the window's ad_FontChoice. */
UWORD mr_ListRequest(struct WinContext *wc);
UWORD mr_ListRequestInit(struct WinContext *requester, struct RequesterLayout *layout, APTR hook_data);
UWORD mr_ListRequestPick(struct EndCheckMsg *msg);

/* The font chooser mr_ChooseReplacementFont calls (ctf_ChooseFont); tests install their own, NULL restores. */
typedef WORD (*ChooseFontFunc)(struct WinContext *wc, struct CTAppData *ad, struct FontName *font, WORD flag);
void mr_SetChooseFontSeam(ChooseFontFunc fn);
/* The system's easy requester rq_EasyRequest calls (EasyRequestArgs); tests install their own to see a
 * requester that cannot show, NULL restores. */
struct EasyStruct;
typedef LONG (*EasyRequestFunc)(struct Window *window, const struct EasyStruct *es, ULONG *idcmp, const APTR args);
void rq_SetEasyRequestSeam(EasyRequestFunc fn);

PLAT_EXTERN_C_END

#endif
