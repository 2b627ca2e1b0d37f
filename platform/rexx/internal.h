// What the host's sources share: host records, script records, the messages on a host's port.
#pragma once

#include "rexx/host.h"

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qvs::rexx {

constexpr size_t kMaxLine = 65536;   // longer command lines answer RC 20, never cut
constexpr ULONG kRcFailure = 20;

// A host's own part; scripts keep it (shared) until they end, so no script touches a freed host.
// name and port change only under Forbid; port is NULL once the host is deleted.
struct HostCore {
    std::string name;
    struct MsgPort *port = nullptr;
    struct QvShellBase *base = nullptr;
    bool closing = false;
};

enum class MsgKind : ULONG { Command = 1, Error = 2 };
constexpr ULONG kMsgMagic = 0x53425258;   // "SBRX"

// One command or error report on a host's port (created with new; the exec Message comes first).
struct RexxMsg {
    struct Message msg {};
    ULONG magic = kMsgMagic;
    MsgKind kind = MsgKind::Command;
    ULONG flags = 0;          // REXXF_RESTRICTED
    std::string line;
    ULONG rc = 0;
    bool hasResult = false;
    std::string result;
    LONG error = 0;
    int wakeFd = -1;          // the gateway's: written after the reply
    uint64_t tag = 0;         // the gateway's connection
};
inline RexxMsg *AsRexxMsg(struct Message *m) {
    auto *r = reinterpret_cast<RexxMsg *>(m);
    return r && r->magic == kMsgMagic ? r : nullptr;
}

// Replies a command (and wakes the gateway for its own). Never touch the message afterwards.
void Reply(RexxMsg *m);

// Under Forbid: the live host of that name (ignoring case), or NULL.
std::shared_ptr<HostCore> FindHostLocked(const std::string &name);
// "Name.N": a name of the hosts' kind (an unknown one answers RC 20 rather than going to the system).
bool LooksLikePort(const std::string &name);
// Posts m to the live host of that name under one Forbid; false (nothing posted) when there is none.
bool PostToHost(const std::string &name, RexxMsg *m, std::shared_ptr<HostCore> *found = nullptr);
// Posts m to that very host while it lives (a later host of the same name is another window).
bool PostToCore(const std::shared_ptr<HostCore> &host, RexxMsg *m);

// Test settings, only in test mode (SCRIBORA_TEST=1): SCRIBORA_REXX_TEST="limit=300,sandbox=fail,peeruid=N"
// (the library shows no other symbols, so its tests set these through the environment). -1 when unset.
long TestSetting(const char *key);

// scripts.cpp
BOOL StartScript(const std::shared_ptr<HostCore> &host, CONST_STRPTR text, ULONG flags);
void HaltScripts(const HostCore *host, UQUAD waitMicros);   // NULL: every script

// gateway.cpp
bool GatewayAdd(const std::string &port);      // binds the port's socket and serves it
void GatewayRemove(const std::string &port);   // removes it (the name is free at once)
bool SocketLive(const std::string &port);      // a socket of that name accepts connections
void GatewayStop();

} // namespace qvs::rexx
