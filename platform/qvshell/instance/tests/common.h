// What the in-process tests and the two-instance probe share: a window process and a tool-window server
// that behave as the program's do towards the shell.
#pragma once

#include "plat/stubs/qvshell.h"

#include <atomic>

namespace probe {

struct Counters {
    std::atomic<int> windowsOpened {0};
    std::atomic<int> windowsEnded {0};
    std::atomic<int> docsOpened {0};
    std::atomic<int> windowUnlocks {0};
    std::atomic<int> hookCalls {0};
    std::atomic<int> quitBroadcasts {0};
    std::atomic<bool> toolEnded {false};
    std::atomic<int> broadcastResult {-99};
    std::atomic<unsigned long long> windowSequences {0};   // bit n-1 for sequence number n
    std::atomic<int> wrongKinds {0};                       // windows not of kind 2 or 4, servers not of 4
    int broadcastAt = 0;          // the window that finds this many documents opened broadcasts SHUTDOWN
    void (*opened)(const char *hostPath) = nullptr;
    // the ports of running windows, for tests that close them from outside (under Forbid)
    struct MsgPort *ports[64] = {};
    int portCount = 0;
};

extern Counters g;

// The window process: takes its LaunchMsg and the document, makes its IPC port, and runs until an
// IPCCMD_SHUTDOWN arrives (or `limitMillis` of real time passed).
void WindowEntry();
// Ends without ever taking its LaunchMsg.
void CarelessEntry();
// The tool-window server: runs until IPCCMD_QUIT.
void ToolEntry();

// The program's shutdown hook: with at most one window left, broadcast the end of the application.
IPTR ShutdownHook(struct Hook *hook, APTR app, APTR message);

} // namespace probe
