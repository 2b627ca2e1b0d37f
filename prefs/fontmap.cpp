// RTF font names: resolving an imported name to a document font, and the map of RTF names an export writes,
// by the document's font substitution list (RTFFontEntry nodes), asking the user about fonts without one.
#include "prefs/fontmap.h"

#include "app/cmd.h"
#include "app/dispatch.h"
#include "app/loc.h"
#include "app/window.h"
#include "fileio/docfonts.h"
#include "fileio/fontmarks.h"
#include "sections/sections.h"
#include "text/te.h"
#include "pending/styles.h"
#include "styles/formats.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kRtfMax = 47;    // RtfName holds 47 characters and its zero
constexpr size_t kFontMax = 45;   // fn_Name holds 45

struct CTAppData *dataOf(struct WinContext *wc) { return wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr; }

// The count is worked out from the stream's byte length on each call. The pointer leads into the
// stream's own data, so code that may have added a font fetches it again instead of keeping it.
struct FontName *fontTable(struct CTAppData *ad, LONG *count) {
    *count = LONG(ad->ad_DocFonts.DataLength / sizeof(struct FontName));
    return reinterpret_cast<struct FontName *>(ad->ad_DocFonts.Data);
}

// A stored text up to its zero or its field's end, whichever comes first.
void bounded(char *out, const char *in, size_t max) {
    // The output buffer needs max + 1 bytes, because the zero goes in after up to max characters.
    size_t n = 0;
    while (n < max && in[n]) ++n;
    std::memcpy(out, in, n);
    out[n] = 0;
}

// The compare runs to the zero of s, so the text must end exactly at len; plainName writes a zero
// there before each test.
bool endsNoCase(const char *s, size_t len, const char *tail) {
    const size_t t = std::strlen(tail);
    return len >= t && CompareStringsNoCase(reinterpret_cast<CONST_STRPTR>(s + len - t), reinterpret_cast<CONST_STRPTR>(tail)) == 0;
}
bool sameNoCase(const char *a, const char *b) {
    return CompareStringsNoCase(reinterpret_cast<CONST_STRPTR>(a), reinterpret_cast<CONST_STRPTR>(b)) == 0;
}
// Six characters means at least one before the ending, so ".font" alone is not a system name.
bool isSystemName(const char *name, size_t len) { return len >= 6 && endsNoCase(name, len, ".font"); }

// The plain font's name of a font name: a system name ("Vera Sans Bold.font") loses its variant words as the
// font-name variant rule reads them ("Vera Sans.font"); any other name ("Gothic_Bold") its style's suffix.
void plainName(const char *name, WORD style, char *out, size_t size) {
    char buf[kFontMax + 1];
    bounded(buf, name, kFontMax);
    size_t len = std::strlen(buf);
    if (isSystemName(buf, len)) {
        len -= 5;
        // Takes one variant word and the separator before it off the end. "Vera Sans Bold Italic"
        // becomes "Vera Sans Bold" after the first call and "Vera Sans" after the second. The zero
        // is written first because endsNoCase needs the shortened text terminated.
        auto cut = [&](const char *word) {
            buf[len] = 0;
            if (!endsNoCase(buf, len, word)) return;
            len -= std::strlen(word);
            if (len > 1 && (buf[len - 1] == ' ' || buf[len - 1] == '_')) --len;
        };
        // Italic goes first because it stands last in a name with both words; the other way round,
        // "bold" would not be found at the end.
        cut("italic");
        cut("bold");
        buf[len] = 0;
        std::snprintf(out, size, "%s.font", buf);
        return;
    }
    // The suffix is cut by length without being looked at, so the style must belong to this name:
    // "Gothic_Bold" with style 1 loses 5 of its 11 characters and leaves "Gothic". A name no
    // longer than its suffix becomes empty.
    static const size_t kCut[4] = {0, 5, 7, 11};   // "_Bold", "_Italic", "_BoldItalic"
    const size_t c = kCut[style & 3];
    buf[len > c ? len - c : 0] = 0;
    std::snprintf(out, size, "%s", buf);
}

// The RTF name a font goes by when the document's own names are written: its plain name, without ".font".
void ownRtfName(const char *name, WORD style, char *out) {
    // The output needs kRtfMax + 1 bytes. "Vera Sans Bold.font" and "Vera Sans.font" both come out
    // as "Vera Sans", which lets fmap_NumberRtfNames give them one number.
    char plain[64];
    plainName(name, style, plain, sizeof plain);
    size_t len = std::strlen(plain);
    if (isSystemName(plain, len)) len -= 5;
    if (len > kRtfMax) len = kRtfMax;
    std::memcpy(out, plain, len);
    out[len] = 0;
}

// A negative answer from the variant rule counts as style 0, so the result can index the style
// tables.
WORD variantOf(struct CTAppData *ad, const struct FontName *f) {
    const WORD v = tf_FontNameVariant(ad->ad_CurTE, 0, f);
    return v < 0 ? 0 : v;
}

// The substitution list's entries in order.
template <class F> void forEachMapping(struct CTAppData *ad, F fn) {
    struct PrefList &l = ad->ad_Prefs.dp_RTFFontPrefs;
    // A list that was never set up has no head, and reading its first node would follow a null
    // pointer.
    if (!l.pl_List.mlh_Head) return;
    for (struct MinNode *n = l.pl_List.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *node = reinterpret_cast<struct Node *>(n);
        // ln_Name leads to the entry's data here, not to a text. A payload shorter than an
        // RTFFontEntry is passed over, since reading it as one would run past its end.
        if (!node->ln_Name || SHELLNODE_PAYLOAD_SIZE(node) < sizeof(struct RTFFontEntry)) continue;
        // The callback returns true to go on and false to end the walk.
        if (!fn(reinterpret_cast<struct RTFFontEntry *>(node->ln_Name))) return;
    }
}

// The questions count their answers from 1.
WORD ask(struct WinContext *wc, CONST_STRPTR const *table, CONST_STRPTR lineSection, WORD lines, const WORD *lineIndex,
         WORD buttons, const WORD *buttonIndex) {
    // The counts must fit the descriptor's index arrays, as the loops below copy that many values.
    struct MessageDesc d;
    std::memset(&d, 0, sizeof d);
    d.md_Buttons = UWORD(buttons);
    d.md_Lines = UWORD(lines);
    d.md_Table = table;
    d.md_TitleIndex = -1;
    d.md_ButtonSection = reinterpret_cast<CONST_STRPTR>("B");
    d.md_LineSection = lineSection;
    for (WORD i = 0; i < buttons; ++i) d.md_ButtonIndex[i] = buttonIndex[i];
    for (WORD i = 0; i < lines; ++i) d.md_LineIndex[i] = lineIndex[i];
    const LONG r = DoMessageRequester(wc, &d);
    return r < 0 ? buttons : WORD(r + 1);   // one that could not be shown counts as its last button
}

// A missing text is replaced, because fmap_AskFont prints the result with %s and also puts it in a
// table that ends with a null.
CONST_STRPTR substText(CONST_STRPTR section, WORD index) {
    STRPTR s = GetTableString(const_cast<CONST_STRPTR const *>(FontSubstStrings), section, index);
    return s ? s : reinterpret_cast<CONST_STRPTR>("");
}

LONG runFontMapCommand(struct WinContext *wc, UWORD kind, APTR data) {
    // The preset lives on this stack frame and its data in the caller's, so the command has to be
    // done with both by the time cmd_RunNow returns.
    struct FontMapPreset preset;
    std::memset(&preset, 0, sizeof preset);
    preset.fp_Kind = kind;
    preset.fp_Data = data;
    return cmd_RunNow(wc, CMD_FONTMAPPREFS, IPTR(&preset), 0, 0);
}

} // namespace

// Writes the new id into the caller's record before appending a copy of it, and raises the font
// count only if that worked. FMAP_CANCEL reports failure; callers turn it into 0, because
// ac_ResolveFont reads FMAP_CANCEL as "no result yet".
UWORD fmap_AddDocFont(struct CTAppData *ad, struct FontName *font) {
    font->fn_ID = ctf_NextFontId(&ad->ad_DocFonts);
    if (!AppendDataStream(&ad->ad_DocFonts, font, sizeof *font)) return FMAP_CANCEL;
    ad->ad_DocFontCount++;
    return font->fn_ID;
}

// Finds the bold, italic or bold italic sibling of a font by building its name and checking it
// against the document and the system, adding it to the document if needed. A font id not in the
// table gives 0. When the sibling's name is too long or cannot be opened, the given font is
// returned, so the text loses its style but keeps its face.
UWORD fmap_StyleVariant(struct WinContext *, struct CTAppData *ad, WORD style, UWORD fontId) {
    LONG count = 0;
    struct FontName *table = fontTable(ad, &count);
    const struct FontName *rec = nullptr;
    for (LONG i = 0; i < count && !rec; ++i)
        if (table[i].fn_ID == fontId) rec = &table[i];
    if (!rec) return 0;
    if (style < 1 || style > 3) return fontId;
    char name[kFontMax + 1];
    bounded(name, rec->fn_Name, kFontMax);
    const size_t len = std::strlen(name);
    char variant[96];
    if (isSystemName(name, len)) {
        // the sibling's name: "Vera Sans.font" -> "Vera Sans Bold.font"
        static const char *const kWords[4] = {"", " Bold", " Italic", " Bold Italic"};
        std::snprintf(variant, sizeof variant, "%.*s%s.font", int(len - 5), name, kWords[style]);
    } else {
        static const char *const kSuffix[4] = {"", "_Bold", "_Italic", "_BoldItalic"};
        // "Gothic" with style 3 becomes "Gothic_BoldItalic".
        std::snprintf(variant, sizeof variant, "%s%s", name, kSuffix[style]);
    }
    // The longest name built above has 57 characters (40 + 12 + 5), so the buffer holds it whole
    // and this test sees its real length. It also keeps the strcpy below within fn_Name.
    if (std::strlen(variant) > kFontMax) return fontId;
    struct FontName f;
    std::memset(&f, 0, sizeof f);
    std::strcpy(f.fn_Name, variant);
    // The sibling is looked for with the path of the font it belongs to.
    bounded(f.fn_Path, rec->fn_Path, sizeof f.fn_Path - 1);
    const WORD r = ctf_CheckFont(ad, &f);
    if (r == DOCFONT_CANTOPEN) return fontId;
    if (r == DOCFONT_NOTINTABLE) {
        const UWORD id = fmap_AddDocFont(ad, &f);
        return id == FMAP_CANCEL ? 0 : id;
    }
    return UWORD(r);
}

// Kind 0 is the import's question and 1 the export's. Both callers store the answer straight into
// their mode, so the order of the buttons must agree with the FMAP_ mode values.
WORD fmap_AskUnmapped(struct WinContext *wc, WORD kind) {
    const WORD lines[2] = {WORD(kind ? 1 : 0), 2};
    const WORD buttons[3] = {1, WORD(kind ? 3 : 2), 4};
    return ask(wc, const_cast<CONST_STRPTR const *>(FontSubstStrings), reinterpret_cast<CONST_STRPTR>("F"), 2, lines,
               3, buttons);
}

// Asks about one font: 1 means the user wants to map it, 2 to go on without a mapping. A question
// that could not be shown also gives 2, so it cannot send the caller round its loop again.
WORD fmap_AskFont(struct WinContext *wc, WORD kind, CONST_STRPTR name) {
    char first[128];
    std::snprintf(first, sizeof first, "%s%.47s", reinterpret_cast<const char *>(substText(
                                                          reinterpret_cast<CONST_STRPTR>("F"), kind ? 5 : 3)),
                  name ? reinterpret_cast<const char *>(name) : "");
    // the first line carries the name: a table of the question's own
    CONST_STRPTR table[] = {reinterpret_cast<CONST_STRPTR>("L"),
                            reinterpret_cast<CONST_STRPTR>(first),
                            substText(reinterpret_cast<CONST_STRPTR>("F"), kind ? 6 : 4),
                            substText(reinterpret_cast<CONST_STRPTR>("F"), 2),
                            reinterpret_cast<CONST_STRPTR>("B"),
                            substText(reinterpret_cast<CONST_STRPTR>("B"), 1),
                            substText(reinterpret_cast<CONST_STRPTR>("B"), kind ? 3 : 2),
                            nullptr};
    // These indexes count within a section of the table above, so 0 is the name line under "L" and
    // the first button under "B".
    const WORD lines[3] = {0, 1, 2};
    const WORD buttons[2] = {0, 1};
    return ask(wc, table, reinterpret_cast<CONST_STRPTR>("L"), 3, lines, 2, buttons);
}

// Gives the document font id for an RTF name in the wanted style, or FMAP_CANCEL if the user
// cancelled. The mode is read and written: the answer to the general question stays in it, so a
// caller passing the same variable for the next name is not asked that again. A missing document
// or a mode out of range gives 0.
UWORD ac_ResolveFont(struct WinContext *wc, CONST_STRPTR rtfName, WORD *mode, WORD style) {
    struct CTAppData *ad = dataOf(wc);
    if (!ad || !mode || *mode < FMAP_UNDECIDED || *mode > FMAP_FALLBACK) return 0;
    if (*mode == FMAP_FALLBACK) return fmap_StyleVariant(wc, ad, style, 0);
    char wanted[kRtfMax + 1];
    bounded(wanted, rtfName ? reinterpret_cast<const char *>(rtfName) : "", kRtfMax);
    UWORD result = FMAP_CANCEL;
    // FMAP_CANCEL stands for "not resolved yet" while the loop runs. A further pass happens after
    // the mapping command, to search the list as the user left it.
    while (result == FMAP_CANCEL) {
        forEachMapping(ad, [&](struct RTFFontEntry *e) {
            char name[kRtfMax + 1];
            bounded(name, e->rf_RTFName, kRtfMax);
            if (!sameNoCase(name, wanted)) return true;
            // The check works on a bounded copy, so the entry's stored name stays as it is and
            // just the path is written back.
            struct FontName f;
            std::memset(&f, 0, sizeof f);
            bounded(f.fn_Name, e->rf_Font.fn_Name, kFontMax);
            bounded(f.fn_Path, e->rf_Font.fn_Path, sizeof f.fn_Path - 1);
            WORD r = ctf_CheckFont(ad, &f);
            std::memcpy(e->rf_Font.fn_Path, f.fn_Path, sizeof f.fn_Path);   // the path as completed
            // A mapped font that cannot be opened, or cannot be added below, falls back to font 0
            // but still counts as resolved, so no question follows.
            if (r == DOCFONT_CANTOPEN) r = 0;
            else if (r == DOCFONT_NOTINTABLE) {
                const UWORD id = fmap_AddDocFont(ad, &f);
                r = id == FMAP_CANCEL ? 0 : WORD(id);
            }
            result = fmap_StyleVariant(wc, ad, style, UWORD(r));   // the last match decides
            return true;
        });
        if (result != FMAP_CANCEL) break;
        if (*mode == FMAP_UNDECIDED) {
            *mode = fmap_AskUnmapped(wc, 0);
            // The result is still FMAP_CANCEL here, which is how the caller learns of the cancel.
            if (*mode == FMAP_CANCELLED) break;
        }
        // After the general fallback answer the font's own question is skipped and counts as
        // answered with 2.
        const WORD answer = *mode == FMAP_FALLBACK ? 2 : fmap_AskFont(wc, 0, reinterpret_cast<CONST_STRPTR>(wanted));
        if (answer == 1) {
            if (runFontMapCommand(wc, FMAP_PRESET_RTFNAME, wanted) != -1) continue;   // it may be mapped now
            // A mapping command that returned -1 would lead back to the same question, so this
            // name takes the fallback font instead. The local mode leaves the caller's unchanged,
            // and later names are still asked about.
            WORD fallback = FMAP_FALLBACK;
            result = ac_ResolveFont(wc, reinterpret_cast<CONST_STRPTR>(wanted), &fallback, style);
        } else {
            result = fmap_StyleVariant(wc, ad, style, 0);
        }
    }
    return result;
}

// Walks the styles of all sections. Mode 1 opens each style's font and returns 0 at the first that
// fails; any other mode marks the fonts as used and returns 1.
UWORD fmap_CheckStyleFonts(struct WinContext *wc, struct CTAppData *ad, WORD mode) {
    struct ShellApp *app = wc ? wc->wc_App : nullptr;
    // relative font paths are the program directory's
    BPTR dir = app ? Lock(reinterpret_cast<CONST_STRPTR>(app->sa_ProgDirPath), SHARED_LOCK) : 0;
    BPTR old = dir ? CurrentDir(dir) : 0;
    bool ok = true, textStyles = false;
    for (WORD index = 0; ok; ++index) {
        struct Section *s = sect_Find(ad, -1, -1, index, nullptr, nullptr);
        if (!s) break;
        const WORD type = s->sec_Type;
        if (type == SECT_TITLE || type == SECT_PREFACE || type == SECT_MAIN) {
            if (textStyles) continue;   // the three share one style list
            textStyles = true;
        }
        struct PrefList *list = sect_StyleList(ad, type);
        if (!list || !list->pl_List.mlh_Head) continue;
        for (struct MinNode *n = list->pl_List.mlh_Head; n->mln_Succ && ok; n = n->mln_Succ) {
            auto *node = reinterpret_cast<struct Node *>(n);
            if (!node->ln_Name || SHELLNODE_PAYLOAD_SIZE(node) < sizeof(struct NewStyle)) continue;
            auto *style = reinterpret_cast<struct NewStyle *>(node->ln_Name);
            if (mode == 1) ok = sty_OpenStyleFont(wc, ad, &style->ns_Type) != 0;
            else vlio_MarkFont(ad, style->ns_Type.tp_Font.fn_ID);
        }
    }
    // The old directory goes back before the lock is released, since a current directory must stay
    // locked. The test is on dir because old may be 0 on AmigaDOS even after a successful change.
    if (dir) {
        CurrentDir(old);
        UnLock(dir);
    }
    return ok ? 1 : 0;
}

// Gives equal names one number, ignoring case: "Times", "Arial", "times" get 1, 2, 1 and the count
// is 2. Entries without a name stay at 0, and those already marked -1 are passed over.
void fmap_NumberRtfNames(struct FontMap *map) {
    map->fm_RtfCount = 0;
    if (!map->fm_Entries.Data) return;
    auto *e = reinterpret_cast<struct FontMapEntry *>(map->fm_Entries.Data);
    const LONG count = LONG(map->fm_Entries.DataLength / sizeof(struct FontMapEntry));
    WORD n = 1;
    for (LONG i = 0; i < count; ++i) {
        if (e[i].Number != 0 || !e[i].RtfName[0]) continue;
        // Starts at i itself, so the entry that opens a number also receives it.
        for (LONG j = i; j < count; ++j)
            if (e[j].Number == 0 && e[j].RtfName[0] && sameNoCase(e[j].RtfName, e[i].RtfName)) e[j].Number = n;
        ++n;
    }
    map->fm_RtfCount = n - 1;
}

// Also frees a half-built map, so it allows for entries that were never allocated.
void ac_FreeFontMap(struct FontMap *map) {
    if (!map) return;
    if (map->fm_Entries.Data) FreeDataStream(&map->fm_Entries);
    FreePoolMem(&map->fm_Window->wc_GUI.gui_Pool, map);
}

// Builds one entry for each document font, in the same order. Returns 0 with the map in *out, -1
// if the user cancelled, or -2 if there is no document, a style font does not open or memory runs
// out; *out is null in both failures.
WORD ac_CreateFontMap(struct WinContext *wc, struct FontMap **out, WORD mode) {
    *out = nullptr;
    struct CTAppData *ad = dataOf(wc);
    if (!ad || !fmap_CheckStyleFonts(wc, ad, 1)) return -2;
    auto *map = static_cast<struct FontMap *>(AllocPoolArray(&wc->wc_GUI.gui_Pool, sizeof(struct FontMap), 1));
    if (!map) return -2;
    std::memset(map, 0, sizeof *map);
    // Set before anything can fail, because ac_FreeFontMap finds the pool through it.
    map->fm_Window = wc;
    LONG count = 0;
    fontTable(ad, &count);
    map->fm_EntryCount = count;
    InitDataStream(&wc->wc_GUI.gui_Pool, &map->fm_Entries);
    const ULONG size = ULONG(count) * sizeof(struct FontMapEntry);
    if (size && !ExtendDataStream(&map->fm_Entries, nullptr, size)) {
        ac_FreeFontMap(map);
        return -2;
    }
    // Zeroed entries matter later: number 0 and an empty name mean "no RTF name yet".
    if (size) std::memset(map->fm_Entries.Data, 0, size);
    map->fm_Entries.DataLength = size;

    // The marks from the text and from the styles must both be in place before they are counted.
    vlio_MarkUsedFonts(ad);
    fmap_CheckStyleFonts(wc, ad, 2);   // style fonts count as used
    map->fm_UsedCount = vlio_CountUsedFonts(ad);

    WORD m = mode;
    const bool ownNames = mode == FMAP_EXPORT_OWNNAMES;
    // The index moves on only when a font is settled. After the mapping command the same font is
    // looked up again.
    for (LONG i = 0; i < count && m != FMAP_CANCELLED;) {
        struct FontName *f = &fontTable(ad, &count)[i];
        auto *entry = &reinterpret_cast<struct FontMapEntry *>(map->fm_Entries.Data)[i];
        entry->FontId = WORD(f->fn_ID);
        if (entry->FontId < 0) {
            // Keeps the entry out of the numbering, which takes only entries at 0.
            entry->Number = -1;
            ++i;
            continue;
        }
        const WORD style = variantOf(ad, f);
        char name[kFontMax + 1];
        bounded(name, f->fn_Name, kFontMax);
        entry->Style = UWORD(style);
        if (ownNames) {
            ownRtfName(name, style, entry->RtfName);
            ++i;
            continue;
        }
        // a mapping of this font, by name (ids belong to one document, the list travels between documents)
        bool found = false;
        // The first match ends the search here, whereas the import lets the last one decide.
        auto take = [&](const char *fontName) {
            forEachMapping(ad, [&](struct RTFFontEntry *e) {
                char mapped[kFontMax + 1];
                bounded(mapped, e->rf_Font.fn_Name, kFontMax);
                if (!sameNoCase(mapped, fontName)) return true;
                bounded(entry->RtfName, e->rf_RTFName, kRtfMax);
                found = true;
                return false;
            });
        };
        take(name);
        char plain[64];
        plainName(name, style, plain, sizeof plain);
        // A variant without a mapping of its own uses its plain font's: "Vera Sans Bold.font"
        // takes the RTF name of "Vera Sans.font", and the entry's style still says bold.
        if (!found && style) take(plain);
        if (found) {
            ++i;
            continue;
        }
        // Asked at most once for an export; m keeps the answer for the remaining fonts.
        if (m == FMAP_EXPORT_ASK) {
            m = fmap_AskUnmapped(wc, 1);
            if (m == FMAP_CANCELLED) break;
        }
        if (m == FMAP_FALLBACK) {   // "Use Default" from the user: unmapped fonts only
            ++i;
            continue;
        }
        struct FontName copy = *f;
        // The command is offered the plain name, since a mapping made under it also serves the
        // other variants through the second search above.
        if (style) bounded(copy.fn_Name, plain, kFontMax);
        if (fmap_AskFont(wc, 1, reinterpret_cast<CONST_STRPTR>(name)) == 1) {
            runFontMapCommand(wc, FMAP_PRESET_FONT, &copy);   // then this font again
            continue;
        }
        // The refusal covers this font alone; m is unchanged, so the next unmapped font is asked
        // about too.
        entry->Style = 0;
        ++i;
    }
    // Comes before the cancel test so that both ways out clear the marks.
    vlio_ResetFontMarks(ad);
    if (m == FMAP_CANCELLED) {
        ac_FreeFontMap(map);
        return -1;
    }
    // Names must be final by now, as equal ones share a number.
    fmap_NumberRtfNames(map);
    *out = map;
    return 0;
}
