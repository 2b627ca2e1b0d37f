// Opening documents as a user does: a document named at the start or chosen with Open comes in by its type, a
// native one under its name, a plain text as a changed untitled document; what cannot be read is told and
// leaves an empty untitled document, and the window can be sized as before.
#include "appfixture/program.h"
#include "../../app/tests/hookswap.h"
#include "testkit/input.h"

#include "docfile.h"

#include "app/cmd.h"
#include "app/shared.h"
#include "app/window.h"
#include "fileio/docopen.h"
#include "sections/section.h"
#include "text/te.h"

#include "plat/reqscript.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

using namespace doc_test;

std::string Text(struct te *te) {
    std::string out;
    for (struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *p = reinterpret_cast<struct TextPara *>(n);
        if (!out.empty()) out += "|";
        out.append(reinterpret_cast<const char *>(TP_TEXT(p)), size_t(TP_CHARS(p)));
    }
    return out;
}

std::string NativeLetter() {
    const Bytes file = Form(doc_test::Join({Chunks{Dinf(), Fdta("Vera Sans.font", 0, "FONTS:"), Shd1(5, 0, "Letter"),
                                                   Marker("TBDY")},
                                            Para({{"Dear Ann,", 0, 12}}), Para({{"see you soon", 0, 12}})}));
    return std::string(file.begin(), file.end());
}

void AnswerOpenError() {
    struct rt_ReqAnswer a = {};
    a.ra_Kind = RQK_MESSAGE;
    std::strncpy(a.ra_Match, "File Open Error.", sizeof a.ra_Match - 1);
    a.ra_Button = 0;
    rt_ReqScriptPush(&a);
}

class DocOpen : public sb_test::ProgramFixture {};

// A document named at the start, by what its bytes are.
TEST_F(DocOpen, ADocumentNamedAtTheStartComesInByItsType) {
    struct Case {
        const char *what, *name;
        std::string bytes;
        const char *docName;
        WORD status;
        const char *text;
        bool told;   // "Could not convert file."
    };
    const Case cases[] = {
        {"native", "letter.sb", NativeLetter(), "letter.sb", DOCSTATUS_LOADED, "Dear Ann,|see you soon", false},
        {"plain text", "notes.txt", "one\ntwo", "", DOCSTATUS_MODIFIED, "one|two", false},
        // a FORM of another kind is no document of ours: its bytes come in as text
        {"other form", "pic.iff", std::string("FORM\0\0\0\4ILBM", 12), "", DOCSTATUS_MODIFIED, "", false},
        // an empty file is an empty document: a native one keeps its name, anything else comes in as text does
        {"empty", "empty.sb", "", "empty.sb", DOCSTATUS_LOADED, "", false},
        {"empty text", "empty.txt", "", "", DOCSTATUS_MODIFIED, "", false},
        {"damaged native", "bad.sb", std::string("FORM\0\0\0\x40QVRT", 12), "", DOCSTATUS_NEW, "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(HomeDir() + "/" + c.name, c.bytes);
        if (c.told) AnswerOpenError();
        if (c.status == DOCSTATUS_MODIFIED) AnswerEasy("Save changes made to document?", 1);
        Start({"-W", std::string("Home:") + c.name});
        ASSERT_TRUE(WaitForWindows(1));
        rt_test::Settle();
        struct WinContext *wc = Windows()[0];
        auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
        EXPECT_EQ(std::string(ad->DocName), c.docName);
        EXPECT_EQ(ad->ad_DocStatus, c.status);
        EXPECT_EQ(ad->ad_DocFormat, FTYPE_NATIVE);
        if (c.text[0] || c.status == DOCSTATUS_NEW) {
            EXPECT_EQ(Text(ad->ad_CurSection->sec_main), c.text);
        }
        EXPECT_EQ(ad->ad_SectionCount, 1);
        EXPECT_EQ(ad->ad_WinState & WINSTATE_NOREDRAW, 0);
        EXPECT_EQ(rt_ReqScriptPending(), c.status == DOCSTATUS_MODIFIED ? 1u : 0u) << "the message was shown";
        EXPECT_EQ(End(), 0);
        rt_ReqScriptClear();
    }
}

class OpenOnWindow : public sb_test::ProgramFixture {
protected:
    // Project / Open runs the open of path on the window's process, as the open command does
    static IPTR open(struct Hook *hook, APTR object, APTR message) {
        auto *self = static_cast<OpenOnWindow *>(hook->h_Data);
        if (static_cast<struct CommandMsg *>(message)->cm_Command != CMD_OPEN) return 1;
        auto *wc = static_cast<struct WinContext *>(object);
        auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
        if (self->stale_) {
            // a size the document to come never uses, opened as text in it would be
            struct te *te = ad->ad_CurSection->sec_main;
            struct TextAttr big = *tf_GetAttr(te->te_CaretFrom.Para, 0, nullptr, nullptr);
            big.FSize = 33;
            self->staleOpen_ = tf_FontForAttr(te, &big) && tf_FontForAttr(te, &big)->glyphforgespec;
        }
        std::strcpy(ad->DocPath, self->path_.c_str());
        self->opened_ = ctf_OpenDocPath(wc);
        self->size_ = ad->ad_FileSize;
        self->ran_ = true;
        return 1;
    }
    bool Open(struct WinContext *wc, const std::string &path) {
        path_ = path;
        ran_ = false;
        swap_.Install(wc, reinterpret_cast<HOOKFUNC>(&OpenOnWindow::open), this);
        if (!rt_test::PickMenu(wc->wc_Window, 0, 1)) return false;
        for (int i = 0; i < 400 && !ran_; i++) rt_WaitTimeout(0, 5000);
        rt_test::Settle();
        swap_.Restore();
        return ran_;
    }
    void TearDown() override {
        swap_.Restore();
        ProgramFixture::TearDown();
    }
    CmdHookSwap swap_;
    std::string path_;
    std::atomic<bool> ran_{false}, opened_{false}, stale_{false}, staleOpen_{false};
    std::atomic<QUAD> size_{-1};
};

// The open holds the window's size and its size messages only while it reads: after a read and after a file
// that is not there, the window has its limits and messages back.
TEST_F(OpenOnWindow, TheWindowsLimitsAndMessagesComeBack) {
    WriteFile(SysDir() + "/letter.sb", NativeLetter());
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    struct Window *w = wc->wc_Window;
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    rt_test::Settle();
    const WORD minW = w->MinWidth, minH = w->MinHeight;
    // no maximum is the screen's size
    const UWORD maxW = w->MaxWidth == 0xFFFF ? UWORD(w->WScreen->Width) : w->MaxWidth;
    const UWORD maxH = w->MaxHeight == 0xFFFF ? UWORD(w->WScreen->Height) : w->MaxHeight;
    const ULONG idcmp = w->IDCMPFlags;
    ASSERT_NE(idcmp & IDCMP_NEWSIZE, 0u);

    AnswerOpenError();
    ASSERT_TRUE(Open(wc, "SYS:no such file"));
    EXPECT_FALSE(opened_);
    EXPECT_EQ(rt_ReqScriptPending(), 0u) << "\"Could not convert file.\" was told";
    EXPECT_EQ(ad->ad_DocStatus, DOCSTATUS_NEW);
    EXPECT_EQ(w->IDCMPFlags, idcmp);
    EXPECT_EQ(w->MinWidth, minW);
    EXPECT_EQ(w->MaxWidth, maxW);

    ASSERT_TRUE(Open(wc, "SYS:letter.sb"));
    EXPECT_TRUE(opened_);
    EXPECT_EQ(Text(ad->ad_CurSection->sec_main), "Dear Ann,|see you soon");
    EXPECT_EQ(ad->ad_DocStatus, DOCSTATUS_LOADED);
    EXPECT_EQ(w->IDCMPFlags, idcmp);
    EXPECT_EQ(w->MinWidth, minW);
    EXPECT_EQ(w->MinHeight, minH);
    EXPECT_EQ(w->MaxWidth, maxW);
    EXPECT_EQ(w->MaxHeight, maxH);
    EXPECT_EQ(End(), 0);
}

// An opened document prints the pages the program's printer settings select, whatever the file held.
TEST_F(OpenOnWindow, TheProgramsPageSelectionStays) {
    WriteFile(SysDir() + "/letter.sb", NativeLetter());
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    rt_test::Settle();
    auto *shared = static_cast<struct AppShared *>(App()->sa_Shared);
    shared->as_Prefs.as_PrtPrefs.pr_PageSelection = 2;
    ad->ad_Prefs.dp_PrtPrefs.pr_PageSelection = 0;
    ASSERT_TRUE(Open(wc, "SYS:letter.sb"));
    ASSERT_TRUE(opened_);
    EXPECT_EQ(ad->ad_Prefs.dp_PrtPrefs.pr_PageSelection, 2);
    EXPECT_EQ(End(), 0);
}

// Opening a document lets go of the fonts the last one had opened: what is in the font cache afterwards is
// what the new text is laid out and drawn with, every entry open, and the open knew the file's length.
TEST_F(OpenOnWindow, AnOpenedDocumentKeepsOnlyTheFontsItsTextUses) {
    const std::string letter = NativeLetter();
    WriteFile(SysDir() + "/letter.sb", letter);
    WriteFile(SysDir() + "/notes.txt", "one\ntwo");
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    rt_test::Settle();
    for (const char *path : {"SYS:letter.sb", "SYS:notes.txt"}) {
        SCOPED_TRACE(path);
        if (path[4] == 'n') AnswerEasy("Save changes made to document?", 1);
        stale_ = true;
        ASSERT_TRUE(Open(wc, path));
        stale_ = false;
        ASSERT_TRUE(staleOpen_);
        ASSERT_TRUE(opened_);
        EXPECT_EQ(size_, path[4] == 'l' ? QUAD(letter.size()) : 7);
        const LONG n = LONG(ad->ad_FontDefs.DataLength / sizeof(struct FontDef));
        ASSERT_GT(n, 0);
        const auto *defs = reinterpret_cast<const struct FontDef *>(ad->ad_FontDefs.Data);
        for (LONG i = 0; i < n; ++i) {
            EXPECT_NE(defs[i].micropoints, 330) << "entry " << i << " is the last document's";
            EXPECT_NE(defs[i].glyphforgespec, nullptr) << "entry " << i << " has no font";
        }
        struct te *te = ad->ad_CurSection->sec_main;
        const struct TextAttr *run = tf_GetAttr(te->te_CaretFrom.Para, te->te_CaretFrom.DataOff, nullptr, nullptr);
        ASSERT_NE(run, nullptr);
        const LONG before = n;
        const struct FontDef *font = tf_FontForAttr(te, run);
        ASSERT_NE(font, nullptr);
        EXPECT_NE(font->glyphforgespec, nullptr);
        EXPECT_EQ(LONG(ad->ad_FontDefs.DataLength / sizeof(struct FontDef)), before) << "the caret's font was cached";
    }
    EXPECT_EQ(End(), 0);
}

// The first bytes decide: a native head of any length, anything else as text, nothing at all as unreadable.
TEST_F(OpenOnWindow, TheFirstBytesDecideTheType) {
    struct Case {
        const char *what;
        std::string bytes;
        LONG type;
    } const cases[] = {
        {"native, any length", std::string("FORM\xff\xff\xff\xffQVRT", 12), FTYPE_NATIVE},
        {"another form", std::string("FORM\0\0\0\4WORD", 12), FTYPE_ASCII},
        {"rich text head", "{\\rtf1\\ansi hello}", FTYPE_ASCII},
        {"binary", std::string("\x80\x80\0\0", 4), FTYPE_ASCII},
        {"native id too late", std::string("FORM\0\0\0\4\0QVRT", 13), FTYPE_ASCII},
        {"empty", "", FTYPE_ASCII},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(SysDir() + "/probe", c.bytes);
        CONST_STRPTR lib = reinterpret_cast<CONST_STRPTR>("x");
        EXPECT_EQ(ctf_DetectFileType(reinterpret_cast<CONST_STRPTR>("SYS:probe"), nullptr, &lib), c.type);
        EXPECT_EQ(lib, nullptr);
    }
    CONST_STRPTR lib = nullptr;
    WriteFile(SysDir() + "/empty.SB", "");
    EXPECT_EQ(ctf_DetectFileType(reinterpret_cast<CONST_STRPTR>("SYS:empty.SB"), nullptr, &lib), FTYPE_NATIVE);
    EXPECT_EQ(ctf_DetectFileType(reinterpret_cast<CONST_STRPTR>("SYS:missing"), nullptr, &lib), -1);
    EXPECT_EQ(ctf_DetectFileType(reinterpret_cast<CONST_STRPTR>("SYS:"), nullptr, &lib), -1) << "a drawer";
    EXPECT_EQ(ctf_FileSize(reinterpret_cast<CONST_STRPTR>("SYS:missing")), 0);
}

class ProjectOpen : public sb_test::ProgramFixture {
protected:
    // Project / Open with the file requester answered by `file` (and its steps before): waits until the
    // requesters queued were all taken and the window is idle again.
    void Open(struct WinContext *wc, const std::string &file, const std::string &before = "") {
        const std::string script = "answer file \"Open Document\"\n" + before + "  file \"" + file + "\"\nend\n";
        ASSERT_TRUE(rt_ReqScriptLoad(script.c_str()));
        ASSERT_TRUE(rt_test::PickMenu(wc->wc_Window, 0, 1));
        for (int i = 0; i < 400 && rt_ReqScriptPending() > 0; i++) rt_WaitTimeout(0, 5000);
        rt_test::Settle();
        EXPECT_EQ(rt_ReqScriptPending(), 0u) << "a requester was not shown";
    }
    // The "File Open Error." message to come, its lines dumped into the debug output.
    void ExpectMessage() {
        ASSERT_TRUE(rt_ReqScriptLoad("answer message \"File Open Error.\"\n  dump\n  ok\nend\n"));
    }
    std::string Dumped() {
        std::string out;
        for (const std::string &l : Debug().RequesterDump()) out += l + "\n";
        return out;
    }
    bool Shown(const std::string &line) const {
        for (const std::string &l : const_cast<ProjectOpen *>(this)->Debug().RequesterDump())
            if (l.find(line) != std::string::npos) return true;
        return false;
    }
};

// What Project / Open cannot open is named: a file that is not there, a drawer that is not there, a drawer
// where a file was asked for; the window stays an empty untitled one. An empty file opens as an empty
// document, and the requester starts in the drawer last used, or the nearest one above it that is still there.
TEST_F(ProjectOpen, WhatCannotBeOpenedIsNamed) {
    WriteFile(HomeDir() + "/docs/deep/empty.sb", "");
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    rt_test::Settle();
    struct Case {
        const char *what, *file, *line, *named;
    } const cases[] = {
        {"no file", "Home:docs/nosuch.sb", "No such file:", "'Home:docs/nosuch.sb'"},
        {"no drawer", "Home:gone/nosuch.sb", "No such drawer:", "'Home:gone'"},
        {"a drawer", "Home:docs/deep", "This is a drawer, not a file:", "'Home:docs/deep'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Debug().Clear();
        ExpectMessage();
        Open(wc, c.file);
        EXPECT_TRUE(Shown(c.line)) << "not said: " << Dumped();
        EXPECT_TRUE(Shown(c.named)) << "not named";
        EXPECT_EQ(ad->ad_DocStatus, DOCSTATUS_NEW);
        EXPECT_STREQ(ad->DocName, "");
    }

    Open(wc, "Home:docs/deep/empty.sb");
    EXPECT_STREQ(ad->DocName, "empty.sb");
    EXPECT_EQ(ad->ad_DocStatus, DOCSTATUS_LOADED);
    EXPECT_EQ(Text(ad->ad_CurSection->sec_main), "");

    // the drawer last used is gone: the requester (in a new window, the document is open) starts above it
    const std::string deep = HomeDir() + "/docs/deep";
    ASSERT_EQ(std::remove((deep + "/empty.sb").c_str()), 0);
    ASSERT_EQ(::rmdir(deep.c_str()), 0);
    Debug().Clear();
    ExpectMessage();
    Open(wc, "Home:docs/nosuch.sb", "  expect 3 text \"Home:docs\"\n");
    EXPECT_TRUE(Shown("'Home:docs/nosuch.sb'")) << "not named from a window with a document";
    EXPECT_EQ(Windows().size(), 1u);
    EXPECT_EQ(End(), 0);
}

// A UTF-8 text with characters the document cannot hold opens with one message that counts them; one whose
// characters all fit opens without a word.
TEST_F(ProjectOpen, AUTF8TextSaysHowManyCharactersCouldNotBeShown) {
    WriteFile(HomeDir() + "/docs/prices.txt", "caf\xc3\xa9 \xe2\x82\xac" "5 \xe2\x82\xac" "7\n");
    WriteFile(HomeDir() + "/docs/menu.txt", "caf\xc3\xa9\n");
    Start({"-W"});
    ASSERT_TRUE(WaitForWindows(1));
    struct WinContext *wc = Windows()[0];
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    rt_test::Settle();
    Debug().Clear();
    ASSERT_TRUE(rt_ReqScriptLoad("answer message \"Plain Text\"\n  dump\n  ok\nend\n"));
    Open(wc, "Home:docs/prices.txt");
    EXPECT_EQ(Text(ad->ad_CurSection->sec_main), "caf\xe9 ?5 ?7");
    EXPECT_TRUE(Shown("cannot show")) << Dumped();
    EXPECT_TRUE(Shown("2")) << Dumped();
    EXPECT_EQ(ad->ad_TextUTF8, 1);

    Debug().Clear();
    Open(wc, "Home:docs/menu.txt");   // opens in a new window: the document is there
    EXPECT_EQ(Debug().RequesterDump().size(), 0u) << Dumped();
    EXPECT_EQ(End(), 0);
}

} // namespace
