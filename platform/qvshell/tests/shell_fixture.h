// The fixture of the shell's tests: a booted runtime with qvshell.library open as the stubs' QvShellBase.
#pragma once

#include "testkit/fixture.h"

#include "plat/stubs/qvshell.h"

#include <gtest/gtest.h>

#include <cstring>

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

// A plain window on the default public screen of this size, without a size limit (the test adds the rest).
inline struct AppWindowDesc PlainWindowDesc(LONG width, LONG height) {
    struct AppWindowDesc d;
    std::memset(&d, 0, sizeof d);
    d.awd_ScreenType = WBENCHSCREEN;
    d.awd_Width = width;
    d.awd_Height = height;
    d.awd_MaxWidth = d.awd_MaxHeight = -1;
    return d;
}

} // namespace qvs_test
