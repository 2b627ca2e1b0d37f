// Writes the ilbm_doc fuzz target's seeds: FORM ILBMs of every depth, masking and mode the reader takes, their
// rows packed by our ByteRun1 packer, and a small picture file for the DTRW path.
#include "graphics/ilbm.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<UBYTE>;

// IFF numbers are big-endian, so the high byte goes first: 17 becomes 00 11.
void put16(Bytes &b, unsigned v) { b.insert(b.end(), {UBYTE(v >> 8), UBYTE(v)}); }
void put32(Bytes &b, ULONG v) { put16(b, v >> 16), put16(b, v & 0xFFFF); }
// The size written is the data's own length; the zero that pads an odd chunk is not counted in it.
// id must have four characters.
void chunk(Bytes &b, const char *id, const Bytes &data) {
    b.insert(b.end(), id, id + 4);
    put32(b, ULONG(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    if (data.size() & 1) b.push_back(0);
}

// w x h, planes, masking, compression, CAMG; pixel values from a pattern
Bytes Ilbm(UWORD w, UWORD h, UBYTE planes, UBYTE masking, UBYTE compression, ULONG camg, int colours) {
    // BMHD comes to 20 bytes: size, zero position, planes to pad byte, transparent colour, aspect,
    // page size.
    Bytes bmhd;
    put16(bmhd, w), put16(bmhd, h), put32(bmhd, 0);
    bmhd.insert(bmhd.end(), {planes, masking, compression, 0});
    put16(bmhd, 3);
    bmhd.insert(bmhd.end(), {10, 11});
    put16(bmhd, w), put16(bmhd, h);
    Bytes cmap;
    for (int i = 0; i < colours; ++i) cmap.insert(cmap.end(), {UBYTE(i * 37), UBYTE(255 - i * 11), UBYTE(i * 5)});
    // Rows are whole 16-bit words: 17 pixels take 4 bytes, 9 take 2.
    const ULONG bpr = ((w + 15) / 16) * 2;
    // A mask plane follows the colour planes in each line, so 3 planes with masking 1 give 4 rows.
    const int rowPlanes = planes + (masking == 1 ? 1 : 0);
    Bytes body;
    UBYTE work[128];
    for (UWORD y = 0; y < h; ++y)
        for (int p = 0; p < rowPlanes; ++p) {
            Bytes row(bpr);
            for (ULONG i = 0; i < bpr; ++i) row[i] = UBYTE((y * 7 + p * 13 + (i < 3 ? 0 : i)) & (p & 1 ? 0xFF : 0xF0));
            if (compression) {
                Bytes packed(bpr + bpr / 128 + 8);
                const UBYTE *s = row.data();
                UBYTE *d = packed.data();
                packed.resize(size_t(ilbm_PackRow(&s, &d, LONG(bpr), work)));
                body.insert(body.end(), packed.begin(), packed.end());
            } else {
                body.insert(body.end(), row.begin(), row.end());
            }
        }
    Bytes form = {'I', 'L', 'B', 'M'};
    chunk(form, "BMHD", bmhd);
    if (colours) chunk(form, "CMAP", cmap);
    if (camg) {
        Bytes c;
        put32(c, camg);
        chunk(form, "CAMG", c);
    }
    chunk(form, "BODY", body);
    Bytes out = {'F', 'O', 'R', 'M'};
    // The size counts the ILBM type and its chunks but not the first 8 bytes: the mono seed has 66
    // in a 74-byte file.
    put32(out, ULONG(form.size()));
    out.insert(out.end(), form.begin(), form.end());
    return out;
}

} // namespace

// The directory named must exist already; the streams do not create it.
int main(int argc, char **argv) {
    if (argc < 2) return 1;
    const std::string dir = argv[1];
    const struct {
        const char *name;
        Bytes bytes;
    } seeds[] = {
        {"mono", Ilbm(17, 3, 1, 0, 0, 0, 2)},
        {"palette16_packed", Ilbm(40, 5, 4, 0, 1, 0, 16)},
        {"mask_plane", Ilbm(20, 4, 3, 1, 1, 0, 8)},
        {"transparent_colour", Ilbm(9, 2, 2, 2, 0, 0, 4)},
        {"ham6", Ilbm(16, 2, 6, 0, 1, 0x800, 16)},
        {"ham8", Ilbm(16, 2, 8, 0, 1, 0x800, 64)},
        {"halfbright", Ilbm(16, 2, 6, 0, 0, 0x80, 32)},
        {"grey_no_cmap", Ilbm(8, 2, 4, 0, 0, 0x8004, 0)},
        {"deep12", Ilbm(8, 2, 12, 0, 1, 0, 0)},
        {"deep24_masked", Ilbm(8, 2, 24, 1, 1, 0, 0)},
        {"lasso", Ilbm(16, 1, 2, 3, 1, 0, 4)},
    };
    for (const auto &s : seeds) {
        std::ofstream f(dir + "/" + s.name + ".ilbm", std::ios::binary);
        f.write(reinterpret_cast<const char *>(s.bytes.data()), std::streamsize(s.bytes.size()));
    }
    // a picture file for the DTRW path
    std::string pnm = "P6\n3 2\n255\n";
    // Six pixels after an 11-byte header make 29 bytes, an odd length, so the DTRW wrapping has to
    // pad it.
    for (int i = 0; i < 6; ++i) pnm += std::string{char(i * 40), char(255 - i * 40), char(i * 9)};
    std::ofstream(dir + "/file.ppm", std::ios::binary) << pnm;
    return 0;
}
