// The fixture of the preference and file tests: a booted runtime with qvshell open as the program opens it.
#pragma once

#include "testkit/fixture.h"
#include "plat/exec.h"
#include "plat/qvshell.h"

extern "C" struct QvShellBase *QvShellBase;

class ShellFixture : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        SysrootFixture::SetUp();
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        ASSERT_NE(QvShellBase, nullptr);
    }
    void TearDown() override {
        if (QvShellBase) CloseLibrary(&QvShellBase->qb_Library);
        QvShellBase = nullptr;
        SysrootFixture::TearDown();
    }
};

// Packed fields are compared by value: gtest would bind a reference to a possibly odd address.
namespace prf_test {
template <typename T> T val(T v) { return v; }
} // namespace prf_test
#define EXPECT_V(a, b) EXPECT_EQ(prf_test::val(a), prf_test::val(b))
