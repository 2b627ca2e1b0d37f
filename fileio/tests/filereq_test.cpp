// The file requesters over scripted answers: the result forms, the directory remembered per kind, cancels and
// choices that do not fit.
#include "fileio/filereq.h"

#include "req_fixture.h"

#include <string>
#include <vector>

namespace {

class FileReq : public req_test::ReqFixture {
protected:
    void SetUp() override {
        ReqFixture::SetUp();
        for (const char *d : {"Home:docs", "Home:docs/pics", "Home:macros", "Home:start"}) {
            BPTR l = CreateDir(reinterpret_cast<CONST_STRPTR>(d));
            ASSERT_NE(l, 0) << d;
            UnLock(l);
        }
    }
    void TearDown() override {
        freq_FreeAslRequest(&wc_);
        for (BPTR *l : {&shared_->as_DocDrawer, &shared_->as_FontDrawer, &shared_->as_GfxDrawer,
                        &shared_->as_MacroDrawer, &shared_->as_MacroDrawer2, &shared_->as_TextClipDrawer,
                        &shared_->as_TemplateDrawer})
            if (*l) UnLock(*l);
        ReqFixture::TearDown();
    }
    static BPTR LockOn(const char *path) { return Lock(reinterpret_cast<CONST_STRPTR>(path), SHARED_LOCK); }
    static std::string NameOf(BPTR lock) {
        char buf[256] = "";
        if (!lock || !NameFromLock(lock, reinterpret_cast<STRPTR>(buf), sizeof buf)) return "<none>";
        return buf;
    }
    std::string Remembered(WORD kind) {
        BPTR l = ctf_GetLastDirLock(&wc_, kind);
        std::string s = NameOf(l);
        if (l) UnLock(l);
        return s;
    }
    static std::string Choose(const std::string &title, const std::string &file) {
        return "answer file \"" + title + "\"\n  file \"" + file + "\"\nend\n";
    }
    char path_[FREQ_PATH_SIZE] = "unchanged";
    char name_[FREQ_NAME_SIZE] = "unchanged";
};

// The three result forms: directory and name apart, with or without the separator, and the full path.
TEST_F(FileReq, ResultForms) {
    struct Case {
        WORD slash;
        bool withName;
        const char *path, *name;
    } cases[] = {
        {0, true, "Home:docs", "a.sb"},
        {1, true, "Home:docs/", "a.sb"},
        {0, false, "Home:docs/a.sb", "unchanged"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        Script(Choose("Open Document", "Home:docs/a.sb"));
        std::strcpy(name_, "unchanged");
        ASSERT_TRUE(ctf_FileReq(&wc_, path_, c.slash, c.withName ? name_ : nullptr, 0, 3, 0, FREQ_KIND_DOCUMENTS));
        EXPECT_STREQ(path_, c.path);
        EXPECT_STREQ(name_, c.name);
    }
    EXPECT_TRUE(ad_->ad_Prefs.dp_DocPrefs.dp_Options & DOCOPT_SYSFREQ);
}

// A choice is remembered for its kind and the next requester of that kind starts there; kind 4 stays the
// start-up macro drawer, and a kind without a drawer gives the current directory.
TEST_F(FileReq, DirectoryRememberedPerKind) {
    shared_->as_MacroDrawer2 = LockOn("Home:start");
    Script(Choose("Open Graphic", "Home:docs/pics/x.iff") +
           "answer file \"Open Graphic\"\n  expect 3 text \"Home:docs/pics\"\n  cancel\nend\n" +
           Choose("Select ARexx Script", "Home:macros/m.rexx"));
    ASSERT_TRUE(ctf_FileReq(&wc_, path_, 0, nullptr, 7, 3, 0, FREQ_KIND_GRAPHICS));
    EXPECT_STREQ(path_, "Home:docs/pics/x.iff");
    EXPECT_EQ(Remembered(FREQ_KIND_GRAPHICS), "Home:docs/pics");
    EXPECT_FALSE(ctf_FileReq(&wc_, path_, 0, nullptr, 7, 3, 0, FREQ_KIND_GRAPHICS));
    ASSERT_TRUE(ctf_SelectMacro(&wc_, path_));
    EXPECT_STREQ(path_, "Home:macros/m.rexx");
    EXPECT_EQ(Remembered(FREQ_KIND_MACROS), "Home:macros");
    EXPECT_EQ(Remembered(FREQ_KIND_MACROS2), "Home:start");
    BPTR other = LockOn("Home:docs");
    ctf_SaveLastDirLock(&wc_, other, FREQ_KIND_MACROS2);
    ctf_SaveLastDirLock(&wc_, other, 9);
    UnLock(other);
    EXPECT_EQ(Remembered(FREQ_KIND_MACROS2), "Home:start");
    BPTR cur = CurrentDir(0);
    CurrentDir(cur);
    EXPECT_EQ(Remembered(9), NameOf(cur));
    // the box the requester had is kept for the next one
    EXPECT_NE(shared_->as_FileReqBox[2], -1);
}

// Cancel, an empty name and a choice that does not fit all answer FALSE, leave the buffers and remember
// nothing.
TEST_F(FileReq, RefusedChoices) {
    const std::string longName(FREQ_NAME_SIZE, 'n');
    const std::string deep = "Home:" + std::string(120, 'd');
    BPTR l = CreateDir(reinterpret_cast<CONST_STRPTR>(deep.c_str()));
    ASSERT_NE(l, 0);
    UnLock(l);
    struct Case {
        const char *what;
        std::string answer;
        bool withName;
    } cases[] = {
        {"cancel", "answer file \"\"\n  cancel\nend\n", true},
        {"empty name", Choose("", "Home:docs/"), true},
        {"name too long", Choose("", "Home:docs/" + longName), true},
        {"path too long", Choose("", deep + "/" + std::string(140, 'f')), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Script(c.answer);
        std::strcpy(path_, "unchanged");
        EXPECT_FALSE(ctf_FileReq(&wc_, path_, 0, c.withName ? name_ : nullptr, 0, 3, 0, FREQ_KIND_DOCUMENTS));
        EXPECT_STREQ(path_, "unchanged");
        EXPECT_STREQ(name_, "unchanged");
        EXPECT_EQ(shared_->as_DocDrawer, 0);
    }
    Script("answer file \"Select Text Clip\"\n  cancel\nend\n");
    EXPECT_FALSE(ctf_SelectClip(&wc_, path_));
    EXPECT_STREQ(path_, "");
}

// A requester opened over a dialog belongs to the document window under it; the start lock is taken over.
TEST_F(FileReq, DialogLeadsToItsDocumentWindow) {
    struct WinContext dialog;
    std::memset(&dialog, 0, sizeof dialog);
    dialog.wc_App = &app_;
    dialog.wc_GUI.gui_IsRequester = 1;
    dialog.wc_GUI.gui_Parent = &wc_;
    Script("answer file \"Delete File\"\n  expect 3 text \"Home:start\"\n  file \"Home:docs/a.sb\"\nend\n");
    ASSERT_TRUE(ctf_FileReq(&dialog, path_, 0, name_, 10, 2, LockOn("Home:start"), FREQ_KIND_DOCUMENTS));
    EXPECT_NE(ad_->ad_AslRequest, nullptr);
    EXPECT_EQ(Remembered(FREQ_KIND_DOCUMENTS), "Home:docs");
    freq_FreeAslRequest(&wc_);
    EXPECT_EQ(ad_->ad_AslRequest, nullptr);
    // a requester standing alone has data of its own: the shell's file requester runs, nothing is written there
    std::vector<UBYTE> own(sizeof(struct CTAppData), 0xAB);
    dialog.wc_GUI.gui_Parent = nullptr;
    dialog.wc_Data = own.data();
    Script(Choose("Open Document", "Home:docs/a.sb"));
    ASSERT_TRUE(ctf_FileReq(&dialog, path_, 0, nullptr, 0, 3, 0, FREQ_KIND_NONE));
    EXPECT_STREQ(path_, "Home:docs/a.sb");
    EXPECT_EQ(own, std::vector<UBYTE>(sizeof(struct CTAppData), 0xAB));
}

// A save requester runs in save mode; an existing file is asked about: No asks again, Yes takes it and leaves
// the file for the caller's save to replace, Cancel ends with nothing chosen.
TEST_F(FileReq, SaveAsksBeforeAnExistingFile) {
    for (const char *f : {"Home:docs/old.sb", "Home:docs/other.sb"}) {
        BPTR h = Open(reinterpret_cast<CONST_STRPTR>(f), MODE_NEWFILE);
        ASSERT_NE(h, 0);
        Close(h);
    }
    struct Case {
        const char *what;
        std::vector<LONG> answers;   // the overwrite question's buttons: 0 Yes, 1 No, 2 Cancel
        std::string files;
        UWORD result;
        const char *path;
    } cases[] = {
        {"new file", {}, Choose("Save Preferences", "Home:docs/new.sb"), 1, "Home:docs/new.sb"},
        {"yes", {0}, Choose("Save Preferences", "Home:docs/old.sb"), 1, "Home:docs/old.sb"},
        {"no, then a new one", {1},
         Choose("Save Preferences", "Home:docs/old.sb") + Choose("Save Preferences", "Home:docs/new2.sb"), 1,
         "Home:docs/new2.sb"},
        {"no, then cancel", {1, 2},
         Choose("Save Preferences", "Home:docs/old.sb") + Choose("Save Preferences", "Home:docs/other.sb"), 0,
         "Home:docs/"},
        {"requester cancelled", {}, "answer file \"Save Preferences\"\n  cancel\nend\n", 0, "Home:docs/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Script(c.files);
        for (LONG a : c.answers) PushEasy(a);
        std::strcpy(path_, "Home:docs/");
        EXPECT_EQ(ctf_SaveFileReq(&wc_, path_, 0, nullptr, 12, 3, 0, FREQ_KIND_NONE), c.result);
        EXPECT_STREQ(path_, c.path);
        EXPECT_EQ(ad_->ad_WinState & WINSTATE_SAVEMODE, 0);
        EXPECT_EQ(rt_ReqScriptPending(), 0u);
    }
    BPTR kept = LockOn("Home:docs/old.sb");
    EXPECT_NE(kept, 0);
    if (kept) UnLock(kept);
    EXPECT_EQ(Debug().Count("[REQ] easy"), 4) << "one question for every existing file chosen";
}

} // namespace
