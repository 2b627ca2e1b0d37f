// The icons of saved files: a document's icon names the program as its tool; an output file gets the plain
// file icon. An icon already there keeps its image and its place.
#include "fileio/docsave.h"

#include "app/startup.h"
#include "app/window.h"

#include "plat/icon.h"
#include "plat/qvshell.h"

#include <cstring>

namespace {

// Writes the icon that goes with a saved file. ctf_MakeIcon checks the user's setting and chooses
// by kind: documents and PostScript files go through dicon_PutProjectIcon, PDF files through
// dicon_PutDefaultIcon. Where no icon exists, a project icon gets an image drawn in code, built
// once and then shared.
constexpr WORD kIconW = 46, kIconH = 27, kRowWords = 3;
constexpr LONG kStack = 65536;

// A sheet with a folded corner; the document's sheet carries lines of text. Plane 0 is the outline, plane 1
// the paper.
struct IconImage {
    // Two planes of 27 rows, each row 3 words, as 46 pixels need 48 bits.
    UWORD data[2 * kIconH * kRowWords];
    // ImageData points into this same object, so a copied IconImage would still refer to the first
    // one's data.
    struct Image image;
    explicit IconImage(bool text) : data{}, image{} {
        auto set = [&](int plane, int x, int y) {
            // The leftmost pixel is the top bit: plane 1, x 20, y 2 is word (27 + 2) * 3 + 1 = 88,
            // bit 0x0800.
            data[(plane * kIconH + y) * kRowWords + x / 16] |= UWORD(0x8000u >> (x % 16));
        };
        const int left = 9, right = 36, top = 1, bottom = 25, fold = 7;
        for (int y = top; y <= bottom; y++)
            for (int x = left; x <= right; x++) {
                // The corner shrinks by one column a row: row 1 stops at x 29, and from row 8 the
                // full width to 36 is drawn.
                const bool cut = x > right - fold + (y - top);   // above the fold's diagonal
                if (cut) continue;
                const bool edge = x == left || y == bottom || y == top || x == right - fold + (y - top) ||
                                  (x == right && y >= top + fold);
                const bool foldLine = (y == top + fold && x >= right - fold) || (x == right - fold && y <= top + fold);
                // Gives text lines on rows 7, 10, 13, 16 and 19, from x 13 to 32; row 7 ends at 27
                // to stay clear of the fold.
                const bool line = text && y >= top + 5 && y <= bottom - 4 && (y - top) % 3 == 0 && x >= left + 4 &&
                                  x <= right - 4 && !(y < top + fold + 2 && x > right - fold - 2);
                set(edge || foldLine || line ? 0 : 1, x, y);
            }
        image.Width = kIconW;
        image.Height = kIconH;
        image.Depth = 2;
        image.ImageData = data;
        // Binary 11, so both planes are drawn.
        image.PlanePick = 3;
    }
};

// Static, so the pixel data outlives any icon that points to it.
const IconImage &documentImage() {
    static const IconImage image(true);
    return image;
}
const IconImage &plainImage() {
    static const IconImage image(false);
    return image;
}

} // namespace

extern "C" BOOL dicon_PutProjectIcon(CONST_STRPTR path, CONST_STRPTR tool) {
    if (!path || !path[0]) return FALSE;
    STRPTR toolText = const_cast<STRPTR>(tool ? tool : reinterpret_cast<CONST_STRPTR>(""));
    // An existing icon has only its tool, stack size and type changed.
    if (struct DiskObject *icon = GetDiskObject(path)) {
        STRPTR oldTool = icon->do_DefaultTool;
        icon->do_DefaultTool = toolText;
        icon->do_StackSize = kStack;
        icon->do_Type = WBPROJECT;
        const BOOL ok = PutDiskObject(path, icon);
        icon->do_DefaultTool = oldTool;   // the library frees what it gave
        FreeDiskObject(icon);
        return ok;
    }
    struct DiskObject icon;
    // Fields not set below have to be zero, as the whole structure is handed to the library.
    std::memset(&icon, 0, sizeof icon);
    icon.do_Magic = WB_DISKMAGIC;
    icon.do_Version = WB_DISKVERSION;
    icon.do_Gadget.Width = kIconW;
    icon.do_Gadget.Height = kIconH + 1;
    // An empty tool selects the plain sheet. Only the Image header is copied; its pixels remain
    // those of the shared object.
    struct Image image = (toolText[0] ? documentImage() : plainImage()).image;
    icon.do_Gadget.GadgetRender = &image;
    icon.do_Type = WBPROJECT;
    icon.do_DefaultTool = toolText;
    // Leaves the placing to Workbench.
    icon.do_CurrentX = icon.do_CurrentY = NO_ICON_POSITION;
    icon.do_StackSize = kStack;
    return PutDiskObject(path, &icon);
}

extern "C" BOOL dicon_PutDefaultIcon(CONST_STRPTR path) {
    // Falls back to a default icon when the file has none of its own.
    struct DiskObject *icon = path ? GetDiskObjectNew(path) : nullptr;
    if (!icon) return FALSE;
    const BOOL ok = PutDiskObject(path, icon);
    FreeDiskObject(icon);
    return ok;
}

extern "C" void ctf_MakeIcon(struct WinContext *wc, struct CTAppData *, WORD kind, CONST_STRPTR path) {
    struct ShellApp *app = wc ? wc->wc_App : nullptr;
    if (!app || !(app->sa_Flags & SDF_SAVEICONS) || !path || !path[0]) return;
    switch (kind) {
    case ICONKIND_DOCUMENT: {
        // Both array sizes include a terminator, so there is room for the added slash.
        char tool[sizeof app->sa_ProgDirPath + sizeof app->sa_ProgName + 1];
        const size_t l = std::strlen(app->sa_ProgDirPath);
        const bool sep = l && app->sa_ProgDirPath[l - 1] != ':' && app->sa_ProgDirPath[l - 1] != '/';
        std::strcpy(tool, app->sa_ProgDirPath);
        if (sep) std::strcat(tool, "/");
        std::strcat(tool, app->sa_ProgName);
        dicon_PutProjectIcon(path, reinterpret_cast<CONST_STRPTR>(tool));
        break;
    }
    case ICONKIND_POSTSCRIPT: {
        const size_t l = std::strlen(reinterpret_cast<const char *>(path));
        // The path was found non-empty above, so l - 1 is a valid index.
        if (path[l - 1] != ':') dicon_PutProjectIcon(path, reinterpret_cast<CONST_STRPTR>(""));   // not a device
        break;
    }
    case ICONKIND_PDF: dicon_PutDefaultIcon(path); break;
    default: break;
    }
}
