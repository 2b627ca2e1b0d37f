// Layers: one per window, each with its own backing bitmap; z-order, damage, clip regions, locks, composition.
#include "layers/layers_internal.h"

#include "boot/bootparts.h"
#include "exec/lockorder.h"
#include "graphics/gfx_internal.h"
#include "libraries/builtin.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include <vector>

namespace rt::layers {
namespace {

// A recursive lock whose unlock by a thread that does not hold it is ignored (never undefined behaviour)
// and logged. It sits inside the exec lock (exec/lockorder.h) and reports its first level and its release.
class Lock {
public:
    explicit Lock(const char *name) : name_(name) {}
    // Only the first level waits and is reported through InnerLockTaken; a nested lock by the
    // owner just raises depth_. m_ guards the bookkeeping alone and is free again on return, so
    // holding the lock means depth_ > 0 with owner_ set.
    void lock(const rt::SourceLoc &at = rt::SourceLoc::current()) {
        std::unique_lock<std::mutex> g(m_);
        const auto me = std::this_thread::get_id();
        if (depth_ && owner_ == me) {
            ++depth_;
            return;
        }
        // The wait gives up m_ while it blocks, so the holder can get into unlock.
        cv_.wait(g, [&] { return depth_ == 0; });
        owner_ = me;
        depth_ = 1;
        InnerLockTaken(this, name_, at);
    }
    void unlock(const rt::SourceLoc &at = rt::SourceLoc::current()) {
        {
            std::unique_lock<std::mutex> g(m_);
            // owner_ is not reset on release, so depth_ must be tested too: a thread that unlocks
            // once too often still matches owner_, but finds depth_ at 0 and falls through to the
            // message.
            if (depth_ && owner_ == std::this_thread::get_id()) {
                if (--depth_ == 0) {
                    // Reported while m_ is still held, so the release is on record before the next
                    // owner can report that it took the lock.
                    InnerLockReleased(this);
                    cv_.notify_one();
                }
                return;
            }
        }
        rt_Debug("layers: %s by a task that does not hold %s; ignored\n", FunctionName(at).c_str(), name_);
    }

private:
    const char *name_;
    std::mutex m_;
    std::condition_variable cv_;
    std::thread::id owner_;
    int depth_ = 0;
};

// The C++ part of a layer, made with new because the Layer itself comes from calloc. l->rp points
// at the RastPort in here, so this must live as long as the layer.
struct LayerPriv {
    Lock lock {"a layer's lock"};
    RastPort rp;
    // Open BeginUpdate calls; each of them also holds one level of the lock.
    int updating = 0;
};

struct InfoPriv {
    Lock lock {"a Layer_Info's lock"};
    // The authority for the stacking: front, back and top_layer are derived from it by relink.
    std::vector<Layer *> order;   // front first
};

LayerPriv *lp(Layer *l) { return static_cast<LayerPriv *>(l->lr_Private); }
InfoPriv *ip(Layer_Info *li) { return static_cast<InfoPriv *>(li->li_Private); }

// Guards damageOwners. It is not recursive and regionChanged and regionDisposed take it, so it
// must be free when a region is changed or disposed of. It is never destroyed, so it stays usable
// while static objects are torn down.
std::mutex &damageMutex() {
    static std::mutex *m = new std::mutex;
    return *m;
}
std::unordered_map<Region *, Layer *> &damageOwners() {
    static auto *m = new std::unordered_map<Region *, Layer *>;
    return *m;
}

// Rebuilds the links from order; the caller holds the Layer_Info lock. With order {b, a}: b->front
// is null, b->back is a, a->front is b, and top_layer is b.
void relink(Layer_Info *li) {
    gfx::noteChange();   // the stacking changed
    auto &o = ip(li)->order;
    for (size_t i = 0; i < o.size(); ++i) {
        o[i]->front = i ? o[i - 1] : nullptr;
        o[i]->back = i + 1 < o.size() ? o[i + 1] : nullptr;
    }
    li->top_layer = o.empty() ? nullptr : o.front();
}

// Backdrop layers always stay behind the others.
void place(Layer_Info *li, Layer *l, bool front) {
    auto &o = ip(li)->order;
    // Taking the layer out first lets the same code insert a new layer and restack an old one
    // without a duplicate.
    o.erase(std::remove(o.begin(), o.end(), l), o.end());
    const bool backdrop = l->Flags & LAYERBACKDROP;
    size_t pos;
    if (front) {
        // A backdrop layer skips the normal ones: with {b, a, back} it gets position 2, in front
        // of back but behind b and a.
        pos = 0;
        if (backdrop)
            while (pos < o.size() && !(o[pos]->Flags & LAYERBACKDROP)) ++pos;
    } else {
        // The mirror case: a normal layer sent behind {b, back} starts at position 2 and steps
        // over back to 1, giving {b, a, back} for a layer a.
        pos = o.size();
        if (!backdrop)
            while (pos > 0 && (o[pos - 1]->Flags & LAYERBACKDROP)) --pos;
    }
    o.insert(o.begin() + static_cast<long>(pos), l);
    relink(li);
}

// Allocates a cleared bitmap with the screen's depth and with the screen as its friend. Without a
// screen, or with a depth outside 1 to 32, it is 8 deep.
BitMap *newBacking(int w, int h, BitMap *screen, ColorMap *cm) {
    ULONG depth = 8;
    if (screen) {
        depth = GetBitMapAttr(screen, BMA_DEPTH);
        if (depth == 0 || depth > 32) depth = 8;
    }
    BitMap *bm = AllocBitMap(static_cast<ULONG>(w), static_cast<ULONG>(h), depth, BMF_CLEAR | BMF_DISPLAYABLE, screen);
    if (!bm) return nullptr;
    gfx::BitMapInfo info;
    // A colour map the new bitmap already has is kept; cm only fills a gap.
    if (cm && (!gfx::infoOf(bm, info) || !info.cm)) gfx::setBitMapColorMap(bm, cm);
    return bm;
}

Layer *create(Layer_Info *li, BitMap *bm, LONG x0, LONG y0, LONG x1, LONG y1, LONG flags, BitMap *super, bool front) {
    if (!li || super) return nullptr;
    // Worked out in 64 bits, so extreme LONG corners cannot overflow. Corners are inclusive: x0 =
    // 10 and x1 = 9 give a width of 0, which is refused.
    const long long w = static_cast<long long>(x1) - x0 + 1, h = static_cast<long long>(y1) - y0 + 1;
    // These limits also make the later casts to WORD lossless.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || x0 < -32768 || y0 < -32768 || x1 > 32767 || y1 > 32767)
        return nullptr;
    Layer *l = static_cast<Layer *>(std::calloc(1, sizeof(Layer)));
    LayerPriv *p = new (std::nothrow) LayerPriv;
    Region *damage = NewRegion();
    BitMap *backing = newBacking(int(w), int(h), bm ? bm : li->BitMap, li->ColorMap);
    if (!l || !p || !damage || !backing) {
        std::free(l);
        delete p;
        DisposeRegion(damage);
        FreeBitMap(backing);
        return nullptr;
    }
    l->lr_Private = p;
    l->bounds = {WORD(x0), WORD(y0), WORD(x1), WORD(y1)};
    l->Width = WORD(w);
    l->Height = WORD(h);
    // The caller's type and state bits are dropped: whatever was asked for, the layer is a smart
    // one and starts with neither refresh nor update pending.
    l->Flags = static_cast<UWORD>((flags & ~(LAYERSIMPLE | LAYERSUPER | LAYERUPDATING | LAYERREFRESH)) | LAYERSMART);
    l->BitMap = backing;
    l->DamageList = damage;
    l->LayerInfo = li;
    InitRastPort(&p->rp);
    p->rp.BitMap = backing;
    p->rp.Layer = l;
    l->rp = &p->rp;
    {
        std::lock_guard<std::mutex> g(damageMutex());
        // From here on regionChanged can find the layer from its damage list.
        damageOwners()[damage] = l;
    }
    // Put into the order last, so other threads walking it under the lock meet only a finished
    // layer.
    ip(li)->lock.lock();
    place(li, l, front);
    ip(li)->lock.unlock();
    return l;
}

// Converts n pixels of row sy, starting at column sx0. Xrgb pixels are copied without their top
// byte; the other kinds go through penColor one by one. The caller has clipped the range.
void convertRow(const gfx::Surface &s, const ColorMap *cm, int sy, int sx0, int n, uint32_t *out) {
    if (s.kind == gfx::Kind::Xrgb) {
        const uint32_t *row = reinterpret_cast<const uint32_t *>(s.pix + s.pitch * sy) + sx0;
        for (int i = 0; i < n; ++i) out[i] = row[i] & 0xFFFFFF;
        return;
    }
    for (int i = 0; i < n; ++i) out[i] = gfx::penColor(cm, s.get(sx0 + i, sy));
}

void blitToXrgb(const BitMap *bm, const ColorMap *cm, int ox, int oy, int srcW, int srcH, uint32_t *dst, int width,
                int height, size_t pitch) {
    gfx::Surface s;
    if (!bm || !dst || !gfx::readSurfaceOf(bm, s)) return;
    if (!cm) cm = s.cm ? s.cm : gfx::defaultColorMap();
    const int w = std::min(s.w, srcW), h = std::min(s.h, srcH);
    // Clips to the target. With ox = -3, w = 10 and a width of 64, x0 is 0 and x1 is 6, so
    // convertRow reads 7 pixels from source column 3.
    const int x0 = std::max(0, ox), x1 = std::min(width - 1, ox + w - 1);
    const int y0 = std::max(0, oy), y1 = std::min(height - 1, oy + h - 1);
    // Only the columns need this test, as an empty range of rows simply never enters the loop.
    if (x1 < x0) return;
    for (int y = y0; y <= y1; ++y) {
        // pitch counts bytes, hence the step through uint8_t.
        uint32_t *row = reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(dst) + pitch * y);
        convertRow(s, cm, y - oy, x0 - ox, x1 - x0 + 1, row + x0);
    }
}

char g_name[] = "layers.library";
char g_id[] = "layers.library 45.0\r\n";
Library g_base;   // hidden: the program defines its own LayersBase

bool layersInit(int, char **) {
    g_base = {};
    g_base.lib_Node.ln_Type = NT_LIBRARY;
    // Name and version must be set before registering: rt_RegisterBuiltinLibrary ignores a base
    // without a name and copies the version into its resident. It keeps the pointer, so g_base has
    // to be static.
    g_base.lib_Node.ln_Name = g_name;
    g_base.lib_Version = 45;
    g_base.lib_IdString = g_id;
    rt_RegisterBuiltinLibrary(&g_base);
    return true;
}

void layersShutdown() {
    std::lock_guard<std::mutex> g(damageMutex());
    damageOwners().clear();
    g_base = {};
}

} // namespace

void regionChanged(Region *r) {
    std::lock_guard<std::mutex> g(damageMutex());
    // Called for regions of every kind; one that is no layer's damage list is not found and is
    // left alone.
    auto it = damageOwners().find(r);
    if (it == damageOwners().end()) return;
    if (r->RegionRectangle) it->second->Flags |= LAYERREFRESH;
    else it->second->Flags &= ~LAYERREFRESH;
}

void regionDisposed(Region *r) {
    std::lock_guard<std::mutex> g(damageMutex());
    // Without this, a new region at the same address would be taken for the old layer's damage
    // list.
    damageOwners().erase(r);
}

void addDamage(Layer *l, const Rectangle &r) {
    if (l && l->DamageList) OrRectRegion(l->DamageList, &r);
}

void composeLayerInfo(Layer_Info *li, uint32_t *dst, int width, int height, size_t pitch) {
    if (!li || !dst || width <= 0 || height <= 0) return;
    // Held for the whole composition, as MoveSizeLayer changes bounds and backing bitmaps under
    // the same lock.
    ip(li)->lock.lock();
    if (li->BitMap) blitToXrgb(li->BitMap, li->ColorMap, 0, 0, width, height, dst, width, height, pitch);
    const auto &o = ip(li)->order;
    for (auto it = o.rbegin(); it != o.rend(); ++it) {
        Layer *l = *it;
        gfx::BitMapInfo info;
        // The backing bitmap's own colour map comes first, then that of the Layer_Info; if both
        // are null, blitToXrgb picks one.
        const ColorMap *cm = (gfx::infoOf(l->BitMap, info) && info.cm) ? info.cm : li->ColorMap;
        blitToXrgb(l->BitMap, cm, l->bounds.MinX, l->bounds.MinY, l->Width, l->Height, dst, width, height, pitch);
    }
    ip(li)->lock.unlock();
}

void composeLayer(Layer *l, uint32_t *dst, int width, int height, size_t pitch) {
    if (!l || !dst) return;
    gfx::BitMapInfo info;
    const ColorMap *cm = (gfx::infoOf(l->BitMap, info) && info.cm) ? info.cm : (l->LayerInfo ? l->LayerInfo->ColorMap : nullptr);
    blitToXrgb(l->BitMap, cm, 0, 0, l->Width, l->Height, dst, width, height, pitch);
}

void lockLayerAt(Layer *l, const rt::SourceLoc &at) {
    if (l) lp(l)->lock.lock(at);
}

// The result is the full count even when it exceeds max: five layers with max 4 store four and
// answer 5, so the caller must not read out up to the result unchecked.
int layersFrontToBack(Layer_Info *li, Layer **out, int max) {
    if (!li) return 0;
    ip(li)->lock.lock();
    const auto &o = ip(li)->order;
    for (int i = 0; i < max && i < int(o.size()); ++i) out[i] = o[i];
    const int n = int(o.size());
    ip(li)->lock.unlock();
    return n;
}

} // namespace rt::layers

RT_BOOT_PART(layers, rt::BOOT_LAYERS, rt::layers::layersInit, rt::layers::layersShutdown);

using namespace rt::layers;

extern "C" {

struct Layer_Info *NewLayerInfo(void) {
    Layer_Info *li = static_cast<Layer_Info *>(std::calloc(1, sizeof(Layer_Info)));
    InfoPriv *p = new (std::nothrow) InfoPriv;
    if (!li || !p) {
        std::free(li);
        delete p;
        return nullptr;
    }
    li->li_Private = p;
    return li;
}

// Each DeleteLayer takes its layer out of order, which ends the loop, and it needs ip(li), so the
// private part goes afterwards. The screen bitmap and colour map remain the caller's.
void DisposeLayerInfo(struct Layer_Info *li) {
    if (!li) return;
    while (!ip(li)->order.empty()) DeleteLayer(0, ip(li)->order.front());
    delete ip(li);
    std::free(li);
}

struct Layer *CreateUpfrontLayer(struct Layer_Info *li, struct BitMap *bm, LONG x0, LONG y0, LONG x1, LONG y1,
                                 LONG flags, struct BitMap *superBitMap) {
    return create(li, bm, x0, y0, x1, y1, flags, superBitMap, true);
}

struct Layer *CreateBehindLayer(struct Layer_Info *li, struct BitMap *bm, LONG x0, LONG y0, LONG x1, LONG y1,
                                LONG flags, struct BitMap *superBitMap) {
    return create(li, bm, x0, y0, x1, y1, flags, superBitMap, false);
}

LONG DeleteLayer(LONG, struct Layer *l) {
    if (!l) return FALSE;
    Layer_Info *li = l->LayerInfo;
    if (li) {
        // Unlinked first, so composition and WhichLayer can no longer reach the layer when its
        // parts are freed.
        ip(li)->lock.lock();
        auto &o = ip(li)->order;
        o.erase(std::remove(o.begin(), o.end(), l), o.end());
        relink(li);
        ip(li)->lock.unlock();
    }
    {
        std::lock_guard<std::mutex> g(damageMutex());
        damageOwners().erase(l->DamageList);
    }
    DisposeRegion(l->DamageList);
    // The RastPort lies inside LayerPriv, so it is wound up before the delete.
    DeinitRastPort(&lp(l)->rp);
    FreeBitMap(l->BitMap);
    delete lp(l);
    std::free(l);
    return TRUE;
}

LONG MoveLayer(LONG, struct Layer *l, LONG dx, LONG dy) {
    return l ? MoveSizeLayer(l, dx, dy, 0, 0) : FALSE;
}

LONG SizeLayer(LONG, struct Layer *l, LONG dx, LONG dy) {
    return l ? MoveSizeLayer(l, 0, 0, dx, dy) : FALSE;
}

LONG MoveSizeLayer(struct Layer *l, LONG dx, LONG dy, LONG dw, LONG dh) {
    if (!l) return FALSE;
    const long long nx = l->bounds.MinX + static_cast<long long>(dx), ny = l->bounds.MinY + static_cast<long long>(dy);
    const long long nw = l->Width + static_cast<long long>(dw), nh = l->Height + static_cast<long long>(dh);
    // Everything is checked before anything changes, so a refused call leaves the layer as it was.
    if (nw <= 0 || nh <= 0 || nw > 16384 || nh > 16384 || nx < -32768 || ny < -32768 || nx + nw - 1 > 32767 ||
        ny + nh - 1 > 32767)
        return FALSE;
    // The Layer_Info lock first (composition reads bounds and backing bitmaps under it), then the layer's
    // (no primitive draws into the old bitmap while it is replaced).
    Layer_Info *li = l->LayerInfo;
    if (li) ip(li)->lock.lock();
    lp(l)->lock.lock();
    BitMap *old = nullptr;
    bool ok = true;
    // A pure move keeps the backing bitmap and adds no damage.
    if (dw || dh) {
        BitMap *nb = newBacking(int(nw), int(nh), l->BitMap, li ? li->ColorMap : nullptr);
        if (!nb) {
            ok = false;
        } else {
            // Only the area common to both sizes is copied; the rest stays cleared.
            BltBitMap(l->BitMap, 0, 0, nb, 0, 0, std::min<LONG>(l->Width, LONG(nw)), std::min<LONG>(l->Height, LONG(nh)),
                      0xC0, ~0u, nullptr);
            const int ow = l->Width, oh = l->Height;
            old = l->BitMap;
            l->BitMap = nb;
            lp(l)->rp.BitMap = nb;
            l->Width = WORD(nw);
            l->Height = WORD(nh);
            const Rectangle all{0, 0, WORD(nw - 1), WORD(nh - 1)};
            // Damage beyond the new size is cut off before the new strips are added.
            AndRectRegion(l->DamageList, &all);
            // Growing 10x10 to 15x12 adds columns 10 to 14 and rows 10 to 11, both over the full
            // new extent. They overlap in the corner, which the region counts once: 80 pixels.
            if (nw > ow) addDamage(l, Rectangle{WORD(ow), 0, WORD(nw - 1), WORD(nh - 1)});
            if (nh > oh) addDamage(l, Rectangle{0, WORD(oh), WORD(nw - 1), WORD(nh - 1)});
        }
    }
    if (ok) l->bounds = {WORD(nx), WORD(ny), WORD(nx + nw - 1), WORD(ny + nh - 1)};
    rt::gfx::noteChange();
    lp(l)->lock.unlock();
    if (li) ip(li)->lock.unlock();
    // By now the layer and its RastPort both point at the new bitmap.
    FreeBitMap(old);
    return ok ? TRUE : FALSE;
}

LONG UpfrontLayer(LONG, struct Layer *l) {
    if (!l || !l->LayerInfo) return FALSE;
    ip(l->LayerInfo)->lock.lock();
    place(l->LayerInfo, l, true);
    ip(l->LayerInfo)->lock.unlock();
    return TRUE;
}

LONG BehindLayer(LONG, struct Layer *l) {
    if (!l || !l->LayerInfo) return FALSE;
    ip(l->LayerInfo)->lock.lock();
    place(l->LayerInfo, l, false);
    ip(l->LayerInfo)->lock.unlock();
    return TRUE;
}

// The layer's lock stays held until the matching EndUpdate, so both calls must come from the same
// thread.
LONG BeginUpdate(struct Layer *l) {
    if (!l) return FALSE;
    lp(l)->lock.lock();
    ++lp(l)->updating;
    l->Flags |= LAYERUPDATING;
    return TRUE;
}

void EndUpdate(struct Layer *l, UWORD flag) {
    // Returns before the unlock, so an EndUpdate without BeginUpdate does not give up a level
    // taken by LockLayer.
    if (!l || lp(l)->updating == 0) return;
    // Emptying the list is what clears LAYERREFRESH, through regionChanged; with flag 0 the damage
    // and the flag stay.
    if (flag) ClearRegion(l->DamageList);
    if (--lp(l)->updating == 0) l->Flags &= ~LAYERUPDATING;
    lp(l)->lock.unlock();
}

// Only swaps the pointer: the region stays the caller's, DeleteLayer does not dispose of it, and
// null removes the clipping.
struct Region *InstallClipRegion(struct Layer *l, struct Region *region) {
    if (!l) return nullptr;
    Region *old = l->ClipRegion;
    l->ClipRegion = region;
    return old;
}

struct Layer *WhichLayer(struct Layer_Info *li, LONG x, LONG y) {
    if (!li) return nullptr;
    Layer *hit = nullptr;
    ip(li)->lock.lock();
    // The order runs front first, so the first hit is the topmost layer; bounds include their last
    // row and column.
    for (Layer *l : ip(li)->order)
        if (x >= l->bounds.MinX && x <= l->bounds.MaxX && y >= l->bounds.MinY && y <= l->bounds.MaxY) {
            hit = l;
            break;
        }
    ip(li)->lock.unlock();
    return hit;
}

void LockLayer(LONG, struct Layer *l) {
    if (l) lp(l)->lock.lock();
}

void UnlockLayer(struct Layer *l) {
    if (l) lp(l)->lock.unlock();
}

void LockLayerInfo(struct Layer_Info *li) {
    if (li) ip(li)->lock.lock();
}

void UnlockLayerInfo(struct Layer_Info *li) {
    if (li) ip(li)->lock.unlock();
}

// The Layer_Info lock is kept until UnlockLayers, so no other thread can change the order in
// between and the same layers are unlocked again.
void LockLayers(struct Layer_Info *li) {
    if (!li) return;
    ip(li)->lock.lock();
    for (Layer *l : ip(li)->order) lp(l)->lock.lock();
}

void UnlockLayers(struct Layer_Info *li) {
    if (!li) return;
    for (Layer *l : ip(li)->order) lp(l)->lock.unlock();
    // Released last, because the loop above still reads the order.
    ip(li)->lock.unlock();
}

} // extern "C"
