/* "editor.dob": a frame that shows itself as a hairline rectangle in document colour 0 and, once activated,
 * keeps the window's keys until a press lands outside it. Registered with the other classes; the program makes
 * no object of it and none is ever stored (no type code names it). */
#ifndef SB_OBJECTS_EDITOR_H
#define SB_OBJECTS_EDITOR_H

#include "plat/exec.h"
#include "plat/qvshell.h"

PLAT_EXTERN_C_BEGIN

#define EDITOR_CLASS "editor.dob"

struct EditorData {
    LONG ed_X, ed_Y, ed_Width, ed_Height;   /* 1/720 inch */
};

struct ShellClass *editor_MakeClass(struct QvShellBase *base);
IPTR editor_DoMethod(struct Hook *hook, APTR object, APTR message);

PLAT_EXTERN_C_END

#endif
