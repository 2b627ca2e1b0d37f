// The default style and the seven built-in style lists.
#include "prefs/internal.h"
#include "plat/stubs/qvshell.h"

// Builds the default style and fills seven lists with built-in styles kept in constant tables. For
// a list, build frees the old nodes and allocates one node per table row; fill then lays the
// default style into the payload and puts the row's values over it. The public routines at the end
// differ in table, fallback part bits and whether function keys are assigned. If an allocation
// fails, the list ends up empty, not half built.
void prf_InitDefaultStyle(struct NewStyle *s) {
    prf_defTypePrefs(&s->ns_Type);
    prf_defParPrefs(&s->ns_Para);
    for (auto &t : s->ns_Tabs) t = TabStop{0, 1, 0};
    std::memset(s->ns_Name, 0, sizeof s->ns_Name);   // the number stays
    s->ns_TocStyle = 0;
    s->ns_OutlineStyle = 0;
    s->ns_Parts = STYLEPART_PARA | STYLEPART_TABS | STYLEPART_CHAR;
    s->ns_BasedOn = 0;
    s->ns_Next = 0;
    s->ns_FKey = -1;   // the two reserved bytes stay
    s->ns_ChangeMask = 0;
}

namespace {

// A mask with every bit set except 13 and 14: 0xFFFF9FFF.
constexpr ULONG kAllBut13_14 = ~((1u << 13) | (1u << 14));
// Clears bits 22 and 23 as well, giving 0xFF3F9FFF.
constexpr ULONG kAllBut13_14_22_23 = kAllBut13_14 & ~((1u << 22) | (1u << 23));

// One table row. The rows and the row macros are positional initialisers, so a member inserted or
// moved here shifts the meaning of all of them.
struct StyleDef {
    UBYTE number;
    const char *name;
    UWORD size, leading;   // 0: the default 12 on 14
    UBYTE parts;           // 0: the list's own
    // These hold style numbers, 0 for none: Section Name has 112 and 122, the Level 1 styles of
    // the contents and outline lists, and is based on style 1.
    UBYTE toc, outline, basedOn;
    WORD spacing, left, first;
    ULONG mask;
    const char *font;      // only the name is set
    UWORD script;
    LONG tab;              // a left tab at this position, 0 none
};

// "Title" of the generated lists: 20 on 24, in the contents and the outline
#define GEN_TITLE(n, parts) {n, "Title", 20, 24, parts, 112, 122, 0, 0, 0, 0, 0, nullptr, 0, 0}
// The 3 lands in spacing; size and leading are both 4.
#define BLANK_VAR(n) {n, "Blank Line", 4, 4, 0, 0, 0, 0, 3, 0, 0, 0, nullptr, 0, 0}

// Row order matters here: build derives the function key from the row's position, not from its
// number.
const StyleDef kParaStyles[] = {
    {1, "Document Title", 24, 28, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0},
    {2, "Section Name", 20, 24, 0x3F, 112, 122, 1, 0, 0, 0, kAllBut13_14_22_23, nullptr, 0, 0},
    {3, "Topic Name", 18, 22, 0x3F, 113, 123, 1, 0, 0, 0, kAllBut13_14_22_23, nullptr, 0, 0},
    {4, "Sub Topic 1", 16, 20, 0x3F, 114, 124, 1, 0, 0, 0, kAllBut13_14_22_23, nullptr, 0, 0},
    {5, "Sub Topic 2", 14, 18, 0x3F, 115, 125, 1, 0, 0, 0, kAllBut13_14_22_23, nullptr, 0, 0},
    {6, "Body", 0, 0, 0, 0, 0, 1, 0, 0, 0, kAllBut13_14, nullptr, 0, 0},
    {7, "Indented Body", 0, 0, 0, 0, 0, 6, 0, 0, 240, ~(1u << 3), nullptr, 0, 0},
};

const StyleDef kIdxStyles[] = {
    GEN_TITLE(101, 0x2C),
    BLANK_VAR(102),
    {103, "Letter Header", 14, 16, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0},
    {104, "Index Entry", 10, 12, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0},
};

// Other tables refer to these numbers, for instance 112 to 115 from the paragraph styles, so
// renumbering has to be done on both sides. From Level 3 on each level moves 180 further in, and
// first stays 90 below left: 270 and 180, then 450 and 360.
const StyleDef kTofCStyles[] = {
    {110, "Title", 20, 24, 0x25, 0, 122, 0, 0, 0, 0, 0, nullptr, 0, 0},
    {111, "Blank Line", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0},
    {112, "Level 1", 16, 20, 0, 0, 0, 0, 0, 90, 0, 0, nullptr, 0, 0},
    {113, "Level 2", 12, 14, 0, 0, 0, 0, 0, 90, 0, 0, nullptr, 0, 0},
    {114, "Level 3", 10, 12, 0, 0, 0, 0, 0, 270, 180, 0, "QuorSerif", 0, 0},
    {115, "Level 4", 10, 12, 0, 0, 0, 0, 0, 450, 360, 0, "QuorSerif", 0, 0},
    {116, "Level 5", 10, 12, 0, 0, 0, 0, 0, 630, 540, 0, "QuorSerif", 0, 0},
    {117, "Level 6", 10, 12, 0, 0, 0, 0, 0, 810, 720, 0, "QuorSerif", 0, 0},
    {118, "Level 7", 10, 12, 0, 0, 0, 0, 0, 990, 900, 0, "QuorSerif", 0, 0},
    {119, "Level 8", 10, 12, 0, 0, 0, 0, 0, 1170, 1080, 0, "QuorSerif", 0, 0},
};

#define OL_LEVEL(n, name) {n, name, 10, 12, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0}
// Numbers 122 to 125 are the outline targets of the paragraph styles, and the generated titles
// also point to 122.
const StyleDef kOLStyles[] = {
    {120, "Title", 20, 24, 0x0C, 112, 0, 0, 0, 0, 0, 0, nullptr, 0, 0},
    OL_LEVEL(121, "Blank Line"), OL_LEVEL(122, "Level 1"), OL_LEVEL(123, "Level 2"), OL_LEVEL(124, "Level 3"),
    OL_LEVEL(125, "Level 4"), OL_LEVEL(126, "Level 5"), OL_LEVEL(127, "Level 6"), OL_LEVEL(128, "Level 7"),
    OL_LEVEL(129, "Level 8"),
};

const StyleDef kFNStyles[] = {
    GEN_TITLE(140, 0x2C),
    {141, "Section Name", 14, 16, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0},
    BLANK_VAR(142),
    {143, "Endnote Text", 10, 12, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0},
    {144, "Endnote Marker", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 2, 0},
};

const StyleDef kBibStyles[] = {
    GEN_TITLE(150, 0x2C),
    BLANK_VAR(151),
    {152, "Bibliography Entry", 10, 12, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0},
};

const StyleDef kTofIStyles[] = {
    GEN_TITLE(160, 0x2C),
    {161, "Section Name", 14, 16, 0x05, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0},
    BLANK_VAR(162),
    {163, "Description", 10, 12, 0x05, 0, 0, 0, 0, 180, 180, 0, nullptr, 0, 180},
};

// The default must come first because it resets nearly everything set below. It leaves ns_Number
// alone, so the number has to be assigned here.
void fill(struct NewStyle *s, const StyleDef &d, UBYTE listParts) {
    prf_InitDefaultStyle(s);
    s->ns_Number = d.number;
    prf::SetText(s->ns_Name, sizeof s->ns_Name, d.name);
    // Leading is read only along with a size, so a row with size 0 keeps 12 on 14 and cannot
    // change the leading alone.
    if (d.size) {
        s->ns_Type.tp_Size = d.size;
        s->ns_Type.tp_Leading = d.leading;
    }
    // Replaces the name up to its NUL; the default font path stays.
    if (d.font) std::strcpy(s->ns_Type.tp_Font.fn_Name, d.font);
    s->ns_Type.tp_Script = d.script;
    s->ns_Parts = d.parts ? d.parts : listParts;
    s->ns_TocStyle = d.toc;
    s->ns_OutlineStyle = d.outline;
    s->ns_BasedOn = d.basedOn;
    s->ns_Para.pp_Spacing = d.spacing;
    s->ns_Para.pp_Left = d.left;
    s->ns_Para.pp_First = d.first;
    s->ns_ChangeMask = d.mask;
    // Only the first tab slot is used; the others keep the default's value.
    if (d.tab) s->ns_Tabs[0] = TabStop{1, 1, d.tab};
}

// The header must be zeroed or already initialised, since the old nodes are walked and freed
// first. Rows are appended in table order.
void build(const char *who, struct PrefList *list, const StyleDef *defs, int count, UBYTE listParts, bool fkeys) {
    prf_FreePrefList(list);
    for (int i = 0; i < count; i++) {
        struct Node *n = AllocNode(NEWSTYLE_NODE_PAYLOAD);
        if (!n) {
            prf_FreePrefList(list);
            return;
        }
        auto *s = reinterpret_cast<struct NewStyle *>(n->ln_Name);
        fill(s, defs[i], listParts);
        if (fkeys) {
            // Has to follow fill, which assigns ns_Parts and resets ns_FKey to -1.
            s->ns_Parts |= STYLEPART_FKEY;
            // Row 0 stands for F1 and gets slot 21, row 6 for F7 and gets slot 27.
            s->ns_FKey = prf::ShiftFKeySlot(i + 1);
            rt_Debug("[Scribora] %s: New record @ %p\n", who, static_cast<void *>(s));
        }
        AddTail(reinterpret_cast<struct List *>(&list->pl_List), n);
        list->pl_Count++;
    }
}

// Takes the length from the array's type, so a new table row is counted without further edits.
template <size_t N> int count(const StyleDef (&)[N]) { return int(N); }

} // namespace

// The 7 goes to rows whose own parts are 0: Document Title, Body and Indented Body. This is the
// one list that gets function keys.
void prf_defStylePrefs(struct PrefList *l) { PRF_LOG_FN(); build(__func__, l, kParaStyles, count(kParaStyles), 7, true); }
void prf_defIdxStylePrefs(struct PrefList *l) { PRF_LOG_FN(); build(__func__, l, kIdxStyles, count(kIdxStyles), 4, false); }
void prf_defTofCStylePrefs(struct PrefList *l) { PRF_LOG_FN(); build(__func__, l, kTofCStyles, count(kTofCStyles), 5, false); }
void prf_defOLStylePrefs(struct PrefList *l) { PRF_LOG_FN(); build(__func__, l, kOLStyles, count(kOLStyles), 4, false); }
void prf_defFNStylePrefs(struct PrefList *l) { PRF_LOG_FN(); build(__func__, l, kFNStyles, count(kFNStyles), 4, false); }
void prf_defBibStylePrefs(struct PrefList *l) { PRF_LOG_FN(); build(__func__, l, kBibStyles, count(kBibStyles), 4, false); }
void prf_defTofIStylePrefs(struct PrefList *l) { PRF_LOG_FN(); build(__func__, l, kTofIStyles, count(kTofIStyles), 4, false); }
