// The object system: classes with superclass chains and instance offsets, objects whose bookkeeping sits
// before the object pointer, and the root class "qvrootclass".
//
// The class list and every class's counts change under LockShellList(1) (the class semaphore, which nests,
// so a caller holding it may call everything here). Dispatchers always run without it.
#include "core/internal.h"

#include <cstring>

namespace {

constexpr ULONG kClassPublic = 1u << 0;
constexpr ULONG kClassRoot = 1u << 1;

// Every level's instance data starts on an 8-byte boundary, so pointers and 64-bit fields in it are aligned
// whatever odd size the level above asked for.
constexpr IPTR align8(IPTR n) { return (n + 7) & ~IPTR(7); }
IPTR instOffsetBelow(const struct ShellClass *super) {
    return super ? align8(IPTR(super->cl_InstOffset) + super->cl_InstSize) : 0;
}

struct ClassLock {
    struct SignalSemaphore *sem;
    explicit ClassLock(struct QvShellBase *base) : sem(&qvs::state(base).classLock) { ObtainSemaphore(sem); }
    ~ClassLock() { ReleaseSemaphore(sem); }
};

IPTR dispatch(struct ShellClass *cl, APTR object, APTR message) {
    if (!cl || !cl->cl_Dispatcher.h_Entry) return 0;
    return cl->cl_Dispatcher.h_Entry(&cl->cl_Dispatcher, object, message);
}

struct ShellClass *findPublic(struct QvShellBase *base, CONST_STRPTR id) {
    if (!id) return nullptr;
    return reinterpret_cast<struct ShellClass *>(FindName(&qvs::state(base).classes, id));
}

// The root: OM_NEW makes one cleared block for the class being instantiated (the object argument),
// OM_DISPOSE frees it; everything else answers 0.
IPTR rootDispatch(struct Hook *hook, APTR object, APTR message) {
    auto *base = static_cast<struct QvShellBase *>(hook->h_Data);
    auto *msg = static_cast<struct ShellMsg *>(message);
    switch (msg->MethodID) {
    case OM_NEW: {
        auto *cl = static_cast<struct ShellClass *>(object);
        IPTR size = align8(IPTR(cl->cl_InstOffset) + cl->cl_InstSize);
        auto *h = static_cast<struct ShellObjectHeader *>(qvs::AllocClear(sizeof(struct ShellObjectHeader) + size));
        if (!h) return 0;
        h->oh_Size = size;
        h->oh_Class = cl;
        ClassLock lock(base);
        ++cl->cl_ObjectCount;
        return reinterpret_cast<IPTR>(h + 1);
    }
    case OM_DISPOSE: {
        if (!object) return 0;
        struct ShellObjectHeader *h = SHELL_OBJECT_HEADER(object);
        {
            ClassLock lock(base);
            if (h->oh_Class && h->oh_Class->cl_ObjectCount) --h->oh_Class->cl_ObjectCount;
        }
        h->oh_Class = nullptr;
        qvs::FreeBlock(h);
        return 0;
    }
    default:
        return 0;
    }
}

struct ShellClass *newClass(CONST_STRPTR id, struct ShellClass *super, ULONG instSize) {
    size_t idLen = id ? std::strlen(id) : 0;
    auto *cl = static_cast<struct ShellClass *>(qvs::AllocClear(sizeof(struct ShellClass) + idLen + 1));
    if (!cl) return nullptr;
    char *copy = reinterpret_cast<char *>(cl + 1);
    if (idLen) std::memcpy(copy, id, idLen);
    cl->cl_ID = copy;
    cl->cl_Node.ln_Name = copy;
    cl->cl_Super = super;
    cl->cl_InstOffset = UWORD(instOffsetBelow(super));
    cl->cl_InstSize = UWORD(instSize);
    return cl;
}

} // namespace

namespace qvs {

bool InitObjects(struct QvShellBase *base) {
    struct ShellClass *root = newClass(SHELL_ROOTCLASS, nullptr, 0);
    if (!root) return false;
    root->cl_Dispatcher.h_Entry = rootDispatch;
    root->cl_Dispatcher.h_Data = base;
    root->cl_Flags = kClassPublic | kClassRoot;
    AddTail(&state(base).classes, &root->cl_Node);
    state(base).rootClass = root;
    return true;
}

void FreeObjects(struct QvShellBase *base) {
    // Classes the program left behind go with the library; objects still alive are its own leak.
    while (struct Node *n = RemHead(&state(base).classes)) FreeBlock(n);
    state(base).rootClass = nullptr;
}

} // namespace qvs

extern "C" struct ShellClass *qvs_MakeShellClass(CONST_STRPTR classID, CONST_STRPTR superClassID,
                                                 struct ShellClass *superClass, ULONG instSize, ULONG,
                                                 struct QvShellBase *base) {
    ClassLock lock(base);
    struct ShellClass *super = superClass ? superClass : findPublic(base, superClassID);
    if (!super) return nullptr;
    if (instOffsetBelow(super) + instSize > 0xFFFF) return nullptr;   // UWORD fields
    struct ShellClass *cl = newClass(classID, super, instSize);
    if (!cl) return nullptr;
    ++super->cl_SubclassCount;
    return cl;
}

extern "C" BOOL qvs_AddShellClass(struct ShellClass *cl, struct QvShellBase *base) {
    if (!cl || !cl->cl_ID) return FALSE;
    ClassLock lock(base);
    if ((cl->cl_Flags & kClassPublic) || findPublic(base, cl->cl_ID)) return FALSE;
    AddTail(&qvs::state(base).classes, &cl->cl_Node);
    cl->cl_Flags |= kClassPublic;
    return TRUE;
}

extern "C" BOOL qvs_FreeShellClass(struct ShellClass *cl, struct QvShellBase *base) {
    if (!cl) return FALSE;
    ClassLock lock(base);
    if ((cl->cl_Flags & kClassRoot) || cl->cl_ObjectCount || cl->cl_SubclassCount) return FALSE;
    if (cl->cl_Flags & kClassPublic) Remove(&cl->cl_Node);
    if (cl->cl_Super && cl->cl_Super->cl_SubclassCount) --cl->cl_Super->cl_SubclassCount;
    qvs::FreeBlock(cl);
    return TRUE;
}

extern "C" IPTR qvs_DoShellMethodA(APTR object, APTR message, struct QvShellBase *base) {
    if (!object || !message) return 0;
    // requester objects are no shell objects: their kind answers
    if (IPTR r = 0; qvs::RequesterObjectMethod(base, object, message, &r)) return r;
    return dispatch(SHELL_OBJECT_CLASS(object), object, message);
}

extern "C" IPTR qvs_DoShellSuperMethodA(struct ShellClass *cl, APTR object, APTR message, struct QvShellBase *) {
    if (!cl || !object || !message) return 0;
    return dispatch(cl->cl_Super, object, message);
}

extern "C" APTR qvs_NewShellObjectA(struct ShellClass *cl, CONST_STRPTR classID, const struct TagItem *tags,
                                    struct QvShellBase *base) {
    if (!cl) {
        ClassLock lock(base);
        cl = findPublic(base, classID);
    }
    if (!cl) return nullptr;
    struct ShellOpSet msg = {OM_NEW, const_cast<struct TagItem *>(tags), nullptr};
    return reinterpret_cast<APTR>(dispatch(cl, cl, &msg));
}

extern "C" void qvs_DisposeShellObject(APTR object, struct QvShellBase *base) {
    if (!object) return;
    struct ShellMsg msg = {OM_DISPOSE};
    qvs_DoShellMethodA(object, &msg, base);
}

extern "C" IPTR qvs_SetShellAttrsA(APTR object, const struct TagItem *tags, struct QvShellBase *base) {
    if (!object) return 0;
    struct ShellOpSet msg = {OM_SET, const_cast<struct TagItem *>(tags), nullptr};
    return qvs_DoShellMethodA(object, &msg, base);
}
