// Readers of .font and .otag files. Every offset and count is checked against the file: a file that is
// not a font gives false, never a read outside the bytes. An .otag with TAG_MORE or TAG_SKIP, or an indirect
// value outside the file, is refused as glyphforge's reader refuses it (its tests run one table against both).
#pragma once

#include "plat/utility.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rt::diskfont {

struct FontFile {
    unsigned id = 0;                 // first word (0x0F03 outline)
    struct Entry {
        std::string name;            // "Name/size"
        unsigned ysize = 0, style = 0, flags = 0;
    };
    std::vector<Entry> entries;
};

// An .otag file and its tag list: indirect values point into `raw`, which the OTag owns.
struct OTag {
    std::vector<uint8_t> raw;        // the file, with a NUL after it
    std::vector<TagItem> tags;       // converted items up to and including TAG_DONE
    std::string engine, family, fontFile;
    uint32_t spaceWidth = 0;
    bool fixed = false;
    std::vector<unsigned> sizes;
};

bool ParseFontFile(const uint8_t *data, size_t size, FontFile &out);
bool ParseOTag(const uint8_t *data, size_t size, OTag &out);

} // namespace rt::diskfont
