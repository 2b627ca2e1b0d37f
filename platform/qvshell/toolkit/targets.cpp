// What a pointer handed to the attribute calls is: objects, their elements, window scrollers, GUI objects.
#include "toolkit/engine.h"

#include <unordered_map>

namespace qvs::gui {

namespace {

// What was registered for a pointer; owner and ops are kept as given and not freed here.
struct Target {
    TargetType type = TGT_NONE;
    APTR owner = nullptr;
    const GuiTargetOps *ops = nullptr;
};

// The lock guards the map, which may be used from several tasks.
struct EngineState {
    std::mutex lock;
    std::unordered_map<const void *, Target> targets;
};

// Null before InitGui, after a failed one and after FreeGui, so the calls below test it.
EngineState *gs(struct QvShellBase *base) { return static_cast<EngineState *>(state(base).engine); }

} // namespace

bool InitGui(struct QvShellBase *base) {
    state(base).engine = new (std::nothrow) EngineState;
    return state(base).engine != nullptr;
}

void FreeGui(struct QvShellBase *base) {
    delete gs(base);
    state(base).engine = nullptr;
}

void RegisterTarget(struct QvShellBase *base, const void *p, TargetType type, APTR owner, const GuiTargetOps *ops) {
    EngineState *g = gs(base);
    if (!g || !p) return;
    std::lock_guard<std::mutex> lk(g->lock);
    // Registering a pointer again replaces its earlier entry.
    g->targets[p] = Target {type, owner, ops};
}

void UnregisterTarget(struct QvShellBase *base, const void *p) {
    EngineState *g = gs(base);
    if (!g || !p) return;
    std::lock_guard<std::mutex> lk(g->lock);
    g->targets.erase(p);
}

TargetType TargetOf(struct QvShellBase *base, const void *p, APTR *owner, const GuiTargetOps **ops) {
    EngineState *g = gs(base);
    // Cleared first, so a caller gets null for both whenever the answer is TGT_NONE for want of an
    // entry.
    if (owner) *owner = nullptr;
    if (ops) *ops = nullptr;
    if (!g || !p) return TGT_NONE;
    std::lock_guard<std::mutex> lk(g->lock);
    auto it = g->targets.find(p);
    if (it == g->targets.end()) return TGT_NONE;
    // Copied out while the lock is held, since another task may erase the entry afterwards.
    if (owner) *owner = it->second.owner;
    if (ops) *ops = it->second.ops;
    return it->second.type;
}

} // namespace qvs::gui
