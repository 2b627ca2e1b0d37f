// .font and .otag readers (big-endian, bounds-checked).
#include "diskfont/fontfiles.h"

#include "plat/fontengine.h"

#include <cstring>

namespace rt::diskfont {
namespace {

// Each .font entry takes 260 bytes; ParseFontFile reads the name from offset 0, the big-endian y
// size at 256, the style at 258 and the flags at 259.
constexpr size_t kEntry = 260;
constexpr size_t kMaxFile = 1 << 20;

uint32_t BE16(const uint8_t *p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t BE32(const uint8_t *p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// A NUL-terminated text at offset inside the file.
bool Text(const std::vector<uint8_t> &raw, size_t size, uint32_t offset, std::string &out) {
    // This test must come first: with offset below size, the subtraction in the search cannot
    // wrap.
    if (offset >= size) return false;
    // The search stops at the file's own last byte, so the NUL that ParseOTag appends does not
    // count as a terminator.
    const void *end = std::memchr(raw.data() + offset, 0, size - offset);
    if (!end) return false;
    out.assign(reinterpret_cast<const char *>(raw.data() + offset),
               static_cast<const uint8_t *>(end) - (raw.data() + offset));
    return true;
}

} // namespace

// On failure out may be partly filled, with id and the entries before the bad one, so use it only
// after true.
bool ParseFontFile(const uint8_t *data, size_t size, FontFile &out) {
    out = FontFile{};
    if (!data || size < 4 || size > kMaxFile) return false;
    out.id = BE16(data);
    if (out.id != OFID_OUTLINE) return false;
    const size_t n = BE16(data + 2);
    // A count of 2 needs 4 + 520 = 524 bytes. Bytes after the last entry are ignored, and a count
    // of 0 is accepted.
    if (n * kEntry > size - 4) return false;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t *e = data + 4 + i * kEntry;
        // A name without a NUL in its first 254 bytes is cut there.
        const void *nul = std::memchr(e, 0, 254);
        FontFile::Entry entry;
        entry.name.assign(reinterpret_cast<const char *>(e), nul ? static_cast<const uint8_t *>(nul) - e : 254);
        entry.ysize = BE16(e + 256);
        entry.style = e[258];
        entry.flags = e[259];
        if (entry.ysize == 0) return false;
        out.entries.push_back(std::move(entry));
    }
    return true;
}

bool ParseOTag(const uint8_t *data, size_t size, OTag &out) {
    out = OTag{};
    if (!data || size < 16 || size > kMaxFile) return false;
    out.raw.assign(data, data + size);
    // Last resize of raw: the tags below store pointers into it, which a later reallocation would
    // leave dangling.
    out.raw.push_back(0);
    if (BE32(data) != OT_FileIdent || BE32(data + 4) != size) return false;
    bool done = false;
    // The walk starts at the identification pair, so that also lands in tags. Running out of pairs
    // before TAG_DONE leaves done false.
    for (size_t at = 0; at + 8 <= size; at += 8) {
        const uint32_t tag = BE32(data + at), value = BE32(data + at + 4);
        if (tag == TAG_DONE) {
            out.tags.push_back({TAG_DONE, 0});
            done = true;
            break;
        }
        // The list goes to the engine, whose tag walk would follow these values as a pointer or a count.
        if (tag == TAG_MORE || tag == TAG_SKIP) return false;
        TagItem t{tag, value};
        if (tag & OT_Indirect) {
            if (value >= size) return false;
            t.ti_Data = reinterpret_cast<IPTR>(out.raw.data() + value);
        }
        switch (tag) {
        case OT_Engine:
            if (!Text(out.raw, size, value, out.engine)) return false;
            break;
        case OT_Family:
            if (!Text(out.raw, size, value, out.family)) return false;
            break;
        case OT_Spec1_FontFile:
            if (!Text(out.raw, size, value, out.fontFile)) return false;
            break;
        case OT_SpaceWidth: out.spaceWidth = value; break;
        case OT_IsFixed: out.fixed = value != 0; break;
        case OT_AvailSizes: {
            if (size - value < 2) return false;
            const size_t n = BE16(data + value);
            // Six sizes need 2 + 12 = 14 bytes from value on.
            if (2 + 2 * n > size - value) return false;
            for (size_t i = 0; i < n; ++i) out.sizes.push_back(BE16(data + value + 2 + 2 * i));
            break;
        }
        default: break;
        }
        out.tags.push_back(t);
    }
    return done && !out.engine.empty() && out.engine.size() < 256;
}

} // namespace rt::diskfont
