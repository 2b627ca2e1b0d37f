/* A group's or view's members indexed by their tops, so a question about one line of text meets only the
 * members near it instead of every member.
 *
 * The index is a copy of two things only: which members a list holds, in which order, and the rectangles of
 * the members kept inside their rectangles. It is trusted while the place count is what it was when it was
 * built; every dob_List edit and every change of an object's do_Rect moves the count (write the rectangle
 * through dob_SetRect, never directly). Everything else the question depends on (deleted or not, wrap mode
 * and distance) is read from the member itself each time. */
#ifndef SB_OBJECTS_MEMBERINDEX_H
#define SB_OBJECTS_MEMBERINDEX_H

#include "graphics/geo.h"
#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct DocObject;
struct MemberIndex;
struct RenderContext;

/* The count of changes to object lists and rectangles, in every document. */
UQUAD dob_PlaceCount(void);
void dob_PlaceChanged(void);
/* The object's rectangle set to *rect; the count moves when it differs. */
void dob_SetRect(struct DocObject *object, const struct Rect32 *rect);

/* Whether the class keeps all that the member can do to a line inside its rectangle; whether the member is to
 * be asked about the rows (with the caller's data). */
typedef BOOL (*MemberInRect)(const struct DocObject *member);
typedef BOOL (*MemberAsked)(const struct DocObject *member, const void *data);

/* The members of list to ask about the rows top..bottom (the members' coordinates, 1/720 inch), in the list's
 * order, *count of them: of those inRect says are kept inside their rectangles, the ones whose rectangles
 * reach into the rows, and every other member; each only when asked says so. The index is built or built
 * again, from the render context's pool, when the place count has moved. NULL without a context or memory:
 * the caller walks the list itself. */
struct DocObject *const *dobidx_Near(struct MemberIndex **index, struct RenderContext *rc, struct MinList *list,
                                     MemberInRect inRect, LONG top, LONG bottom, MemberAsked asked,
                                     const void *data, LONG *count);
/* The index freed (NULL afterwards), before its render context goes; NULL is allowed. */
void dobidx_Free(struct MemberIndex **index);

PLAT_EXTERN_C_END

#endif
