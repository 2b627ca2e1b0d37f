// The binary as a user meets it from a shell: help, option errors, the refused conversions, exit statuses.
#include "appfixture/program.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const char kHelpAfterBanner[] =
    "USAGE: scribora [-BIWOH] [-C mode] [-D dir] [-F dir] [-G dir] [-M dir] [-T dir] [-P dir] [-N colors] "
    "[-A target] <document>\n"
    "Options:\n\t -H  Show this help\n\t -B  Save backup files\n\t -I  Do NOT save icons\n\t -W  Use Workbench "
    "Screen\n\t -O  Turn custom screen border OFF\n\t -C  Use Custom Screen\n\t    C = Clone Workbench screen\n\t"
    "    L = Interlace screen\n\t    N = Non-Interlace screen\n\t -D  Document directory\n\t -F  Font "
    "directory\n\t -G  Graphics directory\n\t -M  ARexx macro directory\n\t -T  Text clip directory\n\t -P  "
    "Template directory\n\t -N  number of colors (2,4,8,etc.)\n\t -A  Automatic (non-interactive) conversion to "
    "target file,\n\t     suffix defines target format (valid suffix required)\nAll options are "
    "case-insensitive.\n";

class Child : public sb_test::ProgramFixture {
protected:
    std::string afterBanner(const std::string &out) {
        size_t at = out.find("USAGE:");
        return at == std::string::npos ? "" : out.substr(at);
    }
    bool prefsWritten() {
        char env[1024], envarc[1024];
        rt_HostPath("ENV:Scribora.prefs", env, sizeof env);
        rt_HostPath("ENVARC:Scribora.prefs", envarc, sizeof envarc);
        return std::filesystem::exists(env) || std::filesystem::exists(envarc);
    }
    bool instanceSocket() {
        for (auto &e : std::filesystem::recursive_directory_iterator(RuntimeDir()))
            if (e.path().extension() == ".sock") return true;
        return false;
    }
};

TEST_F(Child, HelpIsExactAndEndsTheStart) {
    for (auto args : {std::vector<std::string>{"-h"}, {"-H"}, {"-Hx"}, {"-BIH", "-x"}}) {
        sb_test::ChildResult r = RunChild(args);
        EXPECT_EQ(r.status, 0) << args[0];
        EXPECT_EQ(afterBanner(r.out), kHelpAfterBanner) << args[0];
        EXPECT_EQ(r.out.rfind("\x1b[32mScribora 7.0\x1b[39m\n", 0), 0u) << args[0];
        EXPECT_FALSE(prefsWritten());
        EXPECT_FALSE(instanceSocket());
    }
}

// Each case ends in -h or converts (-A): a start that goes on would wait for its window to be closed.
TEST_F(Child, OptionErrorsInOrder) {
    const struct {
        std::vector<std::string> args;
        const char *lines;
    } cases[] = {
        {{"-x", "-h"}, "scribora: illegal option: x\nInvalid Option '?' -- ignored!\n"},
        {{"-Bxq", "-h"},
         "scribora: illegal option: x\nInvalid Option '?' -- ignored!\n"
         "scribora: illegal option: q\nInvalid Option '?' -- ignored!\n"},
        {{"-Cx", "-h"}, "Error: Illegal parameter for option -C -- ignored\n"},
        // -C takes the next argument: "-h" is its mode, an illegal one; the help comes from the second
        {{"-C", "-h", "-h"}, "Error: Illegal parameter for option -C -- ignored\n"},
        // the conversion still runs: .xyz is no target the window knows
        {{"-A", "T:out.xyz", "-D"}, "scribora: option requires an argument: D\nInvalid Option '?' -- ignored!\n"
                                    "Scribora: Unknown target file suffix\n"},
        {{"-A", "T:out.xyz", "-C"}, "scribora: option requires an argument: C\nInvalid Option '?' -- ignored!\n"
                                    "Scribora: Unknown target file suffix\n"},
    };
    for (const auto &c : cases) {
        sb_test::ChildResult r = RunChild(c.args);
        std::string before = r.out.substr(0, std::min(r.out.find("\x1b[32m"), r.out.size()));
        EXPECT_EQ(before, c.lines) << c.args[0];
        EXPECT_EQ(r.status, c.args[0] == "-A" ? 10 : 0) << c.args[0];
    }
}

TEST_F(Child, RefusedConversions) {
    sb_test::ChildResult r = RunChild({"-A", "T:" + std::string(130, 'n') + ".rtf"});
    EXPECT_EQ(r.out, "Scribora: Target file name too long\n");
    EXPECT_EQ(r.status, 10);
    r = RunChild({"-A", "T:out.rtf", "Home:missing.sb"});
    EXPECT_EQ(r.out, "Scribora: Could not open the document to convert\n");
    EXPECT_EQ(r.status, 10);
    EXPECT_FALSE(prefsWritten());
    // no document: a known target is never written (it would be an empty document over the file)
    WriteFile(HomeDir() + "/kept.sb", "keep me");
    for (const char *target : {"Home:kept.sb", "Home:out.pdf"}) {
        r = RunChild({"-A", target});
        EXPECT_EQ(r.out, "Scribora: No document to convert\n") << target;
        EXPECT_EQ(r.status, 10) << target;
    }
    EXPECT_FALSE(std::filesystem::exists(HomeDir() + "/out.pdf"));
    // a conversion that runs (a target the window tells unknown) leaves the settings as they were
    r = RunChild({"-W", "-A", "Home:out.rtf"});
    EXPECT_EQ(r.status, 10);
    std::ifstream kept(HomeDir() + "/kept.sb");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
    EXPECT_FALSE(prefsWritten());
}

// An empty file converts as the empty document it opens as; a drawer named as the document is told as one.
TEST_F(Child, EmptyFilesConvertAndADrawerIsNamed) {
    WriteFile(HomeDir() + "/empty.sb", "");
    WriteFile(HomeDir() + "/empty.txt", "");
    sb_test::ChildResult r = RunChild({"-A", "Home:out.txt", "Home:empty.sb"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_LE(std::filesystem::file_size(HomeDir() + "/out.txt"), 1u);   // its one empty paragraph
    r = RunChild({"-A", "Home:out.sb", "Home:empty.txt"});
    EXPECT_EQ(r.status, 0) << r.out;
    std::ifstream out(HomeDir() + "/out.sb", std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(out), {});
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(bytes.substr(0, 4) + bytes.substr(8, 4), "FORMQVRT");

    std::filesystem::create_directories(HomeDir() + "/drawer");
    r = RunChild({"-A", "Home:out.txt", "Home:drawer"});
    EXPECT_NE(r.out.find("This is a drawer, not a file:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("'Home:drawer'"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 10);
}

TEST_F(Child, StartUpFailuresEndWithTwenty) {
    // no qvshell anywhere: the console says so and the start ends before any instance
    std::filesystem::remove(SysDir() + "/Libs/qvshell.library");
    sb_test::ChildResult r = RunChild({"-W"});
    EXPECT_EQ(r.out, "Can't find \"qvshell.library\"!\n");
    EXPECT_EQ(r.status, 20);
}

// Asked at start-up (no preferences: screen type 3), the screen-mode requester offers two screen types; its
// Cancel (-1) ends the start before any window.
TEST_F(Child, CancellingTheScreenModeRequesterEndsTheStart) {
    const std::string script = TmpDir() + "/answers.txt";
    std::ofstream(script) << "answer standalone \"Scribora 7.0\"\n  dump\n  press cancel\nend\n";
    sb_test::ChildResult r = RunChild({}, {{"SCRIBORA_REQSCRIPT", script}, {"SCRIBORA_DEBUG", "1"}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err.find("window open"), std::string::npos);
    EXPECT_NE(r.err.find("[REQ] standalone \"Scribora 7.0\" OK|Cancel"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("label \"Screen Type\" labels \"Use Workbench\" \"Open New Screen\" sel 1\n"),
              std::string::npos) << r.err;
    EXPECT_NE(r.err.find("[SB Prefs] stscr_Cleanup()"), std::string::npos);
    EXPECT_EQ(r.err.find("[REQ] failed"), std::string::npos);
}

} // namespace
