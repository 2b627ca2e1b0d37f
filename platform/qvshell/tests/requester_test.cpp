// The requester engine: layout, hooks and their order, ids, the object kinds, building calls, scripted
// answers and the dump, driven through modal requesters on the test's own task.
#include "shell_fixture.h"
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "plat/diskfont.h"
#include "plat/graphics.h"
#include "plat/reqscript.h"
#include "plat/stubs/qvshell.h"
#include "testkit/fixture.h"
#include "testkit/input.h"

// Builds requesters from small template tables or init hooks, plays scripted answers into them and
// checks the result, the calls their hooks logged and the "[REQ]" lines. plainDesc and entry make
// the tables; dumpLine and boxOf read back what a "dump" step wrote. An answer is queued before
// the requester that uses it runs, except for "answer open", which reaches one already up. Many
// hooks report through globals such as g_calls and g_kind, which a test points at a local log
// first. Ids are slot plus two, so the button row is 2 and the first template entry 3.
extern char **environ;

namespace {

class QvRequester : public qvs_test::ShellFixture {
protected:
    // The dump lines a "dump" step wrote.
    std::vector<std::string> dumpLines() {
        return Debug().RequesterDump();
    }
    // Finds the line whose first word is this id. Lines of nested objects are indented further, so
    // the comparison starts at the blank before the first other character: for id 4 the line "
    // 4 fields" matches " 4 " from position 3. Lines without indentation are passed over, and no
    // match gives an empty string, in which a later search for text fails.
    std::string dumpLine(ULONG id) {
        for (const std::string &l : dumpLines()) {
            const std::string want = " " + std::to_string(id) + " ";
            size_t b = l.find_first_not_of(' ');
            if (b != std::string::npos && b > 0 && l.compare(b - 1, want.size(), want) == 0) return l;
        }
        return "";
    }
    // Fails the test unless a "[REQ] failed" line was written; then forgets it (it was expected).
    void expectFailedLine(const char *part) {
        bool seen = false;
        for (const std::string &l : Debug().Lines())
            if (l.find("[REQ] failed") != std::string::npos && l.find(part) != std::string::npos) seen = true;
        EXPECT_TRUE(seen) << "no [REQ] failed line with " << part;
        Debug().Clear();
    }
};

// "T" is the section key and indices count from the string after it: 0 "Test" is the title of the
// tests' requesters, 1 "Points" the label the first automatic entry gets, and 7 to 9 are "Big",
// "Huge" and "Other", used as choice labels. Inserting a string shifts all later indices and with
// them the texts expected in the dumps.
CONST_STRPTR const kStrings[] = {"T",     "Test", "Points", "Bold",  "Italic", "Fonts", "Size",
                                 "Small", "Big",  "Huge",   "Other", "Third",  nullptr};

// Describes a requester by template, with string 0 of section "T" as its title. The zeroed fields
// leave the kind and the button style at 0, which in these tests gives an OK and a Cancel button.
// The table is kept by pointer, so it has to live until the requester is closed.
struct RequesterDesc plainDesc(const struct TemplateEntry *table, UWORD count) {
    struct RequesterDesc d;
    std::memset(&d, 0, sizeof d);
    d.rd_StringTable = kStrings;
    d.rd_Section = "T";
    d.rd_Template = table;
    d.rd_TemplateCount = count;
    d.rd_DataSize = 16;
    return d;
}

// Sets the numbers a test does not give to -1, because zero is a real value there: a list with
// te_Value 0 starts with its first row selected. te_W5 stays 0, which means no flags. TEL_AUTO in
// w3 takes the label from the next string of the section, TEL_NONE goes without one.
struct TemplateEntry entry(UWORD kind, UWORD w1 = 0, UWORD w2 = 1, WORD w3 = TEL_AUTO) {
    struct TemplateEntry e;
    std::memset(&e, 0, sizeof e);
    e.te_Kind = kind;
    e.te_W1 = w1;
    e.te_W2 = w2;
    e.te_W3 = w3;
    e.te_W4 = -1;
    e.te_W6 = -1;
    e.te_Value = -1;
    e.te_Aux1 = -1;
    e.te_Aux2 = -1;
    return e;
}

struct Box {
    long l = 0, t = 0, w = 0, h = 0;
};

bool boxOf(const std::string &line, Box &b) {
    size_t p = line.find(" box ");
    return p != std::string::npos && std::sscanf(line.c_str() + p, " box %ld,%ld,%ld,%ld", &b.l, &b.t, &b.w, &b.h) == 4;
}

// ---- layout -----------------------------------------------------------------------------------------------

struct Borders {
    long left = 0, top = 0;
};

// Boxes in the dump are measured from the window's outer corner, borders included, while the
// dumped inner size leaves the borders out. This hook takes the border sizes at the event that
// comes when all objects are made, and hands them to the test through h_Data.
IPTR captureBorders(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    if (m->ihm_Event == ITEMEV_ALLMADE) {
        auto *b = static_cast<Borders *>(hook->h_Data);
        b->left = m->ihm_Requester->wc_Window->BorderLeft;
        b->top = m->ihm_Requester->wc_Window->BorderTop;
    }
    return 0;
}

// A row, a text field, check boxes and a list: no sibling boxes overlap and all lie inside the window, at
// topaz 8 and at the screen font of 13 points.
TEST_F(QvRequester, AFourObjectTemplateLaysOutAtBothFonts) {
    struct FontAttr topaz = {const_cast<STRPTR>("topaz.font"), 8, 0, 0};
    struct FontAttr big = {const_cast<STRPTR>("QVScrFont.font"), 13, 0, FPF_DISKFONT};
    struct TextFont *loaded = OpenFontInDir("PROGDIR:Fonts/", &big);   // in memory, so the screen can open it
    ASSERT_NE(loaded, nullptr);
    // The descriptor names no font: the requester follows the screen its parent is on, so each
    // font gets a screen and a parent window of its own.
    for (struct FontAttr *fa : {&topaz, &big}) {
        SCOPED_TRACE(fa->ta_Name);
        const struct TagItem st[] = {{SA_Width, 640}, {SA_Height, 480}, {SA_Depth, 4}, {SA_Font, IPTR(fa)}, {TAG_DONE, 0}};
        struct Screen *scr = OpenScreenTagList(nullptr, st);
        ASSERT_NE(scr, nullptr);
        struct AppWindowDesc wd;
        std::memset(&wd, 0, sizeof wd);
        wd.awd_Screen = scr;
        wd.awd_ScreenType = CUSTOMSCREEN;
        wd.awd_Width = 400;
        wd.awd_Height = 300;
        wd.awd_MaxWidth = wd.awd_MaxHeight = -1;
        struct WinContext *parent = OpenAppWindow(&wd, 1);
        ASSERT_NE(parent, nullptr);

        struct List items;
        NewList(&items);
        struct Node nodes[3];
        const char *names[] = {"alpha", "beta", "gamma"};
        for (int i = 0; i < 3; i++) {
            std::memset(&nodes[i], 0, sizeof nodes[i]);
            nodes[i].ln_Name = const_cast<char *>(names[i]);
            AddTail(&items, &nodes[i]);
        }
        struct TemplateEntry t[3] = {entry(OBJK_FIELDS, FIELDF_TEXT), entry(OBJK_CHECK, 1, 2), entry(OBJK_LIST)};
        t[0].te_W6 = 32;
        t[2].te_Aux1 = 4;
        struct LayoutSpec ls;
        SetLayoutSpec(&ls, 0, 0, 0);
        ls.ls_Items = &items;
        t[2].te_Spec = &ls;
        Borders borders;
        struct Hook item = {{nullptr, nullptr}, reinterpret_cast<HOOKFUNC>(captureBorders), nullptr, &borders};
        struct RequesterDesc d = plainDesc(t, 3);
        d.rd_ItemHook = &item;
        Debug().Clear();
        ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Test\"\n  dump\n  press cancel\n"));
        EXPECT_EQ(DoModalRequester(parent, &d), REQ_CANCEL);

        std::vector<std::string> lines = dumpLines();
        // The header line, the button row and the three template entries, whose ids run from 2 to
        // 5.
        ASSERT_EQ(lines.size(), 5u);
        const std::string fontName = std::string(fa->ta_Name).substr(0, std::string(fa->ta_Name).find('.'));
        EXPECT_NE(lines[0].find("font " + fontName + "/" + std::to_string(fa->ta_YSize)), std::string::npos) << lines[0];
        long iw = 0, ih = 0;
        ASSERT_EQ(std::sscanf(lines[0].c_str() + lines[0].find(" inner "), " inner %ldx%ld", &iw, &ih), 2);
        std::vector<Box> boxes;
        for (size_t i = 1; i < lines.size(); i++) {
            Box b;
            ASSERT_TRUE(boxOf(lines[i], b)) << lines[i];
            EXPECT_GE(b.l, borders.left) << lines[i];
            EXPECT_GE(b.t, borders.top) << lines[i];
            EXPECT_LE(b.l + b.w, borders.left + iw) << lines[i];
            EXPECT_LE(b.t + b.h, borders.top + ih) << lines[i];
            EXPECT_GT(b.h, fa->ta_YSize - 1) << lines[i];
            boxes.push_back(b);
        }
        for (size_t i = 0; i < boxes.size(); i++)
            for (size_t j = i + 1; j < boxes.size(); j++) {
                const Box &a = boxes[i], &b = boxes[j];
                // Two boxes are apart when one ends at or before the start of the other in either
                // direction; a shared edge is allowed, so a box from 10 with width 10 and one from
                // 20 pass.
                const bool apart = a.l + a.w <= b.l || b.l + b.w <= a.l || a.t + a.h <= b.t || b.t + b.h <= a.t;
                EXPECT_TRUE(apart) << lines[i + 1] << " / " << lines[j + 1];
            }
        EXPECT_NE(lines[1].find("2 row"), std::string::npos);
        EXPECT_NE(lines[2].find("3 fields"), std::string::npos);
        EXPECT_NE(lines[3].find("4 check"), std::string::npos);
        EXPECT_NE(lines[4].find("5 list"), std::string::npos);
        // From the inside out: a screen does not close while a window is open on it, and the font
        // in memory is needed as long as the second screen may use it.
        CloseAppWindow(parent);
        CloseScreen(scr);
    }
    CloseFont(loaded);
}

// ---- hooks and their order --------------------------------------------------------------------------------

struct HookCalls {
    // The hooks append their names here in the order they run, so one string comparison checks
    // both which calls came and when.
    std::string log;
    int endAnswers[4] = {0, 0, 0, 0};   // what the end check answers on its 1st, 2nd, … call
    int ends = 0;
    int checks = 0;
    int refuseChecks = 0;               // the string check refuses this many exits first
    int closes = 0;
    bool replaceEnd = false;            // the init hook replaces GUI 88
    bool ownRowHook = false;
    bool hookEnds = false;              // the row hook ends the requester through 112/48
    int rowPresses = 0;
};
// The hooks below reach the test's log through this pointer and do not check it. A test that
// installs one of them has to set it first, and clears it afterwards because it points to a local.
HookCalls *g_calls = nullptr;

// Runs when a field is left; 0 refuses to let go, 1 allows it. refuseChecks counts down, so with 1
// the first exit is refused and the next is let through.
WORD stringCheck(struct RequesterObject *, WORD field, WORD *) {
    g_calls->checks++;
    g_calls->log += "check" + std::to_string(field) + " ";
    if (g_calls->refuseChecks > 0) {
        g_calls->refuseChecks--;
        return 0;
    }
    return 1;
}

// A nonzero answer keeps the requester open, 0 lets it end. Calls after the fourth answer 0, so a
// script that goes on pressing OK is let out in the end.
UWORD endCheck(struct EndCheckMsg *m) {
    const int n = g_calls->ends++;
    g_calls->log += "end" + std::to_string(m->ecm_Button) + " ";
    return UWORD(n < 4 ? g_calls->endAnswers[n] : 0);
}

UWORD closeHook(struct EndCheckMsg *) {
    g_calls->closes++;
    g_calls->log += "close ";
    return 0;
}

// With a hook on the main row a press no longer ends the requester, so the hook has to set
// gui_Result and gui_EndFlag itself. The end check is not asked on this way out: the case "hook
// ends through 112" logs row0, no end0, and returns 7.
IPTR rowHook(struct RequesterObject *o, IPTR index, IPTR, IPTR) {
    g_calls->rowPresses++;
    g_calls->log += "row" + std::to_string(index) + " ";
    if (g_calls->hookEnds) {
        struct WinContext *r = OBJECT_REQUESTER(o);
        r->wc_GUI.gui_Result = 7;
        r->wc_GUI.gui_EndFlag = 1;
    }
    return 0;
}

void layoutHook(struct WinContext *) { g_calls->log += "layout "; }
void refreshHook(struct WinContext *) { g_calls->log += "refresh "; }
void openedHook(struct WinContext *) { g_calls->log += "opened "; }

CONST_STRPTR const kRowLabels[] = {"B", "Apply", "Done", nullptr};

// Builds the requester by hand: a group with the button row, then the text field, then the hooks
// in the context, and the layout last. A zero answer means the init failed, and the requester then
// answers REQ_CANCEL.
UWORD initHook(struct WinContext *req, struct RequesterLayout *layout, APTR hookData) {
    g_calls->log += "init ";
    struct TemplateEntry buf;
    struct ObjectGroup *g = InitRequesterGroup(req, &buf, 2, 0, -1, ROWSTYLE_OK_CANCEL);
    if (!g) return 0;
    if (g_calls->ownRowHook) {
        // The added row is marked TEF_MAINROW and takes the place of the standard OK and Cancel:
        // it is object 2, so "press 2 1" reaches its second button, "Done".
        struct TemplateEntry row = entry(OBJK_ROW, 2, 2, TEL_NONE);
        row.te_W5 = TEF_MAINROW;
        row.te_StringTable = kRowLabels;
        row.te_Section = "B";
        static struct LayoutSpec specs[2];
        SetLayoutSpec(&specs[0], 0, 0, 0);
        SetLayoutSpec(&specs[1], 1, 1, 0);
        row.te_Spec = specs;
        row.te_Hook = rowHook;
        if (!AddGroupObject(g, &row)) return 0;
    }
    struct TemplateEntry field = entry(OBJK_FIELDS, FIELDF_TEXT);
    field.te_W6 = 8;
    struct LayoutSpec spec;
    SetLayoutSpecSized(&spec, 0, 0, 1, 10, 8);
    field.te_Spec = &spec;
    if (!AddGroupObject(g, &field)) return 0;
    req->wc_GUI.gui_ObjectsReady = 1;
    req->wc_GUI.gui_StringCheck = reinterpret_cast<APTR>(stringCheck);
    req->wc_GUI.gui_OpenedHook = reinterpret_cast<APTR>(openedHook);
    // Replacing the descriptor's hook here makes endCheck the one that judges OK, while the
    // descriptor's closeHook is called once when the requester goes, whichever way it ends.
    if (g_calls->replaceEnd) req->wc_GUI.gui_EndHook = reinterpret_cast<APTR>(endCheck);
    return FinishRequesterLayout(req, layout, hookData) ? 1 : 0;
}

struct RequesterDesc hookDesc() {
    struct RequesterDesc d;
    std::memset(&d, 0, sizeof d);
    d.rd_StringTable = kStrings;
    d.rd_Section = "T";
    d.rd_InitHook = reinterpret_cast<APTR>(initHook);
    d.rd_LayoutHook = reinterpret_cast<APTR>(layoutHook);
    d.rd_RefreshHook = reinterpret_cast<APTR>(refreshHook);
    d.rd_DataSize = 8;
    return d;
}

struct HookCase {
    const char *name;
    const char *script;
    bool replaceEnd, ownRow, hookEnds;
    int refuse;
    int endAnswers0;
    UWORD result;
    const char *log;   // the calls after "init layout refresh opened "
    int closes;
};

// desc 88 is the end check unless the init hook replaced GUI 88 (then it is the close hook, called once on
// every way out).
TEST_F(QvRequester, HooksRunInTheirOrder) {
    // OK goes through the string check and then the end check, and a second press after a refusal
    // logs them again: an end answer of 1 gives "check0 end0 check0 end0 ". A refused string check
    // stops before the end check and leaves the focus in field 3. Cancel, esc and the close gadget
    // ask neither, so without a close hook nothing follows "opened ".
    const HookCase cases[] = {
        {"text and OK", "set 3 \"12.5\"\npress ok\n", false, false, false, 0, 0, 0, "check0 end0 ", 0},
        {"return in the last field", "set 3 \"5\"\nreturn\n", false, false, false, 0, 0, 0, "check0 end0 ", 0},
        {"end check keeps it open once", "set 3 \"1\"\npress ok\nset 3 \"2\"\npress ok\n", false, false, false, 0, 1, 0,
         "check0 end0 check0 end0 ", 0},
        {"refused check drops the press", "set 3 \"x\"\npress ok\nexpect 3 focus\npress ok\n", false, false, false, 1, 0,
         0, "check0 check0 end0 ", 0},
        {"cancel", "press cancel\n", false, false, false, 0, 0, REQ_CANCEL, "", 0},
        {"esc", "esc\n", false, false, false, 0, 0, REQ_CANCEL, "", 0},
        {"close gadget", "close\n", false, false, false, 0, 0, REQ_CANCEL, "", 0},
        {"own row hook", "press ok\npress 2 1\nesc\n", false, true, false, 0, 0, REQ_CANCEL, "check0 row0 check0 row1 ", 0},
        {"hook ends through 112", "press ok\n", false, true, true, 0, 0, 7, "check0 row0 ", 0},
        {"close hook on OK", "press ok\n", true, false, false, 0, 0, 0, "check0 end0 close ", 1},
        {"close hook on cancel", "press cancel\n", true, false, false, 0, 0, REQ_CANCEL, "close ", 1},
        {"close hook on esc", "esc\n", true, false, false, 0, 0, REQ_CANCEL, "close ", 1},
        {"close hook on close", "close\n", true, false, false, 0, 0, REQ_CANCEL, "close ", 1},
    };
    for (const HookCase &c : cases) {
        SCOPED_TRACE(c.name);
        HookCalls calls;
        g_calls = &calls;
        calls.replaceEnd = c.replaceEnd;
        calls.ownRowHook = c.ownRow;
        calls.hookEnds = c.hookEnds;
        calls.refuseChecks = c.refuse;
        calls.endAnswers[0] = c.endAnswers0;
        struct RequesterDesc d = hookDesc();
        d.rd_EndHook = reinterpret_cast<APTR>(c.replaceEnd ? closeHook : endCheck);
        ASSERT_TRUE(rt_ReqScriptLoad((std::string("answer modal \"Test\"\n") + c.script).c_str()));
        EXPECT_EQ(DoModalRequester(nullptr, &d), c.result);
        EXPECT_EQ(calls.log, std::string("init layout refresh opened ") + c.log);
        EXPECT_EQ(calls.closes, c.closes);
        EXPECT_EQ(rt_ReqScriptPending(), 0u);
    }
    g_calls = nullptr;
}

// A failed init runs no other hook and answers cancel; the close hook never runs for it.
UWORD failingInit(struct WinContext *req, struct RequesterLayout *, APTR) {
    // The group is made before the failure, so a half-built requester has to be taken down. In a
    // working init, replacing the end hook would make the descriptor's closeHook due on every way
    // out; after a failed one it does not run.
    struct TemplateEntry buf;
    InitRequesterGroup(req, &buf, 2, 0, -1, 1);
    req->wc_GUI.gui_EndHook = nullptr;
    return 0;
}

TEST_F(QvRequester, AFailedInitRunsNoOtherHook) {
    HookCalls calls;
    g_calls = &calls;
    struct RequesterDesc d = hookDesc();
    d.rd_InitHook = reinterpret_cast<APTR>(failingInit);
    d.rd_EndHook = reinterpret_cast<APTR>(closeHook);
    EXPECT_EQ(DoModalRequester(nullptr, &d), REQ_CANCEL);
    EXPECT_EQ(calls.log, "");
    // initHook works, so if the requester got as far as running it the log would hold "init ". The
    // size is one byte above 16 MiB, 16777217.
    d.rd_InitHook = reinterpret_cast<APTR>(initHook);
    d.rd_DataSize = (16ull << 20) + 1;   // too large a data block fails the requester before anything runs
    EXPECT_EQ(DoModalRequester(nullptr, &d), REQ_CANCEL);
    EXPECT_EQ(calls.log, "");
    g_calls = nullptr;
}

// ---- ids, hiding, activation ---------------------------------------------------------------------------------

TEST_F(QvRequester, IdsAreSlotPlusTwoAndHiddenEntriesKeepTheirSlots) {
    // The button row has slot 0 and id 2, so the fields are 3, 4 and 5. The hidden middle one
    // keeps id 4 and is dumped as hidden, and Tab goes from 3 straight to 5.
    struct TemplateEntry t[3] = {entry(OBJK_FIELDS, FIELDF_TEXT), entry(OBJK_FIELDS, FIELDF_TEXT), entry(OBJK_FIELDS, FIELDF_TEXT)};
    t[1].te_W5 = TEF_HIDDEN;
    for (UWORD style : {1, 2, 6, 7, 8, 9, 11, 12}) {
        SCOPED_TRACE(style);
        struct RequesterDesc d = plainDesc(t, 3);
        d.rd_ButtonStyle = style;
        Debug().Clear();
        ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"\"\n  expect 3 focus\n  tab\n  expect 5 focus\n  dump\n  press cancel\n"));
        // In styles 6 and 9 the pressed cancel comes back as 0, the same value that OK gives in
        // the default style.
        EXPECT_EQ(DoModalRequester(nullptr, &d), style == 6 || style == 9 ? UWORD(0) : REQ_CANCEL);
        EXPECT_NE(dumpLine(2).find("2 row"), std::string::npos);
        EXPECT_NE(dumpLine(4).find("4 fields hidden"), std::string::npos) << dumpLine(4);
        EXPECT_NE(dumpLine(5).find("5 fields"), std::string::npos);
    }
    const std::string styleRows[] = {"buttons \"OK\" \"Cancel\"", "buttons \"Save\" \"Use\" \"Cancel\"",
                                     "buttons \"Save\" \"Save As\" \"Open\" \"Use\" \"Cancel\""};
    const UWORD styles[] = {1, 2, 11};
    for (int i = 0; i < 3; i++) {
        struct RequesterDesc d = plainDesc(t, 1);
        d.rd_ButtonStyle = styles[i];
        Debug().Clear();
        ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"\"\n  dump\n  esc\n"));
        DoModalRequester(nullptr, &d);
        EXPECT_NE(dumpLine(2).find(styleRows[i]), std::string::npos) << dumpLine(2);
    }
}

// ActivateObject of the row (a non-field) focuses the first field.
UWORD activateRowInit(struct WinContext *req, struct RequesterLayout *layout, APTR data) {
    struct TemplateEntry buf;
    struct ObjectGroup *g = InitRequesterGroup(req, &buf, 2, 0, -1, 1);
    struct TemplateEntry f = entry(OBJK_FIELDS, FIELDF_TEXT);
    AddGroupObject(g, &f);
    AddGroupObject(g, &f);
    FinishRequesterLayout(req, layout, data);
    // The row is made the active object by hand, so that a focus on 3 afterwards can only come
    // from ActivateObject. The hook returns the outcome: a wrong focus fails the init, and the
    // requester answers REQ_CANCEL instead of 0.
    req->wc_GUI.gui_ActiveObject = 2;
    req->wc_GUI.gui_ActiveField = 0;
    ActivateObject(g->og_Objects[0]);
    return req->wc_GUI.gui_ActiveObject == 3 ? 1 : 0;
}

TEST_F(QvRequester, ActivatingTheRowFocusesTheFirstField) {
    struct RequesterDesc d = hookDesc();
    d.rd_InitHook = reinterpret_cast<APTR>(activateRowInit);
    d.rd_LayoutHook = d.rd_RefreshHook = nullptr;
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Test\"\n  expect 3 focus\n  press ok\n"));
    EXPECT_EQ(DoModalRequester(nullptr, &d), 0);
}

// ---- the object kinds ----------------------------------------------------------------------------------------

struct KindHooks {
    std::vector<std::string> calls;
};
KindHooks *g_kind = nullptr;

// Notes a change as "id:a,b,c". The arguments are cut to LONG first, as IPTR is unsigned and -1
// would otherwise print as a huge number.
IPTR kindHook(struct RequesterObject *o, IPTR a, IPTR b, IPTR c) {
    g_kind->calls.push_back(std::to_string(o->ro_Id) + ":" + std::to_string(LONG(a)) + "," + std::to_string(LONG(b)) +
                            "," + std::to_string(LONG(c)));
    return 0;
}

struct KindCase {
    const char *name;
    struct TemplateEntry e;
    const char *step;       // aimed at object 3
    LONG value;             // its value afterwards
    const char *hook;       // the hook call, "" none
    const char *dumpPart;   // in its dump line
};

TEST_F(QvRequester, EveryKindAnswersItsScriptedAction) {
    static CONST_STRPTR labels[] = {"one", "two", "three", nullptr};
    struct List items;
    NewList(&items);
    struct Node nodes[4];
    for (int i = 0; i < 4; i++) {
        std::memset(&nodes[i], 0, sizeof nodes[i]);
        nodes[i].ln_Name = const_cast<char *>(i < 3 ? labels[i] : "four");
        AddTail(&items, &nodes[i]);
    }
    static struct LayoutSpec listSpec, cycleSpec;
    SetLayoutSpec(&listSpec, 0, 0, 0);
    listSpec.ls_Items = &items;
    SetLayoutSpec(&cycleSpec, 3, 7, 0);   // three labels from string 7: Big, Huge, Other
    auto withHook = [](struct TemplateEntry e) {
        e.te_Hook = kindHook;
        return e;
    };
    struct TemplateEntry check = withHook(entry(OBJK_CHECK, 1, 2));
    struct TemplateEntry cycle = withHook(entry(OBJK_CYCLE, 0, 0));
    cycle.te_Spec = &cycleSpec;
    // Popup and radio copy the cycle entry and change its kind, so the three share their labels
    // and hook and differ by te_Kind alone.
    struct TemplateEntry popup = cycle;
    popup.te_Kind = OBJK_POPUP;
    struct TemplateEntry radio = cycle;
    radio.te_Kind = OBJK_RADIO;
    struct TemplateEntry choice = withHook(entry(OBJK_FIELDS, FIELDF_CHOICE, 3));
    choice.te_Spec = &cycleSpec;
    // The range is 1 to 77 from Aux1 and Aux2, starting at 20. Sliding to 22 passes through 21,
    // and the hook is called for both levels.
    struct TemplateEntry slider = withHook(entry(OBJK_SLIDER));
    slider.te_Aux1 = 1;
    slider.te_Aux2 = 77;
    slider.te_Value = 20;
    struct TemplateEntry list = withHook(entry(OBJK_LIST));
    list.te_Spec = &listSpec;
    struct TemplateEntry text = withHook(entry(OBJK_FIELDS, FIELDF_TEXT));
    text.te_W6 = 4;
    struct TemplateEntry digits = withHook(entry(OBJK_FIELDS, FIELDF_DIGITS));
    struct TemplateEntry box = withHook(entry(OBJK_TEXTBOX, 0, 3));
    struct TemplateEntry tabs = withHook(entry(OBJK_TABS, 0, 0, TEL_NONE));
    tabs.te_Spec = &cycleSpec;
    struct TemplateEntry panel = withHook(entry(OBJK_PANELLIST));
    panel.te_Spec = &listSpec;
    // Text and digit fields and the text box call no hook when their text is set, so their hook
    // column is empty. The text field keeps "abcd" of "abcdef" because te_W6 is 4, and the digit
    // field drops the letter of "1a2". For a check box the hook gets the box and its new state, 1
    // and 1; for a choice the new index; for the two lists the row and then -1.
    const KindCase cases[] = {
        {"check", check, "toggle 3 1 on", -1, "3:1,1,0", "label \"Points\" boxes -\"Bold\" +\"Italic\""},
        {"cycle", cycle, "choose 3 2", 2, "3:2,0,0", "labels \"Big\" \"Huge\" \"Other\" sel 2"},
        {"popup", popup, "choose 3 1", 1, "3:1,0,0", "popup"},
        {"radio", radio, "choose 3 2", 2, "3:2,0,0", "radio"},
        {"choice list", choice, "choose 3 1", 1, "3:1,0,0", "labels \"Big\" \"Huge\" \"Other\" sel 1"},
        {"slider", slider, "slide 3 22", 22, "3:21,0,0|3:22,0,0", "level 22 range 1..77"},
        {"list", list, "click 3 3", 3, "3:3,-1,0", "rows 4 top 0 sel 3"},
        {"text field", text, "set 3 \"abcdef\"", -1, "", "field 0 \"abcd\" max 4"},
        {"digit field", digits, "set 3 \"1a2\"", -1, "", "field 0 \"12\""},
        {"text box", box, "set 3 \"line\"", -1, "", "textbox"},
        {"tabs", tabs, "choose 3 1", 1, "3:1,0,0", "pages 3 current 1"},
        {"panel list", panel, "panel 3 press 2", 2, "3:2,-1,0", "panel"},
    };
    for (const KindCase &c : cases) {
        SCOPED_TRACE(c.name);
        KindHooks hooks;
        g_kind = &hooks;
        struct RequesterDesc d = plainDesc(&c.e, 1);
        Debug().Clear();
        ASSERT_TRUE(rt_ReqScriptLoad((std::string("answer modal \"\"\n  ") + c.step + "\n  dump\n  esc\n").c_str()));
        DoModalRequester(nullptr, &d);
        const std::string line = dumpLine(3);
        EXPECT_NE(line.find(c.dumpPart), std::string::npos) << line << " / " << c.dumpPart;
        std::string got;
        for (const std::string &s : hooks.calls) got += (got.empty() ? "" : "|") + s;
        EXPECT_EQ(got, c.hook);
        if (c.value != -1) {
            EXPECT_NE(line.find(std::to_string(c.value)), std::string::npos) << line << " / " << c.value;
        }
        g_kind = nullptr;
    }
}

// Disabled objects refuse actions and Tab; a pre-change hook refuses; programmatic changes call no hook.
IPTR refuseChange(struct Hook *, APTR, APTR) { return 0; }
struct Hook g_refuse = {{nullptr, nullptr}, reinterpret_cast<HOOKFUNC>(refuseChange), nullptr, nullptr};

// Ids in the order of adding: row 2, cycle 3, disabled field 4, field 5, list 6. The cycle and the
// list both get g_refuse as the hook asked before a change, whose answer 0 turns a person's change
// down.
UWORD refusingInit(struct WinContext *req, struct RequesterLayout *layout, APTR data) {
    struct TemplateEntry buf;
    struct ObjectGroup *g = InitRequesterGroup(req, &buf, 2, 0, -1, 1);
    static struct LayoutSpec spec;
    SetLayoutSpec(&spec, 3, 7, 0);
    struct TemplateEntry cycle = entry(OBJK_CYCLE, 0, 0);
    cycle.te_Spec = &spec;
    cycle.te_Hook = kindHook;
    struct RequesterObject *c = AddGroupObject(g, &cycle);
    struct TemplateEntry f = entry(OBJK_FIELDS, FIELDF_TEXT);
    f.te_W5 = TEF_DISABLED;
    AddGroupObject(g, &f);
    struct TemplateEntry f2 = entry(OBJK_FIELDS, FIELDF_TEXT);
    AddGroupObject(g, &f2);
    // Static because the list is used until the requester closes, long after this hook has
    // returned. NewList and the memset start both afresh on a further call.
    static struct List items;
    static struct Node nodes[2];
    NewList(&items);
    for (struct Node &n : nodes) {
        std::memset(&n, 0, sizeof n);
        n.ln_Name = const_cast<char *>("row");
        AddTail(&items, &n);
    }
    struct TemplateEntry l = entry(OBJK_LIST);
    l.te_Hook = kindHook;
    struct RequesterObject *list = SetupListObject(req, &l, &items, 2, -1);
    const struct TagItem valid[] = {{GUIA_ListValidHook, IPTR(&g_refuse)}, {TAG_DONE, 0}};
    SetGuiAttrsA(list, valid);
    const struct TagItem tags[] = {{GUIA_CycleChanging, IPTR(&g_refuse)}, {TAG_DONE, 0}};
    SetGuiAttrsA(c, tags);
    // The refusing hook is in place already, yet a change by the program goes through: it is
    // neither turned down nor reported to kindHook, and the script finds the value 1.
    SetObjectValue(c, 1);   // no hook
    FinishRequesterLayout(req, layout, data);
    return 1;
}

TEST_F(QvRequester, DisabledAndRefusingObjectsKeepTheirValues) {
    KindHooks hooks;
    g_kind = &hooks;
    struct RequesterDesc d = hookDesc();
    d.rd_InitHook = reinterpret_cast<APTR>(refusingInit);
    d.rd_LayoutHook = d.rd_RefreshHook = nullptr;
    // Choosing entry 2 and clicking row 1 are refused, so the values stay 1 and -1. Object 5 is
    // the one enabled field, so it has the focus at the start and Tab comes back to it. Setting
    // the disabled field 4 fails the answer with a "disabled" line, which the test expects.
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Test\"\n  choose 3 2\n  expect 3 value 1\n  click 6 1\n"
                                 "  expect 6 value -1\n  expect 5 focus\n  tab\n  expect 5 focus\n  set 4 \"x\"\n  esc\n"));
    EXPECT_EQ(DoModalRequester(nullptr, &d), REQ_CANCEL);
    EXPECT_TRUE(hooks.calls.empty());
    expectFailedLine("disabled");
    g_kind = nullptr;
}

// Item-hook events: 1 and 4 per entry in slot order, the layout, 7 per entry, then 0; visibility 0 hides.
struct ItemLog {
    std::string events;
};

// Logs "event/slot" and hides slot 2 by clearing ihm_Visible before that object is made. An object
// without a width when it is reported as made would add "unsized " and so break the comparison of
// the whole string.
IPTR itemHook(struct Hook *hook, APTR, APTR message) {
    auto *log = static_cast<ItemLog *>(hook->h_Data);
    auto *m = static_cast<struct ItemHookMsg *>(message);
    log->events += std::to_string(m->ihm_Event) + "/" + std::to_string(m->ihm_Slot) + " ";
    if (m->ihm_Event == ITEMEV_BEFORE && m->ihm_Slot == 2) m->ihm_Visible = 0;
    if (m->ihm_Event == ITEMEV_MADE && m->ihm_Object && m->ihm_Object->ro_Width <= 0) log->events += "unsized ";
    return 0;
}

TEST_F(QvRequester, ItemHookEventsComeInOrder) {
    struct TemplateEntry t[2] = {entry(OBJK_FIELDS, FIELDF_TEXT), entry(OBJK_FIELDS, FIELDF_TEXT)};
    ItemLog log;
    struct Hook hook = {{nullptr, nullptr}, reinterpret_cast<HOOKFUNC>(itemHook), nullptr, &log};
    struct RequesterDesc d = plainDesc(t, 2);
    d.rd_ItemHook = &hook;
    Debug().Clear();
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"\"\n  expect 4 hidden\n  expect 3 shown\n  press ok\n"));
    EXPECT_EQ(DoModalRequester(nullptr, &d), 0);
    // Slots count from 1 because the button row has slot 0. The hidden object in slot 2 gets the
    // same events as the shown one, and the last event has slot -1 as it concerns no single
    // object.
    EXPECT_EQ(log.events, "1/1 4/1 1/2 4/2 7/1 7/2 0/-1 ");
}

// CreateGroupObjects fills slots from `first` with slot 0 a placeholder; SetupPopupObject adds the row of the
// layout's style or takes table[0] as the main row.
UWORD pageInit(struct WinContext *req, struct RequesterLayout *layout, APTR data) {
    struct ObjectGroup *g = CreateObjectGroup(req, 0, 3);
    if (!g) return 0;
    // The table is indexed by slot: with first set to 1 the placeholder t[0] is passed over, t[1]
    // becomes slot 1 with id 3, and slot 0 stays null. This requester therefore has no button row.
    struct TemplateEntry t[3] = {entry(OBJK_PLACEHOLDER), entry(OBJK_FIELDS, FIELDF_TEXT), entry(OBJK_CHECK, 1, 1)};
    if (!CreateGroupObjects(g, 1, t, kStrings, "T", nullptr)) return 0;
    if (g->og_Objects[0] || !g->og_Objects[1] || g->og_Objects[1]->ro_Id != 3) return 0;
    layout->rl_Width = 200;
    layout->rl_Height = 80;
    // RLF_SIZEGIVEN keeps the given 200 x 80 as the inner size, which the dump confirms, instead
    // of one worked out from the objects.
    layout->rl_Flags = RLF_SIZEGIVEN;
    return FinishPageLayout(data, layout, req) ? 1 : 0;
}

// The count of 3 includes the button row that comes from the style in the fourth layout value, so
// the two table entries become objects 3 and 4. Without a layout, as in popupOwnRowInit, the table
// brings its own row and the count is the table's.
UWORD popupInit(struct WinContext *req, struct RequesterLayout *, APTR) {
    struct TemplateEntry t[2] = {entry(OBJK_FIELDS, FIELDF_TEXT), entry(OBJK_CHECK, 1, 1)};
    const WORD layout[5] = {5, 0, 1, ROWSTYLE_OK, 4};
    return SetupPopupObject(req, t, 3, nullptr, endCheck, nullptr, layout) ? 1 : 0;
}

UWORD popupOwnRowInit(struct WinContext *req, struct RequesterLayout *, APTR) {
    struct TemplateEntry t[2] = {entry(OBJK_ROW, 2, 2, TEL_NONE), entry(OBJK_FIELDS, FIELDF_TEXT)};
    t[0].te_W5 = TEF_MAINROW;
    t[0].te_StringTable = kRowLabels;
    t[0].te_Section = "B";
    static struct LayoutSpec specs[2];
    SetLayoutSpec(&specs[0], 0, 0, 0);
    SetLayoutSpec(&specs[1], 1, 1, 0);
    t[0].te_Spec = specs;
    return SetupPopupObject(req, t, 2, nullptr, nullptr, nullptr, nullptr) ? 1 : 0;
}

TEST_F(QvRequester, BuildingCallsFillTheirSlots) {
    HookCalls calls;
    g_calls = &calls;
    struct RequesterDesc d = hookDesc();
    d.rd_LayoutHook = d.rd_RefreshHook = nullptr;
    d.rd_InitHook = reinterpret_cast<APTR>(pageInit);
    Debug().Clear();
    // Without a button row Return has nothing to press: the requester stays open and the typed
    // text remains.
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Test\"\n  dump\n  set 3 \"p\"\n  return\n  expect 3 text \"p\"\n  esc\n"));
    EXPECT_EQ(DoModalRequester(nullptr, &d), REQ_CANCEL);
    EXPECT_NE(dumpLines().at(0).find("inner 200x80"), std::string::npos) << dumpLines().at(0);

    d.rd_InitHook = reinterpret_cast<APTR>(popupInit);
    Debug().Clear();
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Test\"\n  dump\n  press ok\n"));
    EXPECT_EQ(DoModalRequester(nullptr, &d), 0);
    EXPECT_NE(dumpLine(2).find("buttons \"OK\""), std::string::npos) << dumpLine(2);
    EXPECT_NE(dumpLine(3).find("fields"), std::string::npos);
    EXPECT_NE(dumpLine(4).find("check"), std::string::npos);
    EXPECT_EQ(calls.ends, 1);

    d.rd_InitHook = reinterpret_cast<APTR>(popupOwnRowInit);
    Debug().Clear();
    // The row has no hook here, so a press ends the requester with the button's index; "Done" is
    // 1.
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Test\"\n  dump\n  press \"Done\"\n"));
    EXPECT_EQ(DoModalRequester(nullptr, &d), 1);
    EXPECT_NE(dumpLine(2).find("buttons \"Apply\" \"Done\""), std::string::npos) << dumpLine(2);
    g_calls = nullptr;
}

// ---- the three entries the program spells out ----------------------------------------------------------------

TEST_F(QvRequester, SpelledOutEntriesBuildWhatTheyDescribe) {
    // Index 5 after the key is "Label" and 6 to 8 are the three choices, which is what the entry
    // and its LayoutSpec name. The second entry has no table of its own and takes its label from
    // the descriptor's section: "Points", the first string after the title.
    static CONST_STRPTR const msg[] = {"MSGTEXT", "t", "a", "b", "c", "d", "Label", "First", "Second", "Third", nullptr};
    struct TemplateEntry choice = entry(OBJK_FIELDS, FIELDF_CHOICE, 3, 5);
    choice.te_W4 = 0;
    choice.te_W5 = 0;
    choice.te_W6 = 0;
    choice.te_StringTable = msg;
    choice.te_Section = "MSGTEXT";
    choice.te_Value = 0;
    struct LayoutSpec s1;
    SetLayoutSpec(&s1, 3, 6, 0);
    choice.te_Spec = &s1;
    struct TemplateEntry value = entry(OBJK_FIELDS, FIELDF_TEXT, 1, TEL_AUTO);
    struct LayoutSpec s2;
    SetLayoutSpecSized(&s2, 0, 0, 1, 12, 20);
    value.te_Spec = &s2;
    struct TemplateEntry t[2] = {choice, value};
    struct RequesterDesc d = plainDesc(t, 2);
    Debug().Clear();
    // The choice list does not take the focus at the start, so it goes to the text field, object
    // 4.
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Test\"\n  expect 4 focus\n  dump\n  esc\n"));
    DoModalRequester(nullptr, &d);
    EXPECT_NE(dumpLine(3).find("label \"Label\" labels \"First\" \"Second\" \"Third\" sel 0"), std::string::npos) << dumpLine(3);
    EXPECT_NE(dumpLine(4).find("label \"Points\" field 0 \"\" max 20"), std::string::npos) << dumpLine(4);
}

// ---- scripts --------------------------------------------------------------------------------------------------

UWORD nestingEnd(struct EndCheckMsg *m) {
    // an error on OK: a nested requester, answered by the next queued answer
    struct RequesterDesc d = plainDesc(nullptr, 0);
    static CONST_STRPTR const err[] = {"E", "Error", nullptr};
    d.rd_StringTable = err;
    d.rd_Section = "E";
    d.rd_ButtonStyle = ROWSTYLE_OK;
    struct TemplateEntry t = entry(OBJK_DISPLAY, 1, 1, TEL_NONE);
    d.rd_Template = &t;
    d.rd_TemplateCount = 1;
    // The nested requester runs to its end inside the outer one's end check, with the outer one as
    // its parent. Its template entry is a local variable, which lives long enough because
    // DoModalRequester does not return before the requester has ended.
    const UWORD r = DoModalRequester(m->ecm_Requester, &d);
    g_calls->log += "nested" + std::to_string(r) + " ";
    return g_calls->ends++ == 0 ? 1 : 0;   // the first OK is refused
}

TEST_F(QvRequester, ScriptsAnswerNestedRequestersInQueueOrder) {
    HookCalls calls;
    g_calls = &calls;
    struct TemplateEntry f = entry(OBJK_FIELDS, FIELDF_TEXT);
    struct RequesterDesc d = plainDesc(&f, 1);
    d.rd_EndHook = reinterpret_cast<APTR>(nestingEnd);
    // Order of use: "Test" is taken first and its "press ok" calls nestingEnd, which takes the
    // first "Error" answer and refuses the OK. The steps of "Test" go on with "good" and the
    // second OK, which uses the second "Error" answer. Both nested requesters return 0 for their
    // OK.
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Test\"\n  set 3 \"bad\"\n  press ok\n  set 3 \"good\"\n  press ok\n"
                                 "answer modal \"Error\"\n  press ok\nend\n"
                                 "answer modal \"Error\"\n  press ok\n"));
    EXPECT_EQ(DoModalRequester(nullptr, &d), 0);
    EXPECT_EQ(calls.log, "nested0 nested0 ");
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    g_calls = nullptr;
}

TEST_F(QvRequester, ScriptsThatGoWrongFailWithAReqLine) {
    struct TemplateEntry f = entry(OBJK_FIELDS, FIELDF_TEXT);
    struct RequesterDesc d = plainDesc(&f, 1);
    // An expectation that does not hold cancels the requester, as does running out of steps while
    // it is open or having no answer at all. Steps left over after an OK are logged as a failure
    // too, but the result stays 0 because the requester had ended by then.
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Test\"\n  expect 3 text \"x\"\n"));
    EXPECT_EQ(DoModalRequester(nullptr, &d), REQ_CANCEL);
    expectFailedLine("expect 3 text");
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Test\"\n  press ok\n  set 3 \"late\"\n"));
    EXPECT_EQ(DoModalRequester(nullptr, &d), 0);
    expectFailedLine("steps left after the end");
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Test\"\n  set 3 \"a\"\n"));
    EXPECT_EQ(DoModalRequester(nullptr, &d), REQ_CANCEL);
    expectFailedLine("still open");
    EXPECT_EQ(DoModalRequester(nullptr, &d), REQ_CANCEL);   // nothing queued
    EXPECT_TRUE(Debug().Contains("[REQ] unscripted modal \"Test\""));
    Debug().Clear();
    EXPECT_FALSE(rt_ReqScriptLoad("press ok\n"));   // a step outside an answer
    expectFailedLine("outside an answer");
}

// The one-line form of the landed queue still answers: field text, then the button.
TEST_F(QvRequester, TheOneLineFormStillAnswers) {
    struct TemplateEntry f = entry(OBJK_FIELDS, FIELDF_TEXT);
    struct RequesterDesc d = plainDesc(&f, 1);
    struct rt_ReqAnswer a;
    std::memset(&a, 0, sizeof a);
    a.ra_Kind = RQK_MODAL;
    std::strcpy(a.ra_Match, "T");   // the section key
    a.ra_Button = 0;
    a.ra_NumActions = 1;
    a.ra_Actions[0].rqa_Kind = RQA_SETFIELD;
    a.ra_Actions[0].rqa_Index = 3;
    std::strcpy(a.ra_Actions[0].rqa_Text, "typed");
    rt_ReqScriptPush(&a);
    Debug().Clear();
    EXPECT_EQ(DoModalRequester(nullptr, &d), 0);
    EXPECT_TRUE(Debug().Contains("[REQ] modal \"Test\" OK|Cancel"));
}

// ---- polled and stand-alone requesters -------------------------------------------------------------------

TEST_F(QvRequester, APolledGaugeEndsWithStop) {
    struct TemplateEntry g = entry(OBJK_GAUGE, 0, 0, TEL_NONE);
    g.te_Aux2 = 10;
    g.te_Value = 0;
    struct RequesterDesc d = plainDesc(&g, 1);
    d.rd_Kind = RDK_POLLED;
    d.rd_ButtonStyle = ROWSTYLE_STOP;
    // A polled requester is returned at once and served by the caller: DispatchPendingMsgs does
    // the work, gui_EndFlag tells when it is over, and the caller closes it itself.
    struct WinContext *req = OpenRequester(nullptr, &d);
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->wc_GUI.gui_IsRequester, GUIREQ_POLLED);
    EXPECT_EQ(req->wc_GUI.gui_Result, 0);
    auto *group = static_cast<struct ObjectGroup *>(req->wc_GUI.gui_Group);
    struct RequesterObject *gauge = group->og_Objects[1];
    // The values run 2, 4 and so on to 20 while the maximum is 10, so from the sixth round on the
    // value sent is past the end and the gauge stays at 10.
    for (int i = 1; i <= 10; i++) {
        const struct TagItem tags[] = {{GUIA_GaugeValue, IPTR(i * 2)}, {TAG_DONE, 0}};
        SetGuiAttrsA(gauge, tags);
        DispatchPendingMsgs(req);
    }
    IPTR v = 0;
    ASSERT_TRUE(GetGuiAttr(gauge, GUIA_GaugeValue, &v));
    EXPECT_EQ(v, 10u);   // clamped to the maximum
    EXPECT_EQ(req->wc_GUI.gui_EndFlag, 0);
    // "answer open" addresses a requester that is already up, and its steps run in the next
    // DispatchPendingMsgs. Stop gives the result -1 and sets the end flag; the requester is still
    // there to be read until CloseRequester.
    ASSERT_TRUE(rt_ReqScriptLoad("answer open polled \"Test\"\n  press \"Stop\"\n"));
    DispatchPendingMsgs(req);
    EXPECT_EQ(req->wc_GUI.gui_Result, -1);
    EXPECT_EQ(req->wc_GUI.gui_EndFlag, 1);
    CloseRequester(req, -3);
}

TEST_F(QvRequester, AGaugeWithoutAMaximumStaysEmpty) {
    struct TemplateEntry g = entry(OBJK_GAUGE, 0, 0, TEL_NONE);
    g.te_Aux2 = 0;
    struct RequesterDesc d = plainDesc(&g, 1);
    d.rd_Kind = RDK_POLLED;
    d.rd_ButtonStyle = ROWSTYLE_STOP;
    struct WinContext *req = OpenRequester(nullptr, &d);
    ASSERT_NE(req, nullptr);
    struct RequesterObject *gauge = static_cast<struct ObjectGroup *>(req->wc_GUI.gui_Group)->og_Objects[1];
    const struct TagItem tags[] = {{GUIA_GaugeMax, IPTR(0)}, {GUIA_GaugeValue, IPTR(-5)}, {TAG_DONE, 0}};
    SetGuiAttrsA(gauge, tags);
    // 99 is not a value set here, so the check shows that the attribute was really read. A value
    // of -5 becomes 0 both with a maximum of 0 and with one of 50.
    IPTR v = 99;
    ASSERT_TRUE(GetGuiAttr(gauge, GUIA_GaugeValue, &v));
    EXPECT_EQ(v, 0u);
    const struct TagItem more[] = {{GUIA_GaugeMax, IPTR(50)}, {GUIA_GaugeValue, IPTR(-5)}, {TAG_DONE, 0}};
    SetGuiAttrsA(gauge, more);
    ASSERT_TRUE(GetGuiAttr(gauge, GUIA_GaugeValue, &v));
    EXPECT_EQ(v, 0u);
    CloseRequester(req, -3);
}

TEST_F(QvRequester, AStandAloneRequesterRunsWithoutAWindow) {
    struct TemplateEntry f = entry(OBJK_FIELDS, FIELDF_TEXT);
    struct RequesterDesc d = plainDesc(&f, 1);
    d.rd_Kind = RDK_STANDALONE;
    // Opening and running are separate here: OpenRequester returns the context, RunWindowLoop
    // plays the queued steps until the requester ends, and the result is read from the context
    // before CloseRequester.
    ASSERT_TRUE(rt_ReqScriptLoad("answer standalone \"Test\"\n  set 3 \"x\"\n  press ok\n"));
    struct WinContext *req = OpenRequester(nullptr, &d);
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->wc_GUI.gui_IsRequester, GUIREQ_STANDALONE);
    EXPECT_EQ(RunWindowLoop(req), 1);
    EXPECT_EQ(req->wc_GUI.gui_Result, 0);
    CloseRequester(req, req->wc_GUI.gui_Result);
}

// ---- the non-interactive switch -------------------------------------------------------------------------------

TEST_F(QvRequester, NonInteractiveRequestersSayTheirTitleAndCancel) {
    struct TemplateEntry f = entry(OBJK_FIELDS, FIELDF_TEXT);
    struct RequesterDesc d = plainDesc(&f, 1);
    // No answer is queued. The modal call answers REQ_CANCEL, the stand-alone and polled ones give
    // no requester at all, so callers have to expect null from OpenRequester, and EasyRequestArgs
    // answers 0, which is its rightmost choice. The expected text is three times the title "Test"
    // and then the title and lines of the EasyStruct.
    rt_SetNonInteractive(TRUE);
    testing::internal::CaptureStdout();
    EXPECT_EQ(DoModalRequester(nullptr, &d), REQ_CANCEL);
    d.rd_Kind = RDK_STANDALONE;
    EXPECT_EQ(OpenRequester(nullptr, &d), nullptr);
    d.rd_Kind = RDK_POLLED;
    EXPECT_EQ(OpenRequester(nullptr, &d), nullptr);
    struct EasyStruct es = {sizeof es, 0, "Easy", "line one\nline two", "OK|Cancel"};
    EXPECT_EQ(EasyRequestArgs(nullptr, &es, nullptr, nullptr), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    rt_SetNonInteractive(FALSE);
    EXPECT_EQ(out, "Test\nTest\nTest\nEasy\nline one\nline two\n");
    EXPECT_FALSE(Debug().Contains("[REQ] unscripted"));
}

// ---- fields -----------------------------------------------------------------------------------------------

TEST_F(QvRequester, AFieldNeverHoldsMoreThanItsMaximum) {
    struct TemplateEntry f = entry(OBJK_FIELDS, FIELDF_TEXT);
    f.te_W6 = 30000;   // capped
    struct RequesterDesc d = plainDesc(&f, 1);
    std::string script = "answer modal \"Test\"\n  set 3 \"" + std::string(5000, 'x') + "\"\n  dump\n  esc\n";
    Debug().Clear();
    ASSERT_TRUE(rt_ReqScriptLoad(script.c_str()));
    DoModalRequester(nullptr, &d);
    // The asked 30000 is capped at 4096. Of the 5000 characters set 4096 arrive: the closing quote
    // right after them and the missing 4097th pin the length from both sides.
    EXPECT_NE(dumpLine(3).find("\"" + std::string(4096, 'x') + "\""), std::string::npos);
    EXPECT_EQ(dumpLine(3).find(std::string(4097, 'x')), std::string::npos);
}

// ---- modeless requesters ----------------------------------------------------------------------------------

// Serves the parent's port (its loop) until the slot is empty or a second of real time has passed.
bool serveUntilEmpty(struct WinContext *parent, struct ModelessSlot &slot) {
    // 200 rounds of 5 ms make the second. The slot is looked at again after the messages are
    // served, so an emptied slot is not followed by another sleep.
    for (int i = 0; i < 200 && slot.ms_Requester; i++) {
        rt_test::Tick();
        DispatchPendingMsgs(parent);
        if (slot.ms_Requester) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return slot.ms_Requester == nullptr;
}

TEST_F(QvRequester, AModelessRequesterStaysOpenUntilALaterAnswer) {
    HookCalls calls;
    g_calls = &calls;
    struct AppWindowDesc wd = qvs_test::PlainWindowDesc(400, 300);
    struct WinContext *parent = OpenAppWindow(&wd, 1);
    ASSERT_NE(parent, nullptr);
    struct ModelessSlot slot;
    InitModelessSlot(&slot);
    struct TemplateEntry f = entry(OBJK_FIELDS, FIELDF_TEXT);
    struct RequesterDesc d = plainDesc(&f, 1);
    d.rd_EndHook = reinterpret_cast<APTR>(endCheck);

    // opened into its slot and left open; a later answer presses OK
    ASSERT_TRUE(rt_ReqScriptLoad("answer modeless \"Test\"\n  set 3 \"find me\"\n  stay\n"));
    // The slot ties the requester to its owner: it holds the context while the requester is open
    // and becomes null when it closes. The new window shares the parent's UserPort, so serving the
    // parent's messages serves both.
    struct WinContext *req = OpenModelessRequester(parent, &slot, &d);
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(slot.ms_Requester, req);
    EXPECT_EQ(req->wc_GUI.gui_IsRequester, GUIREQ_MODELESS);
    EXPECT_EQ(req->wc_Window->UserPort, parent->wc_Window->UserPort);
    char dump[512];
    ASSERT_GT(DumpRequesterTree(req, reinterpret_cast<STRPTR>(dump), sizeof dump), 0);
    EXPECT_NE(std::string(dump).find("requester modeless \"Test\""), std::string::npos) << dump;
    EXPECT_NE(std::string(dump).find("field 0 \"find me\""), std::string::npos) << dump;
    ASSERT_TRUE(rt_ReqScriptLoad("answer open modeless \"Test\"\n  press ok\n"));
    EXPECT_TRUE(serveUntilEmpty(parent, slot));
    EXPECT_EQ(calls.ends, 1);

    // the close gadget runs the end check and empties the slot; the parent goes on
    ASSERT_TRUE(rt_ReqScriptLoad("answer modeless \"Test\"\n  stay\n"));
    ASSERT_NE(OpenModelessRequester(parent, &slot, &d), nullptr);
    // Unlike the modal case, where the close gadget skips the end check, a modeless requester asks
    // it, so ends goes up to 2.
    ASSERT_TRUE(rt_ReqScriptLoad("answer open modeless \"Test\"\n  close\n"));
    EXPECT_TRUE(serveUntilEmpty(parent, slot));
    EXPECT_EQ(calls.ends, 2);
    EXPECT_NE(parent->wc_Window, nullptr);
    CloseAppWindow(parent);
    g_calls = nullptr;
}

// ---- an answer file for a child process ----------------------------------------------------------------------

TEST_F(QvRequester, AnAnswerFileDrivesAChildProcessInTwoRounds) {
    const std::string script = TmpDir() + "/answers.txt", out = TmpDir() + "/probe.out";
    {
        std::ofstream f(script);
        f << "# the probe's requester\nanswer modal \"Probe\"\n  set 3 \"first\"\n  press ok\n"
             "  set 3 \"second\"\n  press ok\nend\n";
    }
    // The child finds the answers through its environment, which posix_spawn takes from environ,
    // so the variable has to be set before the call. It is taken away right after, so that it does
    // not reach children started later.
    setenv("SCRIBORA_REQSCRIPT", script.c_str(), 1);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&fa, 2, (out + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const char *argv[] = {SB_REQ_PROBE, nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, SB_REQ_PROBE, &fa, nullptr, const_cast<char **>(argv), environ);
    posix_spawn_file_actions_destroy(&fa);
    unsetenv("SCRIBORA_REQSCRIPT");
    ASSERT_EQ(spawned, 0);
    int status = -1;
    // Polls for up to 30 seconds, 3000 rounds of 10 ms. A child still running in the last round is
    // killed and then waited for, which leaves no zombie; WIFEXITED is false then, and the
    // assertion prints what the child wrote to its error output.
    for (int i = 0; i < 3000; i++) {
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (i == 2999) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    std::ifstream err(out + ".err");
    const std::string errors((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status)) << errors;
    EXPECT_EQ(WEXITSTATUS(status), 0) << errors;
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The probe's end check refuses the first text, so the OK in round 1 leaves its requester open
    // for the second.
    EXPECT_EQ(text, "round 1 \"first\"\nround 2 \"second\"\nresult 0\n");
}

// ---- labels, frames ------------------------------------------------------------------------------------------

// The standard row's labels come from section "B" of the application's second table, English without one.
TEST_F(QvRequester, RowLabelsComeFromTheApplicationsSectionB) {
    // In section "B" string 0 replaces "OK" and 1 replaces "Cancel", and the script can press a
    // button by its translated label. The result is still REQ_CANCEL, as it follows the button's
    // place and not its text.
    static CONST_STRPTR strings2[] = {"B", "Gut", "Abbrechen", nullptr};
    struct ShellApp app;
    std::memset(&app, 0, sizeof app);
    app.sa_AppStrings2 = const_cast<STRPTR *>(reinterpret_cast<CONST_STRPTR *>(strings2));
    struct AppWindowDesc wd = qvs_test::PlainWindowDesc(300, 200);
    wd.awd_App = &app;
    struct WinContext *parent = OpenAppWindow(&wd, 1);
    ASSERT_NE(parent, nullptr);
    struct TemplateEntry f = entry(OBJK_FIELDS, FIELDF_TEXT);
    struct RequesterDesc d = plainDesc(&f, 1);
    Debug().Clear();
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Test\"\n  press \"Abbrechen\"\n"));
    EXPECT_EQ(DoModalRequester(parent, &d), REQ_CANCEL);
    EXPECT_TRUE(Debug().Contains("[REQ] modal \"Test\" Gut|Abbrechen"));
    CloseAppWindow(parent);
}

// Members of a frame are laid out inside it and dumped under it.
TEST_F(QvRequester, FrameMembersLieInsideTheirFrame) {
    static const WORD members[] = {2, 3, LS_END};   // the slots of the two fields
    struct LayoutSpec spec;
    SetLayoutSpec(&spec, 0, 0, 0);
    spec.ls_Members = members;
    spec.ls_Flags = LSF_MEMBERS;
    struct TemplateEntry frame = entry(OBJK_FRAME, 1, 1);
    frame.te_Spec = &spec;
    struct TemplateEntry t[3] = {frame, entry(OBJK_FIELDS, FIELDF_TEXT), entry(OBJK_FIELDS, FIELDF_TEXT)};
    struct RequesterDesc d = plainDesc(t, 3);
    Debug().Clear();
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Test\"\n  dump\n  esc\n"));
    DoModalRequester(nullptr, &d);
    std::vector<std::string> lines = dumpLines();
    ASSERT_EQ(lines.size(), 5u);
    // rfind with position 0 tests the start of the line. The frame is indented by two blanks and
    // its members by four, which is how the dump shows who lies inside whom; slots 2 and 3 appear
    // as ids 4 and 5.
    EXPECT_EQ(lines[2].rfind("  3 frame", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("    4 fields", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4].rfind("    5 fields", 0), 0u) << lines[4];
    Box fb, a, b;
    ASSERT_TRUE(boxOf(lines[2], fb) && boxOf(lines[3], a) && boxOf(lines[4], b));
    for (const Box &m : {a, b}) {
        EXPECT_GE(m.l, fb.l);
        EXPECT_GE(m.t, fb.t);
        EXPECT_LE(m.l + m.w, fb.l + fb.w);
        EXPECT_LE(m.t + m.h, fb.t + fb.h);
    }
    EXPECT_LE(a.t + a.h, b.t);
}

// A modeless requester in a conversion: its title on the console, nothing opened.
TEST_F(QvRequester, ANonInteractiveModelessRequesterDoesNotOpen) {
    struct AppWindowDesc wd = qvs_test::PlainWindowDesc(300, 200);
    struct WinContext *parent = OpenAppWindow(&wd, 1);
    ASSERT_NE(parent, nullptr);
    struct ModelessSlot slot;
    InitModelessSlot(&slot);
    struct TemplateEntry f = entry(OBJK_FIELDS, FIELDF_TEXT);
    struct RequesterDesc d = plainDesc(&f, 1);
    rt_SetNonInteractive(TRUE);
    testing::internal::CaptureStdout();
    EXPECT_EQ(OpenModelessRequester(parent, &slot, &d), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    rt_SetNonInteractive(FALSE);
    EXPECT_EQ(out, "Test\n");
    EXPECT_EQ(slot.ms_Requester, nullptr);
    CloseAppWindow(parent);
}

// ---- a person's input ------------------------------------------------------------------------------------

// Keys and clicks injected into a polled requester (it needs no answer), served by DispatchPendingMsgs: typing
// fills the focused field, Tab moves on, a click toggles a box, cursor keys move a list's selection.
TEST_F(QvRequester, InjectedKeysAndClicksReachTheObjects) {
    static CONST_STRPTR const names[] = {"one", "two", "three", nullptr};
    struct List items;
    NewList(&items);
    struct Node nodes[3];
    for (int i = 0; i < 3; i++) {
        std::memset(&nodes[i], 0, sizeof nodes[i]);
        nodes[i].ln_Name = const_cast<char *>(reinterpret_cast<const char *>(names[i]));
        AddTail(&items, &nodes[i]);
    }
    struct LayoutSpec ls;
    SetLayoutSpec(&ls, 0, 0, 0);
    ls.ls_Items = &items;
    struct TemplateEntry t[4] = {entry(OBJK_FIELDS, FIELDF_TEXT), entry(OBJK_FIELDS, FIELDF_DIGITS),
                                 entry(OBJK_CHECK, 1, 1), entry(OBJK_LIST)};
    t[3].te_Spec = &ls;
    t[3].te_Value = 0;
    struct RequesterDesc d = plainDesc(t, 4);
    d.rd_Kind = RDK_POLLED;
    d.rd_ButtonStyle = ROWSTYLE_STOP;
    struct WinContext *req = OpenRequester(nullptr, &d);
    ASSERT_NE(req, nullptr);
    auto dump = [&] {
        char buf[2048];
        DumpRequesterTree(req, reinterpret_cast<STRPTR>(buf), sizeof buf);
        return std::string(buf);
    };
    // Serves messages until the dump shows the wanted text, for at most 400 rounds of 5 ms, about
    // two seconds. Injected input arrives in its own time, so a single dispatch might come too
    // early.
    auto serveUntil = [&](const std::string &part) {
        for (int i = 0; i < 400; i++) {
            DispatchPendingMsgs(req);
            if (dump().find(part) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    };
    // Tab moves on from the text field to the digit field, where "1x2" arrives as "12". That text
    // comes last, so once it is there "ab" has to be there too.
    ASSERT_TRUE(rt_test::TypeText("ab\t1x2"));
    EXPECT_TRUE(serveUntil("field 0 \"12\"")) << dump();
    EXPECT_NE(dump().find("field 0 \"ab\""), std::string::npos) << dump();
    auto *g = static_cast<struct ObjectGroup *>(req->wc_GUI.gui_Group);
    struct RequesterObject *box = g->og_Objects[3];
    rt_test::ClickIn(req->wc_Window, box->ro_Left + 5, box->ro_Top + box->ro_Height - 4);
    EXPECT_TRUE(serveUntil("boxes +")) << dump();
    struct RequesterObject *list = g->og_Objects[4];
    rt_test::ClickIn(req->wc_Window, list->ro_Left + 10, list->ro_Top + list->ro_Height / 2);
    rt_test::KeyDown(0x4D);
    rt_test::KeyUp(0x4D);
    EXPECT_TRUE(serveUntil("sel 2")) << dump();
    EXPECT_EQ(req->wc_GUI.gui_EndFlag, 0);
    CloseRequester(req, -3);
}

// The parent of a modal requester is busy while it runs and usable afterwards.
struct WinContext *g_busyParent = nullptr;
// 99 is no pointer kind the test expects, so it would show that the end check never ran.
ULONG g_pointerSeen = 99;

// Called on OK while the requester is still up, which is the moment to see the parent's pointer: 1
// while it is busy, 0 again after the return.
UWORD pointerCheck(struct EndCheckMsg *) {
    g_pointerSeen = rt_PointerKind(g_busyParent->wc_Window);
    return 0;
}

TEST_F(QvRequester, TheParentIsBusyWhileAModalRequesterRuns) {
    struct AppWindowDesc wd = qvs_test::PlainWindowDesc(300, 200);
    g_busyParent = OpenAppWindow(&wd, 1);
    ASSERT_NE(g_busyParent, nullptr);
    struct TemplateEntry f = entry(OBJK_FIELDS, FIELDF_TEXT);
    struct RequesterDesc d = plainDesc(&f, 1);
    d.rd_EndHook = reinterpret_cast<APTR>(pointerCheck);
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Test\"\n  press ok\n"));
    EXPECT_EQ(DoModalRequester(g_busyParent, &d), 0);
    EXPECT_EQ(g_pointerSeen, 1u);
    EXPECT_EQ(rt_PointerKind(g_busyParent->wc_Window), 0u);
    CloseAppWindow(g_busyParent);
    g_busyParent = nullptr;
}

// Width added left of the contents moves a field right and keeps its width: a click where it was lands on
// its label.
LONG g_oldX = 0, g_oldY = 0, g_newX = 0;

UWORD resizeInit(struct WinContext *req, struct RequesterLayout *layout, APTR data) {
    struct TemplateEntry buf;
    struct ObjectGroup *g = InitRequesterGroup(req, &buf, 2, 0, -1, 1);
    struct TemplateEntry f = entry(OBJK_FIELDS, FIELDF_TEXT, 1, TEL_NONE);
    f.te_W4 = 10;
    struct RequesterObject *a = AddGroupObject(g, &f);
    AddGroupObject(g, &f);
    FinishRequesterLayout(req, layout, data);
    // The old position is noted before the resize. Afterwards the box is 60 wider and its contents
    // start 60 further right, so the spot 4 pixels into the field moves from ro_Left + 4 to
    // ro_Left + 64.
    g_oldX = a->ro_Left + 4;
    g_oldY = a->ro_Top + a->ro_Height / 2;
    const LONG width = a->ro_Width;
    ResizeObject(a, 60, 0, 1);
    if (a->ro_Width != width + 60) return 0;
    g_newX = a->ro_Left + 64;
    req->wc_GUI.gui_ActiveObject = 4;
    return 1;
}

TEST_F(QvRequester, WidthAddedLeftMovesTheContents) {
    struct RequesterDesc d = hookDesc();
    d.rd_InitHook = reinterpret_cast<APTR>(resizeInit);
    d.rd_LayoutHook = d.rd_RefreshHook = nullptr;
    d.rd_EndHook = nullptr;
    // the coordinates are known once the init hook ran: the steps read them from a second answer
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Test\"\n  expect 4 focus\n  dump\n  esc\n"));
    EXPECT_EQ(DoModalRequester(nullptr, &d), REQ_CANCEL);
    ASSERT_GT(g_newX, g_oldX);
    // The init hook sets the focus to object 4. A click at the old spot leaves it there, since
    // that part of object 3 no longer belongs to the field, and a click at the new spot moves it
    // to 3. The second run lays out the same requester again, so positions from the first still
    // hold.
    const std::string steps = "answer modal \"Test\"\n  mouse " + std::to_string(g_oldX) + " " + std::to_string(g_oldY) +
                              "\n  expect 4 focus\n  mouse " + std::to_string(g_newX) + " " + std::to_string(g_oldY) +
                              "\n  expect 3 focus\n  esc\n";
    ASSERT_TRUE(rt_ReqScriptLoad(steps.c_str()));
    EXPECT_EQ(DoModalRequester(nullptr, &d), REQ_CANCEL);
}

// A panel list asks its render hook for the item's size, has it draw each visible row and tells it of presses.
struct PanelLog {
    std::vector<std::string> seen;
};

IPTR panelRender(struct Hook *hook, APTR, APTR message) {
    auto *log = static_cast<PanelLog *>(hook->h_Data);
    auto *m = static_cast<struct PanelListMsg *>(message);
    switch (m->plm_Type) {
    case PLMSG_ITEMSIZE: case PLMSG_ITEMWIDTH:
        // The answer is a box with inclusive corners: 0 to 33 is 34 wide and 0 to 19 is 20 high.
        // Row heights are worked out the same way, so a drawn row logs "h20".
        m->plm_Box[0] = m->plm_Box[1] = 0;
        m->plm_Box[2] = 33;   // 34 x 20
        m->plm_Box[3] = 19;
        break;
    case PLMSG_DRAWROW:
        log->seen.push_back("draw " + std::to_string(m->plm_Row) + (m->plm_Selected ? "*" : "") + " h" +
                            std::to_string(m->plm_Box[3] - m->plm_Box[1] + 1) + (m->plm_RastPort ? "" : " norp"));
        break;
    case PLMSG_PRESS: log->seen.push_back("press " + std::to_string(m->plm_Row)); break;
    default: break;
    }
    return 0;
}

TEST_F(QvRequester, APanelListDrawsThroughItsRenderHook) {
    struct List items;
    NewList(&items);
    struct Node nodes[3];
    for (struct Node &n : nodes) {
        std::memset(&n, 0, sizeof n);
        AddTail(&items, &n);
    }
    PanelLog log;
    struct Hook render = {{nullptr, nullptr}, reinterpret_cast<HOOKFUNC>(panelRender), nullptr, &log};
    struct LayoutSpec ls;
    SetLayoutSpec(&ls, 0, 0, 0);
    ls.ls_Items = &items;
    ls.ls_Hook = &render;
    struct TemplateEntry p = entry(OBJK_PANELLIST, 0, 1, TEL_NONE);
    p.te_Aux1 = 2;   // two rows shown
    p.te_Spec = &ls;
    struct RequesterDesc d = plainDesc(&p, 1);
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Test\"\n  panel 3 press 1\n  expect 3 value 1\n  esc\n"));
    EXPECT_EQ(DoModalRequester(nullptr, &d), REQ_CANCEL);
    std::string all;
    for (const std::string &l : log.seen) all += l + "|";
    // Two of the three rows are shown, so 0 and 1 are drawn and 2 is not. The press on row 1
    // selects it and has it drawn again, now with the star.
    EXPECT_NE(all.find("draw 0 h20|draw 1 h20|"), std::string::npos) << all;
    EXPECT_EQ(all.find("draw 2"), std::string::npos) << all;   // not shown
    EXPECT_NE(all.find("press 1|"), std::string::npos) << all;
    EXPECT_NE(all.find("draw 1* h20"), std::string::npos) << all;
}

// A drag between panel lists: press, drag begins, moves and the release in that order, each with the pressed
// row; the release asks the row under the pointer of the target panel (method 578), as the buttons page does.
struct DragLog {
    std::vector<std::string> seen;
    struct RequesterObject *target = nullptr;   // the panel asked at the release
};

IPTR dragRender(struct Hook *hook, APTR object, APTR message) {
    auto *log = static_cast<DragLog *>(hook->h_Data);
    auto *m = static_cast<struct PanelListMsg *>(message);
    auto *self = static_cast<struct RequesterObject *>(object);
    // One hook serves both panels; "s" marks the panel kept as target, the strip, and "i" the
    // icons.
    const std::string who = self == log->target ? "s" : "i";
    switch (m->plm_Type) {
    case PLMSG_ITEMSIZE: case PLMSG_ITEMWIDTH:
        m->plm_Box[0] = m->plm_Box[1] = 0;
        m->plm_Box[2] = 39;
        m->plm_Box[3] = 11;
        break;
    case PLMSG_PRESS: log->seen.push_back(who + " press " + std::to_string(m->plm_Row)); break;
    case PLMSG_DRAGBEGIN:
        log->seen.push_back(who + " begin " + std::to_string(m->plm_Row) + (m->plm_Node ? "" : " nonode"));
        break;
    case PLMSG_DRAGMOVE:
        // Moves in a row are logged once, because how many arrive depends on the pointer's path
        // and the timing.
        if (log->seen.empty() || log->seen.back() != who + " move") log->seen.push_back(who + " move");
        break;
    case PLMSG_RELEASE: {
        const bool up = m->plm_Message && m->plm_Message->Class == IDCMP_MOUSEBUTTONS &&
                        m->plm_Message->Code == SELECTUP;
        // The row is asked of the target panel, though the message comes from the panel the drag
        // began in. The answer is a row index, -1 outside the panel and -2 on free room below the
        // last row, as the expected logs show.
        const IPTR at[3] = {PNLM_ROWAT, IPTR(m->plm_MouseX), IPTR(m->plm_MouseY)};
        const LONG row = LONG(DoShellMethodA(log->target, const_cast<IPTR *>(at)));
        log->seen.push_back(who + " release " + std::to_string(m->plm_Row) + (up ? " up" : " other") + " at " +
                            std::to_string(row));
        break;
    }
    default: break;
    }
    return 0;
}

// Two panel lists over one render hook: four nodes in the strip, three in the icons. The lists,
// the hook and the entries point into the object itself, so it must not be copied or moved after
// construction.
struct DragFixture {
    struct List strip, icons;
    struct Node nodes[7];
    DragLog log;
    struct Hook render = {{nullptr, nullptr}, reinterpret_cast<HOOKFUNC>(dragRender), nullptr, &log};
    struct LayoutSpec ls[2];
    struct TemplateEntry t[2];
    DragFixture() {
        NewList(&strip);
        NewList(&icons);
        for (int i = 0; i < 7; i++) {
            std::memset(&nodes[i], 0, sizeof nodes[i]);
            AddTail(i < 4 ? &strip : &icons, &nodes[i]);
        }
        for (int i = 0; i < 2; i++) {
            SetLayoutSpec(&ls[i], 0, 0, 0);
            ls[i].ls_Items = i == 0 ? &strip : &icons;
            ls[i].ls_Hook = &render;
            t[i] = entry(OBJK_PANELLIST, 0, 1, TEL_NONE);
            t[i].te_Aux1 = 6;   // the strip shows free room under its 4 rows
            t[i].te_Spec = &ls[i];
        }
    }
    // Returns the log as one string and empties it, so the next call sees just what came since. A
    // call whose result is dropped serves to clear the log.
    std::string seen() {
        std::string all;
        for (const std::string &l : log.seen) all += l + "|";
        log.seen.clear();
        return all;
    }
};

// The requester's own event hook sees a scripted drag's messages first, as a person's.
std::string g_dragEvents;
// Notes mouse messages as d, m and u and then passes them to DefaultRequesterEvent, whose answer
// it returns. Events other than WEV_IDCMP are answered with 0.
IPTR dragEvents(struct Hook *, APTR object, APTR message) {
    auto *ev = static_cast<struct WinEvent *>(message);
    if (ev->we_Type != WEV_IDCMP) return 0;
    auto *im = static_cast<struct IntuiMessage *>(ev->we_Message);
    if (im->Class == IDCMP_MOUSEMOVE) g_dragEvents += "m";
    if (im->Class == IDCMP_MOUSEBUTTONS) g_dragEvents += im->Code == SELECTDOWN ? "d" : "u";
    return DefaultRequesterEvent(static_cast<struct WinContext *>(object), ev);
}

TEST_F(QvRequester, PanelListDragsByScript) {
    DragFixture f;
    struct RequesterDesc d = plainDesc(f.t, 2);
    d.rd_EventEntry = dragEvents;
    g_dragEvents.clear();
    // the strip is object 3, the icon panel 4: within the strip, out of it, from the icons past its end, a
    // press let go where it was
    struct Hook capture = {{nullptr, nullptr}, reinterpret_cast<HOOKFUNC>(+[](struct Hook *h, APTR, APTR msg) -> IPTR {
                               auto *m = static_cast<struct ItemHookMsg *>(msg);
                               // Event 4 reports an object as made, and slot 1 is the strip, so
                               // the target is known before a drag can ask it. The unary plus on
                               // the lambda makes it a plain function pointer, which the cast to
                               // HOOKFUNC needs.
                               if (m->ihm_Event == 4 && m->ihm_Slot == 1)
                                   static_cast<DragLog *>(h->h_Data)->target = m->ihm_Object;
                               return 0;
                           }),
                           nullptr, &f.log};
    d.rd_ItemHook = &capture;
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Test\"\n  panel 3 drag 1 to 3 3\n  panel 3 drag 0 to 3 out\n"
                                 "  panel 4 drag 2 to 3 5\n  panel 3 drag 2 to 3 2\n  dump\n  esc\n"));
    EXPECT_EQ(DoModalRequester(nullptr, &d), REQ_CANCEL);
    // The strip has 4 rows in room for 6. A drop on row 3 gives 3, one outside gives -1, the
    // icons' drop on place 5 is past the last row and gives -2, and a press let go in place still
    // runs through begin, move and release.
    EXPECT_EQ(f.seen(), "s press 1|s begin 1|s move|s release 1 up at 3|"
                        "s press 0|s begin 0|s move|s release 0 up at -1|"
                        "i press 2|i begin 2|i move|i release 2 up at -2|"
                        "s press 2|s begin 2|s move|s release 2 up at 2|");
    EXPECT_EQ(g_dragEvents, "dmudmudmudmu");
    EXPECT_NE(dumpLine(3).find("panel"), std::string::npos) << dumpLine(3);
    // The last press on the strip was on row 2, and a press selects its row.
    EXPECT_NE(dumpLine(3).find("rows 4 top 0 sel 2"), std::string::npos) << dumpLine(3);
    // a drag to a row that is not shown, or from a list without a render hook, fails the answer
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Test\"\n  panel 3 drag 1 to 3 9\n  esc\n"));
    EXPECT_EQ(DoModalRequester(nullptr, &d), REQ_CANCEL);
    expectFailedLine("not shown");
}

TEST_F(QvRequester, PanelListDragsByInjectedMouse) {
    DragFixture f;
    struct RequesterDesc d = plainDesc(f.t, 2);
    d.rd_Kind = RDK_POLLED;
    d.rd_ButtonStyle = ROWSTYLE_STOP;
    struct WinContext *req = OpenRequester(nullptr, &d);
    ASSERT_NE(req, nullptr);
    auto *g = static_cast<struct ObjectGroup *>(req->wc_GUI.gui_Group);
    struct RequesterObject *strip = g->og_Objects[1], *icons = g->og_Objects[2];
    f.log.target = strip;
    f.seen();
    struct Window *w = req->wc_Window;
    // The 12 is the row height from dragRender's box, 0 to 11, and 6 aims at a row's middle; the 4
    // steps over the space above the first row. Row 2 is therefore hit 34 pixels below the panel's
    // top.
    auto rowY = [&](struct RequesterObject *o, int row) { return o->ro_Top + 4 + row * 12 + 6; };
    auto serveUntil = [&](const std::string &part) {
        for (int i = 0; i < 400; i++) {
            DispatchPendingMsgs(req);
            bool seen = false;
            for (const std::string &l : f.log.seen) seen = seen || l.find(part) != std::string::npos;
            if (seen) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    };
    // Object positions are relative to the window, injected mouse positions to the screen, so the
    // window's edges are added.
    const LONG sx = w->LeftEdge, sy = w->TopEdge;
    // row 0 of the icons dropped on row 2 of the strip
    rt_test::MouseMove(sx + icons->ro_Left + 10, sy + rowY(icons, 0));
    rt_test::MouseDown(sx + icons->ro_Left + 10, sy + rowY(icons, 0));
    // The waits keep the stages apart: the drag has begun before the pointer moves, and a move has
    // been seen before the button goes up.
    ASSERT_TRUE(serveUntil("begin"));
    rt_test::MouseMove(sx + strip->ro_Left + 12, sy + rowY(strip, 1));
    rt_test::MouseMove(sx + strip->ro_Left + 10, sy + rowY(strip, 2));
    ASSERT_TRUE(serveUntil("move"));
    rt_test::MouseUp(sx + strip->ro_Left + 10, sy + rowY(strip, 2));
    ASSERT_TRUE(serveUntil("release"));
    EXPECT_EQ(f.seen(), "i press 0|i begin 0|i move|i release 0 up at 2|");
    // a press that never moves still begins and ends a drag
    rt_test::MouseDown(sx + strip->ro_Left + 10, sy + rowY(strip, 3));
    rt_test::MouseUp(sx + strip->ro_Left + 10, sy + rowY(strip, 3));
    ASSERT_TRUE(serveUntil("release"));
    // No move is logged between begin and release, as the button goes up where it went down.
    EXPECT_EQ(f.seen(), "s press 3|s begin 3|s release 3 up at 3|");
    // after the release moves reach nobody
    rt_test::MouseMove(sx + strip->ro_Left + 14, sy + rowY(strip, 1));
    rt_test::Settle();
    DispatchPendingMsgs(req);
    EXPECT_EQ(f.seen(), "");
    CloseRequester(req, -3);
}

// A tab-page holder keeps its pages (other objects of the group) in its gadget slots, -1 an empty slot; they
// share one place inside it, the current one shown; a choice (a person's or the program's) switches them.
UWORD g_pagesSeen = 0;
struct RequesterObject *g_holder = nullptr;
IPTR holderHook(struct Hook *, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    if (m->ihm_Event == 7 && m->ihm_Slot == 1) g_holder = m->ihm_Object;
    // The holder is caught at event 7, and at event 0, which comes last, its three gadget slots
    // are read. Bit k is set when slot k holds another object of the group, so pages in slots 0
    // and 2 give 1 + 4 = 5.
    if (m->ihm_Event == 0 && g_holder) {
        for (int k = 0; k < 3; k++) {
            const struct GadgetSlot &s = g_holder->ro_Gadgets[k];
            if (s.gs_Element && (s.gs_Flags & GSF_SUBOBJECT)) g_pagesSeen |= UWORD(1u << k);
        }
    }
    return 0;
}

TEST_F(QvRequester, ATabPageHolderKeepsItsPagesInItsSlots) {
    // The numbers are slots of the group, so 2 and 3 are objects 4 and 5. LS_NEXTROW between them
    // leaves the holder's slot 1 empty, which makes object 5 choice 2 and not choice 1.
    static const WORD pages[] = {2, LS_NEXTROW, 3, LS_END};
    struct LayoutSpec ls;
    SetLayoutSpec(&ls, 0, 0, 0);
    ls.ls_Flags = LSF_MEMBERS;
    ls.ls_Members = pages;
    struct TemplateEntry t[3] = {entry(OBJK_TABS, 0, 3, TEL_NONE), entry(OBJK_CHECK, 1, 2), entry(OBJK_FIELDS, FIELDF_TEXT)};
    t[0].te_Spec = &ls;
    t[0].te_Value = 0;
    t[2].te_W5 = TEF_HIDDEN;   // the second page starts hidden
    struct RequesterDesc d = plainDesc(t, 3);
    struct Hook item = {{nullptr, nullptr}, reinterpret_cast<HOOKFUNC>(holderHook), nullptr, nullptr};
    d.rd_ItemHook = &item;
    g_pagesSeen = 0;
    g_holder = nullptr;
    Debug().Clear();
    // Choosing 2 shows object 5 and hides object 4, after which text can be set in it. Choosing 1
    // hits the empty slot and fails the answer, which also gives REQ_CANCEL.
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Test\"\n  dump\n  choose 3 2\n  set 5 \"x\"\n  dump\n"
                                 "  choose 3 1\n  esc\n"));
    EXPECT_EQ(DoModalRequester(nullptr, &d), REQ_CANCEL);
    EXPECT_EQ(g_pagesSeen, 0x5);   // slots 0 and 2 hold the pages, slot 1 is empty
    const std::vector<std::string> lines = dumpLines();
    ASSERT_GE(lines.size(), 4u);
    std::string all;
    for (const std::string &l : lines) all += l + "\n";
    EXPECT_NE(dumpLine(3).find("tabs"), std::string::npos) << all;
    EXPECT_NE(dumpLine(3).find("pages 3 current 2"), std::string::npos) << all;
    // the pages are indented under their holder and lie inside its box, at one place
    Box h, a, b;
    ASSERT_TRUE(boxOf(dumpLine(3), h));
    ASSERT_TRUE(boxOf(dumpLine(4), a));
    ASSERT_TRUE(boxOf(dumpLine(5), b));
    EXPECT_EQ(dumpLine(4).rfind("    4 ", 0), 0u) << all;
    EXPECT_EQ(dumpLine(5).rfind("    5 ", 0), 0u) << all;
    // Both pages report the same left and top although one is hidden, so switching does not move
    // the layout.
    EXPECT_EQ(a.l, b.l);
    EXPECT_EQ(a.t, b.t);
    for (const Box &p : {a, b}) {
        EXPECT_GE(p.l, h.l);
        EXPECT_GE(p.t, h.t);
        EXPECT_LE(p.l + p.w, h.l + h.w);
        EXPECT_LE(p.t + p.h, h.t + h.h);
    }
    EXPECT_NE(dumpLine(4).find("hidden"), std::string::npos) << all;   // page 0 hidden, page 2 shown and typed into
    EXPECT_EQ(dumpLine(5).find("hidden"), std::string::npos) << all;
    EXPECT_NE(dumpLine(5).find("\"x\""), std::string::npos) << all;
    expectFailedLine("no such choice");   // an empty slot is no page
}

// One element ghosted: its button refuses presses and is dumped with "-"; enabled again it presses.
UWORD ghostInit(struct WinContext *req, struct RequesterLayout *layout, APTR data) {
    struct TemplateEntry buf;
    struct ObjectGroup *g = InitRequesterGroup(req, &buf, 2, 0, -1, 1);
    // One button of the row is switched off while the row as an object stays enabled, so the dump
    // marks "OK" with a minus and leaves "Cancel" plain.
    DisableGuiGadget(g->og_Objects[0]->ro_Gadgets[0].gs_Element);
    return FinishRequesterLayout(req, layout, data) ? 1 : 0;
}

TEST_F(QvRequester, AGhostedButtonRefusesPresses) {
    struct RequesterDesc d = hookDesc();
    d.rd_InitHook = reinterpret_cast<APTR>(ghostInit);
    d.rd_LayoutHook = d.rd_RefreshHook = nullptr;
    Debug().Clear();
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Test\"\n  dump\n  press ok\n"));
    EXPECT_EQ(DoModalRequester(nullptr, &d), REQ_CANCEL);
    EXPECT_NE(dumpLine(2).find("buttons -\"OK\" \"Cancel\""), std::string::npos) << dumpLine(2);
    expectFailedLine("disabled");
}

// A radio choice disabled on its own is drawn ghosted, the dither over its line only, and plain again when it is
// enabled; its neighbours are left as they were.
TEST_F(QvRequester, ADisabledChoiceIsDrawnGhosted) {
    struct LayoutSpec spec;
    SetLayoutSpec(&spec, 3, 7, 0);   // Big, Huge, Other
    struct TemplateEntry radio = entry(OBJK_RADIO, 1, 3, TEL_NONE);
    radio.te_Spec = &spec;
    struct RequesterDesc d = plainDesc(&radio, 1);
    d.rd_Kind = RDK_POLLED;
    d.rd_ButtonStyle = ROWSTYLE_STOP;
    struct WinContext *req = OpenRequester(nullptr, &d);
    ASSERT_NE(req, nullptr);
    // Pending messages are served before pixels are read, so that the first look finds the
    // requester drawn.
    DispatchPendingMsgs(req);
    auto *g = static_cast<struct ObjectGroup *>(req->wc_GUI.gui_Group);
    struct RequesterObject *o = g->og_Objects[1];
    ASSERT_NE(o, nullptr);
    struct RastPort *rp = req->wc_Window->RPort;
    const UBYTE *pens = req->wc_DrawInfo->pi_StdPens;
    const LONG back = pens[STDPEN_BACKGROUND], shadow = pens[STDPEN_SHADOW];
    ASSERT_NE(back, shadow);
    const LONG line = o->ro_Height / 3;
    // two neighbouring pixels between a choice's button and its label, in the middle of its line
    auto probe = [&](LONG choice) {
        const LONG x = o->ro_Left + 20, y = o->ro_Top + choice * line + line / 2;
        return std::vector<LONG>{ReadPixel(rp, x, y), ReadPixel(rp, x + 1, y)};
    };
    const std::vector<LONG> plain = {back, back};
    for (LONG i = 0; i < 3; i++) EXPECT_EQ(probe(i), plain) << "choice " << i;

    DisableGuiGadget(o->ro_Gadgets[1].gs_Element);
    std::vector<LONG> ghosted = probe(1);
    // The dither sets every other pixel, so of two neighbours one has the shadow pen and one the
    // background, but which comes first depends on the position. Sorting both sides makes the
    // order irrelevant.
    std::sort(ghosted.begin(), ghosted.end());
    EXPECT_EQ(ghosted, (std::vector<LONG>{std::min(back, shadow), std::max(back, shadow)})) << "every other pixel";
    EXPECT_EQ(probe(0), plain);
    EXPECT_EQ(probe(2), plain);

    EnableGuiGadget(o->ro_Gadgets[1].gs_Element);
    EXPECT_EQ(probe(1), plain);
    CloseRequester(req, -3);
}

} // namespace
