// Error texts, path-name helpers, dates and Delay, formatted output, processes.
#include "fixture.h"

#include "plat/timer.h"

#include <cstring>
#include <future>
#include <sys/stat.h>
#include <string>

namespace {

class MiscTest : public DosTest {};

TEST_F(MiscTest, FaultTexts) {
    char buf[64];
    ASSERT_TRUE(Fault(ERROR_OBJECT_NOT_FOUND, "Scribora", buf, sizeof buf));
    EXPECT_STREQ(buf, "Scribora: object not found");
    ASSERT_TRUE(Fault(ERROR_OBJECT_NOT_FOUND, nullptr, buf, sizeof buf));
    EXPECT_STREQ(buf, "object not found");
    // Ten bytes hold nine characters and the terminator: "header: " takes eight, which leaves room
    // for one letter of the text. The call still reports success.
    ASSERT_TRUE(Fault(ERROR_DISK_FULL, "header", buf, 10));
    EXPECT_STREQ(buf, "header: d");
    // A code without a text gives "error " and the number. The loop below looks for that form to
    // catch a listed code that has lost its text.
    ASSERT_TRUE(Fault(9999, nullptr, buf, sizeof buf));
    EXPECT_STREQ(buf, "error 9999");
    for (LONG code : {103, 105, 114, 115, 116, 117, 118, 119, 120, 121, 122, 201, 202, 203, 204, 205, 206, 207, 209,
                      210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 232, 233,
                      234, 235, 236, 240, 241, 242, 243, 304}) {
        ASSERT_TRUE(Fault(code, nullptr, buf, sizeof buf));
        EXPECT_STRNE(buf, ("error " + std::to_string(code)).c_str()) << "no text for " << code;
    }
}

TEST_F(MiscTest, PrintFaultWritesToOutput) {
    WriteHost(home + "/out", "");
    BPTR fh = Open("Home:out", MODE_NEWFILE);
    BPTR old = SelectOutput(fh);
    // A value other than the fault being printed, so that the check after PrintFault shows whether
    // it changed IoErr.
    SetIoErr(ERROR_BREAK);
    PrintFault(ERROR_OBJECT_NOT_FOUND, "Scribora");
    EXPECT_EQ(IoErr(), ERROR_BREAK);
    IPTR args[] = {42, (IPTR) "x"};
    // The result counts the characters written: "42-x" and the newline make five.
    EXPECT_EQ(VPrintf("%ld-%s\n", args), 5);
    PutStr("end");
    // The old output is selected again before Close, so the process is not left with a closed
    // handle as its output.
    SelectOutput(old);
    Close(fh);
    EXPECT_EQ(ReadHost(home + "/out"), "Scribora: object not found\n42-x\nend");
}

struct AddPartCase {
    const char *dir, *file;
    ULONG size;
    bool ok;
    const char *result;
};

TEST_F(MiscTest, AddPartTable) {
    // The size includes the terminator. "Work:docs/a" has 11 characters and fits in 12 bytes;
    // "Work:docs/ab" needs 13, so the call fails and must leave the buffer as it was.
    const AddPartCase cases[] = {
        {"Work:", "a", 64, true, "Work:a"},
        {"Work:docs", "a", 64, true, "Work:docs/a"},
        {"Work:docs/", "a", 64, true, "Work:docs/a"},
        {"", "a", 64, true, "a"},
        {"Work:docs", "Other:x", 64, true, "Other:x"},
        {"Work:docs", "", 64, true, "Work:docs"},
        {"Work:docs", "a", 12, true, "Work:docs/a"},
        {"Work:docs", "ab", 12, false, "Work:docs"},
    };
    for (auto &c : cases) {
        char buf[64];
        strcpy(buf, c.dir);
        EXPECT_EQ(AddPart(buf, c.file, c.size), c.ok) << c.dir << " + " << c.file;
        EXPECT_STREQ(buf, c.result);
    }
}

TEST_F(MiscTest, FilePartAndPathPart) {
    // pathEnd is the rest of the string from where PathPart points. In "Work:docs/a.sb" that is
    // the slash, while FilePart points behind it; after a colon both point to the same place.
    const struct {
        const char *path, *file, *pathEnd;
    } cases[] = {
        {"Work:docs/a.sb", "a.sb", "/a.sb"},
        {"Work:a.sb", "a.sb", "a.sb"},
        {"a.sb", "a.sb", "a.sb"},
        {"docs/sub/", "", "/"},
        {"/a", "a", "a"},        // a leading "/" is a parent step: it stays with the path
        {"x//a", "a", "a"},
    };
    for (auto &c : cases) {
        EXPECT_STREQ(FilePart(c.path), c.file) << c.path;
        EXPECT_STREQ(PathPart(c.path), c.pathEnd) << c.path;
    }
}

TEST_F(MiscTest, DateStampFollowsTheFrozenClock) {
    // 10 days, 3 h 25 min 7.5 s after the epoch
    ULONG secs = 10 * 86400 + 3 * 3600 + 25 * 60 + 7;
    rt_ClockFreeze(secs, 500000);
    struct DateStamp ds;
    ASSERT_EQ(DateStamp(&ds), &ds);
    EXPECT_EQ(ds.ds_Days, 10);
    EXPECT_EQ(ds.ds_Minute, 3 * 60 + 25);
    // A tick is 1/50 second and counts within the minute: 7 s give 350 and the half second 25,
    // together 375.
    EXPECT_EQ(ds.ds_Tick, 7 * 50 + 25);
    // 75 ticks move the clock from 7.5 s to 9 s, hence 9 * 50 below.
    Delay(75);   // a virtual second and a half, at once
    DateStamp(&ds);
    EXPECT_EQ(ds.ds_Tick, 9 * 50);
    // Zero and negative delays return without moving the clock.
    Delay(0);
    Delay(-5);
    DateStamp(&ds);
    EXPECT_EQ(ds.ds_Tick, 9 * 50);
    rt_ClockThaw();
}

TEST_F(MiscTest, HostDatesAreLocalTime) {
    // 1978-01-02 00:00 local time in the fixture's zone (CET, winter) is 1978-01-01 23:00 UTC
    WriteHost(home + "/d", "");
    struct DateStamp ds = {1, 0, 0};
    ASSERT_TRUE(SetFileDate("Home:d", &ds));
    struct stat st;
    ASSERT_EQ(stat((home + "/d").c_str(), &st), 0);
    // One day is added for ds_Days = 1, and one hour is taken off because CET is ahead of UTC.
    EXPECT_EQ(st.st_mtime, 252460800 + 86400 - 3600);
}

// childEntry takes no arguments, so the promise reaches it through this global. It is set before
// the child starts, and the test waits for the value before the promise goes out of scope.
std::promise<std::string> *g_childSaw;

void childEntry() {
    SetIoErr(ERROR_BREAK);
    // CurrentDir is the way to read the directory, but it also replaces it with 0. The lock is put
    // back before the promise is set, since the parent runs on from that moment.
    BPTR cd = CurrentDir(0);
    char buf[256] = "";
    NameFromLock(cd, buf, sizeof buf);
    CurrentDir(cd);
    g_childSaw->set_value(buf);
}

TEST_F(MiscTest, CreateNewProcGivesTheChildItsDirectory) {
    SetIoErr(0);
    for (int withDir = 0; withDir < 2; ++withDir) {
        std::promise<std::string> saw;
        g_childSaw = &saw;
        MkdirHost(home + "/kid");
        BPTR dir = withDir ? Lock("Home:kid", SHARED_LOCK) : 0;
        // In the first pass the directory tag becomes TAG_IGNORE, and the child is expected to
        // start in the parent's directory, Home:.
        struct TagItem tags[] = {{NP_Entry, (IPTR)childEntry},
                                 {NP_Name, (IPTR) "dos child"},
                                 {withDir ? ULONG(NP_CurrentDir) : ULONG(TAG_IGNORE), dir},
                                 {TAG_DONE, 0}};
        ASSERT_NE(CreateNewProc(tags), nullptr);
        EXPECT_EQ(saw.get_future().get(), withDir ? "Home:kid" : "Home:");
    }
    EXPECT_EQ(IoErr(), 0) << "IoErr is per process";
}

} // namespace

namespace {

TEST_F(MiscTest, DosLibraryOpensByName) {
    struct Library *lib = OpenLibrary("dos.library", 45);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib, &DOSBase->dl_lib);
    CloseLibrary(lib);
}

} // namespace
