/* The pointer tool's record of the current press, drag and last click; one per render context, from its pool.
 * Its transform (the DragTransform) is graphics' GeoTransform: mode, constraint, angle, anchor, start
 * (oldX, oldY), target (newX, newY), cosine and sine. */
#ifndef SB_OBJECTS_DRAG_H
#define SB_OBJECTS_DRAG_H

#include "graphics/geo.h"
#include "plat/exec.h"
#include "plat/qvshell.h"

PLAT_EXTERN_C_BEGIN

struct DocObject;
struct PointerInputState;

/* ds_Flags */
#define DSF_COLOURS   0x0001   /* the pointer colours are to be restored */
#define DSF_CANCELLED 0x0002   /* the right button cancelled the drag */
#define DSF_DAMAGE    0x0004   /* ds_Damage is valid */
#define DSF_RUBBER    0x0008   /* the press started a rubber band */
#define DSF_ACCEPT    0x0400   /* keep the new object even after a short drag */

/* DragTransform constraints */
#define DTC_NONE        0
#define DTC_HORIZONTAL  1   /* move */
#define DTC_VERTICAL    2
#define DTC_PROPORTION  1   /* resize */
#define DTC_SIDES       2
#define DTC_TOPBOTTOM   3
#define DTC_45DEGREES   5
#define DTC_15DEGREES   1   /* rotate */

#define DTM_NONE   0
#define DTM_MOVE   GEO_TF_MOVE
#define DTM_RESIZE GEO_TF_RESIZE
#define DTM_ROTATE GEO_TF_ROTATE

struct DragState {
    struct DocObject         *ds_Object;        /* under the press (or the pending object), NULL none */
    struct PointerInputState *ds_Input;
    struct Rect32             ds_Damage;        /* 1/720 inch, while DSF_DAMAGE */
    LONG                      ds_Handle;
    UWORD                     ds_Flags;
    UBYTE                     ds_FeedbackHidden;
    struct GeoPoint           ds_Start;         /* device position of the press */
    struct GeoPoint           ds_Delta;
    struct GeoPoint           ds_Marks[2];      /* last marked on the rulers; -1 none */
    struct DataStream         ds_Path;
    struct GeoPoint           ds_LastClick;
    ULONG                     ds_ClickSecs, ds_ClickMicros;
    UWORD                     ds_SavedColours[2];   /* pointer colours 18 and 17 */
    struct GeoTransform       ds_Transform;
};

PLAT_EXTERN_C_END

#endif
