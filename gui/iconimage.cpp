// The icon image file loader: five big-endian header words, the planar pixel block as stored, the palette.
#include "gui/iconimage.h"
#include "app/stddir.h"
#include "app/startup.h"
#include "plat/dos.h"

#include <cstring>
#include <string>

namespace {

constexpr LONG kPathBuffer = 128;   // the path the file is opened by, with its terminator
constexpr QUAD kReadChunk = 1 << 30;

ULONG be32(const UBYTE *p) { return ULONG(p[0]) << 24 | ULONG(p[1]) << 16 | ULONG(p[2]) << 8 | ULONG(p[3]); }

bool readExactly(BPTR file, UBYTE *to, QUAD size) {
    while (size > 0) {
        LONG want = LONG(size < kReadChunk ? size : kReadChunk);
        if (Read(file, to, want) != want) return false;
        to += want;
        size -= want;
    }
    return true;
}

// The size of the pixel block when the header describes pictures that fit in the rest of the file, else -1.
// The 16-bit values count as signed, as the block's layout takes them.
QUAD pixelBlockSize(QUAD count, UWORD words, UWORD width, UWORD height, UWORD planes, QUAD rest) {
    const WORD w = WORD(words), h = WORD(height);
    if (count < 1 || w < 1 || h < 1 || planes < 1 || planes > 8) return -1;
    if (width > 16 * w) return -1;
    QUAD perPicture = QUAD(w) * h * planes * 2;   // at most 2^33
    if (count > (rest - 4 * QUAD(planes)) / perPicture) return -1;
    return count * perPicture;
}

// "PROGDIR:SBFiles/" when the directory has no full path (it does not exist): the message still names it.
std::string filesPath(CONST_STRPTR name) {
    char dir[1024];
    if (!m_GetStdDirPath(STDDIR_FILES, dir, sizeof dir)) m_GetStdDir(dir, STDDIR_FILES);
    return std::string(dir) + name;
}

void openError(const std::string &path) {
    std::string text = "ERROR: Unable to open \"" + path + "\"";
    m_StartupMessage(text.c_str());
}

} // namespace

UWORD bst_LoadIconImage(CONST_STRPTR name, QUAD *count, UWORD *words, UWORD *width, UWORD *height,
                        UWORD *planes, UWORD **pixels, QUAD *pixelBytes, ULONG **palette, QUAD *paletteBytes) {
    const std::string full = filesPath(name);
    // a path the buffer cannot hold would be cut to another file's name
    if (LONG(full.size()) >= kPathBuffer) {
        openError(full);
        return 0;
    }
    char path[kPathBuffer];
    std::memcpy(path, full.c_str(), full.size() + 1);
    BPTR file = Open(path, MODE_OLDFILE);
    if (!file) {
        openError(full);
        return 0;
    }
    UWORD ok = 0;
    UBYTE *pix = nullptr, *pal = nullptr;
    QUAD pixSize = 0, palSize = 0;
    UBYTE header[20];
    Seek(file, 0, OFFSET_END);
    const LONG fileSize = Seek(file, 0, OFFSET_BEGINNING);
    if (fileSize >= LONG(sizeof header) && Read(file, header, sizeof header) == LONG(sizeof header)) {
        *count = be32(header);
        *words = UWORD(be32(header + 4));
        *width = UWORD(be32(header + 8));
        *height = UWORD(be32(header + 12));
        *planes = UWORD(be32(header + 16));
        // checked before anything is allocated: a damaged header must not ask for gigabytes
        pixSize = pixelBlockSize(*count, *words, *width, *height, *planes, QUAD(fileSize) - QUAD(sizeof header));
        palSize = 4 * QUAD(*planes);
        if (pixSize > 0) {
            pix = static_cast<UBYTE *>(AllocMem(IPTR(pixSize), MEMF_ANY));
            pal = static_cast<UBYTE *>(AllocMem(IPTR(palSize), MEMF_PUBLIC));
        }
        if (pix && pal && readExactly(file, pix, pixSize) && readExactly(file, pal, palSize)) {
            auto *entries = reinterpret_cast<ULONG *>(pal);
            for (UWORD i = 0; i < *planes; i++) entries[i] = be32(pal + 4 * i);
            *pixels = reinterpret_cast<UWORD *>(pix);
            *pixelBytes = pixSize;
            *palette = entries;
            *paletteBytes = palSize;
            ok = 1;
        }
    }
    if (!ok) {
        if (pix) FreeMem(pix, IPTR(pixSize));
        if (pal) FreeMem(pal, IPTR(palSize));
    }
    Close(file);
    return ok;
}
