// clipboard.device and iffparse on the clipboard: FTXT clips between two OS processes, whole clips for
// readers during writes, the shared ids, obsolete ids and unfinished writes.
#include "plat/clipboard.h"
#include "plat/dos.h"
#include "plat/iffparse.h"

#include "testkit/fixture.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Drives the clipboard device from two sides: through iffparse with writeText and readText, and
// with single commands through clipCmd and currentId. Both sides use the one request inside the
// ClipboardHandle, so the id and offset of the last command stay there until the next one
// overwrites them. runPeer and spawnPeer start a second process on the same units, the first
// waiting for its output, the second leaving it running for the caller to reap. The last test
// needs no device and calls the host text conversions directly.
extern char **environ;

namespace {

const LONG ID_FTXT = MAKE_ID('F', 'T', 'X', 'T'), ID_CHRS = MAKE_ID('C', 'H', 'R', 'S');

// Runs the peer program (a second instance of the runtime, same per-user directory) and answers its output.
std::string runPeer(std::vector<std::string> args, int *status = nullptr) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    // The program name goes in before the pointers are taken, since an insertion moves the strings
    // that argv points into.
    args.insert(args.begin(), CLIP_PEER);
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, CLIP_PEER, &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // The parent's write end has to go before the loop: while it is open, read never reports the
    // end of the output and the loop would hang.
    close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    close(fds[0]);
    int st = -1;
    // Waiting comes after the pipe is drained. A peer whose output overfills the pipe would block
    // in its write and never exit if it were waited for first. Without a started peer the status
    // stays -1, which no test takes for success.
    if (rc == 0) waitpid(pid, &st, 0);
    if (status) *status = st;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Answers the pid at once, or -1 when the spawn fails. The caller must collect it with waitpid.
pid_t spawnPeer(std::vector<std::string> args) {
    args.insert(args.begin(), CLIP_PEER);
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, CLIP_PEER, nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// The FTXT clip of one CHRS chunk; answers the iffparse error.
LONG writeText(ClipboardHandle *ch, const std::string &text, bool finish = true) {
    IFFHandle *iff = AllocIFF();
    iff->iff_Stream = IPTR(ch);
    InitIFFasClip(iff);
    LONG err = OpenIFF(iff, IFFF_WRITE);
    if (!err) err = PushChunk(iff, ID_FTXT, ID_FORM, IFFSIZE_UNKNOWN);
    if (!err) err = PushChunk(iff, 0, ID_CHRS, IFFSIZE_UNKNOWN);
    if (!err && WriteChunkBytes(iff, text.data(), LONG(text.size())) != LONG(text.size())) err = IFFERR_WRITE;
    if (!err) err = PopChunk(iff);
    // With finish false only the CHRS is popped, so CloseIFF meets a FORM that is still open and
    // the clip must not reach the unit.
    if (!err && finish) err = PopChunk(iff);
    CloseIFF(iff);
    FreeIFF(iff);
    return err;
}

// The CHRS text of the unit's clip, or "<error n>".
std::string readText(ClipboardHandle *ch) {
    IFFHandle *iff = AllocIFF();
    iff->iff_Stream = IPTR(ch);
    InitIFFasClip(iff);
    std::string text;
    LONG err = OpenIFF(iff, IFFF_READ);
    if (!err) {
        StopChunk(iff, ID_FTXT, ID_CHRS);
        err = ParseIFF(iff, IFFPARSE_SCAN);
        if (!err) {
            char buf[64];
            LONG n;
            while ((n = ReadChunkBytes(iff, buf, sizeof buf)) > 0) text.append(buf, size_t(n));
        }
        CloseIFF(iff);
    }
    FreeIFF(iff);
    return err ? "<error " + std::to_string(err) + ">" : text;
}

LONG currentId(ClipboardHandle *ch, UWORD command) {
    ch->cbh_Req.io_Command = command;
    // EXPECT, not ASSERT, because ASSERT returns without a value and this function has one. The
    // answer replaces io_ClipID in the handle, so an id needed later has to be saved before this
    // call.
    EXPECT_EQ(DoIO(reinterpret_cast<IORequest *>(&ch->cbh_Req)), 0);
    return ch->cbh_Req.io_ClipID;
}

// Raw device commands on a handle's request.
BYTE clipCmd(ClipboardHandle *ch, UWORD command, const void *data, ULONG length, ULONG offset, LONG clipId) {
    IOClipReq &r = ch->cbh_Req;
    r.io_Command = command;
    r.io_Data = static_cast<STRPTR>(const_cast<void *>(data));
    r.io_Length = length;
    r.io_Offset = offset;
    r.io_ClipID = clipId;
    return DoIO(reinterpret_cast<IORequest *>(&r));
}

class Clipboard : public rt_test::SysrootFixture {};

TEST_F(Clipboard, FtxtClipTravelsBetweenTwoProcessesBothWays) {
    ClipboardHandle *ch = OpenClipboard(PRIMARY_CLIP);
    ASSERT_NE(ch, nullptr);
    ASSERT_EQ(writeText(ch, "Written here"), 0);
    LONG mine = currentId(ch, CBD_CURRENTREADID);
    EXPECT_GT(mine, 0);
    int status = -1;
    EXPECT_EQ(runPeer({"read"}, &status), "id=" + std::to_string(mine) + " text=Written here");
    EXPECT_EQ(status, 0);

    std::string out = runPeer({"write", "Written there \xe4"}, &status);
    EXPECT_EQ(status, 0);
    LONG theirs = currentId(ch, CBD_CURRENTREADID);
    EXPECT_EQ(out, "id=" + std::to_string(theirs));
    EXPECT_GT(theirs, mine);   // the counters are the unit's, not the process's
    EXPECT_EQ(currentId(ch, CBD_CURRENTWRITEID), theirs);
    EXPECT_EQ(readText(ch), "Written there \xe4");
    CloseClipboard(ch);
}

TEST_F(Clipboard, AReaderDuringAWriteGetsTheOldClipWhole) {
    // Two handles, so that the write in progress and the read in progress each have an opener of
    // their own.
    ClipboardHandle *w = OpenClipboard(0), *r = OpenClipboard(0);
    ASSERT_TRUE(w && r);
    const std::string oldClip(5000, 'o');
    ASSERT_EQ(writeText(w, oldClip), 0);

    // another process reads while a new clip is half written: the old one, whole
    std::string half(6000, 'n');
    // The first write with id 0 already takes the new id: with both counters at 1 it stores write
    // id 2 and leaves read id 1. That is why the peer below must report newId - 1.
    ASSERT_EQ(clipCmd(w, CMD_WRITE, half.data(), 100, 0, 0), 0);
    LONG newId = w->cbh_Req.io_ClipID;
    EXPECT_EQ(runPeer({"read"}), "id=" + std::to_string(newId - 1) + " text=" + oldClip);

    // a reader of this process that started before the update keeps reading the old clip
    std::vector<char> got(16);
    // This read opens the unit file, and the descriptor stays on the old file when the update
    // renames the new one over it.
    ASSERT_EQ(clipCmd(r, CMD_READ, got.data(), 16, 0, 0), 0);
    LONG readId = r->cbh_Req.io_ClipID;
    ULONG at = r->cbh_Req.io_Offset;
    ASSERT_EQ(clipCmd(w, CMD_WRITE, half.data() + 100, ULONG(half.size() - 100), 100, newId), 0);
    ASSERT_EQ(clipCmd(w, CMD_UPDATE, nullptr, 0, 0, newId), 0);
    std::string rest;
    for (;;) {
        char buf[700];
        ASSERT_EQ(clipCmd(r, CMD_READ, buf, sizeof buf, at, readId), 0);
        // The old clip is 5020 bytes and 16 are read already, so the loop gets seven blocks of
        // 700, one of 104 and then 0. That empty read is what makes the device let the old file
        // go.
        if (!r->cbh_Req.io_Actual) break;
        rest.append(buf, r->cbh_Req.io_Actual);
        at = r->cbh_Req.io_Offset;
    }
    std::string whole = std::string(got.data(), 16) + rest;
    // 8 bytes of FORM and its length, then 12 of FTXT, CHRS and the chunk length; 5000 is even, so
    // there is no pad byte.
    ASSERT_EQ(whole.size(), 8 + 12 + oldClip.size());
    EXPECT_EQ(whole.substr(20), oldClip);
    // read to the end: the next read takes the new clip
    ASSERT_EQ(clipCmd(r, CMD_READ, got.data(), 16, 0, 0), 0);
    EXPECT_EQ(r->cbh_Req.io_ClipID, newId);
    EXPECT_EQ(std::string(got.data(), 16), std::string(16, 'n'));
    CloseClipboard(w);
    CloseClipboard(r);
}

TEST_F(Clipboard, ClipsReadWhileAnotherProcessWritesManyAreEachWhole) {
    ClipboardHandle *ch = OpenClipboard(0);
    ASSERT_NE(ch, nullptr);
    const long clips = 60;
    pid_t pid = spawnPeer({"churn", std::to_string(clips)});
    ASSERT_GT(pid, 0);
    int status = 0, reads = 0;
    std::set<long> seen;
    for (bool done = false; !done;) {
        // Polled before the read, so the last pass reads after the peer has exited and finds its
        // final clip. At least one clip is thus seen however the two processes are scheduled.
        done = waitpid(pid, &status, WNOHANG) == pid;
        std::string text = readText(ch);
        ++reads;
        if (text.rfind("<error", 0) == 0) continue;   // before the first clip
        size_t colon = text.find(':');
        ASSERT_NE(colon, std::string::npos) << text.substr(0, 40);
        long k = std::stol(text.substr(0, colon));
        // Must stay the same formula as churnLength in the peer. Lengths jump both ways, 19940 for
        // clip 20 and 937 for clip 21, and the letter changes with each clip, so a mixture of two
        // clips shows up in one of these checks.
        ASSERT_EQ(text.size() - colon - 1, size_t(k * 997 % 20000)) << "clip " << k;
        ASSERT_EQ(text.find_first_not_of(char('a' + k % 26), colon + 1), std::string::npos) << "clip " << k;
        seen.insert(k);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readText(ch).substr(0, 3), std::to_string(clips) + ":");
    EXPECT_GE(seen.size(), 1u) << reads << " reads";
    CloseClipboard(ch);
}

TEST_F(Clipboard, IdsAndTheirErrors) {
    ClipboardHandle *a = OpenClipboard(3), *b = OpenClipboard(3);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(currentId(a, CBD_CURRENTREADID), 0);   // an empty unit
    EXPECT_EQ(readText(a), "<error " + std::to_string(IFFERR_READ) + ">");

    ASSERT_EQ(clipCmd(a, CMD_WRITE, "FORM", 4, 0, 0), 0);
    LONG older = a->cbh_Req.io_ClipID;
    // Both writes are open together on unit 3: a holds id 1 and b gets 2, one more than the larger
    // counter, although nothing has been updated yet.
    ASSERT_EQ(clipCmd(b, CMD_WRITE, "FORM", 4, 0, 0), 0);
    LONG newer = b->cbh_Req.io_ClipID;
    EXPECT_EQ(newer, older + 1);
    EXPECT_EQ(currentId(a, CBD_CURRENTWRITEID), newer);
    EXPECT_EQ(clipCmd(a, CMD_WRITE, "x", 1, 4, newer), CBERR_OBSOLETEID);   // not a's clip
    ASSERT_EQ(clipCmd(b, CMD_UPDATE, nullptr, 0, 0, newer), 0);
    // Clip 1 is below read id 2, so the device drops a's temporary file instead of putting an
    // older clip over a newer one.
    EXPECT_EQ(clipCmd(a, CMD_UPDATE, nullptr, 0, 0, older), CBERR_OBSOLETEID);   // a newer clip is there
    EXPECT_EQ(currentId(a, CBD_CURRENTREADID), newer);
    char buf[8];
    EXPECT_EQ(clipCmd(a, CMD_READ, buf, 4, 0, older), CBERR_OBSOLETEID);
    EXPECT_EQ(clipCmd(a, CMD_READ, buf, 8, 0, newer), 0);
    // The unit holds 4 bytes; a read past the end is short, not an error.
    EXPECT_EQ(a->cbh_Req.io_Actual, 4u);
    EXPECT_EQ(clipCmd(a, CBD_POST, nullptr, 0, 0, 0), IOERR_NOCMD);
    CloseClipboard(a);
    CloseClipboard(b);

    EXPECT_EQ(OpenClipboard(256), nullptr);
    EXPECT_EQ(OpenClipboard(-1), nullptr);
}

TEST_F(Clipboard, AnUnfinishedOrFailedWriteLeavesTheOldClip) {
    ClipboardHandle *ch = OpenClipboard(0);
    ASSERT_NE(ch, nullptr);
    ASSERT_EQ(writeText(ch, "kept"), 0);
    LONG kept = currentId(ch, CBD_CURRENTREADID);
    EXPECT_EQ(writeText(ch, "dropped", false), 0);   // closed with the FORM still open
    EXPECT_EQ(readText(ch), "kept");
    // The dropped clip used up a write id, but the read id moves only when an update succeeds.
    EXPECT_EQ(currentId(ch, CBD_CURRENTREADID), kept);

    // a failing rename at the update keeps the old clip too (CloseIFF has no answer to give)
    rt_SetFileFault(RT_FAULT_RENAME, 1);
    // The result is still 0 because the rename happens in the update, after the last error
    // writeText can see. Only reading the unit shows that the clip was lost.
    EXPECT_EQ(writeText(ch, "lost"), 0);
    EXPECT_EQ(readText(ch), "kept");
    CloseClipboard(ch);

    // clips written and never updated are gone with their openers, temporary files and all
    ClipboardHandle *other = OpenClipboard(0);
    ASSERT_EQ(clipCmd(other, CMD_WRITE, "FORM", 4, 0, 0), 0);
    CloseClipboard(other);
    std::vector<std::string> names;
    BPTR lock = Lock("CLIPS:", SHARED_LOCK);
    FileInfoBlock fib{};
    ASSERT_TRUE(Examine(lock, &fib));
    while (ExNext(lock, &fib)) names.push_back(fib.fib_FileName);
    UnLock(lock);
    // Directory order is not defined, so the names are sorted before they are compared. The lock
    // file belongs in the list, as it outlives the openers.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"0", "0.lock"}));
}

// Host text to the CHRS of a clip by the UTF-8 rule, and back to the host as UTF-8.
TEST(HostText, TheUtf8RuleBothWays) {
    // In the utf-8 row C3 A9 is code point E9 and becomes one byte, while the euro sign is above
    // FF and becomes '?'. One bad sequence makes the whole text plain bytes: in the invalid row C3
    // and A9 stay two characters, and each grows to two bytes on the way back.
    const struct {
        const char *what, *host, *chrs, *back;
    } rows[] = {
        {"ascii", "plain text", "plain text", "plain text"},
        {"latin-1 bytes", "caf\xE9", "caf\xE9", "caf\xC3\xA9"},
        {"utf-8", "caf\xC3\xA9 \xE2\x82\xAC" "5", "caf\xE9 ?5", "caf\xC3\xA9 ?5"},
        {"invalid utf-8", "a\xC3\xA9\xC0\xAF", "a\xC3\xA9\xC0\xAF", "a\xC3\x83\xC2\xA9\xC3\x80\xC2\xAF"},
        {"truncated", "x\xE2\x82", "x\xE2\x82", "x\xC3\xA2\xC2\x82"},
        {"empty", "", "", ""},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        const ULONG n = ULONG(std::strlen(r.host));
        std::vector<UBYTE> clip(CLIP_HOSTCLIP_SIZE(n));
        const ULONG size = rt_HostTextToClip(reinterpret_cast<const UBYTE *>(r.host), n, clip.data());
        ASSERT_GE(size, 20u);
        EXPECT_EQ(std::string(reinterpret_cast<char *>(clip.data()) + 8, 8), "FTXTCHRS");
        const ULONG len = ULONG(clip[16]) << 24 | ULONG(clip[17]) << 16 | ULONG(clip[18]) << 8 | clip[19];
        EXPECT_EQ(std::string(reinterpret_cast<char *>(clip.data()) + 20, len), r.chrs);
        // The chunk length leaves out the pad byte but the clip size counts it: 3 characters give
        // 24 bytes, and so do 4.
        EXPECT_EQ(size, 20 + len + (len & 1));
        // Each CHRS byte becomes at most two bytes of UTF-8, so twice the clip is always enough.
        std::vector<UBYTE> back(size * 2 + 1);
        const LONG b = rt_ClipTextToHost(clip.data(), size, back.data());
        EXPECT_EQ(std::string(reinterpret_cast<char *>(back.data()), size_t(b)), r.back);
    }
    // Twelve bytes pass the size and FORM checks, so it is the type DRAW that gives -1. An empty
    // FTXT gives 0 instead.
    const UBYTE object[] = {'F', 'O', 'R', 'M', 0, 0, 0, 4, 'D', 'R', 'A', 'W'};
    UBYTE out[32];
    EXPECT_EQ(rt_ClipTextToHost(object, sizeof object, out), -1) << "a clip of no text";
}

}  // namespace
