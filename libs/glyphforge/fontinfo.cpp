// Font descriptions: from the registered driver plug-ins in registration order, else from an outline engine
// named by the font's tag file (".font" + ".otag", checked by tagfile.cpp before anything of it is used).
#include "gf_base.h"

#include "plat/dos.h"
#include "glyphforge/stubs/driver.h"
#include "plat/stubs/fontengine.h"
#include "plat/utility.h"

#include <cstring>

namespace {

constexpr ULONG kEmboldenX = 2048, kEmboldenY = 512;
constexpr ULONG kShearSin = 22414, kShearCos = 61583;   // 20 degrees, 16.16

// Tries the bare file name first and the full path second. On success the library stays open and
// is recorded in fi_Owner, for gf_FreeFontInfo to close; a driver that declines the font is closed
// at once.
struct FontInfo *gf_TryDriver(struct FontDriverNode *node, CONST_STRPTR path) {
    CONST_STRPTR driverPath = node->fd_Node.ln_Name;
    struct Library *lib = OpenLibrary(gf_FilePart(driverPath), 0);
    if (!lib) lib = OpenLibrary(driverPath, 0);
    if (!lib) return nullptr;
    struct FontInfo *fi = DriverOpenFont(path, lib);
    if (!fi) {
        CloseLibrary(lib);
        return nullptr;
    }
    fi->fi_Owner = lib;
    return fi;
}

} // namespace

struct FontInfo *gf_OpenFontInfo(CONST_STRPTR path) {
    if (!path || !gf_Base) return nullptr;
    // AddFontDriver appends under Forbid, so the list is read under Forbid too, a batch of nodes at a time; the
    // drivers are opened and asked after Permit. Nodes stay until expunge, so a copied node outlives the Permit
    // and the next batch starts behind it.
    constexpr int kBatch = 8;
    // Last node of the previous batch, null before the first. Ten drivers give batches of 8 and 2,
    // then an empty one that ends the loop.
    struct Node *last = nullptr;
    for (;;) {
        struct FontDriverNode *batch[kBatch];
        int count = 0;
        Forbid();
        // The node without a successor is the tail of the list header and not a driver, so the
        // walk stops in front of it.
        for (struct Node *n = last ? last->ln_Succ : gf_Base->gfb_Drivers.lh_Head; n->ln_Succ && count < kBatch;
             n = n->ln_Succ)
            batch[count++] = reinterpret_cast<struct FontDriverNode *>(n);
        Permit();
        if (count == 0) break;
        for (int i = 0; i < count; ++i)
            if (struct FontInfo *fi = gf_TryDriver(batch[i], path)) return fi;
        last = &batch[count - 1]->fd_Node;
    }
    return gf_OpenEngineFont(path);
}

// Returns the first two bytes as a big-endian number, so 0x12 0x34 gives 0x1234. A file that
// cannot be opened or is too short gives 0.
UWORD gf_ReadFontFileId(CONST_STRPTR path) {
    BPTR fh = Open(path, MODE_OLDFILE);
    if (!fh) return 0;
    UBYTE id[2] = {0, 0};
    const LONG got = Read(fh, id, 2);
    Close(fh);
    return got == 2 ? UWORD((id[0] << 8) | id[1]) : 0;
}

struct Library *gf_OpenEngineLibrary(const struct TagItem *tags) {
    auto name = reinterpret_cast<CONST_STRPTR>(GetTagData(OT_Engine, 0, tags));
    if (!name) return nullptr;
    const size_t len = std::strlen(name);
    // The longest accepted name has 255 characters. With the 9 bytes of ".library" and its
    // terminator it fills the 264 bytes of libName exactly.
    if (len >= 256) return nullptr;
    char libName[264];
    std::memcpy(libName, name, len);
    std::memcpy(libName + len, ".library", 9);
    return OpenLibrary(libName, 0);
}

// Takes a font path with an optional style suffix such as ",B", and returns a record to be
// released with gf_FreeFontInfo, or null with everything undone.
struct FontInfo *gf_OpenEngineFont(CONST_STRPTR path) {
    if (!path || !gf_Base || !gf_Base->gfb_UtilityBase) return nullptr;
    if (SysBase->LibNode.lib_Version < 37) return nullptr;
    size_t len = std::strlen(path);
    if (len < 6) return nullptr;

    BOOL bold = FALSE, italic = FALSE;
    if (path[len - 2] == ',') {
        switch (path[len - 1]) {
        case 'B': case 'b': bold = TRUE; break;
        case 'I': case 'i': italic = TRUE; break;
        case 'X': case 'x': bold = italic = TRUE; break;
        default: break;   // any other letter: no style, removed all the same
        }
        len -= 2;
    }

    // Room for the 5 characters of the suffix and the terminator. The cleared memory supplies that
    // terminator, since the copies below do not write one.
    auto *name = static_cast<char *>(AllocVec(len + 6, MEMF_PUBLIC | MEMF_CLEAR));
    if (!name) return nullptr;
    std::memcpy(name, path, len);
    // Removing a style can leave fewer than 5 characters: "Abcd,B" leaves 4. The length test comes
    // first so that the comparison does not start before the buffer.
    if (len < 5 || Stricmp(name + len - 5, OFSUFFIX) != 0) {
        std::memcpy(name + len, OFSUFFIX, 5);
        len += 5;
    }

    struct FontInfo *fi = nullptr;
    struct FileInfoBlock *fib = nullptr;
    BPTR lock = 0;
    BOOL ok = FALSE;
    do {
        if (gf_ReadFontFileId(name) != OFID_OUTLINE) break;
        // Overwrites "font" with "otag" in place, after the font file has been checked. Both have
        // four letters, so the length still holds.
        std::memcpy(name + len - 4, "otag", 4);
        fib = static_cast<struct FileInfoBlock *>(AllocVec(sizeof(*fib), MEMF_PUBLIC | MEMF_CLEAR));
        if (!fib) break;
        lock = Lock(name, SHARED_LOCK);
        // A negative entry type is a file; zero or more is refused, which covers directories.
        if (!lock || !Examine(lock, fib) || fib->fib_DirEntryType >= 0) break;
        if (fib->fib_Size <= 0 || ULONG(fib->fib_Size) > GF_MAX_TAGFILE) break;
        const ULONG size = ULONG(fib->fib_Size);

        fi = static_cast<struct FontInfo *>(AllocVec(sizeof(*fi), MEMF_PUBLIC | MEMF_CLEAR));
        if (!fi) break;
        std::strcpy(fi->fi_Text[0], "External font engine font");
        fi->fi_UnderlinePos = -100;
        fi->fi_UnderlineThick = 50;
        // Set before the steps that can fail. With a null owner gf_FreeFontInfo would return early
        // and leave the record and its buffers allocated.
        fi->fi_Owner = GF_OWNER_ENGINE;
        fi->fi_TagSize = size;

        // One block holds the file's bytes and, behind them, the parsed list, with an item for
        // every 8 bytes of file and one extra: 100 bytes give 13 items.
        const IPTR listOffset = gf_TagListOffset(size);
        const IPTR bytes = listOffset + (IPTR(size / 8) + 1) * sizeof(struct TagItem);
        fi->fi_TagBuffer = static_cast<UBYTE *>(AllocVec(bytes, MEMF_PUBLIC | MEMF_CLEAR));
        if (!fi->fi_TagBuffer) break;
        BPTR fh = Open(name, MODE_OLDFILE);
        if (!fh) break;
        const LONG got = Read(fh, fi->fi_TagBuffer, LONG(size));
        Close(fh);
        if (got != LONG(size)) break;   // shorter than it said

        auto *list = reinterpret_cast<struct TagItem *>(fi->fi_TagBuffer + listOffset);
        if (!gf_ParseTagFile(fi->fi_TagBuffer, size, list)) break;

        fi->fi_EngineBase = gf_OpenEngineLibrary(list);
        if (!fi->fi_EngineBase) break;
        fi->fi_Engine = OpenEngine(fi->fi_EngineBase);
        if (!fi->fi_Engine) break;
        // The list and the path are passed as pointers into memory that stays allocated until
        // gf_FreeFontInfo has closed the engine.
        struct TagItem set[] = {{OT_OTagList, IPTR(list)},
                                {OT_OTagPath, IPTR(name)},
                                {OT_SetFactor, 0x10000},
                                {OT_EmboldenX, bold ? kEmboldenX : 0},
                                {OT_EmboldenY, bold ? kEmboldenY : 0},
                                {OT_ShearSin, italic ? kShearSin : 0},
                                {OT_ShearCos, italic ? kShearCos : 0x10000},
                                {TAG_DONE, 0}};
        if (SetInfoA(fi->fi_Engine, set, fi->fi_EngineBase) != 0) break;
        // The record takes over the name only once nothing can fail any more. Until then
        // fi_TagPath is null, so the failure path below can free the name itself without freeing
        // it twice.
        fi->fi_TagPath = name;
        ok = TRUE;
    } while (false);

    if (lock) UnLock(lock);
    FreeVec(fib);
    if (ok) return fi;
    gf_FreeFontInfo(fi);
    FreeVec(name);
    return nullptr;
}

// Undoes either way of opening. A driver's record is gone after DriverCloseFont, so the library
// pointer is fetched beforehand, and the library closes last because its code does the closing.
void gf_FreeFontInfo(struct FontInfo *fi) {
    if (!fi) return;
    if (fi->fi_Owner != GF_OWNER_ENGINE) {
        auto *lib = static_cast<struct Library *>(fi->fi_Owner);
        if (!lib) return;
        DriverCloseFont(fi, lib);   // the driver frees its record
        CloseLibrary(lib);
        return;
    }
    // The engine closes before its library, and the tag list and path are freed after both. The
    // null checks let this also clean up a half-opened font.
    if (fi->fi_Engine) CloseEngine(fi->fi_Engine, fi->fi_EngineBase);
    if (fi->fi_EngineBase) CloseLibrary(fi->fi_EngineBase);
    FreeVec(fi->fi_TagBuffer);
    FreeVec(fi->fi_TagPath);
    FreeVec(fi);
}
