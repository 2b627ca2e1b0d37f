// Saving a window's document: the writer of its type, the name fields kept right whatever happens, the one
// message of a failed save, and the save-as requester.
#include "fileio/docsave.h"

#include "fileio/docopen.h"
#include "fileio/docwrite.h"
#include "fileio/filereq.h"
#include "fileio/filetypes.h"
#include "fileio/safewrite.h"
#include "fileio/plaintext.h"

#include "app/loctables.h"
#include "app/wincmds.h"
#include "app/window.h"
#include "graphics/render.h"
#include "gui/msgreq.h"
#include "text/teda.h"

#include "plat/calllog.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstring>
#include <string>

namespace {

CONST_STRPTR key(const char *s) { return reinterpret_cast<CONST_STRPTR>(s); }

LONG fromWriter(LONG code) {
    if (code == 0) return FLTRC_OK;
    if (code == -4) return FLTRC_NOMEMORY;
    if (code == -5) return FLTRC_NOTWRITABLE;
    return FLTRC_WRITEERROR;
}

// dir + '/' (not after ':' or '/') + name into out: false when it does not fit
bool joinPath(char *out, size_t size, const char *dir, const char *name) {
    const size_t ld = std::strlen(dir), ln = std::strlen(name);
    const bool sep = ld && dir[ld - 1] != ':' && dir[ld - 1] != '/';
    if (ld + (sep ? 1 : 0) + ln + 1 > size) return false;
    std::memmove(out, dir, ld);
    if (sep) out[ld] = '/';
    std::memcpy(out + ld + (sep ? 1 : 0), name, ln + 1);
    return true;
}

struct ExportCall {
    struct WinContext *wc;
    LONG type;
};

LONG exportThrough(APTR function, struct Library *base, APTR data) {
    auto *call = static_cast<ExportCall *>(data);
    struct WinContext *wc = call->wc;
    struct TagItem tags[] = {{FLTA_ProgDir, IPTR(wc->wc_App->sa_LibsPath)},
                             {FLTA_Text1, IPTR(GetTableString(FilterStrings, key("T"), 0))},
                             {FLTA_Text2, IPTR(GetTableString(FilterStrings, key("T"), 1))},
                             {FLTA_Section, IPTR(flt_SectionText(call->type, 1))},
                             {TAG_DONE, 0}};
    struct ApplicationContext ctx;
    std::memset(&ctx, 0, sizeof ctx);
    ctf_SetApplicationContext(&ctx, wc);
    return reinterpret_cast<FilterDocumentFunc>(function)(&ctx, tags, FILTER_EXPORT, base);
}

// A format another library writes. The filter writes the file DocPath names: for the call that is the write
// path's temporary, put in place (with -B the old file kept as <name>.bak) only when the filter answers success,
// so a filter that fails halfway leaves the old file as it was.
LONG exportWithFilter(struct WinContext *wc, struct CTAppData *ad, LONG type) {
    char lib[FTL_NAME_SIZE];
    struct FileTypes types;
    const bool named = ftl_Open(&types, wc) && ftl_FormatLib(&types, type, lib, sizeof lib);
    ftl_Close(&types);
    if (!named) return FLTRC_NOINTERFACE;
    struct SafeWrite sw;
    if (swr_BeginFor(wc, &sw, key(ad->DocPath)) != SWR_OK || std::strlen(sw.sw_Temp) >= sizeof ad->DocPath)
        return FLTRC_NOTWRITABLE;
    char path[sizeof ad->DocPath];
    std::memcpy(path, ad->DocPath, sizeof path);
    std::strcpy(ad->DocPath, sw.sw_Temp);
    ExportCall call{wc, type};
    LONG result = FLTRC_FAILED;
    const bool called = flt_WithLibrary(wc, key(lib), exportThrough, &call, &result);
    std::memcpy(ad->DocPath, path, sizeof path);
    if (!called) result = FLTRC_NOINTERFACE;
    if (result != FLTRC_OK) {
        swr_Abort(&sw);
        return result;
    }
    return swr_Commit(&sw) == SWR_OK ? FLTRC_OK : FLTRC_WRITEERROR;
}

} // namespace

extern "C" void ctf_DocFileKey(CONST_STRPTR path, struct FileKey *key) {
    key->fk_Device = 0;
    key->fk_Key = 0;
    const BPTR lock = path && *path ? Lock(path, SHARED_LOCK) : 0;
    if (!lock) return;
    rt_KeyOfLock(lock, key);
    UnLock(lock);
}

extern "C" LONG ctf_SameFile(CONST_STRPTR path, const struct FileKey *key) {
    if (!key || !key->fk_Key) return -1;
    const BPTR lock = path && *path ? Lock(path, SHARED_LOCK) : 0;
    if (!lock) return IoErr() == ERROR_OBJECT_NOT_FOUND ? 0 : -1;
    struct FileKey now;
    const BOOL known = rt_KeyOfLock(lock, &now);
    UnLock(lock);
    if (!known) return -1;
    return now.fk_Device == key->fk_Device && now.fk_Key == key->fk_Key ? 1 : 0;
}

extern "C" UQUAD ctf_FreeSpace(CONST_STRPTR path) {
    const BPTR lock = path ? Lock(path, SHARED_LOCK) : 0;
    if (!lock) return 0;
    struct InfoData info;
    std::memset(&info, 0, sizeof info);
    UQUAD free = 0;
    if (Info(lock, &info) && info.id_NumBlocks >= info.id_NumBlocksUsed)
        free = UQUAD(ULONG(info.id_BytesPerBlock)) * UQUAD(ULONG(info.id_NumBlocks - info.id_NumBlocksUsed));
    UnLock(lock);
    return free;
}

namespace {
// The one message after a save that stored pictures without their data: their names between two lines.
void picturesNotStoredMsg(struct WinContext *wc, struct RenderContext *rc) {
    auto line = [](LONG i) {
        CONST_STRPTR s = GetTableString(PictureSaveStrings, key("NOTSTORED"), i);
        return std::string(s ? reinterpret_cast<const char *>(s) : "");
    };
    const std::string body = line(0) + "\n" + rc->rc_PictureNames + "\n" + line(1);
    rq_EasyRequestBody(wc, 1, 1, 0, reinterpret_cast<CONST_STRPTR>(body.c_str()), PictureSaveStrings,
                       key("BUTTONTEXT"), 0);
}
} // namespace

extern "C" LONG ctf_SaveDoc(struct WinContext *wc, struct CTAppData *ad, WORD type, WORD replace) {
    rt_ReportCall("ctf_SaveDoc", 0, IPTR(wc), IPTR(type), IPTR(replace));
    // saved over the file it was read from, a document read without some of its content loses that content:
    // asked once
    // a later plain save writes the format the document was last saved in: when plain text cannot carry it
    // (sections, objects, formatting), that is asked too, the same one question
    const bool loses = type == FTYPE_ASCII && ad->ad_DocFormat == FTYPE_ASCII && !ctf_PlainTextHolds(ad);
    if (ad->ad_PartlyRead) {
        if (rq_EasyRequest(wc, 2, 0, 1, 2, DocReadStrings, key("PARTLYREAD"), key("PARTLYREAD"), 2, 0) != 0)
            return SAVE_DECLINED;
        ad->ad_PartlyRead = 0;
    } else if (loses && rq_EasyRequest(wc, 2, 0, 1, 2, DocReadStrings, key("PLAINLOSES"), key("PLAINLOSES"), 2, 0) != 0) {
        return SAVE_DECLINED;
    }
    struct Window *w = wc->wc_Window;
    if (w) SetBusyPointer(w);
    LONG status;
    if (type == FTYPE_NATIVE) status = fromWriter(vlio_WriteDoc(wc, ad, key(ad->DocPath)));
    else if (type == FTYPE_ASCII) status = asc_ExportFile(wc, ad, ctf_FreeSpace(key(ad->DocDir)));
    else status = exportWithFilter(wc, ad, type);
    if (status == FLTRC_OK) {
        ad->ad_DocFormat = type;
        // what the file could not take is still only in the window: the document stays changed, the close asks
        if (!loses) {
            ad->ad_DocStatus = DOCSTATUS_LOADED;
            ad->ad_FirstChangeTime = 0;
        }
        // the file is new on disk (a rename gives it a new key): "the same file" asks about this one now
        ctf_DocFileKey(key(ad->DocPath), &ad->ad_DocFile);
        if (type == FTYPE_NATIVE) ctf_MakeIcon(wc, ad, ICONKIND_DOCUMENT, key(ad->DocPath));
    }
    if (w) ClearBusyPointer(w);
    if (status != FLTRC_OK) {
        if (status < 1 || status > FLTRC_FAILED) status = FLTRC_FAILED;
        ctf_SaveFailedMsg(wc, status);
    } else if (type == FTYPE_NATIVE && ad->ad_Render && ad->ad_Render->rc_PicturesNotStored) {
        picturesNotStoredMsg(wc, ad->ad_Render);
    }
    return status;
}

extern "C" void ctf_SaveFailedMsg(struct WinContext *wc, LONG status) {
    if (status < 1 || status > FLTRC_FAILED) status = FLTRC_FAILED;
    CONST_STRPTR lines[] = {GetTableString(OverwriteStrings, key("T"), 2),
                            GetTableString(OverwriteStrings, key("T"), status + 2)};
    CONST_STRPTR table[] = {key("BT"), GetTableString(OverwriteStrings, key("BT"), 3), key("L"), lines[0], lines[1],
                            nullptr};
    rq_EasyRequest(wc, 1, 1, 1, 2, table, key("BT"), key("L"), 0, 0);
}

extern "C" BOOL ctf_SaveNew(struct WinContext *wc, struct CTAppData *ad, BPTR dir, CONST_STRPTR name, WORD type,
                            WORD *again) {
    if (again) *again = 0;
    const size_t n = std::strlen(reinterpret_cast<const char *>(name));
    if (n == 0 || n > DOCNAME_MAX) return FALSE;
    char dirPath[256];
    if (!GetLockName(dir, reinterpret_cast<STRPTR>(dirPath), sizeof dirPath)) return FALSE;
    char path[256];
    // a path that does not fit is never cut into another file's name
    if (!joinPath(path, sizeof path, dirPath, reinterpret_cast<const char *>(name))) return FALSE;

    const BPTR old = CurrentDir(dir);
    WORD replace = 0;
    if (const BPTR existing = Lock(name, SHARED_LOCK)) {
        UnLock(existing);
        replace = 1;
        if (again) {
            const WORD answer = rq_EasyRequest(wc, 3, 1, 1, 2, const_cast<CONST_STRPTR const *>(OverwriteStrings),
                                               key("BT"), key("T"), 0, 0);
            if (answer != 0) {
                if (answer == 1) *again = 1;
                CurrentDir(old);
                return FALSE;
            }
        }
    }
    char oldName[sizeof ad->DocName], oldDir[sizeof ad->DocDir], oldPath[sizeof ad->DocPath];
    std::memcpy(oldName, ad->DocName, sizeof oldName);
    std::memcpy(oldDir, ad->DocDir, sizeof oldDir);
    std::memcpy(oldPath, ad->DocPath, sizeof oldPath);
    std::memcpy(ad->DocName, name, n + 1);
    std::memcpy(ad->DocDir, dirPath, sizeof ad->DocDir);
    std::memcpy(ad->DocPath, path, sizeof ad->DocPath);
    ctf_SaveLastDirLock(wc, dir, 0);
    // another file holds nothing that the read left out: asked unless the name provably leads elsewhere (the
    // same file may be spelt in another case, through an assign or by its volume's name)
    const UBYTE partly = ad->ad_PartlyRead;
    if (partly && ctf_SameFile(key(ad->DocPath), &ad->ad_DocFile) == 0) ad->ad_PartlyRead = 0;
    const BOOL ok = ctf_SaveDoc(wc, ad, type, replace) == FLTRC_OK;
    if (!ok) ad->ad_PartlyRead = partly;
    if (ok) {
        teda_SetWinTitle(wc);
    } else {
        std::memcpy(ad->DocName, oldName, sizeof oldName);
        std::memcpy(ad->DocDir, oldDir, sizeof oldDir);
        std::memcpy(ad->DocPath, oldPath, sizeof oldPath);
    }
    CurrentDir(old);
    return ok;
}

extern "C" LONG ctf_SaveFileName(struct WinContext *wc, CONST_STRPTR path, WORD type) {
    rt_ReportCall("ctf_SaveFileName", 0, IPTR(wc), IPTR(path), IPTR(type));
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    const char *p = reinterpret_cast<const char *>(path);
    const size_t len = p ? std::strlen(p) : 0;
    if (!ad || len == 0 || len >= 256) return FALSE;
    if (type == 0) type = ad->ad_DocFormat ? ad->ad_DocFormat : WORD(FTYPE_NATIVE);
    const char *cut = std::strrchr(p, '/');
    const char *colon = std::strrchr(p, ':');
    if (!cut || (colon && colon > cut)) cut = colon;
    const char *name = cut ? cut + 1 : p;
    const size_t n = std::strlen(name);
    if (n == 0 || n > DOCNAME_MAX) return FALSE;
    char dirPath[256];
    // keep a volume's colon; a directory's slash goes
    const size_t keep = cut ? size_t(cut - p) + (*cut == ':' ? 1 : 0) : 0;
    std::memcpy(dirPath, p, keep);
    dirPath[keep] = 0;
    const BPTR dir = Lock(key(dirPath), SHARED_LOCK);
    if (!dir) return FALSE;
    const BOOL ok = ctf_SaveNew(wc, ad, dir, key(name), type, nullptr);
    UnLock(dir);
    return ok;
}

// The shell's own requester, when no ASL requester can be made: the format chosen first for an export.
static BOOL saveThroughShell(struct WinContext *wc, struct CTAppData *ad) {
    WORD type = FTYPE_NATIVE;
    if (ad->ad_WinState & WINSTATE_FORMATCHOICE) {
        const UWORD chosen = freq_TypeList(wc);
        if (chosen == 0xFFFF) return FALSE;
        type = WORD(chosen);
    }
    char dir[FREQ_PATH_SIZE] = {0};
    char name[FREQ_NAME_SIZE] = {0};
    // start where the document lies, else in the remembered document directory
    if (ad->DocDir[0] && std::strlen(ad->DocDir) <= FREQ_DIR_MAX) {
        std::strcpy(dir, ad->DocDir);
    } else if (const BPTR last = ctf_GetLastDirLock(wc, 0)) {
        if (!GetLockName(last, reinterpret_cast<STRPTR>(dir), sizeof dir)) dir[0] = 0;
        UnLock(last);
    }
    const char *start = ad->DocName[0] ? ad->DocName
                                       : reinterpret_cast<const char *>(GetTableString(AppStrings, key("APPLTEXT"), 1));
    if (start) std::memcpy(name, start, strnlen(start, sizeof name - 1));   // name stays terminated
    if (!ctf_SaveFileReq(wc, reinterpret_cast<STRPTR>(dir), 1, reinterpret_cast<STRPTR>(name), 1, 1, 0, 0)) return FALSE;
    if (!name[0]) return FALSE;
    const BPTR lock = Lock(key(dir), SHARED_LOCK);
    if (!lock) return FALSE;
    // the requester asked about an existing file already
    const BOOL ok = ctf_SaveNew(wc, ad, lock, key(name), type, nullptr);
    UnLock(lock);
    return ok;
}

// Save As with the file-type library's formats in the shell's requester (the document's ASL option off): -1
// when the library is not there, else the result of the last save (FALSE cancelled).
static LONG saveWithFormats(struct WinContext *wc, struct CTAppData *ad) {
    struct FileTypes types;
    if (!ftl_Open(&types, wc) || !types.ft_Lib) {
        ftl_Close(&types);
        return -1;
    }
    struct List names;
    NewList(&names);
    const LONG count = ftl_Count(&types);
    bool ok = count > 0;
    for (LONG i = 0; ok && i < count; i++) {
        char name[FTL_NAME_SIZE];
        ok = ftl_FormatName(&types, i, name, sizeof name);
        struct Node *n = ok ? AllocNode(ULONG(std::strlen(name) + 1)) : nullptr;
        if (n) {
            std::strcpy(n->ln_Name, name);
            AddTail(&names, n);
        }
        ok = n != nullptr;
    }
    // a named document shows its own format chosen
    LONG selected = ad->DocName[0] ? ftl_IndexOfType(&types, ad->ad_DocFormat) : 0;
    if (selected < 0) selected = 0;
    ftl_Close(&types);
    if (!ok) {
        FreeNodeList(&names);
        return FALSE;
    }
    BPTR start = ad->DocDir[0] ? Lock(key(ad->DocDir), SHARED_LOCK) : 0;
    if (!start) start = ctf_GetLastDirLock(wc, FREQ_KIND_DOCUMENTS);
    CONST_STRPTR startName = ad->DocName[0] ? key(ad->DocName) : GetTableString(AppStrings, key("APPLTEXT"), 1);
    struct TagItem tags[] = {{FRQA_Window, IPTR(wc->wc_Window)},
                             {FRQA_StartLock, IPTR(start)},
                             {FRQA_StartName, IPTR(startName)},
                             {FRQA_Title, IPTR(GetTableString(FileReqStrings, key("T"), 1))},
                             {FRQA_PositiveText, IPTR(GetTableString(FileReqStrings, key("B"), 1))},
                             {FRQA_FormatText, IPTR(GetTableString(AppStrings, key("SAVEREQ"), 0))},
                             {FRQA_FormatTitle, IPTR(GetTableString(AppStrings, key("SAVEREQ"), 1))},
                             {FRQA_Formats, IPTR(&names)},
                             {FRQA_Format, IPTR(selected)},
                             {FRQA_SaveMode, TRUE},
                             {TAG_DONE, 0}};
    APTR o = NewGuiObjectA(nullptr, reinterpret_cast<CONST_STRPTR>(FILEREQ_CLASS), tags);
    LONG result = FALSE;
    WORD again = 0;
    do {
        again = 0;
        BPTR dir = 0;
        STRPTR name = nullptr;
        const IPTR msg[4] = {FRQM_REQUEST, 0, IPTR(&dir), IPTR(&name)};
        if (!o || !DoShellMethodA(o, const_cast<IPTR *>(msg))) break;
        if (!name || !name[0]) {
            if (dir) UnLock(dir);
            result = FALSE;
            break;
        }
        IPTR index = 0;
        if (!GetGuiAttr(o, FRQA_Format, &index)) index = 0;
        const LONG type = ctf_ReqToIntFileType(wc, LONG(index));
        result = type ? ctf_SaveNew(wc, ad, dir, name, WORD(type), &again) : FALSE;
        if (dir) UnLock(dir);
    } while (again);
    if (o) DisposeGuiObject(o);
    if (start) UnLock(start);
    FreeNodeList(&names);
    return result;
}

extern "C" LONG ctf_save(struct WinContext *wc) {
    rt_ReportCall("ctf_save", 0, IPTR(wc), 0, 0);
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    if (!ad) return FALSE;
    // the shell's requester with the file-type library's formats, unless ASL requesters are the document's
    // choice (any file requester run makes them so) or there is no such library
    if (!(ad->ad_Prefs.dp_DocPrefs.dp_Options & DOCOPT_SYSFREQ)) {
        const LONG r = saveWithFormats(wc, ad);
        if (r >= 0) return r;
    }
    switch (freq_SaveRequest(wc)) {
    case FREQ_SAVED: return TRUE;
    case FREQ_NOASL: return saveThroughShell(wc, ad);
    default: return FALSE;
    }
}

extern "C" LONG ctf_Export(struct WinContext *wc) {
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    if (!ad) return FALSE;
    const ULONG before = ad->ad_WinState & WINSTATE_FORMATCHOICE;
    ad->ad_WinState |= WINSTATE_FORMATCHOICE;
    const LONG saved = ctf_save(wc);
    ad->ad_WinState = (ad->ad_WinState & ~ULONG(WINSTATE_FORMATCHOICE)) | before;
    return saved;
}
