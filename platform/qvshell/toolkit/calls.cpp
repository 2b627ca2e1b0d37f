// The object operations and the attribute calls; drawing of objects. Programmatic changes call no hook.
#include "toolkit/internal.h"
#include "toolkit/guiobj.h"

#include <algorithm>
#include <cstring>

namespace qvs::gui {

// Changes, draws and reads the objects of a requester for the program that owns it. The exported
// calls turn the public RequesterObject into its Obj and give up when there is none; visible
// changes end in DrawObject, which needs an open window, a built requester and an object of the
// current group. Moving and resizing only change coordinates, so the caller has to redraw. The
// attribute calls try GUI objects first and then sort the target into object or element. An
// element's index is also its index in ro_Gadgets.
void DrawObject(Obj &o) {
    Req &r = *o.req;
    struct Window *w = r.wc->wc_Window;
    if (!w || !r.built || o.group != CurrentGroup(r) || !o.ops || !o.ops->draw) return;
    struct RequesterObject *p = o.pub;
    struct RastPort *rp = w->RPort;
    // A hidden object's box is still cleared, which is how hiding erases it; frames and grids are
    // left out because the fill would wipe what lies inside them. RectFill takes inclusive
    // corners: left 10 and width 20 fill 10 to 29, and width 0 would put the right edge before the
    // left.
    if (o.entry.te_Kind != OBJK_FRAME && o.entry.te_Kind != OBJK_GRID && p->ro_Width > 0 && p->ro_Height > 0) {
        SetAPen(rp, Pen(r, STDPEN_BACKGROUND));
        RectFill(rp, p->ro_Left, p->ro_Top, p->ro_Left + p->ro_Width - 1, p->ro_Top + p->ro_Height - 1);
    }
    if (!o.hidden) o.ops->draw(o, rp);
}

void DrawRequester(Req &r) {
    struct Window *w = r.wc->wc_Window;
    if (!w) return;
    struct RastPort *rp = w->RPort;
    SetAPen(rp, Pen(r, STDPEN_BACKGROUND));
    RectFill(rp, w->BorderLeft, w->BorderTop, w->Width - w->BorderRight - 1, w->Height - w->BorderBottom - 1);
    ForEachObject(r, [&](Obj &o) {
        if (!o.hidden && o.ops && o.ops->draw) o.ops->draw(o, rp);
    });
    // The hook runs last, so what it draws lies over the background and the objects.
    if (r.desc.rd_RefreshHook) reinterpret_cast<ReqLayoutHook>(r.desc.rd_RefreshHook)(r.wc);
}

// The kind places its elements in the box; width added left of the contents shifts them right.
void PlaceObject(Obj &o) {
    if (!o.ops->place) return;
    // a row of buttons side by side has nothing to keep narrow: its buttons spread over the whole width, so a
    // row widened on the left (a tabbed page's row taking the window's width) keeps its spread
    const bool spreads = o.entry.te_Kind == OBJK_ROW && o.entry.te_W1 != 1;
    if (!o.extraLeft || spreads) {
        o.ops->place(o);
        return;
    }
    // The box is narrowed just for the call and then put back: with left 20, width 100 and
    // extraLeft 10 the kind places into left 30, width 90, while the public box stays 20 and 100.
    struct RequesterObject *p = o.pub;
    p->ro_Left += o.extraLeft;
    p->ro_Width -= o.extraLeft;
    o.ops->place(o);
    p->ro_Left -= o.extraLeft;
    p->ro_Width += o.extraLeft;
}

namespace {

// Object coordinates are inside the window's borders: objects are moved by the border when laid out.
Obj *obj(struct RequesterObject *o) { return ObjOf(o); }

// Keeps the object's mark and its elements' gadget flags in step; nothing is drawn here. A hidden
// object must not keep the focus, since HandleKey sends keys to it.
void setHidden(Obj &o, bool hidden) {
    o.hidden = hidden;
    for (size_t i = 0; i < o.elems.size(); i++) {
        if (hidden) o.pub->ro_Gadgets[i].gs_Flags |= GSF_HIDDEN;
        else o.pub->ro_Gadgets[i].gs_Flags &= ~GSF_HIDDEN;
    }
    if (hidden && o.req->focus == &o) o.req->focus = nullptr;
}

} // namespace

} // namespace qvs::gui

using namespace qvs::gui;

extern "C" void qvs_MoveObject(struct RequesterObject *object, LONG left, LONG top, struct QvShellBase *) {
    Obj *o = obj(object);
    if (!o) return;
    // Elements hold coordinates of their own, so they move by the same distance: an object going
    // from left 10 to 25 shifts each by 15.
    const LONG dx = left - object->ro_Left, dy = top - object->ro_Top;
    object->ro_Left = left;
    object->ro_Top = top;
    for (Element &e : o->elems) e.left += dx, e.top += dy;
    o->placed = true;
}

extern "C" void qvs_ResizeObject(struct RequesterObject *object, LONG dw, LONG dh, ULONG flags, struct QvShellBase *) {
    Obj *o = obj(object);
    if (!o) return;
    // dw and dh are changes, not sizes, and the result stops at 0: width 30 with dw -50 becomes 0.
    object->ro_Width = std::max<LONG>(0, object->ro_Width + dw);
    object->ro_Height = std::max<LONG>(0, object->ro_Height + dh);
    if (flags & RSZ_LEFT) o->extraLeft += dw;   // the contents keep their width and move right
    PlaceObject(*o);
}

extern "C" void qvs_EnableObject(struct RequesterObject *object, struct QvShellBase *) {
    if (Obj *o = obj(object)) {
        o->disabled = false;
        // Clears the flag of each element, including those disabled singly through
        // qvs_DisableGuiGadget.
        for (size_t i = 0; i < o->elems.size(); i++) object->ro_Gadgets[i].gs_Flags &= ~GSF_DISABLED;
        DrawObject(*o);
    }
}

extern "C" void qvs_DisableObject(struct RequesterObject *object, struct QvShellBase *) {
    if (Obj *o = obj(object)) {
        o->disabled = true;
        // Keys go to the focused object, so a disabled one has to give the focus up.
        if (o->req->focus == o) o->req->focus = nullptr;
        DrawObject(*o);
    }
}

extern "C" void qvs_HideObject(struct RequesterObject *object, LONG, struct QvShellBase *) {
    if (Obj *o = obj(object)) {
        setHidden(*o, true);
        DrawObject(*o);
    }
}

extern "C" void qvs_ShowObject(struct RequesterObject *object, LONG, struct QvShellBase *) {
    if (Obj *o = obj(object)) {
        setHidden(*o, false);
        DrawObject(*o);
    }
}

// Focuses field gui_ActiveField of the object; an object without fields hands the focus to the next field.
extern "C" void qvs_ActivateObject(struct RequesterObject *object, struct QvShellBase *) {
    Obj *o = obj(object);
    if (!o) return;
    Req &r = *o->req;
    auto order = FocusOrder(r);
    // gui_ActiveField is -1 when no field is active, which counts as 0. A number past the object's
    // elements takes its first focusable field: with two fields, 5 gives field 0.
    const int want = std::max<int>(0, r.wc->wc_GUI.gui_ActiveField);
    for (auto &p : order)
        if (p.first == o && (p.second == want || size_t(want) >= o->elems.size())) return FocusField(r, o, p.second);
    for (auto &p : order)
        if (p.first->slot > o->slot || (o->slot == 0 && p.first->slot > 0)) return FocusField(r, p.first, p.second);
    if (!order.empty()) FocusField(r, order[0].first, order[0].second);
}

extern "C" void qvs_RefreshObject(struct RequesterObject *object, ULONG mode, struct QvShellBase *) {
    Obj *o = obj(object);
    if (!o) return;
    DrawObject(*o);
    Req &r = *o->req;
    // NewRequester starts this hook off equal to the description's refresh hook, so it is called
    // here only when something has put another in its place.
    APTR gui96 = r.wc->wc_GUI.gui_RefreshHook;
    if (gui96 && gui96 != r.desc.rd_RefreshHook) reinterpret_cast<ReqRefreshHook>(gui96)(r.wc, mode);
}

extern "C" void qvs_RedrawObject(struct RequesterObject *object, struct QvShellBase *base) {
    qvs_RefreshObject(object, REFRESH_REDRAW, base);
}

extern "C" void qvs_SetObjectText(struct RequesterObject *object, LONG field, CONST_STRPTR text, struct QvShellBase *) {
    Obj *o = obj(object);
    if (!o || field < 0 || size_t(field) >= o->elems.size()) return;
    std::string t = text ? reinterpret_cast<const char *>(text) : "";
    Element &e = o->elems[size_t(field)];
    // Typed kinds keep the text cut to maxLength, so 12 characters with a limit of 8 keep the
    // first 8; other kinds take it uncut as the element's label.
    if (o->entry.te_Kind == OBJK_FIELDS || o->entry.te_Kind == OBJK_TEXTBOX) {
        if (LONG(t.size()) > e.maxLength) t.resize(size_t(e.maxLength));
        e.text = t;
    } else {
        e.label = t;
    }
    DrawObject(*o);
}

extern "C" void qvs_SetObjectValue(struct RequesterObject *object, LONG value, struct QvShellBase *) {
    Obj *o = obj(object);
    if (!o) return;
    // Gauges and sliders take the value through their own attribute handler instead of a plain
    // store. The valid hook that UserChange asks is not asked here.
    if (o->entry.te_Kind == OBJK_GAUGE || o->entry.te_Kind == OBJK_SLIDER)
        o->ops->set(*o, o->entry.te_Kind == OBJK_GAUGE ? GUIA_GaugeValue : GUIA_Top, IPTR(value));
    else
        object->ro_Value = value;
    if (HoldsPages(*o)) ShowPage(*o);   // a page of its own is shown, the others hidden
    DrawObject(*o);
}

extern "C" void qvs_SetDisplayText(struct RequesterObject *object, CONST_STRPTR text, LONG chars, struct QvShellBase *) {
    Obj *o = obj(object);
    if (o) SetDisplay(*o, text ? reinterpret_cast<const char *>(text) : "", chars);
}

extern "C" IPTR qvs_SetGuiAttrsA(APTR target, const struct TagItem *tags, struct QvShellBase *base) {
    if (qvs::GuiSetAttrs(base, target, tags)) return 1;   // GUI objects and window scrollers
    APTR owner = nullptr;
    const GuiTargetOps *ops = nullptr;
    switch (TargetOf(base, target, &owner, &ops)) {
    case TGT_GUIOBJECT: return ops && ops->set ? ops->set(target, tags) : 0;
    // Tags for an element, apart from its text, are given to the whole object. The result counts
    // the tags that were taken.
    case TGT_OBJECT: case TGT_ELEMENT: {
        Obj *o = static_cast<Obj *>(owner);
        IPTR n = 0;
        for (const struct TagItem *t = tags; t && t->ti_Tag != TAG_DONE; t++) {
            if (t->ti_Tag == TAG_IGNORE) continue;
            if (t->ti_Tag == GUIA_FieldText && TargetOf(base, target, nullptr) == TGT_ELEMENT) {
                Element *e = static_cast<Element *>(target);
                qvs_SetObjectText(o->pub, e->index, reinterpret_cast<CONST_STRPTR>(t->ti_Data), base);
                n++;
                continue;
            }
            if (o->ops->set && o->ops->set(*o, ULONG(t->ti_Tag), t->ti_Data)) n++;
        }
        DrawObject(*o);
        return n;
    }
    default: return 0;
    }
}

extern "C" BOOL qvs_GetGuiAttr(APTR target, ULONG id, IPTR *store, struct QvShellBase *base) {
    if (!store) return FALSE;
    BOOL read = FALSE;
    // A true return settles the call, and read then carries the answer, which may still be FALSE.
    if (qvs::GuiGetAttr(base, target, id, store, &read)) return read;
    APTR owner = nullptr;
    const GuiTargetOps *ops = nullptr;
    switch (TargetOf(base, target, &owner, &ops)) {
    case TGT_GUIOBJECT: return ops && ops->get ? ops->get(target, id, store) : FALSE;
    case TGT_ELEMENT: {
        auto *e = static_cast<Element *>(target);
        // The caller gets a pointer into the element's own string, not a copy, so it holds only
        // until the text changes or the element goes.
        if (id == GUIA_FieldText) {
            *store = IPTR(e->text.c_str());
            return TRUE;
        }
        const Obj *o = static_cast<Obj *>(owner);
        return o->ops->get && o->ops->get(*o, id, store) ? TRUE : FALSE;
    }
    case TGT_OBJECT: {
        const Obj *o = static_cast<Obj *>(owner);
        return o->ops->get && o->ops->get(*o, id, store) ? TRUE : FALSE;
    }
    default: return FALSE;
    }
}

namespace {

// Changes one gadget flag and leaves the object's own disabled state alone; PressButton checks
// both. A target that is not an element is ignored.
void setElementDisabled(APTR element, bool disabled, struct QvShellBase *base) {
    APTR owner = nullptr;
    if (TargetOf(base, element, &owner) != TGT_ELEMENT) return;
    auto *e = static_cast<Element *>(element);
    Obj *o = static_cast<Obj *>(owner);
    ULONG &f = o->pub->ro_Gadgets[e->index].gs_Flags;
    f = disabled ? (f | GSF_DISABLED) : (f & ~GSF_DISABLED);
    DrawObject(*o);
}

} // namespace

extern "C" void qvs_EnableGuiGadget(APTR element, struct QvShellBase *base) { setElementDisabled(element, false, base); }
extern "C" void qvs_DisableGuiGadget(APTR element, struct QvShellBase *base) { setElementDisabled(element, true, base); }

extern "C" LONG qvs_GetRequesterCharWidth(struct WinContext *wc, struct QvShellBase *) {
    Req *r = ReqOf(wc);
    return r ? r->charWidth : 8;
}

// The selected node, taken out of the list (the caller owns it).
extern "C" struct Node *qvs_GetSelectedNode(struct RequesterObject *object, struct QvShellBase *) {
    Obj *o = obj(object);
    if (!o || o->entry.te_Kind != OBJK_LIST) return nullptr;
    struct Node *n = SelectedNode(*o);
    if (!n) return nullptr;
    // The node leaves the list and the selection goes back to -1 before the drawing, so the list
    // is drawn without either.
    Remove(n);
    object->ro_Value = -1;
    DrawObject(*o);
    return n;
}

extern "C" LONG qvs_DumpRequesterTree(struct WinContext *wc, STRPTR buffer, LONG size, struct QvShellBase *) {
    Req *r = ReqOf(wc);
    if (!r) return -1;
    const std::string d = Dump(*r);
    if (buffer && size > 0) {
        // The copy leaves room for the closing zero, but the return is the full length: a dump of
        // 25 characters into a buffer of 10 copies 9 and returns 25. A null buffer just asks for
        // the length.
        const size_t n = std::min<size_t>(d.size(), size_t(size - 1));
        std::memcpy(buffer, d.data(), n);
        buffer[n] = 0;
    }
    return LONG(d.size());
}
