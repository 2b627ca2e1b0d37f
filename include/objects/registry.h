/* The twelve document-object classes, made once for the application and freed at its end, and the type codes
 * stored objects carry. The slots live here (one application per program): the classes are made before the
 * application's shared data exists. */
#ifndef SB_OBJECTS_REGISTRY_H
#define SB_OBJECTS_REGISTRY_H

#include "plat/exec.h"
#include "plat/qvshell.h"

PLAT_EXTERN_C_BEGIN

/* the slots in the order the classes are made (a superclass before its subclasses) */
enum {
    GOB_DOCOBJECT, GOB_GROUP, GOB_LINE, GOB_BOX, GOB_ELLIPSE, GOB_DRAW, GOB_IMAGE, GOB_TXTBOX, GOB_EDITOR,
    GOB_THING, GOB_STORY, GOB_VIEW, GOB_CLASSES
};
extern struct ShellClass *gob_Classes[GOB_CLASSES];

/* Makes every class whose slot is empty under the class-list lock; a class not built or failing leaves its
 * slot empty. 1. */
LONG gob_app_MakeClasses(void);
/* Frees the classes in reverse order and empties every slot, under the same lock. */
void gob_app_FreeClasses(void);
/* The class id of a stored type code, NULL for a code with no class. */
CONST_STRPTR gob_ClassOfType(ULONG type);

/* The maker pattern: the class with its dispatcher as hook (the shell's base as data), made public; NULL (the
 * class freed again) when it cannot be added. */
typedef IPTR (*GobDispatcher)(struct Hook *hook, APTR object, APTR message);
struct ShellClass *gob_MakeClass(CONST_STRPTR id, CONST_STRPTR superId, ULONG instSize, GobDispatcher dispatcher,
                                 struct QvShellBase *base);

PLAT_EXTERN_C_END

#endif
