// A stand-in document filter for the tests, linked into a test's PROGDIR:Libs under a filter's name. The file
// it reads says what to do after "{\rtf1 ": "ok" appends one paragraph "imported"; "fail" builds one, frees it
// with the program's call-back and answers a bad format; "probe" also calls every call-back of the context once
// and writes what it saw to "<DocPath>.probe". An export writes "{\rtf1 exported}" to DocPath, unless the name
// starts with "fail" and a digit: then it answers that digit as its result and writes nothing; or with "half":
// then it writes half of it and answers a write error.
#define QVSHELL_BASE_VAR g_shell
#include "plat/qvshell.h"
// Answers the program's filter calls with scripted results: a test steers an export by the
// document's name and an import by the first bytes of its file. FilterDocument is the one entry,
// and it stores the shell base here before anything else, because the shell stubs used by the
// helpers take their library base from this variable. An import builds its paragraph from the
// window's pool, then either links it into the main text of the current section or gives it back
// through the context's call-backs.
static struct QvShellBase *g_shell;

#include "fileio/filter.h"

#include "app/window.h"
#include "prefs/fontmap.h"
#include "prefs/records.h"
#include "sections/datetime.h"
#include "sections/section.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/dos.h"
#include "plat/exec.h"
#include "plat/library.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Only the library header, which has to come first because the system treats the base as a struct
// Library. The shell base is kept in g_shell, not here.
struct StubBase {
    struct Library sf_Lib;
};

// Reads at most 63 bytes, so a word that steers the import must lie within them. A file that can't
// be opened, a read error and an empty file all give "", which matches no word and so leads to the
// plain import.
std::string readHead(const char *path) {
    char buf[64] = {0};
    const BPTR fh = Open(reinterpret_cast<CONST_STRPTR>(path), MODE_OLDFILE);
    if (!fh) return "";
    const LONG got = Read(fh, buf, sizeof buf - 1);
    Close(fh);
    return got > 0 ? std::string(buf, size_t(got)) : "";
}

bool writeFile(const std::string &path, const std::string &bytes) {
    const BPTR fh = Open(reinterpret_cast<CONST_STRPTR>(path.c_str()), MODE_NEWFILE);
    if (!fh) return false;
    const bool ok = Write(fh, bytes.data(), LONG(bytes.size())) == LONG(bytes.size());
    // Close comes first in the test so that the handle is closed after a short write too. A failed
    // Close also counts as a failed write.
    return Close(fh) && ok;
}

// One paragraph of text in the document's first font, from the window's pool.
struct TextPara *newPara(struct MemPool *pool, const char *text) {
    auto *p = static_cast<struct TextPara *>(AllocPoolArray(pool, sizeof(struct TextPara), 1));
    if (!p) return nullptr;
    std::memset(p, 0, sizeof *p);
    InitDataStream(pool, &p->tpData);
    InitDataStream(pool, &p->tpAttrs);
    InitDataStream(pool, &p->tpTabs);
    struct TextAttr a;
    std::memset(&a, 0, sizeof a);
    a.FSize = 12;
    a.Leading = 14;
    a.Width = 100;
    a.Len = LONG(std::strlen(text));
    PutDataStream(&p->tpData, text, ULONG(std::strlen(text)));
    PutDataStream(&p->tpAttrs, &a, sizeof a);
    return p;
}

// Keeps two cases apart in the probe's output: "(null)" is a tag that was passed with a zero
// value, "(none)" a tag that is not in the list.
const char *tagText(struct TagItem *tags, Tag tag) {
    for (struct TagItem *t = tags; t && t->ti_Tag != TAG_DONE; t++)
        if (t->ti_Tag == tag) return t->ti_Data ? reinterpret_cast<const char *>(t->ti_Data) : "(null)";
    return "(none)";
}

// Needs a current section in ad, which FilterDocument has checked before it calls. What could
// differ from run to run, such as the year, is written as 0 or 1, so a test can compare the text
// with a fixed one.
std::string probe(struct ApplicationContext *ctx, struct TagItem *tags, struct te *te, struct CTAppData *ad) {
    struct WinContext *wc = ctx->ac_Context;
    char line[256];
    std::string out;
    int count = 0;
    for (struct TagItem *t = tags; t && t->ti_Tag != TAG_DONE; t++) count++;
    std::snprintf(line, sizeof line, "tags %d: %s|%s|%s|%s\n", count, tagText(tags, FLTA_ProgDir),
                  tagText(tags, FLTA_Text1), tagText(tags, FLTA_Text2), tagText(tags, FLTA_Section));
    out += line;
    std::snprintf(line, sizeof line, "shell %d window %d reserved %lu\n", ctx->ac_ShellBase != nullptr,
                  wc == ctx->ac_Context && wc != nullptr, static_cast<unsigned long>(ctx->ac_Reserved));
    out += line;
    struct MemPool *pool = &wc->wc_GUI.gui_Pool;
    ctx->ac_FreePara(pool, newPara(pool, "gone"));
    struct List list;
    NewList(&list);
    AddTail(&list, reinterpret_cast<struct Node *>(newPara(pool, "gone too")));
    ctx->ac_FreeParaList(te, &list);
    // Writes 1 only if the call-back also unlinked the paragraph, leaving the list header empty.
    out += std::string("freed ") + (IsListEmpty(&list) ? "1" : "0") + "\n";
    struct FontName font;
    std::memset(&font, 0, sizeof font);
    std::strcpy(font.fn_Name, "Vera Sans.font");
    WORD mode = FMAP_FALLBACK;
    const UWORD id = ctx->ac_ResolveFont(wc, reinterpret_cast<CONST_STRPTR>(&font), &mode, 0);
    out += "font " + std::to_string(id) + "\n";
    struct FontMap *map = nullptr;
    const WORD made = ctx->ac_CreateFontMap(wc, &map, FMAP_EXPORT_OWNNAMES);
    out += "map " + std::to_string(made) + " " + (map ? "1" : "0") + "\n";
    ctx->ac_FreeFontMap(map);
    out += std::string("part ") + (ctx->ac_GetPart(wc, 5, 1, nullptr, nullptr) ? "1" : "0") + "\n";
    struct DateTimeRec now;
    std::memset(&now, 0, sizeof now);
    ctx->ac_GetDateTime(&now, 2);
    // The record was cleared to zero above, so a call-back that fills in nothing gives "year 0".
    out += std::string("year ") + (now.dt_Year >= 2000 ? "1" : "0") + "\n";
    char date[40] = "", time[40] = "";
    ctx->ac_FormatDate(reinterpret_cast<STRPTR>(date), &now, 0, 0);
    ctx->ac_FormatTime(reinterpret_cast<STRPTR>(time), &now, 1);
    // Both buffers start as empty strings, so a 1 shows that the call-back wrote at least one
    // character.
    out += std::string("date ") + (date[0] ? "1" : "0") + " time " + (time[0] ? "1" : "0") + "\n";
    struct Section *sec = ad->ad_CurSection;
    std::snprintf(line, sizeof line, "ids %08lx %08lx %08lx\n",
                  static_cast<unsigned long>(ctx->ac_TextObjectID(nullptr, sec, sec->sec_main)),
                  static_cast<unsigned long>(ctx->ac_TextObjectID(nullptr, sec, sec->sec_rmast)),
                  static_cast<unsigned long>(ctx->ac_TextObjectID(nullptr, sec, sec->sec_lmast)));
    out += line;
    return out;
}

LONG FilterDocument(struct ApplicationContext *ctx, struct TagItem *tags, LONG mode, struct StubBase *) {
    g_shell = static_cast<struct QvShellBase *>(ctx->ac_ShellBase);
    struct WinContext *wc = ctx->ac_Context;
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    if (mode == FILTER_EXPORT) {
        const char *name = ad->DocName;
        // "fail7" answers 7 and "fail12" answers 1, as only the first digit counts. A name such as
        // "failure" has no digit there and is exported normally.
        if (std::strncmp(name, "fail", 4) == 0 && name[4] >= '0' && name[4] <= '9') return name[4] - '0';
        if (std::strncmp(name, "half", 4) == 0) {
            // Leaves a file whose group is not closed, so the caller meets a write error together
            // with partial output. The error is answered whether or not this write worked.
            writeFile(ad->DocPath, "{\\rtf1 hal");
            return FLTRC_WRITEERROR;
        }
        return writeFile(ad->DocPath, "{\\rtf1 exported}") ? FLTRC_OK : FLTRC_WRITEERROR;
    }
    if (mode != FILTER_IMPORT) return FLTRC_FAILED;
    const std::string head = readHead(ad->DocPath);
    struct te *te = ad->ad_CurSection ? ad->ad_CurSection->sec_main : nullptr;
    // Covers a missing current section as well as a section without a main text. Exports have
    // returned by now and do not need either.
    if (!te) return FLTRC_INTERFACEERROR;
    struct MemPool *pool = &wc->wc_GUI.gui_Pool;
    // Tested before "probe", so a head that holds both words fails and writes no probe file. The
    // word may stand anywhere in the head.
    if (head.find("fail") != std::string::npos) {
        struct List list;
        NewList(&list);
        AddTail(&list, reinterpret_cast<struct Node *>(newPara(pool, "half read")));
        // The paragraph was only ever in the local list, so the document's text is unchanged when
        // the bad format is answered.
        ctx->ac_FreeParaList(te, &list);
        return FLTRC_BADFORMAT;
    }
    // A probe does not end the import: the paragraph below is still appended, and a probe file
    // that can't be written does not change the result.
    if (head.find("probe") != std::string::npos) writeFile(std::string(ad->DocPath) + ".probe", probe(ctx, tags, te, ad));
    struct TextPara *p = newPara(pool, "imported");
    if (!p) return FLTRC_NOMEMORY;
    // From here the paragraph belongs to the text's list. It goes behind the paragraphs already
    // there, which stay.
    AddTail(reinterpret_cast<struct List *>(&te->te_Paras), reinterpret_cast<struct Node *>(p));
    return FLTRC_OK;
}

// The order is the library's interface: callers reach FilterDocument by its place after the
// standard slots, so it must not move, and the end mark must stay last.
APTR Funcs[] = {
    RT_LIB_STANDARD_SLOTS,
    RT_LIBFUNC(FilterDocument),   // 5
    RT_LIB_TABLE_END,
};

} // namespace

// The name, version 1 and revision 0 are given both as arguments and inside the version string, so
// change them together.
RT_LIBRARY("sbrichtext.library", 1, 0, "sbrichtext.library 1.0 (28.12.2026)", struct StubBase, Funcs, nullptr);
