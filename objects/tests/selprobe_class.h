// A test subclass of the probe for the selection: it answers a settings kind and a type given at creation,
// counts the handle drawings, edit ends and story messages it is sent, and answers STORYM_INVALIDATE as told.
#pragma once

#include "probe_class.h"

namespace dob_test {

#define SELPROBE_CLASS "selprobe.dob"
// These three are read at creation only, so setting them later on an object has no effect on the
// probe.
#define SELA_Kind       0x9F000101UL
#define SELA_Type       0x9F000102UL
#define SELA_Invalidate 0x9F000103UL

// The first row is filled from the creation tags. The counters are not set anywhere, so the tests
// rely on instance data that starts out as zeros.
struct SelProbeData {
    LONG kind, type, invalidate;
    LONG handles, endEdits, invalidates, reflows;
};

// Climbs from the object's real class to the probe's by comparing class names, so it also works on
// a subclass. The object must have the probe among its classes.
inline SelProbeData *selOf(APTR o) {
    struct ShellClass *cl = SHELL_OBJECT_CLASS(o);
    while (cl && std::strcmp(reinterpret_cast<const char *>(cl->cl_ID), SELPROBE_CLASS) != 0) cl = cl->cl_Super;
    return static_cast<SelProbeData *>(SHELL_INST_DATA(cl, o));
}

inline IPTR selProbeDispatch(struct Hook *hook, APTR object, APTR message) {
    struct ShellClass *cl = SHELLCLASS_FROM_HOOK(hook);
    auto *msg = static_cast<struct ShellMsg *>(message);
    // Worked out on demand, because during OM_NEW the object argument is not yet an instance with
    // data of its own.
    auto d = [&] { return static_cast<SelProbeData *>(SHELL_INST_DATA(cl, object)); };
    switch (msg->MethodID) {
    case OM_NEW: {
        const IPTR o = DoShellSuperMethodA(cl, object, message);
        if (!o) return 0;
        auto *s = static_cast<SelProbeData *>(SHELL_INST_DATA(cl, reinterpret_cast<APTR>(o)));
        struct TagItem *tags = static_cast<struct ShellOpSet *>(message)->ops_AttrList;
        s->kind = LONG(GetTagData(SELA_Kind, 0, tags));
        s->type = LONG(GetTagData(SELA_Type, 0, tags));
        s->invalidate = LONG(GetTagData(SELA_Invalidate, 0, tags));
        return o;
    }
    case OM_GET: {
        // The superclass answers first and the two attributes below overwrite its answer, so the
        // probe's kind and type win.
        const IPTR r = DoShellSuperMethodA(cl, object, message);
        struct TagItem *cursor = static_cast<struct ShellOpGet *>(message)->opg_AttrList;
        while (struct TagItem *t = NextTagEntry(&cursor)) {
            auto *store = reinterpret_cast<QUAD *>(t->ti_Data);
            if (t->ti_Tag == DOBA_SettingsKind) *store = d()->kind;
            else if (t->ti_Tag == DOBA_Type) *store = d()->type;
        }
        return r;
    }
    // Not passed on, so nothing is drawn. Drawing and erasing handles come as this same message
    // and share one counter.
    case DOBM_DRAWHANDLES: ++d()->handles; return 0;
    case DOBM_ENDEDIT:
        ++d()->endEdits;
        // The superclass does not see the message, so the probe has to end the editing state
        // itself.
        static_cast<struct DocObject *>(object)->do_Flags &= UWORD(~DOBF_EDITING);
        return 0;
    case STORYM_INVALIDATE: ++d()->invalidates; return IPTR(d()->invalidate);
    case STORYM_REFLOWALL: ++d()->reflows; return 0;
    default: return DoShellSuperMethodA(cl, object, message);
    }
}

// The root fixture with the selection probe; Sel() makes one in the holder's current list.
class SelFixture : public RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        sel_ = gob_MakeClass(SELPROBE_CLASS, PROBE_CLASS, sizeof(SelProbeData), selProbeDispatch, QvShellBase);
        ASSERT_NE(sel_, nullptr);
    }
    void TearDown() override {
        // All objects leave their lists before the first is disposed, then the holder goes and the
        // class last, since it can be freed only when it has no instances. An object without a
        // successor is in no list and needs no removal.
        for (APTR o : made_) {
            struct ShellMsg m = {DOBM_REMOVE};
            if (static_cast<struct DocObject *>(o)->do_Link.mln_Succ) Send(o, &m);
        }
        for (APTR o : made_) Dispose(o);
        made_.clear();
        if (Holder()) doh_Delete(&wc_, Holder());
        ad_->ad_ObjectHolder = nullptr;
        EXPECT_TRUE(FreeShellClass(sel_));
        RootFixture::TearDown();
    }
    struct DocObject *Sel(struct Rect32 r, LONG kind = SK_RECTANGLE, LONG type = OT_BOX, LONG invalidate = 0) {
        std::vector<struct TagItem> tags = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_Rect, IPTR(&r)},
                                            {DOBA_Page, 0x05000100},          {SELA_Kind, IPTR(kind)},
                                            {SELA_Type, IPTR(type)},          {SELA_Invalidate, IPTR(invalidate)},
                                            {TAG_DONE, 0}};
        auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, SELPROBE_CLASS, tags.data()));
        if (!o) return nullptr;
        made_.push_back(o);
        // Appending makes the order of creation the stacking order, with the newest object in
        // front.
        struct dobList add = {DOBM_ADDTAIL, Holder()->doh_currentlist};
        Send(o, &add);
        return o;
    }
    struct ShellClass *sel_ = nullptr;
};

} // namespace dob_test
