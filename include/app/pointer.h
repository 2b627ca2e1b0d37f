/* The document window's mouse pointers: 21 shapes chosen by the tool and what lies under the mouse, and the
 * mouse markers on the rulers. */
#ifndef SB_APP_POINTER_H
#define SB_APP_POINTER_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct Window;
struct IntuiMessage;

#define PTR_SHAPES    21
#define PTR_NORMAL    0
#define PTR_IBEAM     3
#define PTR_INVISIBLE 14

/* One shape: sprite data as SetPointer takes it (NULL for the normal pointer), size and hot-spot offsets. */
struct PointerShape {
    UWORD *ps_Image;
    WORD   ps_Width, ps_Height;
    WORD   ps_XOffset, ps_YOffset;
};
const struct PointerShape *ms_Shape(LONG shape);   /* NULL outside 0..20 */

/* The shape a mouse position asks for: inside the text's view and not covered, the qualifiers, the tool,
 * whether the text is a cell's or a story frame's. *check says whether the misspelling hover applies. */
LONG ms_ChooseShape(BOOL inside, UWORD qualifier, WORD tool, BOOL frameText, BOOL *check);

void ms_SetPointer(struct WinContext *window, LONG pointer);
void ms_MoveRulerMarkers(struct WinContext *window, LONG x, LONG y);
BOOL ms_WhichLayer(struct Window *window);
/* For the current text edit of the window, on a mouse move. */
void ms_setmouse(struct WinContext *window, struct IntuiMessage *message);

PLAT_EXTERN_C_END

#endif
