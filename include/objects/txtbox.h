/* "txtbox.dob": a text block, one line of text in one font, size, width and colour, turned by any whole number of
 * degrees about the left end of its baseline. */
#ifndef SB_OBJECTS_TXTBOX_H
#define SB_OBJECTS_TXTBOX_H

#include "plat/exec.h"
#include "plat/qvshell.h"
#include "prefs/records.h"

#include <stddef.h>

PLAT_EXTERN_C_BEGIN

#define TXTBOX_CLASS "txtbox.dob"

struct SizedFont;

struct TxtBoxData {
    LONG              tb_Left, tb_Top;        /* the origin: left end of the baseline, 1/720 inch */
    LONG              tb_Width, tb_Height;    /* 0 in either: measured from the text */
    WORD              tb_Rotation;            /* degrees 0..359, clockwise on the page */
    UWORD             tb_WrapMode;
    WORD              tb_WrapDistance;
    struct TypePrefs  tb_Type;                /* font and character format */
    STRPTR            tb_Text;                /* a copy in the render context's pool, or NULL */
    LONG              tb_Length;              /* bytes, without the terminator */
    struct SizedFont *tb_Font;                /* opened for this block, cached */
    WORD              tb_FontNumber;          /* in the document font table, found when printing */
};
/* the undo block: everything up to the end of the type spec; the state then holds a copy of the text */
#define TXTBOX_STATESIZE 188
PLAT_STATIC_ASSERT(offsetof(struct TxtBoxData, tb_Type) + sizeof(struct TypePrefs) == TXTBOX_STATESIZE,
                   "the undo block ends with the type spec");

/* the stored chunk: its fixed part, then the text */
#define TXOB_FIXED   184
#define TXOB_MAXTEXT 65535

struct ShellClass *txtbox_MakeClass(struct QvShellBase *base);
IPTR txtbox_DoMethod(struct Hook *hook, APTR object, APTR message);

PLAT_EXTERN_C_END

#endif
