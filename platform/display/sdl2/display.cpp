// The SDL2 display backend (SCRIBORA_DISPLAY=sdl): one platform process, the only one that calls SDL, shows
// the front screen in one host window with the pointer drawn over it, and turns the host's keys and mouse
// into input events for the input server.
#include "display/sdl2/sdl2.h"

#include "boot/bootparts.h"
#include "graphics/gfx_internal.h"
#include "intuition/internal.h"
#include "plat/clipboard.h"
#include "plat/cybergraphics.h"
#include "plat/display.h"
#include "plat/graphics.h"

#include <SDL.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace rt::sdl {

namespace {

using Clock = std::chrono::steady_clock;

// SDL's video start-up connects to D-Bus for the host's input methods, and libdbus keeps state that only
// an application's dbus_shutdown frees: in sanitizer builds those allocations are not counted as leaks.
struct [[maybe_unused]] ForeignAllocations {
#if defined(__SANITIZE_ADDRESS__)
    ForeignAllocations() { __lsan_disable(); }
    ~ForeignAllocations() { __lsan_enable(); }
#endif
};
constexpr auto kFramePeriod = std::chrono::microseconds(16667);   // at most 60 presents a second

std::atomic<bool> g_stop {false};
std::atomic<bool> g_running {false};
std::atomic<bool> g_hold {false};       // tests: no frame is composed while set
std::atomic<ULONG> g_frames {0};        // frames composed

// What one present shows: the front screen with the pointer drawn over it.
struct Frame {
    int width = 0, height = 0, scale = 1;
    std::vector<uint32_t> pixels;
};

// DisplayBeep flashes the screen for 100 ms (inverted colours), real time.
struct Flash {
    const struct Screen *screen = nullptr;
    ULONG beeps = 0;
    std::chrono::steady_clock::time_point until {};
} g_flash;

bool flashing(const struct Screen *s) {
    const ULONG beeps = rt_BeepCount(s);
    const auto now = std::chrono::steady_clock::now();
    if (g_flash.screen != s) g_flash = {s, beeps, {}};
    if (beeps != g_flash.beeps) {
        g_flash.beeps = beeps;
        g_flash.until = now + std::chrono::milliseconds(100);
    }
    return now < g_flash.until;
}

// What a frame depends on besides the bitmaps, the colours and the layers (those count in the graphics change
// count): a frame is composed only when one of them moved.
struct Watch {
    uint32_t changes = 0;
    const struct Screen *front = nullptr;
    const struct Window *active = nullptr;
    ULONG pointerKind = 0;
    const UWORD *pointerData = nullptr;
    LONG px = 0, py = 0;
    bool flash = false;
    bool operator==(const Watch &) const = default;
};

Watch Watched() {
    using namespace rt::intui;
    Watch w;
    w.changes = rt::gfx::changeCount();   // before anything is composed: a change made meanwhile shows next time
    Guard g(Lock());
    struct Screen *s = rt_FrontScreen();
    w.front = s;
    if (s) w.flash = flashing(s);
    struct Window *act = ActiveWindow();
    w.active = act;
    if (act) {
        w.pointerKind = rt_PointerKind(act);
        w.pointerData = act->Pointer;
    }
    PointerPos(&w.px, &w.py);
    return w;
}

uint32_t Rgb(const ULONG *rgb32) { return (rgb32[0] >> 24) << 16 | (rgb32[1] >> 24) << 8 | rgb32[2] >> 24; }

// Composes the front screen and draws the active window's pointer; false when no screen is open.
bool Snapshot(Frame &f) {
    using namespace rt::intui;
    Guard g(Lock());   // the screen stays open while it is composed
    struct Screen *s = rt_FrontScreen();
    if (!s || s->Width <= 0 || s->Height <= 0) return false;
    f.width = s->Width;
    f.height = s->Height;
    // small planar modes would be a postage stamp on a host display
    struct BitMap *bm = s->RastPort.BitMap;
    const bool planar = bm && !GetCyberMapAttr(bm, CYBRMATTR_ISCYBERGFX);
    f.scale = planar && s->Width <= 640 && s->Height <= 512 ? 2 : 1;
    f.pixels.resize(size_t(f.width) * f.height);
    if (!rt_ComposeScreen(s, reinterpret_cast<ULONG *>(f.pixels.data()), ULONG(f.width) * 4)) return false;
    if (flashing(s))
        for (uint32_t &p : f.pixels) p ^= 0xFFFFFFu;

    const Sprite *sprite = &NormalPointer();
    Sprite own;
    struct Window *act = ActiveWindow();
    if (act && act->WScreen == s) {
        switch (rt_PointerKind(act)) {
        case 1: sprite = &BusyPointer(); break;
        case 2:
            own = SpriteFromData(act->Pointer, act->PtrHeight, act->PtrWidth, act->XOffset, act->YOffset);
            sprite = &own;
            break;
        default: break;
        }
    }
    ULONG rgb[9] {};
    if (s->ViewPort.ColorMap) GetRGB32(s->ViewPort.ColorMap, 17, 3, rgb);
    const uint32_t colours[3] = {Rgb(rgb), Rgb(rgb + 3), Rgb(rgb + 6)};
    LONG px = 0, py = 0;
    PointerPos(&px, &py);
    DrawSprite(*sprite, int(px) + sprite->xOffset, int(py) + sprite->yOffset, colours, f.pixels.data(), f.width,
               f.height);
    return true;
}

// The host's clipboard behind clipboard unit 0. The program's threads ask; the display process alone talks
// to SDL: it sets the text offered and fetches the host's text when a read asks for it. The host's text is
// taken only when the host clipboard changed after the last offer (SDL says so when another program takes
// it from us) and it is not the text we put there.
namespace hostclip {

std::mutex g_m;
std::condition_variable g_cv;
std::string g_offer, g_ours, g_fetched;
bool g_offerPending = false, g_changed = true, g_fetchWanted = false, g_fetchDone = false, g_serving = false;

void offer(const char *utf8, ULONG length) {
    std::lock_guard<std::mutex> g(g_m);
    g_offer.assign(utf8 ? utf8 : "", utf8 ? length : 0);
    g_offerPending = true;
    g_changed = false;
}

LONG take(char *buffer, ULONG size) {
    std::unique_lock<std::mutex> g(g_m);
    if (!g_changed || !g_serving) return -1;
    g_fetchWanted = true;
    g_fetchDone = false;
    if (!g_cv.wait_for(g, std::chrono::seconds(1), [] { return g_fetchDone || !g_serving; }) || !g_fetchDone) return -1;
    g_changed = false;
    if (g_fetched.empty() || g_fetched == g_ours) return -1;
    const ULONG n = ULONG(std::min<size_t>(g_fetched.size(), size));
    std::memcpy(buffer, g_fetched.data(), n);
    // the text is ours to offer from now on, so the next program that takes the clipboard is seen
    g_offer = g_fetched;
    g_offerPending = true;
    return LONG(n);
}

// On the display process, between its frames.
void serve() {
    std::unique_lock<std::mutex> g(g_m);
    if (g_offerPending) {
        g_offerPending = false;
        g_ours = g_offer;
        const std::string text = g_offer;
        g.unlock();
        {
            ForeignAllocations f;
            SDL_SetClipboardText(text.c_str());
        }
        g.lock();
    }
    if (g_fetchWanted) {
        g_fetchWanted = false;
        g.unlock();
        std::string text;
        {
            ForeignAllocations f;
            if (char *t = SDL_GetClipboardText()) {
                text.assign(t, strnlen(t, CLIP_HOSTTEXT_MAX));
                SDL_free(t);
            }
        }
        g.lock();
        g_fetched = text;
        g_fetchDone = true;
        g_cv.notify_all();
    }
}

void changed() {
    std::lock_guard<std::mutex> g(g_m);
    g_changed = true;
}

void serving(bool on) {
    {
        std::lock_guard<std::mutex> g(g_m);
        g_serving = on;
        g_changed = true;   // what the host holds at the start is another program's
        g_ours.clear();
        g_cv.notify_all();
    }
    static const struct rt_HostClipboard kHooks = {offer, take};
    rt_SetHostClipboard(on ? &kHooks : nullptr);
}

} // namespace hostclip

class HostDisplay {
public:
    ~HostDisplay() {
        ForeignAllocations f;
        if (stage_) SDL_FreeSurface(stage_);
        if (win_) SDL_DestroyWindow(win_);
    }

    void Event(const SDL_Event &ev) {
        switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: Key(ev.key, ev.type == SDL_KEYDOWN); break;
        case SDL_MOUSEMOTION: Mouse(ev.motion.x, ev.motion.y, IECODE_NOBUTTON); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            UWORD code;
            switch (ev.button.button) {
            case SDL_BUTTON_LEFT: code = IECODE_LBUTTON; break;
            case SDL_BUTTON_RIGHT: code = IECODE_RBUTTON; break;
            case SDL_BUTTON_MIDDLE: code = IECODE_MBUTTON; break;
            default: return;
            }
            if (ev.type == SDL_MOUSEBUTTONUP) code |= IECODE_UP_PREFIX;
            Mouse(ev.button.x, ev.button.y, code);
            break;
        }
        case SDL_CLIPBOARDUPDATE: hostclip::changed(); break;
        case SDL_MOUSEWHEEL: Wheel(ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y); break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_CLOSE: CloseRequest(); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: ReleaseQualifiers(); break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_SHOWN: dirty_ = true; break;
            default: break;
            }
            break;
        default: break;   // SDL_QUIT only follows the window's close, which is handled above
        }
    }

    // Whether a frame could look different from the one shown.
    bool Wanted() {
        const Watch now = Watched();
        if (!dirty_ && now == watched_) return false;
        pending_ = now;
        return true;
    }

    void Update() {
        watched_ = pending_;
        const bool have = Snapshot(next_);
        ForeignAllocations f;   // from here on only SDL allocates
        if (!have) {
            if (win_ && visible_) {
                SDL_HideWindow(win_);
                visible_ = false;
            }
            return;
        }
        const int w = next_.width * next_.scale, h = next_.height * next_.scale;
        if (!win_) {
            win_ = SDL_CreateWindow("Scribora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_SHOWN);
            if (!win_) {
                if (!failed_) rt_Debug("display: no SDL window: %s\n", SDL_GetError());
                failed_ = true;
                return;
            }
            SDL_ShowCursor(SDL_DISABLE);   // the screen's own pointer is drawn instead
            rt_Debug("display: SDL window %dx%d for a %dx%d screen\n", w, h, next_.width, next_.height);
            visible_ = true;
            dirty_ = true;
        } else if (w != shown_.width * shown_.scale || h != shown_.height * shown_.scale) {
            SDL_SetWindowSize(win_, w, h);
            dirty_ = true;
        }
        if (!visible_) {
            SDL_ShowWindow(win_);
            visible_ = true;
            dirty_ = true;
        }
        scale_ = next_.scale;
        const bool same = !dirty_ && next_.width == shown_.width && next_.height == shown_.height &&
                          next_.scale == shown_.scale && next_.pixels == shown_.pixels;
        if (same) return;
        if (Present(next_)) {
            std::swap(shown_, next_);
            dirty_ = false;
        } else {
            dirty_ = true;   // tried again next period
        }
    }

private:
    bool Present(const Frame &f) {
        SDL_Surface *ws = SDL_GetWindowSurface(win_);
        if (!ws) return false;
        const int w = f.width * f.scale, h = f.height * f.scale;
        if (!stage_ || stage_->w != w || stage_->h != h) {
            if (stage_) SDL_FreeSurface(stage_);
            stage_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
            if (!stage_) return false;
        }
        for (int y = 0; y < h; y++) {
            auto *row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(stage_->pixels) + size_t(y) * stage_->pitch);
            const uint32_t *src = f.pixels.data() + size_t(y / f.scale) * f.width;
            if (f.scale == 1) std::memcpy(row, src, size_t(w) * 4);
            else
                for (int x = 0; x < w; x++) row[x] = src[x / f.scale];
        }
        if (SDL_BlitSurface(stage_, nullptr, ws, nullptr) != 0) return false;
        return SDL_UpdateWindowSurface(win_) == 0;
    }

    void Key(const SDL_KeyboardEvent &k, bool down) {
        bool pad = false;
        const int raw = RawKeyForScancode(k.keysym.scancode, &pad);
        if (raw < 0) return;
        if (raw >= RAWKEY_LSHIFT && raw <= RAWKEY_RAMIGA && raw != RAWKEY_CAPSLOCK) {
            const unsigned bit = 1u << (raw - RAWKEY_LSHIFT);
            held_ = down ? held_ | bit : held_ & ~bit;
        }
        struct InputEvent ie {};
        ie.ie_Class = IECLASS_RAWKEY;
        ie.ie_Code = UWORD(raw | (down ? 0 : IECODE_UP_PREFIX));
        ie.ie_Qualifier = UWORD((k.repeat ? IEQUALIFIER_REPEAT : 0) | (pad ? IEQUALIFIER_NUMERICPAD : 0));
        rt_InjectInput(&ie);
    }

    // The wheel as the platform's wheel keys: a press and a release for each notch, up for a positive turn.
    static void Wheel(int notches) {
        const UWORD raw = notches > 0 ? NM_WHEEL_UP : NM_WHEEL_DOWN;
        for (int n = notches < 0 ? -notches : notches; n > 0; n--)
            for (UWORD up : {UWORD(0), UWORD(IECODE_UP_PREFIX)}) {
                struct InputEvent ie {};
                ie.ie_Class = IECLASS_RAWKEY;
                ie.ie_Code = UWORD(raw | up);
                rt_InjectInput(&ie);
            }
    }

    // The host keeps the key releases when the window loses the focus: let go of the qualifiers held.
    void ReleaseQualifiers() {
        for (int raw = RAWKEY_LSHIFT; raw <= RAWKEY_RAMIGA; raw++) {
            if (!(held_ & (1u << (raw - RAWKEY_LSHIFT)))) continue;
            struct InputEvent ie {};
            ie.ie_Class = IECLASS_RAWKEY;
            ie.ie_Code = UWORD(raw | IECODE_UP_PREFIX);
            rt_InjectInput(&ie);
        }
        held_ = 0;
    }

    void Mouse(int x, int y, UWORD code) {
        struct InputEvent ie {};
        ie.ie_Class = IECLASS_RAWMOUSE;
        ie.ie_Code = code;
        ie.ie_X = WORD(x / scale_);
        ie.ie_Y = WORD(y / scale_);
        rt_InjectInput(&ie);
    }

    // Closing the host window is the active window's close gadget: the program decides what ends.
    static void CloseRequest() {
        using namespace rt::intui;
        Guard g(Lock());
        if (struct Window *act = ActiveWindow()) Send(act, IDCMP_CLOSEWINDOW, 0, 0, nullptr);
    }

    SDL_Window *win_ = nullptr;
    SDL_Surface *stage_ = nullptr;
    Frame shown_, next_;
    Watch watched_, pending_;
    int scale_ = 1;
    bool visible_ = false, dirty_ = true, failed_ = false;
    unsigned held_ = 0;   // qualifier keys held down, bit n = raw code 0x60 + n
};

// The host's event pump runs the input-method client (D-Bus) as well.
bool Pump(SDL_Event *ev, int millis) {
    ForeignAllocations f;
    return (millis > 0 ? SDL_WaitEventTimeout(ev, millis) : SDL_PollEvent(ev)) != 0;
}

void DisplayMain(APTR) {
    int started;
    {
        ForeignAllocations f;
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");   // the runtime's signals stay the runtime's
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");   // a word processor need not keep the host awake
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");   // the click that focuses the host window counts
        // Frames are plain pixels blitted to the window surface. An accelerated surface would have SDL make a GL
        // renderer on its first use and recreate the host window for it: a shown X window destroyed and another
        // mapped in its place, under anyone walking the X window tree at that moment.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        started = SDL_Init(SDL_INIT_VIDEO);
    }
    if (started != 0) {
        rt_Debug("display: SDL cannot start (%s); the display stays headless\n", SDL_GetError());
        g_running = false;
        return;
    }
    // SDL falls back on a driver without a host window when no display answers; only asked for is it wanted
    const char *driver = SDL_GetCurrentVideoDriver();
    const std::string_view drv = driver ? driver : "";
    if ((drv == "offscreen" || drv == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        rt_Debug("display: SDL cannot start (no host display, only its %s driver); the display stays headless\n", driver);
        ForeignAllocations f;
        SDL_Quit();
        g_running = false;
        return;
    }
    rt_Debug("display: SDL started (%s)\n", driver ? driver : "?");
    {
        ForeignAllocations f;
        SDL_StopTextInput();   // keys arrive as key positions; the keymap makes the characters
    }
    {
        // Host events are read before and after every frame and while waiting for the next, so a slow frame
        // delays a key by that one frame at most; a frame is composed only when something it shows changed.
        HostDisplay host;
        auto next = Clock::now();
        SDL_Event ev;
        hostclip::serving(true);
        while (!g_stop) {
            while (Pump(&ev, 0)) host.Event(ev);
            hostclip::serve();
            if (g_stop) break;
            const auto now = Clock::now();
            if (now < next) {
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1;
                if (Pump(&ev, int(ms))) host.Event(ev);
                continue;
            }
            if (!g_hold && host.Wanted()) {
                host.Update();
                g_frames.fetch_add(1);
            }
            // the next frame a whole period after this one ended: the events in between are read first
            next = Clock::now() + kFramePeriod;
        }
        hostclip::serving(false);
    }
    {
        ForeignAllocations f;
        SDL_Quit();
    }
    g_running = false;
}

bool Init(int, char **) {
    const char *mode = std::getenv("SCRIBORA_DISPLAY");
    if (!mode || !*mode || std::string_view(mode) == "headless") return true;
    if (std::string_view(mode) != "sdl") {
        rt_Debug("display: SCRIBORA_DISPLAY \"%s\" is neither \"headless\" nor \"sdl\"; the display stays headless\n", mode);
        return true;
    }
    // Without a session bus, SDL's input-method client would have D-Bus autolaunch one, which forks this
    // multi-threaded process (a child that can hang before its exec, and the start with it): point it at none.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 0);
    g_stop = false;
    g_running = true;
    if (!rt_CreateProcess("display", DisplayMain, nullptr, 1024 * 1024)) {
        rt_Debug("display: no display process; the display stays headless\n");
        g_running = false;
    }
    return true;
}

void Shutdown() {
    g_stop = true;
    // a host display that stopped answering must not hang the shutdown
    for (int i = 0; g_running && i < 5000; i++) rt_WaitTimeout(0, 1000);
    if (g_running) rt_Debug("display: the display process did not stop within 5 s\n");
    else g_stop = false;
}

} // namespace

} // namespace rt::sdl

extern "C" ULONG rt_HostDisplayFrames(void) { return rt::sdl::g_frames.load(); }
extern "C" void rt_HostDisplayHold(BOOL hold) { rt::sdl::g_hold = hold != FALSE; }

RT_BOOT_PART(sdldisplay, rt::BOOT_HOSTDISPLAY, rt::sdl::Init, rt::sdl::Shutdown);
