// Reading and writing .info files. Every count and length is checked against the bytes that are left.
#include "icon/info_file.h"

#include <cstring>

namespace rt::icon {
namespace {

// A big-endian cursor whose first failure sticks: later reads return 0 or null and left() becomes
// 0. Callers can therefore read a run of fields and test ok() once, before relying on them.
class Reader {
public:
    Reader(const UBYTE *p, size_t n) : p_(p), n_(n) {}
    bool ok() const { return ok_; }
    size_t left() const { return ok_ ? n_ - at_ : 0; }
    bool need(size_t k) {
        // at_ never passes n_, so the subtraction cannot wrap. Adding k to at_ instead could
        // overflow for a huge k.
        if (!ok_ || n_ - at_ < k) ok_ = false;
        return ok_;
    }
    ULONG u32() {
        if (!need(4)) return 0;
        const UBYTE *q = p_ + at_;
        at_ += 4;
        return (ULONG(q[0]) << 24) | (ULONG(q[1]) << 16) | (ULONG(q[2]) << 8) | ULONG(q[3]);
    }
    UWORD u16() {
        if (!need(2)) return 0;
        const UBYTE *q = p_ + at_;
        at_ += 2;
        return UWORD((q[0] << 8) | q[1]);
    }
    UBYTE u8() {
        if (!need(1)) return 0;
        return p_[at_++];
    }
    const UBYTE *bytes(size_t k) {
        if (!need(k)) return nullptr;
        const UBYTE *q = p_ + at_;
        at_ += k;
        return q;
    }
    // {ULONG length, bytes}: the text up to the first NUL.
    bool string(std::string &s) {
        ULONG len = u32();
        if (!ok_ || len > left()) return ok_ = false;
        const UBYTE *q = bytes(len);
        const void *nul = len ? std::memchr(q, 0, len) : nullptr;
        // The cursor has already passed all len bytes, so whatever follows the NUL is dropped and
        // the next field still starts in the right place.
        s.assign(reinterpret_cast<const char *>(q), nul ? static_cast<const UBYTE *>(nul) - q : len);
        return true;
    }

private:
    const UBYTE *p_;
    size_t n_, at_ = 0;
    bool ok_ = true;
};

void put32(std::vector<UBYTE> &v, ULONG x) {
    v.push_back(UBYTE(x >> 24));
    v.push_back(UBYTE(x >> 16));
    v.push_back(UBYTE(x >> 8));
    v.push_back(UBYTE(x));
}
void put16(std::vector<UBYTE> &v, UWORD x) {
    v.push_back(UBYTE(x >> 8));
    v.push_back(UBYTE(x));
}
// The stored length includes the closing NUL: "CON:" is written as 5 followed by 5 bytes.
void putString(std::vector<UBYTE> &v, const std::string &s) {
    put32(v, ULONG(s.size() + 1));
    v.insert(v.end(), s.begin(), s.end());
    v.push_back(0);
}

bool readImage(Reader &r, InfoImage &im) {
    im.left = WORD(r.u16());
    im.top = WORD(r.u16());
    im.width = WORD(r.u16());
    im.height = WORD(r.u16());
    im.depth = WORD(r.u16());
    // The file holds a pointer from the writer's memory here; only whether it was zero matters.
    im.hasData = r.u32() != 0;
    im.planePick = r.u8();
    im.planeOnOff = r.u8();
    r.u32();   // NextImage
    if (!r.ok() || im.width < 0 || im.height < 0 || im.depth < 0 || im.depth > 8) return false;
    if (!im.hasData) return true;
    size_t words = ImageWords(im.width, im.height, im.depth);
    // Compared in words by halving what is left, and done before the resize, so a header claiming
    // a huge image fails without a large allocation.
    if (words > r.left() / 2) return false;
    const UBYTE *q = r.bytes(words * 2);
    im.data.resize(words);
    for (size_t i = 0; i < words; ++i) im.data[i] = UWORD((q[2 * i] << 8) | q[2 * i + 1]);
    return true;
}

void writeImage(std::vector<UBYTE> &v, const InfoImage &im) {
    put16(v, UWORD(im.left));
    put16(v, UWORD(im.top));
    put16(v, UWORD(im.width));
    put16(v, UWORD(im.height));
    put16(v, UWORD(im.depth));
    size_t words = ImageWords(im.width, im.height, im.depth);
    // When the record holds fewer words than the dimensions call for, the image is written as
    // having no data. The flag then agrees with what follows, and readImage will not look for
    // missing words.
    bool data = im.hasData && words && im.data.size() >= words;
    put32(v, data ? 1 : 0);
    v.push_back(im.planePick);
    v.push_back(im.planeOnOff);
    put32(v, 0);
    if (data)
        for (size_t i = 0; i < words; ++i) put16(v, im.data[i]);
}

}  // namespace

// Size of an image in 16-bit words, with each row rounded up: 46 by 27 with 2 planes is 3 * 27 * 2
// = 162. Dimensions out of range give 0.
size_t ImageWords(WORD width, WORD height, WORD depth) {
    if (width < 0 || height < 0 || depth < 0 || depth > 8) return 0;
    return size_t((width + 15) / 16) * size_t(height) * size_t(depth);
}

// Parses the fixed header, then the optional parts in file order: drawer, images, default tool,
// tool types, tool window, extra drawer fields. The former contents of out are discarded, and
// after a failure it may be partly filled.
bool DecodeInfo(const UBYTE *data, size_t size, InfoRecord &out) {
    out = InfoRecord{};
    if (!data || size > kMaxInfoSize) return false;
    Reader r(data, size);
    out.magic = r.u16();
    out.version = r.u16();
    if (!r.ok() || out.magic != kInfoMagic) return false;
    r.u32();   // NextGadget
    out.left = WORD(r.u16());
    out.top = WORD(r.u16());
    out.width = WORD(r.u16());
    out.height = WORD(r.u16());
    out.gadgetFlags = r.u16();
    out.activation = r.u16();
    out.gadgetType = r.u16();
    // Stored pointers serve as flags for which parts follow the header.
    out.hasImage[0] = r.u32() != 0;
    out.hasImage[1] = r.u32() != 0;
    r.u32();   // GadgetText
    out.mutualExclude = LONG(r.u32());
    r.u32();   // SpecialInfo
    out.gadgetId = r.u16();
    out.userData = r.u32();
    out.type = r.u8();
    r.u8();
    out.hasDefaultTool = r.u32() != 0;
    out.hasToolTypes = r.u32() != 0;
    out.currentX = LONG(r.u32());
    out.currentY = LONG(r.u32());
    out.hasDrawer = r.u32() != 0;
    out.hasToolWindow = r.u32() != 0;
    out.stackSize = LONG(r.u32());
    // One test covers the whole header, since a short file leaves the reader failed. It must come
    // before the flags are acted on.
    if (!r.ok()) return false;
    if (out.hasDrawer) {
        InfoDrawer &d = out.drawer;
        d.left = WORD(r.u16());
        d.top = WORD(r.u16());
        d.width = WORD(r.u16());
        d.height = WORD(r.u16());
        d.detailPen = r.u8();
        d.blockPen = r.u8();
        d.idcmpFlags = r.u32();
        d.flags = r.u32();
        for (int i = 0; i < 5; ++i) r.u32();   // FirstGadget, CheckMark, Title, Screen, BitMap
        d.minWidth = WORD(r.u16());
        d.minHeight = WORD(r.u16());
        d.maxWidth = r.u16();
        d.maxHeight = r.u16();
        d.type = r.u16();
        d.currentX = LONG(r.u32());
        d.currentY = LONG(r.u32());
        if (!r.ok()) return false;
    }
    for (int i = 0; i < 2; ++i)
        if (out.hasImage[i] && !readImage(r, out.image[i])) return false;
    if (out.hasDefaultTool && !r.string(out.defaultTool)) return false;
    if (out.hasToolTypes) {
        ULONG count = r.u32();
        // The count is the byte size of a pointer table with its closing null, 4 bytes an entry:
        // two tool types are stored as 12, and 12 / 4 - 1 gives 2 again.
        if (!r.ok() || count < 4 || count % 4) return false;
        size_t n = count / 4 - 1;
        if (n > r.left() / 4) return false;   // each entry takes at least its length
        out.toolTypes.resize(n);
        for (std::string &t : out.toolTypes)
            if (!r.string(t)) return false;
    }
    if (out.hasToolWindow && !r.string(out.toolWindow)) return false;
    // These fields count as optional: a file that ends before them is still accepted and they keep
    // their defaults.
    if (out.hasDrawer && (out.userData & 0xFF) == 1 && r.left() >= 6) {
        out.drawer.ddFlags = r.u32();
        out.drawer.viewModes = r.u16();
    }
    return r.ok();
}

// Writes the parts in the order DecodeInfo reads them, so a change to one must be made in the
// other. Pointer fields become 1 or 0 for present or absent, and those the reader skips are
// written as 0.
std::vector<UBYTE> EncodeInfo(const InfoRecord &in) {
    std::vector<UBYTE> v;
    put16(v, in.magic);
    put16(v, in.version);
    put32(v, 0);
    put16(v, UWORD(in.left));
    put16(v, UWORD(in.top));
    put16(v, UWORD(in.width));
    put16(v, UWORD(in.height));
    put16(v, in.gadgetFlags);
    put16(v, in.activation);
    put16(v, in.gadgetType);
    put32(v, in.hasImage[0] ? 1 : 0);
    put32(v, in.hasImage[1] ? 1 : 0);
    put32(v, 0);
    put32(v, ULONG(in.mutualExclude));
    put32(v, 0);
    put16(v, in.gadgetId);
    put32(v, in.userData);
    v.push_back(in.type);
    // Fills the byte the reader skips after the type; without it each later field would be off by
    // one.
    v.push_back(0);
    put32(v, in.hasDefaultTool ? 1 : 0);
    put32(v, in.hasToolTypes ? 1 : 0);
    put32(v, ULONG(in.currentX));
    put32(v, ULONG(in.currentY));
    put32(v, in.hasDrawer ? 1 : 0);
    put32(v, in.hasToolWindow ? 1 : 0);
    put32(v, ULONG(in.stackSize));
    if (in.hasDrawer) {
        const InfoDrawer &d = in.drawer;
        put16(v, UWORD(d.left));
        put16(v, UWORD(d.top));
        put16(v, UWORD(d.width));
        put16(v, UWORD(d.height));
        v.push_back(d.detailPen);
        v.push_back(d.blockPen);
        put32(v, d.idcmpFlags);
        put32(v, d.flags);
        for (int i = 0; i < 5; ++i) put32(v, 0);
        put16(v, UWORD(d.minWidth));
        put16(v, UWORD(d.minHeight));
        put16(v, d.maxWidth);
        put16(v, d.maxHeight);
        put16(v, d.type);
        put32(v, ULONG(d.currentX));
        put32(v, ULONG(d.currentY));
    }
    for (int i = 0; i < 2; ++i)
        if (in.hasImage[i]) writeImage(v, in.image[i]);
    if (in.hasDefaultTool) putString(v, in.defaultTool);
    if (in.hasToolTypes) {
        put32(v, ULONG((in.toolTypes.size() + 1) * 4));
        for (const std::string &t : in.toolTypes) putString(v, t);
    }
    if (in.hasToolWindow) putString(v, in.toolWindow);
    // The same condition as in DecodeInfo; if the two differed, these six bytes would be lost or
    // left over.
    if (in.hasDrawer && (in.userData & 0xFF) == 1) {
        put32(v, in.drawer.ddFlags);
        put16(v, in.drawer.viewModes);
    }
    return v;
}

}  // namespace rt::icon
