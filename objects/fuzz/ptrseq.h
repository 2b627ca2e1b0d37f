// Random pointer input on a window of objects: bytes choose presses, moves, ticks, releases in and outside the
// document, the right button, the window going inactive, qualifiers, tool changes, selections and undo. After
// every step: no object activation is left once tracking ended, no pointer colours wait to be restored; after a
// release that changed objects, undo gives every object's record and list place back as they were before the
// release, and redo as they were after it. Run from the fixed-seed test and the fuzz target alike.
#pragma once

#include "app/cmd.h"
#include "app/handlers.h"
#include "app/window.h"
#include "graphics/render.h"
#include "objects/box.h"
#include "objects/memberindex.h"
#include "objects/docobject.h"
#include "objects/drag.h"
#include "objects/editor.h"
#include "objects/group.h"
#include "objects/holder.h"
#include "objects/line.h"
#include "objects/objrecord.h"
#include "objects/pointer.h"
#include "objects/rcontext.h"
#include "objects/registry.h"
#include "text/mouse.h"
#include "text/undo.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ptr_seq {

// A read position over input the caller keeps alive. Past the end next() gives zeros, so a step
// begun on the last byte still has its operands.
struct Bytes {
    const uint8_t *data;
    size_t size, at = 0;
    bool more() const { return at < size; }
    uint8_t next() { return at < size ? data[at++] : 0; }
};

// One object as the check sees it: its place in the list and its stored record.
struct Seen {
    APTR object;
    std::vector<uint8_t> record;
    bool operator==(const Seen &o) const { return object == o.object && record == o.record; }
};

// Owns one window context and its document data for a whole run. Step turns input into events,
// Event dispatches them through the handler list, and Check and Release compare what the objects
// look like afterwards.
class World {
public:
    // The classes must be made (gob_app_MakeClasses) and qvshell open.
    World() {
        std::memset(&wc_, 0, sizeof wc_);
        ad_ = new CTAppData();
        std::memset(ad_, 0, sizeof(CTAppData));
        wc_.wc_Data = ad_;
        edit_.ext.ege_Kind = EDITGADGET_KIND;
        ad_->ad_Handlers = hl_NewList(&wc_);
        // Each part needs the one before it, and the chain stops at the first that fails. The
        // zeroed data then still has null pointers for the rest, which the destructor tests.
        ok_ = ad_->ad_Handlers && gob_app_NewRenderContext(&wc_, ad_) && doh_Setup(ad_->ad_Handlers);
        if (!ok_) return;
        gob_app_SetResolution(&wc_, ad_, 72, 72);
        und_Init(&wc_, ad_);
        NewList(&ad_->DeferredCmdQueue);
        Tool(1);
        view_ = view_New(ad_, rc_CurrentPage(ad_->ad_Render));
        struct dobActivate act = {DOBM_ACTIVATE, nullptr, nullptr};
        // The view is activated before any object is added, because Place puts objects into
        // whatever list is current at that moment.
        ok_ = view_ && DoShellMethodA(view_, &act);
        if (!ok_) return;
        // Each rectangle is a position followed by a size, in document units.
        Add(LINE_CLASS, {200, 200, 600, 300}, {{DOBA_LineWeight, 10}});
        Add(BOX_CLASS, {500, 400, 900, 500}, {{DOBA_LineWeight, 20}});
        Add(ELLIPSE_CLASS, {1200, 300, 700, 700}, {{DOBA_Rotation, 30}});
        Add(BOX_CLASS, {2200, 600, 500, 400}, {})->do_Flags |= DOBF_LOCKED;
        Add(EDITOR_CLASS, {300, 1500, 800, 600}, {});
        // a group of two boxes
        const struct TagItem gt[] = {{DOBA_Document, IPTR(ad_)}, {TAG_DONE, 0}};
        auto *group = static_cast<struct DocObject *>(NewShellObjectA(nullptr, DOBGROUP_CLASS, const_cast<struct TagItem *>(gt)));
        if (group) {
            // The members lie at 1500 and 1900, each 300 wide, so there is a gap of 100 between
            // them. Only the group goes through Place, so the selection steps toggle it as a whole
            // and never a member directly.
            for (LONG i = 0; i < 2; ++i) {
                const struct Rect32 r = {1500 + 400 * i, 1500, 300, 300};
                const struct TagItem bt[] = {{DOBA_Document, IPTR(ad_)}, {DOBA_Rect, IPTR(&r)}, {TAG_DONE, 0}};
                if (APTR b = NewShellObjectA(nullptr, BOX_CLASS, const_cast<struct TagItem *>(bt))) {
                    struct dobMember m = {DOBM_ADDMEMBER, b};
                    DoShellMethodA(group, &m);
                }
            }
            Place(group);
        }
    }
    ~World() {
        if (ad_->ad_ObjectHolder) {
            // Undo steps point at objects, so they are freed while the holder still has those
            // objects.
            und_Free(ad_, 0);
            doh_Delete(&wc_, static_cast<struct ObjectHolder *>(ad_->ad_ObjectHolder));
        }
        // The queue is still all zeros when the set-up failed before NewList; RemHead needs an
        // initialised list.
        if (ad_->DeferredCmdQueue.lh_TailPred)
            while (struct Node *n = RemHead(&ad_->DeferredCmdQueue)) FreeNode(n);
        gob_app_FreeRenderContext(&wc_, ad_);
        if (ad_->ad_Handlers) hl_FreeList(&wc_, ad_->ad_Handlers);
        FreeMemPool(&wc_.wc_GUI.gui_Pool);
        delete ad_;
    }
    bool ok() const { return ok_; }

    // "" when every check held, else what failed at which step.
    std::string Run(Bytes &b, int steps) {
        // A world that could not be set up counts as nothing to check, not as a failure.
        if (!ok_) return "";
        for (int i = 0; i < steps && b.more(); ++i) {
            std::string failed = Step(b);
            if (failed.empty()) failed = Check();
            // The run stops at the first failure, since later steps would start from a broken
            // state. The event trail is added to help replay it.
            if (!failed.empty()) return "step " + std::to_string(i) + ": " + failed + " after" + Trail();
        }
        // a gesture left open ends as the window going inactive would end it
        if (Tracking()) Event(IDCMP_INACTIVEWINDOW, x_, y_, 0);
        // Check passes over activations and pointer colours while tracking lasts, so this last
        // call is the one that covers a gesture the input left open.
        return Check();
    }

private:
    struct EditGadget {
        struct Gadget gadget;
        struct EditGadgetExt ext;
    };

    struct ObjectHolder *Holder() const { return static_cast<struct ObjectHolder *>(ad_->ad_ObjectHolder); }
    struct MinList *List() const { return Holder()->doh_currentlist; }
    struct DragState *Drag() const { return static_cast<struct DragState *>(ad_->ad_Render->rc_DragState); }
    // The flags are worked out again with each change of mode, so the two must be set together.
    void Tool(WORD tool) {
        ad_->ad_ObjectMode = tool;
        gob_app_UpdateToolFlags(ad_);
    }
    // The tags hold the address of r, which is this call's own copy and lives until the object is
    // made. TAG_DONE has to stay last, after the caller's tags. Returns null when the object could
    // not be made.
    struct DocObject *Add(CONST_STRPTR cls, struct Rect32 r, std::initializer_list<struct TagItem> more) {
        std::vector<struct TagItem> tags = {{DOBA_Document, IPTR(ad_)}, {DOBA_Rect, IPTR(&r)}};
        tags.insert(tags.end(), more.begin(), more.end());
        tags.push_back({TAG_DONE, 0});
        auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, cls, tags.data()));
        if (o) Place(o);
        return o;
    }
    void Place(struct DocObject *o) {
        dob_SetPage(o, rc_CurrentPage(ad_->ad_Render));
        o->do_Flags |= DOBF_SELECTED;   // the steps take objects out of the selection and back
        struct dobList add = {DOBM_ADDTAIL, List()};
        DoShellMethodA(o, &add);
        // These pointers are for picking objects by number; the list the object was added to is
        // what the holder frees.
        objects_.push_back(o);
    }
    // the object handlers beside the view's; tracking is what keeps one
    std::vector<struct ObjectHandlerData *> Activations() const {
        std::vector<struct ObjectHandlerData *> out;
        for (struct Node *n = ad_->ad_Handlers->hl_List.lh_Head; n->ln_Succ; n = n->ln_Succ) {
            auto *h = reinterpret_cast<struct WinHandler *>(n);
            // wh_Data is cast only once the hook function shows that the handler is an object's.
            if (h->wh_Func != docobject_HandlerHook || !h->wh_Data) continue;
            auto *d = static_cast<struct ObjectHandlerData *>(h->wh_Data);
            // an editor frame stays active until a press misses it
            if (d->ohd_Object == view_ || SHELL_OBJECT_CLASS(d->ohd_Object) == gob_Classes[GOB_EDITOR]) continue;
            out.push_back(d);
        }
        return out;
    }
    // Unlike Activations, this counts the view and editor frames too, so a gesture on either is
    // still an open gesture.
    bool Tracking() const {
        for (struct Node *n = ad_->ad_Handlers->hl_List.lh_Head; n->ln_Succ; n = n->ln_Succ) {
            auto *h = reinterpret_cast<struct WinHandler *>(n);
            if (h->wh_Func != docobject_HandlerHook || !h->wh_Data) continue;
            if (static_cast<struct ObjectHandlerData *>(h->wh_Data)->ohd_Input->pis_State & PIS_TRACKING) return true;
        }
        return false;
    }
    // the last events, for the failure's message
    std::string Trail() const {
        std::string out;
        for (const std::string &e : trail_) out += " " + e;
        return out;
    }
    void Event(ULONG cls, LONG x, LONG y, UWORD qual) {
        // The event is noted before it is dispatched, so the one that breaks something is in the
        // trail. An entry such as 64@30,40/0t1 is class 64 at 30,40 with no qualifier and tool 1;
        // the last eight are kept.
        trail_.push_back(std::to_string(cls) + "@" + std::to_string(x) + "," + std::to_string(y) + "/" +
                         std::to_string(qual) + "t" + std::to_string(ad_->ad_ObjectMode));
        if (trail_.size() > 8) trail_.erase(trail_.begin());
        struct IntuiMessage im = {};
        im.Class = cls;
        im.MouseX = WORD(x);
        im.MouseY = WORD(y);
        im.Qualifier = qual;
        im.Seconds = secs_;
        im.Micros = micros_;
        // Only the gadget messages name a gadget; for the other classes IAddress stays null.
        if (cls == IDCMP_GADGETDOWN || cls == IDCMP_GADGETUP) im.IAddress = &edit_;
        struct WinEvent ev = {WEV_IDCMP, &im, nullptr, 0};
        LONG result = 0;
        hl_DispatchEvent(&wc_, &ev, &result);
    }
    // the live objects of the current list in their order, with their records: those of the set given (the
    // selection an undo step holds), or all
    std::vector<Seen> Snapshot(const std::vector<APTR> *only = nullptr) const {
        std::vector<Seen> out;
        for (struct MinNode *n = List()->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
            auto *o = reinterpret_cast<struct DocObject *>(n);
            // Deleted objects can still be in the list. Leaving them out makes a deletion show up
            // as a difference that undo has to take back.
            if (dob_IsDeleted(o)) continue;
            if (only && std::find(only->begin(), only->end(), APTR(o)) == only->end()) continue;
            struct GinfRecord r;
            // Records are compared byte by byte, so bytes the conversion does not set must be the
            // same in both snapshots.
            std::memset(&r, 0, sizeof r);
            gob_ObjectToRecord(o, &r);
            const auto *p = reinterpret_cast<const uint8_t *>(&r);
            out.push_back({o, std::vector<uint8_t>(p, p + sizeof r)});
        }
        return out;
    }
    // Sends an event that may end a gesture and, if it changed the selected objects, tries undo
    // and redo on that change. Returns "" when there was nothing to compare or everything matched.
    std::string Release(ULONG cls, UWORD qual) {
        const bool tracked = Tracking();
        // The selection is taken before the event, which may change it, and the same set is used
        // for all four snapshots. Objects the release itself creates are therefore not compared.
        std::vector<APTR> selected;
        for (struct MinNode *n = List()->mlh_Head; n->mln_Succ; n = n->mln_Succ)
            if (reinterpret_cast<struct DocObject *>(n)->do_Flags & DOBF_SELECTED) selected.push_back(n);
        const std::vector<Seen> before = Snapshot(&selected);
        Event(cls, x_, y_, qual);
        // Only an event that ended a gesture is examined.
        if (!tracked || Tracking()) return "";
        const std::vector<Seen> after = Snapshot(&selected);
        // Without a change there may be no new undo step, and undoing here could take back an
        // earlier one.
        if (after == before) return "";
        // The same call goes both ways: the first undoes the release, the second redoes it.
        und_UndoRedo(ad_);
        if (Snapshot(&selected) != before) return "undo did not give the objects back";
        und_UndoRedo(ad_);
        if (Snapshot(&selected) != after) return "redo did not give the change back";
        return "";
    }
    std::string Step(Bytes &b) {
        // One byte picks both action and qualifiers. 84 gives action 7 (84 % 11), a move with the
        // right button, and qualifier entry 5 (84 >> 4), shift with left Alt.
        const uint8_t op = b.next();
        const UWORD quals[] = {0, PTRQ_SHIFT, PTRQ_CONTROL, PTRQ_LALT, PTRQ_CONTROL | PTRQ_LALT, PTRQ_SHIFT | PTRQ_LALT};
        const UWORD qual = quals[(op >> 4) % 6];
        switch (op % 11) {
        case 0:
            // Presses fall in 0 to 255, while moves run from -16 to 239 and so can leave the
            // window at the left and top. Ticks and releases read no position and happen at the
            // last point.
            x_ = b.next();
            y_ = b.next();
            Event(IDCMP_GADGETDOWN, x_, y_, qual);
            return "";
        case 1:
        case 2:
            x_ = LONG(b.next()) - 16;
            y_ = LONG(b.next()) - 16;
            Event(IDCMP_MOUSEMOVE, x_, y_, qual);
            return "";
        case 3: Event(IDCMP_INTUITICKS, x_, y_, qual); return "";
        case 4: return Release(IDCMP_GADGETUP, qual);
        case 5: return Release(IDCMP_MOUSEBUTTONS, qual);
        case 6: return Release(IDCMP_INACTIVEWINDOW, qual);
        case 7: Event(IDCMP_MOUSEMOVE, x_, y_, UWORD(qual | PTRQ_RBUTTON)); return "";
        case 8:
            // The tool stays fixed during a gesture. The byte is then not read either, and becomes
            // the next step's action.
            if (!Tracking()) Tool(WORD(1 + b.next() % 9));
            return "";
        case 9:
            // Objects are toggled directly, without an event, and only between gestures, so a drag
            // keeps the selection it started with.
            if (!Tracking() && !objects_.empty()) objects_[b.next() % objects_.size()]->do_Flags ^= DOBF_SELECTED;
            return "";
        default:
            // Only this step moves the clock; events between two such steps carry the same time.
            // It adds 0.1 or 2 seconds and carries the excess: 900000 plus 2000000 leaves 900000
            // and adds 2 to the seconds.
            micros_ += (b.next() & 1) ? 100000 : 2000000;
            secs_ += micros_ / 1000000;
            micros_ %= 1000000;
            return "";
        }
    }
    // List membership must hold at any time. An activation or changed pointer colours are normal
    // during a gesture, so those two are checked only once tracking is over.
    std::string Check() const {
        for (struct MinNode *n = List()->mlh_Head; n->mln_Succ; n = n->mln_Succ)
            if (reinterpret_cast<struct DocObject *>(n)->do_List != List()) return "an object lost its list";
        if (Tracking()) return "";
        if (!Activations().empty()) return "an activation outlived its tracking";
        if (Drag()->ds_Flags & DSF_COLOURS) return "pointer colours left to restore";
        return "";
    }

    struct WinContext wc_;
    struct CTAppData *ad_ = nullptr;
    // Stands for the document's gadget in gadget messages; its kind is set in the constructor.
    EditGadget edit_ = {};
    APTR view_ = nullptr;
    std::vector<struct DocObject *> objects_;
    std::vector<std::string> trail_;
    // The last pointer position in window pixels, kept between steps.
    LONG x_ = 0, y_ = 0;
    ULONG secs_ = 100, micros_ = 0;
    bool ok_ = false;
};

// An upper limit; Run ends sooner when the bytes run out, as each step uses at least one.
constexpr int kSteps = 2000;

} // namespace ptr_seq
