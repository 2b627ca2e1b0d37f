// The font requester's lists: AvailFonts over the cache and FONTS:, NewFontContents of one .font file.
#include "plat/diskfont.h"

#include "plat/dos.h"

#include "diskfont/fontfiles.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rt::diskfont {
std::vector<std::pair<std::string, UWORD>> CachedFonts();   // diskfont.cpp: name and y size of each font in memory
}

namespace {

// Reads a whole regular file; the error_code overloads make a missing path return false instead of
// throwing.
bool ReadHost(const std::filesystem::path &p, std::vector<uint8_t> &out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) return false;
    const auto size = std::filesystem::file_size(p, ec);
    // The limit is tested before the resize, so a huge file is never allocated for. It equals the
    // parsers' own limit.
    if (ec || size > (1u << 20)) return false;
    std::ifstream in(p, std::ios::binary);
    out.resize(size_t(size));
    in.read(reinterpret_cast<char *>(out.data()), std::streamsize(size));
    // An empty file counts as read; ParseFontFile then refuses it for having fewer than 4 bytes.
    return bool(in) || size == 0;
}

struct Entry {
    UWORD type;
    std::string name;
    UWORD ysize;
    UBYTE style, flags;
};

} // namespace

extern "C" {

// Gathers the whole list first, because the space needed is known only once the names are. Returns
// 0 when the buffer was filled, otherwise the bytes missing: a need of 1000 with a buffer of 400
// gives 600, and with a null buffer 1000.
LONG AvailFonts(STRPTR buffer, LONG bufBytes, ULONG flags) {
    std::vector<Entry> list;
    if (flags & AFF_MEMORY)
        for (auto &[name, ysize] : rt::diskfont::CachedFonts())
            list.push_back({AFF_MEMORY, name, ysize, 0, FPF_DISKFONT | FPF_DESIGNED});
    if (flags & AFF_DISK) {
        char host[1024];
        if (rt_HostPath("FONTS:", host, sizeof host)) {
            std::error_code ec;
            std::vector<std::filesystem::path> files;
            // An error ends the walk without throwing, and the files found so far are still
            // listed.
            for (auto it = std::filesystem::directory_iterator(host, ec); !ec && it != std::filesystem::directory_iterator();
                 it.increment(ec))
                if (it->path().extension() == ".font") files.push_back(it->path());
            // Directory order is unspecified; sorting makes the list repeatable.
            std::sort(files.begin(), files.end());
            for (const auto &f : files) {
                std::vector<uint8_t> bytes;
                rt::diskfont::FontFile ff;
                // An unreadable or refused file is skipped, so it does not cost the caller the
                // other fonts.
                if (!ReadHost(f, bytes) || !rt::diskfont::ParseFontFile(bytes.data(), bytes.size(), ff)) continue;
                // One item for each size, named after the .font file and not after the entry's own
                // "Name/size" text.
                for (const auto &e : ff.entries)
                    list.push_back({AFF_DISK, f.filename().string(), UWORD(e.ysize), UBYTE(e.style), UBYTE(e.flags)});
            }
        }
    }
    // header, entries, then the names from the end of the buffer
    size_t need = sizeof(AvailFontsHeader) + list.size() * sizeof(struct AvailFonts);
    for (const Entry &e : list) need += e.name.size() + 1;
    if (!buffer || bufBytes < 0 || need > size_t(bufBytes)) return LONG(need - (buffer && bufBytes > 0 ? size_t(bufBytes) : 0));
    auto *head = reinterpret_cast<AvailFontsHeader *>(buffer);
    std::memset(head, 0, sizeof *head);
    head->afh_NumEntries = UWORD(list.size());
    // The struct keyword is needed because the function of the same name hides the type.
    auto *af = reinterpret_cast<struct AvailFonts *>(head + 1);
    // Names are stacked downwards from the end: in a 100-byte buffer a first name of 7 bytes with
    // its NUL starts at 93. The size check above keeps them clear of the entries. ta_Name points
    // into the buffer, so the list is valid only while the buffer stays where it is.
    char *names = buffer + bufBytes;
    for (size_t i = 0; i < list.size(); ++i) {
        names -= list[i].name.size() + 1;
        std::memcpy(names, list[i].name.c_str(), list[i].name.size() + 1);
        af[i].af_Type = list[i].type;
        af[i].af_Attr.ta_Name = names;
        af[i].af_Attr.ta_YSize = list[i].ysize;
        af[i].af_Attr.ta_Style = list[i].style;
        af[i].af_Attr.ta_Flags = list[i].flags;
    }
    return 0;
}

struct FontContentsHeader *NewFontContents(BPTR fontsLock, CONST_STRPTR fontName) {
    // The name must be a single path component, so one with a separator is refused before any path
    // is built.
    if (!fontName || !*fontName || std::strchr(fontName, '/') || std::strchr(fontName, ':')) return nullptr;
    char host[1024];
    if (!rt_HostPathFromLock(fontsLock, host, sizeof host)) return nullptr;
    std::vector<uint8_t> bytes;
    rt::diskfont::FontFile ff;
    if (!ReadHost(std::filesystem::path(host) / fontName, bytes) ||
        !rt::diskfont::ParseFontFile(bytes.data(), bytes.size(), ff))
        return nullptr;
    // Header and entries share one block, so DisposeFontContents releases everything with a single
    // FreeVec.
    const size_t size = sizeof(FontContentsHeader) + ff.entries.size() * sizeof(FontContents);
    auto *fch = static_cast<FontContentsHeader *>(AllocVec(size, MEMF_PUBLIC | MEMF_CLEAR));
    if (!fch) return nullptr;
    fch->fch_FileID = UWORD(ff.id);
    fch->fch_NumEntries = UWORD(ff.entries.size());
    auto *fc = reinterpret_cast<FontContents *>(fch + 1);
    for (size_t i = 0; i < ff.entries.size(); ++i) {
        // The copy stops one byte short of MAXFONTPATH and MEMF_CLEAR zeroed the block, so a cut
        // name still ends in a NUL.
        std::strncpy(fc[i].fc_FileName, ff.entries[i].name.c_str(), MAXFONTPATH - 1);
        fc[i].fc_YSize = UWORD(ff.entries[i].ysize);
        fc[i].fc_Style = UBYTE(ff.entries[i].style);
        fc[i].fc_Flags = UBYTE(ff.entries[i].flags);
    }
    return fch;
}

void DisposeFontContents(struct FontContentsHeader *fch) { FreeVec(fch); }

} // extern "C"
