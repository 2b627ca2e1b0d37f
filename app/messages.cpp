// Small services of the start-up that other parts use: console text, the start-up message, the full path of a
// lock and the time stamp of the debug lines.
#include "app/startup.h"
#include "app/bases.h"

#include "plat/calllog.h"
#include "plat/intuition.h"
#include "plat/timer.h"

#include <cstdio>
#include <cstring>

LONG m_ConsoleWrite(BPTR file, CONST_STRPTR text) {
    if (!file || !text) return 0;
    const LONG n = LONG(std::strlen(text));
    const LONG written = Write(file, text, n);
    return written == n ? 1 : 0;
}

// The text is the argument of a fixed "%s" body, never a format: a file name with '%' in it stays a name.
void m_StartupMessage(CONST_STRPTR text) {
    if (!text) text = "";
    rt_ReportCall("m_StartupMessage", RT_CALL_STR1, IPTR(text), 0, 0);   // the gui tests look at it
    if (IntuitionBase) {
        struct EasyStruct es = {sizeof(struct EasyStruct), 0, "Scribora 7.0", "%s", "Ok"};
        IPTR args[1] = {IPTR(text)};
        EasyRequestArgs(nullptr, &es, nullptr, args);
        return;
    }
    if (BPTR out = Output()) {
        m_ConsoleWrite(out, "Scribora: ");
        m_ConsoleWrite(out, text);
    }
}

// Names are put in front while the path grows; a name that does not fit empties the buffer, so a caller never
// gets a path with a component missing.
void m_ExpandPath(BPTR lock, struct FileInfoBlock *fib, STRPTR buffer, LONG size) {
    if (!buffer || size <= 1) return;
    buffer[0] = 0;
    LONG len = 0;
    for (BPTR cur = DupLock(lock); cur;) {
        if (!Examine(cur, fib)) {
            UnLock(cur);
            buffer[0] = 0;
            return;
        }
        const LONG nameLen = LONG(std::strlen(fib->fib_FileName));
        const LONG add = nameLen + (len ? 1 : 0);
        if (len + add >= size) {
            UnLock(cur);
            buffer[0] = 0;
            return;
        }
        std::memmove(buffer + add, buffer, size_t(len) + 1);
        std::memcpy(buffer, fib->fib_FileName, size_t(nameLen));
        if (len) buffer[nameLen] = '/';
        len += add;
        BPTR parent = ParentDir(cur);
        UnLock(cur);
        cur = parent;
    }
    if (char *slash = std::strchr(buffer, '/')) {
        *slash = ':';
    } else if (len + 1 < size) {
        buffer[len] = ':';
        buffer[len + 1] = 0;
    } else {
        buffer[0] = 0;
    }
}

namespace {

struct LogTimer {
    struct MsgPort *port = nullptr;
    struct TimeRequest *request = nullptr;
    struct Device *device = nullptr;
    UWORD open = 0;
    bool atExit = false;
    char seconds[20] = {};
};
LogTimer g_timer;

} // namespace

UWORD log_OpenTimer(void) {
    if (g_timer.open) return 1;
    g_timer.port = CreateMsgPort();
    g_timer.request = g_timer.port ? reinterpret_cast<struct TimeRequest *>(
                                         CreateIORequest(g_timer.port, sizeof(struct TimeRequest)))
                                   : nullptr;
    if (!g_timer.request || OpenDevice(TIMERNAME, UNIT_VBLANK, &g_timer.request->tr_node, 0) != 0) {
        rt_Debug("[logging] ERROR: unable to open timer.device\n");
        // a later call may try again
        if (g_timer.request) DeleteIORequest(&g_timer.request->tr_node);
        if (g_timer.port) DeleteMsgPort(g_timer.port);
        g_timer.request = nullptr;
        g_timer.port = nullptr;
        return 0;
    }
    g_timer.device = g_timer.request->tr_node.io_Device;
    g_timer.open = 1;
    if (!g_timer.atExit) {
        rt_AtExit(log_CloseTimer);
        g_timer.atExit = true;
    }
    return 1;
}

void log_CloseTimer(void) {
    if (!g_timer.open) return;
    CloseDevice(&g_timer.request->tr_node);
    DeleteIORequest(&g_timer.request->tr_node);
    DeleteMsgPort(g_timer.port);
    g_timer = LogTimer{};   // the exit set is the runtime's: a new boot registers again
}

// Without a timer there is no time to format: the stamp is empty.
STRPTR log_TimeStamp(STRPTR buffer, LONG size) {
    if (!buffer || size <= 0) return buffer;
    buffer[0] = 0;
    if (size < 4 || !log_OpenTimer()) return buffer;
    struct TimeVal tv;
    GetSysTime(&tv);
    std::snprintf(g_timer.seconds, sizeof g_timer.seconds, "%u", unsigned(tv.tv_secs));
    const size_t n = std::strlen(g_timer.seconds);
    const char *last3 = g_timer.seconds + (n > 3 ? n - 3 : 0);
    std::snprintf(buffer, size_t(size - 3), "%s:%03u", last3, unsigned(tv.tv_micro / 1000));
    return buffer;
}
