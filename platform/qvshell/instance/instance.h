// What the instance, process and IPC sources share. Lists that other tasks touch (registered applications,
// launches, live IPC ports) change only under the exec lock (Forbid), so that a broadcast's PutMsg and
// DeleteIPCPort never cross.
#pragma once

#include "core/internal.h"

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qvs {

// One launched process: its LaunchMsg and ProcessIPCRecord live here until the LaunchMsg came back and the
// process's thread let go of its reference.
struct Launch {
    struct LaunchMsg msg {};
    struct ProcessIPCRecord pir {};
    APTR entry = nullptr;
    struct Process *proc = nullptr;      // valid while !ended (under Forbid)
    struct qvIPCM *request = nullptr;    // replied once the process has taken msg
    bool counted = false;                // a window: its return lowers sa_WindowCount
    bool mainFirst = false;              // main's own first window (main counted it)
    bool ended = false;                  // the process's entry returned (set under Forbid)
    bool neverTaken = false;             // it ended with msg still queued
    bool portGone = false;               // DeleteIPCPort saw pir_Port
    bool quitSent = false;
};

struct Listener;

enum class AppKind { Local, Proxy };

// The shell's side of a ShellApp (sa_Private).
struct AppExt {
    AppKind kind = AppKind::Local;
    // local applications
    std::vector<std::shared_ptr<Launch>> launches;   // under Forbid
    ULONG windowSequence = 0, otherSequence = 0;
    bool mainFirstSeen = false;
    bool registered = false;
    bool ending = false;                             // RunShellApp decided to end
    Listener *listener = nullptr;
    // proxies
    struct Process *proxyTask = nullptr;
    std::string socketPath;
    std::atomic<bool> proxyDone {false};
    struct Message stopMsg {};
};

struct Instances {
    std::vector<struct ShellApp *> apps;      // AddShellApp, under Forbid
    std::vector<struct ShellApp *> proxies;   // under Forbid
    std::set<struct MsgPort *> ipcPorts;      // CreateIPCPort's ports still alive, under Forbid
    int listDepth = 0;                        // LockShellList(2) nesting of the holder
    int lockFd = -1;                          // apps.lock while held
};

inline Instances &instances(struct QvShellBase *base) { return *state(base).instances; }
inline AppExt *ext(struct ShellApp *app) { return app ? static_cast<AppExt *>(app->sa_Private) : nullptr; }

constexpr ULONG kIPCMagic = 0x71764950;   // "qvIP" behind every message SendIPCMsg made

bool IsIPCMsg(const struct Message *m);   // named "qvIPCM"
struct qvIPCM *NewIPCMsg(struct MsgPort *replyPort, ULONG command, UQUAD a0, UQUAD a1, UQUAD a2, UQUAD a3);
void FreeIPCMsgBlock(struct qvIPCM *m);
bool PortLive(struct QvShellBase *base, struct MsgPort *port);   // under Forbid
void DisposeIPCPort(struct QvShellBase *base, struct MsgPort *port);
bool InList(const struct List *list, const struct Node *node);

struct ShellApp *NewAppRecord(CONST_STRPTR name, CONST_STRPTR processName, struct MsgPort *port, APTR entry);
void FreeAppRecord(struct ShellApp *app);

// sockets.cpp
bool StartListener(struct QvShellBase *base, struct ShellApp *app);
void RequestListenerStop(struct ShellApp *app);
bool ListenerStopped(struct ShellApp *app);          // true also when there is none
void FreeListener(struct ShellApp *app);             // after it stopped
struct ShellApp *ConnectInstance(struct QvShellBase *base, CONST_STRPTR name);
void EndProxy(struct QvShellBase *base, struct ShellApp *proxy);

// Refuse what a stopping application can no longer serve: requests get im_Res1 1, replies are freed.
void RefuseQueued(struct QvShellBase *base, struct ShellApp *app);

} // namespace qvs
