// The document reader: a FORM QVRT file read into a document window. The property chunks go into the
// document's records and lists, the font records into its font table; the body is walked chunk by chunk into
// its sections and their three texts. What a file claims is checked against what it holds.
#include "fileio/docread.h"
#include "fileio/docfonts.h"
#include "fileio/plaintext.h"

#include "app/loctables.h"
#include "app/macros.h"
#include "app/stddir.h"
#include "app/window.h"
#include "gui/msgreq.h"
#include "sections/sections.h"
#include "text/te.h"
#include "text/teda.h"
#include "text/undo.h"

#include "objects/holder.h"
#include "objects/objrecord.h"
#include "objects/objdoc.h"
#include "pending/objects.h"

#include "plat/dos.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <strings.h>
#include <vector>

#define ID(a, b, c, d) MAKE_ID(a, b, c, d)

namespace {

constexpr LONG kFontRecord = sizeof(struct FontName);
constexpr LONG kPdfSize = sizeof(struct PdfPrefs);

struct CTAppData *dataOf(struct WinContext *wc) { return static_cast<struct CTAppData *>(wc->wc_Data); }

// ---- the font table ----

bool fileExists(const char *path) {
    BPTR lock = Lock(reinterpret_cast<CONST_STRPTR>(path), SHARED_LOCK);
    if (!lock) return false;
    UnLock(lock);
    return true;
}

bool idTaken(const struct DataStream *fonts, UWORD id) {
    const auto *rec = reinterpret_cast<const struct FontName *>(fonts->Data);
    for (ULONG i = 0; i < fonts->DataLength / sizeof(struct FontName); i++)
        if (rec[i].fn_ID == id) return true;
    return false;
}

// Finds a font file where its record says, else in the system's fonts (the record then says so); FALSE when it
// is in neither place. The system's requesters stay shut meanwhile.
bool locateFont(struct FontName *rec, WORD dirKind) {
    if (strncasecmp(rec->fn_Name, DOCFONT_DEFAULT, sizeof rec->fn_Name) == 0) return true;   // built in
    auto *me = reinterpret_cast<struct Process *>(FindTask(nullptr));
    APTR saved = me->pr_WindowPtr;
    me->pr_WindowPtr = reinterpret_cast<APTR>(-1);
    char path[STDDIR_MAXLEN + 96 + 46 + 2];
    if (rec->fn_Path[0]) std::snprintf(path, sizeof path, "%s", rec->fn_Path);
    else m_GetStdDir(reinterpret_cast<STRPTR>(path), dirKind);
    const size_t len = std::strlen(path);
    if (len && path[len - 1] != ':' && path[len - 1] != '/' && len + 1 < sizeof path) std::strcat(path, "/");
    std::strncat(path, rec->fn_Name, sizeof path - std::strlen(path) - 1);
    bool found = fileExists(path);
    if (!found) {
        std::snprintf(path, sizeof path, "FONTS:%s", rec->fn_Name);
        if (fileExists(path)) {
            std::memset(rec->fn_Path, 0, sizeof rec->fn_Path);
            std::strcpy(rec->fn_Path, "FONTS:");
            found = true;
        }
    }
    me->pr_WindowPtr = saved;
    return found;
}

// The FDTA records in file order: the table keeps the order the writer wrote. A short record is completed with
// its path cleared; ids in the marks' range or taken already drop the record (its runs fall to font 0); a
// table without font 0 gets the default record first. *missing tells of a font found nowhere.
LONG readFontTable(struct IFFHandle *iff, struct WinContext *wc, struct CTAppData *ad, bool *missing) {
    FreeDataStream(&ad->ad_DocFonts);
    InitDataStream(&wc->wc_GUI.gui_Pool, &ad->ad_DocFonts);
    ad->ad_DocFontCount = 0;
    FreeDataStream(&ad->ad_FontChanges);
    InitDataStream(&wc->wc_GUI.gui_Pool, &ad->ad_FontChanges);
    ULONG items = 0;
    for (const CollectionItem *ci = FindCollection(iff, ID_QVRT, ID('F', 'D', 'T', 'A')); ci; ci = ci->ci_Next) items++;
    std::unique_ptr<const CollectionItem *[]> order(new (std::nothrow) const CollectionItem *[items ? items : 1]);
    if (!order) return -4;
    ULONG at = items;
    for (const CollectionItem *ci = FindCollection(iff, ID_QVRT, ID('F', 'D', 'T', 'A')); ci; ci = ci->ci_Next)
        order[--at] = ci;

    struct DataStream &fonts = ad->ad_DocFonts;
    for (ULONG i = 0; i < items; i++) {
        const CollectionItem *ci = order[i];
        if (!ci->ci_Data || ci->ci_Size <= 0) continue;
        struct FontName rec;
        std::memset(&rec, 0, sizeof rec);
        const LONG n = ci->ci_Size < kFontRecord ? ci->ci_Size : kFontRecord;
        iffcv_ReadStruct(nullptr, &rec, ci->ci_Data, &iffcv_FontName, n);
        if (n < kFontRecord) rec.fn_Path[0] = 0;
        rec.fn_Name[45] = 0;
        rec.fn_Path[95] = 0;
        if (n < 48 || rec.fn_ID >= 0x8000 || idTaken(&fonts, rec.fn_ID)) continue;
        const struct FontName old = rec;
        // a built-in family's name becomes the system font it stands for, looked for with the system's fonts
        const bool mapped = rec.fn_Path[0] == 0 && tf_MapBuiltinFont(rec.fn_Name, 46);
        if (!locateFont(&rec, mapped ? STDDIR_SYSFONTS : STDDIR_PFONTS)) *missing = true;
        if (std::memcmp(&old, &rec, sizeof rec) != 0) {
            // the objects name fonts the old way; their fix-up takes these pairs
            if (!AppendDataStream(&ad->ad_FontChanges, &old, sizeof old) ||
                !AppendDataStream(&ad->ad_FontChanges, &rec, sizeof rec))
                return -4;
        }
        if (!AppendDataStream(&fonts, &rec, sizeof rec)) return -4;
    }
    if (!idTaken(&fonts, 0)) {
        struct FontName def;
        std::memset(&def, 0, sizeof def);
        std::strcpy(def.fn_Name, DOCFONT_DEFAULT);
        std::strcpy(def.fn_Path, "FONTS:");
        // room at the end first (the length stays), then the records move up by one
        if (!ExtendDataStream(&fonts, nullptr, sizeof def)) return -4;
        std::memmove(fonts.Data + sizeof def, fonts.Data, fonts.DataLength);
        std::memcpy(fonts.Data, &def, sizeof def);
        fonts.DataLength += sizeof def;
    }
    ad->ad_DocFontCount = UWORD(fonts.DataLength / sizeof(struct FontName));
    TrimDataStream(&fonts);
    return 0;
}

// ---- the body ----

const char *const kTags[] = {"VLOPY", "VLOP2", "VLOP3", "VLLIP"};

WORD tagIndex(const char *tag) {
    if (tag[0] != 'V' || tag[5] != 0) return 0;
    for (WORD i = 0; i < 4; i++)
        if (std::strcmp(tag, kTags[i]) == 0) return WORD(i + 1);
    return 0;
}

struct Walk {
    struct WinContext *wc;
    struct CTAppData *ad;
    WORD tag;
    struct te *cur = nullptr;
    struct TextPara *pending = nullptr;
    struct TextAttr last = {};
    struct DocLeftOut leftOut = {};
    bool repaired = false;
    ULONG otherRenumbered = 0;   // a bit per kind of section (not Main) whose stored number was taken as 0
};

LONG flush(Walk &w) {
    LONG r = vlio_FlushPara(w.wc, w.cur, w.pending);
    w.pending = nullptr;
    return r;
}

LONG readMarker(struct IFFHandle *iff, Walk &w, LONG id) {
    LONG r = flush(w);
    if (r != 0) return r;
    struct Section *sec = w.ad->ad_CurSection;
    if (!sec) return 1;
    switch (id) {
    case ID('T', 'B', 'D', 'Y'): w.cur = sec->sec_main; break;
    case ID('T', 'H', 'D', 'R'):
    case ID('R', 'M', 'S', 'T'): w.cur = sec->sec_rmast; break;
    default:   // TFTR, LMST
        w.cur = sec->sec_lmast;
        if (w.tag == DOCTAG_OLDEST) {
            // the oldest form keeps its footer on the right master page after the header
            r = vlio_AddEmptyMasterPara(w.ad, w.cur);
            if (r != 0) return r;
            w.cur = sec->sec_rmast;
        }
        break;
    }
    UBYTE buf[2];
    const LONG n = ReadChunkBytes(iff, buf, 2);
    if (n < 0) return n;
    return n < 2 ? (n > 0 ? n : 1) : 0;
}

LONG readSection(struct IFFHandle *iff, Walk &w) {
    UBYTE buf[80] = {0};
    const LONG n = ReadChunkBytes(iff, buf, 80);
    if (n < 0) return n;
    if (n < 80) return n > 0 ? n : 1;
    UBYTE hdr[80] = {0};
    iffcv_ReadStruct(nullptr, hdr, buf, &iffcv_SectionHeader, 80);
    const WORD type = hdr[0];
    if (type > SECT_INDEX) return 1;   // no such kind of section
    UWORD number;
    std::memcpy(&number, hdr + 2, 2);
    if (type != SECT_MAIN && number != 0) {
        number = 0;   // one section of each other kind
        w.repaired = true;
        w.otherRenumbered |= 1UL << type;
    }
    if (type == SECT_MAIN && number > 0x7FFF) {
        number = 0x7FFF;
        w.repaired = true;
    }
    struct SectionPrefs prefs;
    std::memcpy(&prefs, hdr + 16, sizeof prefs);
    char name[32];
    std::memcpy(name, hdr + 48, 32);
    name[31] = 0;
    // the new section's text edits take the window's ruler mode, not the document's stored one
    UBYTE &rulers = w.ad->ad_Prefs.dp_DispPrefs.dsp_Rulers;
    const UBYTE loaded = rulers;
    rulers = UBYTE(w.ad->ad_RulerMode);
    struct Section *sec = sect_Create(w.wc, type, WORD(number), &prefs, reinterpret_cast<CONST_STRPTR>(name));
    rulers = loaded;
    return sec ? 0 : 1;
}

LONG readPdf(struct IFFHandle *iff, Walk &w) {
    std::unique_ptr<UBYTE[]> buf(new (std::nothrow) UBYTE[kPdfSize]());
    if (!buf) return 1;
    const LONG n = ReadChunkBytes(iff, buf.get(), kPdfSize);
    if (n < 0) return n;
    // the target's byte came later: a record without it is complete, its target the file
    if (n < kPdfSize - 1) return n > 0 ? n : 1;
    std::memcpy(&w.ad->ad_PDFPrefs, buf.get(), size_t(kPdfSize));
    return 0;
}

bool isObjectChunk(LONG id) {
    switch (id) {
    case ID('G', 'I', 'N', 'F'): case ID('G', 'R', 'T', 'X'): case ID('T', 'I', 'F', 'F'): case ID('E', 'P', 'S', 'F'):
    case ID('T', 'X', 'O', 'B'): case ID('D', 'R', 'A', 'W'): case ID('T', 'A', 'B', 'L'): case ID('T', 'C', 'L', 'S'):
    case ID('S', 'T', 'R', 'Y'): case ID('S', 'C', 'L', 'S'): case ID('C', 'E', 'L', 'L'): case ID('C', 'L', 'L', 'E'):
    case ID('B', 'O', 'D', 'Y'):
        return true;
    default:
        return false;
    }
}

// one chunk of the body; *parsed when the parser already stands on the next one
LONG bodyChunk(struct IFFHandle *iff, struct ContextNode *cn, Walk &w, bool *parsed) {
    *parsed = false;
    // a nested form of the document (objects, stories, tables, pictures) is passed over whole
    struct ContextNode *parent = ParentChunk(cn);
    const bool nested = parent && ParentChunk(parent);
    if (nested || isObjectChunk(cn->cn_ID)) {
        // the object reader leaves the chunk after the run current
        *parsed = true;
        if (!w.ad->ad_ObjectHolder || !w.ad->ad_Render) return vlio_SkipObjectRun(iff, &w.leftOut.dl_Kinds);
        return gob_app_ReadDocGOBs(iff, w.ad, &w.leftOut);
    }
    switch (cn->cn_ID) {
    case ID('T', 'B', 'D', 'Y'): case ID('T', 'H', 'D', 'R'): case ID('T', 'F', 'T', 'R'): case ID('R', 'M', 'S', 'T'):
    case ID('L', 'M', 'S', 'T'):
        return readMarker(iff, w, cn->cn_ID);
    case ID('S', 'H', 'D', '1'):
        return readSection(iff, w);
    case ID('R', 'U', 'L', 'E'): {
        LONG r = flush(w);
        if (r != 0) return r;
        auto *p = static_cast<struct TextPara *>(AllocPoolMem(&w.wc->wc_GUI.gui_Pool, sizeof(struct TextPara)));
        if (!p) return -4;
        std::memset(p, 0, sizeof *p);
        te_InitParaStreams(&w.wc->wc_GUI.gui_Pool, p);
        w.pending = p;
        std::memset(&w.last, 0, sizeof w.last);
        r = vlio_ReadRule(iff, cn, p);
        if (w.tag == DOCTAG_OLDEST) p->tpStyleId = 0;
        return r;
    }
    case ID('T', 'A', 'B', 'S'): return w.pending ? vlio_ReadTabs(iff, cn, w.pending) : 0;
    case ID('A', 'T', 'T', 'R'): return w.pending ? vlio_ReadAttrs(iff, cn, w.pending, &w.last) : 0;
    case ID('C', 'H', 'R', 'S'): return w.pending ? vlio_ReadChars(iff, cn, w.pending, &w.last) : 0;
    case ID('P', 'D', 'F', ' '): return readPdf(iff, w);
    case ID('D', 'O', 'C', '2'): {
        UBYTE buf[4];
        const LONG n = ReadChunkBytes(iff, buf, 4);
        if (n < 0) return n;
        return n < 4 ? (n > 0 ? n : 1) : 0;
    }
    default:
        return 0;
    }
}

template <class F> void eachSection(struct CTAppData *ad, F f) {
    for (struct Node *n = ad->ad_Sections.lh_Head; n && n->ln_Succ; n = n->ln_Succ)
        f(reinterpret_cast<struct Section *>(reinterpret_cast<UBYTE *>(n) - offsetof(struct Section, sec_Node)));
}

// After the walk: Main sections numbered 0, 1, ... in their order, and no text without a paragraph.
// The Main sections' numbers as stored, in list order: a section's new number is its place here. A number no
// section had goes past them all, so objects the file left without a section stay apart from the others.
struct MainNumbers {
    std::vector<WORD> stored;
    static WORD map(APTR data, WORD old) {
        const auto *m = static_cast<const MainNumbers *>(data);
        for (size_t i = 0; i < m->stored.size(); i++)
            if (m->stored[i] == old) return WORD(i);
        const LONG past = LONG(m->stored.size()) + old;
        return WORD(past > 0x7FFF ? 0x7FFF : past);
    }
};

// every other kind has one section, number 0: objects stored for another number go to it
WORD toZero(APTR, WORD) { return 0; }

LONG finishSections(Walk &w) {
    WORD next = 0;
    LONG r = 0;
    MainNumbers numbers;
    bool renumbered = false;
    eachSection(w.ad, [&](struct Section *sec) {
        if (sec->sec_Type == SECT_MAIN) {
            numbers.stored.push_back(sec->sec_Number);
            if (sec->sec_Number != next) w.repaired = renumbered = true;
            sec->sec_Number = next++;
        }
        for (struct te *te : {sec->sec_main, sec->sec_rmast, sec->sec_lmast})
            if (r == 0 && te && !te->te_Paras.mlh_Head->mln_Succ) r = vlio_AddEmptyMasterPara(w.ad, te);
    });
    // what is keyed by a section's number moves with it in the same step: the views and their objects' page codes
    if (renumbered) gob_app_MapPageViews(w.ad, SECT_MAIN, 0, MainNumbers::map, &numbers);
    for (WORD type = 0; type <= SECT_INDEX; type++)
        if (type != SECT_MAIN && (w.otherRenumbered & (1UL << type))) gob_app_MapPageViews(w.ad, type, 0, toZero, nullptr);
    return r;
}

// One message: what kinds of objects were left out and, where they were counted, how many.
void showLeftOut(struct WinContext *wc, const struct DocLeftOut &left) {
    auto line = [](CONST_STRPTR section, LONG i) {
        CONST_STRPTR s = GetTableString(DocReadStrings, section, i);
        return std::string(s ? reinterpret_cast<const char *>(s) : "");
    };
    const CONST_STRPTR texts = reinterpret_cast<CONST_STRPTR>("OBJLEFTOUT");
    const CONST_STRPTR kinds = reinterpret_cast<CONST_STRPTR>("OBJKINDS");
    std::string body = line(texts, 0);
    for (int bit = 0; bit < 4; bit++) {
        if (!left.dl_Count[bit]) continue;
        // the number goes where the text holds "%lu" (a text is never used as a format)
        std::string row = line(kinds, bit);
        const std::string n = std::to_string(left.dl_Count[bit]);
        const size_t at = row.find("%lu");
        if (at != std::string::npos) row.replace(at, 3, n);
        else row += " " + n;
        body += "\n" + row;
    }
    body += "\n" + line(texts, 1);
    rq_EasyRequestBody(wc, 1, 1, 0, reinterpret_cast<CONST_STRPTR>(body.c_str()), DocReadStrings,
                       reinterpret_cast<CONST_STRPTR>("BUTTONTEXT"), 0);
}

// A guide list from a file in ascending order without doubles (the guides' code looks them up so).
void sortGuides(struct PrefList *list) {
    if (!list->pl_List.mlh_Head) return;
    std::vector<struct Node *> nodes;
    while (struct Node *n = RemHead(reinterpret_cast<struct List *>(&list->pl_List))) nodes.push_back(n);
    auto pos = [](struct Node *n) { return *reinterpret_cast<const LONG *>(n->ln_Name); };
    std::stable_sort(nodes.begin(), nodes.end(), [&](struct Node *a, struct Node *b) { return pos(a) < pos(b); });
    UWORD count = 0;
    for (size_t i = 0; i < nodes.size(); i++) {
        if (i && pos(nodes[i]) == pos(nodes[i - 1])) {
            FreeNode(nodes[i]);
            continue;
        }
        AddTail(reinterpret_cast<struct List *>(&list->pl_List), nodes[i]);
        count++;
    }
    list->pl_Count = count;
}

// What one read learns on the way that the end of the open needs.
struct ReadState {
    bool missingFonts = false;
    struct DocLeftOut leftOut = {};   // the objects passed over
};

LONG readProps(struct IFFHandle *iff, struct WinContext *wc, struct CTAppData *ad, ReadState &st);
LONG readBody(struct IFFHandle *iff, struct WinContext *wc, struct CTAppData *ad, ReadState &st);
LONG doIFFOpen(struct WinContext *wc, struct CTAppData *ad, struct IFFHandle *iff, ReadState &st);

} // namespace

LONG vlio_ReadDocProps(struct IFFHandle *iff, struct WinContext *wc, struct CTAppData *ad) {
    ReadState st;
    return readProps(iff, wc, ad, st);
}

LONG vlio_ReadDocBody(struct IFFHandle *iff, struct WinContext *wc, struct CTAppData *ad) {
    ReadState st;
    return readBody(iff, wc, ad, st);
}

LONG vlio_DoIFFOpen(struct WinContext *wc, struct CTAppData *ad, struct IFFHandle *iff) {
    ReadState st;
    return doIFFOpen(wc, ad, iff, st);
}

namespace {

LONG readProps(struct IFFHandle *iff, struct WinContext *wc, struct CTAppData *ad, ReadState &st) {
    struct PrefSlotTable slots;
    vlio_PrefsDestTable(ad, &slots, UWORD(ad->ad_Prefs.dp_DocSavePrefs.ds_LoadGroups | DOCLOAD_SETTINGS));
    // the tag is the file's or none: a window's earlier document must not vouch for this one
    UBYTE info[32] = {0};
    slots.slot[PROW_DINF] = info;
    auto *shared = wc->wc_App ? static_cast<struct AppShared *>(wc->wc_App->sa_Shared) : nullptr;
    LONG r = vlio_UnpackProps(iff, ID_QVRT, &slots, wc, shared);
    // a tag without its NUL is none
    std::memcpy(ad->ad_DocTag, info, sizeof ad->ad_DocTag);
    if (ad->ad_DocTag[sizeof ad->ad_DocTag - 1] != 0) ad->ad_DocTag[0] = 0;
    ad->ad_DocTag[sizeof ad->ad_DocTag - 1] = 0;
    if (r != 0) return r;
    for (struct PrefList &l : ad->ad_GuideLists) sortGuides(&l);
    for (LONG id : {ID('I', 'D', 'X', 'L'), ID('B', 'I', 'B', 'L'), ID('E', 'N', 'D', 'L')}) {
        r = vlio_ReadStringList(iff, ad, id);
        if (r != 0) return r;
    }
    return readFontTable(iff, wc, ad, &st.missingFonts);
}

// after a body read or an empty one: the missing-font mark on Main section 0's body
void markMissing(struct CTAppData *ad, const ReadState &st) {
    struct Section *main0 = sect_Find(ad, SECT_MAIN, 0, -1, nullptr, nullptr);
    if (st.missingFonts && main0 && main0->sec_main) main0->sec_main->te_MissingFonts = 0xFF;
}

LONG readBody(struct IFFHandle *iff, struct WinContext *wc, struct CTAppData *ad, ReadState &st) {
    Walk w{wc, ad, tagIndex(ad->ad_DocTag)};
    if (w.tag == 0) return -5;
    if (!sect_Create(wc, SECT_MAIN, 0, &ad->ad_Prefs.dp_SectPrefs.sp_Sect[SECT_MAIN], nullptr)) return 1;
    LONG r = 0;
    for (;;) {
        struct ContextNode *cn = CurrentChunk(iff);
        if (!cn || (cn->cn_Type != ID_QVRT && cn->cn_Type != ID('I', 'L', 'B', 'M'))) break;
        bool parsed = false;
        r = bodyChunk(iff, cn, w, &parsed);
        if (r != 0) break;
        if (!parsed) r = vlio_ScanDoc(iff);
        if (r != 0) break;
    }
    st.leftOut.dl_Kinds |= w.leftOut.dl_Kinds;
    for (int i = 0; i < 4; i++) st.leftOut.dl_Count[i] += w.leftOut.dl_Count[i];
    if (r != 0 && r != IFFERR_EOF && r != IFFERR_EOC) {
        if (w.pending) tei_FreePara(&wc->wc_GUI.gui_Pool, w.pending);
        return r;
    }
    r = flush(w);
    sect_Select(ad, SECT_MAIN, 0, nullptr, -1);
    if (r == 0 && w.tag == DOCTAG_CLIP && ad->ad_CurSection) {
        r = vlio_AddEmptyMasterPara(ad, ad->ad_CurSection->sec_rmast);
        if (r == 0) r = vlio_AddEmptyMasterPara(ad, ad->ad_CurSection->sec_lmast);
    }
    if (r == 0) r = finishSections(w);
    if (w.repaired) rt_Debug("[Scribora] %s: section numbers repaired\n", "vlio_ReadDocBody");
    markMissing(ad, st);
    return r;
}

// The objects read learn the fonts the reader renamed or moved (old and new record in pairs) and their sections.
void tellObjects(struct CTAppData *ad) {
    const auto *pairs = reinterpret_cast<const struct FontName *>(ad->ad_FontChanges.Data);
    const ULONG n = pairs ? ad->ad_FontChanges.DataLength / (2 * sizeof(struct FontName)) : 0;
    for (ULONG i = 0; i < n; i++) gob_app_ReplaceFont(ad, &pairs[2 * i], &pairs[2 * i + 1]);
    gob_app_BindSections(ad);
}

LONG doIFFOpen(struct WinContext *wc, struct CTAppData *ad, struct IFFHandle *iff, ReadState &st) {
    LONG r = vlio_DeclareDocChunks(iff);
    if (r != 0) return r;
    if (ad->ad_ObjectHolder) doh_Init(static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder));
    r = vlio_ScanDoc(iff);
    // a form with no body chunk still has its settings taken and its tag checked: an empty document
    if (r != 0 && r != IFFERR_EOC) return r;
    const bool body = r == 0;
    r = readProps(iff, wc, ad, st);
    if (r != 0) return r;
    if (!body) {
        if (tagIndex(ad->ad_DocTag) == 0) return -5;
        if (!sect_Create(wc, SECT_MAIN, 0, &ad->ad_Prefs.dp_SectPrefs.sp_Sect[SECT_MAIN], nullptr)) return 1;
        Walk w{wc, ad, tagIndex(ad->ad_DocTag)};
        r = finishSections(w);
        markMissing(ad, st);
        return r == 0 ? IFFERR_EOF : r;
    }
    r = readBody(iff, wc, ad, st);
    if ((r == 0 || r == IFFERR_EOF) && ad->ad_ObjectHolder) tellObjects(ad);
    return r;
}

} // namespace

LONG vlio_AddEmptyMasterPara(struct CTAppData *ad, struct te *te) {
    if (!te) return 0;
    // an empty text appended: one empty paragraph in the document's formats, as a new text starts
    UBYTE none = 0;
    return asc_TextToParas(ad, te, &none, 0, 1) ? 0 : -4;
}

BOOL vlio_OpenDoc(struct WinContext *wc) {
    struct CTAppData *ad = dataOf(wc);
    rt_Debug("[Scribora] %s(): %s\n", __func__, ad->DocPath);
    // the undo step may hold objects the holder is about to dispose
    und_Free(ad, 0);
    // the file's sections replace the window's: Main section 0 alone and empty to start from
    sect_Delete(ad, SECTDEL_RESET, nullptr);
    sect_Select(ad, SECT_MAIN, 0, nullptr, -1);
    vlio_FreeDocText(ad);
    ReadState st;
    LONG r;
    struct IFFHandle *iff = AllocIFF();
    if (!iff) {
        r = -4;
    } else {
        struct ShellStream *s = OpenStream(reinterpret_cast<CONST_STRPTR>(ad->DocPath), MODE_OLDFILE);
        if (!s) {
            r = -5;
        } else {
            iff->iff_Stream = reinterpret_cast<IPTR>(s);
            InitIFFasStream(iff);
            // chunks passed over are read through the stream's buffer, not sought past one by one
            iff->iff_Flags &= ~ULONG(IFFF_FSEEK | IFFF_RSEEK);
            r = OpenIFF(iff, IFFF_READ);
            if (r == 0) {
                r = doIFFOpen(wc, ad, iff, st);
                CloseIFF(iff);
            }
            CloseStream(s);
        }
        FreeIFF(iff);
    }
    if (r == 0 || r == IFFERR_EOF) {
        if (st.leftOut.dl_Kinds) {
            ad->ad_PartlyRead = 1;
            showLeftOut(wc, st.leftOut);
        }
        return TRUE;
    }
    rt_Debug("[Scribora] %s: not read (%ld)\n", __func__, long(r));
    if (r == -4) ctm_NotEnufMemMsg(wc);
    vlio_ResetDoc(wc, ad);
    return FALSE;
}
