// The View pages: Display (screen resolution, guides, tool windows, shading, window size, magnification),
// Borders (button strip, command strip, information strip, click tabs) and Rulers. While the window edits a
// master page they are ghosted.
#include "pagekit.h"

#include "app/loctables.h"
#include "gui/measure.h"
#include "gui/modal.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>

using namespace pfk;

namespace {

// Shared by all three pages, though each uses just a part. The display settings are the document's
// own and are written when a page is left; places may be null and is tested before use;
// pfd_ViewFree passes strips to FreeLabels whichever page it ends.
struct ViewPageState {
    struct DispPrefs *disp;
    struct PalettePrefs *places;   // the dialog's edited copy (Display)
    LabelList strips;              // Borders
    // Taken once when the page is set up, from whether ad_EditPart is non-zero. A change of that
    // value afterwards is not noticed by the page.
    WORD locked;
};

CONST_STRPTR const *table() { return PrefsViewStrings; }

// Starts at 1 because slot 0 is the template's placeholder. It has to wait until the whole group
// is made.
void ghostAll(struct ObjectGroup *g) {
    if (!g) return;
    for (WORD s = 1; s < g->og_Count; s++) Ghost(g->og_Objects[s], true);
}

// Null means no document or no memory, and the init functions then return 0. The page's
// tp_UserData must already be null or point at palette placements, as it is cast without a check.
ViewPageState *makeState(struct TabPage *page) {
    struct CTAppData *ad = DocOf(page);
    if (!ad) return nullptr;
    auto *st = static_cast<ViewPageState *>(pfd_AllocState(page, sizeof(ViewPageState)));
    if (!st) return nullptr;
    st->disp = &ad->ad_Prefs.dp_DispPrefs;
    st->places = static_cast<struct PalettePrefs *>(page->tp_UserData);
    st->locked = ad->ad_EditPart != 0 ? 1 : 0;
    return st;
}

void pfd_ViewFree(struct TabPage *page) {
    auto *st = static_cast<ViewPageState *>(page->tp_HookData);
    if (st) {
        FreeLabels(st->strips);
    }
    pfd_EndPage(page);
}

// The main group is taken to be the last entry, count - 1, so in each slot enum the _MAIN value
// has to stay directly before _COUNT.
void setPage(struct TabPage *page, ViewPageState *st, HOOKFUNC hook, TabLeaveFunc leave, TabEndFunc end,
             const struct TemplateEntry *e, WORD count) {
    page->tp_End = end;
    page->tp_Leave = leave;
    InstallItemHook(page, hook, st);
    page->tp_Template = e;
    page->tp_Count = count;
    page->tp_First = 1;
    page->tp_Main = WORD(count - 1);
    page->tp_Labels = table();
}

// Hooks are given a window, not a page, so the page is looked up as the current one. It is null
// when the window has no tabbed pages.
struct TabPage *currentPage(struct WinContext *req) {
    struct TabbedPages *tp = tpg_OfRequester(req);
    return tp ? &tp->tpg_Pages[tp->tpg_Current] : nullptr;
}

// ---- Display ----------------------------------------------------------------------------------------------

enum : WORD { D_DPI = 1, D_GUIDES, D_PALETTES, D_SHADING, D_WBCOLOUR, D_WINSIZE, D_MAGNIFY, D_PERCENT, D_ZOOMROW,
              D_MAIN, D_COUNT };
enum : WORD { T_DPI = 11, T_HORIZONTAL = 12, T_VERTICAL = 13, T_GUIDES = 14, T_PALETTES = 19, T_SHADING = 23,
              T_WBCOLOUR = 27, T_WINSIZE = 30, T_SAVEDEFAULT = 31, T_MAGNIFY = 32 };
// Palette Windows boxes: Buttons, Tools, Styles are the second, first and third placement
const WORD kPlaceOfBox[3] = {1, 0, 2};

IPTR pfd_MagnifyHook(struct RequesterObject *object, IPTR level, IPTR, IPTR);

// Filled once through the static "made" and then shared, like the other two templates here. Values
// of a particular document are set in pfd_DisplayObjects.
const struct TemplateEntry *displayTemplate() {
    static struct TemplateEntry e[D_COUNT];
    static struct LayoutSpec dpi[2], specs[8];
    static const WORD kZoom[] = {D_MAGNIFY, D_PERCENT, LS_END};
    static const WORD kMain[] = {D_DPI, D_GUIDES, D_PALETTES, D_SHADING, D_WBCOLOUR, D_WINSIZE, D_ZOOMROW, LS_END};
    static const bool made = [] {
        Placeholder(e[0]);
        Entry(e[D_DPI], OBJK_FIELDS, 5, 2, T_DPI);
        std::memset(dpi, 0, sizeof dpi);
        dpi[0].ls_A = 0;
        dpi[0].ls_B = T_HORIZONTAL;
        dpi[0].ls_Width = 5;
        dpi[0].ls_MaxLen = 5;
        dpi[1].ls_A = 1;
        dpi[1].ls_B = T_VERTICAL;
        dpi[1].ls_Width = 5;
        dpi[1].ls_MaxLen = 5;
        e[D_DPI].te_Spec = dpi;
        Entry(e[D_GUIDES], OBJK_CHECK, 1, 4, T_GUIDES);
        // The string after a group's title is its first choice: T_GUIDES is 14, so the four boxes
        // take strings 15 to 18.
        Texts(e[D_GUIDES], specs[0], T_GUIDES + 1, 4);
        Entry(e[D_PALETTES], OBJK_CHECK, 1, 3, T_PALETTES);
        Texts(e[D_PALETTES], specs[1], T_PALETTES + 1, 3);
        Entry(e[D_SHADING], OBJK_CYCLE, 0, 3, T_SHADING);
        Texts(e[D_SHADING], specs[2], T_SHADING + 1, 3);
        Entry(e[D_WBCOLOUR], OBJK_CYCLE, 0, 2, T_WBCOLOUR);
        Texts(e[D_WBCOLOUR], specs[3], T_WBCOLOUR + 1, 2);
        Entry(e[D_WINSIZE], OBJK_CHECK, 1, 1, T_WINSIZE);
        Texts(e[D_WINSIZE], specs[4], T_SAVEDEFAULT, 1);
        Entry(e[D_MAGNIFY], OBJK_SLIDER, 20, 0, T_MAGNIFY, pfd_MagnifyHook);
        // The slider runs from 4 to 76 in units of five percent, which is 20% to 380%. The clamp
        // in pfd_DisplayObjects uses the same two bounds and has to change with them.
        e[D_MAGNIFY].te_Aux1 = 4;
        e[D_MAGNIFY].te_Aux2 = 76;
        Entry(e[D_PERCENT], OBJK_DISPLAY, 1, 1, TEL_NONE);
        e[D_PERCENT].te_W4 = 5;
        Group(e[D_ZOOMROW], specs[5], OBJK_GRID, 2, TEL_NONE, kZoom);
        Group(e[D_MAIN], specs[6], OBJK_GRID, 1, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

// One slider unit is five percent, so level 20 reads "100".
void pfd_ShowMagnify(struct ObjectGroup *g, LONG value) {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", long(value) * 5);
    if (struct RequesterObject *o = Object(g, D_PERCENT)) SetDisplayText(o, reinterpret_cast<CONST_STRPTR>(text), -1);
}

// Keeps the percentage beside the slider in step with it; the stored zoom does not change until
// the page is left.
IPTR pfd_MagnifyHook(struct RequesterObject *object, IPTR level, IPTR, IPTR) {
    if (object) pfd_ShowMagnify(object->ro_Group, LONG(level));
    return 0;
}

void pfd_DpiLimits(struct RequesterObject *object, WORD, WORD *unit, WORD *comma, WORD *minimum, WORD *maximum) {
    // The hook serves the whole window, so for other objects it returns with the caller's limits
    // untouched. The resolution fields get 40 to 600 without a unit.
    if (!object || object->ro_Id != OBJECT_ID(D_DPI)) return;
    *unit = MU_NONE;
    *comma = -1;
    *minimum = 40;
    *maximum = 600;
}

IPTR pfd_DisplayObjects(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *st = static_cast<ViewPageState *>(hook->h_Data);
    if (!st) return 0;
    const struct DispPrefs &d = *st->disp;
    if (m->ihm_Event == ITEMEV_BEFORE) {
        switch (m->ihm_Slot) {
        // The low four bits are the four guide boxes. The upper bits are not shown, and
        // pfd_DisplayLeave keeps them.
        case D_GUIDES: m->ihm_Value = d.dsp_Guides & 0xF; break;
        case D_PALETTES: {
            LONG v = 0;
            // Collects bit 0 of each placement in box order. If just placement 0 has it set, that
            // is box 1 (Tools) and v becomes 2.
            for (WORD b = 0; b < 3; b++)
                if (st->places && (st->places->pal_Place[kPlaceOfBox[b]].pl_Flags & 1)) v |= 1 << b;
            m->ihm_Value = v;
            break;
        }
        case D_SHADING: m->ihm_Value = d.dsp_Shading; break;
        case D_WBCOLOUR: m->ihm_Value = d.dsp_WBColour; break;
        // This box asks for an action on leaving, not for a stored setting, so it starts unticked
        // each time.
        case D_WINSIZE: m->ihm_Value = 0; break;
        // A stored zoom outside the slider's range is pulled to the nearer end: 2 becomes 4 and
        // 100 becomes 76.
        case D_MAGNIFY: m->ihm_Value = d.dsp_Zoom < 4 ? 4 : d.dsp_Zoom > 76 ? 76 : d.dsp_Zoom; break;
        default: break;
        }
        return 0;
    }
    struct TabPage *page = currentPage(m->ihm_Requester);
    if (!page || !AllMade(m, page)) return 0;
    struct WinContext *req = m->ihm_Requester;
    req->wc_GUI.gui_LimitsHook = reinterpret_cast<APTR>(pfd_DpiLimits);
    req->wc_GUI.gui_StringCheck = reinterpret_cast<APTR>(com_EditAmtStr);
    struct ObjectGroup *g = page->tp_Group;
    if (struct RequesterObject *o = Object(g, D_DPI)) {
        // The cast through UWORD stops a stored value with its top bit set from being widened as a
        // negative number.
        com_initStrObjValue(o, 0, 0, ULONG(UWORD(d.dsp_DpiX)));
        com_initStrObjValue(o, 1, 0, ULONG(UWORD(d.dsp_DpiY)));
    }
    // The hook runs when the slider moves, so the first percentage has to be written here. Should
    // the slider be absent, level 20 gives 100%.
    pfd_ShowMagnify(g, Value(g, D_MAGNIFY, 20));
    if (st->locked) ghostAll(g);
    return 0;
}

// Both fields must pass. If the first is refused, the second is not read and y keeps the caller's
// value.
bool pfd_ReadScreenDpi(struct ObjectGroup *g, WORD *x, WORD *y) {
    struct RequesterObject *o = Object(g, D_DPI);
    return o && com_EditAmtStr(o, 0, x) && com_EditAmtStr(o, 1, y);
}

WORD pfd_DisplayLeave(struct TabPage *page, struct ObjectGroup *g, LONG) {
    auto *st = static_cast<ViewPageState *>(page->tp_HookData);
    // On a locked page the objects are ghosted and nothing is written back; leaving is allowed.
    if (!st || !g || st->locked) return 0;
    WORD x = 0, y = 0;
    // Read into locals before the first setting is written, so a refused resolution keeps the page
    // open with the preferences unchanged.
    if (!pfd_ReadScreenDpi(g, &x, &y)) return 1;
    struct DispPrefs &d = *st->disp;
    d.dsp_DpiX = x;
    d.dsp_DpiY = y;
    d.dsp_Shading = WORD(Value(g, D_SHADING));
    d.dsp_WBColour = WORD(Value(g, D_WBCOLOUR));
    d.dsp_Guides = UBYTE((d.dsp_Guides & ~0xF) | (Value(g, D_GUIDES) & 0xF));
    if (st->places)
        for (WORD b = 0; b < 3; b++) {
            // Goes to the dialog's edited copy of the placements, through the same box order as
            // when loading. Just bit 0 is changed.
            struct PalettePlace &p = st->places->pal_Place[kPlaceOfBox[b]];
            p.pl_Flags = UBYTE(Box(g, D_PALETTES, b) ? (p.pl_Flags | 1) : (p.pl_Flags & ~1));
        }
    // If ticked, the document window's present position and size become the stored box. Without an
    // open window the old box stays.
    if (Box(g, D_WINSIZE, 0))
        if (struct Window *w = page->tp_Owner ? page->tp_Owner->wc_Window : nullptr) {
            d.dsp_WinBox[0] = w->LeftEdge;
            d.dsp_WinBox[1] = w->TopEdge;
            d.dsp_WinBox[2] = w->Width;
            d.dsp_WinBox[3] = w->Height;
        }
    d.dsp_Zoom = UBYTE(Value(g, D_MAGNIFY, 20));
    return 0;
}

// ---- Borders ----------------------------------------------------------------------------------------------

enum : WORD { B_STRIPS = 1, B_POSITION, B_COMMAND, B_INFO, B_TABS, B_OPTIONS, B_MAIN, B_COUNT };
enum : WORD { T_POSITION = 33, T_COMMAND = 34, T_STRIPS = 35, T_POSITIONS = 43, T_COMMANDS = 48, T_INFO = 51,
              T_SHOW = 52, T_TABS = 53, T_TABBOXES = 54 };
// Indexed by the row of the position cycle. positionOfCode searches it the other way, so the codes
// must stay distinct.
const UBYTE kCodeOfPosition[5] = {2, 1, 3, 4, 0};   // Left, Top, Right, Bottom, Hide

// Code 2 gives row 0 and code 0 gives row 4. A code not in the table also gives row 4, Hide.
LONG positionOfCode(UBYTE code) {
    for (LONG i = 0; i < 5; i++)
        if (kCodeOfPosition[i] == code) return i;
    return 4;
}

IPTR pfd_StripPosHook(struct RequesterObject *object, IPTR, IPTR, IPTR);

const struct TemplateEntry *bordersTemplate() {
    static struct TemplateEntry e[B_COUNT];
    static struct LayoutSpec specs[6];
    static const WORD kOptions[] = {B_POSITION, B_COMMAND, B_INFO, B_TABS, LS_END};
    static const WORD kMain[] = {B_STRIPS, B_OPTIONS, LS_END};
    static const bool made = [] {
        Placeholder(e[0]);
        // The list is declared without rows; pfd_BordersObjects attaches the labels once the
        // object exists.
        Entry(e[B_STRIPS], OBJK_LIST, 1, 1, TEL_NONE);
        e[B_STRIPS].te_W4 = 16;
        e[B_STRIPS].te_Aux1 = 8;
        e[B_STRIPS].te_Value = 0;
        Entry(e[B_POSITION], OBJK_CYCLE, 0, 5, T_POSITION, pfd_StripPosHook);
        Texts(e[B_POSITION], specs[0], T_POSITIONS, 5);
        Entry(e[B_COMMAND], OBJK_CYCLE, 0, 3, T_COMMAND);
        Texts(e[B_COMMAND], specs[1], T_COMMANDS, 3);
        Entry(e[B_INFO], OBJK_CHECK, 1, 1, T_INFO);
        Texts(e[B_INFO], specs[2], T_SHOW, 1);
        Entry(e[B_TABS], OBJK_CHECK, 1, 2, T_TABS);
        Texts(e[B_TABS], specs[3], T_TABBOXES, 2);
        Group(e[B_OPTIONS], specs[4], OBJK_GRID, 1, TEL_NONE, kOptions);
        Group(e[B_MAIN], specs[5], OBJK_GRID, 2, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

// Row 4 is Hide, where choosing a strip has no use. Any other row makes the list available again.
void ghostStrips(struct ObjectGroup *g) { Ghost(Object(g, B_STRIPS), Value(g, B_POSITION) == 4); }

IPTR pfd_StripPosHook(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    if (object) ghostStrips(object->ro_Group);
    return IPTR(-2);
}

IPTR pfd_BordersObjects(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *st = static_cast<ViewPageState *>(hook->h_Data);
    if (!st) return 0;
    const struct DispPrefs &d = *st->disp;
    if (m->ihm_Event == ITEMEV_BEFORE) {
        switch (m->ihm_Slot) {
        case B_POSITION: m->ihm_Value = positionOfCode(d.dsp_StripPos); break;
        // A hidden command strip shows as row 2. Otherwise kinds 1 and 2 become rows 0 and 1, and
        // a kind outside that range falls back to row 0.
        case B_COMMAND: m->ihm_Value = !d.dsp_CommandShown ? 2 : d.dsp_CommandStrip >= 1 && d.dsp_CommandStrip <= 2 ? d.dsp_CommandStrip - 1 : 0; break;
        case B_INFO: m->ihm_Value = d.dsp_InfoStrip ? 1 : 0; break;
        // The two boxes stand for bits 0x1 and 0x4, which are not neighbours, so they are packed
        // into box bits 1 and 2: a stored 0x5 becomes 3.
        case B_TABS: m->ihm_Value = ((d.dsp_ClickTabs & 0x1) ? 1 : 0) | ((d.dsp_ClickTabs & 0x4) ? 2 : 0); break;
        default: break;
        }
        return 0;
    }
    if (m->ihm_Event == ITEMEV_MADE && m->ihm_Slot == B_STRIPS) {
        // Strips are stored from 1 and rows count from 0: strip 3 selects row 2, and a value
        // outside 1 to 8 selects row 0.
        const LONG row = d.dsp_Strip >= 1 && d.dsp_Strip <= 8 ? d.dsp_Strip - 1 : 0;
        const struct TagItem tags[] = {{GUIA_ListItems, IPTR(&st->strips.list)}, {GUIA_ListSelected, IPTR(row)},
                                       {TAG_DONE, 0}};
        SetGuiAttrsA(m->ihm_Object, tags);
    }
    struct TabPage *page = currentPage(m->ihm_Requester);
    if (!page || !AllMade(m, page)) return 0;
    // Either one or the other: on a locked page ghostStrips would switch the list back on whenever
    // the position is not Hide.
    if (st->locked) ghostAll(page->tp_Group);
    else ghostStrips(page->tp_Group);
    return 0;
}

WORD pfd_BordersLeave(struct TabPage *page, struct ObjectGroup *g, LONG) {
    auto *st = static_cast<ViewPageState *>(page->tp_HookData);
    if (!st || !g) return 0;
    struct DispPrefs &d = *st->disp;
    const LONG pos = Value(g, B_POSITION);
    // A row outside the table is stored as Hide, which keeps the index within the five codes.
    d.dsp_StripPos = kCodeOfPosition[pos >= 0 && pos < 5 ? pos : 4];
    const LONG row = Value(g, B_STRIPS, -1);
    // With no row selected, the default of -1 fails this test and the stored strip stays.
    if (row >= 0 && row < 8) d.dsp_Strip = UBYTE(row + 1);
    const LONG command = Value(g, B_COMMAND);
    if (command == 2) d.dsp_CommandShown = 0;   // the kind is kept
    else {
        d.dsp_CommandShown = 1;
        // The reverse of loading: row 0 stores kind 1 and row 1 stores kind 2.
        d.dsp_CommandStrip = UBYTE(command + 1);
    }
    d.dsp_InfoStrip = UBYTE(Box(g, B_INFO, 0) ? 1 : 0);
    // Clears and sets just bits 0x1 and 0x4; the other bits of the byte pass through.
    d.dsp_ClickTabs = UBYTE((d.dsp_ClickTabs & ~0x5) | (Box(g, B_TABS, 0) ? 0x1 : 0) | (Box(g, B_TABS, 1) ? 0x4 : 0));
    return 0;
}

// ---- Rulers -----------------------------------------------------------------------------------------------

enum : WORD { R_RULERS = 1, R_UNIT, R_STYLE, R_MAIN, R_COUNT };

// Titles and choices follow each other in the string table: title 0 with choices 1 to 3, title 4
// with 5 to 7, title 8 with 9 and 10.
const struct TemplateEntry *rulersTemplate() {
    static struct TemplateEntry e[R_COUNT];
    static struct LayoutSpec specs[4];
    static const WORD kMain[] = {R_RULERS, R_UNIT, R_STYLE, LS_END};
    static const bool made = [] {
        Placeholder(e[0]);
        Entry(e[R_RULERS], OBJK_CYCLE, 0, 3, 0);
        Texts(e[R_RULERS], specs[0], 1, 3);
        Entry(e[R_UNIT], OBJK_CYCLE, 0, 3, 4);
        Texts(e[R_UNIT], specs[1], 5, 3);
        Entry(e[R_STYLE], OBJK_CYCLE, 0, 2, 8);
        Texts(e[R_STYLE], specs[2], 9, 2);
        Group(e[R_MAIN], specs[3], OBJK_GRID, 1, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

IPTR pfd_RulersObjects(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *st = static_cast<ViewPageState *>(hook->h_Data);
    if (!st) return 0;
    const struct DispPrefs &d = *st->disp;
    if (m->ihm_Event == ITEMEV_BEFORE) {
        switch (m->ihm_Slot) {
        // The stored numbers are the cycle rows themselves, so loading and pfd_RulersLeave need no
        // conversion.
        case R_RULERS: m->ihm_Value = d.dsp_Rulers; break;
        case R_UNIT: m->ihm_Value = d.dsp_Unit; break;
        case R_STYLE: m->ihm_Value = d.dsp_RulerStyle; break;
        default: break;
        }
        return 0;
    }
    struct TabPage *page = currentPage(m->ihm_Requester);
    // Nothing else has to wait for the complete group on this page, so the locked case is all that
    // is handled here.
    if (page && AllMade(m, page) && st->locked) ghostAll(page->tp_Group);
    return 0;
}

WORD pfd_RulersLeave(struct TabPage *page, struct ObjectGroup *g, LONG) {
    auto *st = static_cast<ViewPageState *>(page->tp_HookData);
    if (!st || !g) return 0;
    st->disp->dsp_Rulers = UBYTE(Value(g, R_RULERS));
    st->disp->dsp_Unit = WORD(Value(g, R_UNIT));
    st->disp->dsp_RulerStyle = UBYTE(Value(g, R_STYLE));
    return 0;
}

} // namespace

ULONG pfd_DisplayInit(struct TabPage *page) {
    ViewPageState *st = makeState(page);
    if (!st) return 0;
    setPage(page, st, pfd_DisplayObjects, pfd_DisplayLeave, pfd_ViewFree, displayTemplate(), D_COUNT);
    return 1;
}

ULONG pfd_BordersInit(struct TabPage *page) {
    ViewPageState *st = makeState(page);
    if (!st) return 0;
    // The strip names are made before setPage, so when they fail the state can be freed without
    // the page holding hooks that point to it.
    if (!MakeLabels(st->strips, table(), T_STRIPS, 8)) {
        pfd_FreeState(page, st);
        return 0;
    }
    setPage(page, st, pfd_BordersObjects, pfd_BordersLeave, pfd_ViewFree, bordersTemplate(), B_COUNT);
    return 1;
}

ULONG pfd_RulersInit(struct TabPage *page) {
    ViewPageState *st = makeState(page);
    if (!st) return 0;
    setPage(page, st, pfd_RulersObjects, pfd_RulersLeave, pfd_ViewFree, rulersTemplate(), R_COUNT);
    return 1;
}
