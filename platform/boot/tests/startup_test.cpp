// The start-up object: the runtime is up before main, main's arguments come through with host paths
// converted, and rt_Shutdown (with the exit set) runs after main returns.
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

} // namespace
