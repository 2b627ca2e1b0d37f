// FORM FTXT bytes put together chunk by chunk, for clips the writer would never make (damaged, foreign, or with
// endnotes and fields) and for the golden bytes of the ones it does.
#pragma once

#include "text/textmodel.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace clip_test {

inline std::string be32(uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
inline std::string le16(uint32_t v) { return std::string{char(v), char(v >> 8)}; }
inline std::string le32(uint32_t v) { return le16(v) + le16(v >> 16); }

// one chunk with its pad byte
inline std::string chunk(const std::string &id, const std::string &data) {
    std::string c = id + be32(uint32_t(data.size())) + data;
    if (data.size() & 1) c += '\0';
    return c;
}
inline std::string form(const std::string &body, const std::string &type = "FTXT") {
    return "FORM" + be32(uint32_t(4 + body.size())) + type + body;
}

inline std::string vlch(uint32_t paragraphs, uint32_t type = 5, uint32_t version = 0) {
    return chunk("VLCH", le32(version) + le32(paragraphs) + le32(type));
}
inline std::string vlfi(uint16_t count) { return chunk("VLFI", std::string("VLLIP\0", 6) + le16(count) + std::string(24, '\0')); }
inline std::string vlfd(const std::string &name, uint16_t id, const std::string &path, size_t size = 144) {
    std::string d(46, '\0');
    d.replace(0, name.size(), name);
    d += le16(id);
    std::string p(96, '\0');
    p.replace(0, path.size(), path);
    return chunk("VLFD", (d + p).substr(0, size));
}
inline std::string vlrl(int16_t left, int16_t right, int16_t first, uint16_t flags = TPF_LEFT | TPF_SINGLE,
                        uint8_t style = 0) {
    return chunk("VLRL", le16(uint16_t(left)) + le16(uint16_t(right)) + le16(uint16_t(first)) + le16(0) + le16(flags) +
                             std::string(1, '\0') + std::string(1, char(style)) + std::string(12, '\0'));
}
inline std::string vltb(uint16_t kind, int32_t pos) { return chunk("VLTB", le16(kind) + le16(0) + le32(uint32_t(pos))); }
struct Attr {
    int32_t len = 0;
    uint16_t font = 0, size = 20;
    uint8_t colour = 0, style = 0, scriptCase = 0, mode = TAM_TEXT;
    int32_t offset = 0;
};
inline std::string vlat(const Attr &a) {
    return chunk("VLAT", le32(uint32_t(a.len)) + le16(a.font) + le16(a.size) + std::string(1, char(a.colour)) +
                             std::string(1, char(a.style)) + std::string(1, char(a.scriptCase)) +
                             std::string(1, char(a.mode)) + le32(uint32_t(a.offset)) + std::string(2, '\0') +
                             le16(100) + le16(a.size));
}
// a run: its attributes and characters (the length is the text's unless given)
inline std::string run(const std::string &text, Attr a = Attr()) {
    if (a.len == 0) a.len = int32_t(text.size());
    return vlat(a) + chunk("CHRS", text);
}
inline std::string chrs(const std::string &text) { return chunk("CHRS", text); }

// the program's own form of plain paragraphs in font 0 ("Square.font" of the text fixture)
inline std::string ownClip(std::initializer_list<std::string> paras) {
    std::string body = vlch(uint32_t(paras.size())) + vlfi(1) + vlfd("Square.font", 0, "SYS:TestFonts/");
    for (const std::string &p : paras) body += vlrl(0, 0, 0) + run(p);
    return form(body);
}

} // namespace clip_test
