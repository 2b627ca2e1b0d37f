// The start-up screen choice, shared by the Startup page and the stand-alone screen-mode requester: the mode
// list, the objects and their hooks, and what is stored.
#include "startupkit.h"

#include "app/loctables.h"

#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>

using namespace pfk;

extern "C" struct Library *IntuitionBase;

namespace {

const char kSameAsWb[] = "Same As Workbench";

// The mode's data hangs on ln_Name, which is not a name string here; the readable name is dme_Name
// inside it.
struct DisplayModeEntry *entryOf(struct Node *n) { return n ? reinterpret_cast<struct DisplayModeEntry *>(n->ln_Name) : nullptr; }

// Gives 0 while the library is not open, which sends Setup and stprf_BuildModeList down the branch
// for versions below 37.
UWORD intuitionVersion() { return IntuitionBase ? IntuitionBase->lib_Version : 0; }

// A name read from the database or a node may fill its 32 bytes.
void boundedName(char out[32], const char *in) {
    size_t n = 0;
    while (n < 31 && in[n]) n++;
    std::memcpy(out, in, n);
    out[n] = 0;
}

// Writes at most 27 characters and an end byte, so the caller's buffer needs 28 bytes. A null node
// gives an empty row.
IPTR stprf_RowText(struct Hook *, APTR node, APTR buffer) {
    auto *out = static_cast<char *>(buffer);
    const struct DisplayModeEntry *e = entryOf(static_cast<struct Node *>(node));
    if (!out) return 0;
    out[0] = 0;
    if (e) std::snprintf(out, 28, "%.27s", e->dme_Name);
    return 0;
}

struct Hook g_rowHook;

IPTR stprf_ScreenTypeHook(struct RequesterObject *object, IPTR now, IPTR, IPTR);
IPTR stprf_SelectMode(struct RequesterObject *object, IPTR now, IPTR before, IPTR);
IPTR stprf_DepthMoved(struct RequesterObject *object, IPTR level, IPTR, IPTR);

struct RequesterObject *slider(struct ObjectGroup *g) { return Object(g, stprf::S_DEPTH); }

// -1 means that the maximum could not be read. As no real maximum is -1, stprf_AdjustDepth then
// takes the slider as out of date and sets it.
LONG sliderMax(struct ObjectGroup *g) {
    IPTR v = 0;
    struct RequesterObject *o = slider(g);
    return o && GetGuiAttr(o, GUIA_SliderMax, &v) ? LONG(v) : -1;
}

void stprf_ShowColours(struct StartupPage *st, struct ObjectGroup *g) {
    struct RequesterObject *o = slider(g);
    const LONG level = o ? o->ro_Value : 0;
    // A depth of n planes gives 2 to the power n colours: 2 shows 4, 8 shows 256. Levels outside 0
    // to 30 show 0, so that the shift cannot overflow a 32-bit long.
    const long colours = level >= 0 && level < 31 ? 1L << level : 0;
    std::snprintf(st->sp_Colours, sizeof st->sp_Colours, "%ld", colours);
    if (struct RequesterObject *t = Object(g, stprf::S_COLOURS))
        SetDisplayText(t, reinterpret_cast<CONST_STRPTR>(st->sp_Colours), -1);
}

void stprf_SetDepthSlider(struct StartupPage *st, struct ObjectGroup *g, LONG max, LONG level) {
    if (struct RequesterObject *o = slider(g)) {
        const struct TagItem tags[] = {{GUIA_SliderMax, IPTR(max)}, {GUIA_Top, IPTR(level)}, {TAG_DONE, 0}};
        SetGuiAttrsA(o, tags);
    }
    // Comes after the slider is set, because the colour count is worked out from the slider's own
    // value.
    stprf_ShowColours(st, g);
}

bool sameAsWb(const struct Node *n) {
    return n && reinterpret_cast<const struct DisplayModeEntry *>(n->ln_Name)->dme_ModeID == STPRF_SAMEASWB_ID;
}

// Brings the slider's range into line with the chosen mode. With no mode, or with "Same As
// Workbench", the Workbench's maximum applies, since that entry's own depth is just -1.
void stprf_AdjustDepth(struct StartupPage *st, struct ObjectGroup *g) {
    const bool wb = Value(g, stprf::S_TYPE) == 0;
    const LONG level = wb ? st->sp_WbDepth : st->sp_Prefs->st_Depth;
    const LONG max = st->sp_Selected && !sameAsWb(st->sp_Selected) ? entryOf(st->sp_Selected)->dme_MaxDepth
                                                                    : st->sp_WbMaxDepth;
    // The level is reset along with the maximum. When both modes allow the same depth nothing is
    // written, and the user's slider position survives the change of mode.
    if (max != sliderMax(g)) stprf_SetDepthSlider(st, g, max, level);
}

// The entry numbers are those of the cycle: 0 Workbench, 1 new screen, 2 ask. The mode list and
// the slider can be used for a new screen alone.
void stprf_ScreenTypeChanged(struct StartupPage *st, struct ObjectGroup *g, LONG entry) {
    switch (entry) {
    case 1:
        Ghost(Object(g, stprf::S_MODES), false);
        Ghost(slider(g), false);
        stprf_AdjustDepth(st, g);
        break;
    case 2:
        stprf_AdjustDepth(st, g);
        Ghost(Object(g, stprf::S_MODES), true);
        Ghost(slider(g), true);
        break;
    default:
        // For the Workbench the slider shows that screen's real depth and range, whatever mode is
        // selected in the ghosted list.
        stprf_SetDepthSlider(st, g, st->sp_WbMaxDepth, st->sp_WbDepth);
        Ghost(Object(g, stprf::S_MODES), true);
        Ghost(slider(g), true);
        break;
    }
}

// Gives the row of a mode or -1, a value that NodeAt and the list's selection both take as "none".
LONG stprf_FindMode(struct StartupPage *st, ULONG id) {
    LONG row = 0;
    for (struct Node *n = st->sp_Modes.lh_Head; n && n->ln_Succ; n = n->ln_Succ, row++)
        if (ULONG(entryOf(n)->dme_ModeID) == id) return row;
    return -1;
}

IPTR stprf_ScreenTypeHook(struct RequesterObject *object, IPTR now, IPTR, IPTR) {
    struct StartupPage *st = stprf::StateOf(object);
    if (st) stprf_ScreenTypeChanged(st, object->ro_Group, LONG(now));
    return 0;
}

// Remembers the node, not the row, since Store later needs the mode's data. A row outside the list
// leaves no mode selected.
IPTR stprf_SelectMode(struct RequesterObject *object, IPTR now, IPTR before, IPTR) {
    struct StartupPage *st = stprf::StateOf(object);
    if (!st || LONG(now) == LONG(before)) return 0;
    st->sp_Selected = NodeAt(&st->sp_Modes, LONG(now));
    stprf_AdjustDepth(st, object->ro_Group);
    return 0;
}

IPTR stprf_DepthMoved(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    if (struct StartupPage *st = stprf::StateOf(object)) stprf_ShowColours(st, object->ro_Group);
    return 0;
}

} // namespace

namespace stprf {

// Built on the first call; the Startup page and the stand-alone requester both take their objects
// from it. The texts of the type cycle run from T_USEWB in the order of its entry numbers.
const struct TemplateEntry *Template() {
    static struct TemplateEntry e[S_COUNT];
    static struct LayoutSpec specs[6];
    static const WORD kDepth[] = {S_DEPTH, S_COLOURS, LS_END};
    static const WORD kOptions[] = {S_MODES, S_DEPTHROW, LS_END};
    static const WORD kMain[] = {S_TYPE, S_OPTIONS, LS_END};
    static const bool made = [] {
        Placeholder(e[0]);
        Entry(e[S_TYPE], OBJK_CYCLE, 0, 3, T_SCREENTYPE, stprf_ScreenTypeHook);
        Texts(e[S_TYPE], specs[0], T_USEWB, 3);
        Entry(e[S_MODES], OBJK_LIST, 1, 1, T_MODE, stprf_SelectMode);
        e[S_MODES].te_W4 = 28;
        e[S_MODES].te_W5 = TEF_LABELABOVE;
        e[S_MODES].te_W6 = 27;
        e[S_MODES].te_Aux1 = 8;
        e[S_MODES].te_Value = -1;
        std::memset(&specs[1], 0, sizeof specs[1]);
        tpg_InitHook(&g_rowHook, reinterpret_cast<HOOKFUNC>(stprf_RowText), nullptr);
        specs[1].ls_Hook = &g_rowHook;
        e[S_MODES].te_Spec = &specs[1];
        Entry(e[S_DEPTH], OBJK_SLIDER, 16, 0, T_COLOURS, stprf_DepthMoved);
        e[S_DEPTH].te_Aux1 = 1;
        e[S_DEPTH].te_Aux2 = 8;
        Entry(e[S_COLOURS], OBJK_DISPLAY, 1, 1, TEL_NONE);
        e[S_COLOURS].te_W4 = 5;
        Group(e[S_DEPTHROW], specs[2], OBJK_GRID, 2, TEL_NONE, kDepth);
        Group(e[S_OPTIONS], specs[3], OBJK_FRAME, 1, T_OPTIONS, kOptions);
        Group(e[S_MAIN], specs[4], OBJK_FRAME, 1, T_TITLE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

// In the tabbed dialog the state hangs on the current page, and in the stand-alone requester it is
// the window's own data. There, the two marks set by the requester's init hook are checked before
// the data is taken for a StartupPage.
struct StartupPage *StateOf(struct RequesterObject *object) {
    if (!object || !object->ro_Group) return nullptr;
    struct WinContext *req = OBJECT_REQUESTER(object);
    if (struct TabbedPages *tp = tpg_OfRequester(req))
        return static_cast<struct StartupPage *>(tp->tpg_Pages[tp->tpg_Current].tp_HookData);
    auto *st = static_cast<struct StartupPage *>(req->wc_Data);
    return st && st->sp_Zero == 0 && st->sp_Standalone ? st : nullptr;
}

bool Setup(struct StartupPage *st, struct StartPrefs *prefs) {
    st->sp_Prefs = prefs;
    // The list is made valid before anything can fail, so that the callers' clean-up can run on it
    // after a false result.
    NewList(&st->sp_Modes);
    // These values stay when the version is below 37 or no public screen can be locked.
    st->sp_WbDepth = 2;
    st->sp_WbMaxDepth = 4;
    if (intuitionVersion() >= 37) {
        // The lock keeps the default public screen from closing while its depth and mode are read,
        // and each successful lock needs its unlock.
        if (struct Screen *wb = LockPubScreen(nullptr)) {
            st->sp_WbDepth = LONG(GetBitMapAttr(wb->RastPort.BitMap, BMA_DEPTH));
            st->sp_WbMaxDepth = stprf_ModeMaxDepth(GetVPModeID(&wb->ViewPort));
            UnlockPubScreen(nullptr, wb);
        }
    }
    return stprf_BuildModeList(&st->sp_Modes) != FALSE;
}

// Start values are given before each object is made; the mode list is filled when all objects
// exist, because the selection also sets the slider and the colour text.
IPTR ObjectHook(struct StartupPage *st, struct ItemHookMsg *m, bool allMade, struct ObjectGroup *g) {
    if (m->ihm_Event == ITEMEV_BEFORE) {
        if (m->ihm_Slot == S_TYPE) {
            const WORD t = st->sp_Prefs->st_ScreenType;
            // Turns the stored type into a cycle entry; stprf_StoreChoice does the reverse. An
            // unknown type falls back to 0, the Workbench.
            m->ihm_Value = t == STPRF_ASK ? 2 : t == STPRF_NEWSCREEN ? 1 : 0;
            if (st->sp_Standalone) {
                // the requester offers no "Ask at Startup."
                static struct LayoutSpec two;
                two = *m->ihm_Entry->te_Spec;
                two.ls_A = 2;
                m->ihm_Entry->te_Spec = &two;
                m->ihm_Visible = 2;
                // A stored "ask" is entry 2, which two choices do not offer, so the requester
                // starts at 1, the new screen.
                if (m->ihm_Value > 1) m->ihm_Value = 1;
            }
        }
        if (m->ihm_Slot == S_MODES) m->ihm_Value = -1;
        if (m->ihm_Slot == S_DEPTH) m->ihm_Value = st->sp_Prefs->st_Depth;
        return 0;
    }
    if (!allMade || !g) return 0;
    if (struct RequesterObject *list = Object(g, S_MODES)) {
        // When the stored mode is not in the list, row is -1: no mode is selected, and the tag for
        // the top row is ignored.
        const LONG row = stprf_FindMode(st, st->sp_Prefs->st_ModeID);
        st->sp_Selected = NodeAt(&st->sp_Modes, row);
        const struct TagItem tags[] = {{GUIA_ListItems, IPTR(&st->sp_Modes)},
                                       {GUIA_ListSelected, IPTR(row)},
                                       {ULONG(row >= 0 ? GUIA_ListTop : TAG_IGNORE), IPTR(row)},
                                       {TAG_DONE, 0}};
        SetGuiAttrsA(list, tags);
    }
    stprf_ScreenTypeChanged(st, g, Value(g, S_TYPE));
    // Needed as well, because stprf_AdjustDepth leaves the colour text alone when the slider's
    // maximum already fits.
    stprf_ShowColours(st, g);
    return 0;
}

// Without a slider the level is -1, which stprf_StoreChoice turns into a depth of 2. The mode
// comes from the remembered node, and null leaves the stored mode unchanged.
void Store(struct StartupPage *st, struct ObjectGroup *g) {
    struct RequesterObject *s = slider(g);
    stprf_StoreChoice(st->sp_Prefs, Value(g, S_TYPE), s ? s->ro_Value : -1, entryOf(st->sp_Selected));
}

} // namespace stprf

// The node belongs to the caller until stprf_SortModes takes it over. A null name gives an empty
// one, and longer names are cut to 31 characters.
struct Node *stprf_NewMode(LONG id, LONG maxDepth, CONST_STRPTR name) {
    struct Node *n = AllocNode(sizeof(struct DisplayModeEntry));
    if (!n) return nullptr;
    struct DisplayModeEntry *e = entryOf(n);
    std::memset(e, 0, sizeof *e);
    e->dme_ModeID = id;
    e->dme_MaxDepth = maxDepth;
    boundedName(e->dme_Name, name ? reinterpret_cast<const char *>(name) : "");
    return n;
}

// Takes over the node: it is either linked into the list or freed, so the caller must not use it
// afterwards. Order is by name, with case counting, and "Same As Workbench" stays last.
void stprf_SortModes(struct List *modes, struct Node *node) {
    struct DisplayModeEntry *add = entryOf(node);
    if (add->dme_ModeID == STPRF_SAMEASWB_ID) {
        AddTail(modes, node);
        return;
    }
    for (struct Node *n = modes->lh_Head; n && n->ln_Succ; n = n->ln_Succ) {
        struct DisplayModeEntry *e = entryOf(n);
        if (e->dme_ModeID == STPRF_SAMEASWB_ID) continue;
        const int c = std::strncmp(e->dme_Name, add->dme_Name, sizeof e->dme_Name);
        if (c == 0) {
            // Two modes with the same name share one row, and the later one wins: its id and depth
            // replace the older ones, and the new node is freed.
            e->dme_ModeID = add->dme_ModeID;
            e->dme_MaxDepth = add->dme_MaxDepth;
            FreeNode(node);
            return;
        }
        if (c > 0) {
            // Goes before the first larger name: "B" added to "A" and "C" stops at "C" and follows
            // "A". If the first node is the larger one, its predecessor is the list header, so the
            // new node becomes the head.
            Insert(modes, node, n->ln_Pred);
            return;
        }
    }
    // before "Same As Workbench" when it is there already
    struct Node *last = modes->lh_TailPred;
    // In an empty list lh_TailPred points at the header itself, whose ln_Pred is null; the test
    // keeps sameAsWb from reading the header as a mode.
    if (last && last->ln_Pred && sameAsWb(last)) Insert(modes, node, last->ln_Pred);
    else AddTail(modes, node);
}

LONG stprf_ModeMaxDepth(ULONG modeId) {
    struct DimensionInfo dims;
    // A mode the display database has no dimensions for counts as 4 planes deep, the same value
    // Setup starts from.
    if (!GetDisplayInfoData(nullptr, &dims, sizeof dims, DTAG_DIMS, modeId)) return 4;
    return dims.MaxDepth;
}

// FALSE means that memory ran out. The modes added so far stay in the list, and freeing them is
// left to the caller.
BOOL stprf_BuildModeList(struct List *modes) {
    auto add = [&](LONG id, LONG depth, CONST_STRPTR name) {
        struct Node *n = stprf_NewMode(id, depth, name);
        if (!n) return false;
        stprf_SortModes(modes, n);
        return true;
    };
    // Below version 37 the display database is not asked; two fixed modes with names from the
    // string table stand in for it.
    if (intuitionVersion() < 37) {
        if (!add(0x8000, 4, GetTableString(ScreenModeStrings, reinterpret_cast<CONST_STRPTR>("T"), stprf::T_NONLACED)) ||
            !add(0x8004, 4, GetTableString(ScreenModeStrings, reinterpret_cast<CONST_STRPTR>("T"), stprf::T_LACED)))
            return FALSE;
    } else {
        // INVALID_ID both starts the walk through the database and marks its end.
        for (ULONG id = NextDisplayInfo(INVALID_ID); id != INVALID_ID; id = NextDisplayInfo(id)) {
            DisplayInfoHandle h = FindDisplayInfo(id);
            struct DisplayInfo disp;
            struct DimensionInfo dims;
            struct NameInfo name;
            if (!h || !GetDisplayInfoData(h, &disp, sizeof disp, DTAG_DISP, id)) continue;
            // Leaves out modes that cannot be shown now and those not meant for the Workbench.
            if (disp.NotAvailable != 0 || !(disp.PropertyFlags & DIPF_IS_WB)) continue;
            // A mode without dimensions or a name is passed over, and the walk goes on; lack of
            // memory, by contrast, ends it.
            if (!GetDisplayInfoData(h, &dims, sizeof dims, DTAG_DIMS, id) ||
                !GetDisplayInfoData(h, &name, sizeof name, DTAG_NAME, id))
                continue;
            char text[32];
            boundedName(text, reinterpret_cast<const char *>(name.Name));
            if (!add(LONG(id), dims.MaxDepth, reinterpret_cast<CONST_STRPTR>(text))) return FALSE;
        }
    }
    CONST_STRPTR same = GetTableString(ScreenModeStrings, reinterpret_cast<CONST_STRPTR>("T"), stprf::T_SAMEASWB);
    // The depth of -1 is not a real one; stprf_AdjustDepth uses the Workbench's maximum for this
    // entry. The built-in name serves when the string table gives none.
    return add(STPRF_SAMEASWB_ID, -1, same ? same : reinterpret_cast<CONST_STRPTR>(kSameAsWb)) ? TRUE : FALSE;
}

// A list whose head is still null was never set up, so there is nothing to free. NewList leaves it
// empty, and a later call finds no nodes to free a second time.
void stprf_FreeModes(struct List *modes) {
    if (modes->lh_Head) FreeNodeList(modes);
    NewList(modes);
}

// Writes the choice in the stored form. A negative level, meaning no slider, becomes 2, and any
// entry other than 1 or 2 counts as the Workbench.
void stprf_StoreChoice(struct StartPrefs *prefs, LONG entry, LONG level, const struct DisplayModeEntry *selected) {
    prefs->st_ScreenType = WORD(entry == 2 ? STPRF_ASK : entry == 1 ? STPRF_NEWSCREEN : STPRF_WORKBENCH);
    prefs->st_Depth = WORD(level < 0 ? 2 : level);
    // The type and depth are stored by now; without a selected mode the earlier id and flags stay
    // as they were.
    if (!selected) return;
    prefs->st_ModeFlags = (prefs->st_ModeFlags & ~ULONG(STPRF_INTERLACE | STPRF_SAMEASWB)) | STPRF_MODEID;
    if (selected->dme_ModeID == STPRF_SAMEASWB_ID) prefs->st_ModeFlags |= STPRF_SAMEASWB;
    else prefs->st_ModeID = ULONG(selected->dme_ModeID);
    // the default, NTSC and PAL monitors' laced modes
    const ULONG id = prefs->st_ModeID, monitor = id & 0xFFFF1000UL;
    // The mask keeps the upper 16 bits and bit 12. So 0x8004 gives monitor 0 and 0x11004 gives
    // 0x11000, and as both have bit 2 set they count as interlaced; 0x8000 lacks that bit and does
    // not.
    if ((monitor == 0 || monitor == 0x11000UL || monitor == 0x21000UL) && (id & 0x4)) prefs->st_ModeFlags |= STPRF_INTERLACE;
}
