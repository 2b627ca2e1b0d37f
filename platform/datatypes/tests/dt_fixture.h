// A booted layer for the picture class's tests: pictures written into SYS:, objects made from files or memory,
// and what they answer read back.
#pragma once

#include "writers.h"

#include "plat/datatypes.h"
#include "plat/dos.h"
#include "testkit/fixture.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace dt_test {

enum class Source { File, Memory };

class DtFixture : public rt_test::SysrootFixture {
protected:
    // The bytes as SYS:<name> (host file) and its platform path.
    std::string Put(const std::string &name, const dtw::Bytes &b) {
        EXPECT_TRUE(dtw::WriteFile(SysDir() + "/" + name, b));
        return "SYS:" + name;
    }
    std::string HostPath(const std::string &name) const { return SysDir() + "/" + name; }

    // A picture object with remapping off (as the picture code and the PDF path ask), or on to a screen.
    Object *Make(Source src, const dtw::Bytes &b, bool remap = false, struct Screen *screen = nullptr) {
        struct TagItem tags[] = {{DTA_SourceType, src == Source::File ? IPTR(DTST_FILE) : IPTR(DTST_MEMORY)},
                                 {DTA_SourceAddress, IPTR(b.data())},
                                 {DTA_SourceSize, IPTR(b.size())},
                                 {DTA_GroupID, GID_PICTURE},
                                 {PDTA_DestMode, PMODE_V43},
                                 {PDTA_Remap, remap ? IPTR(TRUE) : IPTR(FALSE)},
                                 {PDTA_Screen, IPTR(screen)},
                                 {0x84000000UL, 0},   // the pen precision tag: ignored
                                 {TAG_DONE, 0}};
        if (src == Source::File) {
            const std::string path = Put("picture.dat", b);
            tags[1].ti_Tag = TAG_IGNORE;
            tags[2].ti_Tag = TAG_IGNORE;
            return NewDTObjectA(const_cast<char *>(path.c_str()), tags);
        }
        return NewDTObjectA(nullptr, tags);
    }
    static bool Layout(Object *o) {
        struct gpLayout m = {DTM_PROCLAYOUT, nullptr, 1};
        return DoDTMethodA(o, nullptr, nullptr, reinterpret_cast<Msg>(&m)) != 0;
    }
    static IPTR Get(Object *o, ULONG tag) {
        IPTR v = 0xDEAD;
        const struct TagItem t[] = {{tag, IPTR(&v)}, {TAG_DONE, 0}};
        EXPECT_EQ(GetDTAttrsA(o, t), 1u) << std::hex << tag;
        return v;
    }
    // The picture's rows through PDTM_READPIXELARRAY as 0xAARRGGBB (ARGB) or 0xFFRRGGBB (RGB, odd modulo).
    static bool Rows(Object *o, uint32_t w, uint32_t h, std::vector<uint32_t> &out, bool rgb = false) {
        const size_t bpp = rgb ? 3 : 4, mod = w * bpp + (rgb ? 1 : 0);
        std::vector<UBYTE> buf(mod * h);
        struct pdtBlitPixelArray m = {PDTM_READPIXELARRAY, buf.data(), rgb ? IPTR(PBPAFMT_RGB) : IPTR(PBPAFMT_ARGB),
                                      mod, 0, 0, w, h};
        if (!DoDTMethodA(o, nullptr, nullptr, reinterpret_cast<Msg>(&m))) return false;
        out.assign(size_t(w) * h, 0);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const UBYTE *p = buf.data() + y * mod + x * bpp;
                out[size_t(y) * w + x] = rgb ? (0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2])
                                             : (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
            }
        return true;
    }
    // Pixel values of a standard planar bitmap.
    static std::vector<uint8_t> Values(const struct BitMap *bm, uint32_t w, uint32_t h) {
        std::vector<uint8_t> v(size_t(w) * h, 0);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                for (int p = 0; p < bm->Depth && p < 8; ++p)
                    if (bm->Planes[p][y * bm->BytesPerRow + x / 8] & (0x80 >> (x % 8))) v[size_t(y) * w + x] |= uint8_t(1 << p);
        return v;
    }
    static int ChannelDiff(uint32_t a, uint32_t b) {
        int m = 0;
        for (int s = 0; s < 32; s += 8) m = std::max(m, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
        return m;
    }
    // The RGB pixels netpbm's converter makes of a host file (empty when it fails); `tool` reads the file named
    // after it ("bmptoppm") or on its input ("ppmtoppm <").
    static std::vector<uint32_t> Netpbm(const std::string &tool, const std::string &hostFile, uint32_t &w, uint32_t &h) {
        const std::string cmd = tool + " '" + hostFile + "' 2>/dev/null | ppmtoppm 2>/dev/null";
        FILE *p = popen(cmd.c_str(), "r");
        std::vector<uint8_t> b;
        if (!p) return {};
        for (int c; (c = std::fgetc(p)) != EOF;) b.push_back(uint8_t(c));
        pclose(p);
        size_t at = 0;
        auto token = [&]() {
            while (at < b.size() && (std::isspace(b[at]) || b[at] == '#')) {
                if (b[at] == '#') while (at < b.size() && b[at] != '\n') ++at;
                else ++at;
            }
            std::string t;
            while (at < b.size() && !std::isspace(b[at])) t += char(b[at++]);
            return t;
        };
        if (token() != "P6") return {};
        w = uint32_t(std::stoul(token()));
        h = uint32_t(std::stoul(token()));
        const uint32_t maxval = uint32_t(std::stoul(token()));
        ++at;
        const size_t bytes = maxval > 255 ? 2 : 1;
        if (b.size() < at + size_t(w) * h * 3 * bytes) return {};
        std::vector<uint32_t> out(size_t(w) * h);
        for (size_t i = 0; i < out.size(); ++i) {
            uint32_t c = 0xFF000000u;
            for (int k = 0; k < 3; ++k) {
                uint32_t v = b[at];
                if (bytes == 2) v = v << 8 | b[at + 1];
                at += bytes;
                c |= ((v * 255 + maxval / 2) / maxval) << (16 - 8 * k);
            }
            out[i] = c;
        }
        return out;
    }
    // The folder of real files nobody here wrote (../shared/external beside the repository), or "".
    static std::string ExternalDir() {
        if (const char *e = std::getenv("SB_EXTERNAL_DIR")) return e;
        for (const char *up : {"/../shared/external", "/../../shared/external"}) {
            const std::string d = std::string(SB_SOURCE_DIR) + up;
            if (std::ifstream(d + "/README.md").good()) return d;
        }
        return "";
    }
    static dtw::Bytes Slurp(const std::string &hostPath) {
        std::ifstream f(hostPath, std::ios::binary);
        return dtw::Bytes(std::istreambuf_iterator<char>(f), {});
    }
};

} // namespace dt_test
