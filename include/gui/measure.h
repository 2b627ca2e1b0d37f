/* Measures as text: document units (1/720 inch) shown and typed in the window's unit, and the amount check
 * of requester fields. */
#ifndef SB_GUI_MEASURE_H
#define SB_GUI_MEASURE_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct RequesterObject;

/* units */
#define MU_INCH        0
#define MU_METRIC      1
#define MU_PICA        2
#define MU_THOUSANDTHS 5
#define MU_NONE        (-1)   /* a plain number (amount check) */
#define MU_HOOKJUDGED  (-2)   /* the limits hook has judged the text itself */

#define MEASURE_TEXT_SIZE 40  /* holds any measurement text */
#define MEASURE_MAX_DIGITS 39 /* longest digit run com_IsolateDStr copies */
#define AMOUNT_DEFAULT_MAX 32564

/* The measurement text of value in unit (0 inches, 1 cm, 2 picas, 5 thousandths; any other "0"); a non-zero
 * comma gives ','. out holds MEASURE_TEXT_SIZE bytes. */
void com_MPtoDStr(LONG value, WORD unit, STRPTR out, WORD comma);
/* 1 and *out when text is a number in the accepted form; 0 otherwise (nothing stored). comma 1 gives ','. */
UWORD com_DStrToMP(WORD unit, CONST_STRPTR text, WORD comma, LONG *out);
/* Copies the digits at the start of src (at most MEASURE_MAX_DIGITS) into dst and ends it; answers the first
 * character of src that is no digit. dst holds MEASURE_TEXT_SIZE bytes. */
CONST_STRPTR com_IsolateDStr(STRPTR dst, CONST_STRPTR src);
/* 0 when text is an amount within the limits (max 0: no upper limit), the value in *value when given; 1 with
 * the "STRERRS" line of the refusal in *error. */
WORD com_EditAmt(CONST_STRPTR text, WORD minimum, WORD maximum, LONG *value, WORD unit, WORD comma, WORD *error);
/* The string check of amount fields: 1 accepted (*value when given), 0 refused: the error requester was
 * shown (or the limits hook refused silently) and the field is active again. */
WORD com_EditAmtStr(struct RequesterObject *object, WORD field, WORD *value);

/* The value-limits hook of a requester (GUI 64): may overwrite the four values com_EditAmtStr starts from. */
typedef void (*LimitsHookFunc)(struct RequesterObject *object, WORD field, WORD *unit, WORD *comma, WORD *minimum,
                               WORD *maximum);

PLAT_EXTERN_C_END

#endif
