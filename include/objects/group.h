/* "dobgroup.dob": a group of objects acting as one, its members relative to its origin; the base of the views.
 * "view.dob": the view of one section layer, whose members are that layer's objects. */
#ifndef SB_OBJECTS_GROUP_H
#define SB_OBJECTS_GROUP_H

#include "graphics/geo.h"
#include "plat/exec.h"
#include "plat/qvshell.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct te;
struct WinHandler;
struct WinHandlerList;

#define DOBGROUP_CLASS "dobgroup.dob"
#define VIEW_CLASS     "view.dob"

struct MemberIndex;

struct GroupData {
    struct GeoPoint     gd_Origin;      /* 1/720 inch: DOBA_Left, DOBA_Top */
    struct GeoPoint     gd_DevOrigin;   /* the origin at the render context's resolution */
    struct MinList      gd_Members;
    LONG                gd_MemberCount; /* set by a tag or by writing; not kept up to date otherwise */
    struct MemberIndex *gd_Index;       /* the members by top for run-around, made on the first question */
};

struct ViewData {
    ULONG           vd_PageCode;
    struct MinList *vd_Members;
    struct MinList *vd_SavedList;   /* the holder's current list before activation */
    ULONG           vd_SavedPage;
};

struct ShellClass *dobgroup_MakeClass(struct QvShellBase *base);
IPTR dobgroup_DoMethod(struct Hook *hook, APTR object, APTR message);
struct ShellClass *view_MakeClass(struct QvShellBase *base);
IPTR view_DoMethod(struct Hook *hook, APTR object, APTR message);

/* The members' union rectangle into out; the number of members. */
LONG dobgroup_MemberBounds(struct MinList *list, struct Rect32 *out);
/* A message to every member, first to last or last to first; the or of the answers. */
IPTR dobgroup_Forward(struct MinList *list, APTR message);
IPTR dobgroup_ForwardReverse(struct MinList *list, APTR message);
/* Run-around through the members of a group or view, the line shifted by minus the origin: the members are
 * asked in their order, deleted ones skipped, until the span is empty; only those near the line are looked at
 * (the group's index). 1 when a member narrowed it. */
struct dobWrapSpan;
IPTR dobgroup_WrapMembers(APTR group, const struct GeoPoint *origin, struct dobWrapSpan *msg);
/* The copies of a group's or view's members (objects/memberindex.h), in their order, *count of them: what the
 * band drawing, the selection's handles and the objects' bottom look through instead of the members. NULL
 * without memory: walk the members. */
struct MemberPlace;
const struct MemberPlace *dobgroup_Places(APTR group, LONG *count);

/* The view of a page code, made (id the holder's last id + 1) and added to the top list when missing. */
APTR view_New(struct CTAppData *ad, ULONG pageCode);
/* The view of the text edit's layer of the current section, activated after every object activation ended. */
APTR view_ForPage(struct CTAppData *ad, struct te *te);

/* The window's view gestures (hand drag, click zoom) as a handler of priority 50 in the list; NULL without memory. */
struct WinHandler *doh_AddViewGestures(struct WinHandlerList *list);

PLAT_EXTERN_C_END

#endif
