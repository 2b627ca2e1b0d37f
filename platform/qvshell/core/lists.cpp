// Hooks, memory moves, lists and nodes.
#include "core/internal.h"

#include <cstring>

namespace qvs {

APTR AllocClear(IPTR size) { return AllocVec(size, MEMF_CLEAR); }
void FreeBlock(APTR block) {
    if (block) FreeVec(block);
}

} // namespace qvs

extern "C" IPTR qvs_InvokeHook(struct Hook *hook, APTR object, APTR message, struct QvShellBase *) {
    if (!hook || !hook->h_Entry) return 0;
    return hook->h_Entry(hook, object, message);
}

extern "C" void qvs_CopyBytes(CONST_APTR source, APTR dest, IPTR count, struct QvShellBase *) {
    // The memory may overlap, hence memmove; with a count of 0 neither pointer is touched.
    if (count && source != dest) std::memmove(dest, source, count);
}

extern "C" void qvs_InitList(struct List *list, struct QvShellBase *) {
    if (list) NewList(list);
}

// Node and payload are one cleared block, with ln_Name pointing at the payload just behind the
// ShellNode, so a single free releases both.
extern "C" struct Node *qvs_AllocNode(ULONG payloadSize, struct QvShellBase *) {
    auto *sn = static_cast<struct ShellNode *>(qvs::AllocClear(sizeof(struct ShellNode) + IPTR(payloadSize)));
    if (!sn) return nullptr;
    sn->sn_PayloadSize = payloadSize;
    sn->sn_Node.ln_Name = reinterpret_cast<char *>(sn + 1);
    return &sn->sn_Node;
}

// Does not unlink: a node still in a list must be removed first, or its neighbours keep pointing
// at freed memory.
extern "C" void qvs_FreeNode(struct Node *node, struct QvShellBase *) { qvs::FreeBlock(node); }

extern "C" void qvs_FreeNodeList(struct List *list, struct QvShellBase *) {
    if (!list || !list->lh_Head) return;   // a list never initialised holds nothing
    while (struct Node *n = RemHead(list)) qvs::FreeBlock(n);
}

extern "C" struct Node *qvs_NewTextNode(CONST_STRPTR text, struct QvShellBase *base) {
    size_t len = text ? std::strlen(text) : 0;
    // The payload size is a ULONG and len + 1 has to fit; 0xFFFFFFFF would wrap to 0.
    if (len >= 0xFFFFFFFFu) return nullptr;
    struct Node *n = qvs_AllocNode(ULONG(len + 1), base);
    // The cleared payload supplies the NUL: "abc" takes 4 bytes and copies 3. NULL text gives an
    // empty string.
    if (n && len) std::memcpy(n->ln_Name, text, len);
    return n;
}

// Without a list the node is still returned, unlinked, and the caller has to free it.
extern "C" struct Node *qvs_AddTextNode(struct List *list, CONST_STRPTR text, struct QvShellBase *base) {
    struct Node *n = qvs_NewTextNode(text, base);
    if (n && list) AddTail(list, n);
    return n;
}
