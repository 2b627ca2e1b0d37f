// The application list and its lock file, the application record, and RunShellApp: the launch server that
// starts every window process, counts the windows and ends the remaining processes when the last one closed.
#include "instance/instance.h"
#include "toolkit/pens.h"
#include "plat/intuition.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <new>

namespace qvs {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEndMillis = 10000;   // how long the end of a run waits for the remaining processes

void copyBounded(char *dst, size_t room, CONST_STRPTR src) {
    if (!room) return;
    size_t n = src ? std::strlen(src) : 0;
    if (n >= room) n = room - 1;
    if (n) std::memcpy(dst, src, n);
    dst[n] = 0;
}

struct SignalSemaphore *listLock(struct QvShellBase *base, IPTR key) {
    switch (key) {
    case SHELLLIST_CLASSES: return &state(base).classLock;
    case SHELLLIST_APPS: return &state(base).appLock;
    default: return nullptr;
    }
}

// The exclusive flock on <runtime dir>/apps.lock, so that two starts of the program cannot both create an
// instance. flock is tried without blocking and retried after short sleeps through exec.
void takeListFile(Instances &in) {
    char dir[1024];
    if (!rt_RuntimeDir(dir, sizeof dir)) {
        rt_Debug("qvshell: LockShellList: no runtime directory; the application list is this process's only");
        return;
    }
    std::string path = std::string(dir) + "/apps.lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        rt_Debug("qvshell: LockShellList: cannot open %s", path.c_str());
        return;
    }
    auto until = Clock::now() + std::chrono::seconds(30);
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (Clock::now() >= until) {
            rt_Debug("qvshell: LockShellList: %s stayed locked for 30 s; going on without it", path.c_str());
            close(fd);
            return;
        }
        rt_WaitTimeout(0, 2000);
    }
    in.lockFd = fd;
}

void dropListFile(Instances &in) {
    if (in.lockFd < 0) return;
    flock(in.lockFd, LOCK_UN);
    close(in.lockFd);
    in.lockFd = -1;
}

bool holdsAppLock(struct ShellApp *app) {
    Forbid();
    bool mine = app->sa_Lock.ss_Owner == FindTask(nullptr) && app->sa_Lock.ss_NestCount > 0;
    Permit();
    return mine;
}

LONG addWindows(struct ShellApp *app, LONG n) {
    return __atomic_add_fetch(&app->sa_LaunchBlock.sa_WindowCount, n, __ATOMIC_SEQ_CST);
}

void replyRequest(struct qvIPCM *m, QUAD result) {
    m->im_Res1 = result;
    ReplyMsg(&m->im_Message);
}

// The entry of every launched process: the program's entry, then what it may have left undone. A LaunchMsg
// that was never taken or never replied goes back to the application port here, so the run cannot hang on it.
struct LaunchStart {
    std::shared_ptr<Launch> launch;
};

void launchEntry(APTR arg) {
    auto *start = static_cast<LaunchStart *>(arg);
    std::shared_ptr<Launch> l = std::move(start->launch);
    delete start;
    // The run posts the LaunchMsg once this process exists: an entry that ended before it came would have it
    // replied here and then posted to its dead port as well, one message on two lists.
    WaitPort(&reinterpret_cast<struct Process *>(FindTask(nullptr))->pr_MsgPort);
    reinterpret_cast<void (*)(void)>(l->entry)();
    Forbid();
    struct Message *msg = &l->msg.lm_Message;
    if (msg->mn_Node.ln_Type != NT_REPLYMSG) {
        auto *me = reinterpret_cast<struct Process *>(FindTask(nullptr));
        if (InList(&me->pr_MsgPort.mp_MsgList, &msg->mn_Node)) {
            Remove(&msg->mn_Node);
            l->neverTaken = true;
            rt_Debug("qvshell: a launched process ended without taking its LaunchMsg");
        } else {
            rt_Debug("qvshell: a launched process ended without replying its LaunchMsg");
        }
        ReplyMsg(msg);
    }
    l->ended = true;
    l.reset();
    Permit();
}

class Run {
public:
    Run(struct QvShellBase *base, struct ShellApp *app) : base_(base), app_(app), x_(ext(app)) {}

    LONG go();

private:
    void handle(struct Message *m);
    void handleRequest(struct qvIPCM *m);
    void launch(struct qvIPCM *request, ULONG kind, APTR entry, IPTR document, ULONG docArg);
    void finish(struct Launch *l);
    void broadcast(struct qvIPCM *m);
    void replyTaken();
    void beginEnd();
    void sendQuits();
    bool anyPending();
    std::shared_ptr<Launch> byMessage(struct Message *m);

    struct QvShellBase *base_;
    struct ShellApp *app_;
    AppExt *x_;
    LONG result_ = 0;
    Clock::time_point deadline_ {};
};

std::shared_ptr<Launch> Run::byMessage(struct Message *m) {
    std::shared_ptr<Launch> found;
    Forbid();
    for (auto &l : x_->launches)
        if (&l->msg.lm_Message == m) found = l;
    Permit();
    return found;
}

void Run::launch(struct qvIPCM *request, ULONG kind, APTR entry, IPTR document, ULONG docArg) {
    auto l = std::make_shared<Launch>();
    bool window = entry == app_->sa_LaunchEntry;
    // main asks for its first window with the application port as reply port and counts it itself
    if (kind == LAUNCH_WINDOW && request->im_Message.mn_ReplyPort == app_->sa_Port && !x_->mainFirstSeen) {
        x_->mainFirstSeen = true;
        l->mainFirst = true;
    }
    l->counted = window;
    l->entry = entry;
    struct Message &mm = l->msg.lm_Message;
    mm.mn_Node.ln_Type = NT_MESSAGE;
    mm.mn_ReplyPort = app_->sa_Port;
    mm.mn_Length = sizeof(struct LaunchMsg);
    auto *me = reinterpret_cast<struct Process *>(FindTask(nullptr));
    l->msg.lm_DirLock = DupLock(me->pr_CurrentDir);
    l->msg.lm_App = app_;
    l->msg.lm_IPC = &l->pir;
    l->msg.lm_Kind = kind;
    l->msg.lm_Document = document;
    l->msg.lm_DocArg = docArg;
    l->pir.pir_Sequence = window ? ++x_->windowSequence : ++x_->otherSequence;
    l->request = request;

    if (window && !l->mainFirst) addWindows(app_, 1);
    Forbid();
    x_->launches.push_back(l);
    Permit();
    auto *start = new (std::nothrow) LaunchStart {l};
    struct Process *proc = start && entry ? rt_CreateProcess(app_->sa_ProcessName, launchEntry, start, 0) : nullptr;
    if (!proc) {
        rt_Debug("qvshell: RunShellApp: no process for a launch");
        delete start;
        Forbid();
        for (auto it = x_->launches.begin(); it != x_->launches.end(); ++it)
            if (it->get() == l.get()) {
                x_->launches.erase(it);
                break;
            }
        Permit();
        UnLock(l->msg.lm_DirLock);
        if (window) addWindows(app_, -1);
        if (l->mainFirst) result_ = 0;
        replyRequest(request, 1);
        return;
    }
    Forbid();
    l->proc = proc;
    PutMsg(&proc->pr_MsgPort, &mm);
    Permit();
}

// A request is answered once its process has taken the LaunchMsg: from then on the process owns the lock.
void Run::replyTaken() {
    std::vector<std::pair<std::shared_ptr<Launch>, struct qvIPCM *>> done;
    Forbid();
    for (auto &l : x_->launches) {
        if (!l->request || !l->proc || l->neverTaken) continue;
        struct Message *m = &l->msg.lm_Message;
        bool taken = m->mn_Node.ln_Type == NT_REPLYMSG ||
                     (!l->ended && !InList(&l->proc->pr_MsgPort.mp_MsgList, &m->mn_Node));
        if (taken) {
            done.emplace_back(l, l->request);
            l->request = nullptr;
        }
    }
    Permit();
    for (auto &d : done) {
        if (d.first->mainFirst) result_ = 1;
        replyRequest(d.second, 0);
    }
}

bool Run::anyPending() {
    Forbid();
    bool any = false;
    for (auto &l : x_->launches) any = any || l->request != nullptr;
    Permit();
    return any;
}

void Run::finish(struct Launch *l) {
    if (l->request) {
        QUAD res = l->neverTaken ? 1 : 0;
        if (l->mainFirst) result_ = res == 0;
        replyRequest(l->request, res);
        l->request = nullptr;
    }
    if (l->counted) addWindows(app_, -1);
    UnLock(l->msg.lm_DirLock);
    l->msg.lm_DirLock = 0;
    Forbid();
    for (auto it = x_->launches.begin(); it != x_->launches.end(); ++it)
        if (it->get() == l) {
            x_->launches.erase(it);
            break;
        }
    Permit();
}

// Replied first, so a process that waits for its own broadcast cannot block the run; then every registered
// process's hook (for SHUTDOWN) and a copy to every IPC port that still exists. Copies come back as replies.
void Run::broadcast(struct qvIPCM *m) {
    ULONG command = ULONG(m->im_Arg0);
    UQUAD w1 = m->im_Arg1, w2 = m->im_Arg2, w3 = m->im_Arg3;
    replyRequest(m, 0);
    std::vector<std::shared_ptr<Launch>> targets;
    Forbid();
    targets = x_->launches;
    Permit();
    if (command == IPCCMD_SHUTDOWN) {
        for (auto &l : targets) {
            ULONG c = command;
            if (l->pir.pir_ShutdownHook.h_Entry) CallHookPkt(&l->pir.pir_ShutdownHook, app_, &c);
        }
    }
    Forbid();
    for (auto &l : targets) {
        ULONG flags = __atomic_load_n(&l->pir.pir_Flags, __ATOMIC_ACQUIRE);
        struct MsgPort *port = __atomic_load_n(&l->pir.pir_Port, __ATOMIC_ACQUIRE);
        if (!(flags & PIRF_PORT) || l->portGone || !PortLive(base_, port)) continue;
        if (struct qvIPCM *copy = NewIPCMsg(app_->sa_Port, command, w1, w2, w3, 0)) PutMsg(port, &copy->im_Message);
    }
    Permit();
}

void Run::handleRequest(struct qvIPCM *m) {
    switch (m->im_Command) {
    case IPCCMD_OPENWINDOW:
        if (x_->ending) return replyRequest(m, 1);
        return launch(m, LAUNCH_WINDOW, app_->sa_LaunchEntry, IPTR(m->im_Arg0), ULONG(m->im_Arg1));
    case IPCCMD_LAUNCH:
        if (x_->ending || !m->im_Arg0) return replyRequest(m, 1);
        return launch(m, LAUNCH_ENTRY, reinterpret_cast<APTR>(m->im_Arg0), IPTR(m->im_Arg1), ULONG(m->im_Arg2));
    case IPCCMD_BROADCAST: return broadcast(m);
    case IPCCMD_QUIT: return replyRequest(m, 0);   // the run ends at a window count of 0, not on request
    default: return replyRequest(m, 1);
    }
}

void Run::handle(struct Message *m) {
    if (m->mn_Node.ln_Type == NT_REPLYMSG) {
        if (auto l = byMessage(m)) return finish(l.get());
        if (IsIPCMsg(m)) return FreeIPCMsgBlock(reinterpret_cast<struct qvIPCM *>(m));
        rt_Debug("qvshell: RunShellApp: a reply that is not the shell's arrived and was left alone");
        return;
    }
    if (IsIPCMsg(m)) return handleRequest(reinterpret_cast<struct qvIPCM *>(m));
    if (m->mn_ReplyPort) ReplyMsg(m);
}

void Run::beginEnd() {
    x_->ending = true;
    deadline_ = Clock::now() + std::chrono::milliseconds(kEndMillis);
    RequestListenerStop(app_);
}

// IPCCMD_QUIT to every process still running whose port exists (the tool-window server), once each.
void Run::sendQuits() {
    Forbid();
    for (auto &l : x_->launches) {
        if (l->quitSent) continue;
        ULONG flags = __atomic_load_n(&l->pir.pir_Flags, __ATOMIC_ACQUIRE);
        struct MsgPort *port = __atomic_load_n(&l->pir.pir_Port, __ATOMIC_ACQUIRE);
        if (!(flags & PIRF_PORT) || l->portGone || !PortLive(base_, port)) continue;
        if (struct qvIPCM *q = NewIPCMsg(app_->sa_Port, IPCCMD_QUIT, 0, 0, 0, 0)) {
            PutMsg(port, &q->im_Message);
            l->quitSent = true;
        }
    }
    Permit();
}

LONG Run::go() {
    struct MsgPort *port = app_->sa_Port;
    bool ownPort = port->mp_SigTask == FindTask(nullptr) && port->mp_Flags == PA_SIGNAL;
    ULONG sig = ownPort ? 1UL << port->mp_SigBit : 0;
    for (;;) {
        while (struct Message *m = GetMsg(port)) handle(m);
        replyTaken();
        if (!x_->ending && __atomic_load_n(&app_->sa_LaunchBlock.sa_WindowCount, __ATOMIC_SEQ_CST) <= 0) beginEnd();
        if (x_->ending) {
            sendQuits();
            Forbid();
            bool empty = x_->launches.empty();
            Permit();
            if (empty && ListenerStopped(app_)) break;
            if (Clock::now() >= deadline_) {
                if (!empty) rt_Debug("qvshell: RunShellApp: processes still running after 10 s; returning without them");
                if (!ListenerStopped(app_)) rt_Debug("qvshell: RunShellApp: the instance listener did not stop");
                break;
            }
            rt_WaitTimeout(sig, 5000);
        } else if (anyPending() || !ownPort) {
            rt_WaitTimeout(sig, 1000);
        } else {
            Wait(sig);
        }
    }
    while (struct Message *m = GetMsg(port)) handle(m);
    return result_;
}

} // namespace

struct ShellApp *NewAppRecord(CONST_STRPTR name, CONST_STRPTR processName, struct MsgPort *port, APTR entry) {
    auto *app = static_cast<struct ShellApp *>(AllocClear(sizeof(struct ShellApp)));
    if (!app) return nullptr;
    auto *x = new (std::nothrow) AppExt;
    if (!x) {
        FreeBlock(app);
        return nullptr;
    }
    copyBounded(app->sa_Name, sizeof(app->sa_Name), name);
    copyBounded(app->sa_ProcessName, sizeof(app->sa_ProcessName), processName);
    app->sa_Port = port;
    app->sa_LaunchEntry = entry;
    app->sa_PubSigBit = -1;
    app->sa_LaunchBlock.lb_Private = app;
    app->sa_Private = x;
    InitSemaphore(&app->sa_Lock);
    return app;
}

void FreeAppRecord(struct ShellApp *app) {
    delete ext(app);
    FreeBlock(app);
}

void RefuseQueued(struct QvShellBase *, struct ShellApp *app) {
    while (struct Message *m = GetMsg(app->sa_Port)) {
        if (m->mn_Node.ln_Type == NT_REPLYMSG) {
            if (IsIPCMsg(m)) FreeIPCMsgBlock(reinterpret_cast<struct qvIPCM *>(m));
            continue;
        }
        if (IsIPCMsg(m)) reinterpret_cast<struct qvIPCM *>(m)->im_Res1 = 1;
        if (m->mn_ReplyPort) ReplyMsg(m);
    }
}

bool InitInstances(struct QvShellBase *base) {
    state(base).instances = new (std::nothrow) Instances;
    return state(base).instances != nullptr;
}

void FreeInstances(struct QvShellBase *base) {
    Instances *in = state(base).instances;
    if (!in) return;
    std::vector<struct ShellApp *> apps, proxies;
    Forbid();
    apps = in->apps;
    proxies = in->proxies;
    Permit();
    for (struct ShellApp *p : proxies) EndProxy(base, p);
    for (struct ShellApp *a : apps) {
        RequestListenerStop(a);
        while (!ListenerStopped(a)) {
            RefuseQueued(base, a);
            rt_WaitTimeout(0, 5000);
        }
        FreeListener(a);
    }
    dropListFile(*in);
    delete in;
    state(base).instances = nullptr;
}

} // namespace qvs

extern "C" IPTR qvs_LockShellList(ULONG key, struct QvShellBase *base) {
    struct SignalSemaphore *sem = qvs::listLock(base, key);
    if (!sem) {
        rt_Debug("qvshell: LockShellList(%u): no such list", unsigned(key));
        return 0;
    }
    ObtainSemaphore(sem);
    if (key == SHELLLIST_APPS && ++qvs::instances(base).listDepth == 1) qvs::takeListFile(qvs::instances(base));
    return key;
}

extern "C" void qvs_UnlockShellList(IPTR key, struct QvShellBase *base) {
    struct SignalSemaphore *sem = qvs::listLock(base, key);
    if (!sem) return;
    if (key == SHELLLIST_APPS && qvs::instances(base).listDepth > 0 && --qvs::instances(base).listDepth == 0)
        qvs::dropListFile(qvs::instances(base));
    ReleaseSemaphore(sem);
}

extern "C" struct ShellApp *qvs_CreateShellApp(CONST_STRPTR name, CONST_STRPTR processName, struct MsgPort *port,
                                               APTR launchEntry, struct QvShellBase *) {
    return qvs::NewAppRecord(name, processName, port, launchEntry);
}

// In this process first, then through the per-user socket: a running instance elsewhere answers as a proxy
// whose sa_Port forwards document requests to it.
extern "C" struct ShellApp *qvs_FindShellApp(CONST_STRPTR name, struct QvShellBase *base) {
    if (!name) return nullptr;
    struct ShellApp *found = nullptr;
    Forbid();
    for (struct ShellApp *a : qvs::instances(base).apps)
        if (std::strcmp(a->sa_Name, name) == 0) found = a;
    Permit();
    if (found) return found;
    return qvs::ConnectInstance(base, name);
}

// Registers the application in this process and starts its listener on the instance socket. FALSE when
// the name is taken here; a listener that cannot start is logged and the application works in-process.
extern "C" BOOL qvs_AddShellApp(struct ShellApp *app, struct QvShellBase *base) {
    qvs::AppExt *x = qvs::ext(app);
    if (!x || x->kind != qvs::AppKind::Local || x->registered) return FALSE;
    Forbid();
    for (struct ShellApp *a : qvs::instances(base).apps)
        if (std::strcmp(a->sa_Name, app->sa_Name) == 0) {
            Permit();
            rt_Debug("qvshell: AddShellApp: \"%s\" is already registered", app->sa_Name);
            return FALSE;
        }
    qvs::instances(base).apps.push_back(app);
    x->registered = true;
    Permit();
    qvs::StartListener(base, app);
    return TRUE;
}

// Entered holding one LockShellApp level (main's): it is released before anything waits.
extern "C" LONG qvs_RunShellApp(struct ShellApp *app, struct QvShellBase *base) {
    qvs::AppExt *x = qvs::ext(app);
    if (!x) return 0;
    if (qvs::holdsAppLock(app)) ReleaseSemaphore(&app->sa_Lock);
    if (x->kind != qvs::AppKind::Local || !app->sa_Port) return 0;
    return qvs::Run(base, app).go();
}

extern "C" void qvs_DeleteShellApp(struct ShellApp *app, struct QvShellBase *base) {
    qvs::AppExt *x = qvs::ext(app);
    if (!app) return;
    if (!x) {
        qvs::FreeBlock(app);
        return;
    }
    if (x->kind == qvs::AppKind::Proxy) {
        qvs::EndProxy(base, app);
        return;
    }
    Forbid();
    auto &apps = qvs::instances(base).apps;
    for (auto it = apps.begin(); it != apps.end(); ++it)
        if (*it == app) {
            apps.erase(it);
            break;
        }
    bool running = !x->launches.empty();
    Permit();
    qvs::RequestListenerStop(app);
    while (!qvs::ListenerStopped(app)) {
        if (app->sa_Port) qvs::RefuseQueued(base, app);
        rt_WaitTimeout(0, 5000);
    }
    qvs::FreeListener(app);
    if (app->sa_FreeShared) app->sa_FreeShared(app);
    if (running) {
        // their LaunchMsgs still come back to the port: it stays, and so do their records
        rt_Debug("qvshell: DeleteShellApp: launched processes still run; the application port is kept");
    } else if (app->sa_Port) {
        qvs::DisposeIPCPort(base, app->sa_Port);
    }
    qvs::FreePenInfo(static_cast<struct PenInfo *>(app->sa_PenInfo));
    app->sa_PenInfo = nullptr;
    if ((app->sa_Flags & SAF_OWNSCREEN) && app->sa_Screen && !CloseScreen(static_cast<struct Screen *>(app->sa_Screen)))
        rt_Debug("qvshell: DeleteShellApp: the application's screen still has windows and stays open");
    app->sa_Screen = nullptr;
    if (app->sa_PubSigBit >= 0) FreeSignal(app->sa_PubSigBit);
    app->sa_PubSigBit = -1;
    app->sa_Port = nullptr;
    if (running) return;   // the record holds the launches; freeing it would leave them dangling
    qvs::FreeAppRecord(app);
}
