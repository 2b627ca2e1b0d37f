// Saving as a user meets it, on a real window of the program: by route and by what the disk does, the file and
// its icon, the name fields and the document's status, and the one message of a failed save.
#include "appfixture/program.h"
#include "../../app/tests/hookswap.h"
#include "testkit/filefault.h"
#include "testkit/input.h"

#include "app/cmd.h"
#include "app/window.h"
#include "fileio/docopen.h"
#include "fileio/docsave.h"
#include "objects/box.h"
#include "objects/dob.h"
#include "objects/docobject.h"
#include "objects/group.h"
#include "objects/memberindex.h"
#include "sections/section.h"
#include "sections/sections.h"
#include "text/edit.h"
#include "text/te.h"
#include "text/textmodel.h"
#include "plat/stubs/qvshell.h"

#include "plat/icon.h"
#include "plat/reqscript.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

// Runs saves inside a live program window and compares what lands on disk, in the window's name,
// format and status fields, and in the scripted requester answers. Each test starts the program,
// takes the first window's CTAppData and passes jobs to OnWindow, which swaps the command hook and
// picks a menu item so that the job runs in the window's own context. Results come back through
// variables the job captured by reference, so they are read only after OnWindow returns. Slurp
// reads files from the host side and gives "(none)" for one that cannot be opened, which keeps a
// missing file apart from an empty one.
std::string Slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "(none)";
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The test stores a job in job_ and waits on ran_, while the hook function reads the first and
// sets the second. Only one job is held at a time, so a call of OnWindow has to finish before the
// next begins.
class DocSave : public sb_test::ProgramFixture {
protected:
    // Project / Open runs job on the window's process in place of the open command
    static IPTR run(struct Hook *hook, APTR object, APTR message) {
        auto *self = static_cast<DocSave *>(hook->h_Data);
        // Commands other than the open command are answered with 1 and dropped while the swap is
        // in place, so the job runs only for the menu pick.
        if (static_cast<struct CommandMsg *>(message)->cm_Command != CMD_OPEN) return 1;
        self->job_(static_cast<struct WinContext *>(object));
        // Set after the job has returned: once the waiting loop sees it, the variables the job
        // wrote are complete.
        self->ran_ = true;
        return 1;
    }
    // Returns true only if the job ran. A menu pick that fails returns early with the hook still
    // swapped, and TearDown's Restore then puts it back.
    bool OnWindow(struct WinContext *wc, std::function<void(struct WinContext *)> job) {
        job_ = std::move(job);
        // Cleared before the hook goes in, or the true left by the previous job would end the wait
        // at once.
        ran_ = false;
        swap_.Install(wc, reinterpret_cast<HOOKFUNC>(&DocSave::run), this);
        if (!rt_test::PickMenu(wc->wc_Window, 0, 1)) return false;
        // The wait is bounded at 400 rounds, so a command that never arrives makes the test fail
        // instead of hang.
        for (int i = 0; i < 400 && !ran_; i++) rt_WaitTimeout(0, 5000);
        rt_test::Settle();
        swap_.Restore();
        return ran_;
    }
    // Also reached after a failed ASSERT, so the hook and an armed fault are removed here before
    // the base fixture shuts the program down.
    void TearDown() override {
        swap_.Restore();
        rt_test::FileFault::Clear();
        ProgramFixture::TearDown();
    }
    CmdHookSwap swap_;
    std::function<void(struct WinContext *)> job_;
    // Atomic because the hook sets it while the test's loop is polling it.
    std::atomic<bool> ran_{false};
};

// One plain text opened, then saved by route and outcome.
TEST_F(DocSave, ByRouteAndOutcome) {
    struct Case {
        const char *what, *target;
        WORD type;
        int fault;   // 0 none, 1 write, 2 close, 3 replace, 4 the temporary
        bool saved;
        // Null for a save that succeeds; a text here also makes the loop script an answer to the
        // failure requester.
        const char *message;   // the second line of a failed save
    };
    // The failing rows all aim at Home:old.sb, the file rewritten before each round, so the check
    // for unchanged bytes has something to compare. The last row fails without a disk fault,
    // through its format alone.
    const Case cases[] = {
        {"native", "Home:a.sb", FTYPE_NATIVE, 0, true, nullptr},
        {"plain text", "Home:a.txt", FTYPE_ASCII, 0, true, nullptr},
        {"native, write fails", "Home:old.sb", FTYPE_NATIVE, 1, false, "Write error."},
        {"native, close fails", "Home:old.sb", FTYPE_NATIVE, 2, false, "Write error."},
        {"native, replace fails", "Home:old.sb", FTYPE_NATIVE, 3, false, "Write error."},
        {"native, no temporary", "Home:old.sb", FTYPE_NATIVE, 4, false,
         "Disk may be write protected or not available."},
        {"text, write fails", "Home:old.sb", FTYPE_ASCII, 1, false, "Write error."},
        {"a format no writer takes", "Home:old.sb", FTYPE_RTF, 0, false, "Can't open library."},
    };
    // No newline at the end, so the plain text result "one\ntwo\n" shows that the writer adds the
    // last one.
    WriteFile(HomeDir() + "/notes.txt", "one\ntwo");
    Start({"-W", "Home:notes.txt"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(HomeDir() + "/old.sb", "old bytes");
        if (c.message) AnswerEasy(std::string("Could not save document.\n") + c.message, 0);
        LONG result = -1;
        ASSERT_TRUE(OnWindow(wc, [&](struct WinContext *w) {
            auto *d = static_cast<struct CTAppData *>(w->wc_Data);
            // Status and name are reset for each row, since a row that saved leaves
            // DOCSTATUS_LOADED and a name behind. After this, a loaded status or a name can only
            // come from the save under test, and a failed save must leave both as set here.
            d->ad_DocStatus = DOCSTATUS_MODIFIED;
            d->DocName[0] = 0;
            // The fault is armed inside the job, directly before the save, with count 1 for the
            // first such operation. Armed earlier, it could be used up by some other file access.
            switch (c.fault) {
            case 1: rt_test::FileFault::FailWrite(1); break;
            case 2: rt_test::FileFault::FailClose(1); break;
            case 3: rt_test::FileFault::FailRename(1); break;
            case 4: rt_test::FileFault::FailNewFile(1); break;
            default: break;
            }
            result = ctf_SaveFileName(w, reinterpret_cast<CONST_STRPTR>(c.target), c.type);
            // Cleared before the job ends, so the checks below and the next row work on a disk
            // without faults.
            rt_test::FileFault::Clear();
        }));
        // Turns the program's path into the host's: for "Home:a.sb" the part after the colon is
        // "a.sb", giving HomeDir() + "/a.sb".
        const std::string host = HomeDir() + "/" + (std::strchr(c.target, ':') + 1);
        EXPECT_EQ(result != 0, c.saved);
        // The scripted answer is used up only if the requester appeared, so nothing may be left
        // pending.
        EXPECT_EQ(rt_ReqScriptPending(), 0u) << "the failure was told";
        if (c.saved) {
            EXPECT_EQ(std::string(ad->DocName), std::strchr(c.target, ':') + 1);
            EXPECT_EQ(ad->ad_DocStatus, DOCSTATUS_LOADED);
            EXPECT_EQ(ad->ad_DocFormat, c.type);
            if (c.type == FTYPE_ASCII) {
                EXPECT_EQ(Slurp(host), "one\ntwo\n");   // each paragraph ends its line
            } else {
                EXPECT_EQ(Slurp(host).substr(0, 4), "FORM");
            }
            // an icon for native saves only
            EXPECT_EQ(Slurp(host + ".info") != "(none)", c.type == FTYPE_NATIVE);
        } else {
            EXPECT_EQ(std::string(ad->DocName), "");
            EXPECT_EQ(ad->ad_DocStatus, DOCSTATUS_MODIFIED);
            EXPECT_EQ(Slurp(host), "old bytes") << "the file that was there stays";
            EXPECT_EQ(rt_test::FileFault::Temporaries("Home:"), "");
        }
        // Drops an answer that was not used, so one failed row does not disturb the next.
        rt_ReqScriptClear();
    }
    // The last row is a failed save that leaves the document modified, so closing the program
    // asks; answer 1 lets the close go on.
    AnswerEasy("Save changes made to document?", 1);
    EXPECT_EQ(End(), 0);
}

// A document last saved as plain text is saved so again; plain text typed into saves without a word, but one
// that plain text can no longer carry (a second section, formatting, an object) asks first: Cancel leaves the
// file as it was, Yes writes it and the document stays changed, so the close still asks.
TEST_F(DocSave, ALossyPlainSaveAsksOnce) {
    const std::string kLoses = "Plain text keeps only this section's text: other sections, objects and formatting are not "
                               "saved.\nSave as plain text?";
    WriteFile(HomeDir() + "/notes.txt", "one\ntwo");
    Start({"-W", "Home:notes.txt"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    // Saves in the document's present format and returns the writer's code, or 99 if the job never
    // ran. The status is set to modified first, so a loaded status afterwards is the save's own
    // doing.
    auto save = [&] {
        LONG r = 99;
        EXPECT_TRUE(OnWindow(wc, [&](struct WinContext *w) {
            auto *d = static_cast<struct CTAppData *>(w->wc_Data);
            d->ad_DocStatus = DOCSTATUS_MODIFIED;
            r = ctf_SaveDoc(w, d, d->ad_DocFormat, 1);
        }));
        return r;
    };
    // the import exported to text, then typed into: saved at once
    ASSERT_TRUE(OnWindow(wc, [](struct WinContext *w) {
        // Saving under FTYPE_ASCII makes that the document's format, which the later calls of
        // save() then use. The insertion puts "new " before "one", hence "new one" in the file.
        ASSERT_NE(ctf_SaveFileName(w, reinterpret_cast<CONST_STRPTR>("Home:notes.txt"), FTYPE_ASCII), 0);
        auto *d = static_cast<struct CTAppData *>(w->wc_Data);
        tcb_InsertString(d->ad_CurSection->sec_main, reinterpret_cast<CONST_STRPTR>("new "), 1);
    }));
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    ASSERT_EQ(ad->ad_DocFormat, FTYPE_ASCII);
    EXPECT_EQ(save(), FLTRC_OK);
    EXPECT_EQ(Slurp(HomeDir() + "/notes.txt"), "new one\ntwo\n");
    EXPECT_EQ(ad->ad_DocStatus, DOCSTATUS_LOADED);

    // Each undo must take back the whole of its make: the next row has to be the only reason for
    // the question, and the save after the loop expects none.
    struct Change {
        const char *what;
        std::function<void(struct WinContext *, struct CTAppData *)> make, undo;
    };
    // Lives outside the table because the last row's make creates the object and its undo needs
    // the same pointer.
    struct DocObject *box = nullptr;
    const Change changes[] = {
        {"a second section",
         [](struct WinContext *w, struct CTAppData *) { ASSERT_NE(sect_Create(w, SECT_MAIN, 1, nullptr, nullptr), nullptr); },
         [](struct WinContext *w, struct CTAppData *d) { ASSERT_NE(sect_DeleteCmd(w, d, 1, 1), 0); }},
        {"a bold run",
         [](struct WinContext *, struct CTAppData *d) {
             // Sets the style directly on the first run of the first paragraph of Main section 0,
             // so the text stays the same and only formatting is at stake.
             TA_ARRAY(reinterpret_cast<struct TextPara *>(sect_Find(d, SECT_MAIN, 0, -1, nullptr, nullptr)->sec_main->te_Paras.mlh_Head))[0].Style = TAS_BOLD;
         },
         [](struct WinContext *, struct CTAppData *d) {
             TA_ARRAY(reinterpret_cast<struct TextPara *>(sect_Find(d, SECT_MAIN, 0, -1, nullptr, nullptr)->sec_main->te_Paras.mlh_Head))[0].Style = 0;
         }},
        {"a box",
         [&box](struct WinContext *, struct CTAppData *d) {
             // The box is given the page code of the view it joins, section 0's body, before it is
             // added, so object and container agree on the page.
             APTR view = view_New(d, DOB_PAGECODE(SECT_MAIN, 0, DOB_LAYER_BODY));
             ASSERT_NE(view, nullptr);
             const struct TagItem tags[] = {{DOBA_Document, IPTR(d)}, {DOBA_Width, 100}, {DOBA_Height, 100}, {TAG_DONE, 0}};
             box = static_cast<struct DocObject *>(NewShellObjectA(nullptr, BOX_CLASS, tags));
             ASSERT_NE(box, nullptr);
             dob_SetPage(box, DOB_PAGECODE(SECT_MAIN, 0, DOB_LAYER_BODY));
             struct dobMember add = {DOBM_ADDMEMBER, box};
             DoShellMethodA(view, &add);
         },
         [&box](struct WinContext *, struct CTAppData *) { dob_SetPage(box, DOB_PAGE_DELETED); }},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(OnWindow(wc, [&](struct WinContext *w) { c.make(w, static_cast<struct CTAppData *>(w->wc_Data)); }));
        // Known bytes replace the last save's output, so both a declined and an accepted save show
        // in the file.
        WriteFile(HomeDir() + "/notes.txt", "as it was");
        // Answer 1 is the Cancel of this requester and answer 0, used below, its Yes.
        AnswerEasy(kLoses, 1);
        EXPECT_EQ(save(), SAVE_DECLINED);
        EXPECT_EQ(rt_ReqScriptPending(), 0u) << "the question came";
        EXPECT_EQ(Slurp(HomeDir() + "/notes.txt"), "as it was");
        AnswerEasy(kLoses, 0);
        EXPECT_EQ(save(), FLTRC_OK);
        EXPECT_EQ(rt_ReqScriptPending(), 0u) << "the question came";
        EXPECT_NE(Slurp(HomeDir() + "/notes.txt"), "as it was") << "the current section's text written";
        EXPECT_EQ(ad->ad_DocStatus, DOCSTATUS_MODIFIED) << "what the file lost is still only in the window";
        EXPECT_EQ(ad->ad_DocFormat, FTYPE_ASCII);
        rt_ReqScriptClear();
        ASSERT_TRUE(OnWindow(wc, [&](struct WinContext *w) { c.undo(w, static_cast<struct CTAppData *>(w->wc_Data)); }));
    }
    // as plain text can carry it again: no question
    EXPECT_EQ(save(), FLTRC_OK);
    // The box still exists here, only moved to DOB_PAGE_DELETED, so a deleted object does not
    // count as something plain text would lose.
    EXPECT_EQ(ad->ad_DocStatus, DOCSTATUS_LOADED);
    EXPECT_EQ(End(), 0);
}

// Paths a save never acts on: nothing is written and the names stay; the icon of a second save keeps its place.
TEST_F(DocSave, PathsRefusedAndAnIconKept) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    // The directory path is 5 + 120 + 1 + 120 = 246 characters; a slash and a name of 20 bring it
    // to 267, past the 255 limit.
    const std::string deep = "Home:" + std::string(120, 'd') + "/" + std::string(120, 'e');
    ASSERT_TRUE(OnWindow(wc, [&](struct WinContext *) {
        const std::string top = "Home:" + std::string(120, 'd');
        // The outer directory has to exist before the inner one. Both are really made, so the long
        // path is refused for its length and not for a missing directory. CreateDir returns a
        // lock, which has to be released.
        if (BPTR l = CreateDir(reinterpret_cast<CONST_STRPTR>(top.c_str()))) UnLock(l);
        if (BPTR l = CreateDir(reinterpret_cast<CONST_STRPTR>(deep.c_str()))) UnLock(l);
    }));
    const struct {
        const char *what;
        std::string path;
    } refused[] = {
        {"ends in a slash", "Home:docs/"},
        {"a name of 48 characters", "Home:" + std::string(48, 'n')},
        {"no such directory", "Home:nowhere/a.sb"},
        {"256 characters", "Home:" + std::string(250, 'p')},
        {"directory and name beyond 255", deep + "/" + std::string(20, 'f')},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.what);
        LONG result = -1;
        ASSERT_TRUE(OnWindow(wc, [&](struct WinContext *w) {
            result = ctf_SaveFileName(w, reinterpret_cast<CONST_STRPTR>(r.path.c_str()), FTYPE_NATIVE);
        }));
        EXPECT_EQ(result, 0);
        EXPECT_EQ(ad->DocName[0], 0);
        // DocPath may be empty or hold some other path, but no part of the refused long name may
        // have reached it.
        EXPECT_EQ(ad->DocPath[0] == 0 || std::string(ad->DocPath).find(std::string(20, 'f')) == std::string::npos,
                  true);
    }
    // a second save keeps the icon's place
    LONG first = 0, second = 0;
    LONG x = 0;
    ASSERT_TRUE(OnWindow(wc, [&](struct WinContext *w) {
        first = ctf_SaveFileName(w, reinterpret_cast<CONST_STRPTR>("Home:kept.sb"), FTYPE_NATIVE);
        if (struct DiskObject *icon = GetDiskObject(reinterpret_cast<CONST_STRPTR>("Home:kept.sb"))) {
            // Stands for an icon the user has placed: the position is written to the icon file
            // between the two saves, and the second save must carry it over.
            icon->do_CurrentX = 40;
            PutDiskObject(reinterpret_cast<CONST_STRPTR>("Home:kept.sb"), icon);
            FreeDiskObject(icon);
        }
        second = ctf_SaveFileName(w, reinterpret_cast<CONST_STRPTR>("Home:kept.sb"), FTYPE_NATIVE);
        if (struct DiskObject *icon = GetDiskObject(reinterpret_cast<CONST_STRPTR>("Home:kept.sb"))) {
            // x starts at 0, so an icon missing after the second save fails the check for 40 as
            // well.
            x = icon->do_CurrentX;
            FreeDiskObject(icon);
        }
    }));
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(End(), 0);
}

} // namespace
