// The option parser alone, the options into the start-up record, and the tool types of the program's icon.
#include "app/startup.h"
#include "testkit/fixture.h"

#include "app/bases.h"
#include "plat/icon.h"
#include "plat/reqscript.h"
#include "plat/stubs/qvshell.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Feeds made-up command lines to the start-up code and compares what comes back. The parser is
// first driven alone, through parse() and the letters below, where a colon marks a letter that
// takes an argument. The fixture then sends whole command lines through m_ParseArgs into one
// start-up record, which the icon's tool types can add to afterwards. Results also arrive in
// globals: m_OptInd and m_OptArg from the parser, m_StartStatus from a refused start. The later
// tests call single start-up helpers for paths, messages, libraries and time stamps.
const char kOptions[] = "HhBbIiWwOoC:c:D:d:F:f:G:g:M:m:T:t:P:p:N:n:A:a:";

struct Parsed {
    std::string seq;   // the returned characters, '.' for -1; an argument follows in brackets
    LONG end;          // m_OptInd after the last call
};

Parsed parse(std::vector<std::string> args) {
    // The program name goes in before the pointers are taken: inserting later could move the
    // strings and leave argv dangling.
    args.insert(args.begin(), "scribora");
    std::vector<char *> argv;
    for (auto &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The parser keeps its place in globals, so without this a case would go on from where the
    // last one stopped.
    m_ResetOpt();
    Parsed p;
    // A parser that never returns -1 is cut off after 20 calls; the sequence then lacks its
    // closing '.' and the comparison fails.
    for (int guard = 0; guard < 20; ++guard) {
        LONG c = m_GetOpt(LONG(args.size()), argv.data(), kOptions);
        if (c == -1) {
            p.seq += '.';
            break;
        }
        p.seq += char(c);
        // The letter's neighbour in kOptions decides: 'd' is followed by ':', giving
        // "d[Work:Docs]", while 'B' is followed by 'b' and stands alone.
        if (c != '?' && std::string(kOptions).find(char(c)) != std::string::npos &&
            kOptions[std::string(kOptions).find(char(c)) + 1] == ':')
            p.seq += "[" + std::string(m_OptArg) + "]";
    }
    p.end = m_OptInd;
    return p;
}

class Options : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        rt_test::SysrootFixture::SetUp();
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        ASSERT_NE(QvShellBase, nullptr);
        sd_ = {};
        // Starting values that show a change: SDF_SAVEICONS can be seen to go, and depth 3 to
        // survive a refused colour count.
        sd_.sd_ScreenKind = SCREENKIND_ASK;
        sd_.sd_ScreenDepth = 3;
        sd_.sd_Flags = SDF_SAVEICONS;
        std::strcpy(sd_.sd_ProgName, "scribora");
    }
    void TearDown() override {
        // The locks left in the record are the test's to release; one is null when its drawer was
        // not given or not found.
        for (BPTR l : {sd_.sd_DocDir, sd_.sd_DocDrawer, sd_.sd_FontDrawer, sd_.sd_GfxDrawer, sd_.sd_MacroDrawer,
                       sd_.sd_TextClipDrawer, sd_.sd_TemplateDrawer})
            if (l) UnLock(l);
        CloseLibrary(reinterpret_cast<struct Library *>(QvShellBase));
        QvShellBase = nullptr;
        rt_test::SysrootFixture::TearDown();
    }
    // Does not reset the record, so options from an earlier call in the same test remain unless
    // the test sets the fields back.
    BOOL args(std::vector<std::string> a) {
        a.insert(a.begin(), "scribora");
        std::vector<char *> argv;
        for (auto &s : a) argv.push_back(s.data());
        argv.push_back(nullptr);
        return m_ParseArgs(&sd_, LONG(a.size()), argv.data(), 0);
    }
    void WriteHome(const std::string &name) { std::ofstream(HomeDir() + "/" + name) << "x"; }
    std::string lockName(BPTR l) {
        char b[256] = "";
        if (l) NameFromLock(l, b, sizeof b);
        return b;
    }
    struct StartupData sd_;
};

TEST_F(Options, ParserTable) {
    // The end counts from the program name at 0, so three separate options end at 4 but "-BIO" at
    // 2. "--" is stepped over, while "-" and "doc" are left as the next word. A letter that needs
    // an argument takes the next word even if it is "-B", and gives '?' when there is none.
    const struct {
        std::vector<std::string> args;
        const char *seq;
        LONG end;
    } cases[] = {
        {{"-B", "-I", "-O"}, "BIO.", 4},
        {{"-BIO"}, "BIO.", 2},
        {{"-dWork:Docs"}, "d[Work:Docs].", 2},
        {{"-d", "Work:Docs", "doc"}, "d[Work:Docs].", 3},
        {{"-Bd", "Work:Docs"}, "Bd[Work:Docs].", 3},
        {{"--", "-B"}, ".", 2},
        {{"-", "-B"}, ".", 1},
        {{"doc", "-B"}, ".", 1},
        {{"-x", "-B"}, "?B.", 3},
        {{"-Bx"}, "B?.", 2},
        {{"-D"}, "?.", 2},
        {{"-C", "-B"}, "C[-B].", 3},
        {{"-Hx"}, "H?.", 2},
        {{"-W", "a", "b"}, "W.", 2},
        {{"-:"}, ".", 1},
    };
    for (const auto &c : cases) {
        Parsed p = parse(c.args);
        EXPECT_EQ(p.seq, c.seq) << c.args[0];
        EXPECT_EQ(p.end, c.end) << c.args[0];
    }
}

TEST_F(Options, DepthFromTheNumberOfColours) {
    // The depth is the fewest bitplanes that hold the colours: 16 fit in 4, 17 need 5, and one
    // colour still takes 1. Outside 1 to 256, or when not a number, the old depth stays and the
    // parse still succeeds.
    const struct {
        const char *n;
        UWORD depth;
    } cases[] = {{"16", 4}, {"17", 5}, {"1", 1}, {"2", 1}, {"3", 2}, {"4", 2}, {"129", 8},
                 {"256", 8}, {"0", 3}, {"300", 3}, {"x", 3}, {"99999999999999999999", 3}};
    for (const auto &c : cases) {
        // Set back so that a refused count shows as 3, not as the depth of the case before.
        sd_.sd_ScreenDepth = 3;
        EXPECT_TRUE(args({"-N", c.n}));
        EXPECT_EQ(sd_.sd_ScreenDepth, c.depth) << c.n;
    }
    EXPECT_TRUE(args({"-n8"}));
    EXPECT_EQ(sd_.sd_ScreenDepth, 3);
}

TEST_F(Options, FlagsScreenLettersAndDrawers) {
    EXPECT_TRUE(args({"-bio", "-W", "-Cl", "-c", "c", "-CN", "-Cx", "-d", "SYS:", "-f", "nowhere:"}));
    EXPECT_EQ(sd_.sd_Flags, SDF_MAKEBACKUP | SDF_BORDEROFF);
    EXPECT_EQ(sd_.sd_ScreenKind, SCREENKIND_WORKBENCH);
    EXPECT_EQ(sd_.sd_ScreenFlags, SSF_INTERLACE | SSF_CLONEWB);
    EXPECT_EQ(lockName(sd_.sd_DocDrawer), "SYS:");
    // A drawer that cannot be locked leaves a null lock; it does not stop the start.
    EXPECT_EQ(sd_.sd_FontDrawer, BPTR(0));
    // only the first document counts
    WriteHome("a.sb");
    WriteHome("b.sb");
    EXPECT_TRUE(args({"Home:a.sb", "Home:b.sb"}));
    EXPECT_EQ(std::string(sd_.sd_DocName), "a.sb");
    // The document's path is split into a lock on its directory and the bare name.
    EXPECT_EQ(lockName(sd_.sd_DocDir), "Home:");
}

TEST_F(Options, HelpAndTheRefusedConversions) {
    // Help ends the parse with FALSE but an OK status: -B before it has taken effect, -I after it
    // has not.
    EXPECT_FALSE(args({"-B", "-h", "-I"}));
    EXPECT_EQ(m_StartStatus, M_EXIT_OK);
    EXPECT_EQ(sd_.sd_Flags, SDF_SAVEICONS | SDF_MAKEBACKUP);

    EXPECT_FALSE(args({"-A", std::string(120, 'x'), "x"}));   // made absolute, it is longer than 127
    EXPECT_EQ(m_StartStatus, M_EXIT_CONVERT);
    EXPECT_FALSE(args({"-A", "T:out.rtf", "Home:missing.sb"}));
    EXPECT_EQ(m_StartStatus, M_EXIT_CONVERT);

    sd_.sd_Flags = 0;
    EXPECT_TRUE(args({"-aout.rtf"}));
    EXPECT_EQ(sd_.sd_Flags, SDF_AUTOCONVERT);
    // A relative target is made absolute from the process's current directory, so the expected
    // path is built the same way.
    char cwd[256];
    auto *me = reinterpret_cast<struct Process *>(FindTask(nullptr));
    ASSERT_TRUE(NameFromLock(me->pr_CurrentDir, cwd, sizeof cwd));
    AddPart(cwd, "out.rtf", sizeof cwd);
    EXPECT_EQ(std::string(sd_.sd_Target), cwd);
    // without a document: refused for a target the window can write; another suffix is told at the window
    for (const char *target : {"T:x.sb", "T:x.PDF"}) {
        // Cleared because the refusal before left M_EXIT_CONVERT, which would hide a case that
        // sets no status.
        m_StartStatus = M_EXIT_OK;
        EXPECT_FALSE(args({"-A", target})) << target;
        EXPECT_EQ(m_StartStatus, M_EXIT_CONVERT) << target;
    }
    EXPECT_TRUE(args({"-A", "T:x.rtf"}));
    EXPECT_EQ(std::string(sd_.sd_Target), "T:x.rtf");
}

TEST_F(Options, ToolTypesAddFlagsWhileTheCommandLineDrawerWins) {
    STRPTR types[] = {const_cast<STRPTR>("NOICON"), const_cast<STRPTR>("OLDPAGEEJECT"),
                      const_cast<STRPTR>("DOCDRAWER=SYS:"), const_cast<STRPTR>("FONTDRAWER=SYS:"),
                      const_cast<STRPTR>("MAKEBACKUP=no"), nullptr};
    struct DiskObject icon = {};
    icon.do_Magic = WB_DISKMAGIC;
    icon.do_Version = WB_DISKVERSION;
    icon.do_Type = WBTOOL;
    icon.do_ToolTypes = types;
    ASSERT_TRUE(PutDiskObject("T:scribora", &icon));
    BPTR t = Lock("T:", SHARED_LOCK);
    // The icon lies in T:, so that becomes the current directory for the reading; the old one must
    // be back before the lock is released.
    BPTR old = CurrentDir(t);
    EXPECT_TRUE(args({"-D", "Home:"}));
    // Runs after the command line, so DOCDRAWER finds Home: already set and leaves it, while the
    // empty font drawer is filled.
    m_ReadToolTypes(&sd_);
    CurrentDir(old);
    UnLock(t);
    EXPECT_EQ(sd_.sd_Flags, SDF_OLDPAGEEJECT | SDF_MAKEBACKUP);   // only the presence of a key counts
    EXPECT_EQ(lockName(sd_.sd_DocDrawer), "Home:");
    EXPECT_EQ(lockName(sd_.sd_FontDrawer), "SYS:");
}

TEST_F(Options, FullPathOfALock) {
    std::filesystem::create_directories(HomeDir() + "/Tools/Libs");
    struct FileInfoBlock fib;
    BPTR l = Lock("Home:Tools/Libs", SHARED_LOCK);
    ASSERT_NE(l, BPTR(0));
    char b[64];
    m_ExpandPath(l, &fib, b, sizeof b);
    EXPECT_STREQ(b, "Home:Tools/Libs");
    m_ExpandPath(l, &fib, b, 16);   // "Home:Tools/Libs" and its terminator fit exactly
    EXPECT_STREQ(b, "Home:Tools/Libs");
    // Old contents make sure that the empty string below was written by the call.
    std::strcpy(b, "untouched");
    m_ExpandPath(l, &fib, b, 15);   // a name that does not fit: no path rather than a wrong one
    EXPECT_STREQ(b, "");
    m_ExpandPath(l, &fib, b, 1);
    EXPECT_STREQ(b, "");
    UnLock(l);
    BPTR root = Lock("Home:", SHARED_LOCK);
    m_ExpandPath(root, &fib, b, sizeof b);
    EXPECT_STREQ(b, "Home:");
    UnLock(root);
}

// The text is the body, never its format: per-cent signs in a file name stay as they are.
TEST_F(Options, StartupMessageTakesItsTextAsItStands) {
    const char text[] = "Unable to open \"100% %s%n%p.b\"";
    struct rt_ReqAnswer a = {};
    a.ra_Kind = RQK_EASY;
    std::strcpy(a.ra_Match, text);
    rt_ReqScriptPush(&a);
    IntuitionBase = OpenLibrary("intuition.library", 36);
    m_StartupMessage(text);
    CloseLibrary(IntuitionBase);
    IntuitionBase = nullptr;
    // The scripted answer is used up only if a requester showed exactly this text.
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_TRUE(Debug().Contains("[REQ] easy \"Scribora 7.0\" Ok"));
}

// A glyphforge left in the library list is taken out before the program opens its own.
TEST_F(Options, FlushLibraryRemovesAResidentCopy) {
    struct Library *gf = OpenLibrary("glyphforge.library", 39);
    ASSERT_NE(gf, nullptr);
    CloseLibrary(gf);
    // The library list is shared by all tasks, so it is searched with task switching off;
    // afterwards the node is only compared with null.
    Forbid();
    struct Node *resident = FindName(&SysBase->LibList, "glyphforge.library");
    Permit();
    ASSERT_NE(resident, nullptr);   // a closed library stays in the list
    m_FlushLibrary("glyphforge.library");
    Forbid();
    struct Node *left = FindName(&SysBase->LibList, "glyphforge.library");
    Permit();
    EXPECT_EQ(left, nullptr);
    m_FlushLibrary("nothing.library");
}

TEST_F(Options, TimeStamp) {
    // The stamp is the last three digits of the seconds, 890, and the milliseconds, 123 out of
    // 123456 microseconds.
    rt_test::Clock::FreezeAt(1234567890, 123456);
    char b[100];
    EXPECT_STREQ(log_TimeStamp(b, sizeof b), "890:123");
    EXPECT_STREQ(log_TimeStamp(b, 8), "890:");   // at most size - 4 characters
    EXPECT_STREQ(log_TimeStamp(b, 3), "");
    log_CloseTimer();
}

} // namespace
