/* The colour helpers the object settings and other dialogs share: the names of a palette as a list, and
 * the list object that shows them. */
#ifndef SB_OBJECTS_COLOURS_H
#define SB_OBJECTS_COLOURS_H

#include "prefs/records.h"
#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct List;
struct WinContext;
struct TemplateEntry;
struct RequesterObject;

#define OBPRF_COLOURS 16
#define OBPRF_NAME_CHARS 15   /* a stored name may lack its terminating zero */

/* 16 nodes in palette order, each a copy of an entry's name; FALSE (the list emptied) when memory runs out. */
BOOL obprf_BuildColourNameList(struct List *list, const struct ColorEntry *colours);
/* A list object of the requester's current group over the names: rows visible (0: six), the selected index
 * (-1 none); the entry gives its label, width and hook. NULL when it cannot be made. */
struct RequesterObject *obprf_SetColourGadget(struct WinContext *requester, const struct TemplateEntry *entry,
                                              struct List *names, LONG rows, LONG index);

PLAT_EXTERN_C_END

#endif
