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
