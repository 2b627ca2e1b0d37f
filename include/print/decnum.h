/* DecNum: a signed fixed-point decimal with four decimal places, the whole part and the fraction in
 * ten-thousandths. The record is stored as it stands in merge data files and expression blocks. */
#ifndef SB_PRINT_DECNUM_H
#define SB_PRINT_DECNUM_H

#include "plat/types.h"

#include <stddef.h>

PLAT_EXTERN_C_BEGIN

struct DecNum {
    UQUAD Whole;      /* whole part of the magnitude */
    UQUAD Fraction;   /* ten-thousandths, 0..9999 after every operation */
    UBYTE Negative;   /* non-zero: negative (a negative zero prints as 0, compares below +0) */
    UBYTE dn_Pad[7];
};
PLAT_STATIC_ASSERT(sizeof(struct DecNum) == 24, "DecNum is 24 bytes");
PLAT_STATIC_ASSERT(offsetof(struct DecNum, Fraction) == 8, "Fraction at 8");
PLAT_STATIC_ASSERT(offsetof(struct DecNum, Negative) == 16, "Negative at 16");

#define DEC_MAXWHOLE    999999999ULL   /* a result beyond it is an overflow */
#define DEC_TEXT_SIZE   17             /* dec_ToText's buffer: "-", ten digits, ".", four decimals, NUL */

/* -1, 0 or 1 */
LONG  dec_Compare(const struct DecNum *a, const struct DecNum *b);
/* 1 on overflow (the result is written either way) */
UWORD dec_Add(struct DecNum *out, struct DecNum a, struct DecNum b);
UWORD dec_Sub(struct DecNum *out, struct DecNum a, struct DecNum b);
UWORD dec_Mul(struct DecNum *out, struct DecNum a, struct DecNum b);
/* 1 on a division by zero (the result is 0) or an overflow; the quotient is truncated to four decimals */
UWORD dec_Div(struct DecNum *out, struct DecNum a, struct DecNum b);
/* The number rounded half up to 0..4 decimals (more count as 4), "." as the point, no separators; buffer of
 * DEC_TEXT_SIZE bytes. */
void  dec_ToText(const struct DecNum *value, STRPTR buffer, WORD decimals);
/* An optional "-", digits, an optional "." with up to four decimals (further ones are dropped); stops at the
 * first other character. */
void  dec_FromText(CONST_STRPTR text, struct DecNum *out);
void  dec_FromShort(WORD value, struct DecNum *out);
LONG  dec_ToShort(const struct DecNum *value);   /* the whole part when below 32768 (else 0), signed */
void  dec_FromLong(QUAD value, struct DecNum *out);
QUAD  dec_ToLong(const struct DecNum *value);    /* the whole part, signed */

PLAT_EXTERN_C_END

#endif
