// asl.library: the file and font requesters through the shell's browser, answered by script.
#include "plat/asl.h"
#include "plat/dos.h"
#include "plat/reqscript.h"
#include "testkit/fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class AslTest : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        rt_test::SysrootFixture::SetUp();
        BPTR d = CreateDir("Home:docs");
        ASSERT_NE(d, 0);
        UnLock(d);
        BPTR f = Open("Home:docs/a.sb", MODE_NEWFILE);
        ASSERT_NE(f, 0);
        Close(f);
        asl_ = OpenLibrary(ASLNAME, 45);
        ASSERT_NE(asl_, nullptr);
    }
    void TearDown() override {
        if (asl_) CloseLibrary(asl_);
        rt_test::SysrootFixture::TearDown();
    }
    struct Library *asl_ = nullptr;
};

TEST_F(AslTest, ScriptedFileRequesterHandsBackTheDrawerAndTheWholeName) {
    const std::string longName(300, 'n');   // past every fixed buffer of the callers
    const std::string script = "answer file \"Open Document\"\n  file \"Home:docs/a.sb\"\nend\n"
                               "answer file \"\"\n  file \"Home:docs/" + longName + "\"\nend\n"
                               "answer file \"\"\n  cancel\nend\n";
    ASSERT_TRUE(rt_ReqScriptLoad(script.c_str()));
    struct TagItem tags[] = {{ASLFR_TitleText, IPTR("Open Document")}, {ASLFR_InitialDrawer, IPTR("Home:")},
                             {ASLFR_RejectIcons, TRUE}, {TAG_DONE, 0}};
    auto *fr = static_cast<struct FileRequester *>(AllocAslRequest(ASL_FileRequest, tags));
    ASSERT_NE(fr, nullptr);
    ASSERT_TRUE(AslRequest(fr, nullptr));
    EXPECT_STREQ(fr->fr_Drawer, "Home:docs");
    EXPECT_STREQ(fr->fr_File, "a.sb");
    ASSERT_TRUE(AslRequest(fr, nullptr));
    EXPECT_EQ(std::string(fr->fr_File), longName);
    EXPECT_FALSE(AslRequest(fr, nullptr));   // cancelled
    FreeAslRequest(fr);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
}

TEST_F(AslTest, ScriptedFontRequesterGivesNameAndSize) {
    ASSERT_TRUE(rt_ReqScriptLoad("answer font \"\"\n  font \"DejaVu Sans\" 14\nend\n"));
    struct TagItem tags[] = {{ASLFO_InitialSize, 12}, {TAG_DONE, 0}};
    auto *fo = static_cast<struct FontRequester *>(AllocAslRequest(ASL_FontRequest, tags));
    ASSERT_NE(fo, nullptr);
    EXPECT_EQ(fo->fo_Attr.ta_YSize, 12);
    struct TagItem run[] = {{ASLFO_TitleText, IPTR("Select Font")}, {TAG_DONE, 0}};
    ASSERT_TRUE(AslRequest(fo, run));
    EXPECT_STREQ(fo->fo_Attr.ta_Name, "DejaVu Sans.font");
    EXPECT_EQ(fo->fo_Attr.ta_YSize, 14);
    FreeAslRequest(fo);
}

// The Cancel button takes ASLFR_NegativeText. Saving, a double click on a file only names it (Save ends);
// opening, the same double click chooses it.
TEST_F(AslTest, NegativeTextAndSaveMode) {
    BPTR sub = CreateDir("Home:docs/old");
    ASSERT_NE(sub, 0);
    UnLock(sub);
    // rows of Home:docs: "old/" then "a.sb"; the list is object 4, the file field 6
    ASSERT_TRUE(rt_ReqScriptLoad("answer file \"Save\"\n  dump\n  double 4 1\n  expect 6 text \"a.sb\"\n  ok\nend\n"
                                 "answer file \"Save\"\n  double 4 0\n  expect 3 text \"Home:docs/old\"\n  cancel\nend\n"
                                 "answer file \"Open\"\n  double 4 1\nend\n"));
    struct TagItem tags[] = {{ASLFR_TitleText, IPTR("Save")}, {ASLFR_InitialDrawer, IPTR("Home:docs")},
                             {ASLFR_NegativeText, IPTR("Abort")}, {ASLFR_DoSaveMode, TRUE}, {TAG_DONE, 0}};
    auto *fr = static_cast<struct FileRequester *>(AllocAslRequest(ASL_FileRequest, tags));
    ASSERT_NE(fr, nullptr);
    ASSERT_TRUE(AslRequest(fr, nullptr));
    EXPECT_STREQ(fr->fr_File, "a.sb");
    EXPECT_TRUE(Debug().Contains("\"Abort\""));
    struct TagItem again[] = {{ASLFR_InitialDrawer, IPTR("Home:docs")}, {TAG_DONE, 0}};
    EXPECT_FALSE(AslRequest(fr, again));   // a double click on a drawer opens it; cancelled there
    struct TagItem open[] = {{ASLFR_TitleText, IPTR("Open")}, {ASLFR_InitialDrawer, IPTR("Home:docs")},
                             {ASLFR_DoSaveMode, FALSE}, {ASLFR_InitialFile, IPTR("")}, {TAG_DONE, 0}};
    ASSERT_TRUE(AslRequest(fr, open));
    EXPECT_STREQ(fr->fr_File, "a.sb");
    FreeAslRequest(fr);
    EXPECT_FALSE(Debug().Contains("[REQ] failed"));
}

// The sizes of the chosen font: those its file names (outline fonts take any other in the field too).
TEST_F(AslTest, FontRequesterListsTheChosenFontsSizes) {
    // object 3 the fonts, 4 the size field, 5 its sizes ("Vera Sans" names 8 10 12 14 18 24)
    ASSERT_TRUE(rt_ReqScriptLoad("answer font \"\"\n  expect 5 rows 6\n  expect 5 value 2\n  click 5 4\n"
                                 "  expect 4 text \"18\"\n  ok\nend\n"
                                 "answer font \"\"\n  set 4 \"13\"\n  ok\nend\n"));
    struct TagItem tags[] = {{ASLFO_InitialName, IPTR("Vera Sans.font")}, {ASLFO_InitialSize, 12}, {TAG_DONE, 0}};
    auto *fo = static_cast<struct FontRequester *>(AllocAslRequest(ASL_FontRequest, tags));
    ASSERT_NE(fo, nullptr);
    ASSERT_TRUE(AslRequest(fo, nullptr));
    EXPECT_STREQ(fo->fo_Attr.ta_Name, "Vera Sans.font");
    EXPECT_EQ(fo->fo_Attr.ta_YSize, 18);
    ASSERT_TRUE(AslRequest(fo, nullptr));   // a size of its own
    EXPECT_EQ(fo->fo_Attr.ta_YSize, 13);
    FreeAslRequest(fo);
    EXPECT_FALSE(Debug().Contains("[REQ] failed"));
}

TEST_F(AslTest, NonInteractiveRequestersSayTheirTitleAndCancel) {
    rt_SetNonInteractive(TRUE);
    testing::internal::CaptureStdout();
    struct TagItem tags[] = {{ASLFR_TitleText, IPTR("Open Document")}, {TAG_DONE, 0}};
    APTR fr = AllocAslRequest(ASL_FileRequest, tags);
    APTR fo = AllocAslRequest(ASL_FontRequest, nullptr);
    EXPECT_FALSE(AslRequest(fr, nullptr));
    EXPECT_FALSE(AslRequest(fo, nullptr));
    rt_SetNonInteractive(FALSE);
    const std::string out = testing::internal::GetCapturedStdout();
    FreeAslRequest(fr);
    FreeAslRequest(fo);
    EXPECT_NE(out.find("Open Document\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Select Font\n"), std::string::npos) << out;
    EXPECT_EQ(AllocAslRequest(7, nullptr), nullptr);
    FreeAslRequest(nullptr);
}

} // namespace
