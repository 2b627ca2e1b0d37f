// Icon rows of the strip and the bar panels: sizes, drops and stretch, positions, and the cells the panel asks for.
#include "gui/layout.h"
#include "app/window.h"

namespace {

// Drops icons from the end while the row does not leave a pixel spare (a row that fits exactly loses its last
// icon to the stretch, as the strip always has), then stretches the remaining ones a pixel at a time
// (round-robin from the first) to fill it; then places every icon, the dropped ones after the last shown.
// Answers the number shown.
WORD fitRow(struct IconData *id, LONG avail, LONG gap, LONG start, LONG *used) {
    const WORD n = id->id_Count;
    WORD shown = n, gaps = id->id_Gaps;
    LONG u = *used;
    while (u >= avail && shown > 0 && u > 0) {
        const struct IconSlot &last = id->id_Icons[shown - 1];
        u -= last.is_Size;
        const WORD before = shown > 1 ? id->id_Icons[shown - 2].is_Gap : 0;
        if (last.is_Gap > before && gaps > 0) {
            u -= gap;
            gaps--;
        }
        shown--;
    }
    // with nothing left to widen, an empty row stays empty
    for (WORD i = 0; u < avail && shown > 0; i = WORD((i + 1) % shown)) {
        id->id_Icons[i].is_Size++;
        u++;
    }
    LONG pos = start;
    for (WORD i = 0; i < n; i++) {
        struct IconSlot &slot = id->id_Icons[i];
        const WORD prev = i ? id->id_Icons[i - 1].is_Gap : 0;
        if (slot.is_Gap != prev) pos += gap;
        slot.is_Pos = WORD(pos);
        pos += slot.is_Size;
    }
    *used = u;
    return shown;
}

}  // namespace

UWORD com_InitIconData(struct CTAppData *ad, struct ButtonPanel *panel, WORD left, WORD available,
                       IconSizeFn callback) {
    auto *id = static_cast<struct IconData *>(panel->pnl_UserData);
    if (!id) return 0;
    id->id_Next = 0;
    id->id_Avail = available;
    if (callback) {
        callback(ad, id, id);
    } else {
        const WORD w = WORD(panel->pnl_Image.pid_Width);
        for (WORD i = 0; i < id->id_Count; i++) {
            id->id_Icons[i].is_Size = w;
            id->id_Icons[i].is_Max = -1;
        }
        id->id_Used = LONG(id->id_Count) * w + LONG(id->id_Gaps) * 4;
    }
    LONG used = id->id_Used;
    const WORD shown = fitRow(id, available, 4, left, &used);
    id->id_Used = used;
    return UWORD(shown);
}

UWORD com_InitIconDataV(struct WinContext *wc, struct CTAppData *ad, struct ButtonPanel *panel) {
    auto *id = static_cast<struct IconData *>(panel->pnl_UserData);
    if (!id) return 0;
    const struct DisplayLayout &dl = ad->ad_Layout;
    const LONG gap = wc->wc_GUI.gui_Interlaced ? 4 : 2;
    const WORD size = WORD(panel->pnl_Image.pid_Height + 2);
    id->id_Next = 0;
    id->id_AvailV = LONG(dl.dl_StripIconH);
    for (WORD i = 0; i < id->id_Count; i++) {
        id->id_Icons[i].is_Size = size;
        id->id_Icons[i].is_Max = -1;
    }
    LONG used = LONG(id->id_Count) * size + LONG(id->id_Gaps) * gap;
    const WORD shown = fitRow(id, id->id_AvailV, gap, dl.dl_StripIconBox.wb_Top, &used);
    id->id_UsedV = used;
    return UWORD(shown);
}

void com_LayoutIcon(struct WinContext *wc, struct ButtonPanel *panel, struct PanelLayoutMsg *msg, WORD vertical) {
    struct WinBox *b = msg->plm_Box;
    auto *id = static_cast<struct IconData *>(panel->pnl_UserData);
    const struct PanelEntry *e = msg->plm_Entry;
    const bool header = e && (e->pe_Flags & (PEF_ONEOF | PEF_TOGGLE)) && !msg->plm_Image;
    if (header || !id || id->id_Next >= id->id_Count) {
        *b = {1, 0, 0, 0};   // left past right: no cell
        return;
    }
    const struct IconSlot &slot = id->id_Icons[id->id_Next++];
    const WORD W = WORD(panel->pnl_Image.pid_Width), H = WORD(panel->pnl_Image.pid_Height);
    if (!vertical) {
        *b = {slot.is_Pos, msg->plm_Y, WORD(slot.is_Pos + slot.is_Size - 1), WORD(msg->plm_Y + H + 1)};
        msg->plm_X = WORD(b->wb_Right + 5);
    } else {
        *b = {msg->plm_X, slot.is_Pos, WORD(msg->plm_X + W + 1), WORD(slot.is_Pos + slot.is_Size - 1)};
        msg->plm_Y = WORD(b->wb_Bottom + 5 - (wc->wc_GUI.gui_Interlaced ? 0 : 2));
    }
}
