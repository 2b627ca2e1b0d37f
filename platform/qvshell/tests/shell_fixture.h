// The fixture of the shell's tests: a booted runtime with qvshell.library open as the stubs' QvShellBase.
#pragma once

#include "testkit/fixture.h"

#include "plat/stubs/qvshell.h"

#include <gtest/gtest.h>

namespace qvs_test {

class ShellFixture : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        rt_test::SysrootFixture::SetUp();
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        ASSERT_NE(QvShellBase, nullptr);
    }
    void TearDown() override {
        if (QvShellBase) CloseLibrary(&QvShellBase->qb_Library);
        QvShellBase = nullptr;
        rt_test::SysrootFixture::TearDown();
    }
};

} // namespace qvs_test
