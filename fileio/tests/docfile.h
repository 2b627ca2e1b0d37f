// Document files for the tests, the fuzz seeds and the benchmark: a FORM QVRT written from rows {id, bytes},
// with the stored forms of the chunks the reader takes.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace doc_test {

using Bytes = std::vector<uint8_t>;

// No size is kept here: Body takes it from data when it writes the chunk, so data can be changed
// freely until then.
struct Chunk {
    std::string id;   // four characters; "FORM" holds a nested form: its type, then its chunks
    Bytes data;
};
using Chunks = std::vector<Chunk>;

// High byte first, as IFF stores numbers; bits above the low 16 are dropped.
inline void put16(Bytes &b, unsigned v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
inline void put32(Bytes &b, uint32_t v) {
    put16(b, v >> 16);
    put16(b, v & 0xFFFF);
}
// A short id is filled with spaces and a long one cut, so the size that follows starts at the
// fifth byte.
inline void putId(Bytes &b, const std::string &id) {
    for (size_t i = 0; i < 4; i++) b.push_back(uint8_t(i < id.size() ? id[i] : ' '));
}

inline Bytes Body(const Chunks &chunks) {
    Bytes b;
    for (const Chunk &c : chunks) {
        putId(b, c.id);
        put32(b, uint32_t(c.data.size()));
        b.insert(b.end(), c.data.begin(), c.data.end());
        // The pad byte keeps the next chunk at an even offset and is not in the size written
        // above: 3 bytes of data give size 3 but take 12 bytes with the header.
        if (c.data.size() & 1) b.push_back(0);
    }
    return b;
}
// a nested form as a chunk
inline Chunk Nested(const std::string &type, const Chunks &chunks) {
    Bytes d;
    putId(d, type);
    Bytes inner = Body(chunks);
    d.insert(d.end(), inner.begin(), inner.end());
    return {"FORM", d};
}
// the whole file
inline Bytes Form(const Chunks &chunks, const std::string &type = "QVRT") {
    Chunk f = Nested(type, chunks);
    Bytes b;
    putId(b, "FORM");
    // Counts the type and its chunks but not these first 8 bytes, so a FORM with no chunks says 4.
    put32(b, uint32_t(f.data.size()));
    b.insert(b.end(), f.data.begin(), f.data.end());
    return b;
}

// A field of fixed width, zero-filled. A string of size characters or more is cut and gets no
// closing zero: "VLOP3" in 6 bytes keeps one.
inline Bytes Text(const std::string &s, size_t size) {
    Bytes b(size, 0);
    std::memcpy(b.data(), s.data(), s.size() < size ? s.size() : size);
    return b;
}
inline Chunk Dinf(const std::string &tag = "VLOP3", unsigned fonts = 1) {
    Bytes b = Text(tag, 6);
    // The count is the caller's and is not checked against the FDTA chunks that are added.
    put16(b, fonts);
    return {"DINF", b};
}
inline Chunk Fdta(const std::string &name, unsigned id, const std::string &path = "") {
    Bytes b = Text(name, 46);
    put16(b, id);
    Bytes p = Text(path, 96);
    b.insert(b.end(), p.begin(), p.end());
    return {"FDTA", b};
}
// a section header: type, number, columns in its settings, name
inline Chunk Shd1(unsigned type, unsigned number, const std::string &name = "", unsigned columns = 1) {
    // The fields add up to 80 bytes; the 9-byte prefix and the zero after it put the name at
    // offset 48.
    Bytes b;
    b.push_back(uint8_t(type));
    b.push_back(0);
    put16(b, number);
    for (int i = 0; i < 3; i++) put32(b, 0);
    for (unsigned w : {720u, 720u, 720u, 720u, 0u, 0u, columns, 360u, 1u}) put16(b, w);
    b.push_back(0);
    b.push_back(0);
    put16(b, 0);
    Bytes prefix = Text("", 9);
    b.insert(b.end(), prefix.begin(), prefix.end());
    b.push_back(0);
    Bytes n = Text(name, 32);
    b.insert(b.end(), n.begin(), n.end());
    return {"SHD1", b};
}
inline Chunk Marker(const std::string &id) { return {id, Bytes{0, 0}}; }
inline Chunk Rule(int left = 0, int right = 0, int first = 0, unsigned flags = 0x0201, unsigned style = 0) {
    Bytes b;
    // The mask keeps a negative indent as a 16-bit two's complement value: -120 is stored as
    // 0xFF88.
    put16(b, unsigned(left) & 0xFFFF);
    put16(b, unsigned(right) & 0xFFFF);
    put16(b, unsigned(first) & 0xFFFF);
    put16(b, 0);
    put16(b, flags);
    b.push_back(0);
    b.push_back(uint8_t(style));
    for (int i = 0; i < 3; i++) put32(b, 0);
    return {"RULE", b};
}
inline Chunk Tabs(unsigned kind, int32_t pos) {
    Bytes b;
    put16(b, kind);
    put16(b, 0);
    put32(b, uint32_t(pos));
    return {"TABS", b};
}
struct Run {
    std::string text;
    unsigned font = 0, size = 12, mode = 0, color = 0, scriptCase = 0;
    int32_t len = -1;   // the length the ATTR claims (-1: the text's)
};
inline Chunk Attr(const Run &r) {
    Bytes b;
    // A len of 0 or more is written as it stands, even where it disagrees with the text, so a test
    // can make an ATTR that claims more or less than its CHRS holds.
    put32(b, uint32_t(r.len < 0 ? int32_t(r.text.size()) : r.len));
    put16(b, r.font);
    put16(b, r.size);
    b.push_back(uint8_t(r.color));
    b.push_back(0);
    b.push_back(uint8_t(r.scriptCase));
    b.push_back(uint8_t(r.mode));
    put32(b, 0);
    b.push_back(0);
    b.push_back(0);
    put16(b, 100);
    put16(b, r.size + 2);
    return {"ATTR", b};
}
inline Chunk Chrs(const std::string &s) { return {"CHRS", Bytes(s.begin(), s.end())}; }
// a paragraph: its RULE, then ATTR and CHRS per run
inline Chunks Para(const std::vector<Run> &runs, const Chunk &rule = Rule()) {
    // With no runs the paragraph is its RULE alone; a run with empty text still gives an ATTR and
    // a CHRS of size 0.
    Chunks c{rule};
    for (const Run &r : runs) {
        c.push_back(Attr(r));
        c.push_back(Chrs(r.text));
    }
    return c;
}
// Keeps the order of the parts and puts all chunks on one level, so a header's chunks must be
// passed before the paragraphs that follow it.
inline Chunks Join(std::initializer_list<Chunks> parts) {
    Chunks all;
    for (const Chunks &p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace doc_test
