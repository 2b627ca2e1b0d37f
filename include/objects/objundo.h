/* Undo of object work: the steps of the window's undo context whose action is UA_GRAPHIC. A step holds the
 * states of the objects that were selected when it was taken; undo and redo exchange them with the objects. */
#ifndef SB_OBJECTS_OBJUNDO_H
#define SB_OBJECTS_OBJUNDO_H

#include "plat/exec.h"
#include "plat/utility.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct DocObject;
struct ObjectState;
struct RenderContext;

/* step modes (the mode every state method is told) */
#define GUNDO_CHANGE  0   /* existing objects are about to change */
#define GUNDO_CREATED 1   /* the selected objects were just made: the first exchange takes them away */
#define GUNDO_DELETED 2   /* the selected objects are about to be deleted */

struct ObjectUndoNode {
    struct MinNode      oun_Link;
    struct DocObject   *oun_Object;
    struct ObjectState *oun_State;
};

/* The step record, from the render context's pool, the data of the undo context's hook. */
struct ObjectUndoStep {
    ULONG          ous_Mode;
    struct MinList ous_Nodes;
};

/* Each begins a step of its mode: 2 recorded; when it cannot be recorded the user is asked and the answer is 1
 * (go on without undo) or 0 (give up the change). */
LONG gundo_BeginObjectChange(struct CTAppData *ad);
LONG gundo_BeginObjectStep(struct CTAppData *ad);
LONG gundo_BeginObjectDelete(struct CTAppData *ad);

/* The action hook (the hook is the undo context's UndoStepHook): 1 when the message was handled on a step
 * record, else 0. */
IPTR gundo_ObjectAction(struct Hook *hook, APTR object, APTR message);

/* Gives up a step's snapshot: states disposed, nodes freed; objects still deleted are taken out of their lists
 * and disposed. */
void gundo_FreeStates(struct RenderContext *rc, struct ObjectUndoStep *step);

/* An object about to be disposed by its class (not by the step) taken out of the window's open object step: its
 * state disposed, its node freed; a step left without nodes is given up. */
void gundo_ForgetObject(struct CTAppData *ad, struct DocObject *object);

PLAT_EXTERN_C_END

#endif
