// Built without SDL2: SCRIBORA_DISPLAY=sdl is answered with a note, and the display stays headless.
#include "boot/bootparts.h"
#include "plat/display.h"
#include "plat/exec.h"

#include <cstdlib>
#include <cstring>

namespace {

bool Init(int, char **) {
    const char *mode = std::getenv("SCRIBORA_DISPLAY");
    if (mode && std::strcmp(mode, "sdl") == 0) rt_Debug("display: built without SDL2; the display stays headless\n");
    return true;
}

void Shutdown() {}

} // namespace

extern "C" ULONG rt_HostDisplayFrames(void) { return 0; }
extern "C" void rt_HostDisplayHold(BOOL) {}

RT_BOOT_PART(sdldisplay, rt::BOOT_HOSTDISPLAY, Init, Shutdown);
