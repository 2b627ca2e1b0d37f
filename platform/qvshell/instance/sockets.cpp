// The instance socket: the listener of a running instance and the proxy a second start talks through.
// Both are platform tasks. They wait for socket traffic with poll (exec's Wait cannot wait for a file
// descriptor) and for messages with exec's Wait. Only a document request (IPCCMD_OPENWINDOW) crosses:
// its lock travels as the canonical host path and each side locks and releases its own lock.
#include "instance/instance.h"
#include "instance/wire.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace qvs {

// Shared by the listener task and the task that started it. StartListener fills it before the
// process exists, listenerMain closes fd, and FreeListener closes the pipe and deletes the record
// once done is set.
struct Listener {
    struct QvShellBase *base = nullptr;
    struct ShellApp *app = nullptr;
    int fd = -1;
    // The listener polls wake[0] and RequestListenerStop writes to wake[1]. The -1 values tell
    // StartListener's clean-up that no pipe was made.
    int wake[2] = {-1, -1};
    std::string path;
    // Device and inode of the socket file this listener bound, compared before the file is
    // unlinked.
    dev_t dev = 0;
    ino_t ino = 0;
    std::atomic<bool> stopRequested {false};
    std::atomic<bool> done {false};
};

namespace {

constexpr int kFrameMillis = 2000;     // a peer has this long to send its whole request
constexpr int kAnswerMillis = 30000;   // a proxy waits this long for the running instance's answer

bool runtimeSocket(CONST_STRPTR name, std::string &path) {
    char dir[512];
    // This text stands when rt_RuntimeDir fails; otherwise SocketPath gives the reason that is
    // logged.
    const char *why = "no runtime directory";
    if (rt_RuntimeDir(dir, sizeof dir) && wire::SocketPath(dir, name, path, &why)) return true;
    rt_Debug("qvshell: instance socket for \"%s\": %s", name ? name : "", why);
    return false;
}

// ---- the listener ------------------------------------------------------------------------------

LONG actOn(Listener *L, const wire::Request &r, struct MsgPort *reply) {
    if (r.command != IPCCMD_OPENWINDOW) {
        rt_Debug("qvshell: instance socket: command %u refused (only document requests cross)", unsigned(r.command));
        return 1;
    }
    if (L->stopRequested.load()) return 1;   // the run is ending: the second start keeps its document
    BPTR lock = 0;
    // A request without a path leaves lock 0 and still goes on, as a request for a window with no
    // document.
    if (!r.path.empty()) {
        char name[wire::kMaxPath + 64];
        if (rt_PlatformPath(r.path.c_str(), name, sizeof name)) lock = Lock(name, SHARED_LOCK);
        if (!lock) {
            rt_Debug("qvshell: instance socket: the document \"%s\" cannot be locked here", r.path.c_str());
            return 1;
        }
    }
    // The peer's words[0] is not used: a lock value means something only in its own process, so
    // the lock made here takes its place as the first argument.
    struct qvIPCM *m = NewIPCMsg(reply, IPCCMD_OPENWINDOW, UQUAD(lock), r.words[1], r.words[2], r.words[3]);
    if (!m) {
        UnLock(lock);
        return 1;
    }
    PutMsg(L->app->sa_Port, &m->im_Message);
    // Waits without a time limit, and the next connection is not accepted until the application
    // replies. WaitPort leaves the message on the port, so GetMsg has to unlink it before the
    // block is freed.
    WaitPort(reply);
    GetMsg(reply);
    LONG result = LONG(m->im_Res1);
    FreeIPCMsgBlock(m);
    if (result != 0) UnLock(lock);   // not taken: this side's lock is still ours
    return result;
}

// Handles one request on one connection; the caller closes c. An unreadable request gets no
// answer, while one that parses is answered even when actOn refuses it.
void serve(Listener *L, int c, struct MsgPort *reply) {
    if (!wire::PeerIsUser(c, geteuid())) {
        rt_Debug("qvshell: instance socket: a peer of another user was refused");
        return;
    }
    // a connection that ends before its first byte is a look-up by FindShellApp
    struct pollfd pfd = {c, POLLIN, 0};
    if (poll(&pfd, 1, kFrameMillis) <= 0) {
        rt_Debug("qvshell: instance socket: message dropped: nothing arrived");
        return;
    }
    char first;
    // MSG_PEEK leaves the byte in the socket, so ReadFull below still gets the header from its
    // start. A look-up ends here without a log line.
    if (recv(c, &first, 1, MSG_PEEK) == 0) return;
    uint8_t header[wire::kHeaderSize];
    wire::Request r;
    uint32_t pathLength = 0;
    // ReadFull gives no reason of its own, so this default covers a short read; ParseHeader and
    // CheckPath replace it when they refuse the content. It is set again before the path is read.
    const char *why = "incomplete message";
    std::vector<uint8_t> path;
    bool ok = wire::ReadFull(c, header, sizeof header, kFrameMillis) && wire::ParseHeader(header, r, pathLength, &why);
    if (ok && pathLength) {
        path.resize(pathLength);
        why = "incomplete message";
        ok = wire::ReadFull(c, path.data(), pathLength, kFrameMillis) && wire::CheckPath(path.data(), pathLength, &why);
        if (ok) r.path.assign(path.begin(), path.end());
    }
    if (!ok) {
        rt_Debug("qvshell: instance socket: message dropped: %s", why);
        return;
    }
    uint8_t answer[wire::kReplySize];
    wire::EncodeReply(actOn(L, r, reply), answer);
    wire::WriteFull(c, answer, sizeof answer);
}

void listenerMain(APTR arg) {
    auto *L = static_cast<Listener *>(arg);
    struct MsgPort *reply = CreateMsgPort();
    // Without a reply port the loop is skipped, but the clean-up below still runs and sets done,
    // so whoever waits for the listener is not left waiting.
    while (reply && !L->stopRequested.load()) {
        struct pollfd pfd[2] = {{L->fd, POLLIN, 0}, {L->wake[0], POLLIN, 0}};
        rt_HostWait(TRUE);   // waiting for a peer, not at work
        int rc = poll(pfd, 2, -1);
        rt_HostWait(FALSE);
        if (rc < 0 && errno == EINTR) continue;
        // A byte on the wake pipe ends the loop even if a connection is waiting at the same time.
        if (rc < 0 || L->stopRequested.load() || (pfd[1].revents & POLLIN)) break;
        if (!(pfd[0].revents & POLLIN)) continue;
        int c = accept4(L->fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) continue;
        serve(L, c, reply);
        close(c);
    }
    // stop accepting, and take the name away only while it is still this socket's
    close(L->fd);
    L->fd = -1;
    struct stat st {};
    // If another instance has since put its own socket at this path, the inode differs and its
    // file stays. lstat looks at the name itself and does not follow a link.
    if (lstat(L->path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == L->dev && st.st_ino == L->ino)
        unlink(L->path.c_str());
    if (reply) DeleteMsgPort(reply);
    L->done.store(true);   // the last touch of the record
}

// ---- the proxy ---------------------------------------------------------------------------------

LONG roundTrip(AppExt *x, struct qvIPCM *m) {
    wire::Request r;
    r.command = m->im_Command;
    r.words[0] = m->im_Arg0;
    r.words[1] = m->im_Arg1;
    r.words[2] = m->im_Arg2;
    r.words[3] = m->im_Arg3;
    // Stays 0 unless a document is sent, so the release at the end applies only to a lock that
    // travelled as a path.
    BPTR lock = 0;
    if (r.command == IPCCMD_OPENWINDOW && m->im_Arg0) {
        lock = BPTR(m->im_Arg0);
        char host[wire::kMaxPath];
        char canon[PATH_MAX];
        if (!rt_HostPathFromLock(lock, host, sizeof host) || !realpath(host, canon) ||
            std::strlen(canon) > wire::kMaxPath) {
            rt_Debug("qvshell: proxy: the document lock has no host path; not sent");
            return 1;
        }
        r.path = canon;
        r.flags = wire::kFlagPath;
        // The lock's value is of no use in the other process; the path stands for it.
        r.words[0] = 0;
    }
    int fd = wire::ConnectUnix(x->socketPath);
    if (fd < 0) {
        rt_Debug("qvshell: proxy: the running instance is gone");
        return 1;
    }
    if (!wire::PeerIsUser(fd, geteuid())) {
        rt_Debug("qvshell: proxy: the instance socket belongs to another user");
        close(fd);
        return 1;
    }
    std::vector<uint8_t> frame = wire::EncodeRequest(r);
    uint8_t answer[wire::kReplySize];
    // Starts as "not taken", and the checks below stop at the first failure. Any failure returns 1
    // and leaves the lock with the caller.
    int64_t result = 1;
    bool ok = wire::WriteFull(fd, frame.data(), frame.size()) && wire::ReadFull(fd, answer, sizeof answer, kAnswerMillis) &&
              wire::ParseReply(answer, sizeof answer, result);
    close(fd);
    if (!ok) {
        rt_Debug("qvshell: proxy: no answer from the running instance");
        return 1;
    }
    if (result == 0 && lock) {
        UnLock(lock);   // the running instance holds its own lock on the document now
        rt_Debug("qvshell: proxy: the document went to the running instance; the lock here is released");
    }
    return LONG(result);
}

void proxyMain(APTR arg) {
    auto *app = static_cast<struct ShellApp *>(arg);
    AppExt *x = ext(app);
    auto *me = reinterpret_cast<struct Process *>(FindTask(nullptr));
    // The process's own port is the one ConnectInstance publishes as sa_Port, so requests to the
    // proxy arrive here without a port having to be created.
    struct MsgPort *port = &me->pr_MsgPort;
    for (bool stop = false; !stop;) {
        while (struct Message *m = GetMsg(port)) {
            // Recognised by address. It is part of the AppExt, so it is neither replied to nor
            // freed. The inner loop goes on, so requests queued behind it are still answered
            // before the task ends.
            if (m == &x->stopMsg) {
                stop = true;
                continue;
            }
            if (m->mn_Node.ln_Type == NT_REPLYMSG) {
                if (IsIPCMsg(m)) FreeIPCMsgBlock(reinterpret_cast<struct qvIPCM *>(m));
                continue;
            }
            if (IsIPCMsg(m)) {
                auto *im = reinterpret_cast<struct qvIPCM *>(m);
                im->im_Res1 = roundTrip(x, im);
            }
            if (m->mn_ReplyPort) ReplyMsg(m);
        }
        // A message that arrives after the last GetMsg has already set the port's signal, so this
        // Wait returns at once instead of missing it.
        if (!stop) Wait(1UL << port->mp_SigBit);
    }
    // EndProxy frees the record once it sees this, so nothing after it may use x or app.
    x->proxyDone.store(true);
}

} // namespace

bool StartListener(struct QvShellBase *base, struct ShellApp *app) {
    AppExt *x = ext(app);
    std::string path;
    if (!x || x->listener || !runtimeSocket(app->sa_Name, path)) return false;
    int fd = wire::BindUnix(path);
    // The address is also in use when a dead instance left its file behind. Connecting tells the
    // two apart: success means a live listener, and failure lets the file be replaced, provided it
    // is a socket.
    if (fd < 0 && errno == EADDRINUSE) {
        struct stat st {};
        int live = wire::ConnectUnix(path);
        if (live >= 0) {
            close(live);
            rt_Debug("qvshell: AddShellApp: another instance listens on %s", path.c_str());
            return false;
        }
        if (lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) {
            rt_Debug("qvshell: AddShellApp: %s is in the way and not a socket", path.c_str());
            return false;
        }
        unlink(path.c_str());   // stale: nobody accepts on it
        fd = wire::BindUnix(path);
    }
    if (fd < 0) {
        rt_Debug("qvshell: AddShellApp: cannot bind %s (error %d)", path.c_str(), errno);
        return false;
    }
    struct stat st {};
    auto *L = new (std::nothrow) Listener;
    // The order matters: the mode becomes 0600 before listen, so no connection is possible under
    // wider permissions. A failed step skips the rest, and the clean-up below undoes what was
    // made.
    bool ok = L && chmod(path.c_str(), 0600) == 0 && listen(fd, 16) == 0 && stat(path.c_str(), &st) == 0 &&
              pipe2(L->wake, O_CLOEXEC | O_NONBLOCK) == 0;
    if (ok) {
        L->base = base;
        L->app = app;
        L->fd = fd;
        L->path = path;
        L->dev = st.st_dev;
        L->ino = st.st_ino;
        x->listener = L;
        std::string name = std::string(app->sa_Name) + " instance listener";
        // The record is complete before this call because listenerMain reads fd, wake and path as
        // soon as it runs. On success fd belongs to the listener task.
        ok = rt_CreateProcess(name.c_str(), listenerMain, L, 0) != nullptr;
        if (!ok) x->listener = nullptr;
    }
    if (!ok) {
        rt_Debug("qvshell: AddShellApp: no listener on %s", path.c_str());
        if (L) {
            if (L->wake[0] >= 0) close(L->wake[0]);
            if (L->wake[1] >= 0) close(L->wake[1]);
            delete L;
        }
        close(fd);
        unlink(path.c_str());
        return false;
    }
    return true;
}

void RequestListenerStop(struct ShellApp *app) {
    AppExt *x = ext(app);
    // exchange lets only the first call through, so at most one byte enters the pipe. The flag is
    // set before the write, so a listener woken by the byte finds it set.
    if (!x || !x->listener || x->listener->stopRequested.exchange(true)) return;
    char c = 1;
    if (write(x->listener->wake[1], &c, 1) < 0) {
        // the pipe cannot be full with one byte; the flag alone stops it at its next wake-up
    }
}

// An application without a listener counts as stopped, so a caller can wait on this without
// checking first.
bool ListenerStopped(struct ShellApp *app) {
    AppExt *x = ext(app);
    return !x || !x->listener || x->listener->done.load();
}

void FreeListener(struct ShellApp *app) {
    AppExt *x = ext(app);
    // Does nothing until the listener has set done, since the task uses the record up to that
    // point. The order is RequestListenerStop, wait for ListenerStopped, then this.
    if (!x || !x->listener || !x->listener->done.load()) return;
    close(x->listener->wake[0]);
    close(x->listener->wake[1]);
    delete x->listener;
    x->listener = nullptr;
}

struct ShellApp *ConnectInstance(struct QvShellBase *base, CONST_STRPTR name) {
    std::string path;
    if (!runtimeSocket(name, path)) return nullptr;
    int fd = wire::ConnectUnix(path);
    if (fd < 0) return nullptr;   // none, or a stale socket
    bool mine = wire::PeerIsUser(fd, geteuid());
    // This connection only proves that an instance of the same user accepts. It closes without
    // sending a byte, which the other side's serve takes as a look-up; roundTrip opens a new
    // connection for each request it sends.
    close(fd);
    if (!mine) {
        rt_Debug("qvshell: FindShellApp: %s belongs to another user", path.c_str());
        return nullptr;
    }
    struct ShellApp *app = NewAppRecord(name, "", nullptr, nullptr);
    if (!app) return nullptr;
    AppExt *x = ext(app);
    x->kind = AppKind::Proxy;
    // Set before the process starts, because proxyMain reads socketPath for its first request.
    x->socketPath = path;
    x->stopMsg.mn_Node.ln_Type = NT_MESSAGE;
    std::string task = std::string(app->sa_Name) + " instance proxy";
    x->proxyTask = rt_CreateProcess(task.c_str(), proxyMain, app, 0);
    if (!x->proxyTask) {
        FreeAppRecord(app);
        return nullptr;
    }
    app->sa_Port = &x->proxyTask->pr_MsgPort;
    Forbid();
    instances(base).proxies.push_back(app);
    Permit();
    return app;
}

void EndProxy(struct QvShellBase *base, struct ShellApp *proxy) {
    AppExt *x = ext(proxy);
    // The proxy leaves the list before its task is stopped, so a search of the list no longer
    // finds a record about to be freed.
    Forbid();
    auto &v = instances(base).proxies;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (*it == proxy) {
            v.erase(it);
            break;
        }
    Permit();
    if (x->proxyTask) {
        // The task still uses the record until it sets proxyDone, hence the wait before
        // FreeAppRecord.
        PutMsg(&x->proxyTask->pr_MsgPort, &x->stopMsg);
        while (!x->proxyDone.load()) rt_WaitTimeout(0, 2000);
    }
    FreeAppRecord(proxy);
}

} // namespace qvs
