// Scripted answers: the steps of an answer go through a person's input paths, the requester's events are
// served after each; the object-tree dump.
#include "toolkit/internal.h"

#include "intuition/scriptwords.h"
#include "plat/keymap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qvs::gui {

namespace {

// Each line with at least one word becomes a step: the first word is the verb, the rest are its
// arguments, and the whole line is kept for failure messages. A null text gives an empty list.
std::vector<Step> parseSteps(const char *text) {
    std::vector<Step> steps;
    std::string all = text ? text : "";
    size_t pos = 0;
    while (pos < all.size()) {
        size_t nl = all.find('\n', pos);
        // A last line without a newline runs to the end of the text; pos then passes the size and
        // the loop ends.
        if (nl == std::string::npos) nl = all.size();
        std::string line = all.substr(pos, nl - pos);
        pos = nl + 1;
        std::vector<std::string> w = rt::scriptWords(line);
        if (w.empty()) continue;
        Step s;
        s.verb = w[0];
        s.args.assign(w.begin() + 1, w.end());
        s.text = line;
        steps.push_back(s);
    }
    return steps;
}

// "<id>" or "<id>.<field>"
Obj *target(Req &r, const std::string &spec, int *field) {
    const char *p = spec.c_str();
    char *end = nullptr;
    const long id = std::strtol(p, &end, 10);
    // No digits at the front means the spec is not an id, so the caller reports a missing object.
    if (end == p) return nullptr;
    // "12.3" gives object 12 and field 3; plain "12" gives field 0.
    if (field) *field = *end == '.' ? int(std::atoi(end + 1)) : 0;
    return ObjectById(r, LONG(id));
}

// Null when the object is missing or is not a button row; pressStep and runLegacy then fall back
// to the requester's default or cancel action.
Obj *mainRowOf(Req &r) {
    Obj *o = ObjectById(r, OBJECT_ID(0));
    return o && o->entry.te_Kind == OBJK_ROW ? o : nullptr;
}

void fail(Req &r, const std::string &why) {
    rt_ReqFailed(reinterpret_cast<CONST_STRPTR>(why.c_str()), reinterpret_cast<CONST_STRPTR>(r.title.c_str()));
}

// Checks state without changing it. Each failing return uses the comma operator: it fills why,
// then yields STEP_FAILED. The checks gather what was seen in got, so one message at the end can
// show it.
StepResult expectStep(Req &r, const Step &s, std::string &why) {
    if (s.args.empty()) return why = "expect what?", STEP_FAILED;
    // Nothing is left to test here: runSteps looks at Ended before each step, so reaching this one
    // already means the requester is open.
    if (s.args[0] == "open") return STEP_DONE;
    if (s.args[0] == "beeps") {
        struct Screen *scr = r.wc->wc_Window ? r.wc->wc_Window->WScreen : nullptr;
        // Without a number the step expects no beeps at all.
        const long want = s.args.size() > 1 ? std::atol(s.args[1].c_str()) : 0;
        const long got = scr ? long(rt_BeepCount(scr)) : 0;
        if (got != want) return why = "expected " + std::to_string(want) + " beeps, saw " + std::to_string(got), STEP_FAILED;
        return STEP_DONE;
    }
    int field = 0;
    Obj *o = target(r, s.args[0], &field);
    if (!o) return why = "no object " + s.args[0], STEP_FAILED;
    const std::string what = s.args.size() > 1 ? s.args[1] : "";
    const std::string arg = s.args.size() > 2 ? s.args[2] : "";
    bool ok = true;
    std::string got;
    if (what == "value") {
        got = std::to_string(o->pub->ro_Value);
        ok = got == arg;
    } else if (what == "text") {
        // A field outside the elements reads as empty text; a negative one becomes huge as size_t
        // and is caught by the same test. A display object answers with its display string instead
        // of an element's text.
        got = size_t(field) < o->elems.size() ? (o->entry.te_Kind == OBJK_DISPLAY ? o->display : o->elems[size_t(field)].text) : "";
        ok = got == arg;
    } else if (what == "enabled" || what == "disabled") {
        // "id.n" reads one gadget of the object (a single button of a row), "id" the whole object
        bool off = o->disabled;
        // "5" and "5.0" both give field 0, so only the dot in the spec tells the whole object from
        // its first gadget.
        if (s.args[0].find('.') != std::string::npos) {
            if (size_t(field) >= o->elems.size()) return why = "no gadget " + s.args[0], STEP_FAILED;
            off = off || (o->pub->ro_Gadgets[field].gs_Flags & GSF_DISABLED) != 0;
        }
        // One comparison serves both words: with off true, "disabled" passes and "enabled" fails.
        ok = off == (what == "disabled");
        got = off ? "disabled" : "enabled";
    } else if (what == "hidden" || what == "shown") {
        ok = o->hidden == (what == "hidden");
        got = o->hidden ? "hidden" : "shown";
    } else if (what == "focus") {
        ok = r.focus == o;
        got = r.focus ? std::to_string(r.focus->pub->ro_Id) : "none";
    } else if (what == "rows") {
        // Stays 0 for an object without a get operation, so "rows 0" holds for it.
        IPTR n = 0;
        if (o->ops->get) o->ops->get(*o, GUIA_ListRows, &n);
        got = std::to_string(n);
        ok = got == arg;
    } else if (what == "labels") {
        std::string line;
        if (o->ops->dump) o->ops->dump(*o, line);
        // Each argument from the third on must appear in quotes in the object's dump text. Their
        // order is not checked, and naming none passes.
        for (size_t i = 2; i < s.args.size(); i++)
            if (line.find("\"" + s.args[i] + "\"") == std::string::npos) ok = false;
        got = line;
    } else {
        return why = "unknown check " + what, STEP_FAILED;
    }
    if (!ok) return why = "expect " + s.text + " (got " + got + ")", STEP_FAILED;
    return STEP_DONE;
}

// Finds a row and a button index from one of three forms: "ok" or "cancel", an object id with an
// index, or a button's label. The checks after that are shared by all three.
StepResult pressStep(Req &r, const Step &s, std::string &why) {
    if (s.args.empty()) return why = "press what?", STEP_FAILED;
    Obj *row = nullptr;
    LONG index = -1;
    if (s.args[0] == "ok" || s.args[0] == "cancel") {
        row = mainRowOf(r);
        if (!row || row->elems.empty()) {
            // A requester without a main button row has no button to press, so the same outcome is
            // reached directly.
            if (s.args[0] == "cancel") return Cancel(r), STEP_DONE;
            PressDefault(r);
            return STEP_DONE;
        }
        // The first button counts as ok and the last as cancel; in a row of one button both are
        // index 0.
        index = s.args[0] == "ok" ? 0 : LONG(row->elems.size()) - 1;
    } else if (s.args.size() >= 2) {
        row = target(r, s.args[0], nullptr);
        index = std::atol(s.args[1].c_str());
    } else {
        // a label
        ForEachObject(r, [&](Obj &o) {
            // Once a row has matched, later rows are passed over. Within one row the scan goes on,
            // so the last button with an equal label gives the index.
            if (row || o.entry.te_Kind != OBJK_ROW) return;
            for (size_t i = 0; i < o.elems.size(); i++)
                if (o.elems[i].label == s.args[0]) row = &o, index = LONG(i);
        });
    }
    // Must come before ro_Gadgets is indexed: it rejects a missing object, one that is not a row,
    // and an index outside the row, whichever form supplied them.
    if (!row || row->entry.te_Kind != OBJK_ROW || index < 0 || index >= LONG(row->elems.size()))
        return why = "no such button", STEP_FAILED;
    if (row->disabled || (row->pub->ro_Gadgets[index].gs_Flags & GSF_DISABLED)) return why = "the button is disabled", STEP_FAILED;
    PressButton(*row, index);
    return STEP_DONE;
}

// A press followed by its release: bit 0x80 marks the key going up, so Tab is sent as 0x42 and
// then 0xC2.
StepResult keyStep(Req &r, UWORD code, UWORD qual) {
    HandleKey(r, code, qual, nullptr);
    HandleKey(r, UWORD(code | 0x80), qual, nullptr);
    return STEP_DONE;
}

// Order matters: the ready-made requester's own handler is asked first, then the general verbs,
// and last the verbs that need an object. STEP_UNKNOWN from a handler means the search goes on.
StepResult runStep(Req &r, const Step &s, std::string &why) {
    if (r.ready && r.ready->step) {
        StepResult res = r.ready->step(r, s, why, r.ready->data);
        if (res != STEP_UNKNOWN) return res;
    }
    const std::string &v = s.verb;
    if (v == "tab") return keyStep(r, 0x42, 0);
    if (v == "shift-tab") return keyStep(r, 0x42, IEQUALIFIER_LSHIFT);
    if (v == "return") return keyStep(r, 0x44, 0);
    if (v == "esc") return keyStep(r, 0x45, 0);
    // Base 0 accepts hex and decimal alike: "0x45" and "69" are the same key. Without an argument
    // the step drops through to "unknown step".
    if (v == "key" && !s.args.empty())
        return keyStep(r, UWORD(std::strtoul(s.args[0].c_str(), nullptr, 0)),
                       UWORD(s.args.size() > 1 ? std::strtoul(s.args[1].c_str(), nullptr, 0) : 0));
    if (v == "press") return pressStep(r, s, why);
    if (v == "ok") return pressStep(r, Step {"press", {"ok"}, s.text}, why);
    if (v == "cancel") return pressStep(r, Step {"press", {"cancel"}, s.text}, why);
    if (v == "close") {
        // For a modeless requester an accepted close is recorded in closeAccepted, which is one of
        // the flags Ending in loop.cpp tests.
        if (CloseGadget(r) && r.wc->wc_GUI.gui_IsRequester == GUIREQ_MODELESS) priv(r.wc)->closeAccepted = true;
        return STEP_DONE;
    }
    if (v == "expect") return expectStep(r, s, why);
    if (v == "dump") {
        rt_Debug("%s", Dump(r).c_str());
        return STEP_DONE;
    }
    if (v == "mouse" && s.args.size() >= 2) {
        const LONG x = std::atol(s.args[0].c_str()), y = std::atol(s.args[1].c_str());
        const std::string how = s.args.size() > 2 ? s.args[2] : "click";
        ULONG secs = 0, micros = 0;
        CurrentTime(&secs, &micros);
        // through the description's event hook, as a person's click comes: the program draws its own tabs
        auto click = [&](bool down) {
            // Without a hook in the description the click goes straight to the engine. Otherwise a
            // button message is built on the stack; it is never queued or replied, so it is valid
            // only during the hook call.
            if (!r.userHook.h_Entry) return (void)HandleClick(r, x, y, down, secs, micros);
            struct IntuiMessage im;
            std::memset(&im, 0, sizeof im);
            im.Class = IDCMP_MOUSEBUTTONS;
            im.Code = down ? SELECTDOWN : SELECTUP;
            im.MouseX = WORD(x);
            im.MouseY = WORD(y);
            im.Seconds = secs;
            im.Micros = micros;
            im.IDCMPWindow = r.wc->wc_Window;
            struct WinEvent ev = {WEV_IDCMP, &im, nullptr, 0};
            CallHookPkt(&r.userHook, r.wc, &ev);
        };
        // "down" sends only the press and "up" only the release, so a script can put other steps
        // between them; anything else sends both, with the same time stamp.
        if (how != "up") click(true);
        if (how != "down") click(false);
        return STEP_DONE;
    }
    // The verbs from here on take an object as their first argument.
    if (s.args.empty()) return why = "unknown step", STEP_FAILED;
    int field = 0;
    Obj *o = target(r, s.args[0], &field);
    if (!o) return why = "no object " + s.args[0], STEP_FAILED;
    // A person could not work such an object either. "expect" was handled above, so it can still
    // examine disabled and hidden objects.
    if (o->disabled || o->hidden) return why = "object " + s.args[0] + " is disabled", STEP_FAILED;
    if (v == "set") {
        if (s.args.size() < 2 || !o->ops->focusable || size_t(field) >= o->elems.size()) return why = "not a field", STEP_FAILED;
        // Moving to another field first leaves the current one, which may refuse; the step then
        // fails before the focus is moved. A field already in focus is typed into directly.
        if (r.focus != o || r.focusField != field) {
            if (!LeaveField(r)) return why = "the field in use refused its exit", STEP_FAILED;
            FocusField(r, o, field);
        }
        TypeInto(*o, field, s.args[1]);
        return STEP_DONE;
    }
    // Verbs particular to one kind of object are left to its own step operation.
    if (o->ops->step) {
        StepResult res = o->ops->step(*o, s, why);
        if (res != STEP_UNKNOWN) return res;
    }
    return why = "unknown step", STEP_FAILED;
}

// The legacy one-line answer: field texts, then the button (-1 cancels).
void runLegacy(Req &r, const rt_ReqAnswer &a) {
    // The count is capped at RQ_MAXACTIONS, whatever the answer claims.
    for (ULONG i = 0; i < a.ra_NumActions && i < RQ_MAXACTIONS; i++) {
        const rt_ReqAction &act = a.ra_Actions[i];
        if (act.rqa_Kind != RQA_SETFIELD && act.rqa_Kind != RQA_SETVALUE) continue;
        auto order = FocusOrder(r);
        Obj *o = ObjectById(r, act.rqa_Index);
        if (act.rqa_Kind == RQA_SETFIELD) {
            // An index that names no focusable object falls back to the first in focus order; with
            // none there, the text is dropped.
            if (!o || !o->ops->focusable) o = order.empty() ? nullptr : order[0].first;
            if (o) {
                FocusField(r, o, 0);
                TypeInto(*o, 0, act.rqa_Text);
            }
        } else if (o) {
            // A value has no such fallback: an unknown index is skipped without a failure.
            UserChange(*o, act.rqa_Value, 0);
        }
    }
    Step s;
    s.verb = "press";
    Obj *row = mainRowOf(r);
    // Button -1 becomes "press cancel", and a requester without a main row gets "press ok".
    // Otherwise button 1 becomes "press 2 1", the id and index form of pressStep.
    if (a.ra_Button < 0 || !row) s.args = {a.ra_Button < 0 ? "cancel" : "ok"};
    else s.args = {"2", std::to_string(a.ra_Button)};
    std::string why;
    if (runStep(r, s, why) == STEP_FAILED) fail(r, why);
}

// Runs steps until the requester ends, `stay`, or the steps run out; serves its events after each.
void runSteps(Req &r, const std::vector<Step> &steps, bool modal) {
    r.inSteps = true;
    // Declared outside the loop because the checks after it compare i with the number of steps to
    // find any left over.
    size_t i = 0;
    bool stayed = false;
    for (; i < steps.size(); i++) {
        if (Ended(r)) break;
        if (steps[i].verb == "stay") {
            stayed = true;
            // Moves past "stay" itself, so only steps after it count as left over: with "stay"
            // second of three, i is 2 and the failure is reported.
            i++;
            break;
        }
        std::string why;
        if (runStep(r, steps[i], why) == STEP_FAILED) {
            fail(r, steps[i].text + ": " + why);
            // Only a modal requester is cancelled on a failed step; others stay open for the
            // program's own loop.
            if (modal) Cancel(r);
            // Marks all steps as used, so the failure is not followed by a second one about steps
            // left.
            i = steps.size();
            break;
        }
        // The next step must see what this one caused, so its events are served first; that may
        // also end the requester.
        ServePort(r);
        // a flag the step raised is served even when no message came (the loop serves it after messages)
        if (r.wc->wc_Attention && !Ended(r)) {
            struct WinEvent ev = {WEV_ATTENTION, nullptr, nullptr, 0};
            CallHookPkt(&r.wc->wc_EventHook, r.wc, &ev);
        }
    }
    r.inSteps = false;
    // If the last step ends the requester, i has reached the size and nothing is reported.
    if (i < steps.size() && Ended(r)) fail(r, "steps left after the end");
    else if (stayed && i < steps.size()) fail(r, "steps left after stay");
    // Applies after "stay" too: a modal requester may not outlive its steps.
    if (modal && !Ended(r)) {
        fail(r, "still open when its steps ran out");
        Cancel(r);
    }
}

} // namespace

// True means the answer was dealt with here. False means there was no script and the requester
// goes on as usual, which for a polled one also holds in test mode.
bool RunAnswer(Req &r) {
    rt_ReqAnswer a;
    STRPTR steps = nullptr;
    const bool polled = r.wc->wc_GUI.gui_IsRequester == GUIREQ_POLLED;
    const bool modal = r.wc->wc_GUI.gui_IsRequester == GUIREQ_MODAL;
    const ULONG flags = polled ? RQTF_QUIET : 0;
    if (!rt_ReqScriptTakeSteps(r.scriptKind, reinterpret_cast<CONST_STRPTR>(r.title.c_str()),
                               reinterpret_cast<CONST_STRPTR>(r.key.c_str()), flags, &a, &steps)) {
        if (rt_TestMode() && !polled) Cancel(r);   // unscripted: cancelled, the line fails the test
        return rt_TestMode() && !polled;
    }
    // An answer of several steps comes as text; without that text the one-line answer in a is
    // used.
    if (steps) {
        std::vector<Step> list = parseSteps(reinterpret_cast<const char *>(steps));
        // parseSteps has copied everything into strings, so the text can go before the steps run.
        rt_ReqScriptFreeSteps(steps);
        runSteps(r, list, modal);
    } else {
        r.inSteps = true;
        runLegacy(r, a);
        r.inSteps = false;
        // A one-line answer that did not end a modal requester is followed by a cancel, without a
        // failure message here.
        if (modal && !Ended(r)) Cancel(r);
    }
    return true;
}

// Called from qvs_DispatchPendingMsgs for a requester without a parent, so a further answer can
// reach one that is already open. Having none waiting is normal and does nothing.
void ServeOpenAnswers(Req &r) {
    if (Ended(r)) return;
    rt_ReqAnswer a;
    STRPTR steps = nullptr;
    if (!rt_ReqScriptTakeSteps(r.scriptKind, reinterpret_cast<CONST_STRPTR>(r.title.c_str()),
                               reinterpret_cast<CONST_STRPTR>(r.key.c_str()), RQTF_OPEN, &a, &steps))
        return;
    std::vector<Step> list = parseSteps(steps ? reinterpret_cast<const char *>(steps) : "");
    rt_ReqScriptFreeSteps(steps);
    // Not run as modal: a failed step or running out of steps leaves the requester open.
    runSteps(r, list, false);
}

std::string Dump(const Req &rc) {
    // The helpers used below take a plain Req reference.
    Req &r = const_cast<Req &>(rc);
    static const char *const kinds[] = {"modal", "modal", "modeless", "standalone", "polled"};
    const UWORD is = r.wc->wc_GUI.gui_IsRequester;
    // A value outside the table is shown as "modal" rather than read past its end.
    std::string out = std::string("requester ") + (is < 5 ? kinds[is] : "modal") + " \"" + r.title + "\"";
    if (!r.key.empty()) out += " key \"" + r.key + "\"";
    if (r.font && r.font->tf_Message.mn_Node.ln_Name) {
        std::string name = r.font->tf_Message.mn_Node.ln_Name;
        // "topaz.font" at height 8 prints as "topaz/8"; a name that is only ".font" is kept whole.
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".font") == 0) name.resize(name.size() - 5);
        out += " font " + name + "/" + std::to_string(r.fontHeight);
    }
    out += " inner " + std::to_string(r.innerWidth) + "x" + std::to_string(r.innerHeight);
    if (r.focus) out += " focus " + std::to_string(r.focus->pub->ro_Id) + "." + std::to_string(r.focusField);
    out += "\n";
    struct ObjectGroup *g = CurrentGroup(r);
    if (!g) return out;
    // members are indented under their group
    std::vector<int> depth(size_t(g->og_Count), 0), parent(size_t(g->og_Count), -1);
    // Records the container of each object; if two list the same member, the later one wins.
    // Indexes outside the group and a container listing itself are ignored.
    for (int i = 0; i < g->og_Count; i++)
        if (Obj *o = ObjOf(g->og_Objects[i]); o && (o->entry.te_Kind == OBJK_FRAME || o->entry.te_Kind == OBJK_GRID || HoldsPages(*o)))
            for (int m : o->members)
                if (m >= 0 && m < g->og_Count && m != i) parent[size_t(m)] = i;
    auto depthOf = [&](int i) {
        int d = 0;
        // The limit of 16 ends the walk even if containers name each other in a ring.
        for (int p = parent[size_t(i)]; p >= 0 && d < 16; p = parent[size_t(p)]) d++;
        return d;
    };
    std::vector<int> order;
    // Puts a container before its members, in member order. Testing the recorded parent keeps an
    // object listed by two containers under just one of them.
    std::function<void(int)> visit = [&](int i) {
        order.push_back(i);
        Obj *o = ObjOf(g->og_Objects[i]);
        if (o && (o->entry.te_Kind == OBJK_FRAME || o->entry.te_Kind == OBJK_GRID || HoldsPages(*o)))
            for (int m : o->members)
                if (m >= 0 && m < g->og_Count && parent[size_t(m)] == i) visit(m);
    };
    for (int i = 0; i < g->og_Count; i++)
        if (parent[size_t(i)] < 0) visit(i);
    for (int i : order) {
        Obj *o = ObjOf(g->og_Objects[i]);
        if (!o) continue;
        struct RequesterObject *p = o->pub;
        // Two spaces at the top level and two more for each container around the object, so a
        // direct member of a top-level frame gets four.
        std::string line(size_t(2 + 2 * depthOf(i)), ' ');
        line += std::to_string(p->ro_Id) + " " + o->ops->name;
        if (o->hidden) line += " hidden";
        if (o->disabled) line += " disabled";
        line += " box " + std::to_string(p->ro_Left) + "," + std::to_string(p->ro_Top) + "," + std::to_string(p->ro_Width) +
                "," + std::to_string(p->ro_Height);
        if (o->ops->dump) o->ops->dump(*o, line);
        out += line + "\n";
    }
    if (r.ready && r.ready->dump) r.ready->dump(r, out, r.ready->data);
    return out;
}

} // namespace qvs::gui
