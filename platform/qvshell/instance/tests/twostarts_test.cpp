// Two OS processes of the probe program with the same runtime directory: one stays the instance, the other
// hands its document over through the instance socket and ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testkit/fixture.h"

// Starts the probe twice with a chosen delay and set-up time, waits for both and compares what
// they printed. Each process writes to its own files, which are read only after both have ended.
// Either start may become the instance, so the checks go by the reported role and not by the order
// of starting. Together they show that one process opened the documents and that each lock was
// released on the side that owned it.
extern char **environ;

namespace {

struct Started {
    pid_t pid = -1;
    std::string out, err;
};

// posix_spawn, never fork: this process has runtime threads.
Started spawnProbe(const std::string &doc, int setupMillis, const std::string &dir, const char *tag) {
    // The tag names the output files, so the two starts need different tags; with the same one
    // they would truncate each other's output.
    Started s;
    s.out = dir + "/" + tag + ".out";
    s.err = dir + "/" + tag + ".err";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, s.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&fa, 2, s.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string setup = std::to_string(setupMillis);
    // The 2 makes the second window trigger the shutdown. It also holds when the second start has
    // no document, because an empty window opens then.
    const char *argv[] = {SB_INSTANCE_PROBE, doc.c_str(), setup.c_str(), "2", nullptr};
    // posix_spawn returns an error number and may leave the pid unspecified on failure, so it is
    // set back to -1 for the caller's check.
    if (posix_spawn(&s.pid, SB_INSTANCE_PROBE, &fa, nullptr, const_cast<char **>(argv), environ) != 0) s.pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return s;
}

// Exit status, or -1 after a minute (the probe is killed then).
int waitFor(pid_t pid) {
    for (int i = 0; i < 6000; ++i) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // A probe killed by a signal gives 128 plus the signal number, so SIGSEGV (11) becomes 139
        // and cannot pass for success.
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    // Collects the killed child, which would otherwise remain as a zombie.
    waitpid(pid, nullptr, 0);
    return -1;
}

struct Report {
    std::map<std::string, std::string> facts;
    std::set<std::string> opened;
};

Report readReport(const std::string &file) {
    Report r;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Paths may contain spaces, so these lines must be caught before the split at the last
        // space. Being a set, opened does not show whether a path was reported twice.
        if (line.rfind("opened ", 0) == 0) {
            r.opened.insert(line.substr(7));
            continue;
        }
        // The value is the last word and the key everything before it: "tool ended before return
        // yes" gives the key "tool ended before return" and the value "yes".
        size_t sp = line.rfind(' ');
        if (sp != std::string::npos) r.facts[line.substr(0, sp)] = line.substr(sp + 1);
    }
    return r;
}

std::string slurp(const std::string &file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Timing {
    const char *what;
    int apartMillis;    // the second start this long after the first
    int setupMillis;    // how long each start keeps its application locked in set-up
    bool secondHasNoDocument = false;
};

// GoogleTest prints the parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream &operator<<(std::ostream &os, const Timing &t) { return os << t.what; }

class TwoStarts : public rt_test::SysrootFixture, public ::testing::WithParamInterface<Timing> {};

TEST_P(TwoStarts, OneInstanceRunsAndTheOtherDocumentOpensInIt) {
    const Timing &t = GetParam();
    std::string a = HomeDir() + "/first.sb", b = HomeDir() + "/second.sb";
    // The files must exist before realpath can resolve them. The resolved names are the ones
    // expected in the report, so a symbolic link in the home directory does not matter.
    std::fclose(std::fopen(a.c_str(), "w"));
    std::fclose(std::fopen(b.c_str(), "w"));
    char ca[PATH_MAX], cb[PATH_MAX];
    ASSERT_NE(realpath(a.c_str(), ca), nullptr);
    ASSERT_NE(realpath(b.c_str(), cb), nullptr);

    Started first = spawnProbe(a, t.setupMillis, TmpDir(), "first");
    ASSERT_GT(first.pid, 0);
    if (t.apartMillis) std::this_thread::sleep_for(std::chrono::milliseconds(t.apartMillis));
    Started second = spawnProbe(t.secondHasNoDocument ? "-" : b, t.setupMillis, TmpDir(), "second");
    ASSERT_GT(second.pid, 0);
    int s1 = waitFor(first.pid), s2 = waitFor(second.pid);
    EXPECT_EQ(s1, 0) << slurp(first.err);
    EXPECT_EQ(s2, 0) << slurp(second.err);

    Report r1 = readReport(first.out), r2 = readReport(second.out);
    // The [] operator yields an empty string for a missing role, so two probes that printed
    // nothing fail here with their output shown, before at() below could throw.
    ASSERT_NE(r1.facts["role"], r2.facts["role"]) << slurp(first.out) << slurp(second.out);
    const Report &inst = r1.facts["role"] == "instance" ? r1 : r2;
    const Report &other = r1.facts["role"] == "instance" ? r2 : r1;
    SCOPED_TRACE(slurp(first.out) + "--\n" + slurp(second.out));
    ASSERT_EQ(inst.facts.at("role"), "instance");
    ASSERT_EQ(other.facts.at("role"), "second");

    // the second start's document opened here (without one, an empty window opened)
    std::set<std::string> docs = {ca};
    if (!t.secondHasNoDocument) docs.insert(cb);
    // The first start always has a document, so if it ends up as the second role a release is
    // expected even when the other start had none.
    bool otherHadDocument = !t.secondHasNoDocument || &other == &r1;
    EXPECT_EQ(inst.opened, docs);
    EXPECT_EQ(inst.facts.at("run result"), "1");                 // its own first window took main's lock
    EXPECT_EQ(inst.facts.at("tool ended before return"), "yes");
    EXPECT_EQ(inst.facts.at("broadcast result"), "0");
    EXPECT_EQ(inst.facts.at("window count"), "0");
    // released exactly once on each side: here by the two windows, there by the proxy alone
    EXPECT_EQ(inst.facts.at("main unlocks"), "0");
    EXPECT_EQ(inst.facts.at("window unlocks"), std::to_string(docs.size()));
    EXPECT_EQ(inst.facts.at("free"), "yes");
    EXPECT_EQ(other.facts.at("result"), "0");
    EXPECT_EQ(other.facts.at("main unlocks"), "0");
    EXPECT_EQ(other.facts.at("proxy releases"), otherHadDocument ? "1" : "0");
    EXPECT_EQ(other.facts.at("free"), "yes");
}

// In "during set-up" the second start comes after 50 ms while the instance waits 300 ms before
// running, so it meets an application still being set up.
INSTANTIATE_TEST_SUITE_P(Timings, TwoStarts,
                         ::testing::Values(Timing {"50 ms apart", 50, 0}, Timing {"together", 0, 0},
                                           Timing {"during set-up", 50, 300},
                                           Timing {"second without a document", 50, 0, true}),
                         [](const auto &info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "during set-up" becomes "during_set_up". The results must
                             // stay distinct.
                             std::string n = info.param.what;
                             for (char &c : n)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

} // namespace
