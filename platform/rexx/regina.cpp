// Regina on a script thread: exits registered on this thread (registrations are per thread), the command
// exit routes every command through the host, the I/O exit takes SAY and trace lines and answers reads
// with nothing. No RXHLT exit: with one RexxStart refuses to run.
#include "rexx/regina.h"

#define INCL_REXXSAA
#include <rexxsaa.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace qvs::regina {

namespace {

thread_local Callbacks *t_callbacks = nullptr;
thread_local bool t_registered = false;

void setRetc(RXSTRING &retc, unsigned rc) {
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%u", rc);
    if (!retc.strptr || retc.strlength < size_t(n)) {
        // Regina offers RXAUTOBUFLEN bytes; a number never needs more, but keep to the rule
        retc.strptr = static_cast<char *>(RexxAllocateMemory(size_t(n) + 1));
        if (!retc.strptr) {
            retc.strlength = 0;
            return;
        }
    }
    std::memcpy(retc.strptr, text, size_t(n));
    retc.strlength = size_t(n);
}

void setResult(bool has, const std::string &value) {
    SHVBLOCK b;
    std::memset(&b, 0, sizeof b);
    b.shvcode = has ? RXSHV_SET : RXSHV_DROPV;
    b.shvname.strptr = const_cast<char *>("RESULT");
    b.shvname.strlength = 6;
    b.shvnamelen = 6;
    if (has) {
        b.shvvalue.strptr = const_cast<char *>(value.data());
        b.shvvalue.strlength = value.size();
        b.shvvaluelen = value.size();
    }
    RexxVariablePool(&b);
}

LONG APIENTRY commandExit(LONG function, LONG sub, PEXIT parm) {
    if (function != RXCMD || sub != RXCMDHST || !t_callbacks) return RXEXIT_NOT_HANDLED;
    auto *p = reinterpret_cast<RXCMDHST_PARM *>(parm);
    std::string env(reinterpret_cast<const char *>(p->rxcmd_address), p->rxcmd_addressl);
    std::string line(p->rxcmd_command.strptr ? p->rxcmd_command.strptr : "", p->rxcmd_command.strlength);
    std::string result;
    bool has = false;
    const int answer = t_callbacks->Command(env, line, result, has);
    if (answer < 0) return RXEXIT_NOT_HANDLED;
    const unsigned rc = unsigned(answer);
    setRetc(p->rxcmd_retc, rc);
    p->rxcmd_flags.rxfcerr = rc != 0;
    p->rxcmd_flags.rxfcfail = 0;
    setResult(has, result);
    return RXEXIT_HANDLED;
}

LONG APIENTRY ioExit(LONG function, LONG sub, PEXIT parm) {
    if (function != RXSIO || !t_callbacks) return RXEXIT_NOT_HANDLED;
    switch (sub) {
    case RXSIOSAY:
    case RXSIOTRC: {
        auto *p = reinterpret_cast<RXSIOSAY_PARM *>(parm);
        t_callbacks->Output(std::string(p->rxsio_string.strptr ? p->rxsio_string.strptr : "",
                                        p->rxsio_string.strlength));
        return RXEXIT_HANDLED;
    }
    case RXSIOTRD:   // PULL from the terminal: nothing, at once
        reinterpret_cast<RXSIOTRD_PARM *>(parm)->rxsiotrd_retc.strlength = 0;
        return RXEXIT_HANDLED;
    case RXSIODTR:   // interactive trace: nothing, at once
        reinterpret_cast<RXSIODTR_PARM *>(parm)->rxsiodtr_retc.strlength = 0;
        return RXEXIT_HANDLED;
    default:
        return RXEXIT_NOT_HANDLED;
    }
}

void onHalt(int) {
    const int saved = errno;
    RexxSetHalt(getpid(), syscall(SYS_gettid));
    errno = saved;
}

} // namespace

Outcome Run(const char *name, const std::string &source, const char *env, bool restricted, Callbacks *callbacks) {
    Outcome out;
    out.started = true;
    if (source.find_first_not_of(" \t\r\n") == std::string::npos) return out;   // Regina fails on an empty store
    if (!t_registered) {
        RexxRegisterExitExe("SBCMDEXIT", commandExit, nullptr);
        RexxRegisterExitExe("SBSIOEXIT", ioExit, nullptr);
        t_registered = true;
    }
    RXSYSEXIT exits[] = {{const_cast<char *>("SBCMDEXIT"), RXCMD}, {const_cast<char *>("SBSIOEXIT"), RXSIO},
                         {nullptr, RXENDLST}};
    RXSTRING store[2];
    store[0].strptr = const_cast<char *>(source.data());
    store[0].strlength = source.size();
    store[1].strptr = nullptr;
    store[1].strlength = 0;
    SHORT rc = 0;
    RXSTRING result;
    result.strptr = nullptr;
    result.strlength = 0;
    t_callbacks = callbacks;
    const LONG code = RexxStart(0, nullptr, name, store, env, RXCOMMAND | (restricted ? RXRESTRICTED : 0), exits,
                                &rc, &result);
    t_callbacks = nullptr;
    if (result.strptr) RexxFreeMemory(result.strptr);
    // the tokenised image Regina may leave in the second store entry
    if (store[1].strptr) RexxFreeMemory(store[1].strptr);
    out.code = code;
    return out;
}

int HaltSignal() { return SIGRTMIN + 5; }

bool InstallHaltHandler() {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onHalt;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    return sigaction(HaltSignal(), &sa, nullptr) == 0;
}

void RemoveHaltHandler() {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = SIG_IGN;
    sigemptyset(&sa.sa_mask);
    sigaction(HaltSignal(), &sa, nullptr);
}

} // namespace qvs::regina
