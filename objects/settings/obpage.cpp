// What a settings page shows of a record's style fields, how its controls depend on each other and what its
// leave step writes; the text-block page's flow choice and Type Specs words; the exchange buffer.
#include "objects/obprefs.h"

#include <cstring>

namespace {

// Besides being a value of its own, this is the top of the range that is shown and the fallback
// for anything outside 0 to 4.
const WORD kFlowNone = 4;
// A stored colour of 16 or more appears as 0. The record keeps its real value as long as the user
// leaves that choice alone, because the leave step writes differences only.
WORD shownColour(ULONG c) { return c < 16 ? WORD(c) : 0; }
bool boxLike(WORD kind) { return kind == OBK_BOX || kind == OBK_OVAL || kind == OBK_SHAPE; }

} // namespace

// The view is cleared first, so fields that do not apply to the kind stay 0. Stored values the
// page cannot express are mapped to a fallback in the view and stay as they are in the record.
extern "C" void obprf_ShowHead(WORD kind, const struct ObjHead *head, struct ObprfPageView *view) {
    if (!head || !view) return;
    std::memset(view, 0, sizeof *view);
    view->pv_Flow = head->oh_TextFlow >= 0 && head->oh_TextFlow <= kFlowNone ? head->oh_TextFlow : kFlowNone;
    view->pv_Weight = obprf_WeightToIndex(head->oh_LineWeight);
    view->pv_LineColour = shownColour(head->oh_LineColour);
    view->pv_Distance = head->oh_FlowDistance;
    if (kind == OBK_GRAPHICS) {
        view->pv_Background = head->oh_Fill == 1 ? 1 : 0;
        view->pv_Link = head->oh_Linked == 1 ? 1 : 0;
        // Stored values 1 to 3 become indexes 0 to 2. A stored 0 counts as 2 and so shows index 1,
        // which is also the fallback: a stored 7 gives 1 as well.
        UBYTE d = head->oh_Display == 0 ? 2 : head->oh_Display;
        view->pv_Display = d >= 1 && d <= 3 ? WORD(d - 1) : 1;
    } else if (boxLike(kind)) {
        // The sense is the reverse of the graphics case: here a fill of 0 sets the background
        // choice, there a fill of 1 does.
        view->pv_Background = head->oh_Fill == 0 ? 1 : 0;
        view->pv_FillColour = shownColour(head->oh_FillColour);
    }
}

// This may alter the view as well as fill in the enables, so the caller has to show pv_Flow again
// afterwards.
extern "C" void obprf_Dependencies(WORD kind, struct ObprfPageView *view, BOOL eps, struct ObprfEnable *en) {
    if (!view || !en) return;
    en->en_Contour = TRUE;
    if (kind == OBK_GRAPHICS) {
        en->en_Contour = view->pv_Weight == 0 && view->pv_Background == 1 && !eps;
        // Flows 1 and 3 cannot stay chosen once contour is off, so each drops to the value below
        // it: 1 becomes 0 and 3 becomes 2.
        if (!en->en_Contour && (view->pv_Flow == 1 || view->pv_Flow == 3)) view->pv_Flow = WORD(view->pv_Flow - 1);
    }
    en->en_Distance = view->pv_Flow != kFlowNone;
    en->en_LineColour = view->pv_Weight != 0;
    en->en_FillColour = boxLike(kind) && view->pv_Background != 1;
}

// Apart from the distance and the fields reset below, a field is written only where the two views
// differ. A weight missing from the table shows as index 0, for example, and survives in the
// record if that index is left alone.
extern "C" BOOL obprf_LeaveHead(WORD kind, const struct ObprfPageView *shown, const struct ObprfPageView *now,
                                struct ObjHead *head) {
    if (!shown || !now || !head) return FALSE;
    // With no flow the distance field is off: its value is neither read nor checked.
    bool distance = now->pv_Flow != kFlowNone;
    // This check comes before the first write, so a refused page leaves the record untouched.
    if (distance && (now->pv_Distance < OBPRF_DISTANCE_MIN || now->pv_Distance > OBPRF_DISTANCE_MAX)) return FALSE;
    WORD table[OBPRF_WEIGHTS];
    obprf_InitWeightTable(table);
    // Unlike the other fields, the distance is stored whenever there is a flow, changed or not.
    if (distance) head->oh_FlowDistance = WORD(now->pv_Distance);
    if (now->pv_Flow != shown->pv_Flow) head->oh_TextFlow = now->pv_Flow;
    if (now->pv_LineColour != shown->pv_LineColour) head->oh_LineColour = ULONG(now->pv_LineColour);
    // The bounds guard the table read. An index outside it keeps the old weight, and the page is
    // still accepted.
    if (now->pv_Weight != shown->pv_Weight && now->pv_Weight >= 0 && now->pv_Weight < OBPRF_WEIGHTS)
        head->oh_LineWeight = table[now->pv_Weight];
    head->oh_Reserved = 0;
    if (kind == OBK_GRAPHICS) {
        if (now->pv_Background != shown->pv_Background) head->oh_Fill = now->pv_Background;
        // This undoes the shift made for showing: index 2 is stored as 3.
        if (now->pv_Display != shown->pv_Display) head->oh_Display = UBYTE(now->pv_Display + 1);
        if (now->pv_Link != shown->pv_Link) head->oh_Linked = UBYTE(now->pv_Link);
    } else if (boxLike(kind)) {
        if (now->pv_FillColour != shown->pv_FillColour) head->oh_FillColour = ULONG(now->pv_FillColour);
        // Any non-zero fill shows as background 0, so a fill of 40 is kept until the choice is
        // switched. Switching from 1 to 0 then stores 100.
        if (now->pv_Background != shown->pv_Background) head->oh_Fill = now->pv_Background == 1 ? 0 : 100;
        head->oh_Display = 0;
        head->oh_Linked = 0;
    }
    return TRUE;
}

// Five flows fold into three choices: 0 and 1 give 0, 2 and 3 give 1, and the rest, negatives
// included, give 2.
extern "C" WORD obprf_BlockFlowChoice(WORD flow) {
    if (flow >= 0 && flow < 2) return 0;
    if (flow == 2 || flow == 3) return 1;
    return 2;
}

// The way back is not exact: flow 0 gives choice 0, which returns 1, and flow 2 comes back as 3.
// Store the result only when the choice has changed.
extern "C" WORD obprf_BlockFlowValue(WORD choice) {
    static const WORD values[3] = {1, 3, 4};
    return choice >= 0 && choice < 3 ? values[choice] : kFlowNone;
}

// The three words are saved in the order in which obprf_PutBackBlockWords reads them. Hiding twice
// with the same array would overwrite the saved words with 0xFFFF.
extern "C" void obprf_HideBlockWords(struct TypePrefs *type, UWORD saved[3]) {
    if (!type || !saved) return;
    saved[0] = type->tp_Style;
    saved[1] = type->tp_Script;
    saved[2] = type->tp_Case;
    type->tp_Style = type->tp_Script = type->tp_Case = 0xFFFF;
}

extern "C" void obprf_PutBackBlockWords(struct TypePrefs *type, const UWORD saved[3]) {
    if (!type || !saved) return;
    type->tp_Style = saved[0];
    type->tp_Script = saved[1];
    type->tp_Case = saved[2];
}

// Both copies start out equal, so no change is reported until a style or position that differs is
// put into ex_After. The record must have OBPRF_RECORD readable bytes.
extern "C" void obprf_ExchangeBegin(struct ObprfExchange *ex, const void *record) {
    if (!ex || !record) return;
    std::memcpy(ex->ex_Before, record, OBPRF_RECORD);
    std::memcpy(ex->ex_After, record, OBPRF_RECORD);
}

extern "C" void obprf_ExchangeStyle(struct ObprfExchange *ex, const void *record) {
    if (ex && record) std::memcpy(ex->ex_After, record, OBPRF_STYLE);
}

// The rectangle takes up the rest of the record directly behind the style bytes, so the style and
// position copies never overwrite each other.
extern "C" void obprf_ExchangePosition(struct ObprfExchange *ex, const LONG rect[4]) {
    if (ex && rect) std::memcpy(ex->ex_After + OBPRF_STYLE, rect, OBPRF_RECORD - OBPRF_STYLE);
}

extern "C" BOOL obprf_ExchangeChanged(const struct ObprfExchange *ex) {
    return ex && std::memcmp(ex->ex_Before, ex->ex_After, OBPRF_RECORD) != 0;
}
