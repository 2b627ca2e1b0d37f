// The context the file-type and filter libraries receive, the program's call-backs in it, and the one way a
// library is used: opened from the program's library directory for a single call, then closed.
#include "fileio/filter.h"

#include "app/window.h"
#include "prefs/fontmap.h"
#include "prefs/records.h"
#include "sections/datetime.h"
#include "sections/section.h"
#include "sections/sections.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/exec.h"
#include "plat/stubs/qvshell.h"

// Without braces this only declares the pointer; its storage is defined elsewhere.
// ctf_SetApplicationContext copies its value, so it must be set before a context is filled.
extern "C" struct QvShellBase *QvShellBase;

// a font record starts with its name, so the resolver takes the record as the name
PLAT_STATIC_ASSERT(offsetof(struct FontName, fn_Name) == 0, "a FontName begins with its name");

// A flat list: a section name, then its texts. "DEFAULT", "RTF" and "HTML" each give the reading
// text before the writing text, so one entry number suits all three; a new section has to keep
// that order.
CONST_STRPTR const FilterStrings[] = {
    reinterpret_cast<CONST_STRPTR>("T"),
    reinterpret_cast<CONST_STRPTR>("Progress"),
    reinterpret_cast<CONST_STRPTR>("Estimated remaining time"),
    reinterpret_cast<CONST_STRPTR>("DEFAULT"),
    reinterpret_cast<CONST_STRPTR>("Reading document..."),
    reinterpret_cast<CONST_STRPTR>("Writing document..."),
    reinterpret_cast<CONST_STRPTR>("RTF"),
    reinterpret_cast<CONST_STRPTR>("Reading RTF document..."),
    reinterpret_cast<CONST_STRPTR>("Writing RTF document..."),
    reinterpret_cast<CONST_STRPTR>("HTML"),
    reinterpret_cast<CONST_STRPTR>("Reading HTML document..."),
    reinterpret_cast<CONST_STRPTR>("Writing HTML document..."),
    nullptr,
};

// Types other than RTF and HTML get the neutral "DEFAULT" texts.
CONST_STRPTR flt_SectionText(LONG type, WORD entry) {
    const char *section = type == FTYPE_RTF ? "RTF" : type == FTYPE_HTML ? "HTML" : "DEFAULT";
    return GetTableString(FilterStrings, reinterpret_cast<CONST_STRPTR>(section), entry);
}

BOOL ac_GetPart(struct WinContext *wc, WORD type, WORD number, const struct SectionPrefs *preset, CONST_STRPTR name) {
    return wc && sect_Create(wc, type, number, preset, name) != nullptr;
}

// Walks the lines from the top, so the first one belonging to para is returned. The last step of
// an exec list is a node without a successor, which is no line and must not be read as one. The
// cast needs the list node at the start of TextLine.
struct TextLine *ac_FindParaLine(struct te *te, struct TextPara *para) {
    if (!te || !para) return nullptr;
    for (auto *n = reinterpret_cast<struct MinNode *>(te->te_Lines.mlh_Head); n && n->mln_Succ; n = n->mln_Succ) {
        auto *line = reinterpret_cast<struct TextLine *>(n);
        if (line->tlPara == para) return line;
    }
    return nullptr;
}

// Packs type, number and master into one value: the type from bit 24, the number in bits 8 to 23,
// and 3 or 4 in the low byte for a te that is sec_rmast or sec_lmast. Type 2, number 5 and
// sec_rmast give 0x02000503. The UWORD cast keeps a negative number from running into the type
// bits.
ULONG ac_TextObjectID(APTR, struct Section *section, struct te *te) {
    if (!section) return 0;
    ULONG id = (ULONG(section->sec_Type) << 24) | (ULONG(UWORD(section->sec_Number)) << 8);
    if (te && te == section->sec_rmast) id |= 3;
    else if (te && te == section->sec_lmast) id |= 4;
    return id;
}

// Sets only the fields listed here. A caller wanting the rest to be zero clears the structure
// first, as query in filetypes.cpp does.
void ctf_SetApplicationContext(struct ApplicationContext *ctx, struct WinContext *wc) {
    ctx->ac_ShellBase = QvShellBase;
    ctx->ac_Context = wc;
    ctx->ac_Reserved = 1;
    ctx->ac_FreePara = tei_FreePara;
    ctx->ac_FreeParaList = tei_FreeParaList;
    ctx->ac_ResolveFont = ac_ResolveFont;
    ctx->ac_CreateFontMap = ac_CreateFontMap;
    ctx->ac_FreeFontMap = ac_FreeFontMap;
    ctx->ac_GetPart = ac_GetPart;
    ctx->ac_GetDateTime = dtf_GetNow;
    ctx->ac_FormatDate = dtf_DateText;
    ctx->ac_FormatTime = dtf_TimeText;
    ctx->ac_FindParaLine = ac_FindParaLine;
    ctx->ac_TextObjectID = ac_TextObjectID;
}

// The return value says only whether the call was made; what it answered goes to *result, which
// may be null. The library is closed before this returns, so call has to copy whatever it needs
// from library memory into data.
BOOL flt_WithLibrary(struct WinContext *wc, CONST_STRPTR name, FilterCall call, APTR data, LONG *result) {
    if (!wc || !wc->wc_App || !name) return FALSE;
    struct Library *lib = OpenLibraryInDir(reinterpret_cast<CONST_STRPTR>(wc->wc_App->sa_LibsPath), name, 0);
    if (!lib) return FALSE;
    const LONG r = call(reinterpret_cast<APTR *>(lib)[-FILTER_SLOT], lib, data);
    if (result) *result = r;
    CloseLibrary(lib);
    return TRUE;
}
