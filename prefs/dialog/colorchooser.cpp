// The Text Colour chooser: the document palette's names in a list, the selected colour shown in the
// pointer's bar (screen pen 17), a double click or OK choosing it.
#include "colorpen.h"

#include "app/loctables.h"
#include "app/window.h"
#include "gui/modal.h"
#include "objects/colours.h"

#include "plat/intuition.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstddef>
#include <cstring>

namespace {

// Runs a modal requester in which one of sixteen palette colours is picked and its index handed
// back. clr_ChooseTextColor passes the address of a local copy of the colour number;
// clr_ChooserInit keeps that address as result, copies the document's palette and builds the list
// from the copy. clr_ChooserSelect then follows the selected row and recolours the pointer, and a
// double click or clr_ChooserAccept writes the index through result. clr_ChooserCleanup frees the
// names and puts pen and pointer back. The caller's number changes only if the run did not end in
// REQ_CANCEL.
struct ColorChooserState {
    ULONG lastSeconds;
    ULONG lastMicros;
    ULONG savedPen17;
    UWORD *result;
    struct MinList names;
    LONG selected;
    struct ColorEntry palette[16];
};
PLAT_STATIC_ASSERT(sizeof(struct ColorChooserState) == 376, "the chooser's data is 376 bytes");

ColorChooserState *stateOf(struct WinContext *req) { return req ? static_cast<ColorChooserState *>(req->wc_Data) : nullptr; }
struct List *names(ColorChooserState *st) { return reinterpret_cast<struct List *>(&st->names); }
// A selection of -1 stands for no colour and fails this test, as does an index of 16 or more.
bool valid(LONG index) { return index >= 0 && index < 16; }

struct ViewPort *viewOf(struct WinContext *req) { return clr_ViewOf(req); }

// Nothing without a selection or a window.
void clr_ShowPointerColor(struct WinContext *req, ColorChooserState *st) {
    struct ViewPort *vp = viewOf(req);
    if (vp && valid(st->selected)) clr_SetPen(vp, CLR_POINTER_PEN, st->palette[st->selected].ce_RGB);
}

// The pen is reached through the requester's window, so the first colour is shown from this hook
// and not from init, which runs before the window is there.
void clr_ChooserOpened(struct WinContext *req) {
    ColorChooserState *st = stateOf(req);
    if (!st) return;
    clr_ShowPointerColor(req, st);
    clr_SetPointerShape(req, CLR_POINTER_SHAPE);
}

// Two clicks count as a double click only on the same row. Row 3 and then quickly row 5 clears
// lastSeconds, so the second click just selects; another quick click on row 5 chooses it.
IPTR clr_ChooserSelect(struct RequesterObject *object, IPTR now, IPTR before, IPTR) {
    struct WinContext *req = object ? OBJECT_REQUESTER(object) : nullptr;
    ColorChooserState *st = stateOf(req);
    if (!st) return 0;
    const LONG index = LONG(now);
    if (index != LONG(before) || index != st->selected) {
        st->lastSeconds = 0;
        st->selected = valid(index) ? index : -1;
        clr_ShowPointerColor(req, st);
    }
    // A click outside the colours has already set the selection to -1 above; it must not start or
    // finish a double click.
    if (!valid(index)) return 0;
    ULONG secs = 0, micros = 0;
    CurrentTime(&secs, &micros);
    // A lastSeconds of 0 means there is no earlier click to compare with.
    if (st->lastSeconds && DoubleClick(st->lastSeconds, st->lastMicros, secs, micros)) {
        *st->result = UWORD(st->selected);
        req->wc_GUI.gui_Result = 0;
        req->wc_GUI.gui_EndFlag = 1;
    }
    st->lastSeconds = secs;
    st->lastMicros = micros;
    return 0;
}

// OK chooses the selected colour; without one it ends as Cancel does (no colour is invented).
UWORD clr_ChooserAccept(struct EndCheckMsg *msg) {
    struct WinContext *req = msg ? msg->ecm_Requester : nullptr;
    ColorChooserState *st = stateOf(req);
    if (!st) return 0;
    if (valid(st->selected)) {
        *st->result = UWORD(st->selected);
        return 0;
    }
    // The end flag alone would close the requester with whatever result it holds, so the result is
    // set to REQ_CANCEL with it and clr_ChooseTextColor then drops the number.
    req->wc_GUI.gui_Result = LONG(REQ_CANCEL);
    req->wc_GUI.gui_EndFlag = 1;
    return 0;
}

UWORD clr_ChooserCleanup(struct EndCheckMsg *msg) {
    struct WinContext *req = msg ? msg->ecm_Requester : nullptr;
    ColorChooserState *st = stateOf(req);
    if (!st) return 0;
    // Init can return before it builds the list, hence the test of the head. NewList afterwards
    // makes sure the freed nodes cannot be reached through the state.
    if (st->names.mlh_Head) FreeNodeList(names(st));
    NewList(names(st));
    clr_SetPointerShape(req, 0);
    if (struct ViewPort *vp = viewOf(req)) clr_SetPen(vp, CLR_POINTER_PEN, st->savedPen17);
    return 0;
}

UWORD clr_ChooserInit(struct WinContext *req, struct RequesterLayout *layout, APTR hookData) {
    ColorChooserState *st = stateOf(req);
    struct CTAppData *ad = com_DocData(req);
    if (!st || !ad || !layout->rl_UserData) return 0;
    st->result = static_cast<UWORD *>(layout->rl_UserData);
    st->selected = valid(*st->result) ? LONG(*st->result) : -1;   // a run may carry colour 16
    auto *screen = static_cast<struct Screen *>(hookData);
    // The pen is read before the opened hook changes it, as cleanup puts this value back.
    st->savedPen17 = screen ? GetPaletteColor(&screen->ViewPort, CLR_POINTER_PEN) : 0;
    std::memcpy(st->palette, ad->ad_Prefs.dp_ColorPrefs.cp_Colors, sizeof st->palette);
    if (!obprf_BuildColourNameList(names(st), st->palette)) return 0;
    struct TemplateEntry buffer;
    if (!InitRequesterGroup(req, &buffer, 2, 0, -1, 1)) return 0;
    req->wc_GUI.gui_EndHook = reinterpret_cast<APTR>(clr_ChooserAccept);   // desc 88 is the close hook now
    req->wc_GUI.gui_OpenedHook = reinterpret_cast<APTR>(clr_ChooserOpened);
    struct TemplateEntry e;
    std::memset(&e, 0, sizeof e);
    e.te_Kind = OBJK_LIST;
    e.te_W1 = 1;
    e.te_W2 = 1;
    e.te_W3 = 1;   // "Color Names"
    e.te_W4 = 20;
    e.te_W5 = TEF_LABELABOVE;
    e.te_W6 = OBPRF_NAME_CHARS + 1;
    e.te_StringTable = PrefsChooserStrings;
    e.te_Section = reinterpret_cast<CONST_STRPTR>("T");
    e.te_Aux1 = 8;
    e.te_Aux2 = 0;
    e.te_Hook = clr_ChooserSelect;
    struct RequesterObject *list = obprf_SetColourGadget(req, &e, names(st), 8, -1);
    if (!list) return 0;
    // With no valid colour this passes -1, and the list opens without a selected row.
    const struct TagItem tags[] = {{GUIA_ListSelected, IPTR(st->selected)}, {TAG_DONE, 0}};
    SetGuiAttrsA(list, tags);
    req->wc_GUI.gui_ObjectsReady = 1;
    return FinishRequesterLayout(req, layout, hookData) ? 1 : 0;
}

} // namespace

// Returns -1 for a cancel or a missing argument and leaves *colour alone; otherwise it returns the
// modal result.
LONG clr_ChooseTextColor(struct WinContext *window, UWORD *colour) {
    if (!window || !colour || !window->wc_Data) return -1;
    struct RequesterDesc d;
    std::memset(&d, 0, sizeof d);
    d.rd_StringTable = PrefsChooserStrings;
    d.rd_Section = reinterpret_cast<CONST_STRPTR>("T");
    d.rd_TitleIndex = 0;
    d.rd_InitHook = reinterpret_cast<APTR>(clr_ChooserInit);
    d.rd_EndHook = reinterpret_cast<APTR>(clr_ChooserCleanup);
    d.rd_DataSize = sizeof(ColorChooserState);
    UWORD chosen = *colour;
    // The hooks write through this pointer, so chosen has to outlive com_DoModal.
    d.rd_UserData = &chosen;
    const UWORD r = com_DoModal(window, &d);
    if (r == REQ_CANCEL) return -1;
    *colour = chosen;
    return LONG(r);
}
