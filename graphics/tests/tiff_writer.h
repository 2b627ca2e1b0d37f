// A small TIFF writer for tests and fuzz seeds: directories of entries in either byte order, strips placed after
// the header, values that do not fit in their entry placed before their directory, directories chained in
// order (the last one ends the file, so its next offset is the file's last four bytes). Nothing is checked: a
// test writes hostile files with it as easily as sound ones.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tiff_test {

using Bytes = std::vector<uint8_t>;

enum : uint16_t { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5 };

struct Entry {
    uint16_t tag, type;
    std::vector<uint32_t> values;   // kRational: numerator, denominator pairs
    uint32_t count = 0;             // 0: from the values
};

struct Dir {
    std::vector<Entry> entries;
    std::vector<Bytes> strips;        // StripOffsets and StripByteCounts are added for them
    uint16_t offsetType = kLong;       // type of StripOffsets
    bool byteCounts = true;           // add StripByteCounts
    int nextOverride = -1;            // >= 0: the next directory's offset written as this
};

inline uint32_t typeSize(uint16_t t) { return t == kShort ? 2 : t == kLong ? 4 : t == kRational ? 8 : 1; }

class Writer {
public:
    explicit Writer(bool bigEndian) : be_(bigEndian) {}

    Bytes Build(std::vector<Dir> dirs) {
        out_.clear();
        out_.push_back(be_ ? 'M' : 'I');
        out_.push_back(be_ ? 'M' : 'I');
        put16(42);
        put32(0);   // first directory
        size_t linkAt = 4;
        for (Dir &d : dirs) {
            std::vector<uint32_t> offs, counts;
            for (const Bytes &s : d.strips) {
                offs.push_back(uint32_t(out_.size()));
                counts.push_back(uint32_t(s.size()));
                out_.insert(out_.end(), s.begin(), s.end());
            }
            std::vector<Entry> es = d.entries;
            if (!d.strips.empty()) {
                es.push_back({273, d.offsetType, offs});
                if (d.byteCounts) es.push_back({279, kLong, counts});
            }
            std::stable_sort(es.begin(), es.end(), [](const Entry &a, const Entry &b) { return a.tag < b.tag; });
            // values that do not fit, before the directory
            std::vector<uint32_t> where(es.size(), 0);
            for (size_t i = 0; i < es.size(); ++i) {
                const Entry &e = es[i];
                const uint32_t n = countOf(e);
                if (uint64_t(n) * typeSize(e.type) <= 4) continue;
                if (out_.size() & 1) out_.push_back(0);
                where[i] = uint32_t(out_.size());
                putValues(e);
            }
            if (out_.size() & 1) out_.push_back(0);
            const uint32_t at = uint32_t(out_.size());
            set32(linkAt, at);
            put16(uint16_t(es.size()));
            for (size_t i = 0; i < es.size(); ++i) {
                const Entry &e = es[i];
                put16(e.tag);
                put16(e.type);
                put32(countOf(e));
                if (uint64_t(countOf(e)) * typeSize(e.type) > 4) {
                    put32(where[i]);
                } else {
                    const size_t start = out_.size();
                    putValues(e);
                    while (out_.size() < start + 4) out_.push_back(0);
                    out_.resize(start + 4);
                }
            }
            linkAt = out_.size();
            put32(0);
            if (d.nextOverride >= 0) set32(linkAt, uint32_t(d.nextOverride));
        }
        return out_;
    }

private:
    static uint32_t countOf(const Entry &e) {
        if (e.count) return e.count;
        return e.type == kRational ? uint32_t(e.values.size() / 2) : uint32_t(e.values.size());
    }
    void putValues(const Entry &e) {
        for (uint32_t v : e.values) {
            if (e.type == kShort) put16(uint16_t(v));
            else if (e.type == kLong || e.type == kRational) put32(v);
            else out_.push_back(uint8_t(v));
        }
    }
    void put16(uint16_t v) {
        if (be_) {
            out_.push_back(uint8_t(v >> 8));
            out_.push_back(uint8_t(v));
        } else {
            out_.push_back(uint8_t(v));
            out_.push_back(uint8_t(v >> 8));
        }
    }
    void put32(uint32_t v) {
        out_.resize(out_.size() + 4);
        set32(out_.size() - 4, v);
    }
    void set32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out_[at + size_t(i)] = uint8_t(be_ ? v >> (24 - 8 * i) : v >> (8 * i));
    }

    bool be_;
    Bytes out_;
};

// A directory of the common tags: width, height, bits (one value per sample), compression, photometric,
// samples, rows per strip (0: left out).
inline Dir ImageDir(uint32_t w, uint32_t h, std::vector<uint32_t> bits, uint16_t compression, uint16_t photometric,
                 uint32_t rowsPerStrip, std::vector<Bytes> strips) {
    Dir d;
    d.entries = {{256, kLong, {w}}, {257, kLong, {h}}, {258, kShort, bits}, {259, kShort, {compression}},
                 {262, kShort, {photometric}}, {277, kShort, {uint32_t(bits.size())}}};
    if (rowsPerStrip) d.entries.push_back({278, kLong, {rowsPerStrip}});
    d.strips = std::move(strips);
    return d;
}

// TIFF LZW of bytes as the common encoder writes it: a Clear first, codes of 9 to 12 bits (each data code counts
// an entry, the width grows when the next entry would be 512, 1024, 2048), the end code last. clearWhenFull: a
// Clear when the table reaches 4094; else the table stays full and 12-bit codes go on. oldStyle: the codes
// least significant bit first, each width one entry later.
inline Bytes Lzw(const Bytes &in, bool clearWhenFull = true, bool oldStyle = false) {
    Bytes out;
    uint64_t acc = 0;
    int nbits = 0, width = 9, next = 258;
    const int late = oldStyle ? 1 : 0;
    auto put = [&](int code) {
        if (oldStyle) {
            acc |= uint64_t(code) << nbits;
            nbits += width;
            while (nbits >= 8) {
                out.push_back(uint8_t(acc));
                acc >>= 8;
                nbits -= 8;
            }
            return;
        }
        acc = (acc << width) | uint64_t(code);
        nbits += width;
        while (nbits >= 8) {
            out.push_back(uint8_t(acc >> (nbits - 8)));
            nbits -= 8;
        }
        acc &= (uint64_t(1) << nbits) - 1;
    };
    std::vector<int> child(4096 * 256, -1);
    auto clear = [&] {
        put(256);
        std::fill(child.begin(), child.end(), -1);
        next = 258;
        width = 9;
    };
    // a data code; the entry prefix + b is made when b >= 0
    auto data = [&](int code, int b) {
        put(code);
        if (next >= 4094) {
            if (clearWhenFull) clear();
            return;
        }
        if (b >= 0) child[size_t(code) * 256 + size_t(b)] = next;
        ++next;
        if (next == 4094 && clearWhenFull) clear();
        else if (next == 512 + late || next == 1024 + late || next == 2048 + late) ++width;
    };
    clear();
    int prefix = -1;
    for (uint8_t b : in) {
        if (prefix < 0) {
            prefix = b;
            continue;
        }
        const int c = child[size_t(prefix) * 256 + b];
        if (c >= 0) {
            prefix = c;
            continue;
        }
        data(prefix, b);
        prefix = b;
    }
    if (prefix >= 0) data(prefix, -1);
    put(257);
    if (nbits) out.push_back(oldStyle ? uint8_t(acc) : uint8_t(acc << (8 - nbits)));
    return out;
}

} // namespace tiff_test
