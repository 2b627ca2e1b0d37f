// ARexx hosts: one public exec port "Name.N" per window, whose signal is the creating (window) process's;
// the window loop serves it one command at a time. Hosts live in one list under Forbid, so a script's
// look-up and PutMsg never cross a DeleteARexxHost.
#include "rexx/internal.h"

#include "plat/dos.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>

struct ARexxHost {
    std::shared_ptr<qvs::rexx::HostCore> core;
};

namespace qvs::rexx {

namespace {

// The live hosts (under Forbid). A plain pointer to a vector made on first use and freed at shutdown, so
// nothing survives from one load of the library to the next.
std::vector<std::shared_ptr<HostCore>> *g_hosts = nullptr;
std::vector<struct ARexxHost *> *g_handles = nullptr;   // what CreateARexxHost gave out and nobody deleted
bool g_stdinClosed = false;

// Commands a restricted script never gets through to its window (files, the clipboard, the end of work).
const char *const kRefusedWhenRestricted[] = {"OPEN",     "SAVE",  "SAVEAS", "POSTSCRIPTFILE", "INSERTIMAGE",
                                              "STYLESHEET", "PRINT", "QUIT",   "CLOSE",          "CLEARDOC",
                                              "CUT",      "COPY",  "PASTE"};

bool refusedWhenRestricted(const std::string &name) {
    for (const char *r : kRefusedWhenRestricted)
        if (strcasecmp(name.c_str(), r) == 0) return true;
    return false;
}

// The program never reads its standard input; Regina's LINEIN and CHARIN of the default stream read fd 0
// directly, so it is put on /dev/null once, and such reads answer at once.
void closeStdin() {
    if (g_stdinClosed) return;
    g_stdinClosed = true;
    int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    if (fd != 0) {
        dup2(fd, 0);
        close(fd);
    }
}

void freeMsg(RexxMsg *m) { delete m; }

// Under Forbid: answers everything queued on a port that is going.
void refuseQueued(struct MsgPort *port) {
    while (struct Message *raw = GetMsg(port)) {
        RexxMsg *m = AsRexxMsg(raw);
        if (!m) {
            if (raw->mn_ReplyPort) ReplyMsg(raw);
            continue;
        }
        if (m->kind == MsgKind::Error) {
            freeMsg(m);
            continue;
        }
        m->rc = kRcFailure;
        m->hasResult = false;
        m->result.clear();
        Reply(m);
    }
}

void splitLine(const std::string &line, std::string &name, std::string &args) {
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    name.assign(line, i, end - i);
    args = end < line.size() ? line.substr(end + 1) : std::string();
}

} // namespace

void Reply(RexxMsg *m) {
    const int wake = m->wakeFd;
    if (m->msg.mn_ReplyPort) ReplyMsg(&m->msg);
    else freeMsg(m);
    if (wake >= 0) {
        const char c = 1;
        if (write(wake, &c, 1) < 0) {
            // a full pipe already wakes the gateway
        }
    }
}

std::shared_ptr<HostCore> FindHostLocked(const std::string &name) {
    if (!g_hosts) return nullptr;
    for (auto &h : *g_hosts)
        if (!h->closing && strcasecmp(h->name.c_str(), name.c_str()) == 0) return h;
    return nullptr;
}

bool LooksLikePort(const std::string &name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= name.size()) return false;
    for (size_t i = dot + 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

bool PostToHost(const std::string &name, RexxMsg *m, std::shared_ptr<HostCore> *found) {
    Forbid();
    std::shared_ptr<HostCore> h = FindHostLocked(name);
    // decided under the lock: once it is let go the window may run the command, reply it and close its host
    // before the caller reads the port again, and a posted message must never be taken for one that was not
    const bool posted = h && h->port;
    if (posted) PutMsg(h->port, &m->msg);
    Permit();
    if (found) *found = h;
    return posted;
}

bool PostToCore(const std::shared_ptr<HostCore> &host, RexxMsg *m) {
    Forbid();
    const bool live = host && !host->closing && host->port;
    if (live) PutMsg(host->port, &m->msg);
    Permit();
    return live;
}

long TestSetting(const char *key) {
    const char *mode = getenv("SCRIBORA_TEST");
    const char *all = getenv("SCRIBORA_REXX_TEST");
    if (!mode || std::strcmp(mode, "1") != 0 || !all) return -1;
    const size_t n = std::strlen(key);
    for (const char *p = all; *p;) {
        if (std::strncmp(p, key, n) == 0 && p[n] == '=') {
            if (std::strncmp(p + n + 1, "fail", 4) == 0) return 1;
            return std::strtol(p + n + 1, nullptr, 10);
        }
        const char *comma = std::strchr(p, ',');
        if (!comma) break;
        p = comma + 1;
    }
    return -1;
}

ULONG SignalMask(struct WinContext *wc) {
    auto *host = wc ? static_cast<struct ARexxHost *>(wc->wc_RexxHost) : nullptr;
    if (!host || !host->core || !host->core->port) return 0;
    return 1UL << host->core->port->mp_SigBit;
}

bool ServeOne(struct WinContext *wc, struct QvShellBase *base) {
    auto *host = wc ? static_cast<struct ARexxHost *>(wc->wc_RexxHost) : nullptr;
    if (!host || !host->core || !host->core->port) return false;
    struct Message *raw = GetMsg(host->core->port);
    if (!raw) return false;
    RexxMsg *m = AsRexxMsg(raw);
    if (!m) {
        if (raw->mn_ReplyPort) ReplyMsg(raw);
        return true;
    }
    if (m->kind == MsgKind::Error) {
        if (wc->wc_RexxErrorFn) wc->wc_RexxErrorFn(wc, m->error, 20);
        freeMsg(m);
        return true;
    }
    m->hasResult = false;
    m->result.clear();
    std::string name, args;
    splitLine(m->line, name, args);
    if (m->line.size() > kMaxLine || m->line.find('\0') != std::string::npos) {
        rt_Debug("[REXX] %s: a command line with a NUL or longer than 65536 bytes answers 20",
                 host->core->name.c_str());
        m->rc = kRcFailure;
    } else if ((m->flags & REXXF_RESTRICTED) && refusedWhenRestricted(name)) {
        rt_Debug("[REXX] %s: %s refused for a restricted script", host->core->name.c_str(), name.c_str());
        m->rc = kRcFailure;
    } else {
        // Writable copies with room for one more byte: the macro library writes over the terminator.
        std::vector<char> nameCopy(name.begin(), name.end());
        nameCopy.resize(name.size() + 2, '\0');
        std::vector<char> argCopy(args.begin(), args.end());
        argCopy.resize(args.size() + 2, '\0');
        wc->wc_MacroResult = nullptr;
        struct WinEvent ev = {WEV_REXX, nameCopy.data(), argCopy.data(), m->flags & REXXF_RESTRICTED};
        m->rc = ULONG(qvs_InvokeHook(&wc->wc_EventHook, wc, &ev, base) & 0xFFFF);
        if (STRPTR r = wc->wc_MacroResult) {
            m->result = r;
            m->hasResult = true;
            qvs_FreePoolMem(&wc->wc_GUI.gui_Pool, r, base);
            wc->wc_MacroResult = nullptr;
        }
    }
    Reply(m);
    return true;
}

void Shutdown(struct QvShellBase *) {
    // Hosts first: their queued commands (the gateway's among them) are answered while the gateway still
    // takes replies; then the gateway, then the scripts.
    std::vector<std::shared_ptr<HostCore>> left;
    std::vector<struct MsgPort *> ports;
    Forbid();
    if (g_hosts) left = *g_hosts;
    for (auto &h : left) {
        h->closing = true;
        if (h->port) {
            RemPort(h->port);
            refuseQueued(h->port);
            ports.push_back(h->port);
        }
        h->port = nullptr;
    }
    Permit();
    std::vector<struct ARexxHost *> handles;
    if (g_handles) handles.swap(*g_handles);
    delete g_handles;
    g_handles = nullptr;
    for (struct ARexxHost *h : handles) delete h;
    for (auto &h : left) {
        rt_Debug("[REXX] %s: still there at shutdown", h->name.c_str());
        GatewayRemove(h->name);
    }
    for (struct MsgPort *p : ports) DeleteMsgPort(p);
    GatewayStop();
    HaltScripts(nullptr, 2000000);
    Forbid();
    delete g_hosts;
    g_hosts = nullptr;
    Permit();
    g_stdinClosed = false;
}

} // namespace qvs::rexx

using namespace qvs::rexx;

// "base.N", the first N from 1 that is free here and has no live socket (another instance's).
extern "C" struct ARexxHost *qvs_CreateARexxHost(CONST_STRPTR baseName, ULONG, struct QvShellBase *base) {
    if (!baseName || !*baseName) baseName = "Scribo";
    auto *host = new (std::nothrow) ARexxHost;
    if (!host) return nullptr;
    host->core = std::make_shared<HostCore>();
    host->core->base = base;
    struct MsgPort *port = CreateMsgPort();
    if (!port) {
        delete host;
        return nullptr;
    }
    closeStdin();
    for (unsigned n = 1; n < 10000; ++n) {
        std::string name = std::string(baseName) + "." + std::to_string(n);
        Forbid();
        const bool taken = FindPort(name.c_str()) || FindHostLocked(name);
        Permit();
        if (taken || SocketLive(name)) continue;
        Forbid();
        if (FindPort(name.c_str()) || FindHostLocked(name)) {
            Permit();
            continue;
        }
        if (!g_hosts) g_hosts = new std::vector<std::shared_ptr<HostCore>>;
        host->core->name = name;
        host->core->port = port;
        port->mp_Node.ln_Name = const_cast<STRPTR>(host->core->name.c_str());
        port->mp_Node.ln_Pri = 0;
        AddPort(port);
        g_hosts->push_back(host->core);
        if (!g_handles) g_handles = new std::vector<struct ARexxHost *>;
        g_handles->push_back(host);
        Permit();
        if (!GatewayAdd(name)) rt_Debug("[REXX] %s: no socket; the port serves this process only", name.c_str());
        return host;
    }
    DeleteMsgPort(port);
    delete host;
    rt_Debug("[REXX] CreateARexxHost: no free port name for %s", baseName);
    return nullptr;
}

extern "C" CONST_STRPTR qvs_GetARexxPortName(struct ARexxHost *host, struct QvShellBase *) {
    return host && host->core ? host->core->name.c_str() : nullptr;
}

// Queued commands answer 20, later ones 20 at once (the name is gone); the host's scripts are halted and
// waited for up to 2 s. A script that still runs keeps the host's core until it ends.
extern "C" void qvs_DeleteARexxHost(struct ARexxHost *host, struct QvShellBase *) {
    if (!host) return;
    Forbid();
    bool known = false;
    if (g_handles)
        for (auto it = g_handles->begin(); it != g_handles->end(); ++it)
            if (*it == host) {
                g_handles->erase(it);
                known = true;
                break;
            }
    Permit();
    if (!known) {
        rt_Debug("[REXX] DeleteARexxHost: not a host of ours");
        return;
    }
    std::shared_ptr<HostCore> core = host->core;
    delete host;
    if (!core) return;
    struct MsgPort *port = nullptr;
    Forbid();
    core->closing = true;
    if (g_hosts)
        for (auto it = g_hosts->begin(); it != g_hosts->end(); ++it)
            if (*it == core) {
                g_hosts->erase(it);
                break;
            }
    port = core->port;
    if (port) {
        RemPort(port);
        refuseQueued(port);
    }
    core->port = nullptr;
    Permit();
    GatewayRemove(core->name);
    HaltScripts(core.get(), 2000000);
    if (port) DeleteMsgPort(port);
}

extern "C" BOOL qvs_SendARexxCommand(struct ARexxHost *host, CONST_STRPTR text, ULONG flags, struct QvShellBase *) {
    if (!host || !host->core || !text) return FALSE;
    return StartScript(host->core, text, flags);
}
