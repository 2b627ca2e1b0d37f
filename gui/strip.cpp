// The window's button strip: the switch gadget, the icon strip object and its panel, the icon layout, the
// strip box and the drag to another edge or into the palette.
#include "gui/strip.h"
#include "gui/strips.h"
#include "app/window.h"
#include "app/shared.h"
#include "app/cmd.h"
#include "app/loctables.h"
#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/keymap.h"
#include "plat/stubs/qvshell.h"
#include "text/teda.h"
#include "app/macros.h"

#include <cstring>

namespace {

// Builds, draws and moves the window's row of icon buttons. bst_CreateStrip makes the switch
// gadget and the strip object, and bst_LayoutStrip gives that object a panel filled from one of
// the document's button strips. The panel calls back through two hooks: one places the icons, the
// other runs a button's action, shows its help in the window title and passes drags to
// bst_HandleStripEvent. A finished drag does not move the strip itself but queues a command. The
// panel, its layout record and the strip last shown are kept in the window's data, and
// bst_FreeStrip undoes it all.
constexpr ULONG kStripBackground = 0xCCCCCC;
constexpr ULONG kCmdNextStrip = 171, kCmdHideStrip = 251, kCmdShowPalette = 252;
// Slot 0 is a filler: a release outside the edge zones queues two other commands.
constexpr ULONG kDropCommand[5] = {0, 296, 295, 297, 298};   // by zone: top, left, right, bottom

struct CTAppData *dataOf(struct WinContext *wc) { return static_cast<struct CTAppData *>(wc->wc_Data); }
struct AppShared *sharedOf(struct WinContext *wc) {
    return wc->wc_App ? static_cast<struct AppShared *>(wc->wc_App->sa_Shared) : nullptr;
}
// 0 means hidden; the other positions, less 1, index the drag zones.
WORD stripPos(const struct CTAppData *ad) { return ad->ad_Prefs.dp_DispPrefs.dsp_StripPos; }
bool laced(const struct WinContext *wc) { return wc->wc_GUI.gui_Interlaced != 0; }
// Without draw info the pen number itself serves as the colour.
UBYTE pen(const struct WinContext *wc, int n) { return wc->wc_DrawInfo ? wc->wc_DrawInfo->pi_StdPens[n] : UBYTE(n); }

bool inBox(WORD x, WORD y, const struct WinBox &b) {
    return x >= b.wb_Left && x <= b.wb_Right && y >= b.wb_Top && y <= b.wb_Bottom;
}

CONST_STRPTR stripText(LONG index) { return GetTableString(StripStrings, "T", index); }

// Writes position and size but no end tag, and returns the next free slot for the caller to go on
// from. Boxes include both edges, so 10 to 19 is a width of 10.
struct TagItem *tags4(struct TagItem *t, const struct WinBox &b) {
    t[0] = {GA_Left, IPTR(b.wb_Left)};
    t[1] = {GA_Top, IPTR(b.wb_Top)};
    t[2] = {GA_Width, IPTR(b.wb_Right - b.wb_Left + 1)};
    t[3] = {GA_Height, IPTR(b.wb_Bottom - b.wb_Top + 1)};
    return t + 4;
}

void setPanel(struct CTAppData *ad, struct ButtonPanel *panel) {
    // The panel may be changed while there is no strip object; the object is then simply not told.
    if (!ad->ad_ToolStrip) return;
    const struct TagItem t[2] = {{ICSA_Panel, IPTR(panel)}, {TAG_END, 0}};
    SetGuiAttrsA(ad->ad_ToolStrip, t);
}

// The strip's layout record lives in the window pool; it goes with its panel.
void freePanel(struct WinContext *wc, struct ButtonPanel *panel) {
    if (!panel) return;
    // The record must be freed here, while the panel still holds the pointer to it.
    if (panel->pnl_UserData) FreePoolMem(&wc->wc_GUI.gui_Pool, panel->pnl_UserData);
    panel->pnl_UserData = nullptr;
    FreeButtonPanel(panel);
}

// Null until bst_InitIcons has run for this panel.
struct StripIconData *iconData(struct ButtonPanel *panel) {
    return static_cast<struct StripIconData *>(panel->pnl_UserData);
}

void restoreTitle(struct WinContext *wc) { teda_SetWinTitle(wc); }
void title(struct WinContext *wc, CONST_STRPTR text) {
    // A title of -1 tells Intuition to leave the screen's title as it is.
    if (wc->wc_Window) SetWindowTitles(wc->wc_Window, text, reinterpret_cast<CONST_STRPTR>(-1));
}

// The button's payload as its node holds it: a default button carries only its first 16 bytes.
ULONG payloadSize(const struct StripButton *b) {
    // The button is the payload right behind its node's header, so stepping back one header finds
    // the node. The size is believed when the node's ln_Name points back at the button; otherwise
    // 0 is returned and the button gets no help title.
    auto *node = reinterpret_cast<const struct ShellNode *>(reinterpret_cast<const UBYTE *>(b) - sizeof(struct ShellNode));
    return reinterpret_cast<const void *>(node->sn_Node.ln_Name) == b ? node->sn_PayloadSize : 0;
}

// The help title of a button, or NULL for the normal title.
CONST_STRPTR helpText(struct CTAppData *ad, const struct StripButton *b) {
    if (!b) return nullptr;
    const ULONG size = payloadSize(b);
    // The record must reach past the two bytes of ua_Command before the action may be read at all.
    if (size < offsetof(struct StripButton, sb_Action) + offsetof(struct UserAction, ua_Command) + 2) return nullptr;
    const struct UserAction &a = b->sb_Action;
    switch (a.ua_Kind) {
    case UA_MENU: {
        if (a.ua_Command > 330) return nullptr;
        CONST_STRPTR name = CommandNames[a.ua_Command];
        return name && *name ? name : nullptr;
    }
    case UA_TYPESPECS: return stripText(2);
    case UA_AREXXSCRIPT:
    case UA_TEXTCLIP:
    case UA_AREXXCMD: {
        const ULONG start = offsetof(struct StripButton, sb_Action) + offsetof(struct UserAction, ua_Data);
        if (size <= start) return nullptr;
        // Three limits apply to the text: the bytes the node really holds, the size of ua_Data,
        // and the title buffer less one byte for the NUL.
        ULONG n = size - start;
        if (n > sizeof a.ua_Data) n = sizeof a.ua_Data;
        // Intuition keeps the title's pointer and does not copy the text, so it must stay in the
        // window's data and not in a local buffer.
        char *out = ad->ad_Strip.ss_Title;
        const size_t len = strnlen(reinterpret_cast<const char *>(a.ua_Data), n < sizeof ad->ad_Strip.ss_Title ? n : sizeof ad->ad_Strip.ss_Title - 1);
        if (!len) return nullptr;
        std::memcpy(out, a.ua_Data, len);
        out[len] = 0;
        return out;
    }
    default: return nullptr;
    }
}

}  // namespace

void bst_InitHook(struct Hook *hook, HOOKFUNC function, APTR data) {
    hook->h_Entry = function ? rt_HookEntry : nullptr;
    hook->h_SubEntry = function;
    hook->h_Data = data;
}

struct StripGadget *bst_InitStripGadget(struct WinContext *wc, struct AppShared *shared, struct StripGadget *g) {
    struct CTAppData *ad = dataOf(wc);
    std::memset(g, 0, sizeof *g);
    // Any other gadget passed in gets the panel button's box and the ";" label.
    const bool own = g == &ad->ad_Strip.ss_Gadget;
    const struct WinBox &at = own ? ad->ad_Layout.dl_StripBox : ad->ad_Layout.dl_PanelButtonBox;
    const WORD pos = stripPos(ad);
    std::strcpy(g->sgd_Label, own && (pos == STRIP_LEFT || pos == STRIP_RIGHT) ? "<" : ";");
    struct Gadget &gad = g->sgd_Gadget.sg_Gadget;
    gad.LeftEdge = at.wb_Left;
    gad.TopEdge = at.wb_Top;
    gad.Width = WORD((shared ? shared->as_ButtonImages.ImgWidth : 0) + 2);
    gad.Height = WORD((shared ? shared->as_ButtonImages.ImgHeight : 0) + 2);
    gad.Flags = GFLG_GADGIMAGE;
    gad.Activation = GACT_RELVERIFY;
    gad.GadgetType = GTYP_BOOLGADGET;
    // The 1 marks the gadget as set up: bst_FreeStrip and bst_DrawStripBox test it. It is set
    // before the frames are made, so a gadget left without them is still removed.
    gad.GadgetID = 1;
    gad.UserData = ad;
    g->sgd_Gadget.sg_Owner = wc;
    struct IntuiText &t = g->sgd_Text;
    t.FrontPen = pen(wc, 1);
    t.DrawMode = JAM1;
    t.ITextFont = shared ? &shared->as_RulerFontAttr : nullptr;
    t.IText = reinterpret_cast<UBYTE *>(g->sgd_Label);
    const WORD fontH = t.ITextFont ? WORD(t.ITextFont->ta_YSize) : 8;
    // With a height of 18 and a font of 8 this gives 4 on an interlaced screen and 5 on others.
    t.TopEdge = WORD((gad.Height - fontH) / 2 - 1 + (laced(wc) ? 0 : 1));
    t.LeftEdge = WORD((gad.Width - IntuiTextLength(&t)) / 2);
    gad.GadgetText = &t;
    struct Image *normal = CreateFrameImage(wc, FRAME_RAISED | FRAME_BUTTON, 0, gad.Width, gad.Height);
    // The gadget stays usable without frames. If just the selected frame fails, the normal one is
    // kept and the highlight flags are left alone.
    if (!normal) return g;
    struct Image *selected = CreateFrameImage(wc, FRAME_BUTTON, 1, gad.Width, gad.Height);
    gad.GadgetRender = normal;
    gad.SelectRender = selected;
    if (selected) gad.Flags = UWORD((gad.Flags & ~GFLG_GADGHIGHBITS) | GFLG_GADGHIMAGE);
    return g;
}

UWORD bst_CreateStrip(struct WinContext *wc, struct CTAppData *ad, struct AppShared *shared) {
    bst_InitStripGadget(wc, shared, &ad->ad_Strip.ss_Gadget);
    ad->ad_Strip.ss_Gadget.sgd_Gadget.sg_Hook = bst_StripGadgetHook;
    const WORD pos = stripPos(ad);
    if (pos && wc->wc_Window) AddGadget(wc->wc_Window, &ad->ad_Strip.ss_Gadget.sgd_Gadget.sg_Gadget, 0);
    // Six tags: the context, four for the box and the end.
    struct TagItem t[6];
    t[0] = {GUIA_Context, IPTR(wc)};
    struct TagItem *end = tags4(t + 1, ad->ad_Layout.dl_StripIconBox);
    *end = {TAG_END, 0};
    ad->ad_ToolStrip = NewGuiObjectA(nullptr, ICONSTRIP_CLASS, t);
    if (!ad->ad_ToolStrip) return 0;
    // The object must exist before this, as setPanel skips a missing one; it joins the window once
    // its panel is set.
    bst_ShowStrip(wc, ad, ad->ad_Prefs.dp_DispPrefs.dsp_Strip);
    if (pos) AddGuiObject(wc, ad->ad_ToolStrip);
    return 1;
}

void bst_FreeStrip(struct WinContext *wc, struct CTAppData *ad) {
    // The object goes first because it refers to the panel freed next.
    if (ad->ad_ToolStrip) DisposeGuiObject(ad->ad_ToolStrip);
    ad->ad_ToolStrip = nullptr;
    freePanel(wc, ad->ad_Strip.ss_Panel);
    ad->ad_Strip.ss_Panel = nullptr;
    struct Gadget &gad = ad->ad_Strip.ss_Gadget.sgd_Gadget.sg_Gadget;
    if (gad.GadgetID == 1) {
        // The gadget leaves the window before its frames are freed, since Intuition would still
        // draw from them. Clearing the record afterwards resets GadgetID, so a second call finds
        // nothing to free.
        if (wc->wc_Window) RemoveGadget(wc->wc_Window, &gad);
        if (gad.GadgetRender) FreeFrameImage(static_cast<struct Image *>(gad.GadgetRender));
        if (gad.SelectRender) FreeFrameImage(static_cast<struct Image *>(gad.SelectRender));
        std::memset(&ad->ad_Strip.ss_Gadget, 0, sizeof ad->ad_Strip.ss_Gadget);
    }
}

// Answers the strip to show after the one with this id. Strips without buttons are passed over:
// with ids 1, 2 (empty) and 3, id 1 leads to 3 and id 3 back to 1. An id of 0 or one not in the
// list gives the first strip, even an empty one; an empty list gives null.
struct ButtonStrip *bst_NextStrip(struct CTAppData *ad, ULONG id) {
    struct MinList &l = ad->ad_Prefs.dp_ButtonStrips.pl_List;
    auto *first = reinterpret_cast<struct Node *>(l.mlh_Head);
    if (!first || !first->ln_Succ) return nullptr;
    auto stripOf = [](struct Node *n) { return reinterpret_cast<struct ButtonStrip *>(n->ln_Name); };
    if (id == 0) return stripOf(first);
    for (struct Node *n = first; n->ln_Succ; n = n->ln_Succ) {
        if (stripOf(n)->bs_Id != id) continue;
        for (struct Node *m = n->ln_Succ; m->ln_Succ; m = m->ln_Succ)
            if (stripOf(m)->bs_Buttons.pl_Count > 0) return stripOf(m);
        break;
    }
    return stripOf(first);
}

void bst_ShowStrip(struct WinContext *wc, struct CTAppData *ad, LONG number) {
    // bst_LayoutStrip shows the strip after ss_Shown, so the number before the wanted one is
    // stored: 3 stores 2. For 1 an id of 8 is stored, which leads to the first strip when no strip
    // has that id or none with buttons follows it.
    ad->ad_Strip.ss_Shown = number == 1 ? 8 : ULONG(number - 1);
    bst_LayoutStrip(wc, ad);
}

// Replaces the panel and moves on: it shows the strip that follows ss_Shown and records its id, so
// calling it again goes to the next one. To show a particular strip, set ss_Shown first, as
// bst_ShowStrip does.
void bst_LayoutStrip(struct WinContext *wc, struct CTAppData *ad) {
    struct StripState &ss = ad->ad_Strip;
    // The object must let go of the old panel before that is freed.
    setPanel(ad, nullptr);
    freePanel(wc, ss.ss_Panel);
    ss.ss_Panel = nullptr;
    static const struct PanelEntry kEmpty[1] = {{PEK_END, 0, 0, 0, 0, nullptr, nullptr}};
    struct ButtonPanel *panel = CreateButtonPanel(wc, kEmpty);
    if (panel) {
        struct AppShared *shared = sharedOf(wc);
        if (wc->wc_App) LockShellApp(wc->wc_App);
        bst_InitHook(&panel->pnl_Hook, bst_StripPanelHook, nullptr);
        bst_InitHook(&ss.ss_LayoutHook, bst_IconLayoutHook, ad);
        // The hook lies in the window's data, which therefore has to outlive the panel.
        panel->pnl_LayoutHook = &ss.ss_LayoutHook;
        if (shared) bst_DescribeImages(&shared->as_ButtonImages, &panel->pnl_Image);
        panel->pnl_Background = kStripBackground;
        if (struct ButtonStrip *strip = bst_NextStrip(ad, ss.ss_Shown)) {
            ss.ss_Shown = strip->bs_Id;
            auto *head = reinterpret_cast<struct Node *>(strip->bs_Buttons.pl_List.mlh_Head);
            for (struct Node *n = head; n && n->ln_Succ; n = n->ln_Succ) {
                auto *b = reinterpret_cast<struct StripButton *>(n->ln_Name);
                // The entry carries a pointer to the button in the document's list, not a copy, so
                // the strips may not be freed while a panel shows them. tw_ReplaceStrips lays out
                // anew before it frees the old ones for this reason.
                const struct PanelEntry e = {PEK_HEADER, 0, PEF_OWNBUTTON | PEF_PUSH, 0, ULONG(b->sb_Icon), b, nullptr};
                AddPanelButton(panel, &e, -1);
            }
        }
        if (wc->wc_App) UnlockShellApp(wc->wc_App);
    }
    ss.ss_Panel = panel;
    // If no panel could be made, the object is given null and shows no buttons.
    setPanel(ad, panel);
}

void bst_InitIcons(struct WinContext *wc, struct ButtonPanel *panel) {
    struct CTAppData *ad = dataOf(wc);
    WORD count = 0;
    for (ULONG i = 0; i < panel->pnl_Count; i++)
        if (panel->pnl_Entries[i].pe_Kind != PEK_END) count++;
    struct StripIconData *sid = iconData(panel);
    // A record that is large enough is used again; it is replaced when icons have been added
    // beyond its capacity.
    if (!sid || sid->sid_Capacity < count) {
        const WORD cap = count > 0 ? count : 1;
        // Header and slots share one block, so freeing the record frees the slots too.
        auto *fresh = static_cast<struct StripIconData *>(
            AllocPoolMem(&wc->wc_GUI.gui_Pool, sizeof(struct StripIconData) + cap * sizeof(struct IconSlot)));
        // The old record, if there is one, stays in place with its former layout.
        if (!fresh) return;
        std::memset(fresh, 0, sizeof *fresh);
        if (sid) {
            // The drag state moves to the new record, so a layout in the middle of a drag does not
            // lose it.
            fresh->sid_Drag = sid->sid_Drag;
            FreePoolMem(&wc->wc_GUI.gui_Pool, sid);
        }
        fresh->sid_Capacity = cap;
        fresh->sid_Layout.id_Icons = reinterpret_cast<struct IconSlot *>(fresh + 1);
        panel->pnl_UserData = sid = fresh;
    }
    struct IconData &id = sid->sid_Layout;
    WORD marks = 0, k = 0;
    for (ULONG i = 0; i < panel->pnl_Count && k < count; i++) {
        const struct PanelEntry &e = panel->pnl_Entries[i];
        if (e.pe_Kind == PEK_END) continue;
        // Each icon stores how many spaces lie before it. If the first and third of four icons
        // have SBF_SPACEAFTER, the slots get 0, 1, 1, 2.
        id.id_Icons[k++].is_Gap = marks;
        auto *b = static_cast<const struct StripButton *>(e.pe_UserData);
        if (b && (b->sb_Flags & SBF_SPACEAFTER)) marks++;
    }
    id.id_Count = count;
    // Taking the last icon's value leaves out a space after the last icon, which would separate
    // nothing.
    id.id_Gaps = count ? id.id_Icons[count - 1].is_Gap : 0;
    switch (stripPos(ad)) {
    case STRIP_TOP:
    case STRIP_BOTTOM:
        com_InitIconData(ad, panel, ad->ad_Layout.dl_StripIconBox.wb_Left, WORD(ad->ad_Layout.dl_StripIconW), nullptr);
        break;
    case STRIP_LEFT:
    case STRIP_RIGHT: com_InitIconDataV(wc, ad, panel); break;
    default: break;
    }
}

IPTR bst_IconLayoutHook(struct Hook *, APTR object, APTR message) {
    auto *panel = static_cast<struct ButtonPanel *>(object);
    struct WinContext *wc = panel->pnl_Window;
    // Every message starts with its type, which must be read before the pointer is cast to a
    // particular message.
    const ULONG type = *static_cast<const ULONG *>(message);
    if (type == PNLMSG_DRAWCELL) {
        PanelDefaultAction(panel, message);
        return 0;
    }
    if (type != PNLMSG_LAYOUT || !wc) return 0;
    auto *msg = static_cast<struct PanelLayoutMsg *>(message);
    // Layout messages come entry by entry; the first entry marks a new pass, so the shared icon
    // data is worked out once here for the rest.
    if (msg->plm_Entry == panel->pnl_Entries) bst_InitIcons(wc, panel);
    const WORD pos = stripPos(dataOf(wc));
    // A right edge left of the left edge makes the box empty, so the icon takes no room.
    if (!panel->pnl_UserData || pos == STRIP_HIDDEN) {
        *msg->plm_Box = {1, 0, 0, 0};
        return 0;
    }
    com_LayoutIcon(wc, panel, msg, pos == STRIP_LEFT || pos == STRIP_RIGHT);
    return 0;
}

IPTR bst_StripPanelHook(struct Hook *, APTR object, APTR message) {
    auto *panel = static_cast<struct ButtonPanel *>(object);
    struct WinContext *wc = panel->pnl_Window;
    if (!wc) return 0;
    const ULONG type = *static_cast<const ULONG *>(message);
    switch (type) {
    case PNLMSG_HIT: {
        auto *hit = static_cast<struct PanelHitMsg *>(message);
        // An entry without a button still counts as handled but runs nothing.
        auto *b = hit->phm_Entry ? static_cast<struct StripButton *>(hit->phm_Entry->pe_UserData) : nullptr;
        if (b) ctm_doMacro(wc, &b->sb_Action, 4, -1, 0);
        return 1;
    }
    case PNLMSG_HELPON: {
        auto *hit = static_cast<struct PanelHitMsg *>(message);
        auto *b = hit->phm_Entry ? static_cast<const struct StripButton *>(hit->phm_Entry->pe_UserData) : nullptr;
        if (CONST_STRPTR text = helpText(dataOf(wc), b)) title(wc, text);
        else restoreTitle(wc);
        return 0;
    }
    case PNLMSG_HELPOFF: restoreTitle(wc); return 0;
    case PNLMSG_DRAG:
        bst_HandleStripEvent(wc, panel, static_cast<struct PanelDragMsg *>(message)->pdm_Message);
        return 0;
    default: return 0;
    }
}

LONG bst_StripGadgetHook(struct ShellGadget *gadget, struct IntuiMessage *im) {
    // With GACT_RELVERIFY, Intuition reports GADGETUP when the mouse button is let go over the
    // gadget, so sliding off it cancels the switch.
    if (im && im->Class == IDCMP_GADGETUP) cmd_Defer(gadget->sg_Owner, kCmdNextStrip, 1, 0, 0);
    return -2;
}

void bst_DrawDragFrame(struct WinContext *wc, const struct WinBox *frame) {
    if (!wc->wc_Window || !wc->wc_Window->RPort) return;
    // A copy of the RastPort takes the mask, mode and pattern, so the window's own drawing
    // settings stay as they were.
    struct RastPort *rp = CloneRastPort(wc->wc_Window->RPort);
    if (!rp) return;
    SetWrMsk(rp, 1);
    // Complementing inverts the pixels, so drawing the same frame a second time erases it.
    // bst_HandleStripEvent relies on this and must erase with the very box it drew.
    SetDrMd(rp, COMPLEMENT | JAM1);
    SetDrPt(rp, 0xAAAA);
    LONG l = frame->wb_Left, t = frame->wb_Top, r = frame->wb_Right, b = frame->wb_Bottom;
    for (int pass = 0; pass < 4; pass++) {
        Move(rp, l, b);
        Draw(rp, l, t);
        Draw(rp, r, t);
        Draw(rp, r, b);
        Draw(rp, l, b);
        l++, r--;
        // Without interlace the top and bottom edges stay put after the first pass, which makes
        // them thinner than the sides.
        if (laced(wc) || pass >= 1) t++, b--;
    }
    FreeRastPort(rp);
}

// Follows one drag through sd_Drag: a press sets up the zones and draws the frame, a move redraws
// it, and a release erases it and queues the command for the zone. The state lives in the panel's
// layout record, so events before the first layout are ignored.
void bst_HandleStripEvent(struct WinContext *wc, struct ButtonPanel *panel, struct IntuiMessage *im) {
    struct StripIconData *sid = panel ? iconData(panel) : nullptr;
    if (!sid || !im) return;
    struct CTAppData *ad = dataOf(wc);
    struct StripDrag &d = sid->sid_Drag;
    const WORD x = im->MouseX, y = im->MouseY;
    // The drag may arrive as gadget events or as plain mouse buttons; both forms are taken alike.
    const bool press = im->Class == IDCMP_GADGETDOWN || (im->Class == IDCMP_MOUSEBUTTONS && im->Code == SELECTDOWN);
    const bool release = im->Class == IDCMP_GADGETUP || (im->Class == IDCMP_MOUSEBUTTONS && im->Code != SELECTDOWN);
    if (press) {
        d.sd_MouseX = x, d.sd_MouseY = y;
        d.sd_Frame = ad->ad_Layout.dl_StripRect;
        const WORD reach = laced(wc) ? 20 : 10;
        const WORD winW = wc->wc_Window ? wc->wc_Window->Width : 0, winH = wc->wc_Window ? wc->wc_Window->Height : 0;
        struct WinBox z;
        com_CalcBStripRect(wc, &z, STRIP_TOP);
        // Each zone is the strip's box at that edge, stretched out to the window's border and some
        // way inwards, so the pointer need not hit the strip's exact place.
        z.wb_Top = 0, z.wb_Bottom = WORD(z.wb_Bottom + reach);
        d.sd_Zones[0] = z;
        com_CalcBStripRect(wc, &z, STRIP_LEFT);
        z.wb_Left = 0, z.wb_Right = WORD(z.wb_Right + 20);
        d.sd_Zones[1] = z;
        com_CalcBStripRect(wc, &z, STRIP_RIGHT);
        z.wb_Right = winW, z.wb_Left = WORD(z.wb_Left - 20);
        d.sd_Zones[2] = z;
        com_CalcBStripRect(wc, &z, STRIP_BOTTOM);
        z.wb_Bottom = winH, z.wb_Top = WORD(z.wb_Top - reach);
        d.sd_Zones[3] = z;
        // Starting in the present zone means a release without a move queues the command for the
        // position the strip already has.
        d.sd_Zone = stripPos(ad);
        bst_DrawDragFrame(wc, &d.sd_Frame);
        title(wc, stripText(0));
    } else if (im->Class == IDCMP_MOUSEMOVE) {
        // This erases the old frame, so it has to come before sd_Frame changes.
        bst_DrawDragFrame(wc, &d.sd_Frame);
        WORD zone = 0;
        // Zones overlap at the corners and the first match wins: a point in both the left and the
        // top zone counts as left.
        static const WORD kOrder[4] = {STRIP_LEFT, STRIP_TOP, STRIP_RIGHT, STRIP_BOTTOM};
        for (WORD z : kOrder) {
            if (inBox(x, y, d.sd_Zones[z - 1])) {
                zone = z;
                break;
            }
        }
        if (zone == d.sd_Zone) {
            // Within a zone the frame follows the pointer: from 100,50 to 103,48 it shifts by
            // 3,-2.
            const WORD dx = WORD(x - d.sd_MouseX), dy = WORD(y - d.sd_MouseY);
            d.sd_Frame = {WORD(d.sd_Frame.wb_Left + dx), WORD(d.sd_Frame.wb_Top + dy), WORD(d.sd_Frame.wb_Right + dx),
                          WORD(d.sd_Frame.wb_Bottom + dy)};
        } else if (zone == 0) {
            // Away from the edges the frame takes a fixed size of 73 by 159 pixels, with the
            // pointer 8 in from its top left corner.
            d.sd_Frame = {WORD(x - 8), WORD(y - 8), WORD(x - 8 + 72), WORD(y - 8 + 158)};
            title(wc, stripText(1));
        } else {
            // On entering an edge zone the frame snaps to the whole zone.
            d.sd_Frame = d.sd_Zones[zone - 1];
            title(wc, stripText(0));
        }
        bst_DrawDragFrame(wc, &d.sd_Frame);
        d.sd_Zone = zone;
        d.sd_MouseX = x, d.sd_MouseY = y;
    } else if (release) {
        bst_DrawDragFrame(wc, &d.sd_Frame);
        if (d.sd_Zone == 0) {
            // Dropped away from the edges, the strip is hidden and the palette shown in its place,
            // queued in that order.
            cmd_Defer(wc, kCmdHideStrip, 0, 0, 0);
            cmd_Defer(wc, kCmdShowPalette, 0, 0, 0);
        } else if (d.sd_Zone >= 1 && d.sd_Zone <= 4) {
            cmd_Defer(wc, kDropCommand[d.sd_Zone], 0, 0, 0);
        }
        restoreTitle(wc);
    } else if (im->Class == IDCMP_INTUITICKS && (im->Qualifier & IEQUALIFIER_RBUTTON)) {
        // The right button gives up the drag: the frame is erased and the title restored, with no
        // command queued.
        bst_DrawDragFrame(wc, &d.sd_Frame);
        restoreTitle(wc);
    }
}

// The background is filled first, since the border line, the gadget and the icons are drawn on top
// of it. The line runs along the side that faces the document.
void bst_DrawStripBox(struct WinContext *wc, struct CTAppData *ad) {
    const WORD pos = stripPos(ad);
    if (!pos || !wc->wc_Window || !wc->wc_Window->RPort) return;
    struct RastPort *rp = wc->wc_Window->RPort;
    const struct WinBox &b = ad->ad_Layout.dl_StripRect;
    const struct DispPrefs &dp = ad->ad_Prefs.dp_DispPrefs;
    SetDrMd(rp, JAM1);
    SetAPen(rp, pen(wc, 0));
    RectFill(rp, b.wb_Left, b.wb_Top, b.wb_Right, b.wb_Bottom);
    SetAPen(rp, pen(wc, 3));
    switch (pos) {
    case STRIP_TOP:
        // the top ruler borders the strip itself when it lies right below
        if (!(dp.dsp_CommandShown != 1 && dp.dsp_Rulers && ad->ad_RulerMode != 2)) {
            Move(rp, b.wb_Left, b.wb_Bottom);
            Draw(rp, b.wb_Right, b.wb_Bottom);
        }
        break;
    case STRIP_LEFT:
        // The line is left out when rulers are on and ad_RulerMode is 1.
        if (!(dp.dsp_Rulers && ad->ad_RulerMode == 1)) {
            Move(rp, b.wb_Right, b.wb_Top);
            Draw(rp, b.wb_Right, b.wb_Bottom);
        }
        break;
    case STRIP_RIGHT:
        Move(rp, b.wb_Left, b.wb_Top);
        Draw(rp, b.wb_Left, b.wb_Bottom);
        break;
    case STRIP_BOTTOM:
        Move(rp, b.wb_Left, b.wb_Top);
        Draw(rp, b.wb_Right, b.wb_Top);
        break;
    default: break;
    }
    struct Gadget &gad = ad->ad_Strip.ss_Gadget.sgd_Gadget.sg_Gadget;
    // A gadget that was not set up has no GadgetID and must not be handed to Intuition.
    if (gad.GadgetID == 1) RefreshGList(&gad, wc->wc_Window, nullptr, 1);
    if (ad->ad_ToolStrip) RefreshGuiObject(ad->ad_ToolStrip);
}
