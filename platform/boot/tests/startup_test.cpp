// The start-up object: the runtime is up before main, main's arguments come through, and rt_Shutdown
// (with the exit set) runs after main returns.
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

TEST_F(Startup, BootsBeforeMainAndShutsDownAfterIt) {
    EXPECT_EQ(run(std::string(SB_STARTUP_PROBE) + " one 'two words'"),
              "booted 1\ntask yes\narg one\narg two words\nexit set ran\nstatus 0\n");
}

} // namespace
