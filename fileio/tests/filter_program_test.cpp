// The file-type and filter libraries as the program meets them, with stand-ins in the test's own library
// directory: detection by the file-type library, a filter's import (appended, failed, and every call-back of
// the context reached), a filter's export by outcome, and the program's own call-backs by value.
#include "appfixture/program.h"
#include "../../app/tests/hookswap.h"
#include "testkit/input.h"

#include "app/cmd.h"
#include "app/dispatch.h"
#include "app/startup.h"
#include "app/window.h"
#include "app/winproc.h"
#include "fileio/docopen.h"
#include "fileio/docsave.h"
#include "fileio/filter.h"
#include "sections/section.h"
#include "sections/sections.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/exec.h"
#include "plat/reqscript.h"
#include "plat/stubs/qvshell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "(none)";
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Text(struct te *te) {
    std::string out;
    for (auto *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *p = reinterpret_cast<struct TextPara *>(n);
        if (!out.empty()) out += "|";
        out.append(reinterpret_cast<const char *>(p->tpData.Data), p->tpData.DataLength);
    }
    return out;
}

void AnswerOpenError() {
    struct rt_ReqAnswer a = {};
    a.ra_Kind = RQK_MESSAGE;
    std::strncpy(a.ra_Match, "File Open Error.", sizeof a.ra_Match - 1);
    a.ra_Button = 0;
    rt_ReqScriptPush(&a);
}

bool Loaded(const char *name) {
    Forbid();
    const bool there = FindName(&SysBase->LibList, reinterpret_cast<CONST_STRPTR>(name)) != nullptr;
    Permit();
    return there;
}

class Filters : public sb_test::ProgramFixture {
protected:
    void PrepareSysroot() override {
        ProgramFixture::PrepareSysroot();
        Link("stubfiletype", "sbfiletype");
        Link("stubfilter", "sbrichtext");
    }
    void Link(const std::string &built, const std::string &as) {
        const std::string link = ProgDir() + "/Libs/" + as + ".library";
        std::filesystem::remove(link);
        std::filesystem::create_symlink(std::string(SB_PROGDIR) + "/Libs/" + built + ".library", link);
    }
    static IPTR run(struct Hook *hook, APTR object, APTR message) {
        auto *self = static_cast<Filters *>(hook->h_Data);
        if (static_cast<struct CommandMsg *>(message)->cm_Command != CMD_OPEN) return 1;
        self->job_(static_cast<struct WinContext *>(object));
        self->ran_ = true;
        return 1;
    }
    // job on the window's process (sent to its port as a command that the test's hook takes)
    bool OnWindow(struct WinContext *wc, std::function<void(struct WinContext *)> job) {
        job_ = std::move(job);
        ran_ = false;
        swap_.Install(wc, reinterpret_cast<HOOKFUNC>(&Filters::run), this);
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
    void TearDown() override {
        swap_.Restore();
        ProgramFixture::TearDown();
    }
    CmdHookSwap swap_;
    std::function<void(struct WinContext *)> job_;
    std::atomic<bool> ran_{false};
};

// With the file-type library every file but a native one is its to judge; a native head never opens it.
TEST_F(Filters, DetectionAsksTheFileTypeLibrary) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    struct Case {
        const char *what;
        std::string bytes;
        LONG type;
        const char *lib;
    } const cases[] = {
        {"native, any length", std::string("FORM\xff\xff\xff\xffQVRT", 12), FTYPE_NATIVE, nullptr},
        {"another form", std::string("FORM\0\0\0\4WORD", 12), FTYPE_PROWRITE, "sbpwreader.library"},
        {"rich text head", "{\\rtf1\\ansi hello}", FTYPE_RTF, "sbrichtext.library"},
        {"two bytes 0x80", std::string("\x80\x80\0\0", 4), FTYPE_WORDPERFECT, "sbwpreader.library"},
        {"alpha at 12", std::string(12, ' ') + "alpha", FTYPE_MARROWBY, "sbmbreader.library"},
        {"plain words", "dear Ann", FTYPE_ASCII, nullptr},
        {"empty", "", FTYPE_ASCII, nullptr},   // an empty document, never asked of the library
        {"missing", "", -1, nullptr},
    };
    ASSERT_FALSE(Loaded("sbfiletype.library"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const bool missing = std::strcmp(c.what, "missing") == 0;
        if (!missing) WriteFile(HomeDir() + "/probe", c.bytes);
        else std::filesystem::remove(HomeDir() + "/probe");
        LONG type = 99;
        std::string lib = "unset";
        ASSERT_TRUE(OnWindow(wc, [&](struct WinContext *w) {
            CONST_STRPTR name = reinterpret_cast<CONST_STRPTR>("x");
            type = ctf_DetectFileType(reinterpret_cast<CONST_STRPTR>("Home:probe"), w, &name);
            lib = name ? reinterpret_cast<const char *>(name) : "(null)";
        }));
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(lib, c.lib ? c.lib : "(null)");
        // the first row is native: the library was not asked
        if (c.type == FTYPE_NATIVE) {
            EXPECT_FALSE(Loaded("sbfiletype.library"));
        }
    }
    EXPECT_TRUE(Loaded("sbfiletype.library"));
    EXPECT_EQ(End(), 0);
}

// A document the filter reads comes in untitled and changed; a failed read and a type whose reader is not
// there say so and leave an empty untitled document.
TEST_F(Filters, ImportThroughTheFilter) {
    struct Case {
        const char *what, *name;
        std::string bytes;
        const char *told;   // the log line of the failure, nullptr none
        WORD status;
        const char *text;
    } const cases[] = {
        {"read", "a.rtf", "{\\rtf1 ok}", nullptr, DOCSTATUS_MODIFIED, "imported"},
        {"the filter fails", "b.rtf", "{\\rtf1 fail}", "file type 6", DOCSTATUS_NEW, ""},
        {"no reader for the type", "c.pw", std::string("FORM\0\0\0\4WORD", 12), "unknown file type 0",
         DOCSTATUS_NEW, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(HomeDir() + "/" + c.name, c.bytes);
        if (c.told) AnswerOpenError();
        if (c.status == DOCSTATUS_MODIFIED) AnswerEasy("Save changes made to document?", 1);
        Start({"-W", std::string("Home:") + c.name});
        ASSERT_TRUE(WaitForWindows(1));
        rt_test::Settle();
        struct WinContext *wc = Windows()[0];
        auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
        EXPECT_STREQ(ad->DocName, "");
        EXPECT_EQ(ad->ad_DocStatus, c.status);
        EXPECT_EQ(ad->ad_DocFormat, FTYPE_NATIVE);
        EXPECT_EQ(Text(ad->ad_CurSection->sec_main), c.text);
        EXPECT_EQ(rt_ReqScriptPending(), c.status == DOCSTATUS_MODIFIED ? 1u : 0u) << "the message was shown";
        // "Unknown file type." only when the reading library is not there
        if (c.told) {
            EXPECT_EQ(Debug().Contains("unknown file type"), std::strcmp(c.told, "unknown file type 0") == 0);
        }
        EXPECT_EQ(End(), 0);
        rt_ReqScriptClear();
    }
}

// The context a filter gets: the import's tags exactly, and every call-back answering in the filter's call.
TEST_F(Filters, EveryCallBackReachedFromAFilter) {
    WriteFile(HomeDir() + "/probe.rtf", "{\\rtf1 probe}");
    AnswerEasy("Save changes made to document?", 1);
    Start({"-W", "Home:probe.rtf"});
    ASSERT_TRUE(WaitForWindows(1));
    rt_test::Settle();
    EXPECT_EQ(Slurp(HomeDir() + "/probe.rtf.probe"),
              "tags 4: SYS:Scribora/Libs/|Progress|Estimated remaining time|Reading RTF document...\n"
              "shell 1 window 1 reserved 1\n"
              "freed 1\n"
              "font 0\n"
              "map 0 1\n"
              "part 1\n"
              "year 1\n"
              "date 1 time 1\n"
              "ids 05000100 05000103 05000104\n");
    EXPECT_EQ(End(), 0);
}

// A format a filter writes: the filter's result is the save's status (its text at entry s + 2); the names
// change only when it wrote; with -B the old file is kept as <name>.bak first; no icon.
TEST_F(Filters, ExportThroughTheFilterByOutcome) {
    const char *texts[] = {"Write error.", "Not enough disk space.", "Not enough memory.",
                           "Disk may be write protected or not available.", "Can't open library.", "Read error.",
                           "Invalid document.", "User canceled.", "Unexpected error."};
    Start({"-W", "-B"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    WriteFile(HomeDir() + "/out.rtf", "old");
    LONG saved = -1;
    ASSERT_TRUE(OnWindow(wc, [&](struct WinContext *w) {
        saved = ctf_SaveFileName(w, reinterpret_cast<CONST_STRPTR>("Home:out.rtf"), FTYPE_RTF);
    }));
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(Slurp(HomeDir() + "/out.rtf"), "{\\rtf1 exported}");
    EXPECT_EQ(Slurp(HomeDir() + "/out.rtf.bak"), "old");
    EXPECT_EQ(Slurp(HomeDir() + "/out.rtf.info"), "(none)");
    EXPECT_STREQ(ad->DocName, "out.rtf");
    EXPECT_EQ(ad->ad_DocFormat, FTYPE_RTF);
    // Save As through the requester with the library's formats: RTF chosen, then shown chosen the next time
    auto saveAs = [&](const char *answer) {
        EXPECT_TRUE(rt_ReqScriptLoad(answer));
        LONG r = -1;
        EXPECT_TRUE(OnWindow(wc, [&](struct WinContext *w) {
            auto *d = static_cast<struct CTAppData *>(w->wc_Data);
            const struct Hook mine = d->ad_CmdHook;
            d->ad_CmdHook = swap_.saved;
            r = cmd_RunNow(w, CMD_SAVEAS, 0, 0, 0);
            d->ad_CmdHook = mine;
        }));
        EXPECT_EQ(rt_ReqScriptPending(), 0u);
        return r;
    };
    EXPECT_EQ(saveAs("answer file \"Save a document\"\n  file \"Home:plain.txt\" format 1\nend\n"), 1);
    EXPECT_EQ(ad->ad_DocFormat, FTYPE_ASCII);
    EXPECT_EQ(saveAs("answer file \"Save a document\"\n  file \"Home:rich.rtf\" format 2\nend\n"), 1);
    EXPECT_EQ(ad->ad_DocFormat, FTYPE_RTF);
    EXPECT_EQ(saveAs("answer file \"Save a document\"\n  file \"Home:again.rtf\"\nend\n"), 1);
    EXPECT_EQ(Slurp(HomeDir() + "/again.rtf"), "{\\rtf1 exported}") << "the RTF entry was chosen already";
    EXPECT_EQ(ad->ad_DocFormat, FTYPE_RTF);
    for (int s = 1; s <= 9; s++) {
        SCOPED_TRACE(s);
        const std::string name = "fail" + std::to_string(s) + ".rtf";
        AnswerEasy(std::string("Could not save document.\n") + texts[s - 1], 0);
        ASSERT_TRUE(OnWindow(wc, [&](struct WinContext *w) {
            saved = ctf_SaveFileName(w, reinterpret_cast<CONST_STRPTR>(("Home:" + name).c_str()), FTYPE_RTF);
        }));
        EXPECT_EQ(saved, 0);
        EXPECT_EQ(rt_ReqScriptPending(), 0u) << "the failure was told";
        EXPECT_STREQ(ad->DocName, "again.rtf") << "the names of the last save kept";
        rt_ReqScriptClear();
    }
    EXPECT_EQ(End(), 0);
}

// A filter that fails halfway wrote into the write path's temporary: the old file stays byte for byte, no backup
// is made and no temporary is left.
TEST_F(Filters, AFilterThatFailsHalfwayLeavesTheOldFile) {
    Start({"-W", "-B"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    WriteFile(HomeDir() + "/half.rtf", "{\\rtf1 the old document}");
    AnswerEasy("Could not save document.\nWrite error.", 0);
    LONG saved = -1;
    ASSERT_TRUE(OnWindow(wc, [&](struct WinContext *w) {
        saved = ctf_SaveFileName(w, reinterpret_cast<CONST_STRPTR>("Home:half.rtf"), FTYPE_RTF);
    }));
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(rt_ReqScriptPending(), 0u) << "the failure was told";
    EXPECT_EQ(Slurp(HomeDir() + "/half.rtf"), "{\\rtf1 the old document}");
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(HomeDir())) names.push_back(e.path().filename().string());
    for (const std::string &n : names) EXPECT_TRUE(n == "half.rtf" || n[0] != ',') << n << " left behind";
    EXPECT_EQ(std::count(names.begin(), names.end(), "half.rtf.bak"), 0);
    EXPECT_EQ(End(), 0);
}

// The program's own call-backs by value: a section text's identifier and a paragraph's first line.
TEST_F(Filters, IdentifiersAndFirstLines) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    ULONG body = 0, right = 0, left = 0;
    bool firstLine = false, none = false;
    ASSERT_TRUE(OnWindow(wc, [&](struct WinContext *w) {
        auto *ad = static_cast<struct CTAppData *>(w->wc_Data);
        struct te *main0 = ad->ad_CurSection->sec_main;
        auto *para = reinterpret_cast<struct TextPara *>(main0->te_Paras.mlh_Head);
        firstLine = ac_FindParaLine(main0, para) == reinterpret_cast<struct TextLine *>(main0->te_Lines.mlh_Head);
        struct TextPara other;
        std::memset(&other, 0, sizeof other);
        none = ac_FindParaLine(main0, &other) == nullptr;
        struct Section *s = sect_Create(w, 5, 2, nullptr, nullptr);
        if (!s) return;
        body = ac_TextObjectID(nullptr, s, s->sec_main);
        right = ac_TextObjectID(nullptr, s, s->sec_rmast);
        left = ac_TextObjectID(nullptr, s, s->sec_lmast);
    }));
    EXPECT_EQ(body, 0x05000200u);
    EXPECT_EQ(right, 5u * (1u << 24) + 2u * (1u << 8) + 3u);
    EXPECT_EQ(left, 0x05000204u);
    EXPECT_TRUE(firstLine);
    EXPECT_TRUE(none);
    AnswerEasy("Save changes made to document?", 1);
    EXPECT_EQ(End(), 0);
}

} // namespace
