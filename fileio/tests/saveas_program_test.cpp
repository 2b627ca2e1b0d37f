// Saving under a name the person chooses, on a real window of the program: Save Text Clip, Save As and Export
// with their requesters, the overwrite question, the format list (the program's own formats, and those of a
// file-type library in the program's library directory), and the directories the requesters remember.
#include "appfixture/program.h"
#include "../../app/tests/hookswap.h"
#include "testkit/filefault.h"
#include "testkit/input.h"

#include "docfile.h"

#include "app/cmd.h"
#include "app/dispatch.h"
#include "app/window.h"
#include "app/winproc.h"
#include "plat/stubs/qvshell.h"
#include "fileio/docopen.h"
#include "fileio/docsave.h"
#include "fileio/filereq.h"

#include "plat/intuition.h"
#include "plat/reqscript.h"
#include "plat/utility.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

std::string Slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "(none)";
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Choose(const std::string &title, const std::string &file) {
    return "answer file \"" + title + "\"\n  file \"" + file + "\"\nend\n";
}

class SaveAs : public sb_test::ProgramFixture {
protected:
    void PrepareSysroot() override {
        ProgramFixture::PrepareSysroot();
        if (!withTypes_) return;
        // the stand-in file-type library, in this test's own library directory under the real name
        const std::string link = ProgDir() + "/Libs/sbfiletype.library";
        std::filesystem::remove(link);
        std::filesystem::create_symlink(std::string(SB_PROGDIR) + "/Libs/stubfiletype.library", link);
    }
    // Project / Open runs job on the window's process in place of the open command
    static IPTR run(struct Hook *hook, APTR object, APTR message) {
        auto *self = static_cast<SaveAs *>(hook->h_Data);
        if (static_cast<struct CommandMsg *>(message)->cm_Command != CMD_OPEN) return 1;
        self->job_(static_cast<struct WinContext *>(object));
        self->ran_ = true;
        return 1;
    }
    bool OnWindow(struct WinContext *wc, std::function<void(struct WinContext *)> job) {
        job_ = std::move(job);
        ran_ = false;
        swap_.Install(wc, reinterpret_cast<HOOKFUNC>(&SaveAs::run), this);
        // sent to this window's port: with two windows a menu pick would reach the active one
        struct MsgPort *reply = CreateIPCPort(nullptr, 0, 0);
        if (!reply) return false;
        struct qvIPCM *m = SendIPCMsg(nullptr, reply, wc->wc_IPCPort, IPCCMD_RUNCOMMAND, CMD_OPEN, 0, 0, 0);
        if (m) {
            WaitPort(reply);
            GetMsg(reply);
            FreeIPCMsg(m);
        }
        DeleteIPCPort(reply);
        for (int i = 0; i < 400 && !ran_; i++) rt_WaitTimeout(0, 5000);
        rt_test::Settle();
        swap_.Restore();
        return ran_;
    }
    // A command through the dispatcher, on the window's process.
    LONG Command(struct WinContext *wc, ULONG cmd) {
        LONG result = -1;
        EXPECT_TRUE(OnWindow(wc, [&](struct WinContext *w) { result = Dispatch(w, cmd); }));
        return result;
    }
    // The window's own command hook for the call (the test's is in its place while the job runs).
    LONG Dispatch(struct WinContext *w, ULONG cmd) {
        auto *ad = static_cast<struct CTAppData *>(w->wc_Data);
        const struct Hook mine = ad->ad_CmdHook;
        ad->ad_CmdHook = swap_.saved;
        const LONG result = cmd_RunNow(w, cmd, 0, 0, 0);
        ad->ad_CmdHook = mine;
        return result;
    }
    static void Script(const std::string &text) { ASSERT_TRUE(rt_ReqScriptLoad(text.c_str())); }
    struct WinContext *StartWith(const std::string &text) {
        WriteFile(HomeDir() + "/notes.txt", text);
        Start({"-W", "Home:notes.txt"});
        if (!WaitForWindows(1)) return nullptr;
        return Windows()[0];
    }
    void Quit() {
        AnswerEasy("Save changes made to document?", 1);
        EXPECT_EQ(End(), 0);
    }
    void TearDown() override {
        swap_.Restore();
        rt_test::FileFault::Clear();
        ProgramFixture::TearDown();
    }
    bool withTypes_ = false;
    CmdHookSwap swap_;
    std::function<void(struct WinContext *)> job_;
    std::atomic<bool> ran_{false};
};

// Save Text Clip writes the selection as a clip in the text clip drawer; an existing clip is asked about and
// only Yes replaces it; a failed write says so and keeps the clip that was there.
TEST_F(SaveAs, TextClipAskedForAndWritten) {
    struct Case {
        const char *what;
        const char *file;
        LONG answer;   // the overwrite question: -1 not asked, 0 Yes, 1 No, 2 Cancel
        int fault;     // 1: the write fails
        bool written;
    };
    const Case cases[] = {
        {"a new clip", "Home:clips/new.clip", -1, 0, true},
        {"an existing one, Yes", "Home:clips/old.clip", 0, 0, true},
        {"an existing one, No", "Home:clips/old.clip", 1, 0, false},
        {"an existing one, Cancel", "Home:clips/old.clip", 2, 0, false},
        {"the write fails", "Home:clips/old.clip", 0, 1, false},
    };
    std::filesystem::create_directories(HomeDir() + "/clips");
    struct WinContext *wc = StartWith("one\ntwo");
    ASSERT_NE(wc, nullptr);
    EXPECT_EQ(Command(wc, CMD_SAVETEXTCLIP), 0) << "nothing selected: no requester";
    EXPECT_EQ(Command(wc, CMD_SELECTALL), 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(HomeDir() + "/clips/old.clip", "old clip");
        std::filesystem::remove(HomeDir() + "/clips/new.clip");
        Script(Choose("Save Text Clip", c.file));
        if (c.answer >= 0) AnswerEasy("A file with this path name already exists.\nDo you want to replace it?", c.answer);
        if (c.fault) AnswerEasy("Could not save document.\nWrite error.", 0);
        if (c.fault) rt_test::FileFault::FailWrite(1);
        const LONG result = Command(wc, CMD_SAVETEXTCLIP);
        rt_test::FileFault::Clear();
        EXPECT_EQ(result != 0, c.written);
        EXPECT_EQ(rt_ReqScriptPending(), 0u);
        const std::string bytes = Slurp(HomeDir() + "/" + (std::strchr(c.file, ':') + 1));
        if (c.written) {
            EXPECT_EQ(bytes.substr(0, 4), "FORM");
            EXPECT_EQ(bytes.substr(8, 4), "FTXT");
            EXPECT_NE(bytes.find("one"), std::string::npos);
            EXPECT_NE(bytes.find("two"), std::string::npos);
        } else {
            EXPECT_EQ(Slurp(HomeDir() + "/clips/old.clip"), "old clip");
        }
        EXPECT_EQ(rt_test::FileFault::Temporaries("Home:clips"), "");
        rt_ReqScriptClear();
    }
    // the next clip requester starts where the last one was chosen
    Script("answer file \"Save Text Clip\"\n  expect 3 text \"Home:clips\"\n  cancel\nend\n");
    EXPECT_EQ(Command(wc, CMD_SAVETEXTCLIP), 0);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    Quit();
}

// Save As: an existing name answered No shows the requester again in the same drawer; Yes replaces; Cancel
// saves nothing. It writes the native format under the new name.
TEST_F(SaveAs, OverwriteQuestionOfSaveAs) {
    std::filesystem::create_directories(HomeDir() + "/docs");
    WriteFile(HomeDir() + "/docs/taken.sb", "taken");
    struct WinContext *wc = StartWith("words");
    ASSERT_NE(wc, nullptr);
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    const std::string question = "A file with this path name already exists.\nDo you want to replace it?";

    // No, then Cancel in the requester shown again (in the drawer it showed)
    Script(Choose("Save a document", "Home:docs/taken.sb") +
           "answer file \"Save a document\"\n  expect 3 text \"Home:docs\"\n  cancel\nend\n");
    AnswerEasy(question, 1);
    EXPECT_EQ(Command(wc, CMD_SAVEAS), 0);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(Slurp(HomeDir() + "/docs/taken.sb"), "taken");
    EXPECT_EQ(ad->DocName[0], 0);

    // Cancel in the question
    Script(Choose("Save a document", "Home:docs/taken.sb"));
    AnswerEasy(question, 2);
    EXPECT_EQ(Command(wc, CMD_SAVEAS), 0);
    EXPECT_EQ(Slurp(HomeDir() + "/docs/taken.sb"), "taken");

    // Yes
    Script(Choose("Save a document", "Home:docs/taken.sb"));
    AnswerEasy(question, 0);
    EXPECT_EQ(Command(wc, CMD_SAVEAS), 1);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(Slurp(HomeDir() + "/docs/taken.sb").substr(0, 4), "FORM");
    EXPECT_STREQ(ad->DocName, "taken.sb");
    EXPECT_EQ(ad->ad_DocFormat, FTYPE_NATIVE);
    EXPECT_EQ(ad->ad_DocStatus, DOCSTATUS_LOADED);

    // the next Save As proposes the document's name in its drawer
    Script("answer file \"Save a document\"\n  expect 3 text \"Home:docs\"\n  cancel\nend\n");
    EXPECT_EQ(Command(wc, CMD_SAVEAS), 0);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(End(), 0);
}

// Export asks for the format first: the program's own two without a file-type library; plain text is written
// as text, Cancel in the list shows no file requester.
TEST_F(SaveAs, ExportWithTheProgramsOwnFormats) {
    struct WinContext *wc = StartWith("one\ntwo");
    ASSERT_NE(wc, nullptr);
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);

    Script("answer modal \"File format\"\n  expect 3 labels \"Scribora\" \"ASCII\"\n  press cancel\nend\n");
    EXPECT_EQ(Command(wc, CMD_EXPORT), 0);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);

    Script("answer modal \"File format\"\n  choose 3 1\n  press ok\nend\n" + Choose("Save a document", "Home:out.txt"));
    EXPECT_EQ(Command(wc, CMD_EXPORT), 1);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(Slurp(HomeDir() + "/out.txt"), "one\ntwo\n");
    EXPECT_EQ(Slurp(HomeDir() + "/out.txt.info"), "(none)");
    EXPECT_EQ(ad->ad_DocFormat, FTYPE_ASCII);
    EXPECT_STREQ(ad->DocName, "out.txt");
    EXPECT_EQ(ad->ad_WinState & WINSTATE_FORMATCHOICE, 0u);

    // Save As (no format asked) writes the native format again
    Script(Choose("Save a document", "Home:out.sb"));
    EXPECT_EQ(Command(wc, CMD_SAVEAS), 1);
    EXPECT_EQ(Slurp(HomeDir() + "/out.sb").substr(0, 4), "FORM");
    EXPECT_EQ(ad->ad_DocFormat, FTYPE_NATIVE);
    EXPECT_EQ(End(), 0);
}

class SaveAsWithTypes : public SaveAs {
protected:
    SaveAsWithTypes() { withTypes_ = true; }
};

// With a file-type library (and the document's ASL option off) Save As and Export show the shell's requester
// with the library's formats; a format whose filter library is not there ends with "Can't open library." and
// keeps the document's name.
TEST_F(SaveAsWithTypes, ExportFormatsOfTheLibrary) {
    struct WinContext *wc = StartWith("one");
    ASSERT_NE(wc, nullptr);
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    Script("answer file \"Save a document\"\n  file \"Home:out.rtf\" format 2\nend\n");
    AnswerEasy("Could not save document.\nCan't open library.", 0);
    EXPECT_EQ(Command(wc, CMD_EXPORT), 0);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(Slurp(HomeDir() + "/out.rtf"), "(none)");
    EXPECT_EQ(ad->DocName[0], 0);
    // the plain-text row of the library's list writes text
    Script("answer file \"Save a document\"\n  file \"Home:out.txt\" format 1\nend\n");
    EXPECT_EQ(Command(wc, CMD_SAVEAS), 1);
    EXPECT_EQ(Slurp(HomeDir() + "/out.txt"), "one\n");
    EXPECT_EQ(ad->ad_DocFormat, FTYPE_ASCII);
    EXPECT_EQ(End(), 0);
}

// The drawer a requester remembers is the application's: a picture chosen in one window makes the other
// window's picture requester start there; choosing a macro never moves the start-up macro drawer.
TEST_F(SaveAs, DirectoriesRememberedAcrossWindows) {
    std::filesystem::create_directories(HomeDir() + "/art");
    std::filesystem::create_directories(HomeDir() + "/scripts");
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *first = Windows()[0];
    BPTR macros2 = 0;
    ASSERT_TRUE(OnWindow(first, [&](struct WinContext *w) {
        macros2 = ctf_GetLastDirLock(w, FREQ_KIND_MACROS2);
        Dispatch(w, CMD_NEW);
    }));
    ASSERT_TRUE(WaitForWindows(2));
    struct WinContext *second = Windows()[0] == first ? Windows()[1] : Windows()[0];
    char path[FREQ_PATH_SIZE];
    Script(Choose("Open Graphic", "Home:art/a.iff") + Choose("Select ARexx Script", "Home:scripts/m.rexx"));
    ASSERT_TRUE(OnWindow(first, [&](struct WinContext *w) {
        EXPECT_TRUE(ctf_FileReq(w, reinterpret_cast<STRPTR>(path), 0, nullptr, 7, 3, 0, FREQ_KIND_GRAPHICS));
        EXPECT_TRUE(ctf_SelectMacro(w, reinterpret_cast<STRPTR>(path)));
    }));
    Script("answer file \"Open Graphic\"\n  expect 3 text \"Home:art\"\n  cancel\nend\n"
           "answer file \"Select ARexx Script\"\n  expect 3 text \"Home:scripts\"\n  cancel\nend\n");
    bool sameMacros2 = false;
    ASSERT_TRUE(OnWindow(second, [&](struct WinContext *w) {
        EXPECT_FALSE(ctf_FileReq(w, reinterpret_cast<STRPTR>(path), 0, nullptr, 7, 3, 0, FREQ_KIND_GRAPHICS));
        EXPECT_FALSE(ctf_SelectMacro(w, reinterpret_cast<STRPTR>(path)));
        const BPTR now = ctf_GetLastDirLock(w, FREQ_KIND_MACROS2);
        sameMacros2 = SameLock(now, macros2) == LOCK_SAME;
        UnLock(now);
        UnLock(macros2);
    }));
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_TRUE(sameMacros2);
    EXPECT_EQ(End(), 0);
}

// While a person answers an ASL requester its hook keeps the document window working: a size about to change
// is handed to the window (its gadgets out of the way), the new size lays it out again; another window's
// messages are not its business.
TEST_F(SaveAs, TheRequesterHookHandsSizeChangesToTheWindow) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    bool prepared = false, laidOut = false, other = false;
    ASSERT_TRUE(OnWindow(wc, [&](struct WinContext *w) {
        auto *ad = static_cast<struct CTAppData *>(w->wc_Data);
        struct Hook hook;
        freq_InitRefreshHook(&hook, w);
        struct IntuiMessage im;
        std::memset(&im, 0, sizeof im);
        im.IDCMPWindow = w->wc_Window;
        im.Class = IDCMP_SIZEVERIFY;
        CallHookPkt(&hook, &im, nullptr);
        prepared = (ad->ad_WinState & WINSTATE_SIZEPREPARED) != 0;
        im.Class = IDCMP_NEWSIZE;
        CallHookPkt(&hook, &im, nullptr);
        laidOut = (ad->ad_WinState & WINSTATE_SIZEPREPARED) == 0;
        struct Window elsewhere;
        std::memset(&elsewhere, 0, sizeof elsewhere);
        im.IDCMPWindow = &elsewhere;
        im.Class = IDCMP_SIZEVERIFY;
        CallHookPkt(&hook, &im, nullptr);
        other = (ad->ad_WinState & WINSTATE_SIZEPREPARED) == 0;
    }));
    EXPECT_TRUE(prepared);
    EXPECT_TRUE(laidOut);
    EXPECT_TRUE(other);
    EXPECT_EQ(End(), 0);
}

// Insert Picture asks in the graphics drawer and hands the file to the objects; a picture they cannot read is
// told; Cancel asks nothing more.
TEST_F(SaveAs, InsertPictureAsksAndTellsAFailure) {
    std::filesystem::create_directories(HomeDir() + "/art");
    WriteFile(HomeDir() + "/art/a.iff", "not a picture");
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    Script("answer file \"Open Graphic\"\n  cancel\nend\n");
    EXPECT_EQ(Command(wc, CMD_IMPORTGRAPHIC), 0);
    EXPECT_EQ(Calls().Count("gob_app_InsertPicture"), 0u);
    Script(Choose("Open Graphic", "Home:art/a.iff"));
    AnswerEasy("Error Reading file", 0);
    EXPECT_EQ(Command(wc, CMD_IMPORTGRAPHIC), 0);
    EXPECT_EQ(rt_ReqScriptPending(), 0u) << "the failure was told";
    EXPECT_EQ(Calls().Count("gob_app_InsertPicture"), 1u);
    EXPECT_TRUE(Debug().Contains("insert file: Home:art/a.iff"));
    EXPECT_EQ(End(), 0);
}

// A document read without some of its content (a table this version cannot show) is never saved over its
// file without asking: the first Save asks once, Cancel leaves the file as it was; Save As under another name
// does not ask and leaves the first file alone.
TEST_F(SaveAs, ContentLeftOutAsksBeforeSavingOverTheFile) {
    using namespace doc_test;
    const Bytes doc = Form(doc_test::Join({Chunks{Dinf(), Fdta("Vera Sans.font", 0, "FONTS:"), Shd1(5, 0, "Letter"),
                                        Marker("TBDY")},
                                 Para({{"text", 0, 12}}),
                                 Chunks{{"GINF", Bytes(22, 0)}, {"GRTX", Bytes(4, 0)}, {"TABL", Bytes(12, 0)},
                                        {"TCLS", Bytes(36, 0)}, {"CELL", Bytes{}}},
                                 Para({{"cell", 0, 12}}), Chunks{Chunk{"CLLE", Bytes{}}}}));
    const std::string bytes(doc.begin(), doc.end());
    const std::string question = "Saving keeps only what was read.\nSave the document?";
    for (const bool saveAs : {false, true}) {
        SCOPED_TRACE(saveAs ? "save as" : "save");
        WriteFile(HomeDir() + "/table.sb", bytes);
        AnswerEasy("Scribora", 0);   // what the read left out is told (a body too long to match whole)
        Start({"-W", "Home:table.sb"});
        ASSERT_TRUE(WaitForWindows(1));
        rt_test::Settle();
        ASSERT_EQ(rt_ReqScriptPending(), 0u) << "what was left out was told";
        struct WinContext *wc = Windows()[0];
        auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
        ASSERT_STREQ(ad->DocName, "table.sb");
        EXPECT_EQ(ad->ad_PartlyRead, 1);
        if (!saveAs) {
            AnswerEasy(question, 1);
            EXPECT_EQ(Command(wc, CMD_SAVE), 0);
            EXPECT_EQ(rt_ReqScriptPending(), 0u);
            EXPECT_EQ(Slurp(HomeDir() + "/table.sb"), bytes) << "Cancel: the file as it was";
            AnswerEasy(question, 0);
            EXPECT_EQ(Command(wc, CMD_SAVE), 1);
            EXPECT_EQ(rt_ReqScriptPending(), 0u);
            EXPECT_NE(Slurp(HomeDir() + "/table.sb"), bytes);
            EXPECT_EQ(Command(wc, CMD_SAVE), 1) << "asked once";
        } else {
            Script(Choose("Save a document", "Home:copy.sb"));
            EXPECT_EQ(Command(wc, CMD_SAVEAS), 1);
            EXPECT_EQ(rt_ReqScriptPending(), 0u);
            EXPECT_EQ(Slurp(HomeDir() + "/table.sb"), bytes);
            EXPECT_EQ(Slurp(HomeDir() + "/copy.sb").substr(0, 4), "FORM");
            EXPECT_EQ(ad->ad_PartlyRead, 0);
        }
        EXPECT_EQ(End(), 0);
        rt_ReqScriptClear();
    }
}

// Save As asks before it writes over the file a partly read document came from, whatever the name it is given
// by: the same spelling, another case, an assign, the host volume. A really different file is saved without a
// question, and the window then knows that file (the rename gave it a new key).
TEST_F(SaveAs, ContentLeftOutAsksWhenSaveAsNamesTheFileThatWasRead) {
    using namespace doc_test;
    const Bytes doc = Form(doc_test::Join({Chunks{Dinf(), Fdta("Vera Sans.font", 0, "FONTS:"), Shd1(5, 0, "Letter"),
                                                  Marker("TBDY")},
                                           Para({{"text", 0, 12}}),
                                           Chunks{{"GINF", Bytes(22, 0)}, {"GRTX", Bytes(4, 0)}, {"TABL", Bytes(12, 0)},
                                                  {"TCLS", Bytes(36, 0)}, {"CELL", Bytes{}}},
                                           Para({{"cell", 0, 12}}), Chunks{Chunk{"CLLE", Bytes{}}}}));
    const std::string bytes(doc.begin(), doc.end());
    const std::string partly = "Saving keeps only what was read.\nSave the document?";
    const std::string overwrite = "A file with this path name already exists.\nDo you want to replace it?";
    WriteFile(HomeDir() + "/table.sb", bytes);
    WriteFile(HomeDir() + "/other.sb", bytes);
    AnswerEasy("Scribora", 0);   // what the read left out is told
    Start({"-W", "Home:table.sb"});
    ASSERT_TRUE(WaitForWindows(1));
    rt_test::Settle();
    ASSERT_EQ(rt_ReqScriptPending(), 0u);
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    ASSERT_EQ(ad->ad_PartlyRead, 1);
    const BPTR home = Lock("Home:", SHARED_LOCK);
    ASSERT_NE(home, 0u);
    ASSERT_TRUE(AssignLock("Docs", home));
    char hostHome[512];
    ASSERT_TRUE(rt_HostPath("Home:", hostHome, sizeof hostHome));
    const struct {
        const char *what;
        std::string name;
        bool same;
    } rows[] = {
        {"the same spelling", "Home:table.sb", true},
        {"another case", "Home:TABLE.SB", true},
        {"through an assign", "Docs:table.sb", true},
        {"by the host volume", std::string("Host:") + (hostHome + 1) + "/table.sb", true},
        {"a really different file", "Home:other.sb", false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_EQ(ad->ad_PartlyRead, 1);
        Script(Choose("Save a document", r.name));
        AnswerEasy(overwrite, 0);
        if (r.same) AnswerEasy(partly, 1);   // Cancel: nothing written
        EXPECT_EQ(Command(wc, CMD_SAVEAS), r.same ? 0 : 1);
        EXPECT_EQ(rt_ReqScriptPending(), 0u) << "the question came exactly when it is the file that was read";
        rt_ReqScriptClear();
        EXPECT_EQ(Slurp(HomeDir() + "/table.sb"), bytes);
        if (r.same) {
            EXPECT_EQ(ad->ad_PartlyRead, 1);
            EXPECT_STREQ(ad->DocName, "table.sb");
        }
    }
    EXPECT_EQ(ad->ad_PartlyRead, 0);
    EXPECT_NE(Slurp(HomeDir() + "/other.sb"), bytes);
    EXPECT_STREQ(ad->DocName, "other.sb");
    struct FileKey saved;
    ctf_DocFileKey("Home:other.sb", &saved);
    EXPECT_NE(saved.fk_Key, 0u);
    EXPECT_EQ(ad->ad_DocFile.fk_Key, saved.fk_Key) << "the key is the saved file's";
    EXPECT_EQ(ad->ad_DocFile.fk_Device, saved.fk_Device);
    EXPECT_TRUE(AssignLock("Docs", 0));
    EXPECT_EQ(End(), 0);
}

} // namespace
