/*
 * Runs test windows on processes of their own and answers the commands that reach them. Open
 * starts windowProcess, which opens the window, makes its host, signals the opening task and
 * enters the window loop; Close breaks that loop and waits for a second signal. In between, hook
 * records the commands under the window's lock and turns their names into return codes and result
 * blocks. Both handshakes share SIGF_SINGLE, so a window must be closed from the task that opened
 * it. RunLine and Said find a script's output in the debug lines by the host's port name.
 */
#include "rexx_fixture.h"

#include "testkit/fixture.h"

#include "plat/reqscript.h"

#include <chrono>
#include <cstring>
#include <thread>

struct QvShellBase *QvShellBase = nullptr;

namespace rexx_test {

namespace {

// In microseconds, as rt_WaitTimeout counts here: five seconds.
constexpr UQUAD kSafety = 5000000;

// windowProcess puts the TestWindow into the hook's h_Data, so callbacks that get only the context
// can find it.
TestWindow *of(struct WinContext *wc) { return static_cast<TestWindow *>(wc->wc_EventHook.h_Data); }

// The block comes from the window's own pool, with one byte more for the terminator: "[a]" takes
// 4. An empty text still makes a block, which keeps an empty result apart from none (NULL).
void setResult(struct WinContext *wc, const std::string &text) {
    auto *block = static_cast<STRPTR>(AllocPoolMem(&wc->wc_GUI.gui_Pool, text.size() + 1));
    std::memcpy(block, text.c_str(), text.size() + 1);
    wc->wc_MacroResult = block;
}

// RC n · RESULT text · RESULTRC n text · ECHO text ([text]) · STATUS PORTNAME · WAIT ms · BIGRC (0x10005) ·
// ENDLOOP ms (ends the loop after waiting)
CONST_STRPTR const kModalStrings[] = {"T", "Modal", nullptr};

UWORD modalInit(struct WinContext *req, struct RequesterLayout *layout, APTR hookData) {
    struct TemplateEntry buf;
    if (!InitRequesterGroup(req, &buf, 2, 0, -1, ROWSTYLE_OK_CANCEL)) return 0;
    return FinishRequesterLayout(req, layout, hookData) ? 1 : 0;
}

UWORD modalEnd(struct EndCheckMsg *) {
    rt_WaitTimeout(0, 300000);   // the requester stays open a while: commands arrive meanwhile
    return 0;
}

// Runs inside the hook and returns only when the requester is done, so its answer has to be loaded
// first. inModal brackets the call: commands that enter the hook meanwhile are counted in
// servedInModal.
void runModal(TestWindow *w, struct WinContext *wc) {
    struct RequesterDesc d;
    std::memset(&d, 0, sizeof d);
    d.rd_StringTable = kModalStrings;
    d.rd_Section = "T";
    d.rd_InitHook = reinterpret_cast<APTR>(modalInit);
    d.rd_EndHook = reinterpret_cast<APTR>(modalEnd);
    d.rd_DataSize = 8;
    rt_ReqScriptLoad("answer modal \"Modal\"\n  press ok\n");
    w->inModal = true;
    DoModalRequester(wc, &d);
    w->inModal = false;
}

// For a command the return value is its RC. The name is recorded as it came and compared in
// capitals; an unknown name gives 0 and no result.
IPTR hook(struct Hook *h, APTR object, APTR message) {
    auto *w = static_cast<TestWindow *>(h->h_Data);
    auto *wc = static_cast<struct WinContext *>(object);
    auto *ev = static_cast<struct WinEvent *>(message);
    if (ev->we_Type == WEV_IDCMP && w->modalOnKey.load()) {
        auto *im = static_cast<struct IntuiMessage *>(ev->we_Message);
        // Bit 0x80 of a raw key code marks the release, so one key stroke opens one requester, not
        // two.
        if (im->Class == IDCMP_RAWKEY && !(im->Code & 0x80)) runModal(w, wc);
        return IPTR(-2);
    }
    if (ev->we_Type != WEV_REXX) return 1;
    if (w->inModal.load()) w->servedInModal++;
    std::string name = static_cast<const char *>(ev->we_Message);
    std::string args = static_cast<const char *>(ev->we_Extra);
    {
        // The lock ends with this block, before any wait below; otherwise count() and last() would
        // block the test while a command is held.
        std::lock_guard<std::mutex> lk(w->lock);
        TestWindow::Seen s;
        s.name = name;
        s.args = args;
        s.flags = ev->we_Flags;
        s.resultWasClear = wc->wc_MacroResult == nullptr;
        w->seen.push_back(s);
    }
    // the macro library writes a newline over the terminator while it parses
    static_cast<char *>(ev->we_Extra)[args.size()] = '\n';
    // Needs room for args.size() + 2 bytes: "5" becomes '5', newline, NUL. name and args are
    // copies, so the branches below still see the old text.
    static_cast<char *>(ev->we_Extra)[args.size() + 1] = '\0';
    if (int hold = w->holdInHook.load()) rt_WaitTimeout(0, UQUAD(hold) * 1000);
    for (auto &c : name) c = char(toupper(static_cast<unsigned char>(c)));
    if (name == "RC") return IPTR(std::atol(args.c_str()));
    if (name == "RESULT") {
        setResult(wc, args);
        return 0;
    }
    if (name == "RESULTRC") {
        // "10 partly" has its blank at 2: RESULT is "partly", and atol stops at the blank and
        // gives 10. Without a blank RESULT is an empty text.
        const size_t sp = args.find(' ');
        setResult(wc, sp == std::string::npos ? "" : args.substr(sp + 1));
        return IPTR(std::atol(args.c_str()));
    }
    if (name == "ECHO") {
        setResult(wc, "[" + args + "]");
        return 0;
    }
    if (name == "STATUS" && strcasecmp(args.c_str(), "portname") == 0) {
        setResult(wc, GetARexxPortName(static_cast<struct ARexxHost *>(wc->wc_RexxHost)));
        return 0;
    }
    if (name == "WAIT") {
        rt_WaitTimeout(0, UQUAD(std::atol(args.c_str())) * 1000);
        return 0;
    }
    if (name == "BIGRC") return 0x10005;
    if (name == "ENDLOOP") {   // the window ends after this command (its host with it)
        rt_WaitTimeout(0, UQUAD(std::atol(args.c_str())) * 1000);
        wc->wc_GUI.wc_EndLoop = 1;
        return 0;
    }
    return 0;
}

void errorFn(struct WinContext *wc, LONG error, LONG severity) {
    TestWindow *w = of(wc);
    // Tells whether the call came on the window's own process; the counter is atomic and needs no
    // lock.
    if (reinterpret_cast<struct Task *>(FindTask(nullptr)) != w->process) w->errorsElsewhere++;
    std::lock_guard<std::mutex> lk(w->lock);
    w->errors.emplace_back(error, severity);
}

void freeFn(struct WinContext *wc) {
    // as the program does in its free function
    DeleteARexxHost(static_cast<struct ARexxHost *>(wc->wc_RexxHost));
    wc->wc_RexxHost = nullptr;
}

WORD closeFn(struct WinContext *) { return 1; }

CONST_STRPTR const kStrings[] = {"APPLTEXT", "ARexx test", nullptr};

void windowProcess(APTR arg) {
    auto *w = static_cast<TestWindow *>(arg);
    w->process = reinterpret_cast<struct Task *>(FindTask(nullptr));
    struct AppWindowDesc d;
    std::memset(&d, 0, sizeof d);
    d.awd_ScreenType = WBENCHSCREEN;
    d.awd_Strings = kStrings;
    d.awd_Section = "APPLTEXT";
    d.awd_EventHook.h_Entry = hook;
    d.awd_EventHook.h_Data = w;
    d.awd_CloseFn = closeFn;
    d.awd_FreeFn = freeFn;
    d.awd_DataSize = 64;
    d.awd_Left = 10;
    d.awd_Top = 20;
    d.awd_Width = 300;
    d.awd_Height = 200;
    d.awd_MaxWidth = d.awd_MaxHeight = -1;
    d.awd_MinWidth = 100;
    d.awd_MinHeight = 100;
    const WORD flags[7] = {1, 1, 1, 1, 0, 1, 0};
    std::memcpy(d.awd_Flags, flags, sizeof flags);
    w->wc = OpenAppWindow(&d, 1);
    if (w->wc) {
        w->host = CreateARexxHost("Scribo", 0);
        w->wc->wc_RexxHost = w->host;
        w->wc->wc_RexxErrorFn = w->host ? errorFn : nullptr;
        if (w->host) w->port = GetARexxPortName(w->host);
    }
    // Sent on failure too, or Open would wait its full time. wc, host and port are set before it,
    // and the opener reads them only after it.
    Signal(w->parent, SIGF_SINGLE);
    if (!w->wc) return;
    RunWindowLoop(w->wc);
    CloseAppWindow(w->wc);
    // Set before the signal because Close checks it as soon as it wakes. wc keeps its old value
    // after the close, so this flag is what tells that the window is gone.
    w->finished = true;
    Signal(w->parent, SIGF_SINGLE);
}

} // namespace

void RexxFixture::TearDown() {
    for (auto &w : open_)
        if (w->wc && !w->finished.load()) Close(*w);
    open_.clear();
    qvs_test::ShellFixture::TearDown();
}

TestWindow &RexxFixture::Open() {
    // Held by pointer, so the reference returned and the process's argument stay valid when open_
    // grows.
    open_.push_back(std::make_unique<TestWindow>());
    TestWindow &w = *open_.back();
    w.parent = reinterpret_cast<struct Task *>(FindTask(nullptr));
    // Drops a signal left by a window that ended by itself (ENDLOOP), which would end the wait
    // below at once.
    SetSignal(0, SIGF_SINGLE);
    if (!rt_CreateProcess("rexx test window", windowProcess, &w, 0) ||
        rt_WaitTimeout(SIGF_SINGLE, kSafety) != SIGF_SINGLE || !w.wc || !w.host)
        ADD_FAILURE() << "no test window with a host";
    return w;
}

void RexxFixture::Close(TestWindow &w) {
    SetSignal(0, SIGF_SINGLE);
    Signal(w.process, SIGBREAKF_CTRL_C);
    ASSERT_EQ(rt_WaitTimeout(SIGF_SINGLE, kSafety), SIGF_SINGLE);
    ASSERT_TRUE(w.finished.load());
}

bool RexxFixture::WaitFor(const std::function<bool()> &cond, int millis) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
    // The condition is tried before the clock, so it is checked at least once even with millis 0.
    while (!cond()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Counts the `done` lines instead of looking for one, as earlier calls left theirs in the output.
// The added line also ends what Said returns, so a test finds its own last line at size() - 2.
bool RexxFixture::RunLine(TestWindow &w, const std::string &line, ULONG flags) {
    const std::string done = "[REXX] " + w.port + ": done";
    const size_t before = Debug().Count(done);
    if (!SendARexxCommand(w.host, (line + "; say 'done'").c_str(), flags | REXXF_COMMANDLINE)) return false;
    return WaitFor([&] { return Debug().Count(done) > before; });
}

std::vector<std::string> RexxFixture::Said(const TestWindow &w) {
    const std::string prefix = "[REXX] " + w.port + ": ";
    std::vector<std::string> out;
    for (const std::string &l : Debug().Lines()) {
        const size_t at = l.find(prefix);
        if (at != std::string::npos) out.push_back(l.substr(at + prefix.size()));
    }
    return out;
}

} // namespace rexx_test
