// Two program processes sharing clipboard unit 0, as a user runs two copies of the program: this one in-process
// (the test types, picks and drags in its window) and the real binary as a second process, an instance of its
// own (its own runtime directory) whose CLIPS: is this one's clipboard directory. The second process is driven
// through its ARexx port with scribora-rx and a stand-in macro library that runs commands by number and
// answers the body text; every step waits for the answer of the process that ran it.
#include "appfixture/program.h"
#include "program_helpers.h"
#include "testkit/input.h"

#include "docfile.h"

#include "app/dispatch.h"
#include "app/window.h"
#include "text/edit.h"
#include "text/tdraw.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/dos.h"
#include "plat/intuition.h"
#include "plat/keymap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using namespace doc_test;

constexpr const char *kPort = "Scribo.1";   // the second process's one window

// What the second process's window answered: scribora-rx's exit status (the command's RC) and the RESULT.
struct Answer {
    int rc = -1;
    std::string result;
};

// A paragraph as it matters to a copy: its indents, alignment bits and style, its tab stops, and its runs with
// their font's name, size, style bits, mode and characters.
std::string Describe(struct CTAppData *ad) {
    rt_test::Settle();
    std::string out;
    const struct te *te = ad->ad_CurTE;
    if (!te) return "<no text>";
    auto fontName = [ad](UWORD id) -> std::string {
        const auto *f = reinterpret_cast<const struct FontName *>(ad->ad_DocFonts.Data);
        const size_t n = ad->ad_DocFonts.DataLength / sizeof(struct FontName);
        for (size_t i = 0; i < n; ++i)
            if (f[i].fn_ID == id) return std::string(f[i].fn_Name, strnlen(f[i].fn_Name, sizeof f[i].fn_Name));
        return "font " + std::to_string(id) + "?";
    };
    for (const struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        const auto *p = reinterpret_cast<const struct TextPara *>(n);
        char head[96];
        std::snprintf(head, sizeof head, "[%ld %ld %ld flags %x style %u tabs", long(p->tpLeft), long(p->tpRight),
                      long(p->tpFirst), unsigned(p->tpFlags), unsigned(p->tpStyleId));
        out += head;
        for (LONG i = 0; i < TS_COUNT(p); ++i)
            out += " " + std::to_string(TS_ARRAY(p)[i].ts_Kind) + "@" + std::to_string(TS_ARRAY(p)[i].ts_Pos);
        out += "]";
        const auto *runs = reinterpret_cast<const struct TextAttr *>(p->tpAttrs.Data);
        const size_t count = p->tpAttrs.DataLength / sizeof(struct TextAttr);
        LONG at = 0;
        for (size_t i = 0; i < count; ++i) {
            const struct TextAttr &a = runs[i];
            char run[64];
            std::snprintf(run, sizeof run, " {%u style %x mode %u \"", unsigned(a.FSize), unsigned(a.Style),
                          unsigned(a.Mode));
            out += run + fontName(a.FontID) + "\" ";
            if (at + a.Len <= TP_CHARS(p)) out.append(reinterpret_cast<const char *>(TP_TEXT(p)) + at, size_t(a.Len));
            out += "}";
            at += a.Len;
        }
        out += "\n";
    }
    return out;
}

class TwoProcesses : public sb_test::ProgramFixture {
protected:
    void PrepareSysroot() override {
        ProgramFixture::PrepareSysroot();
        const std::string link = ProgDir() + "/Libs/sbmacro.library";
        std::filesystem::remove(link);
        std::filesystem::create_symlink(std::string(SB_PROGDIR) + "/Libs/cmdmacro.library", link);
    }

    // The program in-process with one window; its window data.
    struct CTAppData *StartFirst(const std::vector<std::string> &args = {"-W"}) {
        Start(args);
        if (!WaitForWindows(1)) return nullptr;
        first_ = Windows()[0];
        return static_cast<struct CTAppData *>(first_->wc_Data);
    }

    // The real binary with these arguments, an instance of its own that shares this process's CLIPS:.
    void StartSecond(const std::vector<std::string> &args) {
        char clips[1024];
        ASSERT_TRUE(rt_HostPath(reinterpret_cast<CONST_STRPTR>("CLIPS:"), clips, sizeof clips));
        secondRun_ = TmpDir() + "/second";
        ASSERT_EQ(::mkdir(secondRun_.c_str(), 0700), 0);
        second_ = StartChild(args, {{"XDG_RUNTIME_DIR", secondRun_}, {"SCRIBORA_ASSIGN", std::string("CLIPS=") + clips}});
        ASSERT_GT(second_, 0);
    }

    // One command line to the second process's window, through scribora-rx; returns with the window's answer
    // (the tool waits for the port to appear, then for the reply).
    Answer Send(const std::string &line) {
        Answer a;
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return a;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        std::vector<std::string> args = {SB_SCRIBORA_RX, "--wait", "60", kPort, line};
        std::vector<char *> argv;
        for (std::string &s : args) argv.push_back(s.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char **e = environ; *e; ++e)
            if (std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0) env.push_back(*e);
        env.push_back("XDG_RUNTIME_DIR=" + secondRun_);
        std::vector<char *> envp;
        for (std::string &s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&fa);
        ::close(out[1]);
        if (spawned != 0) {
            ::close(out[0]);
            return a;
        }
        char buf[4096];
        for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) a.result.append(buf, size_t(n));
        ::close(out[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        a.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (!a.result.empty() && a.result.back() == '\n') a.result.pop_back();
        return a;
    }

    // Quits the second process without questions; its exit status.
    int EndSecond() {
        Send("CMD 12 0 1");
        const int status = WaitChild(second_, 30000).status;
        second_ = -1;
        return status;
    }

    // A menu pick as the menus send it, and the window done with it.
    void Pick(UWORD menu, UWORD item) {
        ASSERT_TRUE(rt_test::PostMenuPick(first_->wc_Window, UWORD(FULLMENUNUM(menu, item, NOSUB))));
        rt_test::Settle();
    }

    // A left-Alt drag with the text tool over the first two lines of the text: their numbers summed onto the
    // clipboard as a string clip.
    void SumFirstTwoLines(struct CTAppData *ad) {
        struct te *te = ad->ad_CurTE;
        ASSERT_NE(te, nullptr);
        auto *line = reinterpret_cast<struct TextLine *>(te->te_Lines.mlh_Head);
        ASSERT_NE(line->tl_Node.mln_Succ->mln_Succ, nullptr);
        struct TextCaret c{};
        c.Para = line->tlPara;
        struct TextLine *hint = nullptr;
        te_FindCaretLine(te, &c, &hint, 0);
        LONG x = 0, top = 0, bottom = 0;
        tcr_CaretToPoint(te, &c, &x, &top, &bottom);
        const struct Window *w = first_->wc_Window;
        const LONG height = bottom - top;
        rt_test::KeyDown(0x64, IEQUALIFIER_LALT);
        rt_test::Drag(w->LeftEdge + x - 4, w->TopEdge + top + 1, w->LeftEdge + x + 60, w->TopEdge + top + 2 * height - 2);
        rt_test::KeyUp(0x64, IEQUALIFIER_LALT);
        rt_test::Settle();
    }

    struct WinContext *first_ = nullptr;
    std::string secondRun_;
    int second_ = -1;
};

// The second process's document: two paragraphs with indents of their own, the second with a tab stop, a tab
// and a bold run in a second font.
std::string Letter() {
    Chunk bold = Attr({"soon", 1, 14});
    bold.data[9] = TAS_BOLD;
    const Bytes file =
        Form(Join({Chunks{Dinf("VLOP3", 2), Fdta("Vera Sans.font", 0, "FONTS:"), Fdta("Vera Serif.font", 1, "FONTS:"),
                          Shd1(5, 0, "Letter"), Marker("TBDY")},
                   Para({{"Dear Ann,", 0, 12}}, Rule(720, 0, 360)),
                   Chunks{Rule(0, 1440, 0), Tabs(1, 2160), Attr({"see", 0, 12}), Chrs("see"), Attr({"\t", 0, 12, 1}),
                          Chrs("\t"), Attr({"you ", 0, 12}), Chrs("you "), bold, Chrs("soon")}}));
    return std::string(file.begin(), file.end());
}

// The second process copies its whole document; this one pastes the same paragraphs. This one copies text it
// formatted; the second pastes it into an empty document and saves it, and the file, opened here, holds it.
// The number sum's string clip, made here, pastes in the second process as plain text.
TEST_F(TwoProcesses, TextCopiedInOneProcessPastesInTheOther) {
    rt_test::Clock::Freeze({2026, 12, 28, 9, 0});   // presses far apart: a drag is never part of a double click
    WriteFile(HomeDir() + "/letter.sb", Letter());
    // the letter as this process opens it: what a paste of all of it must give
    struct CTAppData *ad = StartFirst({"-W", "Home:letter.sb"});
    ASSERT_NE(ad, nullptr);
    const std::string letter = Describe(ad);
    ASSERT_EQ(sb_test::BodyText(ad), "Dear Ann,|see\tyou soon");
    ASSERT_EQ(End(), 0);

    ad = StartFirst();
    ASSERT_NE(ad, nullptr);
    ASSERT_NO_FATAL_FAILURE(StartSecond({"-W", "Home:letter.sb"}));
    Answer a = Send("CMD 19");   // Select All
    ASSERT_EQ(a.rc, 0) << a.result;
    EXPECT_EQ(a.result, "Dear Ann,|see\tyou soon");
    ASSERT_EQ(Send("CMD 16").rc, 0);   // Copy
    Pick(1, 4);                          // Edit / Paste here
    EXPECT_EQ(Describe(ad), letter);

    // formatted here: all of it italic and 18 points, then copied
    sb_test::SendWindowCommand(first_, CMD_SELECTALL);
    sb_test::SendWindowCommand(first_, CMD_ITALIC);
    sb_test::SendWindowCommand(first_, CMD_SIZE18);
    const std::string formatted = Describe(ad);
    ASSERT_NE(formatted, letter);
    Pick(1, 3);   // Edit / Copy
    ASSERT_EQ(Send("CMD 14 1").result, "");   // a new document, no question
    a = Send("CMD 17");                        // Paste
    ASSERT_EQ(a.rc, 0);
    EXPECT_EQ(a.result, "Dear Ann,|see\tyou soon");
    ASSERT_EQ(Send("CMD 5 Home:back.sb 0").rc, 0);   // saved under that name in its own format

    // the number sum's string clip
    sb_test::SendWindowCommand(first_, CMD_CLEARDOC, 1);
    ASSERT_TRUE(rt_test::TypeText("10\n20\n40"));
    sb_test::SendWindowCommand(first_, CMD_TOOLMODE, 0);
    ASSERT_NO_FATAL_FAILURE(SumFirstTwoLines(ad));
    ASSERT_EQ(Send("CMD 14 1").result, "");
    a = Send("CMD 17");
    EXPECT_EQ(a.rc, 0);
    EXPECT_EQ(a.result, "30");
    EXPECT_EQ(EndSecond(), 0);

    AnswerEasy("Save changes made to document?", 1);   // No
    ASSERT_EQ(End(), 0);
    ad = StartFirst({"-W", "Home:back.sb"});
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(Describe(ad), formatted);
    EXPECT_EQ(End(), 0);
}

} // namespace
