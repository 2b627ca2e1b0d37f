// The Buttons page's two panels, drawn by the page: rows of the strip's buttons and cells of the button
// image's icons; their pens; the drag image; and what a drop does (add from the icons, move within the strip,
// delete by dragging out of it, select on a release over the pressed row).
#include "buttons.h"

#include "app/dispatch.h"
#include "app/loctables.h"

#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <algorithm>
#include <cstring>

using namespace bsp;
using namespace pfk;

// The command a button made from icon n gets (0: none).
const UWORD IconDefaultCommands[BSP_ICONTABLE] = {
    CMD_NEW, CMD_OPEN, CMD_SAVE, CMD_PRINT, CMD_CUT, CMD_COPY, CMD_PASTE, CMD_CLEAR,                    // 0-7
    CMD_BULLET, CMD_INDENTLEFT, CMD_INDENTRIGHT, CMD_HANGINGINDENT, 0, 0, 0, CMD_ZOOMNORMAL,           // 8-15
    0, 0, 0, 0, 0, 0, CMD_FIND, CMD_REPLACE,                                                           // 16-23
    CMD_DELETEFILE, 0, 0, 0, 0, CMD_SUPERSCRIPT, CMD_SUBSCRIPT, CMD_POSNORMAL,                         // 24-31
    CMD_ROTATETO0, 0, 0, 0, 0, 0, 0, 0,                                                                // 32-39
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                            // 40-63
    CMD_CREATEENDNOTES, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                   // 64-79
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                                    // 80-95
    CMD_ZOOM200, CMD_ZOOM50, 0, 0, 0, 0, CMD_ROTATEBYM1, CMD_ROTATEBYM5,                               // 96-103
    CMD_ROTATEBY1, CMD_ROTATEBY5, 0, 0, 0, CMD_INSERTTIME, CMD_INSERTDATE, CMD_INSERTPAGEBREAK,        // 104-111
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                                    // 112-127
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                                    // 128-143
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                                                // 144-155
    CMD_INSERTPAGENUMBER, CMD_UNDERLINE, CMD_DUNDERLINE, CMD_STRIKETHRU,                               // 156-159
    CMD_OBJECTTOFRONT, CMD_OBJECTTOBACK, CMD_LOCK, CMD_UNLOCK, CMD_GROUP, CMD_UNGROUP,                 // 160-165
    CMD_SORTASCENDING, CMD_SORTDESCENDING, CMD_INSERTMERGEFIELD, CMD_INDEXWORD,                        // 166-169
    CMD_INDEXSELECTEDWORDS, CMD_INDEXSELECTION, CMD_INSERTENDNOTE, CMD_EDITBIBLIOGRAPHY, 0, 0,         // 170-175
};

// Images may hold more icons than the table: those get no command.
UWORD bsp_DefaultCommand(LONG icon) { return icon >= 0 && icon < BSP_ICONTABLE ? IconDefaultCommands[icon] : 0; }

// The system calls h_Entry, which is the common rt_HookEntry, while the real function waits in
// h_SubEntry. data comes back as h_Data, where the hooks below find their page state. With no
// function both entries stay null.
void bsp_InitHook(struct Hook *hook, HOOKFUNC function, APTR data) {
    std::memset(hook, 0, sizeof *hook);
    hook->h_Entry = function ? reinterpret_cast<HOOKFUNC>(rt_HookEntry) : nullptr;
    hook->h_SubEntry = function;
    hook->h_Data = data;
}

// ---- pens -----------------------------------------------------------------------------------------------------

namespace {

// Without pen information only pens 0 and 1 are assumed: index 1 gives pen 1, any other index
// gives pen 0.
LONG stdPen(const struct PenInfo *info, int index) { return info ? info->pi_StdPens[index] : (index == 1 ? 1 : 0); }

} // namespace

// A value of zero or more is a 24-bit colour, for which a pen is obtained and must later be
// released; -1 means that none was available. A negative value names a standard pen in its low
// byte, which is borrowed and not released.
LONG bsp_GetPen(struct PenInfo *info, LONG colour) {
    if (colour >= 0) return info ? ObtainRgbPen(info, ULONG(colour) & 0xFFFFFF, 0) : -1;
    // Indexes 0 and 2 to 6 are taken as they are and anything else becomes 1: 0x80000003 gives
    // standard pen 3, while 0x80000009 gives standard pen 1.
    const int low = colour & 0xFF;
    return stdPen(info, low == 0 || (low >= 2 && low <= 6) ? low : 1);
}

// Only pens obtained for a 24-bit colour go back.
void bsp_ReleasePen(struct PenInfo *info, LONG pen, LONG colour) {
    // The test on pen keeps out the -1 that stands for a failed or already released pen.
    if (info && colour >= 0 && pen >= 0) ReleaseRgbPen(info, pen);
}

// Fills in the background pen and one pen for each plane of the icon image. Pair it with
// bsp_ReleasePens before calling it again, or the pens obtained first are lost.
void bsp_ObtainPens(struct WinContext *dialog, struct ButtonsPageState *st) {
    if (!st) return;
    struct PenInfo *pi = st->bsp_Pens;
    st->bsp_BackPen = bsp_GetPen(pi, st->bsp_BackSpec);
    if (st->bsp_BackPen >= 0 && st->bsp_BackPen == stdPen(pi, STDPEN_SHINE)) {
        // the background would hide the light edges
        bsp_ReleasePen(pi, st->bsp_BackPen, st->bsp_BackSpec);
        // The pen must be released before this line, because bsp_ReleasePen decides by the colour
        // value. Once the value names a standard pen, the later release leaves that pen alone.
        st->bsp_BackSpec = LONG(0x80000000u | STDPEN_BACKGROUND);
        st->bsp_BackPen = stdPen(pi, STDPEN_BACKGROUND);
    }
    const struct BspImage &im = st->bsp_Image;
    // Cleared first, so that the early returns below leave a null that bsp_DrawIcon and
    // bsp_ReleasePens understand.
    st->bsp_PlanePens = nullptr;
    if (!im.bi_Palette || im.bi_Depth == 0 || !dialog) return;
    auto *pens = static_cast<LONG *>(AllocPoolArray(&dialog->wc_GUI.gui_Pool, sizeof(LONG), im.bi_Depth));
    if (!pens) return;   // the planes are drawn in the default colour
    // A plane whose pen could not be obtained keeps -1 here, and bsp_DrawIcon then falls back to
    // the text pen for it.
    for (UWORD k = 0; k < im.bi_Depth; k++) pens[k] = bsp_GetPen(pi, im.bi_Palette[k]);
    st->bsp_PlanePens = pens;
}

// Resets the fields to -1 and null, so a second call releases nothing.
void bsp_ReleasePens(struct WinContext *dialog, struct ButtonsPageState *st) {
    if (!st) return;
    struct PenInfo *pi = st->bsp_Pens;
    bsp_ReleasePen(pi, st->bsp_BackPen, st->bsp_BackSpec);
    st->bsp_BackPen = -1;
    if (st->bsp_PlanePens) {
        // Depth and palette are read from the image again, so the image must still be the one the
        // pens were obtained for.
        for (UWORD k = 0; k < st->bsp_Image.bi_Depth; k++)
            bsp_ReleasePen(pi, st->bsp_PlanePens[k], st->bsp_Image.bi_Palette[k]);
        if (dialog) FreePoolMem(&dialog->wc_GUI.gui_Pool, st->bsp_PlanePens);
        st->bsp_PlanePens = nullptr;
    }
}

LONG bsp_RowTextPen(LONG selected, struct WinContext *dialog) {
    const struct PenInfo *pi = dialog ? dialog->wc_DrawInfo : nullptr;
    if (!selected) return stdPen(pi, STDPEN_TEXT);
    // If the highlight text has the same pen as the bar behind it, the text would vanish, so the
    // fill text pen is used.
    return stdPen(pi, STDPEN_HIGHLIGHTTEXT) == stdPen(pi, STDPEN_FILL) ? stdPen(pi, STDPEN_FILLTEXT)
                                                                       : stdPen(pi, STDPEN_HIGHLIGHTTEXT);
}

// ---- drawing --------------------------------------------------------------------------------------------------

void bsp_DrawIcon(struct ButtonsPageState *st, struct RastPort *rp, const UBYTE *pens, const WORD *box, LONG selected,
                  LONG icon) {
    // Draws a raised or, when selected, sunken frame and the icon inside it. A box whose left and
    // right edges are equal counts as empty.
    if (!st || !rp || !pens || !box || box[0] == box[2]) return;
    const struct BspImage &im = st->bsp_Image;
    const LONG l = box[0], t = box[1];
    // The frame adds one pixel on each side, and the box corners are inclusive. With an image 16
    // wide and a box from 0 to 17, both sides of the comparison give 18, and the picture gets 16
    // of them. A smaller box cuts the icon off at the right or bottom.
    const LONG w = std::min<LONG>(im.bi_Width + 2, box[2] - box[0] + 1);
    const LONG h = std::min<LONG>(im.bi_Height + 2, box[3] - box[1] + 1);
    if (w <= 0 || h <= 0) return;
    const LONG back = st->bsp_BackPen >= 0 ? st->bsp_BackPen : pens[STDPEN_BACKGROUND];
    const LONG fill = selected ? pens[STDPEN_FILL] : back;
    // Swapping the light and dark edges is what makes a selected icon look pressed in.
    const LONG light = selected ? pens[STDPEN_SHADOW] : pens[STDPEN_SHINE];
    const LONG dark = selected ? pens[STDPEN_SHINE] : pens[STDPEN_SHADOW];
    SetDrMd(rp, JAM1);
    SetAPen(rp, ULONG(fill));
    RectFill(rp, l, t, l + w - 1, t + h - 1);
    SetAPen(rp, ULONG(light));
    // The light line runs from the bottom left up and across to the top right. The dark one goes
    // on from there, down and back, and stops at l + 1, so the bottom left corner stays light.
    Move(rp, l, t + h - 1);
    Draw(rp, l, t);
    Draw(rp, l + w - 1, t);
    SetAPen(rp, ULONG(dark));
    Draw(rp, l + w - 1, t + h - 1);
    Draw(rp, l + 1, t + h - 1);
    // a number outside the image draws no picture (numbers come from documents and preferences)
    if (icon < 0 || icon >= im.bi_Count || !im.bi_Pixels || im.bi_Words == 0 || w < 3 || h < 3) return;
    // A depth of 0 is drawn as a single plane.
    const UWORD planes = std::max<UWORD>(1, im.bi_Depth);
    // The planes are interleaved row by row, so the next row of the same plane lies one row of
    // every plane further on: with 4 planes of 1 word that is 4 * 1 * 2 = 8 bytes.
    const LONG modulo = LONG(planes) * im.bi_Words * 2;
    const LONG plain = selected && pens[STDPEN_TEXT] == pens[STDPEN_FILL] ? pens[STDPEN_FILLTEXT] : pens[STDPEN_TEXT];
    for (UWORD k = 0; k < planes; k++) {
        const LONG pen = st->bsp_PlanePens && k < im.bi_Depth && st->bsp_PlanePens[k] >= 0 ? st->bsp_PlanePens[k] : plain;
        SetAPen(rp, ULONG(pen));
        // Icons lie one below the other in the image. For icon 2, height 16, 4 planes of 1 word
        // and plane 1, the start is 2 * 16 * 4 * 1 + 1 = 129 words in.
        const IPTR words = IPTR(icon) * im.bi_Height * planes * im.bi_Words + IPTR(k) * im.bi_Words;
        // JAM1 paints only the set bits, so the planes lie on top of each other, and where several
        // have a bit set, the pen of the last one shows.
        BltTemplate(reinterpret_cast<const UBYTE *>(im.bi_Pixels + words), 0, modulo, rp, l + 1, t + 1, w - 2, h - 2);
    }
}

namespace {

// In the icon list ln_Name points to a BspIcon record, not to a string. -1 means no icon.
LONG iconOf(struct Node *n) { return n ? reinterpret_cast<const struct BspIcon *>(n->ln_Name)->bic_Icon : -1; }

// Paints one strip row: the bar across the whole box, then the icon at its left, then as much of
// the text as fits.
void drawRow(struct ButtonsPageState *st, struct RequesterObject *panel, const struct PanelListMsg *m) {
    struct RastPort *rp = m->plm_RastPort;
    if (!rp || !m->plm_Pens || !m->plm_Node) return;
    const WORD *box = m->plm_Box;
    const bool sel = m->plm_Selected != 0;
    SetDrMd(rp, JAM1);
    SetAPen(rp, ULONG(m->plm_Pens[sel ? STDPEN_FILL : STDPEN_BACKGROUND]));
    RectFill(rp, box[0], box[1], box[2], box[3]);
    const struct StripButton *b = ButtonOf(m->plm_Node);
    bsp_DrawIcon(st, rp, m->plm_Pens, box, sel, b->sb_Icon);
    SetAPen(rp, ULONG(bsp_RowTextPen(sel, st->bsp_Dialog)));
    std::string text = Text(m->plm_Node);
    // A button of this kind shows a fixed text from the string table in place of its own; if the
    // table has none, the row shows just the icon.
    if (b->sb_Action.ua_Kind == UA_TYPESPECS) {
        CONST_STRPTR s = GetTableString(UserMenuStrings, reinterpret_cast<CONST_STRPTR>("T"), BSP_TEXT_SETTYPE);
        text = s ? reinterpret_cast<const char *>(s) : "";
    }
    if (text.empty() || !rp->Font) return;
    IPTR inner = 0;
    if (panel) GetGuiAttr(panel, GUIA_ListInnerWidth, &inner);
    // Text starts 4 pixels after the image width, so a panel 200 wide inside with 16 pixel icons
    // leaves 180. Characters are dropped from the end until the rest fits. Without a panel the
    // room is negative and no text is drawn.
    const LONG room = LONG(inner) - (st->bsp_Image.bi_Width + 4);
    ULONG n = ULONG(text.size());
    while (n > 0 && (room <= 0 || TextLength(rp, reinterpret_cast<CONST_STRPTR>(text.data()), n) > room)) n--;
    if (!n) return;
    const LONG x = box[0] + st->bsp_Image.bi_Width + 4;
    // Centres the font in the row and then goes down to its baseline: for a box from 0 to 17 and a
    // font 8 high with baseline 6, (18 - 8) / 2 + 6 = 11.
    const LONG y = box[1] + (box[3] - box[1] + 1 - LONG(rp->Font->tf_YSize)) / 2 + rp->Font->tf_Baseline;
    Move(rp, x, y);
    Text(rp, reinterpret_cast<CONST_STRPTR>(text.data()), n);
}

// Corners are inclusive, so width + 1 means width + 2 pixels: the image plus the frame that
// bsp_DrawIcon puts around it.
void itemSize(struct ButtonsPageState *st, struct PanelListMsg *m) {
    m->plm_Box[0] = m->plm_Box[1] = 0;
    m->plm_Box[2] = WORD(st->bsp_Image.bi_Width + 1);
    m->plm_Box[3] = WORD(st->bsp_Image.bi_Height + 1);
}

void moveImage(struct ButtonsPageState *st, const struct PanelListMsg *m) {
    if (!st->bsp_DragImage) return;
    // Keeps the image centred on the pointer with the same offset as bsp_StartDrag, or it would
    // jump at the first move. An image 16 wide with the mouse at 100 has its left edge at 92.
    const struct TagItem tags[] = {{GA_Left, IPTR(LONG(m->plm_MouseX) - st->bsp_Image.bi_Width / 2)},
                                   {GA_Top, IPTR(LONG(m->plm_MouseY) - st->bsp_Image.bi_Height / 2)}, {TAG_DONE, 0}};
    SetShellAttrsA(st->bsp_DragImage, tags);
}

// The release that ends a drag came from the mouse (not the window going, nor the requester ending).
bool released(const struct PanelListMsg *m) {
    const struct IntuiMessage *im = m->plm_Message;
    return im && ((im->Class == IDCMP_MOUSEBUTTONS && im->Code == SELECTUP) || im->Class == IDCMP_GADGETUP);
}

LONG stripRowAt(struct ButtonsPageState *st, const struct PanelListMsg *m) {
    if (!st->bsp_StripPanel) return -1;
    // The coordinates go through LONG so that a negative one, left of or above the panel, keeps
    // its sign.
    const IPTR at[3] = {PNLM_ROWAT, IPTR(LONG(m->plm_MouseX)), IPTR(LONG(m->plm_MouseY))};
    return LONG(DoShellMethodA(st->bsp_StripPanel, const_cast<IPTR *>(at)));
}

// The panel hooks return 1 whatever happens, so the shortage is left as a bit in the dialog's
// attention flags.
void noMemory(struct ButtonsPageState *st) {
    if (st->bsp_Dialog) st->bsp_Dialog->wc_Attention |= BSP_ATTN_NOMEM;
}

// Expects a pressed button, which the hook has checked. The row under the pointer decides the
// result: -1 deletes, the button's own row selects, another button's row moves it there, and a row
// without a button changes nothing.
void dropButton(struct ButtonsPageState *st, const struct PanelListMsg *m) {
    struct Node *pressed = st->bsp_Pressed;
    struct List *list = ButtonList(st);
    const LONG r = stripRowAt(st, m);
    if (r == -1) {   // dragged out: deleted, no confirmation (Cancel brings it back)
        // The list is detached from the panel before a node leaves it and attached again
        // afterwards, so the panel does not walk a list that is being changed.
        Detach(st);
        Remove(pressed);
        FreeNode(pressed);
        // The node is gone, so both notes of the press must go too, or a later message would use
        // freed memory.
        st->bsp_Pressed = nullptr;
        st->bsp_PressedRow = -1;
        bsp_ClearSelection(st->bsp_Dialog);
        if (st->bsp_Buttons && st->bsp_Buttons->pl_Count) st->bsp_Buttons->pl_Count--;
        Attach(st, -1);
        return;
    }
    struct Node *target = NodeAt(list, r);
    if (!target) return;
    if (target == pressed) {
        if (st->bsp_SelIndex != r) bsp_SelectButton(st, st->bsp_Group, r, pressed);
        return;
    }
    // The button goes in front of the target. Taking it out first moves later rows up by one: from
    // row 1 dropped on row 4, the target slides to 3 and the button ends at 3. Moving up needs no
    // correction.
    const LONG row = st->bsp_PressedRow >= 0 && st->bsp_PressedRow < r ? r - 1 : r;
    Detach(st);
    Remove(pressed);
    // ln_Pred is read after the Remove on purpose: if the pressed button stood right before the
    // target, the link would otherwise still point to it.
    Insert(list, pressed, target->ln_Pred);
    st->bsp_Pressed = nullptr;
    st->bsp_PressedRow = -1;
    // The old index counted rows in the order before the move and no longer fits.
    st->bsp_SelIndex = -1;
    Attach(st, row);
    bsp_SelectButton(st, st->bsp_Group, row, pressed);
}

// Makes a new button from the current icon and puts it in the row under the pointer. A release
// outside the strip adds nothing.
void dropIcon(struct ButtonsPageState *st, const struct PanelListMsg *m) {
    const LONG r = stripRowAt(st, m);
    if (r == -1) return;
    struct List *list = ButtonList(st);
    const LONG count = CountOf(list);
    // A row beyond the last one means append: with 5 buttons, row 7 becomes 5 and row 2 stays 2.
    const LONG row = r >= 0 && r < count ? r : count;
    struct Node *n = NewNode(SB_MENUBUTTONSIZE);
    // Allocated before the list is detached, so running out of memory leaves the strip and its
    // panel as they were.
    if (!n) return noMemory(st);
    // The button record sits behind ln_Name. It is zeroed because only the icon, kind and command
    // are set below.
    std::memset(n->ln_Name, 0, SB_MENUBUTTONSIZE);
    struct StripButton *b = ButtonOf(n);
    b->sb_Icon = st->bsp_CurrentIcon;
    b->sb_Action.ua_Kind = UA_MENU;
    b->sb_Action.ua_Command = bsp_DefaultCommand(st->bsp_CurrentIcon);
    Detach(st);
    // When row equals the count there is no node at that place, and the button goes to the end.
    struct Node *before = NodeAt(list, row);
    if (before) Insert(list, n, before->ln_Pred);
    else AddTail(list, n);
    if (st->bsp_Buttons) st->bsp_Buttons->pl_Count++;
    st->bsp_Pressed = n;
    st->bsp_PressedRow = row;
    Attach(st, row);
    bsp_SelectButton(st, st->bsp_Group, row, n);
}

// The icon panel shows the pressed button's icon.
void showIcon(struct ButtonsPageState *st) {
    struct RequesterObject *icons = st->bsp_IconPanel;
    if (!icons) return;
    const struct TagItem sel[] = {{GUIA_ListSelected, IPTR(st->bsp_CurrentIcon)}, {TAG_DONE, 0}};
    SetGuiAttrsA(icons, sel);
    IPTR top = 0, visible = 0;
    if (st->bsp_CurrentIcon >= 0 && GetGuiAttr(icons, GUIA_ListTop, &top) && GetGuiAttr(icons, GUIA_ListVisible, &visible) &&
        (st->bsp_CurrentIcon < LONG(top) || st->bsp_CurrentIcon >= LONG(top) + LONG(visible))) {
        // Scrolls only if the icon is out of view, and then puts it near the middle: icon 50 with
        // 20 visible gives 40 as the first, while icon 5 is held at 0.
        const LONG first = std::max<LONG>(0, st->bsp_CurrentIcon - LONG(visible) / 2);
        const struct TagItem scroll[] = {{GUIA_ListTop, IPTR(first)}, {TAG_DONE, 0}};
        SetGuiAttrsA(icons, scroll);
    }
    Redraw(icons);
}

} // namespace

// Handles what the strip panel reports. A press notes the button, the start of a drag makes the
// image, and the release drops it, so the three rely on the fields set by the one before.
IPTR bsp_StripPanelHook(struct Hook *hook, APTR panel, APTR message) {
    auto *st = static_cast<struct ButtonsPageState *>(hook->h_Data);
    auto *m = static_cast<struct PanelListMsg *>(message);
    if (!st || !m) return 1;
    switch (m->plm_Type) {
    case PLMSG_ITEMSIZE: itemSize(st, m); break;
    case PLMSG_ITEMWIDTH:
        itemSize(st, m);
        // Only menu commands add the width of their name to that of the icon.
        if (m->plm_Node && m->plm_RastPort && ButtonOf(m->plm_Node)->sb_Action.ua_Kind == UA_MENU) {
            const std::string name = Text(m->plm_Node);
            m->plm_Box[2] = WORD(m->plm_Box[2] + TextLength(m->plm_RastPort, reinterpret_cast<CONST_STRPTR>(name.c_str()),
                                                            ULONG(name.size())));
        }
        break;
    case PLMSG_DRAWROW: drawRow(st, static_cast<struct RequesterObject *>(panel), m); break;
    case PLMSG_PRESS: {
        struct Node *n = m->plm_Row >= 0 ? NodeAt(ButtonList(st), m->plm_Row) : nullptr;
        // A press outside the buttons clears the earlier one, so a following drag has nothing to
        // carry.
        st->bsp_Pressed = n;
        st->bsp_PressedRow = n ? m->plm_Row : -1;
        st->bsp_CurrentIcon = n ? ButtonOf(n)->sb_Icon : -1;
        showIcon(st);
        break;
    }
    case PLMSG_DRAGBEGIN:
        if (!st->bsp_Pressed) break;
        // bsp_DragImageHook draws the current icon, so this must be set before the image is made.
        st->bsp_CurrentIcon = ButtonOf(st->bsp_Pressed)->sb_Icon;
        bsp_StartDrag(st->bsp_Dialog, st, m->plm_MouseX, m->plm_MouseY);
        break;
    case PLMSG_DRAGMOVE: moveImage(st, m); break;
    case PLMSG_RELEASE:
        if (!st->bsp_DragImage) break;
        // The image goes away for any release, but the drop follows only if the mouse button ended
        // the drag. When the window closes, nothing is moved or deleted.
        bsp_EndDrag(st);
        if (st->bsp_Pressed && released(m)) dropButton(st, m);
        break;
    default: break;
    }
    return 1;
}

// Works like the strip's hook, but it carries an icon number in place of a button, and its drop
// adds a button and leaves the icons as they are.
IPTR bsp_IconPanelHook(struct Hook *hook, APTR, APTR message) {
    auto *st = static_cast<struct ButtonsPageState *>(hook->h_Data);
    auto *m = static_cast<struct PanelListMsg *>(message);
    if (!st || !m) return 1;
    switch (m->plm_Type) {
    case PLMSG_ITEMSIZE: case PLMSG_ITEMWIDTH: itemSize(st, m); break;
    case PLMSG_DRAWROW:
        if (m->plm_RastPort && m->plm_Node) bsp_DrawIcon(st, m->plm_RastPort, m->plm_Pens, m->plm_Box, m->plm_Selected, iconOf(m->plm_Node));
        break;
    case PLMSG_PRESS: st->bsp_CurrentIcon = m->plm_Row >= 0 && m->plm_Node ? iconOf(m->plm_Node) : -1; break;
    case PLMSG_DRAGBEGIN: bsp_StartDrag(st->bsp_Dialog, st, m->plm_MouseX, m->plm_MouseY); break;
    case PLMSG_DRAGMOVE: moveImage(st, m); break;
    case PLMSG_RELEASE:
        if (!st->bsp_DragImage) break;
        bsp_EndDrag(st);
        // A drag begun where there is no icon shows an empty frame and adds nothing when released.
        if (st->bsp_CurrentIcon != -1 && released(m)) dropIcon(st, m);
        break;
    default: break;
    }
    return 1;
}

namespace {
// The hook casts the incoming message straight to this, so the order and sizes of the fields have
// to match what the class sends.
struct DragDrawMsg {   // what "panelclass" sends its owner
    ULONG          dd_Type;
    ULONG          dd_Pad;
    struct RastPort *dd_RastPort;
    struct WinBox  dd_Box;
};
} // namespace

IPTR bsp_DragImageHook(struct Hook *hook, APTR, APTR message) {
    auto *st = static_cast<struct ButtonsPageState *>(hook->h_Data);
    auto *m = static_cast<struct DragDrawMsg *>(message);
    if (!st || !m || m->dd_Type != PNLMSG_DRAW || !st->bsp_Pens) return 0;
    const WORD box[4] = {m->dd_Box.wb_Left, m->dd_Box.wb_Top, m->dd_Box.wb_Right, m->dd_Box.wb_Bottom};
    // The image under the pointer is drawn unselected, with the frame raised.
    bsp_DrawIcon(st, m->dd_RastPort, st->bsp_Pens->pi_StdPens, box, 0, st->bsp_CurrentIcon);
    return 0;
}

// Ends an earlier drag first, so there is one image at a time. If the memory or the object cannot
// be had, bsp_DragImage stays null, and the moves and the release that follow do nothing.
void bsp_StartDrag(struct WinContext *dialog, struct ButtonsPageState *st, LONG x, LONG y) {
    if (!dialog || !st || !dialog->wc_Window || !dialog->wc_Window->RPort) return;
    bsp_EndDrag(st);
    if (st->bsp_DragRp) FreePoolMem(&dialog->wc_GUI.gui_Pool, st->bsp_DragRp);   // one copy at a time
    st->bsp_DragRp = static_cast<struct RastPort *>(AllocPoolArray(&dialog->wc_GUI.gui_Pool, sizeof(struct RastPort), 1));
    if (!st->bsp_DragRp) return;
    // The copy draws into the same window but has its own pens and draw mode, so the image does
    // not disturb those of the window. It stays allocated after bsp_EndDrag, until the next drag
    // replaces it.
    std::memcpy(st->bsp_DragRp, dialog->wc_Window->RPort, sizeof(struct RastPort));
    const LONG left = x - st->bsp_Image.bi_Width / 2, top = y - st->bsp_Image.bi_Height / 2;
    struct Screen *screen = dialog->wc_Window->WScreen;
    const struct TagItem tags[] = {{PNLA_RastPort, IPTR(st->bsp_DragRp)},
                                   {PNLA_ColorMap, IPTR(screen ? &screen->ViewPort : nullptr)},
                                   {PNLA_Owner, IPTR(&st->bsp_DragRender)},
                                   {GA_Left, IPTR(left)},
                                   {GA_Top, IPTR(top)},
                                   {GA_Width, IPTR(st->bsp_Image.bi_Width + 2)},
                                   {GA_Height, IPTR(st->bsp_Image.bi_Height + 2)},
                                   {TAG_DONE, 0}};
    st->bsp_DragImage = NewShellObjectA(nullptr, reinterpret_cast<CONST_STRPTR>(PANEL_CLASS), tags);
    if (!st->bsp_DragImage) return;
    const IPTR show[3] = {PNLM_SHOW, IPTR(left), IPTR(top)};
    DoShellMethodA(st->bsp_DragImage, const_cast<IPTR *>(show));
}

// A null bsp_DragImage is the sign that no drag is going on; the hooks and moveImage test it, so
// it must be cleared along with the object.
void bsp_EndDrag(struct ButtonsPageState *st) {
    if (!st || !st->bsp_DragImage) return;
    DisposeShellObject(st->bsp_DragImage);
    st->bsp_DragImage = nullptr;
}
