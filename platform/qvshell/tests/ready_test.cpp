// The ready-made requesters: DoMessageRequester, DoListRequester, "filereqclass" (scripted and browsed by
// clicks), "fontreqclass", and what each does under the non-interactive switch.
#include "gui_fixture.h"

#include "plat/dos.h"
#include "plat/reqscript.h"
#include "toolkit/rowformat.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives the ready-made requesters and checks what they answer, log and print. In the scripted
// tests rt_ReqScriptLoad queues the answers first, then the requester is run and its result and
// "[REQ]" lines are compared. Message and list requesters take a descriptor in a direct call,
// while the file and font requesters are objects that get a request method. One test clicks
// through the file browser from outside while it runs on the loop's process, and the last one
// turns the non-interactive switch on and reads standard output.
CONST_STRPTR const kTable[] = {
    "T", "Font not found.", "Save changes?",
    "B", "Select", "Retry", "Use Default", "Cancel", "100%s",
    "L", "One line.", "Two %s %d %n", "Three.",
    nullptr};

// Builds a descriptor over kTable, where a section key such as "B" is followed by its strings and
// an index counts from the string after the key: "B" 0 is "Select", 4 is "100%s". The button
// labels are 0 to 3 and the 32 line entries repeat 0, 1, 2, so these indices all name a string.
// The counts are stored as given, which lets a caller pass 33 lines to be refused.
struct MessageDesc message(UWORD buttons, UWORD lines, WORD title = 0) {
    struct MessageDesc d {};
    d.md_Buttons = buttons;
    d.md_Lines = lines;
    d.md_Table = kTable;
    d.md_TitleSection = "T";
    d.md_TitleIndex = title;
    d.md_ButtonSection = "B";
    for (int i = 0; i < 4; i++) d.md_ButtonIndex[i] = WORD(i);
    d.md_LineSection = "L";
    for (int i = 0; i < 32; i++) d.md_LineIndex[i] = WORD(i % 3);
    return d;
}

class QvReady : public qvs_test::LoopWindowFixture {};

TEST_F(QvReady, MessageRequesterAnswersTheButtonAndTheLastOneForEveryCancel) {
    // The result is the button's index from 0, and esc and the close gadget answer the last
    // button: with four buttons that is 3. In "press 2 2" the first number is the id of the button
    // row, the second the button. Return presses md_Default, so {2, 1, "return"} gives 1.
    struct Case {
        UWORD buttons, defaultButton;
        const char *steps;
        LONG result;
        const char *log;   // the "[REQ]" line's buttons
    } cases[] = {
        {1, 0, "button 0", 0, "Select"},
        {3, 0, "button 1", 1, "Select|Retry|Use Default"},
        {3, 0, "press 2 2", 2, "Select|Retry|Use Default"},
        {4, 0, "esc", 3, "Select|Retry|Use Default|Cancel"},
        {4, 0, "close", 3, "Select|Retry|Use Default|Cancel"},
        {2, 1, "return", 1, "Select|Retry"},
        {0, 0, "ok", 0, "OK"},   // no buttons: one "OK"
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.steps);
        Debug().Clear();
        ASSERT_TRUE(rt_ReqScriptLoad((std::string("answer message \"Font not found.\"\n  ") + c.steps + "\nend\n").c_str()));
        struct MessageDesc d = message(c.buttons, 1);
        d.md_Default = c.defaultButton;
        EXPECT_EQ(DoMessageRequester(nullptr, &d), c.result);
        EXPECT_TRUE(Debug().Contains(std::string("[REQ] message \"Font not found.\" ") + c.log));
        EXPECT_EQ(rt_ReqScriptPending(), 0u);
    }
}

TEST_F(QvReady, MessageRequesterShowsTextsAsTheyAreAndRefusesCountsPastItsRecord) {
    // lines and labels from tables are never format strings
    ASSERT_TRUE(rt_ReqScriptLoad("answer message \"\"\n  dump\n  button 0\nend\n"));
    struct MessageDesc d = message(1, 2);
    d.md_ButtonIndex[0] = 4;   // "100%s"
    EXPECT_EQ(DoMessageRequester(nullptr, &d), 0);
    EXPECT_TRUE(Debug().Contains("\"Two %s %d %n\""));
    EXPECT_TRUE(Debug().Contains("100%s"));

    Debug().Clear();
    struct MessageDesc five = message(4, 1);
    // Five buttons are one more than the four label entries that message() fills, and 33 lines one
    // more than its 32 line entries; both are refused with -1. No answer is queued for them, and
    // the count of log lines below shows that neither opened.
    five.md_Buttons = 5;
    EXPECT_EQ(DoMessageRequester(nullptr, &five), -1);
    struct MessageDesc many = message(1, 33);
    EXPECT_EQ(DoMessageRequester(nullptr, &many), -1);
    struct MessageDesc full = message(1, 32);   // exactly full is fine
    ASSERT_TRUE(rt_ReqScriptLoad("answer message \"\"\n  button 0\nend\n"));
    EXPECT_EQ(DoMessageRequester(nullptr, &full), 0);
    EXPECT_EQ(Debug().Count("[REQ] message"), 1u);   // the refused ones showed nothing
}

TEST_F(QvReady, MessageRequesterBeepsFirstAndTakesTheProgramNameWithoutATitle) {
    struct ShellApp app {};
    std::strcpy(app.sa_ProgName, "Scribora");
    struct WinContext *parent = nullptr;
    ASSERT_TRUE(startWindow([&](struct WinContext *wc) {
        wc->wc_App = &app;
        parent = wc;
    }));
    struct Screen *scr = wc_->wc_Window->WScreen;
    const ULONG beeps = rt_BeepCount(scr);
    ASSERT_TRUE(rt_ReqScriptLoad("answer message \"Scribora\"\n  button 0\nend\n"));
    // Title index -1 means there is no title, so the requester takes sa_ProgName, which the
    // script's "Scribora" has to match.
    struct MessageDesc d = message(1, 1, -1);
    d.md_Beep = 1;
    LONG got = -2;
    onLoop([&](struct WinContext *wc) { got = DoMessageRequester(wc, &d); });
    EXPECT_EQ(got, 0);
    EXPECT_EQ(rt_BeepCount(scr), beeps + 1);
    EXPECT_TRUE(Debug().Contains("[REQ] message \"Scribora\" Select"));
    // app lives on this test's stack, so the window's context has to let go of it before the
    // window is torn down.
    onLoop([&](struct WinContext *wc) { wc->wc_App = nullptr; });
    stopWindow();
}

// ---- the list requester --------------------------------------------------------------------------------

struct Rows {
    struct List list;
    struct Node nodes[3] {};
    // Chains the three nodes to the list header inside the same object. Exec lists link by
    // address, header included, so a Rows must stay where it was built; a copy would still point
    // into the original.
    Rows() {
        NewList(&list);
        static const char *names[3] = {"Look in default font drawer.", "Prompt for font disk.", "Select and reset."};
        for (int i = 0; i < 3; i++) {
            nodes[i].ln_Name = const_cast<char *>(names[i]);
            AddTail(&list, &nodes[i]);
        }
    }
};

TEST_F(QvReady, ListRequesterAnswersZeroAndTheRowOrMinusOne) {
    Rows rows;
    CONST_STRPTR const table[] = {"MSGTEXT", "One or more fonts can't be found.", "How do you wish to resolve them?", nullptr};
    struct ListRequestDesc d {};
    d.lq_Table = table;
    d.lq_Section = "MSGTEXT";
    d.lq_TitleIndex = 0;
    d.lq_PromptIndex = 1;
    d.lq_List = &rows.list;
    d.lq_RowFormat = "%.20s";
    d.lq_Selected = -1;
    struct Case {
        LONG preselected;
        ULONG flags;
        const char *steps;
        LONG result, selected;
    } cases[] = {
        {-1, 0, "row 2", 0, 2},
        {-1, 0, "none", 0, -1},
        {1, 0, "expect 4 value 1\n  press ok", 0, 1},    // preselection; id 4: after the row and the prompt
        {-1, LQF_DOUBLECLICK, "double 4 0", 0, 0},         // a double click is OK
        {1, 0, "press cancel", -1, -1},
        {1, 0, "esc", -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.steps);
        ASSERT_TRUE(rt_ReqScriptLoad((std::string("answer list \"One or more fonts can't be found.\"\n  ") + c.steps +
                                      "\nend\n").c_str()));
        d.lq_Selected = c.preselected;
        d.lq_Flags = c.flags;
        // No row has the index 99, so a match below shows that the requester wrote the selection
        // itself. On cancel it writes -1 even when row 1 was preselected, while OK without a row
        // answers 0 with -1 as the selection.
        LONG sel = 99;
        EXPECT_EQ(DoListRequester(nullptr, &d, &sel), c.result);
        EXPECT_EQ(sel, c.selected);
        EXPECT_EQ(rt_ReqScriptPending(), 0u);
    }
}

// A preselected row opens in sight: the list shows from its top only when the row is among its first rows.
TEST_F(QvReady, AListRequesterOpensWithItsPreselectedRowInSight) {
    std::vector<std::string> names;
    std::vector<struct Node> nodes(30);
    struct List list;
    InitList(&list);
    // The names are complete before any c_str() is taken: a growing vector moves its strings, and
    // a short string can keep its characters inside itself, so earlier pointers would dangle. The
    // nodes have their final number from the start for the same reason, as the list links their
    // addresses.
    for (int i = 0; i < 30; i++) names.push_back("row " + std::to_string(i));
    for (int i = 0; i < 30; i++) {
        nodes[size_t(i)] = {};
        nodes[size_t(i)].ln_Name = const_cast<char *>(names[size_t(i)].c_str());
        AddTail(&list, &nodes[size_t(i)]);
    }
    CONST_STRPTR const table[] = {"MSGTEXT", "Pick one.", nullptr};
    struct ListRequestDesc d {};
    d.lq_Table = table;
    d.lq_Section = "MSGTEXT";
    d.lq_TitleIndex = 0;
    d.lq_PromptIndex = -1;
    d.lq_List = &list;
    d.lq_Rows = 10;
    // Ten rows are shown. Row 25 opens with top 16, so it is the last of rows 16 to 25; row 3 is
    // within the first ten and leaves top at 0; row 29 gives top 20, the furthest a list of 30 can
    // go.
    const struct {
        LONG preselected;
        const char *shown;   // the list's dump
    } cases[] = {{25, "rows 30 top 16 sel 25"}, {3, "rows 30 top 0 sel 3"}, {29, "rows 30 top 20 sel 29"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.preselected);
        Debug().Clear();
        ASSERT_TRUE(rt_ReqScriptLoad("answer list \"Pick one.\"\n  dump\n  press ok\nend\n"));
        d.lq_Selected = c.preselected;
        LONG sel = -1;
        EXPECT_EQ(DoListRequester(nullptr, &d, &sel), 0);
        EXPECT_EQ(sel, c.preselected);
        EXPECT_TRUE(Debug().Contains(c.shown));
    }
}

TEST(QvRowFormat, OnlyPercentSWithAPrecisionIsHonoured) {
    // A precision cuts the label, as "%.3s" makes "Pla" of "Plainly", and a bare "%.s" counts as
    // 0. "%%" gives one percent sign, "%d", "%n" and "%x" stay as text, and a null format gives
    // the label alone.
    struct {
        const char *format, *label, *row;
    } cases[] = {
        {nullptr, "Plain", "Plain"},
        {"%s", "Plain", "Plain"},
        {"%.3s", "Plainly", "Pla"},
        {"%.20s", "Short", "Short"},
        {"[%s] 100%%", "x", "[x] 100%"},
        {"%d %n %x %s", "ok", "%d %n %x ok"},   // never a format of its own
        {"%s %s", "a%sb", "a%sb a%sb"},         // the label is text, never a format
        {"%", "x", "%"},
        {"%.s", "abc", ""},
    };
    for (auto &c : cases) EXPECT_EQ(qvs::ready::FormatRow(c.format, c.label), c.row) << (c.format ? c.format : "NULL");
}

// ---- the file browser ----------------------------------------------------------------------------------

class QvBrowser : public QvReady {
protected:
    // Parents come before their children, as CreateDir makes one level at a time. It returns a
    // lock on the new drawer, which is given up at once so that it does not stay locked during the
    // test. The .info file is there to be left out of the browser's list.
    void SetUp() override {
        QvReady::SetUp();
        for (const char *d : {"Home:docs", "Home:tree", "Home:tree/docs", "Home:tree/docs/old", "Home:tree/pics"}) {
            BPTR l = CreateDir(d);
            ASSERT_NE(l, 0) << d;
            UnLock(l);
        }
        for (const char *f : {"Home:docs/a.sb", "Home:tree/docs/a.sb", "Home:tree/docs/b.sb", "Home:tree/docs/a.sb.info",
                              "Home:tree/docs/old/c.sb"}) {
            BPTR h = Open(f, MODE_NEWFILE);
            ASSERT_NE(h, 0) << f;
            Close(h);
        }
    }
    // Optional tags turn into TAG_IGNORE, which is skipped along with its value, so one array
    // serves all the callers. FRQA_Window is given together with msgHook or not at all.
    APTR newRequester(struct WinContext *wc, BPTR start, struct List *formats = nullptr, struct Hook *msgHook = nullptr) {
        struct TagItem tags[] = {{GUIA_Context, IPTR(wc)}, {FRQA_StartLock, IPTR(start)},
                                 {Tag(msgHook ? FRQA_MsgHook : TAG_IGNORE), IPTR(msgHook)},
                                 {Tag(msgHook ? FRQA_Window : TAG_IGNORE), IPTR(wc ? wc->wc_Window : nullptr)},
                                 {FRQA_Title, IPTR("Save a document")}, {FRQA_PositiveText, IPTR("Save")},
                                 {Tag(formats ? FRQA_FormatText : TAG_IGNORE), IPTR("Export...")},
                                 {Tag(formats ? FRQA_FormatTitle : TAG_IGNORE), IPTR("Select a file format")},
                                 {Tag(formats ? FRQA_Formats : TAG_IGNORE), IPTR(formats)},
                                 {FRQA_Format, 0}, {TAG_DONE, 0}};
        return NewGuiObjectA(nullptr, FILEREQ_CLASS, tags);
    }
    // Runs the requester and answers whether something was chosen. On success the lock is on the
    // drawer, not the file, and is the caller's to unlock; after a cancel both lock and name are
    // zero. The tests read the name before they dispose of the object.
    bool request(APTR o, BPTR *lock, STRPTR *name) {
        const IPTR msg[4] = {FRQM_REQUEST, 0, IPTR(lock), IPTR(name)};
        return DoShellMethodA(o, const_cast<IPTR *>(msg)) != 0;
    }
};

TEST_F(QvBrowser, ScriptedFileGivesALockOnTheDrawerAndTheNameAndTheFormat) {
    struct List formats;
    NewList(&formats);
    struct Node f[3] = {};
    const char *names[3] = {"Scribora", "RTF", "Plain text"};
    for (int i = 0; i < 3; i++) {
        f[i].ln_Name = const_cast<char *>(names[i]);
        AddTail(&formats, &f[i]);
    }
    BPTR start = Lock("Home:", ACCESS_READ);
    APTR o = newRequester(nullptr, start, &formats);
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(rt_ReqScriptLoad("answer file \"Save a document\"\n  file \"Home:docs/a.sb\" format 2\nend\n"
                                 "answer file \"\"\n  cancel\nend\n"
                                 "answer file \"\"\n  press cancel\nend\n"
                                 "answer file \"\"\n  esc\nend\n"));
    BPTR lock = 0;
    STRPTR name = nullptr;
    ASSERT_TRUE(request(o, &lock, &name));
    ASSERT_NE(lock, 0);
    BPTR docs = Lock("Home:docs", ACCESS_READ);
    EXPECT_EQ(SameLock(lock, docs), LOCK_SAME);
    UnLock(docs);
    UnLock(lock);
    EXPECT_STREQ(name, "a.sb");
    IPTR format = 0;
    EXPECT_TRUE(GetGuiAttr(o, FRQA_Format, &format));
    EXPECT_EQ(format, 2u);
    EXPECT_TRUE(Debug().Contains("[REQ] file \"Save a document\" Save|Volumes|Parent|Export...|Cancel"));
    for (const char *how : {"cancel", "press cancel", "esc"}) {
        SCOPED_TRACE(how);
        // A nonzero value beforehand shows that a cancel clears the lock itself; name likewise
        // still points to an earlier answer the first time round.
        lock = 1;
        EXPECT_FALSE(request(o, &lock, &name));
        EXPECT_EQ(lock, 0);
        EXPECT_EQ(name, nullptr);
    }
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    DisposeGuiObject(o);
    UnLock(start);
}

// Nobody scripted it: a person browses by clicks (test mode off for this requester).
TEST_F(QvBrowser, UnscriptedBrowseByClicksOverATree) {
    rt_test::Clock::Freeze({2026, 12, 27, 10, 0});   // two clicks at one moment are a double click
    ASSERT_TRUE(startWindow());
    BPTR start = Lock("Home:tree", ACCESS_READ);
    APTR o = nullptr;
    // the loop window's messages go to a hook while the browser is up
    static std::atomic<int> parentMsgs;
    parentMsgs = 0;
    struct Hook msgHook {};
    msgHook.h_Entry = rt_HookEntry;
    msgHook.h_SubEntry = [](struct Hook *, APTR, APTR) -> IPTR {
        parentMsgs++;
        return 0;
    };
    onLoop([&](struct WinContext *wc) { o = newRequester(wc, start, nullptr, &msgHook); });
    ASSERT_NE(o, nullptr);
    setenv("SCRIBORA_TEST", "0", 1);
    BPTR lock = 0;
    STRPTR name = nullptr;
    // done is set after request() has returned and chosen is stored, so once the test reads 1
    // here, lock and name are final too.
    std::atomic<int> done {0};
    std::atomic<bool> chosen {false};
    // the browser runs on the loop's process; the test clicks
    post([&](struct WinContext *) {
        chosen = request(o, &lock, &name);
        done = 1;
    });
    // While the browser runs the loop's window keeps what came for it: no Settle meanwhile, the test waits
    // for what each click changes.
    auto waitUntil = [](const std::function<bool()> &cond) {
        for (int i = 0; i < 500; i++) {
            if (cond()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return cond();
    };
    // The browser's window is in the screen's list before it is laid out and moved over its parent; the
    // requester is shown once its line is logged.
    struct Window *bw = nullptr;
    waitUntil([&] {
        if (!Debug().Contains("[REQ] file \"Save a document\"")) return false;
        // Finds the browser among the screen's windows by its title and leaves out the loop's own
        // window. The wait ends when the input is idle as well, so the clicks that follow start
        // from a quiet state.
        for (struct Window *w = wc_->wc_Window->WScreen->FirstWindow; w; w = w->NextWindow)
            if (w != wc_->wc_Window && w->Title &&
                std::strcmp(reinterpret_cast<const char *>(w->Title), "Save a document") == 0)
                bw = w;
        return bw != nullptr && rt_InputIdle();
    });
    ASSERT_NE(bw, nullptr);
    // the list: drawers first ("docs/", "pics/"); a double click on row 0 enters docs, whose rows are
    // "old/", "a.sb", "b.sb" (the icon hidden); a click on "b.sb" names it; the first button saves.
    struct WinContext *req = reinterpret_cast<struct WinContext *>(bw->UserData);
    ASSERT_NE(req, nullptr);
    auto *group = static_cast<struct ObjectGroup *>(req->wc_GUI.gui_Group);
    struct RequesterObject *row = group->og_Objects[0], *drawer = group->og_Objects[1], *list = group->og_Objects[2],
                           *file = group->og_Objects[4];
    auto text = [](struct RequesterObject *o) {
        IPTR t = 0;
        return GetGuiAttr(o->ro_Gadgets[0].gs_Element, GUIA_FieldText, &t) && t ? std::string(reinterpret_cast<const char *>(t)) : std::string();
    };
    EXPECT_EQ(text(drawer), "Home:tree");
    IPTR rows = 0;
    GetGuiAttr(list, GUIA_ListVisible, &rows);
    // The list's height less 2 pixels above and below is shared by its visible rows: a height of
    // 104 with 10 rows gives 10 a row, and row 2 is clicked 27 pixels below the top, in its
    // middle. Without a count from the list 10 is assumed.
    const LONG rowH = rows ? (list->ro_Height - 4) / LONG(rows) : 10;
    auto clickRow = [&](int r) { rt_test::ClickIn(bw, list->ro_Left + 10, list->ro_Top + 2 + r * rowH + rowH / 2); };
    clickRow(0);
    clickRow(0);
    EXPECT_TRUE(waitUntil([&] { return text(drawer) == "Home:tree/docs"; })) << text(drawer);
    rt_test::Clock::Advance(2);   // past the double-click time: the next click is a click of its own
    clickRow(2);
    EXPECT_TRUE(waitUntil([&] { return done.load() || text(file) == "b.sb"; }));
    ASSERT_FALSE(done.load());
    EXPECT_EQ(text(file), "b.sb");
    rt_test::ClickIn(bw, row->ro_Left + 6, row->ro_Top + row->ro_Height / 2);
    waitUntil([&] { return done.load() == 1; });
    setenv("SCRIBORA_TEST", "1", 1);
    // If the save click did not end the request, this one on the last button should, as the loop's
    // process stays inside the browser until then; chosen is false in that case and the check
    // below reports it.
    if (!done) rt_test::ClickIn(bw, row->ro_Left + row->ro_Width - 6, row->ro_Top + row->ro_Height / 2);   // Cancel
    ASSERT_TRUE(waitUntil([&] { return done.load() == 1; }));
    EXPECT_TRUE(chosen.load());
    BPTR docs = Lock("Home:tree/docs", ACCESS_READ);
    EXPECT_EQ(SameLock(lock, docs), LOCK_SAME);
    UnLock(docs);
    EXPECT_STREQ(name, "b.sb");
    EXPECT_GE(parentMsgs.load(), 1);   // the loop window lost the activation to the browser
    UnLock(lock);
    rt_test::Settle();
    // The object was made on the loop's process, so it is disposed of there.
    onLoop([&](struct WinContext *) { DisposeGuiObject(o); });
    UnLock(start);
    stopWindow();
}

TEST_F(QvBrowser, FontRequesterClassGivesNameAndSize) {
    struct TagItem tags[] = {{FNTA_InitialSize, 12}, {TAG_DONE, 0}};
    APTR o = NewGuiObjectA(nullptr, FONTREQ_CLASS, tags);
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(rt_ReqScriptLoad("answer font \"\"\n  font \"DejaVu Sans Bold\" 18\nend\n"));
    STRPTR name = nullptr;
    LONG size = 0;
    const IPTR msg[3] = {FNTM_REQUEST, IPTR(&name), IPTR(&size)};
    EXPECT_EQ(DoShellMethodA(o, const_cast<IPTR *>(msg)), 1u);
    // The name comes back with ".font" added to the scripted one, and the scripted 18 replaces the
    // initial size 12.
    EXPECT_STREQ(name, "DejaVu Sans Bold.font");
    EXPECT_EQ(size, 18);
    DisposeGuiObject(o);
}

// ---- the non-interactive switch -------------------------------------------------------------------------

TEST_F(QvReady, NonInteractiveRequestersWriteTheirLinesAndCancelAtOnce) {
    // The switch and the output capture act beyond this test's own calls, so the results are
    // gathered first and compared after both are ended. Nothing is queued as an answer; sel starts
    // at 5 to show that -1 is written.
    rt_SetNonInteractive(TRUE);
    testing::internal::CaptureStdout();
    struct MessageDesc m = message(3, 2);
    const LONG msgResult = DoMessageRequester(nullptr, &m);
    Rows rows;
    CONST_STRPTR const table[] = {"S", "Pick a font", "Which one?", nullptr};
    struct ListRequestDesc l {};
    l.lq_Table = table;
    l.lq_Section = "S";
    l.lq_PromptIndex = 1;
    l.lq_List = &rows.list;
    LONG sel = 5;
    const LONG listResult = DoListRequester(nullptr, &l, &sel);
    struct TagItem tags[] = {{FRQA_Title, IPTR("Open Document")}, {TAG_DONE, 0}};
    APTR f = NewGuiObjectA(nullptr, FILEREQ_CLASS, tags);
    BPTR lock = 0;
    STRPTR name = nullptr;
    const IPTR msg[4] = {FRQM_REQUEST, 0, IPTR(&lock), IPTR(&name)};
    const IPTR fileResult = DoShellMethodA(f, const_cast<IPTR *>(msg));
    DisposeGuiObject(f);
    rt_SetNonInteractive(FALSE);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(msgResult, 2);   // the last button: the cancel
    EXPECT_EQ(listResult, -1);
    EXPECT_EQ(sel, -1);
    EXPECT_EQ(fileResult, 0u);
    EXPECT_NE(out.find("Font not found.\nOne line.\nTwo %s %d %n\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Pick a font\nWhich one?\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Open Document\n"), std::string::npos) << out;
    EXPECT_TRUE(Debug().Lines().empty() || !Debug().Contains("[REQ] unscripted"));
}

} // namespace
