// Requesters: their life (context, hooks in their order, building, window, teardown), their input and the
// kinds of requester (modal, modeless, stand-alone, polled).
#include "toolkit/engine.h"
#include "toolkit/internal.h"

#include "plat/keymap.h"

#include <algorithm>
#include <cstring>

namespace qvs::gui {

namespace {

// Runs a requester from its description to its teardown. NewRequester makes the window context and
// the Req, BuildRequester fills the groups through the init hook or the template, and
// ShowRequester sizes, draws and focuses; OpenShown does these in that order. Messages come
// through engineEvent to the program's event hook or to qvs_DefaultRequesterEvent, which feeds
// keys, clicks and drags to the object kinds. Ending only sets gui_Result and gui_EndFlag; the
// loop or the caller then closes the window, and engineFree runs the last hooks and frees the Req.
IPTR engineEvent(struct Hook *hook, APTR object, APTR message);
WORD engineClose(struct WinContext *wc);
void engineFree(struct WinContext *wc);

ULONG scriptKindOf(UWORD isRequester) {
    switch (isRequester) {
    case GUIREQ_MODELESS: return RQK_MODELESS;
    case GUIREQ_STANDALONE: return RQK_STANDALONE;
    case GUIREQ_POLLED: return RQK_POLLED;
    default: return RQK_MODAL;
    }
}

// The row in slot 0 of the current group, when it is one.
Obj *mainRow(Req &r) {
    auto *g = static_cast<struct ObjectGroup *>(r.wc->wc_GUI.gui_Group);
    if (!g || g->og_Count < 1 || !g->og_Objects[0]) return nullptr;
    Obj *o = ObjOf(g->og_Objects[0]);
    return o && o->entry.te_Kind == OBJK_ROW ? o : nullptr;
}

} // namespace

// Gives nullptr for a window that holds no requester, and also once engineFree has cleared the
// pointer, so the exported calls use it as their test.
Req *ReqOf(struct WinContext *wc) {
    if (!wc || !wc->wc_Private) return nullptr;
    return static_cast<Req *>(priv(wc)->engine);
}

struct ObjectGroup *CurrentGroup(const Req &r) { return static_cast<struct ObjectGroup *>(r.wc->wc_GUI.gui_Group); }

// Walks the current group in slot order and skips empty slots. fn cannot stop the walk, so callers
// that want the first match keep it themselves and ignore the rest.
void ForEachObject(Req &r, const std::function<void(Obj &)> &fn) {
    struct ObjectGroup *g = CurrentGroup(r);
    if (!g) return;
    for (int i = 0; i < g->og_Count; i++)
        if (Obj *o = ObjOf(g->og_Objects[i])) fn(*o);
}

Obj *ObjectById(Req &r, LONG id) {
    struct ObjectGroup *g = CurrentGroup(r);
    const LONG slot = OBJECT_SLOT(id);
    if (!g || slot < 0 || slot >= g->og_Count) return nullptr;
    return ObjOf(g->og_Objects[slot]);
}

// The last match in slot order wins, so of two overlapping objects the one in the later slot is
// hit. The box leaves out its far edge: left 10 and width 20 take x from 10 to 29. Disabled
// objects are still found; HandleClick refuses them.
Obj *ObjectAt(Req &r, LONG x, LONG y) {
    Obj *hit = nullptr;
    ForEachObject(r, [&](Obj &o) {
        if (o.hidden || !o.ops || o.entry.te_Kind == OBJK_FRAME || o.entry.te_Kind == OBJK_GRID || HoldsPages(o)) return;
        struct RequesterObject *p = o.pub;
        if (x >= p->ro_Left && y >= p->ro_Top && x < p->ro_Left + p->ro_Width && y < p->ro_Top + p->ro_Height)
            hit = &o;
    });
    return hit;
}

LONG TextWidth(const Req &r, const std::string &text) {
    if (text.empty()) return 0;
    struct RastPort rp;
    InitRastPort(&rp);
    if (r.font) SetFont(&rp, r.font);
    LONG w = TextLength(&rp, reinterpret_cast<CONST_STRPTR>(text.c_str()), ULONG(text.size()));
    DeinitRastPort(&rp);
    return w;
}

UBYTE Pen(const Req &r, int which) {
    struct PenInfo *pi = r.wc->wc_DrawInfo;
    if (!pi) return UBYTE(which == STDPEN_BACKGROUND ? 0 : 1);
    return pi->pi_StdPens[which];
}

// A null table or section falls back to the description's; a negative index means no text and
// gives nullptr.
CONST_STRPTR TableString(const Req &r, CONST_STRPTR const *table, CONST_STRPTR section, LONG index) {
    if (!table) table = r.desc.rd_StringTable;
    if (!section) section = r.desc.rd_Section;
    if (!table || !section || index < 0) return nullptr;
    return qvs_GetTableString(table, section, index, r.base);
}

// Only records the end. The window stays open until the loop or the owner closes it, so a hook may
// call this and still return into a live requester.
void EndRequester(Req &r, LONG result) {
    r.wc->wc_GUI.gui_Result = result;
    r.wc->wc_GUI.gui_EndFlag = 1;
}

bool Ended(const Req &r) { return Ending(r.wc) || r.wc->wc_GUI.gui_EndFlag; }

namespace {
thread_local const struct IntuiMessage *tInputMsg = nullptr;
}

const struct IntuiMessage *InputMessage() { return tInputMsg; }

void HoldMouse(Obj &o) {
    Req &r = *o.req;
    struct Window *w = r.wc->wc_Window;
    // The window's own setting is remembered only on the first hold. A second hold would find the
    // flag already set by the first, and letGo would then leave mouse reports on.
    if (!r.held && w) {
        r.heldReportedMouse = (w->Flags & WFLG_REPORTMOUSE) != 0;
        w->Flags |= WFLG_REPORTMOUSE;
    }
    r.held = &o;
}

namespace {

void letGo(Req &r) {
    struct Window *w = r.wc->wc_Window;
    if (r.held && w && !r.heldReportedMouse) w->Flags &= ~ULONG(WFLG_REPORTMOUSE);
    r.held = nullptr;
}

// A null message counts as a release, which engineFree uses to end a drag at teardown. A window
// going inactive counts too, since the button may then come up elsewhere.
bool isRelease(const struct IntuiMessage *im) {
    return !im || (im->Class == IDCMP_MOUSEBUTTONS && im->Code == SELECTUP) || im->Class == IDCMP_GADGETUP ||
           im->Class == IDCMP_INACTIVEWINDOW;
}

} // namespace

bool TrackHeld(Req &r, const struct IntuiMessage *im) {
    Obj *o = r.held;
    if (!o) return false;
    const bool release = isRelease(im);
    if (release) letGo(r);   // first: the kind may end the requester or free objects from its hook
    // The kind sees moves and the release through the same call. Neither r nor o is touched
    // afterwards, because its hook may have freed them.
    if (o->ops && o->ops->track) o->ops->track(*o, im);
    return true;
}

// The object's own hook goes before the requester's common gui_ButtonHook; with neither the result
// is 0.
IPTR CallObjectHook(Obj &o, IPTR a, IPTR b, IPTR c) {
    ObjectHookFunc fn = o.entry.te_Hook;
    if (!fn) fn = reinterpret_cast<ObjectHookFunc>(o.req->wc->wc_GUI.gui_ButtonHook);
    return fn ? fn(o.pub, a, b, c) : 0;
}

bool UserChange(Obj &o, LONG newValue, LONG element) {
    const LONG old = o.pub->ro_Value;
    // The valid hook is asked before anything changes, and 0 refuses the new value. After that the
    // value is stored and drawn first, so the hooks below find it in ro_Value.
    if (o.validHook && !CallHookPkt(o.validHook, o.pub, reinterpret_cast<APTR>(IPTR(newValue)))) return false;
    o.pub->ro_Value = newValue;
    DrawObject(o);
    switch (o.entry.te_Kind) {
    // The value holds a bit per element: a new value of 5 reports 1 for element 2 and 0 for
    // element 1.
    case OBJK_CHECK: CallObjectHook(o, IPTR(element), IPTR((newValue >> element) & 1), 0); break;
    case OBJK_SLIDER:
        CallObjectHook(o, IPTR(newValue), 0, 0);
        if (o.moveFunc) reinterpret_cast<void (*)(struct RequesterObject *, LONG)>(o.moveFunc)(o.pub, newValue);
        break;
    case OBJK_LIST: case OBJK_PANELLIST:
        if (o.selectHook) {
            struct { LONG now, before; } m = {newValue, old};
            CallHookPkt(o.selectHook, o.pub, &m);
        }
        CallObjectHook(o, IPTR(newValue), IPTR(old), 0);
        break;
    case OBJK_CYCLE: case OBJK_POPUP: case OBJK_RADIO: case OBJK_FIELDS: case OBJK_TABS:
        CallObjectHook(o, IPTR(newValue), IPTR(old), 0);
        break;
    default: CallObjectHook(o, IPTR(newValue), 0, 0); break;
    }
    return true;
}

// ---- focus ------------------------------------------------------------------------------------------------

std::vector<std::pair<Obj *, int>> FocusOrder(Req &r) {
    // Lists one entry per element, by slot and then by element: two fields in slot 1 and one in
    // slot 3 give (1,0), (1,1), (3,0). Tab, Return and the first focus all follow this order, so
    // an object left out here is passed over by all of them.
    std::vector<std::pair<Obj *, int>> out;
    ForEachObject(r, [&](Obj &o) {
        if (!o.ops || !o.ops->focusable || o.hidden || o.disabled) return;
        if (o.entry.te_Kind == OBJK_FIELDS && o.entry.te_W1 == FIELDF_CHOICE) return;   // chosen, not typed
        if (o.entry.te_W5 & TEF_READONLY) return;
        for (size_t i = 0; i < o.elems.size(); i++) out.push_back({&o, int(i)});
    });
    return out;
}

// Moves the focus without asking LeaveField, so callers that must respect a refusal ask it first.
// The record's gui_ActiveObject and gui_ActiveField mirror the focus, with -1 for none.
void FocusField(Req &r, Obj *o, int field) {
    Obj *was = r.focus;
    r.focus = o;
    r.focusField = field;
    r.wc->wc_GUI.gui_ActiveObject = WORD(o ? o->pub->ro_Id : -1);
    r.wc->wc_GUI.gui_ActiveField = WORD(o ? field : -1);
    if (was && was != o) DrawObject(*was);
    if (o) DrawObject(*o);
}

bool LeaveField(Req &r) {
    if (!r.focus) return true;
    // The check refuses by returning 0. With no check, or nothing focused, leaving is allowed.
    auto check = reinterpret_cast<ReqStringCheck>(r.wc->wc_GUI.gui_StringCheck);
    if (check && !check(r.focus->pub, WORD(r.focusField), nullptr)) return false;
    return true;
}

// Tab (+1) or Shift-Tab (-1) from the focused field.
void WalkFocus(Req &r, int dir) {
    auto order = FocusOrder(r);
    if (order.empty()) return;
    if (!LeaveField(r)) return;
    int at = -1;
    for (size_t i = 0; i < order.size(); i++)
        if (order[i].first == r.focus && order[i].second == r.focusField) at = int(i);
    int n = int(order.size());
    // Wraps at both ends: with three fields, -1 from field 0 gives (-1 % 3 + 3) % 3 = 2. When the
    // focus is not in the order, Tab starts at the first and Shift-Tab at the last.
    int next = at < 0 ? (dir > 0 ? 0 : n - 1) : ((at + dir) % n + n) % n;
    FocusField(r, order[size_t(next)].first, order[size_t(next)].second);
}

void FocusFirst(Req &r) {
    auto order = FocusOrder(r);
    // The init hook or the opened hook may have named the starting object in gui_ActiveObject;
    // ShowRequester comes here after both.
    Obj *want = ObjectById(r, r.wc->wc_GUI.gui_ActiveObject);
    if (want) {
        for (auto &p : order)
            if (p.first == want && p.second == std::max<int>(0, r.wc->wc_GUI.gui_ActiveField)) {
                FocusField(r, p.first, p.second);
                return;
            }
        // not a field: the next enabled field after it
        for (auto &p : order)
            if (p.first->slot > want->slot) {
                FocusField(r, p.first, p.second);
                return;
            }
    }
    if (!order.empty()) FocusField(r, order[0].first, order[0].second);
}

// ---- buttons and the end ----------------------------------------------------------------------------------

bool IsMainRow(const Obj &o) { return o.entry.te_Kind == OBJK_ROW && (o.slot == 0 || (o.entry.te_W5 & TEF_MAINROW)); }

// A single button is not a cancel button. A standard row of three gives index 2, and so does a
// plain row of three with TEF_LASTCANCELS; otherwise the answer is -1, which no press matches.
LONG CancelIndex(const Obj &row) {
    const bool standard = row.kindData != nullptr;   // a standard row carries its style
    const LONG n = LONG(row.elems.size());
    if (n > 1 && (standard || (row.entry.te_W5 & TEF_LASTCANCELS))) return n - 1;
    return -1;
}

// The end check of the current GUI 88: 0 (or none) lets the requester end.
bool EndCheck(Req &r, LONG button) {
    auto hook = reinterpret_cast<ReqEndHook>(r.wc->wc_GUI.gui_EndHook);
    if (!hook) return true;
    struct EndCheckMsg m;
    std::memset(&m, 0, sizeof m);
    m.ecm_Requester = r.wc;
    m.ecm_Group = CurrentGroup(r);
    m.ecm_Button = button;
    m.ecm_Object = r.focus ? r.focus->pub : nullptr;
    if (!m.ecm_Object)
        ForEachObject(r, [&](Obj &o) {
            if (!m.ecm_Object && (o.entry.te_Kind == OBJK_FIELDS || o.entry.te_Kind == OBJK_LIST)) m.ecm_Object = o.pub;
        });
    m.ecm_Field = r.focusField;
    m.ecm_Data = r.wc->wc_Data;
    // Cleared so that a flag found after the call comes from the hook. Such an end counts as
    // accepted even when the hook returns nonzero, and the callers keep its result.
    r.wc->wc_GUI.gui_EndFlag = 0;
    const UWORD keep = hook(&m);
    if (r.wc->wc_GUI.gui_EndFlag) return true;   // the hook ended it with its own result
    return keep == 0;
}

// Asks neither the end check nor the field check. A polled requester reports -1, as its main row's
// buttons do; the others report REQ_CANCEL.
void Cancel(Req &r) {
    if (r.wc->wc_GUI.gui_IsRequester == GUIREQ_POLLED) EndRequester(r, -1);
    else EndRequester(r, REQ_CANCEL);
}

// A press of button `index` of a row, as a person's click or a script makes it.
bool PressButton(Obj &row, LONG index, bool fieldChecked) {
    Req &r = *row.req;
    if (row.disabled || row.hidden || index < 0 || index >= LONG(row.elems.size())) return false;
    if (row.pub->ro_Gadgets[index].gs_Flags & GSF_DISABLED) return false;
    if (IsMainRow(row) && index == CancelIndex(row)) {   // Cancel is never refused, not even by a field
        row.pub->ro_Value = index;
        Cancel(r);
        return true;
    }
    if (!fieldChecked && !LeaveField(r)) return false;   // a refused field keeps the focus and drops the press
    row.pub->ro_Value = index;
    // Rows other than the main one only call their hook; the requester stays open unless that hook
    // ends it.
    if (!IsMainRow(row)) {
        CallObjectHook(row, IPTR(index), 0, 0);
        return true;
    }
    if (row.entry.te_Hook) {   // a row with a hook of its own takes its presses
        row.entry.te_Hook(row.pub, IPTR(index), 0, 0);
        return true;
    }
    if (r.wc->wc_GUI.gui_IsRequester == GUIREQ_POLLED) {   // Stop
        EndRequester(r, -1);
        return true;
    }
    // A hook that ended the requester itself has set its own result, so the button's index is
    // written only when the flag is still clear. A refusing check still returns true: the press
    // was used, though the requester stays.
    if (EndCheck(r, index)) {
        if (!r.wc->wc_GUI.gui_EndFlag) EndRequester(r, index);
    }
    return true;
}

void PressDefault(Req &r, bool fieldChecked) {
    if (!fieldChecked && !LeaveField(r)) return;
    Obj *row = mainRow(r);
    // Passes true because the field check has been made by now; otherwise the string check would
    // run twice for one press.
    if (row && !row->elems.empty()) PressButton(*row, 0, true);   // without a row there is no default button
}

// The close gadget: a modal requester cancels; a modeless one runs the end check first.
bool CloseGadget(Req &r) {
    if (r.wc->wc_GUI.gui_IsRequester == GUIREQ_MODELESS) {
        if (!EndCheck(r, 0)) return false;
        if (!r.wc->wc_GUI.gui_EndFlag) EndRequester(r, REQ_CANCEL);
        return true;
    }
    // False keeps engineClose from granting the close: the end flag is set, and RunModal or the
    // requester's owner closes the window afterwards.
    Cancel(r);
    return false;
}

// ---- input ----------------------------------------------------------------------------------------------

bool HandleKey(Req &r, UWORD code, UWORD qual, APTR dead) {
    if (code & 0x80) return false;   // releases
    const bool shift = (qual & (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT)) != 0;
    switch (code) {
    case 0x42: WalkFocus(r, shift ? -1 : 1); return true;   // Tab
    case 0x45:                                              // Esc
        if (r.wc->wc_GUI.gui_IsRequester == GUIREQ_MODELESS) {
            // Esc does not pass through engineClose, so an accepted end is noted in the context's
            // private part.
            if (CloseGadget(r)) priv(r.wc)->closeAccepted = true;
        } else {
            Cancel(r);
        }
        return true;
    case 0x44: case 0x43: {                                 // Return
        // Return first checks the focused field, then tells its object's hook, then goes to the
        // next field. From the last field, or without a focus, it goes on to the default button. A
        // refused field stops it at once.
        if (r.focus) {
            auto order = FocusOrder(r);
            bool last = !order.empty() && order.back().first == r.focus && order.back().second == r.focusField;
            Obj *f = r.focus;
            if (!LeaveField(r)) return true;
            CallObjectHook(*f, IPTR(r.focusField), 0, 0);
            // The hook may have ended the requester; going on to the default button could then
            // replace its result.
            if (Ended(r)) return true;
            if (!last) {
                WalkFocus(r, 1);
                return true;
            }
        }
        // NewRequester sets gui_DefaultButton to 1; with another value Return presses nothing. A
        // set focus means the field was checked above.
        if (r.wc->wc_GUI.gui_DefaultButton == 1) PressDefault(r, r.focus != nullptr);
        return true;
    }
    case NM_WHEEL_UP: case NM_WHEEL_DOWN: {
        // the wheel scrolls the list under the pointer, else the requester's first list
        const struct IntuiMessage *im = InputMessage();
        Obj *list = im ? ObjectAt(r, im->MouseX, im->MouseY) : nullptr;
        if (list && !IsListKind(*list)) list = nullptr;
        if (!list)
            ForEachObject(r, [&](Obj &o) {
                if (!list && IsListKind(o) && !o.hidden) list = &o;
            });
        if (list) ScrollListBy(*list, code == NM_WHEEL_UP ? -3 : 3);
        return true;
    }
    default: break;
    }
    Obj *target = r.focus;
    // A list takes these keys even while a field has the focus; without a list they go to the
    // focused object.
    if (code == 0x4C || code == 0x4D) {   // cursor up and down move a list's selection: the one last clicked
        Obj *list = r.lastClickObj && r.lastClickObj->entry.te_Kind == OBJK_LIST ? r.lastClickObj : nullptr;
        ForEachObject(r, [&](Obj &o) {
            if (!list && o.entry.te_Kind == OBJK_LIST && !o.hidden && !o.disabled) list = &o;
        });
        if (list) target = list;
    }
    if (!target || !target->ops || !target->ops->key) return false;
    char chars[16];
    struct InputEvent ie;
    std::memset(&ie, 0, sizeof ie);
    ie.ie_Class = IECLASS_RAWKEY;
    ie.ie_Code = code;
    ie.ie_Qualifier = qual;
    // The earlier keys let MapRawKey combine a dead key with this one, such as an accent and its
    // letter.
    if (dead) std::memcpy(&ie.ie_position.ie_dead, dead, sizeof ie.ie_position.ie_dead);
    LONG n = MapRawKey(&ie, chars, sizeof chars - 1, nullptr);
    // MapRawKey returns -1 when the text does not fit; the kind then gets an empty string but
    // still the code and qualifier. One byte of the buffer is kept back for the closing zero.
    if (n < 0) n = 0;
    chars[n] = 0;
    return target->ops->key(*target, code, qual, chars, n);
}

// Sends a made-up message the way engineEvent sends a real one: to the event hook if there is one,
// else to the default handler. It carries the current time, so two scripted presses can make a
// double click.
void ScriptedMouse(Req &r, ULONG cls, UWORD code, LONG x, LONG y) {
    struct IntuiMessage im;
    std::memset(&im, 0, sizeof im);
    im.Class = cls;
    im.Code = code;
    im.MouseX = WORD(x), im.MouseY = WORD(y);
    CurrentTime(&im.Seconds, &im.Micros);
    im.IDCMPWindow = r.wc->wc_Window;
    struct WinEvent ev = {WEV_IDCMP, &im, nullptr, 0};
    if (r.userHook.h_Entry) CallHookPkt(&r.userHook, r.wc, &ev);
    else qvs_DefaultRequesterEvent(r.wc, &ev, r.base);
}

bool HandleClick(Req &r, LONG x, LONG y, bool down, ULONG secs, ULONG micros) {
    if (!down && r.held) {   // a scripted release: as the select-up a person's would be
        struct IntuiMessage im;
        std::memset(&im, 0, sizeof im);
        im.Class = IDCMP_MOUSEBUTTONS;
        im.Code = SELECTUP;
        im.MouseX = WORD(x), im.MouseY = WORD(y);
        im.Seconds = secs, im.Micros = micros;
        im.IDCMPWindow = r.wc->wc_Window;
        return TrackHeld(r, &im);
    }
    Obj *o = ObjectAt(r, x, y);
    bool twice = false;
    if (down) {
        // Compared before the new press overwrites the last one. A second press within the
        // double-click time counts only on the same object; releases leave the record alone.
        twice = r.lastClickObj == o && DoubleClick(r.lastSecs, r.lastMicros, secs, micros);
        r.lastClickObj = o;
        r.lastSecs = secs;
        r.lastMicros = micros;
    }
    if (!o || o->disabled || !o->ops || !o->ops->click) return false;
    // Button rows are left out because PressButton makes the check itself, after letting Cancel
    // through; a check here would let a refused field block Cancel.
    if (down && o != r.focus && r.focus && o->entry.te_Kind != OBJK_ROW) {
        if (!LeaveField(r)) return true;   // a refused field keeps the focus; the click is dropped
    }
    return o->ops->click(*o, x, y, down, twice);
}

} // namespace qvs::gui

using namespace qvs::gui;

// Returns 1 when the message was used. An event hook replaces this handler and has to call it to
// keep the standard keys, clicks and drags.
extern "C" IPTR qvs_DefaultRequesterEvent(struct WinContext *wc, struct WinEvent *ev, struct QvShellBase *) {
    Req *r = ReqOf(wc);
    if (!r || !ev || ev->we_Type != WEV_IDCMP || !ev->we_Message) return 0;
    auto *im = static_cast<struct IntuiMessage *>(ev->we_Message);
    // not kept in the requester: a hook may close it while the message is served
    struct Restore {
        // The previous pointer comes back on each way out, so a message served inside another's
        // hook does not lose the outer one.
        const struct IntuiMessage *was;
        ~Restore() { tInputMsg = was; }
    } restore{tInputMsg};
    tInputMsg = im;
    switch (im->Class) {
    case IDCMP_RAWKEY: return HandleKey(*r, im->Code, im->Qualifier, im->IAddress) ? 1 : 0;
    case IDCMP_MOUSEMOVE: return TrackHeld(*r, im) ? 1 : 0;
    case IDCMP_INACTIVEWINDOW: return TrackHeld(*r, im) ? 1 : 0;
    case IDCMP_MOUSEBUTTONS:
        // While an object holds the mouse the release goes to it wherever the pointer is, not to
        // the object underneath.
        if (im->Code == SELECTUP && r->held) return TrackHeld(*r, im) ? 1 : 0;
        if (im->Code == SELECTDOWN || im->Code == SELECTUP)
            return HandleClick(*r, im->MouseX, im->MouseY, im->Code == SELECTDOWN, im->Seconds, im->Micros) ? 1 : 0;
        return 0;
    default: return 0;
    }
}

namespace qvs::gui {

namespace {

IPTR engineEvent(struct Hook *, APTR object, APTR message) {
    auto *wc = static_cast<struct WinContext *>(object);
    auto *ev = static_cast<struct WinEvent *>(message);
    Req *r = ReqOf(wc);
    if (!r || !ev) return 0;
    IPTR result = 0;
    if (ev->we_Type == WEV_IDCMP || ev->we_Type == WEV_ATTENTION) {
        // The event hook takes the place of the default handler; attention events reach only the
        // hook.
        if (r->userHook.h_Entry) result = CallHookPkt(&r->userHook, wc, ev);
        else if (ev->we_Type == WEV_IDCMP) result = qvs_DefaultRequesterEvent(wc, ev, r->base);
    }
    // Answers are served after the message has been handled, and not while inSteps is set.
    if (ev->we_Type == WEV_IDCMP && !r->inSteps) ServeOpenAnswers(*r);
    return result;
}

WORD engineClose(struct WinContext *wc) {
    Req *r = ReqOf(wc);
    return r && CloseGadget(*r) ? 1 : 0;
}

// Teardown (from CloseAppWindow): value hook on an accepted end, the close hook, the objects, the data.
void engineFree(struct WinContext *wc) {
    Req *r = ReqOf(wc);
    if (!r) return;
    struct QvShellBase *base = r->base;
    if (r->held) TrackHeld(*r, nullptr);   // a drag still held is let go before anything goes
    const LONG result = wc->wc_GUI.gui_Result;
    // Accepted means built, ended by the flag and not negative: button 0 qualifies, while
    // REQ_CANCEL and a polled -1 do not, nor does a window closed without an end.
    const bool accepted = r->built && wc->wc_GUI.gui_EndFlag && result != LONG(REQ_CANCEL) && result >= 0;
    if (accepted && r->valueHook) r->valueHook(wc);
    // Runs only when BuildRequester found the end hook replaced. The mark is set before the call,
    // so a hook that leads back here is not called twice.
    if (r->built && r->closeHookMode && r->desc.rd_EndHook && !r->closeHookCalled) {
        r->closeHookCalled = true;
        struct EndCheckMsg m;
        std::memset(&m, 0, sizeof m);
        m.ecm_Requester = wc;
        m.ecm_Group = CurrentGroup(*r);
        m.ecm_Button = result;
        m.ecm_Data = wc->wc_Data;
        reinterpret_cast<ReqEndHook>(r->desc.rd_EndHook)(&m);
    }
    // Walks a copy, so FreeGroup may change r->groups while the loop runs.
    for (struct ObjectGroup *g : std::vector<struct ObjectGroup *>(r->groups)) FreeGroup(*r, g);
    r->groups.clear();
    wc->wc_GUI.gui_Group = nullptr;
    if (r->font) CloseFont(r->font);
    if (r->parentBusy && r->parentWindow) qvs_ClearBusyPointer(r->parentWindow, base);
    // Cleared before the delete, so that ReqOf finds no requester where the freed one was.
    priv(wc)->engine = nullptr;
    delete r;
}

} // namespace

// Makes the context, its window (sized later by the layout) and the engine's state; the GUI record as the
// description gives it, before any hook runs.
Req *NewRequester(struct WinContext *parent, const struct RequesterDesc *desc, UWORD isRequester,
                  const ReadyMade *ready, struct QvShellBase *base) {
    struct Screen *scr = parent && parent->wc_Window ? parent->wc_Window->WScreen : nullptr;
    bool locked = false;
    // The screen comes from the parent's window, then the application, then the default public
    // screen. Only the last is locked here, and the lock is held until the window is open and
    // keeps the screen itself.
    if (!scr) {
        struct ShellApp *app = parent ? parent->wc_App : nullptr;
        scr = app ? static_cast<struct Screen *>(app->sa_Screen) : nullptr;
        if (!scr && (scr = LockPubScreen(nullptr))) locked = true;
    }
    if (!scr) return nullptr;
    CONST_STRPTR title = desc->rd_StringTable && desc->rd_Section
                             ? qvs_GetTableString(desc->rd_StringTable, desc->rd_Section, desc->rd_TitleIndex, base)
                             : nullptr;
    struct AppWindowDesc d;
    std::memset(&d, 0, sizeof d);
    d.awd_Screen = scr;
    d.awd_ScreenType = CUSTOMSCREEN;
    d.awd_App = parent ? parent->wc_App : nullptr;
    d.awd_Strings = desc->rd_StringTable;
    d.awd_Section = desc->rd_Section;
    d.awd_EventHook.h_Entry = engineEvent;
    d.awd_CloseFn = engineClose;
    d.awd_FreeFn = engineFree;
    d.awd_DataSize = ULONG(desc->rd_DataSize);
    d.awd_Left = 0;
    d.awd_Top = WORD(scr->BarHeight + 1);
    d.awd_Width = 120;
    d.awd_Height = 60;
    d.awd_MaxWidth = d.awd_MaxHeight = -1;
    d.awd_Flags[AWDF_DRAGBAR] = d.awd_Flags[AWDF_DEPTHGADGET] = d.awd_Flags[AWDF_CLOSEGADGET] = 1;
    d.awd_Flags[AWDF_ACTIVATE] = 1;
    OpenOptions opt;
    opt.ownTitle = true;
    opt.title = title;
    // Messages of a modeless requester arrive at the parent's port and are served with the
    // parent's, so a parent with an open window is required.
    if (isRequester == GUIREQ_MODELESS) opt.sharedPort = parent->wc_Window->UserPort;
    Req *r = new (std::nothrow) Req;
    if (!r) {
        if (locked) UnlockPubScreen(nullptr, scr);
        return nullptr;
    }
    struct WinContext *wc = OpenContext(&d, 2, opt, base);
    if (locked) UnlockPubScreen(nullptr, scr);
    if (!wc) {
        delete r;
        return nullptr;
    }
    r->wc = wc;
    r->base = base;
    r->desc = *desc;
    r->ready = ready;
    r->scriptKind = ready ? ready->scriptKind : scriptKindOf(isRequester);
    r->title = title ? reinterpret_cast<const char *>(title) : "";
    r->key = desc->rd_Section ? reinterpret_cast<const char *>(desc->rd_Section) : "";
    r->userHook.h_Entry = desc->rd_EventEntry;
    r->userHook.h_SubEntry = desc->rd_EventSubEntry;
    r->nextLabel = LONG(desc->rd_TitleIndex) + 1;
    // From here on closing the window frees r through engineFree; before this point a failure has
    // to delete it directly.
    priv(wc)->engine = r;
    // the requester font: the screen's
    if (wc->wc_Window->WScreen->Font) r->font = OpenFont(wc->wc_Window->WScreen->Font);
    if (r->font) {
        SetFont(wc->wc_Window->RPort, r->font);
        r->fontHeight = r->font->tf_YSize;
    }
    r->charWidth = std::max<LONG>(1, TextWidth(*r, "0"));
    struct GuiRecord *g = &wc->wc_GUI;
    g->gui_Section = desc->rd_Section;
    g->gui_TitleIndex = desc->rd_TitleIndex;
    g->gui_StringTable = desc->rd_StringTable;
    g->gui_Pad26[0] = desc->rd_ButtonStyle;
    std::memcpy(reinterpret_cast<UBYTE *>(g) + 28, &desc->rd_Value, sizeof(LONG));
    g->gui_Parent = parent;
    // A window closed without any button counts as cancelled. Polled requesters start at 0 and
    // turn to -1 when stopped.
    g->gui_Result = isRequester == GUIREQ_POLLED ? 0 : LONG(REQ_CANCEL);
    g->gui_ObjectsReady = -1;
    g->gui_ActiveObject = g->gui_ActiveField = -1;
    g->gui_DefaultButton = 1;
    g->gui_LimitsHook = desc->rd_LimitsHook;
    g->gui_StringCheck = nullptr;
    g->gui_ButtonHook = nullptr;
    g->gui_EndHook = desc->rd_EndHook;
    g->gui_RefreshHook = desc->rd_RefreshHook;
    g->gui_OpenedHook = nullptr;
    g->gui_IsRequester = isRequester;
    // A font 8 high gives 14, or 16 when interlaced.
    g->gui_TabRowHeight = WORD(r->fontHeight + 6 + (g->gui_Interlaced ? 2 : 0));
    r->layout = static_cast<struct RequesterLayout *>(qvs_AllocPoolMem(&g->gui_Pool, sizeof(struct RequesterLayout), base));
    if (!r->layout) {
        // engineFree deletes r here too; built is still false, so it calls no hook.
        qvs_CloseAppWindow(wc, base);
        return nullptr;
    }
    r->layout->rl_Desc = *desc;
    r->layout->rl_UserData = desc->rd_UserData;
    r->layout->rl_HookData = wc->wc_Window->WScreen;
    // These two kinds block the parent. engineFree takes the busy pointer off again, which is why
    // the window is remembered.
    if (parent && parent->wc_Window && (isRequester == GUIREQ_MODAL || isRequester == GUIREQ_POLLED)) {
        r->parentWindow = parent->wc_Window;
        qvs_SetBusyPointer(parent->wc_Window, base);
        r->parentBusy = true;
    }
    return r;
}

// The init hook (or the template), then the layout and the window at its size; false: nothing else runs.
bool BuildRequester(Req &r) {
    struct WinContext *wc = r.wc;
    if (r.desc.rd_DataSize > kMaxDataSize) return false;
    // Kept from before the init hook runs. If that hook puts another end hook in gui_EndHook, the
    // new one checks the buttons and the description's becomes the close hook that engineFree
    // calls.
    const APTR descEnd = r.desc.rd_EndHook;
    bool ok;
    if (r.desc.rd_InitHook) {
        ok = reinterpret_cast<ReqInitHook>(r.desc.rd_InitHook)(wc, r.layout, r.layout->rl_HookData) != 0;
    } else if (r.desc.rd_Template) {
        const UWORD style = r.desc.rd_ButtonStyle ? r.desc.rd_ButtonStyle : ROWSTYLE_OK_CANCEL;
        const WORD layout[5] = {4, 0, 1, WORD(style), 0};
        ok = BuildPlain(r, r.desc.rd_Template, r.desc.rd_TemplateCount, r.desc.rd_ItemHook, nullptr, nullptr,
                        layout, false);
    } else {
        // nothing to build: an empty requester (a window its event hook draws)
        struct ObjectGroup *g = CurrentGroup(r) ? CurrentGroup(r) : NewGroup(r, 1);
        wc->wc_GUI.gui_Group = g;
        ok = g != nullptr;
    }
    // All groups go, not just the current one. built stays false, so the close that follows in
    // OpenShown runs neither the value hook nor the close hook.
    if (!ok || !CurrentGroup(r)) {
        for (struct ObjectGroup *g : std::vector<struct ObjectGroup *>(r.groups)) FreeGroup(r, g);
        r.groups.clear();
        wc->wc_GUI.gui_Group = nullptr;
        return false;
    }
    r.closeHookMode = wc->wc_GUI.gui_EndHook != descEnd;
    if (!r.laidOut) LayoutGroup(r, CurrentGroup(r), r.layout);
    // DrawObject draws nothing until this is set, so changes made by the init hook cause no
    // drawing in the window before it has its size.
    r.built = true;
    return true;
}

// Sizes and places the window from the layout, draws it, then the opened hook and the focus.
void ShowRequester(Req &r) {
    struct WinContext *wc = r.wc;
    struct Window *w = wc->wc_Window;
    if (r.desc.rd_LayoutHook) reinterpret_cast<ReqLayoutHook>(r.desc.rd_LayoutHook)(wc);
    const LONG width = r.innerWidth + w->BorderLeft + w->BorderRight;
    const LONG height = r.innerHeight + w->BorderTop + w->BorderBottom;
    struct Screen *s = w->WScreen;
    LONG left = (s->Width - width) / 2, top = (s->Height - height) / 2;
    if (struct WinContext *p = wc->wc_GUI.gui_Parent; p && p->wc_Window) {
        // Centred over the parent: a parent at 100, 400 wide, and a requester 200 wide give left
        // 200.
        left = p->wc_Window->LeftEdge + (p->wc_Window->Width - width) / 2;
        top = p->wc_Window->TopEdge + (p->wc_Window->Height - height) / 2;
    }
    // The inner max keeps the upper limit from falling below the lower one when the window is
    // larger than the screen, which std::clamp does not allow; such a window starts at the left
    // edge and just under the screen bar.
    left = std::clamp<LONG>(left, 0, std::max<LONG>(0, s->Width - width));
    top = std::clamp<LONG>(top, s->BarHeight + 1, std::max<LONG>(s->BarHeight + 1, s->Height - height));
    ChangeWindowBox(w, left, top, width, height);
    qvs_UpdateWindowBox(wc, r.base);
    DrawRequester(r);
    if (auto opened = reinterpret_cast<ReqOpenedHook>(wc->wc_GUI.gui_OpenedHook)) opened(wc);
    FocusFirst(r);
    std::string buttons;
    if (Obj *row = mainRow(r))
        for (size_t i = 0; i < row->elems.size(); i++) buttons += (i ? "|" : "") + row->elems[i].label;
    rt_ReqLog(r.scriptKind, reinterpret_cast<CONST_STRPTR>(r.title.c_str()), reinterpret_cast<CONST_STRPTR>(buttons.c_str()));
}

// Serves what waits on the requester's port without waiting (the messages of its own window only for a
// requester with its own port).
void ServePort(Req &r) {
    struct WinContext *wc = r.wc;
    // A modeless requester has no port of its own, so the parent's waiting messages are served
    // instead.
    if (wc->wc_GUI.gui_IsRequester == GUIREQ_MODELESS) {
        struct WinContext *parent = wc->wc_GUI.gui_Parent;
        if (parent) qvs_DispatchPendingMsgs(parent, r.base);
        return;
    }
    struct MsgPort *port = wc->wc_Window->UserPort;
    while (!Ended(r)) {
        auto *im = reinterpret_cast<struct IntuiMessage *>(GetMsg(port));
        if (!im) break;
        DispatchMsg(wc, im);
    }
}

bool NonInteractive() { return rt_NonInteractive() != FALSE; }

void SayOnConsole(const std::string &title, const std::vector<std::string> &lines) {
    std::vector<CONST_STRPTR> p;
    for (const std::string &l : lines) p.push_back(reinterpret_cast<CONST_STRPTR>(l.c_str()));
    rt_ReqSayOnConsole(reinterpret_cast<CONST_STRPTR>(title.c_str()), p.data(), ULONG(p.size()));
}

std::string TitleOf(const struct RequesterDesc *desc, struct QvShellBase *base) {
    CONST_STRPTR t = desc->rd_StringTable && desc->rd_Section
                         ? qvs_GetTableString(desc->rd_StringTable, desc->rd_Section, desc->rd_TitleIndex, base)
                         : nullptr;
    return t ? reinterpret_cast<const char *>(t) : "";
}

namespace {

// Opened, built and shown; nullptr in a conversion (its title goes to the console), for too large a data block
// and when it cannot be made or built (nothing is left open then).
Req *OpenShown(struct WinContext *parent, const struct RequesterDesc *desc, UWORD is, const ReadyMade *ready,
               struct QvShellBase *base) {
    // RunModal turns this nullptr into REQ_CANCEL, so a conversion goes on without waiting for
    // anyone.
    if (NonInteractive()) {
        SayOnConsole(TitleOf(desc, base), {});
        return nullptr;
    }
    if (desc->rd_DataSize > kMaxDataSize) return nullptr;
    Req *r = NewRequester(parent, desc, is, ready, base);
    if (!r) return nullptr;
    if (!BuildRequester(*r)) {
        qvs_CloseAppWindow(r->wc, base);
        return nullptr;
    }
    ShowRequester(*r);
    return r;
}

} // namespace

// A modal requester lives entirely inside this call: it takes an answer from the queue or waits
// for a person, and is closed before the return. Whatever keeps it from opening gives REQ_CANCEL.
UWORD RunModal(struct WinContext *parent, const struct RequesterDesc *desc, const ReadyMade *ready,
               struct QvShellBase *base) {
    if (!desc) return REQ_CANCEL;
    Req *r = OpenShown(parent, desc, GUIREQ_MODAL, ready, base);
    if (!r) return REQ_CANCEL;
    struct WinContext *wc = r->wc;
    if (!RunAnswer(*r) && !Ended(*r)) {
        // no answer: a person answers it (in test mode it was cancelled already)
        struct MsgPort *port = wc->wc_Window->UserPort;
        // The side window is served only with a hook to take its messages, and not when it shares
        // the main port, where the first GetMsg already fetches them.
        struct MsgPort *side = r->sideWindow && r->sideHook ? r->sideWindow->UserPort : nullptr;
        if (side == port) side = nullptr;
        while (!Ended(*r)) {
            if (auto *im = reinterpret_cast<struct IntuiMessage *>(GetMsg(port))) {
                DispatchMsg(wc, im);
                continue;
            }
            if (side) {
                if (auto *im = reinterpret_cast<struct IntuiMessage *>(GetMsg(side))) {
                    CallHookPkt(r->sideHook, im, wc);
                    ReplyMsg(&im->ExecMessage);
                    continue;
                }
            }
            // Reached only when the ports were found empty. One signal may stand for several
            // messages, so waiting after just one would leave the others lying until the next
            // signal.
            Wait((1UL << port->mp_SigBit) | (side ? 1UL << side->mp_SigBit : 0));
        }
    }
    // Read before the close, which ends the life of the context.
    const LONG result = wc->wc_GUI.gui_Result;
    qvs_CloseAppWindow(wc, base);
    return UWORD(result);
}

} // namespace qvs::gui

extern "C" void qvs_InitRequesterDesc(struct RequesterDesc *desc, ULONG kind, struct QvShellBase *) {
    if (!desc) return;
    std::memset(desc, 0, sizeof *desc);
    desc->rd_Kind = UWORD(kind);
    desc->rd_ButtonStyle = ROWSTYLE_OK_CANCEL;
}

extern "C" UWORD qvs_DoModalRequester(struct WinContext *parent, const struct RequesterDesc *desc,
                                      struct QvShellBase *base) {
    return RunModal(parent, desc, nullptr, base);
}

// Stand-alone (kind 3) and polled (kind 1) requesters: open until CloseRequester.
extern "C" struct WinContext *qvs_OpenRequester(struct WinContext *parent, const struct RequesterDesc *desc,
                                                struct QvShellBase *base) {
    if (!desc) return nullptr;
    const UWORD is = desc->rd_Kind == RDK_POLLED ? GUIREQ_POLLED : GUIREQ_STANDALONE;
    Req *r = qvs::gui::OpenShown(parent, desc, is, nullptr, base);
    if (!r) return nullptr;
    // A waiting answer may end it already; the context is returned all the same, and the caller
    // still has to close it.
    RunAnswer(*r);
    return r->wc;
}

extern "C" void qvs_CloseRequester(struct WinContext *wc, LONG result, struct QvShellBase *base) {
    Req *r = ReqOf(wc);
    if (!r) return;
    if (wc->wc_GUI.gui_IsRequester == GUIREQ_MODELESS) {
        qvs::CloseModeless(wc);
        return;
    }
    // Set before the close, because engineFree reads it. The end flag is not set here, so the
    // value hook runs only if the requester had been ended before.
    wc->wc_GUI.gui_Result = result;
    qvs_CloseAppWindow(wc, base);
}

// Modeless requesters (app/modeless.cpp keeps the slots): built and laid out like the others.
struct WinContext *qvs::gui::OpenModeless(struct WinContext *parent, const struct RequesterDesc *desc,
                                          struct QvShellBase *base) {
    Req *r = OpenShown(parent, desc, GUIREQ_MODELESS, nullptr, base);
    return r ? r->wc : nullptr;
}
