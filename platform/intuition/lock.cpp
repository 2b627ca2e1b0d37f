// The intuition lock and the IDCMP messages it holds back. The lock sits inside the exec lock and is never
// held while waiting for it (exec/lockorder.h): a message made under the lock is posted once the thread's
// last level is released, under the exec lock taken first and the intuition lock again, so that a window
// closed, a port taken away or classes cleared meanwhile (the program does that under Forbid) are seen.
#include "intuition/internal.h"

#include "exec/internal.h"
#include "exec/lockorder.h"

#include <memory>
#include <vector>

namespace rt::intui {

namespace {

std::recursive_mutex g_mutex;
IntuiLock g_lock;
thread_local int tl_depth = 0;

struct Post {
    WinRec *wr;   // kept alive by the message's count on it
    struct IntuiMessage *im;
};
// Made on the first post and dropped once delivered: plain thread-local data has no destructor that
// exit() could run before the layer's own shutdown.
thread_local std::vector<Post> *tl_posts = nullptr;

void flushPosts() {
    std::unique_ptr<std::vector<Post>> posts(tl_posts);
    tl_posts = nullptr;
    ExecGuard e;
    Guard g(Lock());
    for (const Post &p : *posts) {
        struct Window *w = p.wr->win;
        if (!p.wr->closed && w->UserPort && (w->IDCMPFlags & p.im->Class)) PutMsg(w->UserPort, &p.im->ExecMessage);
        else MessageReplied(p.im);   // never delivered: counted down and freed as if replied
    }
}

} // namespace

IntuiLock &Lock() { return g_lock; }

int LockDepth() { return tl_depth; }

void IntuiLock::lock(const rt::SourceLoc &at) {
    g_mutex.lock();
    if (tl_depth++ == 0) InnerLockTaken(this, "the intuition lock", at);
}

void IntuiLock::unlock() {
    if (tl_depth <= 0) {   // UnlockIBase without LockIBase: the mutex is not this thread's to release
        rt_Debug("intuition: the intuition lock released by a task that does not hold it; ignored\n");
        return;
    }
    const bool last = --tl_depth == 0;
    if (last) InnerLockReleased(this);
    g_mutex.unlock();
    if (last && tl_posts) flushPosts();
}

void Deliver(WinRec *wr, struct IntuiMessage *im) {
    if (ExecLockDepth() > 0) PutMsg(wr->win->UserPort, &im->ExecMessage);   // inside Forbid: no wait for it
    else {
        if (!tl_posts) tl_posts = new std::vector<Post>;
        tl_posts->push_back({wr, im});
    }
}

} // namespace rt::intui
