// Text fonts and run widths: the run at an offset, the document's font cache, font files on disk, bold and
// italic siblings, the built-in family names, and the width of a line's start.
#include "text/te.h"
#include "text/nocase.h"

#include "app/stddir.h"
#include "fileio/docfonts.h"
#include "gui/msgreq.h"
#include "plat/dos.h"
#include "plat/intuition.h"
#include "plat/stubs/glyphforge.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>

namespace {

using text_nocase::eqNoCase;

// With no editor or no open window the call gets a null screen, which Intuition takes as a request
// to flash every screen.
void beep(struct te *te) {
    struct Window *w = te && te->te_Window ? te->te_Window->wc_Window : nullptr;
    DisplayBeep(w ? w->WScreen : nullptr);
}

// The end of the string is given by len, not by its terminator, so tf_FontNameVariant can drop
// suffixes by lowering len alone: "Foo Bold.font" with len 8 is seen as "Foo Bold".
bool endsNoCase(const char *s, size_t len, const char *suffix) {
    const size_t n = std::strlen(suffix);
    return len >= n && CompareStringsNoCaseN(reinterpret_cast<CONST_STRPTR>(s + len - n),
                                             reinterpret_cast<CONST_STRPTR>(suffix), LONG(n)) == 0;
}

UBYTE upper(UBYTE c) { return QvShellBase->qb_UpperTable[c]; }
bool isCapital(UBYTE c) { return (QvShellBase->qb_ClassTable[c] & 0x01) != 0; }

// The per-run measuring context: the run's font, and for case changes the font without small capitals.
struct RunFonts {
    struct FontDef *font = nullptr;
    // Differs from font just when the run's case is 1; otherwise both point at the same cache
    // entry.
    struct FontDef *capFont = nullptr;
    bool caseMode = false;
};

// The pointers in the result lead into the font cache's data, so they hold until a later lookup
// adds an entry. Callers fetch them anew for each run.
RunFonts runFonts(struct te *te, const struct TextAttr *a) {
    RunFonts r;
    r.font = tf_FontForAttr(te, a);
    r.caseMode = TA_CASE(a) != 0;
    r.capFont = r.font;
    if (TA_CASE(a) == 1) {
        struct TextAttr plain = *a;
        // The upper four bits hold the case and the lower four the script position. Clearing the
        // case drops the 70 percent reduction in tf_FontForAttr but keeps the one for raised or
        // lowered text.
        plain.ScriptCase = UBYTE(plain.ScriptCase & 0x0F);
        r.capFont = tf_FontForAttr(te, &plain);
        r.font = tf_FontForAttr(te, a);   // found again: the cache may have moved when the capitals' size joined it
    }
    return r;
}

// In a case run, what the class table marks as a capital is measured in capFont; the rest is
// mapped through the upper table and measured in font, which is the smaller one when the case is
// 1.
LONG measureChar(const RunFonts &r, UBYTE c) {
    if (!r.caseMode) return tf_CharWidth(r.font, c);
    if (isCapital(c)) return tf_CharWidth(r.capFont, c);
    return tf_CharWidth(r.font, upper(c));
}

} // namespace

// A missing entry, or one whose font is not open, has width 0, so the line functions need no check
// of their own.
LONG tf_CharWidth(struct FontDef *def, UBYTE c) {
    return def && def->glyphforgespec ? FontCharWidth(def->glyphforgespec, c) : 0;
}

LONG tf_TextWidth(struct FontDef *def, CONST_STRPTR text, LONG n) {
    return def && def->glyphforgespec && n > 0 ? FontTextWidth(def->glyphforgespec, text, WORD(n), 0) : 0;
}

// Adds up run lengths until the sum passes offset. With runs of 5 and 3, offset 5 gives index 1
// and rest 3, since a boundary belongs to the run that starts there. At offset 8, the end, the
// last run comes back with rest 0; callers must cope with that.
struct TextAttr *tf_GetAttr(struct TextPara *para, LONG offset, LONG *rest, WORD *index) {
    if (!para) return nullptr;   // also the macro library's entry
    const LONG n = TA_COUNT(para);
    if (!para->tpAttrs.Data || n <= 0) {
        rt_Debug("[Scribora] %s(): FATAL ERROR: attr==NULL\n", "tf_GetAttr");
        return nullptr;
    }
    struct TextAttr *runs = TA_ARRAY(para);
    LONG sum = 0, i = 0;
    for (;; ++i) {
        sum += runs[i].Len;
        if (sum > offset || i == n - 1) break;
    }
    if (rest) *rest = sum - offset;
    if (index) *index = WORD(i);
    return &runs[i];
}

// The first record with the id wins. The result points into the name list's own data, so don't
// keep it across a call that may add a font.
struct FontName *tf_FindFontName(struct te *te, WORD id) {
    if (!te->te_FontNames || !te->te_FontNames->Data) return nullptr;
    const LONG n = LONG(te->te_FontNames->DataLength / sizeof(struct FontName));
    auto *recs = reinterpret_cast<struct FontName *>(te->te_FontNames->Data);
    for (LONG i = 0; i < n; ++i)
        if (recs[i].fn_ID == UWORD(id)) return &recs[i];
    return nullptr;
}

// Entries are keyed by font id, computed size, width and oblique. A missing one is appended and
// its font opened on first use. The returned pointer leads into the cache's data and may go stale
// at the next call that appends.
struct FontDef *tf_FontForAttr(struct te *te, const struct TextAttr *attr) {
    struct DataStream *cache = te->te_FontDefs;
    if (!cache || !attr) return nullptr;
    WORD size = WORD(attr->FSize * 10);
    // Both reductions can apply in turn, each cutting off the fraction: FSize 12 gives 120, script
    // text 120 * 583 / 1000 = 69, and small capitals on top of that 69 * 70 / 100 = 48.
    if (TA_SCRIPT(attr) != 0 || attr->Mode == TAM_NUMBER) size = WORD(LONG(size) * 583 / 1000);
    if (TA_CASE(attr) == 1) size = WORD(LONG(size) * 70 / 100);

    const LONG n = LONG(cache->DataLength / sizeof(struct FontDef));
    auto *defs = reinterpret_cast<struct FontDef *>(cache->Data);
    struct FontDef *def = nullptr;
    for (LONG i = 0; i < n; ++i) {
        if (defs[i].id == attr->FontID && defs[i].micropoints == size && defs[i].width == attr->Width &&
            defs[i].oblique == attr->Oblique) {
            def = &defs[i];
            break;
        }
    }
    if (!def) {
        if (!AppendDataStream(cache, nullptr, sizeof(struct FontDef))) {
            beep(te);
            // no room for the entry: the first one serves, and with none there is no font (width 0)
            return n > 0 ? reinterpret_cast<struct FontDef *>(cache->Data) : nullptr;
        }
        // The data pointer is read again because the append may have moved the block. With no
        // source data the append just makes room, so the length is raised by hand below.
        def = reinterpret_cast<struct FontDef *>(cache->Data) + n;
        std::memset(def, 0, sizeof(*def));
        cache->DataLength += sizeof(struct FontDef);
        def->id = attr->FontID;
        def->micropoints = size;
        def->width = attr->Width;
        def->oblique = attr->Oblique;
    }
    // An entry can be present with its font closed, after tf_CloseCacheFont or a failed open. Such
    // an entry is opened again here instead of being added twice.
    if (def->glyphforgespec) return def;
    if (tf_OpenCacheFont(te, def, te->te_XDpi, te->te_YDpi)) return def;
    // Id 0 fails quietly with no font. Other ids beep and fall back to the first cache entry,
    // whatever its size; if that one has no open font either, its widths are 0.
    if (attr->FontID == 0) return nullptr;
    beep(te);
    def = reinterpret_cast<struct FontDef *>(cache->Data);
    return def;
}

// Stores the new font in the entry without closing one already there, so callers must come with
// glyphforgespec null, as tf_FontForAttr and tf_CopyFontCache do.
struct SizedFont *tf_OpenCacheFont(struct te *te, struct FontDef *def, WORD xdpi, WORD ydpi) {
    char path[256];
    if (!tf_FontPath(te, WORD(def->id), reinterpret_cast<STRPTR>(path), 0)) return nullptr;
    def->outputspec.os_XRes = UWORD(xdpi * 10);
    def->outputspec.os_YRes = UWORD(ydpi * 10);
    if (!GlyphForgeBase) return nullptr;
    // The oblique byte is signed: 0xF4 is passed on as -12.
    def->glyphforgespec = OpenSizedFont(reinterpret_cast<CONST_STRPTR>(path), def->micropoints,
                                        WORD(BYTE(def->oblique)), &def->outputspec, WORD(def->width));
    return def->glyphforgespec;
}

// The entry itself stays in the cache with its key, and a later tf_FontForAttr opens the font
// again. A second call does nothing.
void tf_CloseCacheFont(struct FontDef *def) {
    if (!def || !def->glyphforgespec) return;
    CloseSizedFont(def->glyphforgespec);
    def->glyphforgespec = nullptr;
}

// dest is initialised before anything can fail, so the caller gets a valid stream in every case,
// though an empty one after FALSE. On success the caller owns the opened fonts and the stream.
BOOL tf_CopyFontCache(struct te *te, WORD xdpi, WORD ydpi, struct DataStream *dest, WORD close) {
    struct DataStream *src = te->te_FontDefs;
    InitDataStream(te_Pool(te), dest);
    // the shell's append of nothing to an empty stream is left alone
    if (!src || (src->DataLength && !AppendDataStream(dest, src->Data, src->DataLength))) return FALSE;
    const LONG n = LONG(dest->DataLength / sizeof(struct FontDef));
    auto *defs = reinterpret_cast<struct FontDef *>(dest->Data);
    // The copied pointers still belong to the source cache. Without clearing them, the cleanup
    // below could close fonts the source is using.
    for (LONG i = 0; i < n; ++i) defs[i].glyphforgespec = nullptr;
    // every font must open at the new resolution, or the copy is no good
    bool ok = true;
    for (LONG i = 0; i < n; ++i)
        if (!tf_OpenCacheFont(te, &defs[i], xdpi, ydpi)) ok = false;
    if (!ok) {
        for (LONG i = 0; i < n; ++i) tf_CloseCacheFont(&defs[i]);
        FreeDataStream(dest);
        return FALSE;
    }
    // The source fonts are closed after the whole copy has succeeded, so a failure leaves the old
    // cache usable.
    if (close) {
        const LONG m = LONG(src->DataLength / sizeof(struct FontDef));
        for (LONG i = 0; i < m; ++i) tf_CloseCacheFont(reinterpret_cast<struct FontDef *>(src->Data) + i);
    }
    return TRUE;
}

BOOL tf_IsPlainFile(CONST_STRPTR path) {
    BPTR lock = Lock(path, SHARED_LOCK);
    if (!lock) return FALSE;
    struct FileInfoBlock fib;
    // AmigaDOS gives files a negative entry type and directories a positive one.
    const BOOL ok = Examine(lock, &fib) && fib.fib_DirEntryType < 0;
    UnLock(lock);
    return ok;
}

// Returns null just when the id has no name record; otherwise path holds the file found or the
// default font's name. The buffer must take 256 bytes. The order is the font's own directory,
// FONTS:, a question to the user, then the system font directory.
STRPTR tf_FontPath(struct te *te, WORD id, STRPTR path, WORD) {
    char *out = reinterpret_cast<char *>(path);
    out[0] = 0;
    struct FontName *rec = tf_FindFontName(te, id);
    if (!rec) return nullptr;
    char own[256];
    if (rec->fn_Path[0]) std::snprintf(own, sizeof(own), "%.95s", rec->fn_Path);
    else m_GetStdDir(reinterpret_cast<STRPTR>(own), STDDIR_PFONTS);
    // Directory and name are joined with no separator, so fn_Path must already end in a slash or
    // colon. A name that doesn't fit is cut.
    std::strncat(own, rec->fn_Name, sizeof(own) - std::strlen(own) - 1);

    struct Process *me = reinterpret_cast<struct Process *>(FindTask(nullptr));
    const bool proc = me && me->pr_Task.tc_Node.ln_Type == NT_PROCESS;
    APTR saved = proc ? me->pr_WindowPtr : nullptr;
    // A window pointer of -1 keeps DOS from putting up its own "insert volume" requesters during
    // the search. A plain task has no such field, hence the check for a process. The old value
    // must be put back on every way out, so don't return from the middle.
    if (proc) me->pr_WindowPtr = reinterpret_cast<APTR>(-1);

    bool found = false;
    for (;;) {
        if (tf_IsPlainFile(reinterpret_cast<CONST_STRPTR>(own))) {
            std::snprintf(out, 256, "%s", own);
            found = true;
            break;
        }
        std::snprintf(out, 255, "FONTS:%s", rec->fn_Name);
        if (tf_IsPlainFile(path)) { found = true; break; }
        if (!te->te_MissingFonts) break;
        // Any answer but MFA_DEFAULT2 tries both places again, so the user can supply the file
        // meanwhile.
        if (mr_AskMissingFont(te->te_Window, rec, 0) == MFA_DEFAULT2) break;
    }
    if (!found) {
        // the trailing parts of the font's own directory under the system font directory, shortest first
        char sys[STDDIR_MAXLEN];
        m_GetStdDir(reinterpret_cast<STRPTR>(sys), STDDIR_SYSFONTS);
        const char *dir = rec->fn_Path;
        const LONG len = LONG(std::strlen(dir));
        // For "Work:Fonts/Serif/" and "A.font" this tries "A.font", "Serif/A.font" and
        // "Fonts/Serif/A.font" under the system directory, and then stops at the colon, since a
        // volume name can't be part of a subdirectory.
        for (LONG i = len - 1; i >= 0 && !found; --i) {
            if (dir[i] != '/' && dir[i] != ':') continue;
            std::snprintf(out, 256, "%s%s%s", sys, dir + i + 1, rec->fn_Name);
            if (tf_IsPlainFile(path)) found = true;
            if (dir[i] == ':') break;
        }
        // The default file is not looked for here, so a non-null result doesn't prove that the
        // file exists.
        if (!found) std::snprintf(out, 256, "%s%s", sys, DOCFONT_DEFAULT);
    }
    if (proc) me->pr_WindowPtr = saved;
    return path;
}

// Reads the style from the end of the name: "Sans_BoldItalic.font" loses ".font", then "Italic",
// then "Bold" and the underscore, and gives both bits. The result is -1 when there is no record.
WORD tf_FontNameVariant(struct te *te, WORD id, const struct FontName *rec) {
    if (!rec) rec = tf_FindFontName(te, id);
    if (!rec) return -1;
    char name[48];
    std::snprintf(name, sizeof(name), "%.45s", rec->fn_Name);
    size_t len = std::strlen(name);
    if (len >= 6 && endsNoCase(name, len, ".font")) len -= 5;
    bool italic = false, bold = false;
    auto cut = [&](const char *word, bool &flag) {
        if (!endsNoCase(name, len, word)) return;
        flag = true;
        len -= std::strlen(word);
        // The separator goes too, so that "Bold Italic" leaves a name ending in "Bold" for the
        // next cut.
        if (len > 1 && (name[len - 1] == ' ' || name[len - 1] == '_')) --len;
    };
    // Italic has to be cut first, because the combined names end in it.
    cut("italic", italic);
    cut("bold", bold);
    return WORD((bold ? FONTV_BOLD : 0) | (italic ? FONTV_ITALIC : 0));
}

// Finds the sibling by building its name, looks for it in the document's list, and otherwise tests
// the font and adds it. Returns id itself if it already has the style, and -1 if no sibling can be
// had.
WORD tf_VariantFontId(struct te *te, WORD id, WORD variant, WORD strip) {
    struct FontName *base = tf_FindFontName(te, id);
    if (!base) return -1;
    const WORD current = tf_FontNameVariant(te, id, base);
    if (current == variant) return id;
    LONG length = LONG(std::strlen(base->fn_Name));
    const bool system = length >= 6 && endsNoCase(base->fn_Name, size_t(length), ".font");
    if (system) length -= 5;
    if (strip) {
        // Lengths of the suffixes below, indexed by the current style. "Sans Bold.font" to italic:
        // 14 - 5 - 5 = 4, giving "Sans Italic.font".
        static const LONG own[4] = {0, 5, 7, 11}, sys[4] = {0, 5, 7, 12};
        length -= (system ? sys : own)[current & 3];
        // A negative precision would make snprintf print the whole name. "Italic.font" gets here
        // with 6 - 7 = -1.
        if (length < 0) length = 0;
    }
    static const char *const ownSuffix[4] = {"", "_Bold", "_Italic", "_BoldItalic"};
    static const char *const sysSuffix[4] = {"", " Bold", " Italic", " Bold Italic"};
    char name[128];
    std::snprintf(name, sizeof(name), "%.*s%s.font", int(length), base->fn_Name,
                  (system ? sysSuffix : ownSuffix)[variant & 3]);

    const LONG n = LONG(te->te_FontNames->DataLength / sizeof(struct FontName));
    auto *recs = reinterpret_cast<struct FontName *>(te->te_FontNames->Data);
    for (LONG i = 0; i < n; ++i)
        if (eqNoCase(recs[i].fn_Name, name)) return WORD(recs[i].fn_ID);
    if (std::strlen(name) > 44) return -1;

    struct FontName rec;
    std::memset(&rec, 0, sizeof(rec));
    std::memcpy(rec.fn_Name, name, std::strlen(name) + 1);   // at most 44 characters here
    // If neither source gives a directory the path stays empty, which tf_FontPath reads as the
    // STDDIR_PFONTS directory.
    if (base->fn_Path[0]) std::snprintf(rec.fn_Path, sizeof(rec.fn_Path), "%s", base->fn_Path);
    else if (!m_GetStdDirPath(system ? STDDIR_SYSFONTS : STDDIR_PFONTS, reinterpret_cast<STRPTR>(rec.fn_Path),
                              sizeof(rec.fn_Path)))
        rec.fn_Path[0] = 0;
    // Tested before it is added, so a font that fails the test doesn't join the document's list.
    if (!ctf_TestFont(&rec)) return -1;
    if (!ctf_AddDocFont(te->te_Window, &rec)) return -1;
    // The record was cleared above, so the id read here is the one ctf_AddDocFont filled in.
    return WORD(rec.fn_ID);
}

// Bit 0 of a variant is bold and bit 1 italic. The rows set bold, clear bold, set italic, clear
// italic and clear both: change 2 on variant 1 gives 3. Values out of range, such as the -1 of an
// unknown font, return the variant unchanged.
WORD tf_ApplyStyleChange(WORD variant, WORD change) {
    static const WORD table[5][4] = {
        {1, 1, 3, 3}, {0, 0, 2, 2}, {2, 3, 2, 3}, {0, 1, 0, 1}, {0, 0, 0, 0},
    };
    if (change < 0 || change > 4 || variant < 0 || variant > 3) return variant;
    return table[change][variant];
}

namespace {

// Justification of a line: the extra width each blank gets.
struct Justify {
    bool on = false;
    LONG extra = 0, perSpace = 0;
    // Uses up extra as it goes, so it must be called once per blank, from the line's start. With
    // 10 to share among 4 blanks, perSpace is 3 and the blanks get 3, 3, 3 and 1.
    LONG share() {   // what the next blank adds
        if (!on || extra <= 0) return 0;
        const LONG s = perSpace < extra ? perSpace : extra;
        extra -= s;
        return s;
    }
};

Justify lineJustify(struct TextLine *line) {
    Justify j;
    struct TextPara *p = line->tlPara;
    if ((p->tpFlags & TPF_ALIGNMASK) != TPF_JUSTIFY) return j;
    // The paragraph's last line stays unjustified, and a line without blanks would divide by zero
    // below.
    if (line->tlDataOff + line->tlBytes == TP_CHARS(p) || line->tlSpaces == 0) return j;
    j.on = true;
    j.extra = line->tlMps;
    j.perSpace = line->tlMps / line->tlSpaces + (line->tlMps % line->tlSpaces ? 1 : 0);
    return j;
}

} // namespace

// text points at the line's first character, and count is taken from there. The walk starts in the
// run at the line's offset, where just the rest of that run belongs to this line.
LONG tf_LineTextWidth(struct te *te, struct TextLine *line, CONST_STRPTR text, LONG count) {
    struct TextPara *p = line->tlPara;
    Justify j = lineJustify(line);
    LONG rest = 0;
    WORD index = 0;
    if (!tf_GetAttr(p, line->tlDataOff, &rest, &index)) return 0;
    struct TextAttr *runs = TA_ARRAY(p);
    const LONG nruns = TA_COUNT(p);
    LONG width = 0, pos = 0;
    for (LONG r = index; r < nruns && pos < count; ++r) {
        struct TextAttr *a = &runs[r];
        LONG n = (r == index ? rest : a->Len);
        if (n > count - pos) n = count - pos;
        if (n <= 0) break;
        if (a->Mode == TAM_TAB) {
            width += a->Offset;
            pos += 1;
            continue;
        }
        RunFonts f = runFonts(te, a);
        // A number run shows the value in Offset, not its characters in the text. It is measured
        // and skipped whole, even if count ends inside it.
        if (a->Mode == TAM_NUMBER) {
            char num[16];
            std::snprintf(num, sizeof(num), "%ld", long(a->Offset));
            width += tf_TextWidth(f.font, reinterpret_cast<CONST_STRPTR>(num), LONG(std::strlen(num)));
            pos += (r == index ? rest : a->Len);
            continue;
        }
        // Blanks that take a share and letters that change case need measuring one by one; plain
        // runs go to the font in one call.
        if (j.on || f.caseMode) {
            for (LONG i = 0; i < n; ++i) {
                const UBYTE c = text[pos + i];
                width += measureChar(f, c);
                if (c == ' ') width += j.share();
            }
        } else {
            width += tf_TextWidth(f.font, text + pos, n);
        }
        pos += n;
    }
    return width;
}

// The reverse of tf_LineTextWidth: takes widths off x until it turns negative and returns the
// number of characters before that point.
LONG tf_LineCharsAtX(struct te *te, LONG x, struct TextLine *line) {
    struct TextPara *p = line->tlPara;
    Justify j = lineJustify(line);
    LONG rest = 0;
    WORD index = 0;
    if (!tf_GetAttr(p, line->tlDataOff, &rest, &index)) return 0;
    struct TextAttr *runs = TA_ARRAY(p);
    const LONG nruns = TA_COUNT(p);
    const UBYTE *text = TP_TEXT(p);
    const LONG total = TP_CHARS(p);
    LONG count = 0, covered = 0, pos = line->tlDataOff;
    for (LONG r = index; r < nruns; ++r) {
        struct TextAttr *a = &runs[r];
        const LONG n = (r == index ? rest : a->Len);
        if (n <= 0) break;
        if (a->Mode == TAM_TAB) {
            x -= a->Offset;
            // Inside a tab the position before it is returned, with no rounding to the nearer
            // side.
            if (x < 0) return count;
            ++count;
            ++pos;
        } else if (a->Mode == TAM_NUMBER) {
            RunFonts f = runFonts(te, a);
            char num[16];
            std::snprintf(num, sizeof(num), "%ld", long(a->Offset));
            const LONG w = tf_TextWidth(f.font, reinterpret_cast<CONST_STRPTR>(num), LONG(std::strlen(num)));
            x -= w;
            // A number counts as a whole or not at all, whichever edge is nearer, so the result
            // doesn't fall between its characters.
            if (x < 0) return count + (x + w >= -x ? n : 0);
            count += n;
            pos += n;
        } else {
            RunFonts f = runFonts(te, a);
            for (LONG i = 0; i < n && pos < total; ++i, ++pos) {
                const UBYTE c = text[pos];
                LONG w = measureChar(f, c);
                LONG all = w;
                if (c == ' ') all += j.share();
                x -= all;
                // x + w is the distance from the left edge and -x that to the right. For a letter
                // 10 wide, x = 6 leaves -4, and 6 >= 4 counts the letter; x = 4 leaves -6 and
                // doesn't.
                if (x < 0) return count + (x + w >= -x ? 1 : 0);
                ++count;
            }
        }
        covered += n;
        if (covered >= line->tlBytes) break;
    }
    return count;
}
