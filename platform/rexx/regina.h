// The only file that talks to Regina (its header's LONG, ULONG and friends clash with the platform's, so no
// platform header comes in here). Everything runs on the calling thread: Regina keeps exits, environments
// and the halt flag per thread.
#pragma once

#include <cstddef>
#include <string>

namespace qvs::regina {

// What a running script asks of its host; called on the script's own thread.
class Callbacks {
public:
    // A command to environment env: answers RC, and RESULT in result when hasResult is set; a negative
    // answer leaves the command to Regina (the system's environments).
    virtual int Command(const std::string &env, const std::string &line, std::string &result,
                             bool &hasResult) = 0;
    // A SAY or trace line (without its newline).
    virtual void Output(const std::string &text) = 0;

protected:
    ~Callbacks() = default;
};

struct Outcome {
    bool started = false;   // RexxStart could run the source at all
    long code = 0;          // RexxStart's answer: 0, or minus the REXX error number that stopped it
};

// Runs source (in store) on this thread: name is what PARSE SOURCE names, env the initial environment.
// Restricted runs in Regina's safe mode.
Outcome Run(const char *name, const std::string &source, const char *env, bool restricted, Callbacks *callbacks);

// The signal whose handler halts the script of the thread it arrives on (RexxSetHalt works only there).
int HaltSignal();
bool InstallHaltHandler();
void RemoveHaltHandler();   // the signal is ignored from then on

} // namespace qvs::regina
