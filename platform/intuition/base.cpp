// intuition's base, the boot part, time, beeps and the preferences record.
#include "intuition/internal.h"

#include "boot/bootparts.h"
#include "libraries/builtin.h"

#include <cstring>

namespace rt::intui {

namespace {

// Holds the library base and the current preferences as two static records, which init fills at
// boot and shutdown partly clears. Window and screen code reports its active and first objects
// through the SetBase functions, and callers reach the record through rt_IntuitionBase. The
// preferences calls copy whole or partial records in and out under the layer's lock, the same one
// that LockIBase hands to callers.
struct IntuitionBase g_base;
struct Preferences g_prefs;
char g_name[] = "intuition.library";
char g_id[] = "intuition 45.0 (the layer)";

void defaultPrefs(struct Preferences *p) {
    // Fields not set below stay zero.
    std::memset(p, 0, sizeof *p);
    p->FontHeight = 8;
    p->KeyRptDelay = {0, 500000};
    p->KeyRptSpeed = {0, 100000};
    p->DoubleClick = {0, 500000};
    p->PointerTicks = 1;
    p->color0 = 0x0AAA;
    p->color1 = 0x0000;
    p->color2 = 0x0FFF;
    p->color3 = 0x068B;
    p->color17 = 0x0E44;
    p->color18 = 0x0000;
    p->color19 = 0x0EEC;
    p->PrinterType = 0;
    p->PrintPitch = PICA;
    p->PrintQuality = DRAFT;
    p->PrintSpacing = SIX_LPI;
    p->PrintLeftMargin = 5;
    p->PrintRightMargin = 75;
    p->PrintImage = IMAGE_POSITIVE;
    p->PrintAspect = ASPECT_HORIZ;
    p->PrintShade = SHADE_BW;
    p->PrintThreshold = 7;
    p->PaperSize = US_LETTER;
    p->PaperLength = 66;
    p->PaperType = SINGLE;
    p->PrintDensity = 1;
    // Eight bytes: the seven letters and the closing NUL.
    std::memcpy(p->PrtDevName, "generic", 8);
}

bool init(int, char **) {
    std::memset(&g_base, 0, sizeof g_base);
    g_base.LibNode.lib_Node.ln_Name = g_name;
    g_base.LibNode.lib_Node.ln_Type = NT_LIBRARY;
    g_base.LibNode.lib_Version = 45;
    g_base.LibNode.lib_IdString = g_id;
    defaultPrefs(&g_prefs);
    // Registered last, when name, version and preferences are already in place.
    rt_RegisterBuiltinLibrary(&g_base.LibNode);
    return true;
}

void shutdown() {
    // Input stops before the screens go; the base is cleared last, so it keeps no pointer to a
    // window or screen that is gone.
    StopInputServer();
    ScreensShutdown();
    std::memset(&g_base, 0, sizeof g_base);
}

} // namespace

void SetBaseActive(struct Window *w, struct Screen *s) {
    g_base.ActiveWindow = w;
    // A null screen keeps the previous active screen, whereas a null window does clear
    // ActiveWindow.
    if (s) g_base.ActiveScreen = s;
}

void SetBaseFirstScreen(struct Screen *s) { g_base.FirstScreen = s; }

} // namespace rt::intui

RT_BOOT_PART(intuition, rt::BOOT_INTUITION, rt::intui::init, rt::intui::shutdown);

using namespace rt::intui;

extern "C" struct IntuitionBase *rt_IntuitionBase(void) { return &g_base; }

extern "C" void CurrentTime(ULONG *seconds, ULONG *micros) {
    struct TimeVal tv;
    rt_ClockNow(&tv);
    if (seconds) *seconds = tv.tv_secs;
    if (micros) *micros = tv.tv_micro;
}

extern "C" BOOL DoubleClick(ULONG sSeconds, ULONG sMicros, ULONG cSeconds, ULONG cMicros) {
    // Whole microseconds in 64 bits make the seconds carry by themselves: 10 s 900000 to 11 s
    // 300000 is 400000, within the default limit of 500000.
    const UQUAD s = UQUAD(sSeconds) * 1000000u + sMicros;
    const UQUAD c = UQUAD(cSeconds) * 1000000u + cMicros;
    // Without this the unsigned difference would wrap round for a second click dated before the
    // first.
    if (c < s) return FALSE;
    const UQUAD limit = UQUAD(g_prefs.DoubleClick.tv_secs) * 1000000u + g_prefs.DoubleClick.tv_micro;
    return (c - s) <= limit ? TRUE : FALSE;
}

// Only counts the beep and logs it; a null screen counts one on every screen, and rt_BeepCount
// reads the count back.
extern "C" void DisplayBeep(struct Screen *screen) {
    Guard g(Lock());
    if (screen) {
        if (ScreenRec *sr = RecOf(screen)) sr->beeps++;
    } else {
        for (ScreenRec *sr : Screens()) sr->beeps++;
    }
    rt_Debug("intuition: DisplayBeep\n");
}

extern "C" ULONG rt_BeepCount(const struct Screen *screen) {
    Guard g(Lock());
    ScreenRec *sr = RecOf(screen);
    return sr ? sr->beeps : 0;
}

extern "C" struct Preferences *GetPrefs(struct Preferences *prefBuffer, LONG size) {
    if (!prefBuffer || size <= 0) return prefBuffer;
    Guard g(Lock());
    // A short size copies just the front of the record; a longer one leaves the rest of the buffer
    // untouched.
    std::memcpy(prefBuffer, &g_prefs, size_t(size) < sizeof g_prefs ? size_t(size) : sizeof g_prefs);
    return prefBuffer;
}

extern "C" struct Preferences *GetDefPrefs(struct Preferences *prefBuffer, LONG size) {
    if (!prefBuffer || size <= 0) return prefBuffer;
    // Built afresh, so earlier SetPrefs calls do not show in it.
    struct Preferences def;
    defaultPrefs(&def);
    std::memcpy(prefBuffer, &def, size_t(size) < sizeof def ? size_t(size) : sizeof def);
    return prefBuffer;
}

extern "C" struct Preferences *SetPrefs(const struct Preferences *prefBuffer, LONG size, BOOL) {
    if (!prefBuffer || size <= 0) return nullptr;
    Guard g(Lock());
    // A short size replaces only the leading fields and keeps the others.
    std::memcpy(&g_prefs, prefBuffer, size_t(size) < sizeof g_prefs ? size_t(size) : sizeof g_prefs);
    return const_cast<struct Preferences *>(prefBuffer);
}

// The lock stays held after the return, so each call needs its UnlockIBase; the argument is
// ignored and the answer is always 1.
extern "C" ULONG LockIBase(ULONG) {
    Lock().lock();
    return 1;
}

extern "C" void UnlockIBase(ULONG) { Lock().unlock(); }
