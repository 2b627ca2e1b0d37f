// GUI objects: the classes, NewGuiObjectA and the object calls, attributes of objects and window scrollers,
// shell gadget records, and the input the window loop hands to them before its event hook.
#include "toolkit/guiobj.h"
#include "toolkit/classes.h"
#include "windows/window.h"
#include "toolkit/engine.h"

#include "plat/graphics.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <new>
#include <unordered_set>

namespace qvs {

// Implements the dispatchers behind the GUI classes and the window scrollers, and routes window
// input and redraws to attached objects. GuiState, one per library base, is the shared state: a
// set of live pointers that tells known objects from foreign ones, and per-window maps for
// attached objects, the held gadget and the mouse holder. An object is made through OM_NEW,
// attached with qvs_AddGuiObject, then gets input through GuiInput until it is removed, disposed
// of, or its window closes. InitGuiClasses must run before objects are made, and FreeGuiClasses
// ends it all.
struct GuiState {
    std::vector<struct ShellClass *> classes;   // ours, in kClassDefs order
    struct ShellClass *scrollerClass = nullptr;
    // Guards the set and the maps below. It is not recursive, so it must be released before an
    // object's functions or a gadget's hook are called: those may come back into calls that take
    // it.
    std::mutex lock;
    // Membership is tested before a pointer's class header is read, so an unknown pointer can be
    // turned down without touching its memory.
    std::unordered_set<APTR> live;              // GUI objects and scrollers alive
    // Vectors are in attach order: drawing goes forwards and the search for a pressed object
    // backwards, so a later object lies on top for both.
    std::map<struct WinContext *, std::vector<GuiObject *>> attached;
    // The gadget pressed last and not yet released; it receives the window's mouse moves and
    // buttons meanwhile.
    std::map<struct WinContext *, struct ShellGadget *> activeGadget;
    std::map<struct WinContext *, GuiObject *> holder;   // the object that holds the mouse
    std::map<struct WinContext *, bool> reportedMouse;   // the window's own WFLG_REPORTMOUSE meanwhile
};

namespace {

// Dereferences the state unchecked, so callers reachable before InitGuiClasses or after
// FreeGuiClasses test state(base).gui first.
GuiState &gs(struct QvShellBase *base) { return *state(base).gui; }

const ClassDef *defOf(struct ShellClass *cl) { return reinterpret_cast<const ClassDef *>(cl->cl_UserData); }

// The direct cast relies on the GuiObject part lying at the very start of the instance data.
GuiObject *instance(struct ShellClass *cl, APTR object) {
    return static_cast<GuiObject *>(SHELL_INST_DATA(cl, object));
}

// Reads the words shared by the classes. The result tells whether the tag was one of them, but
// setTags ignores it and offers the tag to the class as well.
bool commonSet(GuiObject *o, Tag tag, IPTR v) {
    switch (tag) {
    case GUIA_Context: o->wc = reinterpret_cast<struct WinContext *>(v); return true;
    case GA_Left: o->left = LONG(v); return true;
    case GA_Top: o->top = LONG(v); return true;
    case GA_Width: o->width = LONG(v); return true;
    case GA_Height: o->height = LONG(v); return true;
    default: return false;
    }
}

bool commonGet(GuiObject *o, Tag tag, IPTR *store) {
    switch (tag) {
    case GUIA_Context: *store = reinterpret_cast<IPTR>(o->wc); return true;
    case GA_Left: *store = IPTR(o->left); return true;
    case GA_Top: *store = IPTR(o->top); return true;
    case GA_Width: *store = IPTR(o->width); return true;
    case GA_Height: *store = IPTR(o->height); return true;
    default: return false;
    }
}

// Applies tags in list order, so a repeated tag ends with its last value. Tags nobody knows are
// dropped silently.
void setTags(GuiObject *o, const struct TagItem *tags) {
    struct TagItem *cursor = const_cast<struct TagItem *>(tags);
    while (struct TagItem *t = NextTagItem(&cursor)) {
        // The class sees every tag (it may lay out again on a box change); the common words are read first.
        commonSet(o, t->ti_Tag, t->ti_Data);
        if (o->ops->set) o->ops->set(o, t->ti_Tag, t->ti_Data);
    }
}

// Takes the lock itself, so it must be called without it. The window is left in o->wc; only the
// attached flag and the map entries go.
void detach(GuiObject *o) {
    if (!o->attached || !o->wc) return;
    GuiState &g = gs(o->base);
    std::lock_guard<std::mutex> lk(g.lock);
    auto it = g.attached.find(o->wc);
    if (it != g.attached.end()) {
        auto &v = it->second;
        v.erase(std::remove(v.begin(), v.end(), o), v.end());
        // Empty vectors are removed, so a window without an entry lets GuiInput leave early.
        if (v.empty()) g.attached.erase(it);
    }
    auto h = g.holder.find(o->wc);
    // Another object may be holding the mouse, and its hold must survive this one's removal.
    if (h != g.holder.end() && h->second == o) g.holder.erase(h);
    o->attached = false;
}

// Serves every class in kClassDefs: what differs between them comes from the ClassDef behind the
// class and the operation table stored in the object.
IPTR guiDispatch(struct Hook *hook, APTR object, APTR message) {
    auto *cl = SHELLCLASS_FROM_HOOK(hook);
    auto *base = static_cast<struct QvShellBase *>(hook->h_Data);
    auto *msg = static_cast<struct ShellMsg *>(message);
    const ClassDef *def = defOf(cl);
    switch (msg->MethodID) {
    case OM_NEW: {
        APTR obj = reinterpret_cast<APTR>(qvs_DoShellSuperMethodA(cl, object, message, base));
        if (!obj) return 0;
        // The superclass supplies the memory, and make builds the C++ object in it. The fields
        // below are set after that, as construction gives them their defaults, and before setTags,
        // which already uses ops.
        GuiObject *o = def->make(SHELL_INST_DATA(cl, obj));
        o->ops = def->ops;
        o->self = obj;
        o->base = base;
        setTags(o, static_cast<struct ShellOpSet *>(message)->ops_AttrList);
        // Runs after the tags, so a class can work from the attributes given at creation.
        if (o->ops->init) o->ops->init(o);
        std::lock_guard<std::mutex> lk(gs(base).lock);
        // Registered last, so AsGuiObject cannot return an object that is still being set up.
        gs(base).live.insert(obj);
        return reinterpret_cast<IPTR>(obj);
    }
    case OM_DISPOSE: {
        GuiObject *o = instance(cl, object);
        // Teardown runs from the outside in: off the window, out of the live set, the class's own
        // cleanup, the destructor, and last the memory.
        detach(o);
        {
            // The inner block releases the lock before destroy is called, which may itself use
            // calls that lock.
            std::lock_guard<std::mutex> lk(gs(base).lock);
            gs(base).live.erase(object);
        }
        if (o->ops->destroy) o->ops->destroy(o);
        // The virtual destructor also frees the strings and vectors of the derived type. It is
        // called directly and not through delete, because the superclass owns the memory.
        o->~GuiObject();
        return qvs_DoShellSuperMethodA(cl, object, message, base);
    }
    case OM_SET: {
        GuiObject *o = instance(cl, object);
        setTags(o, static_cast<struct ShellOpSet *>(message)->ops_AttrList);
        // Drawn once after the whole tag list, so several changes cost a single redraw.
        if (o->attached && o->ops->render) o->ops->render(o);
        return 1;
    }
    case OM_GET: {
        GuiObject *o = instance(cl, object);
        struct TagItem *cursor = static_cast<struct ShellOpGet *>(message)->opg_AttrList;
        // Counts the attributes that were answered. Each tag's data is the address to store to; a
        // null address is skipped, and common attributes are answered before the class is asked.
        IPTR got = 0;
        while (struct TagItem *t = NextTagItem(&cursor)) {
            IPTR *store = reinterpret_cast<IPTR *>(t->ti_Data);
            if (!store) continue;
            if (commonGet(o, t->ti_Tag, store) || (o->ops->get && o->ops->get(o, t->ti_Tag, store))) got++;
        }
        return got;
    }
    default: {
        GuiObject *o = instance(cl, object);
        return o->ops->method ? o->ops->method(o, msg) : 0;
    }
    }
}

// The scrollers' class: a ShellScroller is the instance (offset 0); method RQM_SCROLLERTOP moves the knob.
IPTR scrollerDispatch(struct Hook *hook, APTR object, APTR message) {
    auto *cl = SHELLCLASS_FROM_HOOK(hook);
    auto *base = static_cast<struct QvShellBase *>(hook->h_Data);
    auto *msg = static_cast<struct ShellMsg *>(message);
    // Creation and disposal go straight to the superclass: unlike the GUI objects, a scroller has
    // no constructor or destructor to run here.
    if (msg->MethodID == OM_NEW || msg->MethodID == OM_DISPOSE)
        return qvs_DoShellSuperMethodA(cl, object, message, base);
    auto *s = static_cast<struct ShellScroller *>(object);
    if (msg->MethodID == RQM_SCROLLERTOP) {
        // ss_Top is a pointer to the position, not the position itself; without one there is
        // nothing to move and the method returns 0.
        if (!s->ss_Top) return 0;
        *s->ss_Top = LONG(reinterpret_cast<const IPTR *>(msg)[1]);
        if (s->ss_Context) UpdateScroller(s->ss_Context, s);
        return 1;
    }
    return 0;
}

bool scrollerSet(struct ShellScroller *s, const struct TagItem *tags) {
    struct TagItem *cursor = const_cast<struct TagItem *>(tags);
    while (struct TagItem *t = NextTagItem(&cursor)) {
        // The three values live behind pointers in the scroller. Other tags, and values whose
        // pointer is null, are passed over.
        LONG *field = t->ti_Tag == GUIA_Top       ? s->ss_Top
                      : t->ti_Tag == GUIA_Visible ? s->ss_Visible
                      : t->ti_Tag == GUIA_Total   ? s->ss_Total
                                                  : nullptr;
        if (field) *field = LONG(t->ti_Data);
    }
    if (s->ss_Context) UpdateScroller(s->ss_Context, s);   // the knob only: no move call-back
    return true;
}

bool isScroller(GuiState &g, APTR target) {
    std::lock_guard<std::mutex> lk(g.lock);
    // The order of the two tests matters: the class is read from the object's header only once the
    // pointer is known to be live.
    return g.live.count(target) && SHELL_OBJECT_CLASS(target) == g.scrollerClass;
}

bool inside(const GuiObject *o, LONG x, LONG y) {
    // Right and bottom edges are exclusive: left 10 and width 5 cover x from 10 to 14, and an
    // object of zero width or height contains no point.
    return x >= o->left && y >= o->top && x < o->left + o->width && y < o->top + o->height;
}

// A shell gadget record of the window: a gadget the program made with its owner and hook after it.
struct ShellGadget *shellGadget(struct WinContext *wc, APTR address) {
    if (!address || !wc->wc_Window) return nullptr;
    // The window's own scroller gadgets are in the same gadget list but are not ShellGadget
    // records, so they are ruled out before the cast below.
    if ((wc->wc_VScroller && address == &wc->wc_VScroller->ss_Gadget) ||
        (wc->wc_HScroller && address == &wc->wc_HScroller->ss_Gadget))
        return nullptr;
    // The address is only compared with the gadgets in the list, so one that has left the window
    // simply isn't found.
    for (struct Gadget *g = wc->wc_Window->FirstGadget; g; g = g->NextGadget) {
        if (g != address) continue;
        auto *sg = reinterpret_cast<struct ShellGadget *>(g);
        return sg->sg_Owner == wc && sg->sg_Hook ? sg : nullptr;
    }
    return nullptr;
}

} // namespace

// False means the object is no requester object and result was not written. An object without a
// method function still counts as handled, with result 0.
bool RequesterObjectMethod(struct QvShellBase *base, APTR object, APTR message, IPTR *result) {
    APTR owner = nullptr;
    if (qvs::gui::TargetOf(base, object, &owner) != qvs::gui::TGT_OBJECT || !owner) return false;
    auto *o = static_cast<qvs::gui::Obj *>(owner);
    *result = o->ops && o->ops->method ? o->ops->method(*o, static_cast<const IPTR *>(message)) : 0;
    return true;
}

IPTR TagValue(const struct TagItem *tags, Tag tag, IPTR def) {
    const struct TagItem *t = FindTagItem(tag, tags);
    // def stands in for a missing tag only; a tag present with value 0 returns 0.
    return t ? t->ti_Data : def;
}

bool InitGuiClasses(struct QvShellBase *base) {
    auto *g = new (std::nothrow) GuiState();
    if (!g) return false;
    // Stored before any class is made, so that FreeGuiClasses can find the state even if a later
    // step fails.
    state(base).gui = g;
    for (const ClassDef *def : kClassDefs) {
        struct ShellClass *cl = qvs_MakeShellClass(def->id, nullptr, state(base).rootClass, ULONG(def->size), 0, base);
        if (!cl) return false;
        // Dispatcher, base and definition are filled in before qvs_AddShellClass publishes the
        // class, as objects can be made from it right after that.
        cl->cl_Dispatcher.h_Entry = guiDispatch;
        cl->cl_Dispatcher.h_Data = base;
        cl->cl_UserData = reinterpret_cast<IPTR>(def);
        if (!qvs_AddShellClass(cl, base)) return false;
        g->classes.push_back(cl);
    }
    // Not passed to qvs_AddShellClass, unlike the classes above; NewScrollerObject reaches it
    // through this pointer.
    g->scrollerClass = qvs_MakeShellClass("qvscroller", nullptr, state(base).rootClass,
                                          ULONG(sizeof(struct ShellScroller)), 0, base);
    if (!g->scrollerClass) return false;
    g->scrollerClass->cl_Dispatcher.h_Entry = scrollerDispatch;
    g->scrollerClass->cl_Dispatcher.h_Data = base;
    return true;
}

void FreeGuiClasses(struct QvShellBase *base) {
    GuiState *g = state(base).gui;
    if (!g) return;
    // Public classes go with FreeObjects; the private one is ours.
    if (g->scrollerClass) FreeBlock(g->scrollerClass);
    delete g;
    // The null pointer sends later calls such as GuiInput and AsGuiObject down their early exits.
    state(base).gui = nullptr;
}

GuiObject *AsGuiObject(struct QvShellBase *base, APTR object) {
    if (!object || !state(base).gui) return nullptr;
    GuiState &g = gs(base);
    std::lock_guard<std::mutex> lk(g.lock);
    if (!g.live.count(object)) return nullptr;
    struct ShellClass *cl = SHELL_OBJECT_CLASS(object);
    // Scrollers are in the live set too, but there is no GuiObject inside them, so they have to be
    // turned away here.
    if (cl == g.scrollerClass) return nullptr;
    return instance(cl, object);
}

bool GuiSetAttrs(struct QvShellBase *base, APTR target, const struct TagItem *tags) {
    if (!state(base).gui) return false;
    // True says that the target was one of ours, not that any tag was understood; scrollerSet
    // returns true even for an empty list.
    if (isScroller(gs(base), target)) return scrollerSet(static_cast<struct ShellScroller *>(target), tags);
    if (!AsGuiObject(base, target)) return false;
    // Goes through the normal attribute call, so the object's own dispatcher applies the tags and
    // redraws.
    qvs_SetShellAttrsA(target, tags, base);
    return true;
}

bool GuiGetAttr(struct QvShellBase *base, APTR target, Tag id, IPTR *store, BOOL *read) {
    if (!state(base).gui) return false;
    if (isScroller(gs(base), target)) {
        auto *s = static_cast<struct ShellScroller *>(target);
        // Two answers are kept apart: the return value says whether the target is ours, *read
        // whether the attribute was there. An unknown id on a scroller gives true with *read
        // false.
        LONG *field = id == GUIA_Top ? s->ss_Top : id == GUIA_Visible ? s->ss_Visible : id == GUIA_Total ? s->ss_Total : nullptr;
        *read = field && store;
        if (*read) *store = IPTR(*field);
        return true;
    }
    if (!AsGuiObject(base, target)) return false;
    // Read into a local first, so store may be null and is left alone when the object doesn't know
    // the attribute.
    IPTR value = 0;
    struct TagItem get[] = {{id, reinterpret_cast<IPTR>(&value)}, {TAG_DONE, 0}};
    // With one tag in the list, OM_GET's count of answered attributes is 0 or 1 and serves
    // directly as the success flag.
    struct ShellOpGet msg = {OM_GET, get};
    *read = qvs_DoShellMethodA(target, &msg, base) ? TRUE : FALSE;
    if (*read && store) *store = value;
    return true;
}

struct ShellScroller *NewScrollerObject(struct QvShellBase *base) {
    GuiState *g = state(base).gui;
    // Without the class a scroller is a plain cleared block. FreeScrollerObject makes the same
    // test to choose how to free it, so the class must not come or go between the two calls.
    if (!g || !g->scrollerClass) return static_cast<struct ShellScroller *>(AllocClear(sizeof(struct ShellScroller)));
    struct ShellOpSet msg = {OM_NEW, nullptr, nullptr};
    // The dispatcher is called directly with the class in the object's place, as OM_NEW has no
    // object yet.
    auto *s = reinterpret_cast<struct ShellScroller *>(
        g->scrollerClass->cl_Dispatcher.h_Entry(&g->scrollerClass->cl_Dispatcher, g->scrollerClass, &msg));
    if (s) {
        std::lock_guard<std::mutex> lk(g->lock);
        g->live.insert(s);
    }
    return s;
}

void FreeScrollerObject(struct QvShellBase *base, struct ShellScroller *s) {
    if (!s) return;
    GuiState *g = state(base).gui;
    if (!g || !g->scrollerClass) {
        FreeBlock(s);
        return;
    }
    {
        std::lock_guard<std::mutex> lk(g->lock);
        // Removed from the live set while the memory is still valid, so a later block at the same
        // address isn't mistaken for this scroller.
        g->live.erase(s);
    }
    qvs_DisposeShellObject(s, base);
}

// Offers a message in a fixed order: a shell gadget record, the object holding the mouse, the
// object under a press, and finally all attached objects for moves and ticks. The first of these
// to claim it ends the search.
bool GuiInput(struct WinContext *wc, struct IntuiMessage *im) {
    struct QvShellBase *base = priv(wc)->base;
    if (!state(base).gui) return false;
    GuiState &g = gs(base);
    const ULONG cls = im->Class;
    // Shell gadget records: their hook gets the gadget's messages, and the moves while one is held.
    if (!wc->wc_GUI.gui_IsRequester) {
        struct ShellGadget *sg = nullptr;
        if (cls == IDCMP_GADGETDOWN || cls == IDCMP_GADGETUP) {
            sg = shellGadget(wc, im->IAddress);
            std::lock_guard<std::mutex> lk(g.lock);
            // A press on a shell gadget record starts the hold. A release, or a press on any other
            // gadget, takes the branch that clears it.
            if (sg && cls == IDCMP_GADGETDOWN) g.activeGadget[wc] = sg;
            else g.activeGadget.erase(wc);
        } else if (cls == IDCMP_MOUSEMOVE || cls == IDCMP_MOUSEBUTTONS) {
            std::lock_guard<std::mutex> lk(g.lock);
            auto it = g.activeGadget.find(wc);
            if (it != g.activeGadget.end()) {
                // Fetched before the entry is erased, so the hook still sees the button release
                // that ends the hold.
                sg = it->second;
                if (cls == IDCMP_MOUSEBUTTONS && im->Code == SELECTUP) g.activeGadget.erase(it);
            }
        }
        if (sg) {
            // Called with the lock released. Only -2 consumes the message; after any other value
            // it goes on to the window, but the attached objects don't see it.
            const LONG r = sg->sg_Hook(sg, im);
            return r == -2;
        }
    }
    std::vector<GuiObject *> objs;
    GuiObject *holder = nullptr;
    {
        std::lock_guard<std::mutex> lk(g.lock);
        auto it = g.attached.find(wc);
        if (it == g.attached.end()) return false;
        // A copy is walked, because an object's input function may attach or detach objects and so
        // change the vector in the map.
        objs = it->second;
        auto h = g.holder.find(wc);
        if (h != g.holder.end()) holder = h->second;
    }
    // While an object holds the mouse the window reports its moves (drags, pop-up lists follow them).
    auto hold = [&](GuiObject *o, bool on) {
        std::lock_guard<std::mutex> lk(g.lock);
        struct Window *w = wc->wc_Window;
        if (on) {
            g.holder[wc] = o;
            // Remembers whether the window already reported moves. If it was off, the release
            // clears the flag again; if it was on, the flag stays.
            g.reportedMouse[wc] = (w->Flags & WFLG_REPORTMOUSE) != 0;
            w->Flags |= WFLG_REPORTMOUSE;
        } else {
            g.holder.erase(wc);
            auto r = g.reportedMouse.find(wc);
            if (r != g.reportedMouse.end()) {
                if (!r->second) w->Flags &= ~ULONG(WFLG_REPORTMOUSE);
                g.reportedMouse.erase(r);
            }
        }
    };
    if (holder && (cls & (IDCMP_MOUSEMOVE | IDCMP_MOUSEBUTTONS | IDCMP_INTUITICKS | IDCMP_GADGETUP))) {
        // A holder without an input function, or one returning false, loses the hold. The message
        // that ended it still counts as used, so the window doesn't see the end of a drag.
        const bool kept = holder->ops->input && holder->ops->input(holder, im);
        if (!kept) hold(holder, false);
        return true;
    }
    if (cls == IDCMP_MOUSEBUTTONS && im->Code == SELECTDOWN) {
        // Searches from the object attached last, so with overlapping objects the topmost gets the
        // press.
        for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
            GuiObject *o = *it;
            if (!inside(o, im->MouseX, im->MouseY) || !o->ops->input) continue;
            // True starts a hold. The press is used up either way and never reaches an object
            // underneath or the window.
            if (o->ops->input(o, im)) hold(o, true);
            return true;
        }
        return false;
    }
    if (cls & (IDCMP_MOUSEMOVE | IDCMP_INTUITICKS)) {
        for (GuiObject *o : objs)
            if (o->ops->input) o->ops->input(o, im);   // help tracking; the window still gets them
    }
    return false;
}

void ForgetGuiWindow(struct WinContext *wc) {
    // A context without private data is accepted here, so this may be called for a window that
    // wasn't fully set up.
    struct QvShellBase *base = priv(wc) ? priv(wc)->base : nullptr;
    if (!base || !state(base).gui) return;
    GuiState &g = gs(base);
    std::lock_guard<std::mutex> lk(g.lock);
    auto it = g.attached.find(wc);
    if (it != g.attached.end()) {
        // The objects stay alive and still name the closed window, but with the flag cleared
        // detach returns at once when the program disposes of them later.
        for (GuiObject *o : it->second) o->attached = false;
        g.attached.erase(it);
    }
    g.holder.erase(wc);
    g.reportedMouse.erase(wc);
    g.activeGadget.erase(wc);
}

void RenderGuiObjects(struct WinContext *wc) {
    struct QvShellBase *base = priv(wc)->base;
    if (!state(base).gui) return;
    // Copied under the lock and drawn after its release, as a render function may call back into
    // this code.
    std::vector<GuiObject *> objs;
    {
        GuiState &g = gs(base);
        std::lock_guard<std::mutex> lk(g.lock);
        auto it = g.attached.find(wc);
        if (it != g.attached.end()) objs = it->second;
    }
    for (GuiObject *o : objs)
        if (o->ops->render) o->ops->render(o);
}

Pens PensOf(struct WinContext *wc) {
    // Pen numbers used when the window has no DrawInfo, in the order of the Pens fields.
    Pens p {0, 1, 2, 1, 3, 2};
    if (wc && wc->wc_DrawInfo) {
        const UBYTE *s = wc->wc_DrawInfo->pi_StdPens;
        p = {s[STDPEN_BACKGROUND], s[STDPEN_TEXT], s[STDPEN_SHINE], s[STDPEN_SHADOW], s[STDPEN_FILL],
             s[STDPEN_FILLTEXT]};
    }
    return p;
}

void Bevel(struct RastPort *rp, LONG l, LONG t, LONG w, LONG h, ULONG light, ULONG dark) {
    // Nothing is drawn for an empty box, whose right or bottom edge would fall outside it.
    if (w <= 0 || h <= 0) return;
    SetDrMd(rp, JAM1);
    SetAPen(rp, light);
    // One continuous line: the light pen goes up the left side and along the top, and the dark pen
    // goes on from there. For l 0, t 0, w 10, h 5 it runs (0,4), (0,0), (9,0), then dark to (9,4)
    // and (1,4). Stopping at l + 1 keeps the bottom left corner light, while the top right one
    // ends dark.
    Move(rp, l, t + h - 1);
    Draw(rp, l, t);
    Draw(rp, l + w - 1, t);
    SetAPen(rp, dark);
    Draw(rp, l + w - 1, t + h - 1);
    Draw(rp, l + 1, t + h - 1);
}

} // namespace qvs

using namespace qvs;

// An object of a GUI class: the class pointer, or a public class id ("iconstripclass", "popupclass",
// "filereqclass", ...); tags as the class takes them.
extern "C" APTR qvs_NewGuiObjectA(struct ShellClass *cl, CONST_STRPTR classID, const struct TagItem *tags,
                                  struct QvShellBase *base) {
    return qvs_NewShellObjectA(cl, classID, tags, base);
}

// Attaches the object to the window: it is drawn and sees the window's input from now on.
extern "C" BOOL qvs_AddGuiObject(struct WinContext *wc, APTR object, struct QvShellBase *base) {
    GuiObject *o = AsGuiObject(base, object);
    if (!o || !wc) return FALSE;
    if (o->attached) {
        // Adding an object twice to the same window succeeds without a second entry, which would
        // draw it twice.
        if (o->wc == wc) return TRUE;
        detach(o);
    }
    // Set after the detach above, which needs the old window to find the object's entry.
    o->wc = wc;
    {
        GuiState &g = gs(base);
        std::lock_guard<std::mutex> lk(g.lock);
        g.attached[wc].push_back(o);
    }
    o->attached = true;
    // Drawn outside the block that holds the lock, once the object counts as attached.
    if (o->ops->render) o->ops->render(o);
    return TRUE;
}

// Detaches the object from the window (nothing is drawn over); TRUE when it was attached there.
extern "C" BOOL qvs_RemoveGuiObject(struct WinContext *wc, APTR object, struct QvShellBase *base) {
    GuiObject *o = AsGuiObject(base, object);
    // A null window matches whichever window the object is attached to.
    if (!o || !o->attached || (wc && o->wc != wc)) return FALSE;
    detach(o);
    return TRUE;
}

// A GUI object redraws when attached; a requester object, or one of its gadgets (a refresh hook's
// argument), redraws its object.
extern "C" void qvs_RefreshGuiObject(APTR object, struct QvShellBase *base) {
    if (GuiObject *o = AsGuiObject(base, object)) {
        if (o->attached && o->ops->render) o->ops->render(o);
        // A GUI object that isn't attached is still recognised, so it ends here undrawn and is not
        // looked up as a requester object.
        return;
    }
    APTR owner = nullptr;
    const qvs::gui::TargetType t = qvs::gui::TargetOf(base, object, &owner);
    // A gadget inside a requester object yields the object as owner, so the whole object is
    // redrawn.
    if ((t == qvs::gui::TGT_OBJECT || t == qvs::gui::TGT_ELEMENT) && owner)
        qvs::gui::DrawObject(*static_cast<qvs::gui::Obj *>(owner));
}

extern "C" void qvs_DisposeGuiObject(APTR object, struct QvShellBase *base) {
    // Null, foreign pointers and scrollers are ignored. So is an object already disposed of,
    // because OM_DISPOSE took it out of the live set.
    if (AsGuiObject(base, object)) qvs_DisposeShellObject(object, base);
}
