// Menus: strips, item addresses, enabling, tracking with the right button (MENUVERIFY first), multi-select
// NextSelect chains, check marks and Amiga-key shortcuts.
//
// Geometry (screen coordinates): a menu's title is [LeftEdge, LeftEdge + Width) x [0, BarHeight]; its items lie
// below the bar at (LeftEdge + item->LeftEdge, BarHeight + 1 + item->TopEdge); a sub-item is placed relative to
// its item's box.
#include "intuition/internal.h"

#include "graphics/gfx_internal.h"

#include "plat/cybergraphics.h"
#include "plat/utility.h"

#include <algorithm>
#include <cstring>

#include <vector>

namespace rt::intui {

namespace {

constexpr ULONG kVerifyMillis = 2000;   // real time, also under a frozen clock

struct MenuTrack {
    bool on = false;
    struct Window *win = nullptr;
    struct Menu *menu = nullptr;         // the open menu
    struct MenuItem *item = nullptr;     // the item under the pointer
    struct MenuItem *sub = nullptr;      // the sub-item under the pointer
    UWORD first = MENUNULL;              // picked chain: first number
    struct MenuItem *last = nullptr;     // last picked item (its NextSelect links on)
} g_menu;

// What the open menu looks like: drawn into a bitmap of the screen's size, shown over the screen image in
// the rectangles listed (the bar, the item box, the sub-item box).
struct Overlay {
    struct BitMap *bm = nullptr;
    ScreenRec *screen = nullptr;
    std::vector<struct Rectangle> rects;
} g_overlay;

void freeOverlay() {
    if (g_overlay.bm) FreeBitMap(g_overlay.bm);
    g_overlay = {};
}

// The box that holds a chain of items placed at (x, y): around the items themselves, so that a sub-menu (its
// items start beside their item) leaves the menu's own items uncovered.
struct Rectangle chainBox(struct MenuItem *first, LONG x, LONG y) {
    if (!first) return {WORD(x - 2), WORD(y - 1), WORD(x + 1), WORD(y + 1)};
    LONG x0 = x + first->LeftEdge, y0 = y + first->TopEdge, x1 = x0, y1 = y0;
    for (struct MenuItem *it = first; it; it = it->NextItem) {
        x0 = std::min<LONG>(x0, x + it->LeftEdge);
        y0 = std::min<LONG>(y0, y + it->TopEdge);
        x1 = std::max<LONG>(x1, x + it->LeftEdge + it->Width);
        y1 = std::max<LONG>(y1, y + it->TopEdge + it->Height);
    }
    return {WORD(x0 - 2), WORD(y0 - 1), WORD(x1 + 1), WORD(y1 + 1)};
}

void drawChain(struct RastPort *rp, ScreenRec *sr, struct MenuItem *first, LONG x, LONG y, struct MenuItem *hot,
               bool ghostAll) {
    const struct Rectangle box = chainBox(first, x, y);
    SetDrMd(rp, JAM1);
    SetAPen(rp, sr->pens[BARBLOCKPEN]);
    RectFill(rp, box.MinX, box.MinY, box.MaxX, box.MaxY);
    SetAPen(rp, sr->pens[BARDETAILPEN]);
    Move(rp, box.MinX, box.MinY);
    Draw(rp, box.MaxX, box.MinY);
    Draw(rp, box.MaxX, box.MaxY);
    Draw(rp, box.MinX, box.MaxY);
    Draw(rp, box.MinX, box.MinY);
    for (struct MenuItem *it = first; it; it = it->NextItem) {
        const LONG ix = x + it->LeftEdge, iy = y + it->TopEdge;
        if (it->ItemFill) {
            if (it->Flags & ITEMTEXT) PrintIText(rp, static_cast<struct IntuiText *>(it->ItemFill), ix, iy);
            else DrawImage(rp, static_cast<struct Image *>(it->ItemFill), ix, iy);
        } else if (!(it->Flags & ITEMENABLED) && it->Height <= 8) {   // a separator bar
            SetAPen(rp, sr->pens[BARDETAILPEN]);
            Move(rp, ix + 2, iy + it->Height / 2);
            Draw(rp, ix + it->Width - 3, iy + it->Height / 2);
        }
        if ((it->Flags & CHECKIT) && (it->Flags & CHECKED)) {   // a check mark at the left
            SetAPen(rp, sr->pens[BARDETAILPEN]);
            Move(rp, ix + 3, iy + it->Height / 2);
            Draw(rp, ix + 6, iy + it->Height - 3);
            Draw(rp, ix + 12, iy + 2);
        }
        if (it->SubItem) {   // an arrow for a sub-menu
            SetAPen(rp, sr->pens[BARDETAILPEN]);
            const LONG ax = ix + it->Width - 8, ay = iy + it->Height / 2;
            Move(rp, ax, ay - 3);
            Draw(rp, ax + 3, ay);
            Draw(rp, ax, ay + 3);
        }
        if (ghostAll || !(it->Flags & ITEMENABLED)) {   // ghosted: a 50 % dither in the bar's colour
            static const UWORD dither[2] = {0x8888, 0x2222};
            SetAfPt(rp, const_cast<UWORD *>(dither), 1);
            SetAPen(rp, sr->pens[BARBLOCKPEN]);
            RectFill(rp, ix, iy, ix + it->Width - 1, iy + it->Height - 1);
            SetAfPt(rp, nullptr, 0);
        } else if (it == hot) {
            SetDrMd(rp, COMPLEMENT);
            RectFill(rp, ix, iy, ix + it->Width - 1, iy + it->Height - 1);
            SetDrMd(rp, JAM1);
        }
    }
    g_overlay.rects.push_back(box);
}

// Draws the strip and the open menu; called whenever what is under the pointer changes.
void drawOverlay() {
    struct Window *w = g_menu.win;
    ScreenRec *sr = w ? RecOf(w->WScreen) : nullptr;
    if (!sr) return;
    struct Screen *s = sr->scr;
    if (!g_overlay.bm || g_overlay.screen != sr) {
        freeOverlay();
        g_overlay.bm = AllocBitMap(s->Width, s->Height, 24,
                                   BMF_CLEAR | BMF_SPECIALFMT | SHIFT_PIXFMT(PIXFMT_XRGB8888), nullptr);
        g_overlay.screen = sr;
        if (!g_overlay.bm) return;
        rt_SetBitMapColorMap(g_overlay.bm, s->ViewPort.ColorMap);
    }
    g_overlay.rects.clear();
    struct RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = g_overlay.bm;
    if (sr->font) SetFont(&rp, sr->font);
    const LONG bar = s->BarHeight;
    SetDrMd(&rp, JAM1);
    SetAPen(&rp, sr->pens[BARBLOCKPEN]);
    RectFill(&rp, 0, 0, s->Width - 1, bar - 1);
    g_overlay.rects.push_back({0, 0, WORD(s->Width - 1), WORD(bar - 1)});
    for (struct Menu *m = w->MenuStrip; m; m = m->NextMenu) {
        if (m->MenuName) {
            SetAPen(&rp, sr->pens[BARDETAILPEN]);
            Move(&rp, m->LeftEdge + 4, s->BarVBorder + (sr->font ? sr->font->tf_Baseline : 6));
            const char *name = reinterpret_cast<const char *>(m->MenuName);
            Text(&rp, reinterpret_cast<CONST_STRPTR>(name), ULONG(std::strlen(name)));
        }
        if (m == g_menu.menu) {
            SetDrMd(&rp, COMPLEMENT);
            RectFill(&rp, m->LeftEdge, 0, m->LeftEdge + m->Width - 1, bar - 1);
            SetDrMd(&rp, JAM1);
        }
    }
    if (struct Menu *m = g_menu.menu) {
        const bool off = !(m->Flags & MENUENABLED);
        if (m->FirstItem) drawChain(&rp, sr, m->FirstItem, m->LeftEdge, bar + 1, g_menu.item, off);
        if (g_menu.item && g_menu.item->SubItem)
            drawChain(&rp, sr, g_menu.item->SubItem, m->LeftEdge + g_menu.item->LeftEdge,
                      bar + 1 + g_menu.item->TopEdge, g_menu.sub, off || !(g_menu.item->Flags & ITEMENABLED));
    }
    DeinitRastPort(&rp);
}

UWORD numberOf(struct Menu *strip, struct Menu *menu, struct MenuItem *item, struct MenuItem *sub) {
    UWORD m = 0, i = 0, s = NOSUB;
    for (struct Menu *x = strip; x && x != menu; x = x->NextMenu) m++;
    for (struct MenuItem *x = menu->FirstItem; x && x != item; x = x->NextItem) i++;
    if (sub) {
        s = 0;
        for (struct MenuItem *x = item->SubItem; x && x != sub; x = x->NextItem) s++;
    }
    return UWORD(FULLMENUNUM(m, i, s));
}

bool enabled(struct Menu *menu, struct MenuItem *item, struct MenuItem *sub) {
    if (!(menu->Flags & MENUENABLED)) return false;
    if (item && !(item->Flags & ITEMENABLED)) return false;
    if (sub && !(sub->Flags & ITEMENABLED)) return false;
    return true;
}

// Check marks: a CHECKIT item is set (MENUTOGGLE toggles) and clears the items its MutualExclude names.
void checkItem(struct MenuItem *list, struct MenuItem *it) {
    if (!(it->Flags & CHECKIT)) return;
    if ((it->Flags & MENUTOGGLE) && (it->Flags & CHECKED)) it->Flags &= ~CHECKED;
    else it->Flags |= CHECKED;
    int n = 0;
    for (struct MenuItem *x = list; x; x = x->NextItem, n++)
        if (x != it && n < 32 && (it->MutualExclude & (1L << n))) x->Flags &= ~CHECKED;
}

void pick(struct Window *w, struct Menu *menu, struct MenuItem *item, struct MenuItem *sub) {
    if (!item || !enabled(menu, item, sub)) return;
    if (item->SubItem && !sub) return;   // an item with sub-items is only a way in
    struct MenuItem *target = sub ? sub : item;
    checkItem(sub ? item->SubItem : menu->FirstItem, target);
    const UWORD num = numberOf(w->MenuStrip, menu, item, sub);
    if (g_menu.first == MENUNULL) g_menu.first = num;
    else if (g_menu.last) g_menu.last->NextSelect = num;
    g_menu.last = target;
    target->NextSelect = MENUNULL;
}

bool inBox(LONG x, LONG y, LONG bx, LONG by, LONG bw, LONG bh) { return x >= bx && y >= by && x < bx + bw && y < by + bh; }

void locateOnly(LONG x, LONG y);

void locate(LONG x, LONG y) {
    struct Menu *m = g_menu.menu;
    struct MenuItem *it = g_menu.item, *sub = g_menu.sub;
    locateOnly(x, y);
    if (m != g_menu.menu || it != g_menu.item || sub != g_menu.sub || !g_overlay.bm) drawOverlay();
}

void locateOnly(LONG x, LONG y) {
    struct Window *w = g_menu.win;
    const LONG bar = w->WScreen->BarHeight;
    if (y <= bar) {
        for (struct Menu *m = w->MenuStrip; m; m = m->NextMenu)
            if (x >= m->LeftEdge && x < m->LeftEdge + m->Width) {
                g_menu.menu = m;
                break;
            }
        g_menu.item = nullptr;
        g_menu.sub = nullptr;
        return;
    }
    struct Menu *m = g_menu.menu;
    if (!m) return;
    // a sub-item of the current item first: sub-menus overlap the items beside them
    if (g_menu.item && g_menu.item->SubItem) {
        const LONG ix = m->LeftEdge + g_menu.item->LeftEdge, iy = bar + 1 + g_menu.item->TopEdge;
        for (struct MenuItem *s = g_menu.item->SubItem; s; s = s->NextItem)
            if (inBox(x, y, ix + s->LeftEdge, iy + s->TopEdge, s->Width, s->Height)) {
                g_menu.sub = s;
                return;
            }
    }
    g_menu.sub = nullptr;
    g_menu.item = nullptr;
    for (struct MenuItem *it = m->FirstItem; it; it = it->NextItem)
        if (inBox(x, y, m->LeftEdge + it->LeftEdge, bar + 1 + it->TopEdge, it->Width, it->Height)) {
            g_menu.item = it;
            return;
        }
}

} // namespace

bool MenuTracking() { return g_menu.on; }

// Right button pressed over a window with a strip: the verify round, then tracking.
void MenuBegin(struct Window *w, LONG x, LONG y) {
    g_menu = {};
    g_menu.win = w;
    // every window of the screen that asked for MENUVERIFY hears of it; the active one may cancel
    bool cancel = false;
    std::vector<struct Window *> others;
    for (WinRec *wr : RecOf(w->WScreen)->windows)
        if (wr->win != w && (wr->win->IDCMPFlags & IDCMP_MENUVERIFY)) others.push_back(wr->win);
    Lock().unlock();
    if (w->IDCMPFlags & IDCMP_MENUVERIFY) {
        UWORD answer = MENUHOT;
        SendAndWait(w, IDCMP_MENUVERIFY, MENUHOT, Qualifiers(), kVerifyMillis, &answer);
        cancel = answer == MENUCANCEL;
    }
    for (struct Window *o : others) SendAndWait(o, IDCMP_MENUVERIFY, MENUWAITING, Qualifiers(), kVerifyMillis);
    Lock().lock();
    // While the lock was let go the window may have cleared its strip (a relabel does, and ClearMenuStrip
    // forgets this press): the press opens the strip the window has now, or ends when it has none.
    if (cancel || !RecOf(w) || RecOf(w)->closed || !w->MenuStrip || (w->Flags & WFLG_RMBTRAP)) {
        g_menu = {};
        freeOverlay();
        return;
    }
    g_menu = {};
    g_menu.win = w;
    g_menu.on = true;
    w->Flags |= WFLG_MENUSTATE;   // the window's menus are in use until the button is let go
    locate(x, y);
}

void MenuMove(LONG x, LONG y) {
    if (g_menu.on) locate(x, y);
}

// The left button picks while the right one is held (multi-select).
void MenuSelectClick(LONG x, LONG y) {
    if (!g_menu.on) return;
    locate(x, y);
    pick(g_menu.win, g_menu.menu, g_menu.item, g_menu.sub);
}

void MenuEnd(LONG x, LONG y) {
    if (!g_menu.on) return;
    locate(x, y);
    if (g_menu.menu && g_menu.item) pick(g_menu.win, g_menu.menu, g_menu.item, g_menu.sub);
    struct Window *w = g_menu.win;
    const UWORD first = g_menu.first;
    g_menu = {};
    freeOverlay();
    w->Flags &= ~WFLG_MENUSTATE;
    Send(w, IDCMP_MENUPICK, first, Qualifiers(), nullptr);
}

void MenuForget(struct Window *w) {
    if (g_menu.win == w) {
        g_menu = {};
        freeOverlay();
        w->Flags &= ~WFLG_MENUSTATE;
    }
}

void MenuComposeOverlay(ScreenRec *sr, ULONG *pixels, ULONG pitch) {
    if (!g_menu.on || g_overlay.screen != sr || !g_overlay.bm) return;
    // the overlay is an XRGB bitmap of the screen's size: its rows are copied as they are (a frame with a menu
    // open is composed often, and a pixel at a time was what made it slow); reading it is no change
    rt::gfx::Surface src;
    if (!rt::gfx::readSurfaceOf(g_overlay.bm, src) || src.kind != rt::gfx::Kind::Xrgb) return;
    const LONG sw = std::min<LONG>(sr->scr->Width, src.w), sh = std::min<LONG>(sr->scr->Height, src.h);
    for (const struct Rectangle &r : g_overlay.rects) {
        const LONG x0 = std::max<LONG>(0, r.MinX), y0 = std::max<LONG>(0, r.MinY);
        const LONG x1 = std::min<LONG>(sw - 1, r.MaxX), y1 = std::min<LONG>(sh - 1, r.MaxY);
        for (LONG y = y0; y <= y1 && x0 <= x1; y++) {
            ULONG *row = reinterpret_cast<ULONG *>(reinterpret_cast<UBYTE *>(pixels) + size_t(pitch) * y);
            const auto *from = reinterpret_cast<const uint32_t *>(src.pix + src.pitch * size_t(y));
            for (LONG x = x0; x <= x1; x++) row[x] = from[x] & 0xFFFFFF;
        }
    }
}

namespace {

// The item (or sub-item) an Amiga key names; FALSE when none has it.
bool findShortcut(struct Window *w, UBYTE want, struct Menu **menu, struct MenuItem **item, struct MenuItem **sub) {
    auto match = [&](struct MenuItem *x) { return (x->Flags & COMMSEQ) && ToUpper(UBYTE(x->Command)) == want; };
    for (struct Menu *m = w->MenuStrip; m; m = m->NextMenu)
        for (struct MenuItem *it = m->FirstItem; it; it = it->NextItem) {
            struct MenuItem *s = nullptr;
            if (!match(it)) {
                for (struct MenuItem *x = it->SubItem; x && !s; x = x->NextItem)
                    if (match(x)) s = x;
                if (!s) continue;
            }
            *menu = m;
            *item = it;
            *sub = s;
            return true;
        }
    return false;
}

} // namespace

// Amiga-key shortcuts: TRUE when the key was taken (then no RAWKEY is sent). The window's verify round runs
// first, as for the menu button, so the key meets the enabled state a menu display would show now.
bool MenuShortcut(struct Window *w, UBYTE ch) {
    const UBYTE want = ToUpper(ch);
    struct Menu *m = nullptr;
    struct MenuItem *it = nullptr, *sub = nullptr;
    auto usable = [&] { return w->MenuStrip && !(w->Flags & WFLG_RMBTRAP) && findShortcut(w, want, &m, &it, &sub); };
    if (!usable()) return false;
    if (w->IDCMPFlags & IDCMP_MENUVERIFY) {
        UWORD answer = MENUHOT;
        Lock().unlock();
        SendAndWait(w, IDCMP_MENUVERIFY, MENUHOT, Qualifiers(), kVerifyMillis, &answer);
        Lock().lock();
        if (!RecOf(w) || RecOf(w)->closed || answer == MENUCANCEL) return true;
        if (!usable()) return false;   // the round changed the strip: the key is only a key now
    }
    if (!enabled(m, it, sub)) return false;
    g_menu = {};
    g_menu.win = w;
    pick(w, m, it, sub);
    const UWORD first = g_menu.first;
    g_menu = {};
    Send(w, IDCMP_MENUPICK, first, Qualifiers(), nullptr);
    return true;
}

} // namespace rt::intui

using namespace rt::intui;

extern "C" BOOL SetMenuStrip(struct Window *window, struct Menu *menu) {
    if (!window) return FALSE;
    Guard g(Lock());
    window->MenuStrip = menu;
    return TRUE;
}

extern "C" BOOL ResetMenuStrip(struct Window *window, struct Menu *menu) { return SetMenuStrip(window, menu); }

extern "C" void ClearMenuStrip(struct Window *window) {
    if (!window) return;
    Guard g(Lock());
    MenuForget(window);
    window->MenuStrip = nullptr;
}

extern "C" struct MenuItem *ItemAddress(const struct Menu *menuStrip, ULONG menuNumber) {
    if (menuNumber == MENUNULL) return nullptr;
    const ULONG m = MENUNUM(menuNumber), i = ITEMNUM(menuNumber), s = SUBNUM(menuNumber);
    if (m == NOMENU || i == NOITEM) return nullptr;
    const struct Menu *menu = menuStrip;
    for (ULONG n = 0; menu && n < m; n++) menu = menu->NextMenu;
    if (!menu) return nullptr;
    struct MenuItem *item = menu->FirstItem;
    for (ULONG n = 0; item && n < i; n++) item = item->NextItem;
    if (!item || s == NOSUB) return item;
    struct MenuItem *sub = item->SubItem;
    for (ULONG n = 0; sub && n < s; n++) sub = sub->NextItem;
    return sub;
}

static void setMenuEnabled(struct Window *window, ULONG menuNumber, bool on) {
    if (!window || !window->MenuStrip) return;
    Guard g(Lock());
    const ULONG m = MENUNUM(menuNumber), i = ITEMNUM(menuNumber);
    struct Menu *menu = window->MenuStrip;
    for (ULONG n = 0; menu && n < m; n++) menu = menu->NextMenu;
    if (!menu) return;
    if (i == NOITEM) {
        menu->Flags = on ? UWORD(menu->Flags | MENUENABLED) : UWORD(menu->Flags & ~MENUENABLED);
        return;
    }
    if (struct MenuItem *it = ItemAddress(window->MenuStrip, menuNumber))
        it->Flags = on ? UWORD(it->Flags | ITEMENABLED) : UWORD(it->Flags & ~ITEMENABLED);
}

extern "C" void OnMenu(struct Window *window, ULONG menuNumber) { setMenuEnabled(window, menuNumber, true); }
extern "C" void OffMenu(struct Window *window, ULONG menuNumber) { setMenuEnabled(window, menuNumber, false); }

extern "C" BOOL rt_MenuPoint(struct Window *window, ULONG menuNumber, LONG *x, LONG *y) {
    if (!window || !window->MenuStrip || !window->WScreen) return FALSE;
    Guard g(Lock());
    const ULONG m = MENUNUM(menuNumber), i = ITEMNUM(menuNumber), s = SUBNUM(menuNumber);
    struct Menu *menu = window->MenuStrip;
    for (ULONG n = 0; menu && n < m; n++) menu = menu->NextMenu;
    if (!menu) return FALSE;
    const LONG bar = window->WScreen->BarHeight;
    if (i == NOITEM) {
        *x = menu->LeftEdge + menu->Width / 2;
        *y = bar / 2;
        return TRUE;
    }
    struct MenuItem *item = menu->FirstItem;
    for (ULONG n = 0; item && n < i; n++) item = item->NextItem;
    if (!item) return FALSE;
    LONG ix = menu->LeftEdge + item->LeftEdge, iy = bar + 1 + item->TopEdge;
    if (s == NOSUB) {
        *x = ix + item->Width / 2;
        *y = iy + item->Height / 2;
        return TRUE;
    }
    struct MenuItem *sub = item->SubItem;
    for (ULONG n = 0; sub && n < s; n++) sub = sub->NextItem;
    if (!sub) return FALSE;
    *x = ix + sub->LeftEdge + sub->Width / 2;
    *y = iy + sub->TopEdge + sub->Height / 2;
    return TRUE;
}

extern "C" BOOL rt_PostMenuPick(struct Window *window, UWORD code) {
    if (!window) return FALSE;
    Guard g(Lock());
    WinRec *wr = RecOf(window);
    if (!wr || wr->closed || !(window->IDCMPFlags & IDCMP_MENUPICK)) return FALSE;
    return Send(window, IDCMP_MENUPICK, code, Qualifiers(), nullptr) ? TRUE : FALSE;
}
