// Files: short reads, Seek, the buffered calls mixed with the unbuffered ones, exclusivity, Rename,
// rt_ReplaceFile and the fault hook.
#include "fixture.h"
#include "testkit/replacecases.h"

#include <cstring>
#include <atomic>
#include <map>
#include <thread>
#include <unistd.h>
#include <sys/stat.h>
#include <vector>
#include <string>

namespace {

// Each test sees a file from two sides: through the DOS calls under the name `Home:x`, and
// straight on the host through `file("x")`, so what a call claims can be checked against the bytes
// really there.
class FileTest : public DosTest {
protected:
    std::string file(const char *name) { return home + "/" + name; }
};

TEST_F(FileTest, ShortReadsAndEnd) {
    WriteHost(file("ten"), "0123456789");
    BPTR fh = Open("Home:ten", MODE_OLDFILE);
    ASSERT_NE(fh, 0u);
    char buf[100];
    // Four of the ten bytes go here, so the next request for 100 can only be met with the
    // remaining six. That is a short read, not an error; 0 comes only once nothing is left.
    EXPECT_EQ(Read(fh, buf, 4), 4);
    EXPECT_EQ(Read(fh, buf, 100), 6);
    EXPECT_EQ(std::string(buf, 6), "456789");
    EXPECT_EQ(Read(fh, buf, 100), 0);
    EXPECT_EQ(FGetC(fh), -1);
    Close(fh);
    EXPECT_EQ(Open("Home:none", MODE_OLDFILE), 0u);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_NOT_FOUND);
    // The bare volume name leads to a drawer, which exists but cannot be opened as a file, hence a
    // different error from the missing name above.
    EXPECT_EQ(Open("Home:", MODE_OLDFILE), 0u);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_WRONG_TYPE);
}

TEST_F(FileTest, SeekAnswersTheOldPosition) {
    WriteHost(file("s"), "abcdefghij");
    BPTR fh = Open("Home:s", MODE_OLDFILE);
    ASSERT_NE(fh, 0u);
    EXPECT_EQ(Seek(fh, 4, OFFSET_BEGINNING), 0);
    EXPECT_EQ(FGetC(fh), 'e');
    EXPECT_EQ(Seek(fh, 0, OFFSET_CURRENT), 5);   // the buffered read-ahead does not show
    // The answer is the position before the move, 5. The move itself goes to 10 - 2 = 8, which is
    // why the next character is 'i' and the position after it 9.
    EXPECT_EQ(Seek(fh, -2, OFFSET_END), 5);
    EXPECT_EQ(FGetC(fh), 'i');
    // From 9 to 10, exactly the end of the ten bytes, which is still a legal position; 11 below is
    // one too far and is refused.
    EXPECT_EQ(Seek(fh, 1, OFFSET_CURRENT), 9);
    EXPECT_EQ(Seek(fh, 0, OFFSET_CURRENT), 10);
    EXPECT_EQ(Seek(fh, -1, OFFSET_BEGINNING), -1);
    EXPECT_EQ(IoErr(), ERROR_SEEK_ERROR);
    EXPECT_EQ(Seek(fh, 11, OFFSET_BEGINNING), -1);
    // 7 stands where the mode belongs and is refused like a position out of range.
    EXPECT_EQ(Seek(fh, 3, 7), -1);
    EXPECT_EQ(Seek(fh, 0, OFFSET_BEGINNING), 10) << "a failed seek moved the position";
    Close(fh);
}

TEST_F(FileTest, BufferedAndUnbufferedCallsMix) {
    WriteHost(file("m"), "abcdef\nline two\nend");
    BPTR fh = Open("Home:m", MODE_OLDFILE);
    ASSERT_NE(fh, 0u);
    EXPECT_EQ(FGetC(fh), 'a');
    // Passing -1 pushes back the character last read, so the same 'a' is read again.
    EXPECT_EQ(UnGetC(fh, -1), DOSTRUE);
    EXPECT_EQ(FGetC(fh), 'a');
    char buf[32] = {};
    EXPECT_EQ(Read(fh, buf, 2), 2);   // Read continues after what FGetC took
    EXPECT_EQ(std::string(buf, 2), "bc");
    // One byte from FGetC and two from Read put the logical position at 3, so "XY" replaces "de"
    // and the next character read is 'f'.
    EXPECT_EQ(Write(fh, "XY", 2), 2);  // lands at the logical position, not after the read-ahead
    EXPECT_EQ(FGetC(fh), 'f');
    EXPECT_EQ(FGetC(fh), '\n');
    EXPECT_NE(FGets(fh, buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "line two\n");
    // The first line takes 7 bytes and the second 9, so this writes at 16, over the 'e' of "end".
    // "ND!" then fills 17 to 19 and makes the file one byte longer, 20 in all.
    EXPECT_EQ(FPutC(fh, 'E'), 'E');
    EXPECT_EQ(FPuts(fh, "ND!"), 0);
    EXPECT_EQ(Seek(fh, 0, OFFSET_BEGINNING), 20);   // pending output went out first
    // Zeroed so that the 20 bytes read below are already terminated when they are compared as a
    // string.
    char all[64] = {};
    EXPECT_EQ(FRead(fh, all, 1, sizeof all), 20);
    Close(fh);
    EXPECT_EQ(std::string(all), "abcXYf\nline two\nEND!");
    EXPECT_EQ(ReadHost(file("m")), "abcXYf\nline two\nEND!");
}

TEST_F(FileTest, FGetsSplitsLongLinesAndEndsAtEof) {
    WriteHost(file("g"), "12345678\nlast");
    BPTR fh = Open("Home:g", MODE_OLDFILE);
    // Room for four characters and the terminator. The first line therefore comes in pieces of
    // four, with its newline left over as a piece of its own, and the last line ends at the end of
    // the file without one.
    char buf[5];
    std::vector<std::string> parts;
    while (FGets(fh, buf, sizeof buf)) parts.push_back(buf);
    Close(fh);
    EXPECT_EQ(parts, (std::vector<std::string>{"1234", "5678", "\n", "last"}));
}

TEST_F(FileTest, LargeWritesAndReadsCrossTheBuffer) {
    std::string data;
    for (int i = 0; i < 20000; ++i) data += char('a' + i % 26);
    BPTR fh = Open("Home:big", MODE_NEWFILE);
    ASSERT_NE(fh, 0u);
    EXPECT_EQ(FPutC(fh, '<'), '<');
    // The answer counts blocks, not bytes: 200 blocks of 100 are the whole 20000 bytes.
    EXPECT_EQ(FWrite(fh, data.data(), 100, 200), 200);
    EXPECT_EQ(Write(fh, ">", 1), 1);
    struct FileInfoBlock fib;
    // Asked while the file is still open: the size has to include everything written so far,
    // buffered or not, which is 1 + 20000 + 1.
    ASSERT_TRUE(ExamineFH(fh, &fib));
    EXPECT_EQ(fib.fib_Size, 20002);
    // A negative entry type marks a file, a positive one a drawer.
    EXPECT_LT(fib.fib_DirEntryType, 0);
    Seek(fh, 0, OFFSET_BEGINNING);
    std::string back(20002, 0);
    EXPECT_EQ(FGetC(fh), '<');
    // After '<' there are 20001 bytes left, so 20 blocks of 1000 are complete and the 21st gets a
    // single byte. The count leaves that block out, but its byte is still delivered, as the check
    // of `back[20000]` shows.
    EXPECT_EQ(FRead(fh, back.data(), 1000, 21), 20);
    Close(fh);
    EXPECT_EQ(back.substr(0, 20000), data);
    EXPECT_EQ(back[20000], '>');
}

TEST_F(FileTest, NewFileIsExclusiveInsideTheProcess) {
    WriteHost(file("x"), "keep me");
    BPTR shared = Lock("Home:x", SHARED_LOCK);
    // The other spelling is the same file, so the shared lock stands in the way of it too.
    EXPECT_EQ(Open("Home:X", MODE_NEWFILE), 0u);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_IN_USE);
    EXPECT_EQ(ReadHost(file("x")), "keep me") << "a refused MODE_NEWFILE truncated the file";
    UnLock(shared);
    BPTR fh = Open("Home:x", MODE_NEWFILE);
    ASSERT_NE(fh, 0u);
    // The old bytes go when the file is opened, before anything is written.
    EXPECT_EQ(ReadHost(file("x")), "");
    // While the MODE_NEWFILE handle is open, reading, locking and deleting are all refused, even
    // to the process that holds it.
    EXPECT_EQ(Open("Home:x", MODE_OLDFILE), 0u);
    EXPECT_EQ(Lock("Home:x", SHARED_LOCK), 0u);
    EXPECT_FALSE(DeleteFile("Home:x"));
    EXPECT_EQ(IoErr(), ERROR_OBJECT_IN_USE);
    Close(fh);
    BPTR a = Lock("Home:x", SHARED_LOCK), b = Lock("Home:x", SHARED_LOCK);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_EQ(SameLock(a, b), LOCK_SAME);
    // Two shared locks get along, but an exclusive one needs the file to itself.
    EXPECT_EQ(Lock("Home:x", EXCLUSIVE_LOCK), 0u);
    UnLock(a);
    UnLock(b);
}

TEST_F(FileTest, SetVBufChangesWhenOutputGoesOut) {
    BPTR fh = Open("Home:vb", MODE_NEWFILE);
    FPuts(fh, "a\n");
    EXPECT_EQ(ReadHost(file("vb")), "");   // fully buffered by default
    ASSERT_EQ(SetVBuf(fh, nullptr, BUF_LINE, 64), 0);   // the pending line goes out first
    EXPECT_EQ(ReadHost(file("vb")), "a\n");
    // Without a newline the 'b' waits in the buffer; the newline of the next call sends both out
    // together.
    FPuts(fh, "b");
    EXPECT_EQ(ReadHost(file("vb")), "a\n");
    FPuts(fh, "c\n");
    EXPECT_EQ(ReadHost(file("vb")), "a\nbc\n");
    SetVBuf(fh, nullptr, BUF_NONE, 0);
    FPutC(fh, 'd');
    EXPECT_EQ(ReadHost(file("vb")), "a\nbc\nd");
    Close(fh);
}

TEST_F(FileTest, PipesAreRefused) {
    // A plain host open for reading would wait here until somebody opened the other end to write,
    // so a pipe has to be recognised and refused without blocking.
    ASSERT_EQ(mkfifo(file("fifo").c_str(), 0600), 0);
    EXPECT_EQ(Open("Home:fifo", MODE_OLDFILE), 0u);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_WRONG_TYPE);
}

TEST_F(FileTest, ReadWriteCreatesAndKeeps) {
    BPTR fh = Open("Home:rw", MODE_READWRITE);
    ASSERT_NE(fh, 0u);
    Write(fh, "abc", 3);
    Close(fh);
    // The file exists now, and this mode must keep its bytes, unlike MODE_NEWFILE; the "abcd"
    // below proves it.
    fh = Open("Home:rw", MODE_READWRITE);
    Seek(fh, 0, OFFSET_END);
    Write(fh, "d", 1);
    Close(fh);
    EXPECT_EQ(ReadHost(file("rw")), "abcd");
}

TEST_F(FileTest, RenameRefusesAnExistingTarget) {
    WriteHost(file("a"), "A");
    WriteHost(file("b"), "B");
    // The target's case differs from the file on the host, yet it counts as existing, and both
    // files stay as they were.
    EXPECT_FALSE(Rename("Home:a", "Home:B"));
    EXPECT_EQ(IoErr(), ERROR_OBJECT_EXISTS);
    EXPECT_EQ(ReadHost(file("a")), "A");
    EXPECT_EQ(ReadHost(file("b")), "B");
    EXPECT_TRUE(Rename("Home:a", "Home:c"));
    EXPECT_EQ(ReadHost(file("c")), "A");
    // Here the existing file found under the new name is the source itself, so the refusal above
    // must not apply.
    EXPECT_TRUE(Rename("Home:c", "Home:C"));   // a change of case only
    EXPECT_EQ(ReadHost(file("C")), "A");
    EXPECT_FALSE(Rename("Home:missing", "Home:d"));
    EXPECT_EQ(IoErr(), ERROR_OBJECT_NOT_FOUND);
}

// The unsynced form (clipboard units) differs only in durability: the same replace, failures and fault hook.
TEST_F(FileTest, ReplaceFileKeepsTheOldFileWhenTheRenameFails) {
    for (auto replace : {rt_ReplaceFile, rt_ReplaceFileUnsynced}) {
        SCOPED_TRACE(replace == rt_ReplaceFile ? "synced" : "unsynced");
        ::unlink(file("fresh").c_str());
        WriteHost(file("doc.sb"), "old");
        WriteHost(file("doc.sb.tmp"), "new");
        // Arms the hook for the next rename only. `renameOver` asks it before touching the host,
        // so both files survive, and the second call succeeds without the hook being reset.
        rt_SetFileFault(RT_FAULT_RENAME, 1);
        EXPECT_FALSE(replace("Home:doc.sb.tmp", "Home:doc.sb"));
        EXPECT_EQ(ReadHost(file("doc.sb")), "old");
        EXPECT_EQ(ReadHost(file("doc.sb.tmp")), "new");
        EXPECT_TRUE(replace("Home:doc.sb.tmp", "Home:doc.sb"));
        EXPECT_EQ(ReadHost(file("doc.sb")), "new");
        // The temporary's name must be gone from the lookups as well as from the host, which is
        // what invalidating the directory after the rename is for.
        EXPECT_EQ(Lock("Home:doc.sb.tmp", SHARED_LOCK), 0u);
        WriteHost(file("t2"), "x");
        EXPECT_TRUE(replace("Home:t2", "Home:fresh"));   // a target that did not exist
        EXPECT_EQ(ReadHost(file("fresh")), "x");
    }
}

// The replace over the table of old files, in both forms, the backup through rt_ReplaceFileBackup; the writer
// makes its temporary where rt_ResolveTarget says, as the write path does.
TEST_F(FileTest, ReplaceKeepsModeOwnerAndLinks) {
    for (bool synced : {true, false}) {
        SCOPED_TRACE(synced ? "synced" : "unsynced");
        // The callback plays the writer: resolve the name, write a temporary beside the real file,
        // replace, and clean up. The backup form has no unsynced variant, so `synced` makes no
        // difference to it.
        rt_test::ReplaceTable t{home + "/rt", "Home:rt", "doc.sb", [&](const std::string &name, bool backup) {
                                    char real[512];
                                    if (!rt_ResolveTarget(name.c_str(), real, sizeof real)) return false;
                                    const std::string target = real;
                                    // Cuts the last component off the resolved name:
                                    // "Home:rt/doc.sb" gives "Home:rt" and then "Home:rt/,new".
                                    // Made beside the link instead, the temporary could be on
                                    // another device, where a rename cannot reach.
                                    const std::string temp =
                                        target.substr(0, size_t(PathPart(real) - real)) + "/,new";
                                    BPTR fh = Open(temp.c_str(), MODE_NEWFILE);
                                    if (!fh) return false;
                                    Write(fh, "the new bytes\n", 14);
                                    Close(fh);
                                    const BOOL ok = backup ? rt_ReplaceFileBackup(temp.c_str(), name.c_str(),
                                                                                  (target + ".bak").c_str())
                                                    : synced ? rt_ReplaceFile(temp.c_str(), name.c_str())
                                                             : rt_ReplaceFileUnsynced(temp.c_str(), name.c_str());
                                    // A failed replace leaves the temporary in place, so removing
                                    // it is the caller's job.
                                    if (!ok) DeleteFile(temp.c_str());
                                    return ok != FALSE;
                                },
                                synced};
        MkdirHost(home + "/rt");
        t.Run();
    }
}

// Where a write lands: the name itself unless it is a link, else the file the links lead to, dangling or not.
TEST_F(FileTest, ResolveTargetFollowsTheLinksOfTheLastName) {
    MkdirHost(file("d"));
    WriteHost(file("d/real"), "x");
    // The text of a link counts from the directory the link is in, so "d/real" leads to the file
    // made above.
    ASSERT_EQ(symlink("d/real", file("one").c_str()), 0);
    ASSERT_EQ(symlink("one", file("two").c_str()), 0);
    ASSERT_EQ(symlink("d/none", file("gone").c_str()), 0);
    ASSERT_EQ(symlink("loop", file("loop").c_str()), 0);
    char out[300];
    struct {
        // Names that are no links come back as they were typed, case included. "two" passes
        // through "one" to the file, "gone" gives the missing file it points at, and "loop", which
        // cannot be resolved, also comes back unchanged rather than as a failure.
        const char *name, *lands;
    } rows[] = {{"Home:d/real", "Home:d/real"}, {"Home:D/REAL", "Home:D/REAL"}, {"Home:two", "Home:d/real"},
                {"Home:gone", "Home:d/none"}, {"Home:new", "Home:new"}, {"Home:loop", "Home:loop"}};
    for (auto &r : rows) {
        ASSERT_TRUE(rt_ResolveTarget(r.name, out, sizeof out)) << r.name;
        EXPECT_STREQ(out, r.lands) << r.name;
    }
    // The resolved "Home:d/real" needs 12 bytes with its terminator, so 8 are too few, and the
    // call fails rather than cutting the name short.
    EXPECT_FALSE(rt_ResolveTarget("Home:two", out, 8));
    EXPECT_EQ(IoErr(), ERROR_LINE_TOO_LONG);
}

// In a sticky drawer anyone may write to, a link planted by someone else is not followed (as the host would not
// follow it for an open): the save fails and the file it leads to stays as it was; a link of our own is followed.
TEST_F(FileTest, ALinkPlantedInASharedDrawerIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs to give a link away";
    MkdirHost(file("shared"));
    // Both the sticky bit and write access for others are needed before `untrusted` looks at who
    // owns the link.
    ASSERT_EQ(chmod(file("shared").c_str(), 01777), 0);
    WriteHost(file("mine"), "mine");
    ASSERT_EQ(symlink("../mine", file("shared/doc").c_str()), 0);
    // An owner that is neither the user running the test nor the owner of the drawer.
    ASSERT_EQ(lchown(file("shared/doc").c_str(), 4321, 4321), 0);
    WriteHost(file("shared/,new"), "new");
    EXPECT_FALSE(rt_ReplaceFile("Home:shared/,new", "Home:shared/doc"));
    EXPECT_EQ(IoErr(), ERROR_IS_SOFT_LINK);
    EXPECT_EQ(ReadHost(file("mine")), "mine");
    char out[300];
    // The resolver does not report the refused link; it answers with the link's own name, and it
    // is the replace that fails.
    ASSERT_TRUE(rt_ResolveTarget("Home:shared/doc", out, sizeof out));
    EXPECT_STREQ(out, "Home:shared/doc");
    ASSERT_EQ(lchown(file("shared/doc").c_str(), 0, 0), 0);   // our own
    // The refused call left its temporary alone, so it can be used again. The link is followed
    // now, and the new bytes land in the file outside the shared drawer.
    EXPECT_TRUE(rt_ReplaceFile("Home:shared/,new", "Home:shared/doc"));
    EXPECT_EQ(ReadHost(file("mine")), "new");
}

// A file's key is what SameLock compares: one file under any spelling, another after a rename gave it a new one.
TEST_F(FileTest, KeyOfLockIsTheFilesIdentity) {
    WriteHost(file("a"), "1");
    WriteHost(file("b"), "2");
    auto keyOf = [](const char *name) {
        // Starts with values other than zero, so a key that was never filled in cannot pass for a
        // cleared one.
        struct FileKey k = {9, 9};
        BPTR l = Lock(name, SHARED_LOCK);
        EXPECT_TRUE(rt_KeyOfLock(l, &k)) << name;
        UnLock(l);
        return k;
    };
    const struct FileKey a = keyOf("Home:a");
    EXPECT_NE(a.fk_Key, 0u);
    const struct FileKey upper = keyOf("HOME:A");
    EXPECT_EQ(upper.fk_Key, a.fk_Key);
    EXPECT_EQ(upper.fk_Device, a.fk_Device);
    EXPECT_NE(keyOf("Home:b").fk_Key, a.fk_Key);
    WriteHost(file(",new"), "3");
    ASSERT_TRUE(rt_ReplaceFile("Home:,new", "Home:a"));
    // The replace renames the new file over the name, so "a" now has the identity of ",new". Both
    // files existed at once before that, so their keys cannot be equal.
    EXPECT_NE(keyOf("Home:a").fk_Key, a.fk_Key);
    struct FileKey none = {9, 9};
    EXPECT_FALSE(rt_KeyOfLock(0, &none));
    // A failed call clears the key instead of leaving the 9 in it.
    EXPECT_EQ(none.fk_Key, 0u);
}

TEST_F(FileTest, FaultHookFailsTheNthCallOnce) {
    BPTR fh = Open("Home:f", MODE_NEWFILE);
    // Counts from here: the first write passes, the second fails, and the hook is then spent, so
    // the '3' goes through and the file ends up as "13".
    rt_SetFileFault(RT_FAULT_WRITE, 2);
    EXPECT_EQ(Write(fh, "1", 1), 1);
    EXPECT_EQ(Write(fh, "2", 1), -1);
    EXPECT_EQ(IoErr(), ERROR_DISK_FULL);
    EXPECT_EQ(FWrite(fh, "3", 1, 1), 1);
    rt_SetFileFault(RT_FAULT_CLOSE, 1);
    // Close reports the failure, yet the buffered '3' has reached the file.
    EXPECT_EQ(Close(fh), DOSFALSE);
    EXPECT_EQ(ReadHost(file("f")), "13");
    fh = Open("Home:f", MODE_OLDFILE);
    EXPECT_EQ(Close(fh), DOSTRUE);
    rt_SetFileFault(RT_FAULT_RENAME, 1);
    // Disarms the rename fault just set; otherwise the Rename below would fail.
    rt_SetFileFault(0, 0);
    WriteHost(file("g"), "");
    EXPECT_TRUE(Rename("Home:g", "Home:h"));
    // the second new file from now is refused and nothing is made; reading opens do not count
    rt_SetFileFault(RT_FAULT_OPEN, 2);
    fh = Open("Home:h", MODE_OLDFILE);
    EXPECT_EQ(Close(fh), DOSTRUE);
    fh = Open("Home:n1", MODE_NEWFILE);
    EXPECT_EQ(Close(fh), DOSTRUE);
    EXPECT_EQ(Open("Home:n2", MODE_NEWFILE), BPTR(0));
    EXPECT_EQ(IoErr(), ERROR_DISK_WRITE_PROTECTED);
    // The refused open must not leave an empty file behind.
    EXPECT_EQ(Lock("Home:n2", ACCESS_READ), BPTR(0));
    fh = Open("Home:n2", MODE_NEWFILE);
    EXPECT_EQ(Close(fh), DOSTRUE);
}

TEST_F(FileTest, DirectoriesAndTheirEntries) {
    // CreateDir hands back a lock on the new drawer, which has to be released like any other.
    BPTR d = CreateDir("Home:Project");
    ASSERT_NE(d, 0u);
    EXPECT_EQ(CreateDir("Home:PROJECT"), 0u);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_EXISTS);
    UnLock(d);
    WriteHost(home + "/Project/one", "1");
    WriteHost(home + "/Project/two", "22");
    BPTR fh = Open("Home:project/three", MODE_NEWFILE);
    Close(fh);
    EXPECT_FALSE(DeleteFile("Home:Project"));
    EXPECT_EQ(IoErr(), ERROR_DIRECTORY_NOT_EMPTY);
    d = Lock("Home:Project", SHARED_LOCK);
    struct FileInfoBlock fib;
    // The first Examine describes the drawer itself; ExNext then steps through its entries, whose
    // order is not relied on, since they are gathered in a map.
    ASSERT_TRUE(Examine(d, &fib));
    EXPECT_STREQ(fib.fib_FileName, "Project");
    std::map<std::string, LONG> sizes;
    while (ExNext(d, &fib)) sizes[fib.fib_FileName] = fib.fib_Size;
    UnLock(d);
    EXPECT_EQ(sizes, (std::map<std::string, LONG>{{"one", 1}, {"three", 0}, {"two", 2}}));
    // The files go first, because a drawer with entries cannot be deleted.
    for (const char *n : {"Home:Project/one", "Home:Project/two", "Home:Project/three", "Home:Project"})
        EXPECT_TRUE(DeleteFile(n)) << n;
    EXPECT_FALSE(DeleteFile("Home:"));
}

TEST_F(FileTest, ProtectionDateAndComment) {
    WriteHost(file("p"), "x");
    // A set bit denies the access, so this forbids writing and deleting and leaves reading
    // allowed.
    ASSERT_TRUE(SetProtection("Home:p", FIBF_WRITE | FIBF_DELETE));
    BPTR l = Lock("Home:p", SHARED_LOCK);
    struct FileInfoBlock fib;
    ASSERT_TRUE(Examine(l, &fib));
    EXPECT_TRUE(fib.fib_Protection & FIBF_WRITE);
    EXPECT_FALSE(fib.fib_Protection & FIBF_READ);
    UnLock(l);
    SetProtection("Home:p", 0);
    // Ticks are fiftieths of a second: 25 * 50 + 10 is 25.2 seconds past the minute, so the date
    // has to survive with its fraction of a second.
    struct DateStamp ds = {17000, 600, 25 * 50 + 10};
    ASSERT_TRUE(SetFileDate("Home:p", &ds));
    l = Lock("Home:p", SHARED_LOCK);
    ASSERT_TRUE(Examine(l, &fib));
    EXPECT_EQ(fib.fib_Date.ds_Days, 17000);
    EXPECT_EQ(fib.fib_Date.ds_Minute, 600);
    EXPECT_EQ(fib.fib_Date.ds_Tick, 25 * 50 + 10);
    UnLock(l);
    EXPECT_FALSE(SetComment("Home:p", std::string(80, 'c').c_str()));
    EXPECT_EQ(IoErr(), ERROR_COMMENT_TOO_BIG);
}

TEST_F(FileTest, InfoReportsTheFileSystem) {
    BPTR l = Lock("Home:", SHARED_LOCK);
    struct InfoData id;
    ASSERT_TRUE(Info(l, &id));
    EXPECT_GT(id.id_BytesPerBlock, 0);
    EXPECT_GT(id.id_NumBlocks, 0);
    EXPECT_LE(id.id_NumBlocksUsed, id.id_NumBlocks);
    UnLock(l);
}

TEST_F(FileTest, LocksFromFileHandles) {
    MkdirHost(home + "/d");
    WriteHost(home + "/d/f", "x");
    BPTR fh = Open("Home:d/f", MODE_OLDFILE);
    // The lock and the parent's lock are taken from the open handle, without giving the name
    // again, and each is released on its own.
    BPTR l = DupLockFromFH(fh);
    EXPECT_EQ(NameOf(l), "Home:d/f");
    BPTR p = ParentOfFH(fh);
    EXPECT_EQ(NameOf(p), "Home:d");
    char name[64];
    EXPECT_TRUE(NameFromFH(fh, name, sizeof name));
    EXPECT_STREQ(name, "Home:d/f");
    UnLock(l);
    UnLock(p);
    Close(fh);
}

TEST_F(FileTest, NothingIsWrittenWhenTheRuntimeIsDown) {
    rt_Shutdown();
    // With no runtime to resolve them, these names must not fall through to the host, where the
    // second could end up in its root directory; the two `access` checks look for such strays.
    EXPECT_EQ(Open("stray", MODE_NEWFILE), 0u);
    EXPECT_EQ(CreateDir(":stray"), 0u);
    EXPECT_EQ(access((home + "/stray").c_str(), F_OK), -1);
    EXPECT_EQ(access("/stray", F_OK), -1);
}

TEST_F(FileTest, ThreadsWorkOnTheirOwnFilesAtOnce) {
    MkdirHost(home + "/par");
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &failures] {
            std::string name = "Home:par/f" + std::to_string(t);
            for (int i = 0; i < 150; ++i) {
                BPTR fh = Open(name.c_str(), MODE_NEWFILE);
                bool ok = fh && Write(fh, "data", 4) == 4 && Close(fh) == DOSTRUE;
                // The four threads share this drawer, and its other spelling makes the lookup
                // match names while the others add and remove entries.
                BPTR dir = Lock("Home:PAR", SHARED_LOCK);
                BPTR l = Lock(name.c_str(), SHARED_LOCK);
                struct FileInfoBlock fib;
                ok = ok && dir && l && Examine(l, &fib) && fib.fib_Size == 4;
                // Both locks are released before the delete, since a file still locked would be
                // refused as in use.
                UnLock(l);
                UnLock(dir);
                ok = ok && DeleteFile(name.c_str());
                if (!ok) ++failures;
            }
        });
    for (auto &th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
