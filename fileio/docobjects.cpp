// A run of object chunks passed over: drawing records, pictures, tables with their cells' texts, text frames
// and nested forms, for documents whose objects have no class to read them yet.
#include "fileio/docread.h"

#define ID(a, b, c, d) MAKE_ID(a, b, c, d)

namespace {

bool paragraphChunk(LONG id) {
    return id == ID('R', 'U', 'L', 'E') || id == ID('T', 'A', 'B', 'S') || id == ID('A', 'T', 'T', 'R') ||
           id == ID('C', 'H', 'R', 'S');
}

// the kind a chunk of the run stands for, or 0 for a chunk that is not part of one
ULONG kindOf(LONG id) {
    switch (id) {
    case ID('G', 'I', 'N', 'F'): case ID('G', 'R', 'T', 'X'): case ID('D', 'R', 'A', 'W'): case ID('T', 'X', 'O', 'B'):
        return DOCOBJ_DRAWINGS;
    case ID('T', 'I', 'F', 'F'): case ID('E', 'P', 'S', 'F'): case ID('B', 'O', 'D', 'Y'): case ID('D', 'T', 'R', 'W'):
        return DOCOBJ_PICTURES;
    case ID('T', 'A', 'B', 'L'): case ID('T', 'C', 'L', 'S'):
        return DOCOBJ_TABLES;
    case ID('S', 'T', 'R', 'Y'): case ID('S', 'C', 'L', 'S'):
        return DOCOBJ_FRAMES;
    default:
        return 0;
    }
}

} // namespace

LONG vlio_SkipObjectRun(struct IFFHandle *iff, ULONG *left) {
    bool inText = false;   // between CELL and CLLE: a cell's or a frame's paragraphs
    for (;;) {
        struct ContextNode *cn = CurrentChunk(iff);
        if (!cn) return 0;
        struct ContextNode *parent = ParentChunk(cn);
        const bool nested = parent && ParentChunk(parent);
        const LONG id = cn->cn_ID;
        if (id == ID('C', 'E', 'L', 'L')) {
            inText = true;
        } else if (id == ID('C', 'L', 'L', 'E')) {
            inText = false;
        } else if (ULONG kind = kindOf(id)) {
            *left |= kind;
        } else if (!nested && !(inText && paragraphChunk(id))) {
            return 0;   // the chunk after the run
        } else if (nested && parent->cn_Type == ID('I', 'L', 'B', 'M')) {
            *left |= DOCOBJ_PICTURES;
        }
        const LONG r = vlio_ScanDoc(iff);
        if (r != 0) return r;
    }
}
