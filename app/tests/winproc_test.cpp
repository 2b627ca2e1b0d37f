// A document window's process through the program: after-open before the set-up, a kind-2 window that stays
// open without its document, the teardown's order, the required font, the shutdown hook, and conversion on
// start in-process and through the binary.
#include "plat/reqscript.h"
#include "appfixture/program.h"
#include "testkit/input.h"
#include "plat/keymap.h"

#include "app/cmd.h"
#include "app/winproc.h"
#include "plat/dos.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class WinProc : public sb_test::ProgramFixture {
protected:
    // the debug lines that contain `part`, in order
    std::vector<std::string> Lines(const std::string &part) {
        std::vector<std::string> out;
        for (const std::string &l : Debug().Lines())
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
    size_t IndexOf(const std::string &part) {
        const auto lines = Debug().Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(part) != std::string::npos) return i;
        return size_t(-1);
    }
};

TEST_F(WinProc, AKindTwoWindowStaysOpenWithoutItsDocumentAndTearsDownInOrder) {
    std::ofstream(HomeDir() + "/letter.txt") << "Dear reader";
    Start({"-W", "Home:letter.txt"});
    ASSERT_TRUE(WaitForWindows(1));
    EXPECT_EQ(Windows().size(), 1u);
    EXPECT_EQ(End(), 0);
    // the after-open step came first, then the set-up, then the document (which the dispatcher refused)
    const size_t after = IndexOf("[Scribora] ctm_AftOpenWin()"), init = IndexOf("[Scribora] ctm_AppInit()");
    ASSERT_NE(after, size_t(-1));
    EXPECT_LT(after, init);
    bool opened = false;
    for (const rt_test::Call &c : Calls().Of("cmd_Dispatch")) opened |= c.args[1] == CMD_OPEN;
    EXPECT_TRUE(opened);

    std::vector<int> steps;
    for (const std::string &l : Lines("[Scribora] ctm_FreeMain: ")) steps.push_back(std::stoi(l.substr(l.find(": ") + 2)));
    std::vector<int> want;
    for (int n = 1; n <= 27; ++n)
        if (n != 7) want.push_back(n);
    EXPECT_EQ(steps, want);
    // each group's calls come after its line: the speller process goes before the undo context
    EXPECT_LT(IndexOf("ctm_FreeMain: 3 "), IndexOf("ctm_FreeMain: 4 "));
}

// The end of the application follows the last window's close, never the shutdown hook alone: a close that a
// save question keeps open must not be overtaken by the end.
TEST_F(WinProc, TheLastWindowsClosedShutdownEndsTheApplicationTheHookAloneDoesNot) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    for (ULONG command : {ULONG(IPCCMD_NOP), ULONG(IPCCMD_SHUTDOWN)}) {
        ULONG c = command;
        EXPECT_EQ(ctm_ShutDownHook(nullptr, App(), &c), 0) << command;
    }
    rt_test::Settle();
    EXPECT_TRUE(Running());
    ASSERT_EQ(Windows().size(), 1u);
    // Amiga-Q on an unchanged document: the shutdown closes the window, and the program ends by itself
    rt_test::KeyDown(RAWKEY_RAMIGA);
    ASSERT_TRUE(rt_test::TypeText("q"));
    rt_test::KeyUp(RAWKEY_RAMIGA);
    EXPECT_EQ(Join(), 0);
}

class NoRequiredFont : public WinProc {
protected:
    void PrepareSysroot() override {
        WinProc::PrepareSysroot();
        const std::string fonts = SysDir() + "/Fonts";
        const fs::path shared = fs::read_symlink(fonts);
        fs::remove(fonts);
        fs::create_directory(fonts);
        for (auto &e : fs::directory_iterator(shared))
            if (e.path().filename().string().rfind("Vera Sans.font", 0) != 0)
                fs::create_symlink(e.path(), fonts + "/" + e.path().filename().string());
    }
};

TEST_F(NoRequiredFont, TheWindowClosesAndTheProgramEnds) {
    struct rt_ReqAnswer ok {};
    ok.ra_Kind = RQK_EASY;
    ok.ra_Button = 0;
    rt_ReqScriptPush(&ok);
    Start({"-W"});
    EXPECT_EQ(Join(), 0);
    bool asked = false;
    for (const rt_test::Call &c : Calls().Of("rq_EasyRequest")) asked |= c.text[2] == "FONTERR";
    EXPECT_TRUE(asked);
    EXPECT_TRUE(Windows().empty());
}

// Through the binary: a conversion asks nobody; the requester's title and lines go to the console.
TEST_F(NoRequiredFont, AConversionSaysTheQuestionOnTheConsoleAndEnds) {
    sb_test::ChildResult r = RunChild({"-W", "-A", "T:out.rtf"});   // a target told at the window, after set-up
    EXPECT_EQ(r.status, 10);
    EXPECT_NE(r.out.find("Scribora\nCan not find the font \"Vera Sans.font\".\n"
                         "Please make sure this required font is properly installed.\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("[REQ]"), std::string::npos) << r.out;
}

// In-process: a conversion to a target the window can write needs a document; without one it ends at the
// start with its line and 10, before any window (an empty document is never written over the target).
TEST_F(WinProc, AConversionWithoutADocumentWritesNothing) {
    for (const char *target : {"T:out.PDF", "T:x.sb"}) {
        Calls().Clear();
        Debug().Clear();
        Start({"-W", "-A", target});
        EXPECT_EQ(Join(), 10) << target;
        for (const rt_test::Call &call : Calls().Of("cmd_Dispatch"))
            EXPECT_TRUE(call.args[1] != CMD_EXPORTPDF && call.args[1] != CMD_SAVETARGET) << target;
        EXPECT_FALSE(Debug().Contains("ctm_DoEvent")) << target;
        EXPECT_EQ(Console(), "Scribora: No document to convert\n") << target;
    }
}

// Through the binary: a plain text converted to a document and back, with the document's icon unless -I.
TEST_F(WinProc, ConversionsThroughTheBinaryWriteTheTarget) {
    auto slurp = [](const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return in ? s.str() : std::string("(none)");
    };
    std::ofstream(HomeDir() + "/in.txt", std::ios::binary) << "Dear Ann,\nsee you soon";
    sb_test::ChildResult r = RunChild({"-W", "-A", "Home:out.sb", HomeDir() + "/in.txt"});
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string doc = slurp(HomeDir() + "/out.sb");
    EXPECT_EQ(doc.substr(0, 4), "FORM");
    EXPECT_EQ(doc.substr(8, 4), "QVRT");
    EXPECT_NE(slurp(HomeDir() + "/out.sb.info"), "(none)");
    r = RunChild({"-W", "-A", "Home:out.txt", HomeDir() + "/out.sb"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(slurp(HomeDir() + "/out.txt"), "Dear Ann,\nsee you soon\n");
    EXPECT_EQ(slurp(HomeDir() + "/out.txt.info"), "(none)");
    r = RunChild({"-W", "-I", "-A", "Home:quiet.sb", HomeDir() + "/in.txt"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(slurp(HomeDir() + "/quiet.sb"), "(none)");
    EXPECT_EQ(slurp(HomeDir() + "/quiet.sb.info"), "(none)");
}

TEST_F(WinProc, ConversionsThroughTheBinarySayWhatWentWrongAndEndWithTen) {
    // a document's head with nothing after it: plain text would open, this cannot
    std::ofstream(HomeDir() + "/letter.sb", std::ios::binary) << std::string("FORM\0\0\0\x40QVRT", 12);
    const struct {
        const char *target;
        bool document;
        const char *line;   // "" nothing
    } cases[] = {
        {"T:x.doc", false, "Scribora: Unknown target file suffix\n"},
        {"T:x", false, ""},
        {"T:x.", false, ""},
        {"T:out.pdf", true, "Scribora: Could not open the document to convert\n"},
        {"T:out.pdf", false, "Scribora: No document to convert\n"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args = {"-W", "-A", c.target};
        if (c.document) args.push_back(HomeDir() + "/letter.sb");
        sb_test::ChildResult r = RunChild(args);
        EXPECT_EQ(r.status, 10) << c.target;
        if (*c.line) EXPECT_NE(r.out.find(c.line), std::string::npos) << c.target << ": " << r.out;
        else EXPECT_EQ(r.out.find("Scribora: "), std::string::npos) << c.target << ": " << r.out;
    }
}

} // namespace
