// The document font table: the default font, checks that a font file opens as an outline font, new records
// with fresh ids, lookups by name and the split of a font path into a record.
#include "fileio/docfonts.h"

#include "app/macros.h"
#include "app/attrcmds.h"
#include "fileio/fontreq.h"
#include "gui/guistate.h"
#include "gui/msgreq.h"
#include "app/loctables.h"
#include "plat/intuition.h"
#include "plat/stubs/glyphforge.h"
#include "plat/stubs/qvshell.h"
#include "text/te.h"

#include <cstdio>
#include <cstring>

namespace {

// Keeps a document's fonts as FontName records in the ad_DocFonts stream, with ad_DocFontCount
// raised beside it on each addition. Fonts are known by name without regard to case, and text
// refers to them by id rather than by position. A font picked or named by path is looked up first,
// test-opened only when the table lacks it, and added only when it opens. Adding from a window
// also refreshes the GUI. The open font handles are held apart, in ad_FontDefs, and are closed by
// ctf_CloseFonts.
const CONST_STRPTR kTitle = reinterpret_cast<CONST_STRPTR>("Select Font");
const CONST_STRPTR kButton = reinterpret_cast<CONST_STRPTR>("OK");

struct CTAppData *dataOf(struct WinContext *wc) { return wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr; }

// Worked out from the stream's length, so it holds even where ad_DocFontCount has not been brought
// up to date.
LONG count(struct CTAppData *ad) { return LONG(ad->ad_DocFonts.DataLength / sizeof(struct FontName)); }
struct FontName *records(struct CTAppData *ad) { return reinterpret_cast<struct FontName *>(ad->ad_DocFonts.Data); }

bool eqNoCase(const char *a, const char *b) {
    return CompareStringsNoCase(reinterpret_cast<CONST_STRPTR>(a), reinterpret_cast<CONST_STRPTR>(b)) == 0;
}

// The new id is written into the caller's record before it is appended, so callers read it from
// there afterwards. The count rises only once the append has worked.
bool append(struct CTAppData *ad, struct FontName *rec) {
    rec->fn_ID = ctf_NextFontId(&ad->ad_DocFonts);
    if (!AppendDataStream(&ad->ad_DocFonts, rec, sizeof(*rec))) return false;
    ad->ad_DocFontCount = UWORD(ad->ad_DocFontCount + 1);
    return true;
}

} // namespace

// Ids are never reused: a table read back from a file need not hold its largest id last, so the next id is
// one above the largest there is.
UWORD ctf_NextFontId(const struct DataStream *fonts) {
    const LONG n = fonts ? LONG(fonts->DataLength / sizeof(struct FontName)) : 0;
    // An empty or null table starts with id 0.
    if (n == 0) return 0;
    const auto *rec = reinterpret_cast<const struct FontName *>(fonts->Data);
    // Ids 0, 5 and 2 give 6. Ids that are negative as a WORD are passed over, since ctf_CheckFont
    // returns ids as WORD and its callers take negative values for failures.
    UWORD top = 0;
    for (LONG i = 0; i < n; ++i)
        if (WORD(rec[i].fn_ID) >= 0 && rec[i].fn_ID > top) top = rec[i].fn_ID;
    return UWORD(top + 1);
}

// Sets up the stream afresh with the default font as its one record. An earlier table has to be
// freed first, as the RTF import does through vlio_ResetDoc.
BOOL ctf_InitDefaultSans(struct WinContext *wc) {
    struct CTAppData *ad = dataOf(wc);
    if (!ad) return FALSE;
    InitDataStream(&wc->wc_GUI.gui_Pool, &ad->ad_DocFonts);
    ad->ad_DocFontCount = 0;
    struct FontName rec;
    // Zeroing also sets the id to 0, the value ctf_CheckFont returns for the default name.
    std::memset(&rec, 0, sizeof(rec));
    std::strcpy(rec.fn_Name, DOCFONT_DEFAULT);
    std::strcpy(rec.fn_Path, "FONTS:");
    if (!AppendDataStream(&ad->ad_DocFonts, &rec, sizeof(rec))) return FALSE;
    ad->ad_DocFontCount = 1;
    return TRUE;
}

// Does not look for a duplicate name; callers check with ctf_FindFont beforehand.
BOOL ctf_AddDocFont(struct WinContext *wc, struct FontName *rec) {
    struct CTAppData *ad = dataOf(wc);
    if (!ad) return FALSE;
    if (!append(ad, rec)) return FALSE;
    com_FixGUI(wc, 0, 16);
    return TRUE;
}

// Adds the fonts of the preferences list that the table lacks. The first failed append ends the
// loop, and records added before it stay.
BOOL ctf_AddListedFonts(struct WinContext *wc, struct CTAppData *ad, WORD update) {
    if (ad->ad_Prefs.dp_FontPrefs.pl_Count == 0) return TRUE;
    BOOL ok = TRUE;
    LONG added = 0;
    for (struct MinNode *mn = ad->ad_Prefs.dp_FontPrefs.pl_List.mlh_Head; mn->mln_Succ; mn = mn->mln_Succ) {
        auto *n = reinterpret_cast<struct Node *>(mn);
        // In this list ln_Name points to a whole FontName record, not to a string.
        auto *rec = reinterpret_cast<struct FontName *>(n->ln_Name);
        // The lookup sees records added earlier in this loop, so a name listed twice goes in once.
        if (!rec || ctf_FindFont(ad, reinterpret_cast<CONST_STRPTR>(rec->fn_Name)) != DOCFONT_NOTFOUND) continue;
        if (!append(ad, rec)) { ok = FALSE; break; }
        ++added;
    }
    // One refresh after the loop serves all the additions.
    if (update && ok && added) com_FixGUI(wc, 0, 16);
    return ok;
}

// Returns the id of a font in the table, or a negative code saying whether a font not in it can be
// opened. It adds nothing, but it does tidy the path in the caller's record.
WORD ctf_CheckFont(struct CTAppData *ad, struct FontName *rec) {
    if (eqNoCase(rec->fn_Name, DOCFONT_DEFAULT)) {
        rec->fn_Path[0] = 0;
        return 0;
    }
    // The path needs a closing separator because ctf_TestFont joins it directly to the name:
    // "FONTS:Serif" becomes "FONTS:Serif/". The slash is added only if it and the terminator fit.
    const size_t len = std::strlen(rec->fn_Path);
    if (len == 0) std::strcpy(rec->fn_Path, "FONTS:");
    else if (rec->fn_Path[len - 1] != ':' && rec->fn_Path[len - 1] != '/' && len + 1 < sizeof(rec->fn_Path))
        std::strcat(rec->fn_Path, "/");
    const UWORD id = ctf_FindFont(ad, reinterpret_cast<CONST_STRPTR>(rec->fn_Name));
    if (id != DOCFONT_NOTFOUND) return WORD(id);
    return ctf_TestFont(rec) ? DOCFONT_NOTINTABLE : DOCFONT_CANTOPEN;
}

BOOL ctf_TestFont(const struct FontName *rec) {
    if (!GlyphForgeBase) return FALSE;
    char path[160];
    // The precisions cap the result at 95 + 45 = 140 characters, within the buffer.
    std::snprintf(path, sizeof(path), "%.95s%.45s", rec->fn_Path, rec->fn_Name);
    static const struct OutputSpec spec = {800, 720};
    struct SizedFont *sf = OpenSizedFont(reinterpret_cast<CONST_STRPTR>(path), 120, 0, &spec, 100);
    if (!sf) return FALSE;
    // Opening was the whole test, so the font is closed at once.
    CloseSizedFont(sf);
    return TRUE;
}

// Returns the id stored in the first matching record, not its index.
UWORD ctf_FindFont(struct CTAppData *ad, CONST_STRPTR name) {
    const LONG n = count(ad);
    for (LONG i = 0; i < n; ++i)
        if (eqNoCase(records(ad)[i].fn_Name, reinterpret_cast<const char *>(name))) return records(ad)[i].fn_ID;
    return DOCFONT_NOTFOUND;
}

// The record gets a new id only when it is added; for a name already present it stays as it came.
BOOL ctf_FindOrAddFont(struct CTAppData *ad, struct FontName *rec) {
    if (ctf_FindFont(ad, reinterpret_cast<CONST_STRPTR>(rec->fn_Name)) != DOCFONT_NOTFOUND) return TRUE;
    // The window is reached through the current text; without one the record is added with no GUI
    // refresh.
    struct WinContext *wc = ad->ad_CurTE ? ad->ad_CurTE->te_Window : nullptr;
    if (wc) return ctf_AddDocFont(wc, rec);
    return append(ad, rec) ? TRUE : FALSE;
}

BOOL ctf_SetFontFromPath(struct WinContext *wc, CONST_STRPTR path, struct FontName *rec, WORD showErrors) {
    // also the macro library's entry: a script may hand anything
    if (!wc || !path || !rec) return FALSE;
    struct CTAppData *ad = dataOf(wc);
    const char *p = reinterpret_cast<const char *>(path);
    const size_t len = std::strlen(p);
    if (!ad || len >= 142) return FALSE;
    // Moves back to just after the last ':' or '/': "FONTS:Serif/Bold" gives cut 12, path
    // "FONTS:Serif/" and name "Bold".
    size_t cut = len;
    while (cut > 0 && p[cut - 1] != ':' && p[cut - 1] != '/') --cut;
    const size_t nameLen = len - cut;
    // The limits leave one byte in each field for the terminator, which comes from the memset
    // below, as memcpy adds none.
    if (nameLen > 45 || cut > 95) return FALSE;
    std::memset(rec, 0, sizeof(*rec));
    std::memcpy(rec->fn_Name, p + cut, nameLen);
    std::memcpy(rec->fn_Path, p, cut);
    const WORD r = ctf_CheckFont(ad, rec);
    if (r >= 0) {
        rec->fn_ID = UWORD(r);
        return TRUE;
    }
    // Here the font opens but is not in the table; adding it also puts its new id into the record.
    if (r == DOCFONT_NOTINTABLE) {
        if (ctf_AddDocFont(wc, rec)) return TRUE;
        if (showErrors) ctm_NotEnufMemMsg(wc);
        return FALSE;
    }
    if (showErrors)
        rq_EasyRequest(wc, 1, 1, 1, 1, FontMsgStrings, reinterpret_cast<CONST_STRPTR>("CANTOPENMSG"),
                       reinterpret_cast<CONST_STRPTR>("CANTOPENMSG"), 1, 0);
    return FALSE;
}

// Leaves the table alone: a new font comes back as DOCFONT_NOTINTABLE for the caller to add.
WORD ctf_ChooseFont(struct WinContext *wc, struct CTAppData *ad, struct FontName *rec, WORD) {
    const UWORD id = rec->fn_ID;
    if (freq_FontRequest(wc, kTitle, kButton, rec) != FREQ_CHOSEN) return WORD(DOCFONT_NOTFOUND);
    rec->fn_ID = id;   // the requester hands the size back in the id; this record keeps its id
    return ctf_CheckFont(ad, rec);
}

// Returns the chosen font's id, -2 if the font cannot be opened, or -1 if nothing was chosen or
// memory ran out.
WORD ctf_openFont(struct WinContext *wc) {
    struct CTAppData *ad = dataOf(wc);
    if (!ad) return -1;
    struct FontName rec;
    std::memset(&rec, 0, sizeof(rec));
    if (freq_FontRequest(wc, kTitle, kButton, &rec) != FREQ_CHOSEN) return -1;
    // The requester returns the size in the id field, so it is saved before the field is cleared
    // for the real id.
    const WORD size = WORD(rec.fn_ID);
    rec.fn_ID = 0;
    WORD result;
    const UWORD found = ctf_FindFont(ad, reinterpret_cast<CONST_STRPTR>(rec.fn_Name));
    if (found != DOCFONT_NOTFOUND) {
        result = WORD(found);
    } else if (!ctf_TestFont(&rec)) {
        return -2;
    } else if (!ctf_AddDocFont(wc, &rec)) {
        ctm_NotEnufMemMsg(wc);
        return -1;
    } else {
        result = WORD(rec.fn_ID);
    }
    // Reached only with a usable font, so a cancelled or failed choice leaves the size as it was.
    cmd_SetAttrValue(wc, ad, size, 1);
    return result;
}

// The definitions stay in their stream; clearing each handle keeps a second call from closing it
// again.
void ctf_CloseFonts(struct CTAppData *ad) {
    const LONG n = LONG(ad->ad_FontDefs.DataLength / sizeof(struct FontDef));
    for (LONG i = 0; i < n; ++i) {
        // closed here rather than through the text engine, so that this library needs nothing of it
        struct FontDef *def = reinterpret_cast<struct FontDef *>(ad->ad_FontDefs.Data) + i;
        if (def->glyphforgespec) CloseSizedFont(def->glyphforgespec);
        def->glyphforgespec = nullptr;
    }
}
