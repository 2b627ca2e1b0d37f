// The object program tests' window, its tabbed dialogs answered from the script in secdlg_test::g_tabbed as
// each one opens (the script emptied after every test).
#pragma once

#include "../../app/tests/object_helpers.h"
#include "../../sections/dialogs/tests/tabscript.h"

#include "gui/tabpages.h"

namespace obdlg_test {

class TabbedObjectWindow : public sb_test::ObjectWindowFixture {
protected:
    void SetUp() override {
        ObjectWindowFixture::SetUp();
        tpg_SetOpenedSeam(secdlg_test::loadTabbed);
    }
    void TearDown() override {
        tpg_SetOpenedSeam(nullptr);
        secdlg_test::g_tabbed.clear();
        ObjectWindowFixture::TearDown();
    }
};

} // namespace obdlg_test
