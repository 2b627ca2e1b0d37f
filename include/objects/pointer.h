/* The pointer tool: the mouse work on objects of a document window (selecting, dragging, drawing new objects)
 * and the feedback services the object classes call during a drag. */
#ifndef SB_OBJECTS_POINTER_H
#define SB_OBJECTS_POINTER_H

#include "graphics/geo.h"
#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct DragState;

/* Adds a rectangle (1/720 inch) to the drag's damage: the first is copied normalised and sets DSF_DAMAGE, later
 * ones are united with it. */
void ptr_AddDamage(struct DragState *drag, const struct Rect32 *rect);

PLAT_EXTERN_C_END

#endif
