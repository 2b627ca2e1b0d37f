// Save As and Open of the dialog: a set saved where the requesters start is opened again; a set from another
// drawer is opened from where it was chosen.
#include "dlg_fixture.h"

#include "app/dispatch.h"
#include "app/stddir.h"
#include "app/winproc.h"
#include "fileio/filereq.h"

#include "plat/dos.h"

using namespace pfd_test;

namespace {

class Sets : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        NewList(&ad_->DeferredCmdQueue);
    }
    // an opened set makes a new document: the window's own end frees it
    void TearDown() override {
        ctm_FreeMain(&wc_);
        DialogFixture::TearDown();
    }
    // The sets' drawer as the requester shows it.
    std::string Shown(const std::string &dir) {
        char name[256] = {0};
        BPTR lock = Lock(reinterpret_cast<CONST_STRPTR>(dir.c_str()), SHARED_LOCK);
        if (lock) {
            NameFromLock(lock, reinterpret_cast<STRPTR>(name), sizeof name);
            UnLock(lock);
        }
        return name;
    }
    std::string FilesDir() {
        char dir[256];
        m_GetStdDir(dir, STDDIR_FILES);
        return dir;
    }
    static std::string File(const std::string &title, const std::string &checks, const std::string &path) {
        return "answer file \"" + title + "\"\n" + checks + "  file \"" + path + "\"\n";
    }
};

TEST_F(Sets, SavedThenOpenedAgain) {
    const std::string files = FilesDir();
    const std::string drawer = Shown(files);
    ASSERT_FALSE(drawer.empty());
    ad_->ad_Prefs.dp_DocPrefs.dp_TabInterval = 999;
    // both requesters start in the sets' drawer
    Script("answer modal \"Project Preferences\"\n  press 2 1\n" +
           File("Save Preferences", "  expect 3 text \"" + drawer + "\"\n", files + "myset.prefs"));
    EXPECT_EQ(pfd_DoPrefs(&wc_, CMD_DOCITEMPREFS, 0), 1);
    shared_->as_Prefs.as_DocPrefs.dp_TabInterval = 90;
    Script("answer modal \"Project Preferences\"\n  press 2 2\n" +
           File("Open Preferences", "  expect 3 text \"" + drawer + "\"\n", files + "myset.prefs"));
    struct rt_ReqAnswer no = {};   // the changes of the first run are not saved
    no.ra_Kind = RQK_EASY;
    no.ra_Button = 1;
    rt_ReqScriptPush(&no);
    EXPECT_EQ(pfd_DoPrefs(&wc_, CMD_DOCITEMPREFS, 0), 2);
    EXPECT_EQ(WORD(shared_->as_Prefs.as_DocPrefs.dp_TabInterval), 999);
}

TEST_F(Sets, OpenedFromAnotherDrawer) {
    ASSERT_EQ(WORD(shared_->as_Prefs.as_DocPrefs.dp_TabInterval), 360);
    shared_->as_Prefs.as_DocPrefs.dp_TabInterval = 540;
    BPTR lock = CreateDir(reinterpret_cast<CONST_STRPTR>("T:sets"));
    if (lock) UnLock(lock);
    ASSERT_EQ(prf_SavePrefsFile(shared_.get(), reinterpret_cast<CONST_STRPTR>("T:sets/other.prefs"),
                                PRF_FLAG_USER | PRF_FLAG_STYLES), 0);
    shared_->as_Prefs.as_DocPrefs.dp_TabInterval = 90;
    Script("answer file \"Open Preferences\"\n  file \"T:sets/other.prefs\"\n");
    prf_OpenPrefSet(&wc_);
    EXPECT_EQ(WORD(shared_->as_Prefs.as_DocPrefs.dp_TabInterval), 540);
}

} // namespace
