// A small writer of the system's own outline font files, for test fixtures and fuzz seeds. Glyphs are drawn
// by hand with the path program's codes; the image comes out little-endian, as the converter reads it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace dl_test {

using Bytes = std::vector<uint8_t>;

// Low byte first, negative values in two's complement: -10 gives F6 FF. Bits above the sixteenth
// are dropped.
inline void put16(Bytes &b, int v) {
    b.push_back(uint8_t(v & 0xFF));
    b.push_back(uint8_t((v >> 8) & 0xFF));
}
inline void put32(Bytes &b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// Overwrites bytes that are already there and does not grow the vector, so at + 1 must lie inside
// it.
inline void set16(Bytes &b, size_t at, int v) {
    b[at] = uint8_t(v & 0xFF);
    b[at + 1] = uint8_t((v >> 8) & 0xFF);
}
inline void set32(Bytes &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// A path program, one call per code.
struct Path {
    Bytes b;
    // The points of move, line and curve are absolute. Example: line(400, 700) appends 01 00 90 01
    // BC 02.
    Path &move(int x, int y) { return op(0, {x, y}); }
    Path &line(int x, int y) { return op(1, {x, y}); }
    Path &curve(int x1, int y1, int x2, int y2, int x3, int y3) { return op(2, {x1, y1, x2, y2, x3, y3}); }
    Path &end() { return op(3, {}); }
    Path &composite(int base, int adx, int ady, int accent) { return op(5, {base, adx, ady, accent}); }
    Path &vline(int dy) { return op(6, {dy}); }
    Path &hline(int dx) { return op(7, {dx}); }
    // The code still takes two bytes, but the distances are single signed bytes, which is why op
    // cannot write them. They must lie within -128 to 127: lineBy(-100, -50) gives 08 00 9C CE.
    Path &lineBy(int dx, int dy) {
        put16(b, 8);
        b.push_back(uint8_t(int8_t(dx)));
        b.push_back(uint8_t(int8_t(dy)));
        return *this;
    }
    Path &curveBy(int dx1, int dy1, int dx2, int dy2, int dx3, int dy3) {
        put16(b, 9);
        for (int v : {dx1, dy1, dx2, dy2, dx3, dy3}) b.push_back(uint8_t(int8_t(v)));
        return *this;
    }
    // Writes a bare code without operands, for codes that have no call of their own here.
    Path &code(int c) { return op(c, {}); }
    Path &op(int c, std::initializer_list<int> args) {
        put16(b, c);
        for (int v : args) put16(b, v);
        return *this;
    }
};

// Written as three 16-bit values, 6 bytes for a stem.
struct Stem {
    int e1, e2, third;
};

// The code selects the character: 101 is A and 301 is a. The box is written as given and not
// computed from the path, so a test can make the two differ.
struct Glyph {
    explicit Glyph(int c = 0) : code(c) {}
    int code;
    int width = 1000;
    int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    std::vector<Stem> vstems, hstems;
    Path path;
};

// A default Font is a valid file without glyphs; tests change single fields and then call image().
struct Font {
    uint32_t magic = 0x00140E06;
    Bytes nameField;   // the 80-byte field at 404; empty: mode 0 with `name`
    std::string name = "Serif";
    std::string family = "Serif";
    std::string weight = "Regular";
    int notdefWidth = 500;
    int underlinePos = -100, underlineThick = 50;
    std::vector<Glyph> glyphs;

    // Lays out the 608-byte header, the glyph codes, the offset table and the records. With two
    // glyphs the codes are at 608, the offsets at 612 and the first record at 620.
    Bytes image() const {
        Bytes b(608, 0);
        set32(b, 0, magic);
        // At most 79 of the 80 bytes are filled, so the zeros of the header end the text.
        std::memcpy(&b[244], family.data(), family.size() < 79 ? family.size() : 79);
        std::memcpy(&b[324], weight.data(), weight.size() < 79 ? weight.size() : 79);
        if (!nameField.empty()) {
            // Takes the full 80 bytes, so a test can supply a name field without a terminating
            // zero.
            std::memcpy(&b[404], nameField.data(), nameField.size() < 80 ? nameField.size() : 80);
        } else {
            b[404] = 0;
            // The mode byte, 78 characters and a final zero make up the 80 bytes.
            std::memcpy(&b[405], name.data(), name.size() < 78 ? name.size() : 78);
        }
        set16(b, 586, notdefWidth);
        set16(b, 588, underlinePos);
        set16(b, 590, underlineThick);
        set16(b, 600, int(glyphs.size()));
        for (const Glyph &g : glyphs) put16(b, g.code);
        size_t offsets = b.size();
        // Reserves the table with zeros; the loop below patches in an offset once the position of
        // its record is known.
        for (size_t i = 0; i < glyphs.size(); ++i) put32(b, 0);
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const Glyph &g = glyphs[i];
            set32(b, offsets + 4 * i, uint32_t(b.size()));
            // A record starts with the width and the box, 10 bytes, so the vertical stem count is
            // at offset 10. Without stems the horizontal count follows at 12 and the path at 14.
            for (int v : {g.width, g.xmin, g.ymin, g.xmax, g.ymax}) put16(b, v);
            for (const auto *stems : {&g.vstems, &g.hstems}) {
                put16(b, int(stems->size()));
                for (const Stem &s : *stems)
                    for (int v : {s.e1, s.e2, s.third}) put16(b, v);
            }
            // No length is stored for the path, so its end code is what ends it.
            b.insert(b.end(), g.path.b.begin(), g.path.b.end());
        }
        return b;
    }
};

// The name field in mode 1: each byte plus a running key, the terminating zero included.
inline Bytes ScrambledName(const std::string &name, uint8_t start, uint8_t step) {
    Bytes f(80, 0);
    f[0] = 1;
    uint8_t key = start;
    // The loop includes the terminating zero and stops at the field's end, so that zero fits for
    // names of up to 78 characters. "AB" with start 10 and step 3 gives 75, 79 and 16. The bytes
    // behind it stay zero and are not scrambled.
    for (size_t i = 0; i <= name.size() && i + 1 < f.size(); ++i) {
        uint8_t c = i < name.size() ? uint8_t(name[i]) : 0;
        f[i + 1] = uint8_t(c + key);
        key = uint8_t(key + step);
    }
    return f;
}

// Hand-drawn capitals in a 1000-unit em, ink inside x 100..900, y 0..700.
inline Glyph LetterA() {
    Glyph g{101};
    g.xmin = 100, g.ymin = 0, g.xmax = 900, g.ymax = 700;
    g.vstems = {{100, 300, 0}};
    g.path.move(100, 0).line(400, 700).line(600, 700).line(900, 0).line(700, 0).line(500, 500).line(300, 0).end();
    return g;
}
// The one letter with horizontal stems. Its first curve leaves horizontally and arrives vertically
// and the second does the reverse, so the short curve operators come into use.
inline Glyph LetterB() {
    Glyph g{102};
    g.xmin = 100, g.ymin = 0, g.xmax = 900, g.ymax = 700;
    g.vstems = {{100, 350, 0}};
    g.hstems = {{0, 150, 0}, {550, 700, 0}};
    g.path.move(100, 0).hline(500).curve(800, 0, 900, 150, 900, 350).curve(900, 550, 800, 700, 600, 700)
        .line(100, 700).end();
    return g;
}
inline Glyph LetterC() {
    Glyph g{103};
    g.xmin = 100, g.ymin = 0, g.xmax = 900, g.ymax = 700;
    // Mixes absolute points with distances: from 900,700 the vline goes to 900,500, lineBy goes
    // from 500,500 to 400,450, and curveBy ends at 400,200, level with the next line.
    g.path.move(900, 0).line(500, 0).curve(250, 0, 100, 150, 100, 350).curve(100, 550, 250, 700, 500, 700)
        .line(900, 700).vline(-200).line(500, 500).lineBy(-100, -50).curveBy(-50, -50, 0, -100, 50, -100)
        .line(500, 200).line(900, 200).end();
    return g;
}

} // namespace dl_test
