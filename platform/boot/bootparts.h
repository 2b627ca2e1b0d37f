// Parts of the layer that are set up by rt_Boot and reset by rt_Shutdown.
// Each module registers itself with RT_BOOT_PART in one of its own source files; boot needs to know none
// of them. Parts start in ascending order and shut down in the reverse order.
#pragma once

namespace rt {

struct BootPart {
    const char *name;
    int order;
    bool (*init)(int argc, char **argv);   // argv may be rewritten in place (host paths converted)
    void (*shutdown)();                    // must reset every static of the part
    BootPart *next;
};

enum BootOrder : int {
    BOOT_EXEC = 100,       // SysBase, the main thread's Process
    BOOT_CLOCK = 150,
    BOOT_UTILITY = 200,
    BOOT_DOS = 300,        // volumes, assigns, argv conversion, DOSBase
    BOOT_TIMER = 350,
    BOOT_LIBRARIES = 400,  // built-in residents, library search
    BOOT_LOCALE = 500,
    BOOT_IFFPARSE = 550,
    BOOT_GRAPHICS = 600,
    BOOT_LAYERS = 650,
    BOOT_KEYMAP = 680,
    BOOT_DISPLAY = 700,
    BOOT_DISKFONT = 800,
    BOOT_INTUITION = 850,  // after diskfont: screens close their fonts at shutdown
    BOOT_HOSTDISPLAY = 870,  // the host window: stops before intuition does
    BOOT_DATATYPES = 900,
};

void RegisterBootPart(BootPart *part);

// After a library's file is loaded (its static destructors are registered now): the layer's exit handler is
// registered again, so that a process ending without rt_Shutdown still shuts the layer down before them.
void ExitHandlerAfterLoad();

struct BootPartRegistrar {
    explicit BootPartRegistrar(BootPart *part) { RegisterBootPart(part); }
};

} // namespace rt

#define RT_BOOT_PART(id, order, init, shutdown)                                      \
    static ::rt::BootPart rt_bootpart_##id = {#id, (order), (init), (shutdown), nullptr}; \
    static ::rt::BootPartRegistrar rt_bootreg_##id(&rt_bootpart_##id)
