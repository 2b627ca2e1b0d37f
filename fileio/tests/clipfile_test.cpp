// Save Text Clip through the one write path: the file holds the selection's form and inserts again; a failure
// at the new file, the write, the close or the replace keeps the old clip byte for byte and leaves no
// temporary; with -B the old clip stays as <name>.bak.
#include "fileio/clipboard.h"
#include "fileio/ftxtread.h"

#include "clipbytes.h"
#include "edit_fixture.h"
#include "../fuzz/memiff.h"

#include "app/startup.h"
#include "testkit/filefault.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ClipFile : public txt_test::EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        Prepare();
        ad_->ad_CurTE = te_;
        AddText(te_, "first paragraph");
        AddText(te_, "second");
        Layout();
        Select(0, 6, 1, 3);
        wc_.wc_App = &app_;
    }
    void TearDown() override {
        rt_test::FileFault::Clear();
        wc_.wc_App = nullptr;
        EditFixture::TearDown();
    }
    static std::string ReadFile(const char *path) {
        std::string out;
        BPTR f = Open(reinterpret_cast<CONST_STRPTR>(path), MODE_OLDFILE);
        if (!f) return "<none>";
        char buf[512];
        LONG n;
        while ((n = Read(f, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
        Close(f);
        return out;
    }
    static void WriteFile(const char *path, const std::string &bytes) {
        BPTR f = Open(reinterpret_cast<CONST_STRPTR>(path), MODE_NEWFILE);
        ASSERT_NE(f, 0u);
        Write(f, bytes.data(), LONG(bytes.size()));
        Close(f);
    }
    // the names in T: that start with a comma: the write path's temporaries
    static std::vector<std::string> Temporaries() {
        char host[512];
        std::vector<std::string> v;
        if (!rt_HostPath(reinterpret_cast<CONST_STRPTR>("T:"), host, sizeof host)) return v;
        for (const auto &e : std::filesystem::directory_iterator(host))
            if (e.path().filename().string()[0] == ',') v.push_back(e.path().filename().string());
        return v;
    }
    std::string Selection() {
        MemIFF m;
        struct IFFHandle *iff = m.open(IFFF_WRITE);
        EXPECT_EQ(ftxt_WriteSelection(&wc_, iff), 0);
        MemIFF::close(iff);
        return std::string(m.bytes.begin(), m.bytes.end());
    }
    LONG Save() {
        return ftxt_SaveClipFile(&wc_, ad_, 1, reinterpret_cast<CONST_STRPTR>("T:"),
                                 reinterpret_cast<CONST_STRPTR>("clip"));
    }
    struct ShellApp app_ {};
};

TEST_F(ClipFile, ASavedClipHoldsTheSelectionAndInsertsAgain) {
    ASSERT_EQ(Save(), 0);
    EXPECT_EQ(ReadFile("T:clip"), Selection());
    EXPECT_TRUE(Temporaries().empty());
    Caret(1, 6);
    ASSERT_FALSE(ftxt_InsertFile(&wc_, reinterpret_cast<CONST_STRPTR>("T:clip")));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"first paragraph", "secondparagraph", "sec"}));
    EXPECT_EQ(Check(), 0);
    // a file that is no text clip, one that is missing, and a clip damaged near its end inserts nothing and the
    // selection it was to replace stays
    WriteFile("T:plain", "just text");
    using namespace clip_test;
    const std::string p = vlrl(0, 0, 0) + run("ab");
    WriteFile("T:damaged", form(vlch(2) + vlfi(1) + vlfd("Square.font", 0, "SYS:TestFonts/") + p + p + p));
    Select(0, 2, 1, 4);
    const std::string before = Dump();
    for (const char *path : {"T:plain", "T:missing", "T:damaged"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(ftxt_InsertFile(&wc_, reinterpret_cast<CONST_STRPTR>(path)));
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(te_->te_CaretMode, TCM_SELECT);
        EXPECT_EQ(te_->te_CaretTo.DataOff, 4);
    }
}

TEST_F(ClipFile, AFailedSaveKeepsTheOldClip) {
    struct Case {
        const char *what;
        void (*fault)(ULONG);
        LONG status;
    } const cases[] = {
        {"the new file", rt_test::FileFault::FailNewFile, 4},
        {"the write", rt_test::FileFault::FailWrite, 1},
        {"the close", rt_test::FileFault::FailClose, 1},
        {"the replace", rt_test::FileFault::FailRename, 1},
    };
    const std::string old = clip_test::ownClip({"old clip"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("T:clip", old);
        c.fault(1);
        EXPECT_EQ(Save(), c.status);
        rt_test::FileFault::Clear();
        EXPECT_EQ(ReadFile("T:clip"), old);
        EXPECT_TRUE(Temporaries().empty());
    }
}

TEST_F(ClipFile, WithBackupsTheOldClipStaysAsBak) {
    const std::string old = clip_test::ownClip({"old clip"});
    WriteFile("T:clip", old);
    app_.sa_Flags |= SDF_MAKEBACKUP;
    ASSERT_EQ(Save(), 0);
    EXPECT_EQ(ReadFile("T:clip"), Selection());
    EXPECT_EQ(ReadFile("T:clip.bak"), old);
    EXPECT_TRUE(Temporaries().empty());
    // a replace that fails leaves the clip; the backup already holds its bytes
    rt_test::FileFault::FailRename(2);
    const std::string now = ReadFile("T:clip");
    EXPECT_EQ(Save(), 1);
    EXPECT_EQ(ReadFile("T:clip"), now);
    EXPECT_EQ(ReadFile("T:clip.bak"), now);
    EXPECT_TRUE(Temporaries().empty());
}

} // namespace
