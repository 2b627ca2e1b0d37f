// A test subclass of the root: it answers rotation, wrap mode and distance (and a size when given one), counts
// the device changes it is told, and keeps one pool block in each undo state it saves (freed by its FREESTATE,
// counted), so a walk that reads a part never written shows. It records the drawing and printing it is sent.
#pragma once

#include "objects_fixture.h"

#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/drag.h"
#include "objects/registry.h"
#include "objects/rcontext.h"

#include <cstring>

namespace dob_test {

#define PROBE_CLASS "probe.dob"
#define PROBEA_Size 0x9F000001UL   /* set: width and height answered as DOBA_Size, packed hi/lo */
#define PROBEA_Invalidates 0x9F000002UL   /* set: what STORYM_INVALIDATE answers, as a story whose text moved */

struct ProbeData {
    LONG rotation, wrapMode, wrapDistance;
    LONG sizeW, sizeH;
    LONG setDevices;
    LONG draws, prints;          // DOBM_DRAW and DOBM_PRINTPS received ...
    struct Rect32 area, clip;    // ... with the area and clip of the last one
    LONG invalidates;            // STORYM_INVALIDATE's answer
    LONG reflows;                // STORYM_REFLOWALL received
};
inline int g_stateBlocksFreed = 0;

inline ProbeData *probeOf(struct ShellClass *cl, APTR o) { return static_cast<ProbeData *>(SHELL_INST_DATA(cl, o)); }

inline void probeSet(ProbeData *d, struct TagItem *tags) {
    struct TagItem *cursor = tags;
    while (struct TagItem *t = NextTagEntry(&cursor)) {
        switch (t->ti_Tag) {
        case DOBA_Rotation: d->rotation = LONG(t->ti_Data); break;
        case DOBA_WrapMode: d->wrapMode = LONG(t->ti_Data); break;
        case DOBA_WrapDistance: d->wrapDistance = LONG(t->ti_Data); break;
        case PROBEA_Invalidates: d->invalidates = LONG(t->ti_Data); break;
        case PROBEA_Size:
            d->sizeW = LONG(t->ti_Data >> 16);
            d->sizeH = LONG(t->ti_Data & 0xFFFF);
            break;
        default: break;
        }
    }
}

inline IPTR probeDispatch(struct Hook *hook, APTR object, APTR message) {
    struct ShellClass *cl = SHELLCLASS_FROM_HOOK(hook);
    auto *msg = static_cast<struct ShellMsg *>(message);
    switch (msg->MethodID) {
    case OM_NEW: {
        const IPTR o = DoShellSuperMethodA(cl, object, message);
        if (o) probeSet(probeOf(cl, reinterpret_cast<APTR>(o)), static_cast<struct ShellOpSet *>(message)->ops_AttrList);
        return o;
    }
    case OM_SET: {
        DoShellSuperMethodA(cl, object, message);
        probeSet(probeOf(cl, object), static_cast<struct ShellOpSet *>(message)->ops_AttrList);
        docobject_FlushCache(static_cast<struct DocObject *>(object), 4);
        return 0;
    }
    case OM_GET: {
        const IPTR r = DoShellSuperMethodA(cl, object, message);
        ProbeData *d = probeOf(cl, object);
        struct TagItem *cursor = static_cast<struct ShellOpGet *>(message)->opg_AttrList;
        while (struct TagItem *t = NextTagEntry(&cursor)) {
            auto *store = reinterpret_cast<QUAD *>(t->ti_Data);
            switch (t->ti_Tag) {
            case DOBA_Rotation: *store = d->rotation; break;
            case DOBA_WrapMode: *store = d->wrapMode; break;
            case DOBA_WrapDistance: *store = d->wrapDistance; break;
            case DOBA_Size:
                if (d->sizeW || d->sizeH) {
                    const LONG pair[2] = {d->sizeW, d->sizeH};
                    std::memcpy(store, pair, sizeof pair);
                }
                break;
            default: break;
            }
        }
        return r;
    }
    case STORYM_INVALIDATE: return IPTR(probeOf(cl, object)->invalidates);
    case STORYM_REFLOWALL: ++probeOf(cl, object)->reflows; return 0;
    case DOBM_SETDEVICE: ++probeOf(cl, object)->setDevices; return DoShellSuperMethodA(cl, object, message);
    case DOBM_DRAW:
        ++probeOf(cl, object)->draws;
        probeOf(cl, object)->area = static_cast<struct dobDraw *>(message)->dd_Area;
        return 0;
    case DOBM_PRINTPS:
        ++probeOf(cl, object)->prints;
        probeOf(cl, object)->clip = static_cast<struct dobPrintPS *>(message)->dp_Clip;
        return 0;
    case DOBM_SAVESTATE: {
        if (IPTR r = DoShellSuperMethodA(cl, object, message)) return r;
        auto *m = static_cast<struct dobState *>(message);
        struct RenderContext *rc = dob_Render(static_cast<struct DocObject *>(object));
        APTR block = rc_Alloc(rc, 32, RCMEM_CLEAR);
        if (!block) return 1;
        if (!AppendDataStream(&m->ds_State->os_Stream, &block, sizeof block)) {
            rc_Free(rc, block, 32);
            return 1;
        }
        return 0;
    }
    case DOBM_SKIPSTATE:
    case DOBM_EXCHANGESTATE: {
        const IPTR r = DoShellSuperMethodA(cl, object, message);
        auto *m = static_cast<struct dobState *>(message);
        if (!dob_StatePart(m->ds_State, sizeof(APTR))) return 1;
        dob_StateSkip(m->ds_State, sizeof(APTR));
        return r;
    }
    case DOBM_FREESTATE: {
        const IPTR r = DoShellSuperMethodA(cl, object, message);
        auto *m = static_cast<struct dobState *>(message);
        if (APTR part = dob_StatePart(m->ds_State, sizeof(APTR))) {
            APTR block;
            std::memcpy(&block, part, sizeof block);
            rc_Free(dob_Render(static_cast<struct DocObject *>(object)), block, 32);
            ++g_stateBlocksFreed;
            dob_StateSkip(m->ds_State, sizeof(APTR));
        }
        return r;
    }
    default: return DoShellSuperMethodA(cl, object, message);
    }
}

// The object layer on a window without a screen: render context at 72 dpi, holder, the classes and the probe.
class RootFixture : public ObjectsFixture {
protected:
    void SetUp() override {
        ObjectsFixture::SetUp();
        ASSERT_TRUE(gob_app_NewRenderContext(&wc_, ad_.get()));
        gob_app_SetResolution(&wc_, ad_.get(), 72, 72);
        ASSERT_TRUE(doh_Setup(ad_->ad_Handlers));
        EXPECT_EQ(gob_app_MakeClasses(), 1);
        ASSERT_NE(gob_Classes[GOB_DOCOBJECT], nullptr);
        probe_ = gob_MakeClass(PROBE_CLASS, DOCOBJECT_CLASS, sizeof(ProbeData), probeDispatch, QvShellBase);
        ASSERT_NE(probe_, nullptr);
        g_stateBlocksFreed = 0;
    }
    void TearDown() override {
        for (APTR o : made_) Dispose(o);
        made_.clear();
        if (Holder()) doh_Delete(&wc_, Holder());
        ad_->ad_ObjectHolder = nullptr;
        EXPECT_TRUE(FreeShellClass(probe_));
        gob_app_FreeClasses();   // before the shell goes: a slot must not outlive it
        gob_app_FreeRenderContext(&wc_, ad_.get());
        ObjectsFixture::TearDown();
    }
    struct RenderContext *RC() const { return ad_->ad_Render; }
    struct DragState *Drag() const { return static_cast<struct DragState *>(RC()->rc_DragState); }
    // A probe with the document, the given rectangle (1/720 inch) and further tags.
    struct DocObject *Probe(struct Rect32 r, std::initializer_list<struct TagItem> more = {}) {
        std::vector<struct TagItem> tags = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_Rect, IPTR(&r)}};
        tags.insert(tags.end(), more.begin(), more.end());
        tags.push_back({TAG_DONE, 0});
        APTR o = NewShellObjectA(nullptr, PROBE_CLASS, tags.data());
        if (o) made_.push_back(o);
        return static_cast<struct DocObject *>(o);
    }
    void Dispose(APTR o) {
        struct ShellMsg m = {OM_DISPOSE};
        DoShellMethodA(o, &m);
    }
    void Forget(APTR o) { std::erase(made_, o); }
    void Set(APTR o, std::initializer_list<struct TagItem> tags) {
        std::vector<struct TagItem> t(tags);
        t.push_back({TAG_DONE, 0});
        SetShellAttrsA(o, t.data());
    }
    static IPTR Send(APTR o, APTR msg) { return DoShellMethodA(o, msg); }

    struct ShellClass *probe_ = nullptr;
    std::vector<APTR> made_;
};

} // namespace dob_test
