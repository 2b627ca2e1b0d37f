/* The pointer tool: the mouse work on objects of a document window (selecting, dragging, drawing new objects,
 * double clicks, scrolling while the pointer is outside the view, pointer shapes) and the feedback services the
 * object classes call during a drag. Events reach it through the window handler of an activated object. */
#ifndef SB_OBJECTS_POINTER_H
#define SB_OBJECTS_POINTER_H

#include "graphics/geo.h"
#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct DragState;
struct IntuiMessage;
struct MinList;
struct ObjectHandlerData;
struct PointerInputState;
struct RenderContext;
struct WinContext;
struct te;

/* qualifier bits the tool reads */
#define PTRQ_SHIFT    0x0003
#define PTRQ_CONTROL  0x0008
#define PTRQ_LALT     0x0010
#define PTRQ_ALT      0x0030
#define PTRQ_RBUTTON  0x2000

/* the IDCMP flags a tracked drag adds to the window's */
#define PTR_TRACKIDCMP 0x400010

/* One window event while an object handler is active: presses start tracking, moves and ticks step it,
 * releases and the window going inactive end it. -2. */
LONG ptr_HandleEvent(struct ObjectHandlerData *data, struct IntuiMessage *event);

/* The tool proper for one event (NULL: hide the feedback, before scrolling). The answer at a release: > 0 the
 * settings page a double click asked for, 0 objects changed, -1 nothing changed. */
LONG ptr_HandleTool(struct WinContext *window, struct ObjectHandlerData *data, struct IntuiMessage *event);
void ptr_BeginPress(struct RenderContext *rc, struct DragState *drag, struct IntuiMessage *event);
void ptr_DragStep(struct RenderContext *rc, struct DragState *drag, struct IntuiMessage *event);
/* 1 + the settings kind of the page to open, or 0 when an action was done. */
LONG ptr_DoubleClick(struct RenderContext *rc, struct DragState *drag, UWORD qualifier);
void ptr_EndDrag(struct RenderContext *rc, struct DragState *drag, UWORD qualifier, LONG handle);

/* A scroll step's worth while the pointer is outside the view, kept within the document; a step reaching an
 * end stops. Non-zero when the view moved (*dx, *dy the pixels, when given). */
LONG ptr_AutoScroll(struct PointerInputState *input, struct te *te, LONG *dx, LONG *dy);

/* Hit tests at the drag's start: the object under the press and its handle code, NULL for none (may be the
 * current tool's pending object); the story variant counts only story frames. */
APTR ptr_HitObject(struct RenderContext *rc, struct DragState *drag, LONG *handle, UWORD qualifier);
APTR ptr_HitStory(struct RenderContext *rc, struct DragState *drag, LONG *handle, UWORD qualifier);

/* Feedback: the ruler marks of the dragged outline (document points; NULL for none); the outlines drawn in
 * complement mode (drawn twice: gone); the outlines moved. */
void ptr_DrawOutline(struct RenderContext *rc, struct DragState *drag, const struct GeoPoint *first,
                     const struct GeoPoint *second);
void ptr_DrawDrag(struct RenderContext *rc, struct DragState *drag);
void ptr_DragMove(struct MinList *list, struct DragState *drag);
/* Adds a rectangle (1/720 inch) to the drag's damage: the first is copied normalised and sets DSF_DAMAGE, later
 * ones are united with it. */
void ptr_AddDamage(struct DragState *drag, const struct Rect32 *rect);
/* The device rectangle the drag spans: left, top, right, bottom (start and start + delta), 32-bit. */
void ptr_DragRect(struct WinContext *window, LONG *rect);

/* The pointer over an object's handle: shape and colours. 1 when the handle is none of the object handles. */
LONG ptr_SetPointer(APTR object, struct WinContext *window, LONG handle);
void ptr_RestorePointer(struct WinContext *window, struct DragState *drag);

PLAT_EXTERN_C_END

#endif
