/* The object holder of a document window and its two tables: the id table, whose nodes lie inside the
 * objects, and the hash table, whose nodes live in a puddle pool. Also the activation record of an object
 * (ObjectHandlerData) and the pointer-input state each object handler keeps. */
#ifndef SB_OBJECTS_HOLDER_H
#define SB_OBJECTS_HOLDER_H

#include "graphics/geo.h"
#include "plat/exec.h"

#include <stddef.h>

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct WinHandler;
struct WinHandlerList;
struct CTAppData;
struct DocObject;
struct Gadget;
struct te;

/* ---- id table ---------------------------------------------------------------------------------- */

/* A node: its next field, then its key. Chains end at the table's head, whose first field (the sentinel) is
 * always NULL, so a walk from any node ends at the head and a node finds its table. */
struct IdNode {
    struct IdNode *in_Next;   /* NULL while the node is in no table */
    ULONG          in_Key;
};
struct IdTable {
    struct IdNode  *it_Sentinel;   /* always NULL */
    ULONG           it_Mask;       /* buckets - 1 */
    ULONG           it_Count;      /* nodes in the table */
    struct IdNode **it_Buckets;
};
PLAT_STATIC_ASSERT(offsetof(struct IdTable, it_Sentinel) == offsetof(struct IdNode, in_Next),
                   "the head ends every chain as a node whose next is NULL");

void idh_Init(struct IdTable *head, struct IdNode **buckets, ULONG count);   /* count a power of two */
void idh_Insert(struct IdTable *head, struct IdNode *node);                   /* in front of its chain */
void idh_Remove(struct IdTable *head, struct IdNode *node);                   /* absent: nothing */
/* The newest node of the key, or NULL; inline, as the macro walk looks up every object it passes. */
static inline struct IdNode *idh_Lookup(struct IdTable *head, ULONG key) {
    for (struct IdNode *n = head->it_Buckets[key & head->it_Mask]; n->in_Next; n = n->in_Next)
        if (n->in_Key == key) return n;
    return NULL;
}
void idh_Unlink(struct IdNode *node);                                         /* finds its table */
struct IdNode *idh_First(struct IdTable *head);
struct IdNode *idh_Next(struct IdNode *node);
struct IdNode **idh_Rehash(struct IdTable *head, struct IdNode **buckets, ULONG count);   /* the old array */

/* ---- hash table -------------------------------------------------------------------------------- */

struct HashNode {
    struct IdNode hn_Node;
    APTR          hn_Value;
};
PLAT_STATIC_ASSERT(sizeof(struct HashNode) == 24, "a hash node is 24 bytes");

typedef ULONG (*HashFunc)(ULONG key);
typedef LONG (*HashCompare)(ULONG key, APTR value);   /* 0 when they match */

struct HashTable {
    struct IdTable ht_Table;
    HashFunc       ht_Hash;      /* no table of the program installs either */
    HashCompare    ht_Compare;
    APTR           ht_Pool;      /* puddle pool of the buckets and the nodes */
};

/* buckets rounded down to a power of two (0 is taken as 1); NULL when anything is short */
struct HashTable *ht_Create(ULONG buckets, HashFunc hash, HashCompare compare);
APTR ht_Insert(struct HashTable *table, ULONG key, APTR value);   /* value, 0 without memory */
APTR ht_Lookup(struct HashTable *table, ULONG key);               /* the newest entry, 0 none */
void ht_Remove(struct HashTable *table, ULONG key);               /* the newest entry */
void ht_Delete(struct HashTable *table);                          /* every node goes with the pool */

/* ---- the holder -------------------------------------------------------------------------------- */

#define DOH_ID_BUCKETS     32
#define DOH_ID_MAXBUCKETS  65536   /* the id table doubles up to this while it holds more ids than buckets */
#define DOH_VIEW_BUCKETS   8

struct ObjectHolder {
    struct MinList    *doh_currentlist;     /* the top-level list, or the active view's members */
    struct DocObject  *doh_ActiveObject;
    struct DocObject  *doh_PendingObject;   /* the current tool's object, in no list */
    struct IdTable    *doh_ID_ht;
    ULONG              doh_LastID;
    ULONG              doh_ActivePage;      /* the active view's page code */
    struct HashTable  *doh_view_ht;         /* page code -> view */
    struct MinList     doh_top_object_list; /* the views */
    struct WinContext *doh_Window;          /* whose pool holds the holder and whose handlers activate */
};

/* Makes the holder into the window data (the view gestures join with the view class); FALSE without memory. */
BOOL doh_Setup(struct WinHandlerList *list);
struct ObjectHolder *doh_New(struct WinContext *window);   /* NULL: nothing left allocated */
/* Empties a holder for a new document: ends the objects' activations, disposes the pending object and every
 * object, clears the active object; lists, last id and active page as for a new holder. 1. */
LONG doh_Init(struct ObjectHolder *holder);
void doh_Delete(struct WinContext *window, struct ObjectHolder *holder);
/* An object's id node into the holder's id table, which first doubles (from the window's pool) once it holds
 * more ids than it has buckets, so a lookup stays short however many objects a document has; without memory
 * it keeps its size. */
void doh_AddId(struct ObjectHolder *holder, struct IdNode *node);

/* ---- object activations ------------------------------------------------------------------------ */

/* PointerInputState.pis_State */
#define PIS_RESTORECOLOUR 0x0100
#define PIS_IDCMPWIDENED  0x0200
#define PIS_TRACKING      0x0800   /* a pointer drag is tracked */
#define PIS_KEEPTRACKING  0x1000
#define PIS_RELEASEDIN    0x2000

struct PointerInputState {
    UWORD           pis_State;
    UBYTE           pis_Mode;        /* 0 text click, 4 text with left Alt, 5 any other tool */
    struct GeoPoint pis_Dev;         /* the pointer in device pixels ... */
    struct GeoPoint pis_Doc;         /* ... and in 1/720 inch, written before each event */
    struct te      *pis_TE;          /* the current text edit at activation */
    struct GeoPoint pis_LastMouse;   /* window coordinates */
    struct GeoPoint pis_ScrollStep;
    ULONG           pis_SavedColour;
};

struct ObjectHandlerData {
    struct DocObject         *ohd_Object;
    struct MinList           *ohd_List;      /* the holder's current list at activation */
    struct CTAppData         *ohd_Document;
    struct PointerInputState *ohd_Input;
    struct Gadget            *ohd_Gadget;    /* the gadget of the last press */
};

/* A kind-0 handler whose data is a cleared ObjectHandlerData (document set) with a cleared input state, all
 * from the window's pool; NULL with nothing left allocated. */
struct WinHandler *doh_NewObjectHandler(struct WinContext *window);
void doh_FreeObjectHandler(struct WinContext *window, struct WinHandler *handler);

/* The object with that id in the document's id table, or NULL. */
struct RenderContext;
struct DocObject *rc_ObjectById(struct RenderContext *rc, ULONG id);

PLAT_EXTERN_C_END

#endif
