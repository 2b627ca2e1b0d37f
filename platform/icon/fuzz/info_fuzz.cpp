// libFuzzer target: the .info reader on arbitrary bytes. What it accepts must write back and read back the
// same. Built with INFO_REPLAY_MAIN it is a plain program instead: with a directory argument it writes the
// seeds (icons from our own writer) there; without, it replays the seeds and every cut of them.
#include "icon/info_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using rt::icon::InfoRecord;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    InfoRecord r;
    if (!rt::icon::DecodeInfo(data, size, r)) return 0;
    for (int i = 0; i < 2; ++i)
        if (r.hasImage[i] && r.image[i].hasData &&
            r.image[i].data.size() != rt::icon::ImageWords(r.image[i].width, r.image[i].height, r.image[i].depth))
            std::abort();
    std::vector<UBYTE> again = rt::icon::EncodeInfo(r);
    InfoRecord back;
    if (!rt::icon::DecodeInfo(again.data(), again.size(), back) || back.toolTypes != r.toolTypes ||
        back.defaultTool != r.defaultTool || back.stackSize != r.stackSize)
        std::abort();
    return 0;
}

#ifdef INFO_REPLAY_MAIN
namespace {
std::vector<std::vector<UBYTE>> seeds() {
    std::vector<std::vector<UBYTE>> out;
    InfoRecord doc;
    doc.type = 4;
    doc.width = 46;
    doc.height = 28;
    doc.hasImage[0] = true;
    doc.image[0].width = 46;
    doc.image[0].height = 27;
    doc.image[0].depth = 2;
    doc.image[0].hasData = true;
    doc.image[0].data.assign(rt::icon::ImageWords(46, 27, 2), 0xA55A);
    doc.hasDefaultTool = true;
    doc.defaultTool = "Work:Scribora/Scribora";
    doc.hasToolTypes = true;
    doc.toolTypes = {"DOCDRAWER=Work:Docs", "NOICON"};
    doc.stackSize = 65536;
    doc.currentX = doc.currentY = LONG(0x80000000);
    out.push_back(rt::icon::EncodeInfo(doc));
    InfoRecord drawer = doc;
    drawer.type = 2;
    drawer.hasDrawer = true;
    drawer.drawer.width = 400;
    drawer.hasImage[1] = true;
    drawer.image[1] = doc.image[0];
    drawer.hasToolWindow = true;
    drawer.toolWindow = "CON:";
    drawer.hasToolTypes = false;
    out.push_back(rt::icon::EncodeInfo(drawer));
    out.push_back(rt::icon::EncodeInfo(InfoRecord{}));
    return out;
}
}  // namespace

int main(int argc, char **argv) {
    auto all = seeds();
    if (argc == 2) {
        for (size_t i = 0; i < all.size(); ++i) {
            std::ofstream f(std::string(argv[1]) + "/seed" + std::to_string(i) + ".info", std::ios::binary);
            f.write(reinterpret_cast<const char *>(all[i].data()), std::streamsize(all[i].size()));
        }
        return 0;
    }
    size_t n = 0;
    for (const auto &s : all) {
        InfoRecord r;
        if (!rt::icon::DecodeInfo(s.data(), s.size(), r)) {
            std::fprintf(stderr, "a seed from the writer does not read back\n");
            return 1;
        }
        for (size_t cut = 0; cut <= s.size(); ++cut, ++n) LLVMFuzzerTestOneInput(s.data(), cut);
    }
    std::printf("%zu inputs replayed\n", n);
    return 0;
}
#endif
