// The dos tests run on the test kit's sysroot fixture with the host working directory at Home:, so that
// the main process's current directory is Home: after boot.
#pragma once

#include "plat/boot.h"
#include "plat/dos.h"
#include "testkit/fixture.h"

#include <string>

class DosTest : public rt_test::SysrootFixture {
protected:
    void PrepareSysroot() override;
    void TearDown() override;

    // Shut down and boot again, e.g. after changing the environment or with arguments.
    void Reboot(int argc = 0, char **argv = nullptr);

    std::string root, home, sys, prog, config, runtime, tmp;

    void WriteHost(const std::string &hostPath, const std::string &content) const;
    std::string ReadHost(const std::string &hostPath) const;
    void MkdirHost(const std::string &hostPath) const;
    std::string NameOf(BPTR lock) const;

private:
    std::string savedCwd_;
};
