// The SDL backend in a real X server: what the program draws shows in the host window's pixels on the X
// display, and keys and the mouse given to the X server arrive as the program's input.
#include "xhost.h"

#include "plat/display.h"
#include "plat/graphics.h"
#include "plat/clipboard.h"
#include "plat/intuition.h"
#include "plat/keymap.h"
#include "testkit/fixture.h"
#include "testkit/input.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace {

using sdltest::Image;

struct Mode {
    const char *wbMode;   // SCRIBORA_WBMODE
    int scale;            // host pixels per screen pixel
};
void PrintTo(const Mode &m, std::ostream *os) { *os << m.wbMode; }

class SdlDisplay : public rt_test::SysrootFixture, public ::testing::WithParamInterface<Mode> {
protected:
    void SetUp() override {
        std::string error;
        if (!xvfb_.Start(&error)) GTEST_FAIL() << "no X display for the SDL backend: " << error;
        saveEnv("DISPLAY", xvfb_.Display().c_str());
        saveEnv("SCRIBORA_DISPLAY", "sdl");
        saveEnv("SCRIBORA_WBMODE", GetParam().wbMode);
        saveEnv("WAYLAND_DISPLAY", nullptr);
        SysrootFixture::SetUp();
        started_ = true;
    }

    void TearDown() override {
        if (win_) CloseWindow(win_);
        if (started_) SysrootFixture::TearDown();
        for (auto &[name, value] : saved_)
            value.first ? ::setenv(name.c_str(), value.second.c_str(), 1) : ::unsetenv(name.c_str());
        xvfb_.Stop();
    }

    void saveEnv(const char *name, const char *value) {
        const char *old = std::getenv(name);
        saved_.push_back({name, {old != nullptr, old ? old : ""}});
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }

    struct Window *Open(ULONG idcmp) {
        struct TagItem tags[] = {{WA_Left, 40},     {WA_Top, 30},       {WA_Width, 300},
                                 {WA_Height, 150},  {WA_IDCMP, idcmp},  {WA_Flags, WFLG_ACTIVATE | WFLG_DRAGBAR},
                                 {WA_Title, IPTR("sdl")}, {TAG_DONE, 0}};
        win_ = OpenWindowTagList(nullptr, tags);
        return win_;
    }

    // The host window on the X display: its position and size.
    bool FindHostWindow(std::string *id, int *x, int *y, int *w, int *h) {
        std::string out;
        if (sdltest::Run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Scribora$"}, &out, 10000) != 0)
            return false;
        std::istringstream ids(out);
        if (!(ids >> *id)) return false;
        if (sdltest::Run({"xdotool", "getwindowgeometry", *id}, &out, 5000) != 0) return false;
        const size_t p = out.find("Position: "), g = out.find("Geometry: ");
        if (p == std::string::npos || g == std::string::npos) return false;
        return std::sscanf(out.c_str() + p, "Position: %d,%d", x, y) == 2 &&
               std::sscanf(out.c_str() + g, "Geometry: %dx%d", w, h) == 2;
    }

    // Screenshots of the X display until probe accepts one (real time, bounded).
    template <class Probe> bool WaitForScreen(Probe probe, Image *shot, unsigned millis = 10000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
        std::string error;
        do {
            if (!sdltest::Screenshot(shot, &error)) {
                ADD_FAILURE() << error;
                return false;
            }
            if (probe(*shot)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }

    // Messages of the classes wanted that reach the window within millis of real time, up to count.
    struct Msg {
        ULONG cls;
        UWORD code, qual;
        WORD x, y;
    };
    std::vector<Msg> Collect(size_t count, unsigned millis = 10000) {
        std::vector<Msg> got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
        while (got.size() < count && std::chrono::steady_clock::now() < end) {
            while (auto *im = reinterpret_cast<struct IntuiMessage *>(GetMsg(win_->UserPort))) {
                if (!(im->Class == IDCMP_RAWKEY && (im->Qualifier & IEQUALIFIER_REPEAT)))
                    got.push_back({im->Class, im->Code, im->Qualifier, im->MouseX, im->MouseY});
                ReplyMsg(&im->ExecMessage);
            }
            rt_WaitTimeout(1UL << win_->UserPort->mp_SigBit, 100000);
        }
        return got;
    }

    std::string HostFailure() {
        std::string s = "the host display " + xvfb_.Display() + "; debug output:";
        for (const std::string &l : Debug().Lines()) s += "\n  " + l;
        return s;
    }

    sdltest::Xvfb xvfb_;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_;
    bool started_ = false;
    struct Window *win_ = nullptr;
};

// The rectangle the program fills shows in the X server's own pixels, at the screen's scale.
TEST_P(SdlDisplay, FilledRectangleShowsOnTheXDisplay) {
    const int sc = GetParam().scale;
    struct Window *w = Open(0);
    ASSERT_NE(w, nullptr);
    SetAPen(w->RPort, 3);
    RectFill(w->RPort, 50, 40, 149, 89);   // screen 90..189 x 70..119
    const ULONG blue = rt_test::ScreenPixel(w->WScreen, 100, 80);
    ASSERT_EQ(blue, 0x6688BBu);
    ASSERT_NE(rt_test::ScreenPixel(w->WScreen, 89, 80), blue);

    std::string id;
    int hx = 0, hy = 0, hw = 0, hh = 0;
    ASSERT_TRUE(FindHostWindow(&id, &hx, &hy, &hw, &hh)) << HostFailure();
    EXPECT_EQ(hw, w->WScreen->Width * sc);
    EXPECT_EQ(hh, w->WScreen->Height * sc);

    struct Probe {
        int x, y;
        bool inside;
    };
    const Probe probes[] = {{90, 70, true},  {189, 119, true}, {140, 95, true},
                            {89, 95, false}, {190, 95, false}, {140, 69, false}, {140, 120, false}};
    auto at = [&](const Image &img, int x, int y, int dx, int dy) { return img.At(hx + x * sc + dx, hy + y * sc + dy); };
    Image shot;
    const bool shown = WaitForScreen([&](const Image &img) { return at(img, 140, 95, 0, 0) == blue; }, &shot);
    ASSERT_TRUE(shown) << "the rectangle never reached the X display; host pixel 0x" << std::hex << at(shot, 140, 95, 0, 0);
    for (const Probe &p : probes)
        for (int d = 0; d < sc; d++)   // every host pixel of a scaled screen pixel
            EXPECT_EQ(at(shot, p.x, p.y, d, d) == blue, p.inside)
                << "screen (" << p.x << "," << p.y << ") host +" << d << ": 0x" << std::hex << at(shot, p.x, p.y, d, d);
}

// Keys pressed at the X server arrive as raw key codes of their positions, with their qualifiers.
TEST_P(SdlDisplay, XKeysArriveAsRawKeys) {
    struct Window *w = Open(IDCMP_RAWKEY);
    ASSERT_NE(w, nullptr);
    std::string id;
    int hx = 0, hy = 0, hw = 0, hh = 0;
    ASSERT_TRUE(FindHostWindow(&id, &hx, &hy, &hw, &hh)) << HostFailure();
    // no window manager: the keyboard goes where the focus was put and the pointer is
    ASSERT_EQ(sdltest::Run({"xdotool", "windowfocus", id}, nullptr, 5000), 0);
    ASSERT_EQ(sdltest::Run({"xdotool", "mousemove", "--sync", std::to_string(hx + 10), std::to_string(hy + 10)}, nullptr,
                           5000), 0);
    // the focus arriving may report keys the X server holds: they are not part of what is typed here
    Collect(100, 300);
    ASSERT_EQ(sdltest::Run({"xdotool", "key", "h", "shift+Up", "F1", "F11", "KP_Add", "ctrl+a"}, nullptr, 10000), 0);

    struct Want {
        UWORD code, qual;   // qual: bits that must be set
    };
    const Want want[] = {{0x25, 0},
                         {0xA5, 0},
                         {RAWKEY_LSHIFT, IEQUALIFIER_LSHIFT},
                         {0x4C, IEQUALIFIER_LSHIFT},
                         {RAWKEY_LSHIFT | 0x80, 0},   // xdotool lets go of the qualifier first
                         {0xCC, 0},
                         {0x50, 0},
                         {0xD0, 0},
                         {0x5F, 0},   // F11 is Help
                         {0xDF, 0},
                         {0x5E, IEQUALIFIER_NUMERICPAD},
                         {0xDE, IEQUALIFIER_NUMERICPAD},
                         {RAWKEY_CONTROL, IEQUALIFIER_CONTROL},
                         {0x20, IEQUALIFIER_CONTROL},
                         {RAWKEY_CONTROL | 0x80, 0},
                         {0xA0, 0}};
    const std::vector<Msg> got = Collect(std::size(want));
    std::ostringstream seen;
    for (const Msg &m : got) seen << std::hex << " " << m.code << "/" << m.qual;
    ASSERT_EQ(got.size(), std::size(want)) << "keys:" << seen.str() << "\n" << HostFailure();
    for (size_t i = 0; i < got.size(); i++) {
        EXPECT_EQ(got[i].cls, ULONG(IDCMP_RAWKEY)) << i;
        EXPECT_EQ(got[i].code, want[i].code) << "key " << i;
        EXPECT_EQ(got[i].qual & want[i].qual, want[i].qual) << "key " << i << " qualifier 0x" << std::hex << got[i].qual;
    }
    EXPECT_FALSE(got[1].qual & IEQUALIFIER_LSHIFT);   // the h before the Shift
}

// The PC keys beside the cursor keys arrive as their raw keys, and a notch of the wheel as a wheel key's press
// and release (up for a turn away from the user).
TEST_P(SdlDisplay, PcKeysAndTheWheelArriveAsRawKeys) {
    struct Window *w = Open(IDCMP_RAWKEY);
    ASSERT_NE(w, nullptr);
    std::string id;
    int hx = 0, hy = 0, hw = 0, hh = 0;
    ASSERT_TRUE(FindHostWindow(&id, &hx, &hy, &hw, &hh)) << HostFailure();
    ASSERT_EQ(sdltest::Run({"xdotool", "windowfocus", id}, nullptr, 5000), 0);
    ASSERT_EQ(sdltest::Run({"xdotool", "mousemove", "--sync", std::to_string(hx + 10), std::to_string(hy + 10)}, nullptr,
                           5000), 0);
    Collect(100, 300);
    ASSERT_EQ(sdltest::Run({"xdotool", "key", "Prior", "Next", "Home", "End"}, nullptr, 10000), 0);
    ASSERT_EQ(sdltest::Run({"xdotool", "click", "4", "click", "5"}, nullptr, 10000), 0);
    const UWORD want[] = {RAWKEY_PAGEUP,   RAWKEY_PAGEUP | 0x80, RAWKEY_PAGEDOWN, RAWKEY_PAGEDOWN | 0x80,
                          RAWKEY_HOME,     RAWKEY_HOME | 0x80,   RAWKEY_END,      RAWKEY_END | 0x80,
                          NM_WHEEL_UP,     NM_WHEEL_UP | 0x80,   NM_WHEEL_DOWN,   NM_WHEEL_DOWN | 0x80};
    const std::vector<Msg> got = Collect(std::size(want));
    std::ostringstream seen;
    for (const Msg &m : got) seen << std::hex << " " << m.code;
    ASSERT_EQ(got.size(), std::size(want)) << "keys:" << seen.str() << "\n" << HostFailure();
    for (size_t i = 0; i < got.size(); i++) EXPECT_EQ(got[i].code, want[i]) << "key " << i << ":" << seen.str();
}

// Unit 0 of the clipboard meets the X clipboard: a text clip written there is what another program pastes
// (as UTF-8), and text another program copies is the text clip the next read of unit 0 finds, read by the
// UTF-8 rule (a character outside ISO-8859-1 is a '?'). An object clip written after it makes the host's
// older text lose.
TEST_P(SdlDisplay, UnitZeroMeetsTheHostClipboard) {
    ASSERT_NE(Open(0), nullptr);
    std::string id;
    int hx = 0, hy = 0, hw = 0, hh = 0;
    ASSERT_TRUE(FindHostWindow(&id, &hx, &hy, &hw, &hh)) << HostFailure();
    struct MsgPort *port = CreateMsgPort();
    ASSERT_NE(port, nullptr);
    auto *io = reinterpret_cast<struct IOClipReq *>(CreateIORequest(port, sizeof(struct IOClipReq)));
    ASSERT_NE(io, nullptr);
    ASSERT_EQ(OpenDevice(reinterpret_cast<CONST_STRPTR>(CLIPBOARDNAME), PRIMARY_CLIP, reinterpret_cast<struct IORequest *>(io), 0), 0);
    auto write = [&](const std::string &clip) {
        io->io_Command = CMD_WRITE;
        io->io_ClipID = 0;
        io->io_Offset = 0;
        io->io_Data = reinterpret_cast<STRPTR>(const_cast<char *>(clip.data()));
        io->io_Length = ULONG(clip.size());
        ASSERT_EQ(DoIO(reinterpret_cast<struct IORequest *>(io)), 0);
        io->io_Command = CMD_UPDATE;
        ASSERT_EQ(DoIO(reinterpret_cast<struct IORequest *>(io)), 0);
    };
    auto read = [&]() {
        std::string clip(4096, '\0');
        io->io_Command = CMD_READ;
        io->io_ClipID = 0;
        io->io_Offset = 0;
        io->io_Data = clip.data();
        io->io_Length = ULONG(clip.size());
        DoIO(reinterpret_cast<struct IORequest *>(io));
        clip.resize(io->io_Actual);
        io->io_Length = 1;   // to the end: the read is let go
        while (io->io_Actual) DoIO(reinterpret_cast<struct IORequest *>(io));
        return clip;
    };
    auto ftxt = [](const std::string &text) {
        std::string chrs = text + (text.size() % 2 ? std::string(1, '\0') : "");
        auto be = [](size_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
        return "FORM" + be(12 + chrs.size()) + "FTXTCHRS" + be(text.size()) + chrs;
    };
    auto hostText = [&](std::string *out) {
        return sdltest::Run({"xclip", "-o", "-selection", "clipboard"}, out, 5000) == 0;
    };
    auto waitFor = [](auto done) {
        for (int i = 0; i < 100; i++) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return done();
    };

    write(ftxt("caf\xE9 au lait"));
    std::string pasted;
    EXPECT_TRUE(waitFor([&] { return hostText(&pasted) && pasted == "caf\xC3\xA9 au lait"; })) << pasted;
    EXPECT_EQ(read(), ftxt("caf\xE9 au lait")) << "our own text came back as the host's";

    ASSERT_EQ(sdltest::Run({"sh", "-c", "printf 'na\\303\\257ve \\342\\202\\254' | xclip -i -selection clipboard "
                                        ">/dev/null 2>&1"}, nullptr, 5000), 0);
    std::string clip;
    EXPECT_TRUE(waitFor([&] { return (clip = read()) == ftxt("na\xEFve ?"); })) << clip;
    // the host keeps the text: another program pastes it still
    EXPECT_TRUE(waitFor([&] { return hostText(&pasted) && pasted == "na\xC3\xAFve \xE2\x82\xAC"; })) << pasted;

    // an object clip after it: its own, whatever the host held
    const std::string object = "FORM" + std::string("\0\0\0\x04", 4) + "DRAW";
    write(object);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(read(), object);
    CloseDevice(reinterpret_cast<struct IORequest *>(io));
    DeleteIORequest(reinterpret_cast<struct IORequest *>(io));
    DeleteMsgPort(port);
}

// A click at the X server arrives at the screen position under it, and the window's pointer image is
// drawn there.
TEST_P(SdlDisplay, ClickArrivesAtItsScreenPositionUnderThePointerImage) {
    const int sc = GetParam().scale;
    struct Window *w = Open(IDCMP_MOUSEBUTTONS);
    ASSERT_NE(w, nullptr);
    SetRGB32(&w->WScreen->ViewPort, 19, 0xFFFFFFFF, 0, 0xFFFFFFFF);   // sprite colour 3
    static UWORD block[2 + 2 * 4 + 2] = {0, 0, 0xF000, 0xF000, 0xF000, 0xF000, 0xF000, 0xF000, 0xF000, 0xF000, 0, 0};
    SetPointer(w, block, 4, 16, 0, 0);

    std::string id;
    int hx = 0, hy = 0, hw = 0, hh = 0;
    ASSERT_TRUE(FindHostWindow(&id, &hx, &hy, &hw, &hh)) << HostFailure();
    const int sx = 200, sy = 120;   // screen position, inside the window
    ASSERT_EQ(sdltest::Run({"xdotool", "mousemove", "--sync", std::to_string(hx + sx * sc), std::to_string(hy + sy * sc),
                            "click", "1"},
                           nullptr, 5000), 0);
    const std::vector<Msg> got = Collect(2);
    ASSERT_EQ(got.size(), 2u) << HostFailure();
    EXPECT_EQ(got[0].code, UWORD(SELECTDOWN));
    EXPECT_EQ(got[0].x, sx - w->LeftEdge);
    EXPECT_EQ(got[0].y, sy - w->TopEdge);
    EXPECT_EQ(got[1].code, UWORD(SELECTUP));

    auto at = [&](const Image &img, int x, int y) { return img.At(hx + x * sc, hy + y * sc); };
    Image shot;
    EXPECT_TRUE(WaitForScreen([&](const Image &img) { return at(img, sx, sy) == 0xFF00FFu && at(img, sx + 3, sy + 3) == 0xFF00FFu; },
                              &shot))
        << "no pointer image at the click; host pixel 0x" << std::hex << at(shot, sx, sy);
    EXPECT_NE(at(shot, sx + 4, sy), 0xFF00FFu);   // four pixels wide
}

// Nothing changes, nothing is composed: ticks without input leave the frame count where it was. While no frame
// may be composed (as while a slow one is), keys still arrive, and the change shows once frames go on.
TEST_P(SdlDisplay, AnIdleScreenIsNotComposedAndKeysPassAHeldFrame) {
    const int sc = GetParam().scale;
    struct Window *w = Open(IDCMP_RAWKEY);
    ASSERT_NE(w, nullptr);
    std::string id;
    int hx = 0, hy = 0, hw = 0, hh = 0;
    ASSERT_TRUE(FindHostWindow(&id, &hx, &hy, &hw, &hh)) << HostFailure();
    // until the host's own first events (map, expose, focus) are through
    ULONG frames = rt_HostDisplayFrames();
    for (int still = 0, i = 0; still < 10 && i < 400; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        const ULONG now = rt_HostDisplayFrames();
        still = now == frames ? still + 1 : 0;
        frames = now;
    }
    rt_test::Tick(10);
    rt_test::Settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(rt_HostDisplayFrames(), frames) << "composed with nothing changed";

    rt_HostDisplayHold(TRUE);
    SetAPen(w->RPort, 3);
    RectFill(w->RPort, 50, 40, 99, 69);
    const ULONG held = rt_HostDisplayFrames();
    ASSERT_EQ(sdltest::Run({"xdotool", "key", "--window", id, "a"}, nullptr, 5000), 0);
    const std::vector<Msg> got = Collect(2);
    EXPECT_EQ(rt_HostDisplayFrames(), held) << "a frame was composed while held";
    rt_HostDisplayHold(FALSE);
    ASSERT_EQ(got.size(), 2u) << "the key waited for a frame\n" << HostFailure();
    EXPECT_EQ(got[0].code, 0x20);
    EXPECT_EQ(got[1].code, 0xA0);
    const ULONG blue = rt_test::ScreenPixel(w->WScreen, w->LeftEdge + 60, w->TopEdge + 50);
    Image shot;
    EXPECT_TRUE(WaitForScreen([&](const Image &img) { return img.At(hx + (w->LeftEdge + 60) * sc, hy + (w->TopEdge + 50) * sc) == blue; }, &shot))
        << "the change never showed";
}

// With a menu held open by the right button and no frame composed, a key typed at the X server still reaches the
// window, and letting go of the button ends the menu with nothing picked.
TEST_P(SdlDisplay, AKeyPassesAHeldFrameWhileAMenuIsOpen) {
    const int sc = GetParam().scale;
    struct Window *w = Open(IDCMP_RAWKEY | IDCMP_MENUPICK);
    ASSERT_NE(w, nullptr);
    struct IntuiText text = {};
    text.IText = reinterpret_cast<UBYTE *>(const_cast<char *>("Open"));
    struct MenuItem item = {};
    item.Width = 100;
    item.Height = 12;
    item.Flags = ITEMTEXT | ITEMENABLED | HIGHCOMP;
    item.ItemFill = &text;
    struct Menu menu = {};
    menu.Width = 70;
    menu.Height = 10;
    menu.Flags = MENUENABLED;
    menu.MenuName = reinterpret_cast<BYTE *>(const_cast<char *>("Project"));
    menu.FirstItem = &item;
    ASSERT_TRUE(SetMenuStrip(w, &menu));
    std::string id;
    int hx = 0, hy = 0, hw = 0, hh = 0;
    ASSERT_TRUE(FindHostWindow(&id, &hx, &hy, &hw, &hh)) << HostFailure();
    ASSERT_EQ(sdltest::Run({"xdotool", "windowfocus", id}, nullptr, 5000), 0);
    // the pointer on the window, far from the menu's items, so letting go picks nothing
    const int px = w->LeftEdge + 250, py = w->TopEdge + 120;
    ASSERT_EQ(sdltest::Run({"xdotool", "mousemove", "--sync", std::to_string(hx + px * sc), std::to_string(hy + py * sc),
                            "mousedown", "3"},
                           nullptr, 5000), 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(w->Flags & WFLG_MENUSTATE) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(w->Flags & WFLG_MENUSTATE) << "the menu did not open\n" << HostFailure();
    Collect(100, 200);   // what the focus and the press brought

    // the menu's own frames may still be under way when the hold is set: the count settles first
    rt_HostDisplayHold(TRUE);
    ULONG held = rt_HostDisplayFrames();
    for (int still = 0, i = 0; still < 4 && i < 200; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        const ULONG now = rt_HostDisplayFrames();
        still = now == held ? still + 1 : 0;
        held = now;
    }
    ASSERT_EQ(sdltest::Run({"xdotool", "key", "--window", id, "a"}, nullptr, 5000), 0);
    const std::vector<Msg> keys = Collect(2);
    EXPECT_EQ(rt_HostDisplayFrames(), held) << "a frame was composed while held";
    rt_HostDisplayHold(FALSE);
    ASSERT_EQ(keys.size(), 2u) << "the key waited for the menu's frame\n" << HostFailure();
    EXPECT_EQ(keys[0].cls, ULONG(IDCMP_RAWKEY));
    EXPECT_EQ(keys[0].code, 0x20);
    EXPECT_EQ(keys[1].code, 0xA0);

    ASSERT_EQ(sdltest::Run({"xdotool", "mouseup", "3"}, nullptr, 5000), 0);
    const std::vector<Msg> pick = Collect(1);
    ASSERT_EQ(pick.size(), 1u) << HostFailure();
    EXPECT_EQ(pick[0].cls, ULONG(IDCMP_MENUPICK));
    EXPECT_EQ(pick[0].code, UWORD(MENUNULL));
    EXPECT_FALSE(w->Flags & WFLG_MENUSTATE);
    ClearMenuStrip(w);
}

// Without an X server the backend says why, the program goes on headless, and the shutdown does not wait on it.
class SdlWithoutDisplay : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        for (const char *n : {"DISPLAY", "SCRIBORA_DISPLAY", "WAYLAND_DISPLAY"}) {
            const char *old = std::getenv(n);
            saved_.push_back({n, {old != nullptr, old ? old : ""}});
        }
        ::setenv("DISPLAY", ":32767", 1);   // no server has this number
        ::setenv("SCRIBORA_DISPLAY", "sdl", 1);
        ::unsetenv("WAYLAND_DISPLAY");
        SysrootFixture::SetUp();
    }
    void TearDown() override {
        SysrootFixture::TearDown();
        for (auto &[name, value] : saved_)
            value.first ? ::setenv(name.c_str(), value.second.c_str(), 1) : ::unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_;
};

TEST_F(SdlWithoutDisplay, SaysSoAndStaysHeadless) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Debug().Contains("display: SDL cannot start") && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(Debug().Contains("the display stays headless"));
    struct TagItem tags[] = {{WA_Width, 100}, {WA_Height, 50}, {TAG_DONE, 0}};
    struct Window *w = OpenWindowTagList(nullptr, tags);
    ASSERT_NE(w, nullptr);
    SetAPen(w->RPort, 3);
    RectFill(w->RPort, 10, 20, 19, 29);
    EXPECT_EQ(rt_test::ScreenPixel(w->WScreen, w->LeftEdge + 15, w->TopEdge + 25), 0x6688BBu);
    CloseWindow(w);
}

INSTANTIATE_TEST_SUITE_P(Modes, SdlDisplay,
                         ::testing::Values(Mode {"1024x768x24", 1}, Mode {"640x256x3", 2}),
                         [](const ::testing::TestParamInfo<Mode> &i) { return i.param.scale == 1 ? "TrueColour" : "SmallPlanar"; });

} // namespace

