// Writes the fuzz target's seeds (icons from our own writer) into the folder given; fails when one does not
// read back.
#include "icon/info_file.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using rt::icon::InfoRecord;

namespace {
// Three records: a project with one image, a drawer with two images and no tool types, and a bare
// default record. None sets the magic, so all rely on InfoRecord's default being one DecodeInfo
// accepts.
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
    // The data must have exactly the size the reader derives: 46 pixels round up to 3 words, times
    // 27 rows and 2 planes, makes 162.
    doc.image[0].data.assign(rt::icon::ImageWords(46, 27, 2), 0xA55A);
    doc.hasDefaultTool = true;
    doc.defaultTool = "Work:Scribora/Scribora";
    doc.hasToolTypes = true;
    doc.toolTypes = {"DOCDRAWER=Work:Docs", "NOICON"};
    doc.stackSize = 65536;
    doc.currentX = doc.currentY = LONG(0x80000000);
    out.push_back(rt::icon::EncodeInfo(doc));
    // Starts as a copy, so the default tool and stack size stay set and are encoded along with the
    // drawer.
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

// Exits with 2 for a wrong argument count and 1 at the first seed that fails, which is checked
// before its file is written.
int main(int argc, char **argv) {
    if (argc != 2) return 2;
    const auto all = seeds();
    for (size_t i = 0; i < all.size(); ++i) {
        InfoRecord back;
        if (!rt::icon::DecodeInfo(all[i].data(), all[i].size(), back)) {
            std::fprintf(stderr, "seed %zu from the writer does not read back\n", i);
            return 1;
        }
        std::ofstream f(std::string(argv[1]) + "/seed" + std::to_string(i) + ".info", std::ios::binary);
        f.write(reinterpret_cast<const char *>(all[i].data()), std::streamsize(all[i].size()));
    }
    return 0;
}
