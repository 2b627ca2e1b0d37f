// The document's save-as requester (ASL) and the list of save formats it may ask from first.
#include "fileio/docopen.h"
#include "fileio/docsave.h"
#include "fileio/filereq.h"
#include "fileio/filetypes.h"

#include "app/loctables.h"
#include "app/window.h"
#include "gui/modal.h"

#include "plat/asl.h"
#include "plat/dos.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// Asks for the drawer, name and, when the window state calls for it, the format of a document, and
// passes them to ctf_SaveNew. The format list is a modal requester: freq_TypeList keeps the choice
// and the labels on its stack, typeListInit links them to the requester's data block, and
// readChoice writes the selected entry back. freq_SaveRequest runs that list before the ASL
// requester, which is made once, kept in the document's data and used again by later saves.
CONST_STRPTR key(const char *s) { return reinterpret_cast<CONST_STRPTR>(s); }

// ---- the format list ----------------------------------------------------------------------------------------

constexpr LONG kMaxFormats = 32;
constexpr WORD kPopupSlot = 1;   // after the button row

// Lies on freq_TypeList's stack and is reached by pointer, so the choice can still be read after
// the modal requester and its data block are done with.
struct TypeListRun {
    LONG tl_Chosen;              // the entry, -1 none
};

// The requester's data block
struct TypeListData {
    TypeListRun *tld_Run;
};

// Copies the pop-up's value out of the live requester. If the group or the pop-up is absent,
// tl_Chosen stays -1, which freq_TypeList takes as no choice.
void readChoice(struct WinContext *req) {
    auto *d = static_cast<TypeListData *>(req->wc_Data);
    auto *g = static_cast<struct ObjectGroup *>(req->wc_GUI.gui_Group);
    if (!d || !d->tld_Run || !g || g->og_Count <= kPopupSlot || !g->og_Objects[kPopupSlot]) return;
    d->tld_Run->tl_Chosen = g->og_Objects[kPopupSlot]->ro_Value;
}

// Handed to typeListInit through rd_UserData. The spec is a member because the template points at
// it; here it lasts until com_DoModal returns, which a local of the hook would not.
struct TypeListInit {
    TypeListRun *run;
    CONST_STRPTR *names;         // NULL-ended
    struct LayoutSpec spec;      // the pop-up's labels: the names
    LONG start;                  // the entry shown first
};

UWORD typeListInit(struct WinContext *req, struct RequesterLayout *layout, APTR) {
    auto *d = static_cast<TypeListData *>(req->wc_Data);
    auto *init = static_cast<TypeListInit *>(layout->rl_UserData);
    if (!d || !init) return 0;
    // Linked before the pop-up is set up, since readChoice finds its result only through this
    // pointer.
    d->tld_Run = init->run;
    std::memset(&init->spec, 0, sizeof init->spec);
    init->spec.ls_Items = init->names;
    struct TemplateEntry popup;
    std::memset(&popup, 0, sizeof popup);
    popup.te_Kind = OBJK_POPUP;
    popup.te_W3 = 1;             // "Select a file format"
    popup.te_W4 = -1;
    popup.te_W6 = -1;
    popup.te_Value = init->start;
    popup.te_Aux1 = popup.te_Aux2 = -1;
    popup.te_Spec = &init->spec;
    static const WORD kLayout[5] = {4, 0, 1, ROWSTYLE_OK_CANCEL, 0};
    return SetupPopupObject(req, &popup, 2, nullptr, nullptr, readChoice, kLayout) ? 1 : 0;   // the row counts
}

} // namespace

// Returns FREQ_NOTYPE for a cancel and for every failure alike, so the caller can't tell them
// apart. Once ftl_Open has succeeded, all paths run down to the one ftl_Close.
extern "C" UWORD freq_TypeList(struct WinContext *window) {
    if (!window) return FREQ_NOTYPE;
    struct FileTypes types;
    if (!ftl_Open(&types, window)) return FREQ_NOTYPE;
    // "T": the title, the label, then the names
    CONST_STRPTR table[kMaxFormats + 5];
    CONST_STRPTR names[kMaxFormats + 1];
    // Holds the characters that table and names point into, so it must outlive the modal
    // requester.
    char store[kMaxFormats][FTL_NAME_SIZE];
    LONG count = ftl_Count(&types);
    UWORD result = FREQ_NOTYPE;
    // An empty list or one of more than 32 formats is not shown at all: 33 would overrun the
    // arrays, and cutting it would hide formats.
    if (count > 0 && count <= kMaxFormats) {
        LONG n = 0;
        // Indices count from the entry after the section key: 0 is the title "File format", 1 the
        // label that te_W3 picks.
        table[n++] = key("T");
        table[n++] = key("File format");
        table[n++] = key("Select a file format");
        LONG i = 0;
        for (; i < count; i++) {
            // A name that can't be had leaves i short of count, so the list is given up whole.
            if (!ftl_FormatName(&types, i, store[i], sizeof store[i])) break;
            names[i] = table[n++] = key(store[i]);
        }
        names[i] = nullptr;
        table[n] = nullptr;
        if (i == count) {
            TypeListRun run{-1};
            // a named document offers its own format first
            auto *ad = static_cast<struct CTAppData *>(window->wc_Data);
            LONG start = ad && ad->DocName[0] ? ftl_IndexOfType(&types, ad->ad_DocFormat) : 0;
            // A document format that is not in the list starts at the first entry.
            if (start < 0) start = 0;
            TypeListInit init{&run, names, {}, start};
            struct RequesterDesc desc;
            std::memset(&desc, 0, sizeof desc);
            desc.rd_StringTable = table;
            desc.rd_Section = key("T");
            desc.rd_TitleIndex = 0;
            desc.rd_InitHook = reinterpret_cast<APTR>(typeListInit);
            desc.rd_DataSize = sizeof(TypeListData);
            desc.rd_UserData = &init;
            // The range test also covers a requester that closed without readChoice storing
            // anything, as tl_Chosen began at -1.
            if (com_DoModal(window, &desc) != REQ_CANCEL && run.tl_Chosen >= 0 && run.tl_Chosen < count) {
                const LONG type = ftl_FormatType(&types, run.tl_Chosen);
                if (type > 0) result = UWORD(type);
            }
        }
    }
    ftl_Close(&types);
    return result;
}

// Maps a list position to its type by opening the format table for this one lookup; 0 means that
// the table did not open or the entry has no positive type.
extern "C" LONG ctf_ReqToIntFileType(struct WinContext *window, LONG index) {
    struct FileTypes types;
    if (!ftl_Open(&types, window)) return 0;
    const LONG type = ftl_FormatType(&types, index);
    ftl_Close(&types);
    return type > 0 ? type : 0;
}

// Returns FREQ_NOASL only when no requester could be allocated; a cancel at either requester or a
// failed save gives FREQ_NOTSAVED.
extern "C" UWORD freq_SaveRequest(struct WinContext *window) {
    auto *ad = window ? static_cast<struct CTAppData *>(window->wc_Data) : nullptr;
    if (!ad) return FREQ_NOTSAVED;
    if (!ad->ad_AslRequest) {
        WORD error = 0;
        ad->ad_AslRequest = freq_AllocAslRequest(&error);
        if (!ad->ad_AslRequest) {
            freq_ShowAslError(window, error ? error : WORD(FREQ_ERR_NOASLREQ));
            return FREQ_NOASL;
        }
    }
    WORD type = FTYPE_NATIVE;
    if (ad->ad_WinState & WINSTATE_FORMATCHOICE) {
        const UWORD chosen = freq_TypeList(window);
        if (chosen == FREQ_NOTYPE) return FREQ_NOTSAVED;
        type = WORD(chosen);
    }
    auto *fr = static_cast<struct FileRequester *>(ad->ad_AslRequest);
    // the drawer of the document when it can be locked and named whole, else the remembered document drawer
    char drawer[FREQ_DIR_MAX + 1] = "";
    BPTR at = ad->DocDir[0] ? Lock(key(ad->DocDir), SHARED_LOCK) : 0;
    if (!at || !GetLockName(at, reinterpret_cast<STRPTR>(drawer), sizeof drawer)) {
        // The first lock must go before at is reused, and the buffer is cleared so that a partly
        // written name is not offered. Whichever lock at holds in the end is released once below;
        // with neither drawer named, the string stays empty.
        if (at) UnLock(at);
        drawer[0] = 0;
        at = ctf_GetLastDirLock(window, FREQ_KIND_DOCUMENTS);
        if (at && !GetLockName(at, reinterpret_cast<STRPTR>(drawer), sizeof drawer)) drawer[0] = 0;
    }
    if (at) UnLock(at);
    const char *start = ad->DocName[0] ? ad->DocName
                                       : reinterpret_cast<const char *>(GetTableString(AppStrings, key("APPLTEXT"), 1));
    WORD box[4];
    freq_GetBox(window, box);
    // A left edge of -1 means no stored box. The four position and size tags then become
    // TAG_IGNORE, which keeps one tag array for both cases.
    const bool hasBox = box[0] != -1;
    struct Hook hook;
    freq_InitRefreshHook(&hook, window);
    struct TagItem tags[] = {
        {ASLFR_Window, IPTR(window->wc_Window)},
        {ASLFR_SleepWindow, TRUE},
        {ASLFR_DoSaveMode, TRUE},
        {ASLFR_TitleText, IPTR(GetTableString(FileReqStrings, key("T"), 1))},
        {ASLFR_PositiveText, IPTR(GetTableString(FileReqStrings, key("B"), 1))},
        {Tag(hasBox ? ASLFR_InitialLeftEdge : TAG_IGNORE), IPTR(LONG(box[0]))},
        {Tag(hasBox ? ASLFR_InitialTopEdge : TAG_IGNORE), IPTR(LONG(box[1]))},
        {Tag(hasBox ? ASLFR_InitialWidth : TAG_IGNORE), IPTR(LONG(box[2]))},
        {Tag(hasBox ? ASLFR_InitialHeight : TAG_IGNORE), IPTR(LONG(box[3]))},
        {ASLFR_InitialDrawer, IPTR(drawer)},
        {ASLFR_InitialFile, IPTR(start ? start : "")},
        {ASLFR_IntuiMsgFunc, IPTR(&hook)},
        {TAG_DONE, 0}};
    struct TagItem none[] = {{TAG_DONE, 0}};
    BOOL saved = FALSE;
    WORD again = 0;
    struct TagItem *run = tags;
    // Goes round again only while ctf_SaveNew sets again. A cancel, an empty file name or a drawer
    // that can't be locked leaves the loop with saved as the last round left it, FALSE in the
    // first.
    do {
        again = 0;
        if (!AslRequest(fr, run)) break;
        run = none;   // asked again: the requester as the person left it
        if (!fr->fr_File || !fr->fr_File[0]) break;
        const BPTR dir = Lock(fr->fr_Drawer, SHARED_LOCK);
        if (!dir) break;
        // The drawer lock is held for the whole save and stays owned here, so it is released
        // whatever the outcome.
        saved = ctf_SaveNew(window, ad, dir, fr->fr_File, type, &again);
        UnLock(dir);
    } while (again);
    // Reached from every way out of the loop, so the box is passed on after a cancel too.
    freq_PutBox(window, fr);
    return saved ? FREQ_SAVED : FREQ_NOTSAVED;
}
