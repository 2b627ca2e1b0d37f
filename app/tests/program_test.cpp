// The program in-process: the first window, the set-up's choices, the hand-over from a second start and the
// shutdown.
#include "appfixture/program.h"
#include "testkit/input.h"

#include "app/bases.h"
#include "app/setup.h"
#include "app/stddir.h"
#include "app/window.h"
#include "sections/section.h"
#include "text/te.h"
#include "text/textmodel.h"
#include "objects/registry.h"
#include "plat/icon.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"
#include "prefs/prefs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class Program : public sb_test::ProgramFixture {
protected:
    struct AppShared *shared() {
        struct ShellApp *app = App();
        return app ? static_cast<struct AppShared *>(app->sa_Shared) : nullptr;
    }
    std::string host(CONST_STRPTR path) {
        char b[1024] = "";
        rt_HostPath(path, b, sizeof b);
        return b;
    }
    // The height word of a picture file's header (its fourth u32).
    UWORD pictureHeight(const std::string &name) {
        std::ifstream in(ProgDir() + "/SBFiles/" + name, std::ios::binary);
        unsigned char h[16] = {};
        in.read(reinterpret_cast<char *>(h), 16);
        return UWORD(h[14] << 8 | h[15]);
    }
    // A preferences file whose start-up choice is the screen kind given.
    void writeStartPrefs(WORD kind, ULONG flags = 0, ULONG mode = 0, CONST_STRPTR file = "ENVARC:Scribora.prefs") {
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        auto *s = static_cast<struct AppShared *>(AllocVec(sizeof(struct AppShared), MEMF_CLEAR));
        prf_PresetPrefs(s);
        s->as_Prefs.as_StartPrefs.st_ScreenType = kind;
        s->as_Prefs.as_StartPrefs.st_ModeFlags = flags;
        s->as_Prefs.as_StartPrefs.st_ModeID = mode;
        EXPECT_EQ(prf_SavePrefsFile(s, file, PRF_FLAG_USER), 0);
        prf_FreePrefs(s);
        FreeVec(s);
        CloseLibrary(reinterpret_cast<struct Library *>(QvShellBase));
        QvShellBase = nullptr;
    }
    bool prefsFiles() { return fs::exists(host("ENV:Scribora.prefs")) && fs::exists(host("ENVARC:Scribora.prefs")); }
};

TEST_F(Program, FirstWindowAndAnOrderlyEnd) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    std::vector<struct WinContext *> w = Windows();
    ASSERT_EQ(w.size(), 1u);
    struct AppShared *s = shared();
    ASSERT_NE(s, nullptr);
    // the default public screen is 1024x768: laced pictures and fonts 13 and 9
    EXPECT_STREQ(s->as_ScrFontAttr.ta_Name, "QVScrFont.font");
    EXPECT_EQ(s->as_ScrFontAttr.ta_YSize, 13);
    EXPECT_EQ(s->as_RulerFontAttr.ta_YSize, 9);
    EXPECT_EQ(s->as_ButtonImages.ImgHeight, pictureHeight("buttlace.b"));
    EXPECT_EQ(s->as_IconImages.ImgHeight, pictureHeight("iconlace.b"));
    // a new document in its main section's body
    EXPECT_STREQ(reinterpret_cast<const char *>(w[0]->wc_Window->Title), "Untitled - Main (Body)");
    EXPECT_EQ(w[0]->wc_Window->Width, w[0]->wc_Window->WScreen->Width);
    EXPECT_EQ(End(), 0);

    // everything it opened is closed, no instance is left, the preferences are saved
    for (struct Library *b : {GfxBase, IntuitionBase, IconBase, PopupMenuBase, GlyphForgeBase, SbPdfBase})
        EXPECT_EQ(b, nullptr);
    EXPECT_EQ(QvShellBase, nullptr);
    EXPECT_TRUE(prefsFiles());
    for (struct ShellClass *cl : gob_Classes) EXPECT_EQ(cl, nullptr);   // the classes went with it

    // and it runs again in the same process
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    EXPECT_EQ(End(), 0);
    QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
    EXPECT_EQ(App(), nullptr);
    CloseLibrary(reinterpret_cast<struct Library *>(QvShellBase));
    QvShellBase = nullptr;
}

TEST_F(Program, TheCloseGadgetEndsTheProgram) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    CloseWindow(Windows()[0]);
    EXPECT_EQ(Join(), 0);
}

TEST_F(Program, AMissingPictureFileFailsTheSetUpButThePreferencesAreSaved) {
    fs::remove(ProgDir() + "/SBFiles/buttlace.b");
    char dir[256] = "";
    QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
    EXPECT_NE(m_GetStdDirPath(STDDIR_FILES, dir, sizeof dir), 0);
    CloseLibrary(reinterpret_cast<struct Library *>(QvShellBase));
    QvShellBase = nullptr;
    AnswerEasy(std::string("ERROR: Unable to open \"") + dir + "buttlace.b\"", 0);
    Start({"-W"});
    EXPECT_EQ(Join(), 0);   // no window was asked for: the loop ends at once
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_TRUE(Debug().Contains("\"Scribora 7.0\" Ok"));
    EXPECT_FALSE(Calls().Count("tw_StartServer"));
    EXPECT_TRUE(prefsFiles());
}

// A conversion says on the console what a requester would ask, and the start after it asks again.
TEST_F(Program, AConversionAsksNobody) {
    fs::remove(ProgDir() + "/SBFiles/buttlace.b");
    sb_test::ChildResult r = RunChild({"-W", "-A", "T:x.rtf"});
    EXPECT_EQ(r.status, 10);   // the set-up failed: nothing was converted
    EXPECT_NE(r.out.find("Scribora 7.0\nERROR: Unable to open \""), std::string::npos) << r.out;
    Start({"-W", "-A", "T:x.rtf"});
    EXPECT_EQ(Join(), 10);
    EXPECT_FALSE(Debug().Contains("[REQ] unscripted"));
    AnswerEasy("ERROR: Unable to open \"SYS:Scribora/SBFiles/buttlace.b\"", 0);
    Start({"-W"});
    EXPECT_EQ(Join(), 0);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
}

TEST_F(Program, TheOwnScreenFromTheStartUpPreferences) {
    writeStartPrefs(1);
    Start({});
    ASSERT_TRUE(WaitForWindows(1));
    struct Screen *own = LockPubScreen("ScriboraPubScreen");
    ASSERT_NE(own, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char *>(own->DefaultTitle), "Scribora 7.0");
    EXPECT_EQ(Windows()[0]->wc_Window->WScreen, own);
    EXPECT_TRUE(App()->sa_Flags & SAF_OWNSCREEN);
    UnlockPubScreen(nullptr, own);
    EXPECT_FALSE(Calls().Count("stprf_ScreenModeRequester"));
    EXPECT_EQ(End(), 0);
}

// The own screen's size and mode by the start-up choice; its interlace picks the fonts. Each case is a new start
// in the same process (the saved ENV: file of one start is replaced before the next).
TEST_F(Program, OwnScreenSizes) {
    const struct {
        ULONG flags, mode;
        WORD width, height;
        UWORD font;
    } cases[] = {
        {0, 0, 640, 256, 8},                           // the normal display, not interlaced
        {SSF_INTERLACE, 0, 640, 512, 13},              // interlaced: twice as high
        {SSF_MODEID, 0x50011001, 1024, 768, 13},       // a chosen mode: its text overscan
        {SSF_MODEID | SSF_INTERLACE, HIRES_KEY, 640, 256, 8},
        {SSF_CLONEWB, 0, 1024, 768, 13},               // the Workbench screen's size
    };
    for (const auto &c : cases) {
        writeStartPrefs(1, c.flags, c.mode, "ENV:Scribora.prefs");
        Start({});
        ASSERT_TRUE(WaitForWindows(1));
        struct Screen *own = LockPubScreen("ScriboraPubScreen");
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->Width, c.width) << c.flags;
        EXPECT_EQ(own->Height, c.height) << c.flags;
        EXPECT_EQ(shared()->as_ScrFontAttr.ta_YSize, c.font) << c.flags;
        UnlockPubScreen(nullptr, own);
        EXPECT_EQ(End(), 0);
    }
}

TEST_F(Program, TheWorkbenchScreenFromTheStartUpPreferences) {
    writeStartPrefs(0);
    Start({});
    ASSERT_TRUE(WaitForWindows(1));
    EXPECT_EQ(LockPubScreen("ScriboraPubScreen"), nullptr);
    EXPECT_FALSE(App()->sa_Flags & SAF_OWNSCREEN);
    EXPECT_FALSE(Calls().Count("stprf_ScreenModeRequester"));
    EXPECT_EQ(End(), 0);
}

// Without preferences the screen-mode requester asks: its first answer "Use Workbench", its second its own
// screen in the Workbench's mode, which start-up offers.
TEST_F(Program, WithoutPreferencesTheScreenModeRequesterChooses) {
    ASSERT_TRUE(rt_ReqScriptLoad("answer standalone \"Scribora 7.0\"\n  expect 3 value 1\n  choose 3 0\n  press ok\n"));
    Start({});
    ASSERT_TRUE(WaitForWindows(1));
    EXPECT_TRUE(Debug().Contains("[REQ] standalone \"Scribora 7.0\" OK|Cancel"));
    EXPECT_FALSE(App()->sa_Flags & SAF_OWNSCREEN);
    EXPECT_EQ(End(), 0);
    fs::remove(host("ENV:Scribora.prefs"));
    fs::remove(host("ENVARC:Scribora.prefs"));
    ASSERT_TRUE(rt_ReqScriptLoad("answer standalone \"\"\n  press ok\n"));
    Start({});
    ASSERT_TRUE(WaitForWindows(1));
    EXPECT_TRUE(App()->sa_Flags & SAF_OWNSCREEN);
    EXPECT_EQ(End(), 0);
}

class SmallScreen : public Program {
protected:
    void PrepareSysroot() override {
        Program::PrepareSysroot();
        ::setenv("SCRIBORA_WBMODE", "640x256x8", 1);
    }
    void TearDown() override {
        Program::TearDown();
        ::unsetenv("SCRIBORA_WBMODE");
    }
};

TEST_F(SmallScreen, NonLacedFontsAndPictures) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct AppShared *s = shared();
    EXPECT_EQ(s->as_ScrFontAttr.ta_YSize, 8);
    EXPECT_EQ(s->as_RulerFontAttr.ta_YSize, 5);
    EXPECT_EQ(s->as_ButtonImages.ImgHeight, pictureHeight("buttnonlace.b"));
    EXPECT_EQ(s->as_IconImages.ImgHeight, pictureHeight("iconnonlace.b"));
    EXPECT_EQ(Windows()[0]->wc_Window->Height, 256 - Windows()[0]->wc_Window->TopEdge);
    EXPECT_EQ(End(), 0);
}

// PROGDIR:Fonts without QVScrFont.font: the first opening takes topaz 8.
class NoScreenFont : public Program {
protected:
    void PrepareSysroot() override {
        Program::PrepareSysroot();
        const std::string fonts = ProgDir() + "/Fonts";
        const fs::path shared = fs::read_symlink(fonts);
        fs::remove(fonts);
        fs::create_directory(fonts);
        for (auto &e : fs::directory_iterator(shared))
            if (e.path().filename().string().rfind("QVScrFont", 0) != 0)
                fs::create_symlink(e.path(), fonts + "/" + e.path().filename().string());
    }
};

TEST_F(NoScreenFont, TopazStandsIn) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct AppShared *s = shared();
    EXPECT_STREQ(s->as_ScrFontAttr.ta_Name, "topaz.font");
    EXPECT_EQ(s->as_ScrFontAttr.ta_YSize, 8);
    EXPECT_NE(s->as_ScrFont, nullptr);
    EXPECT_EQ(s->as_RulerFontAttr.ta_YSize, 9);
    EXPECT_EQ(End(), 0);
}

// Without the screen font the own screen cannot open (topaz stands in only at the first opening).
TEST_F(NoScreenFont, TheOwnScreenNeedsTheScreenFont) {
    writeStartPrefs(1);
    Start({});
    EXPECT_EQ(Join(), 0);
    EXPECT_TRUE(Windows().empty());
    EXPECT_EQ(LockPubScreen("ScriboraPubScreen"), nullptr);
    EXPECT_NE(Console().find("topaz.font / QVScrFont.font"), std::string::npos) << Console();
}


TEST_F(Program, ASecondStartHandsItsDocumentOver) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    std::ofstream(HomeDir() + "/letter.txt") << "Dear reader";
    sb_test::ChildResult b = RunChild({HomeDir() + "/letter.txt"});
    EXPECT_EQ(b.status, 0);
    EXPECT_EQ(b.out, "");
    ASSERT_TRUE(WaitForWindows(2));
    // the running instance opened it: a window holding its words, as an untitled changed document
    std::string words;
    for (int i = 0; i < 400 && words.empty(); i++) {
        rt_test::Settle();
        for (struct WinContext *wc : Windows()) {
            auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
            if (!ad || ad->ad_DocStatus != DOCSTATUS_MODIFIED || !ad->ad_CurSection) continue;
            auto *p = reinterpret_cast<struct TextPara *>(ad->ad_CurSection->sec_main->te_Paras.mlh_Head);
            words.assign(reinterpret_cast<const char *>(p->tpData.Data), p->tpData.DataLength);
        }
        if (words.empty()) rt_WaitTimeout(0, 5000);
    }
    EXPECT_EQ(words, "Dear reader");
    AnswerEasy("Save changes made to document?", 1);
    b = RunChild({});   // without a document: an empty window
    EXPECT_EQ(b.status, 0);
    ASSERT_TRUE(WaitForWindows(3));
    EXPECT_EQ(End(), 0);
    // no lock of the document is left on either side (a second unlock would have shown under ASan)
    BPTR l = Lock("Home:letter.txt", EXCLUSIVE_LOCK);
    EXPECT_NE(l, BPTR(0));
    UnLock(l);
}

TEST_F(Program, AConversionNeverHandsOver) {
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    std::ofstream(HomeDir() + "/letter.txt") << "Dear reader";
    sb_test::ChildResult b = RunChild({"-W", "-A", "T:letter.rtf", HomeDir() + "/letter.txt"});
    EXPECT_EQ(b.status, 10);   // nothing converts yet
    EXPECT_EQ(Windows().size(), 1u);
    EXPECT_EQ(End(), 0);
}

TEST_F(Program, AWorkbenchStartTakesOnlyTheToolTypes) {
    STRPTR types[] = {const_cast<STRPTR>("NOICON"), nullptr};
    struct DiskObject icon = {};
    icon.do_Magic = WB_DISKMAGIC;
    icon.do_Version = WB_DISKVERSION;
    icon.do_Type = WBTOOL;
    icon.do_ToolTypes = types;
    ASSERT_TRUE(PutDiskObject("PROGDIR:scribora", &icon));
    std::ofstream(HomeDir() + "/letter.txt") << "Dear reader";
    ASSERT_TRUE(rt_ReqScriptLoad("answer standalone \"\"\n  choose 3 0\n  press ok\n"));
    StartFromIcon("Home:", "letter.txt");
    ASSERT_TRUE(WaitForWindows(1));
    EXPECT_EQ(App()->sa_Flags & SDF_SAVEICONS, 0u);
    EXPECT_EQ(std::string(App()->sa_ProgName), "scribora");
    EXPECT_EQ(End(), 0);
}

} // namespace
