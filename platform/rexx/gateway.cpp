// The gateway: one platform task serves the sockets of every port of this process. It waits for socket
// traffic with poll (exec's Wait cannot wait for a descriptor); a window's reply to a command it posted
// writes a byte into its wake pipe. Lines from the socket are the user's own: never restricted.
#include "rexx/internal.h"
#include "rexx/frame.h"

#include "instance/wire.h"

#include "plat/dos.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>

namespace qvs::rexx {

namespace {

namespace rw = qvs::rexxwire;
using Clock = std::chrono::steady_clock;

constexpr int kFrameMillis = 2000;   // a peer has this long for the rest of a frame it started

struct Listening {
    int fd = -1;
    std::string port, path;
    dev_t dev = 0;
    ino_t ino = 0;
};

struct Conn {
    int fd = -1;
    std::string port;
    std::vector<uint8_t> buf;
    bool busy = false;               // a command of it is at the window
    bool closeAfterReply = false;
    Clock::time_point started {};    // the first byte of the frame in hand
};

struct Gateway {
    std::mutex lock;                          // adds and removes (never held while waiting)
    std::vector<Listening> adds;
    std::vector<std::string> removes;
    std::map<std::string, std::pair<dev_t, ino_t>> bound;   // the sockets this process made, by port
    int wake[2] = {-1, -1};
    std::atomic<bool> stop {false};
    std::atomic<bool> done {false};
    struct MsgPort *replies = nullptr;        // the gateway task's own
    int inFlight = 0;                         // commands posted and not back yet (the gateway task's)
    bool leaked = false;                      // some never came back: port and pipe must stay
    std::atomic<bool> ready {false};
};

Gateway *g_gateway = nullptr;                 // made with the first socket, freed by GatewayStop
std::mutex g_gatewayLock;
uid_t expectedUid() {
    const long u = TestSetting("peeruid");   // tests pretend to be someone else
    return u >= 0 ? uid_t(u) : geteuid();
}

bool socketDir(std::string &dir) {
    char rt[512];
    if (!rt_RuntimeDir(rt, sizeof rt)) return false;
    dir = rw::SocketDir(rt);
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
    if ((st.st_mode & 0777) != 0700 && chmod(dir.c_str(), 0700) != 0) return false;
    return true;
}

bool portPath(const std::string &port, std::string &path) {
    std::string dir;
    const char *why = "no runtime directory";
    if (socketDir(dir) && rw::SocketPath(dir, port, path, &why)) return true;
    rt_Debug("[REXX] %s: no socket: %s", port.c_str(), why);
    return false;
}

void wakeUp(Gateway *g) {
    const char c = 1;
    if (write(g->wake[1], &c, 1) < 0) {
        // full: it wakes anyway
    }
}

void sendReply(Conn &c, ULONG rc, bool has, const std::string &result) {
    rw::Reply r;
    r.rc = rc;
    r.hasResult = has;
    if (has) r.result = result;
    std::vector<uint8_t> frame = rw::EncodeReply(r);
    if (!qvs::wire::WriteFull(c.fd, frame.data(), frame.size())) c.closeAfterReply = true;
}

// Takes the next whole frame of c's buffer, if any: posts it, answers it 20, or drops the connection.
// Answers false when the connection is to close.
bool nextFrame(Gateway *g, Conn &c, uint64_t tag) {
    while (!c.busy && !c.closeAfterReply && c.buf.size() >= rw::kRequestHeader) {
        uint32_t length = 0;
        const char *why = "";
        rw::Parse p = rw::ParseRequestHeader(c.buf.data(), length, &why);
        if (p == rw::Parse::Bad) {
            rt_Debug("[REXX] %s: socket message dropped: %s", c.port.c_str(), why);
            return false;
        }
        if (p == rw::Parse::Refused) {   // too long: answered, and the rest is not read
            rt_Debug("[REXX] %s: %s; answered 20", c.port.c_str(), why);
            sendReply(c, kRcFailure, false, "");
            return false;
        }
        if (c.buf.size() < rw::kRequestHeader + length) return true;
        const uint8_t *body = c.buf.data() + rw::kRequestHeader;
        p = rw::CheckLine(body, length, &why);
        std::string line(reinterpret_cast<const char *>(body), length);
        c.buf.erase(c.buf.begin(), c.buf.begin() + long(rw::kRequestHeader + length));
        c.started = Clock::now();
        if (p != rw::Parse::Ok) {
            rt_Debug("[REXX] %s: %s; answered 20", c.port.c_str(), why);
            sendReply(c, kRcFailure, false, "");
            continue;
        }
        auto *m = new (std::nothrow) RexxMsg;
        if (!m) {
            sendReply(c, kRcFailure, false, "");
            continue;
        }
        m->msg.mn_ReplyPort = g->replies;
        m->msg.mn_Length = sizeof(struct Message);
        m->line = std::move(line);
        m->wakeFd = g->wake[1];
        m->tag = tag;
        if (!PostToHost(c.port, m)) {
            delete m;
            sendReply(c, kRcFailure, false, "");   // the window went
            continue;
        }
        c.busy = true;
        g->inFlight++;
    }
    return !c.closeAfterReply;
}

void unlinkIfOurs(const Listening &l) {
    struct stat st {};
    if (lstat(l.path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == l.dev && st.st_ino == l.ino)
        unlink(l.path.c_str());
}

void gatewayMain(APTR arg) {
    auto *g = static_cast<Gateway *>(arg);
    g->replies = CreateMsgPort();
    g->ready.store(true);
    std::vector<Listening> listening;
    std::map<uint64_t, Conn> conns;
    uint64_t nextTag = 1;
    while (g->replies && !g->stop.load()) {
        {
            std::lock_guard<std::mutex> lk(g->lock);
            for (auto &a : g->adds) listening.push_back(a);
            g->adds.clear();
            for (auto &r : g->removes)
                for (auto it = listening.begin(); it != listening.end(); ++it)
                    if (it->port == r) {
                        close(it->fd);   // the name itself went in GatewayRemove
                        listening.erase(it);
                        break;
                    }
            g->removes.clear();
        }
        // replies from the windows
        while (struct Message *raw = GetMsg(g->replies)) {
            RexxMsg *m = AsRexxMsg(raw);
            if (!m) continue;
            g->inFlight--;
            auto it = conns.find(m->tag);
            if (it != conns.end()) {
                Conn &c = it->second;
                c.busy = false;
                sendReply(c, m->rc, m->hasResult, m->result);
                if (!nextFrame(g, c, it->first)) {
                    close(c.fd);
                    conns.erase(it);
                }
            }
            delete m;
        }
        std::vector<struct pollfd> pfd;
        pfd.push_back({g->wake[0], POLLIN, 0});
        for (auto &l : listening) pfd.push_back({l.fd, POLLIN, 0});
        std::vector<uint64_t> order;
        int timeout = -1;
        const auto now = Clock::now();
        for (auto &[tag, c] : conns) {
            if (c.busy) continue;   // its next frame waits in the socket
            pfd.push_back({c.fd, POLLIN, 0});
            order.push_back(tag);
            if (!c.buf.empty()) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                c.started + std::chrono::milliseconds(kFrameMillis) - now).count();
                left = left < 0 ? 0 : left + 1;
                if (timeout < 0 || left < timeout) timeout = int(left);
            }
        }
        rt_HostWait(TRUE);   // waiting for peers and the windows' answers, not at work
        int rc = poll(pfd.data(), nfds_t(pfd.size()), timeout);
        rt_HostWait(FALSE);
        if (rc < 0 && errno != EINTR) break;
        if (g->stop.load()) break;
        if (rc > 0 && (pfd[0].revents & POLLIN)) {
            char drain[64];
            while (read(g->wake[0], drain, sizeof drain) > 0) {
            }
        }
        for (size_t i = 0; i < listening.size(); ++i) {
            if (!(pfd[1 + i].revents & POLLIN)) continue;
            int fd = accept4(listening[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            struct timeval tv = {kFrameMillis / 1000, 0};   // a peer that reads no answer stalls nobody long
            setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
            if (!qvs::wire::PeerIsUser(fd, expectedUid())) {
                rt_Debug("[REXX] %s: a peer of another user was refused", listening[i].port.c_str());
                close(fd);
                continue;
            }
            Conn c;
            c.fd = fd;
            c.port = listening[i].port;
            conns.emplace(nextTag++, std::move(c));
        }
        const size_t first = 1 + listening.size();
        for (size_t i = 0; i < order.size(); ++i) {
            auto it = conns.find(order[i]);
            if (it == conns.end()) continue;
            Conn &c = it->second;
            bool keep = true;
            if (pfd[first + i].revents & (POLLIN | POLLHUP | POLLERR)) {
                uint8_t buf[16384];
                ssize_t n = recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
                if (n > 0) {
                    if (c.buf.empty()) c.started = Clock::now();
                    c.buf.insert(c.buf.end(), buf, buf + n);
                    keep = nextFrame(g, c, it->first);
                } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    if (!c.buf.empty()) rt_Debug("[REXX] %s: socket message dropped: incomplete", c.port.c_str());
                    keep = false;
                }
            }
            if (keep && !c.busy && !c.buf.empty() &&
                Clock::now() - c.started > std::chrono::milliseconds(kFrameMillis)) {
                rt_Debug("[REXX] %s: socket message dropped: incomplete after 2 s", c.port.c_str());
                keep = false;
            }
            if (!keep) {
                close(c.fd);
                conns.erase(it);
            }
        }
    }
    // Commands still at windows come back to this port (the hosts are gone by now, so they are answered):
    // their answers still go out. The port and the pipe stay if one never comes.
    auto answerReplies = [&] {
        while (struct Message *raw = g->replies ? GetMsg(g->replies) : nullptr) {
            RexxMsg *m = AsRexxMsg(raw);
            if (!m) continue;
            g->inFlight--;
            auto it = conns.find(m->tag);
            if (it != conns.end()) sendReply(it->second, m->rc, m->hasResult, m->result);
            delete m;
        }
    };
    answerReplies();
    for (int waited = 0; g->replies && g->inFlight > 0 && waited < 2000; waited += 5) {
        rt_WaitTimeout(0, 5000);
        answerReplies();
    }
    for (auto &[tag, c] : conns) close(c.fd);
    for (auto &l : listening) {
        close(l.fd);
        unlinkIfOurs(l);
    }
    g->leaked = g->inFlight > 0;
    if (g->leaked) rt_Debug("[REXX] the gateway ends with %d commands still at windows", g->inFlight);
    else if (g->replies) DeleteMsgPort(g->replies);
    g->done.store(true);
}

Gateway *gateway() {
    std::lock_guard<std::mutex> lk(g_gatewayLock);
    if (g_gateway) return g_gateway;
    auto *g = new (std::nothrow) Gateway;
    if (!g) return nullptr;
    if (pipe2(g->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        delete g;
        return nullptr;
    }
    if (!rt_CreateProcess("ARexx gateway", gatewayMain, g, 0)) {
        close(g->wake[0]);
        close(g->wake[1]);
        delete g;
        return nullptr;
    }
    while (!g->ready.load()) rt_WaitTimeout(0, 1000);
    g_gateway = g;
    return g;
}

} // namespace

bool SocketLive(const std::string &port) {
    std::string path;
    std::string dir;
    if (!socketDir(dir) || !rw::SocketPath(dir, port, path, nullptr)) return false;
    int fd = qvs::wire::ConnectUnix(path);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool GatewayAdd(const std::string &port) {
    std::string path;
    if (!portPath(port, path)) return false;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            rt_Debug("[REXX] %s: %s is in the way and not a socket", port.c_str(), path.c_str());
            return false;
        }
        unlink(path.c_str());   // stale: CreateARexxHost found nobody accepting on it
    }
    int fd = qvs::wire::BindUnix(path, SOCK_NONBLOCK);
    if (fd < 0 || chmod(path.c_str(), 0600) != 0 || listen(fd, 16) != 0 || stat(path.c_str(), &st) != 0) {
        rt_Debug("[REXX] %s: cannot bind %s (error %d)", port.c_str(), path.c_str(), errno);
        if (fd >= 0) close(fd);
        return false;
    }
    Gateway *g = gateway();
    if (!g) {
        close(fd);
        unlink(path.c_str());
        return false;
    }
    Listening l;
    l.fd = fd;
    l.port = port;
    l.path = path;
    l.dev = st.st_dev;
    l.ino = st.st_ino;
    {
        std::lock_guard<std::mutex> lk(g->lock);
        g->adds.push_back(l);
        g->bound[port] = {st.st_dev, st.st_ino};
    }
    wakeUp(g);
    return true;
}

void GatewayRemove(const std::string &port) {
    Gateway *g;
    {
        std::lock_guard<std::mutex> lk(g_gatewayLock);
        g = g_gateway;
    }
    if (!g) return;
    {
        // the name goes now (a later host may take it at once), and only while it is still this socket
        std::lock_guard<std::mutex> lk(g->lock);
        auto b = g->bound.find(port);
        if (b == g->bound.end()) return;
        std::string path, dir;
        if (socketDir(dir) && rw::SocketPath(dir, port, path, nullptr)) {
            Listening l;
            l.path = path;
            l.dev = b->second.first;
            l.ino = b->second.second;
            unlinkIfOurs(l);
        }
        g->bound.erase(b);
        bool pending = false;
        for (auto it = g->adds.begin(); it != g->adds.end(); ++it)
            if (it->port == port) {
                close(it->fd);
                g->adds.erase(it);
                pending = true;
                break;
            }
        if (!pending) g->removes.push_back(port);
    }
    wakeUp(g);
}

void GatewayStop() {
    Gateway *g;
    {
        std::lock_guard<std::mutex> lk(g_gatewayLock);
        g = g_gateway;
        g_gateway = nullptr;
    }
    if (!g) return;
    g->stop.store(true);
    wakeUp(g);
    while (!g->done.load()) rt_WaitTimeout(0, 2000);
    for (auto &a : g->adds) {
        unlinkIfOurs(a);
        close(a.fd);
    }
    if (g->leaked) return;   // a late reply still finds its port and pipe
    close(g->wake[0]);
    close(g->wake[1]);
    delete g;
}

} // namespace qvs::rexx
