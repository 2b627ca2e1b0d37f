// The start-up object: the runtime is up before main, main's arguments come through with host paths
// converted, and rt_Shutdown (with the exit set) runs after main returns. A program that ends without
// rt_Shutdown ends cleanly.
#include "testkit/fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class Startup : public rt_test::SysrootFixture {};

std::string run(const std::string &command) {
    std::string out;
    FILE *p = ::popen(command.c_str(), "r");
    if (!p) return out;
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = ::pclose(p);
    out += "status " + std::to_string(status) + "\n";
    return out;
}

// The probe inherits the fixture's environment (HOME is the test's own home directory).
TEST_F(Startup, BootsBeforeMainAndShutsDownAfterIt) {
    std::fclose(std::fopen((HomeDir() + "/doc.sb").c_str(), "w"));
    EXPECT_EQ(run(std::string(SB_STARTUP_PROBE) + " one 'two words' " + HomeDir() + "/doc.sb"),
              "booted 1, for statics 1\ntask yes\narg one\narg two words\narg Home:doc.sb\nexit set ran\nstatus 0\n");
}

// Ending without rt_Shutdown while the layer's threads run: the process ends with its own status, after the
// exit set, and nothing aborts on the way out.
TEST_F(Startup, AProcessEndingWithoutShutdownEndsCleanlyWithItsOwnStatus) {
    const struct {
        const char *how;
        int status;
    } cases[] = {{"return", 0}, {"return", 5}, {"exit", 7}, {"process", 3}};
    for (const auto &c : cases) {
        const std::string out =
            run(std::string(SB_EXIT_PROBE) + " " + c.how + " " + std::to_string(c.status) + " 2>&1");
        EXPECT_EQ(out, "exit set ran\nstatus " + std::to_string(c.status << 8) + "\n") << c.how;
    }
}

} // namespace
