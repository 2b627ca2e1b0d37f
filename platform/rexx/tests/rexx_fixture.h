// The host tests' fixture: test windows on processes of their own, each with an ARexx host made on its
// process (as the program does), whose hook answers a few commands.
#pragma once

#include "shell_fixture.h"

#include "plat/stubs/qvshell.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rexx_test {

// What one window saw; written by its process.
struct TestWindow {
    struct Seen {
        std::string name, args;
        ULONG flags = 0;
        bool resultWasClear = true;   // wc_MacroResult was NULL when the hook ran
    };
    struct Task *parent = nullptr;
    struct WinContext *wc = nullptr;
    struct ARexxHost *host = nullptr;
    std::string port;
    struct Task *process = nullptr;
    std::mutex lock;
    std::vector<Seen> seen;
    std::vector<std::pair<LONG, LONG>> errors;   // wc_RexxErrorFn calls
    std::atomic<int> errorsElsewhere {0};         // ... on another process than the window's
    std::atomic<bool> finished {false};
    std::atomic<int> holdInHook {0};              // the hook sleeps this many milliseconds per command
    std::atomic<bool> modalOnKey {false};         // a key press runs a modal requester (answered "press ok")
    std::atomic<bool> inModal {false};
    std::atomic<int> servedInModal {0};           // commands the hook saw while the requester was open

    size_t count() {
        std::lock_guard<std::mutex> lk(lock);
        return seen.size();
    }
    Seen last() {
        std::lock_guard<std::mutex> lk(lock);
        return seen.empty() ? Seen() : seen.back();
    }
};

class RexxFixture : public qvs_test::ShellFixture {
protected:
    void TearDown() override;
    // Opens a window with its host on a process of its own (the fixture keeps it; a failure fails the test
    // and answers a window without a host).
    TestWindow &Open();
    // Ends its loop and waits until the window (and its host) are gone.
    void Close(TestWindow &w);
    // Waits (real time) until cond holds; false after millis.
    static bool WaitFor(const std::function<bool()> &cond, int millis = 4000);
    // Runs a command line as a one-line macro on w's host and waits for its "say" line `done`.
    bool RunLine(TestWindow &w, const std::string &line, ULONG flags = 0);
    // The lines the script said, in order ("[REXX] Scribo.N: " taken off).
    std::vector<std::string> Said(const TestWindow &w);

    std::vector<std::unique_ptr<TestWindow>> open_;
};

} // namespace rexx_test
