/* The root class of the document objects, "docobject.dob": the record every object starts with, the state
 * stream of the undo protocol, and the class's entry points. */
#ifndef SB_OBJECTS_DOCOBJECT_H
#define SB_OBJECTS_DOCOBJECT_H

#include "graphics/geo.h"
#include "objects/dob.h"
#include "objects/holder.h"
#include "plat/exec.h"
#include "plat/qvshell.h"

#include <stddef.h>

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct PointArray;
struct RenderContext;
struct WinHandler;
struct WinHandlerMsg;

#define DOCOBJECT_CLASS "docobject.dob"

struct DocObject {
    struct MinNode     do_Link;      /* in exactly one list at a time */
    STRPTR             do_Name;      /* a copy from the render context's pool, or NULL */
    UWORD              do_Flags;     /* DOBF_ */
    struct IdNode      do_IdLink;    /* the id table's node: next, then the id */
    struct CTAppData  *do_Document;
    ULONG              do_Page;      /* DOB_PAGE_DELETED while deleted; written through dob_SetPage */
    struct Rect32      do_Rect;      /* 1/720 inch; a member's relative to its group's origin; written
                                        through dob_SetRect (objects/memberindex.h) */
    struct Rect32      do_DevRect;   /* the rectangle at the render context's resolution; written through
                                        dob_SetDevRect */
    struct PointArray *do_Outline;   /* built on demand, freed when the geometry changes */
    struct MinList    *do_List;      /* the list do_Link is in, NULL while in none (the dob_List edits) */
};
#define do_ID do_IdLink.in_Key
PLAT_STATIC_ASSERT(offsetof(struct DocObject, do_Link) == 0, "an object starts with its list link");
PLAT_STATIC_ASSERT(offsetof(struct DocObject, do_IdLink) + offsetof(struct IdNode, in_Key) ==
                       offsetof(struct DocObject, do_IdLink) + sizeof(APTR),
                   "the id directly after its id link");

#define DOCOBJECT_OF_IDNODE(n) \
    ((struct DocObject *)((UBYTE *)(n) - offsetof(struct DocObject, do_IdLink)))

/* Whether an object is deleted (it stays in its list for the undo step until then): the one test every walker
 * of objects makes, and a walker that draws, hits, lists, wraps or writes skips such an object. */
static inline BOOL dob_IsDeleted(const struct DocObject *object) { return object->do_Page == DOB_PAGE_DELETED; }

/* An undo state: the stream each class appends its part to, root first. While the state is walked the
 * stream's length is the cursor; os_End is what was written, so a part that never got written (a failed
 * save) is never read, whatever room the stream's buffer has. */
struct ObjectState {
    struct DataStream os_Stream;
    ULONG             os_End;
};
/* The class's part at the cursor when it lies before the end, else NULL; dob_StateSkip moves past it. */
APTR dob_StatePart(struct ObjectState *state, ULONG size);
void dob_StateSkip(struct ObjectState *state, ULONG size);

/* The class, made by the registry. */
struct ShellClass *docobject_MakeClass(struct QvShellBase *base);
IPTR docobject_DoMethod(struct Hook *hook, APTR object, APTR message);
/* A level above 3 (unsigned) frees the outline; -1 also the name. */
void docobject_FlushCache(struct DocObject *object, LONG level);
/* The call-back of an activated object's window handler. */
LONG docobject_HandlerHook(struct WinHandler *handler, struct WinHandlerMsg *msg);

/* Every edit of an object list goes through these (the list methods too), so an object always knows its list:
 * whether it lies in a given list is one comparison, never a walk. dob_ListInsert puts the object after pred,
 * at the head for NULL or the list's head, at the end for its tail; its list is pred's. dob_ListRemove takes
 * the object out of the list it is in (its links stay as they were, as a plain Remove leaves them). */
void dob_ListAddHead(struct MinList *list, struct DocObject *object);
void dob_ListAddTail(struct MinList *list, struct DocObject *object);
void dob_ListInsert(struct MinList *list, struct DocObject *object, struct MinNode *pred);
void dob_ListRemove(struct DocObject *object);
struct DocObject *dob_ListRemHead(struct MinList *list);   /* NULL when empty */
struct DocObject *dob_ListRemTail(struct MinList *list);

/* The render context and holder of an object's document (NULL without one). */
struct RenderContext *dob_Render(const struct DocObject *object);
struct ObjectHolder *dob_Holder(const struct DocObject *object);
/* OM_GET of one attribute (0 when the object does not answer it). */
IPTR dob_Get(APTR object, ULONG attr);

PLAT_EXTERN_C_END

#endif
