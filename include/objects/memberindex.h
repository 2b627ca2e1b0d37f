/* A group's or view's members kept in one compact array, so the questions asked while text is typed, drawn and
 * laid out (which members meet a band, which may narrow a line, how far down they reach) read no member.
 *
 * The index is a copy of each member's rectangle, device rectangle, page code (deleted or not) and what it can
 * do to a line (its class and wrap setting), in the list's order, with the members that keep what they can do
 * inside their rectangles sorted by top. It is trusted while the place count is what it was when it was built.
 * Every change to those copies moves the count: the dob_List edits, dob_SetRect, dob_SetDevRect, dob_SetPage, a
 * wrap mode or distance set on an object, and a class's state exchanged back from an undo state. So write those
 * fields through the setters, never directly. */
#ifndef SB_OBJECTS_MEMBERINDEX_H
#define SB_OBJECTS_MEMBERINDEX_H

#include "graphics/geo.h"
#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct DocObject;
struct MemberIndex;
struct RenderContext;

/* The count of changes to object lists, rectangles, page codes and wrap settings, in every document. */
UQUAD dob_PlaceCount(void);
void dob_PlaceChanged(void);
/* The count of changes to how objects look, in every document: every attribute set on an object and every
 * flush of what an object keeps drawn (objects/docobject.cpp) move it. */
UQUAD dob_LookCount(void);
void dob_LookChanged(void);
/* The object's rectangle, device rectangle or page code set; the count moves when it differs. */
void dob_SetRect(struct DocObject *object, const struct Rect32 *rect);
void dob_SetDevRect(struct DocObject *object, const struct Rect32 *rect);
/* The device rectangle set from a rectangle in 1/720 inch at the render context's resolution, moved up and left
 * by `out` pixels and grown by `grow` (the document rectangle itself without a context). */
void dob_SetDevRectFrom(struct DocObject *object, const struct Rect32 *rect, LONG out, LONG grow);
void dob_SetPage(struct DocObject *object, ULONG page);

/* What a member can do to a line of text, as its class and settings say. */
#define DOBIDX_NEVER  0   /* nothing: it is never asked */
#define DOBIDX_INRECT 1   /* nothing outside its rectangle: asked when the line meets it */
#define DOBIDX_ALWAYS 2   /* anything: always asked */
typedef UBYTE (*MemberReach)(const struct DocObject *member);

/* One member's copy, in the list's order. */
struct MemberPlace {
    struct Rect32     mp_Rect;      /* do_Rect */
    struct Rect32     mp_DevRect;   /* do_DevRect */
    QUAD              mp_DevTop;    /* the device rectangle's first and last rows (first > last: no rows), */
    QUAD              mp_DevBottom; /* for a quick look before the rectangle is met */
    struct DocObject *mp_Member;
    UBYTE             mp_Deleted;   /* do_Page is DOB_PAGE_DELETED */
    UBYTE             mp_Reach;     /* DOBIDX_ */
    UWORD             mp_Pad;
};

/* Whether the rectangle meets near, edges included (what a line's question looks at). */
static inline BOOL dobidx_Meets(const struct Rect32 *r, const struct Rect32 *near) {
    return !((QUAD)r->y > (QUAD)near->y + near->h || (QUAD)r->y + r->h < (QUAD)near->y ||
             (QUAD)r->x > (QUAD)near->x + near->w || (QUAD)r->x + r->w < (QUAD)near->x);
}

/* Whether the place's device rows, widened by margin each way, can meet the rows top..bottom. */
static inline BOOL dobidx_RowsMeet(const struct MemberPlace *p, QUAD top, QUAD bottom, LONG margin) {
    return p->mp_DevTop - margin <= bottom && p->mp_DevBottom + margin >= top;
}

/* The copies of every member of list, in its order, *count of them; the index built or built again, from the
 * render context's pool, when the place count has moved or it was made for another list. NULL without a context
 * or memory: the caller walks the list itself. */
const struct MemberPlace *dobidx_Places(struct MemberIndex **index, struct RenderContext *rc, struct MinList *list,
                                        MemberReach reachOf, LONG *count);
/* The members to ask about a line whose rectangle grown by a margin is near (the members' coordinates, 1/720
 * inch, edges included), in the list's order, *count of them: the ones not deleted that can do anything to it
 * and, when they keep that inside their rectangles, whose rectangles meet near. NULL as dobidx_Places. */
struct DocObject *const *dobidx_Near(struct MemberIndex **index, struct RenderContext *rc, struct MinList *list,
                                     MemberReach reachOf, const struct Rect32 *near, LONG *count);
/* The index freed (NULL afterwards), before its render context goes; NULL is allowed. */
void dobidx_Free(struct MemberIndex **index);

PLAT_EXTERN_C_END

#endif
