// The gateway and scribora-rx: lines through the socket, the peer check, the frames, the tool as a child.
#include "rexx_fixture.h"

#include "rexx/frame.h"
#include "instance/wire.h"

#include "plat/boot.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

using rexx_test::RexxFixture;
using rexx_test::TestWindow;
namespace rw = qvs::rexxwire;

namespace {

class RexxSocket : public RexxFixture {
protected:
    void TearDown() override {
        // The windows end first, while the variable is still set; it belongs to the whole process
        // and would otherwise reach the next test.
        RexxFixture::TearDown();
        unsetenv("SCRIBORA_REXX_TEST");
    }
    // The caller owns the descriptor and closes it; -1 means that nothing accepted the connection
    // at that path.
    int connectPort(const std::string &port) {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        struct sockaddr_un sa {};
        sa.sun_family = AF_UNIX;
        std::snprintf(sa.sun_path, sizeof sa.sun_path, "%s/scribora/rexx/%s", RuntimeDir().c_str(), port.c_str());
        if (connect(fd, reinterpret_cast<struct sockaddr *>(&sa), sizeof sa) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    }
    // Sends raw bytes and reads one reply; false when the connection ended without one.
    bool exchange(int fd, const std::vector<uint8_t> &bytes, rw::Reply &r) {
        if (!qvs::wire::WriteFull(fd, bytes.data(), bytes.size())) return false;
        uint8_t h[rw::kReplyHeader];
        uint32_t n = 0;
        if (!qvs::wire::ReadFull(fd, h, sizeof h, 4000) || !rw::ParseReplyHeader(h, r, n)) return false;
        // The header states the length of the text after it. With n = 0 the reply is already
        // whole, and no second read is made.
        r.result.resize(n);
        return !n || qvs::wire::ReadFull(fd, r.result.data(), n, 4000);
    }
    // Runs scribora-rx with args (and stdin text); its stdout and exit status.
    struct Run {
        std::string out, err;
        int status = -1;
    };
    // Each argument goes to the shell in single quotes, which keeps blanks and non-ASCII bytes as
    // they are; an argument must not hold a single quote itself. The three files are written anew
    // on each call.
    Run rx(const std::vector<std::string> &args, const std::string &input = "") {
        std::string cmd = "'" SB_SCRIBORA_RX "'";
        for (const auto &a : args) cmd += " '" + a + "'";
        const std::string in = TmpDir() + "/rx-in", out = TmpDir() + "/rx-out", err = TmpDir() + "/rx-err";
        FILE *f = std::fopen(in.c_str(), "w");
        std::fputs(input.c_str(), f);
        std::fclose(f);
        cmd += " <'" + in + "' >'" + out + "' 2>'" + err + "'";
        Run r;
        const int st = std::system(cmd.c_str());
        // -1 when the shell did not exit normally, so it cannot be mistaken for an RC.
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        // A file that cannot be opened reads as an empty text.
        auto slurp = [](const std::string &p) {
            std::string s;
            if (FILE *g = std::fopen(p.c_str(), "r")) {
                char buf[4096];
                size_t n;
                while ((n = std::fread(buf, 1, sizeof buf, g)) > 0) s.append(buf, n);
                std::fclose(g);
            }
            return s;
        };
        r.out = slurp(out);
        r.err = slurp(err);
        return r;
    }
};

TEST_F(RexxSocket, LinesThroughTheSocketAsTheyAreThroughScripts) {
    struct {
        std::string line;
        const char *name, *args;   // NULL: never reaches the hook
        ULONG rc;
        bool hasResult;
        const char *result;
    } cases[] = {
        {"  ECHO a", "ECHO", "a", 0, true, "[a]"},
        {"ECHO\ta  b", "ECHO", "a  b", 0, true, "[a  b]"},
        {"", "", "", 0, false, ""},
        {"RC 5", "RC", "5", 5, false, ""},
        {"RC 200", "RC", "200", 200, false, ""},
        {"RESULTRC 10 partly", "RESULTRC", "10 partly", 10, true, "partly"},
        {"RC 0", "RC", "0", 0, false, ""},   // after a RESULT: none
        {std::string("ECHO a\0b", 8), nullptr, nullptr, 20, false, ""},
        {"ECHO " + std::string(70000, 'x'), nullptr, nullptr, 20, false, ""},
    };
    TestWindow &w = Open();
    for (auto &c : cases) {
        // Cut to 20 characters, as the longest line has 70005.
        SCOPED_TRACE(c.line.substr(0, 20));
        int fd = connectPort("Scribo.1");
        ASSERT_GE(fd, 0);
        const size_t before = w.count();
        rw::Reply r;
        ASSERT_TRUE(exchange(fd, rw::EncodeRequest(c.line), r));
        EXPECT_EQ(r.rc, c.rc);
        // Checked apart from the text, since no result and an empty one both read as "".
        EXPECT_EQ(r.hasResult, c.hasResult);
        EXPECT_EQ(r.result, c.result);
        // A refused line is answered with 20 without the hook being called, so the count must
        // stand still.
        EXPECT_EQ(w.count(), before + (c.name ? 1 : 0));
        if (c.name) {
            EXPECT_EQ(w.last().name, c.name);
            EXPECT_EQ(w.last().args, c.args);
            EXPECT_EQ(w.last().flags, 0u) << "the user's own lines";
        }
        close(fd);
    }
}

TEST_F(RexxSocket, OneConnectionCarriesManyLinesAndABadFrameIsDropped) {
    Open();
    int fd = connectPort("Scribo.1");
    ASSERT_GE(fd, 0);
    // The same descriptor serves all three requests; the differing codes 0, 1 and 2 show that each
    // reply belongs to its own line.
    for (int i = 0; i < 3; ++i) {
        rw::Reply r;
        ASSERT_TRUE(exchange(fd, rw::EncodeRequest("RC " + std::to_string(i)), r));
        EXPECT_EQ(r.rc, ULONG(i));
    }
    std::vector<uint8_t> bad = rw::EncodeRequest("RC 1");
    // Only the first byte is changed, so the frame fails on its magic and not on its length.
    bad[0] = 'X';
    rw::Reply r;
    EXPECT_FALSE(exchange(fd, bad, r));
    close(fd);
    EXPECT_TRUE(Debug().Contains("socket message dropped: bad magic"));
}

TEST_F(RexxSocket, APeerOfAnotherUserIsRefused) {
    TestWindow &w = Open();
    // One more than our own user id, so it differs whoever runs the test: 1000 gives 1001.
    setenv("SCRIBORA_REXX_TEST", ("peeruid=" + std::to_string(geteuid() + 1)).c_str(), 1);
    int fd = connectPort("Scribo.1");
    // The connection itself still succeeds; the refusal shows only when no reply comes back.
    ASSERT_GE(fd, 0);
    rw::Reply r;
    EXPECT_FALSE(exchange(fd, rw::EncodeRequest("RC 0"), r));
    close(fd);
    EXPECT_EQ(w.count(), 0u);
    EXPECT_TRUE(Debug().Contains("a peer of another user was refused"));
}

// The stage's acceptance through the tool: RESULT printed with a newline, RC as the exit status.
TEST_F(RexxSocket, ScriboraRxPrintsResultAndExitsWithRc) {
    TestWindow &a = Open();
    // Only its port, Scribo.2, is needed; the fixture keeps the window.
    Open();
    Run r = rx({"Scribo.1", "status portname"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The small letters match because the hook puts the name in capitals and compares the argument
    // without regard to case.
    EXPECT_EQ(r.out, "Scribo.1\n");
    r = rx({"Scribo.2", "RC 10"});
    EXPECT_EQ(r.status, 10);
    EXPECT_EQ(r.out, "");
    r = rx({"Scribo.1", "ECHO Grüße"});
    EXPECT_EQ(r.out, "[Grüße]\n");
    // The tool gets UTF-8 and the hook sees one byte a character: C3 BC becomes FC, C3 9F becomes
    // DF. The literal is split so that the "e" is not read as another hex digit.
    EXPECT_EQ(a.last().args, "Gr\xfc\xdf" "e") << "ISO-8859-1 inside";
    const size_t seen = a.count();
    // The euro sign is U+20AC, beyond the 256 characters of ISO-8859-1, so the line cannot be
    // converted.
    r = rx({"Scribo.1", "ECHO €"});
    EXPECT_EQ(r.status, 20);
    EXPECT_NE(r.err.find("ISO-8859-1"), std::string::npos);
    EXPECT_EQ(a.count(), seen) << "refused before sending";
    r = rx({"--list"});
    EXPECT_EQ(r.out, "Scribo.1\nScribo.2\n");
}

TEST_F(RexxSocket, ScriboraRxSendsEachLineOfItsInput) {
    TestWindow &w = Open();
    // The codes are 0, 10, 5 and 0, so the highest is neither the first nor the last. Only the
    // ECHO and RESULT lines print something.
    Run r = rx({"Scribo.1", "-"}, "ECHO one\nRC 10\nRC 5\nRESULT two\n");
    EXPECT_EQ(r.status, 10) << "the highest RC";
    EXPECT_EQ(r.out, "[one]\ntwo\n");
    EXPECT_EQ(w.count(), 4u);
}

TEST_F(RexxSocket, ScriboraRxWithoutAPortOrAnAnswerExits20) {
    Open();
    Run r = rx({"Scribo.7", "RC 0"});
    EXPECT_EQ(r.status, 20);
    EXPECT_NE(r.err.find("no port Scribo.7"), std::string::npos);
    // The hook holds the command for 1500 ms, long after the tool has given up. TearDown then has
    // to wait for the rest, which its five seconds cover.
    r = rx({"--wait", "0.3", "Scribo.1", "WAIT 1500"});
    EXPECT_EQ(r.status, 20);
    EXPECT_NE(r.err.find("no answer in time"), std::string::npos);
}

// A socket command queued at a host nobody serves when the runtime ends: it is answered 20, and the gateway
// has its reply before it goes.
TEST_F(RexxSocket, ShutdownAnswersASocketCommandStillQueued) {
    struct ARexxHost *host = CreateARexxHost("Scribo", 0);   // this task runs no loop: commands stay queued
    ASSERT_NE(host, nullptr);
    int fd = connectPort("Scribo.1");
    ASSERT_GE(fd, 0);
    const std::vector<uint8_t> frame = rw::EncodeRequest("RC 0");
    // Written without exchange, which would wait here for a reply that only the shutdown brings.
    ASSERT_TRUE(qvs::wire::WriteFull(fd, frame.data(), frame.size()));
    ASSERT_TRUE(WaitFor([&] {
        // Keeps other tasks from removing the port between finding it and looking at its list.
        // Permit must come before the return on either outcome.
        Forbid();
        struct MsgPort *p = FindPort("Scribo.1");
        const bool queued = p && !IsListEmpty(&p->mp_MsgList);
        Permit();
        return queued;
    }));
    CloseLibrary(&QvShellBase->qb_Library);
    QvShellBase = nullptr;
    rt_Shutdown();
    uint8_t h[rw::kReplyHeader];
    rw::Reply r;
    uint32_t n = 0;
    // Read after rt_Shutdown has returned: bytes written to a socket stay readable when the other
    // end has closed.
    ASSERT_TRUE(qvs::wire::ReadFull(fd, h, sizeof h, 2000));
    ASSERT_TRUE(rw::ParseReplyHeader(h, r, n));
    EXPECT_EQ(r.rc, 20u);
    close(fd);
}

// Needs no window, so it uses no fixture. Refused stands for a whole frame whose line is not taken
// (a NUL, or more than 65536 characters), Bad for bytes that are no proper frame. The limit itself
// is still accepted.
TEST(RexxFrames, RequestsAreTakenRefusedOrDroppedAndSocketPathsFitSunPath) {
    struct {
        std::vector<uint8_t> bytes;
        rw::Parse want;
    } cases[] = {
        {rw::EncodeRequest("status portname"), rw::Parse::Ok},
        {rw::EncodeRequest(""), rw::Parse::Ok},
        {rw::EncodeRequest(std::string("a\0b", 3)), rw::Parse::Refused},
        {rw::EncodeRequest(std::string(65536, 'x')), rw::Parse::Ok},
        {rw::EncodeRequest(std::string(65537, 'x')), rw::Parse::Refused},
        {std::vector<uint8_t>(10, 0), rw::Parse::Bad},
    };
    for (auto &c : cases) {
        std::string line;
        const char *why = nullptr;
        EXPECT_EQ(rw::ParseRequest(c.bytes.data(), c.bytes.size(), line, &why), c.want);
    }
    std::vector<uint8_t> longer = rw::EncodeRequest("RC 1");
    // One byte beyond the length the frame states makes it Bad; the extra byte is not ignored.
    longer.push_back('x');
    std::string line;
    EXPECT_EQ(rw::ParseRequest(longer.data(), longer.size(), line, nullptr), rw::Parse::Bad);

    std::string path;
    EXPECT_TRUE(rw::SocketPath("/run/user/1000/scribora/rexx", "Scribo.1", path, nullptr));
    EXPECT_EQ(path, "/run/user/1000/scribora/rexx/Scribo.1");
    // 1 + 98 characters, a slash and the 8 of "Scribo.1" make 108, which leaves no room for the
    // terminator in the 108 bytes of sun_path. One less just fits.
    EXPECT_FALSE(rw::SocketPath("/" + std::string(98, 'd'), "Scribo.1", path, nullptr)) << "108 bytes";
    EXPECT_TRUE(rw::SocketPath("/" + std::string(97, 'd'), "Scribo.1", path, nullptr)) << "107 bytes";
    // A port name must not lead out of the directory.
    EXPECT_FALSE(rw::SocketPath("/run", "../x", path, nullptr));
}

} // namespace
