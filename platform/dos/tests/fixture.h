// A small sysroot fixture for the dos tests: its own temporary tree, environment pointed into it,
// the runtime booted with the host working directory at Home:.
#pragma once

#include "plat/boot.h"
#include "plat/dos.h"

#include <gtest/gtest.h>
#include <string>

class DosTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // environment only (for tests that boot with their own arguments or settings)
    void Prepare();
    void Boot(int argc = 0, char **argv = nullptr);

    std::string root;   // the fixture's host directory
    std::string home, sys, prog, config, runtime, tmp;

    std::string HostOf(const std::string &rel) const { return root + "/" + rel; }
    void WriteHost(const std::string &hostPath, const std::string &content) const;
    std::string ReadHost(const std::string &hostPath) const;
    void MkdirHost(const std::string &hostPath) const;
    std::string NameOf(BPTR lock) const;

private:
    std::string savedCwd_;
    bool booted_ = false;
};
