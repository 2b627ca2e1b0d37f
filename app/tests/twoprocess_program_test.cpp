// Two program processes sharing clipboard unit 0, as a user runs two copies of the program: this one in-process
// (the test types, picks and drags in its window) and the real binary as a second process, an instance of its
// own (its own runtime directory) whose CLIPS: is this one's clipboard directory. The second process is driven
// through its ARexx port with scribora-rx and a stand-in macro library that runs commands by number and
// answers the body text; every step waits for the answer of the process that ran it.
#include "appfixture/program.h"
#include "program_helpers.h"
#include "testkit/input.h"

#include "docfile.h"
#include "hookswap.h"

#include "app/dispatch.h"
#include "app/window.h"
#include "graphics/path.h"
#include "graphics/render.h"
#include "objects/box.h"
#include "objects/dob.h"
#include "objects/docobject.h"
#include "objects/drawing.h"
#include "objects/holder.h"
#include "objects/registry.h"
#include "objects/select.h"
#include "sections/section.h"
#include "text/edit.h"
#include "text/tdraw.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/dos.h"
#include "plat/intuition.h"
#include "plat/keymap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using namespace doc_test;

constexpr const char *kPort = "Scribo.1";   // the second process's one window
constexpr LONG kInSight = 1440;             // two inches down the page: in a new window's sight

// What the second process's window answered: scribora-rx's exit status (the command's RC) and the RESULT.
struct Answer {
    int rc = -1;
    std::string result;
};

// A paragraph as it matters to a copy: its indents, alignment bits and style, its tab stops, and its runs with
// their font's name, size, style bits, mode and characters.
std::string Describe(struct CTAppData *ad) {
    rt_test::Settle();
    std::string out;
    const struct te *te = ad->ad_CurTE;
    if (!te) return "<no text>";
    auto fontName = [ad](UWORD id) -> std::string {
        const auto *f = reinterpret_cast<const struct FontName *>(ad->ad_DocFonts.Data);
        const size_t n = ad->ad_DocFonts.DataLength / sizeof(struct FontName);
        for (size_t i = 0; i < n; ++i)
            if (f[i].fn_ID == id) return std::string(f[i].fn_Name, strnlen(f[i].fn_Name, sizeof f[i].fn_Name));
        return "font " + std::to_string(id) + "?";
    };
    for (const struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        const auto *p = reinterpret_cast<const struct TextPara *>(n);
        char head[96];
        std::snprintf(head, sizeof head, "[%ld %ld %ld flags %x style %u tabs", long(p->tpLeft), long(p->tpRight),
                      long(p->tpFirst), unsigned(p->tpFlags), unsigned(p->tpStyleId));
        out += head;
        for (LONG i = 0; i < TS_COUNT(p); ++i)
            out += " " + std::to_string(TS_ARRAY(p)[i].ts_Kind) + "@" + std::to_string(TS_ARRAY(p)[i].ts_Pos);
        out += "]";
        const auto *runs = reinterpret_cast<const struct TextAttr *>(p->tpAttrs.Data);
        const size_t count = p->tpAttrs.DataLength / sizeof(struct TextAttr);
        LONG at = 0;
        for (size_t i = 0; i < count; ++i) {
            const struct TextAttr &a = runs[i];
            char run[64];
            std::snprintf(run, sizeof run, " {%u style %x mode %u \"", unsigned(a.FSize), unsigned(a.Style),
                          unsigned(a.Mode));
            out += run + fontName(a.FontID) + "\" ";
            if (at + a.Len <= TP_CHARS(p)) out.append(reinterpret_cast<const char *>(TP_TEXT(p)) + at, size_t(a.Len));
            out += "}";
            at += a.Len;
        }
        out += "\n";
    }
    return out;
}

class TwoProcesses : public sb_test::ProgramFixture {
protected:
    void PrepareSysroot() override {
        ProgramFixture::PrepareSysroot();
        const std::string link = ProgDir() + "/Libs/sbmacro.library";
        std::filesystem::remove(link);
        std::filesystem::create_symlink(std::string(SB_PROGDIR) + "/Libs/cmdmacro.library", link);
    }

    // The program in-process with one window, empty; its window data. Its commands pass through relay() from
    // now on.
    struct CTAppData *StartFirst() {
        Start({"-W"});
        if (!WaitForWindows(1)) return nullptr;
        first_ = Windows()[0];
        if (doneSignal_ < 0) doneSignal_ = AllocSignal(-1);
        tester_ = FindTask(nullptr);
        swap_.Install(first_, reinterpret_cast<HOOKFUNC>(&TwoProcesses::relay), this);
        return static_cast<struct CTAppData *>(first_->wc_Data);
    }
    // The program in-process with a document, only to look at it.
    struct CTAppData *Open(const std::string &document) {
        Start({"-W", document});
        if (!WaitForWindows(1)) return nullptr;
        first_ = Windows()[0];
        return static_cast<struct CTAppData *>(first_->wc_Data);
    }
    // Tells the program to end (its window's hook its own again); main's result.
    LONG EndFirst() {
        swap_.Restore();
        return End();
    }

    // The real binary with these arguments, an instance of its own that shares this process's CLIPS:.
    void StartSecond(const std::vector<std::string> &args) {
        char clips[1024];
        ASSERT_TRUE(rt_HostPath(reinterpret_cast<CONST_STRPTR>("CLIPS:"), clips, sizeof clips));
        secondRun_ = TmpDir() + "/second";
        ASSERT_EQ(::mkdir(secondRun_.c_str(), 0700), 0);
        second_ = StartChild(args, {{"XDG_RUNTIME_DIR", secondRun_},
                                    {"SCRIBORA_ASSIGN", std::string("CLIPS=") + clips}});
        ASSERT_GT(second_, 0);
    }

    // One command line to the second process's window, through scribora-rx; returns with the window's answer
    // (the tool waits for the port to appear, then for the reply).
    Answer Send(const std::string &line) {
        Answer a;
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return a;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        std::vector<std::string> args = {SB_SCRIBORA_RX, "--wait", "60", kPort, line};
        std::vector<char *> argv;
        for (std::string &s : args) argv.push_back(s.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char **e = environ; *e; ++e)
            if (std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0) env.push_back(*e);
        env.push_back("XDG_RUNTIME_DIR=" + secondRun_);
        std::vector<char *> envp;
        for (std::string &s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&fa);
        ::close(out[1]);
        if (spawned != 0) {
            ::close(out[0]);
            return a;
        }
        char buf[4096];
        for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) a.result.append(buf, size_t(n));
        ::close(out[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        a.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (!a.result.empty() && a.result.back() == '\n') a.result.pop_back();
        return a;
    }

    // Quits the second process without questions; its exit status (its console and errors told when not 0).
    int EndSecond() {
        Send("CMD 12 0 1");
        const sb_test::ChildResult r = WaitChild(second_, 30000);
        second_ = -1;
        if (r.status != 0) ADD_FAILURE() << "the second process ended with " << r.status << ":\n" << r.out << r.err;
        return r.status;
    }

    // A command as the tool bar sends it; returns once the window has run it.
    void Command(ULONG command, IPTR a1 = 0) {
        Await(command, [&] { sb_test::SendWindowCommand(first_, command, a1); });
    }

    // A menu pick as the menus send it; returns once the window has run the item's command.
    void Pick(UWORD menu, UWORD item, ULONG command) {
        Await(command, [&] {
            ASSERT_TRUE(rt_test::PostMenuPick(first_->wc_Window, UWORD(FULLMENUNUM(menu, item, NOSUB))));
        });
    }

    // What `send` makes the window do, waited for: the window's process signals once it has run `command`
    // (both the menus and other processes hand a command to the window's queue, which it serves later).
    void Await(ULONG command, const std::function<void()> &send) {
        ASSERT_GE(doneSignal_, 0);
        const ULONG mask = 1UL << doneSignal_;
        SetSignal(0, mask);
        awaited_ = command;
        send();
        if (HasFatalFailure()) return;
        Wait(mask);
        rt_test::Settle();   // and the input it may have left
    }

    // A left-Alt drag with the text tool over the first two lines of the text: their numbers summed onto the
    // clipboard as a string clip.
    void SumFirstTwoLines(struct CTAppData *ad) {
        struct te *te = ad->ad_CurTE;
        ASSERT_NE(te, nullptr);
        auto *line = reinterpret_cast<struct TextLine *>(te->te_Lines.mlh_Head);
        ASSERT_NE(line->tl_Node.mln_Succ->mln_Succ, nullptr) << "text [" << sb_test::BodyText(ad) << "]";
        struct TextCaret c{};
        c.Para = line->tlPara;
        struct TextLine *hint = nullptr;
        te_FindCaretLine(te, &c, &hint, 0);
        LONG x = 0, top = 0, bottom = 0;
        tcr_CaretToPoint(te, &c, &x, &top, &bottom);
        const struct Window *w = first_->wc_Window;
        const LONG height = bottom - top;
        rt_test::KeyDown(0x64, IEQUALIFIER_LALT);
        rt_test::Drag(w->LeftEdge + x - 4, w->TopEdge + top + 1, w->LeftEdge + x + 60,
                      w->TopEdge + top + 2 * height - 2);
        rt_test::KeyUp(0x64, IEQUALIFIER_LALT);
        rt_test::Settle();
    }

    // Runs fn on the window's process in place of one command.
    void OnWindow(std::function<void(struct CTAppData *)> fn) {
        onWindow_ = std::move(fn);
        Command(CMD_FINDCURSOR);
        onWindow_ = nullptr;
    }

    // The window's command hook while the test runs: each command as the window would run it (the dispatcher
    // finds its window through its own hook record, so that is put back for the call), or the test's function
    // in place of the one OnWindow sends; the command a step waits for signals the test once it has run.
    static IPTR relay(struct Hook *hook, APTR object, APTR message) {
        auto *self = static_cast<TwoProcesses *>(hook->h_Data);
        auto *ad = static_cast<struct CTAppData *>(static_cast<struct WinContext *>(object)->wc_Data);
        const ULONG command = static_cast<struct CommandMsg *>(message)->cm_Command;
        IPTR result = 1;
        if (command == CMD_FINDCURSOR && self->onWindow_) {
            self->onWindow_(ad);
        } else {
            const struct Hook mine = ad->ad_CmdHook;
            ad->ad_CmdHook = self->swap_.saved;
            result = InvokeHook(&ad->ad_CmdHook, object, message);
            ad->ad_CmdHook = mine;
        }
        ULONG expected = command;
        if (self->awaited_.compare_exchange_strong(expected, kNone)) Signal(self->tester_, 1UL << self->doneSignal_);
        return result;
    }

    void TearDown() override {
        swap_.Restore();
        ProgramFixture::TearDown();
        if (doneSignal_ >= 0) FreeSignal(doneSignal_);
    }

    static constexpr ULONG kNone = ~ULONG(0);
    struct WinContext *first_ = nullptr;
    std::string secondRun_;
    int second_ = -1;
    CmdHookSwap swap_;
    std::function<void(struct CTAppData *)> onWindow_;
    std::atomic<ULONG> awaited_{kNone};
    struct Task *tester_ = nullptr;
    LONG doneSignal_ = -1;
};

// A filled box and a closed three-point drawing side by side in the body's view, their top `top` (1/720 inch)
// down the page, both selected (run on the window's process).
void BoxAndDrawing(struct CTAppData *ad, LONG top) {
    auto *h = static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder);
    const struct Section *s = ad->ad_CurSection;
    APTR view = ht_Lookup(h->doh_view_ht, DOB_PAGECODE(s->sec_Type, s->sec_Number, DOB_LAYER_BODY));
    ASSERT_NE(view, nullptr);
    const IPTR page = dob_Get(view, VIEWA_PageCode);
    struct Rect32 r = {720, top, 720, 540};
    const struct TagItem boxTags[] = {{DOBA_Document, IPTR(ad)}, {DOBA_ID, ++h->doh_LastID}, {DOBA_Rect, IPTR(&r)},
                                      {DOBA_Page, page},         {DOBA_Filled, 1},            {DOBA_FillColour, 3},
                                      {DOBA_LineColour, 1},      {DOBA_LineWeight, 20},       {TAG_DONE, 0}};
    auto *box = static_cast<struct DocObject *>(NewShellObjectA(nullptr, BOX_CLASS, boxTags));
    struct RenderContext *rc = ad->ad_Render;
    struct PathBuffer path = {};
    ASSERT_TRUE(path_InitBuffer(rc, &path));
    path_MoveTo(rc, &path, 0, 0);
    path_LineTo(rc, &path, 720, 0);
    path_LineTo(rc, &path, 360, 540);
    const struct TagItem drawTags[] = {{DOBA_Document, IPTR(ad)},   {DOBA_ID, ++h->doh_LastID}, {DOBA_Left, 1800},
                                       {DOBA_Top, IPTR(top + 60)},  {DRAWA_Path, IPTR(&path)},  {DOBA_Page, page},
                                       {DOBA_LineWeight, 10},       {DRAWA_Closed, 1},          {DOBA_Filled, 1},
                                       {DOBA_FillColour, 2},        {TAG_DONE, 0}};
    auto *drawing = static_cast<struct DocObject *>(NewShellObjectA(nullptr, DRAW_CLASS, drawTags));
    path_FreeBuffer(rc, &path);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(drawing, nullptr);
    for (struct DocObject *o : {box, drawing}) {
        struct dobMember add = {DOBM_ADDMEMBER, o};
        DoShellMethodA(view, &add);
        struct dobSetDevice dev = {DOBM_SETDEVICE, 0, IPTR(LONG(rc->rc_XRes)), IPTR(LONG(rc->rc_YRes))};
        DoShellMethodA(o, &dev);
    }
    gob_app_SelectObject(ad, box, SEL_HANDLES);
    gob_app_SelectObject(ad, drawing, SEL_KEEP | SEL_HANDLES);
}

// An object of the current list: its class and record but for its place (what a paste keeps), then its place,
// id and selection.
struct Seen {
    std::string record;
    LONG x = 0, y = 0;
    ULONG id = 0;
    bool selected = false;
};

std::string Hex(const void *bytes, size_t n) {
    std::string out;
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02x", static_cast<const UBYTE *>(bytes)[i]);
        out += b;
    }
    return out;
}

std::vector<Seen> Objects(struct CTAppData *ad) {
    rt_test::Settle();
    std::vector<Seen> out;
    auto *h = static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder);
    for (struct MinNode *n = h->doh_currentlist->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *o = reinterpret_cast<struct DocObject *>(n);
        Seen s;
        s.x = o->do_Rect.x;
        s.y = o->do_Rect.y;
        s.id = o->do_ID;
        s.selected = (o->do_Flags & DOBF_SELECTED) != 0;
        char text[160];
        if (SHELL_OBJECT_CLASS(o) == gob_Classes[GOB_BOX]) {
            const auto *d = static_cast<const struct ShapeData *>(SHELL_INST_DATA(gob_Classes[GOB_BOX], o));
            std::snprintf(text, sizeof text,
                          "box %ldx%ld weight %d variant %u filled %u turned %d colours %ld %ld wrap %d %d",
                          long(d->sd_Width), long(d->sd_Height), d->sd_Weight, unsigned(d->sd_Variant),
                          unsigned(d->sd_Filled), d->sd_Rotation, long(d->sd_LineColour), long(d->sd_FillColour),
                          d->sd_WrapMode, d->sd_WrapDistance);
            s.record = text;
        } else if (SHELL_OBJECT_CLASS(o) == gob_Classes[GOB_DRAW]) {
            const auto *d = static_cast<const struct DrawData *>(SHELL_INST_DATA(gob_Classes[GOB_DRAW], o));
            std::snprintf(text, sizeof text, "drawing weight %d filled %d colours %ld %ld wrap %d %d flags %lx points ",
                          d->dr_Weight, d->dr_Filled, long(d->dr_LineColour), long(d->dr_FillColour), d->dr_WrapMode,
                          d->dr_WrapDistance, static_cast<unsigned long>(d->dr_Flags));
            s.record = text + Hex(d->dr_Points, size_t(d->dr_PointsSize));
        } else {
            s.record = "another class";
        }
        s.record += " size " + std::to_string(o->do_Rect.w) + "x" + std::to_string(o->do_Rect.h);
        out.push_back(s);
    }
    return out;
}

// The second process's document: two paragraphs with indents of their own, the second with a tab stop, a tab
// and a bold run in a second font.
std::string Letter() {
    Chunk bold = Attr({"soon", 1, 14});
    bold.data[9] = TAS_BOLD;
    const Bytes file =
        Form(Join({Chunks{Dinf("VLOP3", 2), Fdta("Vera Sans.font", 0, "FONTS:"), Fdta("Vera Serif.font", 1, "FONTS:"),
                          Shd1(5, 0, "Letter"), Marker("TBDY")},
                   Para({{"Dear Ann,", 0, 12}}, Rule(720, 0, 360)),
                   Chunks{Rule(0, 1440, 0), Tabs(1, 2160), Attr({"see", 0, 12}), Chrs("see"), Attr({"\t", 0, 12, 1}),
                          Chrs("\t"), Attr({"you ", 0, 12}), Chrs("you "), bold, Chrs("soon")}}));
    return std::string(file.begin(), file.end());
}

// The second process copies its whole document; this one pastes the same paragraphs. This one copies text it
// formatted; the second pastes it into an empty document and saves it, and the file, opened here, holds it.
// The number sum's string clip, made here, pastes in the second process as plain text.
TEST_F(TwoProcesses, TextCopiedInOneProcessPastesInTheOther) {
    rt_test::Clock::Freeze({2026, 12, 28, 9, 0});   // presses far apart: a drag is never part of a double click
    WriteFile(HomeDir() + "/letter.sb", Letter());
    // the letter as this process opens it: what a paste of all of it must give
    struct CTAppData *ad = Open("Home:letter.sb");
    ASSERT_NE(ad, nullptr);
    const std::string letter = Describe(ad);
    ASSERT_EQ(sb_test::BodyText(ad), "Dear Ann,|see\tyou soon");
    ASSERT_EQ(EndFirst(), 0);

    ad = StartFirst();
    ASSERT_NE(ad, nullptr);
    ASSERT_NO_FATAL_FAILURE(StartSecond({"-W", "Home:letter.sb"}));
    Answer a = Send("CMD 19");   // Select All
    ASSERT_EQ(a.rc, 0) << a.result;
    EXPECT_EQ(a.result, "Dear Ann,|see\tyou soon");
    ASSERT_EQ(Send("CMD 16").rc, 0);   // Copy
    Pick(1, 4, CMD_PASTE);       // Edit / Paste here
    EXPECT_EQ(Describe(ad), letter);

    // formatted here: all of it italic and 18 points (as the tool bar sends them), then copied
    Pick(1, 6, CMD_SELECTALL);   // Edit / Select All
    Command(CMD_ITALIC);
    Command(CMD_SIZE18);
    const std::string formatted = Describe(ad);
    ASSERT_NE(formatted, letter);
    Pick(1, 3, CMD_COPY);   // Edit / Copy
    ASSERT_EQ(Send("CMD 14 1").result, "");   // a new document, no question
    a = Send("CMD 17");                        // Paste
    ASSERT_EQ(a.rc, 0);
    EXPECT_EQ(a.result, "Dear Ann,|see\tyou soon");
    ASSERT_EQ(Send("CMD 5 Home:back.sb 0").rc, 0);   // saved under that name in its own format

    // the number sum's string clip
    Command(CMD_CLEARDOC, 1);
    ASSERT_TRUE(rt_test::TypeText("10\n20\n40"));
    rt_test::Settle();
    Command(CMD_TOOLMODE, 0);
    ASSERT_NO_FATAL_FAILURE(SumFirstTwoLines(ad));
    ASSERT_EQ(Send("CMD 14 1").result, "");
    a = Send("CMD 17");
    EXPECT_EQ(a.rc, 0);
    EXPECT_EQ(a.result, "30");
    EXPECT_EQ(EndSecond(), 0);

    AnswerEasy("Save changes made to document?", 1);   // No
    ASSERT_EQ(EndFirst(), 0);
    ad = Open("Home:back.sb");
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(Describe(ad), formatted);
    EXPECT_EQ(EndFirst(), 0);
}

// Copied here with the copied objects in sight, pasted here twice: each set lands an eighth of an inch right of
// and below where it was copied from, takes fresh ids and is the selection; the originals stay as they were.
TEST_F(TwoProcesses, ObjectsPastedInSightLandAnEighthOfAnInchFromWhereTheyWereCopied) {
    struct CTAppData *ad = StartFirst();
    ASSERT_NE(ad, nullptr);
    ASSERT_TRUE(rt_test::TypeText("Shapes"));
    rt_test::Settle();   // every key taken before the tool changes: a key leaves the pointer tool
    Command(CMD_TOOLMODE, 1);   // the pointer tool
    OnWindow([](struct CTAppData *a) { BoxAndDrawing(a, kInSight); });
    const std::vector<Seen> originals = Objects(ad);
    ASSERT_EQ(originals.size(), 2u);
    Pick(1, 3, CMD_COPY);   // Edit / Copy
    auto *h = static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder);
    for (int paste = 1; paste <= 2; ++paste) {
        SCOPED_TRACE(paste);
        const ULONG last = h->doh_LastID;
        Pick(1, 4, CMD_PASTE);   // Edit / Paste
        const std::vector<Seen> all = Objects(ad);
        ASSERT_EQ(all.size(), 2u + 2u * unsigned(paste));
        for (size_t i = 0; i < all.size() - 2; ++i) EXPECT_FALSE(all[i].selected) << i;
        for (size_t i = 0; i < 2; ++i) {
            const Seen &o = originals[i], &p = all[all.size() - 2 + i];
            EXPECT_EQ(all[i].x, o.x);
            EXPECT_EQ(all[i].y, o.y);
            EXPECT_EQ(p.record, o.record);
            EXPECT_EQ(p.x, o.x + 90);
            EXPECT_EQ(p.y, o.y + 90);
            EXPECT_GT(p.id, last);
            EXPECT_TRUE(p.selected);
        }
        EXPECT_NE(all[all.size() - 2].id, all.back().id);
        EXPECT_EQ(h->doh_ActiveObject, reinterpret_cast<struct DocObject *>(h->doh_currentlist->mlh_TailPred));
    }
    AnswerEasy("Save changes made to document?", 1);   // No
    EXPECT_EQ(EndFirst(), 0);
}

// A box and a drawing copied here paste in the second process; copied there again, they paste here: the same
// records, fresh ids here, the layout of the set kept, and an eighth of an inch further for each paste in sight.
TEST_F(TwoProcesses, ObjectsCopiedInOneProcessPasteInTheOther) {
    struct CTAppData *ad = StartFirst();
    ASSERT_NE(ad, nullptr);
    ASSERT_TRUE(rt_test::TypeText("Shapes"));
    rt_test::Settle();   // every key taken before the tool changes: a key leaves the pointer tool
    Command(CMD_TOOLMODE, 1);
    OnWindow([](struct CTAppData *a) { BoxAndDrawing(a, kInSight); });
    const std::vector<Seen> originals = Objects(ad);
    ASSERT_EQ(originals.size(), 2u);
    Pick(1, 3, CMD_COPY);   // Edit / Copy

    ASSERT_NO_FATAL_FAILURE(StartSecond({"-W"}));
    EXPECT_EQ(Send("CMD 17").rc, 0);        // Paste: the objects
    EXPECT_EQ(Send("CMD 57 1 1").rc, 0);    // the pointer tool, the pasted objects still selected
    EXPECT_EQ(Send("CMD 16").rc, 0);        // Copy
    EXPECT_EQ(EndSecond(), 0);

    auto *h = static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder);
    const ULONG last = h->doh_LastID;
    Pick(1, 4, CMD_PASTE);   // Edit / Paste
    const std::vector<Seen> all = Objects(ad);
    ASSERT_EQ(all.size(), 4u);
    for (size_t i = 0; i < 2; ++i) {
        const Seen &o = originals[i], &p = all[2 + i];
        EXPECT_FALSE(all[i].selected);
        EXPECT_EQ(p.record, o.record);
        EXPECT_EQ(p.x, o.x + 180);
        EXPECT_EQ(p.y, o.y + 180);
        EXPECT_GT(p.id, last);
        EXPECT_TRUE(p.selected);
    }
    EXPECT_NE(all[2].id, all[3].id);
    AnswerEasy("Save changes made to document?", 1);
    EXPECT_EQ(EndFirst(), 0);
}

// Copied out of the window's sight, a paste comes to the window: the set's top edge a fifth of an inch below the
// top of what the window shows, its x and its layout kept.
TEST_F(TwoProcesses, ObjectsPastedOutOfSightComeToTheTopOfTheWindow) {
    struct CTAppData *ad = StartFirst();
    ASSERT_NE(ad, nullptr);
    ASSERT_TRUE(rt_test::TypeText("Shapes"));
    rt_test::Settle();
    Command(CMD_TOOLMODE, 1);
    struct RenderContext *rc = ad->ad_Render;
    struct Rect32 visible;
    rc_VisibleRect(rc, &visible);
    // on the page, just below what the window shows
    const LONG below = (visible.y + visible.h) * 720 / rc->rc_YRes + 100;
    OnWindow([below](struct CTAppData *a) { BoxAndDrawing(a, below); });
    const std::vector<Seen> originals = Objects(ad);
    ASSERT_EQ(originals.size(), 2u);
    Pick(1, 3, CMD_COPY);
    Pick(1, 4, CMD_PASTE);
    const std::vector<Seen> all = Objects(ad);
    ASSERT_EQ(all.size(), 4u);
    const LONG visibleTop = visible.y * 720 / rc->rc_YRes;
    const LONG top = std::min(originals[0].y, originals[1].y);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(all[2 + i].record, originals[i].record);
        EXPECT_EQ(all[2 + i].x, originals[i].x);
        EXPECT_EQ(all[2 + i].y - originals[i].y, visibleTop + 144 - top);
        EXPECT_TRUE(all[2 + i].selected);
    }
    AnswerEasy("Save changes made to document?", 1);
    EXPECT_EQ(EndFirst(), 0);
}

} // namespace
