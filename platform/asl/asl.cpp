// asl.library: the file and font requesters. The requesters themselves are the shell's file browser
// ("filereqclass") and font requester ("fontreqclass"): libsysrt cannot link the shell, so the library is
// opened by name when a requester first runs and stays open until shutdown.
#define QVSHELL_BASE_VAR rt_AslShellBase()
#include "plat/asl.h"

#include "boot/bootparts.h"
#include "libraries/builtin.h"
#include "plat/dos.h"
#include "plat/qvshell.h"

PLAT_EXTERN_C_BEGIN
struct QvShellBase *rt_AslShellBase(void);
PLAT_EXTERN_C_END

#include "plat/stubs/qvshell.h"

#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <string>

namespace {

struct Library g_base;
char g_name[] = ASLNAME;
char g_id[] = "asl.library 45.0\r\n";
// Guards g_shell and g_requests. It is not recursive, and no requester runs with it held, so one
// open requester does not block another allocation.
std::mutex g_lock;
struct QvShellBase *g_shell = nullptr;
// Addresses of the records handed out and not yet freed. kindOf looks a pointer up here before it
// reads the word in front of it, so a null or foreign pointer is never dereferenced.
std::set<void *> g_requests;

// Everything a requester keeps; the record the caller sees is its first member.
struct FileReq {
    struct FileRequester pub {};
    std::string file, drawer, pattern, title, positive, negative;
    struct Window *window = nullptr;
    bool sleep = false, save = false, patterns = false, rejectIcons = false, drawersOnly = false;
    struct Hook *msgHook = nullptr;
    LONG left = -1, top = -1, width = -1, height = -1;
};

struct FontReq {
    struct FontRequester pub {};
    std::string name, title, positive;
    struct Window *window = nullptr;
    bool sleep = false;
    LONG size = 12;
};

// Copies the text, so a tag's string need not outlive the call; a null pointer becomes an empty
// string.
std::string str(IPTR v) { return v ? reinterpret_cast<const char *>(v) : ""; }

// Runs at allocation and again before each run, and changes just the fields whose tags are
// present: a title given to AllocAslRequest stays for later AslRequest calls until another
// ASLFR_TitleText replaces it. Unknown tags are skipped.
void applyFile(FileReq *r, const struct TagItem *tags) {
    struct TagItem *cursor = const_cast<struct TagItem *>(tags);
    while (struct TagItem *t = NextTagItem(&cursor)) {
        const IPTR v = t->ti_Data;
        switch (t->ti_Tag) {
        case ASLFR_TitleText: r->title = str(v); break;
        case ASLFR_Window: r->window = reinterpret_cast<struct Window *>(v); break;
        case ASLFR_InitialLeftEdge: r->left = LONG(v); break;
        case ASLFR_InitialTopEdge: r->top = LONG(v); break;
        case ASLFR_InitialWidth: r->width = LONG(v); break;
        case ASLFR_InitialHeight: r->height = LONG(v); break;
        case ASLFR_InitialFile: r->file = str(v); break;
        case ASLFR_InitialDrawer: r->drawer = str(v); break;
        case ASLFR_InitialPattern: r->pattern = str(v); break;
        case ASLFR_PositiveText: r->positive = str(v); break;
        case ASLFR_NegativeText: r->negative = str(v); break;
        case ASLFR_SleepWindow: r->sleep = v != 0; break;
        case ASLFR_DoSaveMode: r->save = v != 0; break;
        case ASLFR_DoPatterns: r->patterns = v != 0; break;
        case ASLFR_DrawersOnly: r->drawersOnly = v != 0; break;
        case ASLFR_RejectIcons: r->rejectIcons = v != 0; break;
        case ASLFR_IntuiMsgFunc: r->msgHook = reinterpret_cast<struct Hook *>(v); break;
        default: break;
        }
    }
}

void applyFont(FontReq *r, const struct TagItem *tags) {
    struct TagItem *cursor = const_cast<struct TagItem *>(tags);
    while (struct TagItem *t = NextTagItem(&cursor)) {
        const IPTR v = t->ti_Data;
        switch (t->ti_Tag) {
        case ASLFO_TitleText: r->title = str(v); break;
        case ASLFO_Window: r->window = reinterpret_cast<struct Window *>(v); break;
        case ASLFO_PositiveText: r->positive = str(v); break;
        case ASLFO_SleepWindow: r->sleep = v != 0; break;
        case ASLFO_InitialName: r->name = str(v); break;
        case ASLFO_InitialSize: r->size = LONG(v); break;
        default: break;
        }
    }
}

// The caller's strings point into the request's own copies.
void publishFile(FileReq *r) {
    // Assigning to a std::string may move its buffer, so these pointers are taken afresh at
    // allocation and at the end of a run. The caller must not keep them across another AslRequest
    // or after FreeAslRequest.
    r->pub.fr_File = const_cast<STRPTR>(r->file.c_str());
    r->pub.fr_Drawer = const_cast<STRPTR>(r->drawer.c_str());
    r->pub.fr_Pattern = const_cast<STRPTR>(r->pattern.c_str());
}

bool shellOpen() {
    std::lock_guard<std::mutex> lk(g_lock);
    if (!g_shell) g_shell = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
    if (!g_shell) rt_Debug("asl.library: %s cannot be opened: no requester\n", QVSHELL_NAME);
    return g_shell != nullptr;
}

bool runFile(FileReq *r) {
    if (!shellOpen()) return false;
    // TAG_IGNORE drops an item, so an empty negative text is not passed at all. The pattern is
    // sent only with ASLFR_DoPatterns: set with no pattern it sends "#?", which matches every
    // name; unset, even a given pattern is left out.
    struct TagItem tags[] = {
        {FRQA_Drawer, IPTR(r->drawer.c_str())},
        {FRQA_StartName, IPTR(r->file.c_str())},
        {FRQA_Title, IPTR(r->title.c_str())},
        {FRQA_PositiveText, IPTR(r->positive.c_str())},
        {Tag(r->negative.empty() ? TAG_IGNORE : FRQA_NegativeText), IPTR(r->negative.c_str())},
        {FRQA_SaveMode, IPTR(r->save)},
        {FRQA_RejectIcons, IPTR(r->rejectIcons)},
        {FRQA_DrawersOnly, IPTR(r->drawersOnly)},
        {Tag(r->patterns ? FRQA_Pattern : TAG_IGNORE), IPTR(r->pattern.empty() ? "#?" : r->pattern.c_str())},
        {FRQA_SleepWindow, IPTR(r->sleep ? r->window : nullptr)},
        {FRQA_MsgHook, IPTR(r->msgHook)},
        {FRQA_Window, IPTR(r->window)},
        {FRQA_Left, IPTR(r->left)}, {FRQA_Top, IPTR(r->top)},
        {FRQA_Width, IPTR(r->width)}, {FRQA_Height, IPTR(r->height)},
        {TAG_DONE, 0}};
    APTR o = NewGuiObjectA(nullptr, FILEREQ_CLASS, tags);
    if (!o) return false;
    BPTR lock = 0;
    STRPTR name = nullptr;
    const IPTR msg[4] = {FRQM_REQUEST, 0, IPTR(&lock), IPTR(&name)};
    bool chosen = DoShellMethodA(o, const_cast<IPTR *>(msg)) != 0;
    IPTR v = 0;
    // a name chosen in a drawer that is not there is handed back as it stands: the caller tells what is missing
    if (!chosen && GetGuiAttr(o, FRQA_File, &v) && v && *reinterpret_cast<const char *>(v)) chosen = true;
    // The box is read after a cancel too, and before the object is disposed of.
    if (GetGuiAttr(o, FRQA_Left, &v)) r->pub.fr_LeftEdge = WORD(v);
    if (GetGuiAttr(o, FRQA_Top, &v)) r->pub.fr_TopEdge = WORD(v);
    if (GetGuiAttr(o, FRQA_Width, &v)) r->pub.fr_Width = WORD(v);
    if (GetGuiAttr(o, FRQA_Height, &v)) r->pub.fr_Height = WORD(v);
    if (chosen) {
        // Without a name from the method, the file field's text is used instead, so file is first
        // emptied and then filled from FRQA_File. The strings are copied while the object still
        // exists.
        r->file = name ? reinterpret_cast<const char *>(name) : "";
        if (!name && GetGuiAttr(o, FRQA_File, &v) && v) r->file = reinterpret_cast<const char *>(v);
        IPTR drawer = 0;
        if (GetGuiAttr(o, FRQA_Drawer, &drawer) && drawer) r->drawer = reinterpret_cast<const char *>(drawer);
        if (lock) UnLock(lock);
    }
    DisposeGuiObject(o);
    // Needed after a cancel as well, since applyFile may have moved the strings; fr_File and
    // fr_Drawer then show the starting values.
    publishFile(r);
    return chosen;
}

bool runFont(FontReq *r) {
    if (!shellOpen()) return false;
    struct TagItem tags[] = {{FNTA_Title, IPTR(r->title.c_str())},
                             {FNTA_PositiveText, IPTR(r->positive.c_str())},
                             {FNTA_InitialName, IPTR(r->name.c_str())},
                             {FNTA_InitialSize, IPTR(r->size)},
                             {FNTA_SleepWindow, IPTR(r->sleep ? r->window : nullptr)},
                             {TAG_DONE, 0}};
    APTR o = NewGuiObjectA(nullptr, FONTREQ_CLASS, tags);
    if (!o) return false;
    STRPTR name = nullptr;
    LONG size = 0;
    const IPTR msg[3] = {FNTM_REQUEST, IPTR(&name), IPTR(&size)};
    const bool chosen = DoShellMethodA(o, const_cast<IPTR *>(msg)) != 0;
    // On cancel the name and size keep the values the run started with. Otherwise, starting at
    // size 12 and choosing 14, r->size becomes 14 and ta_YSize below follows.
    if (chosen) {
        r->name = name ? reinterpret_cast<const char *>(name) : "";
        r->size = size;
    }
    DisposeGuiObject(o);
    r->pub.fo_Attr.ta_Name = const_cast<STRPTR>(r->name.c_str());
    r->pub.fo_Attr.ta_YSize = UWORD(r->size);
    return chosen;
}

// Values start at 1 so that kindOf can return 0 for a pointer that is not a live request.
enum Kind { KIND_FILE = 1, KIND_FONT = 2 };

Kind kindOf(APTR p) {
    std::lock_guard<std::mutex> lk(g_lock);
    if (!g_requests.count(p)) return Kind(0);
    return *reinterpret_cast<const ULONG *>(static_cast<UBYTE *>(p) - sizeof(IPTR)) == KIND_FONT ? KIND_FONT : KIND_FILE;
}

// A request block: its kind word in front of the record the caller sees.
template <class T> T *newRequest(Kind kind) {
    // With an 8-byte IPTR, a block at 0x1000 has its kind at 0x1000 and its record at 0x1008;
    // kindOf and FreeAslRequest step back the same 8 bytes. A full IPTR is reserved for the ULONG
    // so that the record stays aligned for pointers.
    auto *block = static_cast<UBYTE *>(::operator new(sizeof(IPTR) + sizeof(T), std::nothrow));
    if (!block) return nullptr;
    *reinterpret_cast<ULONG *>(block) = kind;
    T *r = new (block + sizeof(IPTR)) T();
    std::lock_guard<std::mutex> lk(g_lock);
    g_requests.insert(r);
    return r;
}

bool aslInit(int, char **) {
    g_base = {};
    g_base.lib_Node.ln_Type = NT_LIBRARY;
    g_base.lib_Node.ln_Name = g_name;
    g_base.lib_Version = 45;
    g_base.lib_IdString = g_id;
    rt_RegisterBuiltinLibrary(&g_base);
    return true;
}

void aslShutdown() {
    struct QvShellBase *shell = nullptr;
    {
        // The base is taken out under the lock but closed after it is released, so CloseLibrary
        // never runs with g_lock held. Once g_requests is empty, a late FreeAslRequest finds kind
        // 0 and does nothing.
        std::lock_guard<std::mutex> lk(g_lock);
        shell = g_shell;
        g_shell = nullptr;
        if (!g_requests.empty()) rt_Debug("asl.library: %zu requesters not freed at shutdown\n", g_requests.size());
        g_requests.clear();   // their memory goes with the process; the records may be in use still
    }
    if (shell) CloseLibrary(&shell->qb_Library);
    g_base = {};
}

} // namespace

// Null until shellOpen has succeeded, which is why runFile and runFont call that before any shell
// function.
extern "C" struct QvShellBase *rt_AslShellBase(void) { return g_shell; }

// The initial values are published at once, so a caller can read them before any run:
// ASLFO_InitialSize 12 shows as ta_YSize 12. A type other than the two gives null, as does a lack
// of memory for the block.
extern "C" APTR AllocAslRequest(ULONG type, const struct TagItem *tags) {
    if (type == ASL_FileRequest) {
        FileReq *r = newRequest<FileReq>(KIND_FILE);
        if (!r) return nullptr;
        applyFile(r, tags);
        publishFile(r);
        return r;
    }
    if (type == ASL_FontRequest) {
        FontReq *r = newRequest<FontReq>(KIND_FONT);
        if (!r) return nullptr;
        applyFont(r, tags);
        r->pub.fo_Attr.ta_Name = const_cast<STRPTR>(r->name.c_str());
        r->pub.fo_Attr.ta_YSize = UWORD(r->size);
        return r;
    }
    return nullptr;
}

extern "C" BOOL AslRequest(APTR requester, const struct TagItem *tags) {
    switch (kindOf(requester)) {
    case KIND_FILE: {
        auto *r = static_cast<FileReq *>(requester);
        applyFile(r, tags);
        return runFile(r) ? TRUE : FALSE;
    }
    case KIND_FONT: {
        auto *r = static_cast<FontReq *>(requester);
        applyFont(r, tags);
        return runFont(r) ? TRUE : FALSE;
    }
    default: return FALSE;
    }
}

extern "C" void FreeAslRequest(APTR requester) {
    const Kind kind = kindOf(requester);
    if (!kind) return;
    {
        // Once erased, the address is unknown to kindOf, so a repeated call with it does nothing
        // unless a new request has taken the same address.
        std::lock_guard<std::mutex> lk(g_lock);
        g_requests.erase(requester);
    }
    // The record was built by placement new inside a larger block, so its destructor is called by
    // hand, with the right type, and the memory is released from the block's start.
    if (kind == KIND_FILE) static_cast<FileReq *>(requester)->~FileReq();
    else static_cast<FontReq *>(requester)->~FontReq();
    ::operator delete(static_cast<UBYTE *>(requester) - sizeof(IPTR));
}

// After libraries and intuition; before the shell's own shutdown is no concern: it closes the shell.
RT_BOOT_PART(asl, rt::BOOT_INTUITION + 30, aslInit, aslShutdown);
