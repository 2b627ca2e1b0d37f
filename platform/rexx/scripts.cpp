// Script threads: each script runs on a platform process of its own with RexxStart, its source in store.
// A restricted script's thread is sandboxed before RexxStart and never used again. Halting goes through a
// signal to the script's thread, whose handler calls RexxSetHalt there (from another thread it does not
// stop the script).
#include "rexx/internal.h"
#include "rexx/regina.h"
#include "rexx/sandbox.h"

#include "plat/dos.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace qvs::rexx {

namespace {

constexpr ULONG kStack = 4u << 20;              // Regina's parser recurses; sanitizer builds need room
constexpr ULONG kRestrictedMillis = 30000;      // a restricted script's real-time limit

struct Script {
    std::shared_ptr<HostCore> host;
    std::string name;              // what PARSE SOURCE names
    std::string source;
    std::string env;               // the initial environment: the host's name
    bool restricted = false;
    struct Task *starter = nullptr;
    BYTE startSignal = -1;
    std::atomic<int> startState {0};   // 0 starting, 1 running, 2 could not start
    // under Forbid
    pid_t tid = 0;
    bool running = false;          // inside the interpreter: a halt signal may be sent
    bool haltRequested = false;
};

// The scripts alive (under Forbid); made on first use, freed when the last one is gone at shutdown.
std::vector<std::shared_ptr<Script>> *g_scripts = nullptr;

void sendHaltLocked(Script &s) {
    s.haltRequested = true;
    if (s.running && s.tid) syscall(SYS_tgkill, getpid(), s.tid, regina::HaltSignal());
}

class Bridge : public regina::Callbacks {
public:
    explicit Bridge(Script &s) : s_(s) {}
    ~Bridge() {
        if (reply_) DeleteMsgPort(reply_);
    }
    bool Init() { return (reply_ = CreateMsgPort()) != nullptr; }

    int Command(const std::string &env, const std::string &line, std::string &result, bool &hasResult) override {
        const char *me = s_.host->name.c_str();
        const bool port = LooksLikePort(env);
        if (!port && !s_.restricted) return -1;   // the user's own script: Regina runs it (ADDRESS SYSTEM …)
        if (s_.restricted && strcasecmp(env.c_str(), s_.host->name.c_str()) != 0) {
            rt_Debug("[REXX] %s: a restricted script may not address \"%s\"", me, env.c_str());
            return int(kRcFailure);
        }
        if (line.size() > kMaxLine || line.find('\0') != std::string::npos) {
            rt_Debug("[REXX] %s: a command line with a NUL or longer than 65536 bytes answers 20", me);
            return int(kRcFailure);
        }
        auto *m = new (std::nothrow) RexxMsg;
        if (!m) return int(kRcFailure);
        m->msg.mn_ReplyPort = reply_;
        m->msg.mn_Length = sizeof(struct Message);
        m->line = line;
        m->flags = s_.restricted ? REXXF_RESTRICTED : 0;
        bool posted;
        if (s_.restricted) posted = PostToCore(s_.host, m);
        else posted = PostToHost(env, m);
        if (!posted) {
            delete m;
            return int(kRcFailure);   // no such port (any more)
        }
        WaitPort(reply_);
        GetMsg(reply_);
        const int rc = int(m->rc);
        hasResult = m->hasResult;
        if (hasResult) result = std::move(m->result);
        delete m;
        return rc;
    }

    void Output(const std::string &text) override { rt_Debug("[REXX] %s: %s", s_.host->name.c_str(), text.c_str()); }

private:
    Script &s_;
    struct MsgPort *reply_ = nullptr;
};

// The restricted limit: a timer that signals this thread, then again every 100 ms until the script ends
// (a halt signal that came before Regina was ready is simply repeated).
timer_t startLimit(bool &made) {
    timer_t t {};
    made = false;
    struct sigevent ev;
    std::memset(&ev, 0, sizeof ev);
    ev.sigev_notify = SIGEV_THREAD_ID;
    ev.sigev_signo = regina::HaltSignal();
    ev._sigev_un._tid = pid_t(syscall(SYS_gettid));
    if (timer_create(CLOCK_MONOTONIC, &ev, &t) != 0) return t;
    const long test = TestSetting("limit");   // tests shorten it
    const ULONG ms = test > 0 ? ULONG(test) : kRestrictedMillis;
    struct itimerspec its;
    std::memset(&its, 0, sizeof its);
    its.it_value.tv_sec = ms / 1000;
    its.it_value.tv_nsec = long(ms % 1000) * 1000000L;
    its.it_interval.tv_nsec = 100000000L;
    if (timer_settime(t, 0, &its, nullptr) != 0) {
        timer_delete(t);
        return t;
    }
    made = true;
    return t;
}

void started(Script &s, int state) {
    s.startState.store(state);
    Signal(s.starter, 1UL << s.startSignal);
}

void forget(Script *s) {
    Forbid();
    if (g_scripts) {
        auto it = std::find_if(g_scripts->begin(), g_scripts->end(),
                               [s](const std::shared_ptr<Script> &p) { return p.get() == s; });
        if (it != g_scripts->end()) g_scripts->erase(it);
    }
    Permit();
}

void scriptMain(APTR arg) {
    auto *s = static_cast<Script *>(arg);
    pthread_setname_np(pthread_self(), "ARexx script");
    std::shared_ptr<Script> keep;
    Forbid();
    for (auto &p : *g_scripts)
        if (p.get() == s) keep = p;
    s->tid = pid_t(syscall(SYS_gettid));
    Permit();
    Bridge bridge(*s);
    if (!bridge.Init()) {
        rt_Debug("[REXX] %s: no reply port for a script", s->host->name.c_str());
        started(*s, 2);
        forget(s);
        return;
    }
    bool timer = false;
    timer_t limit {};
    if (s->restricted) {
        // Whatever Regina needs at its first start on a thread it gets now, before the thread is shut.
        regina::Run("warm-up", "nop", s->env.c_str(), false, nullptr);
        if (TestSetting("sandbox") == 1 || !sandbox::LockDownThisThread()) {
            rt_Debug("[REXX] %s: the sandbox of a restricted script cannot be made; it does not run",
                     s->host->name.c_str());
            started(*s, 2);
            forget(s);
            return;
        }
        limit = startLimit(timer);
        if (!timer) {
            rt_Debug("[REXX] %s: no time limit for a restricted script; it does not run", s->host->name.c_str());
            started(*s, 2);
            forget(s);
            return;
        }
    }
    Forbid();
    s->running = !s->haltRequested;
    const bool run = s->running;
    Permit();
    started(*s, 1);   // s->starter may not be touched after this
    regina::Outcome out;
    if (run) out = regina::Run(s->name.c_str(), s->source, s->env.c_str(), s->restricted, &bridge);
    Forbid();
    s->running = false;
    Permit();
    if (timer) timer_delete(limit);
    if (out.code < 0) {
        auto *m = new (std::nothrow) RexxMsg;
        if (m) {
            m->kind = MsgKind::Error;
            m->error = LONG(-out.code);
            if (!PostToCore(s->host, m)) delete m;   // the window is gone: nobody to tell
        }
    }
    forget(s);
}

// A script file is read whole before it starts: only a regular file (a device would never end, a FIFO would
// hang the window's process that asked) and at most kMaxScript bytes, restricted or not.
constexpr off_t kMaxScript = 1 << 20;

bool readScript(CONST_STRPTR path, std::string &out) {
    char host[4096];
    if (!rt_HostPath(path, host, sizeof host)) return false;
    const int fd = open(host, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxScript;
    if (ok) {
        char buf[4096];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0 && out.size() <= size_t(kMaxScript)) out.append(buf, size_t(n));
        ok = n == 0 && out.size() <= size_t(kMaxScript);   // also when the file grew while it was read
    }
    close(fd);
    if (!ok) out.clear();
    return ok;
}

} // namespace

BOOL StartScript(const std::shared_ptr<HostCore> &host, CONST_STRPTR text, ULONG flags) {
    // Installed for every script: after a reload of the library the handler must be this copy's.
    if (!regina::InstallHaltHandler()) {
        rt_Debug("[REXX] %s: scripts cannot be halted here; none runs", host->name.c_str());
        return FALSE;
    }
    auto s = std::make_shared<Script>();
    s->host = host;
    s->env = host->name;
    s->restricted = flags & REXXF_RESTRICTED;
    if (flags & REXXF_COMMANDLINE) {
        s->source = text;
        s->name = host->name;
    } else {
        s->name = text;
        if (!readScript(text, s->source)) {
            rt_Debug("[REXX] %s: cannot read the script \"%s\"", host->name.c_str(), text);
            return FALSE;
        }
    }
    s->starter = FindTask(nullptr);
    s->startSignal = AllocSignal(-1);
    if (s->startSignal < 0) {
        rt_Debug("[REXX] %s: no signal free to start a script", host->name.c_str());
        return FALSE;
    }
    Forbid();
    const bool closing = host->closing;
    if (!closing) {
        if (!g_scripts) g_scripts = new std::vector<std::shared_ptr<Script>>;
        g_scripts->push_back(s);
    }
    Permit();
    if (closing || !rt_CreateProcess("ARexx script", scriptMain, s.get(), kStack)) {
        if (!closing) forget(s.get());
        FreeSignal(s->startSignal);
        return FALSE;
    }
    while (s->startState.load() == 0) Wait(1UL << s->startSignal);
    FreeSignal(s->startSignal);
    return s->startState.load() == 1 ? TRUE : FALSE;
}

void HaltScripts(const HostCore *host, UQUAD waitMicros) {
    const UQUAD step = 20000;
    for (UQUAD waited = 0;; waited += step) {
        bool any = false;
        Forbid();
        if (g_scripts)
            for (auto &s : *g_scripts)
                if (!host || s->host.get() == host) {
                    any = true;
                    sendHaltLocked(*s);
                }
        Permit();
        if (!any) break;
        if (waited >= waitMicros) {
            rt_Debug("[REXX] %s: a script did not end in time; it keeps its host until it does",
                     host ? host->name.c_str() : "shutdown");
            break;
        }
        rt_WaitTimeout(0, step);
    }
    if (!host) {
        Forbid();
        const bool none = !g_scripts || g_scripts->empty();
        if (g_scripts && none) {
            delete g_scripts;
            g_scripts = nullptr;
        }
        Permit();
        if (none) regina::RemoveHaltHandler();   // nothing of this library may run on that signal any more
    }
}

} // namespace qvs::rexx
