/*
 * Builds small IFF files in memory, each paired with the name its seed file gets. Each block
 * drives its own Writer: push opens a group, chunk adds a whole data chunk, pop closes the
 * innermost group, and done returns the bytes behind one control byte. Every push needs its pop
 * before done, because a group's size is filled in only when it is popped.
 */
#include "fuzz/seeds.h"

#include "fuzz/memstream.h"

namespace ifftest {
namespace {

struct Writer {
    MemStream ms;
    IFFHandle *iff;
    explicit Writer(bool seekable) : iff(AllocIFF()) {
        ms.seekable = seekable;
        ms.attach(iff);
        OpenIFF(iff, IFFF_WRITE);
    }
    ~Writer() { FreeIFF(iff); }
    void push(const char *type, const char *id, LONG size = IFFSIZE_UNKNOWN) {
        PushChunk(iff, type ? MAKE_ID(type[0], type[1], type[2], type[3]) : 0, MAKE_ID(id[0], id[1], id[2], id[3]), size);
    }
    void chunk(const char *id, const std::string &bytes) {
        // With the size declared up front, PopChunk only checks it against the bytes written. Odd
        // data gets a pad byte: "abcde" takes 8 + 5 + 1 = 14 bytes.
        push(nullptr, id, LONG(bytes.size()));
        WriteChunkBytes(iff, bytes.data(), LONG(bytes.size()));
        PopChunk(iff);
    }
    void pop() { PopChunk(iff); }
    std::vector<uint8_t> done(uint8_t control) {
        CloseIFF(iff);
        std::vector<uint8_t> out{control};
        out.insert(out.end(), ms.out.begin(), ms.out.end());
        return out;
    }
};

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> fuzzSeeds() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    {
        Writer w(true);
        w.push("QVPF", "FORM");
        w.chunk("TYPE", "abcde");
        // The explicit length keeps the embedded zeros: 4 bytes, 7 letters and a final zero make
        // 12.
        w.chunk("SPEL", std::string("\0\0\0\1english\0", 12));
        w.chunk("TYPE", "xyz");
        w.pop();
        seeds.emplace_back("prefs", w.done(0x04));
    }
    {
        Writer w(false);
        w.push("ILBM", "LIST");
        w.push("ILBM", "PROP");
        w.chunk("BMHD", std::string(20, '\1'));
        w.chunk("CMAP", std::string(9, '\x7f'));
        w.pop();
        w.push("ILBM", "FORM");
        w.chunk("CAMG", std::string(4, '\0'));
        w.chunk("BODY", std::string(33, '\x55'));
        w.pop();
        // Unlike the FORM before it, this one carries its own BMHD beside the one in the PROP.
        w.push("ILBM", "FORM");
        w.chunk("BMHD", std::string(20, '\2'));
        w.chunk("BODY", std::string(3, '\x0f'));
        w.pop();
        w.pop();
        seeds.emplace_back("list-prop", w.done(0x08));
    }
    {
        Writer w(true);
        w.push("QVRT", "FORM");
        w.chunk("FDTA", std::string(144, 'f'));
        w.chunk("FDTA", std::string(7, 'g'));
        w.chunk("GINF", std::string(422, '\0'));
        w.push("ILBM", "FORM");
        w.chunk("BMHD", std::string(20, '\3'));
        w.chunk("BODY", std::string(11, '\x33'));
        w.pop();
        w.chunk("GRTX", "name");
        w.pop();
        seeds.emplace_back("document", w.done(0x0d));
    }
    {
        Writer w(true);
        // A blank type passes for LIST and CAT only; a FORM needs a real one.
        w.push("    ", "CAT ");
        w.push("FTXT", "FORM");
        w.chunk("CHRS", "Hello");
        w.chunk("VLRL", std::string(24, '\0'));
        w.chunk("CHRS", "odd");
        w.pop();
        w.push("QVPF", "FORM");
        w.chunk("TYPE", "q");
        w.pop();
        w.pop();
        seeds.emplace_back("cat", w.done(0x01));
    }
    return seeds;
}

}  // namespace ifftest
