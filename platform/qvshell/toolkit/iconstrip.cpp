// "iconstripclass": shows a button panel in a box of the window, hit-tests it and reports to the panel's
// hook: hits (561), help while the pointer rests on a button (562/563), presses let go elsewhere (564) and
// drags that start off the buttons (565).
#include "toolkit/classes.h"
#include "toolkit/panel.h"

#include "plat/graphics.h"

namespace {

// Ticks the pointer rests on a button before its help is asked for.
constexpr int kHelpTicks = 2;

// Holds one gesture at a time: a press either sets pressed or starts dragging, and input serves
// that one until SELECTUP before it looks at hover again. The indexes count buttons of the
// attached panel, so whatever changes panel must reset them too.
struct IconStrip : qvs::GuiObject {
    struct ButtonPanel *panel = nullptr;
    LONG frame = 0, gap = 0, laced = 0, padding = 0;
    LONG pressed = -1;        // the button held down
    bool dragging = false;    // a press off the buttons: 565 until the release
    LONG hover = -1;          // the button under the pointer
    int hoverTicks = 0;
    bool helpOn = false;
};

IconStrip *is(qvs::GuiObject *o) { return static_cast<IconStrip *>(o); }

struct RastPort *rpOf(IconStrip *s) {
    return s->wc && s->wc->wc_Window ? s->wc->wc_Window->RPort : nullptr;
}

void layout(IconStrip *s) {
    if (!s->panel) return;
    // WinBox edges are inclusive, hence the - 1: a strip at left 10 with width 50 gives 10 to 59.
    const struct WinBox box = {WORD(s->left), WORD(s->top), WORD(s->left + s->width - 1), WORD(s->top + s->height - 1)};
    qvs::PanelLayout(s->panel, box, s->gap, s->padding);
}

void render(qvs::GuiObject *o) {
    IconStrip *s = is(o);
    struct RastPort *rp = rpOf(s);
    if (!rp) return;
    if (s->frame && s->width > 1 && s->height > 1) {
        const qvs::Pens p = qvs::PensOf(s->wc);
        qvs::Bevel(rp, s->left, s->top, s->width, s->height, p.shadow, p.shine);
    }
    if (s->panel) qvs::PanelDraw(s->panel, rp);
}

// Ends help for the button in hover, so it has to run before hover is changed; afterwards the
// panel would be told about the wrong button.
void helpOff(IconStrip *s) {
    if (s->helpOn && s->panel) qvs::PanelHelp(s->panel, s->hover, false);
    s->helpOn = false;
}

bool input(qvs::GuiObject *o, struct IntuiMessage *im) {
    IconStrip *s = is(o);
    if (!s->panel) return false;
    const LONG x = im->MouseX, y = im->MouseY;
    const bool inBox = x >= s->left && y >= s->top && x < s->left + s->width && y < s->top + s->height;
    if (s->dragging) {
        qvs::PanelDrag(s->panel, im);
        // The release goes to the panel as part of the drag before the flag falls, and the result
        // turns false with it: input returns true only while a gesture goes on.
        if (im->Class == IDCMP_MOUSEBUTTONS && im->Code == SELECTUP) s->dragging = false;
        return s->dragging;
    }
    if (s->pressed >= 0) {
        if (im->Class != IDCMP_MOUSEBUTTONS || im->Code != SELECTUP) return true;
        const LONG b = s->pressed;
        s->pressed = -1;
        const bool hit = qvs::PanelButtonAt(s->panel, x, y) == b;
        // A button that reports on press was already reported on the way down, so here it is only
        // let up. For the others the release is the report, with hit false when the pointer left
        // the button.
        if (qvs::PanelReportsOnPress(s->panel, b)) qvs::PanelUnpress(s->panel, b, rpOf(s));
        else qvs::PanelRelease(s->panel, b, hit, rpOf(s));
        return false;
    }
    switch (im->Class) {
    case IDCMP_MOUSEBUTTONS: {
        if (im->Code != SELECTDOWN || !inBox) return false;
        helpOff(s);
        const LONG b = qvs::PanelButtonAt(s->panel, x, y);
        if (b < 0) {
            s->dragging = true;
            qvs::PanelDrag(s->panel, im);
            return true;
        }
        s->pressed = b;
        if (qvs::PanelReportsOnPress(s->panel, b)) qvs::PanelRelease(s->panel, b, true, rpOf(s));
        qvs::PanelPress(s->panel, b, rpOf(s));
        return true;
    }
    case IDCMP_MOUSEMOVE:
    case IDCMP_INTUITICKS: {
        // ticks carry the pointer too, so help works in windows that do not report moves
        const LONG b = inBox ? qvs::PanelButtonAt(s->panel, x, y) : -1;
        if (b != s->hover) {
            helpOff(s);
            s->hover = b;
            s->hoverTicks = 0;
        }
        // The order of the tests matters: ++hoverTicks is reached only for ticks, on a button,
        // with help still off. With kHelpTicks 2 the tick that finds a new button counts 1 and the
        // next one asks for help.
        if (im->Class == IDCMP_INTUITICKS && s->hover >= 0 && !s->helpOn && ++s->hoverTicks >= kHelpTicks) {
            s->helpOn = true;
            qvs::PanelHelp(s->panel, s->hover, true);
        }
        return false;
    }
    default: return false;
    }
}

bool set(qvs::GuiObject *o, Tag tag, IPTR v) {
    IconStrip *s = is(o);
    switch (tag) {
    case ICSA_Panel: {
        auto *p = reinterpret_cast<struct ButtonPanel *>(v);
        if (s->panel && s->panel != p) qvs::PanelSetOwner(s->panel, nullptr);
        s->panel = p;
        // Both indexes counted buttons of the previous panel. With hover at -1 the next move or
        // tick over a button starts hoverTicks from 0 again.
        s->pressed = s->hover = -1;
        s->dragging = s->helpOn = false;
        if (p) {
            qvs::PanelSetOwner(p, s);
            layout(s);
        }
        return true;
    }
    case ICSA_Frame: s->frame = LONG(v); return true;
    case ICSA_Gap: s->gap = LONG(v); layout(s); return true;
    case ICSA_Laced: s->laced = LONG(v); return true;
    case ICSA_CellPadding: s->padding = LONG(v); layout(s); return true;
    case GA_Left: case GA_Top: case GA_Width: case GA_Height: layout(s); return true;   // 574 again
    default: return false;
    }
}

bool get(qvs::GuiObject *o, Tag tag, IPTR *store) {
    IconStrip *s = is(o);
    switch (tag) {
    case ICSA_Panel: *store = reinterpret_cast<IPTR>(s->panel); return true;
    case ICSA_Frame: *store = IPTR(s->frame); return true;
    case ICSA_Gap: *store = IPTR(s->gap); return true;
    case ICSA_Laced: *store = IPTR(s->laced); return true;
    case ICSA_CellPadding: *store = IPTR(s->padding); return true;
    default: return false;
    }
}

void destroy(qvs::GuiObject *o) {
    IconStrip *s = is(o);
    // The panel is detached, not freed, so it keeps no pointer to a strip that is going away.
    if (s->panel) qvs::PanelSetOwner(s->panel, nullptr);
    s->panel = nullptr;
}

const qvs::GuiOps kOps = {nullptr, destroy, render, input, set, get, nullptr};

} // namespace

namespace qvs {

// The same clearing from the panel's side: no call goes back to the panel, and a strip that
// meanwhile shows another one is left alone.
void StripDropPanel(GuiObject *strip, struct ButtonPanel *panel) {
    IconStrip *s = is(strip);
    if (s->panel == panel) {
        s->panel = nullptr;
        s->pressed = s->hover = -1;
        s->dragging = s->helpOn = false;
    }
}

const ClassDef kIconStripClass = {ICONSTRIP_CLASS, sizeof(IconStrip), MakeInstance<IconStrip>, &kOps};

} // namespace qvs
