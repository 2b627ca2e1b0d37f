// A style from the text at the caret (Make New Style, Change Style), the comparison of two styles field by
// field in the bits of ns_ChangeMask, and the fields a derived style takes from its base.
#include "styles/styles.h"
#include "styles/formats.h"

#include "app/loctables.h"
#include "app/window.h"
#include "app/dispatch.h"
#include "fileio/docfonts.h"
#include "prefs/records.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/stubs/qvshell.h"

#include <cstring>
#include <strings.h>

namespace {

// the bits of ns_ChangeMask
enum : ULONG {
    // B_FONT to B_STYLE must stay consecutive and in the order of kKindOfBit: sty_StyleFromPara
    // pairs B_FONT << i with entry i, so i = 2 is B_SIZE with APPLY_SIZE.
    B_PARTPARA = 1u << 0, B_LEFT = 1u << 1, B_RIGHT = 1u << 2, B_FIRST = 1u << 3, B_SPACING = 1u << 4,
    B_ALIGN = 1u << 5, B_HYPHEN = 1u << 6, B_HOTZONE = 1u << 7, B_PARTTABS = 1u << 8, B_TABS = 1u << 9,
    B_PARTCHAR = 1u << 10, B_FONT = 1u << 11, B_COLOUR = 1u << 12, B_SIZE = 1u << 13, B_LEADING = 1u << 14,
    B_WIDTH = 1u << 15, B_OBLIQUE = 1u << 16, B_POSITION = 1u << 17, B_CASE = 1u << 18, B_STYLE = 1u << 19,
    B_NOTAPPLIED = 1u << 20, B_NEXT = 1u << 21, B_TOC = 1u << 22, B_OUTLINE = 1u << 23,
};

// the not-applied kind of each character bit 11..19, in bit order
constexpr UWORD kKindOfBit[9] = {APPLY_TYPEFACE, APPLY_COLOUR, APPLY_SIZE, APPLY_LEADING, APPLY_WIDTH,
                                 APPLY_OBLIQUE, APPLY_POSITION, APPLY_CASE, APPLY_STYLE};

constexpr WORD kNewStyleName = 28;   // the Styles dialog's "T" entry

struct CTAppData *docOf(struct WinContext *wc) { return wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr; }

// A font record's path as the font check leaves it: none for the default font, "FONTS:" for an empty one, a
// separator at the end.
void normalPath(const struct FontName &f, char *out, size_t size) {
    char name[sizeof f.fn_Name + 1];
    std::memcpy(name, f.fn_Name, sizeof f.fn_Name);
    name[sizeof f.fn_Name] = 0;
    std::memcpy(out, f.fn_Path, sizeof f.fn_Path);
    // This writes one byte past the length of fn_Path, so out must be larger than that field;
    // sty_SameFont gives it two spare bytes.
    out[sizeof f.fn_Path] = 0;
    // The path of the default font carries no meaning, so two records of it compare equal whatever
    // paths they hold.
    if (strcasecmp(name, DOCFONT_DEFAULT) == 0) {
        out[0] = 0;
        return;
    }
    const size_t len = std::strlen(out);
    // "Work" becomes "Work/", while "Work:" and "Work/" stay as they are. A path too long for one
    // more character within size is left without the separator.
    if (len == 0) std::strcpy(out, "FONTS:");
    else if (out[len - 1] != ':' && out[len - 1] != '/' && len + 1 < size) std::strcat(out, "/");
}

bool samePart(UBYTE a, UBYTE b, UBYTE bit) { return (a & bit) == (b & bit); }

// All eight slots are compared, used or not, so unused slots must hold the same filler in both
// styles. sty_StyleFromPara writes {0, 1, 0} there for this reason to hold.
bool sameTabs(const struct NewStyle *a, const struct NewStyle *b) {
    for (int i = 0; i < 8; ++i)
        if (a->ns_Tabs[i].ts_Kind != b->ns_Tabs[i].ts_Kind || a->ns_Tabs[i].ts_Leader != b->ns_Tabs[i].ts_Leader ||
            a->ns_Tabs[i].ts_Pos != b->ns_Tabs[i].ts_Pos)
            return false;
    return true;
}

// Returns the lowest unused number in the document's main style list, which need not be the
// current section's list: with 1, 2 and 4 taken it gives 3. The result 0 means that all of 1 to
// 255 are taken.
UBYTE freeMainNumber(struct CTAppData *ad) {
    bool used[256] = {};
    struct PrefList &list = ad->ad_Prefs.dp_StylePrefs;
    if (list.pl_List.mlh_Head)
        for (struct MinNode *n = list.pl_List.mlh_Head; n->mln_Succ; n = n->mln_Succ)
            used[reinterpret_cast<const struct NewStyle *>(reinterpret_cast<struct Node *>(n)->ln_Name)->ns_Number] = true;
    for (int i = 1; i < 256; ++i)
        if (!used[i]) return UBYTE(i);
    return 0;
}

} // namespace

// Compares name and path without regard to case and ignores fn_ID, which is only an index into a
// document's font table. An empty path equals "FONTS:", and "Work" equals "Work/".
extern "C" BOOL sty_SameFont(const struct TypePrefs *a, const struct TypePrefs *b) {
    char na[sizeof a->tp_Font.fn_Name + 1], nb[sizeof b->tp_Font.fn_Name + 1];
    std::memcpy(na, a->tp_Font.fn_Name, sizeof a->tp_Font.fn_Name);
    std::memcpy(nb, b->tp_Font.fn_Name, sizeof b->tp_Font.fn_Name);
    na[sizeof na - 1] = nb[sizeof nb - 1] = 0;
    if (strcasecmp(na, nb) != 0) return FALSE;
    char pa[sizeof a->tp_Font.fn_Path + 2], pb[sizeof b->tp_Font.fn_Path + 2];
    normalPath(a->tp_Font, pa, sizeof a->tp_Font.fn_Path);
    normalPath(b->tp_Font, pb, sizeof b->tp_Font.fn_Path);
    return strcasecmp(pa, pb) == 0;
}

// A set bit means that the two styles differ in that field. This is the reverse of ns_ChangeMask,
// where a set bit means the field follows the base, so callers must invert the result to store it.
// Name, number, function key and base are not compared.
extern "C" ULONG sty_CompareStyles(const struct NewStyle *a, const struct NewStyle *b, BOOL charOnly) {
    const struct TypePrefs &x = a->ns_Type, &y = b->ns_Type;
    ULONG d = 0;
    if (!sty_SameFont(&x, &y)) d |= B_FONT;
    if (x.tp_Colour != y.tp_Colour) d |= B_COLOUR;
    if (x.tp_Size != y.tp_Size) d |= B_SIZE;
    if (x.tp_Leading != y.tp_Leading) d |= B_LEADING;
    if (x.tp_Width != y.tp_Width) d |= B_WIDTH;
    if (x.tp_Oblique != y.tp_Oblique) d |= B_OBLIQUE;
    if (x.tp_Script != y.tp_Script) d |= B_POSITION;
    if (x.tp_Case != y.tp_Case) d |= B_CASE;
    if (x.tp_Style != y.tp_Style) d |= B_STYLE;
    if (x.tp_NotApplied != y.tp_NotApplied) d |= B_NOTAPPLIED;
    // With charOnly the result holds only bits 11 to 20; the paragraph, part and link bits stay 0
    // without having been compared.
    if (charOnly) return d;
    const struct ParPrefs &p = a->ns_Para, &q = b->ns_Para;
    if (p.pp_Left != q.pp_Left) d |= B_LEFT;
    if (p.pp_Right != q.pp_Right) d |= B_RIGHT;
    if (p.pp_First != q.pp_First) d |= B_FIRST;
    if (p.pp_Spacing != q.pp_Spacing) d |= B_SPACING;
    if (p.pp_Align != q.pp_Align) d |= B_ALIGN;
    if (p.pp_Hyphenate != q.pp_Hyphenate) d |= B_HYPHEN;
    if (p.pp_HotZone != q.pp_HotZone) d |= B_HOTZONE;
    if (!sameTabs(a, b)) d |= B_TABS;
    if (!samePart(a->ns_Parts, b->ns_Parts, STYLEPART_PARA)) d |= B_PARTPARA;
    if (!samePart(a->ns_Parts, b->ns_Parts, STYLEPART_TABS)) d |= B_PARTTABS;
    if (!samePart(a->ns_Parts, b->ns_Parts, STYLEPART_CHAR)) d |= B_PARTCHAR;
    if (a->ns_Next != b->ns_Next) d |= B_NEXT;
    if (a->ns_TocStyle != b->ns_TocStyle) d |= B_TOC;
    if (a->ns_OutlineStyle != b->ns_OutlineStyle) d |= B_OUTLINE;
    return d;
}

// Overwrites in d each field whose bit is set in its ns_ChangeMask and leaves the others as d's
// own. Only b's stored fields are read, not those of b's base, so in a chain of styles the base
// must be brought up to date before the styles derived from it.
extern "C" void sty_InheritFromBase(struct NewStyle *d, const struct NewStyle *b) {
    if (!d || !b) return;
    const ULONG m = d->ns_ChangeMask;
    auto part = [&](ULONG bit, UBYTE which) {
        // Replaces just the one part bit: if d has the paragraph part and b does not, B_PARTPARA
        // clears it in d and leaves the tabs and character parts alone.
        if (m & bit) d->ns_Parts = UBYTE((d->ns_Parts & ~which) | (b->ns_Parts & which));
    };
    part(B_PARTPARA, STYLEPART_PARA);
    part(B_PARTTABS, STYLEPART_TABS);
    part(B_PARTCHAR, STYLEPART_CHAR);
    struct ParPrefs &p = d->ns_Para;
    const struct ParPrefs &q = b->ns_Para;
    if (m & B_LEFT) p.pp_Left = q.pp_Left;
    if (m & B_RIGHT) p.pp_Right = q.pp_Right;
    if (m & B_FIRST) p.pp_First = q.pp_First;
    if (m & B_SPACING) p.pp_Spacing = q.pp_Spacing;
    if (m & B_ALIGN) p.pp_Align = q.pp_Align;
    if (m & B_HYPHEN) p.pp_Hyphenate = q.pp_Hyphenate;
    if (m & B_HOTZONE) p.pp_HotZone = q.pp_HotZone;
    // The tab table is inherited as a whole; one bit covers all eight stops, so a single stop
    // cannot follow the base.
    if (m & B_TABS) std::memcpy(d->ns_Tabs, b->ns_Tabs, sizeof d->ns_Tabs);
    struct TypePrefs &t = d->ns_Type;
    const struct TypePrefs &u = b->ns_Type;
    if (m & B_FONT) t.tp_Font = u.tp_Font;   // the whole record
    if (m & B_COLOUR) t.tp_Colour = u.tp_Colour;
    if (m & B_SIZE) t.tp_Size = u.tp_Size;
    if (m & B_LEADING) t.tp_Leading = u.tp_Leading;
    if (m & B_WIDTH) t.tp_Width = u.tp_Width;
    if (m & B_OBLIQUE) t.tp_Oblique = u.tp_Oblique;
    if (m & B_POSITION) t.tp_Script = u.tp_Script;
    if (m & B_CASE) t.tp_Case = u.tp_Case;
    if (m & B_STYLE) t.tp_Style = u.tp_Style;
    if (m & B_NOTAPPLIED) t.tp_NotApplied = u.tp_NotApplied;
    if (m & B_NEXT) d->ns_Next = b->ns_Next;
    if (m & B_TOC) d->ns_TocStyle = b->ns_TocStyle;
    if (m & B_OUTLINE) d->ns_OutlineStyle = b->ns_OutlineStyle;
}

// Fills s from the paragraph and character format at the caret. CMD_CHANGESTYLE keeps the identity
// of the paragraph's style; any other command makes a new style with a free number. FALSE is
// returned before anything is written to s.
extern "C" BOOL sty_StyleFromPara(struct WinContext *wc, struct NewStyle *s, LONG command) {
    struct CTAppData *ad = docOf(wc);
    struct te *te = ad ? ad->ad_CurTE : nullptr;
    struct TextPara *para = te ? te->te_CaretFrom.Para : nullptr;
    if (!s || !para) return FALSE;
    const bool change = command == CMD_CHANGESTYLE;
    UBYTE number = 0;
    if (!change && !(number = freeMainNumber(ad))) return FALSE;   // every number in use

    // the character format typed text would get
    const struct TextAttr *run = te->te_PendingPtr;
    // A pending format, set but not yet typed with, takes precedence over the run at the caret.
    if (!run) run = tf_GetAttr(para, te->te_CaretFrom.DataOff, nullptr, nullptr);
    if (run) {
        cf_AttrToFormat(run, te, &s->ns_Type);
        // cf_AttrToFormat fills in the name and path but leaves fn_ID untouched, so the id is
        // carried over here.
        s->ns_Type.tp_Font.fn_ID = run->FontID;
    }
    s->ns_Type.tp_NotApplied = 0;
    s->ns_Type.tp_Reserved[0] = s->ns_Type.tp_Reserved[1] = 0;
    pf_GetParaFormat(para, &s->ns_Para);
    // Every slot gets the filler first, so slots beyond the paragraph's stops compare equal in
    // sameTabs.
    for (auto &stop : s->ns_Tabs) stop = {0, 1, 0};
    // A style holds eight stops; of a paragraph with eleven, the first eight are taken.
    const LONG stops = TS_COUNT(para) < 8 ? TS_COUNT(para) : 8;
    for (LONG i = 0; i < stops; ++i) s->ns_Tabs[i] = TS_ARRAY(para)[i];

    // Null when the paragraph has no style, or when its number is not in the current section's
    // list.
    const struct NewStyle *own = para->tpStyleId ? sty_FindStyle(wc, para->tpStyleId, STYFIND_NUMBER) : nullptr;
    if (change) {
        if (own) std::memcpy(s->ns_Name, own->ns_Name, sizeof s->ns_Name);
        s->ns_Number = para->tpStyleId;
    } else {
        CONST_STRPTR name = GetTableString(StylesDialogStrings, reinterpret_cast<CONST_STRPTR>("T"), kNewStyleName);
        std::strncpy(s->ns_Name, name ? reinterpret_cast<const char *>(name) : "", sizeof s->ns_Name - 1);
        s->ns_Number = number;
    }
    s->ns_TocStyle = s->ns_OutlineStyle = 0;
    // From here to the early return are the values of a style with no definition to follow: all
    // parts on, no base, no next style, no key, nothing inherited.
    s->ns_Parts = STYLEPART_PARA | STYLEPART_TABS | STYLEPART_CHAR;
    s->ns_BasedOn = s->ns_Next = 0;
    s->ns_FKey = -1;
    s->ns_ChangeMask = 0;
    if (!own) return TRUE;

    s->ns_TocStyle = own->ns_TocStyle;
    s->ns_OutlineStyle = own->ns_OutlineStyle;
    // A new style takes over the links and base of the paragraph's style but not its key, since a
    // key search stops at the first style that has it.
    if (change) {
        s->ns_FKey = own->ns_FKey;
        s->ns_Parts = own->ns_Parts;
        // Starts from the style's own not-applied kinds, and the loop below only removes some. If
        // the style leaves out colour and size and the text differs in size alone, size becomes
        // applied and colour stays left out.
        s->ns_Type.tp_NotApplied = own->ns_Type.tp_NotApplied;
        // an attribute in which the example differs from its style is applied
        const ULONG differs = sty_CompareStyles(s, own, TRUE);
        for (int i = 0; i < 9; ++i)
            if (differs & (B_FONT << i)) s->ns_Type.tp_NotApplied &= UWORD(~kKindOfBit[i]);
    }
    s->ns_BasedOn = own->ns_BasedOn;
    s->ns_Next = own->ns_Next;
    if (s->ns_BasedOn)
        if (const struct NewStyle *base = sty_FindStyle(wc, s->ns_BasedOn, STYFIND_NUMBER))
            s->ns_ChangeMask = STY_FRESHMASK & ~sty_CompareStyles(s, base, FALSE);
    return TRUE;
}
