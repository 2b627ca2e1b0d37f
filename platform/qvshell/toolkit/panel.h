// Button panels: what the icon strip asks of a panel it shows.
#pragma once

#include "toolkit/guiobj.h"

namespace qvs {

// Lays the panel's cells out in the box (messages 574 to the layout hook, or the default layout).
void PanelLayout(struct ButtonPanel *panel, const struct WinBox &box, LONG gap, LONG padding);
// Draws every cell (message 575 each) into rp.
void PanelDraw(struct ButtonPanel *panel, struct RastPort *rp);
// The entry whose cell holds the point that is a button (kind 2 or a header of its own), or -1; and
// whether the point lies on any cell at all.
LONG PanelButtonAt(struct ButtonPanel *panel, LONG x, LONG y);
// A press and its end on a button: draws the pressed state; Release applies the change when `hit` and
// tells the hook (561), else 564.
void PanelPress(struct ButtonPanel *panel, LONG entry, struct RastPort *rp);
void PanelRelease(struct ButtonPanel *panel, LONG entry, bool hit, struct RastPort *rp);
// The end of a press that was reported when it went down.
void PanelUnpress(struct ButtonPanel *panel, LONG entry, struct RastPort *rp);
bool PanelReportsOnPress(struct ButtonPanel *panel, LONG entry);
// 562, 563 for a button; 565 with a message.
void PanelHelp(struct ButtonPanel *panel, LONG entry, bool on);
void PanelDrag(struct ButtonPanel *panel, struct IntuiMessage *im);
// The icon strip that shows the panel (it is redrawn by SelectPanelButtons and AddPanelButton).
void PanelSetOwner(struct ButtonPanel *panel, GuiObject *strip);
// The strip forgets a panel that is freed while it shows it.
void StripDropPanel(GuiObject *strip, struct ButtonPanel *panel);

} // namespace qvs
