// Fuzz target: any bytes as an icon image file of the files directory. What loads must be exactly the
// blocks its header describes; what fails must leave nothing allocated.
#include "fuzz_boot.h"
#include "gui/iconimage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string g_root, g_file;

// registered before the boot, so it runs after the runtime has shut down
void removeRoot() {
    std::error_code ec;
    std::filesystem::remove_all(g_root, ec);
}

} // namespace

// A program directory of its own with SBFiles/, and a runtime directory of its own (no RAM:SBFiles).
extern "C" int LLVMFuzzerInitialize(int *, char ***argv) {
    char tmpl[] = "/tmp/sbfz-XXXXXX";
    if (!::mkdtemp(tmpl)) std::abort();
    g_root = tmpl;
    std::filesystem::create_directories(g_root + "/prog/SBFiles");
    std::filesystem::create_directories(g_root + "/run");
    std::filesystem::permissions(g_root + "/run", std::filesystem::perms::owner_all);
    g_file = g_root + "/prog/SBFiles/fuzz.b";
    ::setenv("SCRIBORA_PROGDIR", (g_root + "/prog").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (g_root + "/run").c_str(), 1);
    std::atexit(removeRoot);
    sb_FuzzBoot(argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::ofstream(g_file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char *>(data),
                                                                    std::streamsize(size));
    struct IconImageSet s = {};
    if (!bst_LoadIconImage("fuzz.b", &s.ImgCount, &s.ImgWords, &s.ImgWidth, &s.ImgHeight, &s.ImgPlanes,
                           &s.ImgPixels, &s.ImgPixelBytes, &s.ImgPalette, &s.ImgPaletteBytes)) {
        if (s.ImgPixels || s.ImgPalette) std::abort();
        return 0;
    }
    const QUAD pictures = s.ImgCount * s.ImgWords * s.ImgHeight * s.ImgPlanes * 2;
    if (s.ImgPixelBytes != pictures || s.ImgPaletteBytes != 4 * QUAD(s.ImgPlanes)) std::abort();
    if (QUAD(size) < 20 + s.ImgPixelBytes + s.ImgPaletteBytes) std::abort();
    if (s.ImgPlanes < 1 || s.ImgPlanes > 8 || s.ImgWidth > 16 * s.ImgWords) std::abort();
    // the last picture's last word and every palette entry are there to be read
    volatile UWORD last = s.ImgPixels[s.ImgPixelBytes / 2 - 1];
    volatile ULONG colours = 0;
    for (UWORD i = 0; i < s.ImgPlanes; i++) colours = colours + s.ImgPalette[i];
    (void)last;
    (void)colours;
    FreeMem(s.ImgPixels, IPTR(s.ImgPixelBytes));
    FreeMem(s.ImgPalette, IPTR(s.ImgPaletteBytes));
    return 0;
}
