// Button panels: groups of picture buttons (one-of, toggles, push buttons) that an icon strip shows. The
// program's hooks lay the cells out (574) and draw them (575); PanelDefaultAction does both by default.
#include "toolkit/panel.h"
#include "windows/window.h"

#include "plat/graphics.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

struct PanelPriv {
    std::vector<struct PanelEntry> entries;   // the end entry follows the last
    std::vector<ULONG> states;                // per entry: a header's (or single button's) group state
    std::vector<struct WinBox> cells;         // per entry; left past right: no cell
    qvs::GuiObject *strip = nullptr;
    LONG pressed = -1;
    LONG gap = 0, padding = 0;
    // Pens the default drawing obtained, given back with the panel.
    struct PenInfo *pens = nullptr;
    LONG background = -1;
    ULONG backgroundRgb = 0;
    std::vector<std::pair<ULONG, LONG>> rgbPens;   // colour, pen
};

PanelPriv *pp(struct ButtonPanel *p) { return static_cast<PanelPriv *>(p->pnl_Private); }

struct QvShellBase *baseOf(struct ButtonPanel *p) {
    return p->pnl_Window ? qvs::priv(p->pnl_Window)->base : nullptr;
}

void publish(struct ButtonPanel *p) {
    PanelPriv *v = pp(p);
    p->pnl_Entries = v->entries.data();
    p->pnl_Count = ULONG(v->entries.size() - 1);
}

bool isHeader(const struct PanelEntry &e) { return e.pe_Kind == PEK_HEADER; }
bool isButton(const struct PanelEntry &e) {
    return e.pe_Kind == PEK_BUTTON || (isHeader(e) && (e.pe_Flags & PEF_OWNBUTTON));
}

// The entry that holds the button's group state: its header, or the button itself (a header of its own).
LONG groupOf(PanelPriv *v, LONG i) {
    if (isHeader(v->entries[size_t(i)])) return i;
    for (LONG k = i - 1; k >= 0; k--)
        if (isHeader(v->entries[size_t(k)])) return k;
    return -1;
}

LONG indexInGroup(PanelPriv *v, LONG i) {
    const LONG g = groupOf(v, i);
    if (g == i) return 0;
    LONG n = 0;
    for (LONG k = g + 1; k < i; k++)
        if (v->entries[size_t(k)].pe_Kind == PEK_BUTTON) n++;
    return n;
}

ULONG groupFlags(PanelPriv *v, LONG i) {
    const LONG g = groupOf(v, i);
    return g >= 0 ? v->entries[size_t(g)].pe_Flags : 0;
}

bool selected(PanelPriv *v, LONG i) {
    if (i == v->pressed) return true;
    const LONG g = groupOf(v, i);
    if (g < 0) return false;
    const ULONG flags = v->entries[size_t(g)].pe_Flags;
    if (!(flags & (PEF_ONEOF | PEF_TOGGLE))) return false;
    const LONG k = indexInGroup(v, i);
    return k < 32 && (v->states[size_t(g)] & (1UL << k));
}

// The picture of an entry, NULL without one (headers of groups, numbers past the count).
const UWORD *picture(struct ButtonPanel *p, const struct PanelEntry &e) {
    const struct PanelImageDesc &im = p->pnl_Image;
    if (!isButton(e) || !im.pid_Pixels || e.pe_Value >= im.pid_Count) return nullptr;
    const size_t words = size_t(im.pid_Words) * im.pid_Height * im.pid_Planes;
    return im.pid_Pixels + size_t(e.pe_Value) * words;
}

IPTR layoutCall(struct ButtonPanel *p, APTR msg) {
    if (p->pnl_LayoutHook && p->pnl_LayoutHook->h_Entry) return CallHookPkt(p->pnl_LayoutHook, p, msg);
    return qvs_PanelDefaultAction(p, msg, baseOf(p));
}

IPTR hookCall(struct ButtonPanel *p, APTR msg) {
    return p->pnl_Hook.h_Entry ? CallHookPkt(&p->pnl_Hook, p, msg) : 0;
}

void drawCell(struct ButtonPanel *p, LONG i, struct RastPort *rp) {
    PanelPriv *v = pp(p);
    const struct WinBox &b = v->cells[size_t(i)];
    if (b.wb_Right < b.wb_Left || !rp) return;
    struct PanelDrawMsg m = {PNLMSG_DRAWCELL, ULONG(selected(v, i) ? 1 : 0), &v->entries[size_t(i)], rp, &b};
    layoutCall(p, &m);
}

void redrawCell(struct ButtonPanel *p, LONG i) {
    PanelPriv *v = pp(p);
    if (!v->strip || !v->strip->attached || !v->strip->wc || !v->strip->wc->wc_Window) return;
    drawCell(p, i, v->strip->wc->wc_Window->RPort);
}

void redrawGroup(struct ButtonPanel *p, LONG g) {
    PanelPriv *v = pp(p);
    for (LONG i = g; i < LONG(v->entries.size()) - 1; i++) {
        if (i > g && isHeader(v->entries[size_t(i)])) break;
        if (isButton(v->entries[size_t(i)])) redrawCell(p, i);
    }
}

LONG stdPen(struct PenInfo *info, ULONG which) {
    if (which > 6) which = STDPEN_TEXT;
    return info ? info->pi_StdPens[which] : LONG(which);
}

// The pen of a palette entry: a standard pen (bit 31), else a shared pen for the colour (the text pen
// when none is left).
LONG paletteEntryPen(struct ButtonPanel *p, ULONG spec) {
    PanelPriv *v = pp(p);
    struct PenInfo *info = p->pnl_Window ? p->pnl_Window->wc_DrawInfo : nullptr;
    if (spec & 0x80000000UL) return stdPen(info, spec & 0xFF);
    const ULONG rgb = spec & 0xFFFFFF;
    for (auto &pr : v->rgbPens)
        if (pr.first == rgb) return pr.second;
    LONG pen = info ? qvs_ObtainRgbPen(info, rgb, 0, baseOf(p)) : -1;
    if (pen >= 0) {
        v->pens = info;
        v->rgbPens.push_back({rgb, pen});
        return pen;
    }
    return stdPen(info, STDPEN_TEXT);
}

LONG backgroundPen(struct ButtonPanel *p) {
    PanelPriv *v = pp(p);
    if (v->background >= 0 && v->backgroundRgb == p->pnl_Background) return v->background;
    v->background = paletteEntryPen(p, p->pnl_Background & 0xFFFFFF);
    v->backgroundRgb = p->pnl_Background;
    return v->background;
}

void defaultDraw(struct ButtonPanel *p, const struct PanelDrawMsg *m) {
    struct RastPort *rp = m->pdr_RastPort;
    const struct WinBox *b = m->pdr_Box;
    if (!rp || !b || b->wb_Right < b->wb_Left || b->wb_Bottom < b->wb_Top) return;
    const qvs::Pens pens = qvs::PensOf(p->pnl_Window);
    const LONG w = b->wb_Right - b->wb_Left + 1, h = b->wb_Bottom - b->wb_Top + 1;
    SetDrMd(rp, JAM1);
    SetAPen(rp, m->pdr_State ? pens.fill : ULONG(backgroundPen(p)));
    RectFill(rp, b->wb_Left, b->wb_Top, b->wb_Right, b->wb_Bottom);
    if (m->pdr_State) qvs::Bevel(rp, b->wb_Left, b->wb_Top, w, h, pens.shadow, pens.shine);
    else qvs::Bevel(rp, b->wb_Left, b->wb_Top, w, h, pens.shine, pens.shadow);
    if (!m->pdr_Entry) return;
    const UWORD *pic = picture(p, *m->pdr_Entry);
    if (!pic) return;
    const struct PanelImageDesc &im = p->pnl_Image;
    const LONG pw = std::min<LONG>(im.pid_Width, w - 2), ph = std::min<LONG>(im.pid_Height, h - 2);
    if (pw <= 0 || ph <= 0) return;
    const LONG x = b->wb_Left + 1 + (w - 2 - pw) / 2, y = b->wb_Top + 1 + (h - 2 - ph) / 2;
    const LONG rowBytes = LONG(im.pid_Planes) * im.pid_Words * 2;
    for (UWORD plane = 0; plane < std::max<UWORD>(im.pid_Planes, 1); plane++) {
        const ULONG spec = im.pid_Palette && plane < im.pid_Planes ? im.pid_Palette[plane] : 0x80000001UL;
        SetAPen(rp, ULONG(paletteEntryPen(p, spec)));
        // Rows keep the bytes of the file: the leftmost pixel is the top bit of the first byte.
        const UBYTE *src = reinterpret_cast<const UBYTE *>(pic) + size_t(plane) * im.pid_Words * 2;
        BltTemplate(src, 0, rowBytes, rp, x, y, pw, ph);
    }
}

// Without a layout hook: one row from the cursor, a cell per picture.
void defaultLayout(struct ButtonPanel *p, struct PanelLayoutMsg *m) {
    if (!m->plm_Box || !m->plm_Image) return;
    PanelPriv *v = pp(p);
    const LONG w = p->pnl_Image.pid_Width + 2 + 2 * v->padding, h = p->pnl_Image.pid_Height + 2 + 2 * v->padding;
    m->plm_Box->wb_Left = m->plm_X;
    m->plm_Box->wb_Top = m->plm_Y;
    m->plm_Box->wb_Right = WORD(m->plm_X + w - 1);
    m->plm_Box->wb_Bottom = WORD(m->plm_Y + h - 1);
    m->plm_X = WORD(m->plm_X + w + v->gap);
}

bool copyEntries(PanelPriv *v, const struct PanelEntry *entries) {
    try {
        v->entries.clear();
        for (const struct PanelEntry *e = entries; e && e->pe_Kind != PEK_END; e++) v->entries.push_back(*e);
        v->entries.push_back(PanelEntry {});
        v->states.assign(v->entries.size(), 0);
        v->cells.assign(v->entries.size(), WinBox {0, 0, -1, -1});
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

namespace qvs {

void PanelLayout(struct ButtonPanel *p, const struct WinBox &box, LONG gap, LONG padding) {
    PanelPriv *v = pp(p);
    v->gap = gap;
    v->padding = padding;
    struct PanelLayoutMsg m = {PNLMSG_LAYOUT, 0, nullptr, nullptr, nullptr, box.wb_Left, box.wb_Top};
    for (size_t i = 0; i + 1 < v->entries.size(); i++) {
        v->cells[i] = WinBox {0, 0, -1, -1};
        m.plm_Entry = &v->entries[i];   // the first is the panel's button list itself
        m.plm_Image = picture(p, v->entries[i]);
        m.plm_Box = &v->cells[i];
        layoutCall(p, &m);
        if (!isButton(v->entries[i])) v->cells[i] = WinBox {0, 0, -1, -1};   // headers have no cell
    }
}

void PanelDraw(struct ButtonPanel *p, struct RastPort *rp) {
    PanelPriv *v = pp(p);
    for (size_t i = 0; i + 1 < v->entries.size(); i++) drawCell(p, LONG(i), rp);
}

LONG PanelButtonAt(struct ButtonPanel *p, LONG x, LONG y) {
    PanelPriv *v = pp(p);
    for (size_t i = 0; i + 1 < v->entries.size(); i++) {
        const struct WinBox &b = v->cells[i];
        if (b.wb_Right >= b.wb_Left && x >= b.wb_Left && x <= b.wb_Right && y >= b.wb_Top && y <= b.wb_Bottom &&
            isButton(v->entries[i]))
            return LONG(i);
    }
    return -1;
}

bool PanelReportsOnPress(struct ButtonPanel *p, LONG i) { return (groupFlags(pp(p), i) & PEF_REPORTDOWN) != 0; }

void PanelPress(struct ButtonPanel *p, LONG i, struct RastPort *rp) {
    PanelPriv *v = pp(p);
    v->pressed = i;
    drawCell(p, i, rp);
}

void PanelRelease(struct ButtonPanel *p, LONG i, bool hit, struct RastPort *rp) {
    PanelPriv *v = pp(p);
    v->pressed = -1;
    const LONG g = groupOf(v, i);
    struct PanelHitMsg m {};
    m.phm_Position = ULONG(i);
    m.phm_Entry = &v->entries[size_t(i)];
    m.phm_Group = g >= 0 ? v->entries[size_t(g)].pe_Group : 0;
    m.phm_Index = indexInGroup(v, i);
    if (!hit) {
        drawCell(p, i, rp);
        m.phm_Type = PNLMSG_MISSED;
        hookCall(p, &m);
        return;
    }
    const ULONG flags = g >= 0 ? v->entries[size_t(g)].pe_Flags : PEF_PUSH;
    const ULONG bit = m.phm_Index < 32 ? 1UL << m.phm_Index : 0;
    ULONG state = g >= 0 ? v->states[size_t(g)] : 0;
    if (flags & PEF_ONEOF) {
        state = bit;   // the group's other buttons go off
        m.phm_State = state;
    } else if (flags & PEF_TOGGLE) {
        state ^= bit;
        m.phm_State = (ULONG(m.phm_Index) << 24) | (state & 0xFFFFFF);
    } else {
        m.phm_State = v->entries[size_t(i)].pe_Value;
    }
    if (g >= 0) v->states[size_t(g)] = state;
    m.phm_GroupState = state;
    if (g >= 0) redrawGroup(p, g);
    else drawCell(p, i, rp);
    m.phm_Type = PNLMSG_HIT;
    hookCall(p, &m);
}

void PanelUnpress(struct ButtonPanel *p, LONG i, struct RastPort *rp) {
    pp(p)->pressed = -1;
    drawCell(p, i, rp);
}

void PanelHelp(struct ButtonPanel *p, LONG i, bool on) {
    PanelPriv *v = pp(p);
    if (i < 0 || i >= LONG(v->entries.size()) - 1) return;
    const LONG g = groupOf(v, i);
    struct PanelHitMsg m {};
    m.phm_Type = on ? PNLMSG_HELPON : PNLMSG_HELPOFF;
    m.phm_Position = ULONG(i);
    m.phm_Entry = &v->entries[size_t(i)];
    m.phm_Group = g >= 0 ? v->entries[size_t(g)].pe_Group : 0;
    m.phm_Index = indexInGroup(v, i);
    m.phm_GroupState = g >= 0 ? v->states[size_t(g)] : 0;
    hookCall(p, &m);
}

void PanelDrag(struct ButtonPanel *p, struct IntuiMessage *im) {
    struct PanelDragMsg m = {PNLMSG_DRAG, 0, im};
    hookCall(p, &m);
}

void PanelSetOwner(struct ButtonPanel *p, GuiObject *strip) { pp(p)->strip = strip; }

} // namespace qvs

// A panel from the entries (a zero kind ends them) for the window; no hooks, no pictures yet.
extern "C" struct ButtonPanel *qvs_CreateButtonPanel(struct WinContext *wc, const struct PanelEntry *entries,
                                                     struct QvShellBase *) {
    auto *p = static_cast<struct ButtonPanel *>(qvs::AllocClear(sizeof(struct ButtonPanel)));
    if (!p) return nullptr;
    auto *v = new (std::nothrow) PanelPriv();
    if (!v || !copyEntries(v, entries)) {
        delete v;
        qvs::FreeBlock(p);
        return nullptr;
    }
    p->pnl_Private = v;
    p->pnl_Window = wc;
    publish(p);
    return p;
}

// Inserts a copy of the entry before `position` (-1 or past the end: at the end).
extern "C" BOOL qvs_AddPanelButton(struct ButtonPanel *p, const struct PanelEntry *entry, LONG position,
                                   struct QvShellBase *) {
    if (!p || !entry || entry->pe_Kind == PEK_END) return FALSE;
    PanelPriv *v = pp(p);
    const size_t n = v->entries.size() - 1;
    const size_t at = position < 0 || size_t(position) > n ? n : size_t(position);
    try {
        v->entries.insert(v->entries.begin() + long(at), *entry);
        v->states.insert(v->states.begin() + long(at), 0);
        v->cells.insert(v->cells.begin() + long(at), WinBox {0, 0, -1, -1});
    } catch (...) {
        return FALSE;
    }
    v->pressed = -1;
    publish(p);
    if (v->strip && v->strip->ops->set) {
        v->strip->ops->set(v->strip, ICSA_Panel, reinterpret_cast<IPTR>(p));   // lays it out again
        if (v->strip->attached && v->strip->ops->render) v->strip->ops->render(v->strip);
    }
    return TRUE;
}

extern "C" void qvs_FreeButtonPanel(struct ButtonPanel *p, struct QvShellBase *base) {
    if (!p) return;
    PanelPriv *v = pp(p);
    if (v->strip) qvs::StripDropPanel(v->strip, p);
    if (v->pens)
        for (auto &pr : v->rgbPens) qvs_ReleaseRgbPen(v->pens, pr.second, base);
    delete v;
    qvs::FreeBlock(p);
}

// Sets the state of the group with that number (bit k = its button k) and redraws its buttons; no hook.
extern "C" void qvs_SelectPanelButtons(struct ButtonPanel *p, ULONG group, ULONG mask, struct QvShellBase *) {
    if (!p) return;
    PanelPriv *v = pp(p);
    for (size_t i = 0; i + 1 < v->entries.size(); i++) {
        if (!isHeader(v->entries[i]) || v->entries[i].pe_Group != group) continue;
        v->states[i] = mask;
        redrawGroup(p, LONG(i));
        return;
    }
}

// The default answer to the layout hook's messages: 574 places a cell at the cursor, 575 draws a cell with
// its picture (planes as templates in the palette's pens); other messages do nothing.
extern "C" IPTR qvs_PanelDefaultAction(struct ButtonPanel *p, APTR message, struct QvShellBase *) {
    if (!p || !message) return 0;
    switch (*static_cast<const ULONG *>(message)) {
    case PNLMSG_LAYOUT: defaultLayout(p, static_cast<struct PanelLayoutMsg *>(message)); break;
    case PNLMSG_DRAWCELL: defaultDraw(p, static_cast<const struct PanelDrawMsg *>(message)); break;
    default: break;
    }
    return 0;
}
