// asl.library: the file and font requesters through the shell's browser, answered by script.
#include "plat/asl.h"
#include "plat/dos.h"
#include "plat/reqscript.h"
#include "testkit/fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

// A drawer of more files than the list shows: the list has a scroller at its right (a press below its knob
// shows the next page of rows), and the wheel scrolls it three rows a notch, never past its ends.
TEST_F(AslTest, ALongListScrollsByItsScrollerAndTheWheel) {
    BPTR d = CreateDir("Home:many");
    ASSERT_NE(d, 0);
    UnLock(d);
    for (int i = 0; i < 30; i++) {
        char name[32];
        std::snprintf(name, sizeof name, "Home:many/f%02d", i);
        BPTR f = Open(reinterpret_cast<CONST_STRPTR>(name), MODE_NEWFILE);
        ASSERT_NE(f, 0);
        Close(f);
    }
    struct TagItem tags[] = {{ASLFR_TitleText, IPTR("Open")}, {ASLFR_InitialDrawer, IPTR("Home:many")}, {TAG_DONE, 0}};
    auto *fr = static_cast<struct FileRequester *>(AllocAslRequest(ASL_FileRequest, tags));
    ASSERT_NE(fr, nullptr);
    // the list's dump line: "  4 list ... box l,t,w,h ... rows n top t ..."
    auto listLine = [&]() -> std::string {
        for (const std::string &l : Debug().RequesterDump())
            if (l.find(" list ") != std::string::npos) return l;
        return "";
    };
    auto topOf = [](const std::string &l) {
        const size_t at = l.find(" top ");
        return at == std::string::npos ? -1L : std::atol(l.c_str() + at + 5);
    };
    ASSERT_TRUE(rt_ReqScriptLoad("answer file \"Open\"\n  dump\n  key 0x7b\n  key 0x7b\n  dump\n  cancel\nend\n"));
    EXPECT_FALSE(AslRequest(fr, nullptr));
    const std::string wheeled = listLine();
    ASSERT_NE(wheeled.find("rows 30"), std::string::npos) << wheeled;
    EXPECT_EQ(topOf(wheeled), 6) << wheeled;
    int l = 0, t = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(wheeled.c_str() + wheeled.find("box ") + 4, "%d,%d,%d,%d", &l, &t, &w, &h), 4);

    // a press on the scroller below its knob: the next page; the wheel up past the first row stops there
    const std::string press = "  mouse " + std::to_string(l + w - 7) + " " + std::to_string(t + h - 5) + "\n";
    ASSERT_TRUE(rt_ReqScriptLoad(("answer file \"Open\"\n" + press + "  dump\n  cancel\nend\n").c_str()));
    EXPECT_FALSE(AslRequest(fr, nullptr));
    const std::string paged = listLine();
    EXPECT_GT(topOf(paged), 0) << paged;
    ASSERT_TRUE(rt_ReqScriptLoad(("answer file \"Open\"\n" + press + "  key 0x7a\n  key 0x7a\n  key 0x7a\n  key 0x7a\n"
                                  "  key 0x7a\n  dump\n  cancel\nend\n").c_str()));
    EXPECT_FALSE(AslRequest(fr, nullptr));
    EXPECT_EQ(topOf(listLine()), 0);
    // the wheel down past the last row: the last page shown, not beyond
    std::string down = "answer file \"Open\"\n";
    for (int i = 0; i < 20; i++) down += "  key 0x7b\n";
    ASSERT_TRUE(rt_ReqScriptLoad((down + "  dump\n  cancel\nend\n").c_str()));
    EXPECT_FALSE(AslRequest(fr, nullptr));
    const std::string last = listLine();
    EXPECT_EQ(topOf(last) + topOf(paged), 30) << last << "\n" << paged;   // a page of rows shown from the last top
    FreeAslRequest(fr);
}

} // namespace
