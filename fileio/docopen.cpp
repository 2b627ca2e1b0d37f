// Opening a document into its window: the file's type decided from its first bytes, the file read by the
// reader of that type with the window held still, then made ready for display; a file that cannot be read is
// told to the user and leaves the window's document closed for the caller's reset.
#include "fileio/docopen.h"

#include "fileio/docfonts.h"
#include "fileio/docread.h"
#include "fileio/docsave.h"
#include "fileio/filereq.h"
#include "fileio/filetypes.h"
#include "fileio/filter.h"
#include "fileio/initdoc.h"
#include "fileio/plaintext.h"
#include "sections/endnotes.h"

#include "app/doclife.h"
#include "app/loctables.h"
#include "app/macros.h"
#include "app/update.h"
#include "app/viewopts.h"
#include "app/winface.h"
#include "app/window.h"
#include "gui/guistate.h"
#include "gui/strip.h"
#include "prefs/area.h"
#include "text/teda.h"

#include "plat/dos.h"
#include "plat/calllog.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

CONST_STRPTR key(const char *s) { return reinterpret_cast<CONST_STRPTR>(s); }

bool isId(const UBYTE *p, const char *id) { return std::memcmp(p, id, 4) == 0; }

// "File Open Error." with one line of the same section and "OK"
void tellOpenError(struct WinContext *wc, WORD line) {
    struct MessageDesc d;
    std::memset(&d, 0, sizeof d);
    d.md_Buttons = 1;
    d.md_Lines = 1;
    d.md_Table = const_cast<CONST_STRPTR const *>(AppStrings);
    d.md_TitleSection = key("FOPENERR");
    d.md_TitleIndex = 0;
    d.md_ButtonSection = key("BUTTONTEXT");
    d.md_ButtonIndex[0] = 0;
    d.md_LineSection = key("FOPENERR");
    d.md_LineIndex[0] = line;
    DoMessageRequester(wc, &d);
}

// A name the program gives its own documents.
bool nativeName(CONST_STRPTR path) {
    const char *p = reinterpret_cast<const char *>(path);
    const size_t n = std::strlen(p);
    return n >= 3 && p[n - 3] == '.' && (p[n - 2] | 0x20) == 's' && (p[n - 1] | 0x20) == 'b';
}

constexpr WORD kLineUnknownType = 2;
constexpr WORD kLineCannotConvert = 3;

// The reading library's name of the last detection in this process (the library is closed after it).
thread_local char t_filterLib[64];

struct ImportCall {
    struct WinContext *wc;
    LONG type;
};

LONG importThrough(APTR function, struct Library *base, APTR data) {
    auto *call = static_cast<ImportCall *>(data);
    struct WinContext *wc = call->wc;
    struct TagItem tags[] = {{FLTA_ProgDir, IPTR(wc->wc_App->sa_LibsPath)},
                             {FLTA_Text1, IPTR(GetTableString(FilterStrings, key("T"), 0))},
                             {FLTA_Text2, IPTR(GetTableString(FilterStrings, key("T"), 1))},
                             {FLTA_Section, IPTR(flt_SectionText(call->type, 0))},
                             {TAG_DONE, 0}};
    struct ApplicationContext ctx;
    std::memset(&ctx, 0, sizeof ctx);
    ctf_SetApplicationContext(&ctx, wc);
    return reinterpret_cast<FilterDocumentFunc>(function)(&ctx, tags, FILTER_IMPORT, base);
}

// The filter library reads DocPath into the current body: 1 read, 0 it failed, -1 the library is not there.
int importWithFilter(struct WinContext *wc, struct CTAppData *ad, LONG type, CONST_STRPTR lib) {
    // the filter appends to an empty main body, with an empty font table
    vlio_ResetDoc(wc, ad);
    if (type == FTYPE_RTF && !ctf_InitDefaultSans(wc)) return 0;
    ImportCall call{wc, type};
    LONG result = FLTRC_FAILED;
    if (!flt_WithLibrary(wc, lib, importThrough, &call, &result)) return -1;
    if (result == FLTRC_OK) return 1;
    // what the filter appended it freed itself; the font table it made is the program's
    FreeDataStream(&ad->ad_DocFonts);
    InitDataStream(&wc->wc_GUI.gui_Pool, &ad->ad_DocFonts);
    ad->ad_DocFontCount = 0;
    return 0;
}
constexpr ULONG kSizeMessages = IDCMP_SIZEVERIFY | IDCMP_NEWSIZE | IDCMP_CHANGEWINDOW;

// The window's size held while a file is read into it: its limits at its size, no size messages.
struct FrozenWindow {
    struct Window *w = nullptr;
    WORD minW = 0, minH = 0;
    UWORD maxW = 0, maxH = 0;
    ULONG idcmp = 0;
    explicit FrozenWindow(struct Window *window) : w(window) {
        if (!w) return;
        minW = w->MinWidth;
        minH = w->MinHeight;
        maxW = w->MaxWidth;
        maxH = w->MaxHeight;
        idcmp = w->IDCMPFlags;
        WindowLimits(w, w->Width, w->Height, ULONG(UWORD(w->Width)), ULONG(UWORD(w->Height)));
        ModifyIDCMP(w, idcmp & ~kSizeMessages);
    }
    ~FrozenWindow() {
        if (!w) return;
        ModifyIDCMP(w, idcmp);
        // the size did not change meanwhile, so the old limits take as they are
        WindowLimits(w, minW, minH, maxW, maxH);
    }
};

// A document's name kept over a step that empties it.
struct DocName {
    char name[sizeof(CTAppData::DocName)], dir[sizeof(CTAppData::DocDir)], path[sizeof(CTAppData::DocPath)];
    explicit DocName(const struct CTAppData *ad) {
        std::memcpy(name, ad->DocName, sizeof name);
        std::memcpy(dir, ad->DocDir, sizeof dir);
        std::memcpy(path, ad->DocPath, sizeof path);
    }
    void Restore(struct CTAppData *ad) const {
        std::memcpy(ad->DocName, name, sizeof name);
        std::memcpy(ad->DocDir, dir, sizeof dir);
        std::memcpy(ad->DocPath, path, sizeof path);
    }
};

} // namespace

extern "C" LONG ctf_DetectFileType(CONST_STRPTR path, struct WinContext *wc, CONST_STRPTR *filterLib) {
    if (filterLib) *filterLib = nullptr;
    UBYTE head[128];
    std::memset(head, 0, sizeof head);
    const BPTR fh = path ? Open(path, MODE_OLDFILE) : 0;
    if (!fh) return -1;
    const LONG got = Read(fh, head, DETECT_BYTES);
    Close(fh);
    if (got < 0) return -1;
    // an empty file is an empty document: of the program's own under a name of its own, else a text
    if (got == 0) return nativeName(path) ? FTYPE_NATIVE : FTYPE_ASCII;
    // the FORM's length is not looked at
    if (isId(head, "FORM") && isId(head + 8, "QVRT")) return FTYPE_NATIVE;
    // the file-type library knows the others; without it, or when it knows nothing, the file is plain text
    struct FileTypes types;
    LONG type = FTYPE_ASCII;
    if (ftl_Open(&types, wc) && types.ft_Lib) {
        LONG found = 0;
        char lib[sizeof t_filterLib];
        if (ftl_Detect(&types, head, DETECT_BYTES, &found, lib, sizeof lib) && found > 0) {
            type = found;
            if (lib[0] && filterLib) {
                std::memcpy(t_filterLib, lib, sizeof lib);
                *filterLib = reinterpret_cast<CONST_STRPTR>(t_filterLib);
            }
        }
    }
    ftl_Close(&types);
    return type;
}

extern "C" QUAD ctf_FileSize(CONST_STRPTR path) {
    const BPTR fh = path ? Open(path, MODE_OLDFILE) : 0;
    if (!fh) return 0;
    struct FileInfoBlock fib;
    std::memset(&fib, 0, sizeof fib);
    const QUAD size = ExamineFH(fh, &fib) ? QUAD(fib.fib_Size) : 0;
    Close(fh);
    return size < 0 ? 0 : size;
}

extern "C" BOOL ctf_OpenDocPath(struct WinContext *wc) {
    rt_ReportCall("ctf_OpenDocPath", 0, IPTR(wc), 0, 0);
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    const struct DocPrefs oldDoc = ad->ad_Prefs.dp_DocPrefs;
    const struct HyPrefs oldHy = ad->ad_Prefs.dp_HyPrefs;
    ad->ad_WinState |= WINSTATE_NOREDRAW;
    ad->ad_Busy |= ADBUSY_BUSY;
    rt_Debug("[Scribora] %s('%s')\n", "ctf_OpenDocPath", ad->DocPath);

    CONST_STRPTR filterLib = nullptr;
    LONG type = ctf_DetectFileType(key(ad->DocPath), wc, &filterLib);
    rt_Debug("[Scribora] %s: file type %d\n", "ctf_OpenDocPath", int(type));

    struct Window *w = wc->wc_Window;
    if (w) SetBusyPointer(w);
    ad->ad_FileSize = ctf_FileSize(key(ad->DocPath));
    BOOL ok = FALSE;
    bool emptyNative = false;
    {
        FrozenWindow frozen(w);
        if (filterLib) {
            const int read = importWithFilter(wc, ad, type, filterLib);
            if (read < 0) type = FTYPE_UNKNOWN;
            ok = read > 0;
        } else if (type == FTYPE_NATIVE && ad->ad_FileSize == 0) {
            // an empty file of the program's own: an empty document, begun as an empty text's is
            emptyNative = true;
            ok = asc_ImportFile(wc);
        } else if (type == FTYPE_NATIVE) {
            ad->ad_TextUTF8 = 0;   // its export is ISO-8859-1 again
            ok = vlio_OpenDoc(wc);
        } else if (type == FTYPE_ASCII) {
            ok = asc_ImportFile(wc);
        }
    }
    if (ok) {
        struct UpdRecord args = {};
        args.ur_Words[2] = IPTR(&oldDoc);
        args.ur_Words[3] = IPTR(&ad->ad_Prefs.dp_DocPrefs);
        args.ur_Words[5] = IPTR(&oldHy);
        upd_Dispatch(wc, PP_DOC, 0, &args);
        const DocName named(ad);
        ok = ctf_InitDoc(wc, ad, WORD(emptyNative ? FTYPE_ASCII : type), INITDOC_OLDFILE);
        if (ok && emptyNative) {
            // saved, it is written back where it came from
            named.Restore(ad);
            ad->ad_DocFormat = FTYPE_NATIVE;
            ad->ad_DocStatus = DOCSTATUS_LOADED;
        }
        // a stored document's markers may be out of step with its texts: numbered 1… again, texts to match
        if (ok && type == FTYPE_NATIVE) en_BringInStep(ad);
        if (!ok) {
            ctm_NotEnufMemMsg(wc);
        } else {
            const UBYTE rulers = ad->ad_Prefs.dp_DispPrefs.dsp_Rulers;
            if (rulers <= 2) ad->ad_RulerMode = rulers;
            vopt_RelayoutWindow(wc, 0, 0);
            bst_ShowStrip(wc, ad, ad->ad_Prefs.dp_DispPrefs.dsp_Strip);
        }
        teda_SetWinTitle(wc);
    }
    if (w) ClearBusyPointer(w);
    // the file that was read, by identity (what a later save asks "the same file?" about)
    if (ok) ctf_DocFileKey(key(ad->DocPath), &ad->ad_DocFile);
    else ad->ad_DocFile = FileKey{};
    if (!ok && type == FTYPE_UNKNOWN) {
        // the reading library is not there: the window is left for the caller's reset
        rt_Debug("[Scribora] %s: unknown file type %d\n", "ctf_OpenDocPath", int(type));
        tellOpenError(wc, kLineUnknownType);
    } else if (!ok) {
        // a file that is not there or no file at all is named; one that is there could not be read
        if (type < 0) freq_TellNotOpened(wc, key(ad->DocPath));
        else tellOpenError(wc, kLineCannotConvert);
        dw_CloseDocument(wc);
    }
    ad->ad_WinState &= ~ULONG(WINSTATE_NOREDRAW);
    if (ok) {
        ctm_DrawMain(wc);
        UpdateWindowScrollers(wc);
        com_FixGUI(wc, 2, 15);
        asc_TellUnshown(wc);   // a UTF-8 text's characters the document cannot hold
    }
    ad->ad_TextUnshown = 0;
    ad->ad_Busy &= UBYTE(~ADBUSY_BUSY);
    return ok;
}
