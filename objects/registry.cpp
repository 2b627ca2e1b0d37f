// The class registry: the twelve classes made in order under the class-list lock, freed in reverse, and the
// type codes of stored objects.
#include "objects/registry.h"

#include "objects/box.h"
#include "objects/docobject.h"
#include "objects/drawing.h"
#include "objects/editor.h"
#include "objects/group.h"
#include "objects/image.h"
#include "objects/line.h"
#include "objects/txtbox.h"
#include "stories/story.h"

#include "plat/stubs/qvshell.h"

extern "C" struct QvShellBase *QvShellBase;

struct ShellClass *gob_Classes[GOB_CLASSES];

namespace {

typedef struct ShellClass *(*Maker)(struct QvShellBase *base);

// the makers by slot; a class not built yet has none and its slot stays empty
const Maker kMakers[GOB_CLASSES] = {
    docobject_MakeClass,   // docobject
    dobgroup_MakeClass,    // dobgroup
    line_MakeClass,        // line
    box_MakeClass,         // box
    ellipse_MakeClass,     // ellipse
    draw_MakeClass,        // draw
    image_MakeClass,       // image
    txtbox_MakeClass,      // txtbox
    editor_MakeClass,      // editor
    nullptr,               // thing
    story_MakeClass,       // story
    view_MakeClass,        // view
};

// each class's superclass slot: a class is made only on its own superclass, never on a stranger's class of
// that name (-1: the root of all)
const int kSuper[GOB_CLASSES] = {
    -1,            GOB_DOCOBJECT, GOB_DOCOBJECT, GOB_DOCOBJECT, GOB_DOCOBJECT, GOB_DOCOBJECT,
    GOB_DOCOBJECT, GOB_DOCOBJECT, GOB_DOCOBJECT, GOB_DOCOBJECT, GOB_DOCOBJECT, GOB_GROUP,
};

} // namespace

struct ShellClass *gob_MakeClass(CONST_STRPTR id, CONST_STRPTR superId, ULONG instSize, GobDispatcher dispatcher,
                                 struct QvShellBase *base) {
    struct ShellClass *cl = MakeShellClass(id, superId, nullptr, instSize, 0);
    if (!cl) return nullptr;
    cl->cl_Dispatcher.h_Entry = rt_HookEntry;
    cl->cl_Dispatcher.h_SubEntry = dispatcher;
    cl->cl_Dispatcher.h_Data = base;
    if (!AddShellClass(cl)) {
        FreeShellClass(cl);
        return nullptr;
    }
    return cl;
}

struct ShellClass *docobject_MakeClass(struct QvShellBase *base) {
    return gob_MakeClass(DOCOBJECT_CLASS, SHELL_ROOTCLASS, sizeof(struct DocObject), docobject_DoMethod, base);
}

LONG gob_app_MakeClasses(void) {
    LockShellList(SHELLLIST_CLASSES);
    for (int i = 0; i < GOB_CLASSES; ++i)
        if (!gob_Classes[i] && kMakers[i] && (kSuper[i] < 0 || gob_Classes[kSuper[i]]))
            gob_Classes[i] = kMakers[i](QvShellBase);
    UnlockShellList(SHELLLIST_CLASSES);
    return 1;
}

void gob_app_FreeClasses(void) {
    LockShellList(SHELLLIST_CLASSES);
    for (int i = GOB_CLASSES - 1; i >= 0; --i) {
        if (gob_Classes[i]) FreeShellClass(gob_Classes[i]);
        gob_Classes[i] = nullptr;
    }
    UnlockShellList(SHELLLIST_CLASSES);
}

CONST_STRPTR gob_ClassOfType(ULONG type) {
    switch (type) {
    case 1: return "line.dob";
    case 2: return "box.dob";
    case 4:
    case 6: return "ellipse.dob";
    case 5: return "txtbox.dob";
    case 7: return "draw.dob";
    case 8: return "dobgroup.dob";
    case 9: return "view.dob";
    case 10: return "thing.dob";
    case 11: return "story.dob";
    case 128: return "image.dob";
    default: return nullptr;
    }
}
